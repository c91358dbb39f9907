#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, the tests of the libraries that run threads under
# ThreadSanitizer, then each fuzz target once over its corpus (when clang is present). Warnings
# in the project's own code are errors. Exits non-zero on any failure.
#
#   ./test.sh                   every group: release, asan, tsan, fuzz
#   ./test.sh --only <group>    one group alone (its build and its tests)
#
# VANTOR_TEST_BUDGET=<seconds> (.ci/run sets it) bounds the run: the release group always runs
# whole and first; each later group runs whole, or not at all when the time it is expected to
# take does not fit in what is left. Its line says which group was left out and why.
set -euo pipefail
cd "$(dirname "$0")"
only=
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=${2:-}; shift 2 || { echo "--only needs a group: release, asan, tsan or fuzz" >&2; exit 2; } ;;
    *) echo "unknown option $1 (./test.sh [--only release|asan|tsan|fuzz])" >&2; exit 2 ;;
  esac
done
case $only in
  "" | release | asan | tsan | fuzz) ;;
  *) echo "unknown group $only: release, asan, tsan or fuzz" >&2; exit 2 ;;
esac
budget=${VANTOR_TEST_BUDGET:-0}
tools/install-deps.sh
# Cached objects are shared by every clone of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-40G}
# Test units compiled with the precompiled header (vantor_test_pch, in a tree configured by hand
# with it: see the launcher below) are cached by ccache only so (no unit of the project uses
# __DATE__ or __TIME__).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros
# Each setting once, whatever the caller had (the launcher below holds them: a change of its text
# would make every compile command new).
CCACHE_SLOPPINESS=$(tr ',' '\n' <<<"$CCACHE_SLOPPINESS" | awk 'NF && !seen[$0]++' | paste -sd,)

jobs=${VANTOR_JOBS:-$(nproc)}
# Each stage's start is stamped and its length kept; the list is printed at the end.
stage_name=
stage_start=$SECONDS
stage_times=()
free_space() { df -Ph . | awk 'NR == 2 { print $4 }'; }
stage() { # <name>: ends the stage before, starts <name>
  local now=$SECONDS
  [ -n "$stage_name" ] && stage_times+=("$(printf '%5ds  %s' $((now - stage_start)) "$stage_name")")
  stage_name=$1
  stage_start=$now
  # The free space goes with each stage: a build machine's disk has filled before, and a full
  # disk fails a compile, a link or a test in ways that do not say so.
  [ -n "$stage_name" ] && echo "== $stage_name ($(date +%T), ${now}s in, $(free_space) free)"
  return 0
}
# The build trees keep the cache's settings in their compile commands, so that a build run by
# hand in one of them (cmake --build build/release) shares its objects with every clone too, and
# does not trim the cache to ccache's own default size, which is smaller than the four trees'.
#
# The sanitizer build precompiles the test programs' headers (VANTOR_PCH), but a unit compiled
# with a precompiled header is cached under the header's bytes, which name the paths of the
# clone that made it: in a fresh clone every such unit missed the cache, and the sanitizer
# build took 341 s on 15 cores where its objects were all cached. With the cache, no tree
# precompiles them.
launcher=()
pch=()
if command -v ccache >/dev/null; then
  cache_env="env;CCACHE_BASEDIR=$CCACHE_BASEDIR;CCACHE_NOHASHDIR=1;CCACHE_MAXSIZE=$CCACHE_MAXSIZE;CCACHE_SLOPPINESS=$CCACHE_SLOPPINESS;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$cache_env" -DCMAKE_CXX_COMPILER_LAUNCHER="$cache_env")
  pch=(-DVANTOR_PCH=OFF)
fi
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

# Every build has line tables only (-g1): sanitizer reports keep their files, lines and inlined
# frames, and the compile is a quarter shorter (see VANTOR_DEBUG_INFO in cmake/Vantor.cmake).
configure() { # <dir> <extra cmake args...>
  local dir=$1; shift
  # The generator is chosen once, when the tree is made.
  local g=()
  [ -f "$dir/CMakeCache.txt" ] || g=("${gen[@]}")
  cmake -S . -B "$dir" "${g[@]}" "${launcher[@]}" "${pch[@]}" -DVANTOR_DEBUG_INFO=lines "$@" >/dev/null
}

