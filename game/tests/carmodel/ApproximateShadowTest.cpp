// The shadow under the car without a display: the plane it fits to the wheels' ground points,
// its placement, scale and heading on that plane, the lift towards the viewer and the strength
// it takes from the fit, the tilt and the height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarState.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace {

using V = _sSerial::_sVector3d;

// The wheels' mounting points in the body frame: front left, front right, rear left, rear right.
const V kWheel[4] = {{0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, -1.3f}, {-0.8f, 0.0f, -1.3f}};

V cross(const V& a, const V& b) { return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V sub(const V& a, const V& b) { return V{a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const V& a, const V& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V unit(const V& a) {
  const float l = std::sqrt(dot(a, a));
  return V{a.x / l, a.y / l, a.z / l};
}
V column(const _sSerial::_sMatrix34& m, int c) { return V{m.m[0][c], m.m[1][c], m.m[2][c]}; }

// Heading about y, then roll about z, at the position.
_sSerial::_sMatrix34 pose(float heading, float roll, const V& at) {
  const float ch = std::cos(heading), sh = std::sin(heading), cr = std::cos(roll), sr = std::sin(roll);
  _sSerial::_sMatrix34 m{};
  // Ry x Rz
  m.m[0][0] = ch * cr;  m.m[0][1] = -ch * sr; m.m[0][2] = sh;  m.m[0][3] = at.x;
  m.m[1][0] = sr;       m.m[1][1] = cr;       m.m[1][2] = 0;   m.m[1][3] = at.y;
  m.m[2][0] = -sh * cr; m.m[2][1] = sh * sr;  m.m[2][2] = ch;  m.m[2][3] = at.z;
  return m;
}

struct Case {
  const char* name;
  float heading;
  float roll;
  float rideHeight;     // the car's origin above flat ground at y 0
  bool onGround;        // every wheel's road query hit the ground below it
  float raiseRearRight; // that wheel's ground point lifted
  V camera;             // relative to the car's position
  float factor;
  float lift;           // along the normal
};

class ApproximateShadowTest : public renderer_test::RenderObjectFixture {
protected:
  void SetUp() override {
    RenderObjectFixture::SetUp();
    _sSerial::_sSceneDatabase* db = build({"CarShadow"}, {{{"shadow_mat", 2, "carDSC1GF"}}});
    ASSERT_TRUE(shadow_.load(db, nullptr));
  }
  void TearDown() override {
    shadow_.destroy();
    RenderObjectFixture::TearDown();
  }
  // The state of a car at the case's pose whose wheel centres sit 0.26 above its origin's
  // ride height (so their ground points lie on y 0 when airborne at ride height 0).
  cCarState state(const Case& c) const {
    cCarState s;
    s.position = V{3.0f, c.rideHeight, -7.0f};
    s.matrix = pose(c.heading, c.roll, s.position);
    for (int k = 0; k < 4; ++k) {
      s.tireMatrix[k] = s.matrix;
      const V w = s.matrix.transformPoint(kWheel[k]);
      s.tireMatrix[k].m[0][3] = w.x;
      s.tireMatrix[k].m[1][3] = w.y;
      s.tireMatrix[k].m[2][3] = w.z;
      cCrsColliResult& hit = s.collision[k + 1];
      hit.bHit = c.onGround;
      hit.v3Point = {w.x, k == 3 ? c.raiseRearRight : 0.0f, w.z};
    }
    return s;
  }
  cApproximateShadow shadow_;
};

TEST_F(ApproximateShadowTest, FitsPlacesLiftsAndWeakens) {
  const float grazingLift = 0.02f, steepLift = 0.05f;
  const Case cases[] = {
      // Four coplanar points: no error, level car low above it: full strength.
      {"flat, level, low, seen from above", 0.0f, 0.0f, 0.35f, true, 0.0f, {0, 20, 0}, 1.0f, steepLift},
      {"flat, turned, seen at a grazing angle", 0.5f, 0.0f, 0.3f, true, 0.0f, {40, 0, 0}, 1.0f, grazingLift},
      // Halfway between a grazing and a steep view: a = 0.5 for dot^2 = 0.0105.
      {"flat, seen halfway", 0.0f, 0.0f, 0.3f, true, 0.0f, {0, 0, 0}, 1.0f, 0.035f},
      // No contact: the wheels lowered by 0.26, no lift, full strength.
      {"airborne", 0.3f, 0.0f, 1.5f, false, 0.0f, {0, 20, 0}, 1.0f, 0.0f},
      // Tilted past dot 0.83 (roll 0.6 gives 0.825): the weakest.
      {"tilted", 0.0f, 0.6f, 0.3f, true, 0.0f, {0, 20, 0}, 0.4f, steepLift},
      // High above the plane: low = 1 - (1.175 - 0.35) / 1.65 = 0.5.
      {"high", 0.0f, 0.0f, 1.175f, true, 0.0f, {0, 20, 0}, 0.7f, steepLift},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cCarState s = state(c);
    _sCamera camera;
    camera.vPosition = V{s.position.x + c.camera.x, c.camera.y, s.position.z + c.camera.z};
    if (std::string(c.name) == "flat, seen halfway") {
      // Looking at the first ground point with dot(n, v)^2 = 0.0105.
      const V p0 = s.matrix.transformPoint(kWheel[0]);
      const float dy = std::sqrt(0.0105f);
      const float dh = std::sqrt(1.0f - 0.0105f);
      camera.vPosition = V{p0.x - 10.0f * dh, 10.0f * dy, p0.z};
    }
    camera.vDirection = V{0, -1, 0};
    const _sSerial::_sVector2d scale{1.1f, 0.9f};
    shadow_.update(&s, scale, &camera);

    EXPECT_NEAR(shadow_.getShadowFactor(), c.factor, 1e-4f);
    ASSERT_NE(shadow_.getShadowState(), nullptr);
    EXPECT_NEAR(shadow_.getShadowState()->shininess, 5.0f - 4.0f * c.factor, 1e-3f);

    const _sSerial::_sMatrix34& w = *shadow_.getWorldMatrixPtr();
    const V n = column(w, 1);
    EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    // Straight below the car on the ground (airborne: 0.26 below the wheel centres), lifted.
    const float ground = c.onGround ? 0.0f : c.rideHeight - 0.26f;
    EXPECT_NEAR(w.m[0][3], s.position.x, 1e-5f);
    EXPECT_NEAR(w.m[1][3], ground + c.lift, 1e-5f);
    EXPECT_NEAR(w.m[2][3], s.position.z, 1e-5f);
    // Forward along the heading scaled by the length ratio, across scaled by the width ratio.
    const V fwd = column(w, 2), side = column(w, 0);
    EXPECT_NEAR(fwd.x, 0.9f * std::sin(c.heading), 1e-5f);
    EXPECT_NEAR(fwd.z, 0.9f * std::cos(c.heading), 1e-5f);
    EXPECT_NEAR(side.x, 1.1f * std::cos(c.heading), 1e-5f);
    EXPECT_NEAR(side.z, -1.1f * std::sin(c.heading), 1e-5f);
  }
}

TEST_F(ApproximateShadowTest, APoorFitTakesTheBestLaterTriangleAndWeakens) {
  // The rear right point raised by 0.1: the first triangle (the three flat points) misses it
  // by 0.1; a triangle through it misses its fourth point by 0.1 times its normal's y, least
  // for the second triangle, the steepest (the later ones do not replace it).
  Case c{"raised", 0.0f, 0.0f, 0.3f, true, 0.1f, {0, 20, 0}, 0.0f, 0.0f};
  cCarState s = state(c);
  _sCamera camera;
  camera.vPosition = V{s.position.x, 20.0f, s.position.z};
  shadow_.update(&s, _sSerial::_sVector2d{1.0f, 1.0f}, &camera);

  V p[4];
  for (int k = 0; k < 4; ++k) p[k] = V{s.collision[k + 1].v3Point.x, s.collision[k + 1].v3Point.y, s.collision[k + 1].v3Point.z};
  V expect = unit(cross(sub(p[2], p[1]), sub(p[3], p[1])));
  if (expect.y < 0) expect = V{-expect.x, -expect.y, -expect.z};
  const V n = column(*shadow_.getWorldMatrixPtr(), 1);
  EXPECT_NEAR(n.x, expect.x, 1e-5f);
  EXPECT_NEAR(n.y, expect.y, 1e-5f);
  EXPECT_NEAR(n.z, expect.z, 1e-5f);
  const float miss = dot(sub(p[0], p[1]), expect);
  const float error = miss * miss;
  ASSERT_LT(error, 0.01f);
  const float flatness = std::clamp(1.0f - (error - 0.005f) / 0.095f, 0.0f, 1.0f);
  const float upright = std::clamp((dot(expect, V{0, 1, 0}) - 0.83f) / 0.15000004f, 0.0f, 1.0f);
  const float height = dot(expect, sub(V{s.position.x, s.position.y, s.position.z}, p[1]));
  const float low = std::clamp(1.0f - (height - 0.35f) / 1.65f, 0.0f, 1.0f);
  EXPECT_LT(flatness, 1.0f);
  EXPECT_NEAR(shadow_.getShadowFactor(), 0.4f + 0.6f * flatness * upright * low, 1e-5f);
}

TEST_F(ApproximateShadowTest, NotFiniteGroundIsTakenAsLevelAndArrangeResets) {
  Case c{"nan", 0.0f, 0.0f, 0.3f, true, 0.0f, {0, 20, 0}, 0.0f, 0.0f};
  cCarState s = state(c);
  s.collision[4].v3Point.y = std::nanf("");
  _sCamera camera;
  camera.vPosition = V{s.position.x, 20.0f, s.position.z};
  shadow_.update(&s, _sSerial::_sVector2d{1.0f, 1.0f}, &camera);
  // No triangle has a finite error: the first stays, upright, with no flatness at all.
  const V n = column(*shadow_.getWorldMatrixPtr(), 1);
  EXPECT_FLOAT_EQ(n.y, 1.0f);
  EXPECT_NEAR(shadow_.getShadowFactor(), 0.4f, 1e-6f);
  EXPECT_TRUE(std::isfinite(shadow_.getWorldMatrixPtr()->m[1][3]));

  // A null state changes nothing; arranging again restores the full strength.
  shadow_.update(nullptr, _sSerial::_sVector2d{1.0f, 1.0f}, &camera);
  EXPECT_NEAR(shadow_.getShadowFactor(), 0.4f, 1e-6f);
  _sSerial::_sSceneDatabase* db = build({"CarShadow"}, {{{"other", 2, "carDSC1GF"}}});
  cApproximateShadow fresh;
  EXPECT_EQ(fresh.getShadowFactor(), 1.0f);
  EXPECT_EQ(fresh.getShadowState(), nullptr);
  ASSERT_TRUE(fresh.load(db, nullptr));
  ASSERT_NE(fresh.getShadowState(), nullptr);
  EXPECT_STREQ(fresh.getShadowState()->getName(), "other");
  EXPECT_NE(fresh.getShadowState(), db->getState(0)) << "the object's own copy";
  fresh.destroy();
}

}  // namespace
