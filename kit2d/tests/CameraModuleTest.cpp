// The camera modules, the turn toward the camera, the screen perspective and the detach
// module on writer-made trunks, the fixture's default camera as the current camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit2d/momentum/velm_detach_coordinate.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

// Tests write the engine side, defaultCamera_, and read the outcome through the kit's camera_, so
// both must stand for one camera. Each test starts with the eye at (0, 0, 10) looking down -z at
// the origin.
class CameraModule : public RecordingFramework {
protected:
  void SetUp() override {
    RecordingFramework::SetUp();
    // Kept apart from the environment, so that eye() still works after a test clears
    // _pCurrentCamera.
    camera_ = env_->_pCurrentCamera;
    ASSERT_NE(camera_, nullptr);
    defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
    defaultCamera_.vInterest = {0.0f, 0.0f, 0.0f};
    defaultCamera_.vDirection = {0.0f, 0.0f, -1.0f};
  }
  // Goes first in a trunk's list, so that the camera or turn module after it finds the leaf at (x,
  // y, z).
  static Mom place(float x, float y, float z) { return moduleOf(0, translateNormalBlock({x, y, z}, 2)); }
  KfVector eye() const {
    KfVector v;
    camera_->GetPosition(&v);
    return v;
  }
  KfVector target() const {
    KfVector v;
    camera_->GetTarget(&v);
    return v;
  }
  XolCamera* camera_ = nullptr;
};

