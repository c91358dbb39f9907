// The path wall without a display: side points sorted to the sides by the cross product (0
// going to side 0) and closed on their first point, runs joined or broken by distance and by
// the centre path near their line, the strip's vertex layout, and the refusal of a resource
// of more positions than 16-bit indices reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "game/course/PathWall.h"
#include "kormelin/System.h"

namespace {

using _sSerial::_sVector3d;

// The centre path along x, a point every 10 units from 0 to 1000.
std::vector<_sVector3d> centreLine() {
  std::vector<_sVector3d> c;
  for (int i = 0; i <= 100; ++i) c.push_back({10.0f * float(i), 0, 0});
  return c;
}

struct Entry {
  uint32_t index;
  _sVector3d point;
};

std::vector<Entry> entries(const cPathWall::tSide& s) {
  std::vector<Entry> out;
  for (const auto& e : s) out.push_back({e.ulIndex, *e.pPoint});
  return out;
}

TEST(PathWall, SidesByCrossProductClosedOnTheirFirstPoint) {
  const std::vector<_sVector3d> side = {{55, 0, -5}, {15, 0, 5}, {15, 0, -5}, {15, 0, 0}, {5, 0, -5}};
  cPathWall::tSide sides[2];
  cPathWall::sortToSides(side, centreLine(), sides);
  const std::vector<Entry> s0 = entries(sides[0]);
  // Index order, same indices in insertion order; on the line (cross 0) goes to side 0; the
  // closing entry takes the largest index and the first entry's point.
  ASSERT_EQ(s0.size(), 5u);
  const uint32_t indices0[] = {0, 1, 1, 5, 5};
  const float x0[] = {5, 15, 15, 55, 5};
  const float z0[] = {-5, -5, 0, -5, -5};
  for (size_t i = 0; i < s0.size(); ++i) {
    EXPECT_EQ(s0[i].index, indices0[i]) << i;
    EXPECT_EQ(s0[i].point.x, x0[i]) << i;
    EXPECT_EQ(s0[i].point.z, z0[i]) << i;
  }
  const std::vector<Entry> s1 = entries(sides[1]);
  ASSERT_EQ(s1.size(), 2u);
  EXPECT_EQ(s1[0].point.z, 5.0f);
  EXPECT_EQ(s1[1].index, 1u);
  EXPECT_EQ(s1[1].point.z, 5.0f);
  // No side points: both sides empty, no closing entries.
  cPathWall::sortToSides({}, centreLine(), sides);
  EXPECT_TRUE(sides[0].empty() && sides[1].empty());
}

struct RunCase {
  const char* name;
  std::vector<_sVector3d> side;
  size_t vertices;
};

TEST(PathWall, RunsJoinOrBreakByDistanceAndTheCentreNearTheirLine) {
  const std::vector<RunCase> cases = {
      {"19 apart: joined (with the closing point, 3 points)", {{100, 0, -20}, {119, 0, -20}}, 8},
      {"201 apart: never joined", {{100, 0, -20}, {301, 0, -20}}, 0},
      {"50 apart, clear of the centre: joined", {{100, 0, -20}, {150, 0, -20}}, 8},
      {"50 apart, the line within sqrt 10 of a centre point: broken", {{100, 0, -2}, {150, 0, -2}}, 0},
      {"a lone point far from the others makes nothing", {{100, 0, -20}, {110, 0, -20}, {500, 0, -20}}, 6},
      {"three points on a run without closing: 8 vertices", {{100, 0, -20}, {250, 0, -20}, {400, 0, -20}}, 8},
  };
  for (const RunCase& c : cases) {
    EXPECT_EQ(cPathWall::buildVertices(c.side, centreLine()).size(), c.vertices) << c.name;
  }
  EXPECT_TRUE(cPathWall::buildVertices({{100, 0, -20}}, {}).empty());
}

TEST(PathWall, StripLayoutDoublesTheEnds) {
  // Three points 150 apart on side 0: the closing point is 300 away and breaks off.
  const std::vector<_sVector3d> side = {{100, 5, -20}, {250, 6, -20}, {400, 7, -20}};
  const std::vector<_sSerial::_sVertexP> v = cPathWall::buildVertices(side, centreLine());
  ASSERT_EQ(v.size(), 8u);
  // B0, B0, T0, B1, T1, B2, T2, T2.
  const float xs[] = {100, 100, 100, 250, 250, 400, 400, 400};
  const float ys[] = {-25, -25, 85, -24, 86, -23, 87, 87};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(v[i].position.x, xs[i]) << i;
    EXPECT_EQ(v[i].position.y, ys[i]) << i;
    EXPECT_EQ(v[i].position.z, -20.0f) << i;
  }
}

TEST(UserResource, MorePositionsThanIndicesReachAreRefusedWhole) {
  kormelin::System::initializeSystem(0, nullptr);
  cUserResource r;
  r.initialize(std::vector<_sSerial::_sVertexP>(65536), nullptr);
  EXPECT_EQ(r.pGeometry, nullptr);
  EXPECT_EQ(r.pDisplayList, nullptr);
  EXPECT_EQ(r.pShapeHeader, nullptr);
}

}  // namespace
