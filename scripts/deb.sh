#!/usr/bin/env bash
# scripts/deb.sh [--test | --test-built]
#
# Builds out/deb/kelvarro-cli_<version>_<arch>.deb from the source tree with
# Debian's own tools (dpkg-buildpackage, debhelper's cmake build): the program,
# its manual page (help2man, from its --help) and its bash completion, with a
# copyright file. lintian must report no error and no warning.
# The version is the CMake project version (project(... VERSION ...)); the
# maintainer, web site and years come from cmake/BuildSettings.cmake. The
# package's files (packaging/debian/) get them at build time; the changelog's
# date is the commit's.
#
# --test  then installs the package on this machine with apt-get, checks it as
#         a user would (kelvarro-cli --version, man -w kelvarro-cli, the bash
#         completion of `kelvarro-cli export <TAB>`, a conversion of the demo's
#         sample scan) and removes it again, also when a check fails.
# --test-built  does that with the package of this version already in out/deb,
#         without building it again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
test=0
build=1
for arg in "$@"; do
  case "$arg" in
  --test) test=1 ;;
  --test-built) test=1 build=0 ;;
  *) echo "usage: scripts/deb.sh [--test | --test-built]" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh" || { echo "deb: the packages the build needs are missing." >&2; exit 1; }

version=$(sed -n 's/^project(Kelvarro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setting() { sed -n "s/^set(KELVARRO_$1 *\"\([^\"]*\)\".*/\1/p" cmake/BuildSettings.cmake; }
maker=$(setting MAKER_NAME)
maintainer="$maker <$(setting EMAIL)>"
homepage=$(setting WEB_URL)
years=$(setting YEARS)
[ -n "$version" ] && [ -n "$maker" ] || { echo "deb: no version or maker found" >&2; exit 1; }
if epoch=$(git log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then :; else epoch=$(date +%s); fi
export SOURCE_DATE_EPOCH=$epoch

build_package() {
work=$root/build/deb
source=$work/kelvarro-cli-$version
rm -rf "$work"
mkdir -p "$source" "$root/out/deb"

# The source as it stands: the files git knows of (tracked, and new ones not
# ignored), or everything but the build folders outside git.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$source"
else
  tar --exclude=./build --exclude=./out -cf - . | tar -xf - -C "$source"
fi
rm -rf "$source/debian"
cp -r packaging/debian "$source/debian"
for file in control copyright; do
  sed -i "s|@MAINTAINER@|$maintainer|g; s|@HOMEPAGE@|$homepage|g; s|@YEARS@|$years|g; s|@MAKER@|$maker|g" \
    "$source/debian/$file"
done
cat >"$source/debian/changelog" <<EOF
kelvarro-cli ($version) unstable; urgency=medium

  * Built from the Kelvarro source tree.

 -- $maintainer  $(LC_ALL=C date -u -R -d "@$epoch")
EOF

echo "deb: building kelvarro-cli $version"
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$(nproc) nocheck" dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log"
  echo "deb: the package build failed (log: build/deb/build.log)" >&2
  exit 1
}
deb=$(ls "$work"/kelvarro-cli_"$version"_*.deb)
cp "$deb" "$root/out/deb/"
deb=$root/out/deb/$(basename "$deb")
echo "deb: built $deb"

echo "deb: lintian"
lintian --fail-on error,warning --display-level '>=warning' "$deb" || {
  echo "deb: lintian reports errors or warnings" >&2
  exit 1
}
echo "deb: lintian reports no error and no warning"
}

if [ $build = 1 ]; then
  build_package
else
  deb=$(ls "$root"/out/deb/kelvarro-cli_"$version"_*.deb)
fi
[ $test = 1 ] || exit 0

# ---- installed, used and removed -------------------------------------------

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
remove() { apt_get purge kelvarro-cli >/dev/null 2>&1 || true; }
trap remove EXIT
remove
apt_get install --no-install-recommends "$deb" >/dev/null

failed=0
check() { # check WHAT COMMAND...: runs it, says what it gave
  local what=$1
  shift
  if "$@"; then echo "deb test: $what: ok"; else echo "deb test: $what: FAILED"; failed=1; fi
}

check "the installed program" test "$(command -v kelvarro-cli)" = /usr/bin/kelvarro-cli
check "kelvarro-cli --version" bash -c 'answer=$(kelvarro-cli --version) && echo "$answer" && grep -qF " $1" <<<"$answer"' _ \
  "$version"
check "man -w kelvarro-cli" bash -c 'page=$(man -w kelvarro-cli) && echo "$page" && [[ $page == /usr/share/man/man1/kelvarro-cli.1* ]]'
# The completion as bash loads it on demand: found by the command's name in
# bash-completion's folder.
completion=$(bash -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion kelvarro-cli || exit 1
  COMP_WORDS=(kelvarro-cli export ""); COMP_CWORD=2; COMP_LINE="kelvarro-cli export "; COMP_POINT=${#COMP_LINE}
  _kelvarro_cli kelvarro-cli "" export
  printf "%s\n" "${COMPREPLY[@]}"')
echo "deb test: kelvarro-cli export <TAB> offers: $(echo $completion)"
check "the completion of export offers the formats" bash -c '
  for format in dvbv5 dvbv5-channels channels tpl csv; do grep -qx "$format" <<<"$1" || exit 1; done' _ "$completion"
sample=$(mktemp -d)
check "a conversion of the demo's sample scan" bash -c '
  kelvarro-cli --reg "$1" list &&
  kelvarro-cli --reg "$1" export dvbv5 --network 1001 -o "$2/scan.conf" &&
  grep -q "^\[CHANNEL\]" "$2/scan.conf" && head -n 3 "$2/scan.conf"' _ "$root/demo/sample-scan.reg" "$sample"
rm -rf "$sample"

remove
trap - EXIT
check "removed again" bash -c '! dpkg -s kelvarro-cli >/dev/null 2>&1 && [ ! -e /usr/bin/kelvarro-cli ]'
[ $failed = 0 ] && echo "deb test: the package was installed, used and removed." || exit 1
