// Branches on writer-made trunks with the recording module: the emission rule (intervals flat
// and in a hierarchy, counts, chances, starts, distance bands), the clock freeze of tiny steps,
// the origin matrix, sleep, momentum-list switches in the frame of an emission, the quad
// batch (textureless entries, colour packing, order), deep hierarchies and the quad sort.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/TrunkSupport.h"

namespace {

using namespace trunk_test;

class VelkBranchTest : public TrunkFramework {
public:
  // Leaves made so far: each new leaf's one module hears Swap0 (no switch pending).
  int made() const { return calls("Swap0"); }
  // The result may be null, so cases that rely on the branch still being there check it first.
  _velkBranch* slot(VelkTrunk* t, uint32_t n) const { return t->_ppBranch[n]; }
};

// Makes a control of kind 9 with one recording module of id 1. The default maximum of -1 means
// that exactly makeMin leaves are made, and the default start of 0 lets the first emission happen
// in the first frame.
LeafControl emitter(float interval, float makeMin, float makeMax = -1.0f, float start = 0.0f) {
  LeafControl l = leaf(9, {rec(1)});
  l.interval = interval;
  l.makeMin = makeMin;
  l.makeMax = makeMax;
  l.startTime = start;
  return l;
}

}  // namespace

// Each row starts its own trunk, runs it for the given frames and compares the leaves made with a
// range. Equal bounds ask for an exact count; different ones allow for the random draw.
TEST_F(VelkBranchTest, EmissionRule) {
  struct Case {
    const char* name;
    std::vector<LeafControl> leaves;
    uint32_t branchFlags;
    float x;  // the trunk's position: its squared distance from the camera (at the origin)
    int frames;
    int madeMin, madeMax;
  };
  // The limits are squared distances, so the band reaches from 10 to 20 units. At x = 16 the
  // squared distance is 256, t = (256 - 100) / 300 = 0.52, and the count is 1 + 0.52 * (5 - 1) =
  // 3.08, cut to 3.
  LeafControl band = emitter(0.0f, 1.0f);
  band.nearDistance = 100.0f;
  band.farDistance = 400.0f;
  band.farMakeMin = 5.0f;
  LeafControl hierarchyChild = emitter(0.0f, 1.0f);
  // Branch flag 0x100 turns the flat layout into a hierarchy. In the second row two parents appear
  // once and each gets one child in each of 5 frames: 2 + 2 * 5 = 12. The same two records laid
  // out flat give 2 + 1 = 3. The row with a span makes at least 2 leaves in each of 10 frames, and
  // its upper bound leaves room for 5 a frame.
  const std::vector<Case> cases = {
      {"interval 0 in flat layout: one emission at the start", {emitter(0.0f, 1.0f)}, 0x1, 0.0f, 10, 1, 1},
      {"interval 0 as record 1 of a hierarchy: every frame for every parent",
       {emitter(0.0f, 2.0f), hierarchyChild}, 0x101, 0.0f, 5, 12, 12},
      {"interval 0 as record 1 in flat layout: once", {emitter(0.0f, 2.0f), emitter(0.0f, 1.0f)}, 0x1, 0.0f, 5, 3, 3},
      {"a negative maximum: exactly the minimum", {emitter(0.0f, 3.0f)}, 0x1, 0.0f, 4, 3, 3},
      {"interval 1 with a span of 2 to 4 and chance 100: every frame emits", {emitter(1.0f, 2.0f, 4.0f)}, 0x1, 0.0f,
       10, 20, 50},
      {"a start never reached emits nothing", {emitter(0.0f, 1.0f, -1.0f, 1000.0f)}, 0x1, 0.0f, 10, 0, 0},
      {"nearer than the near distance: the near counts", {band}, 0x1, 5.0f, 1, 1, 1},
      {"beyond the far distance: the far counts", {band}, 0x1, 30.0f, 1, 5, 5},
      {"inside the band: the counts blend (t = 0.52: 3.08 leaves)", {band}, 0x1, 16.0f, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(oneTrunk({branch(c.leaves, c.branchFlags)}));
    // The position has to be set before the first frame, since the emission in that frame already
    // picks its counts by distance.
    t->_status.matrix.m[3] = c.x;
    for (int i = 0; i < c.frames; ++i) frame(t);
    EXPECT_GE(made(), c.madeMin);
    EXPECT_LE(made(), c.madeMax);
    // The emitted leaves must all still be linked, so the count from the log and the length of the
    // list have to agree.
    EXPECT_EQ(leafCount(t, 0), made()) << "no leaf ended";
    if (c.madeMax == 0) {
      EXPECT_EQ(slot(t, 0)->status.pIntervalAcc[0], 0.0f) << "the accumulator waits for the start";
      EXPECT_EQ(slot(t, 0)->status.pFirstDone[0], 0);
    }
    // The count comes from the call log, so each row has to begin with an empty one.
    reset();
  }
}

TEST_F(VelkBranchTest, TheFirstEmissionIgnoresStoppedCreation) {
  VelkTrunk* t = start(oneTrunk({branch({emitter(1.0f, 1.0f)})}));
  // Creation is stopped before the first frame has run, yet the first emission still goes through;
  // only the repeats are held back.
  EXPECT_EQ(t->StopCreation(-1), 1);
  frame(t);
  EXPECT_EQ(made(), 1);
  for (int i = 0; i < 20; ++i) frame(t);
  EXPECT_EQ(made(), 1) << "creation stopped: no repeat";
  // Each frame adds its step of 1 and takes the interval of 1 off again. If a refused emission
  // kept its time, the accumulator would have grown with the 20 frames, and a burst could follow
  // once creation resumed.
  EXPECT_EQ(slot(t, 0)->status.pIntervalAcc[0], 1.0f) << "the interval is used up every frame though creation fails";
}

TEST_F(VelkBranchTest, EmissionNoticeCarriesTheBranchTimeAndTheRecordWords) {
  LeafControl l = emitter(2.0f, 1.0f);
  l.leafFlags = kVelkLeafRecordNotice;
  l.noticeA = 31;
  l.noticeB = -32;
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  // With an interval of 2 and steps of 1, emissions fall in the first and third frames, at branch
  // times 0 and 2. Three frames therefore give two notices.
  for (int i = 0; i < 3; ++i) frame(t);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].code, 2u);
  EXPECT_EQ(messages()[0].value, 0.0f);
  EXPECT_EQ(messages()[1].value, 2.0f);
  EXPECT_EQ(messages()[1].a, 31);
  EXPECT_EQ(messages()[1].b, -32);
}

