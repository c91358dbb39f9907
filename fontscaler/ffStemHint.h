// The stem hint record: the horizontal and vertical stems of one glyph, the hint masks that
// switch stems on along the outline, and the glyph's stem class. The glyph readers fill it
// while a glyph program runs; the stem-hint scaler reads it to fit the outline to the grid.
#pragma once

#include <cstdint>

#include "fontscaler/f_ar.h"
#include "fontscaler/ffHint.h"

// "STEM" read as a big-endian word.
constexpr uint32_t kStemHintDescriptor = 0x5354454D;
constexpr int32_t kStemHintMaxStems = 64;

// One hint group, 16 bytes: from point `point` of contour `contour` on, the stems whose bits
// are set in `mask` are in force (bit 7 of byte 0 is hint index 0). A counter group has
// contour and point -1.
struct tagSStemGroup {
  int32_t contour;
  int32_t point;
  uint8_t mask[8];
};
static_assert(sizeof(tagSStemGroup) == 16, "hint groups are 16 bytes");

struct tagSStem {
  int32_t edge;   // 26.6 font units
  int32_t width;  // 26.6 font units
};

struct tagCgStemHint : tagCfHint {
  f_dy_ar groups;  // tagSStemGroup elements
  uint32_t stemClass;
  int32_t stemCount[2];  // [0] horizontal, [1] vertical
  // Horizontal stems first, vertical stems directly after; the index is the hint index.
  tagSStem stems[kStemHintMaxStems];
};

extern const tagCfHintFuncs sgStemHint;

int32_t ffSH_ct(tagCgStemHint* sh);
int32_t ffSH_cct(tagCgStemHint* sh, const tagCgStemHint* other);
void ffSH_dt(tagCfHint* sh);
void ffSHClear(tagCfHint* sh);
int32_t ffSHRecordMask(tagCgStemHint* sh, int32_t contour, int32_t point, const uint8_t mask[8]);
int32_t ffSHRecordCounter(tagCgStemHint* sh, const uint8_t mask[8]);
// Dimension 0 horizontal, 1 vertical. Returns the hint index, or -1 when 64 stems are held.
int32_t ffSHAppendStem(tagCgStemHint* sh, const tagSStem* stem, int32_t dimension);
int32_t ffSHGetHintIdx(const tagCgStemHint* sh, const tagSStem* stem, int32_t dimension);
void fStemGroup_ct(tagSStemGroup* group, int32_t contour, int32_t point, const uint8_t mask[8]);
