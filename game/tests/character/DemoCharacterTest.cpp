// A cut's character over the data tree's characters (no display): node 0 drives the root
// whatever its name, the fallbacks of the cached nodes, the ground height the character
// leaves for the cars, stepping, holding and jumping to target frames, the aura's start and
// stop, and the preloader's slots.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "game/character/DemoCharacter.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/character/CharacterSceneFixture.h"
#include "game/tests/character/DemoSoundSheet.h"
#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

using character_test::CharacterSceneFixture;
using demowriter::Bytes;

constexpr int32_t kFrames = 10;

class DemoCharacter : public CharacterSceneFixture {
protected:
  void TearDown() override {
    character_.terminate();
    preloader_.clear();
    CharacterSceneFixture::TearDown();
  }
  // The data tree's Rookie, loaded with a node animation of the nodes (node n of frame f at
  // (f, n, 0)) and a shape track.
  void load(const std::vector<std::string>& nodes, uint32_t flags = 0, const char* name = "Rookie") {
    if (scene_ == nullptr) makeScene();
    character_.initialize(scene_.get(), name);
    ASSERT_NE(character_.getModel(), nullptr);
    anim_ = demowriter::animRecord(kFrames, nodes, flags);
    shape_ = demowriter::shapeRecord(kFrames, 3, 0, {{1, 0, 4}, {2, 5, 9}});
    character_.loadAnimation(anim_.data(), anim_.size(), shape_.data(), shape_.size());
  }
  _sTree* tree() const { return character_.getModel()->getTree(); }
  float rootX() const { return static_cast<_sSceneNode*>(tree()->pRoot)->mtxLocal.m[0][3]; }

  cDemoCharacter character_;
  cDemoCharacterPreloader preloader_;
  Bytes anim_, shape_;
};

TEST_F(DemoCharacter, NodeZeroDrivesTheRootWhateverItsName) {
  load({"hips", "Head", "no_such_node"});
  ASSERT_NE(tree()->pRoot, nullptr);
  EXPECT_STRNE(static_cast<_sSceneNode*>(tree()->pRoot)->pBone->getName(), "hips");
  EXPECT_EQ(character_.getAnimatedNode(0), tree()->pRoot);
  EXPECT_EQ(character_.getAnimatedNode(1), tree()->getNodeByName("Head"));
  EXPECT_EQ(character_.getAnimatedNode(2), nullptr) << "a node the model lacks is skipped";
  character_.update(3L, 0.0f);
  EXPECT_FLOAT_EQ(rootX(), 3.0f);
  const _sSceneNode* head = tree()->getNodeByName("Head");
  EXPECT_FLOAT_EQ(head->mtxLocal.m[0][3], 3.0f);
  EXPECT_FLOAT_EQ(head->mtxLocal.m[1][3], 1.0f);
}

TEST_F(DemoCharacter, WithoutGrootAndKaoTheRootAndHeadStandIn) {
  load({"root", "Head"});
  EXPECT_EQ(character_.getBodyRoot(), tree()->pRoot);
  EXPECT_EQ(character_.getHeadNode(), tree()->getNodeByName("Head"));
  EXPECT_EQ(character_.getShadowNode(), tree()->getNodeByName("Shadow"));
  EXPECT_EQ(character_.getTeethNode(), nullptr);
  // The shadow stands just above the body root's height.
  character_.update(2L, 0.0f);
  EXPECT_NEAR(character_.getShadowNode()->mtxWorld.m[1][3], character_.getBodyRoot()->mtxWorld.m[1][3] + 0.01f, 1e-5f);
}

TEST_F(DemoCharacter, GaspinLeavesTheGroundHeightOthersSetIt) {
  std::vector<mkcharacter::CharacterDesc> list = mkcharacter::dataTreeCharacters();
  for (const char* name : {"Gaspin", "gaspin"}) {
    mkcharacter::CharacterDesc d = list[0];
    d.name = name;
    list.push_back(d);
  }
  makeScene(list);
  struct Case {
    const char* name;
    bool sets;
  };
  for (const Case& c : {Case{"Gaspin", false}, Case{"gaspin", true}, Case{"Rookie", true}}) {
    SCOPED_TRACE(c.name);
    cDemoCharacter::_fCharacterHeight = 7.0f;
    character_.terminate();
    load({"root"}, 0, c.name);
    ASSERT_STREQ(character_.getModel()->getName(), c.name);
    // The root of frame 0 stands at height 0.
    EXPECT_FLOAT_EQ(cDemoCharacter::_fCharacterHeight, c.sets ? 0.0f : 7.0f);
  }
}

