// The car-to-car collision: the box matrices, the broad test, the edge clipping with its shared
// point list, the contact slots and the push that separates the first car from the second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "game/carsim/CarCollision.h"

namespace {

// Places boxes by half size, position and angles, has CC_CalcParam derive their matrices and
// radius, and compares the contacts found with values worked out by hand. CC_CalcParam has to run
// after a change of angle or position and before a direct pair or edge test. The crossing points
// gather in the global xlist, counted by nbXlist, which outlives a call; tests preset that count
// to see how far a call got.
CC_Param box(uint32_t id, Vector size, Vector pos, Vector ang = {0.0f, 0.0f, 0.0f}) {
  CC_Param p{};
  p.id = id;
  p.size = size;
  p.pos = pos;
  p.ang = ang;
  return p;
}

// Takes the point as a row vector: the rows of the matrix are the turned axes and row 3 is the
// translation. The fourth column is not used.
Vector apply(const Matrix& m, const Vector& p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Compares component by component, not by distance. A tolerance of 0 asks for equal values, though
// 0 and -0 still match.
void expectNear(const Vector& v, const Vector& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(v.x, want.x, tolerance) << what << " x";
  EXPECT_NEAR(v.y, want.y, tolerance) << what << " y";
  EXPECT_NEAR(v.z, want.z, tolerance) << what << " z";
}

// Half sizes: the car is 2 wide, 2.4 high and 4 long, and its bounding radius is sqrt(1 + 1.44 +
// 4), about 2.538.
constexpr Vector kCar{1.0f, 1.2f, 2.0f};

TEST(CarCollision, TheMatricesTurnYawThenPitchThenRollAndInvertEachOther) {
  const float pitch = 0.3f, yaw = -1.1f, roll = 0.7f;
  CC_Param p = box(0, kCar, {4.0f, -2.0f, 7.5f}, {pitch, yaw, 0.0f});
  CC_CalcParam(&p);
  // Rx(pitch) * Ry(yaw) carries the car's Z axis to (sin yaw, -sin pitch cos yaw, cos pitch cos yaw).
  expectNear({p.mat.m[2][0], p.mat.m[2][1], p.mat.m[2][2]},
             {std::sin(yaw), -std::sin(pitch) * std::cos(yaw), std::cos(pitch) * std::cos(yaw)}, 1e-6f, "Z axis");
  // apply() leaves the fourth column out, so the round trips below would not notice a wrong value
  // there.
  EXPECT_FLOAT_EQ(p.mat.m[3][3], 1.0f);
  EXPECT_EQ(p.mat.m[0][3], 0.0f);
  EXPECT_NEAR(p.radius, std::sqrt(1.0f + 1.44f + 4.0f), 1e-6f);

  // The angle alone changes nothing in the matrices; the second CC_CalcParam brings them up to
  // date.
  p.ang.z = roll;
  CC_CalcParam(&p);
  // The roll comes last: it turns the world X and Y of the car's Z axis, its height stays.
  const float zx = std::sin(yaw), zy = -std::sin(pitch) * std::cos(yaw);
  expectNear({p.mat.m[2][0], p.mat.m[2][1], p.mat.m[2][2]},
             {std::cos(roll) * zx - std::sin(roll) * zy, std::sin(roll) * zx + std::cos(roll) * zy,
              std::cos(pitch) * std::cos(yaw)},
             1e-6f, "rolled Z axis");
  const Vector samples[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -0.5f, 2.0f}, {-3.0f, 8.0f, 0.25f}};
  for (const Vector& s : samples) {
    expectNear(apply(p.inv, apply(p.mat, s)), s, 1e-5f, "round trip");
  }
  // The origin cancels the rotation terms, leaving row 3 alone, so the match can be exact where
  // the round trips need 1e-5.
  expectNear(apply(p.mat, {0.0f, 0.0f, 0.0f}), p.pos, 0.0f, "centre");
}

TEST(CarCollision, ASingularRotationGetsTheIdentityInverse) {
  // The sine and cosine of NaN are NaN, which spoils the rotation and leaves it without a usable
  // inverse.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CC_Param p = box(0, kCar, {1.0f, 2.0f, 3.0f}, {nan, 0.0f, 0.0f});
  CC_CalcParam(&p);
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.inv.m[k][i], k == i ? 1.0f : 0.0f) << k << "," << i;
  }
  // With an identity rotation the inverse translation is simply the negated position: (1, 2, 3)
  // gives (-1, -2, -3).
  expectNear({p.inv.m[3][0], p.inv.m[3][1], p.inv.m[3][2]}, {-1.0f, -2.0f, -3.0f}, 0.0f, "translation");
}

