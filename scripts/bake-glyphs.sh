#!/usr/bin/env bash
# Bakes the glyph atlas for the web build, which can't run a wasm font baker at build time: configures and builds
# just the native baker (tools/fontbake) in build/fontbake, which bakes into build/fontbake/glyph-atlas, the
# folder the `web` preset's SQUISH_GLYPH_ATLAS_DIR names. Rebakes only when the font or a localization changed.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S tools/fontbake -B build/fontbake -G Ninja >/dev/null
cmake --build build/fontbake -j "${JOBS:-$(nproc)}"
