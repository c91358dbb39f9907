#!/usr/bin/env bash
# tools/bootloop.sh MARKER PROGRAM [arguments]: the platform's boot program. It starts PROGRAM
# and, while it ends with the hand-over status 3, starts it again: with "-t" after a normal
# run, without it after a "-t" run. The test-mode marker MARKER is removed before each start.
# Any other status (0 after a requested close) ends the loop with that status. SIGTERM and
# Ctrl-C are passed on to the running program, which then ends by itself.
set -uo pipefail
marker=$1
program=$2
shift 2
args=("$@")
readonly kHandOver=3
status=0
while :; do
  rm -f "$marker"
  "$program" "${args[@]}" &
  pid=$!
  trap 'kill -TERM "$pid" 2>/dev/null || true' TERM INT
  while :; do
    if wait "$pid"; then status=0; else status=$?; fi
    kill -0 "$pid" 2>/dev/null || break  # a trapped signal interrupts wait; the program still runs
  done
  trap - TERM INT
  [ "$status" = "$kHandOver" ] || break
  if [ "${args[0]:-}" = "-t" ]; then args=("${args[@]:1}"); else args=(-t "${args[@]}"); fi
done
exit "$status"
