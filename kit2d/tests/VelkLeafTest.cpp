// Leaves on writer-made trunks with the recording module: lifetimes, the clip tests that wait
// for the first post-exec, hiding, detaching, time rates and a step of 0, the shared record
// flags, own-matrix lists, the draw attribute a leaf hands over, failed module chains and the
// resources of kinds without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit2d/tests/TrunkSupport.h"
#include "kit2d/velk_std_def.h"

namespace {

using namespace trunk_test;

class VelkLeafTest : public TrunkFramework {
public:
  _velkLeaf* first(VelkTrunk* t, uint32_t list = 0) const {
    const _velkBranch* b = t->_ppBranch[0];
    return b != nullptr && b->status.ppLeafList != nullptr ? b->status.ppLeafList[list] : nullptr;
  }
  // The x of the matrix module `id` got in its latest Exec.
  float lastExecX(uint32_t id) const {
    float x = -999.0f;
    for (const MomCall& c : log_) {
      if (c.id == id && std::string(c.hook) == "Exec") x = c.x;
    }
    return x;
  }
};

LeafControl living(float lifeMin, float lifeMax) {
  LeafControl l = leaf(9, {rec(1)});
  l.lifeMin = lifeMin;
  l.lifeMax = lifeMax;
  return l;
}

}  // namespace

TEST_F(VelkLeafTest, Lifetimes) {
  struct Case {
    const char* name;
    float lifeMin, lifeMax;
    int frames;
    bool alive;
  } cases[] = {
      {"a negative minimum never ends by time", -1.0f, 30.0f, 100, true},
      {"minimum 10 and a negative maximum end at counter 10", 10.0f, -1.0f, 10, false},
      {"... and not before", 10.0f, -1.0f, 9, true},
      {"a lifetime of 0 never ends the leaf", 0.0f, -1.0f, 50, true},
      {"a range of 4 to 4 ends at 4", 4.0f, 4.0f, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(oneTrunk({branch({living(c.lifeMin, c.lifeMax)})}));
    for (int i = 0; i < c.frames; ++i) frame(t);
    EXPECT_EQ(leafCount(t, 0), c.alive ? 1 : 0);
    reset();
  }
  // A span: every lifetime lies in [min, max + 1) and the draws differ between leaves.
  LeafControl spread = living(10.0f, 20.0f);
  spread.makeMin = 40.0f;
  VelkTrunk* t = start(oneTrunk({branch({spread})}));
  frame(t);
  std::vector<float> lifetimes;
  for (const _velkLeaf* l = first(t); l != nullptr; l = l->status.pNext) lifetimes.push_back(l->status.lifetime);
  ASSERT_EQ(lifetimes.size(), 40u);
  for (float life : lifetimes) {
    EXPECT_GE(life, 10.0f);
    EXPECT_LE(life, 21.0f);
    EXPECT_EQ(life, static_cast<float>(static_cast<int>(life))) << "whole frames";
  }
  EXPECT_NE(*std::min_element(lifetimes.begin(), lifetimes.end()), *std::max_element(lifetimes.begin(), lifetimes.end()));
}

TEST_F(VelkLeafTest, ClipTestsWaitForTheFirstPostExecAndUseLastFramesPosition) {
  // Beyond the band's far limit (50, squared) from the camera at the origin: skipped from the
  // second frame on.
  LeafControl l = leaf(9, {rec(1)});
  l.leafFlags = kVelkLeafRecordZSkipExec;
  l.clipFar = 50.0f;
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  t->_status.matrix.m[3] = 100.0f;
  frame(t);
  EXPECT_EQ(calls("Exec"), 1) << "the first frame skips the tests";
  EXPECT_EQ(first(t)->status.clipFlags & kVelkLeafClipInvalid, 0);
  frame(t);
  frame(t);
  EXPECT_EQ(calls("Exec"), 1);
  EXPECT_NE(first(t)->status.clipFlags & kVelkLeafClipZ, 0);
  // Inside again: the position is last frame's, which the skipped exec did not move.
  t->_status.matrix.m[3] = 1.0f;
  frame(t);
  EXPECT_EQ(calls("Exec"), 1) << "still tested at the old place";
}

TEST_F(VelkLeafTest, AModuleHidingTheLeafStopsTheChainAndTheLeafsOwnDraw) {
  LeafControl hideExec = leaf(8, {rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kHideExec}), rec(2)});
  hideExec.quadRight = 10.0f;
  LeafControl hideDraw = leaf(8, {rec(3, 0.0f, -1.0f, 0, {RecordingMomentum::kDraws | RecordingMomentum::kHideDraw}),
                                  rec(4, 0.0f, -1.0f, 0, {RecordingMomentum::kDraws})});
  hideDraw.quadRight = 10.0f;
  LeafControl shown = hideDraw;
  shown.momLists[0].moms = {rec(5, 0.0f, -1.0f, 0, {RecordingMomentum::kDraws})};
  VelkTrunk* t = start(oneTrunk({branch({hideExec, hideDraw, shown})}));
  frame(t);
  int second = 0;
  int drawsOf4 = 0;
  for (const MomCall& c : log_) {
    second += c.id == 2 && std::string(c.hook) == "Exec" ? 1 : 0;
    drawsOf4 += c.id == 4 && std::string(c.hook) == "Draw" ? 1 : 0;
  }
  EXPECT_EQ(second, 0) << "the exec chain stops at the hiding module";
  EXPECT_EQ(drawsOf4, 0) << "the draw chain stops too";
  EXPECT_EQ(primitives(defaultManager_).size(), 1u) << "only the leaf that was not hidden queues its quad";
}

