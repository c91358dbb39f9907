// The seed inputs of the list, copy and layer modules' fuzz target (a script of the screen
// objects' writes, then trunk data run on the data tree's layer pack): the data tree's trunks,
// a trunk of each module alone with its block as the tests write it, the blocks one word short,
// and the edges the tests drive (counts past a packet or a table, a failed construction test,
// a mask before and after its users), each behind scripts of writes. This test rebuilds them
// and checks that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes
// them instead.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "tools/mkvelostra/VelmDrawLayer.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

// Two bytes a frame: an operation and a signed value.
const Bytes kScripts[] = {
    {0, 3, 1, 0xFE, 2, 5, 3, 4, 4, 1, 5, 0, 0, 7, 1, 2},
    {1, 0x7F, 0, 0x80, 3, 0xFF, 2, 0x40, 1, 9, 4, 0xF0, 3, 1, 0, 0},
};

LeafControl leafOf(std::vector<Mom> moms, size_t resources = 2) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.resourceType = 8;
  l.inheritRotation = 1;
  l.quadLeft = -16.0f;
  l.quadBottom = -16.0f;
  l.quadRight = 16.0f;
  l.quadTop = 16.0f;
  l.resources = {ResourceRef{0}, ResourceRef{1}};
  l.resources.resize(resources);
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

Bytes seed(const Bytes& script, const Bytes& trunk) {
  Bytes out = script;
  out.insert(out.end(), trunk.begin(), trunk.end());
  return out;
}

struct ModuleBlock {
  const char* name;
  uint32_t id;
  Block block;
};

std::vector<ModuleBlock> moduleBlocks() {
  ListDrawParam list;
  list.direction = 0;
  list.anchor = 4;
  list.shadow = 1;
  list.textureMode = 1;
  for (int32_t p : {0, 5, 9}) {
    ListEntry e;
    e.pattern = p;
    e.mask = p & 1;
    list.entries.push_back(e);
  }
  CopyDrawParam copy;
  copy.count = 3;
  copy.stepMode = 2;
  copy.stepOrder = 3;
  copy.translate[0] = 10.0f;
  copy.rotate[2] = 30.0f;
  copy.groupStep = -1;
  copy.mask = 1;
  LayerDrawParam layer;
  layer.gridOrder = 1;
  layer.cellWidth = 32.0f;
  LayerColour colour;
  colour.timing = {10.0f, 0, 0, 0};
  layer.colours = {colour};
  LayerMotion motion;
  motion.timing = {20.0f, 3, 1, 1};
  motion.x[1] = 40;
  motion.angleZ[1] = 90.0f;
  layer.motions = {motion};
  LayerRecord a;
  a.colour = 0;
  LayerRecord b;
  b.pattern = 9;
  b.placement = 1;
  b.sortOffset = -3;
  b.mask = 1;
  layer.layers = {a, b};
  LayerDrawParam table = layer;
  table.cellMode = 0;
  LayerUV uv;
  uv.width = 32.0f;
  uv.height = 32.0f;
  table.uvs = {uv, uv};
  table.uvs[1].resource = 1;
  return {
      {"list_draw", 2029, listDrawBlock(list)},     {"list_draw2", 2066, listDraw2Block(list)},
      {"copy_draw", 2036, copyDrawBlock(copy)},     {"copy_draw2", 2068, copyDraw2Block(copy)},
      {"layer_draw", 2044, layerDrawBlock(table)},  {"layer_draw2", 2063, layerDraw2Block(layer)},
      {"layer_draw2_table", 2063, layerDraw2Block(table)},
  };
}

std::vector<std::pair<std::string, Bytes>> seeds() {
  std::vector<std::pair<std::string, Bytes>> out;
  out.emplace_back("velm_draw_layer", seed(kScripts[0], mkvelostra::velmLayerTrunk()));
  out.emplace_back("velm_draw_layer_writes", seed(kScripts[1], mkvelostra::velmLayerTrunk()));
  for (const ModuleBlock& m : moduleBlocks()) {
    out.emplace_back(m.name, seed(kScripts[0], trunkOf({leafOf({vostMom(m.id, m.block, 1)})})));
    Block cut = m.block;
    cut.words.pop_back();
    while (!cut.linkWords.empty() && cut.linkWords.back() >= cut.words.size()) {
      cut.linkWords.pop_back();
      cut.blocks.pop_back();
    }
    out.emplace_back(std::string(m.name) + "_short", seed(kScripts[1], trunkOf({leafOf({vostMom(m.id, cut, 1)})})));
  }
  CopyDrawParam huge;
  huge.count = 0x7FFFFFFF;
  huge.stepMode = 2;
  huge.groupStep = 0x7FFFFFFF;
  out.emplace_back("copy_count_past_a_packet",
                   seed(kScripts[0], trunkOf({leafOf({vostMom(2004, shadowDrawBlock(ShadowDrawParam{})),
                                                      vostMom(2036, copyDrawBlock(huge), 1)})})));
  ListDrawParam two;
  two.entries = {ListEntry{}, ListEntry{}};
  Block past = listDraw2Block(two);
  past.blocks[0].words[0] = 0x40000000u;
  out.emplace_back("list_count_past_its_table", seed(kScripts[1], trunkOf({leafOf({vostMom(2066, past, 1)})})));
  LayerDrawParam hidden;
  hidden.hidden = 1;
  hidden.layers = {LayerRecord{}};
  out.emplace_back("layer_construction_test",
                   seed(kScripts[0], trunkOf({leafOf({vostMom(2063, layerDraw2Block(hidden), 1)}, 1)})));
  const std::vector<ModuleBlock> blocks = moduleBlocks();
  out.emplace_back("mask_before_and_after",
                   seed(kScripts[1], trunkOf({leafOf({vostMom(2068, blocks[3].block, 1),
                                                      vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{})),
                                                      vostMom(2063, blocks[5].block, 2)})})));
  return out;
}

TEST(VelmDrawLayerCorpus, SeedsMatchTheWriters) {
  const std::vector<std::pair<std::string, Bytes>> all = seeds();
  for (const auto& s : all) ASSERT_GT(s.second.size(), 16u) << s.first;
  corpus_seeds::checkOrWrite("game_velm_layer_fuzz", all);
}

}  // namespace
