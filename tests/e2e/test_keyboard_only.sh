#!/usr/bin/env bash
# The keyboard alone, no mouse: from launch to a match (Enter on "Nová hra", Enter on
# "start"), the match played out to its results, and back to the menu (Enter on "do menu");
# then the settings by Tab and Escape, which keeps the change. Counts the keys from launch to
# the match. Screenshots: keyboard_only/*.png.
# Usage: test_keyboard_only.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/keyboard_only"
mkdir -p "$out"

game="$(e2e_copy_game "$kelove")"
# A short match that ends by itself.
printf '[nastav]\r\nlimit=3\r\n' >"$game/data/game.ini"

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove"
win="$(e2e_wait_menu "$out/menu.png")"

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
keys=0
press() {
    xdotool key --window "$win" "$1"
    keys=$((keys + 1))
}

# The menu opens with the focus on "Nová hra": its yellow frame left of the entry's icon.
settled menu
expect_tint "$out/menu.png" $((212 + E2E_BOARD_DX)) $((268 + E2E_BOARD_DY)) 3 70 yellow "the focus on Nová hra"
press Return
wait_caption "Kelové - výběr hry"
settled selection
press Return  # the focus starts on "start"
wait_caption "Kelové - hra"
to_match=$keys
e2e_wait_match "$out/match.png"
wait_caption "Kelové - výsledky hry" 60
settled results
press Return  # the focus starts on "do menu"
wait_caption "Kelové"
settled menu_again

# Settings: Tab to the effects' switch's neighbour and back, Space turns the effects off,
# Escape leaves and keeps it (written to game.ini).
press Down
press Return
wait_caption "Kelové - nastavení"
settled settings
press space  # the focus starts on "Zvuky"
press Escape
wait_caption "Kelové"
grep -q "^zvuk=0" "$game/data/game.ini" || e2e_fail "Escape did not keep the settings: $(cat "$game/data/game.ini")"

echo "keyboard only: $to_match keys from launch to a match; results and back, settings kept: OK"
