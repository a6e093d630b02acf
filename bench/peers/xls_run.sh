#!/usr/bin/env bash
# Times the load of a 65,535-row x 10-column .xls workbook by our reader and by xlrd (Debian's
# python3-xlrd, installed here when missing), in the same run, and prints each one's seconds and how
# many times faster ours is; then the same at half the rows, to show that the time grows linearly.
# Each figure is the best of RUNS loads, ours and xlrd's taken in turn; both run on the one CPU that
# was the most idle when the run began (XLS_RUN_CPU=N picks another), so a busy machine disturbs
# them alike. The workbooks are written by bench_xls_read.
#
#   bench/peers/xls_run.sh [BUILD_DIR] [ROWS] [RUNS]      (default: build/default, 65535, 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/default}"
rows="${2:-65535}"
runs="${3:-5}"
bench="$build/bench/bench_xls_read"
py=/usr/bin/python3

[ -x "$bench" ] || cmake --build "$build" --target bench_xls_read -j2 >/dev/null
if ! "$py" -c "import xlrd" 2>/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends python3-xlrd >/dev/null
fi

# The CPU with the most idle time over a fifth of a second (fields of /proc/stat: idle is the 5th).
idlest_cpu() {
  local before after
  before="$(grep '^cpu[0-9]' /proc/stat)"
  sleep 0.2
  after="$(grep '^cpu[0-9]' /proc/stat)"
  paste <(echo "$before") <(echo "$after") |
    awk -v allowed="$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')" '
      BEGIN { n = split(allowed, parts, ","); for (i = 1; i <= n; i++) { split(parts[i], r, "-");
              for (c = r[1]; c <= (r[2] == "" ? r[1] : r[2]); c++) ok[c] = 1 } }
      { cpu = substr($1, 4); idle = $(5 + NF / 2) - $5
        if ((n == 0 || cpu in ok) && (best == "" || idle > bestIdle)) { best = cpu; bestIdle = idle } }
      END { print best }'
}
pin=()
if command -v taskset >/dev/null; then
  cpu="${XLS_RUN_CPU:-$(idlest_cpu)}"
  [ -n "$cpu" ] && pin=(taskset -c "$cpu")
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ours_once() { "${pin[@]}" "$bench" --read "$1" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'; }
xlrd_once() {
  "${pin[@]}" "$py" - "$1" <<'PY'
import sys, time, xlrd
start = time.perf_counter()
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
cells = sum(len(sheet.row_values(r)) for r in range(sheet.nrows))
print("%.3f" % (time.perf_counter() - start))
PY
}
least() { sort -g | head -n1; }

report() {
  local n="$1" book="$work/rows$1.xls" ours=() theirs=()
  "$bench" --write "$book" "$n"
  for ((i = 0; i < runs; i++)); do
    ours+=("$(ours_once "$book")")
    theirs+=("$(xlrd_once "$book")")
  done
  local a b
  a="$(printf '%s\n' "${ours[@]}" | least)"
  b="$(printf '%s\n' "${theirs[@]}" | least)"
  echo "rows $n: ours $a s, xlrd $b s, $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", b / a }')x" \
    "(best of $runs; ours ${ours[*]}; xlrd ${theirs[*]})"
  printf -v "$2" "%s" "$a"
}

echo "xls read, ${pin[*]:-unpinned}"
report $((rows / 2)) half
report "$rows" full
awk -v h="$half" -v f="$full" -v hr=$((rows / 2)) -v fr="$rows" 'BEGIN {
  printf "linear in rows: ours %.3f ms and %.3f ms per 1,000 rows at %d and %d rows\n",
         h * 1e6 / hr, f * 1e6 / fr, hr, fr }'
