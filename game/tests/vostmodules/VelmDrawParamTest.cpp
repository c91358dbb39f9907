// The draw parameter, database access, background colour and test modules, and the global
// space's seam: what the modules file in it and take out again, the replays they ask for,
// and the null default.
#include <gtest/gtest.h>

#include <cmath>

#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/velm_background_color.h"
#include "game/vostmodules/velm_db_access.h"
#include "game/vostmodules/velm_draw_param.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "game/vostmodules/velm_vynttest.h"

namespace {

using namespace velmdraw_test;

// Runs the small control modules in trunks and checks what they leave outside themselves: entries
// and calls in the recording global space, the sort groups of the queued quads, and a few fields.
// A typical test starts a trunk, runs a frame so that the modules exist, finds one by its key or
// place, changes it and runs another frame. Two pieces of static state are shared: the recording
// momentum's log pointer and the installed global space. A test that changes either has to put it
// back before it ends.
class VelmDrawParam : public VelmDrawFramework {
protected:
  // Counts just the Exec hooks, since the log also takes other calls. It stays at 0 unless
  // RecordingMomentum::log points at log_ while the frames run.
  int moverExecs() const {
    int n = 0;
    for (const kit2dtest::MomCall& c : log_) n += std::string(c.hook) == "Exec" ? 1 : 0;
    return n;
  }
  std::vector<kit2dtest::MomCall> log_;
};

// An explicit size, because a width or height of 0 would be taken from the leaf's authored
// rectangle.
PrimitiveDrawParam square() {
  PrimitiveDrawParam p;
  p.width = 8.0f;
  p.height = 8.0f;
  return p;
}

TEST_F(VelmDrawParam, AHiddenDrawParameterStopsTheModulesAfterItUntilTheGameShowsItAgain) {
  // Set before the trunk starts, so the log also has the calls of the first frame, in which the
  // modules are made.
  RecordingMomentum::log = &log_;
  // The order in the leaf matters: a hidden draw parameter at place 1 stops the draw at place 2
  // but not the mover at place 0. Its block says hidden, with sort group 5.
  VelkTrunk* t = start(trunkOf({quadLeaf({mover(1.0f, 0.0f), vostMom(2053, drawParamBlock(DrawParamParam{0, 5}), 40),
                                          vostMom(2045, primitiveDrawBlock(square()))})}));
  frame(t);
  EXPECT_TRUE(quads().empty()) << "the primitive draw after it neither runs nor draws";
  EXPECT_EQ(moverExecs(), 1) << "the module before it runs";
  auto* p = dynamic_cast<_velmDrawParam*>(space_.find(&t->_status, 40));
  ASSERT_NE(p, nullptr);
  auto* draw = moduleOf<_velmPrimitiveDraw>(t, 0, 2);
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->isStarted()) << "its exec side never ran";
  // Writes the block and not a passing flag, so the next exec reads visible = 1 and the draw
  // behind it starts.
  p->setVisible(true);
  EXPECT_EQ(p->block().s32(0), 1) << "the game writes the block";
  frame(t);
  EXPECT_EQ(quads().size(), 1u);
  // The pointer is static and would outlive log_, which goes with the fixture.
  RecordingMomentum::log = nullptr;
}

