#!/usr/bin/env bash
# Every C++ file of the tree as the repository's .clang-format writes it. To fix what this reports:
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
# The files are those git knows; a tree where they can't be listed fails the check rather than pass unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

list=$(mktemp)
trap 'rm -f "$list"' EXIT
git ls-files -z '*.cpp' '*.h' >"$list" ||
  { echo "check-format: can't list the tree's files (it needs git and the repository; scripts/setup.sh test)" >&2; exit 1; }
[[ -s $list ]] || { echo "check-format: git lists no C++ files here" >&2; exit 1; }
xargs -0 -a "$list" clang-format-14 --dry-run --Werror
