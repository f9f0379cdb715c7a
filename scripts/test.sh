#!/usr/bin/env bash
# Sets up, builds and runs every test: the warnings-as-errors build, then the suite again under
# AddressSanitizer with UndefinedBehaviorSanitizer, and the threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build test package
jobs=$(nproc)

run_suite() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" "$@"
}

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
run_suite ci
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite asan
TSAN_OPTIONS=halt_on_error=1 run_suite tsan -L '^(scene|services)$'
