#!/usr/bin/env bash
# Prints the PDF report's HTML with headless Chromium and sets the time beside PdfBench's warm report of
# the same rows. Usage: bench/peers/chromium-pdf.sh [rows] [build folder]. Needs chromium (not run in CI).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROWS=${1:-10000}
BUILD_DIR=${2:-build}
BENCH="$BUILD_DIR/bench/PdfBench"
BROWSER=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$BROWSER" ]; then
    echo "chromium is not installed; nothing to compare." >&2
    exit 1
fi
if [ ! -x "$BENCH" ]; then
    echo "$BENCH is missing; build the PdfBench target first." >&2
    exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BENCH" --write-html="$WORK/report.html" --rows="$ROWS"

start=$(date +%s.%N)
"$BROWSER" --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$WORK/profile" --print-to-pdf="$WORK/chromium.pdf" "file://$WORK/report.html" \
    >/dev/null 2>&1
end=$(date +%s.%N)
chromium_ms=$(awk -v a="$start" -v b="$end" 'BEGIN {print (b - a) * 1000}')
pages=$(pdfinfo "$WORK/chromium.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')

ours_ms=$("$BENCH" --benchmark_filter="BM_PdfReportWarm/$ROWS/" --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_PdfReportWarm/ {print $3}')

printf 'rows %s\n' "$ROWS"
printf 'chromium %.0f ms (%s pages)\n' "$chromium_ms" "${pages:-?}"
printf 'pellorin %.0f ms (warm)\n' "$ours_ms"
awk -v c="$chromium_ms" -v o="$ours_ms" 'BEGIN {printf "ratio %.1fx\n", c / o}'
