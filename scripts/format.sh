#!/usr/bin/env bash
# Applies .clang-format to the C++ files under the folders given, in place:
#   scripts/format.sh engine tools
# With --check, changes nothing and lists the files that are not formatted
# (exit 1 when there is one).
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: scripts/format.sh [--check] <folder>..." >&2
  exit 2
fi

FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$FORMAT" >/dev/null; then
  echo "format: $FORMAT not found (Debian: apt-get install clang-format)" >&2
  exit 2
fi

status=0
for folder in "$@"; do
  if [ ! -d "$folder" ]; then
    echo "format: no folder $folder" >&2
    exit 2
  fi
  while IFS= read -r -d '' file; do
    if [ $check -eq 1 ]; then
      if ! "$FORMAT" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file"
        status=1
      fi
    else
      "$FORMAT" --style=file -i "$file"
    fi
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)
done
exit $status
