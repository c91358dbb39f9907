// The glyph cache on a real GL context (its pages are GL textures): lookups and their keys,
// the fixed-pitch fall-back mark, shelf packing into rows and pages, the page limit, clear,
// the generated outline, texture rectangles and the uploaded texels.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <vector>

#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/tests/GLSchemaFixture.h"
#include "engine/tests/OutlineTextSupport.h"
#include "text/fit/Font.h"

namespace {

using Cache = _sFiTFontCache;
// Passed as the outline colour in lookups. Without the outline bit in the style the colour is not
// part of the key, so the value matters little there.
const _sSerial::_sColor8 kBlack{0xFF000000u};

// Owns one font and at most one cache. The cache keeps a raw pointer to the font, and its pages
// are GL textures, so the cache has to go first, then the font, then the context.
class OutlineTextCacheOnMesa : public schema_test::GLSchemaFixture {
protected:
  void SetUp() override {
    schema_test::GLSchemaFixture::SetUp();
    // A fatal failure or a skip in the base SetUp returns from that function alone, so it has to
    // be checked here before anything relies on the context.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(dejavu_.loadFromFile(outline_test::kDejaVuSans, false));
    ASSERT_TRUE(dejavu_.open());
  }
  void TearDown() override {
    // Reset before the font is destroyed and before the base class takes the context down.
    cache_.reset();
    dejavu_.destroy();
    schema_test::GLSchemaFixture::TearDown();
  }
  // A cache of size-texel pages with DejaVu Sans as its main font.
  Cache& make(uint32_t size = 1024) {
    // Replaces the cache of an earlier call, so glyph pointers and references from that call are
    // dead afterwards.
    cache_ = std::make_unique<Cache>();
    cache_->ulTextureSize = size;
    // Kept as the reciprocal of the page size, since texture rectangles are expressed in it. Both
    // are set before create() makes the first page.
    cache_->fTexelSize = 1.0f / static_cast<float>(size);
    // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(cache_->create());
    cache_->setFont(&dejavu_, nullptr, nullptr, nullptr, 32, 32, 1);
    return *cache_;
  }
  // A w x h image of one coverage value packed under code.
  Cache::GlyphItem* pack(uint16_t code, int32_t w, int32_t h, uint32_t style = 1, uint32_t outline = 0,
                         uint8_t value = 15) {
    std::vector<uint8_t> image(static_cast<size_t>(w) * h, value);
    Cache::GlyphItem g;
    g.usCode = code;
    g.ulStyle = style;
    // The nominal size is 10 x 10 whatever the image measures, so a later getGlyph for a packed
    // code has to ask for 10 x 10.
    g.ulWidth = 10;
    g.ulHeight = 10;
    g.ulOutline = outline;
    // The high nibbles of red, green and blue are 2, A and F; the outline test looks for 0x2AF.
    g.outlineColor = _sSerial::_sColor8{0xFF20A0F0u};
    return cache_->packGlyph(image.data(), w, w, h, &g);
  }
  // Reads the page's buffer in memory, not the GL texture, so no update() is needed first. Alpha
  // is the top nibble of the 16-bit texel.
  uint16_t texel(uint32_t page, uint32_t x, uint32_t y) const {
    return cache_->textureItemList[page].pBuffer[static_cast<size_t>(y) * cache_->ulTextureSize + x];
  }

  dastel::fit::Font dejavu_;
  std::unique_ptr<Cache> cache_;
};

TEST_F(OutlineTextCacheOnMesa, SpaceTakesNoPageSpaceAndHeightZeroIsTheWidth) {
  Cache& c = make();
  // The arguments are code, width, height, style, bold weight, outline width and outline colour.
  // The last flag lets a missing glyph be made; with false the call is a pure lookup.
  Cache::GlyphItem* space = c.getGlyph(' ', 20, 20, 1, -1, 2, kBlack, true);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->slImageWidth, 0);
  EXPECT_EQ(space->uv.x, 0.0f);
  EXPECT_EQ(space->uv.z, 0.0f);
  EXPECT_EQ(space->fTexel, 0.0f);
  EXPECT_GT(space->slAdvance, 0);
  // Both still stand at the start margin of 2, so the space reserved no cell.
  EXPECT_EQ(c.textureItemList[0].ulX, 2u);
  EXPECT_EQ(c.textureItemList[0].ulBottom, 2u);

