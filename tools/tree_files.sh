#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the tree's own files, NUL-separated and relative to its top
# folder: what git tracks or would track in a clone, and, where the tree is
# no git checkout (a copy of one), every file but the builds'.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -e .git ] && command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard
else
  find . \( -path './build*' -o -path ./.git \) -prune -o \( -type f -o -type l \) -printf '%P\0'
fi
