// The course object set's drawing with the renderer's drivers on the tests' Mesa, read back
// from the scene manager's packets: nothing before the build, the warm-up models once, the
// near range of maker signs, the draw groups switched off, a sample point without a list, a
// slot switched off, and a frozen view frustum; the LOD choice with the wall table for every highest slot.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "game/course/CourseObjectEx.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using namespace courseobjects_test;

struct Piece {
  const char* name;  // the material's name
  float z;           // distance ahead of the camera
  float height;
  unsigned long polygons;
};

class CourseObjectDrawOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_ = scenedb_test::database("course");
    const Piece pieces[] = {
        {"road", 10, 1, 10},                 // 0
        {"makersign_near", 30, 1.9f, 1001},  // 1: within 75
        {"makersign_far", 80, 1.9f, 1001},   // 2: dropped
        {"makersign_tall", 80, 2.0f, 1001},  // 3
        {"makersign_few", 80, 1.9f, 1000},   // 4
        {"x_makersign_", 80, 1.9f, 1001},    // 5
        {"behind", -20, 1, 10},              // 6: behind the camera
    };
    std::vector<BoneSpec> bones;
    for (const Piece& p : pieces) {
      _sState* s = addState(db_, p.name, "bgV");
      _sShapeHeader* h = addModel(db_, p.name, {{s, boxCorners({-0.5f, 0, -0.5f}, {0.5f, p.height, 0.5f})}});
      h->shape[0]->displayList->polygonNumber = p.polygons;
      bones.push_back({p.name, h, translation(0, 0, -(p.z - 2.0f))});
    }
    // Each bone's default matrix is the inverse of its placement.
    for (BoneSpec& b : bones) b.matrix = b.matrix.getInverse();
    for (size_t i = 0; i < bones.size(); ++i) addSkeleton(db_, bones[i].name, {bones[i]});
    set_ = std::make_unique<cCourseObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
    set_->vPendingArgs.push_back({db_, 0, 0});
  }
  void TearDown() override {
    set_.reset();
    if (db_ != nullptr) db_->unlink();
    RendererFixture::TearDown();
  }
  void build() {
    for (int poll = 0; poll < 40 && !set_->createPolling(); ++poll) {
    }
    ASSERT_TRUE(set_->bCreated);
  }
  // The names of the materials queued by one draw, warm-up models apart.
  std::multiset<std::string> drawn(bool updateCamera = true, size_t* warmUps = nullptr) {
    manager_->beginPacketList();
    set_->draw(manager_.get(), updateCamera);
    std::multiset<std::string> names;
    size_t warm = 0;
    for (uint32_t i = 0; i < manager_->getPacketNumber(); ++i) {
      const _sModel* m = manager_->getPacketList()[i]->pModel;
      bool isWarm = false;
      for (const cStandardModel& w : set_->vWarmUpModel) isWarm = isWarm || &w == m;
      if (isWarm) {
        ++warm;
        continue;
      }
      names.insert(m->getShapeHeader()->getShape(0)->state->getName());
    }
    if (warmUps != nullptr) *warmUps = warm;
    return names;
  }
  _sSceneDatabase* db_ = nullptr;
  std::unique_ptr<cCourseObjectEx> set_;
};

TEST_F(CourseObjectDrawOnMesa, NothingBeforeTheBuildThenWarmUpOnceAndTheSignRange) {
  size_t warm = 99;
  EXPECT_TRUE(drawn(true, &warm).empty());
  EXPECT_EQ(warm, 0u);
  build();
  const std::multiset<std::string> visible = {"road", "makersign_near", "makersign_tall", "makersign_few", "x_makersign_"};
  EXPECT_EQ(drawn(true, &warm), visible);
  EXPECT_EQ(warm, 7u);
  EXPECT_EQ(drawn(true, &warm), visible);
  EXPECT_EQ(warm, 0u);
  // The warm-up model sits just inside the far plane straight ahead (far 100 from z = 2).
  EXPECT_NEAR(set_->vWarmUpModel[0].mtxOwnWorld.m[2][3] + set_->shapeHeaderArray[0][0]->BBoxCenter.z, 2.0f - 99.0f, 1e-3f);
}

TEST_F(CourseObjectDrawOnMesa, OnlyTheModelsOfShownDrawGroupsAreQueued) {
  // Pieces 0 ("road") and 3 in group 3, piece 1 in group 2, the others in group 0.
  for (const auto& [object, group] : {std::pair<int32_t, int32_t>{0, 3}, {3, 3}, {1, 2}}) {
    _sBone* bone = db_->getSkeleton(object)->getBone(0);
    bone->userParameter.setArraySize(1);
    bone->userParameter[0].setName(cCourseObjectEx::kDRAW_GROUP_PARAMETER);
    bone->userParameter[0].setValue(_sSerial::_sVariant(group));
  }
  build();
  const std::multiset<std::string> all = {"road", "makersign_near", "makersign_tall", "makersign_few", "x_makersign_"};
  EXPECT_EQ(drawn(), all);
  set_->ulDisabledDrawGroup = 1u << 3;
  EXPECT_EQ(drawn(), (std::multiset<std::string>{"makersign_near", "makersign_few", "x_makersign_"}));
  set_->ulDisabledDrawGroup = 1u << 2;
  EXPECT_EQ(drawn(), (std::multiset<std::string>{"road", "makersign_tall", "makersign_few", "x_makersign_"}));
  set_->ulDisabledDrawGroup = (1u << 2) | (1u << 3);
  EXPECT_EQ(drawn(), (std::multiset<std::string>{"makersign_few", "x_makersign_"}));
  set_->ulDisabledDrawGroup = ~0u;
  EXPECT_EQ(drawn(), (std::multiset<std::string>{"makersign_few", "x_makersign_"})) << "group 0 is always drawn";
  set_->ulDisabledDrawGroup = 0;
  EXPECT_EQ(drawn(), all);
}

