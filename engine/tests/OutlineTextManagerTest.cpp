// The outline-font manager on a real GL context (its slots' caches make GL pages): the
// instance, slot set-up and its failures, the queues and what draw hands the scene managers,
// the vertex area's bound, and the gaiji and sprite tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/font/seam/zirn_font_scene_seam.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/tests/GLSchemaFixture.h"
#include "engine/tests/OutlineTextSupport.h"
#include "fontscaler/tests/FontBuilder.h"
#include "text/fit/Font.h"

namespace {

using Manager = _sFiTFontManager;

// What draw queued, one row per primitive.
struct Queued {
  _sSceneManager* manager;
  _sSerial::_sTexture* texture;
  uint32_t matrixMode;
  bool blend;
  uint16_t sortGroup;
  uint32_t vertices;
  // The x of the first vertex. The queue helper numbers quads from 1, so this shows which quad a
  // primitive starts at.
  float firstX;
};
std::vector<Queued> g_queued;

// Copies the fields out instead of keeping p, so the rows can be checked after draw has returned
// whatever becomes of the primitive. The memcpy relies on x being the first float of a vertex; a
// primitive without a vertex list is recorded with x = 0.
void record(_sSceneManager* manager, _sPrimitive* p) {
  float x = 0;
  if (p->getVertexList() != nullptr) std::memcpy(&x, p->getVertexList(), sizeof x);
  g_queued.push_back({manager, p->attribute.pTexture, p->attribute.ulMatrixMode, p->attribute.bEnableAlphaBlend,
                      p->attribute.usSortGroup, p->getVertexNumber(), x});
}
// Has static lifetime because sFontSceneSeam_set is handed its address, which has to stay valid
// from SetUp to TearDown.
const _sFontSceneSeam kRecording = {&record};

class OutlineTextManagerOnMesa : public schema_test::GLSchemaFixture {
protected:
  // The base fixture comes first because the manager's caches need its GL context. If it fails or
  // skips, nothing else is set up and installed_ stays false, which TearDown depends on.
  void SetUp() override {
    schema_test::GLSchemaFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    // The previous seam is kept so that TearDown can put it back; otherwise later tests in the
    // same process would go on recording into g_queued.
    old_ = sFontSceneSeam_set(&kRecording);
    installed_ = true;
    g_queued.clear();
  }
  // GoogleTest calls this even when SetUp failed or skipped, so each step has to cope with a
  // set-up that stopped early. The manager goes first, while the GL context that its cache pages
  // belong to still exists, and the base fixture goes last.
  void TearDown() override {
    Manager::destroy();
    // Without the flag, a skipped SetUp would replace the current seam with the null in old_.
    if (installed_) sFontSceneSeam_set(old_);
    _sPrimitive::terminateWorkBuffer();
    schema_test::GLSchemaFixture::TearDown();
  }
  // n quads on slot at x = 1, 2, ...
  static Manager::DrawItem queue(Manager& m, uint16_t slot, uint32_t n, uint32_t page = 0,
                                 _sSerial::_sTexture* texture = nullptr, uint16_t group = 0) {
    // The order matters: the item's count must be filled in before getVertices, which hands out
    // the place to write to, and the vertices are written before addToDraw queues the item.
    Manager::DrawItem item;
    item.ulCount = n;
    item.ulPage = page;
    item.pTexture = texture;
    item.usSortGroup = group;
    item.pVertices = m.getVertices(slot, item);
    // Six vertices make a quad, and the integer division gives all six the same x: i = 0 to 5
    // yields 1, i = 6 to 11 yields 2. If no vertices are handed out the loop does nothing.
    for (uint32_t i = 0; i < n * 6 && item.pVertices != nullptr; ++i) item.pVertices[i] = {{float(i / 6 + 1), 0, 0}, 0, {0, 0}};
    m.addToDraw(slot, item);
    return item;
  }
  const _sFontSceneSeam* old_ = nullptr;
  bool installed_ = false;
  // A made-up address that serves only as an identity to compare; the recording seam stores it
  // without looking behind it.
  _sSceneManager* scene_ = reinterpret_cast<_sSceneManager*>(0x1000);
};

TEST_F(OutlineTextManagerOnMesa, InstanceIsMadeOnce) {
  Manager* m = Manager::create(scene_, 2);
  EXPECT_EQ(Manager::_pInstance, m);
  // A second create returns the existing instance and ignores its arguments: the slot count stays
  // 2, not 7, and the scene manager is not replaced by null.
  EXPECT_EQ(Manager::create(nullptr, 7), m);
  EXPECT_EQ(m->getSlotCount(), 2u);
  EXPECT_EQ(m->getDefaultSceneManager(), scene_);
  Manager::destroy();
  EXPECT_EQ(Manager::_pInstance, nullptr);
  // Destroying with no instance left must do nothing; TearDown relies on this too.
  Manager::destroy();
}

TEST_F(OutlineTextManagerOnMesa, SlotSetUpAndItsFailures) {
  Manager* m = Manager::create(scene_, 3);
  EXPECT_FALSE(m->setupSlotFromFile(0, 16, "/nonexistent/font.ttf", nullptr, nullptr, nullptr, 16));
  EXPECT_FALSE(m->isSlotSetup(0));
  EXPECT_EQ(m->getCacheTextureCount(0), 0u);
  // A bad fall-back font stays null; the slot is set up with the rest.
  ASSERT_TRUE(m->setupSlotFromFile(0, 16, outline_test::kDejaVuSans, "/nonexistent/x.ttf", nullptr, nullptr, 16));
  EXPECT_TRUE(m->isSlotSetup(0));
  EXPECT_NE(m->getSlot(0)->pFont[0], nullptr);
  EXPECT_EQ(m->getSlot(0)->pFont[1], nullptr);
  EXPECT_EQ(m->getCacheTextureCount(0), 1u);
  // The room is twice the 16 passed at set-up; the later set-up with 8 gives 16.
  EXPECT_EQ(m->getFreeGlyphs(0), 32u);
  // Puts a glyph into the cache, so that the empty map after the next set-up proves the cache was
  // replaced.
  ASSERT_NE(m->getCache(0)->getGlyph('A', 20, 0, 1, -1, 2, {0}, true), nullptr);
  // Set up again: the old fonts and cache are released first.
  ASSERT_TRUE(m->setupSlotFromFile(0, 8, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 8));
  EXPECT_TRUE(m->getCache(0)->glyphMap.empty());
  EXPECT_EQ(m->getFreeGlyphs(0), 16u);

  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(outline_test::kDejaVuSans, "rb");
  ASSERT_NE(f, nullptr);
  // An int, not a char, so that a 0xFF byte in the font can be told from EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  const uint8_t junk[16] = {1, 2, 3};
  // The same junk is fatal as the first font but tolerated as a fall-back in the next set-up,
  // matching the file-based behaviour above.
  EXPECT_FALSE(m->setupSlotFromMemory(1, 4, junk, sizeof junk, nullptr, 0, nullptr, 0, nullptr, 0, 4));
  EXPECT_FALSE(m->isSlotSetup(1));
  EXPECT_TRUE(m->setupSlotFromMemory(1, 4, bytes.data(), static_cast<uint32_t>(bytes.size()), junk, sizeof junk,
                                     nullptr, 0, nullptr, 0, 4));
  EXPECT_TRUE(m->isSlotSetup(1));
  EXPECT_NE(m->getCache(1)->getGlyph('Q', 12, 0, 1, -1, 2, {0}, true), nullptr);
  m->resetSlot(1);
  EXPECT_FALSE(m->isSlotSetup(1));
  m->resetSlot(2);  // not set up: left alone
  // Counts the manager's slots, not the ones in use: only slot 0 is set up here, yet the result is
  // 3.
  EXPECT_EQ(m->clearCacheAll(), 3u);
  // Starts at 9 so that the 0 read back must have been written by update.
  uint32_t status = 9;
  EXPECT_TRUE(m->update(&status));
  EXPECT_EQ(status, 0u);
  EXPECT_TRUE(m->update(nullptr));
}

TEST_F(OutlineTextManagerOnMesa, FiTAndFiT1KFontsFromMemory) {
  Manager* m = Manager::create(scene_, 1);
  // Unicode-coded test fonts: a square A, curves B, a holed D and a stemmed H; no C.
  const std::vector<uint8_t> fit1k = fonttest::buildFont(fonttest::sampleFiT1K(1));
  const std::vector<uint8_t> fit = fonttest::buildFont(fonttest::sampleFiT(1));
  ASSERT_TRUE(m->setupSlotFromMemory(0, 8, fit1k.data(), static_cast<uint32_t>(fit1k.size()), fit.data(),
                                     static_cast<uint32_t>(fit.size()), nullptr, 0, nullptr, 0, 8));
  EXPECT_EQ(m->getSlot(0)->pFont[0]->getFontType(), dastel::fit::Font::kTypeFiT1K);
  EXPECT_EQ(m->getSlot(0)->pFont[1]->getFontType(), dastel::fit::Font::kTypeFiT);
  _sFiTFontCache* c = m->getCache(0);
  const _sSerial::_sColor8 k{0xFF000000u};
  _sFiTFontCache::GlyphItem* a = c->getGlyph('A', 24, 0, 1, -1, 2, k, true);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->slImageWidth, 4);
  EXPECT_GT(a->slImageHeight, 4);
  // The square is solid: its middle texel is full coverage.
  const _sFiTFontCache::TextureItem& page = c->textureItemList[a->usTextureIndex];
  // The glyph's place in the page plus half its size gives the middle texel; the page is then
  // indexed row by row, ulTextureSize texels to a row.
  const uint32_t mx = a->ulX + static_cast<uint32_t>(a->slImageWidth) / 2;
  const uint32_t my = a->ulY + static_cast<uint32_t>(a->slImageHeight) / 2;
  // Shifting by 12 drops the lower bits and leaves the coverage, for which 15 is the full four-bit
  // value.
  EXPECT_EQ(page.pBuffer[my * c->ulTextureSize + mx] >> 12, 15);
  // Neither font has a C, so the search through the fall-backs ends in null instead of a blank
  // glyph.
  EXPECT_EQ(c->getGlyph('C', 24, 0, 1, -1, 2, k, true), nullptr);
  // Fixed pitch from the FiT font: the fall-back mark is cleared.
  _sFiTFontCache::GlyphItem* b = c->getGlyph('B', 24, 0, 0x30001, -1, 2, k, true);
  ASSERT_NE(b, nullptr);
  // 0x30001 loses only the bit 0x10000; 0x20000 and the lowest bit are kept.
  EXPECT_EQ(b->ulStyle, 0x20001u);
}

