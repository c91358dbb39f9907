// The seed inputs of the trunk fuzz target: the data tree's demo screen and writer images of
// the branch and leaf cases the tests run (emission forms, hierarchies, chains and repeats,
// notices, every leaf kind over the pack's slots, list switches and own matrices, modules that
// draw, hide, detach, slow and send), with the recording module's ids. This test rebuilds them
// and checks that the committed seeds still match; with VANTOR_WRITE_KIT2D_CORPUS=1 it writes
// them instead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit2d/tests/TrunkSupport.h"
#include "kormelin/System.h"
#include "service/tests/CorpusSeeds.h"
#include "tools/mkvelostra/KitDemo.h"

namespace {

using namespace trunk_test;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }
std::string image(const VldaWriter& w) { return text(w.write().bytes); }

LeafControl emitting(uint32_t kind, float interval, float makeMin, std::vector<Mom> moms) {
  LeafControl l = leaf(kind, std::move(moms));
  l.interval = interval;
  l.makeMin = makeMin;
  l.resources = {{0, false, 0}};
  return l;
}

}  // namespace

TEST(Kit2dCorpus, TrunkSeedsMatchTheWriters) {
  servicetest::Seeds seeds;
  seeds.emplace_back("kit_demo.velq", text(mkvelostra::kitDemoTrunk()));

  // Flat emission of every kind over the pack's slots (0 texture, 1 model, 2 motion, 3 text,
  // 4 camera), with modules that draw, move, colour and set the texture rectangle.
  const Mom drawing = rec(1, 0.0f, -1.0f, 1, {RecordingMomentum::kDraws | RecordingMomentum::kMove | RecordingMomentum::kColour |
                                                  RecordingMomentum::kUv});
  std::vector<LeafControl> kinds;
  const int32_t slots[] = {1, 3, 4, 0, 0, 0, 0, 0, 0, 0};
  for (uint32_t kind = 0; kind <= 9; ++kind) {
    LeafControl l = emitting(kind, 2.0f, 2.0f, {drawing, rec(2, 3.0f, 10.0f)});
    l.resources = {{slots[kind], false, 0}};
    l.lifeMin = 6.0f;
    l.lifeMax = 12.0f;
    kinds.push_back(l);
  }
  seeds.emplace_back("every_kind.velq", image(oneTrunk({branch(kinds)})));

  // A hierarchy of four depths, the deeper ones emitting every frame per parent.
  std::vector<LeafControl> tree;
  for (int d = 0; d < 4; ++d) tree.push_back(emitting(9, d == 0 ? 3.0f : 0.0f, 2.0f, {rec(3)}));
  tree[2].lifeMin = 2.0f;
  tree[1].childCoordMode = 1;
  seeds.emplace_back("hierarchy.velq", image(oneTrunk({branch(tree, 0x101)})));

  // Chains and repeats: branch 0 repeats three times and hands its matrix to 1 and 2.
  Branch b0 = branch({emitting(8, 1.0f, 1.0f, {rec(4)})}, 0x21, 5);
  b0.endTime = 4.0f;
  b0.repeatNum = 3;
  b0.chains = {{0x2, 0, 1}, {0x3, 1, 2}};
  Branch b1 = branch({emitting(9, 0.0f, 1.0f, {rec(5)})}, 0x0, 6);
  b1.endTime = 3.0f;
  b1.repeatNum = -1;
  Branch b2 = branch({emitting(0, 0.0f, 1.0f, {rec(6)})}, 0x0, -1);
  b2.coordMode = 2;
  b2.coordBranch = 0;
  Trunk t;
  t.notices = {{1.0f, 1, 2}, {1.0f, 3, 4}, {9.0f, 5, 6}};
  t.endTime = 40.0f;
  t.startDelay = 2.5f;
  seeds.emplace_back("chains_repeats_notices.velq", image(oneTrunk({b0, b1, b2}, t)));

  // Momentum lists: a switch target of id 7 with an own-matrix list, senders and a receiver,
  // a module that detaches and one that slows its leaf.
  LeafControl lists = emitting(8, 1.0f, 1.0f,
                               {rec(7, 0.0f, -1.0f, 0, {RecordingMomentum::kSender}), rec(8),
                                rec(9, 1.0f, -1.0f, 4, {RecordingMomentum::kDetach | RecordingMomentum::kTimeRate, 0, 0, 0, 0, 0, 0, 0,
                                                       floatWord(0.5f)})});
  lists.leafControlId = 7;
  MomList own;
  own.momListId = 1;
  own.matrixMode = 2;
  own.nodeIndex = 0;
  own.moms = {rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kHideDraw | RecordingMomentum::kDraws})};
  lists.momLists.push_back(own);
  seeds.emplace_back("lists_and_modules.velq", image(oneTrunk({branch({lists, emitting(5, 0.0f, 1.0f, {rec(2)})}, 0x201, 3)})));

  // Distance bands and clip tests, a huge count and a count of not a number.
  LeafControl band = emitting(9, 1.0f, 1.0f, {rec(1)});
  band.nearDistance = 100.0f;
  band.farDistance = 400.0f;
  band.farMakeMin = 3.0f;
  band.leafFlags = 0x3C;
  band.clipFar = 50.0f;
  LeafControl huge = emitting(9, 0.0f, 1e9f, {});
  LeafControl nan = emitting(9, 0.0f, std::nanf(""), {rec(1)});
  seeds.emplace_back("bands_and_counts.velq", image(oneTrunk({branch({band, huge, nan}, 0xD9)})));
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trunk", seeds, "VANTOR_WRITE_KIT2D_CORPUS");
}
