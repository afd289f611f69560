#!/usr/bin/env bash
# Builds the C libraries of the web edition from Debian's own source packages
# with Debian's emscripten, once, into a prefix outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/vandelorp/web-<emscripten version>-<key>
# where the key covers the pinned package versions, the ICU data list and
# the build recipe's version (raise `recipe` below with any change to how a
# library is built), so a
# rerun on the same machine finds the prefix built and returns at once.
# Prints the prefix on its last line. Needs root (or sudo) the first time, to
# add a deb-src entry for apt-get source. With VANDELORP_WEB_THREADS=1 every
# library is built for shared memory (-pthread), into a prefix of its own
# (its key says so): a threaded program cannot link the plain ones.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Debian 12's source packages, pinned: the versions the main pool keeps.
packages=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libpng1.6=1.6.39-2+deb12u5
  zlib=1:1.2.13.dfsg-1
  libwebp=1.2.4-0.2+deb12u1
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  fribidi=1.0.8-2.1
  icu=72.1-3+deb12u1
  pugixml=1.13-0.2
)

emver=$(sed -n 's/^"\{0,1\}\([0-9.]*\).*/\1/p' /usr/share/emscripten/emscripten-version.txt 2>/dev/null | head -1)
[ -n "$emver" ] || emver=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
# Raise when a library's build steps change, so the prefix is built anew.
recipe=2
threads=${VANDELORP_WEB_THREADS:-0}
variant=()
[ "$threads" = 1 ] && variant=("threads")
key=$( (printf '%s\n' "${packages[@]}" "recipe $recipe" "${variant[@]}"; cat "$here/icu-data-keep.txt") | sha256sum |
       cut -c1-10)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vandelorp
prefix=$cache/web-$emver-$key
if [ "${1:-}" != --step ] && [ -f "$prefix/.complete" ]; then
  echo "web libraries: already built in $prefix"
  echo "$prefix"
  exit 0
fi

