#!/usr/bin/env bash
# wow64.sh [smoke|full]: the 32-bit lane on 64-bit Windows. The i686 programs
# (build/win32) and the shipped Kelvarro.exe from the release zip run under Wine
# in a 64-bit prefix: 32-bit processes under WOW64, with "Program Files (x86)",
# the registry's 32-bit view (Wow6432Node) and VirtualStore\Program Files (x86).
# Two roads, by what the kernel runs (KELVARRO_WOW64_ROAD=host|guest chooses one):
#   host   where the kernel runs 32-bit code (scripts/can-run-wine32.sh): every
#          test of build/win32 runs again through ctest in a 64-bit prefix of that
#          build's own (<build>/world-wow64, KELVARRO_WINE_WORLD=wow64 of
#          scripts/wine-env.sh) on this machine, whatever the mode: the whole
#          suite takes minutes there. No guest is built or booted.
#   guest  where it does not: an emulated 64-bit Debian guest (qemu-system-x86_64,
#          no KVM needed) boots and runs the programs in its own 64-bit prefix:
#     smoke  the scenarios scripts/test.sh runs every time: import, the four exports
#            byte for byte, writing over CNO's active list with CNO's restart, the
#            VirtualStore candidate and the list's VirtualStore copy written too, a list
#            value that climbs out of CNO's folder
#     full   every Windows test program of the win32 lane, every test in it
#          The guest is built once and cached (scripts/wow64-guest.sh).
# Results and logs: build/wow64/<mode>/ (results/<program>.log and .xml,
# console.log, job.log) for the guest, build/wow64/host/ctest.log for the host.
# KELVARRO_WOW64_LIMIT sets the time limit of the guest in seconds;
# KELVARRO_WOW64_ZIP names a release zip to use instead of building one;
# KELVARRO_WOW64_BUILD=0 uses build/win32 as it stands.
set -uo pipefail
mode=${1:-smoke}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
started=$SECONDS
phase() { echo "wow64: $* ($((SECONDS - started)) s)"; }

case "$mode" in
smoke)
  limit=${KELVARRO_WOW64_LIMIT:-2400}
  program_timeout=900
  targets=(kelvarro_e2e_test cno_win_test cno_pure_test)
  # <program> <gtest filter>, one per line, run in this order. The hung CNO
  # (AnyseeCnoConfiguration.AHungCnoIsNotCalledClosed) runs after the scenarios
  # have started stand-in CNOs: as the guest session's very first CNO start, the
  # hanging stand-in's window was once not found within 100 s (not understood).
  selection=(
    "kelvarro_e2e_test	StartAndImport.CableScanWithTwoNetworks:*Export.WritesTheExpectedFileThroughTheDialog/*:Activation.YesWithCnoRunningReplacesTheListAndRestartsCno:Activation.TheVirtualStoreCopyOfTheListThatCno1270ReadsGetsTheNewListToo:*StatusColumn.ShowsCnoSettingsAsFoundAtStart/OldCnoReadsVirtualStore"
    "cno_win_test	AnyseeCnoConfiguration.Cno1270ReadsTheFirstCandidateThatExists:AnyseeCnoConfiguration.AHungCnoIsNotCalledClosed"
    "cno_pure_test	CnoSettings.AListOutsideCnosFolderIsUnknown:CnoLocations.*"
  ) ;;
full)
  limit=${KELVARRO_WOW64_LIMIT:-5400}
  program_timeout=2400
  targets=(all)
  selection=() ;;
*) echo "usage: scripts/wow64.sh [smoke|full]" >&2; exit 2 ;;
esac
road=${KELVARRO_WOW64_ROAD:-}
if [ -z "$road" ]; then
  if "$root/scripts/can-run-wine32.sh"; then road=host; else road=guest; fi
fi
case "$road" in
host) mode=host targets=(all) ;;
guest) ;;
*) echo "KELVARRO_WOW64_ROAD must be host or guest" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh" || exit 1

if [ "$road" = guest ]; then
  guest=$("$root/scripts/wow64-guest.sh") || { echo "wow64: the guest could not be built." >&2; exit 1; }
  phase "guest ready: $guest"
fi

# The i686 test programs (the same build as the win32 lane's);
# KELVARRO_WOW64_BUILD=0 takes build/win32 as it stands.
if [ "${KELVARRO_WOW64_BUILD:-1}" != 0 ] &&
   ! { cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
             -DCMAKE_BUILD_TYPE=Release >/dev/null &&
       cmake --build build/win32 -j "$jobs" --target "${targets[@]}"; }; then
  echo "wow64: the win32 build failed." >&2
  exit 1
