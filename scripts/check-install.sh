#!/usr/bin/env bash
# Checks what a build installs: a tree at a fresh prefix that runs from any working directory, a desktop
# entry and an AppStream metainfo file that validate, the icon, the man page, a bash completion that completes,
# and a changelog whose newest entry is the release the metainfo names; then a .deb that lintian passes
# (errors, warnings and hardening notes), whose fields name the libraries the program links and what it loads
# at run time, and whose unpacked tree runs.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: check-install.sh BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# Runs an installed program once, from / so that nothing is found through the working directory.
reaches_main_scene() {
  local program=$1 data=$work/data-$2
  (cd / && "$program" --headless --frames 2 --data-dir "$data" --dump-state "$data.json" 2>/dev/null)
  grep -q '"scene": "Main"' "$data.json" || fail "$program did not reach the main scene"
}

# The candidates the installed completion offers at the end of a command line, one a line; the line's words
# are split as bash splits them, with '=' a word of its own.
completions() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    function=$(complete -p squish | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    "$function" squish "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/squish" "$1"
}

check_completion() {
  [[ $(completions "squish --fix") == --fixed-step ]] || fail "the completion does not complete --fix to --fixed-step"
  [[ $(completions "squish --analytics-sdk-status un") == unavailable ]] ||
    fail "the completion does not offer --analytics-sdk-status's values"
  [[ $(completions "squish --analytics-sdk-status=av") == available ]] ||
    fail "the completion does not offer a value after '='"
  [[ $(completions "squish --data-dir $work/data-pre") == "$work/data-prefix" ]] ||
    fail "the completion does not complete --data-dir's folder"
}

# The changelog's newest entry is the release: the package's version and the metainfo's release.
check_release() {
  local deb=$1 changelog=$work/changelog metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
  gzip -dc "$prefix/share/doc/squish/changelog.gz" >"$changelog"
  local version date
  version=$(dpkg-parsechangelog -l "$changelog" -S Version)
  date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
  [[ $version == "$(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the changelog's newest entry is $version, the package $(dpkg-deb -f "$deb" Version): add an entry"
  grep -q "<release version=\"$version\" date=\"$date\">" "${metainfo[0]}" ||
    fail "the metainfo names no release $version of $date, as the changelog's newest entry does"
}

check_package_fields() {
  local deb=$1 depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libsdl2 libsqlite3 libfreetype6 libfontconfig1 libgl1 libegl1 fonts-dejavu-core; do
    [[ "$depends" == *"$needed"* ]] || fail "$(basename "$deb") does not depend on $needed"
  done
  [[ $(dpkg-deb -f "$deb" Recommends) == *xdg-utils* ]] || fail "$(basename "$deb") does not recommend xdg-utils"
  [[ -n $(dpkg-deb -f "$deb" Homepage) ]] || fail "$(basename "$deb") has no Homepage"
}

# Errors and warnings fail, and so do the notes (info level) that a hardening flag is missing.
check_lintian() {
  local deb=$1 report
  report=$(lintian --display-info --fail-on error,warning "$deb" 2>/dev/null) || {
    echo "$report" >&2
    fail "lintian finds errors or warnings in $(basename "$deb")"
  }
  if grep -q 'hardening-no-' <<<"$report"; then
    echo "$report" >&2
    fail "$(basename "$deb") was built without a hardening flag"
  fi
}

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
for size in 16 24 32 48 64 128 256; do
  ls "$prefix/share/icons/hicolor/${size}x${size}/apps/"*.png >/dev/null
done
gzip -t "$prefix/share/man/man6/squish.6.gz"
reaches_main_scene "$prefix/games/squish" prefix
check_completion

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
deb=$(ls "$work"/package/squish_*_*.deb)
check_release "$deb"
check_package_fields "$deb"
check_lintian "$deb"
dpkg-deb -x "$deb" "$work/unpacked"
reaches_main_scene "$work/unpacked/usr/games/squish" unpacked
echo "check-install: the install tree runs and validates; $(basename "$deb") passes lintian, names its dependencies and runs"
