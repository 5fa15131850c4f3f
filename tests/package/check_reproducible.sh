#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the packages a second time, from a copy of the tree in another
# folder, later, with another umask, time zone and locale, and compares
# them byte for byte with the first build's:
#   check_reproducible.sh debian    build-package/ (tools/package.sh):
#                                   the .deb, its debug symbols' .deb, the
#                                   .dsc and the source tarball
#   check_reproducible.sh windows   the Windows build (tools/package.sh
#                                   windows): mapview.exe, the zip and the
#                                   installer
# Both builds take the same source date, the changelog's newest entry's
# (tools/source_date.sh), as dpkg-buildpackage takes it. Where a file
# differs, the files inside it that differ are named.
set -euo pipefail
cd "$(dirname "$0")/../.."
kind=${1:?usage: $0 debian|windows}
case "$kind" in
  debian)
    first=build-package
    # The version the build was made for, its release's included.
    version=$(bash tools/changelog.sh version build-package/mapview-*/debian/changelog)
    files=("mapview_$version.dsc" "mapview_$version.tar.xz")
    for deb in build-package/mapview*_*.deb; do files+=("$(basename "$deb")"); done
    ;;
  windows)
    . tools/windows_build.sh
    first=$WINDOWS_BUILD
    version=$(bash tools/changelog.sh version)
    files=("bin/mapview.exe" "stage/mapview-$version/mapview.exe" "mapview-$version-win64.zip" "mapview-$version-setup.exe")
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(bash tools/source_date.sh)}
    ;;
  *) echo "usage: $0 debian|windows" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Another clone's folder, of another name and depth, made with umask 077.
copy="$work/elsewhere/another-clone"
(umask 077 && mkdir -p "$copy" && bash tools/tree_files.sh | tar -c --null -T - -f - | tar -x -C "$copy" -f -)
second="$copy/$first"
second_build=(bash tools/package_windows.sh)
[ "$kind" = debian ] && second_build=(bash tools/debian_package.sh "$second")
echo "reproducible: building the $kind packages again in $copy"
(cd "$copy" && umask 077 && TZ=XST-14 LC_ALL=C LANGUAGE=fr "${second_build[@]}" >"$work/second.log" 2>&1) \
  || { tail -n 40 "$work/second.log"; echo "reproducible: FAILED: the second build failed" >&2; exit 1; }

# Names the members of two archives (deb, tar, zip) that differ.
differing_members() {
  local a=$1 b=$2
  mkdir -p "$work/a" "$work/b"
  case "$a" in
    *.deb) dpkg-deb -R "$a" "$work/a" && dpkg-deb -R "$b" "$work/b" ;;
    *.zip|*.tar.*) cmake -E chdir "$work/a" cmake -E tar xf "$a" && cmake -E chdir "$work/b" cmake -E tar xf "$b" ;;
    *) return 0 ;;
  esac
  diff -rq "$work/a" "$work/b" || true
  rm -rf "$work/a" "$work/b"
}
failures=0
for file in "${files[@]}"; do
  if cmp -s "$first/$file" "$second/$file"; then
    echo "reproducible: $file: the same bytes ($(stat -c %s "$first/$file") bytes, sha256 $(sha256sum "$first/$file" | cut -c1-16)…)"
  else
    echo "reproducible: FAILED: $file differs between the two builds"
    cmp "$first/$file" "$second/$file" | head -n 1 || true
    differing_members "$(pwd)/$first/$file" "$second/$file"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
