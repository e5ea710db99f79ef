#!/usr/bin/env bash
# Builds Kelové and starts it. Extra arguments go to the game (for example --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELOVE_TESTS=OFF -DKELOVE_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kelove
exec ./build/kelove "$@"
