#!/usr/bin/env bash
# tools/run-fuzzers.sh <build dir> regress        every fuzz target once over its corpus
# tools/run-fuzzers.sh <build dir> fuzz <seconds> [name]   fuzz for a while, new inputs into the corpus
set -euo pipefail
build=$1; mode=$2
manifest="$build/fuzzers.txt"
[ -f "$manifest" ] || { echo "no fuzz targets"; exit 0; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# The build stops at undefined behaviour (-fno-sanitize-recover=all); the report names its path.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
while IFS='=' read -r name corpus; do
  [ -n "$name" ] || continue
  [ "$mode" = fuzz ] && [ -n "${4:-}" ] && [ "$4" != "$name" ] && continue
  bin="$build/fuzz/$name"
  if [ "$mode" = regress ]; then
    files=("$corpus"/*)
    [ -e "${files[0]}" ] || { echo "$name: empty corpus $corpus"; status=1; continue; }
    if "$bin" -runs=0 "${files[@]}" >"$build/$name.log" 2>&1; then
      echo "$name: ${#files[@]} inputs ok"
    else
      echo "$name: FAILED"; tail -n 40 "$build/$name.log"; status=1
    fi
  else
    mkdir -p "$corpus"
    "$bin" -max_total_time="${3:-60}" "$corpus" || status=1
  fi
done <"$manifest"
exit $status
