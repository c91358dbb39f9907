// The light trails: their set-up, seeds and cuts by locus index, and the one strip of all
// loci: two vertices a rib, nothing for an empty locus, two degenerate vertices between parts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/LightParticles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;

class LightTrailParticles : public particle_test::ParticleWorld {
protected:
  // The trails are set up by the tests after the base world, so they are destroyed before it.
  void TearDown() override {
    trails_.destroy();
    ParticleWorld::TearDown();
  }
  // A straight trail of n lamp positions for locus i, streamed one frame at a time.
  void trail(uint32_t locus, int n, float y, uint32_t colour = 0xFFFFFFFFu) {
    // Position k lies at x = -2 + 0.5 k. The seeds are cleared after each stream because the list
    // has one place a locus: a trail longer than that would otherwise be refused by store().
    const particle_test::StreamView v = stream();
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(trails_.store(locus, {-2.0f + 0.5f * static_cast<float>(k), y, 0.0f}, colour, 3.0f, 0.0f, 0.0f));
      trails_.stream(viewport_, v.viewProj, v.projection, camera_.fAspect);
      trails_.clearSeeds();
    }
  }
  // The buffer has room for the largest strip; after chain() the first getValidVertexNumber()
  // entries are the ones written.
  const _sSerial::_sVertexPCT* vertices() const {
    return static_cast<const _sSerial::_sVertexPCT*>(trails_.getStrip()->getVertexArray()->getBuffer());
  }
  void chain() { trails_.chain(camera_, light_, viewport_, false); }

  cLightParticles trails_;
};

TEST_F(LightTrailParticles, InitializeMakesOneLocusALampAndAStripOfAHundredVerticesALocus) {
  trails_.initialize(3, nullptr, &camera_, true);
  EXPECT_EQ(trails_.getParticleNumberMax(), 3u);
  ASSERT_NE(trails_.getStrip(), nullptr);
  // A locus holds up to 48 ribs, 96 vertices, plus two for the join between its ring and its runs
  // and two for the join to the next locus: 100. The last locus has no next one, so three need 300
  // - 2 = 298.
  EXPECT_EQ(trails_.getStrip()->getVertexArray()->getVertexNumber(), 298u);
  const _sAttribute& a = *trails_.getStrip()->getAttribute();
  EXPECT_EQ(a.pState, trails_.getState());
  ASSERT_NE(a.pState, nullptr);
  EXPECT_EQ(a.uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
  EXPECT_EQ(a.scDepthBias, 15);
  EXPECT_EQ(a.ulMatrixMode, 1u);
  EXPECT_TRUE(a.bEnableAlphaBlend);
  EXPECT_EQ(a.uColor, 0xFFFFFFFFu);
  EXPECT_EQ(a.ulCullMode, _sScene::kCULLMODE_NONE);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(trails_.getMaxPointNumber(i), 48u);
    EXPECT_EQ(trails_.getLocus(i).getUStart(), 0.0f);
    EXPECT_FLOAT_EQ(trails_.getLocus(i).getUEnd(), 0.0626223f);
  }
  EXPECT_EQ(trails_.getMaxPointNumber(4), 48u) << "index 4 is locus 1";
}

// With two loci, the indices 5, 3 and 7 all mean locus 1. The limit on seeds is for the whole
// list: locus 0 is refused although both seeds held belong to locus 1.
TEST_F(LightTrailParticles, SeedsAndCutsTakeTheirLocusModuloTheCapacity) {
  trails_.initialize(2, nullptr, &camera_, true);
  ASSERT_TRUE(trails_.store(5, {0, 1, 0}, 0xFFFFFFFFu, 3, 0, 0));
  ASSERT_TRUE(trails_.store(5, {1, 1, 0}, 0xFFFFFFFFu, 3, 0, 0));
  EXPECT_FALSE(trails_.store(0, {1, 1, 0}, 0xFFFFFFFFu, 3, 0, 0)) << "two seeds fill the list";
  const particle_test::StreamView v = stream();
  EXPECT_TRUE(trails_.stream(viewport_, v.viewProj, v.projection, camera_.fAspect));
  EXPECT_EQ(trails_.getPointNumber(1), 2u);
  EXPECT_EQ(trails_.getPointNumber(0), 0u);
  EXPECT_EQ(trails_.getPointNumber(3), 2u);
  // A straight trail of three ribs, long enough for a cut to freeze it.
  trails_.clear();
  trail(1, 3, 1.0f);
  const uint32_t held = trails_.getPointNumber(1);
  // This sets a request and leaves the ribs alone. The next stream() carries it out even without a
  // seed, since trail() has cleared them all, and moves the three ribs from the ring to the static
  // list.
  trails_.cutLightShaft(7);
  EXPECT_TRUE(trails_.isCutRequested(1));
  EXPECT_EQ(trails_.getPointNumber(1), held) << "a cut waits for the next stream";
  EXPECT_TRUE(trails_.stream(viewport_, v.viewProj, v.projection, camera_.fAspect));
  EXPECT_FALSE(trails_.isCutRequested(1));
  EXPECT_EQ(trails_.getLocus(1).getDynamicPoints()->getPointNumber(), 0u);
  EXPECT_EQ(trails_.getLocus(1).getStaticPoints()->getPointNumber(), held);
}