TEST_F(VelkLeafTest, ADetachedLeafKeepsTheParentMatrixOfTheDetachingFrame) {
  VelkTrunk* t = start(oneTrunk({branch({leaf(9, {rec(1, 2.0f, -1.0f, 0, {RecordingMomentum::kDetach}), rec(2)})})}));
  t->_status.matrix.m[3] = 5.0f;
  frame(t);
  frame(t);
  EXPECT_EQ(lastExecX(2), 5.0f);
  t->_status.matrix.m[3] = 7.0f;
  frame(t);  // module 1 opens its window now and detaches
  EXPECT_EQ(lastExecX(2), 7.0f);
  ASSERT_NE(first(t)->status.pDetachMatrix, nullptr);
  t->_status.matrix.m[3] = 50.0f;
  frame(t);
  EXPECT_EQ(lastExecX(2), 7.0f) << "the branch moved, the leaf stayed";
  EXPECT_EQ(first(t)->matrix.m[3], 7.0f);
}

TEST_F(VelkLeafTest, TimeRatesAndAStepOfZero) {
  LeafControl l = leaf(9, {rec(1, 0.0f, -1.0f, 0,
                              {RecordingMomentum::kTimeRate, 0, 0, 0, 0, 0, 0, 0, floatWord(0.5f)}),
                          rec(2, 0.0f, -1.0f, kVelkMomRecordBaseStep)});
  VelkTrunk* t = start(oneTrunk({branch({l})}), true, 3.0f);
  for (int i = 0; i < 4; ++i) frame(t, 2.0f);
  const _velkLeaf* leafOf = first(t);
  EXPECT_EQ(leafOf->status.counter, 4.0f) << "four steps of 2 at rate 0.5";
  EXPECT_EQ(leafOf->status.pMomentum->_localTime, 4.0f);
  EXPECT_EQ(leafOf->status.pMomentum->_pNext->_localTime, 12.0f) << "the base step (3), without the rate";
  EXPECT_EQ(t->_ppBranch[0]->status.counter, 8.0f) << "the branch clock ignores the leaf's rate";
  EXPECT_EQ(t->_ppBranch[0]->status.pIntervalAcc[0], 4.0f) << "the accumulator follows its first leaf's rate";
  log_.clear();
  for (int i = 0; i < 3; ++i) frame(t, 0.0f);
  EXPECT_EQ(leafOf->status.counter, 4.0f);
  EXPECT_EQ(leafOf->status.pMomentum->_localTime, 4.0f);
  int zeroSteps = 0;
  for (const MomCall& c : log_) zeroSteps += c.id == 1 && std::string(c.hook) == "Exec" && c.step == 0.0f ? 1 : 0;
  EXPECT_EQ(zeroSteps, 3) << "the modules still run, with dt 0";
}

TEST_F(VelkLeafTest, SetControlFlagChangesEveryLeafOfTheRecord) {
  LeafControl l = leaf(9, {rec(1)});
  l.makeMin = 2.0f;
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  frame(t);
  _velkLeaf* a = first(t);
  _velkLeaf* b = a->status.pNext;
  ASSERT_NE(b, nullptr);
  a->setControlFlag(0x12);
  EXPECT_EQ(b->getControlFlag(), 0x12);
  EXPECT_EQ(a->status.pLeafControl.leafFlags(), 0x12u);
}

TEST_F(VelkLeafTest, AnOwnMatrixListFollowsOnlyTheParentsPosition) {
  LeafControl l = leaf(9, {rec(1)});
  l.momLists[0].matrixMode = 1;
  l.momLists[0].keepRotation = 1;
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  QetMatrixRotateZ(&t->_status.matrix, 16384);
  t->_status.matrix.m[3] = 4.0f;
  frame(t);
  const _velkLeaf* leafOf = first(t);
  EXPECT_FLOAT_EQ(leafOf->matrix.m[0], 1.0f) << "the parent's rotation is not taken";
  EXPECT_FLOAT_EQ(leafOf->matrix.m[3], 4.0f);
  ASSERT_NE(leafOf->status.pMlsMatrix, nullptr);
}

