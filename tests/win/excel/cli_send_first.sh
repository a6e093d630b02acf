#!/usr/bin/env bash
# Sends the add-in send test's rows with the command line first, so the local gateway holds what
# `vlrs send` posts for them; then runs the command.
#   cli_send_first.sh VLRS COMMAND...
set -eu
cli="$1"; shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '9800000001,north\r\n9800000002,south\r\n' >"$dir/rows.csv"
printf 'winpass\n' >"$dir/password"
# A journal of its own: the user's may be newer than this build, or hold these numbers already.
XDG_STATE_HOME="$dir/state" VLRS_GATEWAY_URL="http://127.0.0.1:$VLRS_TEST_GATEWAY_PORT" "$cli" send --user winuser \
  --password-file "$dir/password" --mobile-column A --start 1 --end 2 --message 'Hello #B#' \
  "$dir/rows.csv" >/dev/null
"$@"
