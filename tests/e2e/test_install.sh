#!/usr/bin/env bash
# The installed game as a player meets it: `cmake --install` into a fresh prefix, the menu
# entry and the AppStream data checked by Debian's validators, the prefix made read-only,
# then the game started from it by an ordinary user (a throwaway unprivileged account when
# the test runs as root, since root may write anywhere) with HOME and the XDG folders in a
# temporary place. A limit saved on the settings screen and the last game's choices must
# land in that user's $XDG_CONFIG_HOME/kelove/game.ini, and a match must run on the
# installed levels and pictures.
# Usage: test_install.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
mkdir -p "$2/install"
out="$(cd "$2/install" && pwd)"
build="$(cd "$(dirname "$kelove")" && pwd)"
started=$SECONDS

# --- Install ------------------------------------------------------------------------------
chmod 755 "$E2E_TMP"
prefix="$E2E_TMP/prefix"
# The prefix is made read-only below; a user who is not root needs it writable to clean up.
trap 'chmod -R u+w "$prefix" 2>/dev/null || true; e2e_cleanup' EXIT
cmake --install "$build" --prefix "$prefix" >"$out/install.log"
share="$prefix/share"
app="$share/applications/cz.kelove.kelove.desktop"
meta="$share/metainfo/cz.kelove.kelove.metainfo.xml"
for f in "$prefix/bin/kelove" "$share/kelove/data/icybridge.kel" "$share/kelove/data/oldfarm.kel" \
         "$share/kelove/gfx/oldfarm.png" "$share/kelove/SFX/vystrel.mp3" "$app" "$meta" \
         "$share/man/man6/kelove.6.gz" "$share/doc/kelove/copyright" \
         "$share/icons/hicolor/16x16/apps/kelove.png" "$share/icons/hicolor/256x256/apps/kelove.png"; do
    [[ -s "$f" ]] || e2e_fail "not installed: ${f#"$prefix"/}"
done
[[ -z "$(find "$prefix" -name game.ini)" ]] || e2e_fail "a game.ini was installed"
desktop-file-validate "$app" || e2e_fail "the desktop file does not validate"
appstreamcli validate --no-net "$meta" >"$out/appstream.log" 2>&1 ||
    { cat "$out/appstream.log" >&2; e2e_fail "the metainfo does not validate"; }
size="$(identify -format '%wx%h' "$share/icons/hicolor/48x48/apps/kelove.png")"
[[ "$size" == 48x48 ]] || e2e_fail "the 48x48 icon is $size"
chmod -R a-w "$prefix"

# --- The player ---------------------------------------------------------------------------
home="$E2E_TMP/home"
mkdir -p "$home"
run_as=()
if [[ "$(id -u)" == 0 ]]; then
    # nobody owns nothing on the machine, so the read-only prefix is read-only for it.
    chown 65534:65534 "$home"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
ini="$home/config/kelove/game.ini"

e2e_start_xvfb 1024 768
cd "$home"
e2e_spawn env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy \
    "${run_as[@]}" "$prefix/bin/kelove"
pid="$E2E_PID"
win="$(e2e_wait_menu "$out/menu.png")"

caption() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_caption() {
    local want="$1" secs="${2:-10}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ "$(caption)" == "$want" ]] && return 0
        sleep 0.1
    done
    e2e_fail "caption is '$(caption)', expected '$want'"
}
click() { e2e_click "$(($1 + E2E_BOARD_DX))" "$(($2 + E2E_BOARD_DY))"; }

wait_caption "Kelové"
# The settings folder is made at start, for its owner only; game.ini waits for a save.
[[ -d "$home/config/kelove" ]] || e2e_fail "no settings folder made in XDG_CONFIG_HOME"
[[ "$(stat -c %a "$home/config/kelove")" == 700 ]] ||
    e2e_fail "the settings folder is open to others: $(stat -c %a "$home/config/kelove")"
[[ ! -e "$ini" ]] || e2e_fail "game.ini written before anything was saved"

# Settings: a limit of 3 seconds, saved.
click 230 400
wait_caption "Kelové - nastavení"
click 360 478
xdotool key ctrl+a
xdotool type --delay 50 3
click 200 600
wait_caption "Kelové"
e2e_wait_size "$ini" 1 20
grep -qx "limit=3" <(tr -d '\r' <"$ini") || e2e_fail "the saved limit is not in $ini"

# A match on the installed level and its picture, to its results.
click 230 300
wait_caption "Kelové - výběr hry"
click 260 600
wait_caption "Kelové - hra"
e2e_screenshot "$out/match.png"  # for a person to look at: the 3 s match may end any moment
wait_caption "Kelové - výsledky hry" 15
click 200 600
wait_caption "Kelové"
click 330 590
for i in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && e2e_fail "the quit entry did not end the program"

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
[[ "$got" == "$expected" ]] || e2e_fail "$ini is
$got"
if [[ ${#run_as[@]} -gt 0 ]]; then
    [[ "$(stat -c %u "$ini")" == 65534 ]] || e2e_fail "game.ini does not belong to the player"
fi
[[ -z "$(find "$prefix" -name game.ini)" ]] || e2e_fail "a game.ini appeared in the prefix"
echo "install: validators, read-only prefix, settings in XDG, a match: OK ($((SECONDS - started)) s)"
