#!/usr/bin/env bash
# The web edition's browser test (see tools/web/browser_test.js): serves
# build/web on a free loopback port and drives Debian's chromium, headless,
# over the DevTools protocol (npm chrome-remote-interface; no browser is
# downloaded). Saves docs/web-screenshot.png and writes the web figures to
# build/web-figures.txt. Build first with tools/build-web.sh.
# --threads: the threaded variant (tools/build-web.sh --threads), served
# cross-origin isolated; its screenshot and figures go to build/web-threads-*.
set -euo pipefail
cd "$(dirname "$0")/.."
page=build/web
serve_options=()
screenshot=docs/web-screenshot.png
figures=build/web-figures.txt
if [ "${1:-}" = --threads ]; then
  shift
  page=build/web-threads
  serve_options=(--dir "$page" --isolated)
  screenshot=build/web-threads-screenshot.png
  figures=build/web-threads-figures.txt
fi
[ -f $page/index.html ] || { echo "test-web: $page is missing: run tools/build-web.sh" >&2; exit 1; }
command -v chromium >/dev/null || bash tools/setup.sh
if [ ! -d tools/web/node_modules/chrome-remote-interface ]; then
  (cd tools/web && npm ci --no-audit --no-fund --silent)
fi

work=$(mktemp -d /tmp/vandelorp-test-web.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# Starts a server in the background; its output goes to $work/NAME.log.
# Waits for the line PATTERN (with the port in its first group) and sets $port.
start() {
  local name=$1 pattern=$2
  shift 2
  "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  port=
  for _ in $(seq 100); do
    port=$(sed -n "s/$pattern/\1/p" "$work/$name.log" | head -1)
    [ -n "$port" ] && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  echo "test-web: $name did not start" >&2
  cat "$work/$name.log" >&2
  exit 1
}

start serve '^serving on \([0-9]*\)$' bash tools/serve-web.sh 0 "${serve_options[@]}"
# The python server's own pid (the script execs it), so the test can stop it to go offline.
server=${pids[-1]}
page_port=$port
args=(--url "http://127.0.0.1:$page_port/" --screenshot "$screenshot" --figures "$figures"
      --serverPid "$server")

# The cloud save: the loopback cloud-save server of the desktop build (the
# newest vandelorp-cloud-dev under build/, or CLOUD_DEV), behind a second
# page server over TLS that serves the page, its site settings (the cloud
# service at the page's own origin, a stand-in Google sign-in) and passes
# the cloud endpoints on to it. Chromium accepts the throw-away certificate
# by its key alone.
cloud_dev=${CLOUD_DEV:-$(ls -t build/*/tools/cloud_dev/vandelorp-cloud-dev 2>/dev/null | head -1 || true)}
if [ -n "$cloud_dev" ] && [ -x "$cloud_dev" ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$work/key.pem" \
    -out "$work/cert.pem" -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null
  spki=$(openssl x509 -in "$work/cert.pem" -pubkey -noout | openssl pkey -pubin -outform der |
         openssl dgst -sha256 -binary | base64)
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  salt=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  start cloud-dev '^listening on \([0-9]*\)$' env VANDELORP_CLOUD_DEV_PASSWORD="$password" \
    VANDELORP_CLOUD_DEV_SALT="$salt" "$cloud_dev" --port 0 --cert "$work/cert.pem" --key "$work/key.pem" \
    --db "$work/cloud.sqlite" --user web-test
  cloud_port=$port
  # The page server's port is only known once it listens: the settings name
  # the cloud service at the page's origin, so take a free port first.
  https_port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$work/settings.json" <<JSON
{"cloud": {"saveHost": "https://127.0.0.1:$https_port", "emailHost": "https://127.0.0.1:$https_port",
           "user": "web-test", "password": "$password", "registrationSalt": "$salt"},
 "signIn": {"google": {"outcome": "success", "userId": "web-4711", "email": "ann@example.org"}}}
JSON
  start serve-tls '^serving on \([0-9]*\)$' bash tools/serve-web.sh "$https_port" "${serve_options[@]}" \
    --tls-cert "$work/cert.pem" \
    --tls-key "$work/key.pem" --settings "$work/settings.json" --cloud "https://127.0.0.1:$cloud_port" \
    --cloud-ca "$work/cert.pem"
  args+=(--cloudUrl "https://127.0.0.1:$https_port/" --cloudSpki "$spki" --cloudDb "$work/cloud.sqlite")
else
  echo "test-web: no vandelorp-cloud-dev under build/ (build the desktop game first, or set CLOUD_DEV): the cloud-save check is not run" >&2
  args+=(--cloudUrl "")
fi
status=0
node tools/web/browser_test.js "${args[@]}" "$@" || status=$?
if [ $status != 0 ] && [ -f "$work/cloud-dev.log" ]; then
  echo "test-web: the cloud-save server's requests:" >&2
  cat "$work/cloud-dev.log" >&2
fi
exit $status
