// FiT1K fonts: parsing, codes and glyph indices, outlines and stem hints, the charstring
// interpreter, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "fontscaler/fF1cChar.h"
#include "fontscaler/fF1cInterpreter.h"
#include "fontscaler/fF1cInterpreter_local.h"
#include "fontscaler/fFiT1KFont.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffScaler.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/tests/FontBuilder.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::F1kProgram;
using fonttest::OpenFont;

constexpr int kUnits = 64;  // font units to 26.6

// A point reduced to its type and end position in whole font units. Control points are left out,
// so curve tests read the fGlPt fields directly.
struct Pt {
  uint32_t type;
  int32_t x, y;
};

std::vector<Pt> ends(fonttest::Outline& o, uint32_t c) {
  std::vector<Pt> v;
  // The division drops any fraction of a unit: 6400 and 6463 both become 100. Tests that need
  // exact 26.6 values compare against a multiple of kUnits instead.
  for (const fGlPt& p : o.contour(c)) v.push_back({p.type, p.x / kUnits, p.y / kUnits});
  return v;
}

// Comparing two vectors of Pt needs this operator, and the one below lets a failed comparison
// print points such as 1(600,100).
bool operator==(const Pt& a, const Pt& b) { return a.type == b.type && a.x == b.x && a.y == b.y; }
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << p.type << "(" << p.x << "," << p.y << ")"; }

class FiT1KFontTest : public fonttest::FontTest {
protected:
  FiT1KFontTest() : FontTest(fonttest::buildFont(fonttest::sampleFiT1K())) {}
  // The font holds its glyph store by the general outline type. The downcast is valid because a
  // FiT1K font's store is a tagCfF1cChar, whose own fields the tests read.
  tagCfF1cChar* store() { return static_cast<tagCfF1cChar*>(f()->glyphs); }
};

TEST_F(FiT1KFontTest, HeaderAndBlockFieldsAreDecoded) {
  EXPECT_EQ(f()->encodingId, 2);
  EXPECT_EQ(f()->nameCodePage, 3);
  // 64 bytes hold the longest name the record keeps, 63 characters and the terminator.
  char name[64];
  f()->funcs->getFontName(f(), name);
  EXPECT_STREQ(name, "TestFace");
  EXPECT_STREQ(f()->notice, "Test notice");
  EXPECT_EQ(f()->headerWord, 0x12345678u);
  EXPECT_EQ(store()->unitsPerEm, 1000);
  EXPECT_EQ(store()->ascender, 800);
  // Entry 14 is the highest a stem can name in the width table, since index 15 in a program marks
  // a width written out in place.
  EXPECT_EQ(store()->stemWidths[14], 150);
  EXPECT_EQ(store()->glyphCount, 5);
  EXPECT_EQ(store()->stemClassCount, 256);
  // Stem classes are kept in 26.6 once parsed, so 60 units read back as 3840, while unitsPerEm and
  // the width table stay in plain font units.
  EXPECT_EQ(store()->stemClasses[1][0], 60 * kUnits);
  EXPECT_EQ(store()->stemClasses[2][1], 90 * kUnits);
  EXPECT_NE(store()->codeTable, nullptr);
  EXPECT_TRUE(f()->funcs->hasEncoding(f(), 2));
  EXPECT_FALSE(f()->funcs->hasEncoding(f(), 3));
}

TEST_F(FiT1KFontTest, CodesAndGlyphIndices) {
  const struct {
    uint16_t code;
    uint16_t index;
  } cases[] = {{0x41, 0},      {0x42, 1},        {0x44, 2},        {0x48, 3},     {0x8140, 4},
               {0x43, 0xFFFF}, {0x0141, 0xFFFF}, {0xFFFF, 0xFFFF}, {0x40, 0xFFFF}};
  // Indices follow code order, and 0xFFFF means no glyph. The misses cover a gap between codes
  // (0x43), an empty group (0x0141), a code below the first (0x40) and the marker value itself.
  for (const auto& c : cases) EXPECT_EQ(f()->funcs->getGlyphIndex(f(), c.code, 2), c.index) << std::hex << c.code;
  // 0x41 exists, but this font answers only identifier 2, so the lookup under 3 reports no glyph
  // instead of falling back.
  EXPECT_EQ(f()->funcs->getGlyphIndex(f(), 0x41, 3), 0xFFFF);
  tagCfCodes codes{};
  EXPECT_EQ(f()->funcs->getCodes(f(), 4, 2, &codes), 0);
  ASSERT_EQ(codes.count, 1);
  EXPECT_EQ(codes.codes[0], 0x8140);
  EXPECT_EQ(codes.flag, 0);
  // An index past the last glyph is a success with no codes, while an identifier the font lacks is
  // an error. The record still held one code from the call above, so the 0 shows that the count is
  // rewritten.
  EXPECT_EQ(f()->funcs->getCodes(f(), 5, 2, &codes), 0);
  EXPECT_EQ(codes.count, 0);
  EXPECT_EQ(f()->funcs->getCodes(f(), 0, 3, &codes), -1);
}

