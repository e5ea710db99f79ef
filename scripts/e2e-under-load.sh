#!/usr/bin/env bash
# The end-to-end tests on a busy machine: ROUNDS rounds of `ctest -L e2e` while N processes
# spin beside them (N = 6 on 2 cores makes a load of about 8), each round timed. A
# contributor's machine is often busy with a browser, an IDE or another build; the tests
# must hold there too. The tests run as the test command runs them (one job a core), with
# any further ctest arguments after --. Stops at the first failed round.
# Usage: scripts/e2e-under-load.sh ROUNDS N [BUILD-FOLDER] [-- CTEST-ARGS...]
#   e.g. scripts/e2e-under-load.sh 5 6
#        scripts/e2e-under-load.sh 1 6 build -- -R controls
set -euo pipefail
rounds="${1:?usage: e2e-under-load.sh ROUNDS N [BUILD-FOLDER] [-- CTEST-ARGS...]}"
busy="${2:?usage: e2e-under-load.sh ROUNDS N [BUILD-FOLDER] [-- CTEST-ARGS...]}"
shift 2
build="build"
if [[ $# -gt 0 && "$1" != -- ]]; then build="$1"; shift; fi
[[ "${1:-}" == -- ]] && shift
[[ "$rounds" =~ ^[0-9]+$ && "$busy" =~ ^[0-9]+$ ]] || { echo "ROUNDS and N are counts" >&2; exit 2; }
[[ -f "$build/CTestTestfile.cmake" ]] || { echo "no tests built in $build" >&2; exit 2; }

spinners=()
stop_spinners() {
    local pid
    for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${spinners[@]}"; do wait "$pid" 2>/dev/null || true; done
    spinners=()
}
trap stop_spinners EXIT
# Each busy process spins on the processor at the tests' own priority, never sleeping.
for _ in $(seq 1 "$busy"); do
    bash -c 'while :; do :; done' &
    spinners+=($!)
done

times=()
for round in $(seq 1 "$rounds"); do
    start=$(date +%s)
    if ctest --test-dir "$build" -L e2e --output-on-failure -j"$(nproc)" "$@"; then
        times+=("$(($(date +%s) - start))")
        echo "round $round of $rounds beside $busy busy processes: passed in ${times[-1]} s (load $(cut -d' ' -f1 /proc/loadavg))"
    else
        echo "round $round of $rounds beside $busy busy processes: FAILED after $(($(date +%s) - start)) s" >&2
        exit 1
    fi
done
echo "all $rounds rounds passed beside $busy busy processes; seconds a round: ${times[*]}"
