#!/usr/bin/env bash
# Checks the game's sound effects: all eight exist beside the program (or in the source
# tree), each decodes, none is silent and none reaches full scale.
# Usage: test_sounds.sh path/to/kelove outdir
set -euo pipefail
program=${1:?usage: test_sounds.sh path/to/kelove outdir}
outdir=${2:-/tmp}
mkdir -p "$outdir"
sfx="$(dirname "$program")/SFX"
[ -d "$sfx" ] || sfx="$(cd "$(dirname "$0")/../.." && pwd)/SFX"
command -v sox >/dev/null || { echo "sox is needed to measure the sounds"; exit 1; }

# Floors: an effect whose loudest sample or whose RMS falls below these is heard as
# silence in a match; a peak at or above 1.0 has clipped.
peak_floor=0.3
rms_floor=0.02
names=(vystrel nema objeveni smrt sebrvlaj vratvlaj bzvlaj potlesk)
failures=0
report="$outdir/sounds.txt"
: >"$report"
for name in "${names[@]}"; do
  file="$sfx/$name.mp3"
  if [ ! -s "$file" ]; then
    echo "FAIL $name: $file is missing or empty" | tee -a "$report"
    failures=$((failures + 1)); continue
  fi
  if ! stats=$(sox "$file" -n stat 2>&1); then
    echo "FAIL $name: sox cannot decode it: $stats" | tee -a "$report"
    failures=$((failures + 1)); continue
  fi
  read -r length peak rms < <(awk '
    /^Length/ {l = $3} /^Maximum amplitude/ {mx = $3} /^Minimum amplitude/ {mn = -$3}
    /^RMS +amplitude/ {r = $3}
    END {printf "%s %s %s\n", l, (mx > mn ? mx : mn), r}' <<<"$stats")
  verdict=$(awk -v p="$peak" -v r="$rms" -v l="$length" -v pf="$peak_floor" -v rf="$rms_floor" '
    BEGIN {
      if (l <= 0.05) print "too short";
      else if (p < pf) print "peak below floor";
      else if (r < rf) print "RMS below floor";
      else if (p >= 0.999) print "clipped";
      else print "ok" }')
  line="$name: length ${length}s peak $peak rms $rms"
  if [ "$verdict" = ok ]; then
    echo "ok   $line" | tee -a "$report"
  else
    echo "FAIL $line ($verdict)" | tee -a "$report"
    failures=$((failures + 1))
  fi
done
# Each effect must be its own sound, not a copy of another under a second name.
dupes=$(cd "$sfx" && md5sum "${names[@]/%/.mp3}" 2>/dev/null | awk '{print $1}' | sort | uniq -d || true)
if [ -n "$dupes" ]; then
  echo "FAIL two effects are the same file" | tee -a "$report"
  failures=$((failures + 1))
fi
exit $((failures > 0))
