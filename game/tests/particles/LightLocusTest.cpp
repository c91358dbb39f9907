// The light locus: which positions add, replace or freeze ribs (a table of moves), the ribs'
// orientation, depth and u, the fading of both lists, the freeze's refusals and the point
// lists' bounds. Positions are given as viewport pixels: the view-projection is the identity,
// so a world point (2 px / W - 1, 1 - 2 py / H, z) lands on pixel (px, py) at depth z.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/LightLocus.h"

namespace {

using _sSerial::_sVector2d;
using _sSerial::_sVector3d;
using Ring = cLightLocus::cDynamicPoints;
using Runs = cLightLocus::cStaticPoints;

constexpr float kW = 640.0f;
constexpr float kH = 480.0f;
// The end of the u range given to initialize(). Rib i of n gets i / (n - 1) of it, so the middle
// rib of three is expected at half.
constexpr float kUEnd = 0.0626223f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;

struct Move {
  float x, y;
};

class LightLocus : public ::testing::Test {
protected:
  void SetUp() override {
    locus_.initialize(16, 32, 0.0f, kUEnd);
    viewport_.slWidth = static_cast<int32_t>(kW);
    viewport_.slHeight = static_cast<int32_t>(kH);
  }
  // Inverts the pixel mapping: pixel (100, 100) becomes x = 200 / 640 - 1 = -0.6875 and y = 1 -
  // 200 / 480 = 0.5833. With the default threshold of 0, steps of 10 or 20 pixels append ribs; a
  // test that wants the newest rib moved has to pass a large threshold.
  void add(float px, float py, uint32_t colour = kOpaque, float threshold = 0.0f, float aspect = 1.0f,
           float halfWidth = 4.0f, float z = 0.0f) {
    const _sVector3d world = {px * 2.0f / kW - 1.0f, 1.0f - py * 2.0f / kH, z};
    locus_.addPoint(world, colour, halfWidth, 0.0f, threshold, _sSerial::_sMatrix44::unit,
                    _sSerial::_sMatrix44::unit, aspect, viewport_);
  }
  const Ring& ring() const { return *locus_.getDynamicPoints(); }
  const Runs& runs() const { return *locus_.getStaticPoints(); }
  _sVector2d centre(uint32_t i) const {
    _sVector2d c{};
    // An index without a rib fails the test here but does not stop it, so c starts zeroed.
    EXPECT_TRUE(ring().getCenterPosition(i, &c));
    return c;
  }
  // A static list made by hand: (alpha, run position) per point, ribs across x at x = index.
  void runsOf(const std::vector<std::pair<uint32_t, int32_t>>& points) {
    // Appends to what the list already holds, so a test with several rows has to clear the locus
    // first. The points all get u 0.5, which matches none of the values expected after a run is
    // numbered again.
    Runs& r = *locus_.getStaticPoints();
    float x = 0.0f;
    for (const auto& [alpha, run] : points) {
      const uint32_t colour = run == Runs::kJoint ? 0u : (alpha << 24) | 0x00FFFFFFu;
      ASSERT_TRUE(r.addPoint({{x, 0.0f, 0.0f}, {x, 8.0f, 0.0f}, colour, 0.5f, run}));
      x += 1.0f;
    }
  }
  // The static list as (x of A, run position) per point.
  std::vector<std::pair<float, int32_t>> runList() const {
    std::vector<std::pair<float, int32_t>> out;
    for (uint32_t i = 0; i < runs().getPointNumber(); ++i) out.emplace_back(runs().getPoint(i).vA.x, runs().getPoint(i).slRunPosition);
    return out;
  }

