#!/usr/bin/env bash
# A few seconds of ronda-loadtest (30 clients) against a fresh ronda-server, so
# the load tool keeps working: every client must reach its room, states must be
# relayed to the whole room and the summary line must be well-formed JSON.
# Usage: loadtest_smoke.sh <dir holding ronda-server and ronda-loadtest>
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
# --port 0 picks a free port; the server logs it
for attempt in 1 2 3; do
  # a port the system has free; should another process take it first, the next attempt picks again
  http=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$bin/ronda-server" --port 0 --http-port "$http" --metrics-seconds 0 2>"$work/server.log" &
  server=$!
  for _ in $(seq 300); do  # a loaded machine may take long to start it
    grep -q "listening on" "$work/server.log" && break
    kill -0 $server 2>/dev/null || break
    sleep 0.1
  done
  grep -q "listening on" "$work/server.log" && break
  kill $server 2>/dev/null || true
  wait $server 2>/dev/null || true
done
port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\).*/\1/p' "$work/server.log" | head -1)
[ -n "$port" ] || { echo "server did not start:"; cat "$work/server.log"; exit 1; }
"$bin/ronda-loadtest" --server "127.0.0.1:$port" --metrics "127.0.0.1:$http" --clients 30 \
  --duration 3 --warmup 1 --change-seconds 0.5 >"$work/out.json" 2>"$work/progress.log" || {
  cat "$work/progress.log" "$work/out.json"; exit 1; }
cat "$work/progress.log"
grep -q '^t= *1s in_room=30 ' "$work/progress.log" || { echo "no progress lines"; exit 1; }
python3 - "$work/out.json" <<'PY'
import json, sys
r = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
print(r)
need = ["clients", "rooms", "relayed_per_s", "p50_ms", "p99_ms", "max_ms", "server_cpu_pct", "errors"]
missing = [k for k in need if k not in r]
assert not missing, f"missing keys {missing}"
assert r["clients"] == 30 and r["rooms"] == 5 and r["errors"] == 0, r
# 30 clients at 20 Hz, each state to 5 others: 3000 relayed a second
assert 2400 <= r["relayed_per_s"] <= 3300, r
assert 0 < r["p50_ms"] <= r["p99_ms"] <= r["max_ms"], r
assert r["calls_per_s"] > 0, r
assert r["server_cpu_pct"] is not None and r["server_cpu_pct"] > 0, r
PY
