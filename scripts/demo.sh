#!/usr/bin/env bash
# scripts/demo.sh [--auto]
#
# A first run of Kelvarro on sample data, from a fresh clone:
#   1. installs what is missing (scripts/install-deps.sh, as root),
#   2. builds Kelvarro.exe (build/win32 holds the shipped 32-bit build),
#   3. prepares a Wine prefix of its own (build/demo) with the sample cable scan
#      demo/sample-scan.reg in the registry, a stand-in CNO installed and running
#      (C:\Program Files\Anysee\Driver\CNO.EXE, set to DVB-C with a DVB-C list),
#      and a stand-in shell desktop window ("Progman"),
#   4. with a display (DISPLAY set and reachable): starts Kelvarro on it and
#      waits until you close it; without one, or with --auto: works the window
#      itself on a virtual display (Xvfb) through the import and all four
#      exports, taking screenshots on the way,
#   5. collects the written files (and screenshots) in out/demo/.
# Exits 0 on success; a failed step ends the run with a message saying which.
#
# Where the kernel cannot execute 32-bit code (32-bit Wine does not run), the
# demo runs an x86_64 build of the same sources (build/win64) under 64-bit Wine.
# The build folders can be overridden with KELVARRO_WIN32_BUILD,
# KELVARRO_WIN64_BUILD and KELVARRO_DEMO_DIR (relative to the repository).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mode=display
for arg in "$@"; do
  case "$arg" in
  --auto) mode=auto ;;
  -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: scripts/demo.sh [--auto]" >&2; exit 2 ;;
  esac
done

b32=${KELVARRO_WIN32_BUILD:-build/win32}
b64=${KELVARRO_WIN64_BUILD:-build/win64}
demo_dir=${KELVARRO_DEMO_DIR:-build/demo}
out_dir=$root/out/demo
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$demo_dir/logs"
demo_dir=$(cd "$demo_dir" && pwd)
logs=$demo_dir/logs
started=$(date +%s)

step() { echo "== $*"; }
info() { echo "   $*"; }
# fail <message> [log file]: ends the demo with a message (and the log's tail).
fail() {
  echo >&2
  echo "Demo FAILED: $1" >&2
  if [ -n "${2:-}" ] && [ -s "$2" ]; then
    echo "--- last lines of $2:" >&2
    tail -n 25 "$2" >&2
    echo "---" >&2
  fi
  exit 1
}
# logged <log name> <command...>: runs a command with its output in a log file.
logged() {
  local name=$1; shift
  "$@" >>"$logs/$name.log" 2>&1
}

# ---------------------------------------------------------------- packages
step "Checking the packages (scripts/install-deps.sh)"
if ! "$root/scripts/install-deps.sh"; then
  fail "the packages the demo needs are missing and could not be installed (run the demo as root on Debian 12)."
fi

# ---------------------------------------------------------------- build
: >"$logs/build-win32.log"
step "Building Kelvarro.exe, 32-bit (i686, the shipped build) in ${b32#"$root"/} (first time: a few minutes)"
logged build-win32 cmake -S . -B "$b32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
       -DCMAKE_BUILD_TYPE=Release ||
  fail "configuring the 32-bit build failed." "$logs/build-win32.log"
logged build-win32 cmake --build "$b32" --target Kelvarro -j "$jobs" ||
  fail "building the 32-bit Kelvarro.exe failed." "$logs/build-win32.log"
shipped_exe=$(cd "$b32" && pwd)/app/Kelvarro.exe
[ -f "$shipped_exe" ] || shipped_exe=$(find "$b32" -name Kelvarro.exe -type f | head -n 1)
info "shipped exe: ${shipped_exe#"$root"/}"

if "$root/scripts/can-run-wine32.sh"; then
  lane=$b32
  arch=win32
  lane_log=build-win32
  info "32-bit Wine runs here: the demo runs this 32-bit build."
