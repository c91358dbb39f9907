// Boxes from model vertices and the culling camera: exact and turned boxes, the earlier of
// equal volumes, the far limit, the plane selectors and off-centre projections made centred.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/course/CullingCamera.h"
#include "game/tests/course/CourseObjectsSupport.h"

namespace {

using namespace courseobjects_test;

class CullingBoxes : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    db_ = scenedb_test::database("boxes");
    state_ = addState(db_, "m", "bgV");
  }
  void TearDown() override {
    db_->unlink();
    SceneDatabaseFramework::TearDown();
  }
  _sShapeHeader* model(const std::vector<std::vector<_sVector3d>>& shapes) {
    std::vector<ShapeSpec> specs;
    for (const auto& s : shapes) specs.push_back({state_, s});
    return addModel(db_, "model", specs);
  }
  _sSceneDatabase* db_ = nullptr;
  _sState* state_ = nullptr;
};

_sMatrix34 yTurn(float a, float tx = 0, float ty = 0, float tz = 0) {
  _sMatrix34 m = translation(tx, ty, tz);
  m.m[0][0] = std::cos(a);
  m.m[0][2] = std::sin(a);
  m.m[2][0] = -std::sin(a);
  m.m[2][2] = std::cos(a);
  return m;
}

void expectNear(const _sVector3d& got, const _sVector3d& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

struct AABBCase {
  const char* name;
  std::vector<std::vector<_sVector3d>> shapes;
  _sMatrix34 matrix;
  _sVector3d center;
  _sVector3d size;
};

TEST_F(CullingBoxes, AxisAlignedBoxesOfModels) {
  const float quarter = 1.5707964f;
  const std::vector<AABBCase> cases = {
      {"a cube at the origin gives its exact box", {boxCorners({-1, -1, -1}, {1, 1, 1})}, _sMatrix34::unit, {0, 0, 0},
       {2, 2, 2}},
      {"two shapes widen one box", {boxCorners({0, 0, 0}, {1, 1, 1}), boxCorners({3, -2, 0}, {4, 0, 5})},
       _sMatrix34::unit, {2, -0.5f, 2.5f}, {4, 3, 5}},
      {"the matrix moves the box", {boxCorners({0, 0, 0}, {2, 1, 4})}, translation(10, 20, 30), {11, 20.5f, 32},
       {2, 1, 4}},
      {"a quarter turn swaps the horizontal edges", {boxCorners({0, 0, 0}, {2, 1, 4})}, yTurn(quarter),
       {2, 0.5f, -1}, {4, 1, 2}},
  };
  for (const AABBCase& c : cases) {
    const sCenterSizeBox box = createAABB(model(c.shapes), c.matrix);
    expectNear(box.vCenter, c.center, 1e-4f, c.name);
    expectNear(box.vSize, c.size, 1e-4f, c.name);
  }
}

TEST_F(CullingBoxes, BoundsReadOnlyTheListedVerticesAtTheRoundedStride) {
  // Vertices 1 to 2 of four, at a stride of 18 bytes read as 16.
  const std::vector<_sVector3d> points = {{-9, -9, -9}, {1, 2, 3}, {-1, 0, 5}, {9, 9, 9}};
  _sDisplayList* list = addPositions(db_, points, 16, 1, 2);
  list->geometry->strideSize = 18;
  _sShape* shape = schema_test::make<_sShape>();
  shape->displayList = list;
  _sVector3d maximum{-100, -100, -100}, minimum{100, 100, 100};
  recalcBoundaryMaxMin(shape, &maximum, &minimum);
  expectNear(maximum, {1, 2, 5}, 0, "maximum");
  expectNear(minimum, {-1, 0, 3}, 0, "minimum");
  const _sMatrix34 move = translation(0, 10, 0);
  recalcBoundaryMaxMin(shape, &maximum, &minimum, &move);
  expectNear(maximum, {1, 12, 5}, 0, "maximum with the matrix");
  // No display list, or one without runs: nothing changes.
  shape->displayList = nullptr;
  recalcBoundaryMaxMin(shape, &maximum, &minimum);
  list->primitiveList.setArraySize(0);
  shape->displayList = list;
  recalcBoundaryMaxMin(shape, &maximum, &minimum);
  expectNear(maximum, {1, 12, 5}, 0, "unchanged");
  expectNear(minimum, {-1, 0, 3}, 0, "unchanged");
  shape->unlink();
}

// The box's own axes, from its corners: edge 0-3 runs along x, 0-1 along y, 0-4 along z.
float turnOfBox(const cCullingCamera::sBBox& b) {
  const _sVector3d& c0 = b.vCorner[0];
  const _sVector3d& c3 = b.vCorner[3];
  return std::atan2(c0.z - c3.z, c0.x - c3.x);
}

TEST_F(CullingBoxes, TurnedBoxesTryFourTurnsAndKeepTheEarlierOfEqualVolumes) {
  // An aligned cube: the tightest candidate is the turn by 0.314 (four turns, the unturned
  // box not among them), so the box is turned back by -0.314 and larger than the cube.
  {
    const cCullingCamera::sBBox b = createBBox(model({boxCorners({-1, -1, -1}, {1, 1, 1})}), _sMatrix34::unit);
    EXPECT_NEAR(turnOfBox(b), 0.314f, 1e-4f);
    const float edge = 2.0f * (std::cos(0.314f) + std::sin(0.314f));
    EXPECT_NEAR(std::hypot(b.vCorner[0].x - b.vCorner[3].x, b.vCorner[0].z - b.vCorner[3].z), edge, 1e-4f);
    EXPECT_NEAR(b.vCorner[0].y - b.vCorner[1].y, 2.0f, 1e-5f);
  }
  // A flat model has volume 0 at every turn: the first candidate stays.
  {
    const cCullingCamera::sBBox b = createBBox(model({boxCorners({-1, 0, -1}, {1, 0, 1})}), _sMatrix34::unit);
    EXPECT_NEAR(turnOfBox(b), 0.314f, 1e-4f);
  }
  // A long thin bar along the direction 0.942 fits best at the third turn; the matrix then
  // moves all eight corners.
  {
    const float a = 0.942f;
    std::vector<_sVector3d> bar;
    for (float t : {-5.0f, 5.0f}) {
      for (float w : {-0.1f, 0.1f}) {
        for (float y : {0.0f, 1.0f}) bar.push_back({t * std::cos(a) - w * std::sin(a), y, t * std::sin(a) + w * std::cos(a)});
      }
    }
    const cCullingCamera::sBBox b = createBBox(model({bar}), translation(0, 7, 0));
    EXPECT_NEAR(turnOfBox(b), 0.942f, 1e-4f);
    EXPECT_NEAR(b.vCorner[0].y - b.vCorner[1].y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.vCorner[0].y, 8.0f, 1e-5f);
  }
}

TEST(CullingBBox, CornersFollowTheFactorTable) {
  const cCullingCamera::sBBox b({1, 2, 3}, {2, 4, 6});
  const _sVector3d want[8] = {{2, 4, 6}, {2, 0, 6}, {0, 0, 6}, {0, 4, 6}, {2, 4, 0}, {2, 0, 0}, {0, 0, 0}, {0, 4, 0}};
  for (int i = 0; i < 8; ++i) expectNear(b.vCorner[i], want[i], 0, "corner " + std::to_string(i));
}

_sCamera lookingDown(float far) {
  _sCamera c;
  c.vPosition = {0, 0, 0};
  c.vInterest = {0, 0, -1};
  c.vUp = {0, 1, 0};
  c.setLookAt();
  c.setPerspective(1.0f, 1.5f, 0.5f, far);
  c.updateViewFrustum();
  return c;
}

struct CameraCase {
  const char* name;
  std::function<_sCamera()> camera;
  float limit;
  std::function<void(const cCullingCamera&)> check;
};

TEST(CullingCameraSet, FarLimitSelectorsAndCentredProjection) {
  const std::vector<CameraCase> cases = {
      {"a larger limit leaves the far distance", [] { return lookingDown(100); }, 1000,
       [](const cCullingCamera& c) {
         EXPECT_FLOAT_EQ(c.fFar, 100);
         EXPECT_NEAR(c.vFrustumPlane[1].w, 100, 1e-3f);
       }},
      {"a smaller limit moves the far plane in", [] { return lookingDown(100); }, 40,
       [](const cCullingCamera& c) {
         EXPECT_FLOAT_EQ(c.fFar, 40);
         EXPECT_NEAR(c.vFrustumPlane[1].w, 40, 1e-3f);
         EXPECT_FALSE(c.isVisible(_sVector3d{0, 0, -60}, _sVector3d{2, 2, 2}));
         EXPECT_TRUE(c.isVisible(_sVector3d{0, 0, -39.5f}, _sVector3d{2, 2, 2}));
       }},
      {"a zero normal component selects -0.5", [] { return lookingDown(100); }, 1.7014117e38f,
       [](const cCullingCamera& c) {
         // The near plane's normal is (0, 0, -1), the far plane's (0, 0, 1).
         expectNear(c.vSelector[0], {-0.5f, -0.5f, -0.5f}, 0, "near");
         expectNear(c.vSelector[1], {-0.5f, -0.5f, 0.5f}, 0, "far");
         // The left plane's normal points to +x and -z.
         expectNear(c.vSelector[2], {0.5f, -0.5f, -0.5f}, 0, "left");
         expectNear(c.vSelector[4], {-0.5f, 0.5f, -0.5f}, 0, "bottom");
       }},
      {"an off-centre camera becomes centred with its vertical field of view",
       [] {
         _sCamera c = lookingDown(100);
         c.setPerspectiveOffsetCenter(0.8f, 1.25f, 0.5f, 100.0f, 0.4f, -0.3f);
         c.updateViewFrustum();
         return c;
       },
       1000,
       [](const cCullingCamera& c) {
         EXPECT_NEAR(c.fFovY, 0.8f, 1e-5f);
         EXPECT_NEAR(c.fAspect, 1.25f, 1e-5f);
         EXPECT_EQ(c.fOffsetX, 0.0f);
         EXPECT_EQ(c.fOffsetY, 0.0f);
         EXPECT_EQ(c.mtxProjection.m[0][2], 0.0f);
         EXPECT_EQ(c.mtxProjection.m[1][2], 0.0f);
         // Left and right planes mirror each other again.
         EXPECT_NEAR(c.vFrustumPlane[2].x, -c.vFrustumPlane[3].x, 1e-6f);
       }},
  };
  for (const CameraCase& k : cases) {
    SCOPED_TRACE(k.name);
    cCullingCamera culling;
    cCullingCamera::sParam param;
    param.fFar = k.limit;
    culling.set(k.camera(), param);
    k.check(culling);
  }
}

TEST(CullingCameraSet, BoxTestUsesTheFarthestCornerPerPlane) {
  cCullingCamera c;
  c.set(lookingDown(100), cCullingCamera::sParam{});
  struct Box {
    _sVector3d center, size;
    bool visible;
  };
  const Box boxes[] = {
      {{0, 0, -10}, {1, 1, 1}, true},     // ahead
      {{0, 0, 10}, {1, 1, 1}, false},     // behind
      {{0, 0, 0.5f}, {2.4f, 2, 2.4f}, true},  // reaches over the near plane
      {{40, 0, -10}, {1, 1, 1}, false},   // far to the right
      {{40, 0, -10}, {70, 1, 1}, true},   // wide enough to reach in
      {{0, 0, -101}, {1, 1, 1}, false},   // beyond the far plane
  };
  for (const Box& b : boxes) EXPECT_EQ(c.isVisible(b.center, b.size), b.visible) << b.center.x << "," << b.center.z;
}

}  // namespace
