#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, then plays or tests.
#   ./run.sh play   install what is missing, build, write stand-in data, start the game
#   ./run.sh test   install what is missing, build, run every test
#   ./run.sh build  install what is missing and build only
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-play}
build=${BUILD_DIR:-build}

packages=(build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libassimp-dev libgtk-3-dev libpng-dev libjpeg-dev zlib1g-dev
  xvfb xauth xdotool   # window tests: their own X server, real input
  libgl-dev libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 libx11-dev
  fonts-ipafont-gothic libgtest-dev libgmock-dev googletest libbenchmark-dev iproute2)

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

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKYRA_WERROR="${VELKYRA_WERROR:-OFF}"
cmake --build "$build" -j"$(nproc)"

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
    cd "$build"
    ctest --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  build)
    ;;
  *)
    echo "usage: $0 [play|test|build]" >&2
    exit 2
    ;;
esac
