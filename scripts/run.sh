#!/usr/bin/env bash
# Builds the product and runs its main job: the demo ERP host with the embedded ERP database.
# Without a display it runs headless, closes the report window after a moment and renders a
# sample shipping report of the demo database to a PDF.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
mkdir -p "$BUILD/demo"
HOST="$BUILD/tools/demo-host/nexar-demo-host"
DB="$BUILD/demo/nexar-demo.db"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display; running the demo host headless"
    export QT_QPA_PLATFORM=offscreen
    "$HOST" --db "$DB" --smoke 1500 "$@"
    # A real report of the demo database, so a server shows what the module prints.
    ROMANEIO="$("$BUILD/tools/nexar-sql/nexar-sql" -u GERENTE --tsv "$DB" \
        "select max(sequencial_romaneio) from nexar_ven.romaneio where codigo_empresa = 1 \
         and placa_veiculo is not null and numero_lacre is not null" 2>/dev/null | tail -n 1)"
    PDF="$BUILD/demo/conferencia-expedicao-$ROMANEIO.pdf"
    "$BUILD/tools/nexar-report/nexar-report" --db "$DB" --romaneio "$ROMANEIO" --pdf "$PDF" --quiet
    echo "run: sample shipping report of load list $ROMANEIO: $PDF"
    exit 0
fi
exec "$HOST" --db "$DB" "$@"
