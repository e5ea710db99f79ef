#!/usr/bin/env bash
# Builds Kelové and starts it. Extra arguments go to the game (for example --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/steps.sh
step "installing what is missing (scripts/setup.sh)"
bash scripts/setup.sh
step "building the game" "the compiler's messages above say why"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELOVE_TESTS=OFF -DKELOVE_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kelove
exec ./build/kelove "$@"
