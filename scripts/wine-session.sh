#!/usr/bin/env bash
# wine-session.sh start|stop <win32 build folder>
# start: makes the prefix if needed, starts an Xvfb display of the build's own
#        and a persistent wineserver with its services. They must run before
#        ctest starts, or they inherit ctest's output pipe and ctest never ends.
# stop:  ends the prefix's Wine processes and the display.
set -euo pipefail
action=$1
build_dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

case "$action" in
start)
  "$here/wine-prefix.sh" "$build_dir"
  if [ ! -f "$build_dir/wine-display" ] || ! kill -0 "$(cat "$build_dir/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
    n=${KELVARRO_DISPLAY_NUMBER:-91}
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$build_dir/xvfb.pid"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    echo ":$n" > "$build_dir/wine-display"
  fi
  kelvarro_build_dir=$build_dir; . "$here/wine-env.sh"
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true   # already running: fine
  "$KELVARRO_WINE" wineboot </dev/null >/dev/null 2>&1 || true
  ;;
stop)
  kelvarro_build_dir=$build_dir; . "$here/wine-env.sh"
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  if [ -f "$build_dir/xvfb.pid" ]; then
    kill "$(cat "$build_dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$build_dir/xvfb.pid" "$build_dir/wine-display"
  fi
  ;;
*) echo "usage: $0 start|stop <build folder>" >&2; exit 2 ;;
esac
