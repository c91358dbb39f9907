// The FiT glyph store: the FiT-family directory with 16 stem-width classes and the stem class
// in bits 23 to 20 of each glyph's directory word.
#include "fontscaler/fFcChar.h"

#include "fontscaler/PI.h"

namespace {

tagCfFcChar* fc(tagCfGlyphData* gd) { return static_cast<tagCfFcChar*>(gd); }

}  // namespace

const tagCfGlyphDataFuncs sFcCharGlyphData = {fFcChar_dt, ffGlDatStartRecord, ffGlDatRecord, ffOutGlDatEndRecord,
                                               ffGlDatLoad};

const tagCfOutlineGlyphDataFuncs sFcCharOutlineGlyphData = {
    fFcCharTranslate,         ffOutGlDat_new_Outline, fFcChar_new_Hint, fFcChar_new_Scaler,
    fFcCharGetHintDescriptor, fFcCharGet,
};

FiTDirectory fFcCharDirectory(tagCfFcChar* store) {
  return {store->ac, store->groups, &store->cachedGroup, &store->codeTable, store->starts, &store->base};
}

int32_t fFcChar_ct(tagCfFcChar* store, tagCfAccessor* ac) {
  const int32_t err = ffOutGlDat_ct(store, ac);
  store->funcs = &sFcCharGlyphData;
  store->outFuncs = &sFcCharOutlineGlyphData;
  PIBlockSet(store->stemWidths, 0, sizeof store->stemWidths);
  PIBlockSet(store->groups, 0, sizeof store->groups);
  store->cachedGroup = 0xFFFF;
  store->codeTable = nullptr;
  PIBlockSet(store->starts, 0, sizeof store->starts);
  store->ascender = 0;
  store->base = 0;
  PIBlockSet(store->stemClasses, 0, sizeof store->stemClasses);
  return err;
}

void fFcChar_dt(tagCfGlyphData* gd) {
  fFiTFreeDirectory(fFcCharDirectory(fc(gd)));
  ffGlDat_dt(gd);
}

int32_t fFcCharParse(tagCfFcChar* store, tagCfAccessor* ac) {
  FiTDirectory dir = fFcCharDirectory(store);
  dir.ac = ac;
  FiTBlock block;
  const int32_t err = fFiTParseBlock(dir, &block, store->stemClasses, kFcStemClasses);
  store->unitsPerEm = block.unitsPerEm;
  store->ascender = block.ascender;
  PIBlockMove(block.stemWidths, store->stemWidths, sizeof store->stemWidths);
  store->glyphCount = block.glyphCount;
  store->largest = block.largest;
  return err;
}

int32_t fFcCharGet(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                    tagCgOutline* outline) {
  return fFiTGetGlyph(gd, fFcCharDirectory(fc(gd)), FiTStemClass::DirectoryWord, true, glyphIndex, info, outline);
}

int32_t fFcCharGet2(tagCfFcChar* store, uint16_t code, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline) {
  return fFiTGetGlyph(store, fFcCharDirectory(store), FiTStemClass::DirectoryWord, false, code, info, outline);
}

uint16_t fFcCharGetGlyphIndex(tagCfFcChar* store, uint16_t code) {
  return fFiTGetGlyphIndex(fFcCharDirectory(store), code);
}

void fFcCharGetCodes(tagCfFcChar* store, uint32_t glyphIndex, tagCfCodes* codes) {
  fFiTGetCodes(fFcCharDirectory(store), glyphIndex, codes);
}

int32_t fFcCharMakeEncodingRun(tagCfFcChar* store, tagCfEncodingRun* run) {
  return fFiTBuildEncodingRun(fFcCharDirectory(store), run);
}

tagCfHint* fFcChar_new_Hint(tagCfOutlineGlyphData*) { return fFiTNewHint(); }

tagCfScaler* fFcChar_new_Scaler(tagCfOutlineGlyphData* gd) {
  const tagCfFcChar* store = fc(gd);
  return fFiTNewScaler(store->unitsPerEm, store->ascender, store->stemClasses);
}

uint32_t fFcCharGetHintDescriptor(tagCfOutlineGlyphData*) { return kFcHintDescriptor; }
