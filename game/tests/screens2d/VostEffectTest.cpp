// Screen objects: list swaps (at once, queued, filtered by the history), the marks, restarts of
// an effect, the race core's seam and raw effects on an owner's data instance.
#include <memory>

#include "game/tests/screens2d/VostLayerFixture.h"
#include "kit2d/velk_data_instance.h"

namespace vostlayer_test {
namespace {

// Drives effects directly, through their seam interface and through whole frames, and reads the
// outcome from the modules found by key, the kept-call count and bDrawn. Most tests share one
// branch screen, whose key 4 appears only after a swap to list 3 while key 7 stands in another
// branch as a control. Effects made with effect() are destroyed by the fixture before the layer;
// the others must be ended by their test.
class VostEffectTest : public VostLayerFixture {
protected:
  // Branch id 2: leaf control 1 with lists 0 (empty) and 3 (a fixture module of key 4).
  std::string writeBranchScreen() {
    ScreenLeaf leaf;
    leaf.leafControlId = 1;
    // List 0 is empty, so getMom(4) is null until list 3 is in force: a non-null result proves the
    // swap.
    leaf.lists = {mkvelostra::screenList(0, {}), mkvelostra::screenList(3, {mom(2081, words({0}), 4)})};
    ScreenLeaf other = leafOf(0, {mom(2081, words({0}), 7)});
    return writeScreen({"JP", "branch", {ScreenTrunk{{ScreenBranch{2, {leaf}}, ScreenBranch{5, {other}}}}}});
  }
};

TEST_F(VostEffectTest, PackedSwapSwitchesTheBranchAndRunsOnceAndRunZeroWaits) {
  const std::string path = writeBranchScreen();
  // Two effects on one path start from the same state, so the run argument is all that differs
  // between them.
  cVostEffect* now = effect(path);
  cVostEffect* later = effect(path);
  now->initialize(0L);
  later->initialize(0L);
  EXPECT_EQ(now->getMom(4), nullptr);
  // One byte per selector: 0x020103 is (2 << 16) | (1 << 8) | 3. The second argument, 1, applies
  // the swap inside this call.
  now->swapMomlist(0x020103L, 1L);
  EXPECT_NE(now->getMom(4), nullptr) << "branch 2, leaf control 1, list 3, this frame";
  EXPECT_EQ(now->ulSwapBranch, 2u);
  EXPECT_EQ(now->ulSwapFirst, 1u);
  EXPECT_EQ(now->ulSwapSecond, 3u);
  later->swapMomlist(0x020103L, 0L);
  EXPECT_EQ(later->getMom(4), nullptr) << "run 0: the next update";
  later->onUpdate(1.0f);
  EXPECT_NE(later->getMom(4), nullptr);
  EXPECT_NE(now->getMom(7), nullptr) << "branch 5 unchanged";
}

TEST_F(VostEffectTest, QueuedSwapsApplyAtTheNextUpdateAndARepeatCostsNothing) {
  cVostEffect* e = effect(writeBranchScreen());
  e->initialize(0L);
  // No module has key 30, so the call is kept as a packet, and the packet count then tells whether
  // a swap was really carried out.
  EXPECT_FALSE(e->setLayerDraw(30, 0, 1, true));
  e->queueSwap({2, 1, 3});
  e->onUpdate(1.0f);
  EXPECT_NE(e->getMom(4), nullptr);
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 0) << "a swap drops the trunk's kept calls";
  // Kept again after the swap. Had the repeat below been carried out, it would have dropped this
  // packet and the count would be 0 instead of 1.
  EXPECT_FALSE(e->setLayerDraw(30, 0, 1, true));
  EXPECT_FALSE(e->IsSwap({2, 1, 3})) << "already in force";
  e->queueSwap({2, 1, 3});
  e->onUpdate(1.0f);
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 1) << "the repeat touched nothing";
  // IsSwap also records what it is asked, so the order of these calls matters. The history holds
  // branch 2 with pair (1, 3); list 0 differs from 3, selector 2 adds a pair under the same
  // branch, and branch 5 adds the second record.
  EXPECT_TRUE(e->IsSwap({2, 1, 0}));
  EXPECT_TRUE(e->IsSwap({2, 2, 0})) << "another first selector: a new pair";
  EXPECT_TRUE(e->IsSwap({5, 1, 0})) << "another branch: a new record";
  EXPECT_EQ(e->swapHistory.size(), 2u);
}

