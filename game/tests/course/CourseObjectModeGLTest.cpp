// The course object set's draw modes and shader replacement with the renderer's drivers on the
// tests' Mesa: the materials each mode leaves attached (by name prefix, values above 3 as 0),
// switching back brings materials again, and renamed shaders reach the drivers with or without
// attaching; the data tree's scenery pieces draw through the course driver and lose their
// arrows by mode.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/course/CourseObjectEx.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/CourseDatabase.h"

namespace {

using namespace courseobjects_test;

class CourseObjectModeOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_ = scenedb_test::database("course");
    std::vector<ShapeSpec> shapes;
    for (const char* name : {"downhill_road", "hillclimb_rail", "makersign_board", "road", "road_downhill_", "shadow"}) {
      shapes.push_back({addState(db_, name, std::string(name) == "shadow" ? "roadShadow" : "bgV"),
                        boxCorners({0, 0, 0}, {1, 1, 1})});
    }
    _sShapeHeader* h = addModel(db_, "all", shapes);
    addSkeleton(db_, "object", {{"all", h, _sMatrix34::unit}});
    set_ = std::make_unique<cCourseObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
    set_->vPendingArgs.push_back({db_, 0, 0});
    set_->pShaderMap = &options_;
    for (int poll = 0; poll < 10 && !set_->createPolling(); ++poll) {
    }
    ASSERT_TRUE(set_->bCreated);
  }
  void TearDown() override {
    set_.reset();
    if (db_ != nullptr) db_->unlink();
    RendererFixture::TearDown();
  }
  std::set<std::string> attached() const {
    std::set<std::string> names;
    for (const _sState* s : set_->pSceneDatabase[0]._vpAttachedState) names.insert(s->getName());
    return names;
  }
  _sSceneDatabase* db_ = nullptr;
  std::unique_ptr<cCourseObjectEx> set_;
  tShaderOptions options_;
};

TEST_F(CourseObjectModeOnMesa, ModesLeaveTheirMaterialsAttached) {
  const std::set<std::string> all = {"downhill_road", "hillclimb_rail", "makersign_board", "road", "road_downhill_"};
  EXPECT_EQ(attached(), all);  // the road shadow never gets a driver
  struct Case {
    uint32_t mode;
    std::set<std::string> left;
  };
  const Case cases[] = {
      {1, {"road", "road_downhill_"}},
      {2, {"hillclimb_rail", "makersign_board", "road", "road_downhill_"}},  // 1 to 2 brings back signs
      {3, {"downhill_road", "makersign_board", "road", "road_downhill_"}},
      {0, all},
      {7, all},
  };
  for (const Case& c : cases) {
    set_->setDrawMode(static_cast<cCourseObjectEx::DRAW_MODE>(c.mode));
    EXPECT_EQ(attached(), c.left) << c.mode;
    for (const _sState* s : set_->pSceneDatabase[0]._vpAttachedState) EXPECT_NE(s->driverObject, nullptr) << s->getName();
  }
  EXPECT_EQ(set_->getRemoveStateNames(cCourseObjectEx::kDEMO),
            (std::vector<std::string>{"makersign_", "downhill_", "hillclimb_"}));
}

TEST_F(CourseObjectModeOnMesa, ReplacedShadersReachTheDrivers) {
  _sState* road = nullptr;
  for (_sState* s : set_->pSceneDatabase[0]._vpAttachedState) {
    if (std::string(s->getName()) == "road") road = s;
  }
  ASSERT_NE(road, nullptr);
  // A reference material attached with the other shader shows which engine shader it gets.
  _sState* reference = schema_test::make<_sState>();
  reference->shaderName.set("bgVN");
  renderer_->getShaderDriverManager()->attachShaderDriver(reference, &options_, nullptr);
  const _sShader* before = road->shader;
  ASSERT_NE(reference->shader, before);
  // A map that matches nothing changes nothing, even when attaching.
  set_->replaceShader(0, {{"noSuchShader", "bgVN"}}, true);
  EXPECT_STREQ(road->shaderName.getText(), "bgV");
  EXPECT_EQ(road->shader, before);
  // Without attaching the name changes and the driver stays, until the next mode switch.
  set_->replaceShader(0, {{"bgV", "bgVN"}}, false);
  EXPECT_STREQ(road->shaderName.getText(), "bgVN");
  EXPECT_EQ(road->shader, before);
  set_->setDrawMode(cCourseObjectEx::kALL_SHAPES);
  EXPECT_EQ(road->shader, reference->shader);
  // With attaching the new name takes effect at once.
  set_->replaceShader(0, {{"bgVN", "bgV"}}, true);
  EXPECT_STREQ(road->shaderName.getText(), "bgV");
  EXPECT_EQ(road->shader, before);
  renderer_->getShaderDriverManager()->detachShaderDriver(reference);
  reference->unlink();
}