# ctest starts the tests it has timed before longest first (its cost data, kept in the build
# tree), which keeps the long plays from ending a run alone on a small machine. A fresh clone has
# no such data, so each group's is also kept beside the compiler cache, outside the clone, and
# brought into a build tree that has none. VANTOR_COST_DIR=<dir> puts it elsewhere.
cost_dir=${VANTOR_COST_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/vantor/ctest-costs}
run_tests() { # <build dir> <group> <command...>: the command run in <build dir> with the group's costs
  local dir=$1 group=$2
  shift 2
  local here=$dir/Testing/Temporary/CTestCostData.txt kept=$cost_dir/$group.txt status=0
  if [ ! -s "$here" ] && [ -s "$kept" ]; then
    mkdir -p "$(dirname "$here")" && cp "$kept" "$here" || true
  fi
  (cd "$dir" && "$@") || status=$?
  if [ -s "$here" ]; then
    mkdir -p "$cost_dir" && cp "$here" "$kept.$$" && mv "$kept.$$" "$kept" || true
  fi
  return $status
}

# Each later group's expected length, as a share (in percent) of the release group's on the
# same machine and cache: the sanitizer group rebuilds every unit and runs every case slower,
# the thread group builds and runs a tenth of the cases, the fuzz group builds the readers with
# clang and runs each corpus once. Measured on 15 cores with a warm compiler cache (release
# group 1179 s: sanitizer group 1559 s, thread group 143 s, fuzz group 63 s, the fuzz build
# 286 s cold), rounded up for a cold cache.
declare -A share=([asan]=150 [tsan]=30 [fuzz]=40)
release_seconds=0
left_out=()
wanted() { # <group>: whether this run runs <group>
  local group=$1
  if [ -n "$only" ]; then
    [ "$only" = "$group" ]
    return
  fi
  [ "$group" = release ] && return 0
  [ "$budget" -gt 0 ] || return 0
  local expected=$((release_seconds * ${share[$group]} / 100)) remaining=$((budget - SECONDS))
  if [ "$expected" -gt "$remaining" ]; then
    echo "== $group group left out: expected to take ${expected}s, ${remaining}s left of the ${budget}s budget"
    left_out+=("$group (expected ${expected}s, ${remaining}s left)")
    return 1
  fi
  return 0
}

asan_args=(-DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF)
# With eight jobs or more, where the sanitizer group is expected to run after the release one,
# the sanitizer build is begun beside the release tests, at the lowest priority and with half
# the jobs: the release tests' plays spend much of their time waiting on the game's timers, and
# their processors would stand idle. Its output goes to build/asan-beside.log; the sanitizer
# group's own build then makes what is left (and shows what failed, if anything did). A run
# that ends before then, or whose budget leaves the sanitizer group out, stops it.
beside_pid=
beside_running() { [ -n "$beside_pid" ] && [[ " $(jobs -rp | tr '\n' ' ') " == *" $beside_pid "* ]]; }
stop_beside() {
  if [ -n "$beside_pid" ]; then
    # Only a job still running is signalled: once it has ended, its number may be another's.
    if beside_running; then kill -- -"$beside_pid" 2>/dev/null || true; fi
    wait "$beside_pid" 2>/dev/null || true
    beside_pid=
  fi
}
trap stop_beside EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if wanted release; then
  stage "release build"
  configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/release -j"$jobs"
  stage "release tests"
  if [ -z "$only" ] && [ "$jobs" -ge 8 ]; then
    mkdir -p build
    # A job of its own (its own process group), so that stop_beside ends all of it.
    set -m
    (configure build/asan "${asan_args[@]}" && nice -n 19 cmake --build build/asan -j$((jobs / 2))) \
      </dev/null >build/asan-beside.log 2>&1 &
    beside_pid=$!
    set +m
    echo "(the sanitizer build runs beside the release tests: build/asan-beside.log)"
  fi
  run_tests build/release release ctest -j"$jobs" --output-on-failure --timeout 300
  release_seconds=$SECONDS
