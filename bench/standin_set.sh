#!/usr/bin/env bash
# Wall time of writing the stand-in data set, two builds back to back.
#   bench/standin_set.sh OLD_BIN_DIR [NEW_BIN_DIR] [RUNS]
# Defaults: build/bin, 7 runs. Each run writes a fresh
# folder with one build then the other; prints each build's median, the
# ratio old/new, and whether both wrote the same bytes.
set -euo pipefail
old=${1:?usage: bench/standin_set.sh OLD_BIN_DIR [NEW_BIN_DIR] [RUNS]}
new=${2:-$(cd "$(dirname "$0")/.." && pwd)/build/bin}
runs=${3:-7}
work=$(mktemp -d /tmp/velkyra-standin-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

seconds() {  # wall seconds of velkyra-packs standin into a fresh folder $2
  rm -rf "$2"
  local t0 t1
  t0=$(date +%s.%N)
  "$1/velkyra-packs" standin "$2" >/dev/null 2>&1
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/old.txt"
: >"$work/new.txt"
for ((i = 0; i < runs; ++i)); do
  seconds "$old" "$work/old" >>"$work/old.txt"
  seconds "$new" "$work/new" >>"$work/new.txt"
done
o=$(median <"$work/old.txt")
n=$(median <"$work/new.txt")
printf 'old %s: median %.3f s over %d runs\n' "$old" "$o" "$runs"
printf 'new %s: median %.3f s over %d runs\n' "$new" "$n" "$runs"
awk -v o="$o" -v n="$n" 'BEGIN {printf "old/new: %.2f\n", o / n}'
if diff -r "$work/old" "$work/new" >/dev/null; then echo "same bytes: yes"; else echo "same bytes: NO"; exit 1; fi
