#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, the tests of the libraries that run threads under
# ThreadSanitizer, then each fuzz target once over its corpus (when clang is present). Warnings
# in the project's own code are errors. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Cached objects are shared by every clone of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-40G}

jobs=${VANTOR_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

configure() { # <dir> <extra cmake args...>
  local dir=$1; shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${launcher[@]}" "$@" >/dev/null
  else
    cmake -S . -B "$dir" "${gen[@]}" "${launcher[@]}" "$@" >/dev/null
  fi
}

echo "== release build"
configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$jobs"
echo "== release tests"
(cd build/release && ctest -j"$jobs" --output-on-failure --timeout 300)

echo "== sanitizer build"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF
cmake --build build/asan -j"$jobs"
echo "== sanitizer tests"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j"$jobs" --output-on-failure --timeout 600)

# Only the libraries that run threads, and only their tests: the build makes thread_tests and
# ctest runs the cases labelled "threads".
echo "== thread sanitizer build"
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TSAN=ON -DVANTOR_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target thread_tests
echo "== thread sanitizer tests"
(cd build/tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest -j"$jobs" -L threads --output-on-failure --timeout 600)

if command -v clang++ >/dev/null; then
  echo "== fuzz regression"
  configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
  cmake --build build/fuzz -j"$jobs" --target fuzzers
  tools/run-fuzzers.sh build/fuzz regress
fi
echo "== all tests passed"
