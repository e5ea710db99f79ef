# Shell helpers for the end-to-end tests, which drive the real program under Xvfb.
# Source this file from a test script (`source "$(dirname "$0")/lib.sh"`), then:
#
#   e2e_start_xvfb W H          starts Xvfb on a free display number with one W x H x 24
#                               screen, exports DISPLAY and starts a window manager (openbox,
#                               when installed: full-screen windows and the topmost band need
#                               one); everything is cleaned up on exit
#   e2e_spawn CMD [ARGS...]     starts a program in the background (killed on exit); its
#                               pid is left in E2E_PID
#   e2e_find_window NAME        prints the id of a mapped window named exactly NAME (UTF-8,
#                               diacritics included), or fails
#   e2e_wait_window NAME [S]    waits up to S seconds (default 20) for such a window and
#                               prints its id
#   e2e_wait_gone NAME [S]      waits until no window of that name is left
#   e2e_focus ID                gives the window the keyboard (there is no window manager)
#   e2e_wait_line FILE TEXT [S] waits until FILE has a line that is exactly TEXT
#   e2e_screenshot OUT.png      the whole screen as a PNG
#   e2e_pixel FILE X Y          prints the pixel at X,Y as "R,G,B"
#   e2e_expect_pixel FILE X Y R G B [TOL]
#                               fails unless each channel is within TOL (default 8)
#   e2e_fail MESSAGE            prints the message and ends the test with failure
#
# Scripts run with `set -euo pipefail`; every helper fails loudly rather than passing.

set -euo pipefail

E2E_PIDS=()
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_TMP="$(mktemp -d)"

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n "$E2E_WM_PID" ]]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    if [[ -n "$E2E_XVFB_PID" ]]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_start_xvfb() {
    local w="$1" h="$2" n
    for n in $(seq 90 250); do
        [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
        Xvfb ":$n" -screen 0 "${w}x${h}x24" -nolisten tcp -noreset >"$E2E_TMP/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        local i
        for i in $(seq 1 50); do
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                e2e_start_wm
                return 0
            fi
            kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        # Lost a race for that number, or Xvfb would not start: try the next one.
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
        E2E_XVFB_PID=""
    done
    e2e_fail "no Xvfb could be started (see $E2E_TMP/xvfb.log)"
}

e2e_start_wm() {
    command -v openbox >/dev/null || {
        echo "note: no openbox, running without a window manager" >&2
        return 0
    }
    openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    local i
    for i in $(seq 1 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
    echo "note: the window manager did not come up" >&2
}

e2e_find_window() {
    # xwininfo prints names as UTF-8 whatever property type the toolkit used; xdotool's
    # --name cannot match every one of them (SDL's message boxes among them).
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

e2e_spawn() {
    "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

e2e_wait_window() {
    local name="$1" secs="${2:-20}" i id
    for i in $(seq 1 $((secs * 10))); do
        id="$(e2e_find_window "$name" || true)"
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no window named '$name' within ${secs}s"
}

e2e_wait_gone() {
    local name="$1" secs="${2:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        e2e_find_window "$name" >/dev/null || return 0
        sleep 0.1
    done
    e2e_fail "window '$name' still there after ${secs}s"
}

e2e_focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

e2e_wait_line() {
    local file="$1" text="$2" secs="${3:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ -f "$file" ]] && grep -qxF -- "$text" "$file" && return 0
        sleep 0.1
    done
    echo "--- $file:" >&2
    cat "$file" >&2 2>/dev/null || true
    e2e_fail "no line '$text' in $file within ${secs}s"
}

e2e_screenshot() {
    xwd -root -silent | convert xwd:- "png:$1"
    [[ -s "$1" ]] || e2e_fail "screenshot $1 is empty"
}

e2e_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}

e2e_expect_pixel() {
    local file="$1" x="$2" y="$3" r="$4" g="$5" b="$6" tol="${7:-8}" got
    got="$(e2e_pixel "$file" "$x" "$y")"
    local gr gg gb
    IFS=, read -r gr gg gb <<<"$got"
    if (( ${gr#-} - r > tol || r - gr > tol || gg - g > tol || g - gg > tol || gb - b > tol || b - gb > tol )); then
        e2e_fail "pixel ($x,$y) of $file is ($got), expected ($r,$g,$b) +-$tol"
    fi
}
