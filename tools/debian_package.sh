#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Debian source package of the tree and, from it, the binary
# package, as Debian's builders do, into FOLDER (made afresh):
#   debian_package.sh FOLDER [dpkg-buildpackage OPTIONS...]
# The tree's own files are copied to FOLDER/mapview-<version>, so that the
# source package holds neither builds nor anything else the clone has
# beside them, and dpkg-buildpackage leaves its files in FOLDER. Needs what
# `setup.sh package` installs; runs as the user (no root: the package's
# rules need none).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:?usage: $0 FOLDER [dpkg-buildpackage OPTIONS...]}
shift
version=$(dpkg-parsechangelog -SVersion)
source="$folder/mapview-$version"
rm -rf "$folder"
mkdir -p "$source"
bash tools/tree_files.sh | tar -c --null -T - -f - | tar -x -C "$source" -f -
# The file modes that the clone's umask gave do not reach the package.
chmod -R u+rwX,go=rX "$source"
cd "$source"
dpkg-buildpackage -us -uc -j"$(nproc)" "$@"
