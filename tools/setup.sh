#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that one use of this tree needs and the
# machine lacks (Debian 13 or 12):
#   setup.sh run      what building and running the viewer needs
#   setup.sh package  that, and what building its Debian package needs
#   setup.sh windows  what building the Windows packages needs
#   setup.sh test     all of that, and what the tests and checks need
#   setup.sh arm64    the arm64 architecture beside the machine's own, and
#                     what cross-building for it and running its tests
#                     under qemu need
#   setup.sh remove   takes away everything set-up installed
# They come in through a small local package made here, mapview-USE-deps,
# whose dependencies they are, so apt marks them as automatic; and
# tools/apt_as_root.sh keeps a record of them, so that `remove` takes away
# what set-up added and keeps what the machine had before. Only apt runs as
# root: directly for root, through sudo for anyone else. Everything here
# but apt runs as the caller.
set -euo pipefail
use=${1:-}
target_wanted=()
target=""

RUN_PACKAGES=(cmake make g++ pkgconf libx11-dev libxrandr-dev libxinerama-dev libxft-dev libpango1.0-dev fonts-dejavu-core)
# dpkg-buildpackage and debhelper, which build the Debian package from debian/
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev)
# mingw-w64's posix flavour, whose C++ library has threads; NSIS for the
# installer.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix nsis)
TEST_PACKAGES=(
  # The Windows build's tests: GoogleTest's sources, and Wine to run them.
  googletest wine
  libxtst-dev libxdamage-dev libgtest-dev libbenchmark-dev libstb-dev xvfb openbox weston xwayland
  # The boxes' text in other scripts: fonts for them, and Pango's own tool
  # that draws the reference.
  fonts-droid-fallback fontconfig pango1.0-tools
  clang clang-tidy libclang-rt-dev python3
  lintian devscripts blhc desktop-file-utils appstream
  # The package's own tests, as Debian's CI runs them (CI's fresh roots).
  autopkgtest
)
# The cross toolchain and qemu, the build machine's own end-to-end
# harness, which drives the arm64 viewer, and the package checks;
# ARM64_TARGET_PACKAGES are arm64's own.
ARM64_PACKAGES=(crossbuild-essential-arm64 qemu-user libgtest-dev libxtst-dev libxdamage-dev libstb-dev xvfb
  lintian devscripts blhc desktop-file-utils appstream autopkgtest)
ARM64_TARGET_PACKAGES=(pkgconf libx11-dev libxrandr-dev libxinerama-dev libxft-dev libpango1.0-dev libgtest-dev libstb-dev libstdc++6)

case "$use" in
  run) wanted=("${RUN_PACKAGES[@]}"); purpose="building and running the viewer" ;;
  package) wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"); purpose="building its Debian package" ;;
  windows) wanted=("${WINDOWS_PACKAGES[@]}"); purpose="building the Windows packages" ;;
  test)
    wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    purpose="building and running every test"
    ;;
  arm64)
    wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${ARM64_PACKAGES[@]}")
    target_wanted=("${ARM64_TARGET_PACKAGES[@]}")
    target=arm64
    purpose="cross-building for arm64 and testing under qemu"
    ;;
  remove) wanted=(); purpose="removing what set-up installed" ;;
  *) echo "usage: $0 run|package|windows|test|arm64|remove" >&2; exit 2 ;;
esac
metapackage="mapview-$use-deps"

# installed NAME [ARCHITECTURE]: whether NAME is installed for the
# architecture (the machine's own unless named) or for all. A package of
# two architectures has a line for each. Whole outputs are matched, not
# piped to grep -q, which could end the writer early and fail the pipe.
native=$(dpkg --print-architecture)
installed() {
  local lines
  lines=$'\n'$(dpkg-query -W -f='${Status} ${Architecture}\n' "$1" 2>/dev/null)$'\n'
  [[ $lines == *$'\n'"install ok installed ${2:-$native}"$'\n'* || $lines == *$'\n'"install ok installed all"$'\n'* ]]
}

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
for dependency in "${target_wanted[@]}"; do
  installed "$dependency" "$target" || missing+=("$dependency:$target")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The packages are made in a folder of their own that apt's own user can
# read.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
# make_metapackage NAME ARCHITECTURE DEPENDENCY... writes $folder/NAME.deb.
# A package for another architecture depends on that architecture's
# packages.
metapackages=()
make_metapackage() {
  local name=$1 architecture=$2 depends
  shift 2
  depends=$(IFS=,; echo "$*" | sed 's/,/, /g')
  mkdir -p "$folder/$name/DEBIAN"
  cat >"$folder/$name/DEBIAN/control" <<EOF
Package: $name
Version: 1.$(echo "$depends" | cksum | cut -d' ' -f1)
Architecture: $architecture
Maintainer: mapview developers <mapview@localhost>
Section: metapackages
Priority: optional
Depends: $depends
Description: what $purpose from mapview's source tree needs
 Made and installed by mapview's tools/setup.sh; "tools/setup.sh remove"
 removes it and what it brought in.
EOF
  dpkg-deb --root-owner-group --build "$folder/$name" "$folder/$name.deb" >/dev/null
  chmod 644 "$folder/$name.deb"
  metapackages+=("$folder/$name.deb")
}
make_metapackage "$metapackage" all "${wanted[@]}"
architecture=()
if [ -n "$target" ]; then
  make_metapackage "mapview-$use-target-deps" "$target" "${target_wanted[@]}"
  architecture=(--add-architecture "$target")
fi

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
as_root "install packages" bash "$here/apt_as_root.sh" install "${architecture[@]}" "${metapackages[@]}" | show_progress
echo "setup: done; \`bash tools/setup.sh remove\` takes away what set-up installed"
