// The player car on the road: a tyre over a wall triangle keeps its road height, gutters drop
// or drag a tyre by speed, the last safe pose comes back only when a third tyre leaves the
// road and only from a clean pose, the attitude on a slope, the wall push and the snap of a
// deep hit, the opponent view from the other actor's slot (none for a standalone car), the
// opponent's box two frames ahead, the car-to-car push, and the wheel spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/tests/carsim/GridRoad.h"
#include "platform/tests/TempDir.h"

namespace {

using _sSerial::_sVector3d;

using gridroad::flat;
using gridroad::kRoad;
using gridroad::kWall;

// A car of known size on a road of 1 m cells whose codes and heights the test chooses.
class KelmCarContact : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(road_.dir.made());
    const float soft[cKelmCar::kSoftValues] = {0.8f, 0.8f, 1.3f, 1.3f, 0.9f, 0.9f, 2.2f, 2.2f, 0.3f, 0.3f, 0.1f};
    std::copy(std::begin(soft), std::end(soft), car_.softOwn);
    std::copy(std::begin(soft), std::end(soft), car_.softOpponent);
    for (int i = 0; i < 4; ++i) {
      car_.fSpring[i] = 0.1f;
      car_.fSpring[4 + i] = 0.1f;
    }
    car_.ppCarState = &slot_;
    CAR_WORK& w = *car_.pWork;
    w.slCourseNumber = 6;
    w.fVmax = 50.0f;
  }
  void TearDown() override {
    cClearCurrentRoad();
    g_pCarStateRef[0] = g_pCarStateRef[1] = nullptr;
  }

  void road(int columns, int rows, const std::function<float(float, float)>& y,
            const std::function<uint16_t(int, int)>& code, float gx = 0.0f, float gz = 0.0f) {
    ASSERT_TRUE(road_.make(columns, rows, y, code, gx, gz));
    car_.pRoad = &road_.collision;
  }
  void place(float x, float y, float z) {
    car_.pWork->v3Pos = {x, y, z};
    state_.position = {x, y, z};
  }

  gridroad::TestRoad road_{"vantor-contact-"};
  cCarState state_;
  cCarState* slot_ = &state_;
  cKelmCar car_{kCAR_DRIVE_MODE_PLAYER, nullptr};
};

TEST_F(KelmCarContact, ATyreOverAWallTriangleKeepsItsRoadHeight) {
  road(20, 40, flat, [](int c, int) { return c < 5 ? kWall : kRoad; });
  cCrsColliResult& r = state_.collision[cKelmCar::kSlotTyre + 2];
  // On the road: the height above it and the surface code.
  cVector got = car_.calcTireColli(2, {0, 0, 0}, {10.5f, 0.42f, 10.5f});
  EXPECT_NEAR(got.y, 0.42f, 1e-5f);
  EXPECT_EQ(car_.pWork->ucSurface[2], kRoad);
  EXPECT_TRUE(car_.bTyreHit[2]);
  // Over the wall 2 m up: last frame's 0.42, not the 2 m above the wall triangle.
  got = car_.calcTireColli(2, {0, 0, 0}, {2.5f, 2.0f, 10.5f});
  EXPECT_NEAR(got.y, 0.42f, 1e-5f);
  EXPECT_TRUE(r.bHit);
  EXPECT_EQ(car_.pWork->ucSurface[2], 0) << "the wall's low byte";
  got = car_.calcTireColli(2, {0, 0, 0}, {3.5f, 3.0f, 11.5f});
  EXPECT_NEAR(got.y, 0.42f, 1e-5f) << "still the road's height on a second frame on the wall";
  // Off the mesh: no hit, the unit vector, surface 0.
  got = car_.calcTireColli(2, {0, 0, 0}, {60.0f, 1.0f, 10.0f});
  EXPECT_EQ(got.x, 0.0f);
  EXPECT_EQ(got.y, 1.0f);
  EXPECT_EQ(got.z, 0.0f);
  EXPECT_FALSE(car_.bTyreHit[2]);
  EXPECT_EQ(car_.pWork->ucSurface[2], 0);
  // A wall after a miss: height 0.
  got = car_.calcTireColli(2, {0, 0, 0}, {2.5f, 2.0f, 10.5f});
  EXPECT_EQ(got.y, 0.0f);
}

