#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, as root.
# Does nothing when everything is already there.
set -euo pipefail
# clang and its runtime libraries (libFuzzer, sanitizers) build the fuzz lane; dvb-tools has
# dvb-format-convert, the reader the tests check the Linux tuning files with; python3-gi
# with GLib's typelib and w-scan are the other readers they are checked with; dtv-scan-tables
# is the community's collection of transponder files that the command line must convert.
# help2man makes kelvarro-cli's manual page; debhelper, lintian, man-db and bash-completion
# build, check and try out its Debian package (scripts/deb.sh).
# qemu-system-x86, mmdebstrap and e2fsprogs make and boot the WoW64 lane's
# emulated guest (scripts/wow64-guest.sh, scripts/wow64.sh). locales has the Japanese locale's
# source: Wine started under ja_JP.UTF-8 runs in code page 932 (scripts/wine-cp932.sh).
packages=(cmake g++ make libgtest-dev g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 fonts-wine
          xvfb xauth imagemagick zip unzip clang libclang-rt-14-dev dvb-tools dtv-scan-tables
          qemu-system-x86 mmdebstrap e2fsprogs util-linux python3-gi gir1.2-glib-2.0 w-scan locales
          help2man debhelper dpkg-dev lintian man-db bash-completion)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The locale is compiled from the package's source once; locale -a names it "ja_JP.utf8".
has_japanese_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }
# The example files of other programs' Debian packages that the tests read
# (scripts/debian-samples.sh downloads and unpacks them once).
samples=${KELVARRO_DEBIAN_SAMPLES:-/var/cache/kelvarro-samples}
has_samples() { [ -d "$samples/vdr/usr" ] && [ -d "$samples/kaffeine/usr" ]; }
[ ${#missing[@]} -eq 0 ] && has_japanese_locale && has_samples && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "Missing packages: ${missing[*]:-none}; the locale ja_JP.UTF-8 $(has_japanese_locale && echo is there || echo is missing);" \
       "the sample files in $samples $(has_samples && echo are there || echo are missing)." \
       "Run this script as root to install them." >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! has_japanese_locale; then
  echo "Generating the locale ja_JP.UTF-8"
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
if ! has_samples; then
  echo "Unpacking the example files of Debian's vdr and kaffeine packages into $samples"
  "$(dirname "$0")/debian-samples.sh" "$samples"
fi
