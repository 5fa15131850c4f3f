#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows packages, made on Debian (tools/package.sh windows calls it):
# the Windows build (tools/windows_build.sh; any CMake options given are
# passed on, as the test command adds its tests), then there the zip
# mapview-<version>-win64.zip (mapview.exe and images/, to unpack and run)
# and the installer mapview-<version>-setup.exe (NSIS).
#   package_windows.sh [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/windows_build.sh
bash tools/setup.sh windows
configure_windows_build "$@" >/dev/null
cmake --build "$WINDOWS_BUILD" -j"$(nproc)"
version=$(bash tools/changelog.sh version)
name="mapview-$version"
stage="$WINDOWS_BUILD/stage/$name"
# Two builds of the same tree give the same bytes: strip stamps the
# program with the source's date, and the zip and the installer keep each
# file's time, mode and order, which here are that date (in UTC: the zip
# writes local times), fixed modes and a sorted list, whatever the clock,
# umask, time zone and locale of the build.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(bash tools/source_date.sh)}
rm -rf "$WINDOWS_BUILD/stage"
mkdir -p "$stage/images"
x86_64-w64-mingw32-strip -o "$stage/mapview.exe" "$WINDOWS_BUILD/bin/mapview.exe"
cp "$WINDOWS_BUILD"/bin/images/{0,1,2}.bmp "$stage/images/"
chmod -R u=rwX,go=rX "$WINDOWS_BUILD/stage"
find "$WINDOWS_BUILD/stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$WINDOWS_BUILD/$name-win64.zip"
(cd "$WINDOWS_BUILD/stage" && find "$name" -type f | LC_ALL=C sort >../files \
  && TZ=UTC cmake -E tar cf "../$name-win64.zip" --format=zip --files-from=../files)
makensis -V2 -DVERSION="$version" -DICON="$(pwd)/assets/mapview.ico" -DSTAGE="$(pwd)/$stage" \
  -DOUTFILE="$(pwd)/$WINDOWS_BUILD/$name-setup.exe" packaging/windows/mapview.nsi
echo "package: $WINDOWS_BUILD/$name-win64.zip and $WINDOWS_BUILD/$name-setup.exe"
