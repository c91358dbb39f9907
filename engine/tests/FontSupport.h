// Helpers of the bitmap-font tests: fonts put together with the text library's writer (so
// their pages are in the engine's installed form), loaded either fully (GL: the pages become
// textures) or without GL (the page scene database read but never set up, its textures
// carrying their sizes), and the fixture font of the cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font_database.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "kormelin/Serializer.h"
#include "text/Database.h"
#include "text/DatabaseWriter.h"
#include "text/Glyph.h"

namespace font_test {

using Bytes = std::vector<uint8_t>;

struct GlyphSpec {
  uint16_t code;
  uint16_t advance;
  int16_t originX;
  int16_t originY;
  uint32_t width;  // 0: no image
  uint32_t height;
  uint8_t ink = 255;
};

struct FontSpec {
  uint16_t pageWidth = 64;
  uint16_t pageHeight = 64;
  uint16_t margin = 1;
  uint16_t ascent = 12;
  uint16_t height = 16;
  std::vector<GlyphSpec> glyphs;
  struct Pair {
    uint16_t first, second;
    int16_t amount;
  };
  std::vector<Pair> kerning;
  const char* pageName = nullptr;
};

inline dastel::DatabaseWriter writerOf(const FontSpec& spec) {
  dastel::DatabaseWriter w(spec.pageWidth, spec.pageHeight, spec.margin);
  w.setMetrics(spec.ascent, spec.height);
  if (spec.pageName != nullptr) w.setPageName(spec.pageName);
  for (const GlyphSpec& g : spec.glyphs) {
    const Bytes pixels(static_cast<size_t>(g.width) * g.height, g.ink);
    EXPECT_TRUE(w.addGlyph(g.code, g.advance, g.advance, g.originX, g.originY, g.width, g.height,
                           pixels.empty() ? nullptr : pixels.data(), g.width))
        << g.code;
  }
  for (const FontSpec::Pair& p : spec.kerning) EXPECT_TRUE(w.addKerning(p.first, p.second, p.amount));
  return w;
}

inline Bytes imageOf(const FontSpec& spec, bool compressed = false) {
  Bytes out;
  EXPECT_TRUE(writerOf(spec).writeToMemory(compressed, &out));
  return out;
}

// The fixture: glyphs 'A', 'B' and 'C' with images, a kerning pair (A, B) of -2 and a space
// without an image (page 0xFFFF).
inline FontSpec fixture() {
  FontSpec s;
  s.glyphs = {{'A', 10, 1, 9, 6, 8}, {'B', 11, 0, 9, 7, 9}, {'C', 9, 2, 8, 5, 7}, {' ', 5, 0, 0, 0, 0}};
  s.kerning = {{'A', 'B', -2}};
  return s;
}

// Loads the pair without GL: the font database as the engine reads it, and its page scene
// database read from the page image but not set up (no slot, no GL textures). Release with
// release().
inline bool loadWithoutGL(const Bytes& image, _sFontDatabase* font) {
  font->pDatabase = dastel::Database::createFromMemory(image.data(), image.size());
  if (font->pDatabase == nullptr) return false;
  if (font->pDatabase->texture.getSize() == 0) return true;
  const dastel::FilePrimitive& pages = font->pDatabase->texture[0]->file;
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserializeFromMemory(pages.bytes(), pages.size, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  font->pSceneDatabase = root != nullptr ? _sSerial::_sSceneDatabase::dynamicCast(root) : nullptr;
  if (font->pSceneDatabase == nullptr && root != nullptr) root->unlink();
  return font->pSceneDatabase != nullptr;
}

inline void release(_sFontDatabase* font) {
  if (font->pSceneDatabase != nullptr) font->pSceneDatabase->unlink();
  if (font->pDatabase != nullptr) font->pDatabase->destroy();
  font->pSceneDatabase = nullptr;
  font->pDatabase = nullptr;
  font->bCreated = false;
}

}  // namespace font_test
