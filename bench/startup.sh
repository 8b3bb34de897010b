#!/usr/bin/env bash
# Start-up time of the real program: runs velkyra to its first frame
# (VELKYRA_FRAMES=1, audio null so the exit does not wait for the sound
# thread's loads) N times with null video and through OpenGL offscreen, and
# prints the median wall time from exec to exit, an upper bound of the time to
# the first presented frame.
#   bench/startup.sh [-n N] BIN_FOLDER...   (default: build/bin)
# Each folder's program runs on a copy of that folder's packs in a scratch home.
set -euo pipefail
n=11
if [ "${1:-}" = -n ]; then
  n=$2
  shift 2
fi
[ $# -gt 0 ] || set -- build/bin
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for bin in "$@"; do
  home=$(mktemp -d)
  cp -r "$bin/gf" "$bin/se.dat" "$bin/bgm.dat" "$home/"
  for mode in null gl; do
    times=()
    for ((i = 0; i < n; ++i)); do
      if [ $mode = null ]; then video=(VELKYRA_VIDEO=null); else video=(SDL_VIDEODRIVER=offscreen); fi
      start=$(date +%s%N)
      env "${video[@]}" VELKYRA_HOME="$home" VELKYRA_AUDIO=null SDL_AUDIODRIVER=dummy VELKYRA_FRAMES=1 \
        "$bin/velkyra" >/dev/null 2>&1
      end=$(date +%s%N)
      times+=($(((end - start) / 1000)))
    done
    printf '%s %s median %.1f ms of %d\n' "$bin" "$mode" "$(printf '%s\n' "${times[@]}" | median | awk '{print $1 / 1000}')" "$n"
  done
  rm -rf "$home"
done
