#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, then plays or tests.
#   ./run.sh play   install what is missing, build the game, its tools and
#                   replaynote, write stand-in data, start the game
#   ./run.sh test   install what is missing, build everything, run every test
#   ./run.sh build  install what is missing and build everything only
# JOBS=N sets the build's (and the tests') parallelism; by default the cores.
# With VELKYRA_SANITIZER_CHECKS=1 (CI sets it), test also builds the game with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-san, runs the whole suite there and every fuzz target for
# VELKYRA_FUZZ_SECONDS (default 60). With VELKYRA_FORMAT_CHECK=1 (CI sets it
# too), test first fails when a C++ file differs from clang-format's output.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-play}
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a whole number of 1 or more, not '$jobs'" >&2
  exit 2
fi

packages=(build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libassimp-dev libgtk-3-dev libpng-dev libjpeg-dev zlib1g-dev
  xvfb xauth xdotool   # window tests: their own X server, real input
  libgl-dev libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 libx11-dev
  fonts-ipafont-gothic libgtest-dev libgmock-dev googletest libbenchmark-dev iproute2)
sanitizer_checks=${VELKYRA_SANITIZER_CHECKS:-0}
if [ "$mode" = test ] && [ "$sanitizer_checks" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
format_check=${VELKYRA_FORMAT_CHECK:-0}
if [ "$mode" = test ] && [ "$format_check" = 1 ]; then
  packages+=(clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = test ] && [ "$format_check" = 1 ]; then
  tools/check_format.sh
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKYRA_WERROR="${VELKYRA_WERROR:-OFF}"
# Playing needs only the programs; tests and benchmarks take most of the build.
targets=()
[ "$mode" = play ] && targets=(--target programs)
cmake --build "$build" -j"$jobs" "${targets[@]}"

# The program folder is the folder of the executable: the packs live beside it.
bin="$build/bin"
if [ ! -f "$bin/gf/system.dat" ] || [ ! -f "$bin/se.dat" ] || [ ! -f "$bin/bgm.dat" ]; then
  echo "Writing the stand-in data set into $bin"
  "$bin/velkyra-packs" standin "$bin"
fi

case "$mode" in
  play)
    exec "$bin/velkyra"
    ;;
  test)
    (cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600)
    if [ "$sanitizer_checks" = 1 ]; then
      san=${SANITIZER_BUILD_DIR:-build-san}
      CC=clang CXX=clang++ cmake -S . -B "$san" -DCMAKE_BUILD_TYPE=Release -DVELKYRA_SANITIZE=ON -DVELKYRA_FUZZ=ON -DVELKYRA_BENCH=OFF
      cmake --build "$san" -j"$jobs"
      # The system's libraries (Mesa, SDL) are not ours to leak-check: SDL
      # keeps a little per-thread memory for each of the writer's threads. The
      # two-process network tests run by the wall clock, one at a time: they
      # stay with the plain build (their code runs here in the in-process
      # network tests and the fuzz targets).
      [ -f "$san/bin/gf/system.dat" ] || ASAN_OPTIONS=detect_leaks=0 "$san/bin/velkyra-packs" standin "$san/bin" >/dev/null
      (cd "$san" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$jobs" --timeout 900 -LE wallclock)
      tests/fuzz/run.sh "$san" "${VELKYRA_FUZZ_SECONDS:-60}"
    fi
    ;;
  build)
    ;;
  *)
    echo "usage: $0 [play|test|build]" >&2
    exit 2
    ;;
esac
