#!/usr/bin/env bash
# Measures what a running match costs: CPU of the game process (from /proc/PID/stat over a
# window of seconds), frames per second and frame gaps (from the game's KELOVE_FRAME_LOG),
# for the sleeping frame loop beside the spinning one (KELOVE_SPIN_WAIT=1), first with SDL's
# dummy video driver (the loop's own cost), then under Xvfb at 1024 x 768, full screen.
#
#   tools/measure_match_cpu.sh build/kelove [seconds]
set -euo pipefail
game=$(readlink -f "${1:?path to kelove}")
window=${2:-12}
warmup=2
tck=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL ENV... : runs one match and prints one line of figures.
measure() {
  local label=$1; shift
  local log="$work/$label.log"
  env "$@" KELOVE_FRAME_LOG="$log" SDL_AUDIODRIVER=dummy \
    "$game" --match icybridge classic $((window + warmup + 10)) >/dev/null 2>"$work/$label.err" &
  game_pid=$!
  sleep "$warmup"
  local t0 c0 t1 c1
  t0=$(date +%s.%N); c0=$(cpu_ticks "$game_pid")
  sleep "$window"
  t1=$(date +%s.%N); c1=$(cpu_ticks "$game_pid")
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  local cpu
  cpu=$(awk -v c="$((c1 - c0))" -v t="$tck" -v a="$t0" -v b="$t1" \
    'BEGIN { printf "%.1f", 100 * c / t / (b - a) }')
  # Seconds after the first, and the gaps between frame starts, from the frame log.
  local fps gaps
  fps=$(awk -F'[= ]' '/^second/ { n++; if (n > 1) { if (min == "" || $3 < min) min = $3;
          if ($3 > max) max = $3 } } END { printf "%s-%s over %d s", min, max, n - 1 }' "$log")
  gaps=$(awk '/^gap/ { print $2 / 1000 }' "$log" | sort -n |
    awk '{ g[NR] = $1 } END { if (!NR) exit; p = int(NR * 0.99) + 1; if (p > NR) p = NR;
          printf "p50 %.1f ms, p99 %.1f ms, max %.1f ms (%d frames)", g[int(NR / 2) + 1], g[p], g[NR], NR }')
  printf '%-14s cpu %5s %% of one core | fps %s | gaps %s\n' "$label" "$cpu" "$fps" "$gaps"
  echo "$cpu" > "$work/$label.cpu"
}

ratio() { awk -v a="$(cat "$work/$1.cpu")" -v b="$(cat "$work/$2.cpu")" \
  'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }

echo "Match CPU over ${window} s after ${warmup} s of warm-up ($(nproc) cores)"
measure dummy-sleep SDL_VIDEODRIVER=dummy
measure dummy-spin SDL_VIDEODRIVER=dummy KELOVE_SPIN_WAIT=1

display=""
for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
measure xvfb-sleep DISPLAY="$display" SDL_VIDEODRIVER=x11
measure xvfb-spin DISPLAY="$display" SDL_VIDEODRIVER=x11 KELOVE_SPIN_WAIT=1

echo "ratio sleeping / spinning: dummy $(ratio dummy-sleep dummy-spin), Xvfb $(ratio xvfb-sleep xvfb-spin)"
