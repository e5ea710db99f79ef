#!/usr/bin/env bash
# Key bindings in the real program under Xvfb, with real key presses: blue's fire is bound
# to Space on the controls screen (settings, then the controller button), game.ini holds
# it at once; yellow's takes Left Ctrl, then Left Shift; a short match where Space is
# pressed records blue's shot; after a restart the screen shows the same key and game.ini
# still holds it.
# Usage: test_controls.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/controls"
mkdir -p "$out"

game="$(e2e_copy_game "$kelove")"
ini="$game/data/game.ini"

e2e_start_xvfb 1024 768

start_game() {
    SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove"
    pid="$E2E_PID"
    win="$(e2e_wait_menu "$out/menu.png")"
}

caption() { xdotool getwindowname "$win" 2>/dev/null || true; }

wait_caption() {
    local want="$1" secs="${2:-10}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption)" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption)', expected '$want'"
}

# Waits until game.ini has the line (its lines end in CR LF).
wait_ini_line() {
    local i
    for i in $(seq 1 300); do
        [[ -f "$ini" ]] && tr -d '\r' <"$ini" | grep -qxF -- "$1" && return 0
        sleep 0.1
    done
    e2e_fail "game.ini has no line '$1'"
}

click() { e2e_click "$(($1 + E2E_BOARD_DX))" "$(($2 + E2E_BOARD_DY))"; }

# Clicks the fire row of player $1 (blue, yellow) and waits until its well shows that it
# waits for a key (yellow, "stiskněte klávesu"): a key sent before would not be taken.
choose_fire_row() {
    local x=256 well=341
    [[ "$1" == yellow ]] && x=560 well=645
    click "$x" 429
    waiting() { e2e_pixel_is "$out/waiting.png" "$well" 421 250 204 70 12; }
    e2e_wait_screen "$out/waiting.png" 30 waiting
}

# The blue fire key's well on the controls screen, as a picture of its own (inside its
# row: the focus mark goes round the row).
well() {
    e2e_screenshot "$out/$1.png"
    convert "$out/$1.png" -crop 156x18+322+416 +repage "$out/$1_well.png"
}

# Waits until the blue fire well shows something other than $1's well and no longer the
# yellow "press a key" plate (the key is in game.ini before a busy machine has drawn it).
wait_well_changes() {
    local i
    for i in $(seq 1 300); do
        well "$2"
        if [[ "$(compare -metric AE "$out/$1_well.png" "$out/$2_well.png" null: 2>&1 || true)" != "0" ]] &&
           ! e2e_pixel_is "$out/$2.png" 341 421 250 204 70 12; then
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the blue fire key is still drawn as before"
}

start_game
wait_caption "Kelové"

# Settings: a limit of 60 seconds, saved; then again into the settings and on to controls.
# The match below is ended by the pause once its keys are in: a short limit could run out
# before a busy machine delivers them (the keys then land on the results screen).
click 230 400
wait_caption "Kelové - nastavení"
click 360 478
xdotool key ctrl+a
xdotool type --delay 50 60
click 200 600
wait_caption "Kelové"
click 230 400
wait_caption "Kelové - nastavení"
click 704 604
wait_caption "Kelové - ovládání"
e2e_wait_settled "$out/controls_screen.png"
well before
e2e_expect_pixel "$out/before.png" 40 40 48 111 160

# Blue's fire: click its row, press Space; the mouse leaves the row (over it, the row is
# lit).
choose_fire_row blue
xdotool key space
xdotool mousemove 5 5
wait_ini_line "modry_strelba=Space"
wait_ini_line "zluty_strelba=Tab"
wait_well_changes before bound
for line in "[nastav]" "limit=60" "[ovladani]" "modry_nahoru=Up"; do wait_ini_line "$line"; done
# Ctrl and Shift bind as any key does (yellow's fire: Left Ctrl, then Left Shift).
choose_fire_row yellow
xdotool key Control_L
wait_ini_line "zluty_strelba=Left Ctrl"
choose_fire_row yellow
xdotool key Shift_L
wait_ini_line "zluty_strelba=Left Shift"

# Back to the menu by Escape twice, then a match in which Space is pressed.
xdotool key Escape
wait_caption "Kelové - nastavení"
xdotool key Escape
wait_caption "Kelové"
click 230 300
wait_caption "Kelové - výběr hry"
click 260 600
wait_caption "Kelové - hra"
e2e_wait_match "$out/match.png"
e2e_wait_play "$out/match.png"
xdotool key Delete   # no longer blue's fire: nothing
xdotool key space
# P pauses; the pause takes the keys that follow in order: Right to "Ukončit zápas", Enter.
# What was pressed before the pause is still played before the match ends.
xdotool key p Right Return
wait_caption "Kelové - výsledky hry" 40
replay="$(ls -t "$game"/replays/* 2>/dev/null | head -n 1 || true)"
[[ -n "$replay" ]] || e2e_fail "the match left no recording"
cp "$replay" "$out/match.replay"
# Blue's presses of fire: "F" in his part ("1:...") of each frame's line, times the frames
# the line stands for ("*N").
fires="$(awk '{ n = 1; for (i = 2; i <= NF; i++) if ($i ~ /^\*[0-9]+$/) n = substr($i, 2) + 0;
               for (i = 2; i <= NF; i++) if ($i ~ /^1:/) { t = $i; c += gsub(/F(,|$)/, "", t) * n } }
             END { print c + 0 }' "$replay")"
[[ "$fires" == "1" ]] || e2e_fail "blue fired $fires times in $replay, expected once (by Space)"

# Quit by the menu, start again: the binding is kept and shown the same.
click 200 600
wait_caption "Kelové"
click 330 590
for i in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && e2e_fail "the quit entry did not end the program"

start_game
wait_caption "Kelové"
click 230 400
wait_caption "Kelové - nastavení"
click 704 604
wait_caption "Kelové - ovládání"
for i in $(seq 1 300); do
    well restarted
    [[ "$(compare -metric AE "$out/bound_well.png" "$out/restarted_well.png" null: 2>&1 || true)" == "0" ]] && break
    (( i == 300 )) && e2e_fail "after a restart the blue fire key is not drawn as bound"
    sleep 0.1
done
wait_ini_line "modry_strelba=Space"

# The help screen's controls page writes the key in force on blue's fire cap.
xdotool key Escape
wait_caption "Kelové - nastavení"
xdotool key Escape
wait_caption "Kelové"
click 784 600
wait_caption "Kelové - nápověda"
e2e_wait_settled "$out/help.png"
echo "controls: Space bound on the screen, saved, fired in a match, kept after a restart: OK"
