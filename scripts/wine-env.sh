# Sourced after setting kelvarro_build_dir to a Windows build folder: the Wine
# environment of that build. The prefix, HOME and the X display all live in the
# build folder, so that nothing of the user's own Wine or home is touched.
#   KELVARRO_WINE_WORLD=cp932  the build's second world: a prefix of its own
#       (in <build>/world-cp932) under the locale ja_JP.UTF-8, where Wine gives
#       every process the ANSI code page 932, as Japanese Windows does.
#   $KELVARRO_EXPECTED_ACP  the ANSI code page the world's programs get; tests
#       check it, so that a world that silently fell back is noticed.
#   $KELVARRO_WINE  the Wine loader to run programs with ("$KELVARRO_WINE" reg ...)
kelvarro_build_dir=$(cd "$kelvarro_build_dir" && pwd)
#   $kelvarro_wine_state  the folder of the prefix, HOME and the display's files
export WINEARCH
if [ -n "${KELVARRO_WOW64_STATE:-}" ]; then
  # The emulated 64-bit guest (scripts/wow64.sh): the build's i686 programs run
  # in a 64-bit (WoW64) prefix on the guest's own disk, and Debian's wine picks
  # the 32-bit or 64-bit loader for each program itself.
  kelvarro_wine_state=$KELVARRO_WOW64_STATE
  WINEARCH=win64
  KELVARRO_WINE=/usr/bin/wine
  unset WINELOADER
  export KELVARRO_WINE
else
  kelvarro_wine_state=$kelvarro_build_dir
  if [ "${KELVARRO_WINE_WORLD:-}" = cp932 ]; then kelvarro_wine_state=$kelvarro_build_dir/world-cp932; fi
  WINEARCH=$(cat "$kelvarro_build_dir/wine-arch" 2>/dev/null || echo win32)
  if [ "$WINEARCH" = win64 ]; then
    KELVARRO_WINE=/usr/lib/wine/wine64
  else
    KELVARRO_WINE=/usr/lib/wine/wine
  fi
  export KELVARRO_WINE WINELOADER="$KELVARRO_WINE"
fi
export WINEPREFIX="$kelvarro_wine_state/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$kelvarro_wine_state/winehome"
# Under LANG=C Wine cannot handle non-ASCII file names; C.UTF-8 gives code page 1252.
case "${KELVARRO_WINE_WORLD:-}" in
'') export LC_ALL=C.UTF-8 KELVARRO_EXPECTED_ACP=1252 ;;
cp932) export LC_ALL=ja_JP.UTF-8 KELVARRO_EXPECTED_ACP=932 ;;
*) echo "KELVARRO_WINE_WORLD must be empty or cp932, not ${KELVARRO_WINE_WORLD}" >&2; return 2 ;;
esac
if [ -f "$kelvarro_wine_state/wine-display" ]; then
  DISPLAY=$(cat "$kelvarro_wine_state/wine-display")
  export DISPLAY
fi
