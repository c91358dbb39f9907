// The FiT glyph store: the glyph-data block of a FiT font (block header, 16 stem-width
// classes, the code directory whose words also carry each glyph's stem class) and the loading
// of one glyph program for the FiT interpreter.
#pragma once

#include <cstdint>

#include "fontscaler/fFiTFamily.h"
#include "fontscaler/ffGlyphData.h"

struct tagCfEncodingRun;
struct tagCgOutline;

constexpr int32_t kFcStemClasses = 16;
constexpr uint32_t kFcHintDescriptor = 0x5354454D;

struct tagCfFcChar : tagCfOutlineGlyphData {
  int16_t ascender;
  int32_t stemWidths[kFiTStemWidths];
  tagSfFiTGroup groups[kFiTGroups];
  uint16_t cachedGroup;
  uint8_t* codeTable;
  uint32_t starts[kFiTGroups + 1];
  int32_t base;
  int32_t stemClasses[kFcStemClasses][2];  // 26.6
};

extern const tagCfGlyphDataFuncs sFcCharGlyphData;
extern const tagCfOutlineGlyphDataFuncs sFcCharOutlineGlyphData;

int32_t fFcChar_ct(tagCfFcChar* store, tagCfAccessor* ac);
void fFcChar_dt(tagCfGlyphData* store);
int32_t fFcCharParse(tagCfFcChar* store, tagCfAccessor* ac);
int32_t fFcCharGet(tagCfOutlineGlyphData* store, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                   tagCgOutline* outline);
int32_t fFcCharGet2(tagCfFcChar* store, uint16_t code, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
uint16_t fFcCharGetGlyphIndex(tagCfFcChar* store, uint16_t code);
void fFcCharGetCodes(tagCfFcChar* store, uint32_t glyphIndex, tagCfCodes* codes);
int32_t fFcCharMakeEncodingRun(tagCfFcChar* store, tagCfEncodingRun* run);
tagCfHint* fFcChar_new_Hint(tagCfOutlineGlyphData* store);
tagCfScaler* fFcChar_new_Scaler(tagCfOutlineGlyphData* store);
uint32_t fFcCharGetHintDescriptor(tagCfOutlineGlyphData* store);
// Slot 0 of sFcCharOutlineGlyphData, in the interpreter's unit.
int32_t fFcCharTranslate(tagCfOutlineGlyphData* store, uint32_t glyphIndex, const uint8_t* program, int32_t length,
                         tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);

FiTDirectory fFcCharDirectory(tagCfFcChar* store);
