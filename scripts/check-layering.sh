#!/usr/bin/env bash
# Checks the tree's include graph against its floors: the platform includes nothing of the module
# (only itself and the public header). Prints every offending include; fails when there is one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

status=0
# folder, then the folders its files may include with "...": anything else is an error.
check() {
    local folder=$1 allowed=$2
    local found
    found=$(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"[^"]+/' "$folder" |
        grep -vE "#\s*include\s+\"($allowed)/" || true)
    if [ -n "$found" ]; then
        echo "layering: $folder may include only $allowed:" >&2
        echo "$found" >&2
        status=1
    fi
}

check platform 'platform|include'

exit $status
