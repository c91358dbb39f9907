#!/usr/bin/env bash
# tools/refresh-golden.sh [BUILD_DIR] [PATTERN]: writes the golden frames of the end-to-end plays
# (game/tests/flow/golden/) anew, on purpose, after a change that is meant to alter what the
# screens show. It builds the flow tests in BUILD_DIR (default build/release) and runs the ctest
# cases matching PATTERN (default: every end-to-end play, GameFlow*) with VANTOR_REWRITE_GOLDEN=1, so
# each named point stores this run's frame in place of the old one. Look at the new frames
# (pnmtopng or any PPM viewer) and the git diff before committing them. A frame that still
# matches its stored one keeps it, so only the screens that changed are rewritten.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
pattern=${2:-'^GameFlow[A-Za-z]*[.]'}
[ -f "$build/CMakeCache.txt" ] || { echo "no configured build in $build (see the README's build lines)" >&2; exit 2; }
cmake --build "$build" --target flow_tests
cd "$build"
VANTOR_REWRITE_GOLDEN=1 ctest -R "$pattern" -j"${VANTOR_JOBS:-$(nproc)}" --output-on-failure
git -C "$here" status --short -- game/tests/flow/golden
