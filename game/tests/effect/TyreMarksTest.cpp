// The tyre marks without graphics: a mark's life on one wheel (no mark from a one-frame slide,
// the transparent first rib and the faded last one, merged straight points, the bend split, the
// seventeenth rib), freezing into the twelve long-lived marks with joining and the three kinds
// of eviction, ageing and clearing, the rib shaping, the sphere growth, and the strip of the
// visible marks; and the single-trail store's ring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/effect/BlackMark.h"
#include "game/effect/TireMarkManager.h"
#include "game/tests/effect/EffectSupport.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using Vec = _sSerial::_sVector3d;
using Sphere = _sSerial::_sVector4d;
using Mark = cBlackMark;

constexpr float kPi = 3.14159265f;

// The points of a gentle arc on the road, one unit apart, turning 5 degrees a step: every
// point is kept as a rib of its own.
std::vector<Vec> arc(const Vec& start, int n, float turnDegrees = 5.0f, float heading = 0.0f) {
  std::vector<Vec> out;
  Vec p = start;
  float h = heading;
  for (int i = 0; i < n; ++i) {
    out.push_back(p);
    p = {p.x + std::cos(h), p.y, p.z + std::sin(h)};
    h += turnDegrees * kPi / 180.0f;
  }
  return out;
}

uint32_t alphaOf(const Mark::sRib& rib) { return rib.ulColor >> 24; }

Vec centreOf(const Mark::sRib& rib) { return Mark::centreOf(rib); }

float distance(const Vec& a, const Vec& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

int staticMarksInUse(const Mark& m) {
  int n = 0;
  for (uint32_t i = 0; i < Mark::kStaticMarkNumber; ++i) n += m.getStaticMark(i).ulCount != 0 ? 1 : 0;
  return n;
}

class TyreMarks : public particle_test::ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    camera_ = particle_test::makeCamera({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, -10.0f}, 1.0f, 4.0f / 3.0f, 0.5f, 500.0f);
    main_.initialize(10);
    main_.attachCamera(&camera_);
    marks_.initialize(nullptr);
  }
  void TearDown() override {
    marks_.destroy();
    main_.attachCamera(nullptr);
    main_.terminate();
    _sScene::pCurrentSceneManager = nullptr;
    ParticleWorld::TearDown();
  }
  void slide(unsigned long number, const std::vector<Vec>& points, float slip = 1.0f) {
    for (const Vec& p : points) marks_.addPoint(number, p, slip, &camera_);
  }
  // A frozen-ready mark of two ribs around centre, sphere radius 1.
  static Mark::sDynamicMark markAt(const Vec& c) {
    Mark::sDynamicMark d{};
    d.ulCount = 2;
    d.aRib[0].v3Left = d.aRib[0].v3Right = {c.x - 0.5f, c.y, c.z};
    d.aRib[1].v3Left = d.aRib[1].v3Right = {c.x + 0.5f, c.y, c.z};
    d.aRib[1].ulColor = 0xFF000000u;
    d.v4Sphere = {c.x, c.y, c.z, 1.0f};
    return d;
  }
  // Which static mark holds the rib centred at c (-1: none).
  int holding(const Vec& c) const {
    for (uint32_t i = 0; i < Mark::kStaticMarkNumber; ++i) {
      const Mark::sStaticMark& m = marks_.getStaticMark(i);
      for (uint32_t r = 0; r < m.ulCount; ++r) {
        if (distance(centreOf(m.aRib[r]), {c.x - 0.5f, c.y, c.z}) < 1e-4f) return static_cast<int>(i);
      }
    }
    return -1;
  }
  void begin() {
    _sPrimitive::reset();
    _sScene::initializePacket();
    main_.beginPacketList();
  }

  _sSceneManager main_;
  Mark marks_;
};

