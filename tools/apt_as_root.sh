#!/bin/bash
# SPDX-License-Identifier: MIT
# The part of set-up that runs as root (tools/setup.sh calls it, through
# sudo for a user), and keeps a record of what it installed, so that it
# can take away exactly that and nothing the machine had before:
#   apt_as_root.sh install [--add-architecture ARCH] PACKAGE.deb...
#       installs the local metapackages and what they depend on, with
#       ARCH's packages beside the machine's own where asked; apt's status
#       lines go to standard output
#   apt_as_root.sh remove
#       purges the metapackages and what they brought in that is still
#       installed as a dependency, and takes away an architecture that
#       set-up added
# A plain `apt-get autoremove` keeps a package that any installed package
# recommends or suggests (apt suggests dpkg-dev, which set-up brings
# in), so the record, not autoremove, says what set-up added.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
record=/var/lib/mapview-setup/added
architectures=/var/lib/mapview-setup/architectures
# Another apt may hold apt's locks (unattended upgrades on a desktop that
# has just started): each apt command waits for them, as long as this at
# most, and says so once. (apt's own DPkg::Lock::Timeout does not cover the
# lists' lock that update takes, on Debian 12.)
lock_wait_seconds=600
apt_waiting_for_lock() {
  local errors waited=0 said=""
  errors=$(mktemp)
  until LC_ALL=C "$@" 2>"$errors"; do
    if ! grep -q "Could not get lock" "$errors" || [ "$waited" -ge "$lock_wait_seconds" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    if [ -z "$said" ]; then
      echo "setup: another apt holds apt's lock ($(grep -o -m1 'held by process.*' "$errors" || echo "it is busy")); waiting for it, $((lock_wait_seconds / 60)) minutes at most" >&2
      said=1
    fi
    sleep 1
    waited=$((waited + 1))
  done
  [ -z "$said" ] || echo "setup: apt's lock is free; going on" >&2
  cat "$errors" >&2
  rm -f "$errors"
}
# Installed packages by name, another architecture's with its name
# (libx11-6:arm64), as apt names them.
native=$(dpkg --print-architecture)
installed() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Architecture}\n' "$@" 2>/dev/null \
    | awk -v native="$native" '$1 == "ii" { print ($3 == native || $3 == "all") ? $2 : $2 ":" $3 }' | sort
}

case "${1:-}" in
  install)
    shift
    mkdir -p "$(dirname "$record")"
    if [ "${1:-}" = --add-architecture ]; then
      if ! dpkg --print-foreign-architectures | grep -qx "$2"; then
        dpkg --add-architecture "$2"
        echo "$2" >>"$architectures"
      fi
      shift 2
    fi
    before=$(installed)
    apt_waiting_for_lock apt-get update -qq -o Acquire::Retries=3
    apt_waiting_for_lock apt-get install -y -qq --no-install-recommends --allow-downgrades -o Acquire::Retries=3 \
      -o APT::Status-Fd=3 "$@" 3>&1 >/dev/null
    { [ -f "$record" ] && cat "$record"; installed | comm -13 <(echo "$before") -; } | sort -u >"$record.new"
    mv "$record.new" "$record"
    ;;
  remove)
    metapackages=$(installed 'mapview-*-deps')
    [ -z "$metapackages" ] || apt_waiting_for_lock apt-get purge -y -qq $metapackages >/dev/null
    # Of what set-up brought in, what nothing installed needs any more;
    # what is only recommended or suggested by other packages goes too.
    unneeded=$(apt-get -s autoremove -o APT::AutoRemove::RecommendsImportant=false \
      -o APT::AutoRemove::SuggestsImportant=false | awk '/^Remv / { print $2 }' | sort)
    wanted=""
    [ -f "$record" ] && wanted=$(comm -12 "$record" <(echo "$unneeded"))
    # Of an architecture that set-up added, all it installed goes, also what
    # apt never removes on its own: the C library, which Debian 13 protects
    # as it protects the machine's own.
    of_added=""
    if [ -f "$record" ] && [ -f "$architectures" ]; then
      of_added=$(comm -12 "$record" <(installed) | grep -E ":($(paste -sd'|' "$architectures"))\$" || true)
      wanted=$(printf '%s\n%s\n' "$wanted" "$of_added" | sed '/^$/d' | sort -u)
    fi
    if [ -n "$wanted" ]; then
      going=$(apt-get -s purge $wanted | awk '/^Purg / { print $2 }' | sort)
      others=$(comm -23 <(echo "$going") <(echo "$wanted"))
      if [ -n "$others" ]; then
        echo "setup: removing what set-up installed would take these along too; nothing more was removed:" $others >&2
        exit 1
      fi
      # What is left of the added architecture goes once nothing else of
      # it is there.
      apt_waiting_for_lock apt-get purge -y -qq $(comm -23 <(echo "$wanted") <(echo "$of_added")) >/dev/null
      [ -z "$of_added" ] || apt_waiting_for_lock apt-get purge -y -qq --allow-remove-essential \
        $(comm -12 <(echo "$of_added") <(installed)) >/dev/null
    fi
    echo "setup: removed $(echo $metapackages $wanted | wc -w) packages that set-up had installed"
    rm -f "$record"
    # An architecture set-up added goes when none of its packages is left.
    if [ -f "$architectures" ]; then
      while read -r architecture; do
        if dpkg --remove-architecture "$architecture" 2>/dev/null; then
          echo "setup: took away the $architecture architecture that set-up had added"
          apt_waiting_for_lock apt-get update -qq
        else
          echo "setup: packages of the $architecture architecture are still installed, so it stays" >&2
        fi
      done <"$architectures"
      rm -f "$architectures"
    fi
    ;;
  *) echo "usage: $0 install [--add-architecture ARCH] PACKAGE.deb... | remove" >&2; exit 2 ;;
esac
