#!/usr/bin/env bash
# The game in the browser (emscripten), on Debian 12.
#   scripts/web.sh deps           build only the web libraries into the cache
#   scripts/web.sh build          build build-web/ (the libraries once, into the cache)
#   scripts/web.sh serve [--lan] [port]
#                                 build, then serve build-web/ on http://127.0.0.1:8021/
#                                 (--lan: on every address, for a phone on the network)
#   scripts/web.sh test           build, then play it in a headless Chromium
#   scripts/web.sh measure        build, then measure the first load and frame times
#
# The web libraries (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, freetype, fribidi, libogg,
# libvorbis) are built from Debian's source packages into a cache folder outside the
# clone: $TESSALUNE_WEB_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/tessalune-web. Delete it
# to build them again. emscripten's own "ports" are not used: they download at build time.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

mode="${1:-build}"
shift || true

cache="${TESSALUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessalune-web}"
prefix="$cache/prefix"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
out="$root/build-web"

say() { echo "web.sh: $*"; }
fail() { echo "web.sh: error: $*" >&2; exit 1; }

# --- packages ----------------------------------------------------------------------
# The native packages build the asset generator (it runs on this machine); emscripten
# builds the game; fonttools cuts its fonts; zopfli squeezes the pictures (zopflipng) and
# the compressed copies the server sends;
# chromium and node run the browser test.
packages=(build-essential cmake pkg-config dpkg-dev ninja-build
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev vorbis-tools
  nlohmann-json3-dev libcurl4-openssl-dev libfribidi-dev libcli11-dev libcpp-httplib-dev
  fonts-dejavu-core fonts-wqy-microhei emscripten chromium python3 fonttools zopfli)
# A node from elsewhere (with its own npm) serves as well as Debian's.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
install_missing "${packages[@]}"

# --- emscripten --------------------------------------------------------------------
# Debian's configuration freezes emscripten's cache in /usr/share; a writable copy of
# it lives in our cache, with a configuration of our own that points there.
emsetup() {
  mkdir -p "$cache"
  if [ ! -f "$cache/emcache/.copied" ]; then
    say "copying emscripten's cache"
    rm -rf "$cache/emcache"
    cp -a /usr/share/emscripten/cache "$cache/emcache"
    rm -f "$cache/emcache/cache.lock"
    touch "$cache/emcache/.copied"
  fi
  sed -e "s|^FROZEN_CACHE = .*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten > "$cache/emscripten.config"
  printf '\nCACHE = %s\n' "'$cache/emcache'" >> "$cache/emscripten.config"
  export EM_CONFIG="$cache/emscripten.config"
  export EM_CACHE="$cache/emcache"
  # Debian's emscripten finds its JavaScript modules there, also with another node.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
  unset PKG_CONFIG_PATH
}

# --- the web libraries -------------------------------------------------------------
# Bump when the recipe below changes, so an old cache is rebuilt.
deps_recipe=2
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype fribidi libogg libvorbis)