fi

if wanted asan; then
  stage "sanitizer build"
  # What the side build has not made yet is made now with every job: ninja keeps what it made.
  if beside_running; then echo "(the build beside the release tests is stopped: the rest is made now)"; fi
  stop_beside
  configure build/asan "${asan_args[@]}"
  cmake --build build/asan -j"$jobs"
  stage "sanitizer tests"
  # A play of the sanitizer build holds some 2 GB (the program with its shadow memory and
  # quarantine at 1.6 GB, the test driving it, the card unit's service; a battle's two programs
  # twice that): one play to each processor, as in the release group, put 15 of them side by side
  # on 15 cores and 24 GB, and the kernel's out-of-memory killer ended some of their programs. Each
  # play counts for as many processors as keep the plays side by side within 4/5 of the memory.
  mem_kb=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
  side_by_side=$((mem_kb * 4 / 5 / (2400 * 1024)))
  [ "$side_by_side" -ge 1 ] || side_by_side=1
  play_processors=$(((jobs + side_by_side - 1) / side_by_side))
  echo "(each play counts for $play_processors of the $jobs processors: $side_by_side plays fit in the memory)"
  run_tests build/asan asan env VANTOR_PLAY_PROCESSORS="${VANTOR_PLAY_PROCESSORS:-$play_processors}" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest -j"$jobs" --output-on-failure --timeout 600
fi

stop_beside
if wanted tsan; then
  # Only the libraries that run threads, and only their tests: the build makes thread_tests and
  # ctest runs the cases labelled "threads". That build compiles only the test sources that can
  # hold such cases (vantor_thread_tests in cmake/Vantor.cmake), so first the cases it labels are
  # checked against the release build's: the same list, case for case.
  stage "thread sanitizer build"
  configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TSAN=ON -DVANTOR_BENCH=OFF
  cmake --build build/tsan -j"$jobs" --target thread_tests
  # (A parameter printed into a name as its bytes may differ between builds: it counts as "object".)
  thread_cases() {
    (cd "$1" && ctest -N -L threads | sed -n 's/^ *Test *#[0-9]*: //p' |
      sed 's/  # GetParam() = .*//; s/[0-9]*-byte object <[^>]*>/object/' | sort)
  }
  if [ ! -f build/release/CTestTestfile.cmake ]; then
    echo "no release build to compare the thread cases with (./test.sh --only release makes it)"
  elif ! diff <(thread_cases build/release) <(thread_cases build/tsan) >build/tsan/thread-cases.diff; then
    echo "the ThreadSanitizer build does not have the release build's thread cases (< release, > tsan):"
    cat build/tsan/thread-cases.diff
    exit 1
  else
    echo "$(thread_cases build/tsan | wc -l) thread cases, the same as the release build's"
  fi
  stage "thread sanitizer tests"
  # Races inside libraries built without ThreadSanitizer are not ours (tools/tsan-suppressions.txt).
  tsan_suppressions="$PWD/tools/tsan-suppressions.txt"
  run_tests build/tsan tsan env TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$tsan_suppressions \
    ctest -j"$jobs" -L threads --output-on-failure --timeout 600
fi

if ! command -v clang++ >/dev/null; then
  [ -n "$only" ] && [ "$only" = fuzz ] && { echo "the fuzz group needs clang++" >&2; exit 1; }
elif wanted fuzz; then
  stage "fuzz build"
  configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
  cmake --build build/fuzz -j"$jobs" --target fuzzers
  stage "fuzz regression"
  tools/run-fuzzers.sh build/fuzz regress
fi
stage ""
printf '%s\n' "${stage_times[@]}"
if [ ${#left_out[@]} -gt 0 ]; then
  printf '== left out for the budget: %s\n' "${left_out[@]}"
  echo "== every test run passed in ${SECONDS}s; ./test.sh --only <group> runs a group left out"
else
  echo "== all tests passed in ${SECONDS}s"
fi
