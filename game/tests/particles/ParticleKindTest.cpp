// The particle kinds' base: strip joins and valid-vertex counts, seed streaming round the
// cursor into a full array, clearing, the colour blend and the screen projection; every kind's
// render state, strip attribute and its return, the rain's debugger listing, and every kind
// made with capacity 0.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/RainParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/Strip.h"

namespace {

using _sSerial::_sVector3d;
using particle_test::ParticleWorld;

class ParticleKind : public ParticleWorld {
protected:
  // A spark at p that lives (no decay, no move) and draws one quad in a cut chain.
  static void storeSpark(cSparkParticles& s, const _sVector3d& p) {
    // A fatal assertion returns only from this helper, not from the test that called it, so a
    // refused seed is reported and the test goes on.
    ASSERT_TRUE(s.store(0, p, {0, 0, 0}, {0, 0, 0}, 0.5f, 1, 1, 1, 1, 1, 0xFFFFFFFFu, 0xFF000000u));
  }
  // Streaming leaves the seeds in their list. Without clearSeeds a second call would bring the
  // same sparks in again.
  void streamSparks(cSparkParticles& s) {
    const particle_test::StreamView v = stream();
    s.stream(viewport_, v.view, v.viewProj, v.projection, v.t);
    s.clearSeeds();
  }
  // Everything not set here is zero. The x position serves as a label, by which a test finds out
  // which puff landed in which slot.
  cSmokeParticles::sEmitInfo puff(float x) const {
    cSmokeParticles::sEmitInfo e{};
    e.vPosition = {x, 0, 0};
    e.fSize = 2;
    e.fDensity = 1;
    e.fDensityFactor = 1;
    return e;
  }
};

// Compares all bytes of the vertex, colour and texture coordinates included, so two corners that
// merely share a position do not pass as equal.
bool sameVertex(const _sSerial::_sVertexPCT& a, const _sSerial::_sVertexPCT& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(ParticleKind, ValidVerticesOfZeroOneAndThreeQuadsAndTheirJoins) {
  // The first quad takes 4 vertices and each further one 6, two for the join and four of its own:
  // 3 quads give 4 + 6 + 6 = 16. Zero quads must give 0, not the -2 of 6n - 2.
  for (const auto& [quads, expected] : {std::pair{0, 0u}, std::pair{1, 4u}, std::pair{3, 16u}}) {
    SCOPED_TRACE(quads);
    cSparkParticles sparks;
    sparks.initialize(8, nullptr, &camera_, false);
    // The sparks stand at x = -1, 0 and 1, so that their quads differ and the join checks below
    // can tell one quad's vertices from the next one's.
    for (int i = 0; i < quads; ++i) storeSpark(sparks, {static_cast<float>(i) - 1.0f, 1.0f, 0.0f});
    streamSparks(sparks);
    sparks.chain(camera_, light_, viewport_, true);
    EXPECT_EQ(sparks.getValidVertexNumber(), expected);
    if (quads == 3) {
      const auto* v = static_cast<const _sSerial::_sVertexPCT*>(sparks.getStrip()->getVertexArray()->getBuffer());
      // Every further quad repeats the last vertex, then writes its first vertex twice.
      for (int join : {4, 10}) {
        EXPECT_TRUE(sameVertex(v[join], v[join - 1])) << join;
        EXPECT_TRUE(sameVertex(v[join + 1], v[join + 2])) << join;
        // The two join vertices must differ, since one belongs to the old quad and the other to
        // the new. Equal ones would mean that the strip does not lead from quad to quad.
        EXPECT_FALSE(sameVertex(v[join], v[join + 1])) << join;
      }
    }
    // reflush hands exactly the valid vertices to the primitive.
    sparks.reflush();
    // The count must also be handed over when it is 0, so that an empty kind does not draw an
    // earlier number of vertices.
    EXPECT_EQ(sparks.getStrip()->pPrimitive->getVertexNumber(), expected);
    sparks.destroy();
  }
}

// Follows one array of four slots through its whole life. Each block starts from the cursor,
// particles and seeds the block before left behind, so the order of the steps matters.
TEST_F(ParticleKind, StreamingGoesRoundTheCursorAndAFullArrayLeavesTheSeeds) {
  cSmokeParticles smoke;
  smoke.initialize(4, nullptr, nullptr, false);
  // No seeds: nothing changes.
  EXPECT_TRUE(smoke.stream());
  EXPECT_EQ(smoke.getCursor(), 0u);
  for (float x : {1.0f, 2.0f, 3.0f}) ASSERT_TRUE(smoke.store(puff(x)));
  EXPECT_TRUE(smoke.stream());
  EXPECT_EQ(smoke.getCursor(), 3u) << "the scan starts after the cursor: slots 1, 2, 3";
  // Slot 0 is the cursor's own slot and therefore the last of the scan; three seeds do not reach
  // it.
  EXPECT_FALSE(smoke.getParticles()[0].bAlive);
  EXPECT_EQ(smoke.getParticles()[3].vPosition.x, 3.0f);
  smoke.clearSeeds();
  EXPECT_EQ(smoke.getParticleNumber(), 3u) << "clearSeeds keeps the particles";
  EXPECT_EQ(smoke.getCursor(), 3u) << "and the cursor";
  // From the last slot the scan goes on at slot 0, up to the cursor: one slot for two seeds.
  ASSERT_TRUE(smoke.store(puff(10)));
  ASSERT_TRUE(smoke.store(puff(11)));
  // Puff 10 takes slot 0, then slots 1, 2 and 3 are found alive and puff 11 has no place. The
  // false result reports this, and the cursor stays on the last slot filled.
  EXPECT_FALSE(smoke.stream());
  EXPECT_EQ(smoke.getCursor(), 0u);
  EXPECT_EQ(smoke.getParticles()[0].vPosition.x, 10.0f);
  EXPECT_EQ(smoke.getParticleNumber(), 4u);
  EXPECT_EQ(smoke.getSeedNumber(), 2u) << "the dropped seeds are the owner's to clear";
  // A full seed list refuses.
  ASSERT_TRUE(smoke.store(puff(12)));
  // The list has room for as many seeds as there are particles. The two left from the stream above
  // and these two make 4, so the fifth is refused and the count does not move.
  ASSERT_TRUE(smoke.store(puff(13)));
  EXPECT_FALSE(smoke.store(puff(14)));
  EXPECT_EQ(smoke.getSeedNumber(), 4u);
  // Unlike clearSeeds, this also drops the particles and sets the cursor back to 0, which the next
  // block relies on.
  smoke.clear();
  EXPECT_EQ(smoke.getParticleNumber(), 0u);
  EXPECT_EQ(smoke.getSeedNumber(), 0u);
  EXPECT_EQ(smoke.getCursor(), 0u);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(smoke.getParticles()[i].bAlive) << i;
  // The cursor's own slot is the scan's last: a puff too small to live leaves the cursor on its
  // free slot, and four seeds then fill slots 2, 3, 0 and 1.
  cSmokeParticles::sEmitInfo tiny = puff(20);
  tiny.fSize = 0.5f;
  ASSERT_TRUE(smoke.store(tiny));
  EXPECT_TRUE(smoke.stream());
  smoke.clearSeeds();
  // The tiny puff went into slot 1, and this update kills it. The cursor still points at slot 1,
  // now free, which is the case wanted here. The smoke needs no force field for it.
  smoke.update(nullptr);
  ASSERT_EQ(smoke.getParticleNumber(), 0u);
  ASSERT_EQ(smoke.getCursor(), 1u);
  for (float x : {21.0f, 22.0f, 23.0f, 24.0f}) ASSERT_TRUE(smoke.store(puff(x)));
  EXPECT_TRUE(smoke.stream());
  EXPECT_EQ(smoke.getParticleNumber(), 4u);
  EXPECT_EQ(smoke.getCursor(), 1u);
  // The fourth seed, x = 24, lands in the cursor's own slot. A scan that stopped one slot early
  // would have found only three places and returned false.
  EXPECT_EQ(smoke.getParticles()[1].vPosition.x, 24.0f);
  smoke.destroy();
}

TEST_F(ParticleKind, ColourBlendUsesTheWeightsLowByteAndOpaqueAlpha) {
  const uint32_t a = 0x80FF8040u;
  const uint32_t b = 0x10204060u;
  // The two weights add up to 255 but the sum is shifted by 8, so even a full weight loses a
  // little: 0x20 becomes 32 * 255 >> 8 = 31, or 0x1F. The alpha of both inputs is ignored.
  EXPECT_EQ(iParticles::blendColor(a, b, 0), 0xFF1F3F5Fu) << "b at 255/256";
  EXPECT_EQ(iParticles::blendColor(a, b, 255), 0xFFFE7F3Fu) << "a at 255/256";
  // Against the blend of each channel on its own, for weights whose high bits must not count.
  for (uint32_t w : {0u, 1u, 127u, 128u, 254u, 255u, 0x100u, 0x17Fu, 0xFFFFFFFFu}) {
    const uint32_t t = w & 0xFFu;
    uint32_t expected = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const uint32_t ca = (a >> shift) & 0xFFu;
      const uint32_t cb = (b >> shift) & 0xFFu;
      expected |= ((ca * t + cb * (255u - t)) >> 8) << shift;
    }
    EXPECT_EQ(iParticles::blendColor(a, b, w), expected) << w;
  }
}

// The fixture's camera looks at the origin, so the origin must fall on the middle of the 640 by
// 480 view.
TEST_F(ParticleKind, ScreenPositionOfTheInterestIsTheViewCentre) {
  const particle_test::StreamView v = stream();
  _sVector3d centre;
  iParticles::getScreenPosition({0, 0, 0}, 0.0f, v.viewProj, v.projection, 640, 480, &centre);
  EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 240.0f, 1e-3f);
  // Pixel rows grow downwards; the bias moves the depth towards 1.
  _sVector3d above, biased;
  iParticles::getScreenPosition({0, 1, 0}, 0.0f, v.viewProj, v.projection, 640, 480, &above);
  EXPECT_LT(above.y, centre.y);
  iParticles::getScreenPosition({0, 0, 0}, 0.5f, v.viewProj, v.projection, 640, 480, &biased);
  // The bias covers that share of the way left to 1: 0.5 halves the distance, and 1.0, checked
  // next, lands on 1 whatever the depth was.
  EXPECT_FLOAT_EQ(biased.z, centre.z + (1.0f - centre.z) * 0.5f);
  iParticles::getScreenPosition({0, 0, 0}, 1.0f, v.viewProj, v.projection, 640, 480, &biased);
  EXPECT_FLOAT_EQ(biased.z, 1.0f);
  // The depth formula reads the projection's row 2, column 3.
  const float w = -camera_.mtxView.m[2][3];  // the origin's distance in front of the eye
  EXPECT_NEAR(centre.z, (-v.projection.m[2][2] * w + 0.5f * v.projection.m[2][3]) / w, 1e-5f);
}

