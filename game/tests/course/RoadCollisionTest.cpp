// The road collision on hand-built meshes: heights, normals and attributes of points as a
// table, edges, vertices, the cubic patch's bend, the bridge with and without the area cache,
// the failures and what they reset, the 100-triangle walk limit, the wall walk into wall and
// direction-coded triangles, and the checks a file passes before it becomes the current road.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/course/RoadCollision.h"
#include "game/course/RoadSurface.h"
#include "game/tests/course/RoadMeshes.h"
#include "game/util/LittleEndian.h"

namespace {

using namespace roadmeshes;

// Tests share RoadFixture's helpers: use() writes a mesh or takes file bytes, hands them to the
// module and tells whether they became the current road, and at() makes a query at a point with no
// cached area or triangle. The current road and _wallChkData are global to the module, so each
// test sets up the road state it needs before it asks.
class RoadCollision : public RoadFixture {};

// One query point and what it must give. height is the query's y minus the road's y below it, so
// it is negative for a point under the road.
struct PointCase {
  const char* what;
  float x, y, z;
  int ok;
  float height;
  uint32_t attribute;
  float nx, ny, nz;
};

TEST_F(RoadCollision, PointsOnTheSlopeGiveHeightNormalAndAttribute) {
  ASSERT_TRUE(use(slope()));
  // The slope rises 0.5 per unit of x, so its normal is (-0.5, 1, 0) divided by its length, the
  // square root of 1.25.
  const float n = 1.0f / std::sqrt(1.25f);
  const PointCase cases[] = {
      {"inside the first column", 2.0f, 3.0f, 1.0f, 1, 2.0f, 0x10, -0.5f * n, n, 0.0f},
      {"inside the third column", 12.0f, 6.0f, 7.0f, 1, 0.0f, 0x12, -0.5f * n, n, 0.0f},
      {"below the road", 17.0f, 0.0f, 19.0f, 1, -8.5f, 0x13, -0.5f * n, n, 0.0f},
      {"on the diagonal inside a square", 2.5f, 1.25f, 12.5f, 1, 0.0f, 0x10, -0.5f * n, n, 0.0f},
      {"on the far corner", 20.0f, 10.0f, 20.0f, 1, 0.0f, 0x13, -0.5f * n, n, 0.0f},
      {"beyond the mesh", 25.0f, 0.0f, 5.0f, 0, 0.0f, kROAD_WALK_FAILED, 0.0f, 1.0f, 0.0f},
      {"outside every area", -200.0f, 0.0f, 5.0f, 0, 0.0f, kROAD_NO_AREA, 0.0f, 1.0f, 0.0f},
      {"below every area's plane", 2.0f, -20.0f, 2.0f, 0, 0.0f, kROAD_NO_AREA, 0.0f, 1.0f, 0.0f},
  };
  for (const PointCase& c : cases) {
    _cResult r = at(c.x, c.y, c.z);
    EXPECT_EQ(cGetRoadOnly(r), c.ok) << c.what;
    // For x = 17 and y = 0 the road lies at 8.5, which gives -8.5.
    EXPECT_NEAR(r.fHeight, c.height, 1e-4f) << c.what;
    EXPECT_EQ(r.ulAttribute, c.attribute) << c.what;
    EXPECT_NEAR(r.v3Normal.x, c.nx, 1e-5f) << c.what;
    EXPECT_NEAR(r.v3Normal.y, c.ny, 1e-5f) << c.what;
    EXPECT_NEAR(r.v3Normal.z, c.nz, 1e-5f) << c.what;
    // v3Point is the point on the road straight above or below the query: x and z come back
    // unchanged to the bit, and only y is computed.
    if (c.ok == 1) {
      EXPECT_NEAR(r.v3Point.y, 0.5f * c.x, 1e-4f) << c.what;
      EXPECT_EQ(r.v3Point.x, c.x) << c.what;
      EXPECT_EQ(r.v3Point.z, c.z) << c.what;
    } else {
      // A failed query must leave no cache behind, or the next one would start its walk from a
      // triangle that does not hold the point.
      EXPECT_EQ(r.slArea, -1) << c.what;
      EXPECT_EQ(r.slTriangle, -1) << c.what;
    }
  }
}

TEST_F(RoadCollision, TheCacheCarriesTheTriangleToTheNextQuery) {
  ASSERT_TRUE(use(slope()));
  _cResult r = at(2.0f, 5.0f, 1.0f);
  ASSERT_EQ(cGetRoadOnly(r), 1);
  EXPECT_EQ(r.slArea, 0);
  EXPECT_EQ(r.slTriangle, 0);
  r.v3Position = {18.0f, 20.0f, 18.0f};
  ASSERT_EQ(cGetRoadOnly(r), 1);
  // Two triangles make a square of 5 by 5 units and four squares make a row, so x = z = 18 lies in
  // row 3, column 3: square 15, triangle 30 or 31. Either is accepted.
  EXPECT_EQ(r.slTriangle / 2, 3 * 4 + 3) << "the walk ends in the last square";
  EXPECT_NEAR(r.fHeight, 11.0f, 1e-4f);
  // A failure resets both caches.
  r.v3Position = {30.0f, 0.0f, 30.0f};
  // The point is off the 20 by 20 mesh, so the walk that starts from the cached triangle runs out
  // of neighbours.
  EXPECT_EQ(cGetRoadOnly(r), 0);
  EXPECT_EQ(r.slArea, -1);
  EXPECT_EQ(r.slTriangle, -1);
}

// The patch bends along an edge by the angle between the edge and the corner's normal: the
// normal correction uses the unit vector along the edge.
TEST_F(RoadCollision, ThePatchBendsByTheUnitEdgeAndMeetsEachVertex) {
  // A single triangle with a different normal at each corner. V0 keeps the upright default, V1
  // leans back along the edge to V0, and V2 is raised by 2, so each corner can be told from the
  // others by height and normal.
  RoadMesh m;
  const float s = 1.0f / std::sqrt(2.0f);
  vertex(m, 0.0f, 0.0f, 0.0f);
  vertex(m, 10.0f, 0.0f, 0.0f, -s, s, 0.0f);
  vertex(m, 0.0f, 2.0f, 10.0f, 0.0f, 0.8f, -0.6f);
  coursewriter::addTriangle(m, 0, 1, 2, 7);
  wideArea(m, -5.0f, 0);
  ASSERT_TRUE(use(m));

  // Half-way along the edge from V0 to V1: 0.375 (b210.y + b120.y) with b210.y = 0 and
  // b120.y = -(u . n1) n1.y / 3 = -1/6.
  _cResult r = at(5.0f, 1.0f, 0.0f);
  ASSERT_EQ(cGetRoadOnly(r), 1);
  // 0.375 is the cubic weight 3 * 0.5 * 0.5 * 0.5 of each inner control point, so y = 0.375 * (0 -
  // 1/6) = -0.0625. With the whole edge of length 10 in place of the unit vector the dip would be
  // ten times as deep.
  EXPECT_NEAR(r.v3Point.y, -0.0625f, 1e-5f);
  EXPECT_NEAR(r.fHeight, 1.0625f, 1e-5f);
  EXPECT_NEAR(r.v3Normal.x, -0.5f * s, 1e-5f) << "the corners' normals blended, not rescaled";
  // The blended normal is about 0.92 long here, so a caller that needs a unit normal has to
  // normalize it.
  EXPECT_NEAR(r.v3Normal.y, 0.5f + 0.5f * s, 1e-5f);

  struct Corner {
    float x, y, z, nx, ny, nz;
  };
  // The corners lie on the triangle's border and there is no neighbour to walk to, so a point
  // exactly on an edge has to count as inside.
  for (const Corner& c : {Corner{0, 0, 0, 0, 1, 0}, Corner{10, 0, 0, -s, s, 0}, Corner{0, 2, 10, 0, 0.8f, -0.6f}}) {
    _cResult v = at(c.x, 7.0f, c.z);
    ASSERT_EQ(cGetRoadOnly(v), 1) << c.x << "," << c.z;
    // Queried from y = 7, the heights are 7, 7 and 5, since V2 lies at y = 2.
    EXPECT_NEAR(v.fHeight, 7.0f - c.y, 1e-5f) << "the patch passes through the vertex";
    EXPECT_NEAR(v.v3Normal.x, c.nx, 1e-5f);
    EXPECT_NEAR(v.v3Normal.y, c.ny, 1e-5f);
    EXPECT_NEAR(v.v3Normal.z, c.nz, 1e-5f);
    EXPECT_EQ(v.ulAttribute, 7u);
  }
}

// Two areas overlap seen from above: the road at y = 0 is area 0 with attribute 1, the deck at y =
// 5 is area 1 with attribute 2. Both first queries give height 1, so only the area and the
// attribute tell which surface answered.
TEST_F(RoadCollision, TheBridgeGivesTheDeckNearestBelowWithoutCacheAndTheCachedAreaWithIt) {
  ASSERT_TRUE(use(bridge()));
  _cResult above = at(5.0f, 6.0f, 3.0f);
  ASSERT_EQ(cGetRoadOnly(above), 1);
  EXPECT_EQ(above.slArea, 1);
  EXPECT_NEAR(above.fHeight, 1.0f, 1e-5f);
  EXPECT_EQ(above.ulAttribute, 2u);

  _cResult below = at(5.0f, 1.0f, 3.0f);
  ASSERT_EQ(cGetRoadOnly(below), 1);
  EXPECT_EQ(below.slArea, 0);
  EXPECT_NEAR(below.fHeight, 1.0f, 1e-5f);
  EXPECT_EQ(below.ulAttribute, 1u);

  // The car under the bridge climbs above the deck's plane: its cached area still holds it.
  below.v3Position.y = 6.0f;
  // The query keeps the caches of the call before. Searched afresh, the same point would land on
  // the deck with height 1; through the cache it stays on the lower road with height 6, so a car
  // does not jump between levels.
  ASSERT_EQ(cGetRoadOnly(below), 1);
  EXPECT_EQ(below.slArea, 0);
  EXPECT_NEAR(below.fHeight, 6.0f, 1e-5f);
  EXPECT_EQ(cSearchArea(1, {5.0f, 6.0f, 3.0f}), 1) << "the cached area first";
  // -1 stands for no cached area, which makes the search compare the planes of the areas that hold
  // the point.
  EXPECT_EQ(cSearchArea(-1, {5.0f, 6.0f, 3.0f}), 1) << "the nearest plane below";
  EXPECT_EQ(cSearchArea(1, {5.0f, 1.0f, 3.0f}), 0) << "a neighbour when the cached area lost it";
}

TEST_F(RoadCollision, OfTwoAreasEquallyNearTheFirstWins) {
  RoadMesh m = flatSquare();
  wideArea(m, -5.0f, 1);  // the same plane and corners as area 0, another start triangle
  ASSERT_TRUE(use(m));
  EXPECT_EQ(cSearchArea(-1, {5.0f, 1.0f, 5.0f}), 0) << "a later area replaces only a strictly nearer one";
  EXPECT_EQ(cSearchArea(1, {5.0f, 1.0f, 5.0f}), 1) << "the cached area first";
  _cResult r = at(5.0f, 1.0f, 5.0f);
  ASSERT_EQ(cGetRoadOnly(r), 1);
  EXPECT_EQ(r.slArea, 0);
}

// The strip has about two triangles per unit of x, so the distance in triangles is about twice the
// distance in x. The limit ends a walk that would otherwise go on too long, and the failure must
// not spoil later queries.
TEST_F(RoadCollision, AWalkOfMoreThanOneHundredTrianglesFailsAndTheNextStartsAgain) {
  ASSERT_TRUE(use(longStrip()));
  EXPECT_GE(cSearchTriangle(0, 45.3f, 0.0f, 0.7f), 0) << "about 90 triangles away";
  // The point is on the mesh; only the number of steps makes this fail.
  EXPECT_EQ(cSearchTriangle(0, 75.0f, 0.0f, 0.7f), -1) << "about 150 triangles away";
  _cResult r = at(75.0f, 1.0f, 0.7f);
  EXPECT_EQ(cGetRoadOnly(r), 0);
  EXPECT_EQ(r.ulAttribute, kROAD_WALK_FAILED);
  EXPECT_EQ(r.slTriangle, -1);
  // The failed query left slTriangle at -1, so this one begins at the area's start triangle and
  // not where the walk gave up.
  r.v3Position = {3.0f, 1.0f, 0.5f};
  ASSERT_EQ(cGetRoadOnly(r), 1) << "from the area's start triangle again";
  EXPECT_NEAR(r.fHeight, 1.0f, 1e-5f);
  // Walking on from a cached triangle near the far end reaches it.
  r.v3Position = {40.0f, 1.0f, 0.5f};
  ASSERT_EQ(cGetRoadOnly(r), 1);
  // x = 75 is reached in two legs, each under the limit: about 74 triangles from 3 to 40 and about
  // 70 from 40 to 75. In one walk from the start it fails, as shown above.
  r.v3Position = {75.0f, 1.0f, 0.5f};
  EXPECT_EQ(cGetRoadOnly(r), 1);
}

// The area holds the point but gives no triangle to begin from. This has its own failure code, so
// a caller can tell it from a missing area and from a walk that failed.
TEST_F(RoadCollision, AnAreaWithoutStartTriangleFails) {
  RoadMesh m = flatSquare();
  m.areas[0].start = -1;
  ASSERT_TRUE(use(m));
  _cResult r = at(5.0f, 1.0f, 5.0f);
  EXPECT_EQ(cGetRoadOnly(r), 0);
  EXPECT_EQ(r.ulAttribute, kROAD_NO_START_TRIANGLE);
}

TEST_F(RoadCollision, AZeroLengthMoveFailsAndKeepsTheAttribute) {
  ASSERT_TRUE(use(coded()));
  _cResult r = at(6.0f, 1.0f, 20.0f);
  // A marker unlike the failure codes, to show that cGetRoadCollision leaves the attribute alone
  // here, while a failing cGetRoadOnly writes its reason there.
  r.ulAttribute = 0x1234;
  EXPECT_EQ(cGetRoadCollision(r), 0);
  EXPECT_EQ(r.ulAttribute, 0x1234u);
  EXPECT_EQ(r.slArea, -1);
  EXPECT_EQ(r.slTriangle, -1);
  // The rest of the result is still reset: no caches, height 0 and an upright normal.
  EXPECT_EQ(r.fHeight, 0.0f);
  EXPECT_EQ(r.v3Normal.y, 1.0f);
}

// One move along x and the direction code in force during it. lineX has meaning only when wall is
// true.
struct MoveCase {
  const char* what;
  uint32_t code;  // _wallChkData
  float fromX, toX;
  bool wall;
  uint32_t attribute;
  float lineX;  // where a wall stops the move
};

// Seen along x, the mesh has wall below 4, plain road from 4 to 12, code 0x41 from 12 to 16 and
// code 0x51 beyond. A direction code of 0x40 turns 0x41 into a wall and 0x50 turns 0x51 into one;
// the low digit plays no part in that match.
TEST_F(RoadCollision, MovesStopAtWallsAndAtTheBlockingDirectionCode) {
  ASSERT_TRUE(use(coded()));
  const MoveCase cases[] = {
      {"within the road", 0x40, 5.0f, 11.0f, false, 1, 0},
      {"into the wall strip", 0x40, 6.0f, 3.0f, true, 0x8000, 4.0f},
      {"into the forward code while running forward", 0x40, 10.0f, 13.0f, true, 0x41 | 0x8000, 12.0f},
      {"into the forward code while running backward", 0x50, 10.0f, 13.0f, false, 0x41, 0},
      {"into the backward code while running backward", 0x50, 14.0f, 17.0f, true, 0x51 | 0x8000, 16.0f},
      {"with the code that blocks nothing", 0x8000, 10.0f, 17.0f, false, 0x51, 0},
  };
  for (const MoveCase& c : cases) {
    _wallChkData = c.code;
    _cResult r = at(c.toX, 1.0f, 21.0f);
    // The move also goes from z = 19 to z = 21, so it meets the wall line at a slant and the
    // stopping point has to be worked out in both x and z.
    r.v3PrevPosition = {c.fromX, 1.0f, 19.0f};
    // A wall hit counts as success just as a road hit does. The caller tells them apart by bit 15
    // of the attribute or by the normal, whose y is 0 on a wall.
    ASSERT_EQ(cGetRoadCollision(r), 1) << c.what;
    // The wall strip's own attribute already has bit 15, so the mark must be set with an OR:
    // adding 0x8000 to 0x8000 would give 0x10000 and lose the mark.
    EXPECT_EQ(r.ulAttribute, c.attribute) << c.what << ": bit 15 set, never carried into bit 16";
    if (!c.wall) {
      EXPECT_NEAR(r.fHeight, 1.0f, 1e-5f) << c.what;
      continue;
    }
    // The wall's normal points back along the move, the point lies on the wall line and the
    // height is the depth beyond it.
    const float sign = c.toX > c.fromX ? -1.0f : 1.0f;
    EXPECT_NEAR(r.v3Normal.x, sign, 1e-5f) << c.what;
    EXPECT_EQ(r.v3Normal.y, 0.0f) << c.what;
    EXPECT_NEAR(r.v3Point.x, c.lineX, 1e-4f) << c.what;
    // t is the part of the move done when it meets the line. From 10 to 13 with the line at 12, t
    // = 2/3, so the point has z = 19 + 4/3, about 20.33.
    const float t = (c.lineX - c.fromX) / (c.toX - c.fromX);
    EXPECT_NEAR(r.v3Point.z, 19.0f + 2.0f * t, 1e-4f) << c.what;
    // The depth is measured square to the wall and not along the slanted move: 13 - 12 = 1,
    // although the rest of the path is about 1.2 long.
    EXPECT_NEAR(r.fHeight, std::fabs(c.toX - c.lineX), 1e-4f) << c.what;
  }
}

TEST_F(RoadCollision, AMoveEndingOnTheWallsEdgeHasNotCrossedIt) {
  ASSERT_TRUE(use(coded()));
  _wallChkData = kROAD_DIRECTION_NONE;
  // The wall strip's edge is the line x = 4: ending on it stays on the road, ending a little
  // beyond it is a wall hit.
  _cResult on = at(4.0f, 1.0f, 21.0f);
  on.v3PrevPosition = {6.0f, 1.0f, 19.0f};
  ASSERT_EQ(cGetRoadCollision(on), 1);
  EXPECT_EQ(on.v3Normal.y, 1.0f) << "the road's normal, no wall's";
  EXPECT_NEAR(on.fHeight, 1.0f, 1e-5f);
  _cResult beyond = at(3.9f, 1.0f, 21.0f);
  beyond.v3PrevPosition = {6.0f, 1.0f, 19.0f};
  ASSERT_EQ(cGetRoadCollision(beyond), 1);
  EXPECT_EQ(beyond.v3Normal.y, 0.0f);
  EXPECT_NEAR(beyond.v3Normal.x, 1.0f, 1e-5f);
}

// The three vertices share z = 0, so the triangle has no area seen from above and no corner
// weights can be computed from it. The result then comes from V0 alone: height 3 - 1 = 2, though
// the query stands at V2's x, where the vertex is at y = 4.
TEST_F(RoadCollision, ADegenerateTriangleIsEvaluatedAtItsFirstVertex) {
  RoadMesh m;
  vertex(m, 0.0f, 1.0f, 0.0f);
  vertex(m, 10.0f, 2.0f, 0.0f);
  vertex(m, 5.0f, 4.0f, 0.0f);
  m.triangles.push_back({{0, 1, 2}, {-1, -1, -1}, 3});
  wideArea(m, -5.0f, 0);
  ASSERT_TRUE(use(m));
  _cResult r = at(5.0f, 3.0f, 0.0f);
  ASSERT_EQ(cGetRoadOnly(r), 1);
  EXPECT_EQ(r.fHeight, 2.0f);
  EXPECT_EQ(r.v3Normal.y, 1.0f);
}

TEST_F(RoadCollision, TheSurfaceTableCanBeComputedFromTheVertices) {
  ASSERT_TRUE(use(slope()));
  // Spoil the file's own patches in the buffer the module uses in place (after the checks).
  const _cRoadCollision* road = cGetCurrentRoad();
  // The table's address points into bytes_ itself, so the difference is the table's offset in the
  // file. It also finds the table in the copy made next, which must be taken before the records
  // are cleared.
  const size_t at5 = static_cast<size_t>(road->aTable[_cRoadCollision::kTABLE_SURFACE].pAddress - bytes_.data());
  const coursewriter::Bytes written = bytes_;
  // Each record is 128 bytes. The first 8, the triangle's number and its area, are kept and the
  // 120 bytes of patch data are zeroed.
  for (size_t i = at5 + 8; i < bytes_.size() - 4 * 25; i += 128) std::memset(&bytes_[i], 0, 120);
  _cResult r = at(12.0f, 10.0f, 7.0f);
  ASSERT_EQ(cGetRoadOnly(r), 1);
  EXPECT_NEAR(r.fHeight, 10.0f, 1e-5f) << "the spoilt patch is flat at 0";
  // From here on queries read an array computed from the vertices, no longer the table inside the
  // file, so the spoilt records stop mattering: at x = 12 the road is at 6 again and the height is
  // 10 - 6 = 4.
  cInitSurfaceBuffer();
  cInitSurfaceBuffer();  // the array made first is freed when replaced
  ASSERT_EQ(cGetRoadOnly(r), 1);
  EXPECT_NEAR(r.fHeight, 4.0f, 1e-4f);
  const cSurfacePatch p = cReadSurfaceRecord(cGetSurface(5));
  EXPECT_EQ(p.slTriangle, 5);
  // The comparison is byte for byte over all 32 records, so a change to the patch arithmetic or to
  // the record layout shows up here even if the heights stay within tolerance.
  EXPECT_EQ(std::memcmp(cGetSurface(0), written.data() + at5, 32 * 128), 0) << "the file's table is what the module computes";
  // The 32 triangles have surfaces 0 to 31, so 32 is the first index past the end and gives null.
  EXPECT_EQ(cGetSurface(32), nullptr);
  EXPECT_EQ(cGetAttribute(0), nullptr) << "no attribute records in this file";
}

TEST_F(RoadCollision, StaleCachesOfAnotherRoadAreSearchedAgain) {
  ASSERT_TRUE(use(longStrip()));
  _cResult r = at(40.0f, 1.0f, 0.5f);
  ASSERT_EQ(cGetRoadOnly(r), 1);
  // The flat square has just triangles 0 and 1, so this cached index lies beyond the next road's
  // table. Using it there unchecked would read past the end.
  ASSERT_GT(r.slTriangle, 2);
  ASSERT_TRUE(use(flatSquare()));
  r.v3Position = {5.0f, 1.0f, 5.0f};
  ASSERT_EQ(cGetRoadOnly(r), 1);
  EXPECT_LT(r.slTriangle, 2);
}

TEST_F(RoadCollision, BeforeAnyRoadAndAfterClearingEveryQueryFindsNoArea) {
  cClearCurrentRoad();
  _cResult r = at(5.0f, 1.0f, 5.0f);
  EXPECT_EQ(cGetRoadOnly(r), 0);
  EXPECT_EQ(r.ulAttribute, kROAD_NO_AREA);
  r.slArea = 0;
  r.slTriangle = 0;
  // The cached triangle skips the area search, so the failure is reported by the walk and not as
  // kROAD_NO_AREA.
  EXPECT_EQ(cProcessRoad(r), 0) << "a cached triangle without a road";
  EXPECT_EQ(r.ulAttribute, kROAD_WALK_FAILED);
}

// spoil changes either the mesh before it is written or the header fields that go with it. The
// lambdas capture nothing, which lets them be plain function pointers.
struct FileCase {
  const char* what;
  bool taken;
  void (*spoil)(RoadMesh&, coursewriter::RoadHeader&);
};

TEST_F(RoadCollision, AFileIsCheckedBeforeItBecomesTheRoad) {
  const FileCase cases[] = {
      {"version 0", true, [](RoadMesh&, coursewriter::RoadHeader& h) { h.version = 0; }},
      {"version 1", true, [](RoadMesh&, coursewriter::RoadHeader& h) { h.version = 1; }},
      {"version 2", true, [](RoadMesh&, coursewriter::RoadHeader& h) { h.version = 2; }},
      {"version 3", false, [](RoadMesh&, coursewriter::RoadHeader& h) { h.version = 3; }},
      {"another magic", false, [](RoadMesh&, coursewriter::RoadHeader& h) { h.magic = 0x52434C33u; }},
      {"a vertex table past the end", false, [](RoadMesh&, coursewriter::RoadHeader& h) { h.count[1] = 1000; }},
      {"an offset wrapping 32 bits", false,
       [](RoadMesh&, coursewriter::RoadHeader& h) { h.offset[2] = 0xFFFFFFF0u; }},
      {"a count whose size wraps 32 bits", false,
       [](RoadMesh&, coursewriter::RoadHeader& h) { h.count[4] = 0x04924925u; }},
      {"fewer surfaces than triangles", false, [](RoadMesh&, coursewriter::RoadHeader& h) { h.count[5] = 1; }},
      {"marks for some vertices", false, [](RoadMesh& m, coursewriter::RoadHeader&) { m.vertexMarks = {1, 0}; }},
      {"no marks", true, [](RoadMesh& m, coursewriter::RoadHeader&) { m.vertexMarks.clear(); }},
      {"a mark per vertex", true, [](RoadMesh& m, coursewriter::RoadHeader&) { m.vertexMarks.assign(4, 1); }},
      {"a vertex index beyond the table", false, [](RoadMesh& m, coursewriter::RoadHeader&) { m.triangles[1].v[2] = 4; }},
      {"a negative vertex index", false, [](RoadMesh& m, coursewriter::RoadHeader&) { m.triangles[0].v[0] = -1; }},
      {"a neighbour beyond the table", false,
       [](RoadMesh& m, coursewriter::RoadHeader&) { m.triangles[0].neighbour[0] = 2; }},
      {"a neighbour of any negative value", true,
       [](RoadMesh& m, coursewriter::RoadHeader&) { m.triangles[0].neighbour[0] = -7; }},
      {"an area starting beyond the table", false, [](RoadMesh& m, coursewriter::RoadHeader&) { m.areas[0].start = 2; }},
      {"table 3 with records past the end", true,
       [](RoadMesh&, coursewriter::RoadHeader& h) { h.count[3] = 100000; }},
  };
  for (const FileCase& c : cases) {
    // A new mesh and header for each case, so that one case's damage does not reach the next.
    RoadMesh m = flatSquare();
    coursewriter::RoadHeader h;
    c.spoil(m, h);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(use(m, h), c.taken) << c.what;
    const std::string err = ::testing::internal::GetCapturedStderr();
    _cResult r = at(5.0f, 1.0f, 5.0f);
    if (c.taken) {
      EXPECT_EQ(cGetRoadOnly(r), 1) << c.what;
      EXPECT_EQ(err, "") << c.what;
    } else {
      // A refused file must not leave the road of the case before in place, or this query would
      // still succeed. It leaves an empty road, on which queries fail in the ordinary way.
      EXPECT_EQ(cGetRoadOnly(r), 0) << c.what;
      EXPECT_EQ(r.ulAttribute, kROAD_NO_AREA) << c.what << ": an empty road";
      EXPECT_EQ(cGetCurrentRoad()->count(_cRoadCollision::kTABLE_TRIANGLE), 0u) << c.what;
      EXPECT_NE(err.find("ERROR"), std::string::npos) << c.what;
    }
  }
  // The surface table repeats the vertices: a file whose tables disagree is refused, one whose
  // patches differ from the computed ones by a rounding is taken.
  struct ByteCase {
    const char* what;
    bool taken;
    void (*spoil)(coursewriter::Bytes&, size_t vertices, size_t surfaces);
  };
  const ByteCase byteCases[] = {
      {"a vertex moved off its surfaces", false,
       [](coursewriter::Bytes& b, size_t v, size_t) { le::putFloat(&b[v + 32 + 0], le::getFloat(&b[v + 32]) + 3.0f); }},
      {"a vertex risen", false,
       [](coursewriter::Bytes& b, size_t v, size_t) { le::putFloat(&b[v + 64 + 4], 0.25f); }},
      {"a vertex's normal turned", false,
       [](coursewriter::Bytes& b, size_t v, size_t) { le::putFloat(&b[v + 96 + 12], 0.6f); }},
      {"a vertex at no number", false,
       [](coursewriter::Bytes& b, size_t v, size_t) { le::put32(&b[v + 8], 0x7FC00000u); }},
      {"a vertex's unread words changed", true,
       [](coursewriter::Bytes& b, size_t v, size_t) { le::put32(&b[v + 24], 0xDEADBEEFu); }},
      {"a surface naming another triangle", false, [](coursewriter::Bytes& b, size_t, size_t s) { le::put32(&b[s + 128], 0); }},
      {"a surface's area changed", false, [](coursewriter::Bytes& b, size_t, size_t s) { le::putFloat(&b[s + 4], 7.0f); }},
      {"a surface's centre moved", false,
       [](coursewriter::Bytes& b, size_t, size_t s) { le::putFloat(&b[s + 116 + 4], 0.5f); }},
      {"a surface's edge point moved by a rounding", true,
       [](coursewriter::Bytes& b, size_t, size_t s) {
         // One float step towards 100 is the smallest change possible. The check has to allow it,
         // since files may be rounded differently from the module's own result.
         le::putFloat(&b[s + 44], std::nextafter(le::getFloat(&b[s + 44]), 100.0f));
       }},
      {"random bytes over the surfaces", false,
       [](coursewriter::Bytes& b, size_t, size_t s) {
         // A fixed seed gives the same bytes on every run, and the top byte is taken because the
         // low bits of such a generator repeat after short periods.
         uint32_t x = 12345;
         for (size_t i = s + 40; i < s + 104; ++i) b[i] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
       }},
  };
  for (const ByteCase& c : byteCases) {
    coursewriter::Bytes file = coursewriter::roadFile(flatSquare());
    // The header holds 8 bytes per table from byte 12, the offset first, so the vertex table's
    // offset is at byte 20 and the surface table's at byte 52.
    c.spoil(file, le::get32(&file[12 + 8 * 1]), le::get32(&file[12 + 8 * 5]));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(use(file), c.taken) << c.what;
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (!c.taken) {
      // The message is checked and not just the refusal, to make sure that the comparison of
      // surfaces with vertices refused the file and not an earlier check.
      EXPECT_NE(err.find("ERROR: road collision: a surface record "), std::string::npos) << c.what << ": " << err;
      EXPECT_EQ(cGetCurrentRoad()->count(_cRoadCollision::kTABLE_TRIANGLE), 0u) << c.what;
    }
  }

  coursewriter::Bytes shortFile(63, 0);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(use(shortFile));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
}

TEST_F(RoadCollision, MakingARoadCurrentResetsTheDirectionCode) {
  // A code left over from the road before; kept, it could turn triangles of the new road into
  // walls.
  _wallChkData = 0x40;
  RoadMesh m = flatSquare();
  m.vertexMarks.assign(4, 0);
  ASSERT_TRUE(use(m));
  EXPECT_EQ(_wallChkData, 0u);
  EXPECT_NE(pSurfaceBuffer, nullptr);
  EXPECT_NE(pVertexAttr, nullptr);
  // The current road is recognized by the address of its buffer. The module works on that buffer
  // in place, so the owner has to keep it alive and unmoved while the road is current.
  EXPECT_TRUE(cIsCurrentRoad(bytes_.data()));
}

}  // namespace
