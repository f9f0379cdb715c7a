#!/usr/bin/env bash
# Measures the page's budgets in headless Chromium and prints them: the download (raw and compressed), the first
# frame against the native program's, the frame time at the phone's pixel ratio and at 1 with the render scale
# reached, and how often the sound ran dry with the CPU slowed. Figures for the record, never a verdict; run it
# on a quiet machine, alone. It builds the native program (the reference) and the page first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build test web
cmake --preset ci >/dev/null
cmake --build --preset ci --target squish
scripts/web.sh --build
exec node tests/web/e2e.js --budgets-only --site build/web --squish build/ci/app/squish --assets assets