TEST_F(VelkLeafTest, InheritRotationZeroDropsTheParentsRotation) {
  LeafControl keep = leaf(9, {rec(1)});
  LeafControl drop = leaf(9, {rec(2)});
  drop.inheritRotation = 0;
  VelkTrunk* t = start(oneTrunk({branch({keep, drop})}));
  QetMatrixRotateZ(&t->_status.matrix, 16384);
  frame(t);
  EXPECT_NEAR(first(t, 0)->matrix.m[0], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(first(t, 1)->matrix.m[0], 1.0f);
}

TEST_F(VelkLeafTest, TheColourAndTheDrawAttributeALeafHandsOver) {
  // The trunk's colour starts every leaf's frame; a colour module makes the leaf hand its
  // colour, clamped, to the attribute with the filter flags.
  LeafControl l = leaf(0, {rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kColour, 0, 0, 0, floatWord(1.5f),
                                                   floatWord(0.5f), floatWord(0.25f), floatWord(0.5f)})});
  l.attributeFlags = 0x100;
  l.leafFlags = kVelkLeafRecordBlend;
  l.blendMode = 4;
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  t->_status.color = XolColorReal{0.5f, 0.5f, 0.5f, 1.0f};
  t->ServerExec(1.0f);
  const _velkLeaf* leafOf = first(t);
  EXPECT_EQ(leafOf->status.color.r, 1.5f) << "the module's colour";
  EXPECT_EQ(leafOf->status.color2.r, 1.0f);
  EXPECT_NE(leafOf->status.flags & kVelkLeafColorSet, 0);
  // The leaf's own entry of the attribute stack (above the environment's first) keeps what the
  // leaf set after it is popped.
  t->ServerDraw();
  EXPECT_EQ(env_->_attributeDepth, 0u);
  const XolAttribute& drawn = env_->_attributeStack[1];
  EXPECT_EQ(drawn.flags, kXolAttributeLeafFilterAlpha | 0x100u | kXolAttributeForcedBlend);
  EXPECT_EQ(drawn.color.r, 1.0f);
  EXPECT_EQ(drawn.color.g, 0.5f);
  EXPECT_EQ(drawn.blendCode, 4);
  t->ServerPostExec();
  // Without a colour module the leaf starts from the trunk's colour and hands nothing over.
  reset();
  t = start(oneTrunk({branch({leaf(0, {rec(1)})})}));
  t->_status.color = XolColorReal{0.5f, 0.5f, 0.5f, 1.0f};
  frame(t);
  EXPECT_EQ(first(t)->status.color.r, 0.5f);
  EXPECT_EQ(env_->_attributeStack[1].flags, 0u);
}

TEST_F(VelkLeafTest, AnUnregisteredModuleIdLeavesTheLeafInertAndLinked) {
  VelkTrunk* t = start(oneTrunk({branch({leaf(9, {rec(1), rec(77)})})}));
  frame(t);
  const _velkLeaf* leafOf = first(t);
  ASSERT_NE(leafOf, nullptr);
  EXPECT_NE(leafOf->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(leafOf->status.pMomentum, nullptr) << "the modules built so far are deleted";
  EXPECT_EQ(RecordingMomentum::live, 0);
  EXPECT_EQ(calls("Exec"), 0);
}

TEST_F(VelkLeafTest, KindsWithoutTheirResourcesKeepTheirKind) {
  VelkTrunk* t = start(oneTrunk({branch({leaf(4, {rec(1)}), leaf(8, {rec(2)}), leaf(7, {rec(3)})})}));
  frame(t);
  EXPECT_EQ(first(t, 0)->status.resourceKind, kVelkLeafSprite) << "a text leaf needs a font in its list";
  EXPECT_EQ(first(t, 0)->status.pResource, nullptr);
  EXPECT_EQ(first(t, 1)->status.pTexture, nullptr);
  EXPECT_EQ(first(t, 1)->status.GetTexturePtr(), nullptr);
  EXPECT_EQ(first(t, 2)->status.moduleParam, -1);
  EXPECT_EQ(first(t, 0)->status.GetTexturePtr(), nullptr) << "no sprite";
}

TEST_F(VelkLeafTest, TheStateResetKeepsTheFirstChildMarkAndRedrawsTheLifetime) {
  LeafControl l = living(10.0f, -1.0f);
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  for (int i = 0; i < 3; ++i) frame(t);
  _velkLeaf* leafOf = first(t);
  leafOf->status.clipFlags |= kVelkLeafFirstChildDone;
  leafOf->status.flags = kVelkLeafDetached | kVelkLeafTimeRate;
  leafOf->status.color3 = XolColorReal{0.0f, 0.0f, 0.0f, 0.0f};
  leafOf->initializeState(4.0f);
  EXPECT_EQ(leafOf->status.counter, 0.0f);
  EXPECT_EQ(leafOf->status.flags, 0);
  EXPECT_EQ(leafOf->status.clipFlags, kVelkLeafFirstChildDone | kVelkLeafClipInvalid);
  EXPECT_EQ(leafOf->status.color3.r, 1.0f);
  EXPECT_EQ(leafOf->status.color2.r, 0.0f);
  EXPECT_EQ(leafOf->status.lifetime, 10.0f);
}
