#!/usr/bin/env bash
# ./bench.sh [filter]: builds and runs every benchmark program in a release build. Without a
# DISPLAY the benchmarks that need one (the window's frame pacing) run on a private Xvfb, as
# ./run.sh does: started on a free display number and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
tools/install-deps.sh
# Cached objects are shared by every clone of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-40G}
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
gen=(); command -v ninja >/dev/null && [ ! -f build/bench/CMakeCache.txt ] && gen=(-G Ninja)
cmake -S . -B build/bench "${gen[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF >/dev/null
cmake --build build/bench -j"${VANTOR_JOBS:-$(nproc)}"
# The frame-cost benchmark runs the whole program on the default data tree, made once here.
if [ ! -d build/bench/datatree-made/data ]; then
  cmake --build build/bench -j"${VANTOR_JOBS:-$(nproc)}" --target vantor-data
  VANTOR_CABINET_DIR="$root/build/bench/datatree-made/cabinet-state" \
    tools/datatree/make-fixture.sh tools/mkdata.sh build/bench "$root/build/bench/datatree-made" >/dev/null
fi
if [ -z "${DISPLAY:-}" ]; then
  xvfb_dir="$root/build/bench-xvfb"
  "$root/tools/xvfb-fixture.sh" start "$xvfb_dir" >/dev/null
  trap '"$root/tools/xvfb-fixture.sh" stop "$xvfb_dir"' EXIT
  export DISPLAY=":$(cat "$xvfb_dir/display")"
  echo "bench.sh: no DISPLAY; the benchmarks run on a private Xvfb at $DISPLAY"
fi
for b in $(cat build/bench/benches.txt); do
  echo "== $b"
  "build/bench/bench/$b" --benchmark_filter="${1:-.}"
done
