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
run="$E2E_TMP/game"
mkdir -p "$run"
cp "$game" "$run/kelove"
for d in data gfx SFX; do cp -r "$(dirname "$game")/$d" "$run/$d"; done
rm -f "$run/data/game.ini"

# The results screen's two bars once they have stopped growing: a screenshot whose bar
# boxes look the same twice in a row.
bars_of() {
    convert "$1" -crop 240x215+230+275 +repage -scale 24x22! -depth 8 rgb:- | md5sum | cut -c1-32
}
settled_results() {
    local file="$1" last="" now i
    for i in $(seq 1 60); do
        e2e_screenshot "$file"
        now="$(bars_of "$file")"
        [[ "$now" == "$last" ]] && return 0
        last="$now"
        sleep 0.3
    done
    e2e_fail "the result bars never stopped changing"
}

e2e_start_xvfb 1024 768
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --match icybridge classic 15
pid=$E2E_PID
id="$(e2e_wait_window "Kelové - hra")"
e2e_focus "$id"
# Yellow walks up the right edge until he stands in blue's row at the top (his colour
# shows there on the screen, the field scaled by 1.28), then blue turns right and fires.
xdotool keydown w
for i in $(seq 1 150); do
    e2e_screenshot "$out/walking.png"
    # The middle of a soldier standing at the top right, (757, 12) on the field.
    IFS=, read -r r g b <<<"$(convert "$out/walking.png" -crop 21x21+968+15 +repage -format \
        "%[fx:int(255*mean.r+.5)],%[fx:int(255*mean.g+.5)],%[fx:int(255*mean.b+.5)]" info:)"
    ((r > b + 25 && g > b)) && break
    sleep 0.1
done
xdotool keyup w
((i < 150)) || e2e_fail "yellow never reached the top row"
xdotool key Right
xdotool key Delete
rid="$(e2e_wait_window "Kelové - výsledky hry" 30)"
settled_results "$out/played.png"
e2e_focus "$rid"
xdotool key Escape
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && e2e_fail "the program did not end after the results"

replays=("$run"/replays/*_icybridge_classic.kelrep)
[[ -f "${replays[0]}" ]] || e2e_fail "no replay was written into replays/"
((${#replays[@]} == 1)) || e2e_fail "more than one replay for one match"
file="${replays[0]}"
grep -q " 1 right+" "$file" || e2e_fail "the replay lacks blue's key"
grep -q " 1 fire" "$file" || e2e_fail "the replay lacks blue's shot"
grep -q " 2 up+" "$file" || e2e_fail "the replay lacks yellow's key"
verdict="$("$run/kelove" --verify-replay "$file")" || e2e_fail "--verify-replay refused it: $verdict"
echo "$verdict"
[[ "$verdict" == *": OK (1:0)" ]] || e2e_fail "unexpected verdict (blue killed yellow once): $verdict"

# Watched at normal speed, it ends on the same results.
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --replay "$file"
pid=$E2E_PID
e2e_wait_window "Kelové - hra" >/dev/null
rid="$(e2e_wait_window "Kelové - výsledky hry" 30)"
settled_results "$out/watched.png"
[[ "$(bars_of "$out/played.png")" == "$(bars_of "$out/watched.png")" ]] ||
    e2e_fail "the watched replay ended on other results than the match"
e2e_focus "$rid"
xdotool key Escape
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && e2e_fail "the program did not end after the replay's results"

# Escape while it is shown stops it: the results come at once, long before its end.
SDL_AUDIODRIVER=dummy e2e_spawn "$run/kelove" --replay "$file"
pid=$E2E_PID
id="$(e2e_wait_window "Kelové - hra")"
e2e_focus "$id"
xdotool key Escape
rid="$(e2e_wait_window "Kelové - výsledky hry" 3)"
e2e_focus "$rid"
xdotool key Escape
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && e2e_fail "the program did not end after a stopped replay"
ls "$run/replays" | grep -c kelrep | grep -qx 1 || e2e_fail "watching a replay recorded another"
echo "replay end to end: ok"
