// Font databases: writing and reading both forms, the code-to-glyph lookup, kerning, the
// library's registration, the glyph page image, and the reader against damaged databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fontscaler/fgCodePage.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"
#include "platform/tests/TempDir.h"
#include "text/Database.h"
#include "text/DatabaseWriter.h"
#include "text/GlyphPageImage.h"
#include "text/Libdastel.h"

namespace {

using dastel::Database;
using dastel::DatabaseWriter;
using dastel::Glyph;
using dastel::GlyphPageImage;
using Bytes = std::vector<uint8_t>;

// Each test runs on a freshly started framework, as the program starts it.
class FontDatabase : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.made());
    kormelin::System::initializeSystem(0, nullptr);
    // Damaged streams make the reader report; the tests check results, not reports.
    zuvo::Platform::setDiagnosisHandler([](zuvo::ErrorLevel, const char*) {});
  }
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  // A glyph image whose pixels tell their place: (x * 7 + y * 13 + seed) | 1, never 0.
  static Bytes pattern(uint32_t w, uint32_t h, int seed) {
    Bytes p(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) p[y * w + x] = static_cast<uint8_t>((x * 7 + y * 13 + seed) | 1);
    }
    return p;
  }

  // 'A' and 'C' with images, a space without one, 'B' and '!' missing (holes), kerning A-C.
  static DatabaseWriter sample() {
    DatabaseWriter w(64, 32);
    w.setMetrics(12, 16);
    const Bytes a = pattern(7, 11, 1);
    const Bytes c = pattern(6, 9, 2);
    EXPECT_TRUE(w.addGlyph('A', 8, 16, 0, 11, 7, 11, a.data(), 7));
    EXPECT_TRUE(w.addGlyph(' ', 4, 16, 0, 0, 0, 0, nullptr, 0));
    EXPECT_TRUE(w.addGlyph('C', 7, 16, 1, 9, 6, 9, c.data(), 6));
    EXPECT_TRUE(w.addKerning('A', 'C', -2));
    EXPECT_TRUE(w.addKerning('C', 'A', 1));
    return w;
  }

  static Bytes toMemory(Database* db, bool compressed) {
    Bytes out;
    EXPECT_TRUE(DatabaseWriter::writeDatabaseToMemory(db, compressed, &out));
    return out;
  }

  // A sound database, changed by edit, written plainly and read back.
  template <class EDIT>
  static Database* readEdited(EDIT edit) {
    Database* db = sample().build();
    EXPECT_NE(db, nullptr);
    if (db == nullptr) return nullptr;
    edit(db);
    const Bytes image = toMemory(db, false);
    db->destroy();
    return Database::createFromMemory(image.data(), image.size());
  }

  std::string temp(const char* name) const { return temp_.file(name); }
  const vantortest::TempDir temp_{"fontdb_"};
};

void expectSampleContents(const Database* db) {
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->id, Database::kExpectedId);
  EXPECT_EQ(db->flags, Database::kFlagKerning);
  EXPECT_EQ(db->max_ascent, 12);
  EXPECT_EQ(db->max_glyph_h, 16);
  EXPECT_EQ(db->glyph_margin, 1);
  EXPECT_EQ(db->getGlyphCount(), 3);
  EXPECT_EQ(db->page_count, 1);
  ASSERT_EQ(db->texture.getSize(), 1);

  const Glyph* a = db->getGlyphByUNICODE('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->code, 'A');
  EXPECT_EQ(a->cell_inc_x, 8);
  EXPECT_EQ(a->cell_inc_y, 16);
  EXPECT_EQ(a->origin_x, 0);
  EXPECT_EQ(a->origin_y, 11);
  EXPECT_EQ(a->page, 0);
  EXPECT_EQ(a->box_x2 - a->box_x1, 7);
  EXPECT_EQ(a->box_y2 - a->box_y1, 11);
  const Glyph* c = db->getGlyphByUNICODE('C');
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->origin_x, 1);
  EXPECT_EQ(c->box_x2 - c->box_x1, 6);

  // The images are on the page at their boxes, with the margin empty around them.
  GlyphPageImage::Page page;
  const dastel::FilePrimitive& file = db->texture[0]->file;
  ASSERT_TRUE(GlyphPageImage::page(file.data, file.size, 0, &page));
  EXPECT_EQ(page.width, 64u);
  EXPECT_EQ(page.height, 32u);
  for (const Glyph* g : {a, c}) {
    const int seed = g->code == 'A' ? 1 : 2;
    for (int y = g->box_y1 - 1; y <= g->box_y2; ++y) {
      for (int x = g->box_x1 - 1; x <= g->box_x2; ++x) {
        const bool inside = x >= g->box_x1 && x < g->box_x2 && y >= g->box_y1 && y < g->box_y2;
        const int expected = inside ? ((x - g->box_x1) * 7 + (y - g->box_y1) * 13 + seed) | 1 : 0;
        ASSERT_EQ(page.pixels[y * 64 + x] & 0xFF, expected & 0xFF) << g->code << " " << x << "," << y;
      }
    }
  }
}

