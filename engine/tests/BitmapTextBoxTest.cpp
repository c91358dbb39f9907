// The text box without GL: the markup expansion as a table (escapes, line breaks, colours,
// character codes, underlines, variables and the formats refused), the row and column
// layouts read back from the manager's draw items (breaking rules, breaks at spaces, shrink,
// alignments, a text taller than the box, a font that cannot advance), and the drawing through
// the box transform with its underlines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/font/zirn_font_textbox.h"
#include "engine/tests/FontSupport.h"

namespace {

using namespace font_test;

// Every glyph 10 wide (advance), its image 6 x 8 at origin (1, 9): with ascent 12 and margin 1
// a glyph's quad starts at pen (x, y + 2) and is 8 x 10. Rows are 16 high. The space has no
// image.
FontSpec boxFont() {
  FontSpec s;
  s.pageWidth = 256;
  s.pageHeight = 256;
  s.ascent = 12;
  s.height = 16;
  std::u16string codes = u"$\",.+-]「」。あ";
  for (char16_t c = 'A'; c <= 'Z'; ++c) codes += c;
  for (char16_t c = 'a'; c <= 'z'; ++c) codes += c;
  for (char16_t c = '0'; c <= '9'; ++c) codes += c;
  for (char16_t c = 0xFF10; c <= 0xFF19; ++c) codes += c;
  codes += u"\uFF0C";
  for (char16_t c : codes) s.glyphs.push_back({static_cast<uint16_t>(c), 10, 1, 9, 6, 8});
  s.glyphs.push_back({' ', 10, 0, 0, 0, 0});
  return s;
}

std::u16string expanded(const _sFontTextBox::Expanded& e, size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(e.text), n);
}

class BitmapTextBox : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    scenedb_test::SceneDatabaseFramework::SetUp();
    image_ = imageOf(boxFont());
    ASSERT_TRUE(loadWithoutGL(image_, &font_));
    manager_.initialize(2, 1000);
    manager_.setDatabase(0, &font_, nullptr);
    box_.pManager = &manager_;
    box_.fBoxX = 100;
    box_.fBoxY = 50;
    _sFont::_idEncoding = 0;
  }
  void TearDown() override {
    manager_.terminate();
    release(&font_);
    _sFont::_idEncoding = 2;
    _sFontTextBox::_escapeCh = '$';
    scenedb_test::SceneDatabaseFramework::TearDown();
  }

  // The characters drawn this frame with the pen position each had inside the box (from the
  // quad's top-left corner, identity transform, 2D).
  struct Drawn {
    char16_t c;
    float x, y;
  };
  std::vector<Drawn> drawn() const {
    std::vector<Drawn> out;
    const auto& items = manager_.pSlot[0].drawItems;
    size_t item = 0;
    for (const uint16_t* q = manager_.pCharacterQueue; q < manager_.pCharacterWrite; ++q) {
      if (*q == ' ' || *q == 0 || *q == 2) continue;
      if (item >= items.size()) break;
      float p[3];
      std::memcpy(p, items[item].pVertices + 24, 12);  // the top-left corner
      out.push_back({static_cast<char16_t>(*q), p[0] - box_.fBoxX, p[1] - box_.fBoxY - 2});
      ++item;
    }
    return out;
  }
  std::u16string drawnText() const {
    std::u16string s;
    for (const Drawn& d : drawn()) s += d.c;
    return s;
  }
  void newFrame() {
    manager_.pSlot[0].drawItems.clear();
    manager_.pVerticesWrite = manager_.pVertices;
    manager_.pCharacterWrite = manager_.pCharacterQueue;
    manager_.ulCharacterNumber = 0;
    manager_.underlineItems.clear();
    manager_.ulUnderlineNumber = 0;
    manager_.pUnderlineVerticesWrite = manager_.pUnderlineVertices;
  }
  void put(const std::u16string& text) {
    newFrame();
    box_.putTextCore(reinterpret_cast<const unsigned short*>(text.c_str()));
  }

  Bytes image_;
  _sFontDatabase font_;
  _sFontManager manager_;
  _sFontTextBox box_;
};

}  // namespace

