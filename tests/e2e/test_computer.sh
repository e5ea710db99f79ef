#!/usr/bin/env bash
# A match against the computer in the real program, started from the selection screen:
# "počítač" and "lehký" are chosen; blue, played by this script, fires whenever the
# computer stands in his row or column until his shot has killed it; the match is ended by
# Escape's question, and the replay it left verifies with blue's kill in its result.
#   test_computer.sh path/to/kelove outdir
source "$(dirname "$0")/lib.sh"

game="$(readlink -f "${1:?path to kelove}")"
out="${2:?output folder}/computer"
mkdir -p "$out"
rm -f "$out"/*.png

# A copy of the program with the shipped levels, so its replays/ folder is ours alone.
run="$(e2e_copy_game "$game")"

# Where blue and yellow stand on a screenshot of the field: the middles of their colours.
soldiers_of() {
    python3 - "$1" <<'PY'
import subprocess, sys
w, h = 200, 134  # the field (1024 x 683 on screen) scaled down
raw = subprocess.run(["convert", sys.argv[1], "-crop", "1024x683+0+0", "+repage", "-scale",
                      f"{w}x{h}!", "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
pts = {"blue": [], "yellow": []}
for i in range(w * h):
    r, g, b = raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]
    if b > r + 90 and b > g + 40: pts["blue"].append((i % w, i // w))
    elif r > b + 90 and g > b + 40: pts["yellow"].append((i % w, i // w))
out = []
for k in ("blue", "yellow"):
    p = pts[k]
    out += [sum(x for x, _ in p) // len(p), sum(y for _, y in p) // len(p)] if len(p) >= 3 else [-1, -1]
print(*out)
PY
}
# The blue score on the HUD as a fingerprint: it changes when blue has scored.
score_of() { convert "$1" -crop 50x30+20+722 +repage -depth 8 rgb:- | md5sum | cut -c1-32; }

# A long match, so that blue has time enough; the score decides when it ends.
printf '[nastav]\nlimit=600\n' >"$run/data/game.ini"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove"
pid=$E2E_PID
e2e_wait_focus "Kelové" >/dev/null
e2e_wait_settled "$out/menu.png"
e2e_click 230 300  # new game
e2e_wait_window "Kelové - výběr hry" >/dev/null
e2e_click 536 531  # Soupeř: počítač
e2e_click 666 508  # lehký
e2e_wait_settled "$out/selection.png"
e2e_click 260 600  # start
id="$(e2e_wait_focus "Kelové - hra")"

# Blue, played by this script, turns towards the computer whenever the two stand in one
# row or column and fires, until his score changes (the HUD shows it each second). The
# computer shoots back and steps aside; the match lasts long enough for many tries.
both_seen() {
    local bx by yx yy
    read -r bx by yx yy <<<"$(soldiers_of "$out/start.png")"
    ((bx >= 0 && yx >= 0))
}
e2e_wait_screen "$out/start.png" 30 both_seen
# The HUD writes the scores with the first second's tick ("0" becomes "0 b"): the
# fingerprint to compare with is taken once the countdown has moved.
clock_of() { convert "$1" -crop 70x35+465+708 +repage -depth 8 rgb:- | md5sum | cut -c1-32; }
clock0="$(clock_of "$out/start.png")"
second_passed() { [[ "$(clock_of "$out/second.png")" != "$clock0" ]]; }
e2e_wait_screen "$out/second.png" 30 second_passed
score0="$(score_of "$out/second.png")"
scored=""
for try in $(seq 1 400); do
    e2e_screenshot "$out/watch.png"
    e2e_find_window "Kelové - hra" >/dev/null || e2e_fail "the match ended before blue scored"
    [[ "$(score_of "$out/watch.png")" != "$score0" ]] && { scored=1; break; }
    read -r bx by yx yy <<<"$(soldiers_of "$out/watch.png")"
    ((bx >= 0 && yx >= 0)) || continue
    dx=$((yx - bx)) dy=$((yy - by))
    if ((dy * dy <= 9)); then
        ((dx > 0)) && xdotool key Right || xdotool key Left
        xdotool key Delete
    elif ((dx * dx <= 9)); then
        ((dy > 0)) && xdotool key Down || xdotool key Up
        xdotool key Delete
    else
        # A step towards the nearer line with him, as a player would take.
        if ((dy * dy < dx * dx)); then step=$( ((dy > 0)) && echo Down || echo Up)
        else step=$( ((dx > 0)) && echo Right || echo Left); fi
        xdotool keydown "$step"
        sleep 0.1
        xdotool keyup "$step"
    fi
done
[[ -n "$scored" ]] || e2e_fail "blue never scored against the computer"
xdotool key Escape
e2e_answer_escape_yes "Kelové - hra" "$id"
e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
e2e_wait_settled "$out/results.png"
e2e_wait_focus "Kelové - výsledky hry" >/dev/null
xdotool key Escape
e2e_wait_focus "Kelové" >/dev/null
grep -q "souper=1" "$run/data/game.ini" || e2e_fail "the opponent was not remembered"

replays=("$run"/replays/*_icybridge_*.kelrep)
[[ -f "${replays[0]}" ]] || e2e_fail "no replay was written into replays/"
file="${replays[0]}"
grep -qE " 2:(U|D|L|R)\+" "$file" || e2e_fail "the replay lacks the computer's keys"
cp "$file" "$out/match.kelrep"
verdict="$("$run/kelove" --verify-replay "$file")" || e2e_fail "--verify-replay refused it: $verdict"
echo "$verdict"
ok_result=': OK \(([0-9]+):([0-9]+)\)$'
[[ "$verdict" =~ $ok_result ]] || e2e_fail "unexpected verdict: $verdict"
((BASH_REMATCH[1] >= 1)) || e2e_fail "blue's shot did not kill the computer: $verdict"
echo "match against the computer end to end: ok"
