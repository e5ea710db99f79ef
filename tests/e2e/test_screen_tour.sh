#!/usr/bin/env bash
# A tour of every screen and dialog of the real program, at 1024 x 768 and 1920 x 1080,
# with a window manager and on a bare X server, full screen and in a window (--windowed):
# the main menu, the help and its chapters, the selection, the settings, the music chooser
# and a message box over them, the controls screen, the online screens (the choice,
# hosting, the join form), a match with Escape's question open, its results, and a replay
# being watched. Each is saved as OUT/screen_tour/<display>/<screen>.png and checked at a
# few pixels: the whole picture is on the screen and in the middle of it (the board's
# frame at its four corners where the scaling puts them, the window colour outside it,
# black bars beside it on a wide screen), dimmed where a dialog is open. In a window every
# screen, the match too, is shown in the same window in the middle of the screen.
# Usage: test_screen_tour.sh path/to/kelove output-folder
set -euo pipefail
kelove="$(readlink -f "$1")"
root="$2/screen_tour"
here="$(cd "$(dirname "$0")" && pwd)"
replay="$here/../replays/icybridge_ctf.kelrep"
mkdir -p "$root"

# One run of the program on a display of its own. $1 WxH, $2 wm|no_wm, $3 full|windowed.
tour() {
    (
        local size="$1" wm="$2" mode="$3"
        [[ "$wm" == no_wm ]] && export E2E_NO_WM=1
        source "$here/lib.sh"
        local sw="${size%x*}" sh="${size#*x}" began=$SECONDS
        KEEPING=() KEPT=()
        out="$root/${size}_${wm}_$mode"
        rm -rf "$out"
        mkdir -p "$out"
        e2e_on_fail() {
            local pid
            for pid in "${KEEPING[@]}"; do wait "$pid" || true; done
            # The whole screen as it was, and the program's windows as X knows them.
            xwd -root -silent 2>/dev/null | convert xwd:- "png:$out/failure.png" 2>/dev/null || true
            xwininfo -root -tree 2>/dev/null | grep -F '"Kelov' >&2 || echo "no window of the game" >&2
            echo "screenshots so far: $out" >&2
        }
        game="$(e2e_copy_game "$kelove")"
        music="$E2E_TMP/Hudba"
        mkdir -p "$music/Staré nahrávky"
        : >"$music/Árie.ogg"
        : >"$music/Bitva u řeky.mp3"
        # A port free now, so hosting never meets another test's game.
        local port
        port="$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
        printf '[nastav]\r\nhudba=1\r\nsoubor=%s\r\n[sit]\r\nport=%d\r\n' \
            "$music/Árie.ogg" "$port" >"$game/data/game.ini"
        local args=()
        [[ "$mode" == windowed ]] && args=(--windowed)

        e2e_start_xvfb "$sw" "$sh"
        SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove" "${args[@]}"
        win="$(e2e_wait_focus "Kelové" 60)"
        wait_caption "Kelové"
        win="$(e2e_wait_focus "Kelové")"
        visit_shell
        click 230 500  # the quit entry
        e2e_wait_exit "$E2E_PID" 20

        SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove" "${args[@]}" --replay "$replay"
        win="$(e2e_wait_focus "Kelové - hra" 60)"
        place 800 600
        until_seen replay match_whole replay
        keep replay
        check_match replay
        kill "$E2E_PID"
        kept
        echo "screen tour, $size, $wm, $mode: OK ($((SECONDS - began)) s)"
    )
}

# ---- where the logical picture lies on the screen ----------------------------------------

# The logical W x H picture scaled into the window with its aspect kept: sets DX, DY (its
# corner on the screen) and DW, DH (its size). Full screen the window is the screen;
# in a window its client area, which must lie wholly on the screen.
place() {
    local lw="$1" lh="$2" x=0 y=0 w="$sw" h="$sh"
    LW="$lw" LH="$lh"
    if [[ "$mode" == windowed ]]; then
        local info
        # The window takes its size for the screen shown once the screen is up.
        for _ in $(seq 1 100); do
            info="$(xwininfo -id "$win")"
            w="$(awk '/^  Width:/{print $2}' <<<"$info")"
            h="$(awk '/^  Height:/{print $2}' <<<"$info")"
            (( (w * lh - h * lw) ** 2 <= lw * lw )) && break  # within a pixel of the aspect
            sleep 0.1
        done
        x="$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")"
        y="$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")"
        (( x >= 0 && y >= 0 && x + w <= sw && y + h <= sh )) ||
            e2e_fail "the ${w}x$h window at $x,$y does not fit on the ${sw}x$sh screen"
        # One window for every screen, in the middle of the screen (across; a window
        # manager's title bar moves it down).
        WINDOW_AT="${WINDOW_AT:-${w}x$h at $x,$y}"
        [[ "$WINDOW_AT" == "${w}x$h at $x,$y" ]] ||
            e2e_fail "the window for the ${lw}x$lh picture is ${w}x$h at $x,$y, not the menus' $WINDOW_AT"
        (( (2 * x + w - sw) ** 2 <= 16 * 16 )) ||
            e2e_fail "the ${w}x$h window at $x,$y is not in the middle of the ${sw}x$sh screen"
    fi
    if (( w * lh > h * lw )); then
        DH=$h DW=$((h * lw / lh))
    else
        DW=$w DH=$((w * lh / lw))
    fi
    DX=$((x + (w - DW) / 2)) DY=$((y + (h - DH) / 2))
}

