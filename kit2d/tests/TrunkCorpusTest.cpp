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
#include "tools/velkwriter/VelkModuleBlocks.h"

namespace {

using namespace trunk_test;

// Seeds are held as strings, so this copies the bytes by iterator range and keeps embedded zero
// bytes, which a conversion through a C string would cut at.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }
std::string image(const VldaWriter& w) { return text(w.write().bytes); }

// Starts from leaf() and sets what the seeds below vary: interval, makeMin and one resource entry
// naming pack slot 0. Callers that need another slot must replace resources afterwards, as the
// every_kind loop does. The remaining fields keep the defaults of leaf().
LeafControl emitting(uint32_t kind, float interval, float makeMin, std::vector<Mom> moms) {
  LeafControl l = leaf(kind, std::move(moms));
  l.interval = interval;
  l.makeMin = makeMin;
  l.resources = {{0, false, 0}};
  return l;
}

}  // namespace

// Each block below builds a trunk and turns it into bytes at once through image(), so later
// changes to the writer structures don't reach a seed already in the list. Nothing is compared or
// written until the single checkOrWriteSeeds call at the end, which receives the whole set.
TEST(Kit2dCorpus, TrunkSeedsMatchTheWriters) {
  servicetest::Seeds seeds;
  seeds.emplace_back("kit_demo.velq", text(mkvelostra::kitDemoTrunk()));

  // Flat emission of every kind over the pack's slots (0 texture, 1 model, 2 motion, 3 text,
  // 4 camera), with modules that draw, move, colour and set the texture rectangle.
  const Mom drawing = rec(1, 0.0f, -1.0f, 1, {RecordingMomentum::kDraws | RecordingMomentum::kMove | RecordingMomentum::kColour |
                                                  RecordingMomentum::kUv});
  std::vector<LeafControl> kinds;
  // Indexed by leaf kind, not by slot: kind 0 takes slot 1 (the model), kind 1 slot 3 (the text),
  // kind 2 slot 4 (the camera), and kinds 3 to 9 the texture in slot 0. The loop runs to 9
  // inclusive, so the table needs exactly ten entries; a further kind needs a further entry here.
  const int32_t slots[] = {1, 3, 4, 0, 0, 0, 0, 0, 0, 0};
  for (uint32_t kind = 0; kind <= 9; ++kind) {
    LeafControl l = emitting(kind, 2.0f, 2.0f, {drawing, rec(2, 3.0f, 10.0f)});
    // Replaces the slot 0 entry that emitting() put in, so the leaf still names exactly one
    // resource.
    l.resources = {{slots[kind], false, 0}};
    l.lifeMin = 6.0f;
    l.lifeMax = 12.0f;
    kinds.push_back(l);
  }
  seeds.emplace_back("every_kind.velq", image(oneTrunk({branch(kinds)})));

  // A hierarchy of four depths, the deeper ones emitting every frame per parent.
  std::vector<LeafControl> tree;
  // The position in the vector is the depth. Only depth 0 gets an interval of 3; depths 1 to 3 get
  // 0. The two edits after the loop rely on this order: tree[2] is the third depth and tree[1] the
  // second.
  for (int d = 0; d < 4; ++d) tree.push_back(emitting(9, d == 0 ? 3.0f : 0.0f, 2.0f, {rec(3)}));
  tree[2].lifeMin = 2.0f;
  tree[1].childCoordMode = 1;
  seeds.emplace_back("hierarchy.velq", image(oneTrunk({branch(tree, 0x101)})));

  // Chains and repeats: branch 0 repeats three times and hands its matrix to 1 and 2.
  Branch b0 = branch({emitting(8, 1.0f, 1.0f, {rec(4)})}, 0x21, 5);
  b0.endTime = 4.0f;
  b0.repeatNum = 3;
  // The branch numbers here, like coordBranch below, are positions in the list given to oneTrunk.
  // They hold only while b0, b1 and b2 are passed in that order, so a branch inserted before them
  // means renumbering both places.
  b0.chains = {{0x2, 0, 1}, {0x3, 1, 2}};
  Branch b1 = branch({emitting(9, 0.0f, 1.0f, {rec(5)})}, 0x0, 6);
  b1.endTime = 3.0f;
  b1.repeatNum = -1;
  Branch b2 = branch({emitting(0, 0.0f, 1.0f, {rec(6)})}, 0x0, -1);
  b2.coordMode = 2;
  b2.coordBranch = 0;
  Trunk t;
  // Two entries share the first value 1, so the seed covers notices that coincide, and the third
  // stands apart at 9, well below the end time of 40.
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
  // This id belongs to the leaf control. That rec(7) above also carries a 7 is a separate number,
  // the id of a recording module.
  lists.leafControlId = 7;
  MomList own;
  own.momListId = 1;
  own.matrixMode = 2;
  own.nodeIndex = 0;
  own.moms = {rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kHideDraw | RecordingMomentum::kDraws})};
  // push_back stores a copy, so the list must be complete here; a later change to own would not
  // reach the seed.
  lists.momLists.push_back(own);
  seeds.emplace_back("lists_and_modules.velq", image(oneTrunk({branch({lists, emitting(5, 0.0f, 1.0f, {rec(2)})}, 0x201, 3)})));

  // Distance bands and clip tests, a huge count and a count of not a number.
  LeafControl band = emitting(9, 1.0f, 1.0f, {rec(1)});
  band.nearDistance = 100.0f;
  band.farDistance = 400.0f;
  // emitting() set makeMin to 1, so the two counts differ (1 and 3) and a choice between them by
  // distance changes how many leaves are made.
  band.farMakeMin = 3.0f;
  band.leafFlags = 0x3C;
  band.clipFar = 50.0f;
  LeafControl huge = emitting(9, 0.0f, 1e9f, {});
  // Each ordered comparison with NaN is false, so a limit written as count > max lets this value
  // through where it stops the 1e9 of the leaf above. That is why both counts are in the seed.
  LeafControl nan = emitting(9, 0.0f, std::nanf(""), {rec(1)});
  seeds.emplace_back("bands_and_counts.velq", image(oneTrunk({branch({band, huge, nan}, 0xD9)})));
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trunk", seeds, "VANTOR_WRITE_KIT2D_CORPUS");
}

