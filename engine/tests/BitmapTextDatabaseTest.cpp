// Bitmap fonts without GL: the engine's glyph page form (written by the text library's writer
// once the engine is linked, its figures read back, damaged images refused), the glyph look-up
// and its texture rectangle, the font pair's create and destroy paths that need no GL, and the
// library _sFontDef.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/font/zirn_fix_draw.h"
#include "engine/font/zirn_font_def.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/font/zirn_font_pages.h"
#include "engine/tests/FontSupport.h"
#include "engine/tests/SchemaSupport.h"
#include "fuzz/engine_fonts_bitmap_fuzz.h"
#include "kormelin/ObjectSystem.h"
#include "text/GlyphPageImage.h"

namespace {

using namespace font_test;
using dastel::GlyphPageImage;

class BitmapTextDatabase : public scenedb_test::SceneDatabaseFramework {
protected:
  void TearDown() override {
    release(&font_);
    scenedb_test::SceneDatabaseFramework::TearDown();
  }
  _sFontDatabase font_;
};

// The pages of a font image: its first texture resource's bytes.
Bytes pagesOf(const Bytes& fontImage) {
  dastel::Database* db = dastel::Database::createFromMemory(fontImage.data(), fontImage.size());
  EXPECT_NE(db, nullptr);
  if (db == nullptr) return {};
  const dastel::FilePrimitive& f = db->texture[0]->file;
  Bytes pages(f.bytes(), f.bytes() + f.size);
  db->destroy();
  return pages;
}

}  // namespace

TEST_F(BitmapTextDatabase, EngineFormIsInstalled) {
  EXPECT_EQ(GlyphPageImage::getFormat().encode, zirn::fontpages::kFormat.encode);
  EXPECT_EQ(GlyphPageImage::getFormat().measure, zirn::fontpages::kFormat.measure);
}

TEST_F(BitmapTextDatabase, PagesAreASceneDatabaseOfWhiteTexelsWithCoverageAlpha) {
  FontSpec spec = fixture();
  spec.pageName = "ascii_regular";
  spec.glyphs[0].ink = 0x80;
  const Bytes image = imageOf(spec);
  ASSERT_TRUE(loadWithoutGL(image, &font_));
  _sSerial::_sSceneDatabase* pages = font_.pSceneDatabase;
  EXPECT_STREQ(pages->getName(), "ascii_regular");
  EXPECT_EQ(pages->getPlatform(), _sSerial::_sSceneDatabase::kPlatform);
  ASSERT_EQ(pages->texture.getSize(), 1);
  const _sSerial::_sTexture* t = pages->getTexture(0);
  EXPECT_EQ(t->width, 64);
  EXPECT_EQ(t->height, 64);
  EXPECT_EQ(t->format, _sScene::kTEXTUREFORMAT_IA8);
  ASSERT_NE(t->textureImage, nullptr);
  const auto* dds = static_cast<const uint8_t*>(t->textureImage->getTexFile());
  ASSERT_EQ(t->textureImage->getFileSize(), 128u + 64u * 64u * 2u);
  // Texel (x, y) of the page: luminance 255 everywhere, alpha the coverage of 'A' inside its box.
  const dastel::Glyph* a = font_.pDatabase->getGlyphByUNICODE('A');
  const auto texel = [&](uint32_t x, uint32_t y) { return dds + 128 + (y * 64 + x) * 2; };
  EXPECT_EQ(texel(a->box_x1, a->box_y1)[0], 255);
  EXPECT_EQ(texel(a->box_x1, a->box_y1)[1], 0x80);
  EXPECT_EQ(texel(a->box_x2 - 1, a->box_y2 - 1)[1], 0x80);
  EXPECT_EQ(texel(a->box_x2, a->box_y2)[1], 0);  // the margin is empty
  EXPECT_EQ(texel(63, 63)[0], 255);
}