TEST_F(FiT1KFontTest, SquareOutline) {
  ASSERT_EQ(byCode(0x41), 0);
  ASSERT_EQ(out_.out.contourCount, 1u);
  // Four corners give five points: the start, three drawn lines and the line back to the start.
  const std::vector<Pt> want = {{0, 100, 100}, {1, 600, 100}, {1, 600, 600}, {1, 100, 600}, {1, 100, 100}};
  EXPECT_EQ(ends(out_, 0), want);
  EXPECT_EQ(out_.out.advance, 700 * kUnits);
  EXPECT_EQ(hint_.stemClass, 0u);
}

TEST_F(FiT1KFontTest, CurvedOutlineEndsOnItsStartWithoutAClosingLine) {
  ASSERT_EQ(byCode(0x42), 0);
  const std::vector<fGlPt> pts = out_.contour(0);
  ASSERT_EQ(pts.size(), 5u);
  // The cubics go round (400, 400) at radius 300, each handle 166 units long. The first leaves
  // (700, 400) by way of (700, 566) and (566, 700) and arrives at (400, 700). The last ends where
  // the first began, so closing adds no sixth point.
  const int32_t want[4][6] = {{700, 566, 566, 700, 400, 700},
                              {234, 700, 100, 566, 100, 400},
                              {100, 234, 234, 100, 400, 100},
                              {566, 100, 700, 234, 700, 400}};
  for (int i = 0; i < 4; ++i) {
    // Point 0 is the move, so curve i is stored at i + 1.
    const fGlPt& p = pts[i + 1];
    EXPECT_EQ(p.type, kGlPtCubic);
    EXPECT_EQ(p.x1, want[i][0] * kUnits);
    EXPECT_EQ(p.y1, want[i][1] * kUnits);
    EXPECT_EQ(p.x2, want[i][2] * kUnits);
    EXPECT_EQ(p.y2, want[i][3] * kUnits);
    EXPECT_EQ(p.x, want[i][4] * kUnits);
    EXPECT_EQ(p.y, want[i][5] * kUnits);
  }
  EXPECT_EQ(hint_.stemClass, 1u);
}

TEST_F(FiT1KFontTest, GlyphWithAHoleHasTwoContours) {
  ASSERT_EQ(byCode(0x44), 0);
  ASSERT_EQ(out_.out.contourCount, 2u);
  // The outer square runs counter-clockwise and the inner one clockwise. The opposite directions
  // are what make the inner contour a hole under a nonzero winding fill, so the order of points
  // matters here as well as their positions.
  EXPECT_EQ(ends(out_, 0), (std::vector<Pt>{{0, 0, 0}, {1, 600, 0}, {1, 600, 600}, {1, 0, 600}, {1, 0, 0}}));
  EXPECT_EQ(ends(out_, 1),
            (std::vector<Pt>{{0, 200, 200}, {1, 200, 400}, {1, 400, 400}, {1, 400, 200}, {1, 200, 200}}));
}

TEST_F(FiT1KFontTest, StemsAndHintMasks) {
  ASSERT_EQ(byCode(0x48), 0);
  EXPECT_EQ(hint_.stemClass, 2u);
  ASSERT_EQ(hint_.stemCount[0], 1);
  ASSERT_EQ(hint_.stemCount[1], 2);
  // Both directions share one array, horizontal stems first. With one horizontal and two vertical
  // stems, entry 0 is the horizontal one and entries 1 and 2 are the vertical ones.
  EXPECT_EQ(hint_.stems[0].edge, 300 * kUnits);
  EXPECT_EQ(hint_.stems[0].width, 60 * kUnits);
  EXPECT_EQ(hint_.stems[1].edge, 100 * kUnits);
  EXPECT_EQ(hint_.stems[1].width, 80 * kUnits);
  EXPECT_EQ(hint_.stems[2].edge, 420 * kUnits);
  EXPECT_EQ(hint_.stems[2].width, 80 * kUnits);  // width-table entry 7
  ASSERT_EQ(hint_.groups.count, 2u);
  const auto* g = static_cast<const tagSStemGroup*>(hint_.groups.data);
  EXPECT_EQ(g[0].contour, 0);
  EXPECT_EQ(g[0].point, 0);
  // Mask bits run from the top bit down in stem order. 0x60 is 0110 0000, so stems 1 and 2, the
  // vertical ones, are on; 0xE0 below adds stem 0.
  EXPECT_EQ(g[0].mask[0], 0x60);
  // The second mask comes after three lines of the first contour, before the move that closes
  // it.
  EXPECT_EQ(g[1].contour, 0);
  // The move and three lines have put points 0 to 3 in the contour, so the group takes effect from
  // point 4, the closing line that is still to come.
  EXPECT_EQ(g[1].point, 4);
  EXPECT_EQ(g[1].mask[0], 0xE0);
  EXPECT_EQ(g[1].mask[1], 0);
  EXPECT_EQ(out_.out.contourCount, 2u);
}

TEST_F(FiT1KFontTest, TwoCodesShareOneProgram) {
  ASSERT_EQ(byCode(0x41), 0);
  const std::vector<Pt> a = ends(out_, 0);
  ASSERT_EQ(byCode(0x8140), 0);
  EXPECT_EQ(ends(out_, 0), a);
  // Emptying the outline makes sure that contour 0 below was drawn by this get and is not left
  // over from byCode.
  fgOutClear(&out_.out);
  ASSERT_EQ(f()->funcs->get(f(), 4, &info_, &out_.out), 0);
  EXPECT_EQ(ends(out_, 0), a);
}