TEST_F(TyreMarks, TheStripHoldsEveryRibOfEveryMarkWithItsJoins) {
  EXPECT_EQ(Mark::kVertexNumber, 3848);
  ASSERT_NE(marks_.getStrip(), nullptr);
  EXPECT_EQ(marks_.getStrip()->pVertexArray->getVertexNumber(), 3848u);
  const _sAttribute* a = marks_.getStrip()->getAttribute();
  EXPECT_TRUE(a->bEnableAlphaBlend);
  EXPECT_EQ(a->uBlendMode, _sAttribute::kBLENDMODE_ALPHA);
  ASSERT_NE(a->pState, nullptr);
  EXPECT_NE(a->pState->depthBias, 0);
  EXPECT_EQ(a->pState->depthBiasRate, 72.0f);
  EXPECT_EQ(a->pState->depthBiasSlope, 18.0f);
}

TEST_F(TyreMarks, AOneFrameSlideLeavesNoMark) {
  marks_.addPoint(3, {0, 0, -5}, 1.0f, &camera_);
  EXPECT_EQ(marks_.getDynamicMark(3).ulCount, 1u);
  marks_.addPoint(3, {0.3f, 0, -5}, 0.0f, &camera_);
  EXPECT_EQ(marks_.getDynamicMark(3).ulCount, 0u);
  EXPECT_EQ(staticMarksInUse(marks_), 0);
  // Points while not sliding start nothing.
  marks_.addPoint(3, {0, 0, -5}, 1.0e-8f, &camera_);
  EXPECT_EQ(marks_.getDynamicMark(3).ulCount, 0u);
}

// Only the low three bits choose the mark; a finished mark is frozen with a transparent first
// rib and a last rib of alpha 0; v runs on at 10 per unit.
TEST_F(TyreMarks, AFinishedMarkFadesInAndOutAndIsFrozen) {
  const std::vector<Vec> points = arc({0, 0, -10}, 5);
  slide(8 + 2, points, 0.6f);
  ASSERT_EQ(marks_.getDynamicMark(2).ulCount, 5u);
  const Mark::sDynamicMark& d = marks_.getDynamicMark(2);
  EXPECT_EQ(alphaOf(d.aRib[0]), 0u);
  EXPECT_EQ(alphaOf(d.aRib[1]), 153u) << "0.6 x 255 truncated";
  EXPECT_NEAR(d.aRib[4].fV, 40.0f, 1e-3f);
  marks_.addPoint(2, arc({0, 0, -10}, 6).back(), 0.0f, &camera_);
  EXPECT_EQ(marks_.getDynamicMark(2).ulCount, 0u);
  ASSERT_EQ(staticMarksInUse(marks_), 1);
  const Mark::sStaticMark& s = marks_.getStaticMark(0);
  ASSERT_EQ(s.ulCount, 6u);
  EXPECT_EQ(alphaOf(s.aRib[0]), 0u);
  EXPECT_EQ(alphaOf(s.aRib[5]), 0u) << "the end fades out";
  EXPECT_EQ(s.ulAge, 0u);
  EXPECT_GT(s.v4Sphere.w, 2.0f);
}

// Points in a straight line replace the last rib instead of adding one.
TEST_F(TyreMarks, StraightPointsAreMergedIntoTheLastRib) {
  for (int i = 0; i < 10; ++i) marks_.addPoint(0, {static_cast<float>(i), 0, -10}, 1.0f, &camera_);
  const Mark::sDynamicMark& d = marks_.getDynamicMark(0);
  ASSERT_EQ(d.ulCount, 2u);
  EXPECT_NEAR(centreOf(d.aRib[1]).x, 9.0f, 1e-4f);
  EXPECT_NEAR(d.aRib[1].fV, 90.0f, 1e-3f);
}

