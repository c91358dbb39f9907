// The FiT font object: the slots that answer by code and encoding. A Shift-JIS font answers
// identifier 2, a Unicode font identifier 1.
#include "fontscaler/fFiTFont.h"

#include "fontscaler/PI.h"
#include "fontscaler/fFcChar.h"

namespace {

tagCfFcChar* storeOf(tagCfFont* f) { return static_cast<tagCfFcChar*>(f->glyphs); }

// The cast is unchecked, so the font has to be a tagCfFiTFont. The answer is 0 for Shift-JIS and 1
// for Unicode; another value matches neither identifier.
uint32_t codeSetOf(const tagCfFont* f) {
  return fFiTHeaderGet(static_cast<const tagCfFiTFont*>(f)->header, kFiTHeaderCodeSet);
}

int32_t constructStore(tagCfOutlineGlyphData* store, tagCfAccessor* ac) {
  return fFcChar_ct(static_cast<tagCfFcChar*>(store), ac);
}

int32_t parseStore(tagCfOutlineGlyphData* store, tagCfAccessor* ac) {
  return fFcCharParse(static_cast<tagCfFcChar*>(store), ac);
}

const FiTFormat kFiT = {"FWJM", kEncodingUnicode, sizeof(tagCfFcChar), constructStore, parseStore};

}  // namespace

const tagCfFontFuncs sfFiTFont = {
    ffFont_dt,          ffFontRecordEncoding,  ffFontGetFontName, ffFontGet,
    fFiTFontGet_2,      fFiTFontHasEncoding,   fFiTFontGetCodes,  fFiTFontGetGlyphIndex,
    fFiTFontGetEncodingRun,
};

int32_t fFiTFont_ct(tagCfFiTFont* font, tagCfAccessor* ac) {
  return fFiTFamilyConstruct(font, &sfFiTFont, font->header, ac, kFiT);
}

int32_t fFiTFontParse(tagCfFiTFont* font, tagCfAccessor* ac) { return fFiTFamilyParse(font, font->header, ac, kFiT); }

bool fFiTFontHasEncoding(const tagCfFont* font, int32_t id) {
  const uint32_t set = codeSetOf(font);
  return (id == kEncodingShiftJIS && set == 0) || (id == kEncodingUnicode && set == 1);
}

// 0xFFFF stands for no glyph: it is the answer when the font does not carry the encoding or has no
// store.
uint16_t fFiTFontGetGlyphIndex(tagCfFont* font, uint16_t code, int32_t id) {
  if (!font->funcs->hasEncoding(font, id) || font->glyphs == nullptr) return 0xFFFF;
  return fFcCharGetGlyphIndex(storeOf(font), code);
}

int32_t fFiTFontGetCodes(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes) {
  // Cleared before the tests, so a refused caller finds an empty list. After them the answer is
  // kFsOk whatever the store adds, and count has to tell whether there were codes.
  codes->count = 0;
  if (!font->funcs->hasEncoding(font, id) || font->glyphs == nullptr) return kFsRefused;
  fFcCharGetCodes(storeOf(font), glyphIndex, codes);
  return kFsOk;
}

int32_t fFiTFontGet_2(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                      tagCgOutline* outline) {
  const uint32_t set = codeSetOf(font);
  // Refuses the mismatch of a known identifier with the font's set; another identifier goes on to
  // the store, unlike in the slots that ask hasEncoding.
  if ((id == kEncodingUnicode && set != 1) || (id == kEncodingShiftJIS && set != 0)) return kFsRefused;
  if (font->glyphs == nullptr) return kFsRefused;
  return fFcCharGet2(storeOf(font), code, info, outline);
}

tagCfEncodingRun* fFiTFontGetEncodingRun(tagCfFont* font, int32_t id) {
  tagCfEncodingRun* run = ffFontGetEncodingRun(font, id);
  // Filled on first request: once the run holds something, later calls hand it back as it is.
  // Without a store, or for an encoding the font lacks, the generic run is returned untouched.
  if (run != nullptr && font->glyphs != nullptr && font->funcs->hasEncoding(font, id) && ffEncRunIsEmpty(run)) {
    fFcCharMakeEncodingRun(storeOf(font), run);
  }
  return run;
}
