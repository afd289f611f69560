#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each one
# for a fixed time on its seed corpus in fuzz/corpus/<target>/: any crash, hang
# or sanitizer report fails. The committed corpus is only read; new inputs go
# to a scratch dir. FUZZ_SECONDS (default 5) is each target's time; two targets
# run at once, so build and runs together stay near two minutes on two cores.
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
seconds=${FUZZ_SECONDS:-5}
parallel=${FUZZ_PARALLEL:-2}
targets=(fuzz_state_file fuzz_record_check fuzz_legacy_xml fuzz_remote_config
         fuzz_board_sizes fuzz_levels_config fuzz_language_table fuzz_wallpaper_webp
         fuzz_cloud_copy fuzz_settings fuzz_app_link fuzz_atlas_index fuzz_web_answer)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVANDELORP_FUZZ=ON -DVANDELORP_SANITIZE=ON -DVANDELORP_TESTS=OFF -DVANDELORP_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
run_one() {
  local target=$1
  mkdir -p "$scratch/$target"
  # -timeout fails an input that runs for more than 10 s (a hang); -rss_limit_mb one that eats memory.
  if ! ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=8192 -artifact_prefix="$build/fuzz/$target-" "$scratch/$target" \
      "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log" >&2
    echo "fuzz smoke: $target failed; the input that failed is kept as $build/fuzz/$target-*" >&2
    return 1
  fi
  echo "== fuzz smoke: $target (${seconds} s): $(tail -n 1 "$scratch/$target.log")"
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "fuzz smoke: a target failed" >&2
  exit 1
fi
echo "fuzz smoke: all targets passed"