# The first screen pixel showing logical pixel X (Y): the picture is stretched by nearest
# neighbour, so this one shows exactly that logical pixel.
sx() { echo $((DX + ($1 * DW + LW - 1) / LW)); }
sy() { echo $((DY + ($1 * DH + LH - 1) / LH)); }

# A click at a place of a shell screen's layout (designed with the board elsewhere).
click() {
    e2e_click $((DX + ($1 + E2E_BOARD_DX) * DW / LW + 1)) $((DY + ($2 + E2E_BOARD_DY) * DH / LH + 1))
}

# SDL may replace the program's first window while it sets up, so a window that is gone is
# looked for again (the mapped window whose name starts with the game's).
refresh_win() {
    xdotool getwindowname "$win" >/dev/null 2>&1 && return 0
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F '"Kelové' | awk '{print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && win="$id" && return 0
    done
    return 0
}
caption() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_caption() {
    local i
    for i in $(seq 1 200); do
        refresh_win
        [[ "$(caption)" == "$1" ]] && return 0
        sleep 0.1
    done
    e2e_fail "the caption is '$(caption)', expected '$1'"
}

# ---- screenshots and their pixels -------------------------------------------------------

# The screen is taken as an XWD file and its pixels read straight from it (Xvfb's 24-bit
# screen: four bytes a pixel, blue first); only the screenshot that is kept becomes a PNG
# (OUT/NAME.png), once, beside the tour's next steps. Another layout of the file is read
# from a raw copy that ImageMagick makes, as it knows every visual an X server may use.
grab() {
    xwd -root -silent >"$E2E_TMP/$1.xwd"
    raw "$1"
}
XWD_PIXELS=""  # where the pixels start in the file, and the bytes of a row
XWD_ROW=""
raw() {
    [[ -n "$XWD_PIXELS" ]] || xwd_layout "$E2E_TMP/$1.xwd"
    [[ "$XWD_PIXELS" == converted ]] && convert "xwd:$E2E_TMP/$1.xwd" -depth 8 "rgb:$E2E_TMP/$1.rgb"
    return 0
}
# The header's fields are big-endian 32-bit words: its size (0), byte order (7), bits a
# pixel (11), bytes a row (12), the colour masks (14-16) and the colour map's length (19).
xwd_layout() {
    local f
    read -r -a f <<<"$(od -An -v -tu4 --endian=big -N 80 "$1" | tr -s ' \n' ' ')"
    if (( f[7] == 0 && f[11] == 32 && f[14] == 0xFF0000 && f[15] == 0xFF00 && f[16] == 0xFF )); then
        XWD_PIXELS=$((f[0] + f[19] * 12)) XWD_ROW=${f[12]}
    else
        XWD_PIXELS=converted
    fi
}
# The PNG is written beside the tour's next steps, from a copy of the screenshot.
keep() {
    local copy="$E2E_TMP/keep_${#KEEPING[@]}.xwd"
    cp "$E2E_TMP/$1.xwd" "$copy"
    convert "xwd:$copy" -define png:compression-level=1 "png:$out/$1.png" &
    KEEPING+=($!)
    KEPT+=("$1")
}
# Once the tour is over: every screenshot written.
kept() {
    local pid name
    for pid in "${KEEPING[@]}"; do wait "$pid" || e2e_fail "a screenshot could not be written"; done
    for name in "${KEPT[@]}"; do
        [[ -s "$out/$name.png" ]] || e2e_fail "screenshot $out/$name.png is empty"
    done
}
# NAME once the screen has changed from the one kept last (each step of the tour changes
# it), has been drawn and nothing on it moves any more (two screenshots in a row the same).
settled() {
    local start=$SECONDS
    rm -f "$E2E_TMP/$1.xwd"
    while true; do
        xwd -root -silent >"$E2E_TMP/now.xwd"
        if [[ -f "$E2E_TMP/$1.xwd" ]] && cmp -s "$E2E_TMP/now.xwd" "$E2E_TMP/$1.xwd" &&
            ! cmp -s "$E2E_TMP/now.xwd" "$E2E_TMP/last.xwd"; then
            cp "$E2E_TMP/now.xwd" "$E2E_TMP/last.xwd"
            raw "$1"
            keep "$1"
            return 0
        fi
        (( SECONDS - start < 60 )) || e2e_fail "no new screen that stood still within 60 s ($1)"
        mv "$E2E_TMP/now.xwd" "$E2E_TMP/$1.xwd"
        sleep 0.2
    done
}
# NAME once CHECK ARGS... holds for it; kept as a PNG only when it never does (a step that
# is kept is kept by `settled` or `keep` after it).
until_seen() {
    local name="$1" start=$SECONDS
    shift
    while true; do
        grab "$name"
        "$@" && return 0
        (( SECONDS - start < 60 )) || { keep "$name"; e2e_fail "$name never showed what '$*' looks for"; }
        sleep 0.1
    done
}