TEST_F(FontDatabase, WriteAndReloadBothFormsFromFileAndMemory) {
  for (const char* name : {"fontdb_sample.dfo", "fontdb_sample.dfz"}) {
    const std::string path = temp(name);
    ASSERT_TRUE(sample().write(path.c_str())) << name;
    Database* db = Database::createFromFile(path.c_str());
    expectSampleContents(db);
    if (db != nullptr) db->destroy();
    // The file begins with the binary stream's magic or the compressor's header.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char head[4] = {};
    ASSERT_EQ(std::fread(head, 1, 4, f), 4u);
    std::fclose(f);
    const bool compressed = std::string(name).back() == 'z';
    EXPECT_EQ(std::string(head, compressed ? 2 : 4), compressed ? "VJ" : "KORX") << name;
    std::remove(path.c_str());
  }
  for (const bool compressed : {false, true}) {
    Bytes image;
    ASSERT_TRUE(sample().writeToMemory(compressed, &image));
    Database* db = Database::createFromMemory(image.data(), image.size());
    expectSampleContents(db);
    if (db != nullptr) db->destroy();
  }
}

TEST_F(FontDatabase, LookupsInsideOutsideAndOnHoles) {
  Bytes image;
  ASSERT_TRUE(sample().writeToMemory(true, &image));
  Database* db = Database::createFromMemory(image.data(), image.size());
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->getCodeMin(), ' ');
  EXPECT_EQ(db->getCodeMax(), 'C');
  struct Case {
    unsigned short code;
    bool found;
  };
  const Case cases[] = {
      {' ', true},   {'A', true},  {'C', true},                    // inside, at both ends of the range
      {'!', false},  {'B', false}, {'@', false},                   // holes
      {0x1F, false}, {'D', false}, {0, false},   {0xFFFF, false},  // outside
  };
  for (const Case& c : cases) {
    const Glyph* g = db->getGlyphByUNICODE(c.code);
    EXPECT_EQ(g != nullptr, c.found) << c.code;
    if (g != nullptr) {
      EXPECT_EQ(g->code, c.code);
    }
  }
  // The space has no image.
  const Glyph* space = db->getGlyphByUNICODE(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->page, Glyph::kNoPage);
  EXPECT_FALSE(space->hasImage());
  EXPECT_EQ(space->cell_inc_x, 4);
  EXPECT_EQ(space->box_x2, 0);
  db->destroy();
}

