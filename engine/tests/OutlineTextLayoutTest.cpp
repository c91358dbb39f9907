// The outline-font text object on a real GL context (its slots' caches make GL pages): the
// attributes, measuring, the layout into commands and draw items, shadows, clipping, vertical
// text, the per-character path, the bounds of the command pool and the vertex area, and a
// line drawn through the manager and a scene manager, read back as pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/font/seam/zirn_font_scene_seam.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/GLSchemaFixture.h"
#include "engine/tests/OutlineTextSupport.h"
#include "engine/tests/ShaderTree.h"

namespace {

using Manager = _sFiTFontManager;
using Text = _sFiTFont;

// Turns a byte string into the zero-terminated 16-bit string the text object reads, one unit per
// byte.
std::vector<unsigned short> wide(const std::string& s) {
  std::vector<unsigned short> u(s.begin(), s.end());
  // Where char is signed, a byte such as 0xE9 widens to 0xFFE9; the mask brings it back to 0x00E9.
  for (auto& c : u) c &= 0xFF;
  u.push_back(0);
  return u;
}

// Sets up the shared state that a text object reaches through its slot number: the manager, its
// slots with their caches and draw lists, and the static encoding. Tests lay text out and then
// inspect the command map and the draw items; just the last test really draws.
class OutlineTextLayoutOnMesa : public schema_test::GLSchemaFixture {
protected:
  void SetUp() override {
    schema_test::GLSchemaFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    // Static, so it holds for every text object. TearDown sets it back to EUC for whatever runs
    // next.
    Text::_nEncodingID = _sFontDef::kENCODING_UTF8;
    // Three slots are made but slot 2 is left without a font on purpose; the markup test needs a
    // slot that exists and is not set up.
    m_ = Manager::create(scene_, 3);
    ASSERT_TRUE(m_->setupSlotFromFile(0, 64, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 64));
    // IPA Gothic supplies the kanji 0x6F22 for the vertical test, which DejaVu Sans lacks.
    ASSERT_TRUE(m_->setupSlotFromFile(1, 64, outline_test::kIpaGothic, nullptr, nullptr, nullptr, 64));
  }
  void TearDown() override {
    // Goes first, while the GL context that holds the pages of its caches is still there.
    Manager::destroy();
    Text::_nEncodingID = _sFontDef::kENCODING_EUC;
    _sPrimitive::terminateWorkBuffer();
    schema_test::GLSchemaFixture::TearDown();
  }
  // The commands of the last put, in key then insertion order.
  static std::vector<Text::PutCmd*> commands(Text& t) {
    // The pointers belong to the text object and its map holds one put at a time, so fetch them
    // again after each put.
    std::vector<Text::PutCmd*> v;
    for (auto& [k, c] : t.putCmdMap) v.push_back(c);
    return v;
  }
  static size_t put(Text& t, const std::string& s, int32_t maxChars, bool* done) {
    const auto u = wide(s);
    t.putByWideString(u.data(), maxChars, done);
    // The number of commands, not of characters: a space counts towards maxChars but makes no
    // command.
    return t.putCmdMap.size();
  }
  // Unlike the command map, the draw list grows from put to put until the manager's clear(), which
  // is why tests clear between measurements.
  const std::vector<Manager::DrawItem>& items(uint16_t slot = 0) { return m_->getSlot(slot)->drawList; }

