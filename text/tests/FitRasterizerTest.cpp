// dastel::fit::Rasterizer: the set-up arithmetic and flags, and glyphs of Debian's TrueType
// fonts against FreeType at the same pixel size (black box and advance within one pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "text/tests/FitSupport.h"
#include "text/tests/TrueTypeBuilder.h"

namespace {

using dastel::fit::Font;
using dastel::fit::Rasterizer;
using fittest::InkBox;

// Our black box and advance against FreeType's, within a pixel each.
void expectSameInk(const InkBox& ours, const InkBox& theirs, const std::string& where) {
  ASSERT_TRUE(theirs.ok) << where;
  ASSERT_EQ(ours.empty, theirs.empty) << where;
  EXPECT_NEAR(ours.left, theirs.left, 1) << where;
  EXPECT_NEAR(ours.top, theirs.top, 1) << where;
  EXPECT_NEAR(ours.width, theirs.width, 1) << where;
  EXPECT_NEAR(ours.height, theirs.height, 1) << where;
  EXPECT_NEAR(ours.advance, theirs.advance, 1) << where;
}

// Every character of text, rasterised at each size in both scan converters (flags for grey
// and for monochrome), against FreeType at the same em. With inked, no character may be blank.
void expectTextMatchesFreeType(Font& font, const fittest::FreeTypeFace& ft, const char16_t* text,
                               std::initializer_list<uint32_t> sizes, uint32_t greyFlags, uint32_t monoFlags,
                               bool inked) {
  for (uint32_t points : sizes) {
    for (const bool mono : {false, true}) {
      Rasterizer r;
      ASSERT_TRUE(r.setup(&font, points, 0, mono ? monoFlags : greyFlags, 0));
      for (const char16_t* c = text; *c != 0; ++c) {
        const unsigned short glyph = font.getGlyphIndexByUNICODE(*c);
        ASSERT_NE(glyph, 0xFFFF) << static_cast<int>(*c);
        ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, false, -1)) << static_cast<int>(*c);
        const InkBox ours = fittest::inkOf(r);
        const std::string where =
            "U+" + std::to_string(*c) + " at " + std::to_string(points) + "pt" + (mono ? " mono" : "");
        if (inked) {
          ASSERT_FALSE(ours.empty) << where;
        }
        ASSERT_NO_FATAL_FAILURE(expectSameInk(ours, ft.glyph(*c, r.getEmWidth(), r.getEmHeight(), mono), where));
      }
    }
  }
}

// A font shared by the tests of one file: DejaVu Sans from the Debian package.
class DejaVu : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    image_ = new std::vector<uint8_t>(fittest::readFile(fittest::kDejaVuSans));
    font_ = new Font;
    if (!image_->empty()) font_->loadFromMemory(image_->data(), image_->size(), false);
  }
  static void TearDownTestSuite() {
    font_->destroy();
    delete font_;
    delete image_;
  }
  void SetUp() override { ASSERT_TRUE(font_->isLoaded()) << fittest::kDejaVuSans << " (fonts-dejavu-core) is needed"; }

  static Font& font() { return *font_; }
  static const std::vector<uint8_t>& image() { return *image_; }

  static inline std::vector<uint8_t>* image_ = nullptr;
  static inline Font* font_ = nullptr;
};

// Point sizes to em pixels at 96 dots per inch, each rounded; a height of 0 is the width.
TEST_F(DejaVu, SetupSizeArithmetic) {
  fittest::FreeTypeFace ft(image());
  ASSERT_TRUE(ft.ok());
  const int upem = ft.face()->units_per_EM;
  const int ascender = ft.face()->ascender;
  ASSERT_EQ(font().getUnitsPerEm(), upem);
  ASSERT_EQ(font().getAscender(), ascender);
  struct Case {
    uint32_t width, height;
    int32_t emWidth, emHeight;
  };
  const Case cases[] = {
      {12, 0, 16, 16}, {12, 24, 16, 32}, {24, 12, 32, 16}, {9, 0, 12, 12},       {10, 0, 13, 13},
      {11, 0, 15, 15}, {1, 0, 1, 1},     {2, 0, 3, 3},     {768, 0, 1024, 1024}, {13, 7, 17, 9},
  };
  for (const Case& c : cases) {
    Rasterizer r;
    ASSERT_TRUE(r.setup(&font(), c.width, c.height, 9, 0)) << c.width << "x" << c.height;
    EXPECT_EQ(r.getEmWidth(), c.emWidth) << c.width;
    EXPECT_EQ(r.getEmHeight(), c.emHeight) << c.width;
    const int ascent = static_cast<int>(std::lround(static_cast<double>(c.emHeight) * ascender / upem));
    EXPECT_EQ(r.getAscent(), ascent) << c.width;
    EXPECT_EQ(r.getBitmapWidth(), 2 * c.emWidth);
    EXPECT_EQ(r.getBitmapHeight(), 2 * c.emHeight);
    EXPECT_EQ(r.getPitch(), 2 * c.emWidth);
    EXPECT_EQ(r.getOriginX(), c.emWidth / 2);
    EXPECT_EQ(r.getOriginY(), 2 * c.emHeight - c.emHeight / 2 - ascent);
  }
}

