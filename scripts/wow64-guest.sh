#!/usr/bin/env bash
# wow64-guest.sh: builds (once) the emulated 64-bit guest in which the 32-bit
# programs run under WoW64 Wine, and prints its folder.
#
# Everything comes from this machine's Debian package sources; two cached layers:
#   tree-<key>/  the guest's file tree (mmdebstrap, ~8 minutes, ~3 GB), keyed by
#                the package list and the recipe below
#   disk-<key>/  disk.img (ext4 made from the tree, with the guest's init and a
#                wineboot-ed 64-bit prefix), vmlinuz and initrd.img; keyed by the
#                tree, the init and the prefix scripts
# The cache lives outside the work tree: KELVARRO_WOW64_CACHE, by default
# /var/cache/kelvarro-wow64. A changed key builds that layer anew; older layers
# are removed once the new one is complete. Stdout: the disk folder; the rest
# goes to stderr. Needs root (mmdebstrap --mode=root, file ownership in the disk).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${KELVARRO_WOW64_CACHE:-/var/cache/kelvarro-wow64}

# Version of the tree recipe below: raise it when the recipe changes.
tree_recipe=1
packages=(wine wine32:i386 wine64 fonts-wine xvfb xauth imagemagick
          cmake linux-image-amd64 initramfs-tools udev kmod procps mount)
mirror=${KELVARRO_WOW64_MIRROR:-http://deb.debian.org/debian}
security_mirror=${KELVARRO_WOW64_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
# Version of the disk recipe (the disk's size, the prefix's making).
disk_recipe=1
disk_size=12G
prefix_limit=${KELVARRO_WOW64_PREFIX_LIMIT:-2400}

log() { echo "wow64-guest: $*" >&2; }
hash_of() { sha256sum | cut -c1-16; }

tree_key=$(printf '%s\n' "$tree_recipe" "$mirror" "$security_mirror" "${packages[@]}" | hash_of)
tree=$cache/tree-$tree_key
disk_key=$( { printf '%s\n' "$tree_key" "$disk_recipe" "$disk_size"
              cat "$here/wow64-guest-init.sh" "$here/wine-prefix.sh" "$here/wine-env.sh"; } | hash_of)
disk=$cache/disk-$disk_key

build_tree() {
  [ -f "$tree/.complete" ] && return 0
  log "making the guest's file tree with mmdebstrap (several minutes): $tree"
  rm -rf "$tree" "$tree.tmp"
  local started=$SECONDS include
  include=$(IFS=,; echo "${packages[*]}")
  mmdebstrap --mode=root --variant=apt --architectures=amd64,i386 \
    --aptopt='Acquire::Check-Valid-Until "false"' \
    --aptopt='APT::Install-Recommends "false"' \
    --include="$include" \
    --customize-hook='rm -f "$1"/etc/hostname; echo kelvarro-guest > "$1"/etc/hostname' \
    bookworm "$tree.tmp" \
    "deb $mirror bookworm main" \
    "deb $mirror bookworm-updates main" \
    "deb $security_mirror bookworm-security main" </dev/null >&2
  mv "$tree.tmp" "$tree"
  touch "$tree/.complete"
  log "file tree made in $((SECONDS - started)) s"
}

build_disk() {
  [ -f "$disk/.complete" ] && return 0
  local started=$SECONDS kernel initrd
  rm -rf "$disk" "$disk.tmp"
  mkdir -p "$disk.tmp/run"
  kernel=$(ls "$tree"/boot/vmlinuz-* | sort -V | tail -n 1)
  initrd=$(ls "$tree"/boot/initrd.img-* | sort -V | tail -n 1)
  cp "$kernel" "$disk.tmp/vmlinuz"
  cp "$initrd" "$disk.tmp/initrd.img"
  install -m 755 "$here/wow64-guest-init.sh" "$tree/sbin/kelvarro-init"
  mkdir -p "$tree/var/lib/kelvarro" "$tree/kelvarro"
  log "making the guest's disk ($disk_size, sparse)"
  mke2fs -q -F -t ext4 -d "$tree" "$disk.tmp/disk.img" "$disk_size"
  log "disk made in $((SECONDS - started)) s; booting the guest once to make its Wine prefix (a few minutes)"
  echo "job=prefix" > "$disk.tmp/run/job.env"
  local code=0
  "$here/wow64-boot.sh" "$disk.tmp" "$disk.tmp/run" "$prefix_limit" --keep || code=$?
  if [ $code -ne 0 ]; then
    log "making the prefix failed (exit $code). The job's output:"
    cat "$disk.tmp/run/job.log" >&2 2>/dev/null || true
    log "the guest's console:"
    tail -n 60 "$disk.tmp/run/console.log" >&2 2>/dev/null || true
    exit 1
  fi
  cat "$disk.tmp/run/job.log" >&2
  mv "$disk.tmp" "$disk"
  touch "$disk/.complete"
  log "disk with prefix made in $((SECONDS - started)) s"
}

# Layers of other keys (another work tree's scripts, an older package list) go
# once nobody has asked for them for a day: a run of another tree may still use one.
remove_old_layers() {
  local d
  touch "$tree/.complete" "$disk/.complete"
  for d in "$cache"/tree-* "$cache"/disk-*; do
    [ -d "$d" ] || continue
    case "$d" in "$tree" | "$disk") continue ;; esac
    if [ -z "$(find "$d" -maxdepth 1 -name .complete -mmin -1440)" ]; then
      log "removing the old layer $d"
      rm -rf "$d"
    fi
  done
}

if [ -f "$disk/.complete" ] && [ "$(id -u)" != 0 ]; then
  echo "$disk"
  exit 0
fi
if [ "$(id -u)" != 0 ]; then
  log "the guest must be built as root (mmdebstrap --mode=root)"
  exit 1
fi
mkdir -p "$cache"
# One builder at a time; others wait for it.
exec 9>"$cache/.lock"
flock 9
build_tree
build_disk
remove_old_layers
echo "$disk"
