#!/usr/bin/env bash
# Two stand-in controllers alone, no keyboard or mouse: both plugged in on the menu; the
# second moves the focus there and the first presses "Nová hra"; on the selection the
# D-pad goes to "počítač", A chooses it and Start starts a match against the computer,
# which runs to its results; A on "do menu" brings back the menu. Counts the buttons from
# launch to the match. Screenshots: pads_only/*.png.
# Usage: test_pads_only.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/pads_only"
mkdir -p "$out"

game="$(e2e_copy_game "$kelove")"
printf '[nastav]\r\nlimit=3\r\n' >"$game/data/game.ini"
pads="$E2E_TMP/pads"
: >"$pads"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy KELOVE_VIRTUAL_PADS="$pads" e2e_spawn "$game/kelove"
e2e_wait_screen "$out/start.png" 30 e2e_pixel_is "$out/start.png" 40 40 48 111 160
win="$(e2e_wait_window "Kelové")"

caption() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_caption() {
    local want="$1" secs="${2:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption)" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption)', expected '$want'"
}
settled() { e2e_wait_settled "$out/$1.png"; }
pad() { echo "$*" >>"$pads"; }
# SDL's game-controller buttons: A 0, B 1, Start 6, D-pad up 11, down 12, left 13, right 14.
buttons=0
press() {
    pad button "$1" "$2" 1
    pad button "$1" "$2" 0
    buttons=$((buttons + 1))
}

wait_caption "Kelové"
settled menu
pad attach Virtual pad
pad attach Virtual pad
# Either player moves the focus: the second one down to "Nastavení" and up again (not
# counted: a look round), the first one presses "Nová hra".
pad button 2 12 1
pad button 2 12 0
pad button 2 11 1
pad button 2 11 0
press 1 0
wait_caption "Kelové - výběr hry"
settled selection
press 2 14  # right of "start": "počítač"
press 2 0
settled selection_computer
press 1 6   # Start starts
wait_caption "Kelové - hra"
to_match=$buttons
e2e_wait_match "$out/match.png"
wait_caption "Kelové - výsledky hry" 60
settled results
press 1 0  # "do menu"
wait_caption "Kelové"
settled menu_again

# The match was against the computer: the last game's choices say so.
grep -q "^souper=1" "$game/data/game.ini" || e2e_fail "the computer was not the opponent: $(cat "$game/data/game.ini")"
echo "controllers only: $to_match buttons from launch to a match against the computer; results and back: OK"