TEST_F(DejaVu, SetupRefusesAndLeavesTheRasteriserUnbound) {
  Rasterizer r;
  EXPECT_FALSE(r.isBound());
  EXPECT_FALSE(r.rasterizeByGlyphIndex(font().getGlyphIndexByUNICODE('A'), false, -1));
  ASSERT_TRUE(r.setup(&font(), 12, 0, 9, 0));
  EXPECT_FALSE(r.setup(&font(), 0, 12, 9, 0));  // width 0
  EXPECT_FALSE(r.isBound());
  EXPECT_EQ(r.getEmWidth(), 0);
  EXPECT_EQ(r.getBitmap(), nullptr);
  EXPECT_FALSE(r.rasterizeByGlyphIndex(font().getGlyphIndexByUNICODE('A'), false, -1));
  EXPECT_FALSE(r.setup(nullptr, 12, 0, 9, 0));
  Font empty;
  EXPECT_FALSE(r.setup(&empty, 12, 0, 9, 0));
  EXPECT_FALSE(r.setup(&font(), 769, 0, 9, 0));  // an em of 1025 pixels
  EXPECT_FALSE(r.setup(&font(), 12, 769, 9, 0));
  EXPECT_TRUE(r.setup(&font(), 768, 768, 9, 0));
}

// Flag 4 stores the same image bottom row first; the results do not change.
TEST_F(DejaVu, BottomUpRowsFlag) {
  const unsigned short glyph = font().getGlyphIndexByUNICODE('F');
  Rasterizer down, up;
  ASSERT_TRUE(down.setup(&font(), 24, 0, 2 | 8, 0));
  ASSERT_TRUE(up.setup(&font(), 24, 0, 2 | 8 | 4, 0));
  ASSERT_TRUE(down.rasterizeByGlyphIndex(glyph, false, -1));
  ASSERT_TRUE(up.rasterizeByGlyphIndex(glyph, false, -1));
  const int32_t h = down.getBitmapHeight();
  const int32_t w = down.getBitmapWidth();
  ASSERT_GT(down.getBlackBoxHeight(), 10);
  bool differs = false;
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* a = down.getBitmap() + r * w;
    const uint8_t* b = up.getBitmap() + (h - 1 - r) * w;
    ASSERT_TRUE(std::equal(a, a + w, b)) << "row " << r;
    ASSERT_TRUE(std::equal(a, a + w, up.getImageRow(r))) << "row " << r;
    differs = differs || !std::equal(a, a + w, up.getBitmap() + r * w);
  }
  EXPECT_TRUE(differs);  // 'F' is not symmetric top to bottom
  EXPECT_EQ(up.getBlackBoxLeft(), down.getBlackBoxLeft());
  EXPECT_EQ(up.getBlackBoxTop(), down.getBlackBoxTop());
  EXPECT_EQ(up.getBlackBoxWidth(), down.getBlackBoxWidth());
  EXPECT_EQ(up.getBlackBoxHeight(), down.getBlackBoxHeight());
  EXPECT_EQ(up.getBlackBoxOffsetY(), down.getBlackBoxOffsetY());
}

