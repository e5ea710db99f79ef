#!/usr/bin/env bash
# Game controllers in the real program under Xvfb, through SDL's virtual joysticks (the
# developers' KELOVE_VIRTUAL_PADS file): a controller plugged in on the menu plays blue and
# its B leaves the settings; in a match its stick steers and A fires, it is pulled out while
# steering (blue lets go) and plugged in again, and steers and fires once more. The match's
# recording must hold exactly those actions of blue, in that order.
# Usage: test_controllers.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/controllers"
mkdir -p "$out"

game="$(e2e_copy_game "$kelove")"
printf '[nastav]\r\nlimit=5\r\n' >"$game/data/game.ini"
pads="$E2E_TMP/pads"
: >"$pads"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy KELOVE_VIRTUAL_PADS="$pads" e2e_spawn "$game/kelove"
win="$(e2e_wait_window "Kelové")"
e2e_focus "$win"

caption() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_caption() {
    local want="$1" secs="${2:-10}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption)" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption)', expected '$want'"
}
click() {
    xdotool mousemove "$(($1 + E2E_BOARD_DX))" "$(($2 + E2E_BOARD_DY))"
    sleep 0.1
    xdotool click 1
}
pad() { echo "$*" >>"$pads"; }

# SDL's game-controller numbers: buttons A 0, B 1; axes left x 0, left y 1.
wait_caption "Kelové"
pad attach Virtual pad
click 230 400
wait_caption "Kelové - nastavení"
pad button 1 1 1
pad button 1 1 0
wait_caption "Kelové"

click 230 300
wait_caption "Kelové - výběr hry"
click 260 600
wait_caption "Kelové - hra"
pad axis 1 0 30000
pad button 1 0 1
pad button 1 0 0
pad detach 1
pad attach Virtual pad
pad axis 2 1 -30000
pad button 2 0 1
pad button 2 0 0
pad axis 2 1 0
wait_caption "Kelové - výsledky hry" 15
e2e_screenshot "$out/results.png"

replay="$(ls -t "$game"/replays/* 2>/dev/null | head -n 1 || true)"
[[ -n "$replay" ]] || e2e_fail "the match left no recording"
cp "$replay" "$out/match.replay"
got="$(grep -oE '^[0-9]+[ab] 1 [a-z]+[+-]?$' "$replay" | cut -d' ' -f3 | tr '\n' ' ')"
[[ "$got" == "right+ fire right- up+ fire up- " ]] ||
    e2e_fail "blue's recorded actions are '$got'"
echo "controllers: plugged in, B, steered and fired, pulled out, plugged in again: OK"
