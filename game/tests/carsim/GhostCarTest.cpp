// The ghost car on the data tree's circuit: its box from the car table, the pose at race times
// before, inside and after the recording, a jump of the race time shown in the same frame, the
// contact refreshed under the body, the wheels and at the box's corners, and exit.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/Timer.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostCar.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/tests/carsim/GhostFixture.h"

namespace ghost_test {
namespace {

// Drives one ghost car through the timer: at() sets the paused time and runs a single update, and
// the tests compare the resulting state_ with the circuit. Recorded frame f stands at centre point
// f at 16 * f ms, so each expected pose can be read from point(f).
class GhostCarOnTheCircuit : public CircuitCourseFixture {
protected:
  void SetUp() override {
    CircuitCourseFixture::SetUp();
    // The timer's fields are static and outlive the fixture, so both are saved here and put back
    // in TearDown.
    savedPaused_ = cTimer::_bIsPaused;
    savedTime_ = cTimer::_nPauseTime;
    cTimer::_bIsPaused = true;
    course_.create(0, false);
    // The own car along the centre path, a point (2 m) a frame, facing along it.
    Bytes b = currentHeader(cGhostResource::kVersion, kFrames, 1, 0);
    for (int32_t f = 0; f < kFrames; ++f) {
      const auto& p = circuit.center[static_cast<size_t>(f)];
      // The last frame takes its heading from point kFrames, so the centre path needs at least 61
      // points.
      const auto& n = circuit.center[static_cast<size_t>(f + 1)];
      // Yaw is 0 along +z and grows towards +x. A heading along +x gives pi/2, stored below as the
      // half-angle quaternion (0, 0.707, 0, 0.707).
      const float yaw = std::atan2(n.x - p.x, n.z - p.z);
      Rec r;
      r.time = 16 * f;
      r.pos[0] = p.x;
      r.pos[1] = p.y;
      r.pos[2] = p.z;
      r.q[1] = std::sin(yaw / 2);
      r.q[3] = std::cos(yaw / 2);
      appendRecord(b, r);
    }
    ASSERT_TRUE(ghost_.loadFromMemory(b.data(), b.size()));
    spec_.nCarID = SuspensionCarDB::kCarID;
    car_.ppCarState = &slot_;
    car_.pCourse = &course_;
    car_.pCarSpec = &spec_;
  }
  void TearDown() override {
    cTimer::_bIsPaused = savedPaused_;
    cTimer::_nPauseTime = savedTime_;
    CircuitCourseFixture::TearDown();
  }
  void at(int32_t time) {
    cTimer::_nPauseTime = time;
    car_.customUpdate();
  }
  const coursewriter::PathPoint& point(int32_t i) const { return circuit.center[static_cast<size_t>(i)]; }

