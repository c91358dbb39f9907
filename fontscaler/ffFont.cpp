// The generic font record. Its remaining slots answer from the encoding runs, which suits a
// reader that records its encodings while parsing (the TrueType reader does).
#include "fontscaler/ffFont.h"

#include "fontscaler/PI.h"
#include "fontscaler/fgCodePage.h"
#include "fontscaler/ffAccessor.h"
#include "fontscaler/ffGlyphData.h"

namespace {

bool validRun(int32_t id) { return id >= 0 && id < kEncodingRuns; }

// Length of a 0-terminated string, or limit when it has no terminator before it.
uint32_t boundedLength(const char* s, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && s[n] != 0) ++n;
  return n;
}

// Copies a 0-terminated text into a field of size bytes; a text that does not fit with its
// terminator is refused and leaves the field as it was.
int32_t setText(char* field, uint32_t size, const char* text) {
  const uint32_t n = boundedLength(text, size);
  if (n >= size) return kFsRefused;
  PIBlockMove(text, field, n);
  field[n] = 0;
  return kFsOk;
}

// Fills the empty one of the Unicode and Shift-JIS runs from the other through the code-page
// bridge.
int32_t completeRun(tagCfEncodingRun* from, tagCfEncodingRun* to, bool fromUnicode) {
  const auto* e = static_cast<const tagSfEncodingEntry*>(from->entries.data);
  for (uint32_t i = 0; i < from->entries.count; ++i) {
    for (uint32_t k = 0; k <= e[i].further; ++k) {
      const auto code = static_cast<uint16_t>(e[i].firstCode + k);
      const auto glyph = static_cast<uint16_t>(e[i].firstGlyph + k);
      uint16_t other = 0;
      if (fromUnicode) {
        const uint16_t text[2] = {code, 0};
        char sjis[4];
        const int32_t n = ConvertStrUCS2toSJIS(sjis, text, sizeof sjis);
        if (n == 1 && sjis[0] != 0) other = static_cast<uint8_t>(sjis[0]);
        if (n == 2) other = static_cast<uint16_t>(static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]));
      } else {
        const char sjis[3] = {static_cast<char>(code > 0xFF ? code >> 8 : code), static_cast<char>(code > 0xFF ? code : 0),
                              0};
        uint16_t text[3];
        if (ConvertStrSJIStoUCS2(text, sjis, 3) == 1) other = text[0];
      }
      if (other == 0) continue;
      const int32_t err = ffEncRunAdd(to, other, glyph);
      if (err != kFsOk) return err;
    }
  }
  return kFsOk;
}

}  // namespace

const tagCfFontFuncs sfGenericFont = {
    ffFont_dt,   ffFontRecordEncoding, ffFontGetFontName,   ffFontGet,           ffFontGet_2,
    ffFontHasEncoding, ffFontGetCodes, ffFontGetGlyphIndex, ffFontGetEncodingRun,
};

int32_t ffFont_ct(tagCfFont* font, tagCfAccessor* ac) {
  font->funcs = &sfGenericFont;
  font->open = 0;
  font->ac = ac->funcs->duplicate(ac);
  PIBlockSet(font->name, 0, sizeof font->name);
  font->headerWord = 0;
  PIBlockSet(font->notice, 0, sizeof font->notice);
  font->glyphs = nullptr;
  font->encodingId = -1;
  int32_t err = kFsOk;
  for (int32_t i = 0; i < kEncodingRuns; ++i) {
    const int32_t rerr = ffEncRun_ct(&font->runs[i]);
    if (err == kFsOk) err = rerr;
    font->runFlags[i] = 0;
  }
  font->nameCodePage = 0;
  // A font without its own accessor could read nothing later.
  if (font->ac == nullptr && err == kFsOk) err = kFsNoMemory;
  return err;
}

void ffFont_dt(tagCfFont* font) {
  for (auto& run : font->runs) ffEncRun_dt(&run);
  if (font->glyphs != nullptr) {
    font->glyphs->funcs->destroy(font->glyphs);
    PIFree(font->glyphs);
    font->glyphs = nullptr;
  }
  if (font->ac != nullptr) {
    if (font->open) ffAcClose(font->ac);
    font->ac->funcs->destroy(font->ac);
    PIFree(font->ac);
    font->ac = nullptr;
  }
}

int32_t ffFontStartRecord(tagCfFont*) { return kFsOk; }

int32_t ffFontEndRecord(tagCfFont* font) {
  tagCfEncodingRun* unicode = &font->runs[kEncodingUnicode];
  tagCfEncodingRun* sjis = &font->runs[kEncodingShiftJIS];
  const bool haveUnicode = !ffEncRunIsEmpty(unicode);
  const bool haveSjis = !ffEncRunIsEmpty(sjis);
  if (haveUnicode == haveSjis) return kFsOk;
  return haveUnicode ? completeRun(unicode, sjis, true) : completeRun(sjis, unicode, false);
}