  cLightLocus locus_;
  _sScreenCoord viewport_;
};

// A turn of the third move by degrees off the line of the first two.
Move bent(float degrees) {
  // The third position lies 20 pixels from (120, 100): 0 degrees gives (140, 100), straight on,
  // and 90 gives (120, 120).
  const float r = degrees * 3.14159265f / 180.0f;
  return {120.0f + 20.0f * std::cos(r), 100.0f + 20.0f * std::sin(r)};
}

// The column fixed counts joints as well as ribs: in the last row two freezes of two ribs each and
// the joint between them make 5.
TEST_F(LightLocus, MovesAddReplaceOrFreezeRibs) {
  struct Case {
    const char* name;
    std::vector<Move> moves;
    uint32_t colour;
    float threshold;
    float aspect;
    uint32_t dynamic, fixed;
  };
  // The first row moves 0.6 pixels on both axes, a length of 0.85. The two turn rows end in a step
  // of 10 pixels at 10 and at 8 degrees; over the 100 pixels of the first step these angles give
  // 17.4 and 13.9 pixels, either side of 16. A threshold of 1e6 takes in all these moves, so a rib
  // appended there comes from another rule: the second rib, the turn, or the oldest rib's alpha of
  // 0x70.
  const Case cases[] = {
      {"less than a pixel adds nothing", {{100, 100}, {100.6f, 100.6f}}, kOpaque, 0, 1, 1, 0},
      {"x is measured at the aspect: 0.8 pixels count as 1.6", {{100, 100}, {100.8f, 100}}, kOpaque, 0, 2, 2, 0},
      {"and at aspect 1 they are below a pixel", {{100, 100}, {100.8f, 100}}, kOpaque, 0, 1, 1, 0},
      {"a second rib is always appended", {{100, 100}, {103, 100}}, kOpaque, 1e6f, 1, 2, 0},
      {"within the threshold the newest rib moves", {{100, 100}, {103, 100}, {106, 100}}, kOpaque, 1e6f, 1, 2, 0},
      {"within the threshold a turn taking the trail 16 pixels off its line appends",
       {{100, 100}, {200, 100}, {209.848f, 101.736f}}, kOpaque, 1e6f, 1, 3, 0},
      {"and a smaller one moves the newest", {{100, 100}, {200, 100}, {209.903f, 101.392f}}, kOpaque, 1e6f, 1, 2, 0},
      {"a faint oldest rib makes the third appended", {{100, 100}, {103, 100}, {106, 100}}, 0x70FFFFFFu, 1e6f, 1, 3, 0},
      {"three in line stay dynamic", {{100, 100}, {120, 100}, {140, 100}}, kOpaque, 0, 1, 3, 0},
      {"a bend of 50 degrees stays dynamic", {{100, 100}, {120, 100}, bent(50)}, kOpaque, 0, 1, 3, 0},
      {"a bend of 56 degrees freezes all but the newest", {{100, 100}, {120, 100}, bent(56)}, kOpaque, 0, 1, 2, 2},
      {"alpha 0 keeps two ribs", {{100, 100}, {120, 100}}, 0x00FFFFFFu, 0, 1, 2, 0},
      {"alpha 0 freezes at the third", {{100, 100}, {120, 100}, {140, 100}}, 0x00FFFFFFu, 0, 1, 2, 2},
      {"and again at the fourth, joined", {{100, 100}, {120, 100}, {140, 100}, {160, 100}}, 0x00FFFFFFu, 0, 1, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one locus; ribs left from the row before would lengthen this one's trail and
    // change both counts.
    locus_.clearPoints();
    for (const Move& m : c.moves) add(m.x, m.y, c.colour, c.threshold, c.aspect);
    EXPECT_EQ(ring().getPointNumber(), c.dynamic);
    EXPECT_EQ(runs().getPointNumber(), c.fixed);
  }
}

TEST_F(LightLocus, TheNewestRibMovesInsteadOfANewOne) {
  add(100, 100, kOpaque, 1e6f);
  add(103, 100, kOpaque, 1e6f);
  add(106, 100, kOpaque, 1e6f);
  ASSERT_EQ(ring().getPointNumber(), 2u);
  EXPECT_NEAR(centre(1).x, 106.0f, 1e-3f);
  EXPECT_NEAR(centre(0).x, 100.0f, 1e-3f);
}

// The second position gives the trail its direction, and both ribs are then placed across it: half
// widths of 3 and 5 make ribs 6 and 10 pixels long.
TEST_F(LightLocus, RibsLieAcrossTheTrailWithTheirHalfWidths) {
  add(100, 100, kOpaque, 0, 1, 3.0f, 0.25f);
  const Ring::sPoint& first = ring().getPoint(0);
  EXPECT_EQ(first.vA.x, first.vB.x) << "a lone rib has no length";
  EXPECT_NEAR(first.vA.z, 0.25f, 1e-6f) << "at the light's depth";
  add(120, 100, kOpaque, 0, 1, 5.0f, 0.25f);
  // Moving along x, both ribs stand along y: the older one with its own half width.
  const Ring::sPoint& older = ring().getPoint(0);
  const Ring::sPoint& newest = ring().getPoint(1);
  EXPECT_NEAR(older.vA.x, 100.0f, 1e-3f);
  EXPECT_NEAR(older.vB.x, 100.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(older.vB.y - older.vA.y), 6.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(newest.vB.y - newest.vA.y), 10.0f, 1e-3f);
  // Only the newest keeps the light's depth; u runs from start to end.
  EXPECT_EQ(older.vA.z, 0.0f);
  EXPECT_NEAR(newest.vA.z, 0.25f, 1e-6f);
  EXPECT_EQ(older.fU, 0.0f);
  EXPECT_FLOAT_EQ(newest.fU, kUEnd);
  // Turning back keeps the ribs' handedness: A stays on the same side.
  const float side = newest.vB.y - newest.vA.y;
  add(140, 100, kOpaque, 0, 1, 5.0f);
  // The product is positive when B - A has the same sign in both ribs. If A and B changed sides
  // between neighbours, the strip would cross itself.
  EXPECT_GT((ring().getPoint(2).vB.y - ring().getPoint(2).vA.y) * side, 0.0f);
  EXPECT_FLOAT_EQ(ring().getPoint(1).fU, kUEnd / 2.0f);
}

// Three ribs go in and four come out: the first two are frozen as a run, and the corner also stays
// in the ring, so it ends the old straight part and begins the new one.
TEST_F(LightLocus, AFreezeLeavesTheLastTwoRibsAcrossTheNewDirection) {
  add(100, 100);
  add(120, 100);
  const Move m = bent(90);
  add(m.x, m.y, kOpaque, 0.0f, 1.0f, 8.0f);  // a wider newest rib: the corner's width counts
  ASSERT_EQ(ring().getPointNumber(), 2u);
  ASSERT_EQ(runs().getPointNumber(), 2u);
  EXPECT_EQ(runs().getPoint(0).slRunPosition, 0);
  EXPECT_EQ(runs().getPoint(1).slRunPosition, 1);
  // The ring keeps the corner and the newest, both across the new (vertical) direction.
  EXPECT_NEAR(centre(0).y, 100.0f, 1e-3f);
  EXPECT_NEAR(ring().getPoint(0).vA.y, ring().getPoint(0).vB.y, 1e-3f);
  EXPECT_NEAR(ring().getPoint(1).vA.y, ring().getPoint(1).vB.y, 1e-3f);
  EXPECT_EQ(ring().getPoint(0).fU, 0.0f);
  EXPECT_FLOAT_EQ(ring().getPoint(1).fU, kUEnd);
  // The run's last rib moved back along the trail by the corner's half width and gets u end.
  EXPECT_FLOAT_EQ(runs().getPoint(1).fU, kUEnd);
  // The corner stood at x = 120 with half width 4, which gives 124; the newest rib's 8 would give
  // 128.
  EXPECT_NEAR((runs().getPoint(1).vA.x + runs().getPoint(1).vB.x) / 2, 124.0f, 1e-3f);
}

// Twenty ribs at x = 100 to 290 go into 16 places, so the four at 100 to 130 are lost. Index 0 is
// still the oldest rib held, now the one at 140, and index 16 is one past the newest.
TEST_F(LightLocus, ARingFullOfRibsDropsItsOldest) {
  for (int i = 0; i < 20; ++i) add(100.0f + 10.0f * static_cast<float>(i), 100);
  ASSERT_EQ(ring().getPointNumber(), 16u);
  EXPECT_NEAR(centre(0).x, 140.0f, 1e-3f);
  EXPECT_NEAR(centre(15).x, 290.0f, 1e-3f);
  _sVector2d c;
  EXPECT_FALSE(ring().getCenterPosition(16, &c));
}

// An update takes 6 off the alpha and then tests it: 255 - 41 x 6 = 9 is kept, and the next update
// makes it 3, which counts as faded.
TEST_F(LightLocus, AnOpaqueRibIsDroppedInIts42ndUpdate) {
  add(100, 100);
  for (int i = 0; i < 41; ++i) locus_.update();
  ASSERT_EQ(ring().getPointNumber(), 1u);
  EXPECT_EQ(ring().getPoint(0).ulColor >> 24, 9u);
  locus_.update();
  EXPECT_EQ(ring().getPointNumber(), 0u);
}

// Both ribs have faded, yet one update removes one of them. The other keeps alpha 5, because
// taking 6 off would wrap the top byte round to 255 and light the rib up again.
TEST_F(LightLocus, OnlyTheOldestFadedRibGoesInAFrame) {
  add(100, 100, 0x05FFFFFFu);
  add(120, 100, 0x05FFFFFFu);
  locus_.update();
  EXPECT_EQ(ring().getPointNumber(), 1u);
  EXPECT_EQ(ring().getPoint(0).ulColor, 0x05FFFFFFu) << "below 6 nothing is taken off";
}

// Unlike the freeze at a bend, a cut leaves nothing in the ring: three ribs all move to the static
// list, while one or two are dropped.
TEST_F(LightLocus, CutFreezesOnlyMoreThanTwoRibs) {
  for (const uint32_t n : {1u, 2u, 3u}) {
    SCOPED_TRACE(n);
    locus_.clearPoints();
    for (uint32_t i = 0; i < n; ++i) add(100.0f + 20.0f * static_cast<float>(i), 100);
    ASSERT_EQ(ring().getPointNumber(), n);
    locus_.cut(1.0f);
    EXPECT_EQ(ring().getPointNumber(), 0u);
    EXPECT_EQ(runs().getPointNumber(), n > 2 ? n : 0u);
  }
}

// A list that already holds a run needs n + 1 places, for the ribs and a joint. With n = 3, a
// capacity of 3 is refused and the held run stays; a capacity of 4 is accepted, the old run of 2
// goes, and the 3 new points need no joint. With a capacity of 8 both runs fit: 2 + 1 + 3 = 6. A
// refusal has to leave the list as it was, which the column after checks.
TEST_F(LightLocus, FixRefusesRatherThanWritePastTheStaticList) {
  struct Case {
    const char* name;
    uint32_t staticCapacity;
    uint32_t held;  // points of one run already frozen
    uint32_t ribs;  // in the ring
    uint32_t n;
    bool fixed;
    uint32_t after;
  };
  const Case cases[] = {
      {"n of 1", 32, 0, 4, 1, false, 0},
      {"more than the ring holds", 32, 0, 2, 3, false, 0},
      {"no room for the run and its joint", 3, 2, 4, 3, false, 2},
      {"an empty list too small for the run", 2, 0, 4, 3, false, 0},
      {"the old run goes to make room", 4, 2, 4, 3, true, 3},
      {"room for both runs and the joint", 8, 2, 4, 3, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ring ring;
    ring.initialize(16);
    Runs runs;
    runs.initialize(c.staticCapacity);
    for (uint32_t i = 0; i < c.held; ++i) runs.addPoint({{0, 0, 0}, {0, 1, 0}, kOpaque, 0, static_cast<int32_t>(i)});
    for (uint32_t i = 0; i < c.ribs; ++i) {
      const float x = 10.0f * static_cast<float>(i + 1);
      ring.addPoint({kOpaque, {x, 0, 0}, {x, 8, 0}, 0, 4});
    }
    EXPECT_EQ(cLightLocus::fix(&ring, &runs, c.n), c.fixed);
    EXPECT_EQ(runs.getPointNumber(), c.after);
    EXPECT_LE(runs.getPointNumber(), runs.getMaxPointNumber());
    EXPECT_EQ(ring.getPointNumber(), c.ribs) << "the ring is the caller's to empty";
  }
}

// A rib is drawn as two vertices, A then B. A joint whose A repeats the last B and whose B repeats
// the next A makes triangles without area, so two runs can share one strip with nothing showing
// between them.
TEST_F(LightLocus, FixBridgesRunsWithAJoint) {
  Ring ring;
  ring.initialize(16);
  Runs runs;
  runs.initialize(32);
  runs.addPoint({{0, 0, 0}, {0, 8, 0}, kOpaque, 0, 0});
  runs.addPoint({{5, 0, 0}, {5, 8, 0}, kOpaque, 0, 1});
  for (float x : {20.0f, 30.0f}) ring.addPoint({kOpaque, {x, 0, 0}, {x, 8, 0}, 0.25f, 4});
  ASSERT_TRUE(cLightLocus::fix(&ring, &runs, 2));
  ASSERT_EQ(runs.getPointNumber(), 5u);
  const Runs::sPoint& joint = runs.getPoint(2);
  EXPECT_EQ(joint.slRunPosition, Runs::kJoint);
  EXPECT_EQ(joint.ulColor, 0u);
  EXPECT_EQ(joint.vA.x, 5.0f) << "from the last run's B";
  EXPECT_EQ(joint.vA.y, 8.0f);
  EXPECT_EQ(joint.vB.x, 20.0f) << "to the new run's first A";
  EXPECT_EQ(runs.getPoint(3).slRunPosition, 0);
  EXPECT_EQ(runs.getPoint(4).slRunPosition, 1);
  EXPECT_EQ(runs.getPoint(4).fU, 0.25f);
  // A list that ends in a joint has it moved rather than a second one added: from the point
  // before it to the new run's first A.
  runs.removePoints(3, 2);
  // These positions fit no rib, so a joint that was kept without being set again would show up in
  // the checks below.
  runs.getPoint(2).vA = {99, 99, 0};
  runs.getPoint(2).vB = {99, 99, 0};
  ring.remove(2);
  for (float x : {40.0f, 50.0f}) ring.addPoint({kOpaque, {x, 0, 0}, {x, 8, 0}, 0.25f, 4});
  ASSERT_TRUE(cLightLocus::fix(&ring, &runs, 2));
  EXPECT_EQ(runs.getPointNumber(), 5u);
  EXPECT_EQ(runs.getPoint(2).slRunPosition, Runs::kJoint);
  EXPECT_EQ(runs.getPoint(2).vA.x, 5.0f);
  EXPECT_EQ(runs.getPoint(2).vA.y, 8.0f);
  EXPECT_EQ(runs.getPoint(2).vB.x, 40.0f);
  EXPECT_EQ(runs.getPoint(2).vB.y, 0.0f);
}

// A faded point is removed at an end of its run, not between two others. The points at 255 drop to
// 249 in the one update and stay, and a joint is not taken for a faded rib although its alpha is
// 0. No row leaves a run of one point, since a single rib spans no area.
TEST_F(LightLocus, FadedStaticRibsLeaveTheirRuns) {
  // Ribs stand at x = their index; alpha 3 has faded.
  const int32_t J = Runs::kJoint;
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, int32_t>> before;
    std::vector<std::pair<float, int32_t>> after;  // x of A and run position
  };
  // The second row leaves a list that ends in a joint, the state in which fix() moves that joint
  // instead of adding one. In the third, point 2 goes and the joint begins at x = 1, the new last
  // rib of its run; if it still began at the removed rib, the join would no longer be degenerate.
  const Case cases[] = {
      {"the last point goes", {{255, 0}, {255, 1}, {3, 2}}, {{0, 0}, {1, 1}}},
      {"the last point at run position 1 takes its run's first along",
       {{255, 0}, {255, 1}, {0, J}, {255, 0}, {3, 1}},
       {{0, 0}, {1, 1}, {2, J}}},
      {"inside a run, the joint takes its place", {{255, 0}, {255, 1}, {3, 2}, {0, J}, {255, 0}, {255, 1}},
       {{0, 0}, {1, 1}, {1, J}, {4, 0}, {5, 1}}},
      {"the first of a run goes and the rest is numbered again",
       {{3, 0}, {255, 1}, {255, 2}, {0, J}, {255, 0}, {255, 1}},
       {{1, 0}, {2, 1}, {3, J}, {4, 0}, {5, 1}}},
      {"a run left with one point goes with its joint", {{3, 0}, {255, 1}, {0, J}, {255, 0}, {255, 1}},
       {{3, 0}, {4, 1}}},
      {"a single-point run goes with its joint", {{3, 0}, {0, J}, {255, 0}, {255, 1}}, {{2, 0}, {3, 1}}},
      {"a faded point in the middle of a run waits", {{255, 0}, {3, 1}, {255, 2}, {255, 3}},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    locus_.clearPoints();
    runsOf(c.before);
    locus_.update();
    EXPECT_EQ(runList(), c.after);
  }
}

// The faded first point goes and the other three are numbered 0 to 2. Their u was 0.5 from
// runsOf(), so the values checked here have to come from update().
TEST_F(LightLocus, StaticRibsFadeBySixAndARunNumberedAgainSpreadsItsU) {
  runsOf({{3, 0}, {200, 1}, {200, 2}, {200, 3}});
  locus_.update();
  ASSERT_EQ(runs().getPointNumber(), 3u);
  EXPECT_EQ(runs().getPoint(0).ulColor >> 24, 194u);
  EXPECT_EQ(runs().getPoint(0).fU, 0.0f);
  EXPECT_FLOAT_EQ(runs().getPoint(1).fU, kUEnd / 2);
  EXPECT_FLOAT_EQ(runs().getPoint(2).fU, kUEnd);
}

TEST_F(LightLocus, PointListsKeepTheirBounds) {
  Runs runs;
  runs.initialize(8);
  const int32_t J = Runs::kJoint;
  for (int32_t r : {0, 1, J, 0, 1, 2}) runs.addPoint({{0, 0, 0}, {0, 1, 0}, 0, 0, r});
  EXPECT_EQ(runs.getPointNumberInStrip(0), 3u) << "up to and including the joint";
  EXPECT_EQ(runs.getPointNumberInStrip(3), 3u) << "up to the end";
  EXPECT_EQ(runs.getPointNumberInStrip(6), 0u);
  // 4 + 3 passes the 6 points held. In the next call first + n wraps to 1 in 32 bits, so a plain
  // test of the sum would let it through.
  EXPECT_FALSE(runs.removePoints(4, 3));
  EXPECT_FALSE(runs.removePoints(0xFFFFFFFFu, 2)) << "no wrap of first + n";
  EXPECT_TRUE(runs.removeStrip());
  EXPECT_EQ(runs.getPointNumber(), 3u);
  EXPECT_TRUE(runs.removeStrip()) << "without a joint the list empties";
  EXPECT_EQ(runs.getPointNumber(), 0u);
  EXPECT_FALSE(runs.removeStrip());
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(runs.addPoint({}));
  EXPECT_FALSE(runs.addPoint({}));
  Ring ring;
  ring.initialize(2);
  EXPECT_TRUE(ring.addPoint({}));
  EXPECT_TRUE(ring.addPoint({}));
  EXPECT_FALSE(ring.addPoint({}));
  // Asking for more ribs than the ring holds is refused as a whole, not cut down to 2: the next
  // call still finds both.
  EXPECT_FALSE(ring.remove(3));
  EXPECT_TRUE(ring.remove(2));
  cLightLocus none;
  none.initialize(0, 0, 0, 1);
  none.addPoint({0, 0, 0}, kOpaque, 1, 0, 0, _sSerial::_sMatrix44::unit, _sSerial::_sMatrix44::unit, 1, viewport_);
  EXPECT_EQ(none.getDynamicPoints()->getPointNumber(), 0u) << "a ring of capacity 0 takes nothing";
  // On empty lists these two calls have nothing to fade or freeze; the test is that they return.
  none.update();
  none.cut(1);
}

}  // namespace
