// Fuzz target: a FiT or FiT1K font image from memory, parsed, every glyph read with its stem
// hints, fitted to 24 pixels per em and rasterised in grey and in monochrome.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fF1cChar.h"
#include "fontscaler/fFcChar.h"
#include "fontscaler/fFiT1KFont.h"
#include "fontscaler/fFiTFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffMemAccessor.h"
#include "fontscaler/ffScaler.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/fgSweptBitmap.h"

namespace {

// Larger inputs are dropped before any parsing; 1 << 18 is 262144 bytes, so an accepted size fits
// the int32_t that the memory accessor takes.
constexpr size_t kMaxInput = 1 << 18;
constexpr uint32_t kMaxGlyphs = 300;
constexpr int32_t kBitmap = 96;

// The array must hold kFiTGroups entries. The sum is unsigned and can wrap on odd counts; the
// caller caps it at kMaxGlyphs.
uint32_t glyphTotal(const tagSfFiTGroup* groups) {
  uint32_t n = 0;
  for (int g = 0; g < kFiTGroups; ++g) n += static_cast<uint32_t>(groups[g].count);
  return n;
}

// Either pointer may be null: without a scaler the glyphs are only read and their codes looked up.
// One outline, cell array and bitmap serve all glyphs, so the outline and the hint are emptied
// before each one.
void rasterise(tagCfFont* font, tagCfScaler* scaler, tagCgStemHint* hint, uint32_t glyphs) {
  tagCgOutline outline;
  fgOut_ct(&outline, 1000, nullptr);
  f_dy_ar cells{};
  f_dy_ar_ct(&cells, 8, 4096, 4096, 1);
  std::vector<uint8_t> bitmap(kBitmap * kBitmap);
  tagSfOutGlDatGlyphInfo info{hint};
  for (uint32_t i = 0; i < glyphs; ++i) {
    fgOutClear(&outline);
    if (hint != nullptr) hint->funcs->clear(hint);
    if (font->funcs->get(font, i, &info, &outline) != 0) continue;
    tagCfCodes codes{};
    font->funcs->getCodes(font, i, font->encodingId, &codes);
    if (codes.count == 1) font->funcs->getGlyphIndex(font, codes.codes[0], font->encodingId);
    if (scaler == nullptr || scaler->funcs->fit(scaler, &outline, hint) != 0) continue;
    fgSweptBitmap sink;
    fgSweptBitmap_ct(&sink, bitmap.data(), kBitmap, kBitmap, kBitmap, kBitmap / 4, kBitmap / 4, true, 255);
    fgiBlue italic;
    fgiBlue_ct(&italic, static_cast<int32_t>(i % 3));
    fgBBlue bold;
    fgBBlue_ct(&bold, static_cast<int32_t>(i % 5) * 16);
    // The glyph index picks the effects. Glyph 7 gets italic 7 % 3 = 1 and bold 7 % 5 * 16 = 32,
    // and both of its low bits are set, so both are passed; glyph 4 passes neither.
    fgRasterizerDraw(&outline, &cells, &sink, 10, (i & 1) != 0 ? &italic : nullptr, (i & 2) != 0 ? &bold : nullptr);
    fgRasterizerDraw(&outline, &cells, &sink, 1, (i & 1) != 0 ? &italic : nullptr, nullptr);
  }
  cells.funcs->dt(&cells);
  fgOut_dt(&outline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> image(data, data + size);
  tagCfMemoryAccessor ac{};
  ffMemAc_ct(&ac, image.data(), static_cast<int32_t>(image.size()));
  // The size test comes first, so memcmp never reads past an input of under four bytes; such an
  // input goes to the FiT1K reader.
  const bool fit = size >= 4 && std::memcmp(data, "FWJM", 4) == 0;
  tagCfFont* font = nullptr;
  int32_t err = 0;
  if (fit) {
    auto* f = static_cast<tagCfFiTFont*>(PIAlloc(sizeof(tagCfFiTFont)));
    font = f;
    err = fFiTFont_ct(f, &ac);
    // Any nonzero parse result becomes 1, even a negative one. A negative err therefore comes from
    // the constructor alone, which is what the early return below relies on.
    if (err == 0) err = fFiTFontParse(f, &ac) == 0 ? 0 : 1;
  } else {
    auto* f = static_cast<tagCfFiT1KFont*>(PIAlloc(sizeof(tagCfFiT1KFont)));
    font = f;
    err = fFiT1KFont_ct(f, &ac);
    if (err == 0) err = fFiT1KFontParse(f, &ac) == 0 ? 0 : 1;
  }
  if (err < 0) {  // construction failed: the font has destroyed itself
    PIFree(font);
    return 0;
  }
  if (err == 0) {
    tagCfOutlineGlyphData* store = font->glyphs;
    const uint32_t total =
        fit ? glyphTotal(static_cast<tagCfFcChar*>(store)->groups) : glyphTotal(static_cast<tagCfF1cChar*>(store)->groups);
    tagCfHint* hint = store->outFuncs->newHint(store);
    tagCfScaler* scaler = store->outFuncs->newScaler(store);
    if (scaler != nullptr) {
      scaler->funcs->initialize(scaler);
      scaler->funcs->setup(scaler, 64, 32, 16);
      scaler->funcs->setPixelSize(scaler, 24, 24);
    }
    rasterise(font, scaler, static_cast<tagCgStemHint*>(hint), total < kMaxGlyphs ? total : kMaxGlyphs);
    font->funcs->getEncodingRun(font, font->encodingId);
    if (size >= 2) {
      tagSfOutGlDatGlyphInfo info{};
      // The code is built from the input itself: with 100 bytes, data[99] is the low byte and
      // data[50] the high one.
      font->funcs->get2(font, font->encodingId, static_cast<uint16_t>(data[size - 1] | data[size / 2] << 8), &info,
                        nullptr);
    }
    // The scaler and the hint were made by the font's store, so they go before the font does.
    if (scaler != nullptr) {
      scaler->funcs->destroy(scaler);
      PIFree(scaler);
    }
    if (hint != nullptr) {
      hint->funcs->destroy(hint);
      PIFree(hint);
    }
  }
  font->funcs->destroy(font);
  PIFree(font);
  return 0;
}
