#!/usr/bin/env bash
# Two copies of the real program play one match over 127.0.0.1, each on its own Xvfb
# display, driven through "Hra po síti": the host offers a plain level, the joiner types the
# address; yellow (the joiner, on his blue keys) walks up into blue's row, blue fires and
# kills him; the match ends on time and both results screens show the kill; both replays
# verify and are the same but for the date. Before it, a hostile joiner (junk datagrams,
# then an ENet peer sending packets no honest joiner sends) is refused and the host goes
# on hosting. Then a second match: the joiner's program is killed and the host shows the
# message within 6 s. Last, a joiner whose copy of the level differs is refused, with the
# reason on both sides.
#   test_online.sh path/to/kelove outdir
source "$(dirname "$0")/lib.sh"

game="$(readlink -f "${1:?path to kelove}")"
noise="$(dirname "$game")/tests/kelove_net_noise"
[[ -x "$noise" ]] || e2e_fail "no kelove_net_noise beside $game"
out="${2:?output folder}/online"
mkdir -p "$out"
rm -f "$out"/*.png

# A UDP port free on 127.0.0.1 now (the discovery port after it is not needed here).
port="$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

# Two copies, each with the plain level under the name the host offers, a short match
# and no clouds (they would hide the soldiers from the colour checks).
# The picture is made once and copied: a PNG keeps the time it was written, so two made a
# second apart differ, and the two sides would refuse each other's level.
convert -size 799x533 "xc:rgb(40,100,40)" "$E2E_TMP/e2e.png"
for side in host join; do
    run="$E2E_TMP/$side"
    mkdir -p "$run/data" "$run/gfx"
    cp "$game" "$run/kelove"
    cp -r "$(dirname "$game")/SFX" "$run/SFX"
    cp "$E2E_TMP/e2e.png" "$run/gfx/e2e.png"
    printf '[vlastnosti]\npocet=0\nobr=e2e.png\npzobr=7\n[0]\ntag=b\nleft=300\ntop=300\nwidth=10\nheight=10\n' \
        >"$run/data/icybridge.kel"
    printf '[nastav]\nzvuk=0\nmraky=0\nlimit=45\n[posledhra]\nkolo=1\nmod=2\nrstrela=1\n[sit]\nport=%s\n' \
        "$port" >"$run/data/game.ini"
done

s() { echo $(($1 * 128 / 100)); }

# Two screens: the first display's server and window manager join the list of processes
# ended on exit, then the second display is started the same way.
e2e_start_xvfb 1024 768
HOST_DISPLAY="$DISPLAY"
E2E_PIDS+=("$E2E_XVFB_PID")
[[ -n "$E2E_WM_PID" ]] && E2E_PIDS+=("$E2E_WM_PID")
E2E_WM_PID=""
e2e_start_xvfb 1024 768
JOIN_DISPLAY="$DISPLAY"
e2e_on_fail() {
    on_host e2e_screenshot "$out/failed_host.png"
    on_join e2e_screenshot "$out/failed_join.png"
}
on_host() { DISPLAY="$HOST_DISPLAY" "$@"; }
on_join() { DISPLAY="$JOIN_DISPLAY" "$@"; }

start_side() {  # side display -> E2E_PID
    (cd "$E2E_TMP/$1" && DISPLAY="$2" SDL_AUDIODRIVER=dummy exec ./kelove) 2>>"$out/$1.log" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}
: >"$out/host.log"
: >"$out/join.log"
start_side host "$HOST_DISPLAY"
host_pid=$E2E_PID
start_side join "$JOIN_DISPLAY"
join_pid=$E2E_PID

source "$(dirname "$0")/online_steps.sh"

host_game
# A stranger first: junk datagrams at the port (below ENet), then a hostile ENet peer.
python3 - "$port" <<'PY'
import random, socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
rng = random.Random(7)
for n in [0, 1, 4, 12, 48, 200, 1400] * 4:
    s.sendto(bytes(rng.randrange(256) for _ in range(n)), ("127.0.0.1", int(sys.argv[1])))
PY
"$noise" "$port" 7 || e2e_fail "the hostile joiner could not reach the host"
wait_log "$out/host.log" "^kelove: .* \(([0-9]+) bad packets dropped\)$" 20
on_host e2e_wait_focus "Kelové - Hra po síti" >/dev/null
on_host xdotool key Return  # the host's box naming the refusal
join_game

# The match on both screens: yellow at the bottom right, the HUD below.
both_drawn() { tint_is "$1" "$(s 757)" "$(s 492)" "$(s 17)" "$(s 17)" yellow; }
echo "waiting for the match on both screens"
on_host e2e_wait_window "Kelové - hra" 30 >/dev/null
on_join e2e_wait_window "Kelové - hra" 30 >/dev/null
on_host e2e_wait_screen "$out/host_game.png" 30 both_drawn "$out/host_game.png"
on_join e2e_wait_screen "$out/join_game.png" 30 both_drawn "$out/join_game.png"
on_host e2e_wait_focus "Kelové - hra" >/dev/null
on_join e2e_wait_focus "Kelové - hra" >/dev/null

# Yellow walks up with the joiner's blue keys until he shows at the top right on both
# screens; blue turns right and fires.
on_join xdotool keydown Up
yellow_on_top() { tint_is "$1" "$(s 757)" "$(s 12)" "$(s 17)" "$(s 17)" yellow; }
on_join e2e_wait_screen "$out/join_walk.png" 30 yellow_on_top "$out/join_walk.png"
on_join xdotool keyup Up
on_host e2e_wait_screen "$out/host_walk.png" 30 yellow_on_top "$out/host_walk.png"
on_host xdotool key Right
on_host xdotool key Delete

# The match ends on time; both results screens show blue's kill.
on_host e2e_wait_window "Kelové - výsledky hry" 90 >/dev/null
on_join e2e_wait_window "Kelové - výsledky hry" 90 >/dev/null
for side in host join; do
    "on_$side" e2e_wait_settled "$out/${side}_results.png"
    expect_tint "$out/${side}_results.png" 236 280 63 210 bright-blue "$side: blue result bar"
    expect_tint "$out/${side}_results.png" 404 281 63 210 dark "$side: yellow result bar"
done

# Both replays verify and differ only in their date.
replays=()
for side in host join; do
    r="$(ls "$E2E_TMP/$side/replays/"*.kelrep)"
    (cd "$E2E_TMP/$side" && ./kelove --verify-replay "$r") || e2e_fail "$side's replay does not verify"
    replays+=("$r")
done
diff <(grep -v '^date' "${replays[0]}") <(grep -v '^date' "${replays[1]}") ||
    e2e_fail "the two replays differ"
echo "both replays verify and agree"

# Second match: the joiner's program is killed mid-match.
on_host e2e_wait_focus "Kelové - výsledky hry" >/dev/null
on_host xdotool key Escape
on_join e2e_wait_focus "Kelové - výsledky hry" >/dev/null
on_join xdotool key Escape
host_game
join_game
on_host e2e_wait_window "Kelové - hra" 30 >/dev/null
on_join e2e_wait_window "Kelové - hra" 30 >/dev/null
on_join e2e_wait_screen "$out/join_game2.png" 30 both_drawn "$out/join_game2.png"
kill -9 "$join_pid"
killed_at=$(date +%s.%N)
e2e_wait_line "$out/host.log" "kelove: Spojení se soupeřem bylo přerušeno." 6 ||
    e2e_fail "the host did not notice the joiner gone within 6 s"
echo "host noticed the joiner gone after $(python3 -c "import time; print(round(time.time() - $killed_at, 2))") s"
# Last: the joiner's copy of the level differs from the host's. Both are refused, each with
# its side of the reason, and neither leaves the online screen.
on_host e2e_wait_focus "Kelové - hra" >/dev/null
on_host xdotool key Return  # the box naming the lost connection
on_host e2e_wait_focus "Kelové - výsledky hry" >/dev/null
on_host xdotool key Escape
sed -i 's/^left=300$/left=301/' "$E2E_TMP/join/data/icybridge.kel"
start_side join "$JOIN_DISPLAY"
host_game
join_game
wait_log "$out/join.log" "^kelove: Mapa icybridge.kel se liší od soupeřovy.$" 20
wait_log "$out/host.log" "^kelove: Soupeř má jinou podobu mapy icybridge.kel. \(0 bad packets dropped\)$" 20
on_join e2e_wait_window "Kelové - Hra po síti" >/dev/null
on_host e2e_wait_window "Kelové - Hra po síti" >/dev/null

# Under a sanitizer build, a report in either log fails the run even where the programs
# went on.
if grep -l "Sanitizer" "$out/host.log" "$out/join.log"; then
    e2e_fail "a sanitizer reported an error (the logs above)"
fi
echo "online end to end: ok"
