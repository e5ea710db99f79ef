#!/usr/bin/env bash
# Two copies of the real program play over 127.0.0.1 through a relay that loses datagrams
# each way (tests/e2e/loss_relay.py; the kernel here has no netem). At 20 % loss and 50 ms
# each way a match plays to its results on both screens, nobody is told the connection
# broke, both replays verify and are the same but for the date, and the round trip each
# side shows is the line's 100 ms. Then at 30 % loss the joiner leaves mid-match
# (Escape): the host says the connection is over, and both replays, cut off, still end at
# the same frame.
#   test_online_loss.sh path/to/kelove outdir
source "$(dirname "$0")/lib.sh"

game="$(readlink -f "${1:?path to kelove}")"
out="${2:?output folder}/online_loss"
mkdir -p "$out"
rm -f "$out"/*.png
relay_py="$(dirname "$0")/loss_relay.py"

free_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
host_port="$(free_port)"
relay_port="$(free_port)"

# As in test_online.sh: the same plain level on both sides, a short match, no clouds; the
# joiner's port is the relay's.
convert -size 799x533 "xc:rgb(40,100,40)" "$E2E_TMP/e2e.png"
for side in host join; do
    run="$E2E_TMP/$side"
    mkdir -p "$run/data" "$run/gfx"
    cp "$game" "$run/kelove"
    cp -r "$(dirname "$game")/SFX" "$run/SFX"
    cp "$E2E_TMP/e2e.png" "$run/gfx/e2e.png"
    printf '[vlastnosti]\npocet=0\nobr=e2e.png\npzobr=7\n[0]\ntag=b\nleft=300\ntop=300\nwidth=10\nheight=10\n' \
        >"$run/data/icybridge.kel"
    p="$host_port"
    [[ "$side" == join ]] && p="$relay_port"
    printf '[nastav]\nzvuk=0\nmraky=0\nlimit=20\n[posledhra]\nkolo=1\nmod=2\nrstrela=1\n[sit]\nport=%s\n' \
        "$p" >"$run/data/game.ini"
done

e2e_start_xvfb 1024 768
HOST_DISPLAY="$DISPLAY"
E2E_PIDS+=("$E2E_XVFB_PID")
[[ -n "$E2E_WM_PID" ]] && E2E_PIDS+=("$E2E_WM_PID")
E2E_WM_PID=""
e2e_start_xvfb 1024 768
JOIN_DISPLAY="$DISPLAY"
on_host() { DISPLAY="$HOST_DISPLAY" "$@"; }
on_join() { DISPLAY="$JOIN_DISPLAY" "$@"; }
e2e_on_fail() {
    on_host e2e_screenshot "$out/failed_host.png"
    on_join e2e_screenshot "$out/failed_join.png"
}
: >"$out/host.log"
: >"$out/join.log"
for side in host join; do
    d="$HOST_DISPLAY"
    [[ "$side" == join ]] && d="$JOIN_DISPLAY"
    (cd "$E2E_TMP/$side" && DISPLAY="$d" SDL_AUDIODRIVER=dummy exec ./kelove) 2>>"$out/$side.log" &
    E2E_PIDS+=("$!")
done

source "$(dirname "$0")/online_steps.sh"

relay_pid=""
start_relay() {  # loss seed [delay each way in ms]
    python3 "$relay_py" "$relay_port" "$host_port" "$1" 300 "$2" "${3:-0}" >>"$out/relay.log" 2>&1 &
    relay_pid=$!
    E2E_PIDS+=("$relay_pid")
    e2e_wait_line "$out/relay.log" "relay ready on 127.0.0.1:$relay_port, loss $(python3 -c "print(f'{$1:.0%}')")" 10 ||
        e2e_fail "the relay did not start"
}
stop_relay() {
    kill "$relay_pid"
    wait "$relay_pid" 2>/dev/null || true
}
# Both replays (the newest of each side) verify and agree but for the date.
replays_agree() {
    local replays=() r side
    for side in host join; do
        r="$(ls -t "$E2E_TMP/$side/replays/"*.kelrep | head -n 1)"
        (cd "$E2E_TMP/$side" && ./kelove --verify-replay "$r") >/dev/null ||
            e2e_fail "$side's replay does not verify"
        replays+=("$r")
    done
    diff <(grep -v '^date' "${replays[0]}") <(grep -v '^date' "${replays[1]}") ||
        e2e_fail "the two replays differ"
    echo "both replays verify and agree ($(grep -c . "${replays[0]}") lines)"
}

# --- 20 % loss and 50 ms each way: the match to its end -----------------------------------
start_relay 0.20 5 50
started=$SECONDS
host_game
join_game
on_host e2e_wait_window "Kelové - hra" 60 >/dev/null
on_join e2e_wait_window "Kelové - hra" 60 >/dev/null
on_host e2e_wait_window "Kelové - výsledky hry" 120 >/dev/null
on_join e2e_wait_window "Kelové - výsledky hry" 120 >/dev/null
stop_relay
echo "20 % loss: both results screens after $((SECONDS - started)) s"
if grep -F "Spojení se soupeřem bylo přerušeno." "$out/host.log" "$out/join.log"; then
    e2e_fail "the connection was declared broken at 20 % loss"
fi
replays_agree
# The round trip each side measured (the middle of its last pings' answers) is about the
# line's 100 ms: below the 150 ms at which the HUD shows it red. Waiting for the next frame
# on each side added up to a frame on each machine (140 ms here, where it now reads 105;
# a busy machine that wakes the game late adds 20-30 ms more, which the bound leaves room
# for).
for side in host join; do
    rtt="$(sed -n 's/^kelove: online match over; round trip [0-9-]* ms (median \([0-9]*\) ms).*/\1/p' "$out/$side.log" | head -n 1)"
    [[ -n "$rtt" ]] || e2e_fail "$side printed no round trip"
    echo "$side: round trip $rtt ms (median) on a link of 100 ms"
    ((rtt >= 95 && rtt < 150)) || e2e_fail "$side showed a round trip of $rtt ms on a link of 100 ms"
done
for side in host join; do
    "on_$side" e2e_wait_focus "Kelové - výsledky hry" >/dev/null
    "on_$side" xdotool key Escape
done

# --- 30 % loss: the joiner leaves mid-match -----------------------------------------------
start_relay 0.30 6
host_game
join_game
on_host e2e_wait_window "Kelové - hra" 60 >/dev/null
on_join e2e_wait_window "Kelové - hra" 60 >/dev/null
on_join e2e_wait_focus "Kelové - hra" >/dev/null
on_join xdotool keydown Up
sleep 3  # how long the key is held and the match goes on, not a wait for anything
on_join xdotool keyup Up
on_join xdotool key Escape
e2e_wait_line "$out/host.log" "kelove: Spojení se soupeřem bylo přerušeno." 20 ||
    e2e_fail "the host was not told that the joiner left"
on_join e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
on_host e2e_wait_focus "Kelové - hra" >/dev/null
on_host xdotool key Return  # the box naming the lost connection; the replay is saved after it
on_host e2e_wait_window "Kelové - výsledky hry" 30 >/dev/null
stop_relay
replays_agree
cat "$out/relay.log"
echo "online under loss: ok"