TEST_F(FiT1KFontTest, MissingGlyphsDrawNothing) {
  ASSERT_EQ(byCode(0x43), 0);  // a code the font lacks: 0, nothing drawn
  EXPECT_EQ(out_.out.contourCount, 0u);
  ASSERT_EQ(byCode(0x0141), 0);  // its group is empty
  EXPECT_EQ(out_.out.contourCount, 0u);
  fgOutClear(&out_.out);
  // Valid indices are 0 to 4. A bad index is an error, unlike a code the font lacks, which
  // succeeds with an empty outline.
  EXPECT_NE(f()->funcs->get(f(), 5, &info_, &out_.out), 0);  // past the last glyph
  EXPECT_EQ(out_.out.contourCount, 0u);
  EXPECT_EQ(byCode(0x41, 3), -1);  // an identifier the font does not answer
  EXPECT_EQ(byCode(0x41, 7), 0);   // other identifiers look the code up anyway
  EXPECT_EQ(out_.out.contourCount, 1u);
}

TEST_F(FiT1KFontTest, EncodingRunIsBuiltOnDemand) {
  // Runs are stored in the font by encoding identifier and stay empty until asked for. The pointer
  // returned below leads into that array, so the run belongs to the font.
  EXPECT_TRUE(ffEncRunIsEmpty(&f()->runs[2]));
  tagCfEncodingRun* run = f()->funcs->getEncodingRun(f(), 2);
  ASSERT_EQ(run, &f()->runs[2]);
  // Five codes make four entries because 0x41 and 0x42 are neighbours with neighbouring indices.
  // The field further counts the codes after the first, so that entry has 1 and covers both.
  ASSERT_EQ(run->entries.count, 4u);
  const auto* e = static_cast<const tagSfEncodingEntry*>(run->entries.data);
  EXPECT_EQ(e[0].firstCode, 0x41);
  EXPECT_EQ(e[0].firstGlyph, 0);
  EXPECT_EQ(e[0].further, 1);
  EXPECT_EQ(e[3].firstCode, 0x8140);
  EXPECT_EQ(e[3].firstGlyph, 4);
  EXPECT_EQ(ffEncRunGetGlyphIndex(run, 0x48), 3);
  // 0x43 is one past the first entry's reach, 0x41 + 1 = 0x42, so it catches a range test that is
  // off by one.
  EXPECT_EQ(ffEncRunGetGlyphIndex(run, 0x43), 0xFFFF);
  // An identifier the font does not answer gives an empty run, not a null pointer.
  EXPECT_TRUE(ffEncRunIsEmpty(f()->funcs->getEncodingRun(f(), 3)));
}

TEST_F(FiT1KFontTest, ScalerAndHintRecordComeFromTheStore) {
  tagCfOutlineGlyphData* gd = f()->glyphs;
  EXPECT_EQ(gd->outFuncs->hintDescriptor(gd), 0x5354454Du);
  tagCfHint* h = gd->outFuncs->newHint(gd);
  ASSERT_NE(h, nullptr);
  // The record must carry the same descriptor that the store announces through hintDescriptor.
  EXPECT_EQ(h->descriptor, 0x5354454Du);
  // Cleaning up takes two steps in this order: destroy is reached through the object's own table,
  // so the block has to be alive until it returns. PIFree then gives back the block.
  h->funcs->destroy(h);
  PIFree(h);
  tagCfScaler* s = gd->outFuncs->newScaler(gd);
  ASSERT_NE(s, nullptr);
  s->funcs->destroy(s);
  PIFree(s);
  tagCgOutline* o = gd->outFuncs->newOutline(gd, nullptr);
  ASSERT_NE(o, nullptr);
  // The em size is handed from the store to the new outline, 1000 in this font.
  EXPECT_EQ(o->unitsPerEm, 1000);
  fgOut_dt(o);
  PIFree(o);
}

TEST(FiT1KFontLookupTest, ThreeCodesAreNumberedInCodeOrder) {
  fonttest::FontSpec spec = fonttest::sampleFiT1K();
  const auto prog = F1kProgram(0, 500).move(1, 1).line(5, 0).line(0, 5).end().bytes();
  // The codes are listed in falling order and share one program, so the indices checked below can
  // only come from the order of the codes.
  spec.glyphs = {{0x8140, prog}, {0x42, prog}, {0x41, prog}};
  OpenFont font(fonttest::buildFont(spec));
  ASSERT_TRUE(font.ok());
  tagCfFont* f = font.font();
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x41, 2), 0);
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x42, 2), 1);
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x8140, 2), 2);
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x43, 2), 0xFFFF);
  tagCfCodes codes{};
  f->funcs->getCodes(f, 2, 2, &codes);
  ASSERT_EQ(codes.count, 1);
  EXPECT_EQ(codes.codes[0], 0x8140);
}

