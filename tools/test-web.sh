#!/usr/bin/env bash
# The web edition's browser test (see tools/web/browser_test.js): serves
# build/web on a free loopback port and drives Debian's chromium, headless,
# over the DevTools protocol (npm chrome-remote-interface; no browser is
# downloaded). Saves docs/web-screenshot.png and writes the web figures to
# build/web-figures.txt. Build first with tools/build-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/index.html ] || { echo "test-web: build/web is missing: run tools/build-web.sh" >&2; exit 1; }
command -v chromium >/dev/null || bash tools/setup.sh
if [ ! -d tools/web/node_modules/chrome-remote-interface ]; then
  (cd tools/web && npm ci --no-audit --no-fund --silent)
fi

log=$(mktemp /tmp/vandelorp-serve-web.XXXXXX)
bash tools/serve-web.sh 0 >"$log" 2>&1 &
server=$!
cleanup() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"; }
trap cleanup EXIT
for _ in $(seq 100); do
  grep -q '^serving on' "$log" && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
port=$(sed -n 's/^serving on \([0-9]*\)$/\1/p' "$log")
[ -n "$port" ] || { echo "test-web: the server did not start" >&2; cat "$log" >&2; exit 1; }
# The python server's own pid (the script execs it), so the test can stop it to go offline.
node tools/web/browser_test.js --url "http://127.0.0.1:$port/" --screenshot docs/web-screenshot.png \
  --figures build/web-figures.txt --serverPid "$server" "$@"
