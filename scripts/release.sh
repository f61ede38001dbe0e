#!/usr/bin/env bash
# scripts/release.sh [--verify]
#
# Builds the release archive out/release/Kelvarro-<version>-win32.zip:
#   Kelvarro.exe      the 32-bit (i686) build, stripped; at most 500,000 bytes
#   kelvarro-cli.exe  the command-line program of the same build, stripped
#   README.txt    packaging/README.txt with the version filled in, CR LF lines
# The archive is the same byte for byte whenever it is built from the same
# commit: a clean build in its own folder, no time stamp in the PE header, no
# build paths in the program, and a zip with a fixed file order, fixed file
# times (the commit's date), fixed permissions and no extra fields.
#
# --verify  builds everything twice, in two clean folders, and fails unless
#           what both builds ship is identical: every staged file (the stripped
#           programs and README.txt) and the archive (scripts/release-compare.sh,
#           which names the differing bytes).
# The version is the CMake project version (project(... VERSION ...)).
# Builds in build/release-win32 (and build/release-win32-check), or in the
# folder KELVARRO_RELEASE_BUILD names (relative to the repository).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
verify=0
for arg in "$@"; do
  case "$arg" in
  --verify) verify=1 ;;
  *) echo "usage: scripts/release.sh [--verify]" >&2; exit 2 ;;
  esac
done

out=$root/out/release
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$out"

"$root/scripts/install-deps.sh" || { echo "release: the packages the build needs are missing." >&2; exit 1; }

# Everything that carries a time takes the commit's date (1980-01-01 outside git).
if epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then :; else epoch=315532800; fi
export SOURCE_DATE_EPOCH=$epoch TZ=UTC LC_ALL=C
if [ -n "$(git -C "$root" status --porcelain 2>/dev/null)" ]; then
  echo "release: note: the work tree has uncommitted changes; the archive is not that of a commit."
fi

# build_zip <build folder> <zip path>: a clean i686 build and its archive.
build_zip() {
  local build=$1 zip=$2 log stage exe cli version
  rm -rf "$build"
  mkdir -p "$build"
  log=$build/release-build.log
  # The source and build folders are mapped to "." so that no path of this
  # machine ends up in the program.
  if ! cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
         -DCMAKE_BUILD_TYPE=Release \
         -DCMAKE_C_FLAGS="-ffile-prefix-map=$root=. -ffile-prefix-map=$build=." \
         -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root=. -ffile-prefix-map=$build=." >"$log" 2>&1 ||
     ! cmake --build "$build" --target Kelvarro kelvarro-cli -j "$jobs" >>"$log" 2>&1; then
    echo "release: the 32-bit build failed; the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
  exe=$(find "$build" -name Kelvarro.exe -type f | head -n 1)
  [ -n "$exe" ] || { echo "release: the build made no Kelvarro.exe." >&2; exit 1; }
  cli=$(find "$build" -name kelvarro-cli.exe -type f | head -n 1)
  [ -n "$cli" ] || { echo "release: the build made no kelvarro-cli.exe." >&2; exit 1; }
  version=$(sed -n 's/^#define KELVARRO_VERSION_STRING *"\(.*\)"/\1/p' "$build/generated/buildsettings.h")
  [ -n "$version" ] || { echo "release: no version in $build/generated/buildsettings.h." >&2; exit 1; }

  stage=$build/release-stage
  rm -rf "$stage"
  mkdir -p "$stage"
  # strip writes the current time into the PE header unless SOURCE_DATE_EPOCH
  # says otherwise: 0 keeps the header without a time stamp, as linked.
  SOURCE_DATE_EPOCH=0 i686-w64-mingw32-strip --strip-all -o "$stage/Kelvarro.exe" "$exe"
  SOURCE_DATE_EPOCH=0 i686-w64-mingw32-strip --strip-all -o "$stage/kelvarro-cli.exe" "$cli"
  sed "s/@VERSION@/$version/g; s/\r\$//; s/\$/\r/" "$root/packaging/README.txt" >"$stage/README.txt"
  chmod 0644 "$stage/Kelvarro.exe" "$stage/kelvarro-cli.exe" "$stage/README.txt"
  touch -h -d "@$epoch" "$stage/Kelvarro.exe" "$stage/kelvarro-cli.exe" "$stage/README.txt"
  rm -f "$zip"
  # -X: no extra fields (no uid/gid, no extended times); -D: no folder entries.
  (cd "$stage" && zip -q -X -D -9 "$zip" Kelvarro.exe kelvarro-cli.exe README.txt)
  RELEASE_VERSION=$version
  RELEASE_STAGE=$stage
  RELEASE_EXE=$stage/Kelvarro.exe
  RELEASE_CLI=$stage/kelvarro-cli.exe
}