namespace {

// The seed variants of one module id: its block at exact size and the variants its data can
// take that the module must survive (periods of 0, counter kinds 4 and -1, random modes 4 and
// -1, lists empty or beyond the image); every exact block is also written one word short.
std::vector<Block> moduleVariants(uint32_t id) {
  const Vec3 a{1, 2, 3};
  const Vec3 b{4, 5, 6};
  // Both z extremes are 5, so that axis has no amplitude and holds 5 while x swings between -10
  // and 10 and y between 0 and 20.
  const Sine sine{30, {-10, 0, 5}, {10, 20, 5}, 45};
  // The same curve with a period of 0, for which 360 / period names no angle. The translate sine
  // then stays on its centre, here (0, 10, 5).
  const Sine flat{0, {-10, 0, 5}, {10, 20, 5}, 45};
  // On each axis the range of the first extreme ends where that of the second begins (x: -5 to 5,
  // then 5 to 15), so values drawn inside the ranges never cross.
  RandomSine drawn;
  drawn.period = {10, 40};
  drawn.first = {{-5, 5}, {0, 1}, {2, 3}};
  drawn.second = {{5, 15}, {1, 2}, {3, 4}};
  drawn.phase = {0, 180};
  TranslateGoal tg;
  tg.value = a;
  tg.duration = 5;
  tg.keepOn = 1;
  // Copied before the edits, so it keeps only the value of tg. With duration 0 it takes no time
  // from a walk, and the list {held, held} in case 8 therefore has no goal that lasts.
  TranslateGoal held = tg;
  held.duration = 0;
  held.positionMode = -1;
  held.keepOn = 0;
  Goal g;
  g.value = b;
  g.duration = 4;
  g.curve = 2;
  g.exponent = 2;
  g.keepOn = 1;
  // Goal 1 is the second entry of lists such as {g, instant}, but lies one past the end of the
  // one-goal lists, {g} in case 30 and {instant} in case 10. The copy below inherits it, so those
  // seeds also carry a next index that names no goal.
  g.next = 1;
  Goal instant = g;
  instant.duration = 0;
  RandomGoal rg;
  rg.value = {{0, 1}, {1, 2}, {2, 3}};
  rg.duration = {2, 6};
  rg.curve = 1;
  rg.keepOn = 1;
  rg.positionMode = 2;
  // A duration range of 0 to 0 leaves nothing to draw but 0, which makes {zero, zero} the random
  // counterpart of a list whose goals all last no time.
  RandomGoal zero = rg;
  zero.duration = {0, 0};
  // The first number is the time since the previous key, not an absolute time: 0, 5, 5 puts the
  // keys at 0, 5 and 10. The path runs 5 along x, then 5 along y.
  const std::vector<SplineKey> keys = {{0, {0, 0, 0}}, {5, {5, 0, 0}, 0.5f}, {5, {5, 5, 0}, 0, 0.5f}};
  Location spot;
  spot.translation = a;
  spot.rotation = {0, 0, 45};
  const std::vector<Vertex> square = {{{0, 0, 0}, 2, 1}, {{10, 0, 0}, 1, 2}, {{10, 10, 0}, 0, 3}, {{0, 10, 0}, 1, 0}};
  Block outside;
  // The first word is read as the place of a list and lies far beyond the image. It is also close
  // to the top of 32 bits: 0xFFFFFF00 + 0x100 wraps to 0, so a range check that adds a size in 32
  // bits can come out small and pass.
  outside.words = {0xFFFFFF00u, 0, 0, 0};
  // The first block of each case has a special role: the test writes it both whole and cut short,
  // while the later ones are written whole only. Keep the well-formed block first when adding
  // variants, or the cut copy no longer tests a block that is otherwise good.
  switch (id) {
    case 0:
      // The last argument is the translate type: 0 moves along the leaf's own axes, 3 adds in
      // camera axes, 5 is a draw-side type that leaves the leaf in place, and -1 lies outside the
      // range 0 to 6 and leaves the matrix alone.
      return {translateNormalBlock(a, 0), translateNormalBlock(a, 3), translateNormalBlock(a, 5),
              translateNormalBlock(a, -1)};
    case 1:
      // The two numbers are the counter kind and then the translate type, so the second and third
      // blocks pair the unusual counter kinds 4 and -1 with a camera type and a draw-side type.
      return {translateAddBlock(a, 0, 1), translateAddBlock(a, 4, 4), translateAddBlock(a, -1, 6)};
    case 2:
      return {translateAccelBlock(a, 1, 2), translateAccelBlock(a, 4, 0), translateAccelBlock(a, -1, 7)};
    case 3:
      return {translateRandomNormalBlock(a, b, 3, 0), translateRandomNormalBlock(a, b, 4, 1),
              translateRandomNormalBlock(a, b, -1, 5)};
    case 4:
      // The numbers run random mode, counter kind, type. Keep this order in mind when editing: in
      // the normal kind of case 3 there is no counter kind, and the second number is already the
      // type.
      return {translateRandomAddBlock(a, b, 0, 1, 1), translateRandomAddBlock(a, b, 4, 4, 2),
              translateRandomAddBlock(a, b, -1, -1, 6)};
    case 5:
      return {translateRandomAccelBlock(a, b, 3, 2, 0), translateRandomAccelBlock(a, b, 4, 4, 3),
              translateRandomAccelBlock(a, b, -1, -1, 1)};
    case 6:
      // The middle block combines a period of 0 with counter kind 4, so one leaf meets both at
      // once.
      return {translateSinBlock(sine, 0, 1), translateSinBlock(flat, 4, 2), translateSinBlock(sine, -1, 5)};
    case 7:
      return {translateRandomSinBlock(drawn, 3, 0, 1), translateRandomSinBlock(drawn, 4, 4, 2),
              translateRandomSinBlock(drawn, -1, -1, 6)};
    case 8:
      return {translateGoalBlock({tg, held}, 0), translateGoalBlock({held, held}, 4), translateGoalBlock({}, -1),
              outside};
    case 9:
      // The last argument chooses how the position is applied: 0 sets the translation itself, -1
      // moves in the leaf's axes. The third block has a single key, which gives no span to
      // interpolate over; the translate module treats such a list as inert.
      return {translateSplineBlock(keys, 0, 0), translateSplineBlock(keys, 4, -1),
              translateSplineBlock({keys[0]}, -1, 1), outside};
    case 10:
      return {translateAddGoalBlock({g, instant}, 0), translateAddGoalBlock({instant}, 4),
              translateAddGoalBlock({}, -1), outside};
    case 11:
      return {translateRandomGoalBlock({rg, zero}, 0, 1), translateRandomGoalBlock({zero, zero}, 4, 4),
              translateRandomGoalBlock({rg}, -1, -1), translateRandomGoalBlock({}, 3, 0), outside};
    case 20:
      // With a single variant the loop over further variants adds nothing, so this seed has two
      // leaves: the whole block and its cut copy.
      return {rotateNormalBlock(a)};
    case 21:
      return {rotateAddBlock(a, 0), rotateAddBlock(a, 4), rotateAddBlock(a, -1)};
    case 22:
      return {rotateAccelBlock(a, 1), rotateAccelBlock(a, 4), rotateAccelBlock(a, -1)};
    case 23:
      return {rotateRandomNormalBlock(a, b, 3), rotateRandomNormalBlock(a, b, 4), rotateRandomNormalBlock(a, b, -1)};
    case 24:
      return {rotateRandomAddBlock(a, b, 1, 2), rotateRandomAddBlock(a, b, 4, 4), rotateRandomAddBlock(a, b, -1, -1)};
    case 25:
      return {rotateRandomAccelBlock(a, b, 3, 1), rotateRandomAccelBlock(a, b, 4, 4),
              rotateRandomAccelBlock(a, b, -1, -1)};
    case 26:
      return {rotateSinBlock(sine, 0), rotateSinBlock(flat, 4), rotateSinBlock(sine, -1)};
    case 27:
      return {rotateRandomSinBlock(drawn, 2, 1), rotateRandomSinBlock(drawn, 4, 4),
              rotateRandomSinBlock(drawn, -1, -1)};
    case 28:
      return {rotateGoalBlock({g, instant}, 0), rotateGoalBlock({instant, instant}, 4), rotateGoalBlock({}, -1),
              outside};
    case 29:
      return {rotateRandomGoalBlock({rg, zero}, 3, 0), rotateRandomGoalBlock({zero}, 4, 4),
              rotateRandomGoalBlock({}, -1, -1), outside};
    case 30:
      return {rotateAddGoalBlock({g}, 0), rotateAddGoalBlock({instant, g}, 4), rotateAddGoalBlock({}, -1), outside};
    case 40:
      return {scaleNormalBlock(a)};
    case 41:
      return {scaleAddBlock(a, 2), scaleAddBlock(a, 4), scaleAddBlock(a, -1)};
    case 42:
      return {scaleAccelBlock(a, 3), scaleAccelBlock(a, 4), scaleAccelBlock(a, -1)};
    case 43:
      return {scaleRandomNormalBlock(a, b, 3, false), scaleRandomNormalBlock(a, b, 4, true),
              scaleRandomNormalBlock(a, b, -1, false)};
    case 44:
      return {scaleRandomAddBlock(a, b, 0, 1, true), scaleRandomAddBlock(a, b, 4, 4, false),
              scaleRandomAddBlock(a, b, -1, -1, true)};
    case 45:
      return {scaleRandomAccelBlock(a, b, 3, 2, false), scaleRandomAccelBlock(a, b, 4, 4, true),
              scaleRandomAccelBlock(a, b, -1, -1, false)};
    case 46:
      return {scaleSinBlock(sine, 1), scaleSinBlock(flat, 4), scaleSinBlock(sine, -1)};
    case 47:
      return {scaleRandomSinBlock(drawn, 3, 0, false), scaleRandomSinBlock(drawn, 4, 4, true),
              scaleRandomSinBlock(drawn, -1, -1, false)};
    case 48:
      return {scaleGoalBlock({g, instant}, 0), scaleGoalBlock({instant, instant}, 4), scaleGoalBlock({}, -1), outside};
    case 49:
      return {scaleRandomGoalBlock({rg, zero}, 3, 0, true), scaleRandomGoalBlock({zero, zero}, 4, 4, false),
              scaleRandomGoalBlock({}, -1, -1, false), outside};
    case 50:
      return {scaleAddGoalBlock({g}, 0), scaleAddGoalBlock({instant}, 4), scaleAddGoalBlock({}, -1), outside};
    case 60:
      return {placeFanBlock(2, 0, 0, 50, true), placeFanBlock(0, -16384, 0x40000000, 20, false),
              placeFanBlock(5, 1, 2, 3, true)};
    case 61:
      return {placeLineBlock(a, b)};
    case 62:
      return {placeSelectLocationBlock({spot, spot}, 0), placeSelectLocationBlock({spot}, 4),
              placeSelectLocationBlock({spot}, 0xFFFFFFFFu), placeSelectLocationBlock({}, 1), outside};
    case 63:
      // Besides whole squares, the list has a polygon of one vertex, which has no edge to run
      // along, and one with no vertices at all.
      return {placePolygonBlock(square, true, 0, 2),  placePolygonBlock(square, false, 1, 4),
              placePolygonBlock(square, false, 1, 9), placePolygonBlock({square[0]}, false, 0, 0),
              placePolygonBlock({}, true, 1, -1),     outside};
    default:
      // An empty result marks an id without a case. The calling test asserts on it, so an id
      // listed there but not handled here fails instead of giving a seed without the module.
      return {};
  }
}

}  // namespace

