#!/usr/bin/env bash
# Creates the Wine prefix of a Windows build folder (once): fonts
# installed, no window manager decorations (dialogs close at once under Xvfb),
# Desktop and Documents as real folders of the prefix's own HOME.
set -euo pipefail
kelvarro_build_dir=$1
. "$(dirname "$0")/wine-env.sh"

if [ -f "$WINEPREFIX/.kelvarro-ready" ]; then exit 0; fi
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
"$KELVARRO_WINE" wineboot -i >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w

# The prefix links Desktop and Documents to $HOME: make them real folders.
userdir="$WINEPREFIX/drive_c/users/$(id -un)"
for d in Desktop Documents; do
  if [ -L "$userdir/$d" ]; then rm -f "$userdir/$d"; fi
  mkdir -p "$userdir/$d"
done

# Debian's Wine does not find its own fonts: copy them into the prefix.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -f /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

reg_file=$(mktemp --suffix=.reg)
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="Y"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"Segoe UI"="Tahoma"\r\n\r\n' > "$reg_file"
"$KELVARRO_WINE" regedit /S "$("$KELVARRO_WINE" winepath -w "$reg_file" 2>/dev/null)" >/dev/null 2>&1
rm -f "$reg_file"
/usr/lib/wine/wineserver -w
touch "$WINEPREFIX/.kelvarro-ready"