TEST_F(CourseObjectDrawOnMesa, TablesSlotsAndAFrozenFrustum) {
  build();
  // A table whose sample point has no list hides every header of the slot.
  set_->visibleManager[0].vPoint = {{0, 0, 0}};
  EXPECT_TRUE(drawn().empty());
  // A list showing header 0 only.
  set_->visibleManager[0].mapSortedIndex[0] = {0};
  EXPECT_EQ(drawn(), (std::multiset<std::string>{"road"}));
  // With the tables off every header counts as visible again.
  set_->bEnableCulling = false;
  EXPECT_EQ(drawn().size(), 5u);
  // Slot 0 switched off: nothing is drawn, not even at another slot.
  set_->bDrawLOD[0] = false;
  EXPECT_TRUE(drawn().empty());
  set_->bDrawLOD[0] = true;
  // Turning the camera round without updating the view frustum keeps drawing what was ahead.
  camera_.vInterest = {0, 0, 4};
  camera_.setLookAt();
  EXPECT_EQ(drawn(false).count("road"), 1u);
  EXPECT_EQ(drawn(true).count("behind"), 1u);
}

// Four objects, one model each, in all three slots of one database: near (10 ahead) and far (400
// ahead, beyond the near frustum's 300) ones, each listed by the wall table or not.
class CourseObjectLODOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera_.setPerspective(1.0f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 1000.0f);
    db_ = scenedb_test::database("lod");
    const struct {
      const char* name;
      float x, z;
    } objects[] = {{"nearListed", -2, 10}, {"farListed", -2, 400}, {"nearUnlisted", 2, 10}, {"farUnlisted", 2, 400}};
    for (const auto& o : objects) {
      _sState* s = addState(db_, o.name, "bgV");
      _sShapeHeader* h = addModel(db_, o.name, {{s, boxCorners({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f})}});
      addSkeleton(db_, o.name, {{o.name, h, translation(o.x, 0, -(o.z - 2.0f)).getInverse()}});
    }
  }
  void TearDown() override {
    if (db_ != nullptr) db_->unlink();
    RendererFixture::TearDown();
  }
  _sSceneDatabase* db_ = nullptr;
};

TEST_F(CourseObjectLODOnMesa, WallTableChoosesTheSlotForEveryHighestSlot) {
  struct Case {
    unsigned long maxLOD;
    std::vector<unsigned long> states;  // nearListed, farListed, nearUnlisted, farUnlisted
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}},
      {1, {0, 1, 1, 1}},
      {2, {0, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    cCourseObjectEx set(cRenderer::kSCENE_MANAGER_ID_MAIN);
    for (unsigned long slot = 0; slot < 3; ++slot) set.vPendingArgs.push_back({db_, 0, static_cast<uint32_t>(slot)});
    set.ulMaxLOD = c.maxLOD;
    for (int poll = 0; poll < 40 && !set.createPolling(); ++poll) {
    }
    ASSERT_TRUE(set.bCreated);
    ASSERT_EQ(set.shapeHeaderArray[0].size(), 4u);
    // One sample point whose wall list names the listed objects' slot-0 headers.
    set.visibleManager[3].vPoint = {{0, 0, 0}};
    set.visibleManager[3].mapSortedIndex[0] = {0, 1};
    set.ulWarmUpCount = set.vWarmUpModel.size();  // no warm-up models in the packets
    manager_->beginPacketList();
    set.draw(manager_.get(), true);
    EXPECT_EQ(set.vLODState, c.states) << "ulMaxLOD " << c.maxLOD;
    // Every object is queued once, with its model of the chosen slot.
    ASSERT_EQ(manager_->getPacketNumber(), 4u) << "ulMaxLOD " << c.maxLOD;
    for (uint32_t i = 0; i < manager_->getPacketNumber(); ++i) {
      const _sModel* m = manager_->getPacketList()[i]->pModel;
      unsigned long found = 3;
      size_t object = 0;
      for (const auto& entry : set.mapObject) {
        for (unsigned long slot = 0; slot < 3; ++slot) {
          if (&entry.second.vModel[slot][0].model == m) {
            found = slot;
            object = entry.first;
          }
        }
      }
      EXPECT_EQ(found, c.states[object]) << "ulMaxLOD " << c.maxLOD << " object " << object;
    }
    // Without the tables every visible object is drawn at slot 0.
    set.bEnableCulling = false;
    manager_->beginPacketList();
    set.draw(manager_.get(), true);
    EXPECT_EQ(set.vLODState, (std::vector<unsigned long>{0, 0, 0, 0}));
  }
}

}  // namespace
