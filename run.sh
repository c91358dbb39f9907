#!/usr/bin/env bash
# ./run.sh [arguments]: installs what is missing, builds, and starts the program `vantor`
# (again in its test mode after the test switch, and back from it after the menu's EXIT)
# from the project's run directory. Without a DISPLAY it runs on a private Xvfb, started on a
# free display number and stopped when the program ends. The window's close button, Ctrl-C or
# SIGTERM end the program (which waits 5 seconds before it exits). VANTOR_JOBS limits
# the build's parallel jobs, as for ./test.sh. When the card unit's service cannot take its
# mailbox (another cabinet on this machine serves VANTOR_CARDUNIT_KEY), it says so and ends
# with status 1 before the program starts.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
tools/install-deps.sh
# Cached objects are shared by every clone of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-40G}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros
CCACHE_SLOPPINESS=$(tr ',' '\n' <<<"$CCACHE_SLOPPINESS" | awk 'NF && !seen[$0]++' | paste -sd,)
# The launcher and the precompiled headers exactly as ./test.sh gives them: a build tree whose
# compile commands differ is compiled again whole when the other script configures it.
launcher=()
if command -v ccache >/dev/null; then
  cache_env="env;CCACHE_BASEDIR=$CCACHE_BASEDIR;CCACHE_NOHASHDIR=1;CCACHE_MAXSIZE=$CCACHE_MAXSIZE;CCACHE_SLOPPINESS=$CCACHE_SLOPPINESS;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$cache_env" -DCMAKE_CXX_COMPILER_LAUNCHER="$cache_env" -DVANTOR_PCH=OFF)
fi
gen=(); command -v ninja >/dev/null && [ ! -f build/release/CMakeCache.txt ] && gen=(-G Ninja)
# Configured as ./test.sh configures its release build (line tables only), so that either
# reuses what the other compiled.
cmake -S . -B build/release "${gen[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_DEBUG_INFO=lines >/dev/null
# The program, the card unit's service and every writer of the data tree (vantor-data).
cmake --build build/release -j"${VANTOR_JOBS:-$(nproc)}" --target vantor viderozeruz vantor-data
mkdir -p run
tools/mkdata.sh build/release run/data
# The engine finds its shader sources (run/shader/Cg) below ZUVO_DIR.
export ZUVO_DIR=${ZUVO_DIR:-$root/run}

xvfb_dir=
card_pid=
cleanup() {
  if [ -n "$card_pid" ]; then
    kill -TERM "$card_pid" 2>/dev/null || true
    wait "$card_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_dir" ]; then "$root/tools/xvfb-fixture.sh" stop "$xvfb_dir"; fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  xvfb_dir="$root/build/run-xvfb"
  "$root/tools/xvfb-fixture.sh" start "$xvfb_dir" >/dev/null
  export DISPLAY=":$(cat "$xvfb_dir/display")"
  echo "run.sh: no DISPLAY; running on a private Xvfb at $DISPLAY"
fi

cd run
# The card unit's service first, so that its mailbox is there when the game starts; without
# it (another cabinet serves the key) the game is not started.
. "$root/tools/cardunit-service.sh"
card_unit_start ../build/release/cabinet/cardunit/viderozeruz "${VANTOR_CABINET_DIR:-cabinet-state}/cardunit" || exit 1
# The platform's boot program. The program writes the test-mode marker on every exit, so the
# hand-over is told by its exit status: 3 when its sequence tree ended by itself (the test
# switch, the end of the test mode), which starts it again, with "-t" after a normal run and
# without after a "-t" run; 0 after a requested close, and any other status, end the loop. The
# marker lives below the run directory unless VANTOR_TESTMODE_ROOT says otherwise, and is
# removed before each start.
export VANTOR_TESTMODE_ROOT=${VANTOR_TESTMODE_ROOT:-$PWD/boot}
mkdir -p "$VANTOR_TESTMODE_ROOT"
"$root/tools/bootloop.sh" "$VANTOR_TESTMODE_ROOT/torvboot/test" ../build/release/vantor "$@" &
loop=$!
# Pass SIGTERM and Ctrl-C on; the loop hands them to the program, which ends by itself.
trap 'kill -TERM "$loop" 2>/dev/null || true' TERM INT
status=0
while :; do
  if wait "$loop"; then status=0; else status=$?; fi
  kill -0 "$loop" 2>/dev/null || break
done
exit "$status"