// The group on the quad goes from the environment's 2 to the block's 5, then to the game's 11, and
// back to 2 once the group is set to 0.
TEST_F(VelmDrawParam, TheLeafsEntryFollowsTheBlockAndTheGame) {
  Mom param = vostMom(2053, drawParamBlock(DrawParamParam{1, 5}), 41);
  param.startTime = 1.0f;
  VelkTrunk* t = start(trunkOf({quadLeaf({param, vostMom(2040, alignDrawBlock(AlignDrawParam{}))})}, 2));
  frame(t);
  // The entry is looked up by the address of the leaf's status, so it belongs to this one leaf and
  // not to the branch.
  _velkLeafStatus* leaf = &leafOf(t)->status;
  EXPECT_EQ(space_.findDrawParam(leaf), nullptr) << "made at the module's first exec";
  EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, 2);
  frame(t);
  ASSERT_NE(space_.findDrawParam(leaf), nullptr);
  EXPECT_TRUE(space_.findDrawParam(leaf)->bEnable);
  EXPECT_EQ(space_.findDrawParam(leaf)->slSortGroup, 5);
  EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, 5);
  auto* p = moduleOf<_velmDrawParam>(t, 0, 0);
  p->setSortGroup(11);
  EXPECT_EQ(space_.findDrawParam(leaf)->slSortGroup, 11) << "the entry changes at once";
  EXPECT_EQ(p->getSortGroup(), 11);
  frame(t);
  EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, 11);
  // A restart makes the entry again from the block, which holds what the game wrote.
  t->setFrame(0.0f);
  frame(t);
  EXPECT_EQ(space_.findDrawParam(leaf)->slSortGroup, 11);
  p->setSortGroup(0);
  frame(t);
  EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, 2) << "a group of 0 gives the environment's";
  // The entry must not outlast the module, because its key is the address of a leaf status that is
  // freed here as well.
  trunks_.clear();
  EXPECT_TRUE(space_.drawParams.empty()) << "the entry goes with the module";
}

TEST_F(VelmDrawParam, TheTestModuleTurnsAQuarterAFrameFromItsSecondCall) {
  VynttestParam p;
  // Angles count 65536 units to a turn, about 182.04 to a degree, so 90 degrees a frame adds
  // 16384.
  p.speedZ = 90.0f;
  VelkTrunk* t = start(trunkOf({objectLeaf({vostMom(2000, vynttestBlock(p))})}));
  frame(t);
  auto* m = moduleOf<_velmVynttest>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(_velmVynttest::GetID(), 2000u);
  EXPECT_EQ(m->rotation.z, 0) << "the first call only sets the running mark";
  for (int32_t z : {16384, 32768, 49152}) {
    frame(t);
    EXPECT_EQ(m->rotation.z, z);
    EXPECT_EQ(m->rotation.x, 0);
  }
  // Exec turns the leaf's matrix by the rotation: three quarters about z.
  const QetMatrix& leaf = leafOf(t)->matrix;
  // The cosine in m[0] is 0 at a quarter and at three quarters alike; the sign of m[4] tells the
  // two apart.
  EXPECT_NEAR(leaf.m[0], 0.0f, 1e-5);
  EXPECT_NEAR(leaf.m[4], -1.0f, 1e-5);
}

TEST_F(VelmDrawParam, TheTestModulesAnglesWrapAsWords) {
  VynttestParam p;
  p.speedX = 1.0e6f;  // 182,044,448 units a frame: past 2^31 within 12 frames
  VelkTrunk* t = start(trunkOf({objectLeaf({vostMom(2000, vynttestBlock(p))})}));
  // Fourteen frames give 13 turns, as the first call adds nothing.
  for (int f = 0; f < 14; ++f) frame(t);
  auto* m = moduleOf<_velmVynttest>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  // Multiplied as unsigned, because signed overflow is undefined. 13 steps make 2,366,577,824,
  // which is past 2^31 and reads as -1,928,389,472 in a signed word.
  const uint32_t step = static_cast<uint32_t>(static_cast<int32_t>(1.0e6f * 182.04445f));
  EXPECT_EQ(m->rotation.x, static_cast<int32_t>(13u * step)) << "13 turns after the first call, wrapped";
  EXPECT_LT(m->rotation.x, 0);
}

TEST_F(VelmDrawParam, TheTestModuleStartsAtTheAngleItsCounterGives) {
  VynttestParam p;
  p.speedX = 1.0f;
  p.counterKind = 1;  // the branch counter
  Mom late = vostMom(2000, vynttestBlock(p));
  late.startTime = 3.0f;
  VelkTrunk* t = start(trunkOf({objectLeaf({late})}));
  // The module first runs in the fourth frame, when the branch counter stands at 3. At 1 degree a
  // frame it starts at 3 * 182.04, cut to 546, and not at 0.
  for (int f = 0; f < 4; ++f) frame(t);
  auto* m = moduleOf<_velmVynttest>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rotation.x, static_cast<int32_t>(3.0f * 182.04445f)) << "three frames of the branch at its start";
}

