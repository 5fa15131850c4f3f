#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Debian source package of the tree and, from it, the binary
# package, as Debian's builders do, into FOLDER (made afresh):
#   debian_package.sh FOLDER [dpkg-buildpackage OPTIONS...]
# The tree's own files are copied to FOLDER/mapview-<version>, so that the
# source package holds neither builds nor anything else the clone has
# beside them, and dpkg-buildpackage leaves its files in FOLDER. On Debian
# 12 or 13 the copy's changelog gets an entry for that release
# (<version>+deb<release>), as Debian versions a package built for a stable
# release, since the libraries it depends on differ between releases; the
# source, the .changes and the binary all say that version. The build's
# log is FOLDER/mapview_<version>.build. Needs what
# `setup.sh package` installs; runs as the user (no root: the package's
# rules need none).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:?usage: $0 FOLDER [dpkg-buildpackage OPTIONS...]}
shift
# FOLDER is removed first: only one this script made, or an empty one, and
# never the tree or a folder that holds it.
mark=.made-by-debian-package
target=$(realpath -m "$folder")
top=$(pwd -P)
if [ "$target" = / ] || [[ "$top/" == "$target/"* ]] \
  || { [ -d "$target" ] && [ ! -e "$target/$mark" ] && [ -n "$(ls -A "$target")" ]; } \
  || { [ -e "$target" ] && [ ! -d "$target" ]; }; then
  echo "$0: $folder is not a folder this script made; not removing it" >&2
  exit 2
fi
# The release this build is for: the system's own, where it is Debian 12
# or 13.
release="" codename=""
if [ -r /etc/os-release ]; then
  # shellcheck disable=SC1091
  . /etc/os-release
  if [ "${ID:-}" = debian ] && { [ "${VERSION_ID:-}" = 12 ] || [ "${VERSION_ID:-}" = 13 ]; }; then
    release=$VERSION_ID codename=$VERSION_CODENAME
  fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash tools/tree_files.sh | tar -c --null -T - -f - | tar -x -C "$work" -f -
if [ -n "$release" ]; then
  { bash tools/changelog.sh entry-for-release "$release" "$codename"; cat debian/changelog; } >"$work/debian/changelog"
fi
version=$(bash tools/changelog.sh version "$work/debian/changelog")
rm -rf "$target"
mkdir -p "$target"
touch "$target/$mark"
source="$target/mapview-$version"
mv "$work" "$source"
trap - EXIT
# The file modes that the clone's umask gave do not reach the package.
chmod -R u+rwX,go=rX "$source"
cd "$source"
# The build's log beside the packages, as Debian's builders keep it, for
# blhc to read the compiler's flags from.
dpkg-buildpackage -us -uc -j"$(nproc)" "$@" 2>&1 | tee "$target/mapview_$version.build"
