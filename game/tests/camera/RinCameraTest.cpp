// The controllable camera's moves and its rolled view matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/CameraMath.h"
#include "game/camera/RinCamera.h"
#include "game/tests/camera/CameraFixtures.h"

namespace {

using camera_test::near;
using camera_test::sameMatrix;
using camera_test::Vec;
using namespace camera_math;

// Builds a camera from just an eye and an interest. The update is part of the setup: the moves
// work along the axes the last update left, so a test that moves the camera straight after this
// call gets axes that fit the given eye.
cRinCamera at(const Vec& eye, const Vec& interest) {
  cRinCamera c;
  c.v3Position = eye;
  c.v3Interest = interest;
  c.update(false);
  return c;
}

TEST(RinCamera, KindRollAndViewMatrix) {
  cRinCamera c = at({3, 2, 8}, {0, 1, 0});
  EXPECT_EQ(c.slKind, 1);
  EXPECT_EQ(c.fRoll, 0.0f);
  cCamera plain;
  plain.v3Position = c.v3Position;
  plain.v3Interest = c.v3Interest;
  plain.update(false);
  EXPECT_TRUE(sameMatrix(c.mtxView, plain.mtxView)) << "roll 0 is the base camera's view";
  // This differs from the up axis the camera actually uses, so an update that read it would change
  // the matrix. It also stays in place as the marker for the last check of this test.
  c.v3Up = {1, 0, 0};
  c.update(false);
  EXPECT_TRUE(sameMatrix(c.mtxView, plain.mtxView)) << "v3Up is not read";

  c.fRoll = 1.5707964f;
  c.update(false);
  // The rolled up is minus the unrolled right axis.
  const Vec right = row(plain.mtxView, 0);
  EXPECT_TRUE(near(row(c.mtxView, 1), scale(right, -1.0f), 1e-5f));
  // Roll turns the camera about its own back axis, so row 2 must come out the same as without
  // roll.
  EXPECT_TRUE(near(row(c.mtxView, 2), row(plain.mtxView, 2), 1e-5f));
  EXPECT_TRUE(near(c.v3Up, Vec{1, 0, 0})) << "the rolled up is not stored";
}

TEST(RinCamera, Moves) {
  struct Case {
    const char* what;
    void (*move)(cRinCamera&);
    Vec eye, interest;
  };
  // Every case starts with the eye at (0, 0, 10) looking at the origin, so right is +x, up is +y
  // and back is +z. Dolly scales the distance by one minus its argument: 10 becomes 5 for 0.5 and
  // 20 for -1. An argument of 1 would give 0, but the eye stops 0.1 short and keeps a view
  // direction.
  const Case cases[] = {
      {"dolly 1: 0.1 from the interest", [](cRinCamera& c) { c.doDolly(1.0f); }, {0, 0, 0.1f}, {0, 0, 0}},
      {"dolly 0.5 halves", [](cRinCamera& c) { c.doDolly(0.5f); }, {0, 0, 5}, {0, 0, 0}},
      {"dolly -1 doubles", [](cRinCamera& c) { c.doDolly(-1.0f); }, {0, 0, 20}, {0, 0, 0}},
      {"move back along the back axis", [](cRinCamera& c) { c.doMove(0, 0, 1); }, {0, 0, 11}, {0, 0, 1}},
      {"move right and up", [](cRinCamera& c) { c.doMove(2, 3, 0); }, {2, 3, 10}, {2, 3, 0}},
      {"orbit a quarter turn about world up", [](cRinCamera& c) { c.doOrbit(1.5707964f, 0); }, {-10, 0, 0}, {0, 0, 0}},
      {"turn a quarter turn about camera up", [](cRinCamera& c) { c.doTurn(1.5707964f, 0); }, {0, 0, 10}, {10, 0, 10}},
      {"two moves use the axes of the last update",
       [](cRinCamera& c) {
         // The orbit puts the eye at (-10, 0, 0) without refreshing the axes, so the move still
         // goes along the old right, +x, and ends at -9. With an update in between, right would be
         // +z.
         c.doOrbit(1.5707964f, 0);
         c.doMove(1, 0, 0);
       },
       {-9, 0, 0},
       {1, 0, 0}},
  };
  for (const Case& k : cases) {
    cRinCamera c = at({0, 0, 10}, {0, 0, 0});
    k.move(c);
    EXPECT_TRUE(near(c.v3Position, k.eye, 1e-4f)) << k.what;
    EXPECT_TRUE(near(c.v3Interest, k.interest, 1e-4f)) << k.what;
  }
  cRinCamera same = at({1, 1, 1}, {1, 1, 1});
  same.doDolly(0.5f);
  EXPECT_TRUE(near(same.v3Position, Vec{1, 1, 1})) << "eye on the interest: nothing moves";
}

TEST(RinCamera, OrbitKeepsHeightAndDistance) {
  cRinCamera c = at({3, 4, 5}, {1, 1, 1});
  c.doOrbit(0.7f, 0.0f);
  EXPECT_NEAR(c.v3Position.y, 4.0f, 1e-5f);
  // The eye starts at (2, 3, 4) from the interest. Yaw about world up leaves the 3 alone and turns
  // only the horizontal part, whose length is hypot(2, 4).
  EXPECT_NEAR(std::hypot(c.v3Position.x - 1, c.v3Position.z - 1), std::hypot(2.0f, 4.0f), 1e-5f);
  // Refreshes the right axis after the yaw, so that the pitch turns about the axis that belongs to
  // the new eye.
  c.update(false);
  c.doOrbit(0.0f, 0.4f);
  EXPECT_NEAR(length(sub(c.v3Position, c.v3Interest)), std::sqrt(4.0f + 9.0f + 16.0f), 1e-4f);
  EXPECT_GT(c.v3Position.y, 4.0f) << "a positive pitch lifts the eye (turned by -pitch about the right axis)";
}

TEST(RinCamera, ZoomClampsAndAlwaysRaisesTheProjectionRequest) {
  struct Case {
    float start, delta, expected;
  };
  // The second and third rows leave the range: 0.5 - 1 is negative and stops at the lower limit, 3
  // + 1 stops at the upper one.
  const Case cases[] = {{0.5f, 0.25f, 0.75f}, {0.5f, -1.0f, 0.017453292f}, {3.0f, 1.0f, 3.1241393f}};
  for (const Case& k : cases) {
    cRinCamera c;
    c.fFovY = k.start;
    // Cleared first, so that a true afterwards can only come from doZoom, including the rows where
    // the angle is clamped.
    c.bUpdateProjection = false;
    c.doZoom(k.delta);
    EXPECT_FLOAT_EQ(c.fFovY, k.expected);
    EXPECT_TRUE(c.bUpdateProjection);
  }
}

}  // namespace
