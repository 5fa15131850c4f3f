#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the time, in seconds since 1970, that the packages give their
# files and time stamps, so that two builds of the same tree are the same
# bytes: SOURCE_DATE_EPOCH where the caller set it; else the time of the
# clone's last commit; else, in a copy of the tree that is no git
# checkout, the date of debian/changelog's newest entry (which the Debian
# package takes in any case, as Debian's tools do).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif [ -e .git ] && command -v git >/dev/null && git log -1 --format=%ct 2>/dev/null; then
  :
else
  date -d "$(sed -n 's/^ -- .*>  //p' debian/changelog | head -n 1)" +%s
fi
