#!/usr/bin/env bash
# Renders the README's pictures on Qt's offscreen platform into docs/images/ (or the folder
# given): the report window, the preview of the analytic report, the synthetic report's first
# page and the error window, over a generated database. Run it again when the look changes.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
OUT="${1:-$ROOT/docs/images}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
cmake --build "$BUILD" --target nexar-screenshots nexar-sql nexar-report >/dev/null
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen

DB="$WORK/erp.db"
"$BUILD/tools/nexar-sql/nexar-sql" --generate "$DB" --scale small >/dev/null
# The latest load list of company 1 with a vehicle and a seal, as the demo shows it.
ROMANEIO="$("$BUILD/tools/nexar-sql/nexar-sql" --tsv "$DB" \
    "select max(sequencial_romaneio) from nexar_ven.romaneio where codigo_empresa = 1 \
     and placa_veiculo is not null and numero_lacre is not null" | tail -n 1)"

"$BUILD/tools/screenshots/nexar-screenshots" "$DB" "$ROMANEIO" "$OUT"
"$BUILD/tools/nexar-report/nexar-report" --db "$DB" --romaneio "$ROMANEIO" --kind sintetico \
    --pdf "$WORK/sintetico.pdf" --quiet >/dev/null
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$WORK/sintetico.pdf" "$OUT/synthetic-report"
for image in report-window preview-analytic synthetic-report error-window; do
    [ -s "$OUT/$image.png" ] || { echo "screenshots: $image.png was not made" >&2; exit 1; }
done
echo "screenshots: $OUT"