TEST(FiT1KFontLookupTest, OneGroupCacheGivesTheSameAnswers) {
  const std::vector<uint8_t> image = fonttest::buildFont(fonttest::sampleFiT1K());
  // The code table holds (5 codes + 256) words.
  const uint32_t tableSize = (5 + 256) * 4;
  // Build one font while the table cannot be had.
  auto failing = std::make_unique<fonttest::FailingMemory>([&](uint32_t size, int) { return size == tableSize; });
  // This font has to be opened while the failing memory is in place, and the next one after the
  // reset, so that just one of the two lacks the table.
  OpenFont noTable(image);
  failing.reset();
  OpenFont full(image);
  ASSERT_TRUE(noTable.ok());
  ASSERT_TRUE(full.ok());
  // Losing the table is not a parse error. The font opens and answers lookups from one loaded
  // group at a time.
  EXPECT_EQ(static_cast<tagCfF1cChar*>(noTable.font()->glyphs)->codeTable, nullptr);
  EXPECT_NE(static_cast<tagCfF1cChar*>(full.font()->glyphs)->codeTable, nullptr);
  // Alternate between groups 0x00 and 0x81 so that the cache reloads.
  const uint16_t codes[] = {0x41, 0x8140, 0x42, 0x8141, 0x48, 0x8140, 0x43, 0x0141, 0x44};
  for (uint16_t code : codes) {
    EXPECT_EQ(noTable.font()->funcs->getGlyphIndex(noTable.font(), code, 2),
              full.font()->funcs->getGlyphIndex(full.font(), code, 2))
        << std::hex << code;
    fonttest::Outline a, b;
    tagSfOutGlDatGlyphInfo info{};
    EXPECT_EQ(noTable.font()->funcs->get2(noTable.font(), 2, code, &info, &a.out),
              full.font()->funcs->get2(full.font(), 2, code, &info, &b.out));
    ASSERT_EQ(a.out.contourCount, b.out.contourCount);
    if (a.out.contourCount > 0) {
      // Comparing 28 bytes for each point covers the control points too, not just the end
      // positions.
      EXPECT_EQ(0, std::memcmp(a.contour(0).data(), b.contour(0).data(), 28 * fgOutSize(&a.out, 0)));
    }
  }
  // Index 5 is one past the last glyph, where both fonts must report no codes.
  for (uint32_t i = 0; i < 6; ++i) {
    tagCfCodes x{}, y{};
    noTable.font()->funcs->getCodes(noTable.font(), i, 2, &x);
    full.font()->funcs->getCodes(full.font(), i, 2, &y);
    EXPECT_EQ(x.count, y.count);
    if (x.count == 1) {
      EXPECT_EQ(x.codes[0], y.codes[0]);
    }
  }
}

TEST(FiT1KFontLookupTest, UnicodeFontAnswersIdentifierThree) {
  OpenFont font(fonttest::buildFont(fonttest::sampleFiT1K(1)));
  ASSERT_TRUE(font.ok());
  tagCfFont* f = font.font();
  EXPECT_EQ(f->encodingId, 3);
  EXPECT_STREQ(f->name, "TestFace");  // UCS-2 in the file, Shift-JIS in the record
  EXPECT_STREQ(f->notice, "Test notice");
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x42, 3), 1);
  // The identifiers trade places compared with the Shift-JIS font: 3 is answered and 2 is refused,
  // while an unrelated one such as 7 still looks the code up.
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x42, 2), 0xFFFF);
  fonttest::Outline o;
  tagSfOutGlDatGlyphInfo info{};
  EXPECT_EQ(f->funcs->get2(f, 2, 0x41, &info, &o.out), -1);
  EXPECT_EQ(f->funcs->get2(f, 7, 0x41, &info, &o.out), 0);
  EXPECT_EQ(o.out.contourCount, 1u);
}

TEST(FiT1KFontLookupTest, LongShiftJisNameLeavesTheNameEmpty) {
  fonttest::FontSpec spec = fonttest::sampleFiT1K();
  // 64 characters leave no room for the terminator in a 64-byte name. The name is then left empty,
  // not cut short, and the font still parses; 63 characters just fit.
  spec.name = std::string(64, 'N');
  OpenFont font(fonttest::buildFont(spec));
  ASSERT_TRUE(font.ok());
  EXPECT_STREQ(font.font()->name, "");
  spec.name = std::string(63, 'N');
  OpenFont fits(fonttest::buildFont(spec));
  EXPECT_EQ(std::strlen(fits.font()->name), 63u);
}

TEST(FiT1KFontLookupTest, FontInsideALargerImageReadsThroughItsWindow) {
  std::vector<uint8_t> font = fonttest::buildFont(fonttest::sampleFiT1K());
  // The font lies between 300 bytes of filler in front and 100 behind. A read that took an offset
  // from the start of the image would land in the wrong bytes and fail the parse.
  std::vector<uint8_t> image(300 + font.size() + 100, 0xEE);
  std::copy(font.begin(), font.end(), image.begin() + 300);
  tagCfMemoryAccessor ac{};
  ffMemAc_ct(&ac, image.data(), static_cast<int32_t>(image.size()));
  ffAcSetLogRange(&ac, 300, static_cast<int32_t>(font.size()));
  // The seek follows the range, so position 0 means the start of the window, byte 300 of the
  // image.
  ASSERT_EQ(ffAcSeek(&ac, 0), 0);
  // The font is built in stages: raw memory, the constructor, then the parse. Teardown mirrors
  // this, destroy before PIFree.
  auto* f = static_cast<tagCfFiT1KFont*>(PIAlloc(sizeof(tagCfFiT1KFont)));
  ASSERT_EQ(fFiT1KFont_ct(f, &ac), 0);
  ASSERT_EQ(fFiT1KFontParse(f, &ac), 0);
  fonttest::Outline o;
  tagSfOutGlDatGlyphInfo info{};
  ASSERT_EQ(f->funcs->get2(f, 2, 0x41, &info, &o.out), 0);
  EXPECT_EQ(fgOutSize(&o.out, 0), 5u);
  f->funcs->destroy(f);
  PIFree(f);
}

