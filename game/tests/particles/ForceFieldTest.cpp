// The force field and its plane sets: the plane update's axis masks (ties included) and edge
// planes, the inside test on and just off an edge, copies between fields of different shapes,
// and the vortices' defaults.
#include <gtest/gtest.h>

#include <cmath>

#include "game/particles/ForceField.h"
#include "game/particles/Planes.h"

namespace {

using _sSerial::_sVector3d;
using _sSerial::_sVectorStruct3d;

void expectVector(const _sVector3d& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(ParticleForceField, PlaneUpdateMasksTheDominantAxisWithTies) {
  const float h = 1.0f / std::sqrt(2.0f);
  struct Case {
    const char* name;
    _sVectorStruct3d p0, p1, p2;
    _sVector3d normal;
    _sVector3d mask;
  };
  const Case cases[] = {
      {"along y", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 0, 1}},
      {"along z", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}},
      {"along x", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 1}},
      {"x ties y: x", {0, 0, 0}, {0, 0, 1}, {1, -1, 0}, {h, h, 0}, {0, 1, 1}},
      {"y ties z: y", {0, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, -h, -h}, {1, 0, 1}},
      {"x ties z: x", {0, 0, 0}, {0, 1, 0}, {1, 0, -1}, {-h, 0, -h}, {0, 1, 1}},
      {"z strictly largest", {0, 0, 0}, {1, 0, 0}, {0, 1, 0.1f}, {0, -0.0995037f, 0.9950372f}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cPlanes planes;
    planes.initialize(1);
    planes.setPlane(0, c.p0, c.p1, c.p2);
    const cPlanes::sPlane& p = planes.getPlane(0);
    expectVector(p.vNormal, c.normal.x, c.normal.y, c.normal.z);
    expectVector(p.vMask, c.mask.x, c.mask.y, c.mask.z);
    EXPECT_NEAR(planes.getDistance(0), 0.0f, 1e-6f);
    // Every edge normal is a unit vector across the dominant axis, and the third corner lies
    // strictly on one side of each edge.
    const _sVector3d axis = {1 - c.mask.x, 1 - c.mask.y, 1 - c.mask.z};
    for (int e = 0; e < 3; ++e) {
      const _sVector3d& n = p.vEdgeNormal[e];
      EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-6f) << e;
      EXPECT_NEAR(n.x * axis.x + n.y * axis.y + n.z * axis.z, 0.0f, 1e-6f) << e;
      EXPECT_NE(p.fEdgeSign[e], 0.0f) << e;
    }
  }
}