TEST_F(VelmDrawParam, ThePlaceholdersKeepTheirParametersAndDoNothing) {
  VelkTrunk* t = start(trunkOf({objectLeaf({mover(3.0f, 4.0f), vostMom(2047, dbAccessBlock(DBAccessParam{0x12345, -9}), 42),
                                            vostMom(2028, Block{})})}));
  frame(t);
  auto* db = moduleOf<_velmDBAccess>(t, 0, 1);
  auto* background = moduleOf<_velmBackgroundColor>(t, 0, 2);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(background, nullptr);
  // The first value is cut to its low 16 bits, 0x12345 to 0x2345, while the second keeps its sign.
  EXPECT_EQ(db->usFirst, 0x2345);
  EXPECT_EQ(db->slSecond, -9);
  EXPECT_TRUE(db->bFirstFlag);
  EXPECT_FALSE(db->bSecondFlag);
  EXPECT_EQ(db->pObject, nullptr);
  EXPECT_EQ(space_.find(&t->_status, 42), db);
  EXPECT_EQ(background->_callState & kVelkMomDraws, 0u);
  EXPECT_FLOAT_EQ(db->mtx.m[0][3], 3.0f) << "the leaf's transform";
  EXPECT_FLOAT_EQ(db->mtx.m[1][3], 4.0f);
  EXPECT_TRUE(db->isStarted());
  // Neither call has a result to check; the test shows that they return and file nothing more.
  db->changeCar();
  db->changeColor();
  EXPECT_EQ(space_.entries.size(), 1u) << "the background placeholder is not filed";
}

// ---- The seam ----

TEST_F(VelmDrawParam, SeamModulesFileUnderTheirKeyAndGoAgain) {
  // Seven modules, but just the first three ask to be filed. Keys 12 to 15 on the others lead to
  // no Insert at all, and -1 leads to an Insert that keeps no entry.
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(square()), 11),
                                          vostMom(2061, primitiveDraw2Block(square()), 11),
                                          vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{}), -1),
                                          vostMom(2004, shadowDrawBlock(ShadowDrawParam{}), 12),
                                          vostMom(2003, resourceSwitchBlock(ResourceSwitchParam{}), 13),
                                          vostMom(2015, vyntDrawBlock(VyntDrawParam{}), 14),
                                          vostMom(2000, vynttestBlock(VynttestParam{}), 15)})}));
  frame(t);
  ASSERT_EQ(space_.entries.size(), 2u) << "two under key 11; -1 files nothing; the others are not filed";
  // Two modules may share a key. A search gives the one filed first, so the second is reached here
  // through the entries themselves.
  EXPECT_EQ(space_.find(&t->_status, 11), moduleOf<_velmPrimitiveDraw>(t, 0, 0)) << "the first of the key";
  EXPECT_EQ(space_.entries[1].module, moduleOf<_velmPrimitiveDraw2>(t, 0, 1));
  EXPECT_EQ(space_.count("Insert"), 3) << "the mask asked too, with its key of -1";
  // The leaf's new list asks the replaying modules (2045, 2061, 2060) to replay what the game
  // kept for them.
  std::vector<_velkMomBase*> replayed;
  for (const vosttest::RecordingGlobalSpace::Call& c : space_.calls) {
    if (c.what == "Replay") replayed.push_back(c.module);
  }
  // The replays are asked for in the order of the modules in the leaf, and the mask is among them
  // although it has no entry.
  EXPECT_EQ(replayed, (std::vector<_velkMomBase*>{moduleOf<_velkMomBase>(t, 0, 0), moduleOf<_velkMomBase>(t, 0, 1),
                                                  moduleOf<_velkMomBase>(t, 0, 2)}));
  trunks_.clear();
  EXPECT_TRUE(space_.entries.empty());
  // Three removals for two entries: the mask takes itself out as well, so removing a module that
  // was not filed must do no harm.
  EXPECT_EQ(space_.count("Remove"), 3);
}

