// The outline-text printer on a real GL context (the manager's slot caches make GL pages):
// the text buffer, the alignment table, what calc recomputes, and the drawing forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/tests/GLSchemaFixture.h"
#include "engine/tests/OutlineTextSupport.h"
#include "game/app/seam/OnlineService.h"
#include "game/util/FitPrint.h"
#include "game/util/Utility.h"

namespace {

// Checks cFitPrint, which turns a text, an alignment code and a position into a matrix for its
// inner font object, and the free functions that check and measure a text. The fixture loads one
// font into slot 0, on which the tests rely. Fields are set directly and a flag is raised by hand;
// calc() then redoes only the work that the flags ask for, and the draw forms use its result. The
// text encoding is one static shared by all font objects, so several tests first set it to the
// opposite value to prove that the called code switches it.
class OutlineTextPrintOnMesa : public schema_test::GLSchemaFixture {
protected:
  void SetUp() override {
    schema_test::GLSchemaFixture::SetUp();
    // A fatal failure or skip in the base SetUp returns only from that function, so without this
    // check the font setup would go on without a usable context.
    if (HasFatalFailure() || IsSkipped()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    _sFiTFontManager* m = _sFiTFontManager::create(nullptr, 1);
    ASSERT_TRUE(m->setupSlotFromFile(0, 64, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 64));
  }
  void TearDown() override {
    // Undoes SetUp in reverse, so the manager is destroyed before the base fixture is torn down.
    _sFiTFontManager::destroy();
    _sPrimitive::terminateWorkBuffer();
    schema_test::GLSchemaFixture::TearDown();
  }
  static void measure(cFitPrint& p, const char* text, int32_t* w, int32_t* h) {
    int32_t top, left;
    p.pFiTFont->getBoundingInfoByString(text, *w, *h, top, left);
  }
};

TEST_F(OutlineTextPrintOnMesa, ConstructionState) {
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  cFitPrint p;
  EXPECT_EQ(_sFiTFont::_nEncodingID, _sFontDef::kENCODING_SJIS);
  // -1 stands for no buffer yet; after setText the size counts the terminator, so "abc" gives 4.
  EXPECT_EQ(p.slTextSize, -1);
  EXPECT_EQ(p.strText, nullptr);
  EXPECT_TRUE(p.bTextChanged);
  EXPECT_TRUE(p.bMatrixChanged);
  EXPECT_FALSE(p.bAttributeChanged);
  EXPECT_EQ(p.pFiTFont->ulWidth, 10u);
  EXPECT_EQ(p.pFiTFont->slBold, 2);
  EXPECT_EQ(p.pFiTFont->uOutlineColor.ulColor, 0xFF000000u);
  EXPECT_EQ(p.ulUserValue, 128u);
  // Before any text, calc and draw do nothing harmful.
  p.calc();
  EXPECT_EQ(p.draw(), 0);
}

TEST_F(OutlineTextPrintOnMesa, LongerTextGrowsTheBufferAndKeepsEveryCharacter) {
  cFitPrint p;
  p.setText("abc");
  EXPECT_EQ(p.slTextSize, 4);
  EXPECT_STREQ(p.strText, "abc");
  // Lowered by hand, so that the check below proves setText raises it again.
  p.bTextChanged = false;
  p.setText("abcd");
  EXPECT_EQ(p.slTextSize, 5);
  EXPECT_STREQ(p.strText, "abcd");
  EXPECT_TRUE(p.bTextChanged);
  p.setText("ab");
  EXPECT_EQ(p.slTextSize, 5) << "a shorter text reuses the buffer";
  EXPECT_STREQ(p.strText, "ab");
}

TEST_F(OutlineTextPrintOnMesa, AlignmentTable) {
  // Codes 0 to 8 split into x = -(code / 3) and y = code % 3, in half sizes. Code 7 gives -2 and
  // 1, which is an offset of -W and H / 2. Code 9 is out of range and falls back to no offset.
  const struct {
    uint32_t code;
    float x, y;  // in units of W / 2 and H / 2
  } rows[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, -1, 0}, {4, -1, 1}, {5, -1, 2},
              {6, -2, 0}, {7, -2, 1}, {8, -2, 2}, {9, 0, 0}};
  cFitPrint p;
  p.setText("HHH");
  int32_t w = 0, h = 0;
  measure(p, "HHH", &w, &h);
  // A zero size would make every row of the table pass whatever the code did.
  ASSERT_GT(w, 10);
  ASSERT_GT(h, 5);
  for (const auto& r : rows) {
    p.ulAlign = r.code;
    // Writing ulAlign raises no flag, so without this calc() would keep the offset of the previous
    // row.
    p.bTextChanged = true;
    p.calc();
    EXPECT_FLOAT_EQ(p.vecAlignOffset.x, r.x * static_cast<float>(w) / 2) << r.code;
    EXPECT_FLOAT_EQ(p.vecAlignOffset.y, r.y * static_cast<float>(h) / 2) << r.code;
    EXPECT_EQ(p.vecAlignOffset.z, 0.0f);
  }
}

TEST_F(OutlineTextPrintOnMesa, PositionChangeRebuildsTheTransformWithoutMeasuring) {
  cFitPrint p;
  p.setText("HH");
  p.ulAlign = 4;
  p.calc();
  const uint32_t measured = p.getMeasureCount();
  EXPECT_EQ(measured, 1u);
  p.calc();
  EXPECT_EQ(p.getMeasureCount(), measured) << "no flag, no work";
  p.fPosX = 10;
  p.fPosY = 20;
  p.fScaleX = 2;
  p.bMatrixChanged = true;
  p.calc();
  EXPECT_EQ(p.getMeasureCount(), measured);
  // World x T(10, 20) x S(2, 1, 0) x T(align) x local.
  EXPECT_FLOAT_EQ(p.mtxResult.m[0][3], 10 + 2 * p.vecAlignOffset.x);
  // The scale acts on the offset before the position is added. For a width of 40 the x offset is
  // -20, so x ends at 10 - 40 = -30, while y is scaled by 1 and only shifted.
  EXPECT_FLOAT_EQ(p.mtxResult.m[1][3], 20 + p.vecAlignOffset.y);
  EXPECT_FLOAT_EQ(p.mtxResult.m[0][0], 2);
  EXPECT_FLOAT_EQ(p.mtxResult.m[2][2], 0) << "z flattened";
  EXPECT_EQ(std::memcmp(&p.pFiTFont->mtxTransform, &p.mtxResult, sizeof p.mtxResult), 0);
  // An attribute change reaches the text object without measuring.
  p.slWidth = 14;
  // A height of 0 means the same as the width, hence 14 for both below.
  p.slHeight = 0;
  p.bAttributeChanged = true;
  p.calc();
  EXPECT_EQ(p.pFiTFont->ulWidth, 14u);
  EXPECT_EQ(p.pFiTFont->ulHeight, 14u);
  EXPECT_EQ(p.getMeasureCount(), measured);
}

TEST_F(OutlineTextPrintOnMesa, DrawingForms) {
  cFitPrint p;
  p.setText("Hi");
  p.ulAlign = 8;
  p.fPosX = 3;
  p.calc();
  // Kept by value, as the drawing calls below must leave the printer's own offset and matrix as
  // they were.
  const _sSerial::_sVector3d offset = p.vecAlignOffset;
  const _sSerial::_sMatrix34 result = p.mtxResult;
  EXPECT_GT(p.draw(), 0);
  EXPECT_GT(p.draw(5, 7), 0);
  // The extra 5 and 7 are added to the font object's matrix only, on top of the stored result.
  EXPECT_FLOAT_EQ(p.pFiTFont->mtxTransform.m[0][3], result.m[0][3] + 5);
  EXPECT_FLOAT_EQ(p.pFiTFont->mtxTransform.m[1][3], result.m[1][3] + 7);
  EXPECT_EQ(std::memcmp(&p.mtxResult, &result, sizeof result), 0);

  // This form measures and aligns the given text for one call, then leaves the stored text and
  // offset in place.
  EXPECT_GT(p.draw(1, 2, "Another"), 0);
  EXPECT_STREQ(p.strText, "Hi");
  EXPECT_EQ(p.vecAlignOffset.x, offset.x);
  EXPECT_EQ(p.vecAlignOffset.y, offset.y);
  EXPECT_EQ(std::memcmp(&p.mtxResult, &result, sizeof result), 0);
  int32_t w = 0, h = 0;
  measure(p, "Another", &w, &h);
  // The position passed in replaces fPosX instead of adding to it: code 8 shifts by the full
  // width, so x is 1 - w with no trace of the 3.
  EXPECT_FLOAT_EQ(p.pFiTFont->mtxTransform.m[0][3], 1 - static_cast<float>(w));
  EXPECT_FLOAT_EQ(p.pFiTFont->mtxTransform.m[1][3], 2 + static_cast<float>(h));
  _sFiTFontManager::_pInstance->clear();
}

// The glyph check of a text against slot 0's font (a Latin font: no kana or kanji), and the
// online-service wrapper's seam, which asks it when no other check is installed.
TEST_F(OutlineTextPrintOnMesa, GlyphCheckOfAText) {
  const std::string longest(kFitCheckMaxCharacters, 'n');
  const struct {
    const char* name;
    std::string text;
    bool fits;
  } cases[] = {
      {"latin", "Store 1 (north)", true},
      {"empty", "", false},
      {"one kanji", "Shop \x93\xFA", false},
      {"katakana only", "\x83\x41\x83\x43", false},
      {"unmapped pair", "A\x85\x40", false},
      {"longest accepted", longest, true},
      {"one character more", longest + "n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The check reads its text as Shift-JIS, so it starts from the other encoding here. It must
    // leave Shift-JIS set even when it refuses the text.
    _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
    EXPECT_EQ(checkFitEnableToWrite(c.text.c_str()), c.fits);
    EXPECT_EQ(_sFiTFont::_nEncodingID, _sFontDef::kENCODING_SJIS);
    EXPECT_EQ(online_seam::checkFitEnableToWrite(c.text.c_str()), c.fits);
  }
  EXPECT_FALSE(checkFitEnableToWrite(nullptr));
}

// The size of a text in a font: the bounding box the font itself gives, in either encoding,
// with the encoding left as the text was; refused when empty, too long or lacking a glyph.
TEST_F(OutlineTextPrintOnMesa, SizeOfAText) {
  _sFiTFont font(0);
  int32_t expectW = 0, expectH = 0, top = 0, left = 0;
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  // The reference size is taken in UTF-8 but serves the Shift-JIS row too, since the text is plain
  // ASCII.
  ASSERT_TRUE(font.getBoundingInfoByString("Wide text", expectW, expectH, top, left));
  ASSERT_GT(expectW, 0);
  ASSERT_GT(expectH, 0);

  const std::string longest(kFitCheckMaxCharacters, 'n');
  const struct {
    const char* name;
    std::string text;
    bool utf8;
    bool fits;
  } cases[] = {
      {"utf-8", "Wide text", true, true},
      {"shift-jis", "Wide text", false, true},
      {"empty", "", true, false},
      {"kanji (utf-8)", "Shop \xE6\x97\xA5", true, false},
      {"kanji (shift-jis)", "Shop \x93\xFA", false, false},
      {"longest accepted", longest, true, true},
      {"one character more", longest + "n", true, false},
      {"one character more (shift-jis)", longest + "n", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    _sFiTFont::_nEncodingID = c.utf8 ? _sFontDef::kENCODING_SJIS : _sFontDef::kENCODING_UTF8;
    // -1 is no possible size, so finding it afterwards shows that a refusal left both outputs
    // untouched.
    int32_t w = -1, h = -1;
    EXPECT_EQ(getFitStringSize(&font, c.text.c_str(), &w, &h, c.utf8, false), c.fits);
    EXPECT_EQ(_sFiTFont::_nEncodingID, c.utf8 ? _sFontDef::kENCODING_UTF8 : _sFontDef::kENCODING_SJIS);
    if (c.fits && c.text == "Wide text") {
      EXPECT_EQ(w, expectW);
      EXPECT_EQ(h, expectH);
    }
    if (!c.fits) {
      EXPECT_EQ(w, -1);
      EXPECT_EQ(h, -1);
    }
    EXPECT_EQ(font.usSlot, 0);
  }
  // The sizes are optional; the slot flag moves only a UTF-8 text to slot 4, which has no font
  // here.
  EXPECT_TRUE(getFitStringSize(&font, "Wide text", nullptr, nullptr, true, false));
  EXPECT_TRUE(getFitStringSize(&font, "Wide text", nullptr, nullptr, false, true));
  EXPECT_EQ(font.usSlot, 0);
  EXPECT_FALSE(getFitStringSize(&font, "Wide text", nullptr, nullptr, true, true));
  // The slot change stays on the font even though the call failed, so this case comes after those
  // that need slot 0.
  EXPECT_EQ(font.usSlot, 4);
  EXPECT_FALSE(getFitStringSize(nullptr, "Wide text", nullptr, nullptr, true, false));
  _sFiTFontManager::_pInstance->clear();
}

}  // namespace
