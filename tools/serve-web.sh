#!/usr/bin/env bash
# Serves the web edition (build/web) on loopback: bash tools/serve-web.sh PORT
# [--bind ADDRESS] [--verbose]. Prints "serving on PORT" once it listens.
# To try it on a phone on the same network: --bind 0.0.0.0, then open
# http://<this machine's address>:PORT/ (the service worker and installing
# need https or localhost; plain http on another address plays but does not
# install).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
exec "$python" -u "$here/web/serve.py" "$@"