  Cache::GlyphItem* a = c.getGlyph('A', 20, 0, 1, -1, 2, kBlack, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ulHeight, 20u);
  EXPECT_GT(a->slImageWidth, 0);
  // 20 x 96 / 72 is 26.67, rounded to 27.
  EXPECT_EQ(a->slCellWidth, 27);  // 20 points at 96 dots per inch
  // Height 0 was stored as 20, so asking for 20 x 20 outright hits the same entry and adds no
  // second one.
  EXPECT_EQ(c.getGlyph('A', 20, 20, 1, -1, 2, kBlack, true), a);
  EXPECT_EQ(c.glyphMap.count('A'), 1u);
  // Size 21 has not been made yet and the flag is false, so the lookup fails; cacheByCode then
  // makes the entry.
  EXPECT_EQ(c.getGlyph('A', 21, 0, 1, -1, 2, kBlack, false), nullptr);
  EXPECT_TRUE(c.cacheByCode('A', 21, 0, 1, -1, 2, kBlack));
  EXPECT_EQ(c.glyphMap.count('A'), 2u);
  // A code no font has gives nothing, and nothing is recorded.
  EXPECT_EQ(c.getGlyph(0x6F22, 20, 0, 1, -1, 2, kBlack, true), nullptr);
  EXPECT_FALSE(c.cacheByCode(0x6F22, 20, 0, 1, -1, 2, kBlack));
  EXPECT_EQ(c.glyphMap.count(0x6F22), 0u);
}

TEST_F(OutlineTextCacheOnMesa, OutlineColourSplitsEntriesOnlyWithTheOutlineBit) {
  Cache& c = make();
  const _sSerial::_sColor8 red{0xFFFF0000u}, blue{0xFF0000FFu};
  Cache::GlyphItem* plainRed = c.getGlyph('B', 16, 0, 1, -1, 2, red, true);
  // Style 1 lacks the outline bit (2), so blue finds the entry made with red. Style 3 has the bit,
  // and there the colours part.
  EXPECT_EQ(c.getGlyph('B', 16, 0, 1, -1, 2, blue, true), plainRed);
  Cache::GlyphItem* outRed = c.getGlyph('B', 16, 0, 3, -1, 2, red, true);
  Cache::GlyphItem* outBlue = c.getGlyph('B', 16, 0, 3, -1, 2, blue, true);
  ASSERT_NE(outRed, nullptr);
  ASSERT_NE(outBlue, nullptr);
  EXPECT_NE(outRed, outBlue);
  EXPECT_NE(outRed, plainRed);
  EXPECT_EQ(c.glyphMap.count('B'), 3u);
  // Bold weights split bold entries only.
  Cache::GlyphItem* b1 = c.getGlyph('B', 16, 0, 0x21, 1, 2, red, true);
  EXPECT_NE(c.getGlyph('B', 16, 0, 0x21, 2, 2, red, true), b1);
  // Weight 5 without the bold bit (0x20) still finds the entry that was made with weight -1.
  EXPECT_EQ(c.getGlyph('B', 16, 0, 1, 5, 2, red, true), plainRed);
  // The outline grows the image by the width on each side.
  EXPECT_EQ(outRed->slImageWidth, plainRed->slImageWidth + 4);
  EXPECT_EQ(outRed->slImageHeight, plainRed->slImageHeight + 4);
}

