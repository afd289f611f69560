#!/usr/bin/env bash
# The web edition's figures: builds build/web (tools/build-web.sh), runs the
# browser test (tools/test-web.sh) and prints its figures as "NAME VALUE UNIT":
#   web_transfer_total   bytes the first load of the page transfers (MB)
#   web_first_playable   from the page's load to the first playable board (ms)
#   web_frame_p99        the 99th percentile of a frame's work in the page (ms)
# The build's and the test's own output goes to stderr.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build-web.sh" >&2
bash "$root/tools/test-web.sh" >&2
cat "$root/build/web-figures.txt"