int32_t ffFontSetFontName(tagCfFont* font, const char* name) { return setText(font->name, kFontNameSize, name); }

int32_t ffFontSetNotice(tagCfFont* font, const char* notice) { return setText(font->notice, kFontNoticeSize, notice); }

int32_t ffFontRecordEncoding(tagCfFont* font, int32_t id, uint16_t code, uint16_t glyph) {
  if (!validRun(id)) return kFsRefused;
  return ffEncRunAdd(&font->runs[id], code, glyph);
}

void ffFontGetFontName(const tagCfFont* font, char* dst) { PICopyStringA(dst, font->name); }

int32_t ffFontGet(tagCfFont* font, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline) {
  if (font->glyphs == nullptr) return kFsRefused;
  return font->glyphs->outFuncs->get(font->glyphs, glyphIndex, info, outline);
}

tagCfEncodingRun* ffFontGetEncodingRun(tagCfFont* font, int32_t id) {
  return validRun(id) ? &font->runs[id] : nullptr;
}

int32_t ffFontGet_2(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                    tagCgOutline* outline) {
  const uint16_t glyph = font->funcs->getGlyphIndex(font, code, id);
  if (glyph == 0xFFFF) return kFsRefused;
  return font->funcs->get(font, glyph, info, outline);
}

bool ffFontHasEncoding(const tagCfFont* font, int32_t id) {
  return validRun(id) && !ffEncRunIsEmpty(&font->runs[id]);
}

int32_t ffFontGetCodes(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes) {
  codes->count = 0;
  codes->flag = 0;
  if (!validRun(id)) return kFsRefused;
  const tagCfEncodingRun& run = font->runs[id];
  const auto* e = static_cast<const tagSfEncodingEntry*>(run.entries.data);
  for (uint32_t i = 0; i < run.entries.count && codes->count < kCodesMax; ++i) {
    if (glyphIndex < e[i].firstGlyph || glyphIndex > static_cast<uint32_t>(e[i].firstGlyph + e[i].further)) continue;
    codes->codes[codes->count++] = static_cast<uint16_t>(e[i].firstCode + (glyphIndex - e[i].firstGlyph));
  }
  return kFsOk;
}

uint16_t ffFontGetGlyphIndex(tagCfFont* font, uint16_t code, int32_t id) {
  return validRun(id) ? ffEncRunGetGlyphIndex(&font->runs[id], code) : 0xFFFF;
}

int32_t ffFontConstructWithStore(tagCfFont* font, const tagCfFontFuncs* funcs, tagCfAccessor* ac, uint32_t storeSize,
                                 ffFontStoreCt storeCt) {
  int32_t err = ffFont_ct(font, ac);
  font->funcs = funcs;
  if (err != kFsOk) {
    font->funcs->destroy(font);
    return err;
  }
  auto* store = static_cast<tagCfOutlineGlyphData*>(PIAlloc(storeSize));
  if (store == nullptr) {
    font->funcs->destroy(font);
    return kFsNoMemory;
  }
  err = storeCt(store, font->ac);
  if (err != kFsOk) {
    // What the store's construction got before it failed (arrays, tables) goes with it.
    store->funcs->destroy(store);
    PIFree(store);
    font->funcs->destroy(font);
    return err;
  }
  font->glyphs = store;
  return kFsOk;
}

int32_t ffFontParseWithStore(tagCfFont* font, tagCfAccessor* ac, ffFontParseStep step, const void* context,
                             bool bufferEmptyStore) {
  tagCfOutlineGlyphData* store = font->glyphs;
  if (store == nullptr) return kFsRefused;
  int32_t err = ffAcOpen(ac, 0);
  if (err != kFsOk) return err;
  err = ffFontStartRecord(font);
  const bool fontStarted = err == kFsOk;
  bool storeStarted = false;
  if (err == kFsOk) {
    err = store->funcs->startRecord(store, ac);
    storeStarted = err == kFsOk;
  }
  if (err == kFsOk) err = step(font, ac, context);
  if (err != kFsOk) {
    if (storeStarted) store->funcs->endRecord(store);
    if (fontStarted) ffFontEndRecord(font);
    ffAcClose(ac);
    store->funcs->destroy(store);
    PIFree(store);
    font->glyphs = nullptr;
    return err;
  }
  if (store->largest > 0 || bufferEmptyStore) store->funcs->endRecord(store);
  ffFontEndRecord(font);
  ffAcClose(ac);
  return kFsOk;
}
