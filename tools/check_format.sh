#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it
# (.clang-format); lists the files and the first lines of each difference.
set -euo pipefail
cd "$(dirname "$0")/.."
export CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
# One formatter a file, side by side: the tree has hundreds of them.
differing=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -n 8 -P "$(nproc)" sh -c 'for f; do "$CLANG_FORMAT" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' sh |
  sort)
[ -z "$differing" ] && exit 0
while IFS= read -r file; do
  echo "not formatted: $file" >&2
  "$CLANG_FORMAT" --style=file "$file" | diff -u "$file" - | head -20 >&2 || true
done <<< "$differing"
echo "Format them with: $CLANG_FORMAT -i FILE..." >&2
exit 1