TEST_F(BitmapTextBox, KinsokuTablesAreAscendingAndSearched) {
  for (int i = 1; i < 45; ++i) EXPECT_LT(_sFontTextBox::tb_kinsoku_line_head[i - 1], _sFontTextBox::tb_kinsoku_line_head[i]);
  for (int i = 1; i < 14; ++i) EXPECT_LT(_sFontTextBox::tb_kinsoku_line_end[i - 1], _sFontTextBox::tb_kinsoku_line_end[i]);
  for (unsigned short c : {0x0029, 0x3002, 0x30FC, 0xFF5E}) EXPECT_TRUE(_sFontTextBox::isKinsokuLineHead(c)) << c;
  for (unsigned short c : {0x0025, 0x300C, 0xFF5B}) EXPECT_TRUE(_sFontTextBox::isKinsokuLineEnd(c)) << c;
  for (unsigned short c : {0x0000, 0x0041, 0x300C, 0xFFFF}) EXPECT_FALSE(_sFontTextBox::isKinsokuLineHead(c)) << c;
  for (unsigned short c : {0x0029, 0x3002, 0xFFFF}) EXPECT_FALSE(_sFontTextBox::isKinsokuLineEnd(c)) << c;
}

TEST_F(BitmapTextBox, MarkupExpansion) {
  static const char ab[] = "ab\ncd", escaped[] = "x$Ny";
  const _sFontDef::Variant vars[] = {_sFontDef::Variant::ofSigned(1234567), _sFontDef::Variant::ofFloat(3.14159f),
                                     _sFontDef::Variant::ofString(ab), _sFontDef::Variant::ofString(escaped),
                                     _sFontDef::Variant::ofSigned(-1234), _sFontDef::Variant::ofUnsigned(4000000000u)};
  struct Case {
    std::u16string text;
    std::u16string out;  // up to the closing line break
    uint32_t lines;
    uint32_t variables = 6;
  };
  const Case cases[] = {
      {u"", u"\n", 1},
      {u"A$$B", u"A$B\n", 1},
      {u"A$xB", u"AB\n", 1},
      {u"$q", u"\"\n", 1},
      {u"$Q$n", u"\"\n\n", 2},
      {u"A\r\nB", u"A\nB\n", 2},
      {u"A\rB", u"A\nB\n", 2},
      {u"A\nB", u"A\nB\n", 2},
      {u"A\r", u"A\n", 1},
      {u"$c5A", u"\x01\x05" u"A\n", 1},
      {u"$Cf", u"\x01\x0f\n", 1},
      {std::u16string(u"$cZ"), std::u16string(u"\x01", 1) + char16_t(0) + u"Z\n", 1},
      {std::u16string(u"A$c"), std::u16string(u"A\x01", 2) + char16_t(0) + u"\n", 1},
      {u"$u[3042]", u"\u3042\n", 1},
      {u"$U[30x]", u"0]\n", 1},
      {u"$uxA", u"A\n", 1},
      {u"$u[1000041]B", u"AB\n", 1},  // the low 16 bits
      {u"$_A$_", u"\x02" u"A\x02\n", 1},
      {u"A$", u"A\n", 1},
      {u"$[0]", u"1234567\n", 1},
      {u"$[0::c]", u"1,234,567\n", 1},
      {u"$[0:08:cz]", u"\uFF10\uFF11\uFF0C\uFF12\uFF13\uFF14\uFF0C\uFF15\uFF16\uFF17\n", 1},
      {u"$[1:.2]", u"3.14\n", 1},
      {u"$[7]", u"-1234\n" , 1, 5},  // past the end: the last variable
      {u"$[2]", u"ab\ncd\n", 2},     // a line break inside the inserted text
      {u"$[3]", u"x\ny\n", 2},       // so is the escape before N there
      {u"$[4::c]", u"-1,234\n", 1},
      {u"$[4:6:c]", u" -1234\n", 1},  // not digits after the spaces: unchanged
      {u"$[0:10:c]", u"   1,234,567\n", 1},
      {u"$[5]", u"4000000000\n", 1},
      {u"$[2::u]", u"AB\nCD\n", 2},
      {u"$[2::ul]x", u"ab\ncdx\n", 2},
      {u"$[0:+]", u"+1234567\n", 1},
      {u"$[0:n]A", u"A\n", 1},     // refused formats insert nothing
      {u"$[0:*]A", u"A\n", 1},
      {u"$[0:l]A", u"A\n", 1},
      {u"$[0:%]A", u"A\n", 1},
      {u"$[0:1234]A", u"A\n", 1},
      {u"$[0:.1234]A", u"A\n", 1},
      {u"$[]A", u"A\n", 1},        // no index digits: only the command goes
      {u"$[:08]A", u"A\n", 1},
      {u"$[0xA", u"1234567A\n", 1},  // any other unit completes the index and is consumed
      {u"$[0", u"\n", 1},          // the text ends inside the command
      {u"$[0]", u"\n", 1, 0},     // no variables: nothing
  };
  for (const Case& c : cases) {
    box_.pVariable = c.variables > 0 ? vars : nullptr;
    box_.ulVariableNum = c.variables;
    _sFontTextBox::Expanded e;
    box_.expandMarkup(reinterpret_cast<const unsigned short*>(c.text.c_str()), &e);
    EXPECT_EQ(expanded(e, c.out.size()), c.out) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(e.text[c.out.size()], 0) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(e.lineCount, c.lines) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(BitmapTextBox, CodeZeroAndEscapeCharacterAndLimits) {
  _sFontTextBox::Expanded e;
  const std::u16string zero = u"AB\nCD$u[0]EF";
  box_.expandMarkup(reinterpret_cast<const unsigned short*>(zero.c_str()), &e);
  EXPECT_EQ(expanded(e, 5), u"AB\nCD");
  EXPECT_EQ(e.text[5], 0);
  EXPECT_EQ(e.lineCount, 2u);
  put(zero);
  EXPECT_EQ(drawnText(), u"AB");  // the row in progress at the 0 is not drawn

  _sFontTextBox::_escapeCh = '#';
  const std::u16string hash = u"#q$q##";
  box_.expandMarkup(reinterpret_cast<const unsigned short*>(hash.c_str()), &e);
  EXPECT_EQ(expanded(e, 5), u"\"$q#\n");
  _sFontTextBox::_escapeCh = '$';

  // Longer than the buffers: cut, closed, never written past.
  std::u16string longText(5000, u'A');
  box_.expandMarkup(reinterpret_cast<const unsigned short*>(longText.c_str()), &e);
  EXPECT_EQ(e.text[1022], '\n');
  EXPECT_EQ(e.text[1023], 0);
  std::u16string lines(3000, u'\n');
  box_.expandMarkup(reinterpret_cast<const unsigned short*>(lines.c_str()), &e);
  EXPECT_EQ(e.lineCount, 1023u);
  // A variable whose text fills most of the buffer many times over.
  std::string big(600, 'x');
  const _sFontDef::Variant v = _sFontDef::Variant::ofString(big.c_str());
  box_.pVariable = &v;
  box_.ulVariableNum = 1;
  const std::u16string many = u"$[0]$[0]$[0]";
  box_.expandMarkup(reinterpret_cast<const unsigned short*>(many.c_str()), &e);
  EXPECT_EQ(e.text[1023], 0);
}

TEST_F(BitmapTextBox, RowBreakingRules) {
  struct Case {
    const char* what;
    std::u16string text;
    float boxWidth;
    uint32_t flags;
    std::vector<std::u16string> rows;
  };
  const Case cases[] = {
      {"plain", u"ABCDEFG", 50, 1, {u"ABCDE", u"FG"}},
      {"a full stop hangs", u"ABCDE。F", 50, 1, {u"ABCDE。", u"F"}},
      {"a second closing character starts the next row", u"ABCDE。」F", 50, 1, {u"ABCDE。", u"」F"}},
      {"no hanging without the rules", u"ABCDE。F", 50, 0, {u"ABCDE", u"。F"}},
      {"an opening bracket moves to the next row", u"ABCD「EF", 50, 1, {u"ABCD", u"「EF"}},
      {"so does it with an underline marker before it", u"ABCD$_「EF", 50, 1, {u"ABCD", u"「EF"}},
      {"break after the space", u"ABC DEF", 60, 9, {u"ABC", u"DEF"}},
      {"without 0x8 the word is cut", u"ABC DEF", 60, 1, {u"ABCDE", u"F"}},
      {"the space break still ends a row whose bracket moved", u"A BCD\u300CEF", 60, 9, {u"A", u"BCD\u300CEF"}},
      {"the bracket alone without 0x8", u"A BCD\u300CEF", 60, 1, {u"ABCD", u"\u300CEF"}},
      {"line breaks", u"AB$nCD\nE", 200, 1, {u"AB", u"CD", u"E"}},
  };
  for (const Case& c : cases) {
    box_.fBoxWidth = c.boxWidth;
    box_.ulFlags = c.flags;
    put(c.text);
    std::vector<std::u16string> rows;
    float y = -1;
    for (const Drawn& d : drawn()) {
      if (d.y != y) rows.emplace_back();
      y = d.y;
      rows.back() += d.c;
    }
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST_F(BitmapTextBox, BreakAtSpaceAlignsWithoutTheSpace) {
  box_.fBoxWidth = 60;
  box_.ulFlags = 9;
  box_.slAlign = 2;  // flush right
  put(u"ABC DEF");
  const std::vector<Drawn> d = drawn();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_FLOAT_EQ(d[0].x, 30);  // 60 - 30: the row's width excludes the space
  EXPECT_FLOAT_EQ(d[3].x, 30);
  EXPECT_FLOAT_EQ(d[3].y, 16);
}

TEST_F(BitmapTextBox, ShrinkToWidth) {
  box_.fBoxWidth = 50;
  for (uint32_t flags : {3u, 7u}) {
    box_.ulFlags = flags;
    put(u"ABCDEFGHIJ\nAB");
    const float sx = 0.4995f, sy = flags == 7 ? 0.4995f : 1.0f;
    EXPECT_EQ(box_.fScaleX, 1.0f);  // back after the call
    EXPECT_EQ(box_.fScaleY, 1.0f);
    const auto& items = manager_.pSlot[0].drawItems;
    ASSERT_EQ(items.size(), 12u) << flags;
    for (size_t i = 0; i < items.size(); ++i) {
      float tl[3], br[3];
      std::memcpy(tl, items[i].pVertices + 24, 12);
      std::memcpy(br, items[i].pVertices + 72, 12);
      EXPECT_NEAR(br[0] - tl[0], 8 * sx, 1e-4) << flags << " " << i;
      EXPECT_NEAR(br[1] - tl[1], 10 * sy, 1e-4) << flags << " " << i;
    }
    const std::vector<Drawn> d = drawn();
    EXPECT_NEAR(d[1].x - d[0].x, 10 * sx, 1e-4);  // the later line keeps the same scale
    EXPECT_NEAR(d[11].x - d[10].x, 10 * sx, 1e-4);
    EXPECT_NEAR(d[10].y - d[0].y, 16 * sy, 1e-4);
  }
}

TEST_F(BitmapTextBox, BlockAlignment) {
  struct Case {
    int32_t align;
    float row0x, row1x, top;
  };
  // Rows "AB" (20) and "CDEF" (40) in a 200 x 200 box; the block is 32 high.
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 90, 80, 0}, {2, 180, 160, 0}, {4, 90, 80, 84}, {8, 180, 160, 168}, {6, 0, 0, 168},
  };
  for (const Case& c : cases) {
    box_.slAlign = c.align;
    put(u"AB\nCDEF");
    const std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 6u) << c.align;
    EXPECT_FLOAT_EQ(d[0].x, c.row0x) << c.align;
    EXPECT_FLOAT_EQ(d[2].x, c.row1x) << c.align;
    EXPECT_FLOAT_EQ(d[0].y, c.top) << c.align;
    EXPECT_FLOAT_EQ(d[2].y, c.top + 16) << c.align;
  }
}

TEST_F(BitmapTextBox, TextTallerThanTheBoxDrawsTheRowsThatFitFromTheTop) {
  box_.fBoxHeight = 40;
  for (int32_t align : {0, 4, 8}) {
    box_.slAlign = align;
    put(u"A\nB\nC\nD");
    const std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 2u) << align;
    EXPECT_FLOAT_EQ(d[0].y, 0) << align;
    EXPECT_FLOAT_EQ(d[1].y, 16) << align;
  }
}

