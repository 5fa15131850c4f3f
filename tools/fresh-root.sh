#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command on this tree inside a fresh Debian root, as on a new user's
# machine: a new `debootstrap --variant=minbase RELEASE` root (trixie, the
# current stable release, unless --release says otherwise) with a copy of
# the tree (what git tracks or would track) at /work/main, and BMP Suite at
# /work/shared/bmpsuite when it is beside the tree. Run as root.
#
#   tools/fresh-root.sh [--release trixie|bookworm] [--without-bmpsuite] [--keep] COMMAND...
#   tools/fresh-root.sh --release bookworm bash tools/test.sh
#
# The root gets its own mount and process namespaces: /proc, /sys and /dev
# are mounted there alone and vanish, with every process started inside,
# when the command ends. The root is then removed unless --keep is given.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
suite="$repo/../shared/bmpsuite"
keep=0
release=trixie
while [ $# -gt 0 ]; do
  case "$1" in
    --without-bmpsuite) suite=""; shift ;;
    --keep) keep=1; shift ;;
    --release) release=${2:?}; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--release trixie|bookworm] [--without-bmpsuite] [--keep] COMMAND..." >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
  echo "fresh-root: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

# The Debian mirror this machine's own apt sources name (deb822 or
# one-line), other than the security archive's.
machine_mirror() {
  {
    grep -hsE '^[[:space:]]*URIs:' /etc/apt/sources.list.d/*.sources | awk '{ for (i = 2; i <= NF; i++) print $i }'
    grep -hsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
      | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^[a-z+]+:\/\//) { print $i; break } }'
  } 2>/dev/null | grep -v -- '-security' | head -n 1 || true
}
mirror=$(machine_mirror)
[ -n "$mirror" ] || { echo "fresh-root: this machine's apt sources name no Debian mirror" >&2; exit 1; }

root=$(mktemp -d /var/tmp/mapview-root.XXXXXX)
chmod 755 "$root"
remove_root() {
  if [ "$keep" = 1 ]; then
    echo "fresh-root: kept $root"
  elif findmnt -rn -o TARGET | grep -q "^$root"; then
    echo "fresh-root: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap remove_root EXIT

started=$SECONDS
echo "fresh-root: making a minimal Debian $release root in $root from $mirror"
# In a mount namespace of its own, so that what it mounts in the root goes
# with it even when it fails; a second try for a download that failed.
for try in 1 2; do
  if unshare --mount --propagation private debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.log" 2>&1; then
    break
  fi
  tail -20 "$root.log"
  [ "$try" = 2 ] && exit 1
  echo "fresh-root: debootstrap failed; trying once more"
  rm -rf --one-file-system "${root:?}"/*
done
rm -f "$root.log"
echo "fresh-root: root made in $((SECONDS - started)) s"

mkdir -p "$root/work/main"
bash "$repo/tools/tree_files.sh" | (cd "$repo" && tar -c --null -T - -f -) | tar -x -C "$root/work/main" -f -
if [ -n "$suite" ] && [ -d "$suite" ]; then
  mkdir -p "$root/work/shared"
  cp -r "$suite" "$root/work/shared/bmpsuite"
  echo "fresh-root: BMP Suite copied in"
else
  echo "fresh-root: without BMP Suite"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

command_line=$(printf '%q ' "$@")
unshare --mount --pid --fork --propagation private /bin/bash -s "$root" "$command_line" <<'INSIDE'
set -euo pipefail
root=$1
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI="${CI:-}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c "cd /work/main && $2"
INSIDE
