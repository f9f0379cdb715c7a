#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ in the asan build (the fuzz build preset) and runs them (see
# fuzz/README.md).
#
#   scripts/fuzz.sh [NAME...]   the test script's fuzz stage: each harness replays its seed corpus
#                               (fuzz/corpus/NAME), then runs a fixed number of inputs (fuzz/runs.txt) from a
#                               fixed seed, so every run tries the same inputs; fails on any crash, leak or
#                               sanitizer report, whose input is kept under build/fuzz/findings/
#
# Longer exploration, outside any verdict, is scripts/fuzz-explore.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

default_runs=20000
seed=${FUZZ_SEED:-1}
jobs=${JOBS:-$(nproc)}
# The preference store harness writes a database per input; a memory-backed folder keeps that quick.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

cmake --preset asan >/dev/null
cmake --build --preset fuzz -j "$jobs"

runs_for() {
  local runs
  runs=$(awk -v name="$1" '$1 == name { print $2 }' fuzz/runs.txt)
  echo "${runs:-$default_runs}"
}

names=("$@")
if ((${#names[@]} == 0)); then
  for corpus in fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi

mkdir -p build/fuzz/findings build/fuzz/logs
# One harness: its corpus, then its inputs. Its output goes to its log and its exit status beside it.
fuzz_one() {
  local name=$1 scratch=build/fuzz/scratch/$1 status=0
  # New inputs go to a scratch folder, never into the corpus in the repository.
  rm -rf "$scratch"
  mkdir -p "$scratch"
  build/asan/fuzz/"fuzz_$name" -runs="$(runs_for "$name")" -seed="$seed" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "$scratch" "fuzz/corpus/$name" >"build/fuzz/logs/$name.log" 2>&1 ||
    status=$?
  echo "$status" >"build/fuzz/logs/$name.status"
}

# The harnesses run side by side, as many at once as there are jobs: each is one process on its own inputs, so
# the order they run in changes nothing they try.
for name in "${names[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  fuzz_one "$name" &
done
wait

failed=()
total=0
for name in "${names[@]}"; do
  runs=$(runs_for "$name")
  echo "fuzz: $name, corpus then $runs inputs from seed $seed"
  cat "build/fuzz/logs/$name.log"
  if [[ $(<"build/fuzz/logs/$name.status") == 0 ]]; then
    total=$((total + runs))
  else
    failed+=("$name")
  fi
done

summary="${#names[@]} fuzzers, $total inputs, ${#failed[@]} failed"
[[ -n "${STAGE_COUNTS:-}" ]] && echo "$summary" >"$STAGE_COUNTS"
if ((${#failed[@]} > 0)); then
  echo "fuzz: findings in ${failed[*]}; inputs under build/fuzz/findings/" >&2
  exit 1
fi
echo "fuzz: $summary"