TEST_F(KelmCarContact, GuttersDropOrDragATyreBySpeed) {
  struct Case {
    const char* what;
    int32_t course;
    uint16_t gutter;
    float ratio;
    float drop;  // tyre 0 below tyre 1
    bool drag;
  } const cases[] = {
      {"50 %: drops", 6, 45, 0.5f, 0.08f, false},
      {"20 %: drags", 6, 45, 0.2f, 0.0f, true},
      {"10 %: nothing", 6, 45, 0.1f, 0.0f, false},
      {"code 32 is no gutter here", 6, 32, 0.5f, 0.0f, false},
      {"course 7, 38 %: drops further", 7, 32, 0.38f, 0.1f, false},
      {"course 7, 36 %: drags", 7, 32, 0.36f, 0.0f, true},
  };
  for (const Case& c : cases) {
    // The cell under tyre 0 only (x 9.2, z 18.7) is the gutter.
    road(20, 40, flat, [&](int col, int row) { return col == 9 && row == 18 ? c.gutter : kRoad; });
    *car_.pWork = CAR_WORK{};
    CAR_WORK& w = *car_.pWork;
    w.slCourseNumber = c.course;
    w.fSpeedRatio = c.ratio;
    w.fScoreGutter = -327.0f;
    place(10.0f, 1.0f, 20.0f);
    car_.execMCar();
    EXPECT_EQ(w.ucSurface[0], c.gutter) << c.what;
    EXPECT_NEAR(w.fTyreHeight[1] - w.fTyreHeight[0], c.drop, 1e-5f) << c.what;
    EXPECT_EQ(w.bGutter, c.drop > 0.0f ? 1 : 0) << c.what;
    EXPECT_EQ(w.bGutterSound, c.drag ? 1 : 0) << c.what;
    EXPECT_NEAR(w.fResistance, c.drag ? 0.18f : 0.0f, 1e-6f) << c.what;
    EXPECT_EQ(w.fScoreGutter, c.drag ? -330.0f : -327.0f) << c.what << ": not below -330";
  }
}

TEST_F(KelmCarContact, TheSafePoseComesBackWithTheThirdTyreOffAndOnlyFromACleanOne) {
  // Off the road (code 0): columns below 5, and below 7 in rows below 10.
  road(20, 40, flat, [](int c, int r) { return (c < 5 || (c < 7 && r < 10)) ? uint16_t{0} : kRoad; });
  CAR_WORK& w = *car_.pWork;
  auto offCount = [&] {
    return std::count_if(std::begin(w.ucSurface), std::end(w.ucSurface), [](uint8_t s) { return s < 16; });
  };
  place(10.0f, 1.0f, 20.0f);
  car_.execMCar();
  ASSERT_EQ(offCount(), 0);
  EXPECT_EQ(car_.geoSafe.v3Position.x, 10.0f) << "taken on a clean frame";
  EXPECT_EQ(car_.workSafe.v3Pos.x, 10.0f);

  place(5.5f, 1.0f, 20.0f);
  car_.execMCar();
  ASSERT_EQ(offCount(), 2);
  EXPECT_EQ(w.v3Pos.x, 5.5f) << "two tyres off: the car stays";
  EXPECT_EQ(car_.geoOwn.v3Position.x, 5.5f);
  EXPECT_EQ(car_.geoSafe.v3Position.x, 10.0f) << "and the safe pose is not taken";

  place(5.5f, 1.0f, 10.0f);
  car_.execMCar();
  EXPECT_EQ(w.v3Pos.x, 10.0f) << "the third tyre brings the safe pose back";
  EXPECT_EQ(w.v3Pos.z, 20.0f);
  EXPECT_EQ(car_.geoOwn.v3Position.z, 20.0f);
  EXPECT_EQ(offCount(), 0) << "the whole record came back";

  // A car that never stood clean keeps going.
  cKelmCar fresh(kCAR_DRIVE_MODE_PLAYER, nullptr);
  std::copy(std::begin(car_.softOwn), std::end(car_.softOwn), fresh.softOwn);
  fresh.pRoad = &road_.collision;
  fresh.ppCarState = &slot_;
  fresh.pWork->v3Pos = {5.5f, 1.0f, 10.0f};
  fresh.execMCar();
  EXPECT_EQ(fresh.pWork->v3Pos.x, 5.5f);
  EXPECT_EQ(fresh.geoOwn.v3Position.x, 5.5f);
}

