// dastel::fit::Font: loading the three outline formats, look-ups by UCS-2 code, the counted
// open, and the TrueType reader against damaged images.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fontscaler/fTtChar.h"
#include "fontscaler/ffFont.h"
#include "fontscaler/tests/FontBuilder.h"
#include "platform/Platform.h"
#include "platform/tests/TempDir.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "text/tests/FitSupport.h"
#include "text/tests/TrueTypeBuilder.h"

namespace {

using dastel::fit::Font;
using dastel::fit::Rasterizer;

TEST(FitFont, EmptyFontAnswersNothing) {
  Font font;
  EXPECT_FALSE(font.isLoaded());
  EXPECT_EQ(font.getFontType(), Font::kTypeOther);
  EXPECT_EQ(font.getFlags(), 0u);
  EXPECT_FALSE(font.open());
  font.close();
  EXPECT_EQ(font.getGlyphIndexByUNICODE('A'), 0xFFFF);
  font.destroy();
  font.destroy();
}

TEST(FitFont, FormatIsToldByTheFirstFourBytes) {
  const std::vector<uint8_t> fit1k = fonttest::buildFont(fonttest::sampleFiT1K());
  const std::vector<uint8_t> fit = fonttest::buildFont(fonttest::sampleFiT());
  const std::vector<uint8_t> ttf = ttftest::buildFont(ttftest::sampleFont());
  struct Case {
    const std::vector<uint8_t>* image;
    int type;
    int unitsPerEm;
    int ascender;
  };
  const Case cases[] = {
      {&fit1k, Font::kTypeFiT1K, fonttest::sampleFiT1K().unitsPerEm, fonttest::sampleFiT1K().ascender},
      {&fit, Font::kTypeFiT, fonttest::sampleFiT().unitsPerEm, fonttest::sampleFiT().ascender},
      {&ttf, Font::kTypeTrueType, 1000, 800}};
  for (const Case& c : cases) {
    Font font;
    ASSERT_TRUE(font.loadFromMemory(c.image->data(), c.image->size(), false)) << c.type;
    EXPECT_EQ(font.getFontType(), c.type);
    EXPECT_EQ(font.getUnitsPerEm(), c.unitsPerEm);
    EXPECT_EQ(font.getAscender(), c.ascender);
    EXPECT_EQ(font.getFlags(), 0u);
    EXPECT_NE(font.getGlyphIndexByUNICODE('A'), 0xFFFF) << c.type;
    // The same image with a true flag sets bit 1.
    ASSERT_TRUE(font.loadFromMemory(c.image->data(), c.image->size(), true));
    EXPECT_EQ(font.getFlags(), Font::kFlagLoadFlag);
    // A glyph of each format renders.
    Rasterizer r;
    ASSERT_TRUE(r.setup(&font, 24, 0, 1 | 2 | 8, 0));
    ASSERT_TRUE(r.rasterizeByGlyphIndex(font.getGlyphIndexByUNICODE('A'), false, -1)) << c.type;
    EXPECT_GT(r.getBlackBoxWidth(), 0) << c.type;
    EXPECT_EQ(r.getAscent(), (32 * c.ascender + c.unitsPerEm / 2) / c.unitsPerEm) << c.type;
  }
  // Another start, a short image, no image.
  std::vector<uint8_t> other = fit1k;
  other[3] = 'X';
  Font font;
  EXPECT_FALSE(font.loadFromMemory(other.data(), other.size(), true));
  EXPECT_FALSE(font.loadFromMemory(fit1k.data(), 3, false));
  EXPECT_FALSE(font.loadFromMemory(fit1k.data(), 0, false));
  EXPECT_FALSE(font.loadFromMemory(nullptr, 100, false));
  EXPECT_FALSE(font.isLoaded());
  EXPECT_EQ(font.getFontType(), Font::kTypeOther);
  EXPECT_EQ(font.getFlags(), 0u);
}

// A Shift-JIS coded FiT1K font is asked with the code's Shift-JIS form; the Unicode one with
// the code itself.
TEST(FitFont, LookupByUnicodeInBothCodeSets) {
  for (uint32_t codeSet : {0u, 1u}) {
    fonttest::FontSpec spec = fonttest::sampleFiT1K(codeSet);
    const std::vector<uint8_t> image = fonttest::buildFont(spec);
    Font font;
    ASSERT_TRUE(font.loadFromMemory(image.data(), image.size(), false));
    const tagCfFont* record = font.getScalerFont();
    const int32_t id = codeSet == 0 ? 2 : 3;
    EXPECT_EQ(record->encodingId, id);
    const unsigned short a = font.getGlyphIndexByUNICODE('A');
    EXPECT_EQ(a, font.getScalerFont()->funcs->getGlyphIndex(font.getScalerFont(), 'A', id));
    EXPECT_EQ(font.getGlyphIndexByUNICODE('C'), 0xFFFF);  // not in the font
    if (codeSet == 0) {
      // 0x8140 (the ideographic space) is U+3000.
      EXPECT_NE(font.getGlyphIndexByUNICODE(0x3000), 0xFFFF);
      EXPECT_EQ(font.getGlyphIndexByUNICODE(0x8140), 0xFFFF);
    }
  }
}

TEST(FitFont, OpenAndCloseAreCounted) {
  const std::vector<uint8_t> image = ttftest::buildFont(ttftest::sampleFont());
  Font font;
  ASSERT_TRUE(font.loadFromMemory(image.data(), image.size(), false));
  ASSERT_TRUE(font.open());
  ASSERT_TRUE(font.open());
  EXPECT_EQ(font.getScalerFont()->open, 1);
  font.close();
  EXPECT_EQ(font.getScalerFont()->open, 1);
  font.close();
  EXPECT_EQ(font.getScalerFont()->open, 0);
  font.close();  // one close too many changes nothing
  ASSERT_TRUE(font.open());
  font.destroy();  // releases an open font
  EXPECT_FALSE(font.open());
}

TEST(FitFont, LoadFromFile) {
  Font font;
  ASSERT_TRUE(font.loadFromFile(fittest::kDejaVuSans, true)) << "fonts-dejavu-core is needed";
  EXPECT_EQ(font.getFontType(), Font::kTypeTrueType);
  EXPECT_EQ(font.getFlags(), Font::kFlagLoadFlag);
  EXPECT_NE(font.getGlyphIndexByUNICODE('A'), 0xFFFF);
  char name[64];
  font.getScalerFont()->funcs->getFontName(font.getScalerFont(), name);
  EXPECT_STREQ(name, "DejaVu Sans");

  EXPECT_FALSE(font.loadFromFile("/nonexistent/font.ttf", false));
  EXPECT_FALSE(font.isLoaded());
  EXPECT_FALSE(font.loadFromFile(nullptr, false));
  EXPECT_FALSE(font.loadFromFile(std::string(2000, 'a').c_str(), false));
  const vantortest::TempDir temp("fit_");
  const std::string empty = temp.write("empty.ttf", {});
  ASSERT_FALSE(empty.empty());
  EXPECT_FALSE(font.loadFromFile(empty.c_str(), false));
}

// The TrueType reader records the Unicode map, completes the Shift-JIS one through the text
// library's code pages (installed before the first font is parsed) and reads the name.
TEST(FitTrueType, MapsNameAndShiftJisRun) {
  for (int format : {4, 12}) {
    ttftest::FontSpec spec = ttftest::sampleFont();
    spec.cmapFormat = format;
    spec.longLoca = format == 12;
    const std::vector<uint8_t> image = ttftest::buildFont(spec);
    Font font;
    ASSERT_TRUE(font.loadFromMemory(image.data(), image.size(), false)) << format;
    EXPECT_EQ(font.getGlyphIndexByUNICODE('A'), 1);
    EXPECT_EQ(font.getGlyphIndexByUNICODE('D'), 4);
    EXPECT_EQ(font.getGlyphIndexByUNICODE(' '), 5);
    EXPECT_EQ(font.getGlyphIndexByUNICODE(0x6F22), 2);
    EXPECT_EQ(font.getGlyphIndexByUNICODE('E'), 0xFFFF);
    tagCfFont* record = font.getScalerFont();
    EXPECT_EQ(record->funcs->getGlyphIndex(record, 0x8ABF, 2), 2);  // Shift-JIS of U+6F22
    EXPECT_EQ(record->funcs->getGlyphIndex(record, 'B', 2), 2);
    char name[64];
    record->funcs->getFontName(record, name);
    EXPECT_STREQ(name, "Test Sans");
  }
}

// What a damaged table of the font file says, and the load or glyph result that must follow.
class DamagedTrueType : public ::testing::Test {
protected:
  // Refusals are reported; the fixture keeps the reports instead of printing them.
  void SetUp() override {
    image_ = ttftest::buildFont(spec_, &layout_);
    diagnoses_.clear();
    previous_ =
        zuvo::Platform::setDiagnosisHandler([](zuvo::ErrorLevel, const char* text) { diagnoses_.push_back(text); });
  }
  void TearDown() override { zuvo::Platform::setDiagnosisHandler(previous_); }
  bool loads() {
    font_.destroy();
    return font_.loadFromMemory(image_.data(), image_.size(), false);
  }
  // True when glyph renders at 24 points.
  bool renders(unsigned short glyph) {
    Rasterizer r;
    return r.setup(&font_, 24, 0, 11, 0) && r.rasterizeByGlyphIndex(glyph, false, -1);
  }
  const ttftest::Table& table(const char* tag) { return layout_.tables.at(tag); }
  void rebuild() { image_ = ttftest::buildFont(spec_, &layout_); }

