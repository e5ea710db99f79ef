#!/usr/bin/env bash
# Online play across home routers, in network namespaces this script makes (inside a
# network and mount namespace of its own, so nothing of the machine's own network is seen
# or touched, and every namespace vanishes with it): a "public" network with the
# introduction server, and two homes, each a player behind its own router (nftables
# masquerade and the firewall of a home router: nothing comes in unasked).
#   1. Both routers keep one public port per inside socket: the match goes direct, and
#      goes on to its results when the server is killed during it.
#   2. One router gives a new port to each destination (fully-random): the match goes
#      through the server's relay, to its results.
#   3. A relayed match whose server is killed ends on both sides with the broken-connection
#      message.
# Each match: both sides' replays the same but for the date (a cut-off one up to the cut),
# and each verifies.
# Usage: nat_netns.sh ONLINE_DRIVER KELOVE_SERVER KELOVE OUT_FOLDER
set -uo pipefail
skip() { echo "SKIP: $1"; exit 77; }
[[ ${KELOVE_NAT_INNER:-} == 1 ]] || {
    for tool in unshare ip nft timeout; do command -v $tool >/dev/null || skip "$tool is missing"; done
    unshare --mount --net true 2>/dev/null || skip "network namespaces are not available here"
    KELOVE_NAT_INNER=1 exec unshare --mount --net bash "$0" "$@"
}
driver=$1 server=$2 kelove=$3 out=$4/nat
folder=$(dirname "$kelove")
rm -rf "$out" && mkdir -p "$out"
mount -t tmpfs tmpfs /run 2>/dev/null || skip "no private /run for the namespaces"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; for f in "$out"/*.log; do echo "--- $f"; tail -5 "$f"; done; exit 1; }

ns() { ip netns add "$1" && ip -n "$1" link set lo up; }
# A router: "wan" on the public network at 198.51.100.$2, "lan" 10.0.$3.1 to its home.
router() {
    local name=$1 wan=$2 home=$3 mapping=$4
    ns "$name"
    ip link add wan netns "$name" type veth peer name "p$name" netns pub
    ip -n pub link set "p$name" master br0 up
    ip -n "$name" addr add "198.51.100.$wan/24" dev wan
    ip -n "$name" link set wan up
    ns "h$name"
    ip link add lan netns "$name" type veth peer name eth0 netns "h$name"
    ip -n "$name" addr add "10.0.$home.1/24" dev lan
    ip -n "$name" link set lan up
    ip -n "h$name" addr add "10.0.$home.2/24" dev eth0
    ip -n "h$name" link set eth0 up
    ip -n "h$name" route add default via "10.0.$home.1"
    ip netns exec "$name" sysctl -qw net.ipv4.ip_forward=1
    ip netns exec "$name" nft -f - <<NFT || return 1
table ip nat {
    chain post { type nat hook postrouting priority 100; oifname "wan" masquerade $mapping; }
}
table inet home {
    chain input { type filter hook input priority 0; policy drop;
        iif lo accept; ct state established,related accept; iifname "lan" accept; }
    chain forward { type filter hook forward priority 0; policy drop;
        ct state established,related accept; iifname "lan" accept; }
}
NFT
}
# The public network with the server (198.51.100.1), and two homes behind routers: a
# (.2) and b (.3). $1 and $2: the masquerade's options for each router.
network() {
    for n in $(ip netns list | cut -d' ' -f1); do ip netns del "$n"; done
    ns pub || skip "network namespaces cannot be made here"
    ip -n pub link add br0 type bridge || skip "no bridge in the namespace"
    ip -n pub addr add 198.51.100.1/24 dev br0
    ip -n pub link set br0 up
    router ra 2 1 "$1" || skip "nftables NAT is not available here"
    router rb 3 2 "$2" || skip "nftables NAT is not available here"
}

# Waits (bounded) until the file holds the text.
await() { for _ in $(seq 1 300); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; return 1; }

# One match: $1 the case's name, $2 the path expected, $3 "kill" to kill the server once
# both have played 5 s, $4 the outcome expected on both sides.
match() {
    local name=$1 path=$2 kill=$3 outcome=$4
    ip netns exec pub "$server" --port 29480 2>"$out/$name-server.log" &
    local srv=$!
    await "$out/$name-server.log" listening || fail "$name: the server did not start"
    ip netns exec hra timeout 120 "$driver" "$folder" 198.51.100.1:29480 --host "$out/$name.code" \
        "$out/$name-host.kelrep" 12 "$RANDOM" >"$out/$name-host.log" 2>&1 &
    local host=$!
    await "$out/$name.code" - || fail "$name: no room code"
    ip netns exec hrb timeout 120 "$driver" "$folder" 198.51.100.1 --join "$(cat "$out/$name.code")" \
        "$out/$name-join.kelrep" >"$out/$name-join.log" 2>&1 &
    local join=$!
    await "$out/$name-host.log" "playing path=$path" || fail "$name: the host does not play by $path"
    await "$out/$name-join.log" "playing path=$path" || fail "$name: the joiner does not play by $path"
    if [[ $kill == kill ]]; then
        await "$out/$name-host.log" "confirmed 250" || fail "$name: the host's match does not go on"
        await "$out/$name-join.log" "confirmed 250" || fail "$name: the joiner's match does not go on"
        { kill -9 $srv; wait $srv; } 2>/dev/null
    fi
    wait $host; wait $join
    kill $srv 2>/dev/null; { wait $srv; } 2>/dev/null
    for side in host join; do
        grep -q "outcome=$outcome" "$out/$name-$side.log" || fail "$name: $side did not end $outcome"
        "$kelove" --verify-replay "$out/$name-$side.kelrep" >/dev/null 2>&1 || fail "$name: $side's replay does not verify"
    done
    if [[ $outcome == interrupted ]]; then
        grep -q "message=Spojení se soupeřem bylo přerušeno." "$out/$name-host.log" "$out/$name-join.log" ||
            fail "$name: no broken-connection message"
    fi
    if [[ $outcome == finished ]]; then
        diff <(grep -v '^date ' "$out/$name-host.kelrep") <(grep -v '^date ' "$out/$name-join.kelrep") >/dev/null ||
            fail "$name: the two replays differ"
    else
        # Cut off: each side's replay ends where it heard the last of the other, which may
        # differ by a few frames; up to there both must hold the same match.
        confirmed() { grep -v -e '^date ' -e ' escape$' -e ' end ' "$1" | sed '$d'; }
        local a b
        a=$(confirmed "$out/$name-host.kelrep") b=$(confirmed "$out/$name-join.kelrep")
        (( ${#a} > ${#b} )) && { local t=$a; a=$b; b=$t; }
        [[ $b == "$a"* ]] || fail "$name: the two replays differ before the cut"
    fi
    echo "$name: $(grep outcome= "$out/$name-host.log")"
    echo "$name: $(grep outcome= "$out/$name-join.log")"
}

network "" ""
match direct-server-killed direct kill finished
network "" "fully-random"
match relay relay - finished
match relay-server-killed relay kill interrupted
echo "PASS"
