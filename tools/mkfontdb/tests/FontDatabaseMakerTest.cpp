// mkfontdb: its arguments, the characters it takes, the glyphs it makes from Debian's fonts,
// the program itself writing a database that the text library reads back, its C++ source form,
// and the overlay's built-in font made again from its script.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font_pages.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "text/Database.h"
#include "text/DatabaseWriter.h"
#include "text/GlyphPageImage.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "tools/mkfontdb/FontDatabaseMaker.h"

namespace {

// Checks the tool at three depths: the parser alone, the glyph maker called in process, and the
// built program run through a shell. Argument lists go through parsed() into Options, and these
// feed selectCodes, or makeGlyphs together with a DatabaseWriter built from the same page size and
// margin. Glyphs are judged against a second rasteriser run on the same font, not against stored
// images. Tests that build or load a database start the object framework first, and destroy the
// database before ending it. The two font paths are fixed, so those fonts must be installed.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Uses EXPECT because a function returning a value cannot hold an ASSERT; after a refusal the test
// goes on with whatever the parser had filled in.
mkfontdb::Options parsed(const std::vector<std::string>& args) {
  mkfontdb::Options o;
  std::string error;
  EXPECT_TRUE(mkfontdb::parseArguments(args, &o, &error)) << error;
  return o;
}

TEST(MkFontDbArguments, Accepted) {
  const mkfontdb::Options d = parsed({"font.ttf", "out.dfz"});
  EXPECT_EQ(d.font, "font.ttf");
  EXPECT_EQ(d.output, "out.dfz");
  EXPECT_EQ(d.width, 12u);
  // The parser leaves the 0 in place instead of copying the width, so code that uses the height
  // has to resolve it.
  EXPECT_EQ(d.height, 0u);
  ASSERT_EQ(d.ranges.size(), 1u);
  EXPECT_EQ(d.ranges[0], std::make_pair(0x20u, 0x7Eu));
  EXPECT_FALSE(d.mono);
  EXPECT_EQ(d.pageWidth, 512);
  const mkfontdb::Options o =
      parsed({"--size", "24", "--height", "30", "--chars", "41-43,3000", "--sjis", "--mono", "--page", "256x128",
              "--margin", "2", "--bold", "1", "--fallback", "b.ttf", "--quiet", "--name", "pages", "a.ttf",
              "dir/o.dfo"});
  EXPECT_EQ(o.name, "pages");
  EXPECT_EQ(o.width, 24u);
  EXPECT_EQ(o.height, 30u);
  ASSERT_EQ(o.ranges.size(), 2u);
  EXPECT_EQ(o.ranges[0], std::make_pair(0x41u, 0x43u));
  // A single code becomes a range with equal ends, so later code handles one form only.
  EXPECT_EQ(o.ranges[1], std::make_pair(0x3000u, 0x3000u));
  EXPECT_TRUE(o.sjis && o.mono && o.quiet);
  EXPECT_EQ(o.pageWidth, 256);
  EXPECT_EQ(o.pageHeight, 128);
  EXPECT_EQ(o.margin, 2);
  EXPECT_EQ(o.bold, 1);
  EXPECT_EQ(o.fallback, "b.ttf");
  // --sjis alone takes no default range.
  EXPECT_TRUE(parsed({"--sjis", "a.ttf", "o.dfz"}).ranges.empty());
}

TEST(MkFontDbArguments, Refused) {
  // Each list is meant to fail for one reason: a wrong count of file names, an unknown ending, a
  // number out of range or with trailing characters, a reversed range, a code above FFFF, an empty
  // list item. Keep the rest of a new case valid, or it may be refused for something else.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"a.ttf"},
      {"a.ttf", "b.ttf", "o.dfz"},
      {"a.ttf", "o.txt"},
      {"--size", "0", "a.ttf", "o.dfz"},
      {"--size", "769", "a.ttf", "o.dfz"},
      {"--size", "12x", "a.ttf", "o.dfz"},
      {"a.ttf", "o.dfz", "--size"},
      {"--chars", "zz", "a.ttf", "o.dfz"},
      {"--name", "", "a.ttf", "o.dfz"},
      {"--chars", "43-41", "a.ttf", "o.dfz"},
      {"--chars", "10000", "a.ttf", "o.dfz"},
      {"--chars", "41,", "a.ttf", "o.dfz"},
      {"--page", "10x10", "a.ttf", "o.dfz"},
      {"--page", "512", "a.ttf", "o.dfz"},
      {"--margin", "17", "a.ttf", "o.dfz"},
      {"--bold", "65", "a.ttf", "o.dfz"},
      {"--frobnicate", "a.ttf", "o.dfz"},
  };
  for (const auto& args : bad) {
    // Fresh options for each case, so nothing a refused list had already set reaches the next one.
    mkfontdb::Options o;
    std::string error;
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(mkfontdb::parseArguments(args, &o, &error)) << joined;
    EXPECT_FALSE(error.empty()) << joined;
  }
}

