// The FiT glyph store: the FiT-family directory with 16 stem-width classes and the stem class
// in bits 23 to 20 of each glyph's directory word.
#include "fontscaler/fFcChar.h"

#include "fontscaler/fFiTFamily_local.h"

namespace {

// Binds the shared FiT-family routines to a store whose stem class travels in the directory word
// instead of the program. Calls through the two tables arrive with a base pointer that is cast
// back to the full store, so the tables belong only on a tagCfFcChar. Lookups and loads then work
// on a directory view of that store, which has to be parsed first.
tagCfFcChar* fc(tagCfGlyphData* gd) { return static_cast<tagCfFcChar*>(gd); }

}  // namespace

const tagCfGlyphDataFuncs sFcCharGlyphData = {fFcChar_dt, ffGlDatStartRecord, ffGlDatRecord, ffOutGlDatEndRecord,
                                               ffGlDatLoad};

// Positional entries: the order must match the slots of tagCfOutlineGlyphDataFuncs.
const tagCfOutlineGlyphDataFuncs sFcCharOutlineGlyphData = {
    fFcCharTranslate,         ffOutGlDat_new_Outline, fFcChar_new_Hint, fFcChar_new_Scaler,
    fFcCharGetHintDescriptor, fFcCharGet,
};

FiTDirectory fFcCharDirectory(tagCfFcChar* store) { return fFiTStoreDirectory(store); }

int32_t fFcChar_ct(tagCfFcChar* store, tagCfAccessor* ac) {
  return fFiTStoreConstruct(store, ac, &sFcCharGlyphData, &sFcCharOutlineGlyphData);
}

void fFcChar_dt(tagCfGlyphData* gd) {
  // The directory is freed before the base part is torn down.
  fFiTFreeDirectory(fFcCharDirectory(fc(gd)));
  ffGlDat_dt(gd);
}

int32_t fFcCharParse(tagCfFcChar* store, tagCfAccessor* ac) {
  return fFiTStoreParse(store, ac);
}

int32_t fFcCharGet(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                    tagCgOutline* outline) {
  // DirectoryWord names the source of the stem class, and true goes with a glyph index;
  // fFcCharGet2 passes false with a character code.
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
