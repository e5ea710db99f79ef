#!/usr/bin/env bash
# Hostile clients at kelove-server on 127.0.0.1: junk, forged room codes and cut keeps, a
# flood of hellos from one address (80,000 datagrams in all). The server must stay up,
# answer an honest host and joiner from other addresses at once, and its memory must stay
# bounded; then a few rooms relayed, as the load tool does it at scale.
# Usage: server_hostile.sh KELOVE_SERVER KELOVE_SERVER_LOAD
set -uo pipefail
server=$1 load=$2
log=$(mktemp)
trap 'kill $pid 2>/dev/null; rm -f "$log"' EXIT
# A free port: the server says when it cannot have the one tried.
for port in $(shuf -i 30000-60000 -n 10); do
    "$server" --port "$port" 2>"$log" &
    pid=$!
    for _ in $(seq 1 50); do grep -q "listening\|cannot" "$log" && break; sleep 0.1; done
    grep -q listening "$log" && break
    wait $pid 2>/dev/null
done
grep -q listening "$log" || { echo "FAIL: the server did not start"; exit 1; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
before=$(rss)
"$load" hostile "$port" || { echo "FAIL: the server did not answer after the flood"; exit 1; }
after=$(rss)
kill -0 $pid || { echo "FAIL: the server is gone"; exit 1; }
echo "server memory: ${before} kB before the flood, ${after} kB after"
(( after - before < 16384 )) || { echo "FAIL: the server grew by $((after - before)) kB"; exit 1; }
"$load" rooms "$port" 20 2 25 || { echo "FAIL: rooms were not relayed"; exit 1; }
kill -0 $pid || { echo "FAIL: the server is gone"; exit 1; }
echo PASS