pixel() {
    if [[ "$XWD_PIXELS" == converted ]]; then
        od -An -tu1 -j $((($3 * sw + $2) * 3)) -N3 "$E2E_TMP/$1.rgb" | awk '{print $1 "," $2 "," $3}'
    else
        od -An -tu1 -j $((XWD_PIXELS + $3 * XWD_ROW + $2 * 4)) -N3 "$E2E_TMP/$1.xwd" | awk '{print $3 "," $2 "," $1}'
    fi
}
near() {  # near NAME X Y R G B [TOL]
    local r g b tol="${7:-8}"
    IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    (( (r - $4) ** 2 <= tol * tol && (g - $5) ** 2 <= tol * tol && (b - $6) ** 2 <= tol * tol ))
}
expect() {
    near "$@" || e2e_fail "pixel ($2,$3) of $out/$1.png is ($(pixel "$1" "$2" "$3")), expected ($4,$5,$6) +-${7:-8}"
}

# The same at X,Y or a pixel beside it: a picture scaled down (a window on a small desktop)
# shows a one-pixel line where the rounding of its scaling puts it.
expect_around() {
    local dx dy
    for dx in 0 -1 1; do
        for dy in 0 -1 1; do
            near "$1" $(($2 + dx)) $(($3 + dy)) "${@:4}" && return 0
        done
    done
    expect "$@"
}

# ---- what every screen must show -----------------------------------------------------------

shell_colour=(48 111 160)
dimmed_colour=(31 75 112)  # under a dialog

# A shell screen (dimmed under a dialog): the window colour in the four corners of the
# picture and beside two corners of the board's frame, the frame's dark line at its four
# corners, black bars beside a picture narrower than the screen.
check_shell() {
    local name="$1" colour=("${shell_colour[@]}") x y
    [[ "${2:-}" == dimmed ]] && colour=("${dimmed_colour[@]}")
    for x in 2 1021; do
        for y in 2 765; do
            expect "$name" "$(sx $x)" "$(sy $y)" "${colour[@]}" 6
        done
    done
    # The frame is the one-pixel line just outside the 640 x 480 board at (192, 144).
    for x in 191 832; do
        for y in 143 624; do
            expect_around "$name" "$(sx $x)" "$(sy $y)" 0 0 0 40
        done
    done
    expect "$name" "$(sx 189)" "$(sy 141)" "${colour[@]}" 6
    expect "$name" "$(sx 834)" "$(sy 626)" "${colour[@]}" 6
    check_bars "$name"
}

# Full screen, a picture narrower than the screen has black bars at both sides.
check_bars() {
    [[ "$mode" == full ]] && (( DX > 2 )) || return 0
    expect "$1" $((DX - 2)) $((DY + DH / 2)) 0 0 0 4
    expect "$1" $((DX + DW + 1)) $((DY + DH / 2)) 0 0 0 4
}

# A match is drawn whole once its picture (the field and the HUD below it, which leaves the
# window's last rows to its black background) reaches all four corners: none of them black,
# as the field is before its first frame, nor the menus' window colour.
match_whole() {
    local x y
    for x in 2 797; do
        for y in 2 593; do
            near "$1" "$(sx $x)" "$(sy $y)" 0 0 0 6 && return 1
            near "$1" "$(sx $x)" "$(sy $y)" "${shell_colour[@]}" && return 1
        done
    done
    return 0
}
check_match() {
    match_whole "$1" || e2e_fail "a corner of $out/$1.png is black or the window colour: the match is not drawn whole"
    check_bars "$1"
}

