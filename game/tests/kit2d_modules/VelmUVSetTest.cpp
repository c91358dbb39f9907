// The UV-set module and its key-frame track on the kit demo's 64 x 64 sheet: single keys read
// every frame, interpolated and held tracks, flips, the nine anchors' extents, the texture
// entry switch and the replay of kept setter calls.
#include <gtest/gtest.h>

#include <vector>

#include "game/kit2d_modules/MomKeyFrame.h"
#include "game/kit2d_modules/velm_transform_normal2.h"
#include "game/kit2d_modules/velm_uv_set.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"
#include "kit2d/render/xol_object3d.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

namespace {

using namespace velmmotion_test;

// Each test packs a small sprite sheet into a draw pack, starts a leaf that runs the UV set with a
// chosen parameter block, steps frames and reads the result back from the leaf's status. Expected
// coordinates are texels divided by the sheet's 64. The fixture builds the pack and the leaf, and
// the tests vary keys, anchor, scale or texture entry on a shared set of rectangles. Where one
// test needs several leaves, it calls reset() before starting the next. The power-key test drives
// the key-frame track directly, without a leaf.
constexpr int32_t kSheet = 5;

class VelmUVSet : public VelmMotionFramework {
protected:
  void SetUp() override {
    VelmMotionFramework::SetUp();
    VlrsWriter pack = mkvelostra::velmDrawPackWriter();
    _sSerial::_sSceneDatabase* sheet = mkvelostra::makeKitDemoTexture();
    // Leaves refer to the sheet by kSheet, so that index has to match the position this push gives
    // it. The file bytes are produced before unlink(), after which the sheet pointer is no longer
    // used.
    pack.entries.push_back({mkscenedb::databaseFile(sheet, "zfo"), 6});
    sheet->unlink();
    pack_ = pack.write().bytes;
  }
  // A leaf of the sheet running the UV set (after the modules before it).
  VelkTrunk* uvLeaf(const UVSetParam& p, std::vector<Mom> before = {}, std::vector<ResourceRef> resources = {ResourceRef{kSheet}}) {
    // The UV set goes last in the chain, so a scale passed in before is already there when it
    // runs. The 40 is the key under which the replay test looks the module up.
    before.push_back(vostMom(2027, uvSetBlock(p), 40));
    LeafControl leaf = quadLeaf(std::move(before));
    leaf.resources = std::move(resources);
    return start(trunkOf({leaf}));
  }
  static void expectUV(VelkTrunk* t, float u0, float v0, float u1, float v1, const std::string& what) {
    // Left may exceed right, and top may exceed bottom: a flip shows up as swapped values, so the
    // order is compared as it stands.
    const _velkLeafStatus& s = leafOf(t)->status;
    EXPECT_NEAR(s.uvLeft, u0, 1e-5f) << what;
    EXPECT_NEAR(s.uvTop, v0, 1e-5f) << what;
    EXPECT_NEAR(s.uvRight, u1, 1e-5f) << what;
    EXPECT_NEAR(s.uvBottom, v1, 1e-5f) << what;
  }
};

UVSetParam sheetRects() {
  UVSetParam p;
  // Each row is u, v, width and height in texels, then flip across and flip down. Tests call index
  // 0 A and index 1 B; B runs from 32/64 = 0.5 to 64/64 = 1.
  p.rects = {{0, 0, 32, 32, 0, 0}, {32, 32, 32, 32, 0, 0}, {16, 0, 32, 16, 1, 0}, {0, 16, 32, 16, 0, 1}};
  return p;
}

TEST_F(VelmUVSet, OneKeyShowsItsRectangleEveryFrameAndFollowsTheGamesIndex) {
  UVSetParam p = sheetRects();
  p.interpolate = 1;
  // Key fields are rectangle index, interpolation code, duration, power, ease-in and advance. Six
  // frames outlast the duration of 3, so the loop also covers the key coming round again, and a
  // single key never blends from the whole texture.
  p.keys = {UVKey{1, 1, 3.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p);
  for (int f = 0; f < 6; ++f) {
    frame(t);
    expectUV(t, 0.5f, 0.5f, 1.0f, 1.0f, "frame " + std::to_string(f));
  }
  // The game's setter writes the rectangle index of the first key.
  _velmUVSet* m = mom<_velmUVSet>(t);
  ASSERT_NE(m, nullptr);
  // This addresses key 0 inside the live parameter block. Its first integer is the rectangle
  // index, and a write takes effect on the next frame.
  const cVostBlock key = m->block().item(28, 0, _velmUVSet::kKeyBytes);
  ASSERT_TRUE(key.setS32(0, 0));
  frame(t);
  expectUV(t, 0.0f, 0.0f, 0.5f, 0.5f, "the new index");
  // Only indices 0 to 3 exist. Index 9 falls back to a rectangle of one texel, hence 1/64 on both
  // axes.
  ASSERT_TRUE(key.setS32(0, 9));
  frame(t);
  expectUV(t, 0.0f, 0.0f, 1.0f / 64.0f, 1.0f / 64.0f, "no such rectangle: (0, 0, 1, 1) texels");
}

TEST_F(VelmUVSet, TwoInterpolatedKeysMoveFromTheWholeTextureToEachInTurn) {
  UVSetParam p = sheetRects();
  p.interpolate = 1;
  p.keys = {UVKey{0, 1, 10.0f, 1.0f, 0, 1}, UVKey{1, 1, 10.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p);
  // The start rectangle is used only on the first pass: after B the track blends back from B to A.
  // At frame 11 the move is 32 * 0.1 = 3.2 texels, and 3.2/64 = 0.05.
  struct Want {
    int frame;
    float u0, v0, u1, v1;
  } wants[] = {
      {5, 0.0f, 0.0f, 0.75f, 0.75f},   // half way from (0, 0, 64, 64) to A
      {10, 0.0f, 0.0f, 0.5f, 0.5f},    // A
      {11, 0.05f, 0.05f, 0.55f, 0.55f},  // a tenth from A to B
      {20, 0.5f, 0.5f, 1.0f, 1.0f},    // B
      {21, 0.45f, 0.45f, 0.95f, 0.95f},  // a tenth from B back to A
  };
  int f = 0;
  for (const Want& w : wants) {
    // The frame count carries over between rows, so the rows must stay in ascending order.
    while (f < w.frame) {
      frame(t);
      ++f;
    }
    expectUV(t, w.u0, w.v0, w.u1, w.v1, "frame " + std::to_string(w.frame));
  }
  // Interpolation off: the rectangles change in steps.
  reset();
  p.interpolate = 0;
  VelkTrunk* s = uvLeaf(p);
  frames(s, 5);
  expectUV(s, 0.0f, 0.0f, 1.0f, 1.0f, "stepped: the whole texture until A is reached");
  // Six more frames make 11 in all, just past the first key's duration of 10, so A is now shown
  // and stays until B is reached.
  frames(s, 6);
  expectUV(s, 0.0f, 0.0f, 0.5f, 0.5f, "stepped: A");
}

TEST_F(VelmUVSet, AKeyThatDoesNotAdvanceHoldsAndCodesAboveTwoStep) {
  UVSetParam p = sheetRects();
  p.interpolate = 1;
  // The last field of the first key is 0, so the track never moves on to B, although 30 frames
  // cover both durations several times.
  p.keys = {UVKey{0, 1, 5.0f, 1.0f, 0, 0}, UVKey{1, 1, 5.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p);
  frames(t, 30);
  expectUV(t, 0.0f, 0.0f, 0.5f, 0.5f, "held on A");
  EXPECT_EQ(mom<_velmUVSet>(t)->pKeyFrame->getIndex(), 0);
  reset();
  p.keys = {UVKey{0, 3, 10.0f, 1.0f, 0, 1}, UVKey{1, 3, 10.0f, 1.0f, 0, 1}};
  VelkTrunk* s = uvLeaf(p);
  frames(s, 5);
  expectUV(s, 0.0f, 0.0f, 1.0f, 1.0f, "code 3 steps as code 0");
}

TEST_F(VelmUVSet, PowerKeysEaseInAndOut) {
  cMomKeyFrame track;
  // The base size is what the first key blends from, here the full 64 x 64 texels.
  track.ResetFrame(64.0f, 64.0f);
  StructUVAnim in;
  in.uv = StructUV{0, 0, 32, 32, 0, 0};
  in.interpolation = 2;
  in.duration = 10.0f;
  in.power = 2.0f;
  in.easeIn = 1;
  in.advance = 1;
  StructUVAnim out = in;
  out.easeIn = 0;
  track.addFrame(in);
  track.addFrame(out);
  EXPECT_EQ(track.getCount(), 2);
  StructUV r;
  // Half of the duration gives 0.5, and power 2 turns it into 0.25, so the width has covered a
  // quarter of the way from 64 to 32: 56.
  track.advanceClock(5.0f);
  track.getInterpolate(true, r);
  EXPECT_FLOAT_EQ(r.width, 64.0f - 32.0f * 0.25f) << "eased in: a quarter";
  track.advanceClock(10.0f);  // clock 15: on to the second key, 5 into it
  track.getInterpolate(true, r);
  EXPECT_FLOAT_EQ(r.width, 32.0f) << "from A to A";
  EXPECT_EQ(track.getIndex(), 1);
  // The clock counts within the current key: 15 less the first key's duration of 10 leaves 5.
  EXPECT_FLOAT_EQ(track.getClock(), 5.0f);
  // ResetFrame is not called here, so the base still has its initial width of 1. The result is
  // written even without a frame, replacing the 32 left in r.
  cMomKeyFrame empty;
  empty.getInterpolate(true, r);
  EXPECT_FLOAT_EQ(r.width, 1.0f) << "no frame: the base";
}

TEST_F(VelmUVSet, FlipsSwapTheCoordinatesAndScalesApply) {
  UVSetParam p = sheetRects();
  p.keys = {UVKey{2, 0, 1.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p);
  frame(t);
  // Unflipped, u would run from 16/64 = 0.25 to 48/64 = 0.75; the flip exchanges the two ends and
  // leaves v alone.
  expectUV(t, 0.75f, 0.0f, 0.25f, 0.25f, "flipped across: u = 16, width 32 on 64 texels");
  reset();
  p.keys = {UVKey{3, 0, 1.0f, 1.0f, 0, 1}};
  p.scaleU = 2.0f;
  VelkTrunk* s = uvLeaf(p);
  frame(s);
  // The width of 32/64 = 0.5 doubles to 1. Rows 16 to 32 give v from 0.25 to 0.5, swapped by the
  // flip.
  expectUV(s, 0.0f, 0.5f, 1.0f, 0.25f, "flipped down, u scaled by 2");
}

TEST_F(VelmUVSet, AnchorsPlaceTheSpriteAboutTheLeafOrigin) {
  // In these cases the anchor is column * 3 + row, counted from the top left with y pointing up.
  // Anchor 5 is column 1, row 2, the bottom centre: x from -16 to 16, y from 0 to 16. Anchor 9
  // lies past the nine and collapses the quad to nothing.
  struct Case {
    int32_t anchor;
    float x0, y0, x1, y1;
  } cases[] = {{4, -16, -8, 16, 8}, {0, 0, -16, 32, 0}, {8, -32, 0, 0, 16}, {5, -16, 0, 16, 16},
               {7, -32, -8, 0, 8}, {9, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    reset();
    UVSetParam p = sheetRects();
    p.anchor = c.anchor;
    p.keys = {UVKey{2, 0, 1.0f, 1.0f, 0, 1}};  // 32 x 16 texels
    VelkTrunk* t = uvLeaf(p);
    frame(t);
    const _velqLeafControl& r = leafOf(t)->status.pLeafControl;
    EXPECT_FLOAT_EQ(r.quadLeft(), c.x0) << "anchor " << c.anchor;
    EXPECT_FLOAT_EQ(r.quadBottom(), c.y0) << "anchor " << c.anchor;
    EXPECT_FLOAT_EQ(r.quadRight(), c.x1) << "anchor " << c.anchor;
    EXPECT_FLOAT_EQ(r.quadTop(), c.y1) << "anchor " << c.anchor;
  }
  // A leaf scaled by 2 halves the extents, so that the sprite keeps its texel size on screen.
  reset();
  UVSetParam p = sheetRects();
  p.keys = {UVKey{2, 0, 1.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p, {vostMom(2077, scaleNormal2Block({2, 2, 1}))});
  frame(t);
  // The unscaled right edge of 16 is divided by the leaf's scale of 2.
  EXPECT_FLOAT_EQ(leafOf(t)->status.pLeafControl.quadRight(), 8.0f);
}

TEST_F(VelmUVSet, WithoutAKeyTheLeafKeepsItsRectangle) {
  // No keys are set, so neither the coordinates nor the quad's extents are overwritten.
  UVSetParam p = sheetRects();
  VelkTrunk* t = uvLeaf(p);
  frames(t, 3);
  expectUV(t, 0.0f, 0.0f, 1.0f, 1.0f, "the leaf's own rectangle");
  EXPECT_FLOAT_EQ(leafOf(t)->status.pLeafControl.quadLeft(), -24.0f) << "its authored extents";
}

TEST_F(VelmUVSet, TheTextureEntrySwitchTakesOnlyTexturesTheLeafHas) {
  UVSetParam p = sheetRects();
  // The entry counts within the leaf's own resource list, not the pack: entry 1 of the three below
  // is the sheet.
  p.textureEntry = 1;
  p.textureNumber = 5;  // the sheet's database holds one texture: ignored
  p.keys = {UVKey{0, 0, 1.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p, {}, {ResourceRef{0}, ResourceRef{kSheet}, ResourceRef{1}});
  frame(t);
  _velmUVSet* m = mom<_velmUVSet>(t);
  XolTexture* sheet = static_cast<XolTexture*>(instances_.back()->GetResourcePtr(kSheet));
  XolTexture* cells = static_cast<XolTexture*>(instances_.back()->GetResourcePtr(0));
  EXPECT_EQ(leafOf(t)->status.pTexture, sheet) << "entry 1 at start";
  EXPECT_EQ(leafOf(t)->status.textureIndex, 0);
  EXPECT_FLOAT_EQ(m->fTextureWidth, 64.0f);
  // A refused switch returns 0 and leaves both the leaf's texture and the entry stored in the
  // block as they were. Entries 5 and -1 are out of range, and entry 2 exists but has the wrong
  // type.
  EXPECT_EQ(m->changeTextureNo(5), 0) << "three entries";
  EXPECT_EQ(m->changeTextureNo(-1), 0);
  EXPECT_EQ(m->changeTextureNo(2), 0) << "a model is no texture";
  EXPECT_EQ(leafOf(t)->status.pTexture, sheet);
  EXPECT_EQ(m->block().s32(0), 1);
  // An accepted switch returns 1, and the block then records the new entry.
  EXPECT_EQ(m->changeTextureNo(0), 1);
  EXPECT_EQ(leafOf(t)->status.pTexture, cells);
  EXPECT_EQ(m->block().s32(0), 0);
}

TEST_F(VelmUVSet, AListSwapReplaysTheSettersKeptForItsKey) {
  UVSetParam p = sheetRects();
  p.keys = {UVKey{0, 0, 1.0f, 1.0f, 0, 1}};
  VelkTrunk* t = uvLeaf(p);
  frame(t);
  const int made = space_.count("Replay");
  EXPECT_EQ(made, 1) << "made with its chain";
  leafOf(t)->_setMomentumListParam(1);
  // Asserting exactly one more call makes sure that calls.back() below is the replay caused by the
  // swap and not the one from the start.
  ASSERT_EQ(space_.count("Replay"), made + 1);
  EXPECT_EQ(space_.calls.back().module, mom<_velmUVSet>(t));
  // The key must lead to the module now on the leaf, or later setter calls would reach the wrong
  // one.
  EXPECT_EQ(space_.find(&t->_status, 40), mom<_velmUVSet>(t));
}

}  // namespace