TEST_F(FontDatabase, KerningWithAndWithoutItsFlag) {
  Database* with = readEdited([](Database*) {});
  ASSERT_NE(with, nullptr);
  EXPECT_EQ(with->getKerningAmount('A', 'C'), -2);
  EXPECT_EQ(with->getKerningAmount('C', 'A'), 1);
  EXPECT_EQ(with->getKerningAmount('A', 'A'), 0);
  EXPECT_EQ(with->getKerningAmount('B', 'C'), 0);
  with->destroy();
  Database* without = readEdited([](Database* db) { db->flags &= ~Database::kFlagKerning; });
  ASSERT_NE(without, nullptr);
  EXPECT_EQ(without->kerning_pair.getSize(), 2);
  EXPECT_EQ(without->getKerningAmount('A', 'C'), 0);
  EXPECT_EQ(without->getKerningAmount('C', 'A'), 0);
  without->destroy();
  // A writer without pairs leaves the flag clear.
  DatabaseWriter plain;
  const Bytes p = pattern(3, 3, 0);
  ASSERT_TRUE(plain.addGlyph('x', 4, 4, 0, 3, 3, 3, p.data(), 3));
  Database* db = plain.build();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->flags & Database::kFlagKerning, 0u);
  db->destroy();
}

TEST_F(FontDatabase, LibraryRegistersItsExtensionsAndTheCodePages) {
  kormelin::LibraryBase* library = dastel::Libdastel::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->getLibraryName(), "dastel");
  EXPECT_TRUE(library->testVersion(1));
  EXPECT_FALSE(library->testVersion(2));
  const kormelin::SerializeHandler* plain = kormelin::Serializer::getHandlerByExtension("dfo");
  const kormelin::SerializeHandler* compressed = kormelin::Serializer::getHandlerByExtension("dfz");
  EXPECT_NE(dynamic_cast<const kormelin::SerializeHandlerBinary*>(plain), nullptr);
  EXPECT_NE(dynamic_cast<const kormelin::SerializeHandlerBinaryLZW*>(compressed), nullptr);
  // The scaler's bridge now converts kanji (its own stand-in knows none).
  const uint16_t kanji[2] = {0x6F22, 0};
  char sjis[4] = {};
  EXPECT_EQ(ConvertStrUCS2toSJIS(sjis, kanji, sizeof sjis), 2);
  EXPECT_EQ(static_cast<uint8_t>(sjis[0]), 0x8A);
  EXPECT_EQ(static_cast<uint8_t>(sjis[1]), 0xBF);
}

TEST_F(FontDatabase, WriterPacksWithMarginsAndRefuses) {
  DatabaseWriter w(32, 32, 1);
  // 40 glyphs of 5 by 5 to 8 by 8: more than one page.
  for (int i = 0; i < 40; ++i) {
    const uint32_t side = 5 + i % 4;
    const Bytes p = pattern(side, side, i);
    ASSERT_TRUE(w.addGlyph(static_cast<uint16_t>(0x100 + i), 9, 9, 0, 8, side, side, p.data(), side));
  }
  const Bytes big = pattern(31, 4, 0);
  EXPECT_FALSE(w.addGlyph('W', 1, 1, 0, 0, 31, 4, big.data(), 31));  // 31 + 2 margins > 32
  EXPECT_FALSE(w.addGlyph(0x100, 1, 1, 0, 0, 0, 0, nullptr, 0));     // a code given before
  EXPECT_FALSE(w.addGlyph('Q', 1, 1, 0, 0, 3, 3, nullptr, 3));       // an image without pixels
  EXPECT_TRUE(w.addKerning(0x100, 0x101, 1));
  EXPECT_FALSE(w.addKerning(0x100, 0x101, 2));
  Bytes image;
  ASSERT_TRUE(w.writeToMemory(false, &image));
  Database* db = Database::createFromMemory(image.data(), image.size());
  ASSERT_NE(db, nullptr);
  EXPECT_GT(db->page_count, 1);
  // No two images on one page come closer than two texels (one margin each).
  for (int32_t i = 0; i < db->getGlyphCount(); ++i) {
    for (int32_t j = i + 1; j < db->getGlyphCount(); ++j) {
      const Glyph* a = db->glyph[i];
      const Glyph* b = db->glyph[j];
      if (a->page != b->page) continue;
      const bool apart = a->box_x2 + 2 <= b->box_x1 || b->box_x2 + 2 <= a->box_x1 || a->box_y2 + 2 <= b->box_y1 ||
                         b->box_y2 + 2 <= a->box_y1;
      EXPECT_TRUE(apart) << a->code << " " << b->code;
    }
    EXPECT_GE(db->glyph[i]->box_x1, 1);
    EXPECT_GE(db->glyph[i]->box_y1, 1);
  }
  db->destroy();
}

