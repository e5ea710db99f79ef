# The real toolkit on SDL under Xvfb, driven by xdotool: a click on a click area, typing
# into a text box, Tab reaching a window that takes it as a key, a question answered with
# the keyboard in the window, and a screenshot of a 800 x 600 picture scaled onto a 1280 x 1024 screen with its aspect ratio kept.
# Usage: test_toolkit.sh PATH/TO/kelove OUTDIR
source "$(dirname "$0")/lib.sh"

kelove="$1"
out="$2"
demo="$(dirname "$kelove")/tests/toolkit_demo"
[[ -x "$demo" ]] || e2e_fail "no toolkit_demo beside $kelove"
mkdir -p "$out"
log="$E2E_TMP/toolkit.log"

e2e_start_xvfb 1280 1024
# A Czech keyboard before the program starts: "ž" then has a key of its own, where xdotool
# would otherwise remap a key for each such letter and a busy program could read the key
# after the mapping was already taken back.
setxkbmap -layout cz || e2e_fail "setxkbmap could not set the Czech layout"
e2e_spawn "$demo" "$log"
e2e_wait_line "$log" "ready"
e2e_wait_line "$log" "screen 1280x1024"
win="$(e2e_wait_focus "Kelové - ukázka")"

# 800 x 600 on 1280 x 1024: zoom 1.6, a 1280 x 960 picture with 32-pixel bars above and below.
shot="$out/toolkit_letterbox.png"
e2e_wait_settled "$shot"
e2e_expect_pixel "$shot" 640 10 0 0 0            # bar above
e2e_expect_pixel "$shot" 640 1010 0 0 0          # bar below
e2e_expect_pixel "$shot" 20 40 48 111 160        # window colour right under the bar
e2e_expect_pixel "$shot" 940 700 48 111 160      # left of the green picture
e2e_expect_pixel "$shot" 1040 760 0 200 0        # picture (650,450) -> (1040,752)
e2e_expect_pixel "$shot" 1118 830 0 200 0        # its far corner (698,497) -> (1117,827)
e2e_expect_pixel "$shot" 1126 840 48 111 160     # just past it
e2e_expect_pixel "$shot" 485 525 0 128 192 40    # progress bar: the filled end (gradient start)
e2e_expect_pixel "$shot" 760 525 236 236 236 40  # its empty half

# A click on the click area at (100, 80) of the picture: (160, 160) on the screen.
e2e_click 160 160
e2e_wait_line "$log" "click area"

# Typing goes to the focused text box, Czech letters included.
xdotool type --delay 30 "ahojž"
e2e_wait_line "$log" "text ahojž"

# The game window takes Tab as a key and gives Escape back to the first window.
xdotool key g
e2e_wait_line "$log" "game shown"
xdotool key Tab
e2e_wait_line "$log" "game key 9"
xdotool key Escape
e2e_wait_line "$log" "game key 27"

# A question: drawn inside the game window over the dimmed screen, answered with Escape
# (No), then again with Return (Yes); the keys after the one that asked go to the box.
xdotool key q
e2e_wait_settled "$out/toolkit_question.png"
xdotool key Escape
e2e_wait_line "$log" "answer No"
xdotool key q Return
e2e_wait_line "$log" "answer Yes"

# The hot keys typed nothing into the box.
grep -qx "text ahojž" "$log" && ! grep -q "^text ahojž." "$log" || e2e_fail "hot keys reached the text box"

e2e_focus "$win"
xdotool key x
e2e_wait_line "$log" "quit"
echo "toolkit end-to-end: all checks passed"
