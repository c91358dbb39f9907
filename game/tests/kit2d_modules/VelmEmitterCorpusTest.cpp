// The seed inputs of the particle emitters' fuzz target (a control byte, bit 0: no camera,
// then trunk data run 60 frames with the game's modules on the particle screen's pack,
// control codes sent between frames): the data tree's trunk with and without a camera, each
// module alone on a texture leaf and on a model leaf with its block as the tests write it, the
// blocks one word short, and the edges the tests drive (empty key lists, eleven and fourteen
// keys, a pattern outside its grid, a pool past one primitive, a life of two frames, the
// ground plane, line density on a moving leaf). This test rebuilds them and checks that the
// committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/mkvelostra/VelmParticles.h"
#include "tools/velkwriter/VelmEmitterBlocks.h"

namespace {

using namespace velkwriter;

LeafControl sheetLeaf(std::vector<Mom> moms) {
  LeafControl l = velmdraw_test::quadLeaf(std::move(moms), -24.0f, -16.0f, 24.0f, 16.0f);
  l.resources = {ResourceRef{static_cast<int32_t>(mkvelostra::kMaterialRippleSlot)},
                 ResourceRef{static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot)}};
  return l;
}

Bytes seed(uint8_t control, const Bytes& image) {
  Bytes out(image.size() + 1);
  out[0] = control;
  std::copy(image.begin(), image.end(), out.begin() + 1);
  return out;
}

Bytes trunkOf(std::vector<LeafControl> leaves) { return velmdraw_test::trunkOf(std::move(leaves), 2).write().bytes; }

Block shortOf(Block b) {
  b.words.pop_back();
  while (!b.linkWords.empty() && b.linkWords.back() >= b.words.size()) {
    b.linkWords.pop_back();
    b.blocks.pop_back();
  }
  return b;
}

std::vector<EmitterScaleKey> keys(int n) {
  std::vector<EmitterScaleKey> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    out[static_cast<size_t>(i)].timeMin = static_cast<float>(i);
    out[static_cast<size_t>(i)].timeMax = static_cast<float>(i) + 2.0f;
    out[static_cast<size_t>(i)].next = 1;
    out[static_cast<size_t>(i)].interp = i % 6;
  }
  return out;
}

std::vector<std::pair<std::string, Bytes>> seeds() {
  std::vector<std::pair<std::string, Bytes>> out;
  const Bytes screen = mkvelostra::velmParticlesTrunk();
  out.emplace_back("velm_particles", seed(0, screen));
  out.emplace_back("velm_particles_no_camera", seed(1, screen));

  CustomParticleParam custom;
  custom.countMin = 0, custom.countMax = 3;
  custom.shape = 3;
  custom.box[0] = custom.box[1] = custom.box[2] = 10.0f;
  custom.velocityMode = 1, custom.radial[1] = 2.0f;
  custom.cameraRelative = 1;
  custom.facing = 4;
  custom.flutter = 1, custom.flutterPlane = 3, custom.flutterDrift = 50.0f;
  custom.ground = 1, custom.contact = 2, custom.lieFlat = 1, custom.planeHeight = -5.0f;
  custom.spinX = custom.spinZ = EmitterSpin{2, {0.0f, 90.0f}, {1.0f, 5.0f}, 50.0f, 50.0f};
  custom.pattern.on = 1, custom.grid = 4, custom.pattern.first = 14, custom.pattern.last = 2;
  custom.pattern.random = 1;
  custom.lineDensity = 1, custom.density = 0.5f;
  custom.secondBatch = 1;
  custom.leafColour = 1, custom.blend = 5;
  custom.scale = keys(11);
  ParticleSystemParam system;
  system.countMin = 1, system.countMax = 5;
  system.rampIn = 4.0f, system.rampOut = 4.0f;
  system.stopRule = 1, system.stopLimit = 20.0f;
  system.brake = 50.0f;
  system.velocity[1][1] = 2.0f;
  system.facing = 3;
  system.spin = EmitterSpin{1, {0.0f, 0.0f}, {2.0f, 4.0f}, 10.0f, 100.0f};
  system.secondBatch = 1;
  system.scale = keys(14);
  system.initColour = {EmitterInitColourKey{}, EmitterInitColourKey{}, EmitterInitColourKey{}};
  system.initColour[0].next = 1, system.initColour[1].next = 2, system.initColour[2].next = 0;
  system.initColour[0].timeMax = system.initColour[1].timeMax = 3.0f;
  struct ModuleBlock {
    const char* name;
    uint32_t id;
    Block block;
  } blocks[] = {{"custom", 2001, customParticleBlock(custom)}, {"system", 2041, particleSystemBlock(system)}};
  for (const ModuleBlock& m : blocks) {
    const std::string name = m.name;
    out.emplace_back(name, seed(0, trunkOf({sheetLeaf({velmdraw_test::mover(1.5f, 0.5f), vostMom(m.id, m.block, 1)})})));
    out.emplace_back(name + "_model", seed(0, trunkOf({velmdraw_test::objectLeaf({vostMom(m.id, m.block, 1)})})));
    out.emplace_back(name + "_no_camera", seed(1, trunkOf({sheetLeaf({vostMom(m.id, m.block, 1)})})));
    out.emplace_back(name + "_short", seed(0, trunkOf({sheetLeaf({vostMom(m.id, shortOf(m.block), 1)})})));
  }
  CustomParticleParam empty;
  empty.colour.clear();
  ParticleSystemParam emptySystem;
  emptySystem.bright.clear();
  out.emplace_back("lists_empty", seed(0, trunkOf({sheetLeaf({vostMom(2001, customParticleBlock(empty), 1),
                                                              vostMom(2041, particleSystemBlock(emptySystem), 2)})})));
  CustomParticleParam outside;
  outside.pattern.on = 1;
  outside.grid = 65536;
  outside.pattern.last = -1;
  ParticleSystemParam huge;
  huge.pool = 1 << 30;
  huge.countMin = huge.countMax = 1 << 20;
  out.emplace_back("pattern_outside_pool_huge",
                   seed(1, trunkOf({sheetLeaf({vostMom(2001, customParticleBlock(outside), 1),
                                               vostMom(2041, particleSystemBlock(huge), 2)})})));
  CustomParticleParam brief;
  brief.life = 2.0f;
  brief.percentTimes = 1;
  brief.follow = 100.0f;
  brief.spinY = EmitterSpin{1, {0.0f, 0.0f}, {10.0f, 10.0f}, 100.0f, 100.0f};
  brief.endRule = 1;
  out.emplace_back("life_two_frames", seed(0, trunkOf({sheetLeaf({vostMom(2001, customParticleBlock(brief), 1)})})));
  return out;
}

TEST(VelmEmitterCorpus, SeedsMatchTheWriters) {
  const std::vector<std::pair<std::string, Bytes>> all = seeds();
  for (const auto& seed : all) ASSERT_GT(seed.second.size(), 1u) << seed.first;
  corpus_seeds::checkOrWrite("game_kit2d_modules_particle_fuzz", all);
}

}  // namespace