// A turn sharper than about 45.6 degrees splits the mark: the part before is frozen with its
// last rib faded out, and the new mark starts at the corner moved back 0.15 along the new
// direction; a turn of 40 degrees does not split.
TEST_F(TyreMarks, ASharpBendSplitsTheMarkAtTheCorner) {
  std::vector<Vec> points = arc({0, 0, -10}, 4);
  const Vec corner = points.back();
  slide(1, points);
  const float newHeading = 15.0f * kPi / 180.0f + 50.0f * kPi / 180.0f;
  const Vec turned = {corner.x + std::cos(newHeading), 0, corner.z + std::sin(newHeading)};
  marks_.addPoint(1, turned, 1.0f, &camera_);
  ASSERT_EQ(staticMarksInUse(marks_), 1);
  const Mark::sStaticMark& s = marks_.getStaticMark(0);
  ASSERT_EQ(s.ulCount, 4u);
  EXPECT_EQ(alphaOf(s.aRib[3]), 0u);
  EXPECT_LT(distance(centreOf(s.aRib[3]), corner), 1e-4f);
  const Mark::sDynamicMark& d = marks_.getDynamicMark(1);
  ASSERT_EQ(d.ulCount, 2u);
  const Vec back = {corner.x - 0.15f * std::cos(newHeading), 0, corner.z - 0.15f * std::sin(newHeading)};
  EXPECT_LT(distance(centreOf(d.aRib[0]), back), 1e-4f);
  EXPECT_EQ(alphaOf(d.aRib[0]), 0u);
  EXPECT_LT(distance(centreOf(d.aRib[1]), turned), 1e-4f);
  EXPECT_EQ(alphaOf(d.aRib[1]), 255u);

  Mark gentle;
  points = arc({0, 0, -10}, 4);
  for (const Vec& p : points) gentle.addPoint(1, p, 1.0f, &camera_);
  const float heading40 = 15.0f * kPi / 180.0f + 40.0f * kPi / 180.0f;
  gentle.addPoint(1, {corner.x + std::cos(heading40), 0, corner.z + std::sin(heading40)}, 1.0f, &camera_);
  EXPECT_EQ(staticMarksInUse(gentle), 0);
  EXPECT_EQ(gentle.getDynamicMark(1).ulCount, 5u);
}

// A short mark that bends sharply is dropped, not split.
TEST_F(TyreMarks, ASharpBendOfAShortMarkDropsIt) {
  marks_.addPoint(0, {0, 0, -10}, 1.0f, &camera_);
  marks_.addPoint(0, {0.2f, 0, -10}, 1.0f, &camera_);
  marks_.addPoint(0, {0.2f, 0, -9.8f}, 1.0f, &camera_);
  EXPECT_EQ(marks_.getDynamicMark(0).ulCount, 0u);
  EXPECT_EQ(staticMarksInUse(marks_), 0);
}

// The seventeenth rib freezes the sixteen and starts a new mark whose first rib repeats the
// sixteenth.
TEST_F(TyreMarks, TheSeventeenthRibStartsANewMarkFromTheSixteenth) {
  const std::vector<Vec> points = arc({0, 0, -20}, 17);
  slide(5, std::vector<Vec>(points.begin(), points.begin() + 16));
  ASSERT_EQ(marks_.getDynamicMark(5).ulCount, 16u);
  const Mark::sRib sixteenth = marks_.getDynamicMark(5).aRib[15];
  marks_.addPoint(5, points[16], 1.0f, &camera_);
  ASSERT_EQ(staticMarksInUse(marks_), 1);
  EXPECT_EQ(marks_.getStaticMark(0).ulCount, 16u);
  const Mark::sDynamicMark& d = marks_.getDynamicMark(5);
  ASSERT_EQ(d.ulCount, 2u);
  EXPECT_LT(distance(centreOf(d.aRib[0]), centreOf(sixteenth)), 1e-4f);
  EXPECT_EQ(d.aRib[0].ulColor, sixteenth.ulColor);
  EXPECT_LT(distance(centreOf(d.aRib[1]), points[16]), 1e-4f);
}

// A mark frozen near an older one with room joins it through a rib from the older mark's right
// end to the new mark's left start.
TEST_F(TyreMarks, AFrozenMarkJoinsANearbyOneWithRoom) {
  Mark::sDynamicMark a = markAt({0, 0, -20});
  Mark::sDynamicMark b = markAt({10, 0, -20});
  marks_.fix(a, &camera_);
  marks_.fix(b, &camera_);
  ASSERT_EQ(staticMarksInUse(marks_), 1);
  const Mark::sStaticMark& s = marks_.getStaticMark(0);
  ASSERT_EQ(s.ulCount, 5u);
  EXPECT_LT(distance(s.aRib[2].v3Left, a.aRib[1].v3Right), 1e-5f);
  EXPECT_LT(distance(s.aRib[2].v3Right, b.aRib[0].v3Left), 1e-5f);
  EXPECT_NEAR(s.v4Sphere.w, 6.0f, 1e-4f) << "grown over both";
  Mark::sDynamicMark far = markAt({60, 0, -20});
  marks_.fix(far, &camera_);
  EXPECT_EQ(staticMarksInUse(marks_), 2) << "beyond the margin: a mark of its own";
}

