#!/usr/bin/env bash
# The drawn dialogs in the real program under Xvfb, at 1024 x 768 and at 1920 x 1080: the
# settings screen with its controls, the music file chooser (it opens in the folder of the
# music chosen before, Down and Enter choose the next file), and the limit's message box
# over the dimmed screen, answered with Enter. Screenshots of each are left in the output.
# Usage: test_dialogs.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/dialogs"
mkdir -p "$out"

for size in 1024x768 1920x1080; do
    w="${size%x*}" h="${size#*x}"
    game="$(e2e_copy_game "$kelove")"
    music="$E2E_TMP/Hudba $size"
    mkdir -p "$music/Staré nahrávky"
    : >"$music/Árie.ogg"
    : >"$music/Bitva u řeky.mp3"
    : >"$music/poznámky.txt"
    printf '[nastav]\r\nhudba=1\r\nsoubor=%s\r\n' "$music/Árie.ogg" >"$game/data/game.ini"
    e2e_start_xvfb "$w" "$h"
    SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove"
    pid=$E2E_PID
    win="$(e2e_wait_focus "Kelové")"
    # Logical 1024 x 768 scaled to the screen's height, in the middle.
    # Shell screens lie on the board, shifted from where their layouts were drawn.
    scale() { echo $(( (w - h * 1024 / 768) / 2 + ($1 + E2E_BOARD_DX) * h / 768 )) $(( ($2 + E2E_BOARD_DY) * h / 768 )); }

    # The menu's settings entry, clicked until the settings screen is on top.
    for i in $(seq 1 50); do
        e2e_click $(scale 230 400)
        [[ "$(xdotool getwindowname "$win" 2>/dev/null)" == "Kelové - nastavení" ]] && break
        sleep 0.2
    done
    [[ "$(xdotool getwindowname "$win")" == "Kelové - nastavení" ]] || e2e_fail "no settings screen"
    e2e_wait_settled "$out/settings_$size.png"
    # The settings screen's window colour at its left edge, outside the painted picture.
    e2e_expect_pixel "$out/settings_$size.png" $(scale 40 40) 48 111 160

    # The file chooser: drawn over the dimmed screen. A busy machine may take a while to
    # answer a click, so each step waits until the screen has dimmed or cleared.
    dimmed() { e2e_pixel_is "$1" $(scale 40 40) 31 75 112 6; }
    undimmed() { e2e_pixel_is "$1" $(scale 40 40) 48 111 160; }
    e2e_click $(scale 320 375)
    e2e_wait_screen "$out/chooser_$size.png" 30 dimmed "$out/chooser_$size.png"
    e2e_wait_settled "$out/chooser_$size.png"
    e2e_expect_pixel "$out/chooser_$size.png" $(scale 40 40) 31 75 112 6
    xdotool key Down Return
    e2e_wait_screen "$out/chosen_$size.png" 30 undimmed "$out/chosen_$size.png"
    e2e_wait_settled "$out/chosen_$size.png"
    e2e_expect_pixel "$out/chosen_$size.png" $(scale 40 40) 48 111 160

    # An invalid limit: the message box; Enter answers it and the box shows 160.
    e2e_click $(scale 360 478)
    xdotool key ctrl+a 0
    e2e_click $(scale 200 600)
    e2e_wait_screen "$out/message_$size.png" 30 dimmed "$out/message_$size.png"
    e2e_wait_settled "$out/message_$size.png"
    e2e_expect_pixel "$out/message_$size.png" $(scale 40 40) 31 75 112 6
    xdotool key Return
    e2e_wait_screen "$out/after_message_$size.png" 30 undimmed "$out/after_message_$size.png"
    e2e_wait_settled "$out/after_message_$size.png"
    e2e_expect_pixel "$out/after_message_$size.png" $(scale 40 40) 48 111 160
    # Saved with the music chosen in the chooser.
    e2e_click $(scale 200 600)
    for i in $(seq 1 100); do
        grep -q "Bitva u řeky.mp3" "$game/data/game.ini" 2>/dev/null && break
        sleep 0.1
    done
    grep -q "soubor=$music/Bitva u řeky.mp3" "$game/data/game.ini" ||
        e2e_fail "the chosen music was not saved: $(cat "$game/data/game.ini")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    kill "$E2E_WM_PID" "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_WM_PID" "$E2E_XVFB_PID" 2>/dev/null || true
    E2E_WM_PID="" E2E_XVFB_PID=""
done
echo "dialogs end to end: settings, file chooser and message box at two sizes: OK"
