#!/usr/bin/env bash
# Fails (and names the files) when a C or C++ file of the repository differs
# from what .clang-format makes of it. `--fix` formats them in place instead.
# The style is clang-format 14's (Debian 12's); another version may format a
# few constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
# The repository's files (outside a git checkout: every such file but the
# build folders').
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
else
  mapfile -t files < <(find . -path ./build -prune -o -path '*/node_modules' -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print | sed 's|^\./||' | sort)
fi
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