TEST(MkFontDbCharacters, RangesAndTheShiftJisCodePage) {
  // The ranges are out of order and overlap: 44 is both inside 43-45 and given alone, yet it must
  // come out once, giving 41, 43, 44, 45.
  mkfontdb::Options o = parsed({"--chars", "43-45,41,44", "a.ttf", "o.dfz"});
  EXPECT_EQ(mkfontdb::selectCodes(o), (std::vector<uint16_t>{0x41, 0x43, 0x44, 0x45}));
  o = parsed({"--sjis", "a.ttf", "o.dfz"});
  const std::vector<uint16_t> sjis = mkfontdb::selectCodes(o);
  EXPECT_GT(sjis.size(), 7000u);
  // One sample each of Latin, half-width katakana, hiragana, kanji and the ideographic space. The
  // binary searches mean something only on an ascending list, which is checked further down.
  for (uint16_t c : {uint16_t{'A'}, uint16_t{0xFF71}, uint16_t{0x3042}, uint16_t{0x6F22}, uint16_t{0x3000}}) {
    EXPECT_TRUE(std::binary_search(sjis.begin(), sjis.end(), c)) << c;
  }
  EXPECT_FALSE(std::binary_search(sjis.begin(), sjis.end(), uint16_t{0x4E02}));  // not in the code page
  EXPECT_FALSE(std::binary_search(sjis.begin(), sjis.end(), uint16_t{0xE000}));  // user-defined 0xF040
  EXPECT_TRUE(std::is_sorted(sjis.begin(), sjis.end()));
  // Looks at neighbours only, which finds every duplicate because the list is sorted.
  EXPECT_EQ(std::adjacent_find(sjis.begin(), sjis.end()), sjis.end());
}

// Each glyph of the database is the rasteriser's image of the character, placed as the
// database's fields say.
TEST(MkFontDbGlyphs, ImagesAndMetricsAreTheRasterisers) {
  kormelin::System::initializeSystem(0, nullptr);
  mkfontdb::Options o = parsed({"--size", "18", "--chars", "20-7E,4E00", kDejaVuSans, "o.dfz"});
  // The writer has to get its page size and margin from the same options as makeGlyphs, since the
  // caller creates it.
  dastel::DatabaseWriter writer(o.pageWidth, o.pageHeight, o.margin);
  const mkfontdb::Result result = mkfontdb::makeGlyphs(o, &writer);
  ASSERT_EQ(result.status, 0) << result.message << " (fonts-dejavu-core is needed)";
  // 20-7E is 0x7E - 0x20 + 1 = 95 characters; 4E00 is not in this font, so it is reported as
  // missing and not counted.
  EXPECT_EQ(result.glyphs, 95);
  EXPECT_EQ(result.missing, std::vector<uint16_t>{0x4E00});
  dastel::Database* db = writer.build();
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(db->prepare());

  dastel::fit::Font font;
  ASSERT_TRUE(font.loadFromFile(kDejaVuSans, false));
  dastel::fit::Rasterizer r;
  // The reference rasteriser must be set to the 18 points given by --size above, or no metric or
  // image below would match.
  ASSERT_TRUE(r.setup(&font, 18, 0, 3, 0));
  EXPECT_EQ(db->max_ascent, r.getAscent());
  // 18 points are 18 * 96 / 72 = 24 pixels, and 24 * 2384 / 2048 = 27.94 rounds to 28.
  EXPECT_EQ(db->max_glyph_h, 28);  // 24 pixels * (1901 + 483) / 2048
  const dastel::FilePrimitive& file = db->texture[0]->file;
  for (const char c : std::string("Ag ~")) {
    const dastel::Glyph* g = db->getGlyphByUNICODE(static_cast<unsigned char>(c));
    ASSERT_NE(g, nullptr) << c;
    // The rasteriser takes the font's own glyph index, so the character code is mapped through the
    // font first.
    ASSERT_TRUE(r.rasterizeByGlyphIndex(font.getGlyphIndexByUNICODE(static_cast<unsigned char>(c)), false, -1));
    EXPECT_EQ(g->cell_inc_x, r.getAdvance()) << c;
    EXPECT_EQ(g->cell_inc_y, 24) << c;
    // The space advances the pen but has no image, so the box and texel comparisons below do not
    // apply to it.
    if (c == ' ') {
      EXPECT_FALSE(g->hasImage());
      continue;
    }
    EXPECT_EQ(g->origin_x, r.getBlackBoxOffsetX()) << c;
    // The database stores the ascent less the rasteriser's vertical offset: with an ascent of 22
    // and an offset of 17, origin_y would be 5.
    EXPECT_EQ(g->origin_y, r.getAscent() - r.getBlackBoxOffsetY()) << c;
    // x2 and y2 lie one past the last texel, so the differences are the width and height. These
    // are ASSERTs because the row comparison below reads that many texels.
    ASSERT_EQ(g->box_x2 - g->box_x1, r.getBlackBoxWidth()) << c;
    ASSERT_EQ(g->box_y2 - g->box_y1, r.getBlackBoxHeight()) << c;
    std::vector<uint8_t> coverage;
    uint32_t pageWidth = 0, pageHeight = 0;
    ASSERT_TRUE(zirn::fontpages::readCoverage(file.data, file.size, g->page, &coverage, &pageWidth, &pageHeight));
    for (int y = 0; y < r.getBlackBoxHeight(); ++y) {
      // Coverage is one byte per texel, row after row. On a 512-texel page, row 2 of a box
      // starting at (1, 1) begins at 3 * 512 + 1 = 1537.
      const uint8_t* ours = coverage.data() + (g->box_y1 + y) * pageWidth + g->box_x1;
      // The rasteriser's image can be larger than the glyph, so its rows are read from the black
      // box's own top and left.
      const uint8_t* theirs = r.getImageRow(r.getBlackBoxTop() + y) + r.getBlackBoxLeft();
      ASSERT_TRUE(std::equal(ours, ours + r.getBlackBoxWidth(), theirs)) << c << " row " << y;
    }
  }
  // Released while the framework still runs; terminateSystem comes at the end of the test.
  db->destroy();

  // A fallback font supplies what the first lacks.
  o = parsed({"--chars", "41,4E00", "--fallback", kIpaGothic, kDejaVuSans, "o.dfz"});
  // A new writer, so the glyphs of the first half cannot mix with these two: 41 is in the first
  // font and 4E00 comes from the fallback.
  dastel::DatabaseWriter both(o.pageWidth, o.pageHeight, o.margin);
  const mkfontdb::Result r2 = mkfontdb::makeGlyphs(o, &both);
  ASSERT_EQ(r2.status, 0) << r2.message << " (fonts-ipafont-gothic is needed)";
  EXPECT_EQ(r2.glyphs, 2);
  EXPECT_TRUE(r2.missing.empty());
  kormelin::System::terminateSystem();
}

