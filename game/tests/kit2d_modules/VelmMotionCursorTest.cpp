// The cursor grid (slides, wraps, pages, fades and blinks; the game's target written back when
// it lies past the grid), the grid draw with its alignments and the shadow it takes over, and
// the sort-group offset.
#include <gtest/gtest.h>

#include <vector>

#include "game/kit2d_modules/velm_place_draw_soft.h"
#include "game/kit2d_modules/velm_sort_group_offset.h"
#include "game/kit2d_modules/velm_trans_matrix_soft.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"
#include "game/vostmodules/velm_shadow_draw.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velmmotion_test;

// Runs short module chains on one leaf, a frame at a time, and reads the result from the leaf's
// matrix and colour or from the quads recorded in the frame. Parameters go in through the block
// writers before a trunk starts; a later change of target is written straight into the live
// module's block and the next frame picks it up. The first frame runs at time 0, so frame n shows
// time n - 1 in the expected positions and alphas.
class VelmMotionCursor : public VelmMotionFramework {
protected:
  // The centre of quad i of a packet.
  static void centre(const scenePacket* p, int i, float* x, float* y) {
    const std::vector<velmdraw_test::Vertex> v = vertices(p);
    *x = (v[4 * i].x + v[4 * i + 3].x) / 2;
    *y = (v[4 * i].y + v[4 * i + 3].y) / 2;
  }
  _velmTransMatrixSoft* cursor(VelkTrunk* t) { return mom<_velmTransMatrixSoft>(t); }
};

// One row of four cells at x 0, 100, 200 and 300. The default duration of 10 gives 10 units a
// frame, which keeps the expected positions round.
TransMatrixSoftParam row4(float duration = 10.0f) {
  TransMatrixSoftParam p;
  p.columns = 4;
  p.rows = 1;
  p.columnPitch = 100;
  p.duration = duration;
  return p;
}

TEST_F(VelmMotionCursor, ASlideWalksOneCellAtATime) {
  TransMatrixSoftParam p = row4();
  p.targetColumn = 2;
  VelkTrunk* t = chain({vostMom(2038, transMatrixSoftBlock(p), 8)});
  std::vector<float> xs;
  for (int f = 1; f <= 25; ++f) {
    frame(t);
    xs.push_back(matrixOf(t).m[3]);
  }
  // xs[i] is frame i + 1 and shows time i: 50 at time 5, 100 at time 10. The second step begins
  // again at time 0 on the cell reached, so 100 appears twice and 150 comes at index 11 + 5 = 16.
  EXPECT_FLOAT_EQ(xs[0], 0.0f);
  EXPECT_FLOAT_EQ(xs[5], 50.0f);
  EXPECT_FLOAT_EQ(xs[10], 100.0f);
  EXPECT_FLOAT_EQ(xs[11], 100.0f) << "the next step starts at the cell reached";
  EXPECT_FLOAT_EQ(xs[16], 150.0f);
  EXPECT_FLOAT_EQ(xs[21], 200.0f);
  EXPECT_FLOAT_EQ(xs[24], 200.0f) << "settled on the target";
  EXPECT_FLOAT_EQ(colourOf(t).a, 1.0f);
}

TEST_F(VelmMotionCursor, TheEndsWrapInOneStepBothWays) {
  TransMatrixSoftParam p = row4();
  // Columns 0 and 3 are neighbours through the wrap, so the way is one step of 300 in 10 frames
  // rather than three steps of 100: time 5 gives 150.
  p.targetColumn = 3;
  VelkTrunk* t = chain({vostMom(2038, transMatrixSoftBlock(p), 8)});
  frames(t, 6);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 150.0f) << "half way from column 0 straight to column 3";
  frames(t, 10);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 300.0f);
  cursor(t)->block().setS32(0, 0);
  frames(t, 6);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 150.0f) << "half way back from 3 straight to 0";
  frames(t, 10);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 0.0f);
  EXPECT_EQ(cursor(t)->slColumn, 0);
}

