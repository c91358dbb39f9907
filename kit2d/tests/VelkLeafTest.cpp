// Leaves on writer-made trunks with the recording module: lifetimes, the clip tests that wait
// for the first post-exec, hiding, detaching, time rates and a step of 0, the shared record
// flags, own-matrix lists, the draw attribute a leaf hands over, failed module chains, the
// resources of kinds without them, and the resources each kind takes from a pack's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitPackSupport.h"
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

// ---- Resources from a pack ----

namespace {

// Slots: 0 a texture, 1 a text table, 2 a camera of camera id 1 (the default manager's own
// number, so its environment), 3 a model.
Bytes resourcePack() {
  return kitpack_test::pack({{kitpack_test::textureStream("sheet"), 1},
                             {kitpack_test::textStream("texts"), 2},
                             {kitpack_test::cameraStream(1, "cam"), 3},
                             {kitpack_test::modelStream("model"), 4}});
}

LeafControl showing(uint32_t kind, int32_t slot) {
  LeafControl l = leaf(kind, {rec(1)});
  l.resources = {{slot, false, 0}};
  return l;
}

class VelkLeafResourceTest : public VelkLeafTest {
public:
  VelkTrunk* startWithPack(std::vector<LeafControl> leaves) {
    VelkDataInst* inst = load(oneTrunk({branch(std::move(leaves))}));
    pack_ = resourcePack();
    EXPECT_NE(inst->AttachResource(QetChunkOf(pack_.data()), static_cast<uint32_t>(pack_.size()), 0), 0u);
    EXPECT_EQ(inst->_flags & kVelkFlagError, 0u);
    trunks_.push_back(std::make_unique<VelkTrunk>(1.0f));
    VelkTrunk* t = trunks_.back().get();
    EXPECT_EQ(t->Start(inst, 0, nullptr, &server_, nullptr), 1);
    return t;
  }
  Bytes pack_;
};

}  // namespace

TEST_F(VelkLeafResourceTest, EachKindTakesTheResourceOfItsListFromASlotOfItsKind) {
  VelkTrunk* t = startWithPack({showing(8, 0), showing(8, 1), showing(4, 1), showing(4, 0), showing(0, 3),
                                showing(0, 0)});
  frame(t);
  VelkDataInst* inst = instance_.get();
  EXPECT_EQ(first(t, 0)->status.pTexture, inst->GetResourcePtr(0));
  EXPECT_EQ(first(t, 0)->status.GetTexturePtr(), inst->GetResourcePtr(0));
  EXPECT_EQ(first(t, 1)->status.pTexture, nullptr) << "a text table is no texture";
  EXPECT_EQ(first(t, 2)->status.resourceKind, kVelkTextTableKind);
  EXPECT_EQ(first(t, 2)->status.pResource, inst->GetResourcePtr(1));
  EXPECT_EQ(first(t, 2)->status.GetTexturePtr(), nullptr);
  EXPECT_EQ(first(t, 3)->status.resourceKind, kVelkLeafSprite) << "a texture is no text table";
  EXPECT_EQ(first(t, 3)->status.pResource, nullptr);
  ASSERT_NE(first(t, 4)->status.pObject, nullptr);
  EXPECT_EQ(first(t, 4)->status.pObject->_pModel, inst->GetResourcePtr(3));
  ASSERT_NE(first(t, 5)->status.pObject, nullptr);
  EXPECT_EQ(first(t, 5)->status.pObject->_pModel, nullptr) << "a texture is no model";
}

// A screen puts a loaded picture into the slot of a quad that already runs (as the mode
// screen does with its event picture): the instance releases the texture the quad was set up
// with. The quad draws the slot's new texture from the next frame on, through every deletion
// pass the released one needs to go, and never names the released one again; a texture a
// module chose for its quad stays.
TEST_F(VelkLeafResourceTest, AQuadWhoseSlotTakesANewTextureDrawsItAndNeverTheReleasedOne) {
  VelkTrunk* t = startWithPack({showing(8, 0), showing(8, 0)});
  frame(t);
  VelkDataInst* inst = instance_.get();
  auto* setUp = static_cast<XolTexture*>(inst->GetResourcePtr(0));
  ASSERT_NE(setUp, nullptr);
  ASSERT_EQ(first(t, 0)->status.pTexture, setUp);
  _sSerial::_sSceneDatabase* chosenDb = scenedb_test::database("chosen");
  scenedb_test::add(chosenDb, scenedb_test::texture("c0", "c0.dds"));
  XolTexture chosen(reinterpret_cast<QetChunk*>(chosenDb), false);
  first(t, 1)->status.pTexture = &chosen;
  _sSerial::_sSceneDatabase* picture = scenedb_test::database("picture");
  scenedb_test::add(picture, scenedb_test::texture("p0", "p0.dds"));
  ASSERT_EQ(inst->OverwriteResourceInstance(picture, 1, true, false), 1);
  auto* fresh = static_cast<XolTexture*>(inst->GetResourcePtr(0));
  ASSERT_NE(fresh, setUp);
  // The released texture goes at the second pass; a third frame shows nothing else took over.
  for (int32_t pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(testing::Message() << "frame " << pass << " after the replacement");
    defaultManager_->beginPacketList();
    XolEnv::DrawAllPrimitive(env_);
    frame(t);
    std::vector<const _sSerial::_sTexture*> drawn;
    for (const scenePacket* p : primitives(defaultManager_)) drawn.push_back(p->pAttribute->pTexture);
    std::sort(drawn.begin(), drawn.end());
    std::vector<const _sSerial::_sTexture*> wanted = {picture->getTexture(0), chosenDb->getTexture(0)};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(drawn, wanted);
    EXPECT_EQ(first(t, 0)->status.GetTexturePtr(), fresh);
    EXPECT_EQ(first(t, 1)->status.GetTexturePtr(), &chosen);
    XolContainer::DeleteCheck();
  }
  trunks_.clear();
  instance_.reset();
  chosenDb->unlink();
}

TEST_F(VelkLeafResourceTest, ACameraLeafSelectsItsCamerasEnvironmentAndAnIdPastTheTableNothing) {
  VelkTrunk* t = startWithPack({showing(5, 2)});
  frame(t);
  EXPECT_EQ(t->_status.cameraId, 1);
  EXPECT_EQ(g_pEnv, XolEnv::get(kDefaultManager));
  reset();

  // A camera of id 60 placed into the camera slot by the game: no environment is named.
  t = startWithPack({showing(5, 2)});
  velostra_zuvo::VelostraCameraResource* resource = this->resource(60);
  XolCamera* far = new XolCamera(resource);
  ASSERT_EQ(instance_->OverwriteResourceInstance(far, kVelkResourceCamera, 3, 0, 0), 1);
  const XolEnv* before = g_pEnv;
  frame(t);
  EXPECT_EQ(t->_status.cameraId, 0);
  EXPECT_EQ(g_pEnv, before);
  trunks_.clear();
  instance_.reset();
  far->Destroy();
}
