#!/usr/bin/env bash
# Runs every fuzz target of a VELKYRA_FUZZ build for a bounded time, side by
# side, each on a scratch copy of its seeds (the repository's stay as they
# are). Exit status 1 when any target found a crash; what it found is kept
# in the scratch folder, whose name is printed.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:?usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
scratch=$(mktemp -d /tmp/velkyra-fuzz-run-XXXXXX)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=32}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

pids=()
names=()
for target in "$build"/bin/fuzz_*; do
  name=$(basename "$target")
  seeds=tests/fuzz/corpus/${name#fuzz_}
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/found"
  [ -d "$seeds" ] && cp "$seeds"/* "$scratch/$name/corpus/"
  # Absolute paths: the targets start in a folder of their own.
  (cd "$scratch/$name" && exec "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$scratch/$name/found/" -print_final_stats=1 "$scratch/$name/corpus" >log.txt 2>&1) &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name/log.txt" | grep -o '[0-9]*$' || true)
    echo "fuzz: $name passed, ${runs:-?} inputs in ${seconds} s"
  else
    failed=1
    echo "fuzz: $name FAILED, see $scratch/$name/log.txt and found/"
    tail -40 "$scratch/$name/log.txt"
  fi
done
if [ "$failed" = 0 ]; then
  rm -rf "$scratch"
  echo "fuzz: all ${#names[@]} targets passed"
else
  exit 1
fi
