# Sourced after setting kelvarro_build_dir to a Windows build folder: the Wine
# environment of that build. The prefix, HOME and the X display all live in the
# build folder, so that nothing of the user's own Wine or home is touched.
#   KELVARRO_WINE_WORLD=cp932  the build's second world: a prefix of its own
#       (in <build>/world-cp932) under the locale ja_JP.UTF-8, where Wine gives
#       every process the ANSI code page 932, as Japanese Windows does.
#   KELVARRO_WINE_WORLD=wow64  an i686 build's world on 64-bit Windows: a 64-bit
#       prefix of its own (in <build>/world-wow64) on a host whose kernel runs
#       32-bit code, where the build's programs are 32-bit processes under WOW64
#       ("Program Files (x86)", the registry's 32-bit view, Wow6432Node).
#   $KELVARRO_EXPECTED_ACP  the ANSI code page the world's programs get; tests
#       check it, so that a world that silently fell back is noticed.
#   $KELVARRO_EXPECTED_WOW64  1 where the world's programs must be 32-bit
#       processes on 64-bit Windows, 0 where they must not; checked the same way.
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
  export KELVARRO_WINE KELVARRO_EXPECTED_WOW64=1
else
  kelvarro_wine_state=$kelvarro_build_dir
  build_arch=$(cat "$kelvarro_build_dir/wine-arch" 2>/dev/null || echo win32)
  WINEARCH=$build_arch
  case "${KELVARRO_WINE_WORLD:-}" in
  cp932) kelvarro_wine_state=$kelvarro_build_dir/world-cp932 ;;
  wow64)
    if [ "$build_arch" != win32 ]; then
      echo "KELVARRO_WINE_WORLD=wow64 needs an i686 build, not $kelvarro_build_dir ($build_arch)" >&2
      return 2
    fi
    kelvarro_wine_state=$kelvarro_build_dir/world-wow64
    WINEARCH=win64 ;;
  esac
  # 32-bit processes on 64-bit Windows: an i686 build in a 64-bit prefix.
  KELVARRO_EXPECTED_WOW64=0
  if [ "$build_arch" = win32 ] && [ "$WINEARCH" = win64 ]; then KELVARRO_EXPECTED_WOW64=1; fi
  export KELVARRO_EXPECTED_WOW64
  # Debian's /usr/bin/wine takes the 32-bit loader whenever wine32 is installed;
  # a 64-bit prefix needs the 64-bit one, and WINELOADER makes the processes Wine
  # starts itself use it too (Wine takes the 32-bit loader beside it, "wine", for
  # a 32-bit program).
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
'' | wow64) export LC_ALL=C.UTF-8 KELVARRO_EXPECTED_ACP=1252 ;;
cp932) export LC_ALL=ja_JP.UTF-8 KELVARRO_EXPECTED_ACP=932 ;;
*) echo "KELVARRO_WINE_WORLD must be empty, cp932 or wow64, not ${KELVARRO_WINE_WORLD}" >&2; return 2 ;;
esac
if [ -f "$kelvarro_wine_state/wine-display" ]; then
  DISPLAY=$(cat "$kelvarro_wine_state/wine-display")
  export DISPLAY
fi
