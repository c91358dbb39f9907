// The car state: its defaults, the body matrix from the pose, the wheel frames (steering on
// the front pair only, suspension stroke, spin), the cut-scene variant with offsets, and what
// a copy carries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/carmodel/CarState.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

constexpr float kPi = 3.14159265f;
constexpr float kTol = 1e-5f;

void expectMatrixNear(const _sMatrix34& a, const _sMatrix34& b, const char* what) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], kTol) << what << " [" << r << "][" << c << "]";
  }
}

_sMatrix34 translation(float x, float y, float z) { return _sMatrix34{{{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}}}; }

_sVector3d column(const _sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

// Four distinct mounting points in the house layout: 0 and 1 front (+x, -x), 2 and 3 rear.
void mountWheels(cCarState& s) {
  s.tirePosition[0] = {0.75f, 0.3f, 1.3f};
  s.tirePosition[1] = {-0.75f, 0.3f, 1.3f};
  s.tirePosition[2] = {0.7f, 0.3f, -1.2f};
  s.tirePosition[3] = {-0.7f, 0.3f, -1.2f};
}

TEST(CarState, InitRestoresTheDefaultsButLeavesCollisionsAndSimAux) {
  cCarState s;
  s.flags = 3;
  s.speed = 120.0f;
  s.accel = s.brake = 1.0f;
  s.steer = 0.4f;
  s.position = {1, 2, 3};
  s.strokeFactor[2][1] = 0.5f;
  s.tireRotation[1] = 2.0f;
  s.collision[4].ulAttribute = 77;
  s.collision[4].slTriangle = 12;
  s.simAux[2] = 0xABCD;
  s.simOutput = nullptr;
  s.init();
  EXPECT_EQ(s.flags, 0u);
  EXPECT_EQ(s.speed, 0.0f);
  EXPECT_EQ(s.accel, 0.0f);
  EXPECT_EQ(s.steer, 0.0f);
  EXPECT_EQ(s.position.z, 0.0f);
  EXPECT_FLOAT_EQ(s.strokeFactor[2][0], std::atan2(0.02f, 0.675f));
  EXPECT_FLOAT_EQ(s.strokeFactor[2][1], std::atan2(0.04f, 0.675f));
  EXPECT_EQ(s.tireRotation[1], 0.0f);
  EXPECT_EQ(s.simOutput, &s.simOutputRecord);
  EXPECT_EQ(s.collision[4].ulAttribute, 77u);
  EXPECT_EQ(s.collision[4].slTriangle, 12);
  EXPECT_EQ(s.simAux[2], 0xABCDu);
}

TEST(CarState, ANewStateHasEmptyCollisionResults) {
  const cCarState s;
  for (const cCrsColliResult& r : s.collision) {
    EXPECT_EQ(r.slArea, -1);
    EXPECT_EQ(r.slTriangle, -1);
    EXPECT_EQ(r.v3Normal.y, 1.0f);
    EXPECT_FALSE(r.bHit);
  }
  EXPECT_EQ(s.simAux[0], 0u);
}

TEST(CarState, ZeroPoseGivesUnitBodyAndWheelsAtTheirMountingPoints) {
  cCarState s;
  mountWheels(s);
  s.updateMatrix(nullptr);
  expectMatrixNear(s.matrix, translation(0, 0, 0), "body");
  for (int w = 0; w < cCarState::kWheels; ++w) {
    const _sVector3d& p = s.tirePosition[w];
    expectMatrixNear(s.tireMatrix[w], translation(p.x, p.y, p.z), "wheel");
    expectMatrixNear(s.tireHubMatrix[w], translation(p.x, p.y, p.z), "hub");
  }
}

// The body matrix is Ry x Rx x Rz at the position: each single angle turns the axes it should.
TEST(CarState, BodyMatrixFollowsEachAngleAndThePosition) {
  struct Case {
    _sVector3d rotation;
    _sVector3d forward;  // the body's +z in world space
    _sVector3d up;       // the body's +y in world space
  };
  const float h = kPi / 2.0f;
  const std::vector<Case> cases = {
      {{0, h, 0}, {1, 0, 0}, {0, 1, 0}},   // heading: forward turns to +x
      {{h, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch: nose down
      {{0, 0, h}, {0, 0, 1}, {-1, 0, 0}},  // roll: up tilts to -x
      // Heading after pitch: the pitched nose (0,-1,0) is unchanged by a turn about y, the
      // up vector (0,0,1) turns to (1,0,0).
      {{h, h, 0}, {0, -1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    cCarState s;
    s.rotation = c.rotation;
    s.position = {5, 6, 7};
    s.updateMatrix(nullptr);
    const _sVector3d f = column(s.matrix, 2);
    const _sVector3d u = column(s.matrix, 1);
    EXPECT_NEAR(f.x, c.forward.x, kTol);
    EXPECT_NEAR(f.y, c.forward.y, kTol);
    EXPECT_NEAR(f.z, c.forward.z, kTol);
    EXPECT_NEAR(u.x, c.up.x, kTol);
    EXPECT_NEAR(u.y, c.up.y, kTol);
    EXPECT_NEAR(u.z, c.up.z, kTol);
    EXPECT_EQ(s.matrix.m[0][3], 5.0f);
    EXPECT_EQ(s.matrix.m[1][3], 6.0f);
    EXPECT_EQ(s.matrix.m[2][3], 7.0f);
  }
}

TEST(CarState, SteeringTurnsOnlyTheFrontWheels) {
  cCarState s;
  mountWheels(s);
  s.steer = 0.3f;
  s.updateMatrix(nullptr);
  for (int w = 0; w < cCarState::kWheels; ++w) {
    const _sVector3d f = column(s.tireHubMatrix[w], 2);
    if (w < 2) {
      EXPECT_NEAR(f.x, std::sin(0.3f), kTol) << w;
      EXPECT_NEAR(f.z, std::cos(0.3f), kTol) << w;
    } else {
      EXPECT_NEAR(f.x, 0.0f, kTol) << w;
      EXPECT_NEAR(f.z, 1.0f, kTol) << w;
    }
    // Steering turns the wheel about its mounting point, which stays where it is.
    EXPECT_NEAR(s.tireHubMatrix[w].m[0][3], s.tirePosition[w].x, kTol) << w;
    EXPECT_NEAR(s.tireHubMatrix[w].m[2][3], s.tirePosition[w].z, kTol) << w;
  }
}

TEST(CarState, StrokeMovesTheWheelByItsFactor) {
  struct Case {
    float stroke;
    float dy;  // the stroke matrix's y translation
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f},
      {1.0f, -std::atan2(0.04f, 0.675f)},  // lowered, about 0.0592
      {-1.0f, std::atan2(0.02f, 0.675f)},  // raised, about 0.0296
      {0.5f, -0.5f * std::atan2(0.04f, 0.675f)},
  };
  for (const Case& c : cases) {
    cCarState s;
    mountWheels(s);
    s.susStrokeCoefficient[3] = c.stroke;
    s.updateMatrix(nullptr);
    expectMatrixNear(s.tireStrokeMatrix[3], translation(0, c.dy, 0), "stroke");
    EXPECT_NEAR(s.tireHubMatrix[3].m[1][3], s.tirePosition[3].y + c.dy, kTol);
    expectMatrixNear(s.tireStrokeMatrix[2], translation(0, 0, 0), "other wheel");
  }
  EXPECT_NEAR(std::atan2(0.04f, 0.675f), 0.0592f, 1e-4f);
  EXPECT_NEAR(std::atan2(0.02f, 0.675f), 0.0296f, 1e-4f);
}

TEST(CarState, StrokeFactorsArePerWheelAndPerDirection) {
  cCarState s;
  s.strokeFactor[1][0] = 0.1f;
  s.strokeFactor[1][1] = 0.3f;
  s.susStrokeCoefficient[1] = -0.5f;
  s.updateTireStrokeMatrix(1, nullptr);
  EXPECT_NEAR(s.tireStrokeMatrix[1].m[1][3], 0.05f, kTol);
  s.susStrokeCoefficient[1] = 0.5f;
  s.updateTireStrokeMatrix(1, nullptr);
  EXPECT_NEAR(s.tireStrokeMatrix[1].m[1][3], -0.15f, kTol);
}

TEST(CarState, WheelsOutsideTheFourAreIgnored) {
  cCarState s;
  s.susStrokeCoefficient[0] = 1.0f;
  const cCarState before = s;
  for (long w : {-1L, 4L, 1000L}) s.updateTireStrokeMatrix(w, nullptr);
  for (int w = 0; w < cCarState::kWheels; ++w)
    expectMatrixNear(s.tireStrokeMatrix[w], before.tireStrokeMatrix[w], "kept");
  s.susStrokeCoefficient[2] = -0.25f;
  EXPECT_EQ(s.getSusStrokeCoefficient(2, nullptr), -0.25f);
  EXPECT_EQ(s.getSusStrokeCoefficient(4, nullptr), 0.0f);
  EXPECT_EQ(s.getSusStrokeCoefficient(static_cast<unsigned long>(-1), nullptr), 0.0f);
}

TEST(CarState, SpinTurnsTheWheelButNotItsHubOrPosition) {
  cCarState s;
  mountWheels(s);
  s.rotation = {0.1f, 0.7f, -0.05f};
  s.position = {10, 0.5f, -3};
  s.steer = 0.2f;
  s.updateMatrix(nullptr);
  const cCarState still = s;
  s.tireRotation[0] = kPi / 2.0f;
  s.updateMatrix(nullptr);
  expectMatrixNear(s.tireHubMatrix[0], still.tireHubMatrix[0], "hub");
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(s.tireMatrix[0].m[r][3], still.tireMatrix[0].m[r][3], kTol);
  // The spin is about the wheel's own x axis: x stays, y turns to where z was.
  const _sVector3d x0 = column(still.tireMatrix[0], 0);
  const _sVector3d x1 = column(s.tireMatrix[0], 0);
  const _sVector3d z0 = column(still.tireMatrix[0], 2);
  const _sVector3d y1 = column(s.tireMatrix[0], 1);
  EXPECT_NEAR(x1.x, x0.x, kTol);
  EXPECT_NEAR(x1.z, x0.z, kTol);
  EXPECT_NEAR(y1.x, z0.x, kTol);
  EXPECT_NEAR(y1.y, z0.y, kTol);
  EXPECT_NEAR(y1.z, z0.z, kTol);
}

TEST(CarState, SimpleUpdateMatchesTheFullOneWithoutOffsetsAndAddsThem) {
  cCarState s;
  mountWheels(s);
  s.rotation = {0.05f, -1.1f, 0.02f};
  s.position = {3, 1, 4};
  s.steer = -0.25f;
  for (int w = 0; w < cCarState::kWheels; ++w) {
    s.susStrokeCoefficient[w] = 0.3f * static_cast<float>(w) - 0.4f;
    s.tireRotation[w] = 0.9f * static_cast<float>(w);
  }
  s.updateMatrix(nullptr);
  cCarState simple = s;
  // A changed stroke must not reach the simple variant's matrices: it keeps the stored ones.
  for (float& c : simple.susStrokeCoefficient) c = 1.0f;
  simple.updateTireMatrixSimple();
  for (int w = 0; w < cCarState::kWheels; ++w) {
    expectMatrixNear(simple.tireMatrix[w], s.tireMatrix[w], "wheel");
    expectMatrixNear(simple.tireHubMatrix[w], s.tireHubMatrix[w], "hub");
  }
  simple.tireOffset[2] = {0.0f, 0.0f, 0.5f};
  simple.updateTireMatrixSimple();
  // Half a metre further forward along the body's z axis.
  const _sVector3d f = column(s.matrix, 2);
  EXPECT_NEAR(simple.tireHubMatrix[2].m[0][3], s.tireHubMatrix[2].m[0][3] + 0.5f * f.x, kTol);
  EXPECT_NEAR(simple.tireHubMatrix[2].m[2][3], s.tireHubMatrix[2].m[2][3] + 0.5f * f.z, kTol);
  expectMatrixNear(simple.tireHubMatrix[3], s.tireHubMatrix[3], "untouched wheel");
}

TEST(CarState, ACopyCarriesEveryFieldAndItsOwnSimOutput) {
  cCarState a;
  a.ulTime = 1234;
  a.flags = cCarState::kFLAG_HEADLIGHT | cCarState::kFLAG_BLOWOFF;
  a.speed = 88.5f;
  a.fTacho = 6500.0f;
  a.slGear = 4;
  a.slShiftDir = -1;
  a.accel = 0.7f;
  a.brake = 0.1f;
  a.steer = 0.05f;
  a.position = {1, 2, 3};
  a.rotation = {0.1f, 0.2f, 0.3f};
  mountWheels(a);
  for (int w = 0; w < cCarState::kWheels; ++w) {
    a.tireOffset[w] = {0.01f * w, 0, 0};
    a.strokeFactor[w][0] = 0.1f + w;
    a.strokeFactor[w][1] = 0.2f + w;
    a.susStrokeCoefficient[w] = 0.1f * w;
    a.tireRotation[w] = 1.0f + w;
    a.brakeHeat[w] = 0.25f * w;
    a.tireSmoke[w] = 0.2f * w;
  }
  a.updateMatrix(nullptr);
  a.collision[7].ulAttribute = 9;
  a.collision[7].fHeight = 2.5f;
  a.collision[7].bHit = true;
  a.simOutputRecord.afValue[2] = 4.5f;
  a.simOutputRecord.aulWord[1] = 99;
  a.simValue = -1.5f;
  a.simAux[1] = 42;

  auto check = [&a](const cCarState& b) {
    EXPECT_EQ(b.ulTime, a.ulTime);
    EXPECT_EQ(b.flags, a.flags);
    EXPECT_EQ(b.speed, a.speed);
    EXPECT_EQ(b.fTacho, a.fTacho);
    EXPECT_EQ(b.slGear, a.slGear);
    EXPECT_EQ(b.slShiftDir, a.slShiftDir);
    EXPECT_EQ(b.accel, a.accel);
    EXPECT_EQ(b.brake, a.brake);
    EXPECT_EQ(b.steer, a.steer);
    EXPECT_EQ(b.rotation.z, a.rotation.z);
    expectMatrixNear(b.matrix, a.matrix, "body");
    for (int w = 0; w < cCarState::kWheels; ++w) {
      expectMatrixNear(b.tireMatrix[w], a.tireMatrix[w], "wheel");
      expectMatrixNear(b.tireHubMatrix[w], a.tireHubMatrix[w], "hub");
      expectMatrixNear(b.tireStrokeMatrix[w], a.tireStrokeMatrix[w], "stroke");
      EXPECT_EQ(b.tirePosition[w].x, a.tirePosition[w].x);
      EXPECT_EQ(b.tireOffset[w].x, a.tireOffset[w].x);
      EXPECT_EQ(b.strokeFactor[w][0], a.strokeFactor[w][0]);
      EXPECT_EQ(b.strokeFactor[w][1], a.strokeFactor[w][1]);
      EXPECT_EQ(b.susStrokeCoefficient[w], a.susStrokeCoefficient[w]);
      EXPECT_EQ(b.tireRotation[w], a.tireRotation[w]);
      EXPECT_EQ(b.brakeHeat[w], a.brakeHeat[w]);
      EXPECT_EQ(b.tireSmoke[w], a.tireSmoke[w]);
    }
    EXPECT_EQ(b.collision[7].ulAttribute, 9u);
    EXPECT_EQ(b.collision[7].fHeight, 2.5f);
    EXPECT_TRUE(b.collision[7].bHit);
    EXPECT_EQ(b.simValue, a.simValue);
    EXPECT_EQ(b.simAux[1], 42u);
    EXPECT_EQ(b.simOutput, &b.simOutputRecord);
    EXPECT_EQ(b.simOutput->afValue[2], 4.5f);
    EXPECT_EQ(b.simOutput->aulWord[1], 99u);
  };
  const cCarState copied(a);
  check(copied);
  cCarState assigned;
  assigned = a;
  check(assigned);
}

}  // namespace
