// The placing modules on writer-made trunks whose leaf control makes several leaves in one
// emission, every leaf's matrix read after a frame: fan angles (full turns, arcs, wrapping
// products), line fractions, chosen locations by index, table and generator, and the polygon
// spacings and orientations, with the data that names no place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit2d/momentum/velm_place_fan_shaped.h"
#include "kit2d/momentum/velm_place_polygon_shaped.h"
#include "kit2d/tests/ModuleSupport.h"

namespace {

using namespace module_test;

class PlaceModule : public ModuleFramework {
public:
  // One emission of n leaves running the modules, after one frame.
  VelkTrunk* emit(std::vector<Mom> moms, float n) {
    VelkTrunk* t = start(moduleTrunk({moduleLeaf(std::move(moms), n)}));
    frame(t);
    return t;
  }
  static KfVector position(VelkTrunk* t, uint32_t i) {
    const _velkLeaf* l = leafOf(t, i);
    EXPECT_NE(l, nullptr) << "leaf " << i;
    return l != nullptr ? KfVector{l->matrix.m[3], l->matrix.m[7], l->matrix.m[11], 0.0f} : KfVector{};
  }
  template <class M>
  static M* placing(VelkTrunk* t, uint32_t i, uint32_t module = 0) {
    _velkLeaf* l = leafOf(t, i);
    _velkMomBase* m = l != nullptr ? l->status.pMomentum : nullptr;
    for (uint32_t k = 0; k < module && m != nullptr; ++k) m = m->_pNext;
    return dynamic_cast<M*>(m);
  }
};

void expectAt(const KfVector& got, const KfVector& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

std::vector<Vertex> path(std::vector<Vec3> points, int32_t orientation = 0, std::vector<int32_t> counts = {}) {
  std::vector<Vertex> out;
  for (size_t i = 0; i < points.size(); ++i) {
    Vertex v;
    v.point = points[i];
    v.orientation = orientation;
    v.leafCount = i < counts.size() ? counts[i] : 0;
    out.push_back(v);
  }
  return out;
}

}  // namespace

TEST_F(PlaceModule, FanAngles) {
  struct Case {
    const char* name;
    int32_t start, end;
    float leaves;
    std::vector<int32_t> angles;
  } cases[] = {
      {"a full turn does not repeat its start", 0, 0, 4, {0, 16384, 32768, 49152}},
      {"an arc puts its first and last leaves on its ends", 0, 16384, 3, {0, 8192, 16384}},
      {"span x i / 3 truncated toward zero", -16384, 16384, 4, {-16384, -5462, 5461, 16384}},
      {"a single leaf stays at 0 whatever the start", 9000, 12000, 1, {0}},
      {"products beyond 32 bits keep their low word", 0, 0x40000000, 4, {0, 357913941, -715827882, -357913941}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = emit({moduleOf(60, placeFanBlock(2, c.start, c.end, 200, true))}, c.leaves);
    for (uint32_t i = 0; i < c.angles.size(); ++i) {
      auto* m = placing<_velmPlaceFanShaped>(t, i);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->_fanAngle, c.angles[i]) << "leaf " << i;
    }
  }
}

TEST_F(PlaceModule, FanTurnsOrOnlyMovesItsLeaves) {
  // A quarter-turn fan of radius 200 about z: turned, the leaf's x axis points out along the
  // ray; without the turn flag only the position follows the circle.
  VelkTrunk* turned = emit({moduleOf(60, placeFanBlock(2, 0, 0, 200, true))}, 4);
  VelkTrunk* moved = emit({moduleOf(60, placeFanBlock(2, 0, 0, 200, false))}, 4);
  const KfVector ray[4] = {{200, 0, 0, 0}, {0, 200, 0, 0}, {-200, 0, 0, 0}, {0, -200, 0, 0}};
  for (uint32_t i = 0; i < 4; ++i) {
    expectAt(position(turned, i), ray[i], 1e-3f, "turned leaf " + std::to_string(i));
    expectAt(position(moved, i), ray[i], 1e-3f, "moved leaf " + std::to_string(i));
    expectAt(axis(leafOf(turned, i)->matrix, 0), VelmScaled(ray[i], 1.0f / 200.0f), 1e-5f, "turned axis");
    expectAt(axis(leafOf(moved, i)->matrix, 0), {1, 0, 0, 0}, 0.0f, "unturned axis");
  }
  // About x and y the leaf goes out along z; the radius scales with the step.
  VelkTrunk* aboutX = emit({moduleOf(60, placeFanBlock(0, 0, 0, 100, false))}, 4);
  expectAt(position(aboutX, 1), {0, 100, 0, 0}, 1e-3f, "a quarter about x");
  VelkTrunk* aboutY = start(moduleTrunk({moduleLeaf({moduleOf(60, placeFanBlock(1, 0, 0, 100, true))}, 4)}), 0.5f);
  frame(aboutY, 0.5f);
  expectAt(position(aboutY, 1), {50, 0, 0, 0}, 1e-3f, "a quarter about y at step 0.5");
  // Any other axis places nothing.
  VelkTrunk* none = emit({moduleOf(60, placeFanBlock(3, 0, 0, 100, true))}, 4);
  expectAt(position(none, 1), {0, 0, 0, 0}, 0.0f, "axis 3");
}

TEST_F(PlaceModule, LineFractions) {
  VelkTrunk* t = emit({moduleOf(61, placeLineBlock({0, 0, 0}, {8, 4, -4}))}, 5);
  for (uint32_t i = 0; i < 5; ++i) {
    const float f = static_cast<float>(i) / 4.0f;
    expectAt(position(t, i), {8 * f, 4 * f, -4 * f, 0}, 1e-6f, "leaf " + std::to_string(i));
  }
  VelkTrunk* single = emit({moduleOf(61, placeLineBlock({3, 3, 3}, {8, 4, -4}))}, 1);
  expectAt(position(single, 0), {0, 0, 0, 0}, 0.0f, "a single leaf is not moved");
}

TEST_F(PlaceModule, SelectLocationByIndexTableAndGenerator) {
  std::vector<Location> spots(3);
  for (int k = 0; k < 3; ++k) spots[k].translation = {static_cast<float>(10 * (k + 1)), 0, 0};
  auto entry = [](const KfVector& p) { return static_cast<int>(p.x / 10.0f) - 1; };

  VelkTrunk* byIndex = emit({moduleOf(62, placeSelectLocationBlock(spots, 0))}, 7);
  const int turn[7] = {0, 1, 2, 0, 1, 2, 0};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(entry(position(byIndex, i)), turn[i]) << "leaf " << i;

  for (uint32_t mode : {5u, 0xFFFFFFFFu}) {
    VelkTrunk* other = emit({moduleOf(62, placeSelectLocationBlock(spots, mode))}, 4);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(entry(position(other, i)), 0) << "mode " << mode << " leaf " << i;
  }

  // Mode 1: the table at the module's own counter (0 at the first frame) plus the index.
  VelkTrunk* table = emit({moduleOf(62, placeSelectLocationBlock(spots, 1))}, 4);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(entry(position(table, i)), static_cast<int>(_velkGetEasyRndInteger(i) % 3)) << "leaf " << i;
  }

