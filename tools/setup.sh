#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing (Debian 13 or 12), as root:
#   setup.sh run      what building and running the viewer needs
#   setup.sh package  that, and what building its Debian package needs
#   setup.sh test     all of that, and what the tests and checks need
# apt's progress is printed a line per step. The toolkit's development
# package is the one installed, whichever series it is (the two conflict, and
# set-up never removes one); on a machine with neither, 1.4 where the
# release has it (Debian 13), 1.3 otherwise (Debian 12).
set -euo pipefail

# Whole outputs are matched, not piped to grep -q, which could end the
# writer early and fail the pipe.
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }

has_candidate() { [[ $(apt-cache policy "$@" 2>/dev/null) =~ Candidate:\ [0-9] ]]; }

toolkit_package() {
  local series
  for series in 1.4 1.3; do
    installed "libfltk$series-dev" && { echo "libfltk$series-dev"; return; }
  done
  # A new machine's apt may not have read the package lists yet.
  has_candidate libfltk1.4-dev libfltk1.3-dev || apt-get update -qq -o Acquire::Retries=3 >&2
  if has_candidate libfltk1.4-dev; then echo libfltk1.4-dev; else echo libfltk1.3-dev; fi
}

RUN_PACKAGES=(cmake make g++ "$(toolkit_package)" libx11-dev)
# CPack finds the program's libraries with file and dpkg-shlibdeps.
PACKAGE_PACKAGES=(file dpkg-dev)
TEST_PACKAGES=(
  libxtst-dev libgtest-dev libbenchmark-dev libstb-dev xvfb openbox weston xwayland
  clang clang-tidy libclang-rt-dev
  lintian desktop-file-utils appstream
)

case "${1:-}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  package) wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
  test) wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# apt writes a status line per file fetched and per package step on fd 3;
# one line per whole percent is printed, as it comes (read by the shell
# itself: mawk would hold its input from a pipe in blocks).
show_progress() {
  local kind _ percent text step last=""
  while IFS=: read -r kind _ percent text; do
    case "$kind" in
      dlstatus) step=download ;;
      pmstatus) step=install ;;
      *) continue ;;
    esac
    percent=${percent%%.*}
    if [ "$step $percent" != "$last" ]; then
      printf 'setup: %s %3d%%  %s\n' "$step" "$percent" "$text"
      last="$step $percent"
    fi
  done
}

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
echo "setup: reading the package lists"
apt-get update -qq -o Acquire::Retries=3
apt-get install -y -qq --no-install-recommends -o Acquire::Retries=3 -o APT::Status-Fd=3 "${missing[@]}" 3>&1 >/dev/null \
  | show_progress
echo "setup: done"