// With loci 0 and 2 empty, the strip is just the three ribs of locus 1, 3 x 2 = 6 vertices. A join
// written for an empty locus would raise the count and shift the vertices compared below.
TEST_F(LightTrailParticles, ALocusWithoutPointsWritesNothingNotEvenAJoin) {
  trails_.initialize(3, nullptr, &camera_, true);
  chain();
  EXPECT_EQ(trails_.getValidVertexNumber(), 0u);
  trail(1, 3, 0.5f);
  chain();
  EXPECT_EQ(trails_.getValidVertexNumber(), 6u);
  // Each rib: (A, colour, u, 0) then (B, colour, u, v end).
  const _sSerial::_sVertexPCT* v = vertices();
  const cLightLocus::cDynamicPoints& ring = *trails_.getLocus(1).getDynamicPoints();
  for (uint32_t i = 0; i < 3; ++i) {
    const cLightLocus::cDynamicPoints::sPoint& p = ring.getPoint(i);
    EXPECT_EQ(v[2 * i].position.x, p.vA.x);
    EXPECT_EQ(v[2 * i].position.y, p.vA.y);
    EXPECT_EQ(v[2 * i + 1].position.y, p.vB.y);
    EXPECT_EQ(v[2 * i].color, p.ulColor);
    EXPECT_EQ(v[2 * i].uv0.x, p.fU);
    EXPECT_EQ(v[2 * i].uv0.y, 0.0f);
    EXPECT_FLOAT_EQ(v[2 * i + 1].uv0.y, cLightParticles::kVEnd);
  }
}

// Locus 1 between the two is empty and must not add a join of its own. Vertices 0 to 5 are locus
// 0, 6 and 7 the join, and locus 2 begins at 8, so its first A appears twice, at 7 and 8.
TEST_F(LightTrailParticles, TwoLociAreJoinedByExactlyTwoDegenerateVertices) {
  trails_.initialize(3, nullptr, &camera_, true);
  trail(0, 3, 0.5f);
  trail(2, 4, 1.5f);
  chain();
  ASSERT_EQ(trails_.getValidVertexNumber(), 6u + 2u + 8u);
  const _sSerial::_sVertexPCT* v = vertices();
  EXPECT_EQ(v[6].position.x, v[5].position.x) << "the previous vertex again";
  EXPECT_EQ(v[6].position.y, v[5].position.y);
  EXPECT_EQ(v[6].color, v[5].color);
  const cLightLocus::cDynamicPoints::sPoint& first = trails_.getLocus(2).getDynamicPoints()->getPoint(0);
  EXPECT_EQ(v[7].position.x, first.vA.x) << "then the next part's first A";
  EXPECT_EQ(v[7].position.y, first.vA.y);
  EXPECT_EQ(v[8].position.x, first.vA.x);
}

TEST_F(LightTrailParticles, ALocusJoinsItsRingToItsRuns) {
  trails_.initialize(1, nullptr, &camera_, true);
  trail(0, 3, 0.5f);
  trails_.cutLightShaft(0);
  const particle_test::StreamView v = stream();
  // No seed is waiting, so this stream only carries out the cut. The trail after it begins in an
  // empty ring, which gives the locus two ribs there and three frozen ones.
  trails_.stream(viewport_, v.viewProj, v.projection, camera_.fAspect);
  trail(0, 2, -0.5f);
  const cLightLocus& locus = trails_.getLocus(0);
  ASSERT_EQ(locus.getDynamicPoints()->getPointNumber(), 2u);
  ASSERT_EQ(locus.getStaticPoints()->getPointNumber(), 3u);
  chain();
  EXPECT_EQ(trails_.getValidVertexNumber(), 4u + 2u + 6u) << "the ring first, then the runs";
  // Vertices 0 to 3 are the ring's two ribs and 4 repeats the last of them; 5 is the second half
  // of the join, already at the first frozen rib.
  EXPECT_EQ(vertices()[5].position.x, locus.getStaticPoints()->getPoint(0).vA.x);
}

// Both ribs of locus 0 fall from alpha 8 to 2 and count as faded, but an update removes one rib a
// ring, so one is left. Locus 1 goes from 255 to 249, which is 0xF9.
TEST_F(LightTrailParticles, UpdateFadesEveryLocusAndClearEmptiesThem) {
  trails_.initialize(2, nullptr, &camera_, true);
  trail(0, 2, 0.5f, 0x08FFFFFFu);
  trail(1, 2, 1.0f, 0xFFFFFFFFu);
  trails_.update(nullptr);
  EXPECT_EQ(trails_.getPointNumber(0), 1u) << "alpha 8 to 2: the oldest goes";
  EXPECT_EQ(trails_.getLocus(1).getDynamicPoints()->getPoint(0).ulColor >> 24, 0xF9u);
  // This seed is not streamed, so clear() has a waiting seed to drop as well as ribs.
  ASSERT_TRUE(trails_.store(0, {0, 0, 0}, 0xFFFFFFFFu, 3, 0, 0));
  trails_.clear();
  EXPECT_EQ(trails_.getPointNumber(0), 0u);
  EXPECT_EQ(trails_.getPointNumber(1), 0u);
  EXPECT_EQ(trails_.getSeedNumber(), 0u);
  EXPECT_EQ(trails_.getValidVertexNumber(), 0u);
}

}  // namespace
