#!/usr/bin/env bash
# Builds Kelové and runs every test: the unit, pixel and headless tests, the end-to-end
# runs of the real program under Xvfb, the same unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and short bounded runs of the libFuzzer targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/steps.sh
step "installing what is missing (scripts/setup.sh)"
bash scripts/setup.sh
jobs=$(nproc)

echo "== build"
step "building" "the compiler's messages above say why"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

echo "== tests"
# The Windows zip (its libraries' sources are fetched and built too, from nothing on a new
# machine) is built beside the tests that follow: much of their time goes on waiting (on
# network timers, on the real program's frames, on Xvfb), and they must hold on a busy
# machine anyway; this is one.
windows_log=build/build-windows.log
# What runs beside the tests runs in sessions of its own, so that a stop here ends each
# whole (the build's compilers, the online run's programs too).
beside=()
stop_beside() { for pid in "${beside[@]}"; do kill -- "-$pid" 2>/dev/null || true; done; }
trap 'rc=$?; stop_beside; steps_report $rc' EXIT
setsid bash scripts/build-windows.sh >"$windows_log" 2>&1 </dev/null &
windows_pid=$!
beside+=("$windows_pid")
echo "-- the Windows zip is being built beside the tests (its log: $windows_log)"
step "the unit, pixel and headless tests" "ctest's output above names the failing tests; ctest --test-dir build -R NAME runs one again"
# Twice as many at once as there are cores: the network tests spend a minute and more
# waiting on their timers, and would otherwise hold a core each.
ctest --test-dir build --output-on-failure -j"$((2 * jobs))" -LE e2e
step "the end-to-end tests" "ctest's output above names the failing tests; their screenshots are in build/e2e-out"
ctest --test-dir build --output-on-failure -j"$jobs" -L e2e

echo "== Windows zip, under Wine"
step "the Windows zip (scripts/build-windows.sh)" "its log, $windows_log, says why (the last lines are above)"
wait "$windows_pid" || { tail -n 40 "$windows_log"; die "scripts/build-windows.sh failed; its log: $windows_log"; }
tail -n 3 "$windows_log"
step "the Windows zip under Wine" "tests/windows/smoke_wine.sh's output above says why"
bash tests/windows/smoke_wine.sh dist/kelove-windows-x64.zip build/e2e-out
step "the Windows program against the Linux one under Wine" "tests/windows/crossplay_wine.sh's output above says why; its screenshots are in build/e2e-out/crossplay"
bash tests/windows/crossplay_wine.sh dist/kelove-windows-x64.zip build/kelove build/e2e-out

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
step "building for the sanitizers" "the compiler's messages above say why"
# -O1, as the sanitizers' makers advise: the tests run about twice as fast as unoptimised,
# and nothing the sanitizers see is lost. A library's files compiled as one translation unit
# (a unity build) read the same headers once instead of once a file.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_UNITY_BUILD=ON \
      -DKELOVE_SANITIZE=ON -DKELOVE_BENCH=OFF -DKELOVE_E2E=OFF >/dev/null
cmake --build build-asan -j"$jobs" --target kelove_tests kelove_engine_tests kelove_net_tests kelove_ai_tests \
    kelove_online_tests record_replays kelove kelove_net_noise
# The online run spends most of its minute waiting on two programs' frames, so it goes
# beside the unit tests.
online_log=build-asan/online.log
ASAN_OPTIONS=detect_leaks=0 setsid bash tests/e2e/test_online.sh build-asan/kelove build-asan/e2e-out \
    >"$online_log" 2>&1 </dev/null &
online_pid=$!
beside+=("$online_pid")
step "the tests under the sanitizers" "the sanitizer's report above says where"
# The computer's long tournaments are statistics, checked in the build above; under the
# sanitizers they run some twenty times slower and add nothing the passive-player and maze
# matches (the same planning code) do not.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j"$((2 * jobs))" \
    -E '^(ComputerTournament\.(HardBeatsARandomButtonMasher|HardBeatsEasy|HardOutscoresMedium(InSniper|InClassic|InCtf)|HardScoresInCtfAgainstAHunter)|ComputerStatistics\..*)$'
step "the online end-to-end run under the sanitizers" "its log, $online_log, and the sanitizer's report in build-asan/e2e-out/online/*.log say where"
wait "$online_pid" || { tail -n 40 "$online_log"; die "tests/e2e/test_online.sh failed under the sanitizers; its log: $online_log"; }
tail -n 3 "$online_log"

echo "== fuzzing (bounded)"
step "fuzzing" "libFuzzer's report above names the input that failed"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_UNITY_BUILD=ON -DKELOVE_FUZZ=ON -DKELOVE_TESTS=OFF -DKELOVE_BENCH=OFF >/dev/null
fuzz_targets=()
for src in tests/fuzz/fuzz_*.cpp; do fuzz_targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j"$jobs" --target "${fuzz_targets[@]}"
# Each target runs on one core for 20 s (its committed corpus first, then new inputs), so
# as many run at once as there are cores.
find build-fuzz/tests/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable -print0 |
    xargs -0 -r -n 1 -P "$jobs" bash tests/fuzz/run_bounded.sh 20
echo "== all tests passed"
echo "== where the time went (seconds a step)"
steps_times