TEST_F(OutlineTextManagerOnMesa, DrawTurnsEveryItemIntoOnePrimitive) {
  Manager* m = Manager::create(scene_, 2);
  // Slot 0 is deliberately left without fonts, so the draws below also have to pass over a slot
  // that is not set up.
  ASSERT_TRUE(m->setupSlotFromFile(1, 8, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 8));
  m->draw();
  EXPECT_TRUE(g_queued.empty()) << "nothing queued, nothing drawn";

  auto* own = reinterpret_cast<_sSerial::_sTexture*>(0x2000);
  queue(*m, 1, 2, 0, nullptr, 7);
  queue(*m, 1, 3, 5, own, 9);
  // Of the room for 16 quads, 2 and 3 are taken, which leaves 11. Draw gives them all back, as the
  // check for 16 shows.
  EXPECT_EQ(m->getFreeGlyphs(1), 11u);
  m->draw();
  ASSERT_EQ(g_queued.size(), 2u);
  EXPECT_EQ(g_queued[0].texture, m->getCache(1)->textureItemList[0].pTexture) << "the item's page";
  EXPECT_EQ(g_queued[0].vertices, 12u);
  EXPECT_EQ(g_queued[0].sortGroup, 7u);
  EXPECT_EQ(g_queued[0].manager, scene_);
  EXPECT_EQ(g_queued[0].matrixMode, 1u);
  EXPECT_TRUE(g_queued[0].blend);
  EXPECT_EQ(g_queued[1].texture, own) << "the item's own texture, its page ignored";
  EXPECT_EQ(g_queued[1].vertices, 18u);
  // Numbering restarts at 1 for each queued item, so a primitive starting one quad too late would
  // read 2 here.
  EXPECT_EQ(g_queued[1].firstX, 1.0f) << "the second item's vertices follow the first's";
  EXPECT_EQ(m->getFreeGlyphs(1), 16u);

  g_queued.clear();
  m->draw();
  EXPECT_TRUE(g_queued.empty()) << "a second draw adds nothing";

  // The flag is inverted on its way into the primitive: true gives matrix mode 0, and false, which
  // matches the initial state, gives 1.
  m->setTransformMatrixMode(true);
  queue(*m, 1, 1);
  m->draw();
  m->setTransformMatrixMode(false);
  queue(*m, 1, 1);
  m->draw();
  ASSERT_EQ(g_queued.size(), 2u);
  EXPECT_EQ(g_queued[0].matrixMode, 0u);
  EXPECT_EQ(g_queued[1].matrixMode, 1u);

  g_queued.clear();
  queue(*m, 1, 1);
  const size_t glyphs = m->getCache(1)->glyphMap.size();
  m->clear();
  m->draw();
  EXPECT_TRUE(g_queued.empty()) << "clear empties the queue";
  EXPECT_TRUE(m->isSlotSetup(1));
  EXPECT_EQ(m->getCache(1)->glyphMap.size(), glyphs);
}