TEST_F(BitmapTextDatabase, MeasureReadsCountAndSizeAndRefusesDamage) {
  FontSpec spec = fixture();
  spec.pageWidth = 16;
  spec.pageHeight = 16;  // the three glyphs need two pages of this size
  const Bytes pages = pagesOf(imageOf(spec));
  ASSERT_FALSE(pages.empty());
  uint32_t count = 0, width = 0, height = 0;
  ASSERT_TRUE(zirn::fontpages::measure(pages.data(), static_cast<uint32_t>(pages.size()), &count, &width, &height));
  EXPECT_GE(count, 2u);
  EXPECT_EQ(width, 16u);
  EXPECT_EQ(height, 16u);
  // Cut anywhere, or with a byte of the stream changed, the image is no sound page set (or,
  // where a changed byte lies in the pixels or names, still pages of that size).
  for (size_t n : {size_t{0}, size_t{4}, size_t{16}, pages.size() / 2, pages.size() * 3 / 4}) {
    EXPECT_FALSE(zirn::fontpages::measure(pages.data(), static_cast<uint32_t>(n), &count, &width, &height)) << n;
  }
  EXPECT_FALSE(zirn::fontpages::measure(nullptr, 100, &count, &width, &height));
  for (size_t at = 0; at < pages.size(); at += 7) {
    Bytes damaged = pages;
    damaged[at] ^= 0x5A;
    uint32_t c = 0, w = 0, h = 0;
    if (zirn::fontpages::measure(damaged.data(), static_cast<uint32_t>(damaged.size()), &c, &w, &h) && c > 0) {
      EXPECT_EQ(w, 16u) << at;
      EXPECT_EQ(h, 16u) << at;
    }
  }
}

TEST_F(BitmapTextDatabase, MeasureRefusesPagesItCannotDraw) {
  // A page database whose texture's image is no drawable page: each edit spoils one thing.
  struct Edit {
    const char* what;
    void (*edit)(_sSerial::_sSceneDatabase*);
  };
  const Edit edits[] = {
      {"texture size differs from its image", [](_sSerial::_sSceneDatabase* db) { db->getTexture(0)->width = 32; }},
      {"texture of size 0", [](_sSerial::_sSceneDatabase* db) { db->getTexture(0)->height = 0; }},
      {"no image", [](_sSerial::_sSceneDatabase* db) { db->getTexture(0)->textureImage = nullptr; }},
      {"an alpha-only image",
       [](_sSerial::_sSceneDatabase* db) {
         auto* bytes = static_cast<uint8_t*>(db->getTexture(0)->textureImage->getTexFile());
         bytes[92] = 0;     // red mask
         bytes[104] = 0xFF;  // alpha mask 0xFF..: the layout becomes unknown
       }},
      {"a separate image", [](_sSerial::_sSceneDatabase* db) { db->getTexture(0)->textureImage->setSeparateImageSize(256); }},
  };
  const Bytes pages = pagesOf(imageOf(fixture()));
  for (const Edit& e : edits) {
    kormelin::Serializer reader;
    kormelin::Object* root =
        reader.deserializeFromMemory(pages.data(), static_cast<unsigned>(pages.size()), kormelin::Serializer::kBUFFER_TYPE_AUTO);
    auto* db = _sSerial::_sSceneDatabase::dynamicCast(root);
    ASSERT_NE(db, nullptr);
    e.edit(db);
    const Bytes edited = scenedb_test::image(db);
    root->unlink();
    uint32_t count = 0, width = 0, height = 0;
    EXPECT_FALSE(zirn::fontpages::measure(edited.data(), static_cast<uint32_t>(edited.size()), &count, &width, &height))
        << e.what;
  }
}

