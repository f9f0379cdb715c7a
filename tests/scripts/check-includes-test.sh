#!/usr/bin/env bash
# scripts/check-includes.sh on a small tree of its own: game folders that include only those below them pass, and an
# include the other way (a cycle in the making) or a folder missing from the layers' list fails, naming the file.
set -euo pipefail
checker=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p scripts game/core game/flow
cp "$checker" scripts/
git init -q .
put() { printf '%s\n' "${@:2}" >"$1"; git add "$1"; }
put game/core/Low.h '#pragma once'
put game/flow/High.h '#pragma once' '#include "game/core/Low.h"'

expect() {
  local want=$1 needle=$2 out status=0
  out=$(scripts/check-includes.sh 2>&1) || status=$?
  if ((status != want)) || [[ $out != *"$needle"* ]]; then
    echo "check-includes: expected exit $want and '$needle', got exit $status:" >&2
    echo "$out" >&2
    exit 1
  fi
}

expect 0 ''
put game/core/Low.h '#pragma once' '#include "game/flow/High.h"'
expect 1 'game/core/Low.h:2:#include "game/flow/High.h"'
put game/core/Low.h '#pragma once'
mkdir game/newfolder
put game/newfolder/New.h '#pragma once'
expect 1 "game/newfolder has no place among game/'s layers"