// Runs the interpreter alone over a program. The outline's points grow in large steps so that
// long programs stay quick under the sanitizers.
struct Interpret {
  explicit Interpret(const std::vector<uint8_t>& program, const int32_t* widths = nullptr) {
    f_dy_ar_ct(&points, sizeof(fGlPt), 256, 4096, 0);
    // The Outline member has already constructed its outline, so that one is torn down before the
    // second construction binds it to this struct's own point array.
    fgOut_dt(&out.out);
    fgOut_ct(&out.out, 1000, &points);
    ffSH_ct(&hint);
    tagCfF1cPort port;
    fF1cPort_ct(&port, &out.out, &hint);
    static const int32_t kWidths[15] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    // Two outcomes are kept apart. The result tells whether the program decoded to its end
    // command, and the port's status tells whether the points it produced could be stored.
    result = fF1cInterpreterShowChar(program.data(), static_cast<int32_t>(program.size()), &port, 0,
                                     widths != nullptr ? widths : kWidths);
    width = port.width;
    status = port.status;
  }
  ~Interpret() {
    hint.funcs->destroy(&hint);
    points.funcs->dt(&points);
  }
  f_dy_ar points{};
  fonttest::Outline out;
  tagCgStemHint hint{};
  int32_t result = 0;
  int32_t width = 0;
  int32_t status = 0;
};

TEST(F1cInterpreterTest, NumbersDecodeFromTwoOrThreeNibbles) {
  // A first nibble below 8 starts a two-nibble number with 7 signed bits, -64 to 63: {4, 0} is 64,
  // which wraps to -64. From 8 up it starts a three-nibble number with 11 signed bits, -1024 to
  // 1023: {12, 0, 0} leaves 1024 once the top bit is dropped, which wraps to -1024.
  const struct {
    std::vector<int> nibbles;
    int value;
  } cases[] = {{{0, 5}, 5}, {{4, 0}, -64}, {{7, 15}, -1}, {{8, 0, 5}, 5}, {{12, 0, 0}, -1024}, {{15, 15, 15}, -1}};
  for (const auto& c : cases) {
    // A horizontal line by the number from (0, 0), then the end.
    fonttest::Nibbles n;
    // Two bytes and one nibble make up the header, so the first command begins in the middle of
    // the third byte.
    n.byte(0);
    n.byte(10);
    n.nibble(0);
    n.nibble(3);  // move by (0, 0)... command 3 with dx 0
    n.byte(0);
    n.nibble(5);
    for (int v : c.nibbles) n.nibble(v);
    n.nibble(2);
    Interpret run(n.bytes());
    ASSERT_EQ(run.result, 0);
    const std::vector<fGlPt> pts = run.out.contour(0);
    ASSERT_GE(pts.size(), 2u);
    // The line starts at x = 0, so the end of the first line is the decoded number itself in 26.6.
    EXPECT_EQ(pts[1].x, c.value * kUnits);
  }
}

// Numbers away from the program's end are read without checking each nibble: against the
// checked reading, from every start (high and low nibbles, two- and three-nibble numbers) in
// programs of every length up to 24 nibbles, and through runs of numbers past the end.
TEST(F1cInterpreterTest, NumbersAwayFromTheEndReadAsChecked) {
  uint8_t bytes[12];
  uint32_t x = 0x2545F491u;
  for (uint8_t& b : bytes) {
    // A fixed seed and shift generator give the same bytes on each run, so a failure can be
    // repeated.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x >> 24);
  }
  // From nibble 0 the stream reads 8, F, 7 as a three-nibble number, 247. From nibble 2 it reads
  // 7, C as a two-nibble one, 124 wrapped to -4.
  bytes[0] = 0x8F;  // both sizes at the start, whatever the generator gave
  bytes[1] = 0x7C;
  for (int64_t limit = 0; limit <= 24; ++limit) {
    // The limit counts nibbles, and the last start lies one past it, so reading that begins
    // outside the program is compared as well.
    for (int64_t start = 0; start <= limit + 1; ++start) {
      F1cNibbleStream fast{bytes, limit};
      fast.pos = start;
      F1cNibbleStream checked = fast;
      // Ten numbers take 20 to 30 nibbles, so a stream that starts near the end is carried on past
      // it, and both readings must agree there too.
      for (int i = 0; i < 10; ++i) {
        const int32_t a = fast.number();
        const int32_t b = checked.numberNearTheEnd();
        ASSERT_EQ(a, b) << "limit " << limit << " start " << start << " number " << i;
        // Equal values are not enough: a position that is off by a nibble would make the next
        // command decode from the wrong place.
        ASSERT_EQ(fast.pos, checked.pos) << "limit " << limit << " start " << start << " number " << i;
        ASSERT_EQ(fast.overrun, checked.overrun) << "limit " << limit << " start " << start << " number " << i;
      }
    }
  }
}