TEST(Kit2dCorpus, ModuleSeedsMatchTheWriters) {
  servicetest::Seeds seeds;
  // This list and the switch in moduleVariants must be kept in step by hand. An id here without a
  // case fails the assertion below, but a case whose id is absent here gets no seed and nothing
  // reports it.
  const uint32_t ids[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 20, 21, 22, 23, 24, 25, 26,
                          27, 28, 29, 30, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 60, 61, 62, 63};
  for (uint32_t id : ids) {
    const std::vector<Block> variants = moduleVariants(id);
    // A fatal assertion returns from the test, so checkOrWriteSeeds is not reached and an
    // incomplete set is neither compared nor written.
    ASSERT_FALSE(variants.empty()) << id;
    std::vector<LeafControl> leaves;
    // The block is taken by value, so the move below empties only this call's copy and variants
    // stays whole for later calls. The id is passed a second time as the module's control id,
    // which lets a control callback address it.
    auto add = [&](Block block, uint32_t flags, float end) {
      Mom m = moduleOf(id, std::move(block), 0.0f, end, flags, static_cast<int32_t>(id));
      // The module under test comes second, after a translation that moves the leaf along x, so it
      // works on a matrix that is no longer at the origin.
      LeafControl l = leaf(9, {moduleOf(0, translateNormalBlock({1, 0, 0}, 1)), m});
      l.makeMin = 3.0f;
      l.interval = 7.0f;
      l.lifeMin = 12.0f;
      leaves.push_back(l);
    };
    add(variants[0], 0x3, 20.0f);
    add(truncated(variants[0]), 0x1, -1.0f);
    // Starts at 1 because variants[0] is already in. Flags alternate by position: 0x0 for variant
    // 1, 0x3 for variant 2, 0x0 for variant 3. An id with four variants, such as 0, ends up with
    // five leaves, and inserting a variant in the middle shifts the flags of those after it.
    for (size_t v = 1; v < variants.size(); ++v) add(variants[v], v % 2 == 0 ? 0x3 : 0x0, -1.0f);
    // All variants of an id are leaves of one branch in one file, so changing, adding or
    // reordering a variant changes that seed's bytes, and the committed file has to be written
    // again.
    seeds.emplace_back("module_" + std::to_string(id) + ".velq", image(oneTrunk({branch(leaves)})));
  }
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trunk", seeds, "VANTOR_WRITE_KIT2D_CORPUS");
}