// The twelve marks all in use: an unseen mark older than 5000 frames goes first; otherwise the
// farthest unseen mark; when the camera sees them all, the farthest seen one.
TEST_F(TyreMarks, AFullSetGivesUpTheOldUnseenThenTheFarthestUnseenThenTheFarthest) {
  struct Case {
    const char* name;
    bool allSeen;
    bool oneOld;
    int evicted;  // the index of the mark given up
  };
  const Case cases[] = {{"the farthest unseen", false, false, 11}, {"the farthest seen", true, false, 11},
                        {"the old unseen", false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marks_.clear();
    // Mark k stands farther away with k: in front of the camera (seen) or behind it.
    auto place = [&](int k) {
      const float z = 20.0f + 20.0f * static_cast<float>(k);
      return Vec{0.0f, 0.0f, c.allSeen ? -z : z};
    };
    for (int k = 0; k < 12; ++k) {
      Mark::sDynamicMark d = markAt(place(k));
      marks_.fix(d, &camera_);
      if (k == 0 && c.oneOld) {
        for (int f = 0; f < 5001; ++f) marks_.update();
      }
    }
    ASSERT_EQ(staticMarksInUse(marks_), 12);
    for (int k = 0; k < 12; ++k) ASSERT_EQ(holding(place(k)), k);
    const Vec lost = place(c.evicted);
    Mark::sDynamicMark late = markAt({300.0f, 0.0f, 0.0f});
    marks_.fix(late, &camera_);
    EXPECT_EQ(holding(lost), -1);
    EXPECT_EQ(holding({300.0f, 0.0f, 0.0f}), c.evicted);
    EXPECT_EQ(marks_.getStaticMark(static_cast<uint32_t>(c.evicted)).ulAge, 0u);
    EXPECT_EQ(staticMarksInUse(marks_), 12);
  }
}

TEST_F(TyreMarks, UpdateAgesEveryMarkAndClearEmptiesThemAll) {
  slide(0, arc({0, 0, -10}, 3));
  Mark::sDynamicMark d = markAt({0, 0, -30});
  marks_.fix(d, &camera_);
  marks_.update();
  marks_.update();
  for (uint32_t i = 0; i < Mark::kStaticMarkNumber; ++i) EXPECT_EQ(marks_.getStaticMark(i).ulAge, 2u) << i;
  marks_.clear();
  EXPECT_EQ(staticMarksInUse(marks_), 0);
  for (uint32_t i = 0; i < Mark::kDynamicMarkNumber; ++i) EXPECT_EQ(marks_.getDynamicMark(i).ulCount, 0u);
  for (uint32_t i = 0; i < Mark::kStaticMarkNumber; ++i) EXPECT_EQ(marks_.getStaticMark(i).ulAge, 0u);
}

// Ribs 0.3 wide across the road, in the horizontal plane; with a third rib the one before the
// newest is turned to the newest's orientation, its sides kept on the side of the rib before.
TEST_F(TyreMarks, RibsLieAcrossTheMarkAndTheMiddleOneFollowsTheNewest) {
  Mark::sDynamicMark d{};
  d.ulCount = 2;
  d.aRib[0].v3Left = d.aRib[0].v3Right = {0, 1, 0};
  d.aRib[1].v3Left = d.aRib[1].v3Right = {2, 1.5f, 0};
  Mark::updateRib(d, 0.15f);
  for (int r = 0; r < 2; ++r) {
    EXPECT_NEAR(distance(d.aRib[r].v3Left, d.aRib[r].v3Right), 0.3f, 1e-5f);
    EXPECT_EQ(d.aRib[r].v3Left.y, d.aRib[r].v3Right.y) << "flat";
    EXPECT_NEAR(d.aRib[r].v3Left.x, d.aRib[r].v3Right.x, 1e-6f) << "across the x run";
  }
  EXPECT_EQ(d.aRib[1].v3Left.y, 1.5f);
  EXPECT_GT(d.aRib[0].v3Left.z, d.aRib[0].v3Right.z) << "left of +x is +z";
  // A 60 degree turn toward +z.
  d.ulCount = 3;
  const Vec third = {2.0f + 2.0f * 0.5f, 1.5f, 2.0f * 0.8660254f};
  d.aRib[2].v3Left = d.aRib[2].v3Right = third;
  Mark::updateRib(d, 0.15f);
  auto across = [&](int r) {
    const Vec a = {d.aRib[r].v3Right.x - d.aRib[r].v3Left.x, 0, d.aRib[r].v3Right.z - d.aRib[r].v3Left.z};
    return a;
  };
  EXPECT_NEAR(distance(d.aRib[2].v3Left, d.aRib[2].v3Right), 0.3f, 1e-5f);
  EXPECT_NEAR(distance(d.aRib[1].v3Left, d.aRib[1].v3Right), 0.3f, 1e-5f);
  // Perpendicular to the last segment (0.5, 0, 0.866), pointing to the same side as rib 0.
  EXPECT_NEAR(across(2).x * 0.5f + across(2).z * 0.8660254f, 0.0f, 1e-5f);
  EXPECT_GT(across(2).x * across(0).x + across(2).z * across(0).z, 0.0f);
  EXPECT_NEAR(across(1).x, across(2).x, 1e-5f) << "the middle rib turned like the newest";
  EXPECT_NEAR(across(1).z, across(2).z, 1e-5f);
  EXPECT_LT(distance(Mark::centreOf(d.aRib[1]), {2, 1.5f, 0}), 1e-5f) << "about its own centre";
  EXPECT_LT(distance(Mark::centreOf(d.aRib[2]), third), 1e-5f);
}

TEST_F(TyreMarks, SpheresGrowToEncloseEachOther) {
  struct Case {
    Sphere a, b, want;
  };
  const Case cases[] = {
      {{0, 0, 0, 1}, {0.5f, 0, 0, 0.2f}, {0, 0, 0, 1}},     // b inside
      {{0, 0, 0, 0.2f}, {0.5f, 0, 0, 2}, {0.5f, 0, 0, 2}},  // a inside b
      {{0, 0, 0, 1}, {4, 0, 0, 1}, {2, 0, 0, 3}},           // apart: from -1 to 5
      {{0, 0, 0, 2}, {3, 0, 0, 0.5f}, {0.75f, 0, 0, 2.75f}}, // overlapping: from -2 to 3.5
      {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}},  // the same
  };
  for (const Case& c : cases) {
    Sphere a = c.a;
    Mark::expandSphere(a, c.b);
    EXPECT_NEAR(a.x, c.want.x, 1e-5f);
    EXPECT_NEAR(a.y, c.want.y, 1e-5f);
    EXPECT_NEAR(a.z, c.want.z, 1e-5f);
    EXPECT_NEAR(a.w, c.want.w, 1e-5f);
  }
}