  // A made-up address that is stored and compared but must not be followed. The test that draws
  // replaces the manager with one on a real scene.
  _sSceneManager* scene_ = reinterpret_cast<_sSceneManager*>(0x1000);
  Manager* m_ = nullptr;
};

TEST_F(OutlineTextLayoutOnMesa, AttributesAndClipRectangle) {
  Text t(0);
  EXPECT_EQ(t.ulStyle, 1u);
  EXPECT_EQ(t.uColor[3].ulColor, 0xFFFFFFFFu);
  EXPECT_EQ(t.uShadowColor[0].ulColor, 0xFF000000u);
  EXPECT_EQ(t.slBold, -1);
  EXPECT_EQ(t.slLinePitch, 32);
  // Height 0 stands for the width, so the height becomes 24.
  t.setAttribute(0x21, 24, 0, 1, 2, 3, 4, _sSerial::_sColor8{0xFF00FF00u});
  EXPECT_EQ(t.ulHeight, 24u);
  EXPECT_EQ(t.ulStyle, 0x21u);
  t.bVertical = true;
  t.setAttribute(0x1, 24, 30, 0, 0, -1, 2, _sSerial::_sColor8{0});
  // The new style replaces 0x21 rather than joining it, and vertical text adds the fixed-pitch bit
  // 0x20000. bVertical therefore has to be set before setAttribute.
  EXPECT_EQ(t.ulStyle, 0x20001u);
  EXPECT_EQ(t.ulHeight, 30u);

  const _sSerial::_sRect r{1, 2, 3, 4};
  t.setClipRect(&r);
  EXPECT_TRUE(t.bClip);
  t.setClipRect(nullptr);
  EXPECT_FALSE(t.bClip);
  EXPECT_EQ(t.clipRect.right, 3) << "the rectangle is kept";
}

TEST_F(OutlineTextLayoutOnMesa, MaxCharsAndDone) {
  Text t(0);
  // Writing the fields directly skips setAttribute, so the height has to be given along with the
  // width.
  t.ulWidth = t.ulHeight = 16;
  bool done = true;
  EXPECT_EQ(put(t, "abcd", 0, &done), 0u);
  // done tells whether the whole string was consumed. With room for no characters, "abcd" is still
  // waiting.
  EXPECT_FALSE(done);
  EXPECT_EQ(put(t, "", 0, &done), 0u);
  EXPECT_TRUE(done);
  EXPECT_EQ(put(t, "$P[10]$S", 0, &done), 0u);
  EXPECT_TRUE(done) << "markup that yields nothing";
  EXPECT_EQ(put(t, "abcd", 3, &done), 3u);
  // The limit was reached with d left over; in the next case the limit and the end of the string
  // coincide, and that counts as done.
  EXPECT_FALSE(done);
  EXPECT_EQ(put(t, "abc", 3, &done), 3u);
  EXPECT_TRUE(done);
  // Colour changes and breaks do not count; spaces and sprites do.
  EXPECT_EQ(put(t, "a$C[FF0000FF]\nb", 2, &done), 2u);
  EXPECT_TRUE(done);
  // a and the space use up the limit of 2, but just a makes a command, and b is left.
  EXPECT_EQ(put(t, "a b", 2, &done), 1u);
  EXPECT_FALSE(done);
  // Another made-up address; nothing is drawn here, so it serves as an identity alone.
  auto* tex = reinterpret_cast<_sSerial::_sTexture*>(0x4000);
  m_->setEmbeddedSprite("star", tex, 8, 8, {0, 0, 1, 1});
  // The sprite and a make up the two, so b is left.
  EXPECT_EQ(put(t, "$E[star]ab", 2, &done), 2u);
  EXPECT_FALSE(done);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, PenAdvancesAndSpritesTakeTheirKeys) {
  Text t(0);
  t.ulWidth = t.ulHeight = 16;
  t.fPosX = 10;
  t.fPosY = 5;
  t.slSpacing = 3;
  _sFiTFontCache* c = m_->getCache(0);
  // Made with the same key the text object will use (its default style 1, bold -1, outline width
  // 2), so these are the very entries the layout finds.
  const int32_t a = c->getGlyph('a', 16, 16, 1, -1, 2, t.uOutlineColor, true)->slAdvance;
  const int32_t space = c->getGlyph(' ', 16, 16, 1, -1, 2, t.uOutlineColor, true)->slAdvance;
  const auto u = wide("a a");
  // The return value is the pen's final x. The spacing follows every character, the last one too,
  // hence 3 x 3.
  EXPECT_EQ(t.putByWideString(u.data(), -1, nullptr), static_cast<int32_t>(10 + 3 * 3 + 2 * a + space));
  const auto cmds = commands(t);
  ASSERT_EQ(cmds.size(), 2u) << "a space makes no command";
  EXPECT_FLOAT_EQ(cmds[1]->fX, 10.0f + 3 + a + 3 + space);
  EXPECT_FLOAT_EQ(cmds[1]->fY, 5.0f);
  // Slot 0 and page 0 give key 0.
  EXPECT_EQ(cmds[0]->key, 0u);

  // Two sprites on distinct textures get distinct keys after every glyph key.
  auto* t1 = reinterpret_cast<_sSerial::_sTexture*>(0x100000000ull);
  // The two addresses differ just above bit 31, so keys cut to 32 bits would fall together and
  // merge the sprites into one item.
  auto* t2 = reinterpret_cast<_sSerial::_sTexture*>(0x200000000ull);
  m_->setEmbeddedSprite("one", t1, 8, 4, {0, 0, 1, 1});
  m_->setEmbeddedSprite("two", t2, 8, 4, {0, 0, 1, 1});
  // The sprite comes before the letter in the text, yet the letter's item is expected first,
  // because items follow key order and not reading order.
  const auto s = wide("$F[1]$E[one:2]a$E[two]");
  t.putByWideString(s.data(), -1, nullptr);
  ASSERT_EQ(t.drawCountMap.size(), 3u);
  auto it = t.drawCountMap.begin();
  EXPECT_EQ(it->first, 1u) << "the glyph key: slot 1, page 0";
  const uint64_t k1 = (++it)->first, k2 = (++it)->first;
  EXPECT_EQ(k1, Text::kSPRITE_KEY | 0x100000000ull);
  EXPECT_EQ(k2, Text::kSPRITE_KEY | 0x200000000ull) << "not cut to 32 bits";
  const auto& list = items(1);
  ASSERT_EQ(list.size(), 3u);
  // A glyph item carries no texture pointer; it names its page by number instead.
  EXPECT_EQ(list[0].pTexture, nullptr);
  EXPECT_EQ(list[1].pTexture, t1);
  EXPECT_EQ(list[2].pTexture, t2);
  // setEmbeddedSprite was given no slot, so the 1 comes from the $F[1] in the text.
  EXPECT_EQ(m_->getEmbeddedSprite("one")->usSlot, 1u);
  const auto cmds2 = commands(t);
  // Index 1 is sprite "one", since the glyph's smaller key puts it at index 0: 8 x 2 = 16.
  EXPECT_FLOAT_EQ(cmds2[1]->fWidth, 16.0f) << "sprite width times its scale";
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, TwoPagesGiveTwoItemsLowerFirst) {
  auto* small = new _sFiTFontCache;
  // Pages this small are needed because 30 points make a cell of 30 x 96 / 72 = 40 pixels, so
  // eight capitals cannot share one page.
  small->ulTextureSize = 64;
  small->fTexelSize = 1.0f / 64;
  ASSERT_TRUE(small->create());
  // Borrows the font that slot 0 has already opened.
  small->setFont(m_->getSlot(0)->pFont[0], nullptr, nullptr, nullptr, 32, 32, 1);
  m_->replaceCache(0, small);
  Text t(0);
  t.ulWidth = t.ulHeight = 30;
  put(t, "ABCDEFGH", -1, nullptr);
  uint32_t pages = 0;
  for (Text::PutCmd* c : commands(t)) pages = std::max<uint32_t>(pages, c->pGlyph->usTextureIndex + 1u);
  ASSERT_GE(pages, 2u);
  const auto& list = items();
  // One item for each distinct key, and in slot 0 the key of a glyph equals its page number.
  ASSERT_EQ(list.size(), t.drawCountMap.size());
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].ulPage, i) << "ascending pages";
    EXPECT_EQ(list[i].pTexture, nullptr);
  }
  // The items share one vertex area back to back, at six vertices per quad.
  EXPECT_EQ(list[1].pVertices, list[0].pVertices + list[0].ulCount * 6);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, ShadowedCommandsQueueTheirShadowsFirstAndStoreThemAfter) {
  Text t(0);
  t.ulWidth = t.ulHeight = 16;
  // Element 0 colours the top left corner and element 1 the top right; the differing alphas let
  // the test tell which corner a vertex took.
  t.uColor[0].ulColor = 0xFFFFFFFFu;
  t.uColor[1].ulColor = 0x80FFFFFFu;
  for (auto& c : t.uShadowColor) c.ulColor = 0x80102030u;
  // $S switches the shadow on before c and off again before e, so five glyphs carry two shadows.
  put(t, "ab$Scd$Se", -1, nullptr);
  ASSERT_EQ(t.drawCountMap.size(), 1u);
  EXPECT_EQ(t.drawCountMap.begin()->second.ulCount, 5u);
  EXPECT_EQ(t.drawCountMap.begin()->second.ulShadowCount, 2u);
  const auto& list = items();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].ulCount, 2u) << "shadows first";
  EXPECT_EQ(list[1].ulCount, 5u);
  // Draw order and storage order are opposite: the shadow item is queued first but its vertices
  // lie after all five glyph quads.
  EXPECT_EQ(list[0].pVertices, list[1].pVertices + 5 * 6) << "stored after the glyphs";
  // The shadow of c: c's quad moved by (2, 2), alpha scaled by the shadow's.
  const _sSerial::_sVertexPCT* glyphC = list[1].pVertices + 2 * 6;
  // c is the third glyph but the first shadow, hence offset 2 x 6 in one list and 0 in the other.
  const _sSerial::_sVertexPCT* shadowC = list[0].pVertices;
  EXPECT_FLOAT_EQ(shadowC[1].position.x, glyphC[1].position.x + 2.0f);
  EXPECT_FLOAT_EQ(shadowC[1].position.y, glyphC[1].position.y + 2.0f);
  EXPECT_FLOAT_EQ(shadowC[1].position.z, glyphC[1].position.z + 0.01f);
  EXPECT_EQ(shadowC[1].color, 0x80102030u) << "top left: 255 x 128 / 255";
  // 128 x 128 / 255 is 64.25, cut to 64, which is 0x40.
  EXPECT_EQ(shadowC[0].color, 0x40102030u) << "top right: 128 x 128 / 255";
  // The glyph record keeps its own style: the next unshadowed put finds the same entry.
  EXPECT_EQ(commands(t)[2]->pGlyph->ulStyle, 1u);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, QuadSitsTwoPixelsBeforeTheBearing) {
  Text t(0);
  t.ulWidth = t.ulHeight = 20;
  t.fPosX = 7;
  t.fPosY = 9;
  put(t, "H", -1, nullptr);
  const Text::PutCmd* c = commands(t).at(0);
  const _sFiTFontCache::GlyphItem* g = c->pGlyph;
  const _sSerial::_sVertexPCT* v = items().at(0).pVertices;
  // Corner order: top right, top left, bottom left, bottom right, top right, bottom left.
  EXPECT_FLOAT_EQ(v[1].position.x, 7.0f + g->slOffsetX - 2);
  EXPECT_FLOAT_EQ(v[1].position.y, 9.0f + g->slOffsetY - 2);
  // Two more than the image, matching the texture rectangle with its texel of border on each side,
  // so texels and pixels map one to one.
  EXPECT_FLOAT_EQ(v[0].position.x - v[1].position.x, g->slImageWidth + 2.0f);
  EXPECT_FLOAT_EQ(v[2].position.y - v[1].position.y, g->slImageHeight + 2.0f);
  EXPECT_FLOAT_EQ(v[1].uv0.x, g->uv.x);
  // uv.z is a width, so the right edge is x + z.
  EXPECT_FLOAT_EQ(v[3].uv0.x, g->uv.x + g->uv.z);
  EXPECT_FLOAT_EQ(v[3].uv0.y, g->uv.y + g->uv.w);
  // Vertices 4 and 5 repeat 0 and 2, closing the second triangle of the quad.
  EXPECT_EQ(v[4].position.x, v[0].position.x);
  EXPECT_EQ(v[5].position.y, v[2].position.y);
  m_->clear();

  // The camera form: y up.
  m_->setTransformMatrixMode(true);
  put(t, "H", -1, nullptr);
  const _sSerial::_sVertexPCT* w = items().at(0).pVertices;
  EXPECT_FLOAT_EQ(w[1].position.y, -(9.0f + g->slOffsetY - 2));
  // With y up, the bottom edge lies at a smaller y than the top, so the height is subtracted.
  EXPECT_FLOAT_EQ(w[2].position.y, -(9.0f + g->slOffsetY - 2) - (g->slImageHeight + 2.0f));
  // The mode belongs to the manager, not to the text object, so it is put back before anything
  // else is laid out.
  m_->setTransformMatrixMode(false);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, ClippingCutsTheLeftAndBlanksQuadsOutside) {
  Text t(0);
  t.ulWidth = t.ulHeight = 20;
  put(t, "H", -1, nullptr);
  // Put once without clipping just to learn the bearing. The entry stays valid past m_->clear(),
  // which drops draw items and leaves the glyph cache alone.
  const _sFiTFontCache::GlyphItem* g = commands(t).at(0)->pGlyph;
  // The unclipped left edge of the quad with the pen at x 0.
  const int32_t x0 = g->slOffsetX - 2;
  m_->clear();
  const _sSerial::_sRect r{x0 + 3, -100, 1000, 1000};
  t.setClipRect(&r);
  put(t, "H", -1, nullptr);
  const Text::PutCmd* c = commands(t).at(0);
  EXPECT_FLOAT_EQ(c->fCutLeft, 3.0f);
  EXPECT_FLOAT_EQ(c->fCutRight, 0.0f);
  const _sSerial::_sVertexPCT* v = items().at(0).pVertices;
  EXPECT_FLOAT_EQ(v[1].position.x, static_cast<float>(x0 + 3));
  // Three pixels cut from the quad take three texels off the texture rectangle, so the visible
  // part is neither stretched nor shifted.
  EXPECT_FLOAT_EQ(v[1].uv0.x, g->uv.x + 3 * g->fTexel);
  EXPECT_FLOAT_EQ(v[0].uv0.x, g->uv.x + g->uv.z) << "the right edge stays";
  m_->clear();

  // Wholly outside: full size, texture rectangle all zero.
  const _sSerial::_sRect away{500, 500, 600, 600};
  t.setClipRect(&away);
  put(t, "H", -1, nullptr);
  const _sSerial::_sVertexPCT* w = items().at(0).pVertices;
  EXPECT_FLOAT_EQ(w[0].position.x - w[1].position.x, g->slImageWidth + 2.0f);
  // A zero rectangle samples the page's corner, which lies in the margin before the first cell at
  // 2 and is therefore empty. The quad stays in the list, so the counts still hold, but it shows
  // nothing.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(w[i].uv0.x, 0.0f);
    EXPECT_EQ(w[i].uv0.y, 0.0f);
  }
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, VerticalTextCentresLatinAndBreaksToTheLeft) {
  Text t(1);
  // Set ahead of setAttribute so that the style gets its fixed-pitch bit.
  t.bVertical = true;
  t.setAttribute(1, 24, 24, 0, 0, -1, 2, _sSerial::_sColor8{0xFF000000u});
  t.fPosX = 100;
  t.fPosY = 10;
  const std::vector<unsigned short> s = {'A', 0x6F22, '\n', 'A', 0};
  t.putByWideString(s.data(), -1, nullptr);
  const auto cmds = commands(t);
  // The line break moves the pen and makes no command.
  ASSERT_EQ(cmds.size(), 3u);
  const _sFiTFontCache::GlyphItem* a = cmds[0]->pGlyph;
  const _sFiTFontCache::GlyphItem* k = cmds[1]->pGlyph;
  EXPECT_FLOAT_EQ(cmds[1]->fY, 10.0f + a->slFixedAdvance) << "down by the vertical advance";
  EXPECT_FLOAT_EQ(cmds[2]->fX, 100.0f - 32) << "the next column a line pitch to the left";
  EXPECT_FLOAT_EQ(cmds[2]->fY, 10.0f);
  const _sSerial::_sVertexPCT* v = items(1).at(0).pVertices;
  // For a Latin letter half the spare cell width replaces the bearing: a 32-pixel cell with an
  // image 19 wide gives 13 >> 1 = 6. The 2 is the usual quad margin.
  EXPECT_FLOAT_EQ(v[1].position.x, 100.0f + ((a->slCellWidth - a->slImageWidth) >> 1) - 2);
  EXPECT_FLOAT_EQ(v[1].position.y, 10.0f + ((a->slCellHeight - a->slImageHeight) >> 1) - 2);
  const _sSerial::_sVertexPCT* kv = v + 6;
  // The kanji, second in the same item, keeps its own bearing and is not centred.
  EXPECT_FLOAT_EQ(kv[1].position.x, 100.0f + k->slOffsetX - 2);
  Text::GlyphInfo info;
  ASSERT_TRUE(t.getGlyphInfoByUCS2('A', info));
  // The information call has to report the centred position too, or a caller placing glyphs by it
  // would disagree with the layout.
  EXPECT_EQ(info.slBearingX, (a->slCellWidth - a->slImageWidth) >> 1);
  EXPECT_EQ(info.slAdvance, a->slFixedAdvance);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, Measuring) {
  Text t(0);
  t.ulWidth = t.ulHeight = 20;
  // Starting from -1 shows that an empty string really writes zeros and does not leave the outputs
  // alone.
  int32_t w = -1, h = -1, top = -1, left = -1;
  const auto empty = wide("");
  EXPECT_TRUE(t.getBoundingInfoByWideString(empty.data(), w, h, top, left));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(left, 0);

  const _sFiTFontCache::GlyphItem* g = m_->getCache(0)->getGlyph('H', 20, 20, 1, -1, 2, t.uOutlineColor, true);
  // The next checks mean something just when the bearings are positive: the box then starts at the
  // pen, not at the ink.
  ASSERT_GT(g->slOffsetX, 0);
  ASSERT_GT(g->slOffsetY, 0);
  const auto one = wide("H");
  t.getBoundingInfoByWideString(one.data(), w, h, top, left);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(left, 0);
  // Because the box begins at the pen, the bearing counts as part of the width.
  EXPECT_EQ(w, g->slOffsetX + g->slImageWidth);
  EXPECT_EQ(h, g->slOffsetY + g->slImageHeight);

  const _sFiTFontCache::GlyphItem* sp = m_->getCache(0)->getGlyph(' ', 20, 20, 1, -1, 2, t.uOutlineColor, true);
  const auto space = wide(" ");
  t.getBoundingInfoByWideString(space.data(), w, h, top, left);
  // A blank glyph has no image to measure, so its advances stand in for width and height.
  EXPECT_EQ(w, sp->slAdvance);
  EXPECT_EQ(h, sp->slFixedAdvance);

  // Table variables measure as if absent, even with a table.
  const _sFontDef::Variant table[] = {_sFontDef::Variant::ofSigned(12345)};
  // The text object is pointed at this local array, so the array has to outlive the measuring
  // calls.
  t.pVariantTable = table;
  t.ulVariantCount = 1;
  int32_t w2, h2, t2, l2;
  const auto ab = wide("HH");
  const auto withVar = wide("H$[0]H");
  t.getBoundingInfoByWideString(ab.data(), w, h, top, left);
  t.getBoundingInfoByWideString(withVar.data(), w2, h2, t2, l2);
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, h);

  // A line break: the pen goes back to the line start, the box grows down by the pitch.
  const auto twoLines = wide("HH\nHH");
  t.getBoundingInfoByWideString(twoLines.data(), w2, h2, t2, l2);
  // Both lines are "HH", so the width is that of one line; a pen that did not return to the start
  // would double it.
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, 32 + h);

  // Vertical columns grow to the left.
  t.bVertical = true;
  t.getBoundingInfoByWideString(twoLines.data(), w2, h2, t2, l2);
  // The second column starts one pitch left of the origin: 0 - 32.
  EXPECT_EQ(l2, -32);

  // Byte strings: 1023 UTF-8 characters are measured whole.
  t.bVertical = false;
  std::string longText(1023, 'i');
  const auto longWide = wide(longText);
  t.getBoundingInfoByWideString(longWide.data(), w, h, top, left);
  Text::_nEncodingID = _sFontDef::kENCODING_UTF8;
  t.getBoundingInfoByString(longText.c_str(), w2, h2, t2, l2);
  // The byte string has to be converted to 16-bit units on the way, and equal widths show that
  // nothing was cut off in the conversion.
  EXPECT_EQ(w2, w);
  // Guards the comparison above, which two equally shortened strings would also pass.
  EXPECT_GT(w, 1000);
}

