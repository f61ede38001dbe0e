#!/usr/bin/env bash
# Unpacks the example files that Debian's packages of other DVB programs ship
# (VDR's channels.conf examples, Kaffeine's scan file) into a cache folder, for
# the tests that read real files no one here wrote. The programs themselves are
# not installed: their packages are only downloaded and unpacked.
#   scripts/debian-samples.sh [FOLDER]     default: /var/cache/kelvarro-samples
set -euo pipefail
folder=${1:-${KELVARRO_DEBIAN_SAMPLES:-/var/cache/kelvarro-samples}}
packages=(vdr kaffeine)
done_all=1
for p in "${packages[@]}"; do [ -d "$folder/$p/usr" ] || done_all=0; done
[ $done_all = 1 ] && exit 0

mkdir -p "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for p in "${packages[@]}"; do
  [ -d "$folder/$p/usr" ] && continue
  (cd "$work" && apt-get download -qq "$p" >/dev/null 2>&1) ||
    { apt-get update -qq && (cd "$work" && apt-get download -qq "$p" >/dev/null); }
  rm -rf "$folder/$p.new"
  dpkg-deb -x "$work"/"$p"_*.deb "$folder/$p.new"
  mv "$folder/$p.new" "$folder/$p"
done
