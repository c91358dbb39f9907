// The game modules' frame: the calling window with the keep-affection rule after it, filing
// under the authored key and the unfiled ids, the entries a deleted module takes out, and a
// block that the image's end cuts.
#include <gtest/gtest.h>

#include <vector>

#include "game/kit2d_modules/VelmModule.h"
#include "game/kit2d_modules/velm_rotate_soft.h"
#include "game/kit2d_modules/velm_screen_perspective2.h"
#include "game/kit2d_modules/velm_sort_group_offset.h"
#include "game/kit2d_modules/velm_transform_normal2.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"

namespace {

using namespace velmmotion_test;

// Checks the rules the modules share, with simple rotations and scales as probes: whether a module
// acted shows in the leaf's matrix, and whether it is filed shows in space_, the recording global
// space. The first frame starts a module and files it; clearing trunks_ deletes it and takes its
// entries out again. A trunk pointer such as t must not be used after that clear.
class VelmMotionFrame : public VelmMotionFramework {};

TEST_F(VelmMotionFrame, TheWindowAndTheKeepAffectionRuleDecideWhenTheScaleApplies) {
  struct Case {
    uint32_t flags;
    float end;
    bool scaledAfter;  // in frame 6, three frames after the window [0, 2]
    bool startedAfter;
    const char* what;
  } cases[] = {
      {0, -1.0f, true, true, "open end: every frame"},
      {0, 2.0f, false, true, "no bit: no call after the window, the leaf rebuilds its matrix"},
      {kVelkMomRecordKeepRunning, 2.0f, false, false, "keeps running without affection: stops applying"},
      {kVelkMomRecordKeepRunning | kVelkMomRecordKeepAffection, 2.0f, true, true, "keeps running and affection"},
      {kVelkMomRecordKeepAffection, 2.0f, false, true, "affection alone: no call after the window"},
  };
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chain({windowed(2077, scaleNormal2Block({2.0f, 3.0f, 1.0f}), c.flags, 0.0f, c.end)});
    frame(t);
    EXPECT_FLOAT_EQ(matrixOf(t).m[0], 2.0f) << c.what << ": inside the window";
    EXPECT_FLOAT_EQ(matrixOf(t).m[5], 3.0f) << c.what;
    frames(t, 5);
    EXPECT_FLOAT_EQ(matrixOf(t).m[0], c.scaledAfter ? 2.0f : 1.0f) << c.what;
    // Only a call after the window can clear the flag. Without the keep-running bit no such call
    // comes, so the flag stays set although the scale is gone; with that bit but no affection the
    // call comes and clears it.
    EXPECT_EQ(mom<_velmScaleNormal2>(t)->isStarted(), c.startedAfter) << c.what;
  }
}

TEST_F(VelmMotionFrame, ARecordWithAKeyIsFiledAndAWorkingModuleWithoutOneIsNot) {
  VelkTrunk* t = chain({vostMom(2079, rotateNormal2Block({0, 0, 90.0f}), 12),
                        vostMom(2079, rotateNormal2Block({0, 0, 90.0f}), -1)});
  frame(t);
  ASSERT_EQ(space_.entries.size(), 1u);
  EXPECT_EQ(space_.find(&t->_status, 12), mom<_velmRotateNormal2>(t, 0));
  EXPECT_EQ(space_.count("Insert"), 2) << "both asked, the keyless one filed nothing";
  // The unfiled module still turns the leaf: 90 + 90 degrees about z.
  EXPECT_NEAR(matrixOf(t).m[0], -1.0f, 1e-5f);
  trunks_.clear();
  EXPECT_TRUE(space_.entries.empty());
  // Deletion asks for removal once per module, the keyless one included, so the count is 2 for a
  // single entry.
  EXPECT_EQ(space_.count("Remove"), 2);
}

TEST_F(VelmMotionFrame, AModuleFiledTwiceUnderItsTrunkLosesBothEntries) {
  VelkTrunk* t = chain({vostMom(2082, billBoardMatrixBlock(0), 3)});
  frame(t);
  _velkMomBase* m = mom<_velmMotionModule>(t);
  ASSERT_NE(m, nullptr);
  // A second entry under key 4, put in by hand: removal has to go by module and not by the
  // authored key 3, or this entry would outlive the module it points to.
  space_.entries.push_back({&t->_status, m, 4});
  ASSERT_EQ(space_.entries.size(), 2u);
  trunks_.clear();
  EXPECT_TRUE(space_.entries.empty());
}

TEST_F(VelmMotionFrame, EveryModuleFilesItselfUnlessItsIdIsUnfiled) {
  ASSERT_EQ(server_.AttachMomentum(&_velmSortGroupOffset::SetUp, &_velmSortGroupOffset::GetId, _velmSortGroupOffset::kLayoutBytes), 1);
  const uint32_t ids[] = {2002, 2013, 2026, 2027, 2033, 2034, 2037, 2038, 2039, 2048, 2065,
                          2069, 2070, 2074, 2075, 2076, 2077, 2078, 2079, 2080, 2081, 2082};
  for (uint32_t id : ids) {
    reset();
    // Forgets earlier calls, so that the Insert count below belongs to this id alone.
    space_.calls.clear();
    Mom m = vostMom(id, Block{}, 21);
    m.param.words.assign(33, 0);  // long enough for every layout
    VelkTrunk* t = chain({m});
    frame(t);
    _velmMotionModule* module = mom<_velmMotionModule>(t);
    ASSERT_NE(module, nullptr) << id;
    EXPECT_EQ(module->isFiled(), velmIsFiledId(id)) << id;
    EXPECT_EQ(space_.find(&t->_status, 21), velmIsFiledId(id) ? module : nullptr) << id;
    EXPECT_EQ(space_.count("Insert"), velmIsFiledId(id) ? 1 : 0) << id;
  }
  // The loop compares the modules with velmIsFiledId; this pins its answer for the three ids that
  // file nothing.
  for (uint32_t id : {2002u, 2026u, 2074u}) EXPECT_FALSE(velmIsFiledId(id));
}

TEST_F(VelmMotionFrame, ABlockTheImageEndCutsLeavesTheModuleInert) {
  const Block block = rotateSoftBlock(RotateSoftParam{{0, 0, 0}, {0, 0, 270.0f}, 0.0f, 9000.0f, 4500.0f});
  VelkTrunk* t = chain({cutByEnd(vostMom(2013, block, 5))});
  frame(t);
  EXPECT_TRUE(mom<_velmRotateSoft>(t)->isInert());
  EXPECT_FLOAT_EQ(matrixOf(t).m[0], 1.0f) << "the leaf is not turned";
  EXPECT_EQ(space_.find(&t->_status, 5), mom<_velmRotateSoft>(t)) << "filed still: the game's setters stay bounded";
}

TEST_F(VelmMotionFrame, AuthoredDegreesTruncateTowardZeroThroughTheKitsHelper) {
  EXPECT_EQ(velmDegreesToAngle(90.0f), 16384);
  // A full turn is 65536, so 1 degree is 182.04 and becomes 182; rounding down would turn -182.04
  // into -183.
  EXPECT_EQ(velmDegreesToAngle(1.0f), 182);
  EXPECT_EQ(velmDegreesToAngle(-1.0f), -182);
  // A plain C++ cast to int leaves this value undefined, as it does NaN; the helper is held to
  // INT32_MIN for both.
  EXPECT_EQ(velmDegreesToAngle(1e30f), INT32_MIN) << "out of range: the cabinet's answer";
  EXPECT_EQ(velmDegreesToAngle(NAN), INT32_MIN);
}

}  // namespace
