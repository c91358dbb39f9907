// Bitmap-font text and its manager without GL: the glyph quads as the manager's vertices and
// draw items (the figures of a known glyph in 2D, 3D and vertical writing, shadows, the
// underline markup and bars), the three encodings, the measures, the manager's buffers and
// their ends, and its frame through a recording scene seam.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/font/zirn_font.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/tests/FontSupport.h"
#include "engine/tests/fakes/RecordingFontScene.h"

namespace {

using namespace font_test;

struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

Vertex vertexAt(const uint8_t* p, int i) {
  Vertex v;
  std::memcpy(&v.x, p + i * 24, 12);
  std::memcpy(&v.colour, p + i * 24 + 12, 4);
  std::memcpy(&v.u, p + i * 24 + 16, 8);
  return v;
}

_sSceneManager* fakeManager(int n) {
  static char places[8];
  return reinterpret_cast<_sSceneManager*>(&places[n]);
}

// A font for the quad figures: ascent 24, margin 1; 'G' has origin (2, 3) and an 18 x 24 image
// (a 20 x 26 rectangle); lower-case letters and '$' 8 wide with 6 x 6 images; 'A' and kana for
// the encodings; a space.
FontSpec textFont() {
  FontSpec s;
  s.pageWidth = 128;
  s.pageHeight = 128;
  s.ascent = 24;
  s.height = 30;
  s.glyphs = {{'G', 22, 2, 3, 18, 24}, {' ', 7, 0, 0, 0, 0}, {'A', 10, 1, 9, 6, 8}, {0x3042, 16, 1, 12, 12, 12}};
  for (unsigned short c : {'a', 'b', 'c', 'd', '$'}) s.glyphs.push_back({c, 8, 1, 7, 6, 6});
  s.kerning = {{'a', 'b', -3}};
  return s;
}

class BitmapText : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    scenedb_test::SceneDatabaseFramework::SetUp();
    _sPrimitive::initializeWorkBuffer(1 << 20, 512);
    image_ = imageOf(textFont());
    ASSERT_TRUE(loadWithoutGL(image_, &font_));
    manager_.initialize(4, 64);
    manager_.setDatabase(0, &font_, fakeManager(0));
    text_.pManager = &manager_;
    text_.position = {100.0f, 50.0f, 0.0f};
  }
  void TearDown() override {
    manager_.terminate();
    release(&font_);
    _sPrimitive::terminateWorkBuffer();
    _sFont::_idEncoding = 2;
    scenedb_test::SceneDatabaseFramework::TearDown();
  }
  const std::vector<_sFontManager::DrawItem>& items() const { return manager_.pSlot[0].drawItems; }
  // The corners of draw item i: left, top, right, bottom (whichever way y runs).
  struct Box {
    float x0, y0, x1, y1;
  };
  Box boxOf(size_t i) const {
    const uint8_t* p = items()[i].pVertices;
    const Vertex tl = vertexAt(p, 1), br = vertexAt(p, 3);
    return {tl.x, tl.y, br.x, br.y};
  }

  Bytes image_;
  _sFontDatabase font_;
  _sFontManager manager_;
  _sFont text_;
};

}  // namespace

TEST_F(BitmapText, GlyphQuadFigures) {
  struct Case {
    const char* what;
    uint32_t matrixMode;
    bool vertical;
    Box box;  // top-left corner then bottom-right corner
  };
  const Case cases[] = {
      {"2D", 1, false, {101, 70, 121, 96}},
      {"3D", 0, false, {101, 30, 121, 4}},
      {"2D vertical", 1, true, {54, 51, 80, 71}},
      {"3D vertical", 0, true, {54, 49, 80, 29}},
  };
  for (const Case& c : cases) {
    manager_.ulMatrixMode = c.matrixMode;
    text_.bVertical = c.vertical;
    manager_.pSlot[0].drawItems.clear();
    const float advance = c.matrixMode != 0 ? text_.registerCharacter('G') : text_.registerCharacter3D('G');
    EXPECT_FLOAT_EQ(advance, 22.0f) << c.what;
    ASSERT_EQ(items().size(), 1u) << c.what;
    const Box b = boxOf(0);
    EXPECT_FLOAT_EQ(b.x0, c.box.x0) << c.what;
    EXPECT_FLOAT_EQ(b.y0, c.box.y0) << c.what;
    EXPECT_FLOAT_EQ(b.x1, c.box.x1) << c.what;
    EXPECT_FLOAT_EQ(b.y1, c.box.y1) << c.what;
    EXPECT_EQ(items()[0].ulQuadNumber, 1u);
    EXPECT_EQ(items()[0].ulSortGroup, 0xFFFFFFFFu);
  }
}

