#!/usr/bin/env bash
# Installs the Debian package made by scripts/build-deb.sh on this machine, starts the
# installed game under Xvfb as an unprivileged user until its main menu shows, plays a
# one-second match on an installed level to its results, and removes
# the package again, checking that none of its files is left behind. Needs root (apt-get);
# it refuses to run where kelove is already installed, so that it never removes a
# player's own copy.
# Usage: scripts/check-deb.sh [dist/kelove_VERSION_ARCH.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/steps.sh
step "finding the package" "make it with scripts/build-deb.sh, or name it: check-deb.sh FILE.deb"
deb="${1:-$(ls dist/kelove_*.deb 2>/dev/null | tail -n 1)}"
[[ -f "$deb" ]] || die "no package $deb; make one with scripts/build-deb.sh"
[[ "$(id -u)" == 0 ]] || die "run it as root (it installs the package)"
if dpkg-query -W -f='${Status}' kelove 2>/dev/null | grep -q "install ok installed"; then
    die "kelove is already installed here; not touching it"
fi
source tests/e2e/lib.sh
trap 'rc=$?; e2e_cleanup; steps_report $rc' EXIT
chmod 755 "$E2E_TMP"

echo "== install $deb"
step "installing the package" "apt-get's errors are in the lines above"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(realpath "$deb")" >"$E2E_TMP/apt.log"
files="$E2E_TMP/files"
dpkg -L kelove | sort >"$files"
removed=0
remove() {
    ((removed)) && return 0
    removed=1
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kelove >>"$E2E_TMP/apt.log"
}
trap 'rc=$?; remove || true; e2e_cleanup; steps_report $rc' EXIT

echo "== start"
step "starting the installed game"
home="$E2E_TMP/home"
mkdir -p "$home"
chown 65534:65534 "$home"
e2e_start_xvfb 1024 768
cd "$home"
e2e_spawn env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" \
    HOME="$home" SDL_AUDIODRIVER=dummy setpriv --reuid=65534 --regid=65534 --clear-groups kelove
e2e_wait_window "Kelové" >/dev/null
# The menu's own blue at a known place, once the first frame is up.
for i in $(seq 1 100); do
    e2e_screenshot "$E2E_TMP/menu.png"
    [[ "$(e2e_pixel "$E2E_TMP/menu.png" 40 40)" == 48,111,160 ]] && break
    sleep 0.1
done
e2e_expect_pixel "$E2E_TMP/menu.png" 40 40 48 111 160
[[ -d "$home/.config/kelove" ]] || e2e_fail "no ~/.config/kelove made for the player"
kill "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
# A one-second match on an installed level and its picture, to its results.
step "a match of the installed game"
e2e_spawn env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" \
    HOME="$home" SDL_AUDIODRIVER=dummy setpriv --reuid=65534 --regid=65534 --clear-groups \
    kelove --windowed --match icybridge classic 1
e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
kill "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
cd /

echo "== remove"
step "removing the package"
remove
if dpkg-query -W -f='${Status}' kelove 2>/dev/null | grep -q "install ok installed"; then
    e2e_fail "kelove is still installed"
fi
left=0
while read -r f; do
    [[ -f "$f" ]] && { echo "left behind: $f" >&2; left=1; }
done <"$files"
((left == 0)) || e2e_fail "files of the package are left behind"
echo "check-deb: installs, starts, removes cleanly"