// A debugger that records the materials listed with it.
class MaterialDebugger : public debugger_fake::QuietDebugger {
public:
  // Keeps the bare pointer without taking a reference. It is used only to compare identities
  // later.
  void addMaterial(const std::string& group, _sSerial::_sState* material) override {
    log.push_back("add " + group + " " + material->getName());
    listed = material;
  }
  // Logs whether the same object comes back instead of its name, since another state could carry
  // an equal name.
  void removeMaterial(_sSerial::_sState* material) override {
    log.push_back(std::string("remove ") + (material == listed ? "listed" : "other"));
  }
  std::vector<std::string> log;
  _sSerial::_sState* listed = nullptr;
};

// What one kind is expected to set up. The preset is given by id and by name so that the test can
// check the two against each other as well as against the kind's own state.
struct KindCase {
  const char* name;
  std::function<std::unique_ptr<iParticles>()> make;
  int32_t presetId;
  const char* preset;
  uint32_t matrixMode;
  _sAttribute::BlendModeType blend;
  bool alphaBlend;
  uint32_t format;
};

// The order matters: the capacity 0 test pairs these entries by index with its list of feeds,
// which cast to the concrete kind. A kind added or moved here needs the same change there.
const KindCase kKinds[] = {
    {"sparks", [] { return std::make_unique<cSparkParticles>(); }, 6, "efGgAdd", 1, _sAttribute::kBLENDMODE_ADDITIVE,
     true, 41},
    {"smoke", [] { return std::make_unique<cSmokeParticles>(); }, 10, "smokeL2", 1, _sAttribute::kBLENDMODE_ALPHA, true,
     11},
    {"wayside", [] { return std::make_unique<cWaysideParticles>(); }, 11, "efAL2", 0, _sAttribute::kBLENDMODE_ADDITIVE,
     false, 11},
    {"rain", [] { return std::make_unique<cRainParticles>(); }, 4, "efA", 1, _sAttribute::kBLENDMODE_ALPHA, true, 41},
};

