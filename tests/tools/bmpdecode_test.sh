#!/bin/bash
# SPDX-License-Identifier: MIT
# bmpdecode's contract: WIDTHxHEIGHT and a P6 picture on success, "empty"
# for a 0-byte file, the reader's message and exit code 1 on failure.
set -u
BMPDECODE=$1
SUITE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: have '$2', want '$3'"
    failures=$((failures + 1))
  fi
}

out=$("$BMPDECODE" "$SUITE/g/pal8w125.bmp" "$WORK/out.ppm"); code=$?
check "good file" "$out/$code" "125x62/0"
check "PPM header" "$(head -c 14 "$WORK/out.ppm" | tr '\n' ' ')" "P6 125 62 255 "
check "PPM size" "$(stat -c %s "$WORK/out.ppm")" "$((14 + 125 * 62 * 3))"

: > "$WORK/empty.bmp"
out=$("$BMPDECODE" "$WORK/empty.bmp"); code=$?
check "empty file" "$out/$code" "empty/0"

err=$("$BMPDECODE" "$SUITE/b/badplanes.bmp" 2>&1 >/dev/null); code=$?
check "bad file" "$err/$code" "Bitmap image is not valid/1"

err=$("$BMPDECODE" "$SUITE/b/reallybig.bmp" 2>&1 >/dev/null); code=$?
check "huge file" "$err/$code" "Out of system resources/1"

printf 'BM' > "$WORK/short.bmp"
err=$("$BMPDECODE" "$WORK/short.bmp" 2>&1 >/dev/null); code=$?
check "short file" "$err/$code" "Stream read error/1"

echo "$((7 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