TEST_F(VelkBranchTest, AStepBelowOneHundredthFreezesTheClocksButNotTheLeaves) {
  Branch b = branch({emitter(1.0f, 1.0f)});
  b.endTime = 1.0f;
  VelkTrunk* t = start(oneTrunk({b}));
  // Ten steps of 0.005 add up to 0.05, well above the threshold. The clocks still read 0, so the
  // threshold applies to each step by itself and small steps are not saved up.
  for (int i = 0; i < 10; ++i) frame(t, 0.005f);
  _velkBranch* br = slot(t, 0);
  ASSERT_NE(br, nullptr);
  EXPECT_EQ(br->status.counter, 0.0f);
  EXPECT_EQ(br->status.pIntervalAcc[0], 0.0f);
  EXPECT_EQ(br->_flags & kVelkFlagEnded, 0u) << "the end time is not reached";
  EXPECT_EQ(calls("Exec"), 10) << "the leaf runs every frame";
  EXPECT_NEAR(br->status.ppLeafList[0]->status.counter, 0.05f, 1e-6f) << "the leaf keeps its own time";
}

TEST_F(VelkBranchTest, TheFirstLeafsLastMatrixBecomesTheOriginMatrix) {
  // The whole block of the recording module: its last record is the image's last.
  std::vector<uint32_t> words(RecordingMomentum::kBlockBytes / 4, 0);
  // The first word selects what the module does and the next one holds its x movement of 3.
  words[0] = RecordingMomentum::kMove;
  words[1] = floatWord(3.0f);
  LeafControl l = leaf(9, {rec(1, 0.0f, -1.0f, 0, words)});
  l.lifeMin = 2.0f;
  Branch b = branch({l});
  VelkTrunk* t = start(oneTrunk({b}));
  t->_status.matrix.m[3] = 10.0f;
  frame(t);
  // While the leaf lives, the origin matrix keeps its starting value. The leaf ends in the second
  // frame, at its lifetime of 2, and only then is its matrix taken over: 10 from the trunk plus 3
  // from the module gives 13.
  EXPECT_EQ(slot(t, 0)->originMatrix.m[3], 0.0f);
  frame(t);
  EXPECT_EQ(leafCount(t, 0), 0);
  EXPECT_EQ(slot(t, 0)->originMatrix.m[3], 13.0f) << "the leaf's matrix as it ended";
}

