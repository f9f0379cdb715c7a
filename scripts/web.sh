#!/usr/bin/env bash
# Builds the toy for the browser and serves it on http://127.0.0.1:8080/ (this machine only).
#
#   scripts/web.sh            installs what is missing, builds into build/web/, serves it until Ctrl+C
#   scripts/web.sh --build    installs what is missing and builds, without serving
#
# build/web/ holds the page (index.html, its manifest, icons and service worker, squish.js, squish.wasm, squish.data,
# and the brotli and gzip siblings of those that compress), copied from the web preset's build folder
# (build/emscripten), which the web-unit stage of scripts/test.sh builds too: one web build. The server
# (scripts/serve-web.js) sends a browser the compressed sibling it takes, with its Content-Encoding.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
case "${1:-}" in
  "") ;;
  --build) serve=0 ;;
  *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
esac
port=8080
out=build/web

# The native tools too: the glyph atlas the page draws its text from is baked natively first.
scripts/setup.sh build web
# npm ci again whenever the lock file has changed since node_modules/ was made (a package added since).
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --ignore-scripts --no-audit --no-fund
fi
scripts/bake-glyphs.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}" --target squish_site

rm -rf "$out"
mkdir -p "$out"
page=build/emscripten/app
cp "$page"/{index.html,manifest.webmanifest,service-worker.js,squish.js,squish.wasm,squish.data} "$page"/*.png "$out"/
cp "$page"/*.br "$page"/*.gz "$out"/
echo "web: the page is in $out/ ($(du -sh "$out" | cut -f1))"
((serve)) || exit 0
exec node scripts/serve-web.js "$out" "$port"
