#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks what tools/debian_package.sh made in FOLDER (build-package/): the
# source package holds exactly the files git tracks, a stray file in the
# clone stays out of it, the source, the .changes and the binary package
# carry one version, the changelog's with this release's suffix, and the
# script removes no folder it did not make.
#   check_source_package.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=${1:?usage: $0 FOLDER}
passed=0 failures=0 skipped=0
check() {
  if "$@"; then echo "source: $*"; passed=$((passed + 1)); else echo "source: FAILED: $*"; failures=$((failures + 1)); fi
}

# One version: the changelog's, with +debNN where this is Debian NN.
expected=$(bash tools/changelog.sh version)
. /etc/os-release
if [ "$ID" = debian ] && { [ "$VERSION_ID" = 12 ] || [ "$VERSION_ID" = 13 ]; }; then expected+="+deb$VERSION_ID"; fi
same_version() {
  local dsc deb changes
  dsc=$(sed -n 's/^Version: //p' "$folder"/mapview_*.dsc)
  changes=$(sed -n 's/^Version: //p' "$folder"/mapview_*.changes)
  deb=$(dpkg-deb -f "$folder"/mapview_*_"$(dpkg --print-architecture)".deb Version)
  echo "source: .dsc $dsc, .changes $changes, .deb $deb; expected $expected"
  [ "$dsc" = "$expected" ] && [ "$changes" = "$expected" ] && [ "$deb" = "$expected" ]
}
check same_version

# The tarball's files are git's, no more and no fewer (less git's own
# .gitignore, which dpkg-source leaves out of every source package).
tracked_files_only() {
  diff <(tar -tJf "$folder/mapview_$expected.tar.xz" | sed -n "s|^mapview-$expected/\(.*[^/]\)$|\1|p" | LC_ALL=C sort) \
    <(git ls-files | grep -vx .gitignore | LC_ALL=C sort)
}
if git rev-parse --git-dir >/dev/null 2>&1; then
  check tracked_files_only
  stray="stray-file-$$"
  touch "$stray"
  stray_left_out() { ! bash tools/tree_files.sh | tr '\0' '\n' | grep -qx "$stray"; }
  check stray_left_out
  rm -f "$stray"
else
  echo "source: skipped: what git tracks, in a copy of the tree that is no git checkout"
  skipped=2
fi

# A folder the script did not make is left as it is.
others=$(mktemp -d)
touch "$others/someone-elses-file"
refuses() { ! bash tools/debian_package.sh "$1" >/dev/null 2>&1; }
check refuses "$others"
check test -e "$others/someone-elses-file"
check refuses .
check refuses /
rm -rf "$others"
echo "source: $passed passed, $failures failed, $skipped skipped"
[ "$failures" -eq 0 ]
