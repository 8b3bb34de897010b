#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it
# (.clang-format); lists the files and the first lines of each difference.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
status=0
while IFS= read -r -d '' file; do
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    echo "not formatted: $file" >&2
    "$format" --style=file "$file" | diff -u "$file" - | head -20 >&2 || true
    status=1
  fi
done < <(git ls-files -z '*.cpp' '*.h')
if [ "$status" -ne 0 ]; then
  echo "Format them with: $format -i FILE..." >&2
fi
exit "$status"
