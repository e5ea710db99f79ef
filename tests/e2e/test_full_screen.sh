#!/usr/bin/env bash
# Full screen on a display larger than the menus' 1024 x 768, with a window manager and on
# a bare X server: the picture is scaled to the screen's height with black bars at the
# sides, and the whole menu shows (window colour in its corner, the board's frame where
# the scaling puts it), not a 1024 x 768 window with a cut-off part of the picture; so
# again after Alt+Enter twice (a window, then full screen). Then the quit entry.
# Screenshots: full_screen/menu_{wm,no_wm}.png and menu_again_{wm,no_wm}.png.
# Usage: test_full_screen.sh path/to/kelove output-folder
set -euo pipefail
kelove="$1"
out="$2/full_screen"
mkdir -p "$out"

run() {  # run wm|no_wm: one start of the program on its own 1920 x 1080 display
    (
        [[ "$1" == no_wm ]] && export E2E_NO_WM=1
        source "$(dirname "$0")/lib.sh"
        game="$(e2e_copy_game "$kelove")"
        e2e_start_xvfb 1920 1080
        SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove"
        pid="$E2E_PID"
        # 768 rows scaled to 1080: a 1440-wide picture from x = 240.
        sx() { echo $((240 + $1 * 1080 / 768)); }
        sy() { echo $(($1 * 1080 / 768)); }
        shot="$out/menu_$1.png"
        e2e_wait_screen "$shot" 30 e2e_pixel_is "$shot" "$(sx 40)" "$(sy 40)" 48 111 160
        e2e_wait_settled "$shot"
        e2e_expect_pixel "$shot" "$(sx 1000)" "$(sy 740)" 48 111 160  # the far corner too
        e2e_expect_pixel "$shot" 100 540 0 0 0                        # bar on the left
        e2e_expect_pixel "$shot" 1820 540 0 0 0                       # bar on the right
        e2e_expect_pixel "$shot" $(($(sx 191) + 1)) "$(sy 400)" 0 0 0 40  # the frame's left line
        e2e_expect_pixel "$shot" "$(sx 180)" "$(sy 400)" 48 111 160    # the margin beside it
        e2e_win="$(e2e_wait_focus "Kelové")"
        # Alt+Enter: a window; Alt+Enter again: the whole screen again, the whole picture
        # on it (without a window manager too, where nobody enlarges the window for it).
        width() { xwininfo -id "$e2e_win" | awk '/^  Width:/{print $2}'; }
        xdotool key alt+Return
        for i in $(seq 1 100); do
            (($(width) < 1920)) && break
            ((i < 100)) || e2e_fail "Alt+Enter did not make a window of the full screen"
            sleep 0.1
        done
        e2e_win="$(e2e_wait_focus "Kelové")"
        xdotool key alt+Return
        again="$out/menu_again_$1.png"
        whole() {
            e2e_pixel_is "$again" "$(sx 40)" "$(sy 40)" 48 111 160 &&
                e2e_pixel_is "$again" "$(sx 1000)" "$(sy 740)" 48 111 160 &&
                e2e_pixel_is "$again" 1820 540 0 0 0
        }
        e2e_wait_screen "$again" 30 whole
        e2e_wait_settled "$again"
        whole || e2e_fail "after Alt+Enter twice the menu is not on the whole screen ($again)"
        (($(width) == 1920)) || e2e_fail "after Alt+Enter twice the window is $(width) wide"
        e2e_win="$(e2e_wait_focus "Kelové")"
        xdotool mousemove "$(sx $((230 + E2E_BOARD_DX)))" "$(sy $((500 + E2E_BOARD_DY)))"
        sleep 0.2
        xdotool click 1
        e2e_wait_exit "$pid" 20
        echo "full screen, $1: OK"
    )
}

run wm
run no_wm