TEST_F(BitmapTextDatabase, EncodeRefusesPagesOfDifferentSizesOrWithoutPixels) {
  const Bytes a(16, 1), b(12, 1);
  const GlyphPageImage::Page two[2] = {{4, 4, a.data()}, {4, 3, b.data()}};
  Bytes out = {7};
  EXPECT_FALSE(zirn::fontpages::encode(two, 2, "x", &out));
  const GlyphPageImage::Page empty = {4, 4, nullptr};
  EXPECT_FALSE(zirn::fontpages::encode(&empty, 1, "x", &out));
  const GlyphPageImage::Page zero = {0, 4, a.data()};
  EXPECT_FALSE(zirn::fontpages::encode(&zero, 1, "x", &out));
  EXPECT_EQ(out, Bytes{7});
  // Two equal-sized pages whose pixels differ get distinct image names, so a bank never
  // shares one page for the other.
  const Bytes c(16, 2);
  const GlyphPageImage::Page same[2] = {{4, 4, a.data()}, {4, 4, c.data()}};
  ASSERT_TRUE(zirn::fontpages::encode(same, 2, nullptr, &out));
  kormelin::Serializer reader;
  kormelin::Object* root =
      reader.deserializeFromMemory(out.data(), static_cast<unsigned>(out.size()), kormelin::Serializer::kBUFFER_TYPE_AUTO);
  auto* db = _sSerial::_sSceneDatabase::dynamicCast(root);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->texture.getSize(), 2);
  EXPECT_STRNE(db->getTexture(0)->textureImage->getFileName(), db->getTexture(1)->textureImage->getFileName());
  EXPECT_STREQ(db->getName(), "");
  root->unlink();
}

TEST_F(BitmapTextDatabase, DatabaseInTheBuiltInFormIsRefused) {
  Bytes builtIn;
  zirn::fontpages::install(false);
  const bool written = writerOf(fixture()).writeToMemory(false, &builtIn);
  zirn::fontpages::install(true);
  ASSERT_TRUE(written);
  EXPECT_EQ(dastel::Database::createFromMemory(builtIn.data(), builtIn.size()), nullptr);
  EXPECT_FALSE(font_.createFromMemory(builtIn.data(), static_cast<uint32_t>(builtIn.size()), 0));
  EXPECT_EQ(font_.pDatabase, nullptr);
  EXPECT_EQ(font_.pSceneDatabase, nullptr);
  EXPECT_FALSE(font_.bCreated);
}

TEST_F(BitmapTextDatabase, DatabaseWithoutPagesIsRefusedHoldingNothing) {
  FontSpec spec;
  spec.glyphs = {{' ', 5, 0, 0, 0, 0}};
  const Bytes image = imageOf(spec);
  dastel::Database* plain = dastel::Database::createFromMemory(image.data(), image.size());
  ASSERT_NE(plain, nullptr);  // a sound font database, but one without pages
  EXPECT_EQ(plain->texture.getSize(), 0);
  plain->destroy();
  EXPECT_FALSE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 0));
  EXPECT_EQ(font_.pDatabase, nullptr);
  EXPECT_EQ(font_.pSceneDatabase, nullptr);
  EXPECT_FALSE(font_.createFromFile("/nonexistent/font.dfo", 0));
  EXPECT_FALSE(font_.createFromMemory(nullptr, 10, 0));
}

TEST_F(BitmapTextDatabase, DestroyOfANeverCreatedPairOnlyClearsPointers) {
  // Pointers set by hand (bCreated false) are not this object's to release.
  const Bytes image = imageOf(fixture());
  ASSERT_TRUE(loadWithoutGL(image, &font_));
  _sFontDatabase borrowed = font_;
  borrowed.destroy();
  EXPECT_EQ(borrowed.pDatabase, nullptr);
  EXPECT_EQ(borrowed.pSceneDatabase, nullptr);
  borrowed.destroy();
  EXPECT_NE(font_.pDatabase->getGlyphByUNICODE('A'), nullptr);  // still alive
}

TEST_F(BitmapTextDatabase, GlyphByIndex) {
  const Bytes image = imageOf(fixture());
  ASSERT_TRUE(loadWithoutGL(image, &font_));
  const int32_t n = font_.pDatabase->getGlyphCount();
  ASSERT_EQ(n, 4);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(font_.getGlyphByIndex(static_cast<unsigned short>(i)), font_.pDatabase->glyph[i]);
  EXPECT_EQ(font_.getGlyphByIndex(static_cast<unsigned short>(n)), nullptr);
  _sFontDatabase none;
  EXPECT_EQ(none.getGlyphByIndex(0), nullptr);
}

