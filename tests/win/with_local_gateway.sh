#!/usr/bin/env bash
# Starts the local gateway (the Linux build's vlrs-gateway-sim) and a tinyproxy with basic
# authentication, both on loopback, then runs the command with their ports in the environment.
#   with_local_gateway.sh GATEWAY_SIM COMMAND...
set -eu
sim="$1"; shift
dir=$(mktemp -d)
sim_pid=""; proxy_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  [ -n "$proxy_pid" ] && kill "$proxy_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
"$sim" --listen 127.0.0.1:0 --account "winuser:winpass:100" >"$dir/sim.out" 2>/dev/null &
sim_pid=$!
url=""
for _ in $(seq 200); do
  # The gateway may not have opened its output yet: no line so far, and no reason to stop (set -e).
  url=$(head -n 1 "$dir/sim.out" 2>/dev/null || true)
  [ -n "$url" ] && break
  sleep 0.05
done
[ -n "$url" ] || { echo "the local gateway did not start" >&2; exit 1; }
export VLRS_TEST_GATEWAY_PORT="${url##*:}"
# The proxy takes the first free port of a few random ones.
export VLRS_TEST_PROXY_USER=proxyuser VLRS_TEST_PROXY_PASSWORD='pr0xy-secret'
for port in $(shuf -i 20000-29999 -n 20); do
  printf 'Port %s\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\nLogLevel Critical\nBasicAuth %s %s\n' \
    "$port" "$VLRS_TEST_PROXY_USER" "$VLRS_TEST_PROXY_PASSWORD" >"$dir/tinyproxy.conf"
  tinyproxy -d -c "$dir/tinyproxy.conf" >/dev/null 2>&1 &
  proxy_pid=$!
  up=""
  for _ in $(seq 50); do
    if ! kill -0 "$proxy_pid" 2>/dev/null; then break; fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then up=1; break; fi
    sleep 0.05
  done
  if [ -n "$up" ]; then export VLRS_TEST_PROXY_PORT="$port"; break; fi
  kill "$proxy_pid" 2>/dev/null || true; proxy_pid=""
done
"$@"