TEST_F(DemoCharacter, TargetFramesStepHoldAndJump) {
  load({"root", "Head"});
  EXPECT_EQ(character_.getFrame(), 0);
  EXPECT_EQ(character_.update(0L, 0.0f), 0);
  EXPECT_EQ(character_.getFrame(), 1);
  // One below the current frame: that frame was applied last.
  static_cast<_sSceneNode*>(tree()->pRoot)->mtxLocal.m[0][3] = -1.0f;
  character_.update(0L, 0.0f);
  EXPECT_EQ(character_.getFrame(), 1);
  EXPECT_FLOAT_EQ(rootX(), -1.0f);
  // Far ahead: every frame up to the target, ending one past it.
  EXPECT_EQ(character_.update(6L, 0.0f), 6);
  EXPECT_EQ(character_.getFrame(), 7);
  EXPECT_FLOAT_EQ(rootX(), 6.0f);
  // Behind: a jump.
  EXPECT_EQ(character_.update(2L, 0.0f), 2);
  EXPECT_FLOAT_EQ(rootX(), 2.0f);
  EXPECT_EQ(character_.getFrame(), 3);
}

TEST_F(DemoCharacter, AfterTheLastFrameNothingChangesUntilSetFrame) {
  load({"root"});
  character_.update(40L, 0.0f);
  EXPECT_NE(character_.getFlags() & cDemoCharacter::kFLAG_FINISHED, 0u);
  EXPECT_EQ(character_.getFrame(), kFrames - 1);
  EXPECT_FLOAT_EQ(rootX(), static_cast<float>(kFrames - 1));
  static_cast<_sSceneNode*>(tree()->pRoot)->mtxLocal.m[0][3] = -5.0f;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(character_.update(0.0f, true), kFrames - 1);
  EXPECT_FLOAT_EQ(rootX(), -5.0f);
  character_.setFrame(4);
  EXPECT_EQ(character_.getFlags() & cDemoCharacter::kFLAG_FINISHED, 0u);
  EXPECT_EQ(character_.update(0.0f, true), 4);
  EXPECT_FLOAT_EQ(rootX(), 4.0f);
  // A frame at or past the last is the last, finished.
  character_.setFrame(kFrames + 3);
  EXPECT_EQ(character_.getFrame(), kFrames - 1);
  EXPECT_NE(character_.getFlags() & cDemoCharacter::kFLAG_FINISHED, 0u);
}

// A target at or past the last frame applies the last frame, and the frame it reports applied
// (which the custom-parameter and lip tracks are read at) is the last: never the frame count,
// one past the tracks' ends. From the start and from a finished run alike.
TEST_F(DemoCharacter, ATargetAtOrPastTheEndAppliesTheLastFrame) {
  load({"root"});
  const long last = kFrames - 1;
  for (const bool finishedFirst : {false, true}) {
    for (const long target : {last, static_cast<long>(kFrames), static_cast<long>(kFrames) + 1, 40L}) {
      SCOPED_TRACE(::testing::Message() << "target " << target << (finishedFirst ? ", after the end" : ", from the start"));
      character_.setFrame(0);
      if (finishedFirst) character_.update(40L, 0.0f);
      EXPECT_EQ(character_.update(target, 0.0f), last) << "the frame applied";
      EXPECT_EQ(character_.getFrame(), last);
      EXPECT_NE(character_.getFlags() & cDemoCharacter::kFLAG_FINISHED, 0u);
      EXPECT_FLOAT_EQ(rootX(), static_cast<float>(last));
    }
  }
}

TEST_F(DemoCharacter, AJumpPastAShortShapeTrackStaysInItsTable) {
  if (scene_ == nullptr) makeScene();
  character_.initialize(scene_.get(), "Rookie");
  anim_ = demowriter::animRecord(300, {"root"}, 0);
  shape_ = demowriter::shapeRecord(3, 2, 0, {{1, 0, 2}});
  character_.loadAnimation(anim_.data(), anim_.size(), shape_.data(), shape_.size());
  EXPECT_EQ(character_.update(250L, 0.0f), 250);
  EXPECT_EQ(character_.update(100L, 0.0f), 100);
  EXPECT_FLOAT_EQ(rootX(), 100.0f);
}