# Imported functions that Windows XP does not have (a list of the usual
# suspects, not a complete one): the program would not even start there.
post_xp_imports() {
  i686-w64-mingw32-objdump -p "$1" |
    awk '/DLL Name:/ {dll = $3; next} dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print dll ": " $3}' |
    grep -E ': (GetTickCount64|InitializeCriticalSectionEx|InitializeSRWLock|(Acquire|Release|TryAcquire)SRWLock(Shared|Exclusive)|InitializeConditionVariable|SleepConditionVariable(CS|SRW)|Wake(All)?ConditionVariable|InitOnce[A-Za-z]*|Fls(Alloc|Free|GetValue|SetValue)|CreateSymbolicLink[AW]|GetFinalPathNameByHandle[AW]|(Compare|LCMap)StringEx|GetLocaleInfoEx|GetUserDefaultLocaleName|Create(Event|Mutex|Semaphore|WaitableTimer)Ex[AW]|GetFileInformationByHandleEx|SetFileInformationByHandle|QueryFullProcessImageName[AW]|GetErrorMode|CancelIoEx|GetSystemTimePreciseAsFileTime|SetThreadDescription|GetCurrentProcessorNumber|CreateThreadpool[A-Za-z]*|TrySubmitThreadpoolCallback|SetProcessDPIAware|SetProcessDpiAwareness[A-Za-z]*|GetDpiForWindow|ChangeWindowMessageFilter(Ex)?|TaskDialog(Indirect)?|SHGetKnownFolderPath|RegGetValue[AW]|RegDeleteKeyEx[AW]|RegSetKeyValue[AW]|CreateProcessWithTokenW|[A-Za-z]+Ex2[AW]?)$' || true
}

release_build=$root/${KELVARRO_RELEASE_BUILD:-build/release-win32}
build_zip "$release_build" "$out/Kelvarro-build.zip"
version=$RELEASE_VERSION
exe=$RELEASE_EXE
cli=$RELEASE_CLI
zip_path=$out/Kelvarro-$version-win32.zip
mv -f "$out/Kelvarro-build.zip" "$zip_path"

if [ $verify = 1 ]; then
  stage=$RELEASE_STAGE
  build_zip "$release_build-check" "$out/Kelvarro-check.zip"
  if ! "$root/scripts/release-compare.sh" "$stage" "$zip_path" "$RELEASE_STAGE" "$out/Kelvarro-check.zip"; then
    rm -f "$out/Kelvarro-check.zip"
    exit 1
  fi
  rm -f "$out/Kelvarro-check.zip"
fi

# Both programs must start on Windows XP.
for program in "$exe" "$cli"; do
  newer=$(post_xp_imports "$program")
  if [ -n "$newer" ]; then
    echo "release: $(basename "$program") imports functions that Windows XP does not have; it would not start there:" >&2
    echo "$newer" | sed 's/^/  /' >&2
    if [ "${KELVARRO_RELEASE_ALLOW_POST_XP:-0}" != 1 ]; then
      rm -f "$zip_path"
      echo "release: no archive made (KELVARRO_RELEASE_ALLOW_POST_XP=1 makes it all the same)." >&2
      exit 1
    fi
  fi
done

# The window program stays at most 500 KB (500,000 bytes): it links only the
# formats it offers. kelvarro-cli.exe says its size in the listing below.
max_exe_bytes=500000
exe_bytes=$(stat -c %s "$exe")
if [ "$exe_bytes" -gt "$max_exe_bytes" ]; then
  rm -f "$zip_path"
  echo "release: Kelvarro.exe has $exe_bytes bytes, more than $max_exe_bytes; no archive made." >&2
  exit 1
fi

echo
echo "Release archive: ${zip_path#"$root"/}"
echo "  sha256  $(sha256sum <"$zip_path" | cut -d' ' -f1)"
unzip -l "$zip_path" | sed -n '4,6p' | awk '{printf "  %-18s %9s bytes\n", $4, $1}'
echo "  Kelvarro.exe imports: $(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
echo "  kelvarro-cli.exe imports: $(i686-w64-mingw32-objdump -p "$cli" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
