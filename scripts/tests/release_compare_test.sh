#!/usr/bin/env bash
# The release check (scripts/release-compare.sh) on two stages and archives
# made here: the same bytes pass; one byte changed in a shipped program, a
# changed archive, a file missing from one build and a shorter file each fail,
# and the report names the file and the differing bytes.
set -uo pipefail
compare=$(cd "$(dirname "$0")/.." && pwd)/release-compare.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# make_build <folder>: a stage with the three shipped files and its archive.
make_build() {
  mkdir -p "$1/stage"
  head -c 70000 /dev/zero | tr '\0' 'K' >"$1/stage/Kelvarro.exe"
  printf 'MZ-cli' >"$1/stage/kelvarro-cli.exe"
  printf 'Kelvarro 1.00\r\n' >"$1/stage/README.txt"
  (cd "$1/stage" && TZ=UTC touch -d @315532800 ./* && zip -q -X -D "$1/release.zip" Kelvarro.exe kelvarro-cli.exe README.txt)
}
# check <what> <expected exit status> <text the report must hold, or "">
check() {
  local out status
  out=$("$compare" "$work/a/stage" "$work/a/release.zip" "$work/b/stage" "$work/b/release.zip" 2>&1)
  status=$?
  [ $status = "$2" ] || fail "$1: exit status $status, expected $2; the report: $out"
  [ -z "$3" ] || grep -qF -- "$3" <<<"$out" || fail "$1: the report does not say \"$3\": $out"
}

make_build "$work/a"
make_build "$work/b"
check "two identical builds" 0 "Both builds are identical."

# One byte of the shipped program: offset 0x1000 is 'K' (0x4b) in build 1.
printf 'X' | dd of="$work/b/stage/Kelvarro.exe" bs=1 seek=4096 conv=notrunc status=none
check "one byte changed in a staged program" 1 \
  "1 byte(s) differ; the first at offset 4096 (0x1000): 0x4b in build 1, 0x58 in build 2"
check "the program that differs is named" 1 "Kelvarro.exe       build 2: "
cp "$work/a/stage/Kelvarro.exe" "$work/b/stage/Kelvarro.exe"
check "the byte put back" 0 "Both builds are identical."

# The archives alone differ (a stage can be right while the zip is not).
printf 'x' >>"$work/b/release.zip"
check "a changed archive" 1 "DIFFERS: $(stat -c %s "$work/a/release.zip") bytes in build 1"
cp "$work/a/release.zip" "$work/b/release.zip"

rm "$work/b/stage/README.txt"
check "a file missing from build 2" 1 "README.txt is missing from build 2"
printf 'Kelvarro 1.00' >"$work/b/stage/README.txt"
check "a shorter file" 1 "15 bytes in build 1, 13 bytes in build 2"

check_call() {
  "$compare" "$work/a/stage" "$work/a/release.zip" >/dev/null 2>&1
  [ $? = 2 ] || fail "a wrong call does not exit with 2"
}
check_call

if [ $failures = 0 ]; then echo "release check: all cases passed"; fi
[ $failures = 0 ]