  // Mode 4 chooses again in later frames with a step, not in frames of step 0.
  VelkTrunk* again = emit({moduleOf(62, placeSelectLocationBlock(spots, 4))}, 1);
  std::set<int> seen;
  for (int f = 0; f < 30; ++f) seen.insert(entry(position(again, 0))), frame(again);
  EXPECT_GT(seen.size(), 1u);
  const int held = entry(position(again, 0));
  for (int f = 0; f < 5; ++f) {
    frame(again, 0.0f);
    EXPECT_EQ(entry(position(again, 0)), held);
  }
}

TEST_F(PlaceModule, SelectLocationPlacementAndItsWindow) {
  Location spot;
  spot.translation = {1, 2, 3};
  spot.rotation = {0, 0, 90};
  spot.scale = {2, 3, 4};
  QetMatrix want;
  QetMatrixInit(&want);
  QetMatrixTranslateXYZ(&want, 1, 2, 3);
  QetMatrixRotateXYZ(&want, 0, 0, 16384);
  QetMatrixScaleXYZ(&want, 2, 3, 4);
  // A lasting record goes on placing after its window; another one stops.
  VelkTrunk* lasting = emit({moduleOf(62, placeSelectLocationBlock({spot}, 0), 0.0f, 1.0f, 3)}, 1);
  VelkTrunk* ending = emit({moduleOf(62, placeSelectLocationBlock({spot}, 0), 0.0f, 1.0f, 1)}, 1);
  expectMatrixNear(leafOf(lasting)->matrix, want, 1e-6f);
  for (int f = 0; f < 3; ++f) {
    frame(lasting);
    frame(ending);
  }
  expectMatrixNear(leafOf(lasting)->matrix, want, 1e-6f, "after the window");
  expectMatrixNear(leafOf(ending)->matrix, rotated(0, 0, 0), 0.0f, "after the window");

  VelkTrunk* empty = emit({moduleOf(62, placeSelectLocationBlock({}, 0))}, 2);
  expectMatrixNear(leafOf(empty)->matrix, rotated(0, 0, 0), 0.0f, "an empty list places nothing");
}

