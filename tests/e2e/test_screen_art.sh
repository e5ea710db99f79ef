#!/usr/bin/env bash
# Checks the painted menu art that the program lays its click areas and controls over:
# every picture has the size its screen is laid out for, and the menu pointer, drawn
# opaque over each entry's round icon, shows no seam against the menu around it.
# Usage: test_screen_art.sh path/to/kelove outdir
set -euo pipefail
outdir=${2:-/tmp}
mkdir -p "$outdir"
art="$(cd "$(dirname "$0")/../.." && pwd)/assets"
command -v convert >/dev/null || { echo "ImageMagick is needed to read the pictures"; exit 1; }

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

declare -A sizes=(
  [screens/menu.png]=640x480 [screens/mover.png]=47x47 [screens/select.png]=640x480
  [screens/option.png]=35x13 [screens/results.png]=640x480 [screens/settings.png]=640x480
  [screens/controls.png]=640x480 [screens/online.png]=640x480
  [screens/results_replay.png]=152x56
  [screens/help.png]=640x480 [screens/help_controls.png]=609x227
  [screens/help_story.png]=609x227 [screens/help_credits.png]=609x227 [icon.png]=64x64)
for name in "${!sizes[@]}"; do
  if [ ! -s "$art/$name" ]; then fail "$name is missing"; continue; fi
  got=$(identify -format '%wx%h' "$art/$name")
  [ "$got" = "${sizes[$name]}" ] || fail "$name is $got, the screen expects ${sizes[$name]}"
done

# The pointer lies at these design positions; the menu picture at (176, 152).
pixels() { convert "$1" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tx1 | tr -d ' \n'; }
corners=("6x6+0+0" "6x6+41+0" "6x6+0+41" "6x6+41+41")
for spot in "224 280" "302 379" "224 484"; do
  read -r x y <<<"$spot"
  for c in "${corners[@]}"; do
    IFS='x+' read -r w h cx cy <<<"$c"
    under=$(pixels "$art/screens/menu.png" "${w}x${h}+$((x - 176 + cx))+$((y - 152 + cy))")
    pointer=$(pixels "$art/screens/mover.png" "$c")
    [ "$under" = "$pointer" ] || fail "pointer corner $c differs from the menu at ($x, $y)"
  done
done
echo "checked ${#sizes[@]} pictures and the pointer at 3 places: $failures failure(s)" | tee "$outdir/screen_art.txt"
exit $((failures > 0))