  static constexpr int32_t kFrames = 60;
  SuspensionCarDB cars_;
  cCourse course_;
  cGhostResource ghost_;
  cCarSpec spec_;
  cCarState state_;
  // The car reaches its state through a pointer to a pointer, so the slot must be a member that
  // lives as long as car_.
  cCarState* slot_ = &state_;
  cGhostCar car_{&ghost_, 0};
  bool savedPaused_ = false;
  int32_t savedTime_ = 0;
};

TEST_F(GhostCarOnTheCircuit, TheBoxFromTheCarTable) {
  EXPECT_EQ(car_.slKind, cCarProgram::kKIND_GHOST);
  EXPECT_FLOAT_EQ(car_._box.corner[0].x, 1.2f) << "the default box until init";
  car_.init(0);
  const float* q = SuspensionCarDB::kSoft;
  // With kSoft this is -(0.32 + 1.50) = -1.82, so the corners at +z are (±0.86, -1.82, 2.10) and
  // those at -z are (±0.84, -1.82, -2.05).
  const float h = -(q[9] + q[12]);
  const _sVector3d expected[4] = {{q[4], h, q[6]}, {-q[4], h, q[6]}, {q[5], h, -q[7]}, {-q[5], h, -q[7]}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(car_._box.corner[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(car_._box.corner[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(car_._box.corner[i].z, expected[i].z) << i;
  }
  EXPECT_FLOAT_EQ(state_.position.z, point(0).z) << "placed at race time 0";
  cGhostCar::sBBox unknown;
  // The table holds only ids 0x0100 to 0x0102. Its own value here would be -2.05, which tells the
  // default apart.
  unknown.initialize(0x0777);
  EXPECT_FLOAT_EQ(unknown.corner[3].z, -2.0f) << "a car the table does not hold keeps the default";
}

TEST_F(GhostCarOnTheCircuit, TheRecordedPoseAtEveryRaceTime) {
  car_.init(0);
  at(-500);
  EXPECT_FLOAT_EQ(state_.position.x, point(0).x) << "before the first frame: the first";
  EXPECT_FLOAT_EQ(state_.position.z, point(0).z);
  // 168 ms lies between frame 10 at 160 and frame 11 at 176, a blend of one half.
  at(16 * 10 + 8);
  EXPECT_NEAR(state_.position.z, (point(10).z + point(11).z) / 2, 1e-4f) << "half-way between frames 10 and 11";
  // Puts the car back on frame 10 exactly, since the distance below is measured from there.
  at(16 * 10);
  // A jump of the race time: the car stands at the new time in the same frame, and its speed
  // is the jump's.
  at(16 * 50);
  EXPECT_FLOAT_EQ(state_.position.z, point(50).z);
  EXPECT_FLOAT_EQ(state_.position.x, point(50).x);
  // The jump along the body's forward axis at frame 50.
  const auto& m = state_.matrix.m;
  // Column 2 of the matrix is the body's z axis in the world, so this dot product is signed and
  // leaves out sideways travel.
  const float ahead = (point(50).x - point(10).x) * m[0][2] + (point(50).y - point(10).y) * m[1][2] +
                      (point(50).z - point(10).z) * m[2][2];
  // A jump almost square to the heading would give a speed near zero and prove little.
  ASSERT_GT(std::fabs(ahead), 2.0f);
  // The factor applies per update, whatever race time was skipped: 40 m ahead gives 8640, though
  // the jump spans 640 ms.
  EXPECT_NEAR(state_.speed, ahead * 216.0f, std::fabs(ahead) * 216.0f * 1e-3f);
  at(100000);
  EXPECT_FLOAT_EQ(state_.position.z, point(kFrames - 1).z) << "after the last frame: the last";
  at(200000);
  EXPECT_FLOAT_EQ(state_.position.z, point(kFrames - 1).z) << "and it stays there";
}

TEST_F(GhostCarOnTheCircuit, TheContactIsRefreshed) {
  car_.init(0);
  at(16 * 20);
  // The collision array holds the body at 0, the wheels at 1 to 4 and the box's corners at 5 to 8.
  const cCrsColliResult& body = state_.collision[0];
  EXPECT_TRUE(body.bHit) << "the road under the body";
  EXPECT_NEAR(body.v3Position.z, point(20).z, 1e-4f);
  EXPECT_NEAR(body.fHeight, 0.0f, 0.05f) << "the recorded car stands on the road";
  for (int w = 0; w < 4; ++w) {
    const cCrsColliResult& tyre = state_.collision[1 + w];
    EXPECT_TRUE(tyre.bHit) << "wheel " << w;
    // Column 3 of a wheel's matrix is its position, so a contact left at an earlier pose fails
    // here.
    EXPECT_NEAR(tyre.v3Position.x, state_.tireMatrix[w].m[0][3], 1e-5f) << w;
    EXPECT_NEAR(tyre.v3Position.z, state_.tireMatrix[w].m[2][3], 1e-5f) << w;
  }
  for (int c = 0; c < 4; ++c) {
    const cCrsColliResult& wall = state_.collision[5 + c];
    // Box corners are in body space and need the current matrix to be compared with world
    // contacts.
    const _sVector3d corner = state_.matrix.transformPoint(car_._box.corner[c]);
    EXPECT_NEAR(wall.v3Position.x, corner.x, 1e-4f) << "corner " << c;
    EXPECT_NEAR(wall.v3Position.z, corner.z, 1e-4f) << c;
    EXPECT_NEAR(wall.v3PrevPosition.z, state_.position.z, 1e-4f) << "from the body";
    EXPECT_TRUE(wall.bHit) << "the move finds the road";
    EXPECT_EQ(wall.ulAttribute & coursewriter::kCircuitWall, 0u) << "inside the road no wall is met";
  }
  // The recorded strokes are zero, so the angle comes from the car table alone: atan2(0.08,
  // 0.675), about 0.118 rad.
  EXPECT_FLOAT_EQ(state_.strokeFactor[2][0], std::atan2(SuspensionCarDB::kSoft[13], 0.675f));

  // Without a collision only the arm angles change.
  cCarState bare;
  bare.matrix = state_.matrix;
  cGhostCar::updateState(&bare, &spec_, car_._box, nullptr);
  EXPECT_FALSE(bare.collision[0].bHit);
  EXPECT_FLOAT_EQ(bare.strokeFactor[0][0], std::atan2(SuspensionCarDB::kSoft[11], 0.675f));
  // A null state must be accepted; the check is that the call returns.
  cGhostCar::updateState(nullptr, &spec_, car_._box, course_.getCollision());
}

TEST_F(GhostCarOnTheCircuit, ExitLetsTheGhostGo) {
  car_.init(0);
  at(16 * 5);
  car_.exit();
  EXPECT_EQ(car_._pResource, nullptr);
  EXPECT_EQ(car_._nIndex, -1);
  const float z = state_.position.z;
  // The update still runs after exit, now with a null resource, and must leave the last pose
  // alone.
  at(16 * 40);
  EXPECT_FLOAT_EQ(state_.position.z, z) << "nothing replayed after exit";
}

}  // namespace
}  // namespace ghost_test