namespace {

// The variants of the senders, colours, motion set, texture, UV, camera, detach, screen
// perspective and notice modules: a good block first, then blocks the modules must refuse or
// survive (empty lists, lists past the leaf's, sheets without columns, negative frames and
// repeat counts below -1, a block word pointing outside the image).
std::vector<Block> moduleVariants2(uint32_t id) {
  Block outside;
  // Here all four words point outside, unlike the block in moduleVariants. Some of these modules
  // read more than one list, or not from the first word, and this way the bad place is met
  // whichever of the four words is used.
  outside.words = {0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u};
  const Receivers r = {0, 1, 2, 3};
  ValueGoal g;
  g.value = 2;
  g.duration = 5;
  g.curve = 2;
  g.exponent = 2;
  g.keepOn = 1;
  // Goal 0 exists in any list that isn't empty, so unlike the goals of moduleVariants this index
  // stays valid in one-goal lists too.
  g.next = 0;
  ValueGoal zero = g;
  zero.duration = 0;
  RandomValueGoal rg;
  rg.value = {0, 1};
  // The range begins at 0, so a draw may give a goal of no or very short duration among ordinary
  // ones.
  rg.duration = {0, 4};
  rg.keepOn = 1;
  const std::vector<ValueKey> keys = {{10, 0}, {10, 1, 0.5f}, {0, 3}};
  const Colour c = {0.5f, 1, 0.25f, 0.75f};
  const ColourRange cr = {{0, 1}, {0.5f, 1}, {0, 0.5f}, {1, 1}};
  MotionEntry e;
  e.startFrame = 2;
  e.endFrame = 10;
  e.loops = 2;
  e.syncCounter = 1;
  e.countPassedLoops = 1;
  e.loopHold = 2;
  // seedLeaf gives the leaf a single motion, so index 9 is past its list. The entry follows a good
  // one in ms, which means the set starts with data it can use.
  MotionEntry past = e;
  past.index = 9;
  past.speed = -1;
  MotionSet ms;
  ms.entries = {e, past};
  ms.repeats = 1;
  ms.notify = 1;
  MotionSet random = ms;
  random.order = 2;
  random.source = 2;
  // Replaces both entries copied from ms, so the random order draws from the good entry alone.
  random.entries = {e};
  TextureEntry te;
  te.duration = 3;
  te.columns = 2;
  // On two columns, cell 3 is column 3 % 2 = 1 and row 3 / 2 = 1.
  te.cell = 3;
  // Three bad values in one entry: no duration, no columns to divide by, and a texture index past
  // the one resource that seedLeaf names. A module that ignores one of them can still meet
  // another.
  TextureEntry flat = te;
  flat.duration = 0;
  flat.columns = 0;
  flat.texture = 7;
  Sheet sheet;
  sheet.columns = 2;
  sheet.lastCell = 3;
  sheet.loop = 1;
  sheet.start = 1;
  Sheet noColumns = sheet;
  noColumns.columns = 0;
  const std::vector<UvSegment> segments = {{0, 10, 0.01f}, {10, 90, 0.002f}};
  // The frames are out of order (10, 5, -5), so a module can't rely on reaching the entries in
  // sequence.
  const std::vector<TimedNotice> notices = {{10, 1, 2, 0}, {5, 3, 4, 1}, {-5, 5, 6, 9}};
  NodeNotice nn;
  nn.frame = -1;
  nn.node = 2;
  nn.rotation = {0, 90, 0};
  switch (id) {
    case 700:
      return {sendNormalBlock(r, 2), sendNormalBlock({}, 2), outside};
    case 701:
      // The second clamp gives its bounds the wrong way round, 10 before 0, and is paired with
      // counter kind -1.
      return {sendAddBlock(r, 3, 0, Clamp{1, 0, 10}), sendAddBlock(r, 3, -1, Clamp{2, 10, 0}), outside};
    case 702:
      return {sendAccelBlock(r, 1, 1, Clamp{2, 0, 10}), sendAccelBlock(r, 1, 4, Clamp{7, 0, 0})};
    case 703:
      return {sendSinBlock(r, 60, 0, 1, 0, 0), sendSinBlock(r, 0, 0, 1, 0, 4)};
    case 704:
      return {sendRandomNormalBlock(r, {0, 1}, 3), sendRandomNormalBlock(r, {0, 1}, 5)};
    case 705:
      return {sendRandomAddBlock(r, {0, 1}, 3, 1, Clamp{1, 0, 1}), sendRandomAddBlock(r, {0, 1}, -1, -1)};
    case 706:
      return {sendRandomAccelBlock(r, {0, 1}, 3, 2), sendRandomAccelBlock(r, {0, 1}, 0, 0, Clamp{2, 0, 1})};
    case 707:
      return {sendRandomSinBlock(r, {10, 60}, {0, 1}, {1, 2}, {0, 90}, 3, 0),
              sendRandomSinBlock(r, {0, 0}, {0, 1}, {1, 2}, {0, 90}, 4, 1)};
    case 708:
      return {sendGoalBlock(r, {g, zero}, 0), sendGoalBlock(r, {zero, zero}, 1), sendGoalBlock(r, {}, 0), outside};
    case 709:
      return {sendAddGoalBlock(r, {g}, 0), sendAddGoalBlock(r, {zero}, 4), sendAddGoalBlock(r, {}, 0)};
    case 710:
      return {sendSplineBlock(r, keys, 0), sendSplineBlock(r, {keys[0]}, 1), outside};
    case 711:
      return {sendRandomGoalBlock(r, {rg, rg}, 3, 0), sendRandomGoalBlock(r, {rg}, 5, 1), sendRandomGoalBlock(r, {}, 0, 0)};
    case 712:
      return {sendEqualSpaceBlock(r, 0, 1), sendEqualSpaceBlock({}, 0, 1)};
    case 200:
      return {colorNormalBlock(c, 0, 0), colorNormalBlock(c, 1, 2), colorNormalBlock(c, 0, 9)};
    case 201:
      return {colorSinBlock(60, c, {1, 1, 1, 1}, 0, 0, 0, 0), colorSinBlock(0, c, c, 90, 4, 1, 1)};
    case 202:
      return {colorRandomNormalBlock(cr, 3, 0, 0), colorRandomNormalBlock(cr, 4, 1, 1)};
    case 203:
      return {colorRandomSinBlock({10, 60}, cr, cr, {0, 90}, 3, 0, 0, 0),
              colorRandomSinBlock({0, 0}, cr, cr, {0, 0}, -1, 4, 1, 2)};
    case 204:
      // There is one goal list per colour channel. The first block gives them different lengths
      // (1, 2, 2, 1), so the channels walk independently; the second leaves just one channel empty
      // while the others are good.
      return {colorGoalBlock({{g}, {zero, zero}, {g, zero}, {zero}}, 0, 0, 0), colorGoalBlock({{g}, {}, {g}, {g}}, 1, 0, 0),
              outside};
    case 205:
      return {colorRandomGoalBlock({{rg}, {rg, rg}, {rg}, {rg}}, 3, 0, 0, 0),
              colorRandomGoalBlock({{rg}, {rg}, {}, {rg}}, 2, 0, 0, 0)};
    case 206:
      return {colorByCameraDistanceBlock(0, 0, {{10, c}, {100, {1, 1, 1, 1}}}), colorByCameraDistanceBlock(0, 1, {}),
              outside};
    case 500:
      return {motionSetBlock(ms), motionSetBlock(random), motionSetBlock(MotionSet{}), outside};
    case 250:
      return {textureSurfaceBlock({te, flat}, 1, 1), textureSurfaceBlock({flat}, 0, 0), textureSurfaceBlock({}, 1, 1)};
    case 251:
      return {texturePatternBlock({te, te}, 1, 1), texturePatternBlock({flat, flat}, 1, 0), outside};
    case 253:
      // The second block starts at surface 1 of texture 0 and ends at surface 0 of the same
      // texture, a range that runs backwards. The third ends at texture 5, though the leaf names
      // one.
      return {textureSurfaceEasyBlock(2, 0, 0, 0, 0, 1, 1), textureSurfaceEasyBlock(0, 0, 1, 0, 0, 1, 1),
              textureSurfaceEasyBlock(1, 0, 0, 5, 0, 1, 0)};
    case 254:
      return {texturePatternEasyBlock(sheet), texturePatternEasyBlock(noColumns)};
    case 255:
      return {textureListBlock({te, te}, 1), textureListBlock({flat, flat}, 1), textureListBlock({}, 0)};
    // The second list has only entries of duration 0. Showing them in turn would never use up any
    // time, so the module has to refuse the list rather than loop over it.
    case 300:
      return {uvScrollByCameraBlock({0, 0, 1}, 1, segments, segments), uvScrollByCameraBlock({0, 0, 1}, 0, segments, {})};
    case 301:
      return {uvScrollNormalBlock(0.25f, 0.5f, 1, 0), uvScrollNormalBlock(0.25f, 0.5f, 7, 4)};
    case 302:
      return {uvScrollSinBlock(60, {0, 1}, {0, 1}, 0, 0), uvScrollSinBlock(0, {0, 1}, {0, 1}, 0, 1)};
    case 303:
      return {uvSetBlock(0, 1), uvSetBlock(1, 0)};
    case 150:
      return {turnCameraBlock(0, 2, 0), turnCameraBlock(1, -1, 0), turnCameraBlock(2, 0, 1), turnCameraBlock(2, 1, 9)};
    case 450:
      return {cameraBlock(1), cameraBlock(0)};
    case 451:
      return {cameraBlock(1), cameraBlock(0)};
    case 452:
      return {cameraBlock(1), cameraBlock(0)};
    case 550:
      return {screenPerspectiveBlock(), cameraBlock(0)};
    case 602:
      return {detachCoordinateBlock(3, 0), detachCoordinateBlock(0, 5)};
    case 603:
      return {noticeByMotionBlock(notices), noticeByMotionBlock({}), outside};
    case 604:
      return {noticeNodeByMotionBlock({nn, nn}), noticeNodeByMotionBlock({}), outside};
    case 606:
      return {noticeByFrameBlock(1, notices), noticeByFrameBlock(-3, notices), noticeByFrameBlock(-1, {}), outside};
    default:
      return {};
  }
}

// The leaf kind a module's seeds run on, with the fuzz pack's slots its lists name (0 a
// texture, 2 a motion, 4 a camera).
LeafControl seedLeaf(uint32_t id, std::vector<Mom> moms) {
  // Kind 9 is the fallback, and the tests below override it. Their id ranges don't overlap, so
  // their order doesn't matter. A new module that needs a texture, motion or camera must be added
  // to one of them, or its seeds run on a leaf without that resource.
  uint32_t kind = 9;
  if (id >= 250 && id <= 303) kind = 8;
  if (id == 500 || id == 603 || id == 604) kind = 0;
  if (id == 150 || (id >= 450 && id <= 452)) kind = 5;
  LeafControl l = leaf(kind, std::move(moms));
  if (kind == 8) l.resources = {{0, false, 0}};
  if (kind == 0) {
    // The first number is the pack slot, not a place in the leaf's list: this is motion 0 of the
    // leaf, taken from slot 2.
    l.motions = {{2, false, 0}};
    l.textures = {{0, false, 0}};
  }
  if (kind == 5) l.resources = {{4, false, 0}};
  return l;
}

}  // namespace

