#!/usr/bin/env bash
# ./fuzz.sh [seconds] [target]: fuzzes every target (or one) for the given time, adding new
# inputs to its corpus under fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Cached objects are shared by every clone of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target fuzzers
tools/run-fuzzers.sh build/fuzz fuzz "${1:-60}" "${2:-}"
