#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows packages, made on Debian (tools/package.sh windows calls it):
# a Release build with mingw-w64 in build-windows/, then there the zip
# mapview-<version>-win64.zip (mapview.exe and images/, to unpack and run)
# and the installer mapview-<version>-setup.exe (NSIS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh windows
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows -j"$(nproc)" --target mapview
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
name="mapview-$version"
stage="build-windows/stage/$name"
# Two builds of the same tree give the same bytes: strip stamps the
# program with the source's date, and the zip and the installer keep each
# file's time, mode and order, which here are that date (in UTC: the zip
# writes local times), fixed modes and a sorted list, whatever the clock,
# umask, time zone and locale of the build.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(bash tools/source_date.sh)}
rm -rf build-windows/stage
mkdir -p "$stage/images"
x86_64-w64-mingw32-strip -o "$stage/mapview.exe" build-windows/bin/mapview.exe
cp build-windows/bin/images/{0,1,2}.bmp "$stage/images/"
chmod -R u=rwX,go=rX build-windows/stage
find build-windows/stage -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "build-windows/$name-win64.zip"
(cd build-windows/stage && find "$name" -type f | LC_ALL=C sort >../files \
  && TZ=UTC cmake -E tar cf "../$name-win64.zip" --format=zip --files-from=../files)
makensis -V2 -DVERSION="$version" -DICON="$(pwd)/assets/mapview.ico" -DSTAGE="$(pwd)/$stage" \
  -DOUTFILE="$(pwd)/build-windows/$name-setup.exe" packaging/windows/mapview.nsi
echo "package: build-windows/$name-win64.zip and build-windows/$name-setup.exe"
