#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing, and nothing else.
#
#   scripts/setup.sh [GROUP...]     groups: build (the default), test, package, web, clip
#
# The package lists are refreshed only when a needed package can't be found or a download fails:
# a refresh is what lets the -dev packages pull newer runtime libraries, upgrading system packages
# the project never asked for. apt's own output goes to a log; the terminal gets one line a step.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A groups=(
  [build]="cmake ninja-build g++ ccache mold pkg-config libsdl2-dev libsqlite3-dev nlohmann-json3-dev libfreetype-dev zlib1g-dev
           libfontconfig-dev libepoxy-dev libstb-dev libegl-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core"
  # git lists the files the format and include checks read.
  [test]="clang libclang-rt-14-dev clang-format libgtest-dev libbenchmark-dev
          desktop-file-utils appstream git"
  [package]="dpkg-dev file lintian bash-completion"
  # With what the native font baker needs, which the web build runs first (scripts/bake-glyphs.sh), and a virtual
  # X screen for the native drawn frame the page's frame time is set against; brotli and gzip write the page's
  # compressed siblings.
  [web]="emscripten nodejs npm chromium cmake ninja-build g++ libfreetype-dev zlib1g-dev nlohmann-json3-dev
         fonts-dejavu-core xvfb xauth brotli gzip firefox-esr"
  [clip]="ffmpeg"
)

requested=("$@")
((${#requested[@]})) || requested=(build)
wanted=()
for group in "${requested[@]}"; do
  [[ -n "${groups[$group]+set}" ]] || { echo "setup: unknown group '$group' (known: ${!groups[*]})" >&2; exit 2; }
  read -r -d '' -a members <<<"${groups[$group]}" || true
  wanted+=("${members[@]}")
done

# Node.js may come from outside Debian's archive, with npm inside it; a working command is enough.
declare -A commands=([nodejs]=node [npm]=npm)

missing=()
for package in "${wanted[@]}"; do
  [[ -n "${commands[$package]+set}" ]] && command -v "${commands[$package]}" >/dev/null && continue
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#wanted[@]} packages for ${requested[*]} are installed; nothing to do."
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
log=${SQUISH_SETUP_LOG:-${TMPDIR:-/tmp}/squish-setup.log}
: >"$log"
export DEBIAN_FRONTEND=noninteractive
apt_quiet() { "${as_root[@]}" apt-get -o Dpkg::Use-Pty=0 "$@" >>"$log" 2>&1; }

# Says which installed packages an install would upgrade: only those a -dev package needs a newer
# version of, since the lists were not refreshed on the way here.
report_upgrades() {
  local upgrades
  upgrades=$("${as_root[@]}" apt-get -s install --no-install-recommends "${missing[@]}" 2>/dev/null |
    sed -n 's/^Inst \([^ ]*\) \[.*/\1/p' | tr '\n' ' ')
  [[ -z "$upgrades" ]] || echo "setup: the new packages need newer versions of: $upgrades"
}

install_missing() {
  report_upgrades
  apt_quiet install -y --no-install-recommends "${missing[@]}"
}

echo "setup: installing ${missing[*]} (apt's output: $log)"
if ! install_missing; then
  echo "setup: a package was not found or a download failed; refreshing the package lists"
  apt_quiet update || { echo "setup: refreshing the package lists failed; see $log" >&2; exit 1; }
  install_missing || { echo "setup: installing failed; see $log" >&2; exit 1; }
fi
echo "setup: installed ${#missing[@]} packages."
