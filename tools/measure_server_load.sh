#!/usr/bin/env bash
# The introduction server's load figure on 127.0.0.1: ROOMS relayed rooms (default 1000),
# each side sending PPS datagrams a second (default 10) for SECONDS (default 10), by
# kelove_server_load. Prints the server's CPU time and memory, per relayed match and per
# packet. Bounded in count and time; run it under nice on a shared machine.
# Usage: tools/measure_server_load.sh BUILD_FOLDER [ROOMS] [SECONDS] [PPS]
set -euo pipefail
build=$1 rooms=${2:-1000} seconds=${3:-10} pps=${4:-10}
port=$(shuf -i 30000-60000 -n 1)
log=$(mktemp)
"$build/kelove-server" --port "$port" 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 1 50); do grep -q listening "$log" && break; sleep 0.1; done
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)
rss0=$(rss) t0=$(ticks)
"$build/tests/kelove_server_load" rooms "$port" "$rooms" "$seconds" "$pps" | tee "$log.load"
rss1=$(rss) t1=$(ticks)
kill -TERM $pid; wait $pid 2>/dev/null || true
grep "kelove-server:" "$log" | tail -2
relayed=$(grep -o '[0-9]* relayed$' "$log" | head -1 || true)
arrived=$(grep -o '[0-9]* arrived' "$log.load" | cut -d' ' -f1)
awk -v t="$((t1 - t0))" -v hz="$hz" -v rooms="$rooms" -v secs="$seconds" -v pps="$pps" \
    -v r0="$rss0" -v r1="$rss1" -v pk="$arrived" 'BEGIN {
    cpu = t / hz
    printf "server CPU: %.2f s over the run (%d rooms introduced, relayed, %d s of traffic)\n", cpu, rooms, secs
    printf "packets relayed: %d, %.0f a second; %.0f per CPU-second (one core)\n", pk, pk / secs, cpu > 0 ? pk / cpu : 0
    printf "memory: %d kB before the rooms, %d kB with them: %.2f kB per relayed room\n", r0, r1, (r1 - r0) / rooms
    # A real match sends about 60 datagrams a second each way (measured across routers).
    if (cpu > 0) printf "a relayed match at 120 packets/s takes %.3f %% of a core; one core relays about %.0f such matches\n", 100 * 120 / (pk / cpu), (pk / cpu) / 120
}'
rm -f "$log.load"