TEST_F(VelmMotionCursor, ATargetPastTheGridIsWrittenBackAsZero) {
  TransMatrixSoftParam p = row4();
  p.targetColumn = 1;
  VelkTrunk* t = chain({vostMom(2038, transMatrixSoftBlock(p), 8)});
  frames(t, 12);
  // Column 7 is not among 0 to 3, so the module replaces it with 0 in the block itself, where the
  // code that set it can read the change.
  cursor(t)->block().setS32(0, 7);
  frame(t);
  EXPECT_EQ(cursor(t)->block().s32(0), 0);
  EXPECT_EQ(cursor(t)->block().s32(4), 0);
  // No column at all: nothing moves and the block is not touched.
  reset();
  TransMatrixSoftParam none = row4();
  none.columns = 0;
  none.targetColumn = 7;
  // The mover puts the leaf at x 5, which tells an untouched matrix from one set to the origin. It
  // is also momentum 0, so the cursor has index 1 below.
  VelkTrunk* u = chain({mover(5, 0), vostMom(2038, transMatrixSoftBlock(none), 8)});
  frames(u, 3);
  EXPECT_FLOAT_EQ(matrixOf(u).m[3], 5.0f);
  ASSERT_NE(mom<_velmTransMatrixSoft>(u, 1), nullptr);
  EXPECT_EQ(mom<_velmTransMatrixSoft>(u, 1)->block().s32(0), 7);
}

TEST_F(VelmMotionCursor, PagesAddTheirOffset) {
  TransMatrixSoftParam p = row4(0.0f);
  p.columns = 6;
  p.columnsPerPage = 3;
  p.pageX = 50;
  p.targetColumn = 3;
  VelkTrunk* t = chain({vostMom(2038, transMatrixSoftBlock(p), 8)});
  frame(t);
  // Column 3 is the first of page 1 (3 / 3): 3 * 100 + 1 * 50 = 350. Column 2 is still on page 0
  // at 200, and column 5 is at 500 + 50 = 550.
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 350.0f) << "duration 0: straight there";
  EXPECT_EQ(cursor(t)->cellX(2), 200);
  EXPECT_EQ(cursor(t)->cellX(5), 550);
  // The move goes along the leaf's own axes.
  reset();
  VelkTrunk* turned = chain({vostMom(2079, rotateNormal2Block({0, 0, 90.0f})), vostMom(2038, transMatrixSoftBlock(p), 8)});
  frame(turned);
  // Turned by 90 degrees about z, the leaf's x axis points along y, so the 350 shows up in m[7],
  // the y translation.
  EXPECT_NEAR(matrixOf(turned).m[7], 350.0f, 1e-3f);
}

TEST_F(VelmMotionCursor, AFadeStepFadesOutAtTheOldCellAndInAtTheNew) {
  TransMatrixSoftParam p = row4(20.0f);
  p.fade = 1;
  p.targetColumn = 1;
  VelkTrunk* t = chain({vostMom(2038, transMatrixSoftBlock(p), 8)});
  for (int f = 1; f <= 22; ++f) {
    frame(t);
    // Half of the duration of 20 goes to each side: alpha falls by 0.1 a frame to 0 in frame 11 at
    // x 0, the cursor jumps to x 100, and alpha climbs from 0.1 in frame 12 to 1 in frame 21.
    const float want = f <= 11 ? 1.0f - 0.1f * static_cast<float>(f - 1) : f <= 20 ? 0.1f * static_cast<float>(f - 11) : 1.0f;
    EXPECT_NEAR(colourOf(t).a, want, 1e-5f) << "frame " << f;
    EXPECT_FLOAT_EQ(matrixOf(t).m[3], f <= 11 ? 0.0f : 100.0f) << "frame " << f;
  }
  EXPECT_TRUE(cursor(t)->bColumnSettled);
  // After a long idle time the fade timer is past half: the next step lands at once.
  frames(t, 30);
  cursor(t)->block().setS32(0, 2);
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 200.0f);
  EXPECT_FLOAT_EQ(colourOf(t).a, 1.0f);
  EXPECT_TRUE(cursor(t)->bColumnSettled);
}