# ---- the tour -------------------------------------------------------------------------------

# Every screen full screen; in a window, the menu, the settings with the chooser, the match
# and the results (the same screens drawn the same way, at another scale and place).
visit_shell() {
    place 1024 768
    until_seen menu near menu "$(sx 2)" "$(sy 2)" "${shell_colour[@]}" 6
    settled menu
    check_shell menu
    if [[ "$mode" == full ]]; then
        visit_help
        visit_selection
    fi
    visit_settings
    [[ "$mode" == full ]] && visit_online
    visit_match
}

visit_help() {
    # Help and its chapters: it opens on the controls.
    click 784 600
    wait_caption "Kelové - nápověda"
    settled help_controls
    check_shell help_controls
    click 276 276
    settled help_story
    check_shell help_story
    click 276 324
    settled help_credits
    check_shell help_credits
    xdotool key Escape
    wait_caption "Kelové"
}

visit_selection() {
    click 230 300
    wait_caption "Kelové - výběr hry"
    settled selection
    check_shell selection
    xdotool key Escape
    wait_caption "Kelové"
}

# The settings, the music chooser, a message box, the controls screen.
visit_settings() {
    click 230 400
    wait_caption "Kelové - nastavení"
    settled settings
    check_shell settings
    click 320 375
    until_seen chooser near chooser "$(sx 2)" "$(sy 2)" "${dimmed_colour[@]}" 6
    settled chooser
    check_shell chooser dimmed
    xdotool key Escape
    until_seen settings_again near settings_again "$(sx 2)" "$(sy 2)" "${shell_colour[@]}" 6
    if [[ "$mode" != full ]]; then
        xdotool key Escape
        wait_caption "Kelové"
        return 0
    fi
    click 440 373
    until_seen message near message "$(sx 2)" "$(sy 2)" "${dimmed_colour[@]}" 6
    settled message
    check_shell message dimmed
    xdotool key Escape
    until_seen settings_again near settings_again "$(sx 2)" "$(sy 2)" "${shell_colour[@]}" 6
    click 704 604
    wait_caption "Kelové - ovládání"
    settled controls
    check_shell controls
    xdotool key Escape
    wait_caption "Kelové - nastavení"
    xdotool key Escape
    wait_caption "Kelové"
}

# Online play: the choice, hosting, the join form.
visit_online() {
    click 420 595
    wait_caption "Kelové - Hra po síti"
    settled online
    check_shell online
    click 340 288
    settled online_host
    check_shell online_host
    xdotool key Escape
    settled online_again
    click 340 368
    settled online_join
    check_shell online_join
    xdotool key Escape
    xdotool key Escape
    wait_caption "Kelové"
}

# A match, Escape's question, the results.
visit_match() {
    click 230 300
    wait_caption "Kelové - výběr hry"
    click 260 600
    wait_caption "Kelové - hra"
    place 800 600
    until_seen match match_whole match
    keep match
    check_match match
    xdotool key Escape
    settled question
    check_match question
    xdotool key Return
    wait_caption "Kelové - výsledky hry"
    place 1024 768
    settled results
    check_shell results
    click 200 600
    wait_caption "Kelové"
}

start=$SECONDS
# A third argument (SIZE,WM,MODE, e.g. 1920x1080,no_wm,full) runs that one display only.
if [[ -n "${3:-}" ]]; then
    IFS=, read -r size wm mode <<<"$3"
    tour "$size" "$wm" "$mode"
    exit 0
fi
# Three lanes of two displays, side by side: most of a tour is waiting for the program to
# draw, and the lanes take about as long as each other.
# (Not called where a failure is tested for, so that errors end it.)
lane() {
    local display
    for display in "$@"; do
        IFS=, read -r size wm mode <<<"$display"
        tour "$size" "$wm" "$mode"
    done
}
lanes=()
lane 1920x1080,wm,full 1024x768,no_wm,full >"$root/lane_1.log" 2>&1 &
lanes+=($!)
lane 1920x1080,no_wm,full 1024x768,wm,full >"$root/lane_2.log" 2>&1 &
lanes+=($!)
lane 1024x768,wm,windowed 1920x1080,no_wm,windowed >"$root/lane_3.log" 2>&1 &
lanes+=($!)
failed=0
for pid in "${lanes[@]}"; do wait "$pid" || failed=1; done
cat "$root"/lane_{1,2,3}.log
(( failed == 0 )) || { echo "FAIL: the screen tour (screenshots in $root)" >&2; exit 1; }
echo "screen tour: every screen at two sizes, with and without a window manager, full screen and windowed, in $((SECONDS - start)) s: OK"