TEST(GlyphPageImageTest, EncodeReadAndDamage) {
  const Bytes a(6, 1), b(12, 2);
  const GlyphPageImage::Page pages[2] = {{3, 2, a.data()}, {4, 3, b.data()}};
  Bytes image;
  ASSERT_TRUE(GlyphPageImage::encode(pages, 2, &image));
  EXPECT_EQ(image.size(), 8u + 8 + 6 + 8 + 12);
  uint32_t count = 0;
  ASSERT_TRUE(GlyphPageImage::inspect(image.data(), static_cast<uint32_t>(image.size()), &count));
  EXPECT_EQ(count, 2u);
  GlyphPageImage::Page p;
  ASSERT_TRUE(GlyphPageImage::page(image.data(), static_cast<uint32_t>(image.size()), 1, &p));
  EXPECT_EQ(p.width, 4u);
  EXPECT_EQ(p.height, 3u);
  EXPECT_EQ(p.pixels[11], 2);
  EXPECT_FALSE(GlyphPageImage::page(image.data(), static_cast<uint32_t>(image.size()), 2, &p));
  // Every prefix, an extra byte, a wrong magic, a side of 0, and a count beyond the bytes.
  for (size_t n = 0; n < image.size(); ++n)
    EXPECT_FALSE(GlyphPageImage::inspect(image.data(), static_cast<uint32_t>(n), &count)) << n;
  Bytes longer = image;
  longer.push_back(0);
  EXPECT_FALSE(GlyphPageImage::inspect(longer.data(), static_cast<uint32_t>(longer.size()), &count));
  Bytes damaged = image;
  damaged[3] = '2';
  EXPECT_FALSE(GlyphPageImage::inspect(damaged.data(), static_cast<uint32_t>(damaged.size()), &count));
  damaged = image;
  damaged[8] = 0;  // first page width 0
  EXPECT_FALSE(GlyphPageImage::inspect(damaged.data(), static_cast<uint32_t>(damaged.size()), &count));
  damaged = image;
  damaged[7] = 0x40;  // 0x40000002 pages
  EXPECT_FALSE(GlyphPageImage::inspect(damaged.data(), static_cast<uint32_t>(damaged.size()), &count));
  EXPECT_FALSE(GlyphPageImage::inspect(nullptr, 100, &count));
  const GlyphPageImage::Page bad = {0, 3, b.data()};
  EXPECT_FALSE(GlyphPageImage::encode(&bad, 1, &image));
}

// What the database reader asks of a page image: its page count and the pages' one size, in
// a single pass; pages of different sizes are no font's pages.
TEST(GlyphPageImageTest, MeasureTakesPagesOfOneSize) {
  const Bytes a(12, 1), b(12, 2), c(6, 3);
  uint32_t count = 9, width = 9, height = 9;
  Bytes image;
  const GlyphPageImage::Page same[2] = {{4, 3, a.data()}, {4, 3, b.data()}};
  ASSERT_TRUE(GlyphPageImage::encode(same, 2, &image));
  ASSERT_TRUE(GlyphPageImage::measure(image.data(), static_cast<uint32_t>(image.size()), &count, &width, &height));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(width, 4u);
  EXPECT_EQ(height, 3u);
  const GlyphPageImage::Page mixed[3] = {{4, 3, a.data()}, {4, 3, b.data()}, {3, 2, c.data()}};
  ASSERT_TRUE(GlyphPageImage::encode(mixed, 3, &image));
  EXPECT_FALSE(GlyphPageImage::measure(image.data(), static_cast<uint32_t>(image.size()), &count, &width, &height));
  ASSERT_TRUE(GlyphPageImage::encode(nullptr, 0, &image));
  ASSERT_TRUE(GlyphPageImage::measure(image.data(), static_cast<uint32_t>(image.size()), &count, &width, &height));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(width, 0u);
  image.pop_back();
  EXPECT_FALSE(GlyphPageImage::measure(image.data(), static_cast<uint32_t>(image.size()), &count, &width, &height));
  // The built-in form is installed unless a layer installs another.
  EXPECT_EQ(GlyphPageImage::getFormat().measure, GlyphPageImage::kBuiltIn.measure);
  EXPECT_EQ(GlyphPageImage::getFormat().encode, GlyphPageImage::kBuiltIn.encode);
}

