#!/usr/bin/env bash
# Sets up, builds and runs the toy. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target squish

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  echo "play: no display found; running headless for 10 seconds of game time instead."
  echo "play: to drive a headless run yourself: build/release/app/squish --headless --seconds 10 --script FILE --dump-state state.json"
  state=$(mktemp)
  trap 'rm -f "$state"' EXIT
  build/release/app/squish --headless --seconds 10 --dump-state "$state"
  echo "play: what the screen showed at the end:"
  cat "$state"
  exit 0
fi
exec build/release/app/squish "$@"