TEST_F(OutlineTextCacheOnMesa, FixedPitchFallBackKeepsTheMarkAndIsPassedOverLater) {
  Cache& c = make();
  // No fixed-pitch font yet: the main font serves, and the mark asked for stays.
  Cache::GlyphItem* marked = c.getGlyph('C', 20, 0, 0x30001, -1, 2, kBlack, true);
  ASSERT_NE(marked, nullptr);
  // 0x20000 asks for fixed pitch and 0x10000 is the mark. Here the mark survives because the
  // fixed-pitch font did not serve the glyph.
  EXPECT_EQ(marked->ulStyle, 0x30001u);
  c.setFont(nullptr, &dejavu_, nullptr, nullptr, 20, 20, 1);
  // Served by the fixed-pitch font now: the mark is cleared in the stored style.
  Cache::GlyphItem* fixed = c.createGlyphCache('C', 20, 0, 0x30001, -1, 2, kBlack);
  ASSERT_NE(fixed, nullptr);
  // The glyph was made through createGlyphCache, since a getGlyph for 0x30001 would have returned
  // the marked entry already stored. 0x30001 less the mark 0x10000 leaves 0x20001.
  EXPECT_EQ(fixed->ulStyle, 0x20001u);
  EXPECT_EQ(c.getGlyph('C', 20, 0, 0x20001, -1, 2, kBlack, false), fixed) << "the unmarked entry first";
  EXPECT_EQ(c.getGlyph('C', 20, 0, 0x30001, -1, 2, kBlack, false), fixed);
  // A request without fixed pitch passes over both.
  EXPECT_EQ(c.getGlyph('C', 20, 0, 1, -1, 2, kBlack, false), nullptr);
}

TEST_F(OutlineTextCacheOnMesa, NewRowAtTheBottomAndNewPageAtTheEnd) {
  Cache& c = make(64);
  // 10 x 12 cells: four to a row (x 2, 16, 30, 44), rows 14 apart.
  const uint32_t xs[] = {2, 16, 30, 44};
  // After the fourth cell the pen stands at 44 + 10 + 4 = 58, and 58 + 10 passes 64, so the fifth
  // cell opens a new row.
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 4; ++i) {
      Cache::GlyphItem* g = pack(static_cast<uint16_t>('a' + row * 4 + i), 10, 12);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->usTextureIndex, 0u);
      EXPECT_EQ(g->ulX, xs[i]);
      EXPECT_EQ(g->ulY, 2u + 14u * static_cast<uint32_t>(row));
    }
  }
  // 2 + 4 x 14 = 58. A fifth row would end at 58 + 12 = 70, beyond the page, which is why the next
  // glyph opens page 1.
  EXPECT_EQ(c.textureItemList[0].ulBottom, 58u);
  Cache::GlyphItem* next = pack('z', 10, 12);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->usTextureIndex, 1u);
  EXPECT_EQ(next->ulX, 2u);
  EXPECT_EQ(next->ulY, 2u);
  EXPECT_EQ(c.getTextureCount(), 2u);
  // Texels outside the cells stay empty.
  EXPECT_EQ(texel(0, 12, 2), Cache::kEmptyTexel);
  // The cell covers rows 2 to 13, so row 14 is the first one below it.
  EXPECT_EQ(texel(0, 2, 14), Cache::kEmptyTexel);
  EXPECT_EQ(texel(0, 2, 2), 0xFFFFu);
}

