// An encoding run: which glyph index each character code of one encoding maps to, kept as
// entries of consecutive codes mapping to consecutive glyphs, in ascending code order.
#pragma once

#include <cstdint>

#include "fontscaler/f_ar.h"

// One entry, 8 bytes: codes first..first+further map to glyphs firstGlyph..firstGlyph+further.
struct tagSfEncodingEntry {
  uint16_t firstCode;
  uint16_t firstGlyph;
  uint16_t further;
  uint16_t reserved;
};
static_assert(sizeof(tagSfEncodingEntry) == 8, "encoding entries are 8 bytes");

struct tagCfEncodingRun {
  f_dy_ar entries;
  uint32_t word;
};

int32_t ffEncRun_ct(tagCfEncodingRun* run);
void ffEncRun_dt(tagCfEncodingRun* run);
bool ffEncRunIsEmpty(const tagCfEncodingRun* run);
// Records code -> glyph: a code already covered is ignored; a pair that continues an entry
// (or closes the gap between two) extends it; otherwise a new entry goes in code order.
// 0, or the array's error (-108).
int32_t ffEncRunAdd(tagCfEncodingRun* run, uint16_t code, uint16_t glyph);
// The glyph of a code, 0xFFFF when the run does not cover it.
uint16_t ffEncRunGetGlyphIndex(const tagCfEncodingRun* run, uint16_t code);
