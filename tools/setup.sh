#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that one use of this tree needs and the
# machine lacks (Debian 13 or 12):
#   setup.sh run      what building and running the viewer needs
#   setup.sh package  that, and what building its Debian package needs
#   setup.sh windows  what building the Windows packages needs
#   setup.sh test     all of that, and what the tests and checks need
#   setup.sh remove   takes away everything set-up installed
# They come in through a small local package made here, mapview-USE-deps,
# whose dependencies they are, so apt marks them as automatic; and
# tools/apt_as_root.sh keeps a record of them, so that `remove` takes away
# what set-up added and keeps what the machine had before. Only apt runs as
# root: directly for root, through sudo for anyone else. Everything here
# but apt runs as the caller.
set -euo pipefail
use=${1:-}

RUN_PACKAGES=(cmake make g++ libx11-dev libxft-dev fonts-dejavu-core)
# CPack finds the program's libraries with file and dpkg-shlibdeps.
PACKAGE_PACKAGES=(file dpkg-dev)
# mingw-w64's posix flavour, whose C++ library has threads; NSIS for the
# installer.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix nsis)
TEST_PACKAGES=(
  # The Windows build's tests: GoogleTest's sources, and Wine to run them.
  googletest wine
  libxtst-dev libxdamage-dev libgtest-dev libbenchmark-dev libstb-dev xvfb openbox weston xwayland
  clang clang-tidy libclang-rt-dev
  lintian desktop-file-utils appstream
)

case "$use" in
  run) wanted=("${RUN_PACKAGES[@]}"); purpose="building and running the viewer" ;;
  package) wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"); purpose="building its Debian package" ;;
  windows) wanted=("${WINDOWS_PACKAGES[@]}"); purpose="building the Windows packages" ;;
  test)
    wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    purpose="building and running every test"
    ;;
  remove) wanted=(); purpose="removing what set-up installed" ;;
  *) echo "usage: $0 run|package|windows|test|remove" >&2; exit 2 ;;
esac
metapackage="mapview-$use-deps"

# Whole outputs are matched, not piped to grep -q, which could end the
# writer early and fail the pipe.
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }

here=$(cd "$(dirname "$0")" && pwd)
# Runs apt's part as root: directly for root, else through sudo, which asks
# for the password once.
as_root() {
  local what=$1
  shift
  if [ "$(id -u)" = 0 ]; then
    "$@"
    return
  fi
  # A user whom sudo lets in without a password is never asked for one
  # (sudo -v would ask where any rule for the user wants one).
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo -n "$@"
    return
  fi
  if ! command -v sudo >/dev/null || ! sudo -p "[sudo] password for %u, to $what: " -v; then
    echo "setup: $purpose needs root for apt, and sudo did not give it to $(id -un); as root, run:" >&2
    echo "  bash $here/setup.sh $use" >&2
    exit 1
  fi
  sudo "$@"
}

if [ "$use" = remove ]; then
  as_root "remove packages" bash "$here/apt_as_root.sh" remove
  exit 0
fi

missing=()
for dependency in "${wanted[@]}"; do
  installed "$dependency" || missing+=("$dependency")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The package is made in a folder of its own that apt's own user can read.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
mkdir -p "$folder/root/DEBIAN"
depends=$(IFS=,; echo "${wanted[*]}" | sed 's/,/, /g')
cat >"$folder/root/DEBIAN/control" <<EOF
Package: $metapackage
Version: 1.$(echo "$depends" | cksum | cut -d' ' -f1)
Architecture: all
Maintainer: mapview developers <mapview@localhost>
Section: metapackages
Priority: optional
Depends: $depends
Description: what $purpose from mapview's source tree needs
 Made and installed by mapview's tools/setup.sh; "tools/setup.sh remove"
 removes it and what it brought in.
EOF
dpkg-deb --root-owner-group --build "$folder/root" "$folder/$metapackage.deb" >/dev/null
chmod 644 "$folder/$metapackage.deb"

# apt's part writes a status line per file fetched and per package step;
# one line per whole percent is printed as it comes (read by the shell
# itself: mawk would hold its input from a pipe in blocks).
show_progress() {
  local kind _ percent text step last=""
  while IFS=: read -r kind _ percent text; do
    case "$kind" in
      dlstatus) step=download ;;
      pmstatus) step=install ;;
      *) continue ;;
    esac
    percent=${percent%%.*}
    if [ "$step $percent" != "$last" ]; then
      printf 'setup: %s %3d%%  %s\n' "$step" "$percent" "$text"
      last="$step $percent"
    fi
  done
}

echo "setup: $purpose needs ${missing[*]}; installing them through $metapackage"
[ "$(id -u)" = 0 ] || echo "setup: apt needs root, so sudo asks for your password"
as_root "install packages" bash "$here/apt_as_root.sh" install "$folder/$metapackage.deb" | show_progress
echo "setup: done; \`bash tools/setup.sh remove\` takes away what set-up installed"
