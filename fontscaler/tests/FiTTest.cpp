// FiT fonts: what differs from FiT1K (stem classes in the directory, absolute programs with
// the descent, packed curves, identifier 1 for Unicode), and damaged files.
#include <gtest/gtest.h>

#include "fontscaler/fFcChar.h"
#include "fontscaler/fFcInterpreter.h"
#include "fontscaler/fFiTFont.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/tests/FontBuilder.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::FitProgram;
using fonttest::OpenFont;

// Checks FiT parsing, glyph lookup and the program interpreter in two ways: on a whole font image
// built in memory from sampleFiT, and on short programs that FcRun feeds straight to the
// interpreter. The fixture tests load a glyph by code and then read the outline and hints left in
// out_ and hint_; the next load replaces them, so results to compare across loads are copied
// first. Stored y values carry a descent of 36 that the expected values no longer have, and
// outline coordinates are in 64ths of a font unit.
constexpr int kUnits = 64;
// 256 - 220 = 36, the amount sampleFiT adds to its y values. FcRun has to pass it in because it
// runs a program without a font to derive it from.
constexpr int kD = 36;  // units per em 256, ascender 220

class FiTFontTest : public fonttest::FontTest {
protected:
  FiTFontTest() : FontTest(fonttest::buildFont(fonttest::sampleFiT())) {}
  // Keeps just the end points, in whole units: control points are dropped and the division would
  // hide an error smaller than one unit.
  std::vector<std::pair<int, int>> ends(uint32_t c) {
    std::vector<std::pair<int, int>> v;
    for (const fGlPt& p : out_.contour(c)) v.push_back({p.x / kUnits, p.y / kUnits});
    return v;
  }
};

TEST_F(FiTFontTest, HeaderBlockAndStemClasses) {
  auto* store = static_cast<tagCfFcChar*>(f()->glyphs);
  EXPECT_EQ(f()->encodingId, 2);
  EXPECT_STREQ(f()->name, "TestFace");
  EXPECT_EQ(store->unitsPerEm, 256);
  EXPECT_EQ(store->ascender, 220);
  EXPECT_EQ(store->stemClasses[3][1], 11 * kUnits);
  // The index is the position in the sample's glyph list: 0x41 is 0, 0x42 is 1, 0x44 is 2. Code
  // 0x43 lies between them without a glyph and must give 0xFFFF, not a neighbour.
  EXPECT_EQ(f()->funcs->getGlyphIndex(f(), 0x44, 2), 2);
  EXPECT_EQ(f()->funcs->getGlyphIndex(f(), 0x43, 2), 0xFFFF);
  tagCfCodes codes{};
  // Glyph 4 shares the program of glyph 0 but keeps its own code, so exactly one code comes back
  // and 0x41 is not among them.
  f()->funcs->getCodes(f(), 4, 2, &codes);
  ASSERT_EQ(codes.count, 1);
  EXPECT_EQ(codes.codes[0], 0x8140);
}

TEST_F(FiTFontTest, AbsoluteCoordinatesLoseTheDescent) {
  ASSERT_EQ(byCode(0x41), 0);
  // The first point is stored as (20, 56) and 56 - 36 = 20. The program draws three lines; the
  // fifth point is the closing line that the end command adds.
  EXPECT_EQ(ends(0), (std::vector<std::pair<int, int>>{{20, 20}, {120, 20}, {120, 120}, {20, 120}, {20, 20}}));
  EXPECT_EQ(out_.out.advance, 200 * kUnits);
}

TEST_F(FiTFontTest, CurvesHolesStemsAndSharing) {
  ASSERT_EQ(byCode(0x42), 0);
  const std::vector<fGlPt> disc = out_.contour(0);
  // One move and four cubics. The last cubic ends on the starting point (160, 100), so no closing
  // line is added here.
  ASSERT_EQ(disc.size(), 5u);
  EXPECT_EQ(disc[1].type, kGlPtCubic);
  EXPECT_EQ(disc[1].x1, 160 * kUnits);
  EXPECT_EQ(disc[1].y1, 133 * kUnits);
  EXPECT_EQ(disc[1].x, 100 * kUnits);
  EXPECT_EQ(disc[1].y, 160 * kUnits);
  EXPECT_EQ(hint_.stemClass, 2u);  // from the directory word

  ASSERT_EQ(byCode(0x44), 0);
  ASSERT_EQ(out_.out.contourCount, 2u);
  EXPECT_EQ(ends(1), (std::vector<std::pair<int, int>>{{50, 50}, {50, 100}, {100, 100}, {100, 50}, {50, 50}}));

  ASSERT_EQ(byCode(0x48), 0);
  EXPECT_EQ(hint_.stemClass, 3u);
  // The horizontal stem comes first in the array, then the two vertical ones. Vertical edges are x
  // values and lose no descent: 20 stays 20.
  ASSERT_EQ(hint_.stemCount[0], 1);
  ASSERT_EQ(hint_.stemCount[1], 2);
  EXPECT_EQ(hint_.stems[0].edge, 70 * kUnits);  // a horizontal stem's edge loses the descent
  EXPECT_EQ(hint_.stems[0].width, 20 * kUnits);
  EXPECT_EQ(hint_.stems[1].edge, 20 * kUnits);
  EXPECT_EQ(hint_.stems[2].width, 40 * kUnits);  // width-table entry 3
  ASSERT_EQ(hint_.groups.count, 2u);
  // The mask is filled from the top bit down, so stems 0, 1 and 2 give 0x80 + 0x40 + 0x20 = 0xE0.
  EXPECT_EQ(static_cast<const tagSStemGroup*>(hint_.groups.data)[1].mask[0], 0xE0);

  ASSERT_EQ(byCode(0x41), 0);
  const auto a = ends(0);
  ASSERT_EQ(byCode(0x8140), 0);
  EXPECT_EQ(ends(0), a);
  EXPECT_EQ(hint_.stemClass, 1u);
}

