#!/usr/bin/env bash
# Game controllers in the real program under Xvfb, through SDL's virtual joysticks (the
# developers' KELOVE_VIRTUAL_PADS file): a controller plugged in on the menu plays blue and
# its B leaves the settings; in a match its stick steers and A fires, it is pulled out while
# steering (blue lets go) and plugged in again, steers and fires once more, and its Start
# asks to end the match. The match's recording must hold exactly those actions of blue, in
# that order.
# Usage: test_controllers.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/controllers"
mkdir -p "$out"

game="$(e2e_copy_game "$kelove")"
# A limit no busy machine runs out of: the controller's Start ends the match.
printf '[nastav]\r\nlimit=300\r\n' >"$game/data/game.ini"
pads="$E2E_TMP/pads"
: >"$pads"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy KELOVE_VIRTUAL_PADS="$pads" e2e_spawn "$game/kelove"
# The menu drawn first (the window colour in the corner), then its window found and focused.
e2e_wait_screen "$out/start.png" 30 e2e_pixel_is "$out/start.png" 40 40 48 111 160
win="$(e2e_wait_focus "Kelové")"

caption() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_caption() {
    local want="$1" secs="${2:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption)" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption)', expected '$want'"
}
# A screen is clicked or steered only once it is drawn and still.
settled() { e2e_wait_settled "$out/$1.png"; }
# The stand-in controllers' commands run in the order written, each after the program has
# read what the one before did.
pad() { echo "$*" >>"$pads"; }

# SDL's game-controller numbers: buttons A 0, B 1, Start 6; axes left x 0, left y 1.
wait_caption "Kelové"
settled menu
pad attach Virtual pad
e2e_click "$((230 + E2E_BOARD_DX))" "$((400 + E2E_BOARD_DY))"
wait_caption "Kelové - nastavení"
settled settings
pad button 1 1 1
pad button 1 1 0
wait_caption "Kelové"
settled menu_again

e2e_click "$((230 + E2E_BOARD_DX))" "$((300 + E2E_BOARD_DY))"
wait_caption "Kelové - výběr hry"
settled selection
e2e_click "$((260 + E2E_BOARD_DX))" "$((600 + E2E_BOARD_DY))"
wait_caption "Kelové - hra"
# The match is drawn once the window colour has gone from the screen's corner.
match_drawn() { ! e2e_pixel_is "$out/match.png" 40 40 48 111 160; }
e2e_wait_screen "$out/match.png" 20 match_drawn
e2e_wait_play "$out/match.png"
pad axis 1 0 30000
pad button 1 0 1
pad button 1 0 0
pad detach 1
pad attach Virtual pad
pad axis 2 1 -30000
pad button 2 0 1
pad button 2 0 0
pad axis 2 1 0
# Start pauses, the D-pad goes to "Ukončit zápas" and A presses it, in that order (the
# pad's commands run one after the other).
e2e_pad_question_yes "$pads" 2
wait_caption "Kelové - výsledky hry" 30
e2e_screenshot "$out/results.png"

replay="$(ls -t "$game"/replays/* 2>/dev/null | head -n 1 || true)"
[[ -n "$replay" ]] || e2e_fail "the match left no recording"
cp "$replay" "$out/match.replay"
# Blue's actions in order, from his part ("1:U+,F") of each frame's line.
got="$(awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^1:/) print substr($i, 3) }' "$replay" |
       tr ',' '\n' | sed -e 's/^R/right/; s/^U/up/; s/^L/left/; s/^D/down/; s/^F$/fire/' | tr '\n' ' ')"
[[ "$got" == "right+ fire right- up+ fire up- " ]] ||
    e2e_fail "blue's recorded actions are '$got'"
echo "controllers: plugged in, B, steered and fired, pulled out, plugged in again, Start: OK"
