#!/usr/bin/env bash
# Fails (and names the files) when a C or C++ file of the repository differs
# from what .clang-format makes of it. `--fix` formats them in place instead.
# The style is clang-format 14's (Debian 12's); another version may format a
# few constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
  exit 0
fi
# One clang-format per file, several at once; each prints the name of a file
# that differs (one short line, so the names never mix).
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
  sort)
if [ ${#differing[@]} -gt 0 ]; then
  echo "format: ${#differing[@]} file(s) differ from .clang-format (bash tools/check-format.sh --fix):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