// Runs each kind through initialize and destroy, checking that state and strip are null before and
// after.
TEST_F(ParticleKind, EachKindDrawsWithAClonedPresetAndGivesItBack) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<iParticles> kind = c.make();
    EXPECT_EQ(kind->getState(), nullptr);
    EXPECT_EQ(kind->getStrip(), nullptr);
    kind->initialize(16, nullptr, &camera_, true);
    _sSerial::_sState* state = kind->getState();
    ASSERT_NE(state, nullptr);
    EXPECT_STREQ(state->shaderName.getText(), c.preset);
    EXPECT_STREQ(cShaderPreset::getShaderName(c.presetId), c.preset);
    EXPECT_NE(state, presets_.getState(c.presetId)) << "a clone, not the shared preset";
    ASSERT_NE(kind->getStrip(), nullptr);
    const _sAttribute* a = kind->getStrip()->getAttribute();
    EXPECT_EQ(a->pState, state);
    EXPECT_EQ(a->ulMatrixMode, c.matrixMode);
    EXPECT_EQ(a->uBlendMode, c.blend);
    EXPECT_EQ(a->bEnableAlphaBlend, c.alphaBlend);
    EXPECT_EQ(a->uColor, 0xFFFFFFFFu);
    EXPECT_EQ(kind->getStrip()->ulFormat, c.format);
    // Room for every particle as a quad with its joins: 6 * 16 - 2 = 94 vertices.
    EXPECT_EQ(kind->getStrip()->getVertexArray()->getVertexNumber(), 6u * 16u - 2u);
    EXPECT_EQ(kind->getParticleNumberMax(), 16u);
    EXPECT_EQ(kind->getValidVertexNumber(), 0u);
    // This extra reference keeps the state alive past destroy. Without it the count below would be
    // read from an object that may already be gone.
    state->link();
    kind->destroy();
    EXPECT_EQ(state->getRefCount(), 1) << "only the reference taken here is left";
    EXPECT_EQ(kind->getState(), nullptr);
    EXPECT_EQ(kind->getStrip(), nullptr);
    state->unlink();
  }
}

