#!/usr/bin/env bash
# Runs the broadcast test of LAN discovery inside a network namespace made for it: a veth
# pair kel0/kel1 (10.77.0.1 and .2) and a default route through kel0, so a broadcast has a
# way out and still never reaches the machine's real interfaces. Where namespaces cannot be
# made, says so and skips (exit 77).
# Usage: discovery_netns.sh KELOVE_NET_TESTS
set -uo pipefail
bin="$1"
skip() { echo "SKIP: $1"; exit 77; }
command -v unshare >/dev/null || skip "unshare is missing"
command -v ip >/dev/null || skip "ip (iproute2) is missing"
ns=(unshare --net)
if ! "${ns[@]}" true 2>/dev/null; then
    ns=(unshare --user --map-root-user --net)
    "${ns[@]}" true 2>/dev/null || skip "network namespaces are not available here"
fi
# The inner script exits 77 itself when the veth pair cannot be made in the namespace.
exec "${ns[@]}" bash -c '
    set -e
    ip link set lo up
    ip link add kel0 type veth peer name kel1 2>/dev/null || { echo "SKIP: no veth pair in the namespace"; exit 77; }
    ip addr add 10.77.0.1/24 dev kel0
    ip addr add 10.77.0.2/24 dev kel1
    ip link set kel0 up
    ip link set kel1 up
    ip route add default dev kel0
    KELOVE_NETNS_TEST=1 exec "$1" --gtest_filter="LanDiscovery.*Broadcast*"
' discovery "$bin"