TEST_F(VelmMotionCursor, AnIdleFadeCursorBlinks) {
  TransMatrixSoftParam p = row4(20.0f);
  p.fade = 1;
  p.blink = 1;
  p.blinkPeriod = 20.0f;
  VelkTrunk* t = chain({vostMom(2038, transMatrixSoftBlock(p), 8)});
  std::vector<float> alphas;
  for (int f = 0; f < 22; ++f) {
    frame(t);
    alphas.push_back(colourOf(t).a);
  }
  EXPECT_FLOAT_EQ(alphas[0], 1.0f);
  EXPECT_FLOAT_EQ(alphas[5], 0.5f);
  EXPECT_FLOAT_EQ(alphas[10], 0.0f);
  EXPECT_FLOAT_EQ(alphas[15], 0.5f);
  EXPECT_FLOAT_EQ(alphas[20], 1.0f) << "back at full and the blink restarts";
  // The full frame at index 20 doubles as time 0 of the next blink, so this one is already at time
  // 1: 1 - 1 / 10 = 0.9.
  EXPECT_FLOAT_EQ(alphas[21], 0.9f);
}

TEST_F(VelmMotionCursor, TheStartedFlagStaysAfterTheWindow) {
  TransMatrixSoftParam p = row4();
  p.targetColumn = 1;
  // The window [0, 2] covers three frames and the other three run under the keep-running flag
  // alone. Under that flag the scale module in VelmMotionFrameTest.cpp drops its started flag; the
  // cursor keeps it.
  VelkTrunk* t = chain({windowed(2038, transMatrixSoftBlock(p), kVelkMomRecordKeepRunning, 0.0f, 2.0f, 8)});
  frames(t, 6);
  EXPECT_TRUE(cursor(t)->isStarted());
}

// The pitch is 32 + 4 = 36 across and 16 + 2 = 18 down. The whole grid is 3 * 32 + 2 * 4 = 104
// wide and 2 * 16 + 2 = 34 high, the sizes the alignments shift by.
PlaceDrawSoftParam grid(int32_t alignment) {
  PlaceDrawSoftParam p;
  p.cellWidth = 32;
  p.cellHeight = 16;
  p.gapX = 4;
  p.gapY = 2;
  p.columns = 3;
  p.rows = 2;
  p.pivotType = 4;
  p.alignment = alignment;
  return p;
}

TEST_F(VelmMotionCursor, GridCellsStandWhereTheAlignmentPutsThem) {
  // Cells count along the rows, so cell 4 is column 1, row 1. Alignment 0 centres cell 0 on the
  // origin, 4 shifts the grid by half its size (-52, 17), 8 by all of it (-104, 34), and 2 by the
  // height alone (34 - 18 = 16 for row 1). 9 gives the same place as 0.
  struct Case {
    int32_t alignment;
    int cell;
    float x, y;
  } cases[] = {{0, 4, 36.0f, -18.0f}, {4, 0, -52.0f, 17.0f}, {4, 5, 20.0f, -1.0f},
               {8, 0, -104.0f, 34.0f}, {2, 3, 0.0f, 16.0f}, {9, 4, 36.0f, -18.0f}};
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chain({vostMom(2039, placeDrawSoftBlock(grid(c.alignment)), 9)});
    frame(t);
    ASSERT_EQ(quads().size(), 1u) << c.alignment;
    ASSERT_EQ(quads()[0]->usVertexNumber, 24u);
    float x = 0;
    float y = 0;
    centre(quads()[0], c.cell, &x, &y);
    EXPECT_FLOAT_EQ(x, c.x) << "alignment " << c.alignment << ", cell " << c.cell;
    EXPECT_FLOAT_EQ(y, c.y) << "alignment " << c.alignment << ", cell " << c.cell;
  }
}

