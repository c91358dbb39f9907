// The monochrome scan converter: pixel centres inside the outline, and drop-out control.
#include <gtest/gtest.h>

#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgMonSCel.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::Outline;
using fonttest::RecordingSink;
using fonttest::Poly;
using fonttest::rect;
using fonttest::reversed;

class MonoTest : public fonttest::CellsTest {
protected:
  std::string draw(const std::vector<Poly>& polys, uint32_t flags = 1, const fgiBlue* italic = nullptr,
                   const fgBBlue* bold = nullptr) {
    Outline o;
    for (const Poly& p : polys) o.polygon(p);
    sink_ = RecordingSink();
    sink_.allowDropOut = allowDropOut_;
    EXPECT_EQ(fgRasterizerDraw(&o.out, &cells_, &sink_, flags, italic, bold), 0);
    return sink_.picture(0, 0, 4, 4);
  }
  RecordingSink sink_;
  bool allowDropOut_ = true;
};

TEST_F(MonoTest, SquareOnWholePixels) {
  EXPECT_EQ(draw({rect(0, 0, 128, 128)}), ".....\n.....\n.....\n##...\n##...\n");
  EXPECT_EQ(sink_.writes, 4);
}

TEST_F(MonoTest, EdgesThroughPixelCentresCountAtTheLowerAndLeftSideOnly) {
  // The centres (32, 32) lies on the square's corner: inside; (96, y) and (x, 96) lie on
  // its upper and right edges: outside.
  EXPECT_EQ(draw({rect(32, 32, 96, 96)}), ".....\n.....\n.....\n.....\n#....\n");
}

TEST_F(MonoTest, HolesAndOverlapsUnderTheNonZeroRule) {
  EXPECT_EQ(draw({rect(0, 0, 256, 256), reversed(rect(64, 64, 192, 192))}), ".....\n####.\n#..#.\n#..#.\n####.\n");
  EXPECT_EQ(draw({rect(0, 0, 256, 256), rect(64, 64, 192, 192)}), ".....\n####.\n####.\n####.\n####.\n");
}

TEST_F(MonoTest, ThinVerticalStemKeepsOnePixelPerRow) {
  // x 70..90 holds no pixel centre (32, 96, ...): every row's pixel nearest the stem's middle
  // (column 1) is set by drop-out control.
  EXPECT_EQ(draw({rect(70, 0, 90, 256)}), ".....\n.#...\n.#...\n.#...\n.#...\n");
  allowDropOut_ = false;
  EXPECT_EQ(draw({rect(70, 0, 90, 256)}), ".....\n.....\n.....\n.....\n.....\n");
  EXPECT_EQ(sink_.refusedDropOuts, 4);
}

TEST_F(MonoTest, ThinHorizontalStemKeepsOnePixelPerColumn) {
  EXPECT_EQ(draw({rect(0, 70, 256, 90)}), ".....\n.....\n.....\n####.\n.....\n");
}

TEST_F(MonoTest, EveryModeKeepsBothKindsOfDropOutControl) {
  for (uint32_t flags : {0u, 1u, 2u, 3u}) {
    EXPECT_EQ(draw({rect(70, 0, 90, 128), rect(0, 200, 256, 220)}, flags), ".....\n####.\n.....\n.#...\n.#...\n")
        << flags;
  }
  for (int32_t mode = 0; mode < 4; ++mode) {
    fgMonSCel set;
    fgMonSCel_ct(&set, &cells_, mode, nullptr, nullptr);
    EXPECT_EQ(set.mode, mode);
    EXPECT_EQ(set.dropOutRows, 1);
    EXPECT_EQ(set.dropOutColumns, 1);
    EXPECT_EQ(set.cellSize, 8u);
  }
}

TEST_F(MonoTest, WideStemNeedsNoDropOut) {
  EXPECT_EQ(draw({rect(40, 0, 110, 128)}), ".....\n.....\n.....\n.#...\n.#...\n");
  EXPECT_EQ(sink_.writes, 2);
}

TEST_F(MonoTest, ItalicIsAppliedAndEmboldeningIsNot) {
  fgBBlue bold;
  fgBBlue_ct(&bold, 200);
  EXPECT_EQ(draw({rect(0, 0, 128, 128)}, 1, nullptr, &bold), ".....\n.....\n.....\n##...\n##...\n");
  fgiBlue italic;
  fgiBlue_ct(&italic, 2);
  // 15 degrees: the edges lean by shift(256) = (256 * 67 + 125) / 250 = 69 over the height.
  // Row 2's centre line (y 160) finds the left edge at 43 and the right edge at 171, so the
  // centres 96 and 160 are inside; row 1 (y 96) finds 26 and 154: centres 32 and 96.
  EXPECT_EQ(draw({rect(0, 0, 128, 256)}, 1, &italic), ".....\n.##..\n.##..\n##...\n##...\n");
}

TEST_F(MonoTest, CurvesAreFlattened) {
  Outline o;
  const int32_t c = fgOutAddContour(&o.out);
  const fGlPt pts[] = {fonttest::point(kGlPtMove, 0, 0), fonttest::point(kGlPtLine, 256, 0),
                       fonttest::point(kGlPtQuadratic, 0, 0, 128, 512)};
  for (const fGlPt& p : pts) fgOutInsertPoint(&o.out, static_cast<uint32_t>(c), UINT32_MAX, &p, nullptr);
  ASSERT_EQ(fgRasterizerDraw(&o.out, &cells_, &sink_, 1, nullptr, nullptr), 0);
  // A parabolic arch of height 256: rows 0 to 3 hold 4, 4, 2, 2 pixels around x = 128.
  EXPECT_EQ(sink_.picture(0, 0, 4, 4), ".....\n.##..\n.##..\n####.\n####.\n");
}

TEST_F(MonoTest, RenderErrorsLeaveTheSinkUntouched) {
  uint8_t block[8 * 2];
  f_stat_ar full{};
  f_stat_ar_ct_2(&full, 8, 2, block);
  Outline o;
  o.polygon(rect(0, 0, 640, 640));
  RecordingSink sink;
  EXPECT_EQ(fgRasterizerDraw(&o.out, &full, &sink, 1, nullptr, nullptr), -1);
  EXPECT_EQ(sink.writes, 0);
  fgMonSCel set;
  fgMonSCel_ct(&set, &cells_, 1, nullptr, nullptr);
  int16_t bounds[4];
  ASSERT_EQ(set.funcs->render(&set, &o.out, bounds), 0);
  EXPECT_EQ(bounds[0], 10);
  EXPECT_EQ(bounds[3], 10);
  EXPECT_EQ(bounds[1], 0);
}

}  // namespace