  ttftest::FontSpec spec_ = ttftest::sampleFont();
  ttftest::Layout layout_;
  std::vector<uint8_t> image_;
  Font font_;
  static inline std::vector<std::string> diagnoses_;
  zuvo::DiagnosisHandler previous_ = nullptr;
};

TEST_F(DamagedTrueType, SoundImageLoads) {
  ASSERT_TRUE(loads());
  for (unsigned short g = 0; g < 6; ++g) EXPECT_TRUE(renders(g)) << g;
  EXPECT_FALSE(renders(6));  // past the last glyph
}

TEST_F(DamagedTrueType, TableOffsetsAndLengthsPastTheEnd) {
  const auto size = static_cast<uint32_t>(image_.size());
  const std::vector<uint8_t> sound = image_;
  for (const char* tag : {"glyf", "loca", "cmap", "head", "name"}) {
    const ttftest::Table& t = table(tag);
    image_ = sound;
    ttftest::putBE32(image_, t.record + 8, size);  // the offset: past the end with any length
    EXPECT_FALSE(loads()) << tag;
    image_ = sound;
    ttftest::putBE32(image_, t.record + 12, size - t.offset + 1);  // the length: one byte too far
    EXPECT_FALSE(loads()) << tag;
    image_ = sound;
    ttftest::putBE32(image_, t.record + 8, 0xFFFFFFF0u);  // wraps in 32 bits
    EXPECT_FALSE(loads()) << tag;
  }
  image_ = sound;
  ttftest::putBE16(image_, 4, 400);  // more table records than the image holds
  EXPECT_FALSE(loads());
  ttftest::putBE16(image_, 4, 0);
  EXPECT_FALSE(loads());
}

TEST_F(DamagedTrueType, MissingOrShortTables) {
  const std::vector<uint8_t> sound = image_;
  for (const char* tag : {"head", "hhea", "maxp", "cmap", "hmtx", "loca", "glyf"}) {
    image_ = sound;
    image_[table(tag).record] = 'x';  // the tag no longer names the table
    EXPECT_FALSE(loads()) << tag;
  }
  image_ = sound;
  image_[table("name").record] = 'x';  // the name is optional
  EXPECT_TRUE(loads());
  for (const char* tag : {"head", "hhea", "maxp"}) {
    image_ = sound;
    ttftest::putBE32(image_, table(tag).record + 12, 5);
    EXPECT_FALSE(loads()) << tag;
  }
}

TEST_F(DamagedTrueType, CountsTheTablesCannotHold) {
  const std::vector<uint8_t> sound = image_;
  const uint32_t head = table("head").offset;
  const uint32_t hhea = table("hhea").offset;
  const uint32_t maxp = table("maxp").offset;
  struct Patch {
    uint32_t at;
    uint16_t value;
    const char* what;
  };
  const Patch patches[] = {
      {head + 18, 0, "units per em 0"},
      {head + 18, 20000, "units per em too large"},
      {head + 50, 2, "unknown loca format"},
      {head + 50, 1, "long loca over a short table"},
      {maxp + 4, 0, "no glyphs"},
      {maxp + 4, 7, "more glyphs than loca holds"},
      {hhea + 34, 0, "no horizontal metrics"},
  };
  for (const Patch& p : patches) {
    image_ = sound;
    ttftest::putBE16(image_, p.at, p.value);
    EXPECT_FALSE(loads()) << p.what;
  }
  // More metrics than glyphs is read as one per glyph.
  image_ = sound;
  ttftest::putBE16(image_, hhea + 34, 9);
  ttftest::putBE32(image_, table("hmtx").record + 12, 4 * 6);
  EXPECT_TRUE(loads());
  // Fewer glyphs than loca holds is fine too.
  image_ = sound;
  ttftest::putBE16(image_, maxp + 4, 3);
  ASSERT_TRUE(loads());
  EXPECT_TRUE(renders(2));
  EXPECT_FALSE(renders(3));
}

TEST_F(DamagedTrueType, CharacterMapsOutsideTheTable) {
  const std::vector<uint8_t> sound = image_;
  const uint32_t cmap = table("cmap").offset;
  const uint32_t cmapLength = table("cmap").length;
  ttftest::putBE32(image_, cmap + 8, cmapLength);  // the subtable offset at the table's end
  EXPECT_FALSE(loads());
  image_ = sound;
  ttftest::putBE16(image_, cmap + 2, 200);  // more encoding records than the table holds
  EXPECT_FALSE(loads());
  image_ = sound;
  ttftest::putBE16(image_, cmap + 12 + 6, 0xFFFE);  // format 4: segments past the table
  EXPECT_FALSE(loads());
  image_ = sound;
  ttftest::putBE16(image_, cmap + 12 + 6, 7);  // an odd segment count
  EXPECT_FALSE(loads());

  spec_.cmapFormat = 12;
  rebuild();
  const uint32_t cmap12 = table("cmap").offset;
  ttftest::putBE32(image_, cmap12 + 12 + 12, 0x20000000);  // format 12: groups past the table
  EXPECT_FALSE(loads());
  // A group reaching past the last glyph and past U+FFFF is cut where it stops being valid.
  rebuild();
  ttftest::putBE32(image_, cmap12 + 12 + 16 + 4, 0x10FFFF);  // first group ' ' (0x20) to U+10FFFF
  ASSERT_TRUE(loads());
  EXPECT_EQ(font_.getGlyphIndexByUNICODE(' '), 5);
  EXPECT_EQ(font_.getGlyphIndexByUNICODE('!'), 0xFFFF);  // would be glyph 6
}

TEST_F(DamagedTrueType, LocaOutOfOrderFailsThatGlyph) {
  const uint32_t loca = table("loca").offset;
  // Short offsets: entries are words. Glyph 2 ends before it starts.
  const uint16_t start2 = ttftest::getBE16(image_, loca + 4);
  const uint16_t start3 = ttftest::getBE16(image_, loca + 6);
  ttftest::putBE16(image_, loca + 4, start3);
  ttftest::putBE16(image_, loca + 6, start2);
  ASSERT_TRUE(loads());
  EXPECT_TRUE(renders(1));
  EXPECT_FALSE(renders(2));
  EXPECT_TRUE(renders(3));   // glyph 3 now starts early and reads glyph 2's bytes
  EXPECT_FALSE(renders(4));  // the composite needs glyph 2
  // An entry past the end of 'glyf'.
  rebuild();
  ttftest::putBE16(image_, loca + 2 * 6, 0x7FFF);
  ASSERT_TRUE(loads());
  EXPECT_FALSE(renders(5));
  EXPECT_TRUE(renders(1));
}

TEST_F(DamagedTrueType, CompositesThatReferToThemselves) {
  ttftest::Glyph self;
  self.components = {{6, 0, 0}};
  ttftest::Glyph a, b;  // a cycle of two
  a.components = {{1, 0, 0}, {8, 100, 0}};
  b.components = {{7, 0, 0}};
  spec_.glyphs.insert(spec_.glyphs.end(), {self, a, b});
  rebuild();
  ASSERT_TRUE(loads());
  EXPECT_FALSE(renders(6));
  EXPECT_FALSE(renders(7));
  EXPECT_FALSE(renders(8));
  EXPECT_TRUE(renders(4));
}

TEST_F(DamagedTrueType, CompositeDepthAndTotalAreBounded) {
  // A chain: glyph 6 + k refers to 7 + k; the last refers to the square.
  auto chain = [&](int links) {
    spec_ = ttftest::sampleFont();
    for (int k = 0; k < links; ++k) {
      ttftest::Glyph g;
      g.components = {{static_cast<uint16_t>(k + 1 < links ? 7 + k : 1), 1, 0}};
      spec_.glyphs.push_back(g);
    }
    rebuild();
    return loads() && renders(6);
  };
  EXPECT_TRUE(chain(8));   // eight levels of components
  EXPECT_FALSE(chain(9));  // one too many
  // Components multiply: 40 of 40 would be 1600 loads for one glyph.
  spec_ = ttftest::sampleFont();
  ttftest::Glyph wide, wider;
  for (int i = 0; i < 40; ++i) wide.components.push_back({1, i, 0});
  for (int i = 0; i < 40; ++i) wider.components.push_back({6, 0, i});
  spec_.glyphs.insert(spec_.glyphs.end(), {wide, wider});
  rebuild();
  ASSERT_TRUE(loads());
  EXPECT_TRUE(renders(6));
  EXPECT_FALSE(renders(7));
}

TEST_F(DamagedTrueType, SimpleGlyphsCutShortOrOutOfOrder) {
  // The square's bytes, cut at every length, and with its contour ends reversed.
  const uint32_t glyf = table("glyf").offset;
  const std::vector<uint8_t> square(image_.begin() + glyf + layout_.glyphOffsets[2],
                                    image_.begin() + glyf + layout_.glyphOffsets[3]);  // the holed square
  for (size_t n = 1; n < square.size(); ++n) {
    spec_ = ttftest::sampleFont();
    spec_.glyphs[2].raw.assign(square.begin(), square.begin() + static_cast<long>(n));
    rebuild();
    ASSERT_TRUE(loads()) << n;
    // An odd prefix is padded with a zero byte, which can stand for the missing last one.
    if (n + n % 2 < square.size()) {
      EXPECT_FALSE(renders(2)) << n;
    }
  }
  spec_ = ttftest::sampleFont();
  spec_.glyphs[2].raw = square;
  std::swap(spec_.glyphs[2].raw[10], spec_.glyphs[2].raw[12]);  // end points 3 and 7 become 7 and 3
  std::swap(spec_.glyphs[2].raw[11], spec_.glyphs[2].raw[13]);
  rebuild();
  ASSERT_TRUE(loads());
  EXPECT_FALSE(renders(2));
  spec_.glyphs[2].raw = square;
  spec_.glyphs[2].raw[11] = 7;  // two contours ending at the same point
  rebuild();
  ASSERT_TRUE(loads());
  EXPECT_FALSE(renders(2));
}

// What a glyph renders to: whether it did, its metrics and its bitmap.
struct Rendering {
  bool ok = false;
  int32_t left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> bitmap;
  bool operator==(const Rendering&) const = default;
};

// Every prefix of the image and random damage: each refusal is a false load with a
// diagnosis, no prefix shorter than the offset table and its table records loads, a font
// that loads has no more glyphs than its bytes have room for in 'loca', and the intact image
// loaded after all of it renders the same glyphs as before.
TEST_F(DamagedTrueType, TruncatedAndScrambledImages) {
  const std::vector<uint8_t> sound = image_;
  const size_t header = 12 + 16 * static_cast<size_t>(ttftest::getBE16(sound, 4));
  auto renderAll = [&] {
    std::vector<Rendering> all;
    for (unsigned short g = 0; g < 8; ++g) {
      Rendering out;
      Rasterizer r;
      out.ok = r.setup(&font_, 24, 0, 11, 0) && r.rasterizeByGlyphIndex(g, false, -1);
      if (out.ok) {
        out.left = r.getBlackBoxLeft();
        out.top = r.getBlackBoxTop();
        out.width = r.getBlackBoxWidth();
        out.height = r.getBlackBoxHeight();
        out.advance = r.getAdvance();
        out.bitmap.assign(r.getBitmap(), r.getBitmap() + static_cast<size_t>(r.getPitch()) * r.getBitmapHeight());
      }
      all.push_back(out);
    }
    return all;
  };
  ASSERT_TRUE(loads());
  const std::vector<Rendering> before = renderAll();
  ASSERT_TRUE(before[1].ok && before[5].ok);

  // Loads the current image: false with a diagnosis, or a font within its bytes.
  auto check = [&](const std::string& what) {
    diagnoses_.clear();
    if (!loads()) {
      EXPECT_FALSE(diagnoses_.empty()) << what << " refused silently";
      return false;
    }
    const auto* store = static_cast<const tagCfTtChar*>(font_.getScalerFont()->glyphs);
    EXPECT_LT(store->numGlyphs, image_.size() / 2) << what;
    renderAll();
    return true;
  };
  for (size_t n = 0; n < sound.size(); ++n) {
    image_.assign(sound.begin(), sound.begin() + static_cast<long>(n));
    if (image_.empty()) image_.push_back(0);
    const bool loaded = check("prefix " + std::to_string(n));
    if (n < header) {
      EXPECT_FALSE(loaded) << "a prefix of " << n << " bytes, shorter than the header of " << header;
    }
  }
  std::mt19937 random(7);
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    image_ = sound;
    const int flips = 1 + round % 8;
    for (int k = 0; k < flips; ++k) image_[random() % image_.size()] = static_cast<uint8_t>(random());
    image_[0] = 0;
    image_[1] = 1;
    image_[2] = 0;
    image_[3] = 0;
    if (check("round " + std::to_string(round))) ++loaded;
  }
  EXPECT_GT(loaded, 0) << "damage to a glyph or an optional table leaves the font loadable";

  image_ = sound;
  ASSERT_TRUE(loads());
  EXPECT_TRUE(renderAll() == before) << "the intact image renders differently after the damaged ones";
}

}  // namespace