TEST_F(OutlineTextManagerOnMesa, VertexAreaIsNeverOverrun) {
  Manager* m = Manager::create(scene_, 1);
  ASSERT_TRUE(m->setupSlotFromFile(0, 2, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 2));
  queue(*m, 0, 3);
  // A set-up with 2 gives room for 4 quads; 3 are now taken.
  EXPECT_EQ(m->getFreeGlyphs(0), 1u);
  Manager::DrawItem big;
  big.ulCount = 2;
  big.pVertices = m->getVertices(0, big);
  m->addToDraw(0, big);  // refused: one quad of room left
  // A refused item must not use up room; the single quad queued next still has to fit exactly.
  EXPECT_EQ(m->getFreeGlyphs(0), 1u);
  queue(*m, 0, 1);
  EXPECT_EQ(m->getFreeGlyphs(0), 0u);
  m->draw();
  ASSERT_EQ(g_queued.size(), 2u);
  // 3 quads and 1 quad at six vertices each make 24; the refused pair would have added 12.
  EXPECT_EQ(g_queued[0].vertices + g_queued[1].vertices, 24u);
}

TEST_F(OutlineTextManagerOnMesa, GaijiAndSpriteTables) {
  Manager* m = Manager::create(scene_, 1);
  EXPECT_TRUE(m->setGaiji("heart", 0xE000));
  // Setting a name again reports success but does not change its code.
  EXPECT_TRUE(m->setGaiji("heart", 0xE001));
  // A prefix of an existing name is an entry of its own, so names have to be compared whole.
  EXPECT_TRUE(m->setGaiji("hear", 0xE002));
  EXPECT_EQ(m->getGaijiByName("heart"), 0xE000) << "the first code stays";
  EXPECT_EQ(m->getGaijiByName("hear"), 0xE002);
  // Zero is the answer for an unknown name.
  EXPECT_EQ(m->getGaijiByName("nope"), 0);
  m->removeGaiji("heart");
  EXPECT_EQ(m->getGaijiByName("heart"), 0);
  m->removeGaiji("nope");
  m->clearGaiji();
  EXPECT_EQ(m->getGaijiByName("hear"), 0);

  auto* t1 = reinterpret_cast<_sSerial::_sTexture*>(0x10);
  auto* t2 = reinterpret_cast<_sSerial::_sTexture*>(0x20);
  // An empty table counts as success, even with a null pointer.
  EXPECT_TRUE(m->setEmbeddedSpritesByTable(nullptr, 0));
  Manager::SpriteTable rows[2] = {};
  std::strcpy(rows[0].name, "star");
  rows[0].pTexture = t1;
  rows[0].usWidth = 16;
  rows[0].usHeight = 8;
  rows[0].uv = {0, 0, 0.5f, 0.25f};
  // Both rows carry the same name; the call still succeeds and, as with gaiji, the first row wins,
  // so t1 is found and not t2.
  std::strcpy(rows[1].name, "star");
  rows[1].pTexture = t2;
  EXPECT_TRUE(m->setEmbeddedSpritesByTable(rows, 2));
  Manager::EmbeddedSprite* s = m->getEmbeddedSprite("star");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pTexture, t1);
  EXPECT_EQ(s->usWidth, 16u);
  EXPECT_EQ(s->uv.z, 0.5f);
  EXPECT_EQ(m->getEmbeddedSprite("sta"), nullptr);
  m->removeEmbeddedSprite("star");
  EXPECT_EQ(m->getEmbeddedSprite("star"), nullptr);
}

}  // namespace
