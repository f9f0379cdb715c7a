#!/usr/bin/env bash
# Checks what a build installs: a tree at a fresh prefix that runs from any working directory, a desktop
# entry and an AppStream metainfo file that validate, the icon and the man page, and a .deb whose
# dependencies name the libraries the program links and the drivers and font it loads at run time.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: check-install.sh BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
for size in 16 24 32 48 64 128 256; do
  ls "$prefix/share/icons/hicolor/${size}x${size}/apps/"*.png >/dev/null
done
gzip -t "$prefix/share/man/man6/squish.6.gz"

(cd / && "$prefix/bin/squish" --headless --frames 2 --data-dir "$work/data" --dump-state "$work/state.json" 2>/dev/null)
grep -q '"scene": "Main"' "$work/state.json" || { echo "check-install: the installed program did not reach the main scene" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
deb=$(ls "$work"/package/squish_*_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libsqlite3 libfreetype6 libfontconfig1 libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core; do
  [[ "$depends" == *"$needed"* ]] || { echo "check-install: $(basename "$deb") does not depend on $needed" >&2; exit 1; }
done
echo "check-install: the install tree runs and validates; $(basename "$deb") names its dependencies"