TEST_F(BitmapText, QuadVertexOrderColoursAndTextureMapping) {
  text_.uCornerColor[0] = 0x11111111;
  text_.uCornerColor[1] = 0x22222222;
  text_.uCornerColor[2] = 0x33333333;
  text_.uCornerColor[3] = 0x44444444;
  _sFontGlyph g;
  g.pFontDatabase = &font_;
  ASSERT_TRUE(g.setCharByUNICODE('G'));
  const float u0 = g.fU, v0 = g.fV, u1 = g.fU + g.fUWidth, v1 = g.fV + g.fVHeight;
  for (bool vertical : {false, true}) {
    text_.bVertical = vertical;
    manager_.pSlot[0].drawItems.clear();
    text_.registerCharacter('G');
    ASSERT_EQ(items().size(), 1u);
    const uint8_t* p = items()[0].pVertices;
    // Top right, top left, bottom left, bottom right, top right, bottom left.
    const int corner[6] = {1, 0, 2, 3, 1, 2};
    const uint32_t colours[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    const float hu[4] = {u0, u1, u0, u1}, hv[4] = {v0, v0, v1, v1};
    const float vu[4] = {u0, u0, u1, u1}, vv[4] = {v1, v0, v1, v0};
    for (int i = 0; i < 6; ++i) {
      const Vertex v = vertexAt(p, i);
      EXPECT_EQ(v.colour, colours[corner[i]]) << i;
      EXPECT_FLOAT_EQ(v.u, vertical ? vu[corner[i]] : hu[corner[i]]) << vertical << i;
      EXPECT_FLOAT_EQ(v.v, vertical ? vv[corner[i]] : hv[corner[i]]) << vertical << i;
      EXPECT_FLOAT_EQ(v.z, 0.0f);
    }
  }
}

TEST_F(BitmapText, ShadowQuadComesFirstMovedAndBlack) {
  text_.bShadow = true;
  text_.uCornerColor[0] = 0x80FF0000;  // half-transparent red top left; the rest opaque white
  for (uint32_t mode : {1u, 0u}) {
    manager_.ulMatrixMode = mode;
    manager_.pSlot[0].drawItems.clear();
    mode != 0 ? text_.registerCharacter('G') : text_.registerCharacter3D('G');
    ASSERT_EQ(items().size(), 2u);
    EXPECT_EQ(items()[1].pVertices, items()[0].pVertices + 144);  // one room of two quads
    for (int i = 0; i < 6; ++i) {
      const Vertex shadow = vertexAt(items()[0].pVertices, i), glyph = vertexAt(items()[1].pVertices, i);
      EXPECT_FLOAT_EQ(shadow.x, glyph.x + 2);
      EXPECT_FLOAT_EQ(shadow.y, glyph.y + (mode != 0 ? 2 : -2));
      EXPECT_FLOAT_EQ(shadow.z, glyph.z + (mode != 0 ? 0.01f : -0.01f));
      EXPECT_EQ(shadow.colour, glyph.colour & 0xFF000000u);
      EXPECT_EQ(shadow.u, glyph.u);
    }
    EXPECT_EQ(vertexAt(items()[0].pVertices, 1).colour, 0x80000000u);
    EXPECT_EQ(vertexAt(items()[0].pVertices, 0).colour, 0xFF000000u);
  }
}

TEST_F(BitmapText, StringMarkupAndUnderlines) {
  struct Case {
    const char* text;
    const char* drawn;   // the characters that get quads
    int bars;            // underline bars registered
    float barX, barLength;
  };
  const Case cases[] = {
      {"a$_bc$_d", "abcd", 1, 108, 16},
      {"a$$b", "a$b", 0, 0, 0},
      {"ab$", "ab$", 0, 0, 0},
      {"a$_bc", "abc", 1, 108, 16},  // still open at the end: closed there
      {"$_$_ab", "ab", 0, 0, 0},     // an empty underline draws no bar in 2D
      {"$xa", "$xa", 0, 0, 0},       // x is not in the font: skipped, no advance
  };
  for (const Case& c : cases) {
    manager_.pSlot[0].drawItems.clear();
    manager_.underlineItems.clear();
    manager_.ulUnderlineNumber = 0;
    std::u16string text(c.text, c.text + std::strlen(c.text));
    const float width = text_.registerString(reinterpret_cast<const unsigned short*>(text.c_str()));
    size_t glyphs = 0;
    float expected = 0;
    for (const char* d = c.drawn; *d != 0; ++d) {
      if (*d == 'x') continue;
      ++glyphs;
      expected += 8;
    }
    EXPECT_EQ(items().size(), glyphs) << c.text;
    EXPECT_FLOAT_EQ(width, expected) << c.text;
    EXPECT_EQ(manager_.ulUnderlineNumber, static_cast<uint32_t>(c.bars)) << c.text;
    EXPECT_TRUE(text_.underlines.empty()) << c.text;
    if (c.bars == 1) {
      const uint8_t* bar = manager_.underlineItems[0].pVertices;
      float p[3];
      std::memcpy(p, bar + 16, 12);  // the second corner: (x, y)
      EXPECT_FLOAT_EQ(p[0], c.barX) << c.text;
      EXPECT_FLOAT_EQ(p[1], 50 + 24 + 4) << c.text;
      EXPECT_FLOAT_EQ(p[2], 0.01f) << c.text;
      std::memcpy(p, bar, 12);
      EXPECT_FLOAT_EQ(p[0], c.barX + c.barLength) << c.text;
      std::memcpy(p, bar + 32, 12);  // bottom left: the thickness below
      EXPECT_FLOAT_EQ(p[1], 50 + 24 + 4 + 2) << c.text;
    }
  }
}

TEST_F(BitmapText, ZeroLengthBarsSkippedIn2DEmittedIn3D) {
  _sFont::Underline u;
  u.fX = 10;
  u.fY = 20;
  u.fThickness = 3;
  u.uColor = 0xFF00FF00;
  for (bool twoD : {true, false}) {
    manager_.underlineItems.clear();
    manager_.ulUnderlineNumber = 0;
    text_.underlines = {u, u};
    text_.underlines[1].fLength = 5;
    twoD ? text_.registerUnderlineVertices2D() : text_.registerUnderlineVertices3D();
    EXPECT_EQ(manager_.ulUnderlineNumber, twoD ? 1u : 2u);
    EXPECT_TRUE(text_.underlines.empty());
    const uint8_t* bar = manager_.underlineItems.back().pVertices;
    float p[3];
    uint32_t colour;
    std::memcpy(p, bar + 2 * 16, 12);
    std::memcpy(&colour, bar + 2 * 16 + 12, 4);
    EXPECT_FLOAT_EQ(p[1], twoD ? 23.0f : 17.0f);
    EXPECT_EQ(colour, 0xFF00FF00u);
  }
}

TEST_F(BitmapText, OneStringInEveryEncodingGivesTheSameVertices) {
  struct Case {
    int32_t encoding;
    const char* bytes;
  };
  const Case cases[] = {{0, "A\xE3\x81\x82" "a"}, {1, "A\x82\xA0" "a"}, {2, "A\xA4\xA2" "a"}};
  std::vector<uint8_t> first;
  for (const Case& c : cases) {
    manager_.pVerticesWrite = manager_.pVertices;
    manager_.pSlot[0].drawItems.clear();
    manager_.pCharacterWrite = manager_.pCharacterQueue;
    manager_.ulCharacterNumber = 0;
    _sFont::_idEncoding = c.encoding;
    const float width = text_.put(c.bytes);
    EXPECT_FLOAT_EQ(width, 10 + 16 + 8) << c.encoding;
    ASSERT_EQ(items().size(), 3u) << c.encoding;
    EXPECT_EQ(manager_.ulCharacterNumber, 4u) << c.encoding;  // three and the terminator
    EXPECT_EQ(manager_.pCharacterQueue[1], 0x3042) << c.encoding;
    EXPECT_FLOAT_EQ(text_.getStringWidth(c.bytes), width) << c.encoding;
    const std::vector<uint8_t> v(manager_.pVertices, manager_.pVerticesWrite);
    if (first.empty()) {
      first = v;
    } else {
      EXPECT_EQ(v, first) << c.encoding;
    }
  }
}

TEST_F(BitmapText, Measures) {
  const unsigned short empty[] = {0};
  const unsigned short missing[] = {'Z', 'Y', 0};
  EXPECT_EQ(text_.getStringWidth(empty), 0.0f);
  EXPECT_EQ(text_.getStringWidth(missing), 0.0f);
  EXPECT_EQ(text_.getNextCharOffset(0), 0.0f);
  EXPECT_EQ(text_.getNextCharOffset('Z'), 0.0f);
  text_.fScaleX = 1.0f;
  text_.fScaleY = 2.0f;
  EXPECT_FLOAT_EQ(text_.getMaxAscender(), 48.0f);
  EXPECT_FLOAT_EQ(text_.getMaxHeight(), 60.0f);
  EXPECT_FLOAT_EQ(text_.getKerningAmount('a', 'b'), -6.0f);
  EXPECT_FLOAT_EQ(text_.getCharWidth('G'), 20.0f);
  EXPECT_FLOAT_EQ(text_.getCharHeight('G'), 52.0f);
  _sSerial::_sVector2d offset = {7, 7}, size = {7, 7};
  text_.getCharLocateInfo('Z', offset, size);
  EXPECT_EQ(offset.x, 7.0f);  // unchanged for a missing glyph
  text_.getCharLocateInfo('G', offset, size);
  EXPECT_FLOAT_EQ(offset.x, 1.0f);
  EXPECT_FLOAT_EQ(offset.y, 40.0f);
  EXPECT_FLOAT_EQ(size.x, 20.0f);
  EXPECT_FLOAT_EQ(size.y, 52.0f);
  // A space in vertical writing at scale (1, 2): twice its advance, as the measure says.
  text_.bVertical = true;
  EXPECT_FLOAT_EQ(text_.put(3.0f, 4.0f, static_cast<unsigned short>(' ')), 14.0f);
  EXPECT_FLOAT_EQ(text_.getNextCharOffset(' '), 14.0f);
  EXPECT_TRUE(items().empty());
  EXPECT_FLOAT_EQ(text_.position.x, 3.0f);
  text_.getCharLocateInfo('G', offset, size);
  EXPECT_FLOAT_EQ(offset.x, -20.0f);
  EXPECT_FLOAT_EQ(size.x, 26.0f);
  // put(0) queues the code 0, draws nothing, returns 0.
  const uint32_t before = manager_.ulCharacterNumber;
  EXPECT_EQ(text_.put(static_cast<unsigned short>(0)), 0.0f);
  EXPECT_EQ(manager_.ulCharacterNumber, before + 1);
  EXPECT_EQ(manager_.pCharacterWrite[-1], 0);
  EXPECT_TRUE(items().empty());
}

TEST_F(BitmapText, ManagerSizesAndVertexRoom) {
  _sFontManager m;
  m.initialize(16, 512);
  EXPECT_EQ(m.ulSlotNumber, 16u);
  EXPECT_EQ(m.pCharacterEnd - m.pCharacterQueue, 512);  // 513 units: the last for a terminator
  EXPECT_EQ(m.getCharacterRoom(), 513u);
  EXPECT_EQ(m.pVerticesEnd - m.pVertices, 147456);
  EXPECT_EQ(m.pUnderlineVerticesEnd - m.pUnderlineVertices, 12288);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_FALSE(m.pSlot[i].bActive);
    EXPECT_EQ(m.pSlot[i].pFontDatabase, nullptr);
    EXPECT_GE(m.pSlot[i].drawItems.capacity(), 1024u);
  }
  EXPECT_EQ(m.usSortGroup, 1);
  EXPECT_EQ(m.ulMatrixMode, 1u);
  uint8_t* a = m.getVerticesPtr(3, 2);
  uint8_t* b = m.getVerticesPtr(7, 2);
  EXPECT_EQ(a, m.pVertices);
  EXPECT_EQ(b - a, 288);
  // The ends refuse: the glyph buffer's and the underline buffer's 128 bars.
  EXPECT_EQ(m.getVerticesPtr(0, 1024), nullptr);
  EXPECT_NE(m.getVerticesPtr(0, 1024 - 4), nullptr);
  EXPECT_EQ(m.getVerticesPtr(0, 1), nullptr);
  for (int i = 0; i < 128; ++i) ASSERT_NE(m.getUnderlineVerticesPtr(), nullptr) << i;
  EXPECT_EQ(m.getUnderlineVerticesPtr(), nullptr);
  m.terminate();
  EXPECT_EQ(m.getVerticesPtr(0, 1), nullptr);
  EXPECT_EQ(m.getUnderlineVerticesPtr(), nullptr);
  EXPECT_EQ(m.getCharacterRoom(), 0u);
  EXPECT_FALSE(m.putCharacter('a'));
  m.draw();  // before initialize (or after terminate): nothing
}

