#!/usr/bin/env bash
# ./bench.sh [filter]: builds and runs every benchmark program in a release build.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Cached objects are shared by every clone of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-40G}
gen=(); command -v ninja >/dev/null && [ ! -f build/bench/CMakeCache.txt ] && gen=(-G Ninja)
cmake -S . -B build/bench "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF >/dev/null
cmake --build build/bench -j"${VANTOR_JOBS:-$(nproc)}"
for b in $(cat build/bench/benches.txt); do
  echo "== $b"
  "build/bench/bench/$b" --benchmark_filter="${1:-.}"
done
