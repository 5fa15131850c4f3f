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
build=$WINDOWS_BUILD
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="mapview-$version"
stage="$build/stage/$name"
# Two builds of the same tree give the same bytes: strip stamps the
# program with the source's date, and the zip and the installer keep each
# file's time, mode and order, which here are that date (in UTC: the zip
# writes local times), fixed modes and a sorted list, whatever the clock,
# umask, time zone and locale of the build.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(bash tools/source_date.sh)}
rm -rf "$build/stage"
mkdir -p "$stage/images"
x86_64-w64-mingw32-strip -o "$stage/mapview.exe" "$build/bin/mapview.exe"
cp "$build"/bin/images/{0,1,2}.bmp "$stage/images/"
chmod -R u=rwX,go=rX "$build/stage"
find "$build/stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$build/$name-win64.zip"
(cd "$build/stage" && find "$name" -type f | LC_ALL=C sort >../files \
  && TZ=UTC cmake -E tar cf "../$name-win64.zip" --format=zip --files-from=../files)
makensis -V2 -DVERSION="$version" -DICON="$(pwd)/assets/mapview.ico" -DSTAGE="$(pwd)/$stage" \
  -DOUTFILE="$(pwd)/$build/$name-setup.exe" packaging/windows/mapview.nsi
echo "package: $build/$name-win64.zip and $build/$name-setup.exe"
