#!/usr/bin/env bash
# A match played with real keys in the real program leaves a replay in replays/ beside
# data/; --verify-replay accepts it; --replay shows it in the game window and ends on the
# same results screen; Escape stops a replay being shown.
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

# Watched at normal speed, it ends on the same results.
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --replay "$file"
pid=$E2E_PID
e2e_wait_window "Kelové - hra" 30 >/dev/null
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
echo "replay end to end: ok"