TEST_F(OutlineTextLayoutOnMesa, CachingStringsAndUnknownEncodings) {
  Text t(0);
  t.ulWidth = t.ulHeight = 18;
  _sFiTFontCache* c = m_->getCache(0);
  // With an encoding the object does not know, the call reports success and caches nothing.
  Text::_nEncodingID = static_cast<_sFontDef::EncodingID>(3);
  EXPECT_TRUE(t.cacheByString("xyz", 3));
  EXPECT_EQ(c->glyphMap.count('x'), 0u);
  Text::_nEncodingID = _sFontDef::kENCODING_SJIS;
  // The 8 is a length in bytes that includes the markup. $P[10] changes the size for what follows,
  // so x is cached at 18 and y at 10.
  EXPECT_TRUE(t.cacheByString("x$P[10]y", 8));
  EXPECT_NE(c->getGlyph('x', 18, 18, 1, -1, 2, t.uOutlineColor, false), nullptr);
  EXPECT_NE(c->getGlyph('y', 10, 10, 1, -1, 2, t.uOutlineColor, false), nullptr);
  EXPECT_TRUE(t.cacheByUCS2('q'));
  EXPECT_FALSE(t.cacheByUCS2(0x6F22)) << "DejaVu Sans has no kanji";
  const std::vector<unsigned short> kanji = {'a', 0x6F22, 'b', 0};
  // The result is false although a went in: one missing glyph fails the call and ends it.
  EXPECT_FALSE(t.cacheByWideString(kanji.data(), 3));
  EXPECT_EQ(c->glyphMap.count('b'), 0u) << "stops at the first failure";
  Text::TextureInfo ti;
  ASSERT_TRUE(t.getGlyphTextureInfo('q', ti));
  EXPECT_EQ(ti.pTextureItem, &c->textureItemList[0]);
  EXPECT_EQ(ti.slRight - ti.slLeft, ti.glyph.slBitmapWidth);
  Text::GlyphInfo gi{};
  // A marker value, to show that a failed query leaves the caller's structure alone.
  gi.usCode = 77;
  EXPECT_FALSE(t.getGlyphInfoByUCS2(0x6F22, gi));
  EXPECT_EQ(gi.usCode, 77u) << "untouched";
  t.clearCache();
  // clearCache() empties the cache of the whole slot, so glyph pointers taken from it earlier must
  // not be used after this.
  EXPECT_TRUE(c->glyphMap.empty());
}