TEST_F(VelmDrawParam, SeamAReplayAsksForTheKeyOfTheSelectedRecord) {
  space_.replies[11] = 1;
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(square()), 11)})}));
  frame(t);
  // Drops the replay asked for when the leaf was made, so that the count below covers just the
  // swap.
  space_.calls.clear();
  auto* m = moduleOf<_velmPrimitiveDraw>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  // The swap callback reads its key from the record selected in the data instance, so branch, leaf
  // and module are selected before it is called.
  t->_status.pDataInst->SetCurrentBranchData(0);
  t->_status.pDataInst->SetCurrentLeafData(0);
  t->_status.pDataInst->SetCurrentMomData(0, 0);
  m->_swapCallback(1);
  ASSERT_EQ(space_.count("Replay"), 1);
  EXPECT_EQ(space_.calls[0].key, 11);
  EXPECT_EQ(space_.calls[0].module, m);
  EXPECT_EQ(space_.callbackMakeMomentum(&t->_status, m), 1) << "the fake's reply for the key";
}

TEST_F(VelmDrawParam, SeamTheNullDefaultFilesNothingAndFindsNothing) {
  // With nothing installed get() gives null, but current() still gives an object to call, so the
  // modules need no null check.
  iVostGlobalSpace::install(nullptr);
  EXPECT_EQ(iVostGlobalSpace::get(), nullptr);
  iVostGlobalSpace& none = iVostGlobalSpace::current();
  // A mark of 7 shows that a failed search leaves the caller's variable alone.
  int32_t id = 7;
  EXPECT_FALSE(none.findBranchShader(nullptr, &id));
  EXPECT_EQ(id, 7);
  EXPECT_EQ(none.findDrawParam(nullptr), nullptr);
  EXPECT_FALSE(none.getDefaultDrawParam().bEnable);
  EXPECT_EQ(none.getDefaultDrawParam().slSortGroup, 0);
  EXPECT_EQ(none.findShadow(nullptr), nullptr);
  EXPECT_EQ(none.callbackMakeMomentum(nullptr, nullptr), 0);
  none.addDrawObject(5);
  // Modules run on it: nothing is linked or overridden, everything still draws.
  _sSerial::_sTexture* before = nullptr;
  {
    // The same kinds of modules as in the tests above, with group 4 for the trunk: the draw
    // parameter's 9 must not reach the quad, as no entry can be kept for it.
    VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2042, primitiveShaderBlock(3)), vostMom(2045, primitiveDrawBlock(square()), 1),
                                            vostMom(2004, shadowDrawBlock(ShadowDrawParam{})),
                                            vostMom(2040, alignDrawBlock(AlignDrawParam{})),
                                            vostMom(2053, drawParamBlock(DrawParamParam{1, 9}))})},
                                 4));
    frame(t);
    ASSERT_EQ(quads().size(), 3u) << "the quad, the shadow drawing itself, the element";
    EXPECT_FALSE(moduleOf<_velmPrimitiveDraw>(t, 0, 1)->pBatch->bShader) << "no shader entry was filed";
    EXPECT_EQ(quads()[2]->pAttribute->usSortGroup, 4) << "no draw parameters";
    before = quads()[0]->pAttribute->pTexture;
  }
  EXPECT_NE(before, nullptr);
  // Trunks, instances and waiting kit objects all go while the null default is still installed. If
  // the recording space came back first, their release would change a count that never included
  // them.
  trunks_.clear();
  instances_.clear();
  XolContainer::DeleteAll();
  iVostGlobalSpace::install(&space_);
  EXPECT_EQ(space_.drawObjects, 0) << "nothing was counted in the recording space meanwhile";
}

}  // namespace
