// The typed module blocks lie field by field at the offsets the modules read: block sizes,
// the interleaved extremes of the sines and the paired bounds of the drawn ones, the goal
// records of each walk (44, 36, 64 and 56 bytes) behind their record lists, the polygon's
// vertex list, and a block cut one word short.
#include <gtest/gtest.h>

#include <vector>

#include "tools/velkwriter/VelkModuleBlocks.h"

namespace {

using namespace velkwriter;

// Builds blocks from small, mostly distinct numbers and compares their words with hand-written
// lists, so a swapped or shifted field shows up as a mismatch at its index. f and i encode the
// expected floats and signed integers; as f calls floatWord itself, the tests check placement and
// not the float encoding. element() follows a list word to one of its records, which is then
// compared in the same way. The tests share no state.
uint32_t f(float v) { return floatWord(v); }
uint32_t i(int32_t v) { return static_cast<uint32_t>(v); }

// The record of element k of the record list that word `at` of the block names.
const Block& element(const Block& block, uint32_t at, size_t k) {
  // linkWords and blocks run in parallel: blocks[n] is what the word linkWords[n] refers to. The
  // result is a reference into the block passed in, so a temporary argument is good only until the
  // end of the full expression that uses it.
  for (size_t n = 0; n < block.linkWords.size(); ++n) {
    if (block.linkWords[n] != at) continue;
    const Block& list = block.blocks[n];
    const Block& table = list.blocks.at(0);
    // The path has three steps: list to table, table to entry k, entry to its record. at() throws
    // on a missing step, where plain indexing would read out of range.
    return table.blocks.at(k).blocks.at(0);
  }
  // Static, so that the reference returned after a failed search stays valid. ADD_FAILURE records
  // the failure without stopping, and the caller goes on with an empty block.
  static const Block none;
  ADD_FAILURE() << "no list at word " << at;
  return none;
}

}  // namespace

TEST(VelkModuleBlocks, FixedLayouts) {
  // The number in each name is the block's size in bytes, four times the count of expected words.
  // Floats are expected as f(v), integers and flags as plain words, which also catches a field
  // written as the wrong type.
  struct Case {
    const char* name;
    Block block;
    std::vector<uint32_t> words;
  } cases[] = {
      {"translate normal (20)", translateNormalBlock({1, 2, 3}, 5, 9), {f(1), f(2), f(3), 5, 9}},
      {"translate accel (24)", translateAccelBlock({1, 2, 3}, 4, 2, 7), {f(1), f(2), f(3), 4, 2, 7}},
      {"translate random add (40)", translateRandomAddBlock({1, 2, 3}, {4, 5, 6}, -1, 3, 6, 8),
       {f(1), f(2), f(3), f(4), f(5), f(6), i(-1), 3, 6, 8}},
      {"translate sin (44): per axis A then B",
       translateSinBlock(Sine{4, {1, 2, 3}, {4, 5, 6}, 90}, 1, 2, 3),
       {f(4), f(1), f(4), f(2), f(5), f(3), f(6), f(90), 1, 2, 3}},
      {"rotate random normal (28)", rotateRandomNormalBlock({1, 2, 3}, {4, 5, 6}, 3),
       {f(1), f(2), f(3), f(4), f(5), f(6), 3}},
      {"scale random normal (32): uniform flag last", scaleRandomNormalBlock({1, 2, 3}, {4, 5, 6}, 2, true),
       {f(1), f(2), f(3), f(4), f(5), f(6), 2, 1}},
      {"scale random accel (36)", scaleRandomAccelBlock({1, 2, 3}, {4, 5, 6}, 2, 1, false),
       {f(1), f(2), f(3), f(4), f(5), f(6), 2, 1, 0}},
      {"fan (20)", placeFanBlock(2, -16384, 16384, 200, true), {2, i(-16384), 16384, f(200), 1}},
      {"line (24)", placeLineBlock({1, 2, 3}, {4, 5, 6}), {f(1), f(2), f(3), f(4), f(5), f(6)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.block.words, c.words) << c.name;
    // None of these blocks holds a list, so no word may be linked.
    EXPECT_TRUE(c.block.linkWords.empty()) << c.name;
  }

  RandomSine s;
  s.period = {1, 2};
  s.first = {{3, 4}, {5, 6}, {7, 8}};
  s.second = {{9, 10}, {11, 12}, {13, 14}};
  s.phase = {15, 16};
  // Bounds stay paired, and the two extremes alternate per axis: after the period, X takes 3, 4
  // from first and 9, 10 from second, then Y takes 5, 6 and 11, 12. These 16 words, 64 bytes, open
  // both blocks below.
  const std::vector<uint32_t> bounds = {f(1), f(2), f(3), f(4), f(9), f(10), f(5), f(6), f(11), f(12),
                                        f(7), f(8), f(13), f(14), f(15), f(16)};
  std::vector<uint32_t> translate = bounds;
  // The call passes 3, 1 and 2; a fourth word of 0 is expected after them.
  translate.insert(translate.end(), {3, 1, 2, 0});
  EXPECT_EQ(translateRandomSinBlock(s, 3, 1, 2).words, translate) << "80 bytes";
  std::vector<uint32_t> scale = bounds;
  scale.insert(scale.end(), {i(-1), 4, 1});
  EXPECT_EQ(scaleRandomSinBlock(s, -1, 4, true).words, scale) << "76 bytes";
}

TEST(VelkModuleBlocks, GoalRecordsBehindTheirLists) {
  TranslateGoal tg;
  tg.value = {1, 2, 3};
  tg.curve = 2;
  tg.duration = 10;
  tg.exponent = 3;
  tg.ease = 1;
  tg.positionMode = -1;
  tg.node = 4;
  tg.keepOn = 1;
  tg.next = 5;
  const Block translate = translateGoalBlock({tg, tg}, 3);
  // An assertion that ends the test, because words[1] is read next.
  ASSERT_EQ(translate.words.size(), 2u);
  EXPECT_EQ(translate.words[1], 3u) << "counter kind";
  const std::vector<uint32_t> record44 = {f(1), f(2), f(3), 2, f(10), f(3), 1, i(-1), 4, 1, 5};
  // Index 1 asks for the second of two equal goals, so the list must hold a record for each.
  EXPECT_EQ(element(translate, 0, 1).words, record44);

  Goal g;
  g.value = {1, 2, 3};
  g.curve = 1;
  g.duration = 6;
  g.exponent = 2;
  g.keepOn = 1;
  g.next = 0;
  // Two words shorter than the 44-byte record: there is no position mode or node between the
  // seventh word and keepOn.
  const std::vector<uint32_t> record36 = {f(1), f(2), f(3), 1, f(6), f(2), 0, 1, 0};
  // Five builders must give the same record and a two-word block, the list's word followed by one
  // more.
  for (const Block& b : {translateAddGoalBlock({g}, 1), rotateGoalBlock({g}, 1), rotateAddGoalBlock({g}, 1),
                         scaleGoalBlock({g}, 1), scaleAddGoalBlock({g}, 1)}) {
    EXPECT_EQ(element(b, 0, 0).words, record36);
    EXPECT_EQ(b.words.size(), 2u);
  }

  RandomGoal rg;
  rg.value = {{1, 2}, {3, 4}, {5, 6}};
  rg.curve = 2;
  rg.duration = {7, 8};
  rg.exponent = {9, 10};
  rg.ease = 1;
  rg.positionMode = 2;
  rg.node = 3;
  rg.keepOn = 1;
  rg.next = 4;
  // The first twelve words, 48 bytes, are common to both drawn records. The translation record
  // adds position mode, node, keepOn and next for 64 bytes; the rotation and scale ones add only
  // the last two for 56.
  const std::vector<uint32_t> head = {f(1), f(2), f(3), f(4), f(5), f(6), 2, f(7), f(8), f(9), f(10), 1};
  std::vector<uint32_t> record64 = head;
  record64.insert(record64.end(), {2, 3, 1, 4});
  std::vector<uint32_t> record56 = head;
  record56.insert(record56.end(), {1, 4});
  const Block drawnTranslate = translateRandomGoalBlock({rg}, 3, 1);
  EXPECT_EQ(element(drawnTranslate, 0, 0).words, record64);
  // Word 0 belongs to the list and is expected to hold 0 in the block itself.
  EXPECT_EQ(drawnTranslate.words, (std::vector<uint32_t>{0, 3, 1}));
  EXPECT_EQ(element(rotateRandomGoalBlock({rg}, 3, 1), 0, 0).words, record56);
  const Block drawnScale = scaleRandomGoalBlock({rg}, 2, 1, true);
  EXPECT_EQ(element(drawnScale, 0, 0).words, record56);
  EXPECT_EQ(drawnScale.words, (std::vector<uint32_t>{0, 2, 1, 1}));

  const Block spline = translateSplineBlock({{1, {2, 3, 4}, 5, 6, 7, 8, 9}}, 2, -1, 7);
  EXPECT_EQ(spline.words, (std::vector<uint32_t>{0, 2, i(-1), 7}));
  EXPECT_EQ(element(spline, 0, 0).words, (std::vector<uint32_t>{f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9)}));
}

