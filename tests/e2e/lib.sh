# Shell helpers for the end-to-end tests, which drive the real program under Xvfb.
# Source this file from a test script (`source "$(dirname "$0")/lib.sh"`), then:
#
#   e2e_start_xvfb W H          starts Xvfb on a display number it picks itself (so scripts
#                               run side by side never share one) with one W x H x 24
#                               screen, exports DISPLAY and starts a window manager (openbox,
#                               when installed: full-screen windows and the topmost band need
#                               one; none when E2E_NO_WM=1), once it manages windows;
#                               everything is cleaned up on exit
#   e2e_spawn CMD [ARGS...]     starts a program in the background (killed on exit); its
#                               pid is left in E2E_PID
#   e2e_find_window NAME        prints the id of a mapped window named exactly NAME (UTF-8,
#                               diacritics included), or fails
#   e2e_find_other_window NAME NOT_ID
#                               the same, leaving out the window NOT_ID
#   e2e_answer_escape_yes NAME ID
#                               answers Escape's question (drawn in the window ID) Ano
#   e2e_pad_question_yes PADS N ends the match with stand-in pad N: Start pauses it, the
#                               D-pad goes to "Ukončit zápas", A presses it
#   e2e_wait_window NAME [S]    waits up to S seconds (default 20) for such a window and
#                               prints its id
#   e2e_wait_gone NAME [S]      waits until no window of that name is left
#   e2e_wait_exit PID [S]       waits until the process has ended
#   e2e_wait_focus NAME [S]     waits until the window NAME is mapped (up to E2E_MAP_SECS,
#                               60, or S if longer), then gives it the keyboard, again and
#                               again until both hold (up to S, default 20), and prints
#                               its id: SDL may replace a program's first window while it
#                               sets up its renderer, so an id found early can be gone a
#                               moment later
#   e2e_focus ID                gives the window the keyboard
#   e2e_wait_match OUT.png      waits until a match's HUD is drawn (full screen, 1024 x 768)
#   e2e_wait_play OUT.png [W H] once a match is drawn, waits until its countdown's card has
#                               gone (full screen on W x H, default 1024 x 768)
#   e2e_wait_menu OUT.png       gives the main menu the keyboard and waits until it is drawn
#                               where it belongs on a 1024 x 768 screen (a window manager
#                               may still be placing the window when it first has the
#                               keyboard, and a click then is lost); prints the window's id
#   e2e_click X Y               moves the pointer there (waiting until it is there) and clicks
#   e2e_wait_line FILE TEXT [S] waits until FILE has a line that is exactly TEXT
#   e2e_wait_size FILE BYTES [S]
#                               waits until FILE holds at least BYTES bytes
#   e2e_screenshot OUT.png      the whole screen as a PNG
#   e2e_wait_screen OUT.png S CMD [ARGS...]
#                               takes screenshots into OUT.png until CMD ARGS succeeds (it
#                               looks at OUT.png), for up to S seconds
#   e2e_wait_settled OUT.png [S]
#                               takes screenshots until two in a row are the same: the
#                               screen has been drawn and nothing on it moves any more
#   e2e_pixel FILE X Y          prints the pixel at X,Y as "R,G,B"
#   e2e_pixel_is FILE X Y R G B [TOL]
#                               succeeds when each channel is within TOL (default 8)
#   e2e_expect_pixel FILE X Y R G B [TOL]
#                               fails unless each channel is within TOL (default 8)
#   box_mean FILE X Y W H       the mean colour of a box of a screenshot, "R,G,B"
#   tint_is FILE X Y W H KIND   whether that box is blue, bright-blue, yellow, plain or dark
#   expect_tint FILE X Y W H KIND WHAT
#                               fails unless it is
#   e2e_fail MESSAGE            prints the message and ends the test with failure
#   E2E_BOARD_DX, E2E_BOARD_DY  how far the shell screens' board lies from where the screens
#                               were designed (corner at 176, 152): the scripts click at
#                               design positions plus these
#
# Scripts run with `set -euo pipefail`; every helper fails loudly rather than passing.

set -euo pipefail

# The board is centred on the 1024 x 768 screen at (192, 144) (src/shell/screen_look.h).
E2E_BOARD_DX=16
E2E_BOARD_DY=-8