// A restart hands the calls kept for the old trunk to the new one: they replay when its module
// is made, and the effect's destroy drops them. Left under the deleted trunk, a call would
// outlive the effect and replay through it into whatever trunk is made at that address later.
TEST_F(VostEffectTest, ARestartHandsTheKeptCallsToTheNewTrunk) {
  ScreenLeaf leaf = leafOf(0, {mom(2081, words({0}), 7)});
  const std::string path = writeScreen({"JP", "restart", {ScreenTrunk{{ScreenBranch{5, {leaf}}}}}});
  // Owned here and not by effect(), because the test has to delete it before its last check.
  auto e = std::make_unique<OwnedEffect>(path.c_str());
  e->initialize(0L);
  // After the restart this is an old address, good for comparing and as a lookup key but not for
  // reading through.
  const _velkTrunkStatus* first = e->getStatus();
  EXPECT_FALSE(e->setLayerDraw(30, 0, 1, true)) << "no module 30: the call waits";
  ASSERT_EQ(stack()->getSoftCtrlPacketCount(), 1);
  // A second initialize without a destroy in between is the restart.
  e->initialize(0L);
  const _velkTrunkStatus* second = e->getStatus();
  ASSERT_NE(second, nullptr);
  // getStack can also return a free packet when the target has none, so a non-null result proves
  // little; isUsed below is the real check.
  const cVostSoftCtrlStack::sSoftCtrlPacket* kept = stack()->getStack(second, 0, 30);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->isUsed()) << "the waiting call belongs to the new trunk";
  EXPECT_EQ(kept->pEffect, e.get());
  e->destroy();
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 0) << "the destroy drops every call the effect kept";
  // The destructor calls destroy a second time, which does nothing on an effect that is no longer
  // initialised.
  e.reset();
  // A trunk made later at the old address finds nothing to replay.
  EXPECT_EQ(stack()->executeStack(first, 30), 0);
}

TEST_F(VostEffectTest, MarksRestartsAndTheSeamFlags) {
  cVostEffect* e = effect(writeBranchScreen());
  EXPECT_FALSE(e->CheckFinish());
  EXPECT_EQ(e->getStatus(), nullptr);
  e->Restart();  // not started: nothing
  // The race core's view of the effect: start initialises it and gives it a handle, stop takes
  // both back.
  iVostEffect* seam = e;
  seam->start();
  EXPECT_TRUE(seam->bVisible && seam->bUpdating);
  EXPECT_TRUE(e->bInitialized);
  const int32_t handle = e->slHandle;
  ASSERT_GE(handle, 0);
  seam->bVisible = false;
  // The frame runs with the effect still registered; bVisible holds back its drawing alone.
  frame();
  EXPECT_FALSE(e->bDrawn) << "hidden: updated, not drawn";
  seam->bVisible = true;
  seam->bUpdating = false;
  frame();
  EXPECT_TRUE(e->bDrawn) << "frozen: still drawn";
  seam->stop();
  EXPECT_EQ(e->slHandle, -1);
  EXPECT_FALSE(e->bInitialized);
  // The lookup by path fails because stop took the effect out of the manager, though the object
  // itself lives on.
  EXPECT_EQ(manager_->find(e->szPath), nullptr);
  e->destroy();  // not initialised: nothing
  e->initialize(0L);
  EXPECT_GE(e->slHandle, 0);
  e->setSceneManager(3);
  EXPECT_EQ(e->getTrunk()->_sceneManagerId, 3);
  EXPECT_EQ(e->getValidSceneManagerID(), 3);
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  // Row 0, column 3 of a 3x4 matrix lands at 0 * 4 + 3 = 3 in the trunk's flat 4x4. Index 15
  // belongs to the fourth row, which the source lacks and setMatrix has to fill with 1.
  m.m[0][3] = 12.0f;
  e->setMatrix(m);
  EXPECT_EQ(e->getTrunk()->_status.matrix.m[3], 12.0f);
  EXPECT_EQ(e->getTrunk()->_status.matrix.m[15], 1.0f);
}