else
  lane=$b64
  arch=win64
  lane_log=build-win64
  : >"$logs/build-win64.log"
  step "This kernel cannot execute 32-bit code, so 32-bit Wine does not run here:"
  info "the demo runs an x86_64 build of the same sources under 64-bit Wine (${b64#"$root"/})."
  logged build-win64 cmake -S . -B "$b64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
         -DCMAKE_BUILD_TYPE=Release ||
    fail "configuring the x86_64 build failed." "$logs/build-win64.log"
fi
step "Building the demo programs (Kelvarro, demo runner, stand-in CNO and Progman) in ${lane#"$root"/}"
logged "$lane_log" cmake --build "$lane" --target kelvarro_demo_bundle -j "$jobs" ||
  fail "building the demo programs failed." "$logs/$lane_log.log"
bin=$(cd "$lane" && pwd)/demo/bin
for f in Kelvarro.exe kelvarro_demo.exe CNO.EXE progman.exe; do
  [ -f "$bin/$f" ] || fail "the build did not produce $bin/$f."
done

# ---------------------------------------------------------------- Wine prefix
step "Preparing the demo's own Wine prefix (${demo_dir#"$root"/}/wineprefix)"
# A prefix made for the other architecture is made anew.
if [ "$(cat "$demo_dir/wine-arch" 2>/dev/null)" != "$arch" ]; then
  "$root/scripts/wine-session.sh" stop "$demo_dir" >/dev/null 2>&1
  rm -rf "$demo_dir/wineprefix" "$demo_dir/winehome"
  echo "$arch" >"$demo_dir/wine-arch"
fi
# End what an earlier run may have left running (its Wine processes, its Xvfb).
"$root/scripts/wine-session.sh" stop "$demo_dir" >/dev/null 2>&1

# Decide the display before wine-env.sh moves HOME into the build folder.
if [ "$mode" = display ]; then
  if [ -z "${DISPLAY:-}" ]; then
    info "No display (DISPLAY is not set): the demo runs by itself on a virtual display."
    mode=auto
  elif ! { if command -v xdpyinfo >/dev/null; then timeout 10 xdpyinfo; else
             timeout 10 import -window root -crop 1x1+0+0 +repage png:-; fi; } >/dev/null 2>&1; then
    info "The display $DISPLAY cannot be reached: the demo runs by itself on a virtual display."
    mode=auto
  else
    # Wine's HOME is moved below; keep the X authority of the user's session.
    if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then export XAUTHORITY=$HOME/.Xauthority; fi
  fi
fi

session_started=0
stop_session() {
  if [ $session_started = 1 ]; then
    "$root/scripts/wine-session.sh" stop "$demo_dir" >/dev/null 2>&1
    session_started=0
  fi
}
trap stop_session EXIT
trap 'echo; echo "Interrupted." >&2; exit 130' INT TERM

: >"$logs/wine.log"
if [ "$mode" = auto ]; then
  logged wine "$root/scripts/wine-session.sh" start "$demo_dir" ||
    fail "the Wine prefix or the virtual display could not be started." "$logs/wine.log"
  session_started=1
  kelvarro_build_dir=$demo_dir
  . "$root/scripts/wine-env.sh"
else
  logged wine "$root/scripts/wine-prefix.sh" "$demo_dir" ||
    fail "the Wine prefix could not be made." "$logs/wine.log"
  kelvarro_build_dir=$demo_dir
  . "$root/scripts/wine-env.sh"
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
  session_started=1
  "$KELVARRO_WINE" wineboot </dev/null >>"$logs/wine.log" 2>&1
fi
[ -f "$WINEPREFIX/.kelvarro-ready" ] || fail "the Wine prefix was not made." "$logs/wine.log"

winpath() { "$KELVARRO_WINE" winepath -w "$1" 2>/dev/null; }
# wine_reg <file>: loads a .reg file (UTF-16LE or REGEDIT4) into the prefix, 32-bit view.
wine_reg() { "$KELVARRO_WINE" reg import "$(winpath "$1")" /reg:32 >>"$logs/wine.log" 2>&1; }