// A page form of the test's own ("TPG0", count, width, height as bytes, then the pixels),
// standing for the drawing layer's: the writer stores pages in it and the reader checks
// databases against it while it is installed.
namespace testform {

std::string lastName = "(none)";

bool encode(const GlyphPageImage::Page* pages, uint32_t count, const char* name, Bytes* out) {
  lastName = name != nullptr ? name : "(null)";
  Bytes image = {'T', 'P', 'G', '0', static_cast<uint8_t>(count), 0, 0};
  for (uint32_t i = 0; i < count; ++i) {
    if (pages[i].width > 255 || pages[i].height > 255) return false;
    image[5] = static_cast<uint8_t>(pages[i].width);
    image[6] = static_cast<uint8_t>(pages[i].height);
    image.insert(image.end(), pages[i].pixels, pages[i].pixels + pages[i].width * pages[i].height);
  }
  *out = image;
  return true;
}

bool measure(const void* image, uint32_t size, uint32_t* count, uint32_t* width, uint32_t* height) {
  const auto* p = static_cast<const uint8_t*>(image);
  if (p == nullptr || size < 7 || std::string(p, p + 4) != "TPG0") return false;
  if (size != 7u + static_cast<uint32_t>(p[4]) * p[5] * p[6]) return false;
  *count = p[4];
  *width = p[5];
  *height = p[6];
  return true;
}

constexpr GlyphPageImage::Format kFormat = {&encode, &measure};

}  // namespace testform

TEST_F(FontDatabase, InstalledPageFormIsWrittenAndChecked) {
  Bytes builtIn;
  ASSERT_TRUE(sample().writeToMemory(false, &builtIn));
  GlyphPageImage::setFormat(&testform::kFormat);
  Bytes image;
  dastel::DatabaseWriter named = sample();
  named.setPageName("pages");
  const bool written = named.writeToMemory(true, &image);
  const std::string nameGiven = testform::lastName;
  Bytes unnamed;
  (void)sample().writeToMemory(false, &unnamed);
  Database* db = written ? Database::createFromMemory(image.data(), image.size()) : nullptr;
  // A database in the built-in form is no sound database of the installed one.
  Database* old = Database::createFromMemory(builtIn.data(), builtIn.size());
  GlyphPageImage::setFormat(nullptr);
  ASSERT_TRUE(written);
  // The writer hands its page name to the form; without one the form gets null.
  EXPECT_EQ(nameGiven, "pages");
  EXPECT_EQ(testform::lastName, "(null)");
  EXPECT_EQ(old, nullptr);
  if (old != nullptr) old->destroy();
  ASSERT_NE(db, nullptr);
  const dastel::FilePrimitive& file = db->texture[0]->file;
  ASSERT_GE(file.size, 7u);
  EXPECT_EQ(std::string(file.bytes(), file.bytes() + 4), "TPG0");
  EXPECT_EQ(file.bytes()[4], 1);
  EXPECT_EQ(file.bytes()[5], 64);
  const Glyph* a = db->getGlyphByUNICODE('A');
  ASSERT_NE(a, nullptr);
  // The image of 'A' is on the page where its box says.
  EXPECT_EQ(file.bytes()[7 + a->box_y1 * 64 + a->box_x1], (1 | 1));
  db->destroy();
  // Back on the built-in form, the test form's database is refused and the built-in one read.
  EXPECT_EQ(Database::createFromMemory(image.data(), image.size()), nullptr);
  Database* again = Database::createFromMemory(builtIn.data(), builtIn.size());
  ASSERT_NE(again, nullptr);
  again->destroy();
}