fi
phase "win32 test programs built"

# The exe the scenarios drive: the one in the release zip, byte for byte
# (KELVARRO_WOW64_ZIP names a zip already built; by default it is built now).
zip=${KELVARRO_WOW64_ZIP:-}
if [ -z "$zip" ]; then
  if ! bash "$root/scripts/release.sh" >/dev/null; then
    echo "wow64: the release zip could not be built." >&2
    exit 1
  fi
  zip=$(ls -t out/release/Kelvarro-*-win32.zip | head -n 1)
fi
run=$root/build/wow64/$mode
rm -rf "$run"
mkdir -p "$run/shipped"
unzip -q -o "$zip" Kelvarro.exe -d "$run/shipped"
phase "release zip ready: $zip (Kelvarro.exe $(sha256sum < "$run/shipped/Kelvarro.exe" | cut -c1-16))"

if [ "$road" = host ]; then
  exec "$root/scripts/wow64-host.sh" "$root/build/win32" "$run"
fi

: > "$run/programs"
if [ "$mode" = full ]; then
  while IFS= read -r exe; do
    printf '%s\t%s\t\n' "$(basename "$exe" .exe)" "$exe" >> "$run/programs"
  # The scenarios on the shipped exe first, then the other programs by name.
  done < <(find "$root/build/win32" -name '*_test.exe' -not -path '*/wineprefix/*' |
           awk -F/ '{ print ($NF == "kelvarro_e2e_test.exe" ? 0 : 1) "\t" $NF "\t" $0 }' | sort | cut -f3)
else
  for line in "${selection[@]}"; do
    name=${line%%	*}
    exe=$(find "$root/build/win32" -name "$name.exe" -not -path '*/wineprefix/*' | head -n 1)
    [ -n "$exe" ] || { echo "wow64: $name.exe was not built." >&2; exit 1; }
    printf '%s\t%s\t%s\n' "$name" "$exe" "${line#*	}" >> "$run/programs"
  done
fi
{
  echo "job=tests"
  echo "program_timeout=$program_timeout"
  echo "export KELVARRO_E2E_EXE='$run/shipped/Kelvarro.exe'"
  [ -n "${KELVARRO_E2E_LARGE_SCAN:-}" ] && echo "export KELVARRO_E2E_LARGE_SCAN='$KELVARRO_E2E_LARGE_SCAN'"
} > "$run/job.env"

phase "booting the guest for the $mode run of $(wc -l < "$run/programs") test programs (limit $limit s)"
"$root/scripts/wow64-boot.sh" "$guest" "$run" "$limit"
code=$?
phase "guest ended (exit $code)"

tests=0 failures=0
for xml in "$run"/results/*.xml; do
  [ -f "$xml" ] || continue
  line=$(grep -m1 '<testsuites' "$xml")
  t=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<< "$line")
  f=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<< "$line")
  tests=$((tests + ${t:-0})); failures=$((failures + ${f:-0}))
done
echo "wow64: $mode lane, $(wc -l < "$run/programs") programs, $tests tests, $failures failed; per program (name, exit code, seconds):"
sed 's/^/  /' "$run/results/summary" 2>/dev/null
while read -r name exit_code _; do
  [ "$exit_code" = 0 ] && continue
  echo "---- $name (exit $exit_code): failures"
  grep -E '^\[  FAILED  \]|Failure|error:|Expected|Which is|  Actual' "$run/results/$name.log" | head -n 60
  echo "---- last lines of $run/results/$name.log"
  tail -n 15 "$run/results/$name.log"
done < <(cat "$run/results/summary" 2>/dev/null)
if [ $code -ne 0 ] && [ ! -s "$run/results/summary" ]; then
  echo "---- the guest's console ($run/console.log):"
  tail -n 80 "$run/console.log" 2>/dev/null
  echo "---- the job's output ($run/job.log):"
  tail -n 40 "$run/job.log" 2>/dev/null
elif [ $code -eq 124 ] || [ $code -eq 125 ]; then
  echo "---- the guest's console ($run/console.log):"
  tail -n 40 "$run/console.log" 2>/dev/null
  tail -n 20 "$run/job.log" 2>/dev/null
fi
phase "$mode lane $([ $code -eq 0 ] && echo passed || echo FAILED)"
exit $code
