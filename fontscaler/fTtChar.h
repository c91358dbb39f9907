// The TrueType glyph store: where each glyph's bytes lie in the 'glyf' table (from 'loca'),
// each glyph's advance (from 'hmtx'), and the translation of simple and composite glyphs into
// outlines of quadratic curves in 26.6 font units. TrueType glyphs carry no stem hints of the
// scaler's kind (their hints are instruction programs, which the scaler does not run), so the
// store makes no hint record and a stem-hint scaler without stem-width classes, which only
// scales.
//
// Bad glyph data never reads outside the glyph: a glyph whose 'loca' range is reversed or
// leaves 'glyf', a contour end before the previous one, a point or flag run past the glyph's
// bytes, a composite that refers to itself (directly or through its components), nests deeper
// than kTtMaxComponentDepth or needs more than kTtMaxComponentLoads components in all, or a
// glyph of more than kTtMaxPoints points, fails with -1 and leaves the outline empty.
#pragma once

#include <cstdint>

#include "fontscaler/f_ar.h"
#include "fontscaler/ffGlyphData.h"

constexpr uint32_t kTtMaxComponentDepth = 8;
constexpr uint32_t kTtMaxComponentLoads = 1024;
constexpr uint32_t kTtMaxPoints = 65536;

// One point of a glyph being assembled, in 26.6 font units.
struct tagSfTtPoint {
  int32_t x, y;
  uint32_t onCurve;
};

struct tagCfTtChar : tagCfOutlineGlyphData {
  uint32_t glyfOffset;  // of the 'glyf' table in the source
  uint32_t glyfLength;
  uint32_t numGlyphs;
  uint32_t* loca;      // numGlyphs + 1 offsets into 'glyf', as stored (not checked); owned
  uint16_t* advances;  // numGlyphs advance widths in font units; owned
  int16_t ascender;    // 'hhea' ascender and descender, font units
  int16_t descender;
  int16_t lineGap;
  // Scratch of the glyph being assembled: its points and the index one past each contour's
  // last point. Kept between glyphs so that their storage is reused.
  f_dy_ar points;
  f_dy_ar contourEnds;
  uint32_t componentLoads;  // components loaded for the current glyph
};

extern const tagCfGlyphDataFuncs sTtCharGlyphData;
extern const tagCfOutlineGlyphDataFuncs sTtCharOutlineGlyphData;

int32_t fTtChar_ct(tagCfTtChar* store, tagCfAccessor* ac);
void fTtChar_dt(tagCfGlyphData* store);

// The tables a store is built from, each an (offset, length) in the source that the font
// object has checked against the source's length.
struct tagSfTtTables {
  uint32_t glyfOffset, glyfLength;
  uint32_t locaOffset, locaLength;
  uint32_t hmtxOffset, hmtxLength;
  uint16_t unitsPerEm;
  int16_t indexToLocFormat;  // 0 short offsets, 1 long offsets
  uint16_t numGlyphs;
  uint16_t numberOfHMetrics;
  int16_t ascender, descender, lineGap;
};

// Reads 'loca' and 'hmtx' through the open accessor. -1 for a 'loca' or 'hmtx' table too short
// for the counts, an unknown 'loca' format, or a count of 0.
int32_t fTtCharParse(tagCfTtChar* store, tagCfAccessor* ac, const tagSfTtTables& tables);

// Slot 4 of sTtCharGlyphData: reads the glyph's bytes into buffer (at least `largest` bytes)
// and returns their count (0 for an empty glyph), -1 for a glyph index past the last glyph or
// a reversed or outside 'loca' range, or the read's error.
int32_t fTtCharLoad(tagCfGlyphData* store, uint32_t glyphIndex, uint8_t* buffer);

// The outline-glyph-data slots.
int32_t fTtCharTranslate(tagCfOutlineGlyphData* store, uint32_t glyphIndex, const uint8_t* program, int32_t length,
                         tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
tagCfHint* fTtChar_new_Hint(tagCfOutlineGlyphData* store);
tagCfScaler* fTtChar_new_Scaler(tagCfOutlineGlyphData* store);
uint32_t fTtCharGetHintDescriptor(tagCfOutlineGlyphData* store);
// Loads and translates a glyph by index; the outline receives its contours and its advance
// (26.6 font units). 0, or -1 / a read error as above; the outline is then left empty.
int32_t fTtCharGet(tagCfOutlineGlyphData* store, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                   tagCgOutline* outline);