# How long a window may take to be mapped: a window manager on a busy machine is slow.
E2E_MAP_SECS="${E2E_MAP_SECS:-60}"

E2E_PIDS=()
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_TMP="$(mktemp -d)"

# Whether process $1 still runs (a child that ended but is not waited for yet is a zombie
# and counts as ended).
e2e_alive() {
    local state
    state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)"
    [[ -n "$state" && "$state" != Z ]]
}

# What a process that would not end was doing: its threads' stacks when gdb is there.
e2e_report_stuck() {
    echo "note: process $1 ($(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | cut -c1-120)) did not end on SIGTERM within 5 s; killed" >&2
    if command -v gdb >/dev/null; then
        timeout 30 gdb -p "$1" -batch -ex "thread apply all bt" 2>&1 | grep -E '^(Thread|#)' | head -80 >&2 || true
    fi
}

# Ends the given processes: SIGTERM, then SIGKILL for any still running 5 s later, so that
# a failed test ends with its failure instead of hanging in its clean-up.
e2e_stop() {
    local pid i left
    for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
    for i in $(seq 1 50); do
        left=0
        for pid in "$@"; do e2e_alive "$pid" && left=1; done
        ((left)) || break
        sleep 0.1
    done
    for pid in "$@"; do
        if e2e_alive "$pid"; then
            e2e_report_stuck "$pid"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

e2e_cleanup() {
    # The programs first, then the window manager, then the X server they all draw on.
    ((${#E2E_PIDS[@]} == 0)) || e2e_stop "${E2E_PIDS[@]}"
    [[ -z "$E2E_WM_PID" ]] || e2e_stop "$E2E_WM_PID"
    [[ -z "$E2E_XVFB_PID" ]] || e2e_stop "$E2E_XVFB_PID"
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    # A script may define e2e_on_fail to keep what shows the failure (screenshots, logs).
    if declare -F e2e_on_fail >/dev/null; then e2e_on_fail || true; fi
    exit 1
}

e2e_start_xvfb() {
    local w="$1" h="$2" n="" i
    # Xvfb takes the first free display number under its own lock and writes it out once it
    # accepts clients: two scripts started at once can never end up on the same display.
    Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp -noreset \
        3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    for i in $(seq 1 300); do
        n="$(head -n 1 "$E2E_TMP/display" 2>/dev/null || true)"
        [[ "$n" =~ ^[0-9]+$ ]] && break
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended at start-up: $(cat "$E2E_TMP/xvfb.log")"
        sleep 0.1
    done
    [[ "$n" =~ ^[0-9]+$ ]] || e2e_fail "Xvfb gave no display number within 30s"
    export DISPLAY=":$n"
    e2e_start_wm
}

e2e_start_wm() {
    # E2E_NO_WM=1: a bare X server, as a kiosk has.
    [[ "${E2E_NO_WM:-}" == 1 ]] && return 0
    command -v openbox >/dev/null || {
        echo "note: no openbox, running without a window manager" >&2
        return 0
    }
    openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    local i
    for i in $(seq 1 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "note: the window manager did not come up" >&2; return 0; }
    # Openbox sets that mark before it has finished starting, and a window mapped in
    # between is never shown (the program would wait for it for ever): a probe window must
    # have been managed, and be gone again, before any test's window comes. A probe that
    # was lost so is replaced by another after 3 s.
    local probe start=$SECONDS managed=0
    while ((!managed && SECONDS - start < 60)); do
        xmessage -name kelove-wm-probe -timeout 120 probe >/dev/null 2>&1 &
        probe=$!
        for i in $(seq 1 30); do
            xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "0x" && managed=1 && break
            sleep 0.1
        done
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
    done
    ((managed)) || echo "note: the window manager has not managed a window within 60 s" >&2
    for i in $(seq 1 100); do
        xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "0x" || return 0
        sleep 0.1
    done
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

# Like e2e_find_window, but not the window NOT_ID: a message box may share its name with
# the window it belongs to.
e2e_find_other_window() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}'); do
        (( id == $2 )) && continue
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

e2e_wait_exit() {
    local pid="$1" secs="${2:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    e2e_fail "process $pid still running after ${secs}s"
}

# A copy of the program with its run-time folders in this script's own temporary folder,
# without a game.ini or replays, so the build's own are never touched. Prints the folder.
e2e_copy_game() {
    local program="$1" dest="$E2E_TMP/game" d
    mkdir -p "$dest"
    cp "$program" "$dest/kelove"
    for d in data gfx SFX; do cp -r "$(dirname "$program")/$d" "$dest/$d"; done
    rm -rf "$dest/data/game.ini" "$dest/replays"
    echo "$dest"
}

# Escape's question in a match is drawn inside the game window (id $2) and takes every
# input that follows the press that asked it, in order. "Ne" is where its focus starts;
# its A key answers Ano.
e2e_answer_escape_yes() {
    xdotool key --window "$2" a
}

# The match ended with a stand-in controller: Start brings up the pause, the D-pad moves
# to "Ukončit zápas" and A presses it. PADS is the KELOVE_VIRTUAL_PADS file, N the pad
# (SDL's numbers: A 0, Start 6, D-pad right 14).
e2e_pad_question_yes() {
    local pads="$1" n="$2" b
    for b in 6 14 0; do printf 'button %s %s 1\nbutton %s %s 0\n' "$n" "$b" "$n" "$b" >>"$pads"; done
}

e2e_click() {
    xdotool mousemove --sync "$1" "$2"
    xdotool click 1
}

e2e_wait_focus() {
    local _e2e_name="$1" _e2e_secs="${2:-20}" _e2e_start _e2e_id
    # First the window's mapping: on a busy machine the window manager may take long to
    # map it (the program says on its standard error when it has waited 10 s).
    e2e_wait_window "$_e2e_name" "$((_e2e_secs > E2E_MAP_SECS ? _e2e_secs : E2E_MAP_SECS))" >/dev/null
    _e2e_start=$SECONDS
    while true; do
        _e2e_id="$(e2e_find_window "$_e2e_name" || true)"
        if [[ -n "$_e2e_id" ]] && xdotool windowfocus --sync "$_e2e_id" 2>/dev/null &&
            [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$((_e2e_id))" ]]; then
            echo "$_e2e_id"
            return 0
        fi
        (( SECONDS - _e2e_start < _e2e_secs )) || e2e_fail "could not give '$_e2e_name' the keyboard within ${_e2e_secs}s"
        sleep 0.1
    done
}

e2e_menu_drawn() {
    e2e_pixel_is "$1" 188 140 48 111 160 && e2e_pixel_is "$1" 263 499 250 204 70 &&
        e2e_pixel_is "$1" 196 148 29 70 108
}
e2e_wait_menu() {
    local id
    id="$(e2e_wait_focus "Kelové")"
    e2e_wait_screen "$1" 30 e2e_menu_drawn "$1"
    echo "$id"
}

# The HUD's blue star disc and the dark clock box below the field.
e2e_hud_drawn() {
    e2e_pixel_is "$1" 100 724 62 124 237 16 && e2e_pixel_is "$1" 480 724 26 38 51 16
}
e2e_wait_match() {
    e2e_wait_screen "$1" 30 e2e_hud_drawn "$1"
}

# The countdown's card over the field, full screen on a W x H screen: its frame is opaque
# at the middle of its top edge, the game window's (400, 152).
e2e_countdown_shown() {
    local w="$2" h="$3" zoom x y
    zoom="$(python3 -c "print(min($w / 800, $h / 600))")"
    x="$(python3 -c "print(int(($w - 800 * $zoom) / 2 + 400.5 * $zoom))")"
    y="$(python3 -c "print(int(($h - 600 * $zoom) / 2 + 152.6 * $zoom))")"
    e2e_pixel_is "$1" "$x" "$y" 170 200 224 10
}
e2e_countdown_gone() { ! e2e_countdown_shown "$@"; }
# A local match that is drawn has begun once its countdown's card has gone (keys pressed
# before are not heard). The card is drawn with the match's first picture: a screenshot
# may come too late to see it, never too early to miss it once the match is drawn.
e2e_wait_play() {
    local w="${2:-1024}" h="${3:-768}"
    e2e_wait_screen "$1" 30 e2e_countdown_gone "$1" "$w" "$h"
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

e2e_wait_size() {
    local file="$1" bytes="$2" secs="${3:-20}" i
    for i in $(seq 1 $((secs * 10))); do
        [[ -f "$file" ]] && (( $(stat -c %s "$file") >= bytes )) && return 0
        sleep 0.1
    done
    e2e_fail "$file did not reach $bytes bytes within ${secs}s"
}

# The helpers' own variables are prefixed: the check a script passes runs inside them and
# sees their locals (bash scopes dynamically), so a plain "out" would hide the script's.
e2e_wait_screen() {
    local _e2e_shot="$1" _e2e_secs="$2" _e2e_start=$SECONDS
    shift 2
    while true; do
        e2e_screenshot "$_e2e_shot"
        "$@" && return 0
        (( SECONDS - _e2e_start < _e2e_secs )) ||
            e2e_fail "the screen never showed what '$*' looks for within ${_e2e_secs}s (last: $_e2e_shot)"
        sleep 0.1
    done
}

e2e_wait_settled() {
    local _e2e_shot="$1" _e2e_secs="${2:-20}" _e2e_start=$SECONDS
    local _e2e_prev="$E2E_TMP/settled.prev" _e2e_now="$E2E_TMP/settled.now"
    rm -f "$_e2e_prev"
    while true; do
        xwd -root -silent >"$_e2e_now"
        if [[ -f "$_e2e_prev" ]] && cmp -s "$_e2e_prev" "$_e2e_now"; then
            convert "xwd:$_e2e_now" "png:$_e2e_shot"
            [[ -s "$_e2e_shot" ]] || e2e_fail "screenshot $_e2e_shot is empty"
            return 0
        fi
        (( SECONDS - _e2e_start < _e2e_secs )) || e2e_fail "the screen kept changing for ${_e2e_secs}s"
        mv "$_e2e_now" "$_e2e_prev"
        sleep 0.2
    done
}

# A grab that meets a window just being replaced or unmapped fails with BadDrawable (the
# program swaps its windows at start-up): such a grab is taken again.
e2e_screenshot() {
    local try
    for try in 1 2 3 4 5; do
        if xwd -root -silent 2>"$E2E_TMP/xwd.err" | convert xwd:- "png:$1" 2>>"$E2E_TMP/xwd.err" &&
           [[ -s "$1" ]]; then
            return 0
        fi
        sleep 0.2
    done
    cat "$E2E_TMP/xwd.err" >&2
    e2e_fail "screenshot $1 could not be taken"
}

e2e_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}

e2e_pixel_is() {
    local file="$1" x="$2" y="$3" r="$4" g="$5" b="$6" tol="${7:-8}" got
    got="$(e2e_pixel "$file" "$x" "$y")"
    local gr gg gb
    IFS=, read -r gr gg gb <<<"$got"
    ! (( gr - r > tol || r - gr > tol || gg - g > tol || g - gg > tol || gb - b > tol || b - gb > tol ))
}

e2e_expect_pixel() {
    e2e_pixel_is "$@" && return 0
    e2e_fail "pixel ($2,$3) of $1 is ($(e2e_pixel "$1" "$2" "$3")), expected ($4,$5,$6) +-${7:-8}"
}

# The mean colour of a box of a screenshot, "R,G,B" in 0..255.
box_mean() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -format \
        "%[fx:int(255*mean.r+.5)],%[fx:int(255*mean.g+.5)],%[fx:int(255*mean.b+.5)]" info:
}
# tint_is FILE X Y W H blue|bright-blue|yellow|plain|dark: whether the box's mean colour
# is of that kind (an empty result bar shows the dark board painted under it).
tint_is() {
    local m r g b
    m="$(box_mean "$1" "$2" "$3" "$4" "$5")"
    IFS=, read -r r g b <<<"$m"
    case "$6" in
        blue) ((b > r + 25)) ;;
        yellow) ((r > b + 25 && g > b)) ;;
        bright-blue) ((b > r + 25 && g > 110)) ;;
        plain) ((r < b + 25)) && ((b < r + 25)) ;;
        dark) ((r < 80 && g < 100 && b < 140)) ;;
        *) return 1 ;;
    esac
}
# expect_tint FILE X Y W H KIND WHAT: fails unless the box is of that kind.
expect_tint() {
    echo "$7: mean ($(box_mean "$1" "$2" "$3" "$4" "$5"))"
    tint_is "$@" || e2e_fail "$7 is not $6"
}
