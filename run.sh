#!/usr/bin/env bash
# ./run.sh [arguments]: installs what is missing, builds, and starts the program `vantor`
# from the project's run directory.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
gen=(); command -v ninja >/dev/null && [ ! -f build/release/CMakeCache.txt ] && gen=(-G Ninja)
cmake -S . -B build/release "${gen[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)" --target vantor
mkdir -p run
cd run
exec ../build/release/engine/vantor "$@"