TEST(F1cInterpreterTest, AdvanceWidthComesFromByteOneAndANibble) {
  EXPECT_EQ(Interpret(F1kProgram(0, 62).end().bytes()).width, 62);
  // Byte 1 = 127 with nibble 15 has bit 10 set: the width is -1.
  std::vector<uint8_t> p = {0, 127, 0xF2};
  Interpret run(p);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.width, -1);
  EXPECT_EQ(run.out.out.contourCount, 0u);
  // The program stops before the nibble that completes the width, so it fails and the width stays
  // 0 although byte 1 was there.
  Interpret shortRun({0, 3});
  EXPECT_EQ(shortRun.result, -1);
  EXPECT_EQ(shortRun.width, 0);
}

TEST(F1cInterpreterTest, MaskLengthFollowsTheStemCount) {
  for (int stems : {0, 5, 64}) {
    F1kProgram p(0, 100);
    std::vector<F1kProgram::Stem> group;
    for (int i = 0; i < stems; ++i) group.push_back({i, 0, 0});
    if (stems > 0) p.vstems(group);
    std::vector<int> on;
    for (int i = 0; i < stems; i += 2) on.push_back(i);
    // The move and the end check the mask's length as well: a mask read too short or too long
    // would shift each nibble after it. With no stems, the mask command still records a group.
    p.mask(on).move(1, 1).end();
    Interpret run(p.bytes());
    ASSERT_EQ(run.result, 0) << stems;
    ASSERT_EQ(run.hint.groups.count, 1u);
    const auto* g = static_cast<const tagSStemGroup*>(run.hint.groups.data);
    if (stems == 5) {
      EXPECT_EQ(g->mask[0], 0xA8);  // stems 0, 2, 4
      EXPECT_EQ(g->mask[1], 0);
    }
    if (stems == 64) {
      // Each even stem is on, so each of the 8 bytes is 1010 1010.
      for (int i = 0; i < 8; ++i) EXPECT_EQ(g->mask[i], 0xAA);
    }
  }
}

TEST(F1cInterpreterTest, MoreStemsThanAMaskCanAddressFailTheGlyph) {
  // 33 stems fit in either direction alone. Only the total of 66 passes the 64 that an 8-byte mask
  // can address, so the limit is on both directions together.
  std::vector<F1kProgram::Stem> group(33, {1, 0, 0});
  F1kProgram p(0, 100);
  p.hstems(group).vstems(group).move(1, 1).end();
  EXPECT_EQ(Interpret(p.bytes()).result, -1);
}

TEST(F1cInterpreterTest, ClosingAddsALineOnlyWhenThePenIsElsewhere) {
  // Three cases: a lone move stays one point, a path that returns to its start keeps its three,
  // and an open path of three gains a fourth that leads back to (5, 5).
  Interpret moveOnly(F1kProgram(0, 100).move(5, 5).end().bytes());
  ASSERT_EQ(moveOnly.result, 0);
  ASSERT_EQ(moveOnly.out.out.contourCount, 1u);
  EXPECT_EQ(fgOutSize(&moveOnly.out.out, 0), 1u);
  Interpret back(F1kProgram(0, 100).move(5, 5).line(10, 0).line(-10, 0).end().bytes());
  EXPECT_EQ(fgOutSize(&back.out.out, 0), 3u);
  Interpret open(F1kProgram(0, 100).move(5, 5).line(10, 0).line(0, 10).end().bytes());
  EXPECT_EQ(fgOutSize(&open.out.out, 0), 4u);
  EXPECT_EQ(open.out.contour(0)[3].x, 5 * kUnits);
}

TEST(F1cInterpreterTest, EdgeOnlyStemIsStoredWithItsMarkerWidth) {
  Interpret run(F1kProgram(0, 100).hstems({{100, 15, -21}}).move(0, 0).end().bytes());
  ASSERT_EQ(run.result, 0);
  ASSERT_EQ(run.hint.stemCount[0], 1);
  // The edge moves by the negative width while the width is kept as it is: (100 - 21) * 64 = 5056
  // for the edge and -21 * 64 = -1344 for the width.
  EXPECT_EQ(run.hint.stems[0].edge, 100 * 64 - 1344);
  EXPECT_EQ(run.hint.stems[0].width, -1344);
}

TEST(F1cInterpreterTest, SpareCommandsChangeNothing) {
  F1kProgram p(0, 100);
  // The spare commands take no operands. If one did, it would swallow part of the line that
  // follows, and the count of three points (move, line, closing line) would not hold.
  p.move(3, 3).command(0).command(1).command(13).command(14).command(15).line(4, 0).end();
  Interpret run(p.bytes());
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(fgOutSize(&run.out.out, 0), 3u);
}

TEST(F1cInterpreterTest, BrokenProgramsFail) {
  const F1kProgram good =
      F1kProgram(0, 100).hstems({{10, 15, 30}}).move(200, 3).line(-500, 0).mask({0}).curve(1, 2, 3, 4, 5, 6).end();
  const std::vector<uint8_t> full = good.bytes();
  ASSERT_EQ(Interpret(full).result, 0);
  // Every cut of the program loses its end command or an operand.
  for (size_t n = 0; n + 1 < full.size(); ++n) {
    EXPECT_EQ(Interpret(std::vector<uint8_t>(full.begin(), full.begin() + n)).result, -1) << n;
  }
  // No end command at all: a program of spare commands.
  EXPECT_EQ(Interpret({0, 6, 0x4D, 0xDD, 0xDD}).result, -1);
}

