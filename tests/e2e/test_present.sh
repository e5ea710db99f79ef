#!/usr/bin/env bash
# The window shows after every frame what a whole redraw shows, though only the parts that
# changed are sent: the real program under Xvfb, by the window surface and by a texture
# (OpenGL), with the developers' check KELOVE_CHECK_PRESENT=1, which compares the window
# with a whole redraw after every frame and ends the program with status 3 on the first
# difference. Random keys of both players and Alt+Enter (window, then full screen again)
# during a ctf match on oldfarm until 30 pictures have been sent after both (the frame log
# counts them), Escape's question answered Ano; the results screen after it; Escape ends
# the program.
#   test_present.sh path/to/kelove outdir
source "$(dirname "$0")/lib.sh"

game="$(readlink -f "${1:?path to kelove}")"
out="${2:?output folder}/present"
mkdir -p "$out"
run="$(e2e_copy_game "$game")"
e2e_start_xvfb 1024 768

keys=(Left Right Up Down Delete a d w s Tab)

play() {
    local path="$1" err="$out/$1.err" log="$out/$1.frames" id pid status i k
    # A limit longer than any busy machine needs: the match is ended by Escape's question
    # once it has sent enough frames and switched the window mode twice.
    rm -f "$log"
    KELOVE_CHECK_PRESENT=1 KELOVE_PRESENT="$path" KELOVE_FRAME_LOG="$log" SDL_AUDIODRIVER=dummy \
        e2e_spawn "$run/kelove" --match oldfarm ctf 300 2>"$err"
    pid=$E2E_PID
    id="$(e2e_wait_focus "Kelové - hra" 30)"
    # Keys until 30 pictures have been sent after both switches (or the program has ended on
    # a difference); bounded. Counted in pictures, not in time: a busy machine shows a
    # picture every second or two when each is also read back and compared.
    local shown after=""
    for i in $(seq 1 3000); do
        kill -0 "$pid" 2>/dev/null || break
        shown=$(grep -c '^gap' "$log" 2>/dev/null || true)
        ((i == 81)) && after=$shown
        [[ -n "$after" ]] && ((shown >= after + 30)) && break
        k=${keys[RANDOM % ${#keys[@]}]}
        if ((RANDOM % 2)); then xdotool keydown --window "$id" "$k" 2>/dev/null || true
        else xdotool keyup --window "$id" "$k" 2>/dev/null || true; fi
        # The window mode switched and back: a resize, after which everything is sent.
        if ((i == 40 || i == 80)); then xdotool key --window "$id" alt+Return 2>/dev/null || true; fi
        sleep 0.02
    done
    for k in "${keys[@]}"; do xdotool keyup "$k" 2>/dev/null || true; done
    if kill -0 "$pid" 2>/dev/null; then
        id="$(e2e_wait_focus "Kelové - hra" 30)"
        xdotool key --window "$id" Escape
        e2e_answer_escape_yes "Kelové - hra" "$id"
        e2e_wait_focus "Kelové - výsledky hry" 30 >/dev/null
        xdotool key Escape
        e2e_wait_exit "$pid" 20
    fi
    status=0
    wait "$pid" || status=$?
    cat "$err"
    ((status != 3)) || e2e_fail "$path: the window differed from a whole redraw"
    ((status == 0)) || e2e_fail "$path: the program ended with status $status"
    # The check ran on every frame of the match: a silent check would prove nothing.
    local frames
    frames="$(sed -n 's/^kelove: present check: \([0-9]*\) frames.*/\1/p' "$err")"
    [[ -n "$frames" ]] && ((frames > 10)) || e2e_fail "$path: only '${frames}' frames were checked"
    echo "$path: $frames frames as a whole redraw shows them"
}

play surface
play texture
echo "present end to end: ok"
