#!/usr/bin/env bash
# Times the load of one 200,000-row x 5-column .xlsx workbook by our reader and by three peers,
# SheetJS (npm package "xlsx"), openpyxl in read-only mode and LibreOffice converting it to csv
# headless, and prints elapsed seconds and peak memory (maximum resident set, from /usr/bin/time -v)
# of each. Our reader and SheetJS end with the whole workbook in memory; openpyxl is run twice,
# streaming the rows past and keeping them, and our reader once more streaming its cells past, as
# openpyxl's read-only mode does. LibreOffice is timed from its start to the csv written, with a
# profile folder of its own that one small conversion has set up first (its first start alone takes
# seconds); it is left out when soffice is not installed.
#
#   bench/peers/run.sh [BUILD_DIR] [ROWS]      (default: build, 200000)
#
# The peers are installed here when missing: SheetJS into a temporary folder with npm, openpyxl as the
# Debian package python3-openpyxl. The workbook is written by bench_xlsx_read with libxlsxwriter.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
rows="${2:-200000}"
bench="$build/bench/bench_xlsx_read"
py=/usr/bin/python3

if [ ! -x "$bench" ]; then
  cmake --build "$build" --target bench_xlsx_read -j2 >/dev/null
fi
if ! "$py" -c "import openpyxl" 2>/dev/null || [ ! -x /usr/bin/time ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends python3-openpyxl time >/dev/null
fi
command -v npm >/dev/null || { echo "npm is needed for the SheetJS peer" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
book="$work/rows.xlsx"
"$bench" --write "$book" "$rows"

(cd "$work" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund xlsx >/dev/null)
cat > "$work/sheetjs.js" <<'EOF'
const XLSX = require("xlsx");
const start = process.hrtime.bigint();
const wb = XLSX.readFile(process.argv[2]);
let cells = 0;
for (const name of wb.SheetNames) {
  const ws = wb.Sheets[name];
  for (const key in ws) if (key[0] !== "!") cells++;
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`cells=${cells} seconds=${seconds.toFixed(3)}`);
EOF
# With "keep", the rows stay in memory as our reader and SheetJS keep the workbook; without it they
# stream past and are dropped, which is all read-only mode promises.
cat > "$work/openpyxl_read.py" <<'EOF'
import sys, time
import openpyxl
start = time.perf_counter()
keep = len(sys.argv) > 2 and sys.argv[2] == "keep"
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
cells = 0
rows = []
for ws in wb.worksheets:
    for row in ws.iter_rows(values_only=True):
        cells += sum(1 for v in row if v is not None)
        if keep:
            rows.append(row)
wb.close()
print("cells=%d seconds=%.3f" % (cells, time.perf_counter() - start))
EOF
# LibreOffice's csv export, timed around the whole process; the csv's non-empty fields are the cells.
cat > "$work/libreoffice.sh" <<'EOF'
set -eu
book="$1" work="$2"
start="$(date +%s.%N)"
soffice -env:UserInstallation="file://$work/lo-profile" --headless --convert-to csv --outdir "$work/lo" "$book" >/dev/null 2>&1
end="$(date +%s.%N)"
csv="$work/lo/$(basename "${book%.*}").csv"
cells="$(awk -F, '{ for (i = 1; i <= NF; i++) if ($i != "") n++ } END { print n + 0 }' "$csv")"
printf "cells=%s seconds=%.3f\n" "$cells" "$(echo "$end - $start" | bc -l)"
EOF

# Runs a reader under /usr/bin/time -v; prints "name seconds peak-MB cells".
measure() {
  local name="$1"; shift
  local out="$work/$name.out" err="$work/$name.err"
  /usr/bin/time -v "$@" >"$out" 2>"$err"
  local seconds cells kb
  seconds="$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$out")"
  cells="$(sed -n 's/.*cells=\([0-9]*\).*/\1/p' "$out")"
  kb="$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$err")"
  printf "%-22s %8s s %8.1f MB %10s cells\n" "$name" "$seconds" "$(echo "$kb / 1024" | bc -l)" "$cells"
}

echo "workbook: $rows rows x 5 columns, $(du -k "$book" | cut -f1) kB"
measure "vlrs workbook loaded" "$bench" --read "$book"
measure "vlrs cells streamed" "$bench" --stream "$book"
measure "SheetJS $(node -p 'require(process.argv[1]).version' "$work/node_modules/xlsx/package.json")" node "$work/sheetjs.js" "$book"
measure "openpyxl read-only" "$py" "$work/openpyxl_read.py" "$book"
measure "openpyxl rows kept" "$py" "$work/openpyxl_read.py" "$book" keep
if command -v soffice >/dev/null; then
  "$bench" --write "$work/warm-up.xlsx" 10
  sh "$work/libreoffice.sh" "$work/warm-up.xlsx" "$work" >/dev/null
  measure "LibreOffice to csv" sh "$work/libreoffice.sh" "$book" "$work"
fi
