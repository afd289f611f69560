#!/usr/bin/env bash
# Builds the web edition into build/web/: index.html, vandelorp.js/.wasm/.data,
# the web app manifest, the icons and the service worker. The C libraries are
# built once from Debian's source packages (tools/web/build-libs.sh, cached
# outside the clone); the game is built with Debian's emscripten in
# build/web-build. Serve it with tools/serve-web.sh.
#
# --threads: the threaded variant instead (the asset loads and the offer
# pictures on workers; shared memory, so the page must be served
# cross-origin isolated: tools/serve-web.sh --isolated): every library again
# with -pthread into a prefix of its own, the game in build/web-threads-build,
# the page in build/web-threads.
set -euo pipefail
threads=0
if [ "${1:-}" = --threads ]; then threads=1; shift; fi
export VANDELORP_WEB_THREADS=$threads
cd "$(dirname "$0")/.."
root=$PWD
command -v emcc >/dev/null || bash tools/setup.sh

started=$(date +%s)
prefix=$(bash tools/web/build-libs.sh | tail -1)
[ -f "$prefix/.complete" ] || { echo "build-web: the web libraries are missing" >&2; exit 1; }
libs_done=$(date +%s)

# Debian's emscripten finds its JS modules (acorn) in Debian's node folder,
# and configure checks run node without a flag newer releases reject.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build=build/web-build
out=build/web
thread_flags=""
if [ "$threads" = 1 ]; then build=build/web-threads-build; out=build/web-threads; thread_flags=" -pthread"; fi
mkdir -p "$build"
cat >"$build/node" <<'NODE'
#!/bin/sh
exec node --no-experimental-fetch "$@"
NODE
chmod +x "$build/node"
export EM_NODE_JS=$root/$build/node

jobs=${JOBS:-$(nproc)}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANDELORP_WEB_PREFIX="$prefix" -DVANDELORP_TESTS=OFF -DVANDELORP_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/$build/node" -DVANDELORP_WEB_THREADS=$([ "$threads" = 1 ] && echo ON || echo OFF) \
  "-DCMAKE_CXX_FLAGS=-fexceptions$thread_flags" "-DCMAKE_C_FLAGS=$thread_flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fexceptions$thread_flags" >"$build/configure.log" ||
  { tail -30 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target vandelorp_web -j "$jobs"

# The page: the program, its shell, and a service worker that caches exactly
# these files under a name made from their contents.
rm -rf "$out"
mkdir -p "$out/icons"
cp "$build/web/vandelorp.js" "$build/web/vandelorp.wasm" "$build/web/vandelorp.data" "$out/"
[ "$threads" = 1 ] && cp "$build/web/vandelorp.worker.js" "$out/"
cp web/shell/index.html web/shell/manifest.webmanifest web/shell/splash.png "$out/"
cp web/shell/icons/*.png "$out/icons/"
files=(./ index.html vandelorp.js vandelorp.wasm vandelorp.data manifest.webmanifest splash.png icons/icon-192.png
       icons/icon-512.png)
[ "$threads" = 1 ] && files+=(vandelorp.worker.js)
build_id=$(cd "$out" && cat index.html vandelorp.js vandelorp.wasm vandelorp.data manifest.webmanifest splash.png icons/*.png |
           sha256sum | cut -c1-16)
file_list=$(printf '"%s",' "${files[@]}")
sed -e "s/@BUILD_ID@/$build_id/" -e "s|@FILES@|[${file_list%,}]|" web/shell/sw.js >"$out/sw.js"
echo "$build_id" >"$out/build-id.txt"
# Compressed copies for servers that send them (tools/serve-web.sh does).
for f in index.html vandelorp.js vandelorp.wasm vandelorp.data sw.js manifest.webmanifest; do
  gzip -9 -k -n "$out/$f"
done
echo "build-web: $out ready (build $build_id; libraries $((libs_done - started)) s, game $(( $(date +%s) - libs_done )) s)"