TEST_F(KelmCarContact, HeightAndPitchFromTheFourTyres) {
  // Flat: the mean of the ground and the two radii.
  road(20, 40, flat, [](int, int) { return kRoad; });
  CAR_WORK& w = *car_.pWork;
  place(10.0f, 1.0f, 20.0f);
  car_.execMCar();
  EXPECT_NEAR(w.v3Pos.y, (0.3f + 0.3f) / 4.0f, 1e-5f);
  EXPECT_NEAR(w.fPitch, 0.0f, 1e-6f);
  EXPECT_NEAR(w.fRoll, 0.0f, 1e-6f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(state_.susStrokeCoefficient[i], 0.0f) << i;

  // The road climbs 0.1 per metre of z: the rear (+z) stands higher, the nose dips.
  road(
      20, 40, [](float, float z) { return 0.1f * z; }, [](int, int) { return kRoad; }, 0.0f, 0.1f);
  place(10.0f, 3.0f, 20.0f);
  car_.execMCar();
  EXPECT_NEAR(w.fPitch, std::asin(0.1f), 1e-4f);
  EXPECT_NEAR(w.fRoll, 0.0f, 1e-5f);
  EXPECT_NEAR(w.v3Pos.y, 2.0f + 0.15f, 2e-3f) << "the ground under the centre and the radii";
  // The roll from a road that climbs along x.
  road(
      20, 40, [](float x, float) { return 0.05f * x; }, [](int, int) { return kRoad; }, 0.05f, 0.0f);
  place(10.0f, 3.0f, 20.0f);
  car_.execMCar();
  EXPECT_NEAR(w.fRoll, std::asin(-0.05f), 1e-4f) << "the left (-x) tyres lie lower";
}

TEST_F(KelmCarContact, TheWallPushesTheCarOutAndADeepHitSnapsItToThePath) {
  // A wall below x = 10.
  road(30, 40, flat, [](int c, int) { return c < 10 ? kWall : kRoad; });
  CAR_WORK& w = *car_.pWork;
  car_.bRacing = true;
  place(10.5f, 0.5f, 20.0f);
  state_.position = {12.0f, 0.5f, 20.0f};
  car_.execMCar();
  EXPECT_NEAR(w.fWallDepth[0], 0.4f, 1e-3f) << "corner 0 at x 9.6";
  EXPECT_NEAR(w.fWallDepth[2], 0.4f, 1e-3f);
  EXPECT_EQ(w.fWallDepth[1], 0.0f);
  EXPECT_EQ(w.ucWallAttr[1], 0);
  EXPECT_NEAR(w.fWallPushX, 0.8f, 2e-3f) << "both left corners push to +x";
  EXPECT_NEAR(w.fWallPushZ, 0.0f, 1e-4f);
  EXPECT_EQ(w.bSnapToPath, 0);
  EXPECT_NEAR(w.v3Pos.x, 11.3f, 2e-3f);

  // From x 14 last frame to 6 now: 4.9 beyond the wall at each left corner.
  place(6.0f, 0.5f, 20.0f);
  state_.position = {14.0f, 0.5f, 20.0f};
  car_.execMCar();
  EXPECT_EQ(w.bSnapToPath, 1);
  EXPECT_EQ(w.fWallPushX, 4.0f) << "limited";

  // Before the start no wall is looked at.
  car_.bRacing = false;
  place(6.0f, 0.5f, 20.0f);
  state_.position = {14.0f, 0.5f, 20.0f};
  car_.execMCar();
  EXPECT_EQ(w.fWallPushX, 0.0f);
  EXPECT_EQ(w.bSnapToPath, 0);
}

TEST_F(KelmCarContact, TheOpponentViewFromTheOtherActorsSlot) {
  cCarState other;
  cCarState* otherSlot = &other;
  other.position = {3.0f, 0.5f, 7.0f};
  other.rotation = {0.01f, 2.0f, 0.02f};
  other.steer = 0.5f;
  other.simValue = 123.0f;
  CAR_WORK& w = *car_.pWork;
  w.fCarPushX = 0.25f;
  w.fCarPushZ = -0.5f;
  struct Case {
    int32_t actor;
    int32_t slot;  // -1: no opponent
  } const cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {-1, -1}};
  for (const Case& c : cases) {
    car_.slActorIndex = c.actor;
    car_.geoOpponent = CAR_GEO{};
    other.simAux[0] = other.simAux[1] = other.simAux[2] = 0;
    g_pCarStateRef[0] = g_pCarStateRef[1] = nullptr;
    // Both slots hold the state: only the right one may be read.
    if (c.slot >= 0) g_pCarStateRef[c.slot] = &otherSlot;
    if (c.slot < 0) g_pCarStateRef[0] = g_pCarStateRef[1] = &otherSlot;
    w.fOpponentScore = 0.0f;
    car_.makeCommonCG();
    if (c.slot < 0) {
      EXPECT_EQ(car_.geoOpponent.ucCollisionID, 0) << "standalone: no opponent";
      EXPECT_EQ(other.simAux[0], 0u);
      EXPECT_EQ(w.fOpponentScore, 0.0f);
      continue;
    }
    EXPECT_EQ(car_.geoOpponent.ucCollisionID, 1) << c.actor;
    EXPECT_EQ(car_.geoOpponent.v3Position.z, 7.0f);
    EXPECT_EQ(car_.geoOpponent.v3Rotation.y, 2.0f);
    EXPECT_FLOAT_EQ(car_.geoOpponent.fSteerAngle, 0.5f * 3.14159265f * 0.235f);
    const _sVector3d push = cKelmCar::readPushSlot(other);
    EXPECT_EQ(push.x, 0.25f) << "our push in the other car's push slot";
    EXPECT_EQ(push.y, 0.0f);
    EXPECT_EQ(push.z, -0.5f);
    EXPECT_EQ(w.fOpponentScore, 123.0f);
  }
  // The motion since the last view.
  car_.slActorIndex = 0;
  g_pCarStateRef[0] = nullptr;
  g_pCarStateRef[1] = &otherSlot;
  car_.makeCommonCG();
  other.position = {4.0f, 0.5f, 9.0f};
  car_.makeCommonCG();
  EXPECT_EQ(car_.geoOpponent.v3Motion.x, 1.0f);
  EXPECT_EQ(car_.geoOpponent.v3Motion.z, 2.0f);
  EXPECT_EQ(car_.geoOpponent.v3PrevPosition.x, 3.0f);
}