TEST_F(OutlineTextLayoutOnMesa, SlotsFromTheMarkupAreChecked) {
  Text t(0);
  t.ulWidth = t.ulHeight = 16;
  bool done = false;
  // Characters after a bad slot number are consumed without a command. A bare $F returns to the
  // object's own slot 0, so d is the one that appears.
  EXPECT_EQ(put(t, "$F[2]a$F[7]b$F[65535]c$Fd", -1, &done), 1u) << "slot 2 is not set up; 7 and 65535 do not exist";
  EXPECT_TRUE(done);
  EXPECT_EQ(items(0).size(), 1u);
  m_->setEmbeddedSprite("s", reinterpret_cast<_sSerial::_sTexture*>(0x10), 4, 4, {0, 0, 1, 1});
  // A sprite is dropped in a bad slot as well, even though it needs no font.
  EXPECT_EQ(put(t, "$F[9]$E[s]", -1, &done), 0u);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, PoolAndVertexAreaBoundsAreKept) {
  Text t(0);
  t.ulWidth = t.ulHeight = 8;
  // 1100 letters: the pool of 1024 commands ends the put.
  std::vector<unsigned short> many(1100, 'l');
  many.push_back(0);
  bool done = true;
  // No limit on characters is given (-1), so it is the pool that stops the put after 1024 of the
  // 1100 letters, and done reports the rest as left.
  t.putByWideString(many.data(), -1, &done);
  EXPECT_FALSE(done);
  EXPECT_EQ(t.putCmdMap.size(), 1024u);
  // 1024 quads do not fit the 128 of slot 0: the key is dropped, nothing is written.
  EXPECT_TRUE(items().empty());
  // A key goes in whole or not at all; the room is unchanged, so no partial run of quads was
  // stored.
  EXPECT_EQ(m_->getFreeGlyphs(0), 128u);

  // Keys that fit go in, in order, until the room is used up.
  std::vector<unsigned short> some(100, 'l');
  some.push_back(0);
  t.putByWideString(some.data(), -1, &done);
  EXPECT_TRUE(done);
  // 128 - 100 = 28.
  EXPECT_EQ(m_->getFreeGlyphs(0), 28u);
  t.putByWideString(some.data(), -1, &done);
  // Room used by one put stays taken for the next, and 100 quads against 28 are dropped as a
  // whole.
  EXPECT_EQ(m_->getFreeGlyphs(0), 28u) << "a second put of 100 no longer fits";
  EXPECT_EQ(items().size(), 1u);
  m_->clear();
}