TEST_F(DemoCharacter, AnAuraFlagOnTwoFramesStartsOnceAndStopsOnTheFourth) {
  makeScene();
  cApplication app;
  demo_test::CutSoundSheet sound;
  ASSERT_TRUE(sound.load(temp_, app));
  media::setCallLogEnabled(true);
  media::clearCallLog();
  cVostPackManager::initialize();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_RIVAL);
  ASSERT_NE(cVostPackManager::getRivalPack(), nullptr);
  anim_ = demowriter::animRecord(4, {"root"}, cDemoAnimResource::kFLAG_AURA);
  // The aura block follows the transforms: 0, 1, 1, 0.
  const size_t block = 12 + 64 + 4 * 28;
  ASSERT_EQ(anim_.size(), block + 16);
  for (int f = 0; f < 4; ++f) demowriter::set32(anim_, block + 4 * static_cast<size_t>(f), f == 1 || f == 2 ? 1u : 0u);
  character_.initialize(scene_.get(), "Rookie");
  character_.loadAnimation(anim_.data(), anim_.size(), nullptr, 0);
  std::vector<bool> shown, sounding;
  for (long f = 0; f < 4; ++f) {
    character_.update(f, 0.0f);
    ADXM_ExecMain();
    shown.push_back((character_.getFlags() & cDemoCharacter::kFLAG_AURA) != 0);
    sounding.push_back(ADXT_GetStat(app.pADXPair[0]->adxt) == ADXT_STAT_PLAYING);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(sounding, (std::vector<bool>{false, true, true, false}));
  int32_t starts = 0;
  for (const media::KitCall& c : media::callLog()) starts += std::strncmp(c.name, "ADXT_Start", 10) == 0 ? 1 : 0;
  media::setCallLogEnabled(false);
  EXPECT_EQ(starts, 1) << "the aura's cue starts once";
  bool loop = true;
  EXPECT_EQ(media::adxEntry(app.pADXPair[0]->adxt, &loop), 4);
  EXPECT_EQ(character_.getAuraPlayer(), nullptr) << "the aura's sound stops with it";
  character_.terminate();
  cVostPackManager::clear();
}

TEST_F(DemoCharacter, ThePreloaderHoldsEightModelsByNameIgnoringCase) {
  std::vector<mkcharacter::CharacterDesc> list;
  for (int i = 0; i < 9; ++i) {
    mkcharacter::CharacterDesc d;
    d.name = "Chr" + std::to_string(i);
    d.faceStacks = 3;
    d.faceSlices = 4;
    list.push_back(d);
  }
  makeScene(list);
  preloader_.initialize(scene_.get());
  preloader_.create("Chr0");
  cRivalObject* first = preloader_.get("CHR0");
  ASSERT_NE(first, nullptr);
  preloader_.create("chr0");
  EXPECT_EQ(preloader_.getSlot(1), nullptr) << "a name differing in case only makes nothing";
  for (int i = 1; i < 9; ++i) preloader_.create(("Chr" + std::to_string(i)).c_str());
  for (int i = 0; i < cDemoCharacterPreloader::kSlots; ++i) EXPECT_NE(preloader_.getSlot(i), nullptr) << i;
  EXPECT_EQ(preloader_.get("Chr8"), nullptr) << "the ninth is not made";
  EXPECT_EQ(scene_->getRivalObjects().size(), 8u);
  EXPECT_FALSE(first->isEnableVisible());
  // A borrowed model stays with the preloader.
  character_.initialize(scene_.get(), first);
  anim_ = demowriter::animRecord(kFrames, {"root"}, 0);
  character_.loadAnimation(anim_.data(), anim_.size(), nullptr, 0);
  character_.terminate();
  EXPECT_EQ(preloader_.get("Chr0"), first);
  EXPECT_EQ(scene_->getRivalObjects().size(), 8u);
  preloader_.clear();
  EXPECT_TRUE(scene_->getRivalObjects().empty());
}

}  // namespace