// Flag 8 gives levels 0 to 15, else 0 to 255; without flag 2 the monochrome converter writes
// only empty and full pixels.
TEST_F(DejaVu, GreyRangeFlag) {
  const unsigned short glyph = font().getGlyphIndexByUNICODE('O');
  struct Case {
    uint32_t flags;
    int maxValue;
    bool intermediate;  // levels between 0 and the maximum appear
  };
  const Case cases[] = {{2, 255, true}, {2 | 8, 15, true}, {0, 255, false}, {8, 15, false}, {1 | 2 | 8, 15, true}};
  for (const Case& c : cases) {
    Rasterizer r;
    ASSERT_TRUE(r.setup(&font(), 48, 0, c.flags, 0));
    ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, false, -1));
    int top = 0;
    bool between = false;
    const uint8_t* p = r.getBitmap();
    for (int32_t i = 0; i < r.getBitmapWidth() * r.getBitmapHeight(); ++i) {
      top = std::max<int>(top, p[i]);
      between = between || (p[i] != 0 && p[i] != c.maxValue);
    }
    EXPECT_EQ(top, c.maxValue) << "flags " << c.flags;
    EXPECT_EQ(between, c.intermediate) << "flags " << c.flags;
  }
}

// The black box and advance of DejaVu glyphs (composites among them) against FreeType's,
// unhinted, in both scan converters, over a range of sizes.
TEST_F(DejaVu, GlyphsMatchFreeType) {
  fittest::FreeTypeFace ft(image());
  ASSERT_TRUE(ft.ok());
  const char16_t text[] = u"AgQ&@%jWy1\u00e9\u00c5\u0152fi.,|";
  expectTextMatchesFreeType(font(), ft, text, {9u, 12u, 24u, 48u, 96u}, 1 | 2, 1, false);
}

TEST_F(DejaVu, SpaceHasAnAdvanceAndNoInk) {
  Rasterizer r;
  ASSERT_TRUE(r.setup(&font(), 24, 0, 11, 0));
  ASSERT_TRUE(r.rasterizeByGlyphIndex(font().getGlyphIndexByUNICODE(' '), false, -1));
  EXPECT_EQ(r.getBlackBoxLeft(), 0);
  EXPECT_EQ(r.getBlackBoxTop(), 0);
  EXPECT_EQ(r.getBlackBoxWidth(), 0);
  EXPECT_EQ(r.getBlackBoxHeight(), 0);
  EXPECT_EQ(r.getBlackBoxOffsetX(), 0);
  EXPECT_EQ(r.getBlackBoxOffsetY(), 0);
  fittest::FreeTypeFace ft(image());
  EXPECT_EQ(r.getAdvance(), ft.glyph(' ', 32, 32, false).advance);
  EXPECT_GT(r.getAdvance(), 5);
}

// TrueType outer contours run clockwise, so their rising edges are the left ones: the glyph
// cache negates the bold weight for TrueType fonts, and a negative weight widens.
TEST_F(DejaVu, BoldAndItalicWidenOrSlantTheBox) {
  const unsigned short glyph = font().getGlyphIndexByUNICODE('l');
  Rasterizer r;
  ASSERT_TRUE(r.setup(&font(), 48, 0, 11, 0));
  ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, false, -1));
  const int32_t plainWidth = r.getBlackBoxWidth();
  const int32_t plainLeft = r.getBlackBoxOffsetX();
  r.slBoldWeight = -3;
  ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, true, -1));
  EXPECT_NEAR(r.getBlackBoxWidth(), plainWidth + 3, 1);
  EXPECT_NEAR(r.getBlackBoxOffsetX(), plainLeft - 3, 1);
  r.slBoldWeight = 2;
  ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, true, -1));
  EXPECT_NEAR(r.getBlackBoxWidth(), plainWidth - 2, 1);
  // The bold flag decides, not the weight.
  ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, false, -1));
  EXPECT_EQ(r.getBlackBoxWidth(), plainWidth);

  // A vertical stem sheared by 10, 12 and 15 degrees: its top moves right by height * tan.
  int32_t previous = plainWidth;
  for (int kind : {0, 1, 2}) {
    ASSERT_TRUE(r.rasterizeByGlyphIndex(glyph, false, kind));
    const int32_t h = r.getBlackBoxHeight();
    const double tangent = kind == 0 ? 0.176 : kind == 1 ? 0.212 : 0.268;
    EXPECT_NEAR(r.getBlackBoxWidth(), plainWidth + h * tangent, 2) << kind;
    EXPECT_GT(r.getBlackBoxWidth(), previous) << kind;
    previous = r.getBlackBoxWidth();
    // The ink of the top row starts further right than that of the bottom row.
    auto firstInk = [&](int32_t row) {
      const uint8_t* p = r.getImageRow(row);
      return static_cast<int32_t>(std::find_if(p, p + r.getBitmapWidth(), [](uint8_t v) { return v != 0; }) - p);
    };
    EXPECT_GT(firstInk(r.getBlackBoxTop()), firstInk(r.getBlackBoxTop() + h - 1) + h / 8) << kind;
  }
  // Kinds past 2 slant as 15 degrees; negative kinds are upright.
  auto image = [&](int kind) {
    EXPECT_TRUE(r.rasterizeByGlyphIndex(glyph, false, kind));
    return std::vector<uint8_t>(r.getBitmap(), r.getBitmap() + r.getBitmapWidth() * r.getBitmapHeight());
  };
  EXPECT_EQ(image(5), image(2));
  EXPECT_EQ(image(-2), image(-1));
  EXPECT_NE(image(2), image(-1));
}

