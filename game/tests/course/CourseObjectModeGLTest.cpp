// The course object set's draw modes and shader replacement with the renderer's drivers on the
// tests' Mesa: the materials each mode leaves attached (by name prefix, values above 3 as 0),
// switching back brings materials again, and renamed shaders reach the drivers with or without
// attaching.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/course/CourseObjectEx.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/tests/renderer/RendererFixture.h"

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

}  // namespace