jobs=${JOBS:-$(nproc)}
if [ "${1:-}" != --step ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/vandelorp-weblibs.XXXXXX")
  export VANDELORP_WEBLIBS_WORK=$work
  # Kept after a failure, for its logs.
  trap 'if [ $? = 0 ]; then rm -rf "$work"; else echo "web libraries: logs kept in $work/logs" >&2; fi' EXIT
  mkdir -p "$prefix" "$work/src" "$work/build" "$work/logs"
  started=$(date +%s)
else
  work=$VANDELORP_WEBLIBS_WORK
fi

# emcmake's default emulator passes a flag newer node releases reject, and
# Debian's emscripten finds its JS modules (acorn) only in Debian's folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ "${1:-}" != --step ]; then
  cat >"$work/node" <<'NODE'
#!/bin/sh
exec node --no-experimental-fetch "$@"
NODE
  chmod +x "$work/node"
fi
export EM_NODE_JS=$work/node

# ---- sources
fetch_sources() {
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "web libraries: adding a deb-src entry for apt-get source"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vandelorp-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -q >/dev/null
  fi
  echo "web libraries: fetching ${#packages[@]} source packages"
  (cd "$work/src" && apt-get source -q "${packages[@]}" >"$work/logs/sources.log" 2>&1) || {
    # A list fetched long ago may not know the versions yet.
    "${sudo_cmd[@]}" apt-get update -q >/dev/null
    (cd "$work/src" && apt-get source -q "${packages[@]}" >"$work/logs/sources.log" 2>&1) || {
      tail -20 "$work/logs/sources.log"; exit 1; }
  }
}
src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

common_flags="-O2"
[ "$threads" = 1 ] && common_flags="-O2 -pthread" && export LDFLAGS="-pthread"
export CFLAGS="$common_flags" CXXFLAGS="$common_flags"
cmake_lib() {  # name source-dir [cmake options...]
  local name=$1 dir=$2; shift 2
  emcmake cmake -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$work/node" "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}
sdl_options=(-DSDL2_DIR="$prefix/lib/cmake/SDL2" "-DCMAKE_C_FLAGS=-I$prefix/include/SDL2")
# Autotools trees too old to know wasm32-unknown-emscripten get Debian's newer guesses.
new_config_guesses() { find "$1" -name config.sub -exec cp /usr/share/misc/config.sub {} \; ;
                       find "$1" -name config.guess -exec cp /usr/share/misc/config.guess {} \; ; }

build_zlib() {
  cp -a "$(src zlib)" "$work/build/zlib" && cd "$work/build/zlib"
  emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a && emmake make install
}
build_png() {
  cmake_lib libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF -DZLIB_ROOT="$prefix"
}
build_webp() {
  cmake_lib libwebp "$(src libwebp)" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF
}
build_ogg() { cmake_lib libogg "$(src libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_vorbis() { cmake_lib libvorbis "$(src libvorbis)"; }
build_freetype() {
  # zlib from the prefix (without it FreeType compiles in its own copy,
  # whose symbols clash with zlib's in the program).
  cmake_lib freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}
build_harfbuzz() {
  cmake_lib harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}
build_fribidi() {
  cp -a "$(src fribidi)" "$work/build/fribidi" && cd "$work/build/fribidi"
  new_config_guesses .
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --enable-static --disable-shared \
    --disable-docs
  emmake make -j "$jobs" -C lib && emmake make -C lib install
  mkdir -p "$prefix/lib/pkgconfig" && cp fribidi.pc "$prefix/lib/pkgconfig/"
}
build_pugixml() { cmake_lib pugixml "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF; }
build_icu() {
  # ICU's tools run on this machine: a native build first (its icupkg cuts
  # the data archive down to tools/web/icu-data-keep.txt), then the common
  # library for wasm. The data is an archive file (icudt72l.dat), preloaded
  # into the page and found through ICU_DATA; libicudata is ICU's stub.
  local icu; icu=$(src icu)/source
  local native=$work/build/icu-native
  if [ ! -x "$native/bin/icupkg" ]; then
    mkdir -p "$native" && cd "$native"
    CC=gcc CXX=g++ CFLAGS=-O2 CXXFLAGS=-O2 "$icu/configure" --disable-tests --disable-samples --disable-extras \
      --disable-layoutex --disable-icuio
    make -j "$jobs"
  fi
  cp -a "$icu" "$work/build/icu-src"
  new_config_guesses "$work/build/icu-src"
  # ICU has no make fragment for emscripten; Linux's suits it.
  cp "$work/build/icu-src/config/mh-linux" "$work/build/icu-src/config/mh-unknown"
  mkdir -p "$work/build/icu-wasm/lib" "$work/build/icu-wasm/bin" && cd "$work/build/icu-wasm"
  emconfigure "$work/build/icu-src/configure" \
    --host=wasm32-unknown-emscripten --with-cross-build="$native" --prefix="$prefix" \
    --enable-static --disable-shared --disable-tools --disable-tests --disable-samples --disable-extras \
    --disable-layoutex --disable-icuio --with-data-packaging=archive
  emmake make -j "$jobs" -C stubdata
  emmake make -j "$jobs" -C common
  emmake make -C stubdata install
  emmake make -C common install

  local archive; archive=$(ls "$icu"/data/in/icudt*l.dat)
  local name; name=$(basename "$archive")
  export LD_LIBRARY_PATH=$native/lib:$native/stubdata${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  "$native/bin/icupkg" --list "$archive" >"$work/build/icu-items.txt"
  grep -Ev -f <(grep -v '^#' "$here/icu-data-keep.txt") "$work/build/icu-items.txt" >"$work/build/icu-drop.txt"
  mkdir -p "$prefix/share/icu"
  # The root break tree names the dictionaries left out: ICU then breaks
  # those scripts by its rules alone.
  "$native/bin/icupkg" --ignore-deps --remove "$work/build/icu-drop.txt" "$archive" "$prefix/share/icu/$name"
  echo "ICU data: $(( $(wc -l <"$work/build/icu-items.txt") - $(wc -l <"$work/build/icu-drop.txt") )) items kept," \
    "$(stat -c %s "$prefix/share/icu/$name") bytes"
}
build_sdl2() {
  local thread_options=()
  # SDL's own locks are real ones when the program's workers call into it.
  [ "$threads" = 1 ] && thread_options=(-DSDL_THREADS=ON -DSDL_PTHREADS=ON)
  cmake_lib SDL2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${thread_options[@]}"
}
build_sdl2_ttf() {
  cmake_lib SDL2_ttf "$(src libsdl2-ttf)" "${sdl_options[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_image() {
  cmake_lib SDL2_image "$(src libsdl2-image)" "${sdl_options[@]}" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF
}
build_sdl2_mixer() {
  cmake_lib SDL2_mixer "$(src libsdl2-mixer)" "${sdl_options[@]}" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF
}

# One step in a process of its own, so that any failing command stops it.
if [ "${1:-}" = --step ]; then
  "build_$2"
  touch "$prefix/.built-$2"
  exit 0
fi
step() {  # builds one library (once per prefix) with its output in a log; on failure shows the log's end
  local name=$1 t0; t0=$(date +%s)
  if [ -f "$prefix/.built-$name" ]; then return 0; fi
  if bash "$0" --step "$name" >"$work/logs/$name.log" 2>&1; then
    echo "web libraries: $name built in $(( $(date +%s) - t0 )) s"
  else
    echo "web libraries: $name FAILED; the end of its log:" >&2
    tail -40 "$work/logs/$name.log" >&2
    return 1
  fi
}
fetch_sources
# Independent chains at once (SDL2's configure alone takes minutes: each of
# its checks is a whole emcc link); each SDL library as soon as its parts are.
pids=()
step sdl2 & pids+=($!)
(step zlib && step png && step freetype && step harfbuzz) & pids+=($!)
(step ogg && step vorbis && step webp) & pids+=($!)
others=()
(step fribidi && step pugixml) & others+=($!)
step icu & others+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ $failed = 0 ]; then
  step sdl2_ttf & others+=($!)
  step sdl2_image & others+=($!)
  step sdl2_mixer & others+=($!)
fi
for pid in "${others[@]}"; do wait "$pid" || failed=1; done
[ $failed = 0 ] || exit 1

# Header-only: nlohmann/json from its Debian package.
cp -a /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake" && cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
printf '%s\n' "${packages[@]}" >"$prefix/packages.txt"
touch "$prefix/.complete"
echo "web libraries: built in $(( $(date +%s) - started )) s into $prefix"
echo "$prefix"