# Let a window manager on the user's display manage the windows; on the
# virtual display there is none, and unmanaged windows close at once.
managed=N; [ "$mode" = display ] && managed=Y
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="%s"\r\n\r\n' "$managed" \
  >"$demo_dir/x11.reg"
"$KELVARRO_WINE" regedit /S "$(winpath "$demo_dir/x11.reg")" >>"$logs/wine.log" 2>&1

drive_c=$WINEPREFIX/drive_c
desktop=$drive_c/users/$(id -un)/Desktop
cno_dir="$drive_c/Program Files/Anysee/Driver"
cno_log=$cno_dir/cno-starts.log
cno_list=$cno_dir/Lists/KABEL.TPL

# ---------------------------------------------------------------- sample data
step "Importing the sample cable scan (demo/sample-scan.reg) into the registry"
# The sample is in the form regedit /e writes (UTF-16LE with a byte-order mark,
# CR LF line ends), which reg import takes as it is.
scan_reg=$root/demo/sample-scan.reg
scan_text=$(iconv -f UTF-16 -t UTF-8 "$scan_reg" | tr -d '\r') ||
  fail "demo/sample-scan.reg could not be read as UTF-16 (iconv)."
wine_reg "$scan_reg" || fail "reg import of the sample scan failed." "$logs/wine.log"
for kind in TV RADIO; do
  want=$(grep -c "^\[HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\anysee\\\\anysee-T\\\\CHANNEL_$kind\\\\" <<<"$scan_text")
  have=$("$KELVARRO_WINE" reg query "HKLM\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_$kind" /reg:32 2>/dev/null |
         grep -ac "CHANNEL_$kind\\\\")
  [ "$have" = "$want" ] ||
    fail "the registry holds $have of the sample scan's $want ${kind} channels after the import."
  info "$have ${kind} channels under HKLM\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_$kind (32-bit view)"
done

