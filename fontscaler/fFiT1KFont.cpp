// The FiT1K font object: the slots that answer by code and encoding. A Shift-JIS font answers
// identifier 2, a Unicode font identifier 3.
#include "fontscaler/fFiT1KFont.h"

#include "fontscaler/PI.h"
#include "fontscaler/fF1cChar.h"

namespace {

tagCfF1cChar* storeOf(tagCfFont* f) { return static_cast<tagCfF1cChar*>(f->glyphs); }

uint32_t codeSetOf(const tagCfFont* f) {
  return fFiTHeaderGet(static_cast<const tagCfFiT1KFont*>(f)->header, kFiTHeaderCodeSet);
}

int32_t constructStore(tagCfOutlineGlyphData* store, tagCfAccessor* ac) {
  return fF1cChar_ct(static_cast<tagCfF1cChar*>(store), ac);
}

int32_t parseStore(tagCfOutlineGlyphData* store, tagCfAccessor* ac) {
  return fF1cCharParse(static_cast<tagCfF1cChar*>(store), ac);
}

const FiTFormat kFiT1K = {"FWJ1", kEncodingUnicodeFiT1K, sizeof(tagCfF1cChar), constructStore, parseStore};

}  // namespace

const tagCfFontFuncs sfFiT1KFont = {
    ffFont_dt,             ffFontRecordEncoding,    ffFontGetFontName,  ffFontGet,
    fFiT1KFontGet_2,       fFiT1KFontHasEncoding,   fFiT1KFontGetCodes, fFiT1KFontGetGlyphIndex,
    fFiT1KFontGetEncodingRun,
};

int32_t fFiT1KFont_ct(tagCfFiT1KFont* font, tagCfAccessor* ac) {
  return fFiTFamilyConstruct(font, &sfFiT1KFont, font->header, ac, kFiT1K);
}

int32_t fFiT1KFontParse(tagCfFiT1KFont* font, tagCfAccessor* ac) { return fFiTFamilyParse(font, font->header, ac, kFiT1K); }

bool fFiT1KFontHasEncoding(const tagCfFont* font, int32_t id) {
  const uint32_t set = codeSetOf(font);
  return (id == kEncodingShiftJIS && set == 0) || (id == kEncodingUnicodeFiT1K && set == 1);
}

uint16_t fFiT1KFontGetGlyphIndex(tagCfFont* font, uint16_t code, int32_t id) {
  if (!font->funcs->hasEncoding(font, id) || font->glyphs == nullptr) return 0xFFFF;
  return fF1cCharGetGlyphIndex(storeOf(font), code);
}

int32_t fFiT1KFontGetCodes(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes) {
  codes->count = 0;
  if (!font->funcs->hasEncoding(font, id) || font->glyphs == nullptr) return kFsRefused;
  fF1cCharGetCodes(storeOf(font), glyphIndex, codes);
  return kFsOk;
}

int32_t fFiT1KFontGet_2(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                        tagCgOutline* outline) {
  const uint32_t set = codeSetOf(font);
  if ((id == kEncodingShiftJIS && set != 0) || (id == kEncodingUnicodeFiT1K && set != 1)) return kFsRefused;
  if (font->glyphs == nullptr) return kFsRefused;
  return fF1cCharGet2(storeOf(font), code, info, outline);
}

tagCfEncodingRun* fFiT1KFontGetEncodingRun(tagCfFont* font, int32_t id) {
  tagCfEncodingRun* run = ffFontGetEncodingRun(font, id);
  if (run != nullptr && font->glyphs != nullptr && font->funcs->hasEncoding(font, id) && ffEncRunIsEmpty(run)) {
    fF1cCharMakeEncodingRun(storeOf(font), run);
  }
  return run;
}
