#!/usr/bin/env bash
# scripts/wine-cp932.sh <Windows build folder>
# Runs the Windows tests about text in the ANSI code page again, in a world of
# code page 932: a Wine prefix of the build's own (<build>/world-cp932) under
# the locale ja_JP.UTF-8, where every process gets GetACP() = 932 and Wine's own
# texts (buttons, the save dialog) are Japanese. The tests are the ones that
# read text by character of the code page (list values that climb out of CNO's
# folder or name a device, the list's name, the ".ini" "1=" base name, the
# shortening of messages, the import summary's cut, the file output's names),
# the message boxes' own English buttons, and the end-to-end scenarios of a
# Japanese scan. Prints how many ran; exits non-zero when one fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: $0 <Windows build folder>" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "code page 932 world: the locale ja_JP.UTF-8 is missing (scripts/install-deps.sh makes it)." >&2
  exit 1
fi
export KELVARRO_WINE_WORLD=cp932

# The tests, by their GoogleTest names (Suite.Test).
tests='^(AnsiText|ActiveCodePage|CnoLocations|CnoListPaths|CnoSettings|MainTexts|MessageBoxen|JapaneseScan)[.]'
tests+='|^AnyseeCnoConfiguration[.]ListValuesAreReadInTheActiveCodePage$'
tests+='|^FileOutput[.](FileNameStartsAfterTheLastSeparatorCharacter|NamesInTheActiveDoubleByteCodePageAreWrittenWhole)$'
tests+='|^Writers[.]DvbLogicNames'

"$here/wine-session.sh" start "$build"
trap '"$here/wine-session.sh" stop "$build"' EXIT
log=$(mktemp)
ctest --test-dir "$build" -R "$tests" --output-on-failure 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
count=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
rm -f "$log"
if [ -z "$count" ] || [ "$count" = 0 ]; then
  echo "code page 932 world: no test ran." >&2
  status=1
fi
echo "Code page 932 world: ${count:-0} tests in $build (LC_ALL=ja_JP.UTF-8), $([ $status = 0 ] && echo all passed || echo some FAILED)."
exit $status
