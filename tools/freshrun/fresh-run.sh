#!/usr/bin/env bash
# tools/freshrun/fresh-run.sh <source tree> <work dir> <probe>: the README's first command as a
# new user meets it. The tree's files as a clone would hold them (git's tracked and unignored
# files; no build, no run folder) are copied to <work dir>/tree, and ./run.sh is started there
# on a private Xvfb of the tests' fixture script: it must configure, build, write the data tree
# and open the 1360 x 768 window with the credit line and the coin prompt in it (<probe>,
# vantor_window_probe, reads them back). Then SIGTERM, which run.sh hands on: the program and
# run.sh must end with status 0, and the program must not have reported a data file it could
# not read. Compiles come from ccache when the tree was built before.
# On success the copy is removed; the log stays in <work dir>/run.log.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
probe=$3
mkdir -p "$work"
work=$(cd "$work" && pwd)
tree="$work/tree"
log="$work/run.log"
rm -rf "$tree"
mkdir -p "$tree"

# The copy: what a clone of the tree with the changes committed would hold.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude=./build --exclude='./build-*' --exclude=./run -cf - . | tar -xf - -C "$tree"
fi

xvfb="$work/xvfb"
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    # run.sh leads a process group of its own: it, the card unit's service and the program.
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
  "$src/tools/xvfb-fixture.sh" stop "$xvfb" >/dev/null 2>&1 || true
}
trap cleanup EXIT
"$src/tools/xvfb-fixture.sh" start "$xvfb" >/dev/null
export DISPLAY=":$(cat "$xvfb/display")"

# The card unit's mailbox key is machine-wide: a key of this run's own, so that a cabinet
# already running on the machine does not answer for (or refuse) this one's service.
export VANTOR_CARDUNIT_KEY="${VANTOR_CARDUNIT_KEY:-$((40000 + $$ % 20000))}"

start=$SECONDS
# setsid: its own process group, which the cleanup can end whole.
(cd "$tree" && exec setsid ./run.sh) >"$log" 2>&1 &
pid=$!
# The coin prompt (336 x 24, centred on x 680 at y 652) and the credit label (144 x 24 at
# 48, 708) of the cabinet's 1360 x 768 screen.
# The probe answers the start-up's operator prompts of a fresh cabinet (its cleaning reminders).
if ! VANTOR_PROBE_ANSWER=1 "$probe" Vantor 1360 768 "${VANTOR_FRESH_RUN_SECONDS:-800}" "$pid" \
  "coin-prompt=512,652,848,676" "credit-line=48,708,192,732"; then
  echo "fresh-run: ./run.sh did not show the coin prompt in its window; its log ($log) ends:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
shown=$((SECONDS - start))
kill -TERM "$pid"
status=0
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "fresh-run: ./run.sh still runs a minute after SIGTERM" >&2
  exit 1
fi
wait "$pid" || status=$?
pid=
if [ "$status" != 0 ]; then
  echo "fresh-run: ./run.sh ended with status $status after SIGTERM; its log ($log) ends:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
# The program says so when a data file it reads is missing or unreadable.
if grep -E "can not load|cannot be read|cannot be opened" "$log" >"$work/missing.txt"; then
  echo "fresh-run: the program missed data files of the tree ./run.sh wrote:" >&2
  cat "$work/missing.txt" >&2
  exit 1
fi
echo "fresh-run: the window showed the coin prompt ${shown}s after ./run.sh started; ended with status 0 in $((SECONDS - start))s"
rm -rf "$tree"