TEST(F1cInterpreterTest, ContoursPastTheOutlinesLimitAreDropped) {
  F1kProgram p(0, 100);
  // 74 contours are two more than the outline holds. Commands for the extra ones are still decoded
  // up to the end command, so neither result nor status reports a failure.
  for (int i = 0; i < 74; ++i) p.move(2, 0).line(1, 1);
  const std::vector<uint8_t> program = p.end().bytes();
  Interpret run(program);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.out.out.contourCount, 72u);
  // Each kept contour has its move, its line and the closing line; nothing of the 73rd and
  // 74th reached the point array.
  EXPECT_EQ(run.out.out.store->count, 72u * 3);
  EXPECT_EQ(fgOutSize(&run.out.out, 71), 3u);

  // Through the font the glyph still succeeds with its first 72 contours.
  fonttest::FontSpec spec = fonttest::sampleFiT1K();
  spec.glyphs.push_back({0x0050, program});
  OpenFont font(fonttest::buildFont(spec));
  ASSERT_TRUE(font.ok());
  fonttest::Outline out;
  tagCgStemHint hint{};
  ASSERT_EQ(ffSH_ct(&hint), 0);
  // A hint record is attached here; a glyph info left empty, as in other tests, draws without
  // collecting stems.
  tagSfOutGlDatGlyphInfo info{&hint};
  EXPECT_EQ(font.font()->funcs->get2(font.font(), 2, 0x0050, &info, &out.out), 0);
  EXPECT_EQ(out.out.contourCount, 72u);
  hint.funcs->destroy(&hint);
}

TEST(F1cInterpreterTest, CoordinatesBeyondFixedPointReachFailTheGlyph) {
  // 11000 curves of three 1023-unit steps reach 33.8 million units, past what 26.6 holds.
  F1kProgram p(0, 100);
  p.move(0, 0);
  // Each curve advances 3069 units, and a signed 32-bit 26.6 value ends just below 33554432, so
  // curve 10934 is the first to pass it. The program itself is well formed: the result is 0 and
  // only the port's status turns to -1.
  for (int i = 0; i < 11000; ++i) p.curve(1023, 0, 1023, 0, 1023, 0);
  Interpret run(p.end().bytes());
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.status, -1);
  Interpret fine(F1kProgram(0, 100).move(0, 0).curve(1023, 0, 1023, 0, 1023, 0).end().bytes());
  EXPECT_EQ(fine.status, 0);
}

TEST(F1cInterpreterTest, MorePointsThanAGlyphCanHaveFailTheGlyph) {
  F1kProgram p(0, 100);
  p.move(0, 0);
  // Steps of 1 and -1 keep the pen near the origin, so the coordinate limit cannot be the cause.
  // The move already takes one point, which makes the last of these lines the first point over the
  // limit.
  for (int i = 0; i < kPortPointLimit; ++i) p.line(i % 2 == 0 ? 1 : -1, 0);
  Interpret run(p.end().bytes());
  EXPECT_EQ(run.status, -1);
  // The store stops at exactly the limit: the point that fails the glyph is not added.
  EXPECT_EQ(run.out.out.store->count, static_cast<uint32_t>(kPortPointLimit));
}

// Damaged files: every failure is an error code with the glyph store removed, never a crash.
class FiT1KInvalidInputTest : public ::testing::Test {
protected:
  // The layout gives the block's offset in the file and the other offsets relative to that block,
  // which is why the tests add the two. Each test damages a copy and leaves image_ as built.
  void SetUp() override { image_ = fonttest::buildFont(fonttest::sampleFiT1K(), &layout_); }
  std::vector<uint8_t> image_;
  fonttest::Layout layout_;
};

TEST_F(FiT1KInvalidInputTest, TruncatedFilesFailToParse) {
  // Cuts anywhere before the glyph programs (a cut among the programs fails only the glyphs
  // it reaches).
  for (size_t n = 0; n < layout_.block + layout_.programs; n += (n < 1700 ? 97 : 13)) {
    OpenFont font(std::vector<uint8_t>(image_.begin(), image_.begin() + n));
    // Construction does not depend on the contents, so it succeeds even for an empty image, and
    // the damage shows up in the parse.
    ASSERT_EQ(font.constructResult(), 0);
    // Short reads say -39; a cut that leaves the tag unreadable is refused with -1.
    EXPECT_TRUE(font.parseResult() == -39 || font.parseResult() == -1) << n << " " << font.parseResult();
    EXPECT_EQ(font.font()->glyphs, nullptr);
  }
}

