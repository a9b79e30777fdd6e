#!/usr/bin/env bash
# Load run of the room service: starts build/release/app/ronda-server pinned to
# one core, points ronda-loadtest at it (on the other cores) and prints the
# JSON summary. Not part of CI.
# Usage: bench/loadtest.sh [clients] [seconds] [server core] [extra loadtest args...]
# SERVER_ARGS adds server options, e.g. SERVER_ARGS="--set gather_seconds=0.002".
set -euo pipefail
cd "$(dirname "$0")/.."
clients=${1:-3000}
seconds=${2:-30}
core=${3:-$(( $(nproc) - 1 ))}
shift $(( $# < 3 ? $# : 3 )) || true
bin=${BUILD_DIR:-build/release}/app
port=$(( 30000 + RANDOM % 20000 ))
http=$(( port + 1 ))
others=$(python3 -c "import os; print(','.join(str(c) for c in sorted(os.sched_getaffinity(0)) if c != $core))")
log=$(mktemp /tmp/ronda-load-server.XXXXXX.log)
taskset -c "$core" "$bin/ronda-server" --port "$port" --http-port "$http" --metrics-seconds 10 ${SERVER_ARGS:-} 2>"$log" &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
sleep 0.5
taskset -c "$others" "$bin/ronda-loadtest" --server "127.0.0.1:$port" --metrics "127.0.0.1:$http" \
  --clients "$clients" --duration "$seconds" "$@"
echo "server log: $log" >&2