TEST_F(KelmCarContact, TheOpponentsBoxTwoFramesAheadButNotOnTheFirstFrame) {
  CAR_GEO geo{};
  geo.ucCollisionID = 0x21;  // only the low 5 bits are the id
  geo.v3Position = {3.0f, 0.5f, 5.0f};
  geo.v3Rotation = {0.0f, 1.0f, 0.0f};
  CC_Param p{};
  car_.CAR_GEO2CC_ParamOther(&p, &geo);
  EXPECT_EQ(p.id, 1u);
  EXPECT_EQ(p.pos.x, 3.0f) << "no previous position yet";
  EXPECT_EQ(p.pos.z, 5.0f);
  EXPECT_EQ(p.ang.y, 1.0f);
  EXPECT_FLOAT_EQ(p.size.x, 0.9f);
  EXPECT_FLOAT_EQ(p.size.y, 1.2f);
  EXPECT_FLOAT_EQ(p.size.z, 4.4f * 0.55f);
  geo.v3Position = {4.0f, 0.6f, 7.0f};
  car_.CAR_GEO2CC_ParamOther(&p, &geo);
  EXPECT_EQ(p.pos.x, 6.0f);
  EXPECT_EQ(p.pos.y, 0.6f);
  EXPECT_EQ(p.pos.z, 11.0f);
  EXPECT_EQ(car_.v2OpponentPrev.x, 4.0f) << "the unmoved position is kept";
  EXPECT_EQ(car_.v2OpponentPrev.y, 7.0f);
}