fetch_sources() {
  local apt="$cache/apt" src="$cache/src"
  rm -rf "$apt" "$src"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$src"
  # Our own source list, so the system's apt set-up is left as it is.
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    > "$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Acquire::Retries=3"
    -o "Acquire::http::Timeout=60")
  # apt's download user cannot write into a root-owned cache; as root, download as root.
  [ "$(id -u)" -eq 0 ] && opts+=(-o "APT::Sandbox::User=root")
  say "fetching sources: ${sources[*]}"
  apt-get "${opts[@]}" update >/dev/null || fail "apt-get update for the sources failed"
  (cd "$src" && apt-get "${opts[@]}" source --download-only "${sources[@]}" >/dev/null) ||
    fail "apt-get source failed (is deb.debian.org reachable?)"
  # The .dsc checksums were checked by apt against the signed index.
  local dsc
  for dsc in "$src"/*.dsc; do
    (cd "$src" && dpkg-source --no-check -x "$dsc" >/dev/null) || fail "could not unpack $dsc"
  done
}

srcdir() { # srcdir <package>: its unpacked folder
  local d
  d="$(find "$cache/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)"
  [ -n "$d" ] || fail "no source folder for $1"
  echo "$d"
}

cmake_dep() { # cmake_dep <package> [cmake args...]
  local pkg="$1"; shift
  local dir
  dir="$(srcdir "$pkg")"
  say "building $pkg"
  emcmake cmake -S "$dir" -B "$cache/build/$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$cache/build/$pkg.log" 2>&1 ||
    fail "configuring $pkg failed, see $cache/build/$pkg.log"
  cmake --build "$cache/build/$pkg" -j "$jobs" >> "$cache/build/$pkg.log" 2>&1 ||
    fail "building $pkg failed, see $cache/build/$pkg.log"
  cmake --install "$cache/build/$pkg" >> "$cache/build/$pkg.log" 2>&1 || fail "installing $pkg failed"
}

auto_dep() { # auto_dep <package> [configure args...]: an autotools library, static
  local pkg="$1"; shift
  local dir
  dir="$(srcdir "$pkg")"
  say "building $pkg"
  mkdir -p "$cache/build/$pkg"
  # Old config.sub files know no wasm32: emscripten passes for a 32-bit Linux.
  (cd "$cache/build/$pkg" && emconfigure "$dir/configure" --host=i686-pc-linux-gnu --prefix="$prefix" \
      --disable-shared --enable-static "$@" < /dev/null > "../$pkg.log" 2>&1 &&
    emmake make -j "$jobs" >> "../$pkg.log" 2>&1 &&
    emmake make install >> "../$pkg.log" 2>&1) || fail "building $pkg failed, see $cache/build/$pkg.log"
}

# The SDL add-ons install CMake configurations only; the game finds them by pkg-config.
write_pc() { # write_pc <name> <version> <library>
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for emscripten
Version: $2
Requires: sdl2
Libs: -L\${libdir} -l$3
Cflags: -I\${includedir}/SDL2
EOF
}

build_deps() {
  local stamp="$prefix/.recipe-$deps_recipe"
  [ -f "$stamp" ] && return 0
  local started=$SECONDS
  rm -rf "$prefix" "$cache/build"
  mkdir -p "$cache/build"
  fetch_sources

  cmake_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF

  # Music and longer effects are Ogg Vorbis; the platform also reads clip lengths with it.
  # libogg's CMake finds no 16-bit type under emscripten: it goes by its configure.
  auto_dep libogg
  cmake_dep libvorbis -DBUILD_TESTING=OFF

  cmake_dep freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

  # fribidi: autotools, and only the library is wanted.
  local fb
  fb="$(srcdir fribidi)"
  say "building fribidi"
  mkdir -p "$cache/build/fribidi"
  (cd "$cache/build/fribidi" && emconfigure "$fb/configure" --host=i686-pc-linux-gnu --prefix="$prefix" \
      --disable-shared --enable-static --disable-docs > ../fribidi.log 2>&1 &&
    emmake make -C lib -j "$jobs" >> ../fribidi.log 2>&1 &&
    emmake make -C lib install >> ../fribidi.log 2>&1 &&
    make install-pkgconfigDATA >> ../fribidi.log 2>&1) || fail "building fribidi failed, see $cache/build/fribidi.log"

  # Pictures through stb_image (PNG, JPEG) and miniz (saving PNG): no libpng, no zlib.
  cmake_dep libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF
  cmake_dep libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  # The game's sound is WAV and Ogg Vorbis.
  cmake_dep libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON
  write_pc SDL2_image 2.6.3 SDL2_image
  write_pc SDL2_ttf 2.20.1 SDL2_ttf
  write_pc SDL2_mixer 2.6.2 "SDL2_mixer -lvorbisfile -lvorbis -logg"
  # freetype's .pc names its dependencies; SDL2_ttf needs it on the link line.
  sed -i 's|^Libs: -L\${libdir} -lSDL2_ttf|Libs: -L${libdir} -lSDL2_ttf -lfreetype|' "$prefix/lib/pkgconfig/SDL2_ttf.pc"

  # The header-only libraries come from the Debian packages.
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/include/CLI "$prefix/include/"
  touch "$stamp"
  say "web libraries built in $((SECONDS - started)) s"
}

# --- the game ----------------------------------------------------------------------
build_game() {
  # The asset generator is a native program: it runs here, its output is preloaded.
  say "generating the assets (native)"
  (unset PKG_CONFIG_LIBDIR
    cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALUNE_TESTS=OFF -DTESSALUNE_BENCH=OFF \
      > "$out/host.log" 2>&1) || fail "configuring the native asset build failed, see $out/host.log"
  cmake --build "$out/host" --target tl_assets -j "$jobs" >> "$out/host.log" 2>&1 ||
    fail "generating the assets failed, see $out/host.log"

  say "building the game (emscripten)"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DTESSALUNE_WEB_PREFIX="$prefix" -DTESSALUNE_WEB_ASSETS="$out/host/assets" > "$out/web.log" 2>&1 ||
    fail "configuring the web build failed, see $out/web.log"
  cmake --build "$out" -j "$jobs" >> "$out/web.log" 2>&1 || {
    grep -E "error|Error" "$out/web.log" | head -n 20 >&2
    fail "building the web build failed, see $out/web.log"
  }
  say "built $out/site (index.html, tessalune.js, .wasm, .data)"
}

build_all() {
  mkdir -p "$out"
  emsetup
  build_deps
  build_game
}

case "$mode" in
  deps)
    emsetup
    build_deps
    ;;
  build)
    build_all
    ;;
  serve)
    lan=()
    if [ "${1:-}" = "--lan" ]; then lan=(--lan); shift; fi
    port="${1:-8021}"
    [[ "$port" =~ ^[0-9]+$ ]] || fail "serve: the port must be a number, not \"$port\""
    build_all
    exec python3 "$root/tools/web/serve.py" "$out/site" --port "$port" "${lan[@]}"
    ;;
  test)
    build_all
    exec "$root/tests/web/run.sh" "$out/site" "$cache"
    ;;
  measure)
    build_all
    exec "$root/tests/web/run.sh" "$out/site" "$cache" measure.mjs
    ;;
  *)
    echo "usage: scripts/web.sh deps|build|serve [--lan] [port]|test|measure" >&2
    exit 2
    ;;
esac
