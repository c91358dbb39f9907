#!/usr/bin/env bash
# make-fixture.sh <mkdata.sh> <build dir> <folder>: makes a fresh data tree in <folder>/data, with
# what mkdata.sh writes beside it (the cabinet state goes where VANTOR_CABINET_DIR says), for
# the data-tree tests to copy.
set -euo pipefail
mkdata=$1 build=$2 folder=$3
rm -rf "$folder"
mkdir -p "$folder"
"$mkdata" "$build" "$folder/data"
