#!/usr/bin/env bash
# Runs inside the WoW64 guest (started by its init, see scripts/wow64-guest-init.sh).
# The run folder /kelvarro holds job.env (written by scripts/wow64.sh):
#   job=prefix   makes the 64-bit Wine prefix on the guest's disk (scripts/wine-prefix.sh)
#   job=tests    runs each line of /kelvarro/programs ("<name> <exe> <gtest filter>", tab
#                separated) once, as one Wine process with the filter, in the prefix
#                and display of scripts/wine-session.sh; the results go to /kelvarro/results:
#                <name>.log (the program's output), <name>.xml (GoogleTest's report) and
#                a line "<name> <exit code> <seconds>" in summary.
set -uo pipefail
run=/kelvarro
here=$(cd "$(dirname "$0")" && pwd)
. "$run/job.env"
export KELVARRO_WOW64_STATE=/var/lib/kelvarro
# Everything here runs roughly ten times slower than on the host: the tests' waits
# for a window or a process may take that much longer (testing/support/wait.h).
export KELVARRO_TEST_WAIT_SCALE=${KELVARRO_TEST_WAIT_SCALE:-10}
mkdir -p "$KELVARRO_WOW64_STATE"
echo "guest: $(uname -r), $(nproc) processors, $(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo) kB, $(/usr/bin/wine --version 2>/dev/null)"

case "$job" in
prefix)
  started=$SECONDS
  "$here/wine-prefix.sh" "$run" || exit 1
  kelvarro_build_dir=$run; . "$here/wine-env.sh"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -f "$WINEPREFIX/.kelvarro-ready" ] || { echo "the prefix was not made"; exit 1; }
  echo "prefix made in $((SECONDS - started)) s: $WINEPREFIX ($(du -sm "$WINEPREFIX" | cut -f1) MB)"
  ;;
tests)
  results=$run/results
  mkdir -p "$results"
  : > "$results/summary"
  started=$SECONDS
  "$here/wine-session.sh" start "$run"
  kelvarro_build_dir=$run; . "$here/wine-env.sh"
  echo "Wine session ready in $((SECONDS - started)) s (display $DISPLAY, prefix $WINEPREFIX)"
  # What a 32-bit process gets here: "C:\Program Files (x86) x86 AMD64" under WOW64.
  echo "a 32-bit process (SysWOW64's cmd.exe) gets: $("$KELVARRO_WINE" 'C:\windows\syswow64\cmd.exe' /c \
    'echo %ProgramFiles% %PROCESSOR_ARCHITECTURE% %PROCESSOR_ARCHITEW6432%' </dev/null 2>/dev/null | tr -d '\r')"
  status=0
  while IFS=$'\t' read -r name exe filter; do
    [ -n "$name" ] || continue
    begun=$SECONDS
    echo "== $name ${filter:+(filter $filter)}"
    (cd "$(dirname "$exe")" &&
     timeout -k 20 "${program_timeout:-1800}" "$KELVARRO_WINE" "$exe" --gtest_color=no \
       ${filter:+"--gtest_filter=$filter"} "--gtest_output=xml:Z:${results//\//\\}\\$name.xml") \
      </dev/null > "$results/$name.log" 2>&1
    code=$?
    [ $code -eq 0 ] || status=1
    echo "$name $code $((SECONDS - begun))" >> "$results/summary"
    echo "   exit $code after $((SECONDS - begun)) s"
    sync
  done < "$run/programs"
  "$here/wine-session.sh" stop "$run"
  exit $status
  ;;
*) echo "unknown job: $job"; exit 2 ;;
esac
