#!/usr/bin/env bash
# A match played with real keys in the real program leaves a replay in replays/ beside
# data/; --verify-replay accepts it; --replay shows it in the game window and ends on the
# same results screen; Escape stops a replay being shown. Watching one shows its mark,
# pauses (the picture stands still while the frames run on), goes back 10 s to an earlier
# clock, and its results offer to watch it again.
#   test_replay.sh path/to/kelove outdir
source "$(dirname "$0")/lib.sh"

game="$(readlink -f "${1:?path to kelove}")"
out="${2:?output folder}/replay"
mkdir -p "$out"
rm -f "$out"/*.png

# A copy of the program with the shipped levels, so its replays/ folder is ours alone.
run="$(e2e_copy_game "$game")"

# The result bars' box of a results screenshot, small, as a fingerprint.
bars_of() {
    convert "$1" -crop 240x215+230+275 +repage -scale 24x22! -depth 8 rgb:- | md5sum | cut -c1-32
}
# Yellow's colour in the middle of the top right corner of the field (scaled by 1.28).
yellow_on_top() {
    local r g b
    IFS=, read -r r g b <<<"$(convert "$out/walking.png" -crop 21x21+968+15 +repage -format \
        "%[fx:int(255*mean.r+.5)],%[fx:int(255*mean.g+.5)],%[fx:int(255*mean.b+.5)]" info:)"
    ((r > b + 25 && g > b))
}

e2e_start_xvfb 1024 768
# A limit no busy machine runs out of: the match is ended by Escape's question.
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --match icybridge classic 300
pid=$E2E_PID
id="$(e2e_wait_focus "Kelové - hra")"
# Yellow walks up the right edge into blue's row at the top; blue turns right and fires.
xdotool keydown w
e2e_wait_screen "$out/walking.png" 60 yellow_on_top
xdotool keyup w
xdotool key Right
xdotool key Delete
# The grave shows where yellow stood once the shot has crossed the field.
yellow_gone() { ! yellow_on_top; }
e2e_wait_screen "$out/walking.png" 30 yellow_gone
xdotool key Escape
e2e_answer_escape_yes "Kelové - hra" "$id"
e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
e2e_wait_settled "$out/played.png"
e2e_wait_focus "Kelové - výsledky hry" >/dev/null
xdotool key Escape
e2e_wait_exit "$pid" 20

replays=("$run"/replays/*_icybridge_classic.kelrep)
[[ -f "${replays[0]}" ]] || e2e_fail "no replay was written into replays/"
((${#replays[@]} == 1)) || e2e_fail "more than one replay for one match"
file="${replays[0]}"
grep -qE " 2:[^ ]*U\+" "$file" || e2e_fail "the replay lacks yellow's key"
grep -qE " 1:[^ ]*R\+" "$file" || e2e_fail "the replay lacks blue's key"
grep -qE " 1:([^ ]*,)?F(,| |$)" "$file" || e2e_fail "the replay lacks blue's shot"
grep -q " escape$" "$file" || e2e_fail "the replay lacks the question answered Yes"
verdict="$("$run/kelove" --verify-replay "$file")" || e2e_fail "--verify-replay refused it: $verdict"
echo "$verdict"
[[ "$verdict" == *": OK (1:0)" ]] || e2e_fail "unexpected verdict (blue killed yellow once): $verdict"

# Watched (at four times the speed: a busy machine shows it slower than it was played),
# it ends on the same results.
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --replay "$file"
pid=$E2E_PID
id="$(e2e_wait_focus "Kelové - hra" 30)"
xdotool key --window "$id" 4
e2e_wait_window "Kelové - výsledky hry" 120 >/dev/null
e2e_wait_settled "$out/watched.png"
[[ "$(bars_of "$out/played.png")" == "$(bars_of "$out/watched.png")" ]] ||
    e2e_fail "the watched replay ended on other results than the match"
e2e_wait_focus "Kelové - výsledky hry" >/dev/null
xdotool key Escape
e2e_wait_exit "$pid" 20

# Escape while it is shown stops it: the results come long before the recording's end.
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --replay "$file"
pid=$E2E_PID
e2e_wait_focus "Kelové - hra" >/dev/null
xdotool key Escape
e2e_wait_window "Kelové - výsledky hry" 5 >/dev/null
e2e_wait_focus "Kelové - výsledky hry" >/dev/null
xdotool key Escape
e2e_wait_exit "$pid" 20
(($(ls "$run/replays" | grep -c kelrep) == 1)) || e2e_fail "watching a replay recorded another"

# ---- watching: the mark, pause, 10 s back, and watching again ----
# A committed recording of 46 s (ctf on icybridge), longer than a jump back.
long="$(readlink -f "$(dirname "$0")/../replays/icybridge_ctf.kelrep")"
log="$out/frames.log"
rm -f "$log"
# The mark's sign (window 800 x 600 scaled by 1.28; the mark at the middle of the field's
# top edge, its sign at (310, 34)): playing, a light triangle on the dark disc; paused, two
# yellow bars on it. Both are opaque, whatever the field shows beneath.
sign_playing() { e2e_pixel_is "$1" 400 44 238 245 250 && e2e_pixel_is "$1" 396 52 20 52 86; }
sign_paused() { e2e_pixel_is "$1" 400 44 250 204 70 && e2e_pixel_is "$1" 397 44 20 52 86; }
# The HUD's clock, as a fingerprint.
clock_of() { convert "$1" -crop 64x32+471+712 +repage -depth 8 rgb:- | md5sum | cut -c1-32; }
picture_of() { convert "$1" -depth 8 rgb:- | md5sum | cut -c1-32; }
clock_is_not() { [[ "$(clock_of "$1")" != "$2" ]]; }
# KELOVE_FRAME_LOG counts the frames of the clock, which run on while the replay stands
# still, and after each of the replay's keys says where it stands: "watch frame=F paused=P
# speed=S clock=SECONDS" (what the HUD's clock shows).
wait_frames() {
    local until=$(($(grep -c '^gap' "$log" || true) + $1)) start=$SECONDS
    while (($(grep -c '^gap' "$log" || true) < until)); do
        ((SECONDS - start < 30)) || e2e_fail "the frame clock stopped while paused"
        sleep 0.1
    done
}
watch_lines() { grep -c '^watch ' "$log" || true; }
# Presses a key of the replay and waits until it has acted; leaves its line in $watched.
watch_key() {
    local before start=$SECONDS
    before=$(watch_lines)
    xdotool key --window "$id" "$1"
    while (($(watch_lines) <= before)); do
        ((SECONDS - start < 20)) || e2e_fail "the replay did not hear $1"
        sleep 0.1
    done
    watched="$(grep '^watch ' "$log" | tail -n 1)"
}
frame_of() { sed -E 's/.*frame=([0-9]+).*/\1/' <<<"$1"; }
seconds_of() { sed -E 's/.*clock=([0-9]+).*/\1/' <<<"$1"; }
# Goes back 10 s at a time with KEY until the start, each jump to 10 s (500 frames) before
# where it stood and to an earlier clock (more seconds left, as the log says the HUD shows
# it), the picture's clock redrawn, and leaves the picture of the start in OUT.
back_to_start() {
    local key="$1" shot="$2" from to left clock i
    e2e_wait_settled "$shot"
    for i in 1 2 3 4 5 6; do
        from="$(frame_of "$watched")" left="$(seconds_of "$watched")"
        clock="$(clock_of "$shot")"
        watch_key "$key"
        to="$(frame_of "$watched")"
        ((to == (from > 500 ? from - 500 : 0))) || e2e_fail "$key went from frame $from to $to"
        [[ "$watched" == *" paused=1 "* ]] || e2e_fail "a jump back did not stay paused: $watched"
        # A jump of a second or more shows an earlier clock; the last one, from the
        # first second to the start, may show the same.
        if ((from - to >= 50)); then
            (($(seconds_of "$watched") > left)) ||
                e2e_fail "10 s back shows the same clock: $watched after $left s at frame $from"
            e2e_wait_screen "$shot" 20 clock_is_not "$shot" "$clock"
        else
            (($(seconds_of "$watched") >= left)) ||
                e2e_fail "back to the start shows a later clock: $watched after $left s at frame $from"
        fi
        e2e_wait_settled "$shot"
        ((to == 0)) && return 0
    done
    e2e_fail "six jumps back did not reach the start of a 46 s replay"
}

