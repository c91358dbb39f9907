// The seed inputs of the draw modules' fuzz target (trunk data run with the game's draw modules
// on the data tree's draw pack): the data tree's trunks, a trunk of each module alone with its
// block as the tests write it, the blocks one word short, and the edges the tests drive
// (counts no packet takes, keys without data, masks before and after their users). This test
// rebuilds them and checks that the committed seeds still match; with
// VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

LeafControl leafOf(uint32_t kind, std::vector<Mom> moms) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.resourceType = kind;
  l.inheritRotation = 1;
  l.quadLeft = -24.0f;
  l.quadBottom = -16.0f;
  l.quadRight = 24.0f;
  l.quadTop = 16.0f;
  l.resources = {ResourceRef{kind == 0 ? 1 : 0}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

Bytes trunkOf(std::vector<LeafControl> leaves) {
  Branch b;
  b.branchFlags = 1;
  b.sortGroup = 2;
  b.leafControls = std::move(leaves);
  Trunk t;
  t.branches = {b};
  VldaWriter w;
  w.trunks = {t};
  return w.write().bytes;
}

struct ModuleBlock {
  const char* name;
  uint32_t id;
  uint32_t kind;
  Block block;
};

std::vector<ModuleBlock> moduleBlocks() {
  PrimitiveDrawParam draw;
  draw.width = 10.9f;
  draw.maskFlag = 1;
  draw.wrapU = 3;
  ResourceSwitchParam change;
  change.keyOrder = 2;
  for (int k = 0; k < 2; ++k) {
    ResourceSwitchKey key;
    key.minDuration = 1.0f;
    key.maxDuration = 3.0f;
    key.interpolation = k + 1;
    key.exponent = 2.0f;
    key.probabilities = {k == 0 ? 100 : -1, 60};
    change.keys.push_back(key);
  }
  AlignDrawParam align;
  align.cellWidth = 32;
  align.cellHeight = 32;
  align.gap = 4;
  align.count = 3;
  align.alignment = 1;
  VynttestParam spin;
  spin.speedZ = 90.0f;
  return {
      {"primitive_draw", 2045, 8, primitiveDrawBlock(draw)},
      {"primitive_draw2", 2061, 8, primitiveDraw2Block(draw)},
      {"primitive_draw_mask", 2060, 8, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{})},
      {"primitive_shader", 2042, 8, primitiveShaderBlock(99)},
      {"vynt_draw", 2015, 0, vyntDrawBlock(VyntDrawParam{})},
      {"blend_draw", 2043, 0, blendDrawBlock(BlendDrawParam{1, 1, 30.0f})},
      {"shadow_draw", 2004, 8, shadowDrawBlock(ShadowDrawParam{})},
      {"align_draw", 2040, 8, alignDrawBlock(align)},
      {"resource_switch", 2003, 8, resourceSwitchBlock(change)},
      {"draw_param", 2053, 8, drawParamBlock(DrawParamParam{0, 5})},
      {"db_access", 2047, 0, dbAccessBlock(DBAccessParam{1, 2})},
      {"background_color", 2028, 0, Block{}},
      {"vynttest", 2000, 0, vynttestBlock(spin)},
  };
}

std::vector<std::pair<std::string, Bytes>> seeds() {
  std::vector<std::pair<std::string, Bytes>> out;
  out.emplace_back("velm_draw_basic", mkvelostra::velmDrawTrunk());
  for (const ModuleBlock& m : moduleBlocks()) {
    LeafControl leaf = leafOf(m.kind, {vostMom(m.id, m.block, 1)});
    if (m.id == 2003) leaf.resources = {ResourceRef{2}, ResourceRef{3}};
    out.emplace_back(m.name, trunkOf({leaf}));
    if (m.block.words.empty()) continue;
    Block cut = m.block;
    cut.words.pop_back();
    while (!cut.linkWords.empty() && cut.linkWords.back() >= cut.words.size()) {
      cut.linkWords.pop_back();
      cut.blocks.pop_back();
    }
    out.emplace_back(std::string(m.name) + "_short", trunkOf({leafOf(m.kind, {vostMom(m.id, cut, 1)})}));
  }
  AlignDrawParam huge;
  huge.count = INT_MAX;
  huge.gap = INT_MAX;
  huge.alignment = 1;
  out.emplace_back("align_count_past_a_packet",
                   trunkOf({leafOf(8, {vostMom(2004, shadowDrawBlock(ShadowDrawParam{})), vostMom(2040, alignDrawBlock(huge))})}));
  PrimitiveDrawParam masked;
  masked.maskFlag = 1;
  out.emplace_back("mask_before_and_after",
                   trunkOf({leafOf(8, {vostMom(2061, primitiveDraw2Block(masked)),
                                       vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{})),
                                       vostMom(2061, primitiveDraw2Block(masked))})}));
  ResourceSwitchParam empty;
  out.emplace_back("switch_without_keys", trunkOf({leafOf(8, {vostMom(2003, resourceSwitchBlock(empty))})}));
  return out;
}

TEST(VelmDrawCorpus, SeedsMatchTheWriters) {
  const std::vector<std::pair<std::string, Bytes>> all = seeds();
  for (const auto& seed : all) ASSERT_FALSE(seed.second.empty()) << seed.first;
  corpus_seeds::checkOrWrite("game_velm_draw_fuzz", all);
}

}  // namespace
