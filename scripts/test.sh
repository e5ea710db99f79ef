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
step "the unit, pixel and headless tests" "ctest's output above names the failing tests; ctest --test-dir build -R NAME runs one again"
ctest --test-dir build --output-on-failure -j"$jobs" -LE e2e
# The end-to-end runs spend much of their time waiting on the real program's frames and on
# Xvfb, so the Windows zip is built beside them (its libraries' sources are fetched then too).
# The tests must hold on a busy machine anyway; this is one.
windows_log=build/build-windows.log
# A session of its own, so that a stop here ends the whole build (its compilers too).
setsid bash scripts/build-windows.sh >"$windows_log" 2>&1 </dev/null &
windows_pid=$!
stop_windows_build() { kill -- "-$windows_pid" 2>/dev/null || true; }
trap 'rc=$?; stop_windows_build; steps_report $rc' EXIT
echo "-- the Windows zip is being built beside the end-to-end tests (its log: $windows_log)"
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
step "the tests under the sanitizers" "the sanitizer's report above says where"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELOVE_SANITIZE=ON -DKELOVE_BENCH=OFF \
      -DKELOVE_E2E=OFF >/dev/null
cmake --build build-asan -j"$jobs" --target kelove_tests kelove_engine_tests kelove_net_tests kelove_ai_tests \
    kelove_online_tests record_replays kelove kelove_net_noise
# The computer's long tournaments are statistics, checked in the build above; under the
# sanitizers they run some twenty times slower and add nothing the passive-player and maze
# matches (the same planning code) do not.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j"$jobs" \
    -E '^(ComputerTournament\.(HardBeatsARandomButtonMasher|HardBeatsEasy|HardOutscoresMedium(InSniper|InClassic|InCtf)|HardScoresInCtfAgainstAHunter)|ComputerStatistics\..*)$'
step "the online end-to-end run under the sanitizers" "the sanitizer's report in build-asan/e2e-out/online/*.log says where"
ASAN_OPTIONS=detect_leaks=0 bash tests/e2e/test_online.sh build-asan/kelove build-asan/e2e-out

echo "== fuzzing (bounded)"
step "fuzzing" "libFuzzer's report above names the input that failed"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELOVE_FUZZ=ON -DKELOVE_TESTS=OFF -DKELOVE_BENCH=OFF >/dev/null
fuzz_targets=()
for src in tests/fuzz/fuzz_*.cpp; do fuzz_targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j"$jobs" --target "${fuzz_targets[@]}"
# Each target runs on one core for 30 s, so as many run at once as there are cores.
find build-fuzz/tests/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable -print0 |
    xargs -0 -r -n 1 -P "$jobs" bash tests/fuzz/run_bounded.sh 30
echo "== all tests passed"
echo "== where the time went (seconds a step)"
steps_times
