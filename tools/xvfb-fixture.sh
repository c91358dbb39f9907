#!/usr/bin/env bash
# tools/xvfb-fixture.sh start|stop <dir>
# start: runs a private Xvfb on a free display number (chosen by the server itself, so
#        parallel runs never collide), writes the number to <dir>/display and the server's
#        pid to <dir>/pid, and returns once the server accepts clients.
# stop:  ends the server that start left in <dir>.
set -euo pipefail
cmd=${1:?usage: xvfb-fixture.sh start|stop <dir>}
dir=${2:?usage: xvfb-fixture.sh start|stop <dir>}

stop_server() {
  [ -f "$dir/pid" ] || return 0
  local pid
  pid=$(cat "$dir/pid")
  # Only our own server: the pid file may be stale and the number reused.
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null || true)" = "Xvfb" ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      [ -d "/proc/$pid" ] || break
      sleep 0.05
    done
    [ -d "/proc/$pid" ] && kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/pid" "$dir/display" "$dir/display.tmp"
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    stop_server  # a server left behind by an interrupted run
    if ! command -v Xvfb >/dev/null; then
      echo "xvfb-fixture: Xvfb is missing (Debian package xvfb)" >&2
      exit 1
    fi
    : >"$dir/display.tmp"
    # Own session and own log: the server must not keep the caller's output pipes open, or
    # a test runner waiting for them would never finish.
    setsid Xvfb -displayfd 3 -screen 0 1600x1024x24 -nolisten tcp -noreset \
      3>"$dir/display.tmp" </dev/null >"$dir/xvfb.log" 2>&1 &
    pid=$!
    echo "$pid" >"$dir/pid"
    # The server's own report is what is waited on: while it lives and has not reported, it is
    # still starting (on a loaded machine that can take many seconds). The bound only catches a
    # server that hangs.
    for _ in $(seq 1 2400); do
      if [ -s "$dir/display.tmp" ]; then
        tr -d ' \n' <"$dir/display.tmp" >"$dir/display"
        rm -f "$dir/display.tmp"
        echo "xvfb-fixture: display :$(cat "$dir/display") (pid $pid)"
        exit 0
      fi
      if ! kill -0 "$pid" 2>/dev/null; then
        echo "xvfb-fixture: Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        rm -f "$dir/pid"
        exit 1
      fi
      sleep 0.05
    done
    echo "xvfb-fixture: Xvfb runs but did not report a display within 120 s" >&2
    stop_server
    exit 1
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: xvfb-fixture.sh start|stop <dir>" >&2
    exit 2
    ;;
esac
