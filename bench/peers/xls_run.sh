#!/usr/bin/env bash
# Times the load of one 65,535-row x 10-column .xls workbook by our reader and by xlrd (Debian's
# python3-xlrd, installed here when missing), in the same run, and prints each one's seconds and how
# many times faster ours is. The workbook is written by bench_xls_read.
#
#   bench/peers/xls_run.sh [BUILD_DIR] [ROWS]      (default: build/default, 65535)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/default}"
rows="${2:-65535}"
bench="$build/bench/bench_xls_read"
py=/usr/bin/python3

[ -x "$bench" ] || cmake --build "$build" --target bench_xls_read -j2 >/dev/null
if ! "$py" -c "import xlrd" 2>/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends python3-xlrd >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
book="$work/rows.xls"
"$bench" --write "$book" "$rows"
ours=$("$bench" --read "$book" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
theirs=$("$py" - "$book" <<'PY'
import sys, time, xlrd
start = time.perf_counter()
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
cells = sum(len(sheet.row_values(r)) for r in range(sheet.nrows))
print("%.3f" % (time.perf_counter() - start))
PY
)
echo "rows $rows: ours $ours s, xlrd $theirs s, $(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.1f", b / a }')x"
