#!/usr/bin/env bash
# Replay verification through the program itself: velkyra-replay FILE (null
# video and audio, no shots) N times per build folder, back to back; prints
# the median wall time from exec to exit and the battle time it verified per
# second of it (60 frames a battle second).
#   bench/replay_program.sh [-n N] [-r REPLAY] BIN_FOLDER...   (default: build/bin)
# REPLAY defaults to the longest golden battle, a full timed one.
set -euo pipefail
cd "$(dirname "$0")/.."
n=11
replay=tests/data/golden/vscpu_tova_rosali_normal.rpl
while [ $# -gt 0 ]; do
  case "$1" in
    -n) n=$2; shift 2 ;;
    -r) replay=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- build/bin
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for bin in "$@"; do
  times=()
  out=
  for ((i = 0; i < n; ++i)); do
    start=$(date +%s%N)
    out=$(VELKYRA_VIDEO=null VELKYRA_AUDIO=null SDL_AUDIODRIVER=dummy "$bin/velkyra-replay" "$replay")
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  frames=$(awk '{for (i = 1; i < NF; ++i) if ($i == "frames") print $(i + 1)}' <<<"$out")
  ms=$(printf '%s\n' "${times[@]}" | median | awk '{print $1 / 1000}')
  printf '%s: %s; median %.1f ms of %d, %.0fx real time\n' "$bin" "$out" "$ms" "$n" \
    "$(awk -v f="$frames" -v ms="$ms" 'BEGIN {print f / 60 / (ms / 1000)}')"
done
