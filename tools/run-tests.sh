#!/usr/bin/env bash
# Set-up, then builds and runs the whole test suite twice, once with each
# compiler the game supports: a normal build with g++ and an AddressSanitizer +
# UndefinedBehaviorSanitizer build with clang++. Warnings are errors in both.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

# Every C++ file as .clang-format has it (seconds; before anything is built).
bash tools/check-format.sh

jobs=$(nproc)
# Compiled objects are kept in a cache outside the clone, so a rerun on the
# same machine rebuilds only what changed.
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vandelorp/ccache}
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
  local dir=$1; shift
  echo "== build $dir"
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

# Line tables only (-g1): sanitizer reports still name file and line, and the
# two builds take a fraction of the disk full debug information needs. The
# sanitizer build is optimised a little (-O1, as the sanitizers advise): its
# long-play soak and scenario tests run several times faster than at -O0,
# and the checks see the same faults.
run_suite build/test -DCMAKE_CXX_COMPILER=g++ -DVANDELORP_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
run_suite build/asan -DCMAKE_CXX_COMPILER=clang++ -DVANDELORP_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVANDELORP_SANITIZE=ON -DVANDELORP_BENCH=OFF

if [ -x fuzz/smoke.sh ] && command -v clang++ >/dev/null; then
  echo "== fuzz smoke"
  bash fuzz/smoke.sh
fi
# The web edition: built with emscripten (its libraries once, cached outside
# the clone) and played in headless chromium.
echo "== build web"
web_started=$(date +%s)
bash tools/build-web.sh
echo "== test web"
bash tools/test-web.sh
echo "web edition: built and tested in $(( $(date +%s) - web_started )) s"
echo "all test suites passed"
