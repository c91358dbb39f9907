// The spectator galleries without a display: prototypes per skeleton kind, the path of the
// day through the cabinet clock's offset, placements, the fallback kind, galleries without
// prototypes, and the draw's culling, 75-unit limit and turn toward the camera, read back
// from the scene manager's packets.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/scenery/PathGalleryObject.h"
#include "game/tests/scenery/PathObjectFixture.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"
#include "platform/tests/TempDir.h"

namespace {

using namespace pathscene_test;
using Gallery = cPathGalleryObject;

PATH_VERTEX spectator(float x, float z, float kind, float turn = 0.0f) {
  PATH_VERTEX v = groundVertex(x, z, kind);
  v.rx = turn;  // floats 8 and 9 only switch the oriented placement on
  v.ry = 1.0f;
  v.rz = 1.0f;
  return v;
}

void writePath(const std::string& file, const std::vector<PATH_VERTEX>& vertices) {
  const coursewriter::Bytes out = vertexPathBytes(vertices);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

class PathGalleryFixture : public PathObjectFixture {
protected:
  PathGalleryFixture() : PathObjectFixture("gallery") {}
  void SetUp() override {
    PathObjectFixture::SetUp();
    _sState* s = addState(db_, "people", "bgV");
    body_ = addHeader(db_, "body", s, addPositions(db_, boxCorners({-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f})),
                      {0, 1, 0, 0.5f}, {0, 1, 0}, {1, 2, 1});
    big_ = addHeader(db_, "big", s, addPositions(db_, boxCorners({-1, 0, -1}, {1, 2, 1})), {0, 1, 0, 1}, {0, 1, 0},
                     {2, 2, 2});
    addSkeleton(db_, "g01", {{"root", nullptr, _sMatrix34::unit}, {"a", body_, _sMatrix34::unit}});
    addSkeleton(db_, "g03", {{"a", big_, translation(0, 1, 0)}});
    // Kind 1 again from a second skeleton: its models join, its last bone gives the frame.
    _sSkeleton* again = addSkeleton(db_, "x01", {{"b", big_, _sMatrix34::unit}, {"c", big_, _sMatrix34::unit}});
    again->getBone(1)->mtxLocal = translation(0, 0.25f, 0);
  }
  void TearDown() override {
    gallery_.reset();
    PathObjectFixture::TearDown();
  }
  Gallery& make(const std::vector<std::string>& names = {}) {
    gallery_ = std::make_unique<Gallery>(cRenderer::kSCENE_MANAGER_ID_MAIN);
    testing::internal::CaptureStderr();
    gallery_->initialize(db_, names, nullptr, 2148);
    log_ = testing::internal::GetCapturedStderr();
    return *gallery_;
  }
  std::vector<const _sModel*> queued() const { return managers_->queued(0); }

  _sShapeHeader* body_ = nullptr;
  _sShapeHeader* big_ = nullptr;
  std::unique_ptr<Gallery> gallery_;
  std::string log_;
};

TEST_F(PathGalleryFixture, PrototypesPerKindWithTheLastShapedBonesFrame) {
  Gallery& g = make();
  ASSERT_EQ(g.mapPrototype.size(), 2u);
  const Gallery::GalleryObjectData& one = g.mapPrototype.at(1);
  ASSERT_EQ(one.models.models[0].size(), 3u);  // g01's bone and both of x01's
  EXPECT_TRUE(one.models.models[1].empty());
  EXPECT_EQ(one.mtxBone.m[1][3], 0.25f);
  EXPECT_EQ(g.mapPrototype.at(3).models.models[0][0].mtxOwnWorld.m[1][3], -1.0f);
  EXPECT_EQ(one.models.models[0][0].getShapeHeader()->sortGroup, 2148);
  EXPECT_TRUE(g.vInstance.empty());  // no path names
}

TEST_F(PathGalleryFixture, ThePathOfTheDayComesFromTheCabinetClock) {
  // Day of the month modulo the number of names.
  for (const auto& c : {std::pair<int, size_t>{7, 1}, {9, 0}, {31, 1}}) {
    std::tm t{};
    t.tm_year = 120;
    t.tm_mon = 0;
    t.tm_mday = c.first;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    EXPECT_EQ(Gallery::pathIndexOfDay(static_cast<uint32_t>(std::mktime(&t)), 3), c.second) << c.first;
  }
  vantortest::TempDir dir("vantor-gallery-");
  writePath(dir.file("g1.pth"), {spectator(0, 10, 1), spectator(2, 10, 3)});
  std::tm t{};
  t.tm_year = 120;
  t.tm_mday = 7;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  cSystem system;
  cSystem::_pInstance = &system;
  system.slSystemTimeOffset = static_cast<int32_t>(static_cast<int64_t>(std::mktime(&t)) -
                                                   static_cast<int64_t>(cWallClock::getSeconds()));
  Gallery& g = make({dir.file("g0.pth"), dir.file("g1.pth"), dir.file("g2.pth")});
  EXPECT_EQ(g.vInstance.size(), 2u);
  // On the 9th the first name, a missing file: no spectators.
  t.tm_mday = 9;
  system.slSystemTimeOffset = static_cast<int32_t>(static_cast<int64_t>(std::mktime(&t)) -
                                                   static_cast<int64_t>(cWallClock::getSeconds()));
  Gallery& missing = make({dir.file("g0.pth"), dir.file("g1.pth"), dir.file("g2.pth")});
  EXPECT_TRUE(missing.vInstance.empty());
  EXPECT_NE(log_.find("g0.pth"), std::string::npos);
  cSystem::_pInstance = nullptr;
}

TEST_F(PathGalleryFixture, PlacementsKindsAndFallback) {
  Gallery& g = make();
  PATH_VERTEX upright = spectator(5, 10, 3, 0.0f);  // float 8 = 0: no direction, no scale
  upright.dx = 7;
  upright.rz = 9;
  PATH_VERTEX scaled = spectator(0, 20, 1, 1.0f);
  scaled.rz = 2;     // sides and forward
  scaled.scale = 3;  // up
  g.initializePathData({upright, scaled, spectator(0, 30, 5), spectator(0, 40, -2)});
  ASSERT_EQ(g.vInstance.size(), 4u);
  const _sMatrix34& a = g.vInstance[0].mtxPlacement;
  EXPECT_EQ(a.m[0][0], 1.0f);
  EXPECT_EQ(a.m[0][3], 5.0f);
  EXPECT_EQ(g.vInstance[0].models.models[0].size(), 1u);  // kind 3
  const _sMatrix34& b = g.vInstance[1].mtxPlacement;
  EXPECT_EQ(b.m[0][0], 2.0f);
  EXPECT_EQ(b.m[1][1], 3.0f);
  EXPECT_EQ(b.m[2][2], 2.0f);
  EXPECT_EQ(g.vInstance[1].mtxInversePlacement.m[0][0], 0.5f);
  // The sphere: the largest scaled model sphere (big: radius 1 × column length 2).
  EXPECT_FLOAT_EQ(g.vInstance[1].sphere.w, 2.0f);
  // Kinds 5 and 0xFFFFFFFE have no prototype: the smallest kind (1) stands there.
  EXPECT_EQ(g.vInstance[2].models.models[0].size(), 3u);
  EXPECT_EQ(g.vInstance[3].models.models[0].size(), 3u);
  // Instances own their models over the prototype's headers.
  EXPECT_NE(&g.vInstance[2].models.models[0][0], &g.mapPrototype.at(1).models.models[0][0]);
  EXPECT_EQ(g.vInstance[2].models.models[0][0].getShapeHeader(),
            g.mapPrototype.at(1).models.models[0][0].getShapeHeader());
}

TEST_F(PathGalleryFixture, DrawsNearVisibleSpectatorsTurnedToTheCamera) {
  Gallery& g = make();
  // Camera at (0, 0, 30) looking toward −z; spectators ahead of it along the z axis. g03's
  // spheres lie at height 0, 75 and 74.9 units away.
  managers_->look(0, {0, 0, 30}, {0, 0, 0});
  g.initializePathData({spectator(0, 10, 1, 0.0f), spectator(0, 30.0f - 74.9f, 3, 0.0f),
                        spectator(0, 30.0f - 75.0f, 3, 0.0f), spectator(0, 60, 1, 0.0f)});
  g.draw({0, 0, 0});
  const std::vector<const _sModel*> q = queued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], &g.vInstance[0].models.models[0][0]);
  EXPECT_EQ(q[1], &g.vInstance[1].models.models[0][0]);
  // Straight ahead along the forward axis: angle 0, world = placement · bone frame.
  const _sMatrix34& w = g.vInstance[0].models.models[0][0].mtxOwnWorld;
  EXPECT_FLOAT_EQ(w.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(w.m[2][3], 10.0f);
  EXPECT_FLOAT_EQ(w.m[1][3], 0.25f);
  // A camera off to the side (+x) turns the spectator a quarter: column 2 swings to +x.
  managers_->begin();
  managers_->look(0, {20, 1, 10}, {0, 1, 10});
  g.draw({0, 0, 0});
  EXPECT_NEAR(w.m[0][2], 1.0f, 1e-5f);
  EXPECT_NEAR(w.m[2][0], -1.0f, 1e-5f);
  // Disabled: nothing.
  managers_->begin();
  g.bEnable = false;
  g.draw({0, 0, 0});
  EXPECT_TRUE(queued().empty());
}

TEST_F(PathGalleryFixture, WithoutShapedBonesOrWithShortNamesThereAreNoPrototypes) {
  db_->unlink();
  db_ = scenedb_test::database("bare");
  addSkeleton(db_, "g01", {{"root", nullptr, _sMatrix34::unit}});
  _sState* s = addState(db_, "people", "bgV");
  _sShapeHeader* h = addHeader(db_, "h", s, addPositions(db_, boxCorners({0, 0, 0}, {1, 1, 1})), {0, 0, 0, 1},
                               {0, 0, 0}, {1, 1, 1});
  addSkeleton(db_, "g1", {{"a", h, _sMatrix34::unit}});
  Gallery& g = make();
  EXPECT_TRUE(g.mapPrototype.empty());
  EXPECT_NE(log_.find("WARNING: gallery skeleton \"g1\""), std::string::npos);
  g.initializePathData({spectator(0, 10, 1)});
  ASSERT_EQ(g.vInstance.size(), 1u);
  EXPECT_TRUE(g.vInstance[0].models.models[0].empty());
  managers_->look(0, {0, 1, 30}, {0, 1, 0});
  g.draw({0, 0, 0});
  EXPECT_TRUE(queued().empty());
}

}  // namespace
