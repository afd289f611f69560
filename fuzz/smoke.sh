#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each one
# briefly on its seed corpus in fuzz/corpus/<target>/: any crash or sanitizer
# report fails. The committed corpus is only read; new inputs go to a scratch dir.
# FUZZ_RUNS (default 2000) sets the number of inputs per target.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
  echo "fuzz smoke: clang++ not found; skipped"
  exit 0
fi
if ! grep -Eq '^[^#]*add_subdirectory\(fuzz\)' CMakeLists.txt; then
  echo "fuzz smoke: the top-level CMakeLists.txt does not include fuzz/ yet; skipped"
  exit 0
fi

build=${VANDELORP_FUZZ_BUILD_DIR:-build/fuzz}
runs=${FUZZ_RUNS:-2000}
targets=(fuzz_state_file fuzz_legacy_xml fuzz_remote_config
         fuzz_board_sizes fuzz_levels_config fuzz_language_table fuzz_wallpaper_webp
         fuzz_cloud_copy)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVANDELORP_FUZZ=ON -DVANDELORP_SANITIZE=ON -DVANDELORP_TESTS=OFF -DVANDELORP_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  echo "== fuzz smoke: $target ($runs runs)"
  mkdir -p "$scratch/$target"
  if ! ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$build/fuzz/$target" -runs="$runs" -max_len=8192 \
      -artifact_prefix="$build/fuzz/$target-" "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log" >&2
    echo "fuzz smoke: $target failed; the input that failed is kept as $build/fuzz/$target-*" >&2
    exit 1
  fi
  tail -n 1 "$scratch/$target.log"
done
echo "fuzz smoke: all targets passed"