TEST_F(VelkBranchTest, ASleepingBranchKeepsItsLeavesButNeitherRunsDrawsNorAges) {
  LeafControl l = leaf(8, {rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kDraws})});
  l.quadRight = 10.0f;
  l.quadTop = 10.0f;
  // The last argument is the branch id that SleepBranch is given below.
  VelkTrunk* t = start(oneTrunk({branch({l}, 0x1, 6)}));
  frame(t);
  const float counter = slot(t, 0)->status.counter;
  ASSERT_EQ(t->SleepBranch(6), 1);
  log_.clear();
  // The first frame has already drawn its quad, so the test compares with the number of packets at
  // this point and not with zero.
  const size_t packets = primitives(defaultManager_).size();
  for (int i = 0; i < 5; ++i) frame(t);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(slot(t, 0)->status.counter, counter);
  EXPECT_EQ(leafCount(t, 0), 1);
  EXPECT_EQ(primitives(defaultManager_).size(), packets) << "nothing drawn";
}

// Emission comes before the switch pass within one exec. A leaf made while a switch is pending
// therefore skips its opening Swap0 and gets Swap1 together with the older leaves; otherwise it
// would stay on the old list for a frame.
TEST_F(VelkBranchTest, ASwitchPendingInTheFrameOfAnEmissionReachesTheNewLeaves) {
  LeafControl l = emitter(1.0f, 1.0f);
  l.leafControlId = 4;
  MomList closing;
  closing.momListId = 9;
  closing.moms = {rec(2)};
  l.momLists.push_back(closing);
  VelkTrunk* t = start(oneTrunk({branch({l})}));
  frame(t);
  ASSERT_EQ(made(), 1);
  t->SetCurrentMomlistId(-1, 4, 9);
  log_.clear();
  // Only the exec step is run, so that the leaves can be examined before the frame is closed.
  // ServerPostExec below completes it before the next whole frame.
  t->ServerExec(1.0f);
  // Two leaves now, both on list 9; the new one got Swap1 from the switch pass, not Swap0.
  ASSERT_EQ(leafCount(t, 0), 2);
  for (const _velkLeaf* leaf = slot(t, 0)->status.ppLeafList[0]; leaf != nullptr; leaf = leaf->status.pNext) {
    EXPECT_EQ(leaf->status.momlistId, 9);
    ASSERT_NE(leaf->status.pMomentum, nullptr);
    EXPECT_EQ(leaf->status.pMomentum->_pMomRecord.momId(), 2u);
  }
  EXPECT_EQ(calls("Swap0"), 0);
  EXPECT_EQ(calls("Swap1"), 2);
  t->ServerPostExec();
  frame(t);
  for (const _velkLeaf* leaf = slot(t, 0)->status.ppLeafList[0]; leaf != nullptr; leaf = leaf->status.pNext) {
    EXPECT_EQ(leaf->status.momlistId, 9) << "later leaves take the switched list too";
  }
}

// The branch has one record, so 0 is the only valid index. The selections are kept per record, and
// an index of 1, 3 or -1 would write outside them; such calls must leave the values as they are.
TEST_F(VelkBranchTest, ModelAndTextureChoicesIgnoreIndicesOutsideTheRecords) {
  VelkTrunk* t = start(oneTrunk({branch({emitter(1.0f, 1.0f)})}));
  frame(t);
  _velkBranch* b = slot(t, 0);
  b->_changeCurrertModel(0, 5);
  b->_changeCurrertModel(1, 6);
  b->_changeCurrertModel(-1, 7);
  b->_changeCurrertTexture(3, 2);
  EXPECT_EQ(b->status.pModelSelect[0], 5);
  EXPECT_EQ(b->status.pTextureSelect[0], 0);
}

// ---- The quad batch ----

