#!/usr/bin/env bash
# One-step set-up on Debian 12: install what is missing, build, then play or test.
#   scripts/setup.sh play [game options...]   build (Release) and start the game
#   scripts/setup.sh test                     build and run every test, then again
#                                             under AddressSanitizer + UBSan, then
#                                             fuzz each reader for a minute
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-play}"
shift || true

packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libfribidi-dev fonts-dejavu-core fonts-wqy-microhei
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev zlib1g-dev
  clang libclang-rt-14-dev libtweeny-dev vorbis-tools webp
  libsqlite3-dev libpq-dev postgresql)

# shellcheck source=scripts/packages.sh
. scripts/packages.sh
install_missing "${packages[@]}"

jobs="$(nproc 2>/dev/null || echo 2)"

build() { # build <dir> [cmake args...]
  local dir="$1"; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$dir" -j "$jobs"
}

case "$mode" in
  play)
    build build
    exec ./build/tessalune "$@"
    ;;
  test)
    build build
    (cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
    build build-asan -DTESSALUNE_SANITIZE=ON -DTESSALUNE_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs" --timeout 900)
    scripts/fuzz.sh 60
    ;;
  *)
    echo "usage: scripts/setup.sh play|test [game options...]" >&2
    exit 2
    ;;
esac