TEST_F(BitmapTextDatabase, GlyphRectangleReachesOneTexelBeyondTheBox) {
  FontSpec spec = fixture();
  spec.pageWidth = 256;
  spec.pageHeight = 128;
  const Bytes image = imageOf(spec);
  ASSERT_TRUE(loadWithoutGL(image, &font_));
  dastel::Glyph* a = font_.pDatabase->getGlyphByUNICODE('A');
  struct Case {
    uint16_t x1, y1, x2, y2;
    uint16_t w, h;
    float u, v, du, dv;
  };
  const Case cases[] = {
      {10, 20, 17, 35, 9, 17, 9.0f / 256, 19.0f / 128, 9.0f / 256, 17.0f / 128},
      // A box at the page's corner: the rectangle starts one texel before it, unchanged.
      {0, 0, 4, 6, 6, 8, -1.0f / 256, -1.0f / 128, 6.0f / 256, 8.0f / 128},
  };
  for (const Case& c : cases) {
    a->box_x1 = c.x1;
    a->box_y1 = c.y1;
    a->box_x2 = c.x2;
    a->box_y2 = c.y2;
    _sFontGlyph g;
    g.pFontDatabase = &font_;
    ASSERT_TRUE(g.setCharByUNICODE('A'));
    EXPECT_EQ(g.pGlyph, a);
    EXPECT_EQ(g.pTexture, font_.pSceneDatabase->getTexture(a->page));
    EXPECT_EQ(g.usWidth, c.w);
    EXPECT_EQ(g.usHeight, c.h);
    EXPECT_FLOAT_EQ(g.fU, c.u);
    EXPECT_FLOAT_EQ(g.fV, c.v);
    EXPECT_FLOAT_EQ(g.fUWidth, c.du);
    EXPECT_FLOAT_EQ(g.fVHeight, c.dv);
  }
}

TEST_F(BitmapTextDatabase, SpaceMissingCharacterAndPagesThatCannotDraw) {
  const Bytes image = imageOf(fixture());
  ASSERT_TRUE(loadWithoutGL(image, &font_));
  _sFontGlyph g;
  g.pFontDatabase = &font_;
  ASSERT_TRUE(g.setCharByUNICODE('B'));
  const uint16_t w = g.usWidth;
  ASSERT_NE(g.pTexture, nullptr);
  // A space exists without an image: true, no texture, the rectangle as it was.
  EXPECT_TRUE(g.setCharByUNICODE(' '));
  EXPECT_EQ(g.pTexture, nullptr);
  ASSERT_NE(g.pGlyph, nullptr);
  EXPECT_EQ(g.usWidth, w);
  // A character the font lacks.
  EXPECT_FALSE(g.setCharByUNICODE('Z'));
  EXPECT_EQ(g.pGlyph, nullptr);
  EXPECT_EQ(g.pTexture, nullptr);
  // A page the page database lacks, or one of width 0: the glyph exists but draws nothing.
  dastel::Glyph* b = font_.pDatabase->getGlyphByUNICODE('B');
  b->page = 3;
  EXPECT_TRUE(g.setCharByUNICODE('B'));
  EXPECT_EQ(g.pTexture, nullptr);
  b->page = 0;
  font_.pSceneDatabase->getTexture(0)->width = 0;
  EXPECT_TRUE(g.setCharByUNICODE('B'));
  EXPECT_EQ(g.pTexture, nullptr);
  // No font at all.
  _sFontGlyph lost;
  EXPECT_FALSE(lost.setCharByUNICODE('A'));
}

