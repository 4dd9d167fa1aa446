#!/usr/bin/env bash
# Builds the product and runs its main job: the demo ERP host with the embedded ERP database.
# Without a display it runs headless and closes the report window after a moment.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
mkdir -p "$BUILD/demo"
HOST="$BUILD/tools/demo-host/nexar-demo-host"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display; running the demo host headless"
    export QT_QPA_PLATFORM=offscreen
    exec "$HOST" --db "$BUILD/demo/nexar-demo.db" --smoke 1500 "$@"
fi
exec "$HOST" --db "$BUILD/demo/nexar-demo.db" "$@"
