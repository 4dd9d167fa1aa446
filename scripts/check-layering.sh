#!/usr/bin/env bash
# Checks the include graph between folders against the floors of docs/ARCHITECTURE.md: a folder
# includes only itself and folders on lower floors, so there is no edge upwards and no loop.
# Prints every offending include; fails when there is one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

# Keep in step with the floor table of docs/ARCHITECTURE.md.
declare -A FLOOR=(
    [include]=0
    [platform/core]=1
    [platform/sqlite]=2 [platform/soap]=2
    [platform/oracle]=3
    [platform/db]=4
    [platform/ui]=5 [platform/workbook]=5
    [platform/report]=6
    [datamodule]=7
    [lookup]=8 [sampledb]=8 [services]=8
    [forms]=9
    [errors]=10 [reports/shipping]=10
    [module]=11 [testing]=11
)

# The folder of an include path, into $to: two levels under platform/ and reports/, else one.
folder_of() {
    local rest
    case $1 in
    platform/* | reports/*)
        rest=${1#*/}
        to=${1%%/*}/${rest%%/*}
        ;;
    *) to=${1%%/*} ;;
    esac
}

status=0
for folder in "${!FLOOR[@]}"; do
    [ -d "$folder" ] || continue
    while IFS=: read -r file line text; do
        [[ $text =~ \"([^\"]+)\" ]] || continue
        target=${BASH_REMATCH[1]}
        folder_of "$target"
        [ "$to" = "$folder" ] && continue
        if [ -z "${FLOOR[$to]+set}" ]; then
            echo "layering: $file:$line includes $target, which is on no floor" >&2
            status=1
        elif ((FLOOR[$to] >= FLOOR[$folder])); then
            echo "layering: $file:$line includes $target (floor ${FLOOR[$to]}) from floor ${FLOOR[$folder]}" >&2
            status=1
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"[^"]+/' "$folder" || true)
done
exit $status
