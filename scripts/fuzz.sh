#!/usr/bin/env bash
# Builds the fuzz preset and runs the libFuzzer harnesses of fuzz/ (see fuzz/README.md).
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

cmake --preset fuzz >/dev/null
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

mkdir -p build/fuzz/findings
failed=()
total=0
for name in "${names[@]}"; do
  runs=$(runs_for "$name")
  # New inputs go to a scratch folder, never into the corpus in the repository.
  scratch=build/fuzz/scratch/$name
  rm -rf "$scratch"
  mkdir -p "$scratch"
  echo "fuzz: $name, corpus then $runs inputs from seed $seed"
  if build/fuzz/fuzz/"fuzz_$name" -runs="$runs" -seed="$seed" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "$scratch" "fuzz/corpus/$name"; then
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