TEST_F(BitmapTextBox, AFontThatCannotAdvanceEndsTheLayout) {
  // Row advance 0: a row that the line-end rule empties would repeat for ever.
  font_.pDatabase->max_glyph_h = 0;
  box_.fBoxWidth = 10;
  put(u"「A");
  EXPECT_TRUE(drawn().empty());
  // A character wider than the box, in rows and in columns.
  font_.pDatabase->max_glyph_h = 16;
  box_.fBoxWidth = 5;
  put(u"AB");
  EXPECT_TRUE(drawn().empty());
  box_.bVertical = true;
  box_.fBoxHeight = 5;
  put(u"AB");
  EXPECT_TRUE(drawn().empty());
}

TEST_F(BitmapTextBox, EmptyTextDrawsNothing) {
  put(u"");
  EXPECT_TRUE(manager_.pSlot[0].drawItems.empty());
  EXPECT_EQ(manager_.ulUnderlineNumber, 0u);
  box_.putText("");
  EXPECT_TRUE(manager_.pSlot[0].drawItems.empty());
}

TEST_F(BitmapTextBox, PutTextConvertsEachEncoding) {
  const _sFontDef::Variant v = _sFontDef::Variant::ofString("\xE3\x81\x82");  // UTF-8 for the variable too
  box_.pVariable = &v;
  box_.ulVariableNum = 1;
  struct Case {
    int32_t encoding;
    const char* text;
  };
  const Case cases[] = {{0, "A\xE3\x81\x82$[0]"}, {1, "A\x82\xA0"}, {2, "A\xA4\xA2"}};
  for (const Case& c : cases) {
    _sFont::_idEncoding = c.encoding;
    newFrame();
    box_.putText(c.text);
    EXPECT_EQ(drawnText(), c.encoding == 0 ? u"Aああ" : u"Aあ") << c.encoding;
  }
}