// One pair and its checks. Setting before also changes the call under test: the runner then uses
// CarCollision1 directly, since the frame call would clear a prepared contact record.
struct PairCase {
  const char* name;
  CC_Param a, b;
  std::function<void(CC_Param&, CC_Param&)> before;  // after the matrices, before the pair test
  std::function<void(const CC_Param&, const CC_Param&, const CC_Param&)> check;  // a, b, a before
};

constexpr float kYaw = 0.5f;
const Vector kOrigin{10.0f, 0.5f, -20.0f};
// The first car's X axis in the world at yaw kYaw.
const Vector kSide{std::cos(kYaw), 0.0f, -std::sin(kYaw)};

// The point at distance d from kOrigin along the first car's X axis, so overlaps of turned cars
// can be given as plain lengths.
Vector along(float d) { return {kOrigin.x + d * kSide.x, kOrigin.y, kOrigin.z + d * kSide.z}; }

TEST(CarCollision, PairsOfBoxes) {
  // About 5.075, the distance at which the two bounding radii just meet.
  const float radiusSum = 2.0f * std::sqrt(kCar.x * kCar.x + kCar.y * kCar.y + kCar.z * kCar.z);
  const std::vector<PairCase> cases = {
      {"coinciding boxes", box(0, kCar, {0, 0, 0}), box(1, kCar, {0, 0, 0}), nullptr,
       [](const CC_Param& a, const CC_Param& b, const CC_Param&) {
         ASSERT_EQ(nbXlist, kXlistSize) << "every edge passes and the list fills";
         Vector mean{0, 0, 0};
         for (const Vector& v : xlist) mean = {mean.x + v.x, mean.y + v.y, mean.z + v.z};
         mean = {mean.x / kXlistSize, mean.y / kXlistSize, mean.z / kXlistSize};
         // The contact centre is the mean of the points kept, so a full list shifts it away from
         // the boxes' middle.
         EXPECT_GT(mean.x, 0.1f) << "the first 32 points lean to the +X side, not the common centre";
         ASSERT_EQ(a.nbHit, 1);
         ASSERT_EQ(b.nbHit, 1);
         expectNear(a.hit[0].pos, mean, 1e-5f, "a's point is the contact centre");
         expectNear(b.hit[0].pos, mean, 1e-5f, "b's point is the contact centre");
         // A contact is recorded even with a zero push, so the count and not the push tells
         // whether the cars met.
         expectNear(a.hit[0].vec, {0, 0, 0}, 0.0f, "a's push");
         expectNear(b.hit[0].vec, {0, 0, 0}, 0.0f, "b's push");
         EXPECT_EQ(a.hit[0].id, 1u);
         EXPECT_EQ(b.hit[0].id, 0u);
       }},
      {"side by side with a gap", box(0, kCar, {0, 0, 0}), box(1, kCar, {2.0f * kCar.x + 0.05f, 0, 0.5f}), nullptr,
       [](const CC_Param& a, const CC_Param& b, const CC_Param&) {
         // The centres are about 2.11 apart, well inside 5.075. The runner's -1 turned to 0 shows
         // that the search began.
         EXPECT_EQ(nbXlist, 0) << "the pair passed the broad test and found nothing";
         EXPECT_EQ(a.nbHit, 0);
         EXPECT_EQ(b.nbHit, 0);
       }},
      {"exactly touching", box(0, kCar, {0, 0, 0}), box(1, kCar, {2.0f * kCar.x, 0, 0.5f}), nullptr,
       [](const CC_Param& a, const CC_Param& b, const CC_Param&) {
         EXPECT_GT(nbXlist, 0) << "corners on the shared plane code 1, not 2";
         ASSERT_EQ(a.nbHit, 1);
         ASSERT_EQ(b.nbHit, 1);
         EXPECT_FLOAT_EQ(a.hit[0].pos.x, kCar.x) << "on a's facing side";
         expectNear(a.hit[0].vec, {0, 0, 0}, 0.0f, "a's push");
         expectNear(b.hit[0].vec, {0, 0, 0}, 0.0f, "b's push");
       }},
      {"dx equal to the radius sum", box(0, kCar, {0, 0, 0}), box(1, kCar, {radiusSum, 0, 0}),
       [](CC_Param&, CC_Param&) { nbXlist = 7; },
       [](const CC_Param& a, const CC_Param& b, const CC_Param&) {
         // A search would have replaced the 7, as it does the -1 in the gap case. Equality with
         // the sum already rejects the pair.
         EXPECT_EQ(nbXlist, 7) << "rejected before the point list is touched";
         EXPECT_EQ(a.nbHit + b.nbHit, 0);
       }},
      {"dz equal to the radius sum", box(0, kCar, {0, 0, 0}), box(1, kCar, {0.3f, 5.0f, -radiusSum}),
       [](CC_Param&, CC_Param&) { nbXlist = 7; },
       [](const CC_Param& a, const CC_Param& b, const CC_Param&) {
         EXPECT_EQ(nbXlist, 7) << "rejected before the point list is touched";
         EXPECT_EQ(a.nbHit + b.nbHit, 0);
       }},
      {"a full record", box(0, kCar, {0, 0, 0}), box(1, kCar, {1.5f, 0, 0}),
       [](CC_Param& a, CC_Param&) {
         // All slots are taken and hold ids from 40 up, so an overwritten slot would show.
         a.nbHit = CC_Param::kHits;
         for (int i = 0; i < CC_Param::kHits; ++i) a.hit[i] = CC_Hit{uint32_t(40 + i), {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}};
       },
       [](const CC_Param& a, const CC_Param& b, const CC_Param& before) {
         EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0) << "the full record is unchanged";
         ASSERT_EQ(b.nbHit, 1) << "the other car still gets its contact";
         EXPECT_EQ(b.hit[0].id, 0u);
         // The half widths add up to 2 and the centres are 1.5 apart, which leaves an overlap of
         // 0.5 along +X.
         EXPECT_NEAR(b.hit[0].vec.x, 0.5f, 1e-5f);
       }},
      {"0.2 overlap, both turned", box(0, kCar, kOrigin, {0, kYaw, 0}), box(1, kCar, along(2.0f * kCar.x - 0.2f), {0, kYaw, 0}),
       nullptr,
       [](const CC_Param& a, const CC_Param& b, const CC_Param&) {
         // The centres lie 1.8 apart along the turned X axis, against 2 for touching. In the world
         // a's push is about (-0.176, 0, 0.096); in its own space it is (-0.2, 0, 0).
         ASSERT_EQ(a.nbHit, 1);
         ASSERT_EQ(b.nbHit, 1);
         expectNear(a.hit[0].vec, {-0.2f * kSide.x, 0, -0.2f * kSide.z}, 1e-5f, "a pushed away from b");
         expectNear(b.hit[0].vec, {0.2f * kSide.x, 0, 0.2f * kSide.z}, 1e-5f, "b's push the negation");
         expectNear(a.hit[0].lvec, {-0.2f, 0, 0}, 1e-5f, "a's push in its own space");
         expectNear(b.hit[0].lvec, {0.2f, 0, 0}, 1e-5f, "b's push in its own space");
         // The two contact points differ: along the shared axis a's lies at 1.0 and b's at 1.8 - 1
         // = 0.8, each on its own car's face.
         EXPECT_NEAR(a.hit[0].lpos.x, kCar.x, 1e-5f) << "on a's +X side";
         EXPECT_NEAR(b.hit[0].lpos.x, -kCar.x, 1e-5f) << "on b's -X side";
       }},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    CC_Param a = c.a, b = c.b;
    CC_CalcParam(&a);
    CC_CalcParam(&b);
    nbXlist = -1;
    if (c.before) c.before(a, b);
    // Taken after the preparation, so the comparison covers the prepared slots as well.
    const CC_Param before = a;
    if (c.before) {
      CarCollision1(&a, &b);
    } else {
      CC_Param* cars[] = {&a, &b};
      CarCollision(cars, 2);
    }
    c.check(a, b, before);
  }
}