TEST(MkFontDbGlyphs, UnreadableFonts) {
  mkfontdb::Options o = parsed({"/nonexistent.ttf", "o.dfz"});
  // No framework is started in this test, since makeGlyphs works without it.
  dastel::DatabaseWriter writer;
  EXPECT_EQ(mkfontdb::makeGlyphs(o, &writer).status, 2);
  o = parsed({"--fallback", "/nonexistent.ttf", kDejaVuSans, "o.dfz"});
  // An unreadable fallback fails the run even though the main font loads and has every default
  // character.
  EXPECT_EQ(mkfontdb::makeGlyphs(o, &writer).status, 2);
  // A glyph larger than a page with its margins.
  o = parsed({"--size", "96", "--page", "64x64", "--chars", "57", kDejaVuSans, "o.dfz"});
  // 96 points make an em of 128 pixels, so a W (57) cannot fit a 64-texel page.
  dastel::DatabaseWriter small(o.pageWidth, o.pageHeight, o.margin);
  EXPECT_EQ(mkfontdb::makeGlyphs(o, &small).status, 3);
}

// The program end to end: exit statuses, and a kanji database in the compressed form.
TEST(MkFontDbProgram, WritesADatabaseTheLibraryReads) {
  const std::string tool = MKFONTDB_PATH;
  const vantortest::TempDir temp("mkfontdb_");
  ASSERT_TRUE(temp.made());
  const std::string out = temp.file("test.dfz");
  // Runs the tool with its output discarded and returns its exit status. A run that did not exit
  // normally gives -1, which equals none of the expected values.
  auto status = [&](const std::string& args) {
    const int s = std::system((tool + " " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  EXPECT_EQ(status("--size"), 1);
  EXPECT_EQ(status("/nonexistent.ttf " + out), 2);
  EXPECT_EQ(status("--page 16x16 --size 96 --chars 57 " + std::string(kDejaVuSans) + " " + out), 3);
  // ASSERT, because everything after this reads the file written here.
  ASSERT_EQ(status("--size 12 --chars 20-7E,3000-3002,6F22,5B57 --quiet --name kanji " + std::string(kIpaGothic) +
                   " " + out),
            0);
  kormelin::System::initializeSystem(0, nullptr);
  dastel::Database* db = dastel::Database::createFromFile(out.c_str());
  ASSERT_NE(db, nullptr);
  // The pages are a scene database in the engine's form, under the name given.
  ASSERT_EQ(db->texture.getSize(), 1);
  const dastel::FilePrimitive& pages = db->texture[0]->file;
  uint32_t count = 0, width = 0, height = 0;
  EXPECT_TRUE(zirn::fontpages::measure(pages.data, pages.size, &count, &width, &height));
  EXPECT_EQ(count, db->page_count);
  {
    kormelin::Serializer reader;
    kormelin::Object* root =
        reader.deserializeFromMemory(pages.bytes(), pages.size, kormelin::Serializer::kBUFFER_TYPE_AUTO);
    // A failed read and a root of another type both end as null, so one assertion covers them.
    auto* scene = root != nullptr ? _sSerial::_sSceneDatabase::dynamicCast(root) : nullptr;
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->getName(), "kanji");
    // scene is the same object as root, so its name has to be read before this.
    root->unlink();
  }
  // 95 for 20-7E, 3 for 3000-3002 and 2 for the single kanji.
  EXPECT_EQ(db->getGlyphCount(), 95 + 3 + 2);
  const dastel::Glyph* kanji = db->getGlyphByUNICODE(0x6F22);
  ASSERT_NE(kanji, nullptr);
  EXPECT_TRUE(kanji->hasImage());
  EXPECT_EQ(kanji->cell_inc_x, 16);                   // a full-width character of a 16-pixel em
  EXPECT_EQ(db->getGlyphByUNICODE(0x3003), nullptr);  // a hole between the ranges
  EXPECT_EQ(db->getKerningAmount('A', 'V'), 0);
  db->destroy();
  kormelin::System::terminateSystem();
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, so callers must tell that case apart
// themselves.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// --cxx: the database as a C++ source, refused without a .cpp output or a proper identifier.
TEST(MkFontDbArguments, CxxSourceOutput) {
  mkfontdb::Options o = parsed({"--cxx", "g_font", "--size", "10", kDejaVuSans, "out.cpp"});
  EXPECT_EQ(o.cxxSymbol, "g_font");
  EXPECT_EQ(o.output, "out.cpp");
  // The command keeps the arguments in their given order and leaves out the output name.
  EXPECT_EQ(o.command, std::string("--cxx g_font --size 10 ") + kDejaVuSans);
  std::string error;
  // In turn: an output that is not .cpp, a symbol starting with a digit, a symbol with a hyphen, a
  // missing value, and a .cpp output without --cxx.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--cxx", "g_font", kDejaVuSans, "out.dfz"},
        std::vector<std::string>{"--cxx", "9font", kDejaVuSans, "out.cpp"},
        std::vector<std::string>{"--cxx", "a-b", kDejaVuSans, "out.cpp"},
        std::vector<std::string>{"--cxx"},
        std::vector<std::string>{kDejaVuSans, "out.cpp"}}) {
    mkfontdb::Options refused;
    EXPECT_FALSE(mkfontdb::parseArguments(bad, &refused, &error)) << bad.size();
  }
  const std::string s = mkfontdb::cxxSource("g_x", "--size 1 f.ttf", {0x00, 0xAB, 0xFF});
  // The header says OUTPUT.cpp whatever the real output is called, so the text does not depend on
  // where it is written.
  EXPECT_NE(s.find("//   mkfontdb --size 1 f.ttf OUTPUT.cpp\n"), std::string::npos);
  EXPECT_NE(s.find("const unsigned char g_x[3] = {\n    0x00, 0xab, 0xff,\n};\n"), std::string::npos);
  EXPECT_NE(s.find("const uint32_t g_xSize = 3;\n"), std::string::npos);
}

// The overlay's built-in ASCII font: the script makes exactly the checked-in source again.
TEST(FixDrawAsciiGenerator, MakesTheCheckedInSource) {
  const vantortest::TempDir temp("mkfixascii_");
  ASSERT_TRUE(temp.made());
  const std::string out = temp.file("ascii.cpp");
  const std::string source = VANTOR_SOURCE_DIR;
  // The script is handed the built tool and a temporary output, so the checked-in source is not
  // touched.
  const int s = std::system((source + "/tools/mkfixascii.sh " + MKFONTDB_PATH + " " + out).c_str());
  ASSERT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << s;
  const std::string made = fileText(out);
  // Without this check, two unreadable files would both read as empty and compare equal.
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made, fileText(source + "/engine/font/zirn_fix_font_ascii.cpp"));
}