TEST_F(BitmapTextBox, ColoursFromTheTable) {
  box_.ulColorPalette[5][0] = box_.ulColorPalette[5][1] = 0xFF0000FF;
  box_.ulColorPalette[5][2] = box_.ulColorPalette[5][3] = 0xFF00FF00;
  put(u"A$c5B$cZ");
  const auto& items = manager_.pSlot[0].drawItems;
  ASSERT_EQ(items.size(), 3u);
  const auto colour = [&](size_t i, int v) {
    uint32_t c;
    std::memcpy(&c, items[i].pVertices + v * 24 + 12, 4);
    return c;
  };
  EXPECT_EQ(colour(0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(colour(1, 1), 0xFF0000FFu);  // top left
  EXPECT_EQ(colour(1, 2), 0xFF00FF00u);  // bottom left
  EXPECT_EQ(colour(2, 1), 0xFFFFFFFFu);  // "$c" then Z (no digit): entry 0
  put(u"A");
  EXPECT_EQ(colour(0, 1), 0xFFFFFFFFu);  // every layout starts with entry 0
  EXPECT_EQ(box_.uCornerColor[0], 0xFFFFFFFFu);
}

TEST_F(BitmapTextBox, IdentityTransformPlacesLikeTheBaseInBothModes) {
  box_.fSpacingY = 4;  // rows 20 apart: the second line's second character is at pen (10, 20)
  for (uint32_t mode : {1u, 0u}) {
    manager_.ulMatrixMode = mode;
    box_.bShadow = true;
    put(u"\n A");
    const auto& items = manager_.pSlot[0].drawItems;
    ASSERT_EQ(items.size(), 2u);
    const std::vector<uint8_t> boxQuads(items[0].pVertices, items[0].pVertices + 288);
    _sFont base;
    base.pManager = &manager_;
    base.bShadow = true;
    base.position = {110, mode != 0 ? 70.0f : 30.0f, 0};
    const size_t before = items.size();
    mode != 0 ? base.registerCharacter('A') : base.registerCharacter3D('A');
    ASSERT_EQ(items.size(), before + 2);
    for (int v = 0; v < 12; ++v) {
      float a[3], b[3];
      std::memcpy(a, boxQuads.data() + v * 24, 12);
      std::memcpy(b, items[2].pVertices + v * 24, 12);
      EXPECT_FLOAT_EQ(a[0], b[0]) << mode << " " << v;
      EXPECT_FLOAT_EQ(a[1], b[1]) << mode << " " << v;
      if (v >= 6) {
        EXPECT_FLOAT_EQ(a[2], b[2]) << mode << " " << v;
      }
    }
    // The text box's 3D shadow lies 1 deeper, the base's 0.01.
    float shadowZ;
    std::memcpy(&shadowZ, boxQuads.data() + 8, 4);
    EXPECT_FLOAT_EQ(shadowZ, mode != 0 ? 0.01f : -1.0f) << mode;
  }
}

TEST_F(BitmapTextBox, RotationTurnsGlyphsAboutTheCentreAndLeavesTheUnderline) {
  put(u"$_AB");
  const std::vector<uint8_t> plain(manager_.pVertices, manager_.pVerticesWrite);
  const std::vector<uint8_t> plainBar(manager_.pUnderlineVertices, manager_.pUnderlineVerticesWrite);
  ASSERT_EQ(manager_.ulUnderlineNumber, 1u);
  // 90 degrees about z: (x, y) -> (-y, x).
  box_.mtxBox = _sSerial::_sMatrix34::unit;
  box_.mtxBox.m[0][0] = 0;
  box_.mtxBox.m[0][1] = -1;
  box_.mtxBox.m[1][0] = 1;
  box_.mtxBox.m[1][1] = 0;
  put(u"$_AB");
  const std::vector<uint8_t> turned(manager_.pVertices, manager_.pVerticesWrite);
  ASSERT_EQ(turned.size(), plain.size());
  const float cx = 100 + 100, cy = 50 + 100;  // the box centre
  for (size_t v = 0; v < plain.size() / 24; ++v) {
    float a[3], b[3];
    std::memcpy(a, plain.data() + v * 24, 12);
    std::memcpy(b, turned.data() + v * 24, 12);
    EXPECT_NEAR(b[0], cx - (a[1] - cy), 1e-3) << v;
    EXPECT_NEAR(b[1], cy + (a[0] - cx), 1e-3) << v;
  }
  EXPECT_EQ(std::vector<uint8_t>(manager_.pUnderlineVertices, manager_.pUnderlineVerticesWrite), plainBar);
}

TEST_F(BitmapTextBox, OneUnderlineRecordPerWrappedRow) {
  box_.fBoxWidth = 50;
  put(u"$_ABCDEFG");
  ASSERT_EQ(manager_.ulUnderlineNumber, 2u);
  struct Bar {
    float x, y, length;
  };
  const auto bar = [&](size_t i) {
    float left[3], right[3];
    std::memcpy(right, manager_.underlineItems[i].pVertices, 12);
    std::memcpy(left, manager_.underlineItems[i].pVertices + 16, 12);
    return Bar{left[0], left[1], right[0] - left[0]};
  };
  EXPECT_FLOAT_EQ(bar(0).x, 100);
  EXPECT_FLOAT_EQ(bar(0).length, 50);
  EXPECT_FLOAT_EQ(bar(0).y, 50 + 12 + 4);
  EXPECT_FLOAT_EQ(bar(1).x, 100);
  EXPECT_FLOAT_EQ(bar(1).length, 20);
  EXPECT_FLOAT_EQ(bar(1).y, 50 + 16 + 12 + 4);
  EXPECT_TRUE(box_.underlines.empty());
  // An underline closed inside the row ends there.
  put(u"A$_BC$_D");
  ASSERT_EQ(manager_.ulUnderlineNumber, 1u);
  EXPECT_FLOAT_EQ(bar(0).x, 110);
  EXPECT_FLOAT_EQ(bar(0).length, 20);
}

TEST_F(BitmapTextBox, VerticalColumnsRunRightToLeft) {
  box_.bVertical = true;
  box_.fBoxHeight = 30;  // three characters a column
  put(u"ABCD\nE$_F");
  const auto& items = manager_.pSlot[0].drawItems;
  ASSERT_EQ(items.size(), 6u);
  // Right edge of each quad and its top: columns 16 apart from the right edge (200) leftwards,
  // characters 10 apart downwards; the underline marker takes no room.
  struct Expect {
    float right, top;
  };
  const Expect expect[] = {{200, 0}, {200, 10}, {200, 20}, {184, 0}, {168, 0}, {168, 10}};
  for (size_t i = 0; i < items.size(); ++i) {
    float tr[3];
    std::memcpy(tr, items[i].pVertices, 12);  // the first vertex: top right
    // Right edge = pen x - (A - (oy + M)) = pen x - 2; top = pen y + (ox - M) = pen y.
    EXPECT_FLOAT_EQ(tr[0] - 100 + 2, expect[i].right) << i;
    EXPECT_FLOAT_EQ(tr[1] - 50, expect[i].top) << i;
  }
  EXPECT_EQ(manager_.ulUnderlineNumber, 0u);
  // Centred columns (slAlign 4): the block moves left by half the free width.
  box_.slAlign = 4;
  put(u"AB\nC");
  ASSERT_EQ(items.size(), 3u);
  float tr[3];
  std::memcpy(tr, items[0].pVertices, 12);
  const float freeWidth = 200 - 2 * 16;
  EXPECT_FLOAT_EQ(tr[0] - 100 + 2, 200 - freeWidth / 2);
  EXPECT_FLOAT_EQ(tr[1] - 50, (30 - 20) / 2.0f);  // in-column centring
}
