#!/usr/bin/env bash
# Start-up never hangs silently. With no X server where DISPLAY points, the program says why
# and ends with a non-zero status. With a window manager that never maps the window (it is
# stopped here), the program says on its standard error that the window has not been shown
# (after KELOVE_WINDOW_WAIT's first time), goes on once the window is shown, ends on
# SIGTERM while it waits and once it runs, and gives up with a message after the limit.
# Usage: test_startup.sh path/to/kelove output-folder
set -euo pipefail
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2/startup"
mkdir -p "$out"
game="$(e2e_copy_game "$kelove")"

# Waits until FILE holds TEXT somewhere (the program's standard error).
wait_said() {
    local file="$1" text="$2" secs="${3:-30}" start=$SECONDS
    until grep -qF -- "$text" "$file" 2>/dev/null; do
        ((SECONDS - start < secs)) || { cat "$file" >&2; e2e_fail "no '$text' in $file within ${secs}s"; }
        sleep 0.1
    done
}
# The status of process $1 once it has ended, within $2 seconds, into $status.
status_within() {
    e2e_wait_exit "$1" "$2"
    status=0
    wait "$1" || status=$?
}

# ---- no X server where DISPLAY points ----
n=90
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$n" SDL_AUDIODRIVER=dummy \
    timeout 60 "$game/kelove" 2>"$out/no_display.err" || status=$?
cat "$out/no_display.err"
((status != 0 && status != 124)) || e2e_fail "with no X server at :$n the program ended with status $status"
grep -qF "the X display ':$n' cannot be opened" "$out/no_display.err" ||
    e2e_fail "with no X server at :$n the program did not say why"

# ---- a window manager that never maps the window ----
e2e_start_xvfb 1024 768
[[ -n "$E2E_WM_PID" ]] || { echo "SKIP: no window manager to stop"; exit 0; }
wm_stopped() { kill -STOP "$E2E_WM_PID"; }
wm_going() { kill -CONT "$E2E_WM_PID"; }
trap 'wm_going 2>/dev/null || true; e2e_cleanup' EXIT

# Said after 2 s; the window shown once the window manager goes on; SIGTERM then ends it.
wm_stopped
KELOVE_WINDOW_WAIT=2,300 SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove" 2>"$out/late.err"
pid=$E2E_PID
wait_said "$out/late.err" "the window has not been shown after 2 s"
wm_going
e2e_wait_menu "$out/late_menu.png" >/dev/null
kill -TERM "$pid"
status_within "$pid" 10
((status == 0)) || e2e_fail "SIGTERM at the menu ended the program with status $status"
cat "$out/late.err"

# SIGTERM while it waits for the window ends it at once.
wm_stopped
KELOVE_WINDOW_WAIT=2,300 SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove" 2>"$out/term.err"
pid=$E2E_PID
wait_said "$out/term.err" "the window has not been shown after 2 s"
kill -TERM "$pid"
status_within "$pid" 5
cat "$out/term.err"
((status == 143)) || e2e_fail "SIGTERM while starting ended the program with status $status"
grep -qF "ended by a signal while starting" "$out/term.err" || e2e_fail "SIGTERM while starting said nothing"

# After the limit it gives up, says so and ends with status 1.
KELOVE_WINDOW_WAIT=1,3 SDL_AUDIODRIVER=dummy e2e_spawn "$game/kelove" 2>"$out/limit.err"
pid=$E2E_PID
status_within "$pid" 30
cat "$out/limit.err"
((status == 1)) || e2e_fail "a window never shown ended the program with status $status"
grep -qF "the window was not shown within 3 s; giving up" "$out/limit.err" || e2e_fail "giving up said nothing"
wm_going
echo "start-up: no display said and refused, a window not shown said, waited for, ended by SIGTERM and by the limit: OK"
