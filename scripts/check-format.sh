#!/usr/bin/env bash
# Every C++ file of the tree as the repository's .clang-format writes it. To fix what this reports:
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
