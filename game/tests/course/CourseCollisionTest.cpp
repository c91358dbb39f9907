// The course collision: loading the road and both side paths, the road direction code and
// its reset by a load, the two queries, the side mark of a wall hit from the side paths' U
// values (the right side on a tie), files that cannot be read, and the current road never
// left on a destroyed object's buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/tests/course/RoadMeshes.h"
#include "game/util/PathUtil.h"
#include "platform/tests/TempDir.h"

namespace {

using _sSerial::_sVector3d;

class CourseCollision : public ::testing::Test {
protected:
  void TearDown() override { cClearCurrentRoad(); }

  std::string write(const std::string& name, const coursewriter::Bytes& bytes) {
    return dir_.write(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  // A side path along z at x, height 1, with U u on the points up to last and 0 beyond.
  std::string side(const std::string& name, float x, float u, int last = 20) {
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i <= 20; ++i) points.push_back({x, 1.0f, 2.0f * static_cast<float>(i), i <= last ? u : 0.0f});
    return write(name, coursewriter::pointPath(points));
  }
  std::string road() { return write("road.bin", coursewriter::roadFile(roadmeshes::coded())); }

  vantortest::TempDir dir_{"vantor-collision-"};
};

// A move from the road into the wall strip (x 0 to 4) crossing x = 4 at z = 20.33.
bool hitWall(const cCourseCollision& c, cCrsColliResult& r) {
  return c.checkWall(r, {3.0f, 1.0f, 21.0f}, {6.0f, 1.0f, 19.0f});
}

TEST_F(CourseCollision, ChecksTheRoadAndTheWalls) {
  cCourseCollision c;
  ASSERT_TRUE(c.load(road().c_str(), "", ""));
  c.setRoadDirection(2);
  EXPECT_FALSE(c.hasSidePaths());
  EXPECT_EQ(c.getPath(0), nullptr);
  cCrsColliResult r;
  ASSERT_TRUE(c.check(r, {6.0f, 2.5f, 10.0f}));
  EXPECT_TRUE(r.bHit);
  EXPECT_NEAR(r.fHeight, 2.5f, 1e-5f);
  EXPECT_EQ(r.v3PrevPosition.x, 6.0f) << "check copies the position into both";
  EXPECT_FALSE(c.check(r, {60.0f, 2.5f, 10.0f}));
  EXPECT_FALSE(r.bHit);

  r.fSidePathIndex = 3.5f;
  ASSERT_TRUE(hitWall(c, r));
  EXPECT_TRUE(r.bHit);
  EXPECT_NE(r.ulAttribute & 0x8000u, 0u);
  EXPECT_FALSE(r.bSideMark);
  EXPECT_EQ(r.fSidePathIndex, 3.5f) << "no side paths: the hint stays";
  EXPECT_FALSE(c.checkWall(r, {6.0f, 1.0f, 20.0f}, {6.0f, 1.0f, 20.0f})) << "no move";
  EXPECT_FALSE(r.bHit);
}

struct SideCase {
  const char* what;
  float leftX, leftU, rightX, rightU;
  bool mark;
  int lastMarked = 20;  // on both paths, the last point whose U is the case's
};

TEST_F(CourseCollision, AWallHitTakesTheNearerSidePathsMark) {
  const std::string file = road();
  const SideCase cases[] = {
      {"the left path nearer, marked", 3.5f, 1.0f, 9.0f, 0.0f, true},
      {"the left path nearer, not marked", 3.5f, 0.0f, 9.0f, 1.0f, false},
      {"the right path nearer, marked", 0.0f, 0.0f, 4.5f, 1.0f, true},
      {"U of 1.5 truncates to 1", 3.5f, 1.5f, 9.0f, 0.0f, true},
      {"U of 0.9 truncates to 0", 3.5f, 0.9f, 9.0f, 1.0f, false},
      {"about as near", 2.0f, 0.0f, 6.0f, 1.0f, true},
      {"a tie: the right path", 2.0f, 0.0f, 2.0f, 1.0f, true},
      {"a tie: the right path, not marked", 2.0f, 1.0f, 2.0f, 0.0f, false},
      // The crossing lies between points 10 and 11: both must be marked.
      {"point 10 marked, point 11 not", 3.5f, 1.0f, 9.0f, 0.0f, false, 10},
      {"points 10 and 11 marked", 3.5f, 1.0f, 9.0f, 0.0f, true, 11},
  };
  for (const SideCase& s : cases) {
    const std::string left = side("left.path", s.leftX, s.leftU, s.lastMarked);
    const std::string right = side("right.path", s.rightX, s.rightU, s.lastMarked);
    cCourseCollision c;
    ASSERT_TRUE(c.load(file.c_str(), left.c_str(), right.c_str())) << s.what;
    ASSERT_TRUE(c.hasSidePaths()) << s.what;
    c.setRoadDirection(2);
    cCrsColliResult r;
    ASSERT_TRUE(hitWall(c, r)) << s.what;
    EXPECT_EQ(r.bSideMark, s.mark) << s.what;
    // The crossing lies at z = 20.33: index 10.17 on either path.
    EXPECT_NEAR(r.fSidePathIndex, 20.333f / 2.0f, 1e-2f) << s.what;
    // The road query beside it leaves the mark alone.
    ASSERT_TRUE(c.check(r, {6.0f, 1.0f, 10.0f}));
    EXPECT_EQ(r.bSideMark, s.mark) << s.what;
  }
}

TEST_F(CourseCollision, ASidePathThatCannotBeReadDropsBoth) {
  cCourseCollision c;
  ASSERT_TRUE(c.load(road().c_str(), side("left.path", 3.5f, 1.0f).c_str(), dir_.file("none.path").c_str()));
  c.setRoadDirection(2);
  EXPECT_FALSE(c.hasSidePaths());
  EXPECT_EQ(c.getPath(0), nullptr);
  EXPECT_EQ(c.getPath(1), nullptr);
  cCrsColliResult r;
  ASSERT_TRUE(hitWall(c, r));
  EXPECT_FALSE(r.bSideMark);
}

TEST_F(CourseCollision, TheDirectionCodeFollowsTheLoad) {
  cCourseCollision c;
  ASSERT_TRUE(c.load(road().c_str(), "", ""));
  for (auto [direction, code] : {std::pair{0L, 0x40u}, std::pair{1L, 0x50u}, std::pair{2L, 0x8000u}, std::pair{-1L, 0x8000u}}) {
    c.setRoadDirection(direction);
    EXPECT_EQ(_wallChkData, code) << direction;
  }
  c.setRoadDirection(0);
  ASSERT_TRUE(c.load(road().c_str(), "", ""));
  EXPECT_EQ(_wallChkData, 0u) << "a load resets the code";
  // Forward, the strip of code 0x41 blocks; with code 2 it does not.
  c.setRoadDirection(0);
  cCrsColliResult r;
  ASSERT_TRUE(c.checkWall(r, {13.0f, 1.0f, 21.0f}, {10.0f, 1.0f, 19.0f}));
  EXPECT_EQ(r.ulAttribute, 0x8041u);
  c.setRoadDirection(2);
  cInitResult(r);
  ASSERT_TRUE(c.checkWall(r, {13.0f, 1.0f, 21.0f}, {10.0f, 1.0f, 19.0f}));
  EXPECT_EQ(r.ulAttribute, 0x41u);
  // Between a load and the direction the code is 0: every triangle without a direction code
  // blocks, here the edge of the road strips at z = 20.
  ASSERT_TRUE(c.load(road().c_str(), "", ""));
  cInitResult(r);
  ASSERT_TRUE(hitWall(c, r));
  EXPECT_NEAR(r.v3Point.z, 20.0f, 1e-4f);
  EXPECT_NEAR(r.v3Point.x, 4.5f, 1e-4f);
}

TEST_F(CourseCollision, AFileThatCannotBeReadGivesAnEmptyRoadAndAnError) {
  cCourseCollision c;
  const std::string missing = dir_.file("missing.bin");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(c.load(missing.c_str(), "", ""));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR"), std::string::npos);
  EXPECT_NE(err.find(missing), std::string::npos) << "the message names the file";
  cCrsColliResult r;
  EXPECT_FALSE(c.check(r, {6.0f, 1.0f, 10.0f}));
  EXPECT_EQ(r.ulAttribute, kROAD_NO_AREA);
  EXPECT_FALSE(c.attach());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(c.load(write("bad.bin", coursewriter::Bytes(80, 7)).c_str(), "", ""));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
}

TEST_F(CourseCollision, DestroyingTheCurrentRoadsOwnerEmptiesTheRoadAndAttachRestoresIt) {
  auto first = std::make_unique<cCourseCollision>();
  ASSERT_TRUE(first->load(road().c_str(), "", ""));
  {
    cCourseCollision second;
    const std::string other = write("square.bin", coursewriter::roadFile(roadmeshes::flatSquare()));
    ASSERT_TRUE(second.load(other.c_str(), "", ""));
    cCrsColliResult r;
    EXPECT_FALSE(first->check(r, {15.0f, 1.0f, 30.0f})) << "the second road is current for everybody";
    ASSERT_TRUE(first->attach());
    EXPECT_TRUE(first->check(r, {15.0f, 1.0f, 30.0f}));
  }
  cCrsColliResult r;
  EXPECT_TRUE(first->check(r, {15.0f, 1.0f, 30.0f})) << "another object's end leaves this road current";
  first.reset();
  EXPECT_EQ(cGetCurrentRoad()->count(_cRoadCollision::kTABLE_TRIANGLE), 0u);
  cInitResult(r);
  EXPECT_EQ(cGetRoadOnly(r), 0) << "no read of the freed buffer";
  EXPECT_EQ(r.ulAttribute, kROAD_NO_AREA);
}

}  // namespace