TEST_F(FiT1KInvalidInputTest, DamagedFieldsAreRefused) {
  const uint32_t block = layout_.block;
  // A value that is wrong in itself gives -1, and an offset or size that leads outside the file
  // gives -39 from the short read. The group count of 257 is one more than the 256 values a code's
  // high byte can have.
  const struct {
    const char* what;
    size_t offset;
    uint32_t value;
    int32_t expect;
  } cases[] = {
      {"magic", 0, 0x58585858, -1},  // "XXXX"
      {"code set", 12, 2, -1},
      {"block offset", 8, 0xFFFFFFF0, -39},
      {"block offset past the end", 8, 0x00100000, -39},
      {"stem-class table", block + 0, 0x7FFFFFFF, -39},
      {"group table", block + 4, 0x00FFFFFF, -39},
      {"group count", block + layout_.groupTable + 4, 257, -1},
      {"group list", block + layout_.groupTable + 0, 0xFFFFFF00, -39},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bad = image_;
    fonttest::putBE32(bad, c.offset, c.value);
    OpenFont font(bad);
    EXPECT_EQ(font.parseResult(), c.expect) << c.what;
    EXPECT_EQ(font.font()->glyphs, nullptr) << c.what;
  }
}

TEST_F(FiT1KInvalidInputTest, DamagedProgramsFailTheirGlyphOnly) {
  // Group 0's words: 'A', 'B', 'D', 'H', end.
  const size_t list = layout_.block + layout_.codeLists;
  // Draws one code into a fresh outline, so results from the same font do not mix. In the cases
  // below, a word's low 20 bits are a program's offset from the start of the list, and a program
  // ends where the next word's begins.
  auto get = [](OpenFont& font, uint16_t code) {
    fonttest::Outline o;
    tagSfOutGlDatGlyphInfo info{};
    return font.font()->funcs->get2(font.font(), 2, code, &info, &o.out);
  };
  {
    // 'B' ends before it starts.
    std::vector<uint8_t> bad = image_;
    const uint32_t wordB = fonttest::getBE32(bad, list + 4);
    const uint32_t wordD = fonttest::getBE32(bad, list + 8);
    // The next word's offset marks the end of 'B', so setting it one byte before B's own start
    // gives a length of -1. The upper 12 bits are kept, and 'A' still draws because its end, B's
    // word, is unchanged.
    fonttest::putBE32(bad, list + 8, (wordD & 0xFFF00000) | ((wordB & 0xFFFFF) - 1));
    OpenFont font(bad);
    ASSERT_TRUE(font.ok());
    EXPECT_EQ(get(font, 0x42), -1);
    EXPECT_EQ(get(font, 0x41), 0);
  }
  {
    // 'H' reaches past the end of the file.
    std::vector<uint8_t> bad = image_;
    const uint32_t end = fonttest::getBE32(bad, list + 16);
    fonttest::putBE32(bad, list + 16, end + 40);
    // The largest-program field is raised as well. Otherwise the longer program could be refused
    // with -1 for its size before the read past the file gives -39.
    fonttest::putBE32(bad, layout_.block + 80, 100000);
    OpenFont font(bad);
    ASSERT_TRUE(font.ok());
    EXPECT_EQ(get(font, 0x48), -39);
  }
  {
    // A largest-program field beyond the file: the buffer is bounded by the file's size.
    std::vector<uint8_t> bad = image_;
    fonttest::putBE32(bad, layout_.block + 80, 0xFFFFFFFF);
    OpenFont font(bad);
    ASSERT_TRUE(font.ok());
    EXPECT_LE(font.font()->glyphs->largest, static_cast<int32_t>(bad.size()));
    EXPECT_EQ(get(font, 0x42), 0);
  }
  {
    // A largest-program field smaller than a program refuses that program.
    std::vector<uint8_t> bad = image_;
    fonttest::putBE32(bad, layout_.block + 80, 8);
    OpenFont font(bad);
    ASSERT_TRUE(font.ok());
    // The same code drew with the field intact, so the -1 comes from the limit of 8 bytes and not
    // from the program.
    EXPECT_EQ(get(font, 0x42), -1);
  }
  {
    // Program bytes overwritten with spare commands: no end command before the end.
    std::vector<uint8_t> bad = image_;
    const uint32_t wordA = fonttest::getBE32(bad, list);
    const uint32_t wordB = fonttest::getBE32(bad, list + 4);
    const size_t start = list + (wordA & 0xFFFFF);
    // The first three bytes stay, so the header with its width nibble is still good and the
    // failure comes from the commands. The fill ends where the program of 'B' begins.
    for (size_t i = start + 3; i < list + (wordB & 0xFFFFF); ++i) bad[i] = 0xDD;
    OpenFont font(bad);
    EXPECT_EQ(get(font, 0x41), -1);
  }
}

TEST_F(FiT1KInvalidInputTest, MemoryExhaustionAtEveryStepIsReported) {
  for (int failAt = 0; failAt < 12; ++failAt) {
    // One request fails in each pass, counted from 0. The font is declared after this object and
    // so is destroyed first, while the failing memory is still installed.
    fonttest::FailingMemory fail([&](uint32_t, int nth) { return nth == failAt; });
    OpenFont font(image_);
    fonttest::Outline o;
    tagSfOutGlDatGlyphInfo info{};
    if (!font.ok()) {
      EXPECT_TRUE(font.constructResult() == -108 || font.parseResult() == -108) << failAt;
      continue;
    }
    const int32_t r = font.font()->funcs->get2(font.font(), 2, 0x42, &info, &o.out);
    // Drawing may succeed, either because the font made fewer requests than failAt or because the
    // refused one was the code table, which the font can do without.
    EXPECT_TRUE(r == 0 || r == -108) << failAt << " " << r;
  }
}

}  // namespace