TEST_F(VelmMotionCursor, AShadowModuleOnTheLeafIsDrawnByTheGrid) {
  ShadowDrawParam s;
  s.offsetX = 4.0f;
  s.offsetY = -4.0f;
  s.red = s.green = s.blue = 0.0f;
  s.alpha = 0.5f;
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2004, shadowDrawBlock(s)), vostMom(2039, placeDrawSoftBlock(grid(0)), 9)})}, 6));
  frame(t);
  EXPECT_FALSE(mom<_velmShadowDraw>(t)->bDrawSelf);
  const auto q = quads();
  ASSERT_EQ(q.size(), 2u) << "the grid, then its shadow";
  EXPECT_EQ(q[0]->pAttribute->usSortGroup, 6);
  EXPECT_EQ(q[1]->pAttribute->usSortGroup, 5) << "one group behind";
  for (int i = 0; i < 6; ++i) {
    float x0, y0, x1, y1;
    centre(q[0], i, &x0, &y0);
    centre(q[1], i, &x1, &y1);
    EXPECT_FLOAT_EQ(x1, x0 + 4.0f) << i;
    EXPECT_FLOAT_EQ(y1, y0 - 4.0f) << i;
    // 0.5 * 255 = 127.5 is cut to 127, which is 0x7F in the top byte.
    EXPECT_EQ(vertices(q[1])[4 * i].colour, 0x7F000000u) << "black at alpha 127";
    EXPECT_EQ(vertices(q[0])[4 * i].colour, 0xFFFFFFFFu) << "opaque white";
  }
}

TEST_F(VelmMotionCursor, AnEmptyGridDrawsNothingAndAnUnstartedOneHasNoBatch) {
  PlaceDrawSoftParam empty = grid(0);
  empty.columns = 0;
  VelkTrunk* t = chain({vostMom(2039, placeDrawSoftBlock(empty), 9)});
  frames(t, 2);
  EXPECT_TRUE(quads().empty());
  EXPECT_NE(mom<_velmPlaceDrawSoft>(t)->pBatch, nullptr);
  reset();
  VelkTrunk* later = chain({windowed(2039, placeDrawSoftBlock(grid(0)), 0, 100.0f, -1.0f, 9)});
  frames(later, 2);
  _velmPlaceDrawSoft* m = mom<_velmPlaceDrawSoft>(later);
  EXPECT_EQ(m->pBatch, nullptr);
  EXPECT_NE(m->_callState & kVelkMomDraws, 0u);
  m->initializeState(0.0f);
  EXPECT_NE(m->_callState & kVelkMomDraws, 0u) << "a state reset keeps the draw flag";
}

TEST_F(VelmMotionCursor, TheSortGroupOffsetShiftsWhatIsDrawnAfterIt) {
  ASSERT_EQ(server_.AttachMomentum(&_velmSortGroupOffset::SetUp, &_velmSortGroupOffset::GetId, _velmSortGroupOffset::kLayoutBytes), 1);
  struct Case {
    int32_t offset;
    float start;
    uint16_t want;
  } cases[] = {{-2, 0.0f, 3}, {0, 0.0f, 5}, {4, 0.0f, 9}, {-2, 100.0f, 5}};
  for (const Case& c : cases) {
    reset();
    // The offset must precede the grid in the chain, as it reaches only what is drawn after it: 5
    // - 2 = 3 and 5 + 4 = 9. In the last case its window opens at 100, so the group stays 5.
    VelkTrunk* t = start(trunkOf({quadLeaf({windowed(2026, sortGroupOffsetBlock(c.offset), 0, c.start, -1.0f),
                                            vostMom(2039, placeDrawSoftBlock(grid(0)))})},
                                 5));
    frame(t);
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, c.want) << c.offset << " from " << c.start;
  }
}

}  // namespace