TEST_F(PlaceModule, PolygonSpacings) {
  struct Case {
    const char* name;
    std::vector<Vertex> vertices;
    bool closed;
    uint32_t spacing;
    float leaves;
    std::vector<KfVector> at;
  };
  const float h = 10.0f * std::sqrt(3.0f) / 2.0f;
  const std::vector<Case> cases = {
      {"open, three edges of 10, by length: 0.1 along, then the edges' ends",
       path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
       false,
       0,
       4,
       {{0.1f, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}},
      {"a closed equilateral triangle of 3 leaves",
       path({{0, 0, 0}, {10, 0, 0}, {5, h, 0}}),
       true,
       0,
       3,
       {{0.1f, 0, 0, 0}, {10, 0, 0, 0}, {5, h, 0, 0}}},
      {"by counts (2, 1)",
       path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, {2, 1}),
       false,
       1,
       3,
       {{0.1f, 0, 0, 0}, {5, 0, 0, 0}, {10, 0.1f, 0, 0}}},
      {"too few vertices for a closed polygon",
       path({{0, 0, 0}, {10, 0, 0}}),
       true,
       0,
       3,
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"a single leaf", path({{0, 0, 0}, {10, 0, 0}}), false, 0, 1, {{0, 0, 0, 0}}},
      {"counts of 0, or a leaf past all counts, leave the leaf unmoved",
       path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, {1, 0}),
       false,
       1,
       3,
       {{0.1f, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"no counts at all", path({{0, 0, 0}, {10, 0, 0}}, 1, {0, 0}), false, 1, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = emit({moduleOf(63, placePolygonBlock(c.vertices, c.closed, c.spacing, 4))}, c.leaves);
    for (uint32_t i = 0; i < c.at.size(); ++i) {
      expectAt(position(t, i), c.at[i], 1e-4f, "leaf " + std::to_string(i));
      expectMatrixNear(
          leafOf(t, i)->matrix,
          [&] {
            QetMatrix m = rotated(0, 0, 0);
            m.m[3] = c.at[i].x;
            m.m[7] = c.at[i].y;
            m.m[11] = c.at[i].z;
            return m;
          }(),
          1e-4f, "orientation mode 0 only moves");
    }
  }
}

TEST_F(PlaceModule, PolygonOrientations) {
  // An edge along +x with +Y up: the normal is +Y, the edge direction x; the angles read back
  // give the inverse of the shortest-arc turn of x onto normal x edge (-z), so the leaf's x axis
  // ends on +z.
  auto oriented = [&](int32_t orientation, int32_t up) {
    VelkTrunk* t = emit({moduleOf(63, placePolygonBlock(path({{0, 0, 0}, {10, 0, 0}}, orientation), false, 0, up))}, 2);
    return placing<_velmPlacePolygonShaped>(t, 1);
  };
  _velmPlacePolygonShaped* along = oriented(1, 2);
  ASSERT_NE(along, nullptr);
  expectAt(along->_vNormal, {0, 10, 0, 0}, 1e-4f, "normal");
  EXPECT_EQ(along->_rotation.x, 0);
  EXPECT_NEAR(along->_rotation.y, -16384, 1);
  EXPECT_EQ(along->_rotation.z, 0);
  const QetMatrix& m = leafOf(trunks_.back().get(), 1)->matrix;
  expectAt(axis(m, 0), {0, 0, 1, 0}, 1e-3f, "the leaf's x axis");
  expectAt(KfVector{m.m[3], m.m[7], m.m[11], 0}, {10, 0, 0, 0}, 1e-4f, "moved too");

  // Turned +90 and -90 about the normal: two other orientations.
  const QetRotation plus = oriented(2, 2)->_rotation;
  const QetRotation minus = oriented(3, 2)->_rotation;
  EXPECT_FALSE(plus.x == along->_rotation.x && plus.y == along->_rotation.y && plus.z == along->_rotation.z);
  EXPECT_FALSE(plus.x == minus.x && plus.y == minus.y && plus.z == minus.z);

  // An up axis outside 0 to 5 names no up direction: only moved.
  _velmPlacePolygonShaped* noUp = oriented(1, 6);
  EXPECT_EQ(noUp->_rotation.x, 0);
  EXPECT_EQ(noUp->_rotation.y, 0);
  EXPECT_EQ(noUp->_rotation.z, 0);
  expectAt(noUp->_vPosition, {10, 0, 0, 0}, 1e-4f, "still placed");
}
