#!/usr/bin/env bash
# Explores with the libFuzzer harnesses of fuzz/ for a while, outside any test verdict (see fuzz/README.md).
#
#   scripts/fuzz-explore.sh SECONDS [NAME...]
#
# Each harness (all when none is named) runs for SECONDS from a random seed. The inputs it finds are kept in
# build/fuzz/explore/NAME, so the next exploration goes on from there; crashes, leaks, sanitizer reports and
# inputs slower than ten seconds land in build/fuzz/findings/. Exits non-zero when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz-explore.sh SECONDS [NAME...]}
shift
jobs=${JOBS:-$(nproc)}
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

cmake --preset asan >/dev/null
cmake --build --preset fuzz -j "$jobs"

names=("$@")
if ((${#names[@]} == 0)); then
  for corpus in fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi

mkdir -p build/fuzz/findings
found=()
for name in "${names[@]}"; do
  kept=build/fuzz/explore/$name
  mkdir -p "$kept"
  echo "fuzz-explore: $name for ${seconds}s"
  build/asan/fuzz/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "$kept" "fuzz/corpus/$name" || found+=("$name")
done

if ((${#found[@]} > 0)); then
  echo "fuzz-explore: findings in ${found[*]}; inputs under build/fuzz/findings/" >&2
  exit 1
fi
echo "fuzz-explore: nothing found in ${#names[@]} fuzzers"