class VelkBranchBatchTest : public VelkBranchTest {
public:
  // The texture was built over the database, so it goes before the database is unlinked. Both
  // pointers stay null in cases that never call texture().
  void TearDown() override {
    delete texture_;
    if (db_ != nullptr) db_->unlink();
    VelkBranchTest::TearDown();
  }
  // Builds a sheet with two textures, so that index 0 or 1 on the same sheet selects a different
  // one. The fixture keeps both objects until TearDown, and a case should call this once.
  XolTexture* texture() {
    db_ = scenedb_test::database("sheet");
    scenedb_test::add(db_, scenedb_test::texture("t0", "t0.dds"));
    scenedb_test::add(db_, scenedb_test::texture("t1", "t1.dds"));
    texture_ = new XolTexture(reinterpret_cast<QetChunk*>(db_), false);
    return texture_;
  }
  // A kind-8 leaf control whose quad spans x from left to left + 10 and y from 0 to 20.
  static LeafControl quad(float left, std::vector<uint32_t> words = {}) {
    LeafControl l = leaf(8, {rec(1, 0.0f, -1.0f, 0, std::move(words))});
    l.quadLeft = left;
    l.quadRight = left + 10.0f;
    l.quadBottom = 0.0f;
    l.quadTop = 20.0f;
    return l;
  }
  _sSerial::_sSceneDatabase* db_ = nullptr;
  XolTexture* texture_ = nullptr;
};

// Entries are compared with the one before them. Entry 1 changes from sheet 0 to no texture and is
// skipped; entry 2 also has none, matches its predecessor and is drawn. That leaves entries 0, 2,
// 3 and 4, whose left edges are 0, 200, 300 and 400.
TEST_F(VelkBranchBatchTest, EntriesWithoutTextureAreSkippedAfterAChangeAndDrawnAfterTheirLike) {
  std::vector<LeafControl> leaves;
  for (int i = 0; i < 5; ++i) leaves.push_back(quad(100.0f * static_cast<float>(i)));
  VelkTrunk* t = start(oneTrunk({branch(leaves)}));
  // Exec and draw are run separately because the textures have to be put into the leaves after
  // these are made and before they queue their quads.
  t->ServerExec(1.0f);
  XolTexture* sheet = texture();
  // Textures per entry, in draw order: sheet 0, none, none, sheet 1, sheet 1.
  struct Pick {
    XolTexture* texture;
    int32_t index;
  } picks[5] = {{sheet, 0}, {nullptr, 0}, {nullptr, 0}, {sheet, 1}, {sheet, 1}};
  // The five records lie flat with one leaf each, so the head of list i is the leaf of entry i.
  for (uint32_t i = 0; i < 5; ++i) {
    _velkLeaf* l = slot(t, 0)->status.ppLeafList[i];
    ASSERT_NE(l, nullptr);
    l->status.pTexture = picks[i].texture;
    l->status.textureIndex = picks[i].index;
  }
  t->ServerDraw();
  const auto packets = primitives(defaultManager_);
  ASSERT_EQ(packets.size(), 4u) << "the entry without texture after sheet 0 is not drawn";
  const float lefts[4] = {0.0f, 200.0f, 300.0f, 400.0f};
  _sSerial::_sTexture* const textures[4] = {db_->getTexture(0), nullptr, db_->getTexture(1), db_->getTexture(1)};
  for (size_t k = 0; k < 4; ++k) {
    const auto v = vertices(packets[k]);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, lefts[k]) << "in the order the leaves drew";
    EXPECT_FLOAT_EQ(v[0].y, 20.0f) << "left top first";
    EXPECT_FLOAT_EQ(v[1].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].x, lefts[k] + 10.0f);
    EXPECT_EQ(packets[k]->pAttribute->pTexture, textures[k]) << k;
  }
  t->ServerPostExec();
}

TEST_F(VelkBranchBatchTest, ColoursArePackedRoundedAndClampedAndTheTextureRectangleIsTheLeafs) {
  // Word 0 holds the mode bits, words 4 to 7 the colour as red, green, blue and alpha, and words 9
  // to 12 the texture rectangle. Blue of 1.5 and alpha of -1 lie outside 0 to 1 on purpose, to
  // reach both clamps.
  const uint32_t words[] = {RecordingMomentum::kColour | RecordingMomentum::kUv, 0, 0, 0, floatWord(0.5f),
                            floatWord(0.25f), floatWord(1.5f), floatWord(-1.0f), 0, floatWord(0.25f),
                            floatWord(0.5f), floatWord(0.75f), floatWord(1.0f)};
  VelkTrunk* t = start(oneTrunk({branch({quad(0.0f, std::vector<uint32_t>(std::begin(words), std::end(words)))})}));
  frame(t);
  const auto packets = primitives(defaultManager_);
  ASSERT_EQ(packets.size(), 1u);
  const auto v = vertices(packets[0]);
  // 0.5 -> 128, 0.25 -> 64, 1.5 -> 255, -1 -> 0, as A R G B.
  EXPECT_EQ(v[0].colour, 0x008040FFu);
  // Vertex 0 takes the first corner of the rectangle and vertex 3 the opposite one.
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v[3].u, 0.75f);
  EXPECT_FLOAT_EQ(v[3].v, 1.0f);
}