TEST_F(VostEffectTest, ADefaultCameraIsDrawnDirectlyAndAClosedPacketListDrawsNothing) {
  cVostEffect* e = effect(writeBranchScreen());
  e->initialize(0L);
  EXPECT_EQ(e->getValidSceneManagerID(), 3) << "the pack's camera, kit camera id 1: the 2D pass";
  frame();
  EXPECT_TRUE(e->bDrawn);
  e->setSceneManager(3);
  // The steps of frame() by hand, since frame() would open the packet lists again just before
  // drawing.
  advance(17);
  manager_->update();
  // managers_ follows kManagers {10, 3, 1}, so index 1 is scene manager 3, the one the effect was
  // just given.
  managers_[1]->initializePacketList();
  manager_->begin();
  manager_->draw();
  manager_->end();
  EXPECT_FALSE(e->bDrawn) << "the 2D pass's list is closed this frame";
  e->setSceneManager(1);
  manager_->draw();
  EXPECT_TRUE(e->bDrawn) << "the back buffer: drawn directly";
}

TEST_F(VostEffectTest, QuadsGoIntoTheSceneManagerOfTheCameraOrTheOneGiven) {
  const auto primitives = [](const _sSceneManager& m) {
    int n = 0;
    // Each comparison adds 0 or 1, so n counts the primitive packets.
    for (uint32_t i = 0; i < m.getPacketNumber(); ++i) n += m.getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE;
    return n;
  };
  // The standing network icon draws into the 2D pass of its camera every frame.
  frame();
  // The baseline: lists are opened afresh each frame, so counts from different frames compare
  // directly.
  const int standing = primitives(*managers_[1]);
  cVostEffect* e = effect(writeBranchScreen());
  e->initialize(0L);
  frame();
  const int pass2D = primitives(*managers_[1]);
  EXPECT_GT(pass2D, standing) << "kit camera id 1: the 2D pass";
  EXPECT_EQ(primitives(*managers_[0]), 0);
  // Id 10 is managers_[0]. The quads must move there and not be drawn twice, so managers_[1] falls
  // back to the baseline.
  e->setSceneManager(10);
  frame();
  EXPECT_GT(primitives(*managers_[0]), 0) << "the scene manager given";
  EXPECT_EQ(primitives(*managers_[1]), standing);
  e->bVisible = false;
  frame();
  EXPECT_EQ(primitives(*managers_[0]), 0) << "hidden";
}

TEST_F(VostEffectTest, RawEffectsRunOnTheOwnersInstanceAndRefuseWithoutOne) {
  cVostData data;
  data.initialize(writeBranchScreen().c_str());
  ASSERT_NE(data.getDataInst(), nullptr);
  // Declared after data, so it is destroyed first: it runs on an instance that data owns.
  cRawVostEffect raw;
  EXPECT_STREQ(raw.szPath, "INVALID_FILE_NAME");
  // A refusal leaves nothing half made: no trunk, not started, and the same object can be
  // initialised properly afterwards.
  EXPECT_FALSE(raw.initialize(nullptr, 0, 1.0f));
  EXPECT_EQ(raw.getTrunk(), nullptr);
  EXPECT_FALSE(raw.bStarted);
  ASSERT_TRUE(raw.initialize(data.getDataInst(), 0, 1.0f));
  EXPECT_GE(raw.slHandle, 0);
  EXPECT_TRUE(raw.bVisible && raw.bUpdating && raw.bInitialized);
  frame();
  EXPECT_TRUE(raw.bDrawn);
  // Leaving and rejoining the system changes the handle, -1 in between, and needs no new
  // initialize.
  raw.unregisterFromSystem();
  EXPECT_EQ(raw.slHandle, -1);
  raw.registerForSystem();
  EXPECT_GE(raw.slHandle, 0);
  // Drops the handle and the pointer to the owner's instance, but must not free that instance.
  raw.destroy();
  EXPECT_EQ(raw.slHandle, -1);
  EXPECT_EQ(raw.pOwnerInst, nullptr);
  EXPECT_NE(data.getDataInst(), nullptr) << "the owner's instance stays";
}

}  // namespace
}  // namespace vostlayer_test