TEST_F(OutlineTextLayoutOnMesa, PerCharacterPath) {
  Text t(0);
  t.ulWidth = t.ulHeight = 20;
  t.fPosX = 5;
  t.fPosY = 6;
  Text::GlyphInfo info;
  const int32_t adv = t.putByUCS2('H', &info);
  EXPECT_GT(adv, 0);
  EXPECT_EQ(info.usCode, 'H');
  EXPECT_EQ(info.slAdvance, adv);
  // This path queues its item at once, with one quad, and does not gather commands by key.
  ASSERT_EQ(items().size(), 1u);
  EXPECT_EQ(items()[0].ulCount, 1u);
  EXPECT_EQ(items()[0].pSceneManager, scene_) << "the manager's default";
  EXPECT_FLOAT_EQ(items()[0].pVertices[1].position.x, 5.0f + info.slBearingX - 2);
  // A marker again: the space still returns its advance, so the pen can move, but the structure is
  // not filled.
  Text::GlyphInfo blank;
  blank.usCode = 9;
  EXPECT_GT(t.putByUCS2(' ', &blank), 0);
  EXPECT_EQ(blank.usCode, 9u) << "a blank glyph fills nothing";
  EXPECT_EQ(items().size(), 1u);
  t.ulStyle |= Text::kSTYLE_SHADOW;
  t.putByUCS2('H', nullptr);
  // One item from before plus two now, since the shadow becomes an item of its own, placed ahead
  // of its glyph.
  ASSERT_EQ(items().size(), 3u);
  const _sSerial::_sVertexPCT* shadow = items()[1].pVertices;
  const _sSerial::_sVertexPCT* glyph = items()[2].pVertices;
  EXPECT_FLOAT_EQ(shadow[1].position.x, glyph[1].position.x + 2.0f);
  m_->clear();
}

