#!/usr/bin/env bash
# The include rules the build cannot see, because the libraries' headers sit in the system's include folder:
# SDL, OpenGL, FreeType and emscripten only in engine/backend, SQLite only in engine/storage, and no
# relative includes that would step around the layers' include roots; and, inside the game, which subsystem may
# include which. (Which layer may include which is kept by the build: each layer compiles against an include
# root holding only what it may see.) The files are
# those git knows; a search that can't run fails the check rather than pass unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
[[ -n $(git ls-files -- engine game app 2>/dev/null) ]] ||
  { echo "check-includes: can't list the tree's files (it needs git and the repository; scripts/setup.sh test)" >&2; exit 1; }
# refuse PATTERN WHAT PATHSPEC...: every #include in the files PATHSPEC names matching PATTERN is a fault. git grep
# exits 1 for no match, and above that when it could not search.
refuse() {
  local pattern=$1 what=$2 found searched=0
  shift 2
  found=$(git grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" -- "$@") || searched=$?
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

refuse 'SDL|epoxy/|GL/|GLES|EGL/|ft2build|freetype/|fontconfig/|emscripten' \
  'SDL, OpenGL, FreeType, fontconfig and emscripten are included only in engine/backend' engine game app ':!engine/backend'
refuse 'sqlite3' 'SQLite is included only in engine/storage' engine game app ':!engine/storage'
refuse '\.\./|\./' 'includes name files from the source root (engine/..., game/..., app/...), never relative paths' \
  engine game app

# game/'s subsystems from the bottom up: each includes only those before it, so no two of them reach each other,
# directly or through a third. The build can't see this (the game is one target); a new folder takes its place here.
game_layers=(core catalogue settings slime progress store services flow unplaced)
for folder in $(git ls-files game | sed -n 's#^game/\([^/]*\)/.*#\1#p' | sort -u); do
  [[ " ${game_layers[*]} " == *" $folder "* ]] ||
    { echo "game/$folder has no place among game/'s layers (game_layers in $0)" >&2; status=1; }
done
for ((i = 0; i < ${#game_layers[@]} - 1; i++)); do
  above=$(IFS='|'; echo "${game_layers[*]:i+1}")
  below=${game_layers[*]:0:i}
  refuse "game/($above)/" "game/${game_layers[i]} includes only the game folders below it (${below:-none})" \
    "game/${game_layers[i]}"
done

exit $status
