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
  kelvarro_build_dir=$build_dir; . "$here/wine-env.sh"
  state=$kelvarro_wine_state
  if [ ! -f "$state/wine-display" ] || ! kill -0 "$(cat "$state/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
    n=${KELVARRO_DISPLAY_NUMBER:-91}
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$state/xvfb.pid"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    echo ":$n" > "$state/wine-display"
    export DISPLAY=":$n"
  fi
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true   # already running: fine
  "$KELVARRO_WINE" wineboot </dev/null >/dev/null 2>&1 || true
  ;;
stop)
  kelvarro_build_dir=$build_dir; . "$here/wine-env.sh"
  state=$kelvarro_wine_state
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid" "$state/wine-display"
  fi
  ;;
*) echo "usage: $0 start|stop <build folder>" >&2; exit 2 ;;
esac