TEST_F(BitmapTextDatabase, FontDefLibrary) {
  kormelin::LibraryBase* lib = _sFontDef::Lib_sFontDef::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->getLibraryName(), "_sFontDef");
  EXPECT_EQ(lib->getVersion(), 0);
  EXPECT_TRUE(lib->testVersion(0));
  EXPECT_FALSE(lib->testVersion(1));
  EXPECT_EQ(_sFontDef::Lib_sFontDef::getLibrary(), lib);  // one instance
  // The variant holds a real pointer beside the 32-bit values.
  static const char text[] = "abc";
  const _sFontDef::Variant s = _sFontDef::Variant::ofString(text);
  EXPECT_EQ(s.typeId, _sFontDef::kTYPE_STRING);
  EXPECT_EQ(s.uValue.s, text);
  EXPECT_EQ(_sFontDef::Variant::ofUnsigned(0xFFFFFFFFu).uValue.u, 0xFFFFFFFFu);
  EXPECT_EQ(_sFontDef::kTYPE_MAX, 4);
  EXPECT_EQ(_sFontDef::kENCODING_EUC, 2);
}

// The seeds of the bitmap-font fuzz target: font images (sound ones in both forms, the
// overlay's built-in font, one of two pages, one without pages, one in the text library's
// built-in page form) and texts for the text box. With VANTOR_WRITE_FONT_CORPUS=1 they are written; otherwise the corpus must hold
// them as they are built here.
TEST_F(BitmapTextDatabase, CorpusSeeds) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  const auto font = [&](const char* name, const Bytes& image, bool sound) {
    Bytes seed = {fonts_fuzz::kFontInput};
    seed.insert(seed.end(), image.begin(), image.end());
    seeds.emplace_back(name, seed);
    dastel::Database* db = dastel::Database::createFromMemory(image.data(), image.size());
    EXPECT_EQ(db != nullptr, sound) << name;
    if (db != nullptr) db->destroy();
  };
  font("font_fixture.dfo", imageOf(fixture()), true);
  font("font_fixture.dfz", imageOf(fixture(), true), true);
  font("font_fix_ascii.dfz", Bytes(g_dfoFontAscii, g_dfoFontAscii + g_dfoFontAsciiSize), true);
  FontSpec small = fixture();
  small.pageWidth = 16;
  small.pageHeight = 16;
  small.pageName = "ascii_regular";
  font("font_two_pages.dfo", imageOf(small), true);
  {
    Bytes metrics;
    ASSERT_TRUE(fonts_fuzz::metricsFont().writeToMemory(false, &metrics));
    font("font_metrics_only.dfo", metrics, true);
    Bytes builtIn;
    zirn::fontpages::install(false);
    const bool written = writerOf(fixture()).writeToMemory(false, &builtIn);
    zirn::fontpages::install(true);
    ASSERT_TRUE(written);
    font("font_builtin_form.dfo", builtIn, false);
  }
  const struct {
    const char* name;
    uint8_t options, align;
    const char* text;
  } texts[] = {
      {"text_markup.txt", 0x13, 0, "$c1Hello $_World$_$nV$qA $u[3042]$u[30x] $[0::c] $[1:08:z] $[2:.1] $[3]"},
      {"text_kinsoku.txt", 0x13, 4, "\xE3\x81\x82\xE3\x81\x84\xE3\x80\x82\xE3\x80\x8C\xE3\x81\x8B\xE3\x80\x8D" "ABC DEF GHI JKL MNO PQR"},
      {"text_shrink.txt", 0x73, 8, "AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV\nshort $[9:-5] $[0:n] $[0:*d]"},
      {"text_vertical.txt", 0x17, 5, "\xE3\x81\x82$_\xE3\x80\x8C(%ABC)\r\nDEF\rGHI$[3]"},
      {"text_sjis_3d.txt", 0x99, 0x82, "#c2\x82\xA0#_\x82\xA2#_ ##$"},
      {"text_euc.txt", 0x12, 2, "\xA4\xA2\xA4\xA4 $[0::c]"},
  };
  for (const auto& t : texts) seeds.emplace_back(t.name, fonts_fuzz::textInput(t.options, t.align, t.text));

  const std::string dir = ENGINE_CORPUS_DIR "/engine_fonts_bitmap";
  const char* write = std::getenv("VANTOR_WRITE_FONT_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  if (writing) mkdir(dir.c_str(), 0755);
  for (const auto& [name, bytes] : seeds) {
    const std::string path = dir + "/" + name;
    if (writing) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, bytes) << path;
  }
}
