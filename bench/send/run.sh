#!/usr/bin/env bash
# The whole `vlrs send` of a large workbook against the local gateway, side by side with inflating
# the same workbook's sheet part (`unzip -p FILE xl/worksheets/sheet1.xml > /dev/null`), which is the
# floor any reader of the file pays. For each size it prints both elapsed times, their ratio, the
# local gateway's CPU seconds on the request (inside the send's time) and the send's peak memory (maximum resident set, /usr/bin/time -v); then the same workbook opened in the
# desktop window until its grid shows (bench_grid_open, Qt offscreen; left out in a build without
# Qt) and its ratio to the inflate. First it times both on a workbook of 100 rows, what they cost
# whatever the rows, and the table's last column is the ratio of what each size adds to that.
# With --profile it also records the send of the middle size with
# perf and splits it into the send's phases (bench/send/phases.py). With --runs N the inflate and the
# send run N times each, in turn, and the medians are shown (this machine's timings swing between runs;
# the peak memory and the gateway's CPU are the median send's).
#
#   bench/send/run.sh [--profile] [--runs N] [BUILD_DIR] [ROWSxCOLUMNS...]
#       (default: build/default, 20000x5 1000000x5 1000000x10 = 10^5, 5x10^6, 10^7 cells; a sheet
#       holds at most 1048576 rows, so the largest one is wider)
#
# The workbook is written by bench_xlsx_read (libxlsxwriter): a heading row, then per row a client
# name, a mobile number as text (column B), an amount, a date and a count, repeated across further
# columns. Every row is sent with
# "Dear #A# your due is #C#"; the journal starts empty in a temporary state folder each time.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
profile=0
runs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --profile) profile=1; shift ;;
    --runs) runs="$2"; shift 2 ;;
    *) break ;;
  esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs needs a count" >&2; exit 1; }
build="${1:-$root/build/default}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20000x5 1000000x5 1000000x10)

vlrs="$build/src/cli/vlrs"
gateway="$build/tools/gateway-sim/vlrs-gateway-sim"
writer="$build/bench/bench_xlsx_read"
grid="$build/bench/bench_grid_open"
if [ ! -x "$vlrs" ] || [ ! -x "$gateway" ] || [ ! -x "$writer" ]; then
  cmake --build "$build" -j 4 --target vlrs vlrs-gateway-sim bench_xlsx_read >/dev/null
fi
if [ ! -x "$grid" ] && grep -q '^VLRS_BUILD_QT:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake --build "$build" -j 4 --target bench_grid_open >/dev/null
fi
for tool in /usr/bin/time unzip; do
  [ -x "$tool" ] || command -v "$tool" >/dev/null || { echo "$tool is needed (Debian: time, unzip)" >&2; exit 1; }
done
if [ $profile = 1 ] && ! command -v perf >/dev/null; then
  echo "--profile needs perf (Debian: linux-perf)" >&2
  exit 1
fi

work="$(mktemp -d)"
gateway_pid=""
cleanup() {
  stop_gateway
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh gateway for every send: it keeps every message it accepted, gigabytes after a few
# million-row sends.
start_gateway() {
  stop_gateway
  : >"$work/gateway.out"
  "$gateway" --listen 127.0.0.1:0 --account bench:secret:1000000000 >"$work/gateway.out" 2>&1 &
  gateway_pid=$!
  for _ in $(seq 50); do [ -s "$work/gateway.out" ] && break; sleep 0.1; done
  url="$(head -n 1 "$work/gateway.out")"
}
# Before it stops, the gateway's CPU seconds go to $work/gateway.cpu: the part of the send's time
# that is the gateway's own work on the request, not the send's.
stop_gateway() {
  if [ -n "$gateway_pid" ]; then
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f\n", ($14 + $15) / hz }' "/proc/$gateway_pid/stat" \
      >"$work/gateway.cpu" 2>/dev/null || true
    kill "$gateway_pid" 2>/dev/null || true
    wait "$gateway_pid" 2>/dev/null || true
  fi
  gateway_pid=""
}
echo secret >"$work/password"

# Prints "seconds peak-kB" of one command run under /usr/bin/time -v; its output goes to $work/last.*.
# The seconds are taken to the millisecond here: time's own figure has two decimals, too coarse for
# the small sizes.
timed() {
  local started wall kb
  started="$(date +%s.%N)"
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/last.out" 2>"$work/last.err" || {
    echo "failed: $*" >&2
    tail -n 5 "$work/last.err" >&2
    return 1
  }
  wall="$(echo "$(date +%s.%N) - $started" | bc -l)"
  kb="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")"
  printf "%.3f %d\n" "$wall" "$kb"
}

# A / B as "1.8x", or "-" when B rounds to nothing.
ratio() {
  if [ "$(echo "$2 > 0" | bc -l)" = 1 ]; then printf "%.1fx" "$(echo "$1 / $2" | bc -l)"; else printf -- "-"; fi
}

