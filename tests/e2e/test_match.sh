#!/usr/bin/env bash
# A short match of the real program under Xvfb, started with --match on a plain level
# written here: the game screen shows both soldiers and the HUD, yellow walks up to blue's
# row, blue fires and the shot is heard (SDL's disk audio driver), Escape's question is
# answered Yes and the results screen shows blue's bar full and yellow's empty. (The
# shell's test plays a match that ends on time.)
#   test_match.sh path/to/kelove outdir
source "$(dirname "$0")/lib.sh"

game="$(readlink -f "${1:?path to kelove}")"
out="${2:?output folder}/match"
mkdir -p "$out"
rm -f "$out"/*.png "$out/audio.raw"

# A copy of the program beside a level of our own, so nothing depends on the real levels.
run="$E2E_TMP/game"
mkdir -p "$run/data" "$run/gfx"
cp "$game" "$run/kelove"
cp -r "$(dirname "$game")/SFX" "$run/SFX"
convert -size 799x533 "xc:rgb(40,100,40)" "$run/gfx/e2e.png"
printf '[vlastnosti]\npocet=0\nobr=e2e.png\npzobr=7\n[0]\ntag=b\nleft=300\ntop=300\nwidth=10\nheight=10\n' \
    >"$run/data/e2e.kel"

# The game runs full screen: its 800 x 600 picture fills the 1024 x 768 screen.
s() { echo $(($1 * 128 / 100)); }

e2e_start_xvfb 1024 768
audio="$out/audio.raw"
# A limit no busy machine runs out of during the walk below: the match is ended by Escape.
pads="$E2E_TMP/pads"
: >"$pads"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" KELOVE_VIRTUAL_PADS="$pads" \
    e2e_spawn "$run/kelove" --match e2e classic 300
pid=$E2E_PID
e2e_wait_window "Kelové - hra" >/dev/null

# The middles of blue at (15, 10) and yellow at (745, 480), inside the play surface's
# one-pixel frame; the field between them is the level's plain green. Below the field:
# the HUD panel with both magazines full.
game_checks=(
    "$(s 27) $(s 22) $(s 17) $(s 17) blue blue soldier"
    "$(s 757) $(s 492) $(s 17) $(s 17) yellow yellow soldier"
    "$(s 300) $(s 150) 40 40 plain the field between them"
    "$(s 17) $(s 548) $(s 33) $(s 11) blue blue ammunition bar"
    "$(s 745) $(s 548) $(s 33) $(s 11) yellow yellow ammunition bar"
    "$(s 100) $(s 540) $(s 600) $(s 50) blue HUD panel"
)
# The whole first picture of the match once its countdown's card (over the middle of the
# field) has gone, however long the machine takes to draw it.
game_drawn() {
    local c x y w h kind what
    for c in "${game_checks[@]}"; do
        read -r x y w h kind what <<<"$c"
        tint_is "$out/game.png" "$x" "$y" "$w" "$h" "$kind" || { echo "not yet: $what" >&2; return 1; }
    done
}
e2e_wait_screen "$out/game.png" 20 game_drawn
for c in "${game_checks[@]}"; do
    read -r x y w h kind what <<<"$c"
    expect_tint "$out/game.png" "$x" "$y" "$w" "$h" "$kind" "$what"
done
# Drawn, so the window is the one that stays: it gets the keyboard.
id="$(e2e_wait_focus "Kelové - hra")"

quiet_until=$(stat -c %s "$audio")
# Yellow walks up to the top edge, into blue's row (until his colour shows at the top right
# corner, however long a busy machine takes); blue turns right and fires.
xdotool keydown w
yellow_on_top() { tint_is "$out/walk.png" "$(s 757)" "$(s 12)" "$(s 17)" "$(s 17)" yellow; }
e2e_wait_screen "$out/walk.png" 30 yellow_on_top
xdotool keyup w
xdotool key Right
shot_at=$(stat -c %s "$audio")
xdotool key Delete
# One second of sound after the key (44100 Hz, 16-bit stereo: 176400 bytes a second).
e2e_wait_size "$audio" $((shot_at + 176400)) 30

python3 - "$audio" "$quiet_until" "$shot_at" <<'PY' || e2e_fail "the shot was not heard"
import sys
data = open(sys.argv[1], "rb").read()
quiet, shot = int(sys.argv[2]), int(sys.argv[3])
before = any(data[:quiet])
# The shot's own sound, within a second of the key: nothing else in this match makes one.
after = any(data[shot:shot + 176400])
print(f"audio: {len(data)} bytes; sound before the keys: {before}; within 1 s of the shot: {after}")
sys.exit(0 if after and not before else 1)
PY

# A controller plugged in now asks whether to end the match with Start and answers Ano
# with A: the question, drawn in the game window, takes the controller.
echo "attach Virtual pad" >>"$pads"
e2e_pad_question_yes "$pads" 1
e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
e2e_wait_settled "$out/results.png"
# Blue killed yellow once: his bar is full, yellow's empty (the bars' boxes as laid out).
expect_tint "$out/results.png" 236 280 63 210 bright-blue "blue result bar"
expect_tint "$out/results.png" 404 281 63 210 dark "yellow result bar"

# Leaving the results screen ends a directly started program.
e2e_wait_focus "Kelové - výsledky hry" >/dev/null
xdotool key Escape
e2e_wait_exit "$pid" 20
wait "$pid" || e2e_fail "the program ended with an error"
echo "match end to end: ok"
