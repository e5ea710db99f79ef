#!/usr/bin/env bash
# A match against the computer in the real program, started from the selection screen:
# "počítač" and "lehký" are chosen; blue, played by this script, fires at the computer
# until his shot has killed it; the match is ended by Escape's question, and the replay it
# left verifies with blue's kill in its result.
#
# The level is a fixture put in the place of the first level of the copy: one corridor
# across the field, with a shaft up to each soldier's starting corner. Wherever the
# computer hunts him it must come into the corridor, in line with blue, so blue only has
# to know whether it is to his left or right: an aim that stays right however late a
# busy machine shows the screen or delivers the keys.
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

# The corridor level, drawn as it stands: grey rock, the free way white.
cp "$(dirname "$0")/../fixtures/levels/corridor.kel" "$run/data/icybridge.kel"
convert -size 799x533 xc:'#5a6068' -fill '#eef2f4' \
    -draw 'rectangle 0,0 56,281' -draw 'rectangle 0,237 798,281' -draw 'rectangle 742,237 798,532' \
    "$run/gfx/corridor.png"

# A long match, so that blue has time enough; the score decides when it ends.
printf '[nastav]\nlimit=600\n' >"$run/data/game.ini"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove"
pid=$E2E_PID
e2e_wait_focus "Kelové" >/dev/null
e2e_wait_settled "$out/menu.png"
e2e_click 230 300  # new game
e2e_wait_window "Kelové - výběr hry" >/dev/null
e2e_wait_settled "$out/selection.png"

# Clicks a radio button (its dot at X,Y) until the dot shows it chosen: a click the screen
# was not ready for is lost, and is then given again.
choose() {
    local x="$1" y="$2" try until
    for try in $(seq 1 10); do
        e2e_click "$x" "$y"
        until=$((SECONDS + 5))
        while ((SECONDS < until)); do
            e2e_screenshot "$out/choice.png"
            e2e_pixel_is "$out/choice.png" "$x" "$y" 250 204 70 30 && return 0
        done
    done
    e2e_fail "the radio button at $x,$y could not be chosen (last: $out/choice.png)"
}
choose 557 523  # Soupeř: počítač
choose 687 500  # lehký
e2e_wait_settled "$out/selection.png"
e2e_click 260 600  # start
id="$(e2e_wait_focus "Kelové - hra")"

both_seen() {
    local bx by yx yy
    read -r bx by yx yy <<<"$(soldiers_of "$out/start.png")"
    ((bx >= 0 && yx >= 0))
}
e2e_wait_screen "$out/start.png" 60 both_seen
# The HUD writes the scores with the first second's tick ("0" becomes "0 b"): the
# fingerprint to compare with is taken once the countdown has moved.
clock_of() { convert "$1" -crop 70x35+465+708 +repage -depth 8 rgb:- | md5sum | cut -c1-32; }
clock0="$(clock_of "$out/start.png")"
second_passed() { [[ "$(clock_of "$out/second.png")" != "$clock0" ]]; }
e2e_wait_screen "$out/second.png" 60 second_passed
score0="$(score_of "$out/second.png")"

# Blue walks down his shaft into the corridor (the field is 134 rows on the scaled
# screenshot; the corridor's soldiers stand at about row 65).
blue_in_corridor() {
    local bx by yx yy
    read -r bx by yx yy <<<"$(soldiers_of "$out/down.png")"
    ((by >= 58))
}
xdotool keydown Down
e2e_wait_screen "$out/down.png" 60 blue_in_corridor
xdotool keyup Down

# Then he turns towards the computer and fires, again and again, until his score changes
# (the HUD shows it each second). The computer shoots back and blue may fall and come back
# at either end of the corridor: each round looks again where the two stand. Bounded by
# the round count and by the test's own time.
scored=""
for try in $(seq 1 1500); do
    e2e_screenshot "$out/watch.png"
    e2e_find_window "Kelové - hra" >/dev/null || e2e_fail "the match ended before blue scored"
    [[ "$(score_of "$out/watch.png")" != "$score0" ]] && { scored=1; break; }
    ((SECONDS < 240)) || break
    read -r bx by yx yy <<<"$(soldiers_of "$out/watch.png")"
    ((bx >= 0 && yx >= 0)) || continue
    dx=$((yx - bx)) dy=$((yy - by))
    if ((dy * dy > dx * dx)); then
        ((dy > 0)) && turn=Down || turn=Up
    else
        ((dx > 0)) && turn=Right || turn=Left
    fi
    xdotool key "$turn" key Delete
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