// The strip of the marks within 70 of their spheres from the view's near point and inside the
// frustum: two vertices a rib (u 0 left, 1 right), two joining vertices between marks.
TEST_F(TyreMarks, TheDrawWritesTheVisibleMarksAlone) {
  slide(0, arc({-3, 0, -20}, 4));                  // a growing mark in view
  Mark::sDynamicMark near = markAt({3, 0, -30});   // frozen, in view
  Mark::sDynamicMark behind = markAt({0, 0, 30});  // behind the camera
  Mark::sDynamicMark far = markAt({0, 0, -120});   // in the frustum, beyond the drawing distance
  for (Mark::sDynamicMark* d : {&near, &behind, &far}) marks_.fix(*d, &camera_);
  begin();
  marks_.draw(10);
  ASSERT_EQ(effect_test::primitives(&main_), 1u);
  const cStrip* strip = marks_.getStrip();
  ASSERT_EQ(strip->ulCount, 2u * 4u + 2u + 2u * 2u);
  const auto* v = static_cast<const _sSerial::_sVertexPCT*>(strip->pVertexArray->getBuffer());
  const Mark::sDynamicMark& d = marks_.getDynamicMark(0);
  for (uint32_t r = 0; r < 4; ++r) {
    EXPECT_EQ(v[2 * r].uv0.x, 0.0f);
    EXPECT_EQ(v[2 * r + 1].uv0.x, 1.0f);
    EXPECT_EQ(v[2 * r].position.x, d.aRib[r].v3Left.x);
    EXPECT_EQ(v[2 * r + 1].position.z, d.aRib[r].v3Right.z);
    EXPECT_EQ(v[2 * r].uv0.y, d.aRib[r].fV);
    EXPECT_EQ(v[2 * r].color, d.aRib[r].ulColor);
  }
  EXPECT_EQ(v[8].position.x, v[7].position.x) << "the join repeats the last vertex";
  EXPECT_EQ(v[9].position.x, near.aRib[0].v3Left.x) << "and the next mark's first left point";
  EXPECT_EQ(v[10].position.x, near.aRib[0].v3Left.x);

  Mark none;
  none.initialize(nullptr);
  begin();
  none.draw(10);
  EXPECT_EQ(effect_test::primitives(&main_), 0u) << "no marks, no packet";
}