TEST(FiTFontLookupTest, UnicodeFontAnswersIdentifierOne) {
  OpenFont font(fonttest::buildFont(fonttest::sampleFiT(1)));
  ASSERT_TRUE(font.ok());
  tagCfFont* f = font.font();
  EXPECT_EQ(f->encodingId, 1);
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x42, 1), 1);
  EXPECT_EQ(f->funcs->getGlyphIndex(f, 0x42, 3), 0xFFFF);
  fonttest::Outline o;
  tagSfOutGlDatGlyphInfo info{};
  // The identifier must match the font's own even where the code has a glyph: 0x41 fails under 2
  // and loads under 1.
  EXPECT_EQ(f->funcs->get2(f, 2, 0x41, &info, &o.out), -1);
  EXPECT_EQ(f->funcs->get2(f, 1, 0x41, &info, &o.out), 0);
  EXPECT_FALSE(ffEncRunIsEmpty(f->funcs->getEncodingRun(f, 1)));
}

// Runs one bare program and keeps what it produced. The hint must be constructed before the port
// takes its address, and the destructor releases it.
struct FcRun {
  explicit FcRun(const std::vector<uint8_t>& program) {
    ffSH_ct(&hint);
    tagCfFcPort port;
    fFcPort_ct(&port, &out.out, &hint);
    static const int32_t kWidths[15] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    // A preset that no program here encodes, so a test can tell a width that was never set from
    // one that was read.
    port.width = 1000;
    result = fFcInterpreterShowChar(program.data(), static_cast<int32_t>(program.size()), &port, kD, kWidths);
    width = port.width;
  }
  ~FcRun() { hint.funcs->destroy(&hint); }
  fonttest::Outline out;
  tagCgStemHint hint{};
  int32_t result;
  int32_t width;
};

TEST(FcInterpreterTest, MovesOnOneAxisKeepTheOther) {
  // The move goes to (10, 36 - 36). Command 4 then sets y alone, 0 - 36 = -36, and command 3 sets
  // x alone, 77. Each of the three moves opens a contour, though none draws a line.
  FcRun run(FitProgram(9).moveTo(10, 36).command(4).value(0).command(3).value(77).end().bytes());
  ASSERT_EQ(run.result, 0);
  ASSERT_EQ(run.out.out.contourCount, 3u);
  EXPECT_EQ(run.out.contour(0)[0].x, 10 * kUnits);
  EXPECT_EQ(run.out.contour(0)[0].y, 0);
  EXPECT_EQ(run.out.contour(1)[0].x, 10 * kUnits);
  EXPECT_EQ(run.out.contour(1)[0].y, -36 * kUnits);
  EXPECT_EQ(run.out.contour(2)[0].x, 77 * kUnits);
  EXPECT_EQ(run.out.contour(2)[0].y, -36 * kUnits);
  EXPECT_EQ(run.width, 9);
}

TEST(FcInterpreterTest, PackedCurvesAddDeltasToTheFirstControlPoint) {
  // Fields 65, 64, 63, 64 in 7 bits: deltas 1, 0, -1, 0.
  FcRun seven(FitProgram(0).moveTo(0, 36).packed(12, 100, 136, {65, 64, 63, 64}).end().bytes());
  ASSERT_EQ(seven.result, 0);
  const fGlPt c = seven.out.contour(0)[1];
  EXPECT_EQ(c.type, kGlPtCubic);
  EXPECT_EQ(c.x1, 100 * kUnits);
  EXPECT_EQ(c.y1, 100 * kUnits);
  EXPECT_EQ(c.x2, 101 * kUnits);
  EXPECT_EQ(c.y2, 100 * kUnits);
  EXPECT_EQ(c.x, 100 * kUnits);
  EXPECT_EQ(c.y, 100 * kUnits);
  // Command 14 packs four 5-bit fields in exactly 5 nibbles: 0 is -16 and 31 is 15.
  const std::vector<uint8_t> five = FitProgram(0).moveTo(0, 36).packed(14, 50, 86, {0, 31, 31, 0}).end().bytes();
  FcRun run(five);
  ASSERT_EQ(run.result, 0);
  const fGlPt d = run.out.contour(0)[1];
  // The deltas chain: from the first control (50, 50), -16 and +15 give the second control (34,
  // 65), and +15 and -16 from there give the end (49, 49).
  EXPECT_EQ(d.x2, 34 * kUnits);
  EXPECT_EQ(d.y2, 65 * kUnits);
  EXPECT_EQ(d.x, 49 * kUnits);
  EXPECT_EQ(d.y, 49 * kUnits);
}