TEST_F(DejaVu, AbsentCodesAndGlyphs) {
  EXPECT_EQ(font().getGlyphIndexByUNICODE(0x4E00), 0xFFFF);  // no CJK in DejaVu Sans
  EXPECT_EQ(font().getGlyphIndexByUNICODE(0), 0xFFFF);
  EXPECT_NE(font().getGlyphIndexByUNICODE(0x20AC), 0xFFFF);  // the euro sign is there
  Rasterizer r;
  ASSERT_TRUE(r.setup(&font(), 12, 0, 9, 0));
  EXPECT_FALSE(r.rasterizeByGlyphIndex(0xFFFF, false, -1));
  EXPECT_EQ(r.getBlackBoxWidth(), 0);
}

// Kanji and kana of IPA Gothic against FreeType, monochrome and grey.
TEST(IpaGothic, KanjiMatchFreeType) {
  const std::vector<uint8_t> image = fittest::readFile(fittest::kIpaGothic);
  ASSERT_FALSE(image.empty()) << fittest::kIpaGothic << " (fonts-ipafont-gothic) is needed";
  Font font;
  ASSERT_TRUE(font.loadFromMemory(image.data(), image.size(), false));
  EXPECT_EQ(font.getFontType(), Font::kTypeTrueType);
  fittest::FreeTypeFace ft(image);
  ASSERT_TRUE(ft.ok());
  const char16_t text[] = u"\u6f22\u5b57\u9b31\u3042\u30a2\uff21";  // kanji, a deep kanji, kana, full-width A
  expectTextMatchesFreeType(font, ft, text, {12u, 24u, 48u}, 3, 1, true);
}

// The synthetic font's glyphs (a composite with a moved and a scaled component, one placed by
// matching points, off-curve-only contours) against FreeType reading the same image.
TEST(SyntheticTrueType, GlyphsMatchFreeType) {
  ttftest::FontSpec spec = ttftest::sampleFont();
  ttftest::Glyph matched;  // the square's point 0 placed on the hole's point 2
  matched.components = {{2, 0, 0}, {1, 2, 0, true}};
  matched.advance = 900;
  spec.glyphs.push_back(matched);
  ttftest::Glyph metrics;  // takes the advance of its component
  metrics.components = {{3, 10, 20, false, 1.0, true}};
  metrics.advance = 100;
  spec.glyphs.push_back(metrics);
  const std::vector<uint8_t> image = ttftest::buildFont(spec);
  Font font;
  ASSERT_TRUE(font.loadFromMemory(image.data(), image.size(), false));
  fittest::FreeTypeFace ft(image);
  ASSERT_TRUE(ft.ok());
  for (const bool mono : {false, true}) {
    Rasterizer r;
    ASSERT_TRUE(r.setup(&font, 48, 0, mono ? 0 : 2, 0));  // an em of 64 pixels
    for (unsigned glyph = 0; glyph < spec.glyphs.size(); ++glyph) {
      ASSERT_TRUE(r.rasterizeByGlyphIndex(static_cast<unsigned short>(glyph), false, -1)) << glyph;
      const InkBox ours = fittest::inkOf(r);
      const InkBox theirs = ft.glyph(glyph, 64, 64, mono, true);
      ASSERT_NO_FATAL_FAILURE(expectSameInk(ours, theirs, "glyph " + std::to_string(glyph)));
    }
  }
  Rasterizer r;
  ASSERT_TRUE(r.setup(&font, 48, 0, 2, 0));
  ASSERT_TRUE(r.rasterizeByGlyphIndex(7, false, -1));
  EXPECT_EQ(r.getAdvance(), 650 * 64 / 1000 + 1);  // 41.6 pixels: glyph 3's advance
}

}  // namespace
