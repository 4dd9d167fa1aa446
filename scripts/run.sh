#!/usr/bin/env bash
# Builds the product and runs its main job.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
exec "$BUILD/tools/dbsmoke/nexar-dbsmoke" "$@"
