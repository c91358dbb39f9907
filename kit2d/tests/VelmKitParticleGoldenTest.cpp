// The four particle modules over scripted runs: each module's 300 frames of steps 1, 0.5 and 0
// hashed frame by frame from the vertices it queues (pinned, and equal on a second run), and
// the state reset of a trunk's setFrame, after which every module still draws.
#include <cmath>

#include "kit2d/tests/VelmKitParticleSupport.h"

namespace {

using namespace velmparticle_test;

struct GoldenCase {
  const char* name;
  uint32_t id;
  Block block;
  uint32_t pinned;
};

std::vector<GoldenCase> goldenCases() {
  SparklingTailParam tail = mkvelostra::velmKitSparklingTail();
  tail.node = -1;  // on the leaf, which the script moves
  return {
      {"particle billboard", 100, particleBillboardBlock(mkvelostra::velmKitBillboard()), 4033827183u},
      {"extended particle billboard", 101, particleBillboardExBlock(mkvelostra::velmKitBillboardEx()), 2507917999u},
      {"PV particle billboard", 103, particleBillboardPVBlock(mkvelostra::velmKitBillboardPV()), 3354346380u},
      {"sparkling tail", 105, sparklingTailBlock(tail), 3507299698u},
  };
}

// The script's step of frame i: mostly 1, some halves, some pauses.
float scriptedStep(int i) {
  if (i % 11 == 5 || i % 11 == 6) return 0.0f;
  if (i % 7 == 3) return 0.5f;
  return 1.0f;
}

class VelmKitParticleGolden : public VelmParticleFramework {
protected:
  // Frame by frame: the hash of every vertex queued in that frame.
  std::vector<uint32_t> trace(const GoldenCase& c) {
    seedRandom(20260);
    lookFrom(40.0f, 60.0f, 300.0f);
    VelkTrunk* t = start(oneModule(module(c.id, c.block)));
    std::vector<uint32_t> out;
    for (int i = 0; i < 300; ++i) {
      const float a = 0.05f * static_cast<float>(i);
      t->_status.matrix = QetMatrix{};
      QetMatrixInit(&t->_status.matrix);
      QetMatrixTranslateXYZ(&t->_status.matrix, 40.0f * std::cos(a), 40.0f * std::sin(a), 0.0f);
      frame(t, scriptedStep(i));
      uint32_t h = 2166136261u;
      for (const scenePacket* p : packets()) {
        const std::vector<Vertex> v = vertices(p);
        h = fnv(h, v.data(), v.size() * sizeof(Vertex));
      }
      out.push_back(h);
    }
    reset();
    return out;
  }
};

TEST_F(VelmKitParticleGolden, EachModulesScriptedRunHashesToItsPinnedTraceTwice) {
  for (const GoldenCase& c : goldenCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> first = trace(c);
    const std::vector<uint32_t> second = trace(c);
    EXPECT_EQ(first, second) << "two runs agree frame by frame";
    uint32_t all = 2166136261u;
    int drawn = 0;
    for (uint32_t h : first) {
      all = fnv(all, &h, sizeof h);
      drawn += h != 2166136261u ? 1 : 0;
    }
    EXPECT_GT(drawn, 200) << "the module drew most frames";
    EXPECT_EQ(all, c.pinned) << all;
  }
}

TEST_F(VelmKitParticleGolden, AfterATrunksStateResetEveryModuleStillDraws) {
  for (const GoldenCase& c : goldenCases()) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(oneModule(module(c.id, c.block)));
    frames(t, 20);
    ASSERT_FALSE(packets().empty());
    _velkMomBase* m = leafOf(t)->status.pMomentum;
    ASSERT_NE(m, nullptr);
    t->setFrame(0.0f);
    EXPECT_EQ(leafOf(t)->status.pMomentum, m) << "the module lives on";
    EXPECT_NE(m->_callState & kVelkMomDraws, 0u) << "the draw flag is kept";
    frames(t, 30);
    EXPECT_FALSE(packets().empty()) << "and it draws";
    reset();
  }
}

}  // namespace
