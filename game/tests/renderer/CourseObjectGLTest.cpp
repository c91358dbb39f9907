// A course object on the tests' Mesa with the renderer set up whole: two blocks of the lit
// quad, a near one in front of the camera and a far one blown up to fill the view 150 units
// away. Unculled both reach the window; with the culling switch the far block stays out of
// the picture, though the camera's far plane would show it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Render.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

class CourseObjectOnMesa : public renderer_test::RendererFixture {
protected:
  void TearDown() override {
    course_.reset();
    RendererFixture::TearDown();
  }
  void loadCourse() {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuadLit();
    made->getShapeHeader(0)->BSphere = {0, 0, 0, 0.75f};
    // Block 1: the same quad on a bone 150 units behind block 0, scaled to fill the view.
    made->changeSkeletonNumber(2);
    auto* far = schema_test::make<_sSerial::_sSkeleton>();
    far->setName("far");
    far->createBone(1);
    _sSerial::_sBone* bone = far->getBone(0);
    bone->setName("far_quad");
    bone->parentIndex = -1;
    bone->blendIndex = -1;
    bone->shapeHeaderIndex = 0;
    bone->shapeHeader = made->getShapeHeader(0);
    bone->mtxLocal = _sSerial::_sMatrix34::unit;
    for (int i = 0; i < 3; ++i) bone->mtxLocal.m[i][i] = 400.0f;
    bone->mtxLocal.m[2][3] = -150.0f;
    bone->mtxDefault = bone->mtxLocal;
    made->setSkeleton(1, far);
    image_ = scenedb_test::image(made);
    made->unlink();
    db_ = scenedb_test::load(image_);
    ASSERT_NE(db_, nullptr);
    ASSERT_EQ(db_->getSkeletonNumber(), 2);
    camera_.setPerspective(1.0f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 1000.0f);
    course_ = std::make_unique<cCourseObject>(static_cast<cCourseObject::COURSE_TYPE>(0));
    ASSERT_TRUE(course_->load(db_, nullptr));
    ASSERT_EQ(course_->getBlocks().size(), 2u);
  }
  std::vector<uint8_t> frame() {
    return mainPassFrame([this] { course_->draw(); });
  }
  int sum(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4];
    return p[0] + p[1] + p[2];
  }

  scenedb_test::Bytes image_;
  _sSerial::_sSceneDatabase* db_ = nullptr;
  std::unique_ptr<cCourseObject> course_;
};

TEST_F(CourseObjectOnMesa, CullingLeavesTheFarBlockOutOfThePicture) {
  loadCourse();
  const std::vector<uint8_t> empty = [&] {
    course_->bCulling = true;
    course_->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR;  // a pass not drawn
    std::vector<uint8_t> f = frame();
    course_->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_MAIN;
    return f;
  }();
  course_->bCulling = false;
  const std::vector<uint8_t> all = frame();
  course_->bCulling = true;
  const std::vector<uint8_t> culled = frame();
  const int cx = windowWidth() / 2, cy = windowHeight() / 2;
  // The near quad in the centre either way.
  EXPECT_GT(sum(all, cx, cy), sum(empty, cx, cy) + 30);
  EXPECT_GT(sum(culled, cx, cy), sum(empty, cx, cy) + 30);
  // Near a corner only the far block shows, and only unculled.
  EXPECT_GT(sum(all, 20, 20), sum(empty, 20, 20) + 30);
  EXPECT_EQ(sum(culled, 20, 20), sum(empty, 20, 20));
}

}  // namespace
