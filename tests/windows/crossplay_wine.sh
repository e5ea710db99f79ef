#!/usr/bin/env bash
# The Windows zip's program and the Linux program play each other over 127.0.0.1, the
# Windows one under Wine, each on its own Xvfb display, driven through "Hra po síti": first
# the Windows program hosts and the Linux program joins, then the other way round. Each
# time both play the match to its results screen (the joiner walks, the host fires), both
# replays verify with the Linux program's --verify-replay and are the same but for the
# date.
# Usage: crossplay_wine.sh dist/kelove-windows-x64.zip path/to/linux/kelove [output-folder]
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"

zip="$(readlink -f "${1:?path to kelove-windows-x64.zip}")"
linux_game="$(readlink -f "${2:?path to the Linux kelove}")"
out="${3:-$E2E_TMP/out}/crossplay"
mkdir -p "$out"
rm -f "$out"/*.png

source "$(dirname "$0")/wine_lib.sh"

port="$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

# The Windows side from the zip, the Linux side from the build; both with the same plain
# level and picture (one file copied: the sides compare their content) and a short match.
unzip -q "$zip" -d "$E2E_TMP/win"
[[ -f "$E2E_TMP/win/kelove/kelove.exe" ]] || e2e_fail "no kelove/kelove.exe in the zip"
mkdir -p "$E2E_TMP/linux/data" "$E2E_TMP/linux/gfx"
cp "$linux_game" "$E2E_TMP/linux/kelove"
cp -r "$(dirname "$linux_game")/SFX" "$E2E_TMP/linux/SFX"
convert -size 799x533 "xc:rgb(40,100,40)" "$E2E_TMP/e2e.png"
for dir in "$E2E_TMP/win/kelove" "$E2E_TMP/linux"; do
    cp "$E2E_TMP/e2e.png" "$dir/gfx/e2e.png"
    printf '[vlastnosti]\npocet=0\nobr=e2e.png\npzobr=7\n[0]\ntag=b\nleft=300\ntop=300\nwidth=10\nheight=10\n' \
        >"$dir/data/icybridge.kel"
    printf '[nastav]\nzvuk=0\nmraky=0\nlimit=12\n[posledhra]\nkolo=1\nmod=2\nrstrela=1\n[sit]\nport=%s\n' \
        "$port" >"$dir/data/game.ini"
done

e2e_start_xvfb 1024 768
WIN_DISPLAY="$DISPLAY"
E2E_PIDS+=("$E2E_XVFB_PID")
[[ -n "$E2E_WM_PID" ]] && E2E_PIDS+=("$E2E_WM_PID")
E2E_WM_PID=""
e2e_start_xvfb 1024 768
LINUX_DISPLAY="$DISPLAY"

started=$SECONDS
DISPLAY="$WIN_DISPLAY" wineboot -i >"$E2E_TMP/wineboot.log" 2>&1 ||
    e2e_fail "wineboot failed (see $E2E_TMP/wineboot.log)"
wineserver -w
echo "wine prefix ready in $((SECONDS - started)) s"

: >"$out/win.log"
: >"$out/linux.log"
(cd "$E2E_TMP/win/kelove" && DISPLAY="$WIN_DISPLAY" exec wine kelove.exe) >>"$out/win.log" 2>&1 &
E2E_PIDS+=("$!")
(cd "$E2E_TMP/linux" && DISPLAY="$LINUX_DISPLAY" exec ./kelove) 2>>"$out/linux.log" &
E2E_PIDS+=("$!")
on_win() { DISPLAY="$WIN_DISPLAY" "$@"; }
on_linux() { DISPLAY="$LINUX_DISPLAY" "$@"; }
e2e_on_fail() {
    on_win e2e_screenshot "$out/failed_win.png"
    on_linux e2e_screenshot "$out/failed_linux.png"
    tail -n 20 "$out/win.log" "$out/linux.log" >&2
}

source "$(dirname "$0")/../e2e/online_steps.sh"

# One match: HOST and JOIN are win or linux.
play_match() {
    local host="$1" join="$2" started=$SECONDS side
    on_host() { "on_$host" "$@"; }
    on_join() { "on_$join" "$@"; }
    echo "== the $host program hosts, the $join program joins"
    rm -rf "$E2E_TMP/win/kelove/replays" "$E2E_TMP/linux/replays"
    host_game
    join_game
    on_host e2e_wait_window "Kelové - hra" 60 >/dev/null
    on_join e2e_wait_window "Kelové - hra" 60 >/dev/null
    on_join e2e_wait_focus "Kelové - hra" >/dev/null
    on_join xdotool keydown Up
    sleep 1  # how long the key is held, not a wait for anything
    on_join xdotool keyup Up
    on_host e2e_wait_focus "Kelové - hra" >/dev/null
    on_host xdotool key Delete
    on_host e2e_wait_window "Kelové - výsledky hry" 90 >/dev/null
    on_join e2e_wait_window "Kelové - výsledky hry" 90 >/dev/null
    on_host e2e_screenshot "$out/${host}_hosted_results_host.png"
    on_join e2e_screenshot "$out/${host}_hosted_results_join.png"
    local replays=() r
    for dir in "$E2E_TMP/win/kelove" "$E2E_TMP/linux"; do
        r="$(ls "$dir/replays/"*.kelrep 2>/dev/null | head -n 1)"
        [[ -n "$r" ]] || e2e_fail "no replay saved in $dir/replays"
        (cd "$E2E_TMP/linux" && ./kelove --verify-replay "$r") >/dev/null ||
            e2e_fail "the replay $r does not verify"
        replays+=("$r")
    done
    diff <(grep -v '^date' "${replays[0]}") <(grep -v '^date' "${replays[1]}") ||
        e2e_fail "the two replays differ"
    echo "both results screens up, both replays verify and agree ($(grep -c . "${replays[0]}") lines), $((SECONDS - started)) s"
    for side in host join; do
        "on_$side" e2e_wait_focus "Kelové - výsledky hry" >/dev/null
        "on_$side" xdotool key Escape
    done
}

play_match win linux
play_match linux win
echo "cross-play under Wine: ok"
