// The seed inputs of the effect modules' fuzz target: the data tree's effect screen and trunks
// of the blocks the modules' tests run (the tail's modes and fades, the belt on a followed
// object, node belts, both line kinds and every start area, bolts with refreshes and strips,
// scrolling screens, the text modules with palettes and optional fields, blocks cut short and
// refused fields). This test rebuilds them and checks that the committed seeds still match;
// with VANTOR_WRITE_KIT2D_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <string>

#include "kit2d/tests/VelmKitEffectSupport.h"
#include "service/tests/CorpusSeeds.h"

namespace {

using namespace velmeffect_test;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Branch 0 the model; branch 1, following it, one sheet leaf per module.
std::string onModelOf(std::vector<Mom> moms) {
  std::vector<LeafControl> leaves;
  for (Mom& m : moms) leaves.push_back(sheetLeaf({std::move(m)}));
  Branch b = branchOf(std::move(leaves));
  b.coordMode = 2;
  b.coordBranch = 0;
  b.coordNode = -1;
  return text(trunkOf({branchOf({modelLeaf()}), b}).write().bytes);
}
std::string textsOf(std::vector<Mom> moms) {
  std::vector<LeafControl> leaves;
  for (Mom& m : moms) leaves.push_back(textLeaf({std::move(m)}));
  return text(trunkOf({branchOf(std::move(leaves))}).write().bytes);
}

}  // namespace

TEST(VelmKitTrailCorpus, SeedsMatchTheWriters) {
  servicetest::Seeds seeds;
  seeds.emplace_back("velm_kit_effects.velq", text(mkvelostra::velmKitEffectsTrunk()));
  // The tail in every UV mode, on the leaf and on node 1, linear and spline, with fades.
  std::vector<Mom> tails;
  for (int32_t uv = 0; uv < 4; ++uv) {
    BillboardTailParam p = mkvelostra::velmKitTail();
    p.uvMode = uv;
    p.node = uv % 2 == 0 ? 1 : -1;
    p.interpolation = uv % 2;
    p.orientation = uv / 2;
    p.emissionEnd = 5.0f * static_cast<float>(uv) - 1.0f;
    p.fade = static_cast<float>(uv) * 2.0f;
    p.gateSource = uv == 3 ? 1 : 0;
    p.shift = 2.0f;
    tails.push_back(module(122, billboardTailBlock(p)));
  }
  seeds.emplace_back("billboard_tail.velq", onModelOf(tails));
  // Belts with both revision modes, the frame-buffer mode, a shared node and a fade.
  BlurBeltParam belt = mkvelostra::velmKitBlurBelt();
  belt.uvMode = 2;
  belt.edge[0].revisionMode = 1;
  belt.edge[0].revision = 3.0f;
  belt.edge[0].uvShift = 0.1f;
  belt.emissionEnd = 8.0f;
  belt.fade = 4.0f;
  BlurBeltParam shared = mkvelostra::velmKitBlurBelt();
  shared.edge[1].node = -1;
  shared.uvMode = 1;
  shared.fade = 0.0f;
  shared.emissionEnd = 3.0f;
  NodeBeltParam nodes = mkvelostra::velmKitNodeBelt();
  nodes.cameraShift = 5.0f;
  nodes.framesPerStep = 1;
  seeds.emplace_back("belts.velq", onModelOf({module(120, blurBeltBlock(belt)), module(120, blurBeltBlock(shared)),
                                              module(121, nodeBeltBlock(nodes)),
                                              module(121, nodeBeltBlock(mkvelostra::velmKitNodeBelt()))}));
  // Lines of both kinds from every start area, radial and camera-relative, looped colours.
  std::vector<Mom> lines;
  for (int32_t start = 0; start < 4; ++start) {
    LineExParam p = mkvelostra::velmKitLines();
    p.kind = start % 2;
    p.startKind = start;
    p.radius = 10.0f;
    p.velocityKind = start / 2;
    p.cameraRelative = start == 3 ? 1u : 0u;
    p.clamp = 1;
    p.slope = -0.1f;
    p.colourLoop = 1;
    lines.push_back(module(102, lineExBlock(p)));
  }
  seeds.emplace_back("lines.velq", onModelOf(lines));
  // Bolts with pulls, every node kind and refreshes; screens that follow and scroll.
  ThunderParam bolt = mkvelostra::velmKitThunder();
  bolt.pull = 5.0f;
  bolt.leafColourMode = 2;
  bolt.nodes[0].kind = 1;
  bolt.nodes[2].kind = 2;
  ThunderParam strips = mkvelostra::velmKitThunder();
  strips.strips = 40;
  strips.nodeInterval = 0.0f;
  strips.pointInterval = 0.0f;
  TexScreenParam screen = mkvelostra::velmKitTexScreen();
  screen.follow = 1;
  screen.attributeOption = 1;
  screen.mode = 2;
  screen.sortOffset = -5;
  screen.leafColour = 1;
  seeds.emplace_back("bolts_screens.velq",
                     onModelOf({module(600, thunderBlock(bolt)), module(600, thunderBlock(strips)),
                                module(611, texScreenBlock(screen)),
                                module(611, texScreenBlock(mkvelostra::velmKitTexScreen()))}));
  // The text modules: palettes, alignments, the easy box's optional fields at both counts.
  TextBoxParam box = mkvelostra::velmKitTextBox();
  box.blend = 1;
  box.vertical = 1;
  TextBoxEasyParam easy = mkvelostra::velmKitTextBoxEasy();
  easy.base.align = 8;
  easy.background = 2;
  easy.shrink = 1;
  easy.keepAspect = 1;
  easy.breakSpace = 1;
  seeds.emplace_back("texts.velq",
                     textsOf({module(1000, fontSetBlock(mkvelostra::velmKitFontSet())), module(1001, textBoxBlock(box)),
                              module(1002, textBoxEasyBlock(easy)),
                              module(1002, textBoxEasyBlock(mkvelostra::velmKitTextBoxEasy()))}));
  // Every block cut short, and refused fields.
  const Block blocks[] = {billboardTailBlock(mkvelostra::velmKitTail()), blurBeltBlock(mkvelostra::velmKitBlurBelt()),
                          nodeBeltBlock(mkvelostra::velmKitNodeBelt()), lineExBlock(mkvelostra::velmKitLines()),
                          thunderBlock(mkvelostra::velmKitThunder()), texScreenBlock(mkvelostra::velmKitTexScreen())};
  const uint32_t ids[] = {122, 120, 121, 102, 600, 611};
  std::vector<Mom> cut;
  for (int i = 0; i < 6; ++i) cut.push_back(module(ids[i], shortened(blocks[i], 8)));
  seeds.emplace_back("short_blocks.velq", onModelOf(cut));
  BillboardTailParam noHistory = mkvelostra::velmKitTail();
  noHistory.historyField = 0;
  LineExParam noInterval = mkvelostra::velmKitLines();
  noInterval.interval = 0.0f;
  noInterval.colourKeys.clear();
  ThunderParam noStrips = mkvelostra::velmKitThunder();
  noStrips.strips = 0;
  NodeBeltParam oneNode = mkvelostra::velmKitNodeBelt();
  oneNode.nodes.resize(1);
  seeds.emplace_back("refused.velq", onModelOf({module(122, billboardTailBlock(noHistory)),
                                                module(102, lineExBlock(noInterval)), module(600, thunderBlock(noStrips)),
                                                module(121, nodeBeltBlock(oneNode))}));
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trail_modules", seeds,
                                 "VANTOR_WRITE_KIT2D_CORPUS");
}