step "Installing the stand-in CNO (C:\\Program Files\\Anysee\\Driver\\CNO.EXE, set to DVB-C)"
mkdir -p "$cno_dir/Lists" "$drive_c/ProgramData/CNO" "$desktop" || fail "the stand-in CNO's folders could not be made."
rm -rf "${desktop:?}"/* "$cno_log" "$cno_dir/Lists"/*
cp "$bin/CNO.EXE" "$cno_dir/CNO.EXE" &&
  sed 's/\r$//; s/$/\r/' demo/cno/KABEL.TPL >"$cno_list" &&
  sed 's/\r$//; s/$/\r/' demo/cno/CNO.CNO >"$drive_c/ProgramData/CNO/CNO.CNO" ||
  fail "the stand-in CNO could not be installed in the prefix."
info "C:\\ProgramData\\CNO\\CNO.CNO: Broadcast-System=DVBC, DVBC-TPList=.\\Lists\\KABEL.TPL"

step "Starting the stand-in shell window (Progman) and the stand-in CNO"
"$KELVARRO_WINE" "$bin/progman.exe" </dev/null >>"$logs/wine.log" 2>&1 &
(cd "$cno_dir" && exec "$KELVARRO_WINE" 'C:\Program Files\Anysee\Driver\CNO.EXE' </dev/null >>"$logs/wine.log" 2>&1) &
for _ in $(seq 100); do grep -q '^start' "$cno_log" 2>/dev/null && break; sleep 0.2; done
grep -q '^start' "$cno_log" 2>/dev/null || fail "the stand-in CNO did not start (no line in its cno-starts.log)." "$logs/wine.log"
info "CNO runs: $(grep '^start' "$cno_log" | head -n 1)"

rm -rf "$out_dir"
mkdir -p "$out_dir" || fail "the output folder $out_dir could not be made."

# ---------------------------------------------------------------- run
runner_status=0
if [ "$mode" = display ]; then
  step "Starting Kelvarro on your display ($DISPLAY). Close it (Exit) to end the demo."
  info "Try: Import from Anysee Viewer, pick a network, the exports (the save dialog opens on the"
  info "prefix's Desktop; what you save there is copied to out/demo/ at the end),"
  info "\"Create Anysee .tpl\" with Yes (writes CNO's list and restarts CNO), double-click the"
  info "window's bottom-left corner (the right-hand column), About."
  "$KELVARRO_WINE" "$bin/Kelvarro.exe" </dev/null >>"$logs/wine.log" 2>&1
  # What the user saved on the prefix's desktop.
  cp -p "$desktop"/* "$out_dir"/ 2>/dev/null
else
  step "Running Kelvarro and working its window on a virtual display ($DISPLAY)"
  # Straight to the terminal, not through a pipe: the CNO that Kelvarro starts
  # again inherits the runner's output and would hold a pipe open.
  timeout 300 "$KELVARRO_WINE" "$bin/kelvarro_demo.exe" \
      --kelvarro "$(winpath "$bin/Kelvarro.exe")" --out "$out_dir" --cno-log "$cno_log" </dev/null 2>>"$logs/wine.log"
  runner_status=$?
fi

# ---------------------------------------------------------------- collect
# Give a restarted CNO a moment to write its start line.
if grep -q '^end' "$cno_log" 2>/dev/null; then
  for _ in $(seq 25); do [ "$(grep -c '^start' "$cno_log")" -ge 2 ] && break; sleep 0.2; done
fi
cp "$cno_list" "$out_dir/KABEL.TPL" 2>/dev/null
cp "$cno_log" "$out_dir/cno-starts.log" 2>/dev/null
stop_session

if [ "$mode" = auto ] && [ "$runner_status" != 0 ]; then
  if [ "$runner_status" = 124 ]; then
    fail "the demo runner did not finish within 5 minutes." "$logs/wine.log"
  fi
  fail "the demo runner reported a failure (exit code $runner_status); see its output above." "$logs/wine.log"
fi

echo
step "CNO's start log (C:\\Program Files\\Anysee\\Driver\\cno-starts.log)"
if [ -f "$out_dir/cno-starts.log" ]; then sed 's/\r$//; s/^/   /' "$out_dir/cno-starts.log"; fi
starts=$(grep -c '^start' "$out_dir/cno-starts.log" 2>/dev/null)
ends=$(grep -c '^end' "$out_dir/cno-starts.log" 2>/dev/null)
if [ "${starts:-0}" -ge 2 ] && [ "${ends:-0}" -ge 1 ]; then
  info "CNO was ended and started again: it took up the new list."
elif [ "$mode" = auto ]; then
  fail "the stand-in CNO was not restarted after its active list was written (see cno-starts.log above)."
fi

if [ "$mode" = auto ]; then
  grep -q '^\[TPTable\]' <(tr -d '\r' <"$out_dir/KABEL.TPL") ||
    fail "CNO's active list was not written by the .tpl export."
  for pattern in '*.reg' '*.ini' '*.csv'; do
    compgen -G "$out_dir/$pattern" >/dev/null || fail "the export did not write a $pattern file."
  done
fi

echo
step "Done in $(( $(date +%s) - started )) s. Everything is in ${out_dir#"$root"/}/:"
(cd "$out_dir" && for f in *; do [ -e "$f" ] && printf '   %8s bytes  %s\n' "$(stat -c %s "$f")" "$f"; done)
echo
info "The shipped 32-bit program: ${shipped_exe#"$root"/}"
[ "$arch" = win64 ] && info "(The demo ran ${bin#"$root"/}/Kelvarro.exe, the x86_64 build of the same sources.)"
info "Wine prefix of the demo: ${WINEPREFIX#"$root"/} (sample scan, stand-in CNO in C:\\Program Files\\Anysee\\Driver)"
info "Logs of the builds and of Wine: ${logs#"$root"/}/"
exit 0
