// The glyph-data records: where a font's glyphs lie in its source and how they become
// outlines. tagCfGlyphData keeps a page table of recorded glyph positions and one glyph
// buffer; tagCfOutlineGlyphData adds the table that turns a glyph's bytes into an outline and
// makes the hint and scaler records that go with it. Font readers extend the latter.
#pragma once

#include <cstdint>

struct tagCfAccessor;
struct tagCfHint;
struct tagCfScaler;
struct tagCgOutline;
struct tagCgStemHint;
struct f_ar;

struct tagCfGlyphData;

struct tagCfGlyphDataFuncs {
  void (*destroy)(tagCfGlyphData* gd);
  int32_t (*startRecord)(tagCfGlyphData* gd, tagCfAccessor* ac);
  int32_t (*record)(tagCfGlyphData* gd, uint32_t glyphIndex, int32_t offset, int32_t length);
  int32_t (*endRecord)(tagCfGlyphData* gd);
  int32_t (*load)(tagCfGlyphData* gd, uint32_t glyphIndex, uint8_t* buffer);
};

// One recorded glyph: where its bytes lie in the source.
struct tagSfGlyphEntry {
  int32_t offset;
  int32_t length;
};

constexpr int32_t kGlDatPages = 256;
constexpr int32_t kGlDatPageEntries = 256;
constexpr int32_t kGlDatNameSize = 256;

struct tagCfGlyphData {
  const tagCfGlyphDataFuncs* funcs;
  tagSfGlyphEntry* pages[kGlDatPages];  // allocated on demand
  tagCfAccessor* ac;
  uint8_t* buffer;  // owned; holds one glyph's bytes
  int32_t largest;  // size of the largest glyph
  int32_t glyphCount;
  char sourceName[kGlDatNameSize];
};

// Per-glyph information the text library hands to the glyph get functions. The FiT and FiT1K
// readers touch only the hint record.
struct tagSfOutGlDatGlyphInfo {
  tagCgStemHint* hint;  // the stem hint record to fill, or none
};

struct tagCfOutlineGlyphData;

struct tagCfOutlineGlyphDataFuncs {
  int32_t (*translate)(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, const uint8_t* program, int32_t length,
                       tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
  tagCgOutline* (*newOutline)(tagCfOutlineGlyphData* gd, f_ar* pointArray);
  tagCfHint* (*newHint)(tagCfOutlineGlyphData* gd);
  tagCfScaler* (*newScaler)(tagCfOutlineGlyphData* gd);
  uint32_t (*hintDescriptor)(tagCfOutlineGlyphData* gd);
  int32_t (*get)(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                 tagCgOutline* outline);
};

struct tagCfOutlineGlyphData : tagCfGlyphData {
  const tagCfOutlineGlyphDataFuncs* outFuncs;
  uint16_t unitsPerEm;  // 1000 by default
};

// The codes of one glyph, as the get-codes functions report them.
constexpr int32_t kCodesMax = 64;
struct tagCfCodes {
  uint8_t flag;
  uint16_t count;
  uint16_t codes[kCodesMax];
};

extern const tagCfGlyphDataFuncs sfGlyphData;
extern const tagCfOutlineGlyphDataFuncs sfOutlineGlyphData;

int32_t ffOutGlDat_ct(tagCfOutlineGlyphData* gd, tagCfAccessor* ac);
void ffGlDat_dt(tagCfGlyphData* gd);
int32_t ffGlDatStartRecord(tagCfGlyphData* gd, tagCfAccessor* ac);
int32_t ffGlDatRecord(tagCfGlyphData* gd, uint32_t glyphIndex, int32_t offset, int32_t length);
int32_t ffOutGlDatEndRecord(tagCfGlyphData* gd);
// The glyph's length after reading it into buffer (at least `largest` bytes); 0 for a glyph
// never recorded; a negative error code when it cannot be read.
int32_t ffGlDatLoad(tagCfGlyphData* gd, uint32_t glyphIndex, uint8_t* buffer);

tagCgOutline* ffOutGlDat_new_Outline(tagCfOutlineGlyphData* gd, f_ar* pointArray);
// The generic outline-glyph-data operations: no translation of their own (-1), no hint or
// scaler records, descriptor 0; get loads a recorded glyph and translates it.
int32_t ffOutGlDatTranslate(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, const uint8_t* program, int32_t length,
                            tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
tagCfHint* ffOutGlDat_new_Hint(tagCfOutlineGlyphData* gd);
tagCfScaler* ffOutGlDat_new_Scaler(tagCfOutlineGlyphData* gd);
uint32_t ffOutGlDatGetHintDescriptor(tagCfOutlineGlyphData* gd);
int32_t ffOutGlDatGet(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                      tagCgOutline* outline);