// The data tree's two scenery pieces, written and read back as the game reads them.
class CourseSceneryPiecesOnMesa : public renderer_test::RendererFixture {
protected:
  void TearDown() override {
    for (_sSceneDatabase* db : pieces_) {
      if (db != nullptr) db->destroy();
    }
    RendererFixture::TearDown();
  }
  // The materials of the ring's objects drawn; the road's packets are counted in road_.
  std::multiset<std::string> drawn(cCourseObjectEx& set) {
    manager_->beginPacketList();
    set.draw(manager_.get(), true);
    std::multiset<std::string> names;
    road_.clear();
    for (uint32_t i = 0; i < manager_->getPacketNumber(); ++i) {
      const std::string name = manager_->getPacketList()[i]->pModel->getShapeHeader()->getShape(0)->state->getName();
      (name.rfind("road_", 0) == 0 ? road_ : names).insert(name);
    }
    return names;
  }
  std::multiset<std::string> road_;
  _sSceneDatabase* pieces_[2] = {nullptr, nullptr};
};

TEST_F(CourseSceneryPiecesOnMesa, DrawThroughTheCourseDriverAndLoseTheirArrowsByMode) {
  for (int lod = 0; lod < 2; ++lod) {
    const std::string file = temp_.file(std::string("data/TEST/") + mkscenedb::coursePieceName(lod) + ".zfo");
    ASSERT_TRUE(mkscenedb::writeCoursePieces(lod, file));
    pieces_[lod] = _sSceneDatabase::createFromFile(file.c_str(), 0, 0);
    ASSERT_NE(pieces_[lod], nullptr);
  }
  cCourseObjectEx set(cRenderer::kSCENE_MANAGER_ID_MAIN);
  set.vPendingArgs.push_back({pieces_[0], 2048, 0});
  set.vPendingArgs.push_back({pieces_[1], 2448, 1});
  set.ulMaxLOD = 1;
  for (int poll = 0; poll < 100 && !set.createPolling(); ++poll) {
  }
  ASSERT_TRUE(set.bCreated);
  // Every material but the road shadow has a course driver in both slots.
  const std::set<std::string> road = {"road_asphalt", "road_gutter", "road_line", "road_shoulder", "road_wall"};
  for (int slot = 0; slot < 2; ++slot) {
    std::set<std::string> names;
    for (const _sState* s : set.pSceneDatabase[slot]._vpAttachedState) names.insert(s->getName());
    std::set<std::string> expected = road;
    if (slot == 0) {
      expected.insert({"course_wall", "downhill_arrow", "hillclimb_arrow", "makersign_board"});
    } else {
      expected.insert({"course_wall", "makersign_board"});
    }
    EXPECT_EQ(names, expected) << slot;
  }
  set.ulWarmUpCount = set.vWarmUpModel.size();
  // From (0, 0, 2) looking down -z with a far plane of 100 the two objects of the ring ahead
  // (40 either side, 69 out) are drawn at slot 0, everything but their shadows.
  const std::multiset<std::string> all = {"course_wall",     "course_wall",     "downhill_arrow",  "downhill_arrow",
                                          "hillclimb_arrow", "hillclimb_arrow", "makersign_board", "makersign_board"};
  // The road's straight across the view (z = -30) is drawn too, the same in every mode.
  EXPECT_EQ(drawn(set), all);
  const std::multiset<std::string> roadSeen = road_;
  EXPECT_GT(roadSeen.count("road_asphalt"), 0u);
  EXPECT_GT(roadSeen.count("road_wall"), 0u);
  set.setDrawMode(cCourseObjectEx::kHILL_CLIMB);
  std::multiset<std::string> climb = all;
  climb.erase("downhill_arrow");
  EXPECT_EQ(drawn(set), climb);
  EXPECT_EQ(road_, roadSeen);
  set.setDrawMode(cCourseObjectEx::kDEMO);
  EXPECT_EQ(drawn(set), (std::multiset<std::string>{"course_wall", "course_wall"}));
  EXPECT_EQ(road_, roadSeen);
  set.setDrawMode(cCourseObjectEx::kALL_SHAPES);
  EXPECT_EQ(drawn(set), all);
  EXPECT_EQ(road_, roadSeen);
}

}  // namespace