TEST_F(BitmapText, FullBuffersRefuseFurtherGlyphsAndWriteNothingPast) {
  // Two characters a frame: with shadows the vertex room holds one glyph and its shadow twice.
  _sFontManager small;
  small.initialize(1, 2);
  small.setDatabase(0, &font_, fakeManager(0));
  text_.pManager = &small;
  text_.bShadow = true;
  const unsigned short text[] = {'a', 'b', 'c', 'd', 0};
  // The queue takes 'a' and the terminator... of three units: "ab" then the terminator.
  EXPECT_FLOAT_EQ(text_.put(text), 16.0f);
  EXPECT_EQ(small.ulCharacterNumber, 3u);
  EXPECT_EQ(small.pCharacterQueue[0], 'a');
  EXPECT_EQ(small.pCharacterQueue[2], 0);
  EXPECT_EQ(small.pSlot[0].drawItems.size(), 4u);  // two glyphs, each with its shadow
  EXPECT_EQ(small.pVerticesWrite, small.pVerticesEnd);
  // Nothing fits now: further characters are refused, nothing registered.
  EXPECT_EQ(text_.put(static_cast<unsigned short>('c')), 0.0f);
  EXPECT_EQ(text_.put(text), 0.0f);
  _sFont::_idEncoding = 0;
  EXPECT_EQ(text_.put("abc"), 0.0f);
  EXPECT_EQ(small.pSlot[0].drawItems.size(), 4u);
  // With queue room again but no vertex room, the glyph is skipped but advances.
  small.pCharacterWrite = small.pCharacterQueue;
  small.ulCharacterNumber = 0;
  EXPECT_FLOAT_EQ(text_.put(static_cast<unsigned short>('c')), 8.0f);
  EXPECT_EQ(small.pSlot[0].drawItems.size(), 4u);
  text_.pManager = &manager_;
}

