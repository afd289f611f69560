#!/usr/bin/env bash
# The web edition's figures: builds build/web (tools/build-web.sh), runs the
# browser test (tools/test-web.sh) and prints its figures as "NAME VALUE UNIT":
#   web_transfer_total   bytes the first load of the page transfers (MB)
#   web_first_playable   from the page's load to the first playable board (ms;
#                        with --runs N the median of N first starts, each in a
#                        fresh browser profile, the others' values in a note)
#   web_frame_p99        the 99th percentile of a frame's work in the page (ms)
# The build's and the test's own output goes to stderr.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=1
if [ "${1:-}" = --runs ]; then runs=$2; shift 2; fi
bash "$root/tools/build-web.sh" >&2
bash "$root/tools/test-web.sh" >&2
figures=$(cat "$root/build/web-figures.txt")
if [ "$runs" -gt 1 ]; then
  values=($(sed -n 's/^web_first_playable \([0-9]*\) ms$/\1/p' <<<"$figures"))
  for _ in $(seq 2 "$runs"); do
    bash "$root/tools/test-web.sh" --only first >&2
    values+=($(sed -n 's/^web_first_playable \([0-9]*\) ms$/\1/p' "$root/build/web-figures.txt"))
  done
  sorted=($(printf '%s\n' "${values[@]}" | sort -n))
  median=${sorted[$(( ${#sorted[@]} / 2 ))]}
  echo "# web_first_playable over $runs first starts: ${values[*]} ms" >&2
  figures=$(sed "s/^web_first_playable .*/web_first_playable $median ms/" <<<"$figures")
  # Put the full run's figures back for anyone reading the file.
  printf '%s\n' "$figures" >"$root/build/web-figures.txt"
fi
printf '%s\n' "$figures"
