#!/usr/bin/env bash
# Sets up, checks the formatting and the includes the build can't see, builds and runs every test in stages:
# the warnings-as-errors build and what it installs, then the suite again under AddressSanitizer with
# UndefinedBehaviorSanitizer and under ThreadSanitizer, the fuzzers for a fixed number of inputs
# (scripts/fuzz.sh), and the web build: its unit suites under node, its page in headless Chromium and a few
# end-to-end runs in Firefox. Every stage runs even when an earlier one failed, so one red stage never hides the
# others; the summary at the end has one line per stage and the script exits non-zero if any stage failed.
#
# Adding a stage is one line at the bottom: `stage NAME COMMAND [ARGS...]`. The command runs with
# `set -e` in a subshell, its output goes to the console and to build/test-logs/NAME.log, and it may
# write a short count ("12 tests, 0 failed") to the file named by $STAGE_COUNTS for the summary line.
# shellcheck disable=SC2317 # the helpers below run indirectly, through `stage`
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
log_dir=build/test-logs
summary=()
failed=0

stage() {
  local name=$1
  shift
  local log=$log_dir/$name.log
  export STAGE_COUNTS=$log_dir/$name.counts
  rm -f "$STAGE_COUNTS"
  echo "=== stage $name: $*"
  local started=$SECONDS
  # Not run as an `if` condition: bash ignores `set -e` inside those, and the stage would go on past
  # its first failing step.
  (
    set -euo pipefail
    "$@"
  ) 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local seconds=$((SECONDS - started))
  local counts=""
  [[ -s "$STAGE_COUNTS" ]] && counts=$(<"$STAGE_COUNTS")
  local verdict=passed
  if ((status != 0)); then
    verdict=failed
    failed=1
  fi
  summary+=("$(printf '%-8s %-6s %-34s %5ss' "$name" "$verdict" "$counts" "$seconds")")
  echo "=== stage $name $verdict after ${seconds}s"
}

# Writes ctest's pass/fail counts from a log to the summary counts.
report_ctest_counts() {
  local line
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1) || return 0
  [[ "$line" =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]] &&
    echo "${BASH_REMATCH[2]} tests, ${BASH_REMATCH[1]} failed" >"$STAGE_COUNTS"
}

# Runs a command with VAR=value assignments exported; the stage's subshell keeps them from leaking.
with_env() {
  while [[ "$1" == *=* ]]; do
    export "${1?}"
    shift
  done
  "$@"
}

# Configures, builds and runs one preset's suite; extra arguments go to ctest.
suite() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  local ctest_log=$log_dir/$preset.ctest.log
  local status=0
  ctest --preset "$preset" -j "$jobs" "$@" | tee "$ctest_log" || status=$?
  report_ctest_counts "$ctest_log"
  return "$status"
}

# The engine's and the game's suites built with emscripten and run under node, which keeps the code within
# what the web toolchain's standard library offers. The SQLite the build compiles comes from an npm package.
# Left out under node: the store tests that need fork, the two that start the desktop's URL opener, and the
# tests that are about another thread itself (the mixer rendering off the main thread, the stoppable worker,
# the main-thread queue taking work from other threads, normals computed on several threads at once), which
# can't exist in the one-threaded web build. The analytics check and its controller run their tests on the
# serial path there (a main-thread timer), and the queue's timer tests stand for its thread tests.
web_unit_skipped='^(Preferences\.AKilledWriter|UserSlimeKeeper\.AKilledSave|ApplicationTest\.(DesktopHandsWebAddresses|MissingOpenerIsLogged)'
web_unit_skipped+='|AudioMixer\.RendersOnAnotherThread|StoppableWorker\.'
web_unit_skipped+='|MainThreadQueue\.(WorkPostedFromOtherThreads|WaitingForPendingWorkSeesItsResultPosted)'
web_unit_skipped+='|Mesh\.NormalsInDisjointRangesRunAtOnceOnSeveralThreads)'
web_unit() {
  [[ -f node_modules/better-sqlite3/deps/sqlite3/sqlite3.c ]] || npm ci --ignore-scripts --no-audit --no-fund
  # The glyph atlas the web build's text is drawn from, baked natively first (the preset points at it).
  scripts/bake-glyphs.sh
  suite web -E "$web_unit_skipped"
}

# The page's platform pieces in headless Chromium: the canvas following the layout and the pixel ratio, and a
# lost WebGL context drawn in again. scripts/web.sh builds the page in the web-unit stage's build folder.
web_page() {
  scripts/web.sh --build
  local out=$log_dir/web-page.out status=0
  node tests/web/platform.js --site build/web | tee "$out" || status=$?
  tail -n 1 "$out" >"$STAGE_COUNTS"
  return "$status"
}

# The native suite, whose end-to-end tests also write each install's runs to a folder (SQUISH_RUN_EXPORT) for
# the browser to replay.
run_cases=$PWD/build/web-e2e-cases
ci_suite() {
  rm -rf "$run_cases"
  SQUISH_RUN_EXPORT=$run_cases suite ci
}

# The browser end-to-end tests (tests/web/e2e.js): headless Chromium replays the native end-to-end tests' runs
# (the ci stage's, or this stage's own when there are none) in the page (the web-unit stage's build) as real
# touches and keys, comparing each run's state with the native one, and checks that a reload and a browser
# restart keep what was saved. The page's budgets are measured alone, by scripts/web-budgets.sh.
# The runs the browser stages replay: the ci stage's, or exported here when there are none.
e2e_cases() {
  [[ -d "$run_cases" ]] || SQUISH_RUN_EXPORT=$run_cases ctest --preset ci -L e2e -j "$jobs" --output-on-failure >&2
  echo "$run_cases"
}

web_e2e() {
  scripts/web.sh --build
  local cases
  cases=$(e2e_cases)
  node --test tests/web/
  node tests/web/e2e.js --site build/web --cases "$cases" --squish build/ci/app/squish --assets assets \
    --counts "$STAGE_COUNTS" --no-budgets
}

# A second browser (tests/web/firefox.js): Debian's Firefox ESR replays a few of the same runs, on a virtual X
# screen, where it draws WebGL (headless, it has none here).
web_firefox() {
  scripts/web.sh --build
  local cases
  cases=$(e2e_cases)
  xvfb-run -a node tests/web/firefox.js --site build/web --cases "$cases" --counts "$STAGE_COUNTS"
}

mkdir -p "$log_dir"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

stage setup scripts/setup.sh build test package web
stage format scripts/check-format.sh
stage includes scripts/check-includes.sh
stage ci ci_suite
stage install scripts/check-install.sh build/ci
# intercept_tls_get_addr=0: the sanitizer runtime (clang 14's, as GCC 12's) takes a dynamic TLS block that lands 16 bytes past a page for an old
# glibc's header and reads a range from the heap before it, which LeakSanitizer's tracer then crashes on at exit.
# The GL driver's LLVM keeps such a block on the heap, so runs that draw (screenshots, frame exports) flaked.
# tests/sanitizers/DynamicTlsProbe.cpp lands a block there every time and fails without the option.
stage asan with_env ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 suite asan
stage tsan suite tsan
stage fuzz scripts/fuzz.sh
stage web-unit web_unit
stage web-page web_page
stage web-e2e web_e2e
stage firefox web_firefox

echo
echo "test.sh summary (jobs: $jobs)"
printf '  %s\n' "${summary[@]}"
printf '  %-8s %-6s %-34s %5ss\n' total "" "" "$SECONDS"
exit "$failed"