TEST(VelkModuleBlocks, PlacingListsAndTruncation) {
  Location l;
  l.translation = {1, 2, 3};
  l.rotation = {4, 5, 6};
  l.scale = {7, 8, 9};
  const Block select = placeSelectLocationBlock({l}, 4);
  EXPECT_EQ(select.words, (std::vector<uint32_t>{0, 4}));
  EXPECT_EQ(element(select, 0, 0).words, (std::vector<uint32_t>{f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9)}));

  const Block polygon = placePolygonBlock({{{1, 2, 3}, 4, 2}}, true, 1, 5);
  EXPECT_EQ(polygon.words, (std::vector<uint32_t>{1, 1, 5, 0}));
  // The polygon's list word comes last, at index 3, where the other lists in these tests use word
  // 0.
  EXPECT_EQ(element(polygon, 3, 0).words, (std::vector<uint32_t>{f(1), f(2), f(3), 4, 2}));

  // Without a count, truncated drops one word: two become one, and the link at word 0 is kept.
  const Block cut = truncated(translateGoalBlock({TranslateGoal{}}, 0));
  EXPECT_EQ(cut.words.size(), 1u);
  EXPECT_EQ(cut.linkWords, std::vector<uint32_t>{0}) << "the list stays";
  // Dropping both words removes word 0 itself, and a link left behind would name a word past the
  // end.
  EXPECT_TRUE(truncated(placeSelectLocationBlock({l}, 0), 2).linkWords.empty()) << "the list word goes too";

  // The arguments are all different, so two of them stored in each other's place would be noticed.
  const Mom m = moduleOf(62, select, 5.0f, 9.0f, 3, 7);
  EXPECT_EQ(m.momId, 62u);
  EXPECT_EQ(m.startTime, 5.0f);
  EXPECT_EQ(m.endTime, 9.0f);
  EXPECT_EQ(m.momFlags, 3u);
  EXPECT_EQ(m.controlId, 7);
}