// A line of two full blocks, the second with a drop shadow, drawn through the manager on the
// 2D scene manager: ink in the text's colour (the colour word 0xFFFF0000: red), shadow and the
// clear colour where the layout put them.
TEST_F(OutlineTextLayoutOnMesa, ShadowedWordReadsBackOnMesa) {
  // The shader tree has to be chosen before initializeShader(), which loads from it.
  ASSERT_FALSE(shader_test::useTestShaderTree().empty());
  _sScene::initializeShader();
  ASSERT_NE(_sScene::pShaderManager, nullptr);
  _sSceneManager scene;
  scene.initialize(3);
  scene.setBackgroundColor(_sSerial::_sColor8::fromARGB(0xFF, 0x20, 0x40, 0x60));
  // The manager from SetUp holds the made-up scene address, and drawing would follow it, so a new
  // one is made on the real scene.
  Manager::destroy();
  m_ = Manager::create(&scene, 1);
  ASSERT_TRUE(m_->setupSlotFromFile(0, 16, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 16));
  Text t(0);
  // 9 x 96 / 72 = 12 pixels, small enough for both blocks and their surroundings to fit the
  // 64-pixel target.
  t.ulWidth = t.ulHeight = 9;
  t.fPosX = 4;
  t.fPosY = 4;
  // All four corners get the same colour, so any point inside a block must read pure red.
  for (_sSerial::_sColor8& c : t.uColor) c = _sSerial::_sColor8{0xFFFF0000u};
  // Full blocks leave no holes in the ink, so a sample at the centre cannot miss. The space keeps
  // the second block's shadow test away from the first block.
  const std::vector<unsigned short> s = {0x2588, ' ', '$', 'S', 0x2588, 0};
  t.putByWideString(s.data(), -1, nullptr);
  const auto cmds = commands(t);
  ASSERT_EQ(cmds.size(), 2u);
  const _sFiTFontCache::GlyphItem* g = cmds[0]->pGlyph;
  ASSERT_GT(g->slImageWidth, 6);
  // Uploads the cache pages; the draw below samples the GL textures, not the buffers in memory.
  ASSERT_TRUE(m_->update(nullptr));

  scene.beginPacketList();
  // Queues into the packet list opened just before; the pixels exist once execute() has run.
  m_->draw();
  _sScene::execute();
  const auto pixel = [](float x, float yFromTop) {
    unsigned char p[4] = {};
    // GL counts rows from the bottom and the target is 64 high, so y 60 from the top is row 3.
    glReadPixels(static_cast<int>(x), 63 - static_cast<int>(yFromTop), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  // The image lands one pixel up and left of its bearing.
  for (int i = 0; i < 2; ++i) {
    const float x = cmds[i]->fX + g->slOffsetX - 1, y = cmds[i]->fY + g->slOffsetY - 1;
    const float w = static_cast<float>(g->slImageWidth), h = static_cast<float>(g->slImageHeight);
    EXPECT_EQ(pixel(x + w / 2, y + h / 2), 0xFF0000u) << "red ink inside block " << i;
    // Half a pixel past the edge falls in the first row below the ink, which a shadow shifted by 2
    // covers and the ink does not.
    const uint32_t below = pixel(x + w / 2, y + h + 0.5f);
    const uint32_t right = pixel(x + w + 0.5f, y + h / 2);
    if (i == 0) {
      EXPECT_EQ(below, 0x204060u) << "no shadow under the first block";
      EXPECT_EQ(right, 0x204060u);
    } else {
      // The default shadow colour is opaque black, so nothing of the background shows through.
      EXPECT_EQ(below, 0x000000u) << "the shadow, 2 down";
      EXPECT_EQ(right, 0x000000u) << "and 2 right";
    }
  }
  EXPECT_EQ(pixel(60, 60), 0x204060u) << "the clear colour elsewhere";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The manager points at this local scene, so it goes before the scene ends. TearDown calls
  // destroy() once more, with no manager left by then.
  Manager::destroy();
  scene.terminate();
  _sScene::terminateShader();
}

}  // namespace
