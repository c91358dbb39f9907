// The seed inputs of the material and particle modules' fuzz target (a control byte, bit 0:
// no camera, then trunk data run 16 frames with the game's modules on the material pack,
// control codes sent between frames): the data tree's trunks with and without a camera, a
// trunk of each module alone with its block as the tests write it, the blocks one word short,
// and the edges the tests drive (empty lists, a size curve without keys, a pattern outside its
// grid, goals of negative time, a pool past one primitive). This test rebuilds them and checks
// that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them
// instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"

namespace {

using namespace velkwriter;

// A quad leaf of the cell sheet with the white texture as its second entry.
LeafControl leafOf(std::vector<Mom> moms) {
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

struct ModuleBlock {
  const char* name;
  uint32_t id;
  Block block;
};

std::vector<ModuleBlock> moduleBlocks() {
  const std::vector<MaterialValueGoal> goals = {{0.0f, 0, 0.0f, 1.0f, 0, 1, 1}, {1.0f, 1, 6.0f, 2.0f, 1, 1, 0},
                                        {0.5f, 2, 4.0f, 3.0f, 0, 1, -1}};
  const std::vector<MaterialRandomGoal> drawn = {{0.0f, 1.0f, 0, 2.0f, 6.0f, 1.0f, 3.0f, 0, 1},
                                         {0.5f, 1.0f, 2, 0.0f, 4.0f, 1.0f, 2.0f, 1, 1}};
  const std::vector<ColourGoal> colours = {{1.0f, 0.0f, 0.0f, 0, 5.0f, 1.0f, 0, 1, 1},
                                           {0.0f, 1.0f, 0.0f, 2, 5.0f, 2.0f, 1, 1, 0}};
  const std::vector<RandomColourGoal> drawnColours = {{0, 1, 0, 1, 0, 1, 1, 2.0f, 6.0f, 1.0f, 2.0f, 0, 1}};
  const std::vector<AngleKey> keys = {{0, 1.0f, 0, 45.0f, 1, 0, 0, 1}, {1, 2.0f, 1, 135.0f, 0, 0, 1, 1}};
  MaterialSinParam sine;
  MaterialRandomSinParam randomSine;
  randomSine.randomKind = 3;
  randomSine.periodMin = 10.0f;
  DropParam drops;
  drops.count = 6;
  drops.cameraRelative = 1;
  drops.tiltX = 20.0f;
  RippleParam ripples;
  ripples.shape = 3;
  ripples.pool = 8;
  ripples.interval = 2.0f;
  ripples.perEmission = 3;
  ripples.preRun = 6.0f;
  ripples.sizeCurve = 1;
  ripples.sizeKeys = {SizeKey{0, 1, 1}, SizeKey{4, 2, 2}, SizeKey{4, 1, 3}};
  ripples.pattern = 1;
  ripples.grid = 4;
  ripples.startCell = 12;
  ripples.endCell = 3;
  ripples.backward = 1;
  ripples.randomStart = 1;
  ripples.cameraRelative = 1;
  ripples.worldMode = 1;
  return {
      {"value_normal", 2007, materialValueNormalBlock(0.5f, 0, 0)},
      {"value_random_normal", 2008, materialValueRandomNormalBlock(0.2f, 0.8f, 3, 1, 1)},
      {"value_sin", 2009, materialValueSinBlock(sine)},
      {"value_random_sin", 2010, materialValueRandomSinBlock(randomSine)},
      {"value_goal", 2011, materialGoalBlock(goals, 1, 0, 0)},
      {"value_random_goal", 2012, materialRandomGoalBlock(drawn, 3, 2, 0, 2)},
      {"alpha_goal", 2005, materialGoalBlock(goals, 0, 0, 1)},
      {"alpha_random_goal", 2006, materialRandomGoalBlock(drawn, 0, 3, 1, 0)},
      {"colour_goal2", 2072, materialColorGoal2Block(colours, goals, 0, 0, 2)},
      {"colour_random_goal2", 2073, materialColorRandomGoal2Block(drawnColours, drawn, 3, 1, 0, 0)},
      {"colour_dir", 2014, materialColorDirBlock(0.0f, 0.0f, 1.0f, 0, 0, keys)},
      {"drop", 2031, dropParticleBlock(drops)},
      {"ripple", 2030, rippleParticleBlock(ripples)},
  };
}

std::vector<std::pair<std::string, Bytes>> seeds() {
  std::vector<std::pair<std::string, Bytes>> out;
  const Bytes material = mkvelostra::velmMaterialTrunk();
  out.emplace_back("velm_material", seed(0, material));
  out.emplace_back("velm_material_no_camera", seed(1, material));
  for (const ModuleBlock& m : moduleBlocks()) {
    out.emplace_back(m.name, seed(0, trunkOf({leafOf({vostMom(m.id, m.block, 1)})})));
    Block cut = m.block;
    cut.words.pop_back();
    while (!cut.linkWords.empty() && cut.linkWords.back() >= cut.words.size()) {
      cut.linkWords.pop_back();
      cut.blocks.pop_back();
    }
    out.emplace_back(std::string(m.name) + "_short", seed(1, trunkOf({leafOf({vostMom(m.id, cut, 1)})})));
  }
  out.emplace_back("goals_empty", seed(0, trunkOf({leafOf({vostMom(2011, materialGoalBlock({}, 0, 0, 0), 1),
                                                           vostMom(2072, materialColorGoal2Block({}, {}, 0, 0, 0), 1)})})));
  out.emplace_back("goals_negative", seed(0, trunkOf({leafOf({vostMom(
                                             2011, materialGoalBlock({{0.5f, 0, -3.0f, 1.0f, 0, 1, -1}}, 0, 0, 0), 1)})})));
  RippleParam keyless;
  keyless.sizeCurve = 2;
  keyless.colourKeys.clear();
  out.emplace_back("ripple_without_keys", seed(0, trunkOf({leafOf({vostMom(2030, rippleParticleBlock(keyless), 1)})})));
  RippleParam outside;
  outside.pattern = 1;
  outside.grid = 65536;
  outside.endCell = -1;
  out.emplace_back("ripple_pattern_outside", seed(1, trunkOf({leafOf({vostMom(2030, rippleParticleBlock(outside), 1)})})));
  DropParam huge;
  huge.count = 1 << 30;
  huge.tiltLow = huge.tiltHigh = 10.0f;
  out.emplace_back("drop_pool_too_big", seed(0, trunkOf({leafOf({vostMom(2031, dropParticleBlock(huge), 1)})})));
  return out;
}

TEST(VelmMaterialCorpus, SeedsMatchTheWriters) {
  const std::vector<std::pair<std::string, Bytes>> all = seeds();
  for (const auto& seed : all) ASSERT_GT(seed.second.size(), 1u) << seed.first;
  corpus_seeds::checkOrWrite("game_kit2d_modules_material_fuzz", all);
}

}  // namespace
