#!/usr/bin/env bash
# Checks the formatting, builds everything with warnings as errors and runs the whole test suite.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
NEXAR_CMAKE_ARGS="-DNEXAR_WERROR=ON ${NEXAR_CMAKE_ARGS:-}" "$ROOT/scripts/setup.sh"
"$ROOT/scripts/check-format.sh"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --timeout 300 -j "${JOBS:-2}" "$@"
