// The FiT1K glyph store: the FiT-family directory with 256 stem-width classes and the stem
// class in each program's first byte.
#include "fontscaler/fF1cChar.h"

#include "fontscaler/fFiTFamily_local.h"

namespace {

// Binds the shared FiT-family routines to a store whose stem class sits in each program's first
// byte. Generic glyph-data code reaches the store through the two function tables, while lookups
// and loads work on a directory view over its members. A store is constructed, then parsed, and
// only then asked for glyphs; its destructor frees the directory.
tagCfF1cChar* f1c(tagCfGlyphData* gd) { return static_cast<tagCfF1cChar*>(gd); }

}  // namespace

const tagCfGlyphDataFuncs sF1cCharGlyphData = {fF1cChar_dt, ffGlDatStartRecord, ffGlDatRecord, ffOutGlDatEndRecord,
                                               ffGlDatLoad};

// The entries are positional, so they must keep the slot order of tagCfOutlineGlyphDataFuncs, with
// translate in slot 0.
const tagCfOutlineGlyphDataFuncs sF1cCharOutlineGlyphData = {
    fF1cCharTranslate,         ffOutGlDat_new_Outline, fF1cChar_new_Hint, fF1cChar_new_Scaler,
    fF1cCharGetHintDescriptor, fF1cCharGet,
};

FiTDirectory fF1cCharDirectory(tagCfF1cChar* store) { return fFiTStoreDirectory(store); }

int32_t fF1cChar_ct(tagCfF1cChar* store, tagCfAccessor* ac) {
  const int32_t err = fFiTStoreConstruct(store, ac, &sF1cCharGlyphData, &sF1cCharOutlineGlyphData);
  // Set even when construction fails; the count stays 0 until a parse succeeds.
  store->stemClassCount = 0;
  return err;
}

void fF1cChar_dt(tagCfGlyphData* gd) {
  // The directory goes while the store's own members are still in place; the base part is torn
  // down after it.
  fFiTFreeDirectory(fF1cCharDirectory(f1c(gd)));
  ffGlDat_dt(gd);
}

int32_t fF1cCharParse(tagCfF1cChar* store, tagCfAccessor* ac) {
  const int32_t err = fFiTStoreParse(store, ac);
  if (err == kFsOk) store->stemClassCount = kF1cStemClasses;
  return err;
}

int32_t fF1cCharGet(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                    tagCgOutline* outline) {
  // The true flag goes with a glyph index; fF1cCharGet2 passes false with a character code.
  return fFiTGetGlyph(gd, fF1cCharDirectory(f1c(gd)), FiTStemClass::ProgramByte, true, glyphIndex, info, outline);
}

int32_t fF1cCharGet2(tagCfF1cChar* store, uint16_t code, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline) {
  return fFiTGetGlyph(store, fF1cCharDirectory(store), FiTStemClass::ProgramByte, false, code, info, outline);
}

uint16_t fF1cCharGetGlyphIndex(tagCfF1cChar* store, uint16_t code) {
  return fFiTGetGlyphIndex(fF1cCharDirectory(store), code);
}

void fF1cCharGetCodes(tagCfF1cChar* store, uint32_t glyphIndex, tagCfCodes* codes) {
  fFiTGetCodes(fF1cCharDirectory(store), glyphIndex, codes);
}

int32_t fF1cCharMakeEncodingRun(tagCfF1cChar* store, tagCfEncodingRun* run) {
  return fFiTBuildEncodingRun(fF1cCharDirectory(store), run);
}

tagCfHint* fF1cChar_new_Hint(tagCfOutlineGlyphData*) { return fFiTNewHint(); }

tagCfScaler* fF1cChar_new_Scaler(tagCfOutlineGlyphData* gd) {
  const tagCfF1cChar* store = f1c(gd);
  return fFiTNewScaler(store->unitsPerEm, store->ascender, store->stemClasses);
}

uint32_t fF1cCharGetHintDescriptor(tagCfOutlineGlyphData*) { return kF1cHintDescriptor; }
