// The seed inputs of the motion modules' fuzz target (a control byte, bit 0: no camera, then
// trunk data run with the game's modules on the motion pack, block words rewritten between
// frames): the data tree's trunks with and without a camera, a trunk of each module alone with
// its block as the tests write it, the blocks one word short, and the edges the tests drive
// (goals and keys the lists do not hold, a period of 0, a step whose bound is 0, a grid past a
// packet). This test rebuilds them and checks that the committed seeds still match; with
// VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "tools/mkvelostra/VelmMotion.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

// A quad leaf of the numbered cells with the kit's sheet as its second entry.
LeafControl leafOf(std::vector<Mom> moms) {
  LeafControl l = velmdraw_test::quadLeaf(std::move(moms), -24.0f, -16.0f, 24.0f, 16.0f);
  l.resources = {ResourceRef{0}, ResourceRef{5}};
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
  Shear6 s;
  s.xy = 1.0f;
  ShearSinParam swing;
  swing.first.xy = 0.5f;
  TranslateSoftParam goals;
  goals.goals = {{30, 0, 0}, {0, 60, 0}};
  TranslateSoft2Param whole;
  whole.goals = {SoftGoal{}, SoftGoal{{10, 0, 0}, {0, 0, 90}, {2, 2, 2}}};
  FadeSoftParam fade;
  fade.inDelay = 2.0f;
  fade.restart = 1;
  TransMatrixSoftParam cursor;
  cursor.columns = 4;
  cursor.rows = 3;
  cursor.targetColumn = 3;
  cursor.targetRow = 2;
  cursor.fade = 1;
  cursor.blink = 1;
  PlaceDrawSoftParam grid;
  grid.columns = 3;
  grid.rows = 2;
  grid.alignment = 4;
  UVSetParam uv;
  uv.interpolate = 1;
  uv.textureEntry = 1;
  uv.rects = {{0, 0, 32, 32, 0, 0}, {32, 32, 32, 32, 1, 1}};
  uv.keys = {UVKey{0, 1, 4.0f, 1.0f, 0, 1}, UVKey{1, 2, 4.0f, 2.0f, 1, 1}};
  return {
      {"translate_normal2", 2078, translateNormal2Block(TranslateNormal2Param{{1, 2, 3}, 3, 0})},
      {"rotate_normal2", 2079, rotateNormal2Block({0, 0, 90})},
      {"scale_normal2", 2077, scaleNormal2Block({2, 2, 2})},
      {"shear_normal", 2065, shearNormalBlock(s)},
      {"shear_add", 2069, shearAddBlock(1, s)},
      {"shear_sin", 2070, shearSinBlock(swing)},
      {"translate_soft", 2037, translateSoftBlock(goals)},
      {"translate_soft2", 2076, translateSoft2Block(whole)},
      {"position_soft", 2034, positionSoftBlock({1, 2, 3})},
      {"rotate_soft", 2013, rotateSoftBlock(RotateSoftParam{{0, 0, 0}, {0, 0, 270}, 0, 9000, 4500})},
      {"rotate_step", 2002, rotateStepBlock(RotateStepParam{2, 0.0f, {10, 20, 45}})},
      {"fade_soft", 2033, fadeSoftBlock(fade)},
      {"trans_matrix_soft", 2038, transMatrixSoftBlock(cursor)},
      {"place_draw_soft", 2039, placeDrawSoftBlock(grid)},
      {"matrix", 2075, matrixBlock()},
      {"save_matrix", 2080, saveMatrixBlock(1, 3)},
      {"load_matrix", 2081, loadMatrixBlock(1, 3, 2)},
      {"uv_set", 2027, uvSetBlock(uv)},
      {"billboard_matrix", 2082, billBoardMatrixBlock(1)},
      {"rotate_billboard", 2048, rotateBillboardBlock(RotateBillboardParam{2, 5.0f, 1})},
      {"screen_perspective2", 2074, Block{}},
  };
}

std::vector<std::pair<std::string, Bytes>> seeds() {
  std::vector<std::pair<std::string, Bytes>> out;
  const Bytes motion = mkvelostra::velmMotionTrunk();
  out.emplace_back("velm_motion", seed(0, motion));
  out.emplace_back("velm_motion_no_camera", seed(1, motion));
  for (const ModuleBlock& m : moduleBlocks()) {
    out.emplace_back(m.name, seed(0, trunkOf({leafOf({vostMom(m.id, m.block, 1)})})));
    if (m.block.words.empty()) continue;
    Block cut = m.block;
    cut.words.pop_back();
    while (!cut.linkWords.empty() && cut.linkWords.back() >= cut.words.size()) {
      cut.linkWords.pop_back();
      cut.blocks.pop_back();
    }
    out.emplace_back(std::string(m.name) + "_short", seed(1, trunkOf({leafOf({vostMom(m.id, cut, 1)})})));
  }
  TranslateSoftParam lost;
  lost.goal = 5;
  lost.goals = {{30, 0, 0}};
  out.emplace_back("goal_past_the_list", seed(0, trunkOf({leafOf({vostMom(2037, translateSoftBlock(lost), 1)})})));
  ShearSinParam still;
  still.period = 0.0f;
  out.emplace_back("shear_period_zero", seed(0, trunkOf({leafOf({vostMom(2070, shearSinBlock(still), 1)})})));
  out.emplace_back("step_bound_zero",
                   seed(0, trunkOf({leafOf({vostMom(2002, rotateStepBlock(RotateStepParam{2, 0.0f, {-360, 0, 0}}))})})));
  UVSetParam keyless;
  keyless.rects = {{0, 0, 8, 8, 0, 0}};
  out.emplace_back("uv_without_keys", seed(0, trunkOf({leafOf({vostMom(2027, uvSetBlock(keyless), 1)})})));
  PlaceDrawSoftParam huge;
  huge.columns = INT_MAX;
  huge.rows = 3;
  huge.gapX = INT_MAX;
  out.emplace_back("grid_past_a_packet",
                   seed(0, trunkOf({leafOf({vostMom(2004, shadowDrawBlock(ShadowDrawParam{})), vostMom(2039, placeDrawSoftBlock(huge), 1)})})));
  return out;
}

TEST(VelmMotionCorpus, SeedsMatchTheWriters) {
  const std::vector<std::pair<std::string, Bytes>> all = seeds();
  for (const auto& seed : all) ASSERT_GT(seed.second.size(), 1u) << seed.first;
  corpus_seeds::checkOrWrite("game_kit2d_modules_motion_fuzz", all);
}

}  // namespace