TEST_F(BitmapText, QueueConversionsStopAtTheRoomAndTerminate) {
  _sFontManager small;
  small.initialize(1, 4);  // five units
  small.setDatabase(0, &font_, fakeManager(0));
  text_.pManager = &small;
  struct Case {
    int32_t encoding;
    const char* text;
    int result;
    uint32_t counted;
  };
  const Case cases[] = {
      {0, "ab", 3, 3},            // two characters and the terminator (bytes / 2)
      {0, "abcdefgh", 5, 5},      // cut at the room, terminated by this side
      {1, "abcd", 5, 5},
      {1, "abcdefgh", -1, 0},     // cut: the converter's -1, nothing counted
      {2, "a\xA4\xA2", 3, 3},
      {1, "", 0, 0},
  };
  for (const Case& c : cases) {
    small.pCharacterWrite = small.pCharacterQueue;
    small.ulCharacterNumber = 0;
    for (int i = 0; i < 5; ++i) small.pCharacterQueue[i] = 0xEEEE;
    int r = 0;
    if (c.encoding == 0) r = text_.setStringByUTF8(small.pCharacterWrite, c.text);
    if (c.encoding == 1) r = text_.setStringBySJIS(small.pCharacterWrite, c.text);
    if (c.encoding == 2) r = text_.setStringByEUC(small.pCharacterWrite, c.text);
    EXPECT_EQ(r, c.result) << c.text;
    EXPECT_EQ(small.ulCharacterNumber, c.counted) << c.text;
    EXPECT_EQ(small.pCharacterWrite - small.pCharacterQueue, static_cast<long>(c.counted)) << c.text;
    if (c.counted > 0) {
      EXPECT_EQ(small.pCharacterQueue[c.counted - 1], 0) << c.text;
    }
  }
  // Not the write pointer: refused.
  EXPECT_EQ(text_.setStringBySJIS(small.pCharacterQueue + 1, "a"), 0);
  // A UCS-2 copy is cut to the room too.
  small.pCharacterWrite = small.pCharacterQueue;
  small.ulCharacterNumber = 0;
  const unsigned short longer[] = {'a', 'b', 'c', 'd', 'a', 'b', 0};
  unsigned short* copy = text_.setStringByUNICODE(longer);
  ASSERT_EQ(copy, small.pCharacterQueue);
  EXPECT_EQ(copy[4], 0);
  EXPECT_EQ(small.ulCharacterNumber, 5u);
  EXPECT_EQ(text_.setStringByUNICODE(longer), nullptr);  // full
  const unsigned short none[] = {0};
  EXPECT_EQ(text_.setStringByUNICODE(none), small.pCharacterWrite);
  text_.pManager = &manager_;
}