void expectVector(const KfVector& v, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

TEST_F(CameraModule, TheEyeFollowsTheLeafOrItsStartEyeCarriedByIt) {
  VelkTrunk* absolute = startRecorded({place(1, 2, 3), moduleOf(450, cameraBlock(0))});
  frame(absolute);
  expectVector(eye(), 1, 2, 3);

  // The absolute run left the eye at (1, 2, 3), so it is put back before the relative trunk takes
  // its start eye. Start eye (0, 0, 10) carried by a leaf at (5, 0, 0) gives (5, 0, 10) in all
  // three frames; carrying the current eye instead would give x = 10 in the second.
  defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
  VelkTrunk* relative = startRecorded({place(5, 0, 0), moduleOf(450, cameraBlock(1))});
  for (int i = 0; i < 3; ++i) {
    frame(relative);
    expectVector(eye(), 5, 0, 10);
  }
  // Without a camera nothing is set.
  env_->_pCurrentCamera = nullptr;
  frame(startRecorded({place(7, 7, 7), moduleOf(450, cameraBlock(0))}));
  expectVector(eye(), 5, 0, 10);
}

TEST_F(CameraModule, ARelativeTargetIsCarriedAgainEveryFrame) {
  defaultCamera_.vPosition = {0.0f, 10.0f, 0.0f};
  VelkTrunk* t = startRecorded({place(1, 0, 0), moduleOf(451, cameraBlock(1))});
  // Unlike the eye, the target is carried from where the last frame left it: with the leaf at x =
  // 1 it goes from 0 to 1, 2 and 3.
  for (int n = 1; n <= 3; ++n) {
    frame(t);
    expectVector(target(), static_cast<float>(n), 0, 0);
  }
  VelkTrunk* absolute = startRecorded({place(4, 5, 6), moduleOf(451, cameraBlock(0))});
  frame(absolute);
  expectVector(target(), 4, 5, 6);
}

TEST_F(CameraModule, TheRollIsWhatTheSendersSentInDegrees) {
  auto upFor = [](int32_t angle) {
    // SetRoll turns (0, 1, 0) about the viewing direction (0, 0, -1) by the angle.
    const float theta = static_cast<float>(angle) * kQetAngleToRadian;
    return KfVector{std::sin(theta), std::cos(theta), 0.0f, 0.0f};
  };
  struct Case {
    const char* name;
    std::vector<Mom> senders;
    int32_t angle;
  };
  // Angles count 65536 to the turn, and the sum of the degrees sent to index 0 is cut to a whole
  // unit: 90 gives 16384, 30 gives 5461.33 and so 5461. The lost third of a unit is about 3e-5
  // radians, more than the tolerance below.
  const Case cases[] = {
      {"one sender of 90", {moduleOf(700, sendNormalBlock({0}, 90))}, 16384},
      {"two of 45", {moduleOf(700, sendNormalBlock({0}, 45)), moduleOf(700, sendNormalBlock({0}, 45))}, 16384},
      {"30", {moduleOf(700, sendNormalBlock({0}, 30))}, 5461},
      {"none", {}, 0},
      {"index 1 is ignored", {moduleOf(700, sendNormalBlock({1}, 90))}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t relative = 0; relative < 2; ++relative) {
      std::vector<Mom> moms = c.senders;
      moms.push_back(moduleOf(452, cameraBlock(relative)));
      // No case expects this up vector, so the one without senders, which wants (0, 1, 0), passes
      // only if the module really sets the roll.
      defaultCamera_.vUp = {0.5f, 0.5f, 0.0f};
      frame(startRecorded(moms));
      KfVector up;
      camera_->GetUpVector(&up);
      const KfVector want = upFor(c.angle);
      expectVector(up, want.x, want.y, want.z, 1e-5f);
    }
  }
}

TEST_F(CameraModule, TurnTypesFaceTheEye) {
  // Type 0: the eye straight behind the leaf turns it half about y.
  defaultCamera_.vPosition = {0.0f, 0.0f, -5.0f};
  // The block takes the turn type, the distance to approach and the axis. Distance 0 keeps the
  // leaf in place, so only the turn shows.
  VelkTrunk* behind = startRecorded({moduleOf(150, turnCameraBlock(0, 0, 0))});
  expectVector(axis(matrixAfter(behind), 2), 0, 0, -1, 1e-4f);

  // Type 0 toward an eye to the side: +z ends on the direction to it.
  defaultCamera_.vPosition = {10.0f, 0.0f, 0.0f};
  VelkTrunk* side = startRecorded({moduleOf(150, turnCameraBlock(0, 0, 0))});
  expectVector(axis(matrixAfter(side), 2), 1, 0, 0, 1e-4f);

  // Type 2 about y: an eighth of a turn, then three eighths.
  struct Fix {
    KfVector eye;
    int32_t angle;
  } fixes[] = {{{10, 0, 10, 0}, 8192}, {{10, 0, -10, 0}, 24576}};
  for (const Fix& f : fixes) {
    defaultCamera_.vPosition = {f.eye.x, f.eye.y, f.eye.z};
    VelkTrunk* t = startRecorded({moduleOf(150, turnCameraBlock(2, 0, 1))});
    expectMatrixNear(matrixAfter(t), rotated(0, f.angle, 0), 1e-4f);
  }
  // Type 2 with an axis outside 0 to 2 turns nothing but still approaches.
  defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
  // Axis 7 selects no turn, but distance 3 still moves the leaf from the origin to z = 3.
  VelkTrunk* noAxis = startRecorded({moduleOf(150, turnCameraBlock(2, 3, 7))});
  const QetMatrix m = matrixAfter(noAxis);
  expectVector(KfVector{m.m[3], m.m[7], m.m[11], 0}, 0, 0, 3);
  expectVector(axis(m, 2), 0, 0, 1);

  // Type 1: the leaf's y is the camera's up axis and its z the direction to the eye.
  defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
  // A unit view makes the camera's up axis (0, 1, 0); with z toward the eye, the expected axes are
  // those of the identity.
  defaultCamera_.mtxView = _sSerial::_sMatrix34::unit;
  VelkTrunk* up = startRecorded({place(0, 0, 0), moduleOf(150, turnCameraBlock(1, 0, 0))});
  const QetMatrix u = matrixAfter(up);
  expectVector(axis(u, 1), 0, 1, 0);
  expectVector(axis(u, 2), 0, 0, 1);
  expectVector(axis(u, 0), 1, 0, 0);
}

TEST_F(CameraModule, TheApproachMovesTowardTheEyeAndType3DoesNothing) {
  defaultCamera_.vPosition = {0.0f, 0.0f, 10.0f};
  // The distance is a length and not a share of the way: 2 toward an eye 10 away ends at z = 2.
  VelkTrunk* t = startRecorded({moduleOf(150, turnCameraBlock(0, 2, 0))});
  const QetMatrix m = matrixAfter(t);
  expectVector(KfVector{m.m[3], m.m[7], m.m[11], 0}, 0, 0, 2);

  // Type 3 skips the approach as well, although distance 2 is given; tolerance 0 demands exactly
  // the placed matrix.
  VelkTrunk* none = startRecorded({place(1, 2, 3), moduleOf(150, turnCameraBlock(3, 2, 0))});
  QetMatrix want;
  QetMatrixInit(&want);
  want.m[3] = 1;
  want.m[7] = 2;
  want.m[11] = 3;
  expectMatrixNear(matrixAfter(none), want, 0.0f);

  // Without a camera the matrix stays.
  env_->_pCurrentCamera = nullptr;
  VelkTrunk* blind = startRecorded({place(1, 2, 3), moduleOf(150, turnCameraBlock(0, 2, 0))});
  expectMatrixNear(matrixAfter(blind), want, 0.0f);
}

TEST_F(CameraModule, ThePerspectiveTakesTheSumSentToParameterZero) {
  defaultCamera_.setPerspective(1.0f, 1.5f, 2.0f, 300.0f);
  struct Case {
    const char* name;
    std::vector<Mom> moms;
  };
  const Case cases[] = {
      {"45", {moduleOf(700, sendNormalBlock({0}, 45)), moduleOf(550, screenPerspectiveBlock())}},
      {"30 + 15",
       {moduleOf(700, sendNormalBlock({0}, 30)), moduleOf(700, sendNormalBlock({0}, 15)),
        moduleOf(550, screenPerspectiveBlock())}},
      {"index 1 ignored",
       {moduleOf(700, sendNormalBlock({1}, 20)), moduleOf(700, sendNormalBlock({0}, 45)),
        moduleOf(550, screenPerspectiveBlock())}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, because a module that did nothing would otherwise pass on the 45
    // degrees left by the case before.
    defaultCamera_.setPerspective(1.0f, 1.5f, 2.0f, 300.0f);
    frame(startRecorded(c.moms));
    // 45 degrees in radians; the aspect and both clip distances must come through unchanged.
    EXPECT_NEAR(defaultCamera_.fFovY, 0.7853982f, 1e-6f);
    EXPECT_FLOAT_EQ(defaultCamera_.fAspect, 1.5f);
    EXPECT_FLOAT_EQ(defaultCamera_.fNear, 2.0f);
    EXPECT_FLOAT_EQ(defaultCamera_.fFar, 300.0f);
  }
}

TEST_F(CameraModule, DetachingHappensOnceWhenTheCounterReachesTheTime) {
  VelkTrunk* t = startRecorded({moduleOf(602, detachCoordinateBlock(30, 0))});
  // The first frame runs with the counter at 0, so the 30th call sees 29 and the leaf is still
  // attached; the 31st sees 30 and detaches it.
  for (int i = 0; i < 30; ++i) frame(t);
  EXPECT_EQ(leafOf(t)->status.flags & kVelkLeafDetached, 0) << "29 frames have passed";
  frame(t);
  EXPECT_NE(leafOf(t)->status.flags & kVelkLeafDetached, 0);
  const auto* m = chainModule<_velmDetachCoordinate>(t, 0);
  EXPECT_EQ(m->_done, 1);
  EXPECT_NE(m->_flags & kVelkFlagEnded, 0u);
  ASSERT_NE(leafOf(t)->status.pDetachMatrix, nullptr);

  // With time 0 the counter matches at once, in the first frame.
  VelkTrunk* at0 = startRecorded({moduleOf(602, detachCoordinateBlock(0, 0))});
  frame(at0);
  EXPECT_NE(leafOf(at0)->status.flags & kVelkLeafDetached, 0);
}
