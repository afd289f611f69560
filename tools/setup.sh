#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfribidi-dev libharfbuzz-dev libicu-dev libwebp-dev
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libssl-dev ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev
  # The web edition: Debian's emscripten (and the acorn it loads), what the
  # libraries' source packages need to build (apt-get source needs dpkg-dev;
  # autotools-dev has a config.sub that knows wasm32; python3 builds ICU's
  # data), and chromium for the browser test.
  emscripten node-acorn dpkg-dev autotools-dev python3 chromium
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser test's DevTools client comes from npm; Debian's npm only where
# no node with npm is installed already (another node's npm would clash).
if ! command -v npm >/dev/null; then
  echo "setup: installing npm"
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends npm
fi