TEST_F(VelkBranchBatchTest, TheQuadsFollowTheLeafMatrixAndTheSortGroup) {
  Branch b = branch({quad(0.0f)});
  b.sortGroup = 6;
  VelkTrunk* t = start(oneTrunk({b}));
  // The quad's left top corner is (0, 20) in leaf space. Moved by 50 and -5 it must arrive at (50,
  // 15).
  t->_status.matrix.m[3] = 50.0f;
  t->_status.matrix.m[7] = -5.0f;
  frame(t);
  const auto packets = primitives(defaultManager_);
  ASSERT_EQ(packets.size(), 1u);
  const auto v = vertices(packets[0]);
  EXPECT_FLOAT_EQ(v[0].x, 50.0f);
  EXPECT_FLOAT_EQ(v[0].y, 15.0f);
  EXPECT_EQ(packets[0]->pAttribute->usSortGroup, 6u);
  // Group and attribute stack belong to the environment, which other branches draw with too, so
  // anything left behind would leak into their packets.
  EXPECT_EQ(env_->_sortGroup, 0u) << "the sort group goes back to 0";
  EXPECT_EQ(env_->_attributeDepth, 0u) << "every pushed attribute was popped";
}

// Restoring means going back to the earlier value, not merely clearing the flag. One run therefore
// begins with the flag clear and the other with it set, and each must find it unchanged after the
// frame.
TEST_F(VelkBranchBatchTest, TheBranchSetsAttributeFlag40WhileItDrawsAndRestoresIt) {
  LeafControl l = quad(0.0f, {RecordingMomentum::kDraws});
  VelkTrunk* t = start(oneTrunk({branch({l}, 0x201)}));
  env_->_pAttribute->flags = 0;
  frame(t);
  EXPECT_EQ(env_->_pAttribute->flags & kXolAttributeBranch, 0u) << "restored";
  reset();
  t = start(oneTrunk({branch({l}, 0x205)}));
  env_->_pAttribute->flags = kXolAttributeBranch;
  frame(t);
  EXPECT_EQ(env_->_pAttribute->flags & kXolAttributeBranch, kXolAttributeBranch);
}

// ---- Deep hierarchies, the sort, sprite matrices ----

TEST_F(VelkBranchTest, ADeepHierarchyIsEmittedWalkedAndDeletedWithoutRecursion) {
  // The depth is large so that code calling itself once per level would need thousands of nested
  // calls to emit, run or delete this chain.
  constexpr uint32_t kDepth = 3000;
  // Record 0 emits once (interval 0); the deeper records never repeat (a negative interval).
  std::vector<LeafControl> leaves(kDepth, emitter(-1.0f, 1.0f));
  // With interval 0 at the top and negative intervals below, each level gets exactly one leaf:
  // 3000 in the first frame and none in the second.
  leaves[0].interval = 0.0f;
  VelkTrunk* t = start(oneTrunk({branch(leaves, 0x101)}));
  frame(t);
  EXPECT_EQ(made(), static_cast<int>(kDepth)) << "each depth emits its first leaf in the frame its parent is made";
  EXPECT_EQ(leafCount(t, 0), static_cast<int>(kDepth));
  EXPECT_EQ(calls("Exec"), static_cast<int>(kDepth));
  const _velkLeaf* deepest = slot(t, 0)->status.ppLeafList[0];
  while (deepest->status.pChild != nullptr) deepest = deepest->status.pChild;
  // Depth counts from 0, so the last of 3000 levels is 2999.
  EXPECT_EQ(deepest->status.depth, kDepth - 1);
  frame(t);
  EXPECT_EQ(made(), static_cast<int>(kDepth)) << "no repeat";
  EXPECT_EQ(t->FinishBranch(-1), 1);
  // No live module may remain once the branch is finished, which shows that the deletion reached
  // the bottom of the chain.
  EXPECT_EQ(RecordingMomentum::live, 0);
}

