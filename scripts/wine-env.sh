# Sourced after setting kelvarro_build_dir to a Windows build folder: the Wine
# environment of that build. The prefix, HOME and the X display all live in the
# build folder, so that nothing of the user's own Wine or home is touched.
#   $KELVARRO_WINE  the Wine loader to run programs with ("$KELVARRO_WINE" reg ...)
kelvarro_build_dir=$(cd "$kelvarro_build_dir" && pwd)
export WINEARCH
WINEARCH=$(cat "$kelvarro_build_dir/wine-arch" 2>/dev/null || echo win32)
if [ "$WINEARCH" = win64 ]; then
  KELVARRO_WINE=/usr/lib/wine/wine64
else
  KELVARRO_WINE=/usr/lib/wine/wine
fi
export KELVARRO_WINE WINELOADER="$KELVARRO_WINE"
export WINEPREFIX="$kelvarro_build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$kelvarro_build_dir/winehome"
# Under LANG=C Wine cannot handle non-ASCII file names; C.UTF-8 gives code page 1252.
export LC_ALL=C.UTF-8
if [ -f "$kelvarro_build_dir/wine-display" ]; then
  DISPLAY=$(cat "$kelvarro_build_dir/wine-display")
  export DISPLAY
fi
