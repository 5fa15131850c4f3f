#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the tree's own files, NUL-separated and relative to its top
# folder: in a git checkout, the files git tracks (a stray file beside them
# is no part of the tree); in a copy of the tree that is no checkout,
# every file but the builds'.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -e .git ] && command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
  # A tracked file deleted since is gone from the tree too.
  git ls-files -z --cached | while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
  done
else
  find . \( -path './build*' -o -path ./.git \) -prune -o \( -type f -o -type l \) -printf '%P\0'
fi