TEST_F(VelkBranchTest, TheChildrenInitialiseBeforeTheirParentWhenTheTrunkJumps) {
  std::vector<LeafControl> leaves = {emitter(0.0f, 1.0f), emitter(-1.0f, 2.0f)};
  leaves[1].momLists[0].moms = {rec(2)};
  VelkTrunk* t = start(oneTrunk({branch(leaves, 0x101)}));
  frame(t);
  // The first frame has already initialised the modules, so the log is emptied to leave only what
  // the jump calls.
  log_.clear();
  t->setFrame(3.0f);
  std::vector<uint32_t> order;
  for (const MomCall& c : log_) {
    if (std::string(c.hook) == "Init") order.push_back(c.id);
  }
  // Module 2 belongs to the two children and module 1 to their parent. Both children come first.
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 2, 1}));
}

TEST(VelkBranchSort, QuickSortOrdersByDescendingKey) {
  std::vector<_velkPrimitiveControl> list;
  // The keys 9 and 7 appear twice, so neighbours may be equal and the check uses greater or equal.
  // The order among equal keys is not tested.
  const float keys[] = {3.0f, 9.0f, -1.0f, 9.0f, 0.5f, 100.0f, 7.0f, 7.0f, 2.0f};
  for (float k : keys) list.push_back({nullptr, k});
  _velkBranch::_quickSort(list.data(), static_cast<uint32_t>(list.size()));
  for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1].key, list[i].key) << i;
  // A single entry and a null list must both return without touching memory, even when the count
  // given with null is 5.
  _velkBranch::_quickSort(list.data(), 1);
  _velkBranch::_quickSort(nullptr, 5);
}

TEST(VelkBranchSort, SpriteMatrixRows) {
  XolSpriteMatrixBase s;
  // The source is filled with 1 to 12 so that each value in the result tells where it came from.
  // Each group of four becomes a column: 1, 2, 3 the first, 5, 6, 7 the second and 9, 10, 11 the
  // translation. The last value of each group (4, 8, 12) is dropped, and the third column stays 0.
  for (int i = 0; i < 12; ++i) s.m[i] = static_cast<float>(i + 1);
  QetMatrix m;
  _velkBranch::_spriteConvertMatrix(&m, &s);
  const float rows[16] = {1, 5, 0, 9, 2, 6, 0, 10, 3, 7, 0, 11, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], rows[i]) << i;
}

// 1e9 fits into 32 bits and is stopped by the leaf limit, while 1e20 does not fit and ends as no
// leaves instead of the limit. A larger number in the data can thus give fewer leaves.
TEST_F(VelkBranchTest, CountsFromTheDataAreTruncatedAndCapped) {
  struct Case {
    const char* name;
    float makeMin;
    int leaves;
  } cases[] = {
      {"not a number makes no leaf", std::nanf(""), 0},
      {"2.9 makes 2", 2.9f, 2},
      {"a count past the 32-bit range makes none (it truncates to the lowest word)", 1e20f, 0},
      {"a huge count stops at the branch's leaf limit", 1e9f, static_cast<int>(_velkBranch::kMaxLeaves)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(oneTrunk({branch({emitter(0.0f, c.makeMin)})}));
    frame(t);
    EXPECT_EQ(leafCount(t, 0), c.leaves);
    reset();
  }
}

TEST_F(VelkBranchTest, AHierarchyWhoseLeavesAllEndedLetsTheTrunkEnd) {
  // The deeper records emit from their parents' clocks; the trunk still learns that they did.
  std::vector<LeafControl> leaves = {emitter(0.0f, 1.0f), emitter(-1.0f, 1.0f)};
  leaves[0].lifeMin = 3.0f;
  leaves[1].lifeMin = 1.0f;
  VelkTrunk* t = start(oneTrunk({branch(leaves, 0x101)}));
  // Stays -1 if the trunk has not ended within 10 frames, so the comparison below fails instead of
  // the loop running on.
  int endedAt = -1;
  for (int i = 0; i < 10 && endedAt < 0; ++i) {
    frame(t);
    if (t->IsEnd() != 0) endedAt = i;
  }
  // The parent reaches its lifetime of 3 in the third frame, which has index 2.
  EXPECT_EQ(endedAt, 2);
  // The child record must also be marked as having emitted. A mark left at 0 would look like a
  // first emission still to come.
  EXPECT_EQ(slot(t, 0)->status.pFirstDone[1], 1);
}
