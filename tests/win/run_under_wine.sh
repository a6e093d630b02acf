#!/bin/sh
# Runs one Windows test executable under Wine. Right after the Wine server starts, a program now and
# then fails to launch at all (exits at once, prints nothing): such a run is retried once.
exe="$1"; shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  start=$(date +%s%N)
  wine "$exe" "$@" >"$out" 2>&1
  rc=$?
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ "$rc" -ne 0 ] && [ ! -s "$out" ] && [ "$elapsed_ms" -lt 2000 ] && [ "$attempt" -eq 1 ]; then
    echo "(no launch after ${elapsed_ms} ms: retrying)"
    continue
  fi
  cat "$out"
  exit "$rc"
done
