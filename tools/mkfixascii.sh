#!/usr/bin/env bash
# Writes the debug-text overlay's built-in ASCII font, engine/font/zirn_fix_font_ascii.cpp
# (g_dfoFontAscii and g_dfoFontAsciiSize), with mkfontdb: the printable ASCII characters of
# DejaVu Sans Mono (fonts-dejavu-core) through our own rasteriser, monochrome, at an 8-pixel
# advance that fits the overlay's 8 x 16 cells, on one 128 x 128 page named "ascii_regular".
#   tools/mkfixascii.sh MKFONTDB [OUTPUT.cpp]
# A test makes the font again and compares it with the checked-in source.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 MKFONTDB [OUTPUT.cpp]" >&2; exit 1; }
tool=$(realpath "$1")
out=$(realpath -m "${2:-$(dirname "$0")/../engine/font/zirn_fix_font_ascii.cpp}")
exec "$tool" --quiet --mono --size 10 --chars 20-7E --page 128x128 --name ascii_regular --cxx g_dfoFontAscii \
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$out"