# Runs `vlrs send` of every row of BOOK (rows 2 to ROWS) with an empty journal and settings folder,
# under the command given before it (time, perf).
send_all() {
  local book="$1" rows="$2"
  shift 2
  rm -rf "$work/state" "$work/config"
  mkdir -p "$work/state" "$work/config"
  start_gateway
  local status=0
  "$@" env XDG_STATE_HOME="$work/state" "$vlrs" send "$book" --gateway "$url" --config-dir "$work/config" \
    --user bench --password-file "$work/password" --start 2 --end "$rows" --mobile-column B \
    --message 'Dear #A# your due is #C#' --yes || status=$?
  stop_gateway
  return $status
}

# Runs the inflate and the send of BOOK (ROWS rows) $runs times each, in turn, and sets inflate,
# send, kb and median_gateway_cpu to their medians (the lower middle one of an even count).
measure() {
  local book="$1" rows="$2"
  : >"$work/inflates" && : >"$work/sends"
  for _ in $(seq "$runs"); do
    read -r inflate _ < <(timed sh -c "unzip -p '$book' xl/worksheets/sheet1.xml > /dev/null")
    [ -n "${inflate:-}" ] || exit 1
    echo "$inflate" >>"$work/inflates"
    # Not in a process substitution: the gateway's CPU file is written when send_all returns.
    send_all "$book" "$rows" timed >"$work/send.line" || exit 1
    read -r send kb <"$work/send.line"
    [ -n "${send:-}" ] || exit 1
    echo "$send $kb $(cat "$work/gateway.cpu" 2>/dev/null || echo "?")" >>"$work/sends"
  done
  inflate="$(sort -n "$work/inflates" | sed -n "$(((runs + 1) / 2))p")"
  read -r send kb median_gateway_cpu < <(sort -n "$work/sends" | sed -n "$(((runs + 1) / 2))p")
}

# What both commands cost whatever the rows: a workbook of 100 rows. The send starts a program of
# some forty-five shared libraries, logs in and creates its journal; the inflate starts unzip. The
# last column of the table is the ratio of what each size adds to that.
"$writer" --write "$work/start.xlsx" 100 5 >/dev/null
measure "$work/start.xlsx" 100
start_inflate="$inflate" start_send="$send"
rm -f "$work/start.xlsx"

[ "$runs" -eq 1 ] || echo "inflate, send, peak memory and gateway CPU: medians of $runs runs each"
printf "start costs (100 rows x 5 columns): inflate %.3f s, send %.3f s\n" "$start_inflate" "$start_send"
printf "| rows | columns | cells | .xlsx MB | inflate s | send s | ratio | send peak MB | messages | gateway CPU s | grid open s | grid ratio | ratio past the start costs |\n"
printf "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n"
for size in "${sizes[@]}"; do
  rows="${size%x*}" columns="${size#*x}"
  [ "$columns" != "$size" ] || columns=5
  book="$work/rows$size.xlsx"
  "$writer" --write "$book" "$rows" "$columns"
  measure "$book" "$rows"
  sent="$(grep -o '[0-9]* SMS Messages Sent' "$work/last.out" | cut -d' ' -f1 || true)"
  # The grid's own clock: from the open to its first paint, without the window's start-up.
  opened="-" grid_ratio="-"
  if [ -x "$grid" ]; then
    opened="$(XDG_STATE_HOME="$work/state" "$grid" "$book" 2>/dev/null | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')"
    [ -n "$opened" ] && grid_ratio="$(ratio "$opened" "$inflate")" || opened="failed"
  fi
  gateway_cpu="$median_gateway_cpu"
  printf "| %d | %d | %d | %.1f | %.3f | %.3f | %s | %.0f | %s | %s | %s | %s | %s |\n" "$rows" "$columns" \
    $((rows * columns)) "$(echo "$(stat -c %s "$book") / 1000000" | bc -l)" "$inflate" "$send" \
    "$(ratio "$send" "$inflate")" "$(echo "$kb / 1024" | bc -l)" "${sent:-?}" "$gateway_cpu" \
    "$opened" "$grid_ratio" \
    "$(ratio "$(echo "$send - $start_send" | bc -l)" "$(echo "$inflate - $start_inflate" | bc -l)")"
  if [ $profile = 1 ] && [ "$size" = "${sizes[$(((${#sizes[@]} - 1) / 2))]}" ]; then
    profile_rows="$rows" profile_size="$size"
    mv "$book" "$work/profile.xlsx"
  fi
  rm -f "$book"
done

if [ $profile = 1 ]; then
  echo
  started="$(date +%s.%N)"
  send_all "$work/profile.xlsx" "$profile_rows" perf record -q -F 250 --call-graph dwarf,16384 \
    -o "$work/perf.data" >/dev/null 2>"$work/perf.err"
  wall="$(echo "$(date +%s.%N) - $started" | bc -l)"
  printf "profile of the send of %s (perf at 250 Hz with dwarf call chains, %.2f s under perf):\n" \
    "$profile_size" "$wall"
  perf script -i "$work/perf.data" -F ip,sym,dso 2>/dev/null |
    python3 "$root/bench/send/phases.py" --hz 250 --wall "$wall"
fi