TEST_F(OutlineTextCacheOnMesa, AfterThirtyTwoPagesNewGlyphsFailAndCachedOnesReturn) {
  Cache& c = make(64);
  // One 50 x 50 cell fills a 64-texel page for this purpose: a second fits neither beside it nor
  // below it, so each pack opens a page.
  for (uint16_t i = 0; i < 32; ++i) ASSERT_NE(pack(static_cast<uint16_t>(0x100 + i), 50, 50), nullptr) << i;
  EXPECT_EQ(c.getTextureCount(), 32u);
  EXPECT_EQ(pack(0x200, 50, 50), nullptr);
  // The limit sits in page creation itself, not just in the packing that calls it.
  EXPECT_EQ(c.createTextureItem(), nullptr);
  EXPECT_EQ(c.getTextureCount(), 32u);
  Cache::GlyphItem* first = c.getGlyph(0x100, 10, 10, 1, 0, 0, kBlack, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->usTextureIndex, 0u);
  // 0x11F is 0x100 + 31, the glyph on the last page. The create flag makes no difference because
  // the entry exists.
  EXPECT_EQ(c.getGlyph(0x11F, 10, 10, 1, 0, 0, kBlack, true)->usTextureIndex, 31u);
  // A small glyph that fits the last page's row still goes in.
  EXPECT_NE(pack(0x201, 4, 4), nullptr);
}

TEST_F(OutlineTextCacheOnMesa, ClearLeavesOneBlankMarkedPage) {
  Cache& c = make(64);
  for (uint16_t i = 0; i < 3; ++i) ASSERT_NE(pack(static_cast<uint16_t>(0x100 + i), 50, 50), nullptr);
  // Uploading clears bUpdate, so finding it set after clear() shows that clear() marked the page
  // again.
  c.update();
  _sSerial::_sTexture* page0 = c.textureItemList[0].pTexture;
  c.clear();
  ASSERT_EQ(c.getTextureCount(), 1u);
  // The first page keeps its texture object; its contents and pen are reset in place.
  EXPECT_EQ(c.textureItemList[0].pTexture, page0);
  EXPECT_EQ(c.textureItemList[0].ulX, 2u);
  EXPECT_EQ(c.textureItemList[0].ulY, 2u);
  EXPECT_EQ(c.textureItemList[0].ulBottom, 2u);
  EXPECT_TRUE(c.textureItemList[0].bUpdate);
  EXPECT_TRUE(c.glyphMap.empty());
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 64; ++x) ASSERT_EQ(texel(0, x, y), Cache::kEmptyTexel) << x << "," << y;
  }
  // Unlike clear(), destroy() gives up the last page too.
  c.destroy();
  EXPECT_EQ(c.getTextureCount(), 0u);
}

TEST_F(OutlineTextCacheOnMesa, OutlineStampsTheGlyphOnTheDiamond) {
  struct Row {
    uint32_t width;
    // Offsets on the rim of a diamond whose radius is the outline width, four times the width: 4
    // for width 1, 12 for width 3.
    int stamps;
  };
  for (const Row& r : {Row{1, 4}, Row{3, 12}}) {
    Cache& c = make(64);
    // A single texel of coverage 5 makes each stamp ink exactly one texel, so counting inked
    // texels counts stamps.
    Cache::GlyphItem* g = pack('o', 1, 1, 3, r.width, 5);
    ASSERT_NE(g, nullptr);
    const uint32_t n = r.width;
    EXPECT_EQ(g->slImageWidth, static_cast<int32_t>(1 + 2 * n));
    // The filled area: (W + 4) squared from (x - 2, y - 2), the outline colour's high nibbles.
    int inked = 0, alphaSum = 0;
    for (uint32_t y = 0; y < 1 + 2 * n + 4; ++y) {
      for (uint32_t x = 0; x < 1 + 2 * n + 4; ++x) {
        const uint16_t t = texel(0, g->ulX - 2 + x, g->ulY - 2 + y);
        // The scan starts 2 before the cell and the glyph sits n inside it, hence n + 2.
        const bool centre = x == n + 2 && y == n + 2;
        if (!centre) {
          // Alpha is masked off because it is 5 under a stamp and 0 elsewhere, while the colour is
          // the same over the whole area.
          EXPECT_EQ(t & 0x0FFF, 0x2AFu) << x << "," << y;
        }
        if ((t >> 12) != 0) ++inked;
        alphaSum += t >> 12;
      }
    }
    EXPECT_EQ(inked, r.stamps + 1) << "width " << n;
    // Stamps do not add up on one another: width 1 gives 5 x 5 = 25, width 3 gives 5 x 13 = 65.
    EXPECT_EQ(alphaSum, 5 * (r.stamps + 1));
    // The glyph laid over: alpha 5, each colour nibble c x 10 / 15 plus 5.
    const uint16_t centre = texel(0, g->ulX + n, g->ulY + n);
    // With integer division red is 5 + 1 = 6, green 5 + 6 = 11 and blue 5 + 10 = 15, so the texel
    // is 0x56BF.
    EXPECT_EQ(centre, static_cast<uint16_t>(0x5000 | ((5 + 2 * 10 / 15) << 8) | ((5 + 10 * 10 / 15) << 4) |
                                            (5 + 15 * 10 / 15)));
    // An outlined cell leaves 4 rows below it where a plain one leaves 2. For width 1 that is 2 +
    // 3 + 4 = 9.
    EXPECT_EQ(c.textureItemList[0].ulBottom, g->ulY + 1 + 2 * n + 4);
  }
  // Indexed by source alpha x 16 + destination nibble, holding destination x (15 - alpha) / 15
  // rounded down. Alpha 5 over 7 gives 70 / 15 = 4.
  EXPECT_EQ(Cache::_invSrcAlphaTable[0 * 16 + 9], 9u);
  EXPECT_EQ(Cache::_invSrcAlphaTable[15 * 16 + 15], 0u);
  EXPECT_EQ(Cache::_invSrcAlphaTable[5 * 16 + 7], 7u * 10u / 15u);
}

