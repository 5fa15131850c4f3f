#!/bin/bash
# SPDX-License-Identifier: MIT
# clang-tidy, as .clang-tidy says, over every program source that a build's
# compile database names: not the tests', the benchmarks' or the fuzzers',
# nor what the build generates. A finding is an error.
#   clang_tidy.sh BUILD
# For a build with mingw-w64 (the Windows build), clang is pointed at
# Windows as its target and at the headers mingw-w64's g++ uses, its C++
# library's and the Windows API's; its own compiler headers stay clang's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD}
database="$build/compile_commands.json"
compiler=$(grep -o '"command": "[^ "]*' "$database" | head -n 1 | cut -d'"' -f4)
arguments=()
if [[ "$compiler" == *mingw32* ]]; then
  arguments=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdlibinc)
  while read -r folder; do
    folder=$(realpath "$folder")
    # gcc's own headers (intrinsics, limits) are gcc's builtins: clang has its own.
    [[ "$folder" == */lib/gcc/*/include || "$folder" == */include-fixed ]] && continue
    arguments+=("--extra-arg=-isystem$folder")
  done < <("$compiler" -E -x c++ -v - </dev/null 2>&1 \
    | sed -n '/#include <...> search starts here/,/End of search list/p' | grep '^ ')
fi
grep -o '"file": "[^"]*"' "$database" | cut -d'"' -f4 | sort -u \
  | grep -E "^$(pwd)/(bmp|platform|mapview|shell|tools)/" \
  | xargs -P"$(nproc)" -n4 clang-tidy -p "$build" --quiet "${arguments[@]}"