// The reader against every way this schema can be broken: each gives null, never a crash.
TEST_F(FontDatabase, DamagedDatabasesGiveNull) {
  struct Edit {
    const char* what;
    void (*edit)(Database*);
  };
  const Edit edits[] = {
      {"another id", [](Database* db) { db->id = 0x12345678; }},
      {"a box past the page's right edge",
       [](Database* db) { db->glyph[0]->box_x2 = static_cast<uint16_t>(db->page_width + 1); }},
      {"a box past the page's bottom",
       [](Database* db) { db->glyph[2]->box_y2 = static_cast<uint16_t>(db->page_height + 1); }},
      {"a reversed box", [](Database* db) { db->glyph[0]->box_x1 = static_cast<uint16_t>(db->glyph[0]->box_x2 + 1); }},
      {"a page past the last", [](Database* db) { db->glyph[0]->page = 1; }},
      {"more pages than the image holds", [](Database* db) { db->page_count = 2; }},
      {"pages of another size", [](Database* db) { db->page_width = 32; }},
      {"no page image", [](Database* db) { db->texture.setArraySize(0); }},
      {"a page image that is no image", [](Database* db) { db->texture[0]->file.assign("junk", 4); }},
      {"more amounts than pairs", [](Database* db) { db->kerning_amount.setArraySize(3); }},
      {"more pairs than amounts", [](Database* db) { db->kerning_amount.setArraySize(1); }},
      {"pairs out of order", [](Database* db) { std::swap(db->kerning_pair[0], db->kerning_pair[1]); }},
      {"a code given twice", [](Database* db) { db->glyph[2]->code = db->glyph[0]->code; }},
      {"a missing glyph", [](Database* db) { db->glyph.set(1, nullptr); }},
      {"pages of two sizes",
       [](Database* db) {
         const Bytes pixels(64 * 32 + 8, 1);
         const GlyphPageImage::Page pages[2] = {{64, 32, pixels.data()}, {8, 8, pixels.data()}};
         Bytes image;
         EXPECT_TRUE(GlyphPageImage::encode(pages, 2, &image));
         db->texture[0]->file.assign(image.data(), static_cast<uint32_t>(image.size()));
         db->page_count = 2;
       }},
      // The stream's reader refuses the element (its field holds glyphs only), which leaves a
      // hole in the array.
      {"a glyph that is another class",
       [](Database* db) {
         auto* other = static_cast<dastel::TextureResource*>(dastel::TextureResource::getClassObject()->_create());
         ASSERT_NE(other, nullptr);
         db->glyph._pData[1]->unlink();
         db->glyph._pData[1] = reinterpret_cast<Glyph*>(other);  // the array now holds its reference
       }},
  };
  for (const Edit& e : edits) {
    Database* db = readEdited(e.edit);
    EXPECT_EQ(db, nullptr) << e.what;
    if (db != nullptr) db->destroy();
  }
  // The same database without damage reads (the edits are what breaks it).
  Database* sound = readEdited([](Database*) {});
  ASSERT_NE(sound, nullptr);
  sound->destroy();
}

