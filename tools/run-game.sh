#!/usr/bin/env bash
# Set-up, Release build, then start the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDELORP_TESTS=OFF -DVANDELORP_BENCH=OFF
cmake --build build/release --target vandelorp
exec ./build/release/app/vandelorp "$@"
