#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages the build and the tests need, only those
# missing. Run as root.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config
  libfltk1.3-dev libx11-dev libxtst-dev
  libgtest-dev libbenchmark-dev libstb-dev
  xvfb clang clang-tidy libclang-rt-14-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
