// The seed inputs of the particle modules' fuzz target: the data tree's particle screen and
// trunks of the blocks the modules' tests run (wind keys, emitters, facings, shapes, cells,
// curves, pre-warms, limits, camera-relative and world placement, the tail's shapes on the
// leaf and on a followed object's node, blocks cut short, empty lists). This test rebuilds them
// and checks that the committed seeds still match; with VANTOR_WRITE_KIT2D_CORPUS=1 it writes
// them instead.
#include <gtest/gtest.h>

#include <string>

#include "kit2d/tests/VelmKitParticleSupport.h"
#include "service/tests/CorpusSeeds.h"

namespace {

using namespace velmparticle_test;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// One trunk of leaves each running one module of the block.
std::string trunkOfModules(std::vector<Mom> moms, uint32_t coordMode = 0) {
  std::vector<LeafControl> leaves;
  for (Mom& m : moms) leaves.push_back(sheetLeaf({std::move(m)}));
  Branch b = branchOf(std::move(leaves));
  b.coordMode = coordMode;
  return text(trunkOf({b}).write().bytes);
}

}  // namespace

TEST(VelmKitParticleCorpus, SeedsMatchTheWriters) {
  servicetest::Seeds seeds;
  seeds.emplace_back("velm_kit_particles.velq", text(mkvelostra::velmKitParticlesTrunk()));

  // Module 100: wind keys of every source and curve, looped; wind mode 2; no emitter.
  ParticleBillboardParam wind = mkvelostra::velmKitBillboard();
  for (int32_t source = 0; source < 5; ++source) {
    ParticleWindKey k;
    k.source = source;
    k.rate = static_cast<uint32_t>(source & 1);
    k.curve = source;
    k.easeIn = 1;
    k.target[0][1] = 1.0f;
    k.duration[0] = 0.0f;
    k.duration[1] = 20.0f;
    wind.windKeys.push_back(k);
  }
  ParticleBillboardParam still = mkvelostra::velmKitBillboard();
  still.windMode = 2;
  still.emitters.clear();
  seeds.emplace_back("billboard_wind.velq", trunkOfModules({module(100, particleBillboardBlock(wind)),
                                                            module(100, particleBillboardBlock(still))}));

  // Module 101: a fixed direction per particle, box faces, flight angles, a looped scale curve,
  // random start cells, a pre-warm and a count limit; then the camera-relative origin in world
  // space, radial velocities, the upright facing and the time limit.
  ParticleBillboardExParam ex = mkvelostra::velmKitBillboardEx();
  ex.facing = 2;
  ex.direction[0][0] = -1.0f;
  ex.direction[0][1] = 1.0f;
  ex.scaleLoop = 1;
  ex.prewarm = 30.0f;
  ex.limitKind = 1;
  ex.limitValue = 40.5f;
  ParticleBillboardExParam ex2 = mkvelostra::velmKitBillboardEx();
  ex2.facing = 1;
  ex2.cameraRelative = 1;
  ex2.world = 1;
  ex2.velocityMode = 1;
  ex2.radialSpeed[1] = 2.0f;
  ex2.limitKind = 2;
  ex2.limitValue = 20.0f;
  ex2.rotationMode = 1;
  ex2.pattern.direction = 1;
  ex2.pattern.first = 12;
  ex2.pattern.last = 3;
  seeds.emplace_back("billboard_ex.velq", trunkOfModules({module(101, particleBillboardExBlock(ex)),
                                                          module(101, particleBillboardExBlock(ex2))}));

  // Module 103: a pre-warmed world cloud on the box surface around the camera, removal by speed.
  ParticleBillboardPVParam pv = mkvelostra::velmKitBillboardPV();
  pv.shape = 3;
  pv.box[0] = pv.box[1] = pv.box[2] = 20.0f;
  pv.world = 1;
  pv.camera = 1;
  pv.centre[2] = -100.0f;
  pv.common.removal = 1;
  pv.common.life = 2.0f;
  pv.common.acceleration[0][1] = 0.1f;
  pv.common.alignMode = 3;
  pv.common.scaleAnimation = 1;
  pv.common.scaleKeys = {ParticleScaleKey{}, ParticleScaleKey{}};
  pv.common.scaleKeys[1].time = 10.0f;
  pv.common.scaleKeys[1].x = 2.0f;
  ParticleBillboardPVParam pv2 = mkvelostra::velmKitBillboardPV();
  pv2.common.limitKind = 1;
  pv2.common.limitValue = 25.0f;
  pv2.common.colourSource = 1;
  pv2.common.pattern.direction = 1;
  pv2.common.pattern.first = 7;
  pv2.common.pattern.last = 4;
  seeds.emplace_back("billboard_pv.velq", trunkOfModules({module(103, particleBillboardPVBlock(pv)),
                                                          module(103, particleBillboardPVBlock(pv2))}));

  // Module 105: the three tail shapes on the followed object's node 1 (the trunk's coordinate
  // object) and on the leaf, with a delay, a count range and an upside-down one.
  std::vector<Mom> tails;
  for (int32_t shape = 0; shape < 3; ++shape) {
    SparklingTailParam t = mkvelostra::velmKitSparklingTail();
    t.shape = shape;
    t.node = shape == 1 ? -1 : 1;
    t.startDelay = static_cast<float>(shape * 3);
    t.minimum = 1 + shape;
    t.maximum = shape == 2 ? 0 : 6;
    t.common.velocityMode = shape;
    tails.push_back(module(105, sparklingTailBlock(t)));
  }
  seeds.emplace_back("sparkling_tail.velq", trunkOfModules(tails, 1));

  // Every module's block cut short, and every list empty.
  const Block blocks[] = {particleBillboardBlock(mkvelostra::velmKitBillboard()),
                          particleBillboardExBlock(mkvelostra::velmKitBillboardEx()),
                          particleBillboardPVBlock(mkvelostra::velmKitBillboardPV()),
                          sparklingTailBlock(mkvelostra::velmKitSparklingTail())};
  const uint32_t ids[] = {100, 101, 103, 105};
  std::vector<Mom> cut;
  for (int i = 0; i < 4; ++i) cut.push_back(module(ids[i], shortened(blocks[i], 8)));
  seeds.emplace_back("short_blocks.velq", trunkOfModules(cut));
  ParticleBillboardParam noKeys = mkvelostra::velmKitBillboard();
  noKeys.windKeys.clear();
  ParticleBillboardExParam noColours = mkvelostra::velmKitBillboardEx();
  noColours.colourKeys.clear();
  ParticleBillboardPVParam noPool = mkvelostra::velmKitBillboardPV();
  noPool.common.capacity = 0;
  noPool.common.colourKeys.clear();
  SparklingTailParam noScale = mkvelostra::velmKitSparklingTail();
  noScale.common.scaleAnimation = 1;
  seeds.emplace_back("empty_lists.velq",
                     trunkOfModules({module(100, particleBillboardBlock(noKeys)), module(101, particleBillboardExBlock(noColours)),
                                     module(103, particleBillboardPVBlock(noPool)),
                                     module(105, sparklingTailBlock(noScale))}));
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_particle_modules", seeds,
                                 "VANTOR_WRITE_KIT2D_CORPUS");
}