TEST_F(OutlineTextCacheOnMesa, TextureRectangleHasOneTexelOfBorder) {
  Cache& c = make(64);
  Cache::GlyphItem* g = pack('r', 10, 12);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->ulX, 2u);
  ASSERT_EQ(g->ulY, 2u);
  const float t = 1.0f / 64.0f;
  EXPECT_FLOAT_EQ(g->uv.x, 1 * t);
  EXPECT_FLOAT_EQ(g->uv.y, 1 * t);
  // uv.z and uv.w are extents, not a far corner. The width is 10 + 2 = 12 texels, so the right
  // edge is 1 + 12 = 13.
  EXPECT_FLOAT_EQ(g->uv.x + g->uv.z, 13 * t) << "texels 1 to 12";
  EXPECT_FLOAT_EQ(g->uv.y + g->uv.w, 15 * t) << "texels 1 to 14";
  EXPECT_FLOAT_EQ(g->fTexel, t);
  // The pen moves by the width plus 4 (2 + 10 + 4), the bottom by the height plus 2 (2 + 12 + 2);
  // both happen to be 16.
  EXPECT_EQ(c.textureItemList[0].ulX, 16u);
  EXPECT_EQ(c.textureItemList[0].ulBottom, 16u);
}

TEST_F(OutlineTextCacheOnMesa, CellsNoPageHoldsAndMissingFontsGiveNothing) {
  Cache& c = make(64);
  // A width of 60 from x 2 would end at 62, inside the page, but the margins count as well, so it
  // is refused.
  EXPECT_EQ(pack('w', 60, 4), nullptr);
  EXPECT_EQ(pack('w', 4, 60), nullptr);
  // An outline width near 2^32 must not wrap into a small cell.
  EXPECT_EQ(pack('w', 4, 4, 3, 0x7FFFFFFFu), nullptr);
  // In 32 bits 4 + 2 x 0x7FFFFFFF wraps to 2 and 4 + 2 x 0xFFFFFFFE wraps to 0, either of which
  // would pass a size check done after the wrap.
  EXPECT_EQ(pack('w', 4, 4, 3, 0xFFFFFFFEu), nullptr);
  // A refused glyph must leave no trace: the pen has not moved, no page was opened and no entry
  // was recorded.
  EXPECT_EQ(c.textureItemList[0].ulX, 2u);
  EXPECT_EQ(c.textureItemList[0].ulY, 2u);
  EXPECT_EQ(c.getTextureCount(), 1u);
  EXPECT_TRUE(c.glyphMap.empty());

  Cache bare;
  ASSERT_TRUE(bare.create());
  // create() gives the cache a page but no font, so even the create flag cannot produce a glyph.
  EXPECT_EQ(bare.getGlyph('A', 20, 0, 1, -1, 2, kBlack, true), nullptr);
}

