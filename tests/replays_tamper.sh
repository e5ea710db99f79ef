#!/usr/bin/env bash
# A recorded replay passes --verify-replay; a copy with one input changed (blue's first
# press of up made a press of down) fails, names a frame at or after the changed line's
# frame (the first checksum after it, within about a second), and exits with 1.
#   replays_tamper.sh KELOVE REPLAY
set -euo pipefail
kelove=$1
original=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$kelove" --verify-replay "$original" || fail "the untouched replay does not verify"

line=$(grep -n -m1 -E '^[0-9]+[ab] 1 up\+$' "$original") || fail "no '1 up+' line in $original"
lineno=${line%%:*}
event=${line#*:}
frame=${event%%[ab]*}
copy=$work/tampered.kelrep
sed "${lineno}s/ 1 up+\$/ 1 down+/" "$original" >"$copy"
cmp -s "$original" "$copy" && fail "the copy was not changed"
echo "changed line $lineno: '$event' (frame $frame) to a press of down"

set +e
out=$("$kelove" --verify-replay "$copy")
status=$?
set -e
echo "$out"
[ "$status" -eq 1 ] || fail "exit status $status, wanted 1"
grep -q "^$copy: FAILED, frame [0-9]*: the state differs" <<<"$out" || fail "no line naming the frame"
reported=$(sed -n 's/.*: FAILED, frame \([0-9]*\):.*/\1/p' <<<"$out")
[ "$reported" -ge "$frame" ] || fail "reported frame $reported comes before the change at $frame"
[ "$reported" -le $((frame + 60)) ] || fail "reported frame $reported is long after the change at $frame"
echo "PASS: the change at frame $frame is caught at frame $reported"
