#!/usr/bin/env bash
# The include rules the build cannot see, because the libraries' headers sit in the system's include folder:
# SDL, OpenGL, FreeType and emscripten only in engine/backend, SQLite only in engine/storage, and no
# relative includes that would step around the layers' include roots. (Which layer may include which is
# kept by the build: each layer compiles against an include root holding only what it may see.) The files are
# those git knows; a search that can't run fails the check rather than pass unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
[[ -n $(git ls-files -- engine game app 2>/dev/null) ]] ||
  { echo "check-includes: can't list the tree's files (it needs git and the repository; scripts/setup.sh test)" >&2; exit 1; }
# refuse PATTERN ALLOWED_FOLDER WHAT: every #include in engine/, game/ or app/ matching PATTERN outside
# ALLOWED_FOLDER is a fault. git grep exits 1 for no match, and above that when it could not search.
refuse() {
  local pattern=$1 allowed=$2 what=$3 found searched=0
  found=$(git grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" -- engine game app \
    ${allowed:+":!$allowed"}) || searched=$?
  if ((searched > 1)); then
    echo "check-includes: can't search the tree's files (it needs git and the repository; scripts/setup.sh test)" >&2
    exit 1
  fi
  if [[ -n $found ]]; then
    echo "$what:" >&2
    echo "$found" >&2
    status=1
  fi
}

refuse 'SDL|epoxy/|GL/|GLES|EGL/|ft2build|freetype/|fontconfig/|emscripten' engine/backend \
  'SDL, OpenGL, FreeType, fontconfig and emscripten are included only in engine/backend'
refuse 'sqlite3' engine/storage 'SQLite is included only in engine/storage'
refuse '\.\./|\./' '' 'includes name files from the source root (engine/..., game/..., app/...), never relative paths'

exit $status
