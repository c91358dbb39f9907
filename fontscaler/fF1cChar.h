// The FiT1K glyph store: the glyph-data block of a FiT1K font (block header, 256 stem-width
// classes, the code directory) and the loading of one glyph program for the interpreter.
#pragma once

#include <cstdint>

#include "fontscaler/fFiTFamily.h"
#include "fontscaler/ffGlyphData.h"

struct tagCfEncodingRun;
struct tagCgOutline;

constexpr int32_t kF1cStemClasses = 256;
constexpr uint32_t kF1cHintDescriptor = 0x5354454D;

struct tagCfF1cChar : tagCfOutlineGlyphData {
  int32_t stemWidths[kFiTStemWidths];  // font units
  tagSfFiTGroup groups[kFiTGroups];
  uint16_t cachedGroup;
  uint8_t* codeTable;
  uint32_t starts[kFiTGroups + 1];
  int16_t ascender;
  int32_t base;
  int32_t stemClassCount;
  int32_t stemClasses[kF1cStemClasses][2];  // 26.6
};

extern const tagCfGlyphDataFuncs sF1cCharGlyphData;
extern const tagCfOutlineGlyphDataFuncs sF1cCharOutlineGlyphData;

int32_t fF1cChar_ct(tagCfF1cChar* store, tagCfAccessor* ac);
void fF1cChar_dt(tagCfGlyphData* store);
int32_t fF1cCharParse(tagCfF1cChar* store, tagCfAccessor* ac);
int32_t fF1cCharGet(tagCfOutlineGlyphData* store, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                    tagCgOutline* outline);
int32_t fF1cCharGet2(tagCfF1cChar* store, uint16_t code, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);
uint16_t fF1cCharGetGlyphIndex(tagCfF1cChar* store, uint16_t code);
void fF1cCharGetCodes(tagCfF1cChar* store, uint32_t glyphIndex, tagCfCodes* codes);
int32_t fF1cCharMakeEncodingRun(tagCfF1cChar* store, tagCfEncodingRun* run);
tagCfHint* fF1cChar_new_Hint(tagCfOutlineGlyphData* store);
tagCfScaler* fF1cChar_new_Scaler(tagCfOutlineGlyphData* store);
uint32_t fF1cCharGetHintDescriptor(tagCfOutlineGlyphData* store);
// Slot 0 of sF1cCharOutlineGlyphData, in the interpreter's unit.
int32_t fF1cCharTranslate(tagCfOutlineGlyphData* store, uint32_t glyphIndex, const uint8_t* program, int32_t length,
                          tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline);

// The directory view over the store's members.
FiTDirectory fF1cCharDirectory(tagCfF1cChar* store);
