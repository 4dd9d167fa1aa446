#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over the C++ sources changed against a base (main unless given), with
# the build's compile commands; headers are checked through the sources that include them.
# Usage: scripts/tidy.sh [base]   BUILD_DIR picks the build folder (configured already).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
BASE="${1:-main}"
cd "$ROOT"
if [ ! -f "$BUILD/compile_commands.json" ]; then
    echo "tidy: no $BUILD/compile_commands.json; configure first (scripts/setup.sh)" >&2
    exit 1
fi
# Changed on the branch since it left the base, and changed in the work tree or new.
mapfile -t files < <({
    git diff --name-only --diff-filter=d "$(git merge-base "$BASE" HEAD)" -- '*.cpp'
    git ls-files --others --exclude-standard -- '*.cpp'
} | sort -u)
if ((${#files[@]} == 0)); then
    echo "tidy: no C++ source changed against $BASE"
    exit 0
fi
# Sources the build compiles; the fuzz targets and scripts' samples may not be among them.
status=0
for f in "${files[@]}"; do
    if ! grep -q "\"file\": \"$ROOT/$f\"" "$BUILD/compile_commands.json"; then
        echo "tidy: $f is not in the build; skipped"
        continue
    fi
    clang-tidy -p "$BUILD" --quiet "$f" || status=1
done
exit $status
