#!/bin/bash
# SPDX-License-Identifier: MIT
# What the newest entry of a Debian changelog (debian/changelog unless
# FILE is named) says; the one reader of the version and the packages' date:
#   changelog.sh version [FILE]   its version
#   changelog.sh date [FILE]      its date, in seconds since 1970
#   changelog.sh entry-for-release NUMBER CODENAME [FILE]
#                                 a new entry above it for a build for
#                                 Debian NUMBER: its version with +debNUMBER,
#                                 as Debian versions a package rebuilt for
#                                 a stable release, by the same maintainer
#                                 a second after it (a newer entry has a
#                                 newer date), so that one source gives one
#                                 version and one date wherever it is built
set -euo pipefail
top="$(dirname "$0")/.."
field=${1:?usage: $0 version|date|entry-for-release NUMBER CODENAME [FILE]}
case "$field" in
  entry-for-release) number=${2:?release number} codename=${3:?release codename} file=${4:-$top/debian/changelog} ;;
  version|date) file=${2:-$top/debian/changelog} ;;
  *) echo "usage: $0 version|date|entry-for-release NUMBER CODENAME [FILE]" >&2; exit 2 ;;
esac
heading=$(head -n 1 "$file")
version=$(sed -n '1s/^[a-z0-9][a-z0-9.+-]* (\([^)]*\)).*/\1/p' "$file")
trailer=$(grep -m 1 '^ -- ' "$file")
when=${trailer##*>  }
[ -n "$version" ] && [ "$when" != "$trailer" ] || { echo "$0: $file: no entry at its top" >&2; exit 1; }
case "$field" in
  version) echo "$version" ;;
  date) date -d "$when" +%s ;;
  entry-for-release)
    later=$(LC_ALL=C date -u -R -d "@$(($(date -d "$when" +%s) + 1))")
    printf '%s (%s+deb%s) %s; urgency=medium\n\n  * Built for Debian %s.\n\n%s  %s\n\n' \
      "${heading%% *}" "$version" "$number" "$codename" "$number" "${trailer%  *}" "$later"
    ;;
esac