TEST_F(TyreMarks, IsVisibleNeedsNearnessAndTheFrustum) {
  camera_.updateViewFrustum();
  const Vec reference = {0, 2, -0.5f};
  EXPECT_TRUE(Mark::isVisible({0, 0, -30, 1}, reference, &camera_, 70.0f));
  EXPECT_FALSE(Mark::isVisible({0, 0, -100, 1}, reference, &camera_, 70.0f)) << "too far";
  EXPECT_TRUE(Mark::isVisible({0, 0, -100, 40}, reference, &camera_, 70.0f)) << "a big sphere reaches";
  EXPECT_FALSE(Mark::isVisible({0, 0, 30, 1}, reference, &camera_, 70.0f)) << "behind";
}

// The single-trail store: a cross-section every sqrt(7) units while sliding, 0.15 either side
// of the point across its motion, in a ring of 32 whose oldest entry goes when it is full.
TEST_F(TyreMarks, TheTrailStoreLaysCrossSectionsInARing) {
  cTireMarkManager trail;
  trail.update({0, 0, 0, 1}, {0, 1, 0});
  EXPECT_FALSE(trail.isStarted()) << "not sliding";
  trail.setSliding(true);
  trail.update({0, 0, 0, 1}, {0, 1, 0});
  EXPECT_TRUE(trail.isStarted());
  trail.update({2, 0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(trail.getNextIndex(), 0u) << "within sqrt(7)";
  trail.update({3, 0, 0, 0.5f}, {0, 1, 0});
  ASSERT_EQ(trail.getNextIndex(), 1u);
  const cTireMarkManager::sEntry& e = trail.getEntry(0);
  EXPECT_NEAR(distance(e.v3Left, e.v3Right), 0.3f, 1e-5f);
  EXPECT_NEAR(e.v3Left.x, 3.0f, 1e-5f);
  EXPECT_EQ(e.fAlpha, 0.5f);
  EXPECT_EQ(e.ulActive, 1u);
  for (int i = 0; i < 40; ++i) trail.update({3.0f + 3.0f * static_cast<float>(i + 1), 0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(trail.getNextIndex(), 41u % 32u);
  EXPECT_EQ(trail.getOldestIndex(), (trail.getNextIndex() + 1) % 32u) << "the oldest moves on with a full ring";
  trail.setSliding(false);
  trail.update({200, 0, 0, 1}, {0, 1, 0});
  EXPECT_EQ(trail.getEntry((trail.getNextIndex() + 31) % 32).ulActive, 0u);
  EXPECT_FALSE(trail.isStarted());
}

}  // namespace
