#!/usr/bin/env bash
# Replay verification through the program itself: velkyra-replay FILE (null
# video and audio, no shots) N times per build folder, the builds taking turns
# so that a busy machine slows each alike; prints each build's median wall
# time from exec to exit, the battle time it verified per second of it (60
# frames a battle second) and the first build's median over its own, and
# fails when the builds print different results.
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
bins=("$@")
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A times outs
for ((i = 0; i < n; ++i)); do
  for bin in "${bins[@]}"; do
    start=$(date +%s%N)
    out=$(VELKYRA_VIDEO=null VELKYRA_AUDIO=null SDL_AUDIODRIVER=dummy "$bin/velkyra-replay" "$replay")
    end=$(date +%s%N)
    times[$bin]+="$(((end - start) / 1000)) "
    outs[$bin]=$out
  done
done
first=
status=0
for bin in "${bins[@]}"; do
  out=${outs[$bin]}
  frames=$(awk '{for (i = 1; i < NF; ++i) if ($i == "frames") print $(i + 1)}' <<<"$out")
  ms=$(tr ' ' '\n' <<<"${times[$bin]}" | grep . | median | awk '{print $1 / 1000}')
  [ -n "$first" ] || first=$ms
  printf '%s: %s; median %.1f ms of %d, %.0fx real time, first build / this %.2f\n' "$bin" "$out" "$ms" "$n" \
    "$(awk -v f="$frames" -v ms="$ms" 'BEGIN {print f / 60 / (ms / 1000)}')" \
    "$(awk -v a="$first" -v b="$ms" 'BEGIN {print a / b}')"
  if [ "$out" != "${outs[${bins[0]}]}" ]; then
    echo "$bin: the result differs from ${bins[0]}'s" >&2
    status=1
  fi
done
exit $status
