#!/usr/bin/env bash
# wow64-host.sh <i686 build folder> <run folder>: the WoW64 lane's host road
# (started by scripts/wow64.sh where the kernel runs 32-bit code). Every test of
# the build runs through ctest in the build's 64-bit prefix (<build>/world-wow64,
# KELVARRO_WINE_WORLD=wow64 of scripts/wine-env.sh), where its programs are
# 32-bit processes under WOW64; the end-to-end scenarios drive
# <run folder>/shipped/Kelvarro.exe, the one of the release zip
# (KELVARRO_E2E_EXE). The prefix is made once and kept in the build folder.
# Prints the count of tests passed and failed; ctest's output goes to
# <run folder>/ctest.log too. Exits non-zero when a test fails or none ran.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: $0 <i686 build folder> <run folder>" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
run=$(cd "$2" && pwd) || exit 2
[ -f "$run/shipped/Kelvarro.exe" ] || { echo "wow64: $run/shipped/Kelvarro.exe is missing." >&2; exit 2; }
started=$SECONDS
export KELVARRO_WINE_WORLD=wow64
export KELVARRO_E2E_EXE=$run/shipped/Kelvarro.exe

"$here/wine-session.sh" start "$build" || { echo "wow64: the 64-bit prefix could not be started." >&2; exit 1; }
trap '"$here/wine-session.sh" stop "$build"' EXIT
kelvarro_build_dir=$build; . "$here/wine-env.sh"
echo "wow64: 64-bit prefix $WINEPREFIX ready in $((SECONDS - started)) s (display $DISPLAY)"
# What a 32-bit process gets here: "C:\Program Files (x86) x86 AMD64" under WOW64.
echo "wow64: a 32-bit process (SysWOW64's cmd.exe) gets: $("$KELVARRO_WINE" 'C:\windows\syswow64\cmd.exe' /c \
  'echo %ProgramFiles% %PROCESSOR_ARCHITECTURE% %PROCESSOR_ARCHITEW6432%' </dev/null 2>/dev/null | tr -d '\r')"

# A test program that Wine once failed to start here (it ended after 0.01 s
# without a line of output, under load) runs once more; a test that fails
# twice fails the lane.
ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 2>&1 | tee "$run/ctest.log"
status=${PIPESTATUS[0]}
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$run/ctest.log" | tail -n 1)
total=$(sed -n 's/.* out of \([0-9]*\)$/\1/p' <<< "$summary")
failed=$(sed -n 's/.* passed, \([0-9]*\) tests failed.*/\1/p' <<< "$summary")
if [ -z "$total" ] || [ "$total" = 0 ]; then
  echo "wow64: no test ran." >&2
  status=1
fi
# ctest counts a test that skipped itself among the passed ones.
skipped=$(grep -c '\*\*\*Skipped' "$run/ctest.log")
echo "WoW64 suite (host, 64-bit prefix): $((${total:-0} - ${failed:-0} - skipped)) tests passed," \
  "${failed:-0} failed, $skipped skipped, of ${total:-0}, in $((SECONDS - started)) s;" \
  "scenarios on the release zip's Kelvarro.exe ($(sha256sum < "$KELVARRO_E2E_EXE" | cut -c1-16))."
exit $status
