#!/bin/bash
# SPDX-License-Identifier: MIT
# clang-tidy, as .clang-tidy says, over every program source that a build's
# compile database names: not the tests', the benchmarks' or the fuzzers',
# nor what the build generates. It prints the findings alone, and any
# finding fails it (.clang-tidy makes every one an error).
#   clang_tidy.sh BUILD
# For a build with mingw-w64 (the Windows build), clang is pointed at
# Windows as its target and at the headers mingw-w64's g++ uses, its C++
# library's and the Windows API's; its own compiler headers stay clang's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD}
# The database's files under the program's folders, and its first
# compiler, read as JSON ("command" or "arguments" alike) by Python, which
# clang-tidy's own tools need too.
listing=$(python3 - "$build/compile_commands.json" "$(pwd -P)" <<'PY'
import json, os, shlex, sys
entries = json.load(open(sys.argv[1]))
folders = [os.path.join(sys.argv[2], name) + os.sep for name in ("bmp", "platform", "mapview", "shell", "tools")]
first = entries[0]
print((first.get("arguments") or shlex.split(first["command"]))[0])
files = {os.path.normpath(os.path.join(e["directory"], e["file"])) for e in entries}
for file in sorted(files):
    if any(file.startswith(folder) for folder in folders):
        print(file)
PY
)
compiler=$(head -n 1 <<<"$listing")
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
# One file to each clang-tidy, which counts its way through several
# ("[1/4] Processing file …"); clang's count of a file's warnings ("N
# warnings generated.") is no finding either: what is left is.
set +e
tail -n +2 <<<"$listing" | tr '\n' '\0' \
  | xargs -0 -P"$(nproc)" -n1 clang-tidy -p "$build" --quiet "${arguments[@]}" 2>&1 \
  | grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
tidy=${PIPESTATUS[2]}
set -e
[ "$tidy" -eq 0 ] || { echo "clang-tidy: FAILED: findings above" >&2; exit 1; }
