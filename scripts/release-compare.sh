#!/usr/bin/env bash
# scripts/release-compare.sh <stage 1> <archive 1> <stage 2> <archive 2>
#
# The check of scripts/release.sh --verify: compares what two release builds
# ship, the files of their stages (the stripped programs and README.txt that go
# into the archive) and the archives themselves. Prints each file's sha256 for
# both builds; where they differ, how many bytes differ and the first of them
# (offset from 0, and the byte of each build in hex), or that a file is missing
# from one of them. Exits 0 when everything is the same, 1 when not, 2 on a
# wrong call.
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <stage 1> <archive 1> <stage 2> <archive 2>" >&2; exit 2; }
stage1=$1 zip1=$2 stage2=$3 zip2=$4
for folder in "$stage1" "$stage2"; do
  [ -d "$folder" ] || { echo "release check: no stage folder $folder" >&2; exit 2; }
done
for zip in "$zip1" "$zip2"; do
  [ -f "$zip" ] || { echo "release check: no archive $zip" >&2; exit 2; }
done

differ=0
# compare <name> <file 1> <file 2>
compare() {
  local name=$1 a=$2 b=$3 sum1=missing sum2=missing
  [ -f "$a" ] && sum1=$(sha256sum <"$a" | cut -d' ' -f1)
  [ -f "$b" ] && sum2=$(sha256sum <"$b" | cut -d' ' -f1)
  printf '%-18s build 1: %s\n%-18s build 2: %s\n' "$name" "$sum1" "$name" "$sum2"
  [ "$sum1" = "$sum2" ] && return 0
  differ=1
  if [ "$sum1" = missing ] || [ "$sum2" = missing ]; then
    echo "  DIFFERS: $name is missing from build $([ "$sum1" = missing ] && echo 1 || echo 2)"
    return 0
  fi
  # cmp -l: one line per differing byte, its position from 1 and both bytes in octal.
  local count first size1 size2
  count=$(cmp -l "$a" "$b" 2>/dev/null | wc -l)
  first=$(cmp -l "$a" "$b" 2>/dev/null | head -n 1)
  size1=$(stat -c %s "$a") size2=$(stat -c %s "$b")
  if [ -n "$first" ]; then
    set -- $first
    printf '  DIFFERS: %s byte(s) differ; the first at offset %d (0x%x): 0x%02x in build 1, 0x%02x in build 2\n' \
      "$count" $(($1 - 1)) $(($1 - 1)) $((8#$2)) $((8#$3))
  fi
  if [ "$size1" != "$size2" ]; then
    echo "  DIFFERS: $size1 bytes in build 1, $size2 bytes in build 2"
  fi
}

# Every file of either stage, by name.
while IFS= read -r name; do
  compare "$name" "$stage1/$name" "$stage2/$name"
done < <( { (cd "$stage1" && find . -type f -printf '%P\n'); (cd "$stage2" && find . -type f -printf '%P\n'); } | LC_ALL=C sort -u)
compare archive "$zip1" "$zip2"

if [ $differ = 0 ]; then
  echo "Both builds are identical."
  exit 0
fi
echo "release: the two builds DIFFER: the build is not reproducible." >&2
exit 1