TEST(ParticleForceField, FreshPlaneSetHoldsGroundTrianglesAndPointsRecomputeThem) {
  cPlanes planes;
  planes.initialize(3);
  ASSERT_EQ(planes.getPlaneNumber(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    expectVector(planes.getNormal(i), 0, 1, 0);
    EXPECT_EQ(planes.getDistance(i), 0.0f);
    expectVector(planes.getPoint(i, 1), 0, 0, 1);
  }
  // The plane lifted to y = 2: the distance follows.
  planes.setPoint(1, 0, {0, 2, 0});
  planes.setPoint(1, 1, {0, 2, 1});
  planes.setPoint(1, 2, {1, 2, 0});
  expectVector(planes.getNormal(1), 0, 1, 0);
  EXPECT_FLOAT_EQ(planes.getDistance(1), -2.0f);
  planes.initialize(1);
  EXPECT_EQ(planes.getPlaneNumber(), 1u);
  planes.destroy();
  EXPECT_EQ(planes.getPlaneNumber(), 0u);
}

TEST(ParticleForceField, InsideTestAcceptsEdgesAndRejectsJustOutside) {
  cPlanes planes;
  planes.initialize(1);  // (0, 0, 0), (0, 0, 1), (1, 0, 0)
  struct Case {
    _sVector3d point;
    bool inside;
  };
  const Case cases[] = {
      {{0.25f, 0, 0.25f}, true},    {{0, 0, 0.5f}, true},        {{0.5f, 0, 0.5f}, true},
      {{0.5f, 0, 0}, true},         {{0, 0, 0}, true},           {{1, 0, 0}, true},
      {{-0.001f, 0, 0.5f}, false},  {{0.5f, 0, -0.001f}, false}, {{0.501f, 0, 0.5f}, false},
      {{0.25f, 5.0f, 0.25f}, true},  // across the dominant axis only the projection counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planes.isOnPlane(0, c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
  }
}

TEST(ParticleForceField, CopyGrowsTheSetsAndReusesThemWhileCountsAgree) {
  cForceField source;
  source.createPlanes(3);
  source.getPlanes(0)->initialize(1);
  source.getPlanes(1)->initialize(2);
  source.getPlanes(1)->setPlane(1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  source.getPlanes(2)->initialize(0);
  cForceField target;
  target.createPlanes(2);
  target.getPlanes(0)->initialize(4);
  target.copy(source);
  ASSERT_EQ(target.getPlanesNumber(), 3u);
  EXPECT_EQ(target.getPlanes(0)->getPlaneNumber(), 1u);
  EXPECT_EQ(target.getPlanes(1)->getPlaneNumber(), 2u);
  EXPECT_EQ(target.getPlanes(2)->getPlaneNumber(), 0u);
  expectVector(target.getPlanes(1)->getNormal(1), 0, 0, 1);
  EXPECT_EQ(target.getVortexNumber(), 0u);
  // Same shape again: the sets and their planes are copied in place.
  cPlanes* set = target.getPlanes(1);
  const cPlanes::sPlane* plane = &set->getPlane(1);
  source.getPlanes(1)->setPlane(1, {0, 0, 0}, {0, 1, 0}, {0, 0, 1});
  target.copy(source);
  EXPECT_EQ(target.getPlanes(1), set);
  EXPECT_EQ(&target.getPlanes(1)->getPlane(1), plane);
  expectVector(target.getPlanes(1)->getNormal(1), 1, 0, 0);
  // A set holding more planes than its source's is made anew with the source's planes only.
  target.getPlanes(0)->initialize(4);
  target.copy(source);
  EXPECT_EQ(target.getPlanes(0)->getPlaneNumber(), 1u);
  // An empty source empties the target.
  cForceField empty;
  target.copy(empty);
  EXPECT_EQ(target.getPlanesNumber(), 0u);
}

TEST(ParticleForceField, VortexDefaultsAndCopies) {
  cForceField field;
  EXPECT_EQ(field.getVortexNumber(), 0u);
  field.createVortex(2);
  ASSERT_EQ(field.getVortexNumber(), 2u);
  const cForceField::sVortex& v = *field.getVortex(1);
  expectVector(v.vPosition, 0, 0, 0);
  expectVector(v.vAxis, 0, 0, 1);
  EXPECT_EQ(v.fPeakStrength, 0.005f);
  EXPECT_EQ(v.fFallOff, 0.2f);
  EXPECT_EQ(v.fSquaredRange, 2.5f);
  EXPECT_EQ(v.fSuction, 0.095f);
  field.getVortex(0)->fSuction = 7.0f;
  // Into a field with another number of vortices: as many, with the values.
  cForceField other;
  other.createVortex(5);
  other.copy(field);
  ASSERT_EQ(other.getVortexNumber(), 2u);
  EXPECT_EQ(other.getVortex(0)->fSuction, 7.0f);
  // A source without vortices leaves none.
  cForceField none;
  other.copy(none);
  EXPECT_EQ(other.getVortexNumber(), 0u);
  EXPECT_EQ(other.getVortex(0), nullptr);
  field.destroyVortex();
  EXPECT_EQ(field.getVortexNumber(), 0u);
  field.createPlanes(2);
  field.createVortex(1);
  field.initialize();
  EXPECT_EQ(field.getPlanesNumber(), 0u);
  EXPECT_EQ(field.getVortexNumber(), 0u);
}

}  // namespace