TEST(Kit2dCorpus, SecondModuleSeedsMatchTheWriters) {
  servicetest::Seeds seeds;
  // None of these ids appears in the list of the first module test. Both tests name their seeds
  // module_<id> in the same directory, so a shared id would make two different images claim one
  // file.
  const uint32_t ids[] = {150, 200, 201, 202, 203, 204, 205, 206, 250, 251, 253, 254, 255, 300, 301, 302, 303, 450, 451, 452,
                          500, 550, 602, 603, 604, 606, 700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712};
  for (uint32_t id : ids) {
    const std::vector<Block> variants = moduleVariants2(id);
    ASSERT_FALSE(variants.empty()) << id;
    const bool sender = id >= 700;
    std::vector<LeafControl> leaves;
    auto add = [&](Block block, uint32_t flags, float end, bool last) {
      Mom m = moduleOf(id, std::move(block), 0.0f, end, flags, static_cast<int32_t>(id));
      // The chain is built in running order: the translation, the module under test and then, for
      // most sender leaves, a module that can take the value sent. A sender therefore stands
      // before its target.
      std::vector<Mom> moms = {moduleOf(0, translateNormalBlock({1, 0, 0}, 1)), m};
      // Senders drive a UV set and a camera roll; one leaf has a sender last in its chain.
      if (sender && !last) moms.push_back(moduleOf(id == 703 ? 452 : 303, uvSetBlock(0, 1)));
      LeafControl l = seedLeaf(id, moms);
      l.makeMin = 3.0f;
      l.interval = 7.0f;
      l.lifeMin = 12.0f;
      leaves.push_back(l);
    };
    add(variants[0], 0x3, 20.0f, false);
    add(truncated(variants[0]), 0x1, -1.0f, false);
    // The same good block once more, but with nothing after it in the chain, so the sender finds
    // no later module to send to. Sender seeds thus have two leaves more than variants, the others
    // one more.
    if (sender) add(variants[0], 0x0, -1.0f, true);
    for (size_t v = 1; v < variants.size(); ++v) add(variants[v], v % 2 == 0 ? 0x3 : 0x0, -1.0f, false);
    seeds.emplace_back("module_" + std::to_string(id) + ".velq", image(oneTrunk({branch(leaves)})));
  }
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trunk", seeds, "VANTOR_WRITE_KIT2D_CORPUS");
}
