#!/usr/bin/env bash
# The real program under Xvfb, driven by clicks at the screens' painted places: the menu,
# settings (a limit of 3 seconds saved), the game selection, a match that ends on time, its
# results and back to the menu, then the quit entry. Screenshots of every screen are kept
# in the output folder; game.ini must hold exactly what the game wrote.
# Usage: test_shell.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/shell"
mkdir -p "$out"

# A copy of the program with its run-time folders, so the build's own game.ini is never
# touched.
game="$(e2e_copy_game "$kelove")"
ini="$game/data/game.ini"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove"
pid="$E2E_PID"
# The menu drawn first (the window colour in the corner), then its window found and focused.
e2e_wait_screen "$out/start.png" 30 e2e_pixel_is "$out/start.png" 40 40 48 111 160
win="$(e2e_wait_focus "Kelové")"

caption() { xdotool getwindowname "$win" 2>/dev/null || true; }

# Waits until the window's caption is exactly $1.
wait_caption() {
    local want="$1" secs="${2:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption)" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption)', expected '$want'"
}

click() { e2e_click "$(($1 + E2E_BOARD_DX))" "$(($2 + E2E_BOARD_DY))"; }

# A screen once it is drawn and still (the results' bars have stopped growing).
shot() { e2e_wait_settled "$out/$1.png"; }

shell_colour() { e2e_expect_pixel "$out/$1.png" 40 40 48 111 160; }

wait_caption "Kelové"
shot menu
shell_colour menu
[[ ! -e "$ini" ]] || e2e_fail "game.ini written before anything was saved"

# Settings: a limit of 3 seconds, saved.
click 230 400
wait_caption "Kelové - nastavení"
click 360 478
xdotool key ctrl+a
xdotool type --delay 50 3
shot settings
shell_colour settings
click 200 600
wait_caption "Kelové"
grep -qx "limit=3" <(tr -d '\r' <"$ini") || e2e_fail "the saved limit is not in game.ini"

# New game, start, a match that ends after three seconds.
click 230 300
wait_caption "Kelové - výběr hry"
shot selection
shell_colour selection
click 260 600
wait_caption "Kelové - hra"
# The match is drawn once the window colour has gone from the screen's corner; its
# clouds and clock never stand still, so no settled picture is waited for.
match_drawn() { ! e2e_pixel_is "$out/match.png" 40 40 48 111 160; }
e2e_wait_screen "$out/match.png" 20 match_drawn
wait_caption "Kelové - výsledky hry" 30
shot results
shell_colour results

# Back to the menu, then the quit entry.
click 200 600
wait_caption "Kelové"
shot menu_again
shell_colour menu_again
click 330 590
e2e_wait_exit "$pid" 20

expected="[nastav]
zvuk=1
zvol=50
hudba=0
hvol=50
mraky=1
limit=3
soubor=
[posledhra]
kolo=1
mod=2
rstrela=1
souper=0
obtiznost=2"
got="$(tr -d '\r' <"$ini" | grep -v '^$')"
[[ "$got" == "$expected" ]] || e2e_fail "game.ini is
$got"
echo "shell: menu, settings, selection, match, results, quit: OK"