TEST(CarCollision, TheFrameCallClearsContactsAndIgnoresAnEmptyList) {
  CC_Param a = box(0, kCar, {0, 0, 0}), b = box(1, kCar, {1.0f, 0, 0}), far = box(2, kCar, {50.0f, 0, 0});
  CC_Param* cars[] = {&a, &b, &far};
  // The same call twice: were the old contacts kept, a and b would end with two.
  CarCollision(cars, 3);
  CarCollision(cars, 3);
  EXPECT_EQ(a.nbHit, 1) << "a second frame starts over";
  EXPECT_EQ(b.nbHit, 1);
  EXPECT_EQ(far.nbHit, 0);
  a.nbHit = 5;
  CarCollision(cars, 0);
  EXPECT_EQ(a.nbHit, 5) << "no cars, nothing touched";
}

TEST(CarCollision, AnEdgeLineCrossingAFaceBeyondTheEdgeCounts) {
  // An edge of b from p = (0.5, 0, 1.2) to q = (0.6, 0, 0.9) in a unit box a: the segment meets
  // the z = +1 face, its extension (t = 5) the x = +1 face at (1, 0, -0.3).
  CC_Param a = box(0, {1, 1, 1}, {0, 0, 0});
  const Vector p{0.5f, 0.0f, 1.2f}, q{0.6f, 0.0f, 0.9f};
  const float dx = p.x - q.x, dz = p.z - q.z, length = std::sqrt(dx * dx + dz * dz);
  const float yaw = std::atan2(dx, dz);  // b's Z axis (sin yaw, 0, cos yaw) runs from q to p
  const Vector xAxis{std::cos(yaw), 0.0f, -std::sin(yaw)};
  // Half of b's width and height. The centre lies this far below and beside the edge, which puts
  // the edge through p and q.
  const float half = 0.25f;
  // Corner 0 (+X, +Y, +Z) is p, corner 1 (+X, +Y, -Z) is q.
  const Vector centre{(p.x + q.x) / 2 - half * xAxis.x, -half, (p.z + q.z) / 2 - half * xAxis.z};
  CC_Param b = box(1, {half, half, length / 2}, centre, {0, yaw, 0});
  CC_CalcParam(&a);
  CC_CalcParam(&b);
  // The edge test is called directly here, so the test itself has to empty the shared list.
  nbXlist = 0;
  Vector corners[8];
  int codes[8][3];
  checkOneSide(&a, &b, corners, codes);
  // Box a stands unturned at the origin, so its space and the world agree and the corners compare
  // with p and q as they are.
  expectNear(corners[0], p, 1e-5f, "corner 0");
  expectNear(corners[1], q, 1e-5f, "corner 1");
  bool found = false;
  // The place of the point in the list is left open. At t = 5, x = 0.5 + 5 * 0.1 = 1 and z = 1.2 -
  // 5 * 0.3 = -0.3.
  for (int32_t i = 0; i < nbXlist; ++i) {
    found = found || (std::fabs(xlist[i].x - 1.0f) < 1e-5f && std::fabs(xlist[i].y) < 1e-5f &&
                      std::fabs(xlist[i].z + 0.3f) < 1e-4f);
  }
  EXPECT_TRUE(found) << "the crossing on the extension is among the " << nbXlist << " points";
}

}  // namespace