e2e_pixel_is "$out/walking.png" 396 52 20 52 86 && e2e_fail "a live match shows the replay's mark"
KELOVE_FRAME_LOG="$log" SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --replay "$long"
pid=$E2E_PID
id="$(e2e_wait_focus "Kelové - hra")"
e2e_wait_screen "$out/mark.png" 30 sign_playing "$out/mark.png"
# A second of play at least (the clock changed), then paused: the picture stands still
# while a hundred frames of the clock go by.
e2e_wait_screen "$out/playing.png" 30 clock_is_not "$out/playing.png" "$(clock_of "$out/mark.png")"
watch_key space
[[ "$watched" == *" paused=1 speed=1 "* ]] || e2e_fail "Space did not pause: $watched"
(($(frame_of "$watched") >= 50)) || e2e_fail "paused before the clock's first second: $watched"
e2e_wait_screen "$out/paused.png" 10 sign_paused "$out/paused.png"
e2e_wait_settled "$out/paused1.png"
wait_frames 100
e2e_wait_settled "$out/paused2.png"
[[ "$(picture_of "$out/paused1.png")" == "$(picture_of "$out/paused2.png")" ]] ||
    e2e_fail "the paused replay moved on (paused1.png, paused2.png)"
# Left goes back to the start, 10 s at a time; so does Backspace after a few seconds more
# at 2x, and both come to the same picture of the start.
back_to_start Left "$out/start.png"
start_clock="$(clock_of "$out/start.png")"
watch_key 2
watch_key P
[[ "$watched" == "watch frame=0 paused=0 speed=2 "* ]] || e2e_fail "2 and P did not start 2x: $watched"
e2e_wait_screen "$out/playing.png" 30 clock_is_not "$out/playing.png" "$start_clock"
watch_key space
back_to_start BackSpace "$out/back.png"
[[ "$(picture_of "$out/back.png")" == "$(picture_of "$out/start.png")" ]] ||
    e2e_fail "two ways back to the start showed different pictures (back.png, start.png)"
# Escape stops it; its results offer to watch it again, and it is shown from the start.
xdotool key --window "$id" Escape
e2e_wait_window "Kelové - výsledky hry" 10 >/dev/null
e2e_wait_settled "$out/again.png"
# The button's play sign (design (352, 584, 49, 49) on the board).
e2e_expect_pixel "$out/again.png" $((377 + E2E_BOARD_DX)) $((608 + E2E_BOARD_DY)) 238 245 250 40
e2e_click $((377 + E2E_BOARD_DX)) $((608 + E2E_BOARD_DY))
e2e_wait_focus "Kelové - hra" >/dev/null
e2e_wait_screen "$out/again_mark.png" 30 sign_playing "$out/again_mark.png"
e2e_wait_focus "Kelové - hra" >/dev/null
xdotool key Escape
e2e_wait_window "Kelové - výsledky hry" 10 >/dev/null
e2e_wait_focus "Kelové - výsledky hry" >/dev/null
# Started from the command line, leaving the results ends the program.
xdotool key Escape
e2e_wait_exit "$pid" 20
echo "replay end to end: ok"
