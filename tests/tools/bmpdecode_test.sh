#!/bin/bash
# SPDX-License-Identifier: MIT
# bmpdecode's contract: WIDTHxHEIGHT and a P6 picture on success, "empty"
# for a 0-byte file, the reader's message and exit code 1 on failure.
# The failing files are a good 60 x 60 tile with one header field changed.
set -u
BMPDECODE=$1
TILE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
passes=0
failures=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: have '$2', want '$3'"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

# Writes a copy of the tile with the little-endian bytes given (as printf
# escapes) at an offset of its header.
patched() {
  cp "$TILE" "$WORK/$1"
  printf "$3" | dd of="$WORK/$1" bs=1 seek="$2" conv=notrunc status=none
  echo "$WORK/$1"
}

out=$("$BMPDECODE" "$TILE" "$WORK/out.ppm"); code=$?
check "good file" "$out/$code" "60x60/0"
check "PPM header" "$(head -c 13 "$WORK/out.ppm" | tr '\n' ' ')" "P6 60 60 255 "
check "PPM size" "$(stat -c %s "$WORK/out.ppm")" "$((13 + 60 * 60 * 3))"

: > "$WORK/empty.bmp"
out=$("$BMPDECODE" "$WORK/empty.bmp"); code=$?
check "empty file" "$out/$code" "empty/0"

# 26: planes, 2 instead of 1.
err=$("$BMPDECODE" "$(patched badplanes.bmp 26 '\x02\x00')" 2>&1 >/dev/null); code=$?
check "bad file" "$err/$code" "Bitmap image is not valid/1"

# 18, 22: width and height, 3000000 x 2000000.
err=$("$BMPDECODE" "$(patched reallybig.bmp 18 '\xc0\xc6\x2d\x00\x80\x84\x1e\x00')" 2>&1 >/dev/null); code=$?
check "huge file" "$err/$code" "Out of system resources/1"

printf 'BM' > "$WORK/short.bmp"
err=$("$BMPDECODE" "$WORK/short.bmp" 2>&1 >/dev/null); code=$?
check "short file" "$err/$code" "Stream read error/1"

# What is not a regular file, or is too large to be a bitmap, is said so,
# at once: nothing blocks on a FIFO or reads a device without end.
mkdir "$WORK/folder.bmp"
mkfifo "$WORK/fifo.bmp"
truncate -s 3G "$WORK/huge.bmp"
for case in "folder.bmp:Is a directory" "fifo.bmp:not a regular file" \
  "huge.bmp:larger than a bitmap can be (2147483648 bytes at most)"; do
  name=${case%%:*}
  err=$(timeout 10 "$BMPDECODE" "$WORK/$name" 2>&1 >/dev/null); code=$?
  check "$name" "$err/$code" "bmpdecode: $WORK/$name: ${case#*:}/1"
done
err=$(timeout 10 "$BMPDECODE" /dev/zero 2>&1 >/dev/null); code=$?
check "device" "$err/$code" "bmpdecode: /dev/zero: not a regular file/1"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