TEST_F(FontDatabase, OtherRootsAndDamagedStreamsGiveNull) {
  // A root object of another class.
  dastel::TextureResource* other =
      static_cast<dastel::TextureResource*>(dastel::TextureResource::getClassObject()->_create());
  ASSERT_NE(other, nullptr);
  other->file.assign("pages", 5);
  for (const char* name : {"fontdb_other.dfo", "fontdb_other.dfz"}) {
    const std::string path = temp(name);
    {
      kormelin::Serializer s;
      ASSERT_TRUE(s.serialize(other, path.c_str(), nullptr, nullptr));
    }
    EXPECT_EQ(Database::createFromFile(path.c_str()), nullptr) << name;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Bytes image(1 << 16);
    image.resize(std::fread(image.data(), 1, image.size(), f));
    std::fclose(f);
    EXPECT_EQ(Database::createFromMemory(image.data(), image.size()), nullptr) << name;
    std::remove(path.c_str());
  }
  other->unlink();

  // Every prefix of both forms, and scrambled bytes.
  for (const bool compressed : {false, true}) {
    Bytes image;
    ASSERT_TRUE(sample().writeToMemory(compressed, &image));
    // The plain stream's last object is the page image; what follows it (the stream's end
    // mark and padding) its reader does not need. Any cut before the image's last byte fails.
    size_t whole = image.size();
    if (!compressed) {
      const std::string magic = "DGP1";
      const auto at = std::search(image.begin(), image.end(), magic.begin(), magic.end());
      ASSERT_NE(at, image.end());
      whole = static_cast<size_t>(at - image.begin()) + 8 + 8 + 64 * 32;
      ASSERT_LE(whole, image.size());
    }
    for (size_t n = 0; n < whole; n += (n < 64 || n + 64 > whole ? 1 : 7)) {
      Database* db = Database::createFromMemory(image.data(), n);
      EXPECT_EQ(db, nullptr) << (compressed ? "dfz " : "dfo ") << n << " of " << image.size();
      if (db != nullptr) db->destroy();
    }
    std::mt19937 random(compressed ? 11 : 5);
    for (int round = 0; round < 200; ++round) {
      Bytes damaged = image;
      for (int k = 0; k < 1 + round % 6; ++k)
        damaged[4 + random() % (damaged.size() - 4)] = static_cast<uint8_t>(random());
      Database* db = Database::createFromMemory(damaged.data(), damaged.size());
      if (db != nullptr) {
        // Whatever survived the checks answers look-ups within its range.
        for (unsigned code = 0; code < 0x80; ++code) db->getGlyphByUNICODE(static_cast<unsigned short>(code));
        db->destroy();
      }
    }
  }
  // Files cut short, read through the file stream rather than memory: the plain form before
  // its page image ends, the compressed one anywhere.
  for (const char* name : {"fontdb_cut.dfo", "fontdb_cut.dfz"}) {
    const std::string path = temp(name);
    const bool compressed = std::string(name).back() == 'z';
    Bytes image;
    ASSERT_TRUE(sample().writeToMemory(compressed, &image));
    for (const size_t keep : {size_t{8}, image.size() / 3, image.size() / 2, image.size() * 3 / 4}) {
      FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(image.data(), 1, keep, f);
      std::fclose(f);
      Database* db = Database::createFromFile(path.c_str());
      EXPECT_EQ(db, nullptr) << name << " cut at " << keep << " of " << image.size();
      if (db != nullptr) db->destroy();
    }
    std::remove(path.c_str());
  }

  EXPECT_EQ(Database::createFromMemory(nullptr, 100), nullptr);
  const Bytes tiny = {'K', 'O', 'R', 'X'};
  EXPECT_EQ(Database::createFromMemory(tiny.data(), tiny.size()), nullptr);
  EXPECT_EQ(Database::createFromFile(temp("fontdb_missing.dfo").c_str()), nullptr);
  EXPECT_EQ(Database::createFromFile(nullptr), nullptr);
  // A path whose extension no library takes is not read.
  const std::string odd = temp("fontdb_sample.xyz");
  FILE* f = std::fopen(odd.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  Bytes image;
  ASSERT_TRUE(sample().writeToMemory(false, &image));
  std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
  EXPECT_EQ(Database::createFromFile(odd.c_str()), nullptr);
  std::remove(odd.c_str());
}

TEST(FontDatabaseWithoutFramework, CreateGivesNull) {
  ASSERT_FALSE(kormelin::System::isRunning());
  const Bytes image = {'K', 'O', 'R', 'X', 1, 0, 0, 0, 16, 0, 0, 0};
  EXPECT_EQ(Database::createFromMemory(image.data(), image.size()), nullptr);
  EXPECT_EQ(Database::createFromFile("/nonexistent.dfo"), nullptr);
  DatabaseWriter w;
  EXPECT_EQ(w.build(), nullptr);
}

}  // namespace
