#!/usr/bin/env bash
# The Windows zip under Wine, driven like a player would: unpacked into a folder whose name
# has Czech letters in it, the main menu shows its painted background; the settings
# screen picks a music file in the Windows file dialog and a limit of 3 seconds, and saves
# them to data\game.ini beside the program, then 12 seconds over it; the quit entry ends
# the program. Then a short
# match started with --match (level named in Czech) runs to its results screen, and a
# missing level is reported in a message box. Last, the menu full screen, quit at once.
# Usage: smoke_wine.sh dist/kelove-windows-x64.zip [output-folder]
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"

zip="$(readlink -f "${1:?path to kelove-windows-x64.zip}")"
out="${2:-$E2E_TMP/out}/windows"
mkdir -p "$out"
rm -f "$out"/*.png

source "$(dirname "$0")/wine_lib.sh"

game_root="$E2E_TMP/Hry Jiří"
mkdir -p "$game_root"
unzip -q "$zip" -d "$game_root"
game="$game_root/kelove"
[[ -f "$game/kelove.exe" ]] || e2e_fail "no kelove/kelove.exe in the zip"
for dir in data gfx SFX licence; do [[ -d "$game/$dir" ]] || e2e_fail "no $dir in the zip"; done
[[ ! -e "$game/data/game.ini" ]] || e2e_fail "the zip ships a game.ini"
ini="$game/data/game.ini"

# Windowed runs: the shell's 1024 x 768 window fits whole, at zoom 1.
e2e_start_xvfb 1280 1024
started=$SECONDS
wineboot -i >"$E2E_TMP/wineboot.log" 2>&1 || e2e_fail "wineboot failed (see $E2E_TMP/wineboot.log)"
wineserver -w
echo "wine prefix ready in $((SECONDS - started)) s"

# Every run starts in the game's folder, as a double click in Explorer does.
run_game() {
    (cd "$game" && exec wine kelove.exe "$@") >>"$E2E_TMP/game.log" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

window_shot() {  # window_shot ID OUT.png: the window's own pixels
    xwd -id "$1" -silent | convert xwd:- "png:$2"
    [[ -s "$2" ]] || e2e_fail "screenshot $2 is empty"
}

# Waits until the pixel X,Y of the window is R,G,B (+-8): the screen has been painted.
wait_window_pixel() {
    local id="$1" x="$2" y="$3" r="$4" g="$5" b="$6" name="$7" secs="${8:-30}" i got
    for i in $(seq 1 $((secs * 4))); do
        window_shot "$id" "$out/$name.png"
        got="$(e2e_pixel "$out/$name.png" "$x" "$y")"
        IFS=, read -r gr gg gb <<<"$got"
        if ((gr - r <= 8 && r - gr <= 8 && gg - g <= 8 && g - gg <= 8 && gb - b <= 8 && b - gb <= 8)); then
            return 0
        fi
        sleep 0.25
    done
    e2e_fail "pixel ($x,$y) of $name is ($got), expected ($r,$g,$b)"
}

# Wine takes the keyboard when the window manager activates its window.
activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || e2e_focus "$1"
}

caption() { xdotool getwindowname "$1" 2>/dev/null || true; }
wait_caption() {
    local id="$1" want="$2" secs="${3:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption "$id")" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption "$id")', expected '$want'"
}

# Clicks at X,Y of the screens' design in the window (the board lies centred in it).
click() {
    xdotool mousemove --window "$1" "$(($2 + E2E_BOARD_DX))" "$(($3 + E2E_BOARD_DY))"
    xdotool click 1
}

wait_exit() {  # wait_exit PID STATUS [SECONDS]: the program ends, with that exit status
    local pid="$1" want="$2" secs="${3:-20}" i status=0
    for i in $(seq 1 $((secs * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && e2e_fail "the program is still running after ${secs}s"
    wait "$pid" || status=$?
    ((status == want)) || e2e_fail "the program ended with $status, expected $want"
}

shell_colour=(48 111 160)

# --- The menu, the settings with the file dialog, the quit entry -----------------------
run_game --windowed
pid=$E2E_PID
win="$(e2e_wait_window "Kelové" 60)"
e2e_focus "$win"
wait_window_pixel "$win" 40 40 "${shell_colour[@]}" menu
# The menu's picture, decoded from the program's own PNG art: the yellow and the blue flag.
e2e_expect_pixel "$out/menu.png" 630 395 250 204 70
e2e_expect_pixel "$out/menu.png" 735 390 110 182 250
[[ ! -e "$ini" ]] || e2e_fail "game.ini written before anything was saved"

click "$win" 230 400
wait_caption "$win" "Kelové - nastavení"
wait_window_pixel "$win" 40 40 "${shell_colour[@]}" settings
# The "L" button: the game's own file chooser, drawn in the window; Escape closes it and
# leaves the music as it was.
click "$win" 312 374
wait_caption "$win" "Kelové - načtení hudby" 30
e2e_screenshot "$out/file_chooser.png"
xdotool key Escape
wait_caption "$win" "Kelové - nastavení" 20
click "$win" 360 478
xdotool key ctrl+a
xdotool type --delay 50 3
click "$win" 200 600
wait_caption "$win" "Kelové"
e2e_wait_line "$ini" $'limit=3\r' 20
# Once more, 12 seconds: saving over an existing game.ini puts a new file in its place
# (written beside it, then moved over it) rather than rewriting the old one.
first_file=$(stat -c %i "$ini")
click "$win" 230 400
wait_caption "$win" "Kelové - nastavení"
click "$win" 360 478
xdotool key ctrl+a
xdotool type --delay 50 12
click "$win" 200 600
wait_caption "$win" "Kelové"
e2e_wait_line "$ini" $'limit=12\r' 20
[[ "$(stat -c %i "$ini")" != "$first_file" ]] || e2e_fail "game.ini was rewritten in place"
click "$win" 330 590  # "Konec"
wait_exit "$pid" 0

expected="[nastav]
zvuk=1
zvol=50
hudba=0
hvol=50
mraky=1
limit=12
soubor="
got="$(tr -d '\r' <"$ini" | grep -v '^$')"
[[ "$got" == "$expected" ]] || e2e_fail "game.ini is
$got
expected
$expected"
ls "$game/data" | grep -q '\.tmp' && e2e_fail "a temporary file was left beside game.ini"
echo "menu, settings with the file chooser, game.ini, quit: OK"

# --- A short match, started directly, to its results --------------------------------------
# The level under a Czech name: the name must come through the command line whole. SDL's
# disk audio driver records what is played; blue's shot must be heard (an MP3 effect).
cp "$game/data/icybridge.kel" "$game/data/ledový most.kel"
audio="$out/audio.raw"
rm -f "$audio"
frames="$out/frames.log"
rm -f "$frames"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(winepath -w "$audio")" \
    KELOVE_FRAME_LOG="$(winepath -w "$frames")" run_game --windowed --match "ledový most" classic 5
pid=$E2E_PID
win="$(e2e_wait_window "Kelové - hra" 60)"
activate "$win"
for i in $(seq 1 100); do [[ -s "$audio" ]] && break; sleep 0.1; done
[[ -s "$audio" ]] || e2e_fail "no sound device: $audio was not written"
# Keys pressed during the countdown are not heard: the match has begun once the frame
# log names a picture of played frames (it is written out once a second).
for i in $(seq 1 300); do grep -q '^present' "$frames" 2>/dev/null && break; sleep 0.1; done
grep -q '^present' "$frames" 2>/dev/null || e2e_fail "the match did not begin within 30 s"
quiet_until=$(stat -c %s "$audio")
xdotool key Delete
# Nothing else sounds in a classic match where nobody moves: silence before the key, and
# the shot after it, while the match lasts (a busy machine can delay the frame that
# reads the key, so no tighter bound than that).
python3 - "$audio" "$quiet_until" <<'PY' || e2e_fail "the shot was not heard"
import sys, time
path, quiet = sys.argv[1], int(sys.argv[2])
bytes_per_second = 44100 * 2 * 2
end = time.monotonic() + 15
while time.monotonic() < end:
    data = open(path, "rb").read()
    if any(data[:quiet]):
        print("audio: sound before the key", file=sys.stderr)
        sys.exit(1)
    first = next((i for i in range(quiet, len(data)) if data[i]), None)
    if first is not None:
        print(f"audio: silence before the key, the shot {(first - quiet) / bytes_per_second:.2f} s after it")
        sys.exit(0)
    if len(data) > quiet + 6 * bytes_per_second:
        break
    time.sleep(0.1)
print(f"audio: {len(data)} bytes, the key at {quiet}, no sound after it", file=sys.stderr)
sys.exit(1)
PY
e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
wait_caption "$win" "Kelové - výsledky hry"
wait_window_pixel "$win" 40 40 "${shell_colour[@]}" results
# Leaving the results screen ends a direct match.
click "$win" 200 600
wait_exit "$pid" 0
# For the record, not a check: how many frames a second the match drew under Wine here.
grep -v '^gap' "$frames" | tr '\n' ' ' || true
echo
echo "match to its results: OK"
# Two players on a couch with controllers: the Windows program has them as the Linux one does.
if grep -a "no game controllers" "$E2E_TMP/game.log"; then
    e2e_fail "the Windows program started without game controllers"
fi

# --- A level that is not there: the message box says so ---------------------------------
run_game --windowed --match chybí classic 3
pid=$E2E_PID
box="$(e2e_wait_window "Kelové - hra" 60)"
e2e_focus "$box"
window_shot "$box" "$out/message_box.png"
xdotool key Return
wait_exit "$pid" 1
echo "message box for a missing level: OK"

# --- As a player starts it: full screen ---------------------------------------------------
# The 1024 x 768 menu fills the 1280 x 1024 screen's width: scaled by 5/4, 32 rows of
# black above and below.
sx() { echo $(($1 * 5 / 4)); }
sy() { echo $(($1 * 5 / 4 + 32)); }
run_game
pid=$E2E_PID
e2e_wait_window "Kelové" 60 >/dev/null
for i in $(seq 1 120); do
    e2e_screenshot "$out/menu_full_screen.png"
    [[ "$(e2e_pixel "$out/menu_full_screen.png" "$(sx 40)" "$(sy 40)")" == "48,111,160" ]] && break
    sleep 0.25
done
e2e_expect_pixel "$out/menu_full_screen.png" "$(sx 40)" "$(sy 40)" "${shell_colour[@]}"
e2e_expect_pixel "$out/menu_full_screen.png" "$(sx $((630 + E2E_BOARD_DX)))" "$(sy $((395 + E2E_BOARD_DY)))" 250 204 70 16
e2e_expect_pixel "$out/menu_full_screen.png" 640 10 0 0 0
xdotool mousemove "$(sx $((330 + E2E_BOARD_DX)))" "$(sy $((590 + E2E_BOARD_DY)))"  # "Konec"
xdotool click 1
wait_exit "$pid" 0
echo "full screen menu and quit: OK"
echo "windows smoke test under Wine: OK"