TEST_F(ParticleKind, InitialisedAgainAKindLetsItsOldStripAndStateGo) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<iParticles> kind = c.make();
    kind->initialize(4, nullptr, &camera_, false);
    _sSerial::_sState* old = kind->getState();
    ASSERT_NE(old, nullptr);
    // Besides keeping the count readable, this holds the old state's memory, so the new clone
    // cannot get the same address and the pointer comparison below means something.
    old->link();
    // No destroy comes before this second call: initialize itself has to let go of what the first
    // one made.
    kind->initialize(8, nullptr, &camera_, false);
    EXPECT_EQ(old->getRefCount(), 1) << "the first clone was given back";
    EXPECT_NE(kind->getState(), old);
    EXPECT_EQ(kind->getParticleNumberMax(), 8u);
    EXPECT_EQ(kind->getStrip()->getVertexArray()->getVertexNumber(), 46u);
    old->unlink();
    kind->destroy();
  }
}

TEST_F(ParticleKind, RainNamesItsStateSmokeAndListsItOnlyWithADebugger) {
  {
    cRainParticles rain;
    rain.initialize(4, nullptr, &camera_, false);
    ASSERT_NE(rain.getState(), nullptr);
    EXPECT_STREQ(rain.getState()->getName(), "smoke");
    rain.destroy();
  }
  MaterialDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  cRainParticles rain;
  rain.initialize(4, nullptr, &camera_, false);
  EXPECT_EQ(debugger.log, (std::vector<std::string>{"add particle smoke"}));
  rain.destroy();
  EXPECT_EQ(debugger.log, (std::vector<std::string>{"add particle smoke", "remove listed"}));
  // The debugger is a local of this test and dies before TearDown, so the renderer must not keep
  // its address.
  renderer_->pRendererDebugger = nullptr;
  // No kind but rain lists its material.
  cSparkParticles sparks;
  renderer_->pRendererDebugger = &debugger;
  sparks.initialize(4, nullptr, &camera_, false);
  sparks.destroy();
  renderer_->pRendererDebugger = nullptr;
  // Still the two entries from the rain, so the sparks added none.
  EXPECT_EQ(debugger.log.size(), 2u);
}