TEST_F(KelmCarContact, TheOtherCarPushesOnlyInASessionAndFadesWhenApart) {
  CAR_WORK& w = *car_.pWork;
  w.v3Pos = {0.0f, 0.5f, 0.0f};
  car_.geoOpponent.ucCollisionID = 1;
  car_.geoOpponent.v3Position = {1.2f, 0.5f, 0.0f};  // overlapping side by side
  car_.CommonCarCollision();
  EXPECT_EQ(w.bCarHit, 1);
  EXPECT_EQ(w.slCarHitTimer, 30);
  EXPECT_EQ(w.fCarPushX, 0.0f) << "no session: no push";
  ASSERT_GT(car_.ccOwn.nbHit, 0);
  {
    cGameSession session;
    car_.v2OpponentPrev = {0.0f, 0.0f};
    car_.CommonCarCollision();
    const Vector v = car_.ccOwn.hit[0].vec;
    EXPECT_LT(v.x, 0.0f) << "pushed away from the other car";
    EXPECT_FLOAT_EQ(w.fCarPushX, 0.0825f * v.x);
    const float pushed = w.fCarPushX;
    car_.geoOpponent.v3Position = {30.0f, 0.5f, 0.0f};
    car_.v2OpponentPrev = {0.0f, 0.0f};
    car_.CommonCarCollision();
    EXPECT_EQ(w.bCarHit, 0);
    EXPECT_EQ(w.slCarHitTimer, 29);
    EXPECT_FLOAT_EQ(w.fCarPushX, pushed * 0.15f);
    w.fCarPushZ = 9.0f;
    car_.CommonCarCollision();
    EXPECT_EQ(w.fCarPushZ, 1.35f) << "9 x 0.15, then limited to 1.5 at most";
  }
}

TEST_F(KelmCarContact, WheelSpinFollowsTheDistanceAndTheBrake) {
  CAR_WORK& w = *car_.pWork;
  w.fDt = 1.0f / 60.0f;
  w.slCarIndex = 0;
  w.fDrift = 0.5f;
  struct Case {
    float brake, front;
  } const cases[] = {{0.0f, 1.0f}, {0.7f, 1.0f}, {0.8f, 0.9f}, {0.95f, 0.8f}};
  for (const Case& c : cases) {
    state_.speed = 36.0f;
    for (float& r : state_.tireRotation) r = 0.0f;
    w.fBrake = c.brake;
    car_.stepWheelSpin();
    const float d = 3.6f * 36.0f / 60.0f;
    const float turn = d / (2.0f * 3.14159265f * 0.3f);
    EXPECT_NEAR(state_.tireRotation[0], turn * c.front, 1e-4f) << c.brake;
    EXPECT_NEAR(state_.tireRotation[1], turn * c.front, 1e-4f) << c.brake;
    EXPECT_NEAR(state_.tireRotation[3], turn * (1.0f + 0.3f * 0.5f * R8SetCarXX2Limit[0]), 1e-4f) << c.brake;
  }
}

}  // namespace