TEST(FcInterpreterTest, CurveCommandsPlaceTheirControls) {
  // 9: controls (x0, a - D), (b, c - D), end (d, c - D); 10: (a, y0), (b, c - D), end (b, d - D).
  FcRun run(FitProgram(0)
                .moveTo(10, 46)
                .command(9)
                .values({66, 20, 76, 30})
                .command(10)
                .values({40, 50, 90, 100})
                .end()
                .bytes());
  ASSERT_EQ(run.result, 0);
  // From (10, 10), command 9 leaves vertically and arrives horizontally, and command 10 does the
  // reverse, so four values are enough where command 11 takes six. Here 66 - 36 = 30 is the first
  // control's y and 76 - 36 = 40 serves both the second control and the end.
  const fGlPt a = run.out.contour(0)[1];
  EXPECT_EQ(a.x1 / kUnits, 10);
  EXPECT_EQ(a.y1 / kUnits, 30);
  EXPECT_EQ(a.x2 / kUnits, 20);
  EXPECT_EQ(a.y2 / kUnits, 40);
  EXPECT_EQ(a.x / kUnits, 30);
  EXPECT_EQ(a.y / kUnits, 40);
  const fGlPt b = run.out.contour(0)[2];
  EXPECT_EQ(b.x1 / kUnits, 40);
  EXPECT_EQ(b.y1 / kUnits, 40);
  EXPECT_EQ(b.x2 / kUnits, 50);
  EXPECT_EQ(b.y2 / kUnits, 54);
  EXPECT_EQ(b.x / kUnits, 50);
  EXPECT_EQ(b.y / kUnits, 64);
}

TEST(FcInterpreterTest, ShortProgramsFail) {
  FcRun empty({});
  EXPECT_EQ(empty.result, -1);
  EXPECT_EQ(empty.width, 1000);  // not set
  // The width is read before any command, so it is already set when the program runs out.
  FcRun one({42});
  EXPECT_EQ(one.result, -1);
  EXPECT_EQ(one.width, 42);
  const std::vector<uint8_t> full =
      FitProgram(5).hstems({{40, 15, 9}}).moveTo(1, 40).packed(13, 5, 45, {1, 2, 3, 4}).mask({0}).lineTo(9, 9).end().bytes();
  ASSERT_EQ(FcRun(full).result, 0);
  // The program mixes stems, a packed curve, a mask and a line so that cuts fall inside different
  // commands. The longest prefix tried lacks the last two bytes.
  for (size_t n = 0; n + 1 < full.size(); ++n) {
    EXPECT_EQ(FcRun(std::vector<uint8_t>(full.begin(), full.begin() + n)).result, -1) << n;
  }
}

TEST(FcInterpreterTest, MoreThanSixtyFourStemsFail) {
  std::vector<FitProgram::Stem> group(65, {1, 0, 0});
  EXPECT_EQ(FcRun(FitProgram(0).vstems(group).moveTo(1, 1).end().bytes()).result, -1);
}

TEST(FiTInvalidInputTest, TruncatedAndDamagedFilesFail) {
  fonttest::Layout layout;
  const std::vector<uint8_t> image = fonttest::buildFont(fonttest::sampleFiT(), &layout);
  // Stops before the end of the tables that precede the programs, with finer steps from 1700 on. A
  // failed parse must also leave glyphs null.
  for (size_t n = 0; n < layout.block + layout.programs; n += (n < 1700 ? 89 : 11)) {
    OpenFont font(std::vector<uint8_t>(image.begin(), image.begin() + n));
    EXPECT_NE(font.parseResult(), 0) << n;
    EXPECT_EQ(font.font()->glyphs, nullptr);
  }
  // The FiT parser refuses a FiT1K file by its tag.
  const std::vector<uint8_t> other = fonttest::buildFont(fonttest::sampleFiT1K());
  tagCfMemoryAccessor ac{};
  ffMemAc_ct(&ac, other.data(), static_cast<int32_t>(other.size()));
  auto* f = static_cast<tagCfFiTFont*>(PIAlloc(sizeof(tagCfFiTFont)));
  ASSERT_EQ(fFiTFont_ct(f, &ac), 0);
  EXPECT_EQ(fFiTFontParse(f, &ac), -1);
  EXPECT_EQ(f->glyphs, nullptr);
  // destroy releases what the object holds, not its own block, so PIFree has to follow it.
  f->funcs->destroy(f);
  PIFree(f);
  std::vector<uint8_t> bad = image;
  // Group entries are 8 bytes, indexed by the code's high byte, with the count 4 bytes in. Group
  // 0x81 really holds one code, 0x8140; a count of 1000 must make the parse fail.
  fonttest::putBE32(bad, layout.block + layout.groupTable + 8 * 0x81 + 4, 1000);
  OpenFont badCount(bad);
  EXPECT_EQ(badCount.parseResult(), -1);
}

}  // namespace