TEST_F(ParticleKind, WithoutARendererTheKindsStillSimulate) {
  // The kinds look the renderer up through this global pointer. With null there is no preset to
  // clone, but the strip is made and filled as usual.
  cRenderer::_pInstance = nullptr;
  cSparkParticles sparks;
  sparks.initialize(4, nullptr, &camera_, false);
  EXPECT_EQ(sparks.getState(), nullptr);
  ASSERT_NE(sparks.getStrip(), nullptr);
  EXPECT_EQ(sparks.getStrip()->getAttribute()->pState, nullptr);
  storeSpark(sparks, {0, 1, 0});
  streamSparks(sparks);
  sparks.chain(camera_, light_, viewport_, true);
  EXPECT_EQ(sparks.getValidVertexNumber(), 4u);
  sparks.destroy();
  // An early return from the assertion above skips this line; SetUp sets the pointer again for the
  // next test.
  cRenderer::_pInstance = renderer_.get();
}

TEST_F(ParticleKind, EveryKindAtCapacityZeroHasNoStripAndRefusesSeeds) {
  EXPECT_EQ(iParticles::getVertexRoom(0), 0ul);
  EXPECT_EQ(iParticles::getVertexRoom(1), 4ul);
  // The true value, 25769803768, needs more than 32 bits. Computed in 32 bits it would wrap to
  // 4294967288.
  EXPECT_EQ(iParticles::getVertexRoom(0xFFFFFFFFu), 6ul * 0xFFFFFFFFul - 2ul) << "no 32-bit wrap";
  const particle_test::StreamView v = stream();
  // Each kind's own store and stream.
  const std::vector<std::function<std::pair<bool, bool>(iParticles&)>> feeds = {
      [&](iParticles& k) {
        auto& s = static_cast<cSparkParticles&>(k);
        const bool stored = s.store(0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1, 1, 1, 0, 0);
        return std::pair{stored, s.stream(viewport_, v.view, v.viewProj, v.projection, v.t)};
      },
      [&](iParticles& k) {
        auto& s = static_cast<cSmokeParticles&>(k);
        // The braces guarantee that store runs before stream, as the elements of a braced list are
        // evaluated from left to right.
        return std::pair{s.store(puff(0)), s.stream()};
      },
      [&](iParticles& k) {
        auto& s = static_cast<cWaysideParticles&>(k);
        return std::pair{s.store(cWaysideParticles::sEmitInfo{}), s.stream()};
      },
      [&](iParticles& k) {
        auto& s = static_cast<cRainParticles&>(k);
        const bool stored = s.store({0, 0, 0}, {0, -1, 0}, 1);
        return std::pair{stored, s.stream(viewport_, v.view, v.viewProj, v.projection, v.t)};
      },
  };
  cForceField field;
  particle_test::fillField(field, {particle_test::groundOf(10)});
  for (size_t i = 0; i < feeds.size(); ++i) {
    SCOPED_TRACE(kKinds[i].name);
    std::unique_ptr<iParticles> kind = kKinds[i].make();
    kind->initialize(0, nullptr, &camera_, false);
    EXPECT_EQ(kind->getStrip(), nullptr);
    // Only the strip depends on the capacity; the preset is cloned even for 0.
    EXPECT_NE(kind->getState(), nullptr);
    const auto [stored, streamed] = feeds[i](*kind);
    EXPECT_FALSE(stored);
    // With the seed refused there is nothing to stream, so nothing is dropped and the result is
    // true.
    EXPECT_TRUE(streamed);
    EXPECT_EQ(kind->getSeedNumber(), 0u);
    // From here on each call meets a kind with no slots and no strip, and must do nothing. The
    // field has a real ground, so that update is not spared by a missing one.
    kind->update(&field);
    kind->chain(camera_, light_, viewport_, true);
    EXPECT_EQ(kind->getValidVertexNumber(), 0u);
    // The work buffer's fill level shows whether reflush or either draw call took vertices, which
    // they must not do without a strip.
    const uint32_t before = _sPrimitive::getUsedVertexSize();
    kind->reflush();
    kind->draw(10);
    kind->drawOnCallback();
    EXPECT_EQ(_sPrimitive::getUsedVertexSize(), before);
    kind->clear();
    kind->destroy();
  }
}

}  // namespace
