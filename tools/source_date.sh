#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the time, in seconds since 1970, that the packages give their
# files and time stamps, so that two builds of the same tree are the same
# bytes: SOURCE_DATE_EPOCH where the caller set it; else the date of
# debian/changelog's newest entry, which the Debian package takes as
# Debian's tools do.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
else
  bash tools/changelog.sh date
fi