TEST_F(BitmapText, PutFormatIsBoundedAndLaysOutItsText) {
  _sFont::_idEncoding = 1;
  EXPECT_FLOAT_EQ(text_.putFormat(5.0f, 6.0f, "%s%d", "ab", 7), 16.0f);  // 7 is not in the font
  EXPECT_EQ(items().size(), 2u);
  EXPECT_FLOAT_EQ(text_.position.x, 5.0f);
  EXPECT_EQ(manager_.pCharacterQueue[2], '7');
  // A result longer than the 1024-byte buffer is cut there; the queue takes what fits.
  const std::string huge(3000, 'a');
  text_.putFormat("%s", huge.c_str());
  EXPECT_EQ(manager_.getCharacterRoom(), 61u);  // unchanged: the cut text did not fit and was refused
}

TEST_F(BitmapText, DrawQueuesOnePrimitivePerItemAndEmptiesTheManager) {
  RecordingFontScene scene;
  manager_.setDatabase(1, &font_, fakeManager(1));
  manager_.usSortGroup = 9;
  _sFont::_idEncoding = 1;
  text_.put("$_ab$_");          // slot 0: two glyphs and a bar
  text_.drawItem.ulSortGroup = 5;
  text_.drawItem.pSceneManager = fakeManager(2);
  text_.drawItem.uBlendMode = 1;
  text_.put(static_cast<unsigned short>('c'));  // slot 0, its own manager and group
  _sFont other;
  other.pManager = &manager_;
  other.ulSlot = 1;
  other.put(static_cast<unsigned short>('d'));  // slot 1
  manager_.draw();
  ASSERT_EQ(scene.queued.size(), 5u);
  // Slot order, registration order, then the bars.
  EXPECT_EQ(scene.queued[0].manager, fakeManager(0));
  EXPECT_EQ(scene.queued[0].attribute.usSortGroup, 9);
  EXPECT_EQ(scene.queued[0].attribute.ulVertexFormat, 0x29u);
  EXPECT_EQ(scene.queued[0].vertexNumber, 6u);
  EXPECT_EQ(scene.queued[0].primitiveType, 3u);
  EXPECT_TRUE(scene.queued[0].attribute.bEnableAlphaBlend);
  EXPECT_EQ(scene.queued[0].attribute.ulMatrixMode, 1u);
  EXPECT_EQ(scene.queued[0].attribute.pTexture, font_.pSceneDatabase->getTexture(0));
  EXPECT_EQ(scene.queued[2].manager, fakeManager(2));
  EXPECT_EQ(scene.queued[2].attribute.usSortGroup, 5);
  EXPECT_EQ(scene.queued[2].attribute.uBlendMode, 1);
  EXPECT_EQ(scene.queued[3].manager, fakeManager(1));
  // The bar: no scene manager of its own when recorded, so slot 0's; white current colour.
  EXPECT_EQ(scene.queued[4].manager, fakeManager(0));
  EXPECT_EQ(scene.queued[4].attribute.ulVertexFormat, 0x9u);
  EXPECT_EQ(scene.queued[4].attribute.usSortGroup, 9);
  EXPECT_EQ(scene.queued[4].colourCurrent, 0xFFFFFFFFu);
  // The vertices went over unchanged.
  EXPECT_EQ(scene.queued[0].vertices, std::vector<uint8_t>(manager_.pVertices, manager_.pVertices + 144));
  // Everything is empty for the next frame.
  EXPECT_EQ(manager_.ulCharacterNumber, 0u);
  EXPECT_EQ(manager_.pCharacterWrite, manager_.pCharacterQueue);
  EXPECT_EQ(manager_.pVerticesWrite, manager_.pVertices);
  EXPECT_EQ(manager_.pUnderlineVerticesWrite, manager_.pUnderlineVertices);
  EXPECT_EQ(manager_.ulUnderlineNumber, 0u);
  EXPECT_TRUE(manager_.underlineItems.empty());
  EXPECT_TRUE(manager_.pSlot[0].drawItems.empty());
  EXPECT_TRUE(manager_.pSlot[1].drawItems.empty());
}

TEST_F(BitmapText, DrawWithSpacesOnlyOrInactiveSlots) {
  RecordingFontScene scene;
  const unsigned short spaces[] = {' ', ' ', 0};
  text_.put(spaces);
  EXPECT_GT(manager_.ulCharacterNumber, 0u);
  manager_.draw();
  EXPECT_TRUE(scene.queued.empty());
  EXPECT_EQ(manager_.ulCharacterNumber, 0u);
  EXPECT_EQ(manager_.pCharacterWrite, manager_.pCharacterQueue);
  // Items of an inactive slot stay; items registered without characters wait for a frame
  // that put some.
  text_.put(static_cast<unsigned short>('a'));
  manager_.unsetDatabase(0);
  text_.registerCharacter('b');
  manager_.draw();
  EXPECT_TRUE(scene.queued.empty());
  EXPECT_EQ(manager_.pSlot[0].drawItems.size(), 1u);
  manager_.draw();  // no characters: nothing at all
  EXPECT_EQ(manager_.pSlot[0].drawItems.size(), 1u);
}