TEST_F(OutlineTextCacheOnMesa, UploadedPageReadsBackInTheRgba4Layout) {
  Cache& c = make(64);
  ASSERT_NE(c.getGlyph('A', 12, 0, 1, -1, 2, kBlack, true), nullptr);
  ASSERT_NE(pack('o', 3, 3, 3, 1, 9), nullptr);
  // The renderer's binding stays where it was.
  GLuint other = 0;
  glGenTextures(1, &other);
  // This texture plays the part of the renderer's; update() has to bind its own pages and then put
  // this one back.
  glBindTexture(GL_TEXTURE_2D, other);
  EXPECT_EQ(c.update(), 0);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), other);
  EXPECT_FALSE(c.textureItemList[0].bUpdate);

  const _sSerial::_sTexture* t = c.textureItemList[0].pTexture;
  ASSERT_NE(t->glTexture, 0u);
  EXPECT_EQ(t->glTarget, static_cast<unsigned>(GL_TEXTURE_2D));
  // The texture's lock buffer is the page buffer itself, so glyphs packed into the page are what
  // gets uploaded, with no copy between.
  EXPECT_EQ(t->getLockBuffer(), c.textureItemList[0].pBuffer);
  glBindTexture(GL_TEXTURE_2D, t->glTexture);
  std::vector<uint16_t> back(64 * 64, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  // BGRA with the reversed 4-4-4-4 type puts alpha in the top nibble, then red, green and blue,
  // the same order as the page buffer, so the words compare directly.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, back.data());
  size_t inked = 0;
  for (size_t i = 0; i < back.size(); ++i) {
    ASSERT_EQ(back[i], c.textureItemList[0].pBuffer[i]) << i;
    if ((back[i] >> 12) != 0) ++inked;
  }
  EXPECT_GT(inked, 20u);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &other);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OutlineTextCacheOnMesa, RasterisedGlyphLandsInItsCell) {
  Cache& c = make(256);
  Cache::GlyphItem* g = c.getGlyph('H', 24, 0, 1, -1, 2, kBlack, true);
  ASSERT_NE(g, nullptr);
  ASSERT_GT(g->slImageWidth, 4);
  ASSERT_GT(g->slImageHeight, 4);
  EXPECT_GT(g->slAdvance, g->slImageWidth);
  // 24 x 96 / 72 = 32 pixels.
  EXPECT_EQ(g->slCellHeight, 32);
  EXPECT_EQ(g->slFixedAdvance, 32);
  // The stems are full coverage somewhere; nothing lands outside the cell.
  int full = 0;
  for (int32_t j = 0; j < g->slImageHeight; ++j) {
    for (int32_t i = 0; i < g->slImageWidth; ++i) full += (texel(0, g->ulX + i, g->ulY + j) >> 12) == 15;
  }
  // More full texels than rows means more than one per row on average, as the two stems of an H
  // should give.
  EXPECT_GT(full, g->slImageHeight);
  // Runs from one row above the image to one row below it, so the corners beside the cell are
  // checked too.
  for (int32_t j = -1; j <= g->slImageHeight; ++j) {
    EXPECT_EQ(texel(0, g->ulX - 1, g->ulY + j), Cache::kEmptyTexel);
    EXPECT_EQ(texel(0, g->ulX + g->slImageWidth, g->ulY + j), Cache::kEmptyTexel);
  }
}

}  // namespace
