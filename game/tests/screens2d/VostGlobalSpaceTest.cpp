// The global space and the soft-control stack: the packet rules on their own, and kept calls
// replayed onto modules the kit makes later.
#include <cstring>

#include "game/tests/screens2d/VostLayerFixture.h"

namespace vostlayer_test {
namespace {

using Packet = cVostSoftCtrlStack::sSoftCtrlPacket;
// Made-up addresses: the stack uses a trunk as a key to compare, so these tests need no real
// trunk. They must not be read through.
const auto* kTrunkA = reinterpret_cast<const _velkTrunkStatus*>(uintptr_t{0x1000});
const auto* kTrunkB = reinterpret_cast<const _velkTrunkStatus*>(uintptr_t{0x2000});

// A stack of eight packets with no layer around it, so indices run from 0 to 7 and a full table is
// quickly reached.
class VostGlobalSpaceStack : public ::testing::Test {
protected:
  void SetUp() override { stack_.initialize(8); }
  void TearDown() override { stack_.destroy(); }
  cVostSoftCtrlStack stack_;
};

TEST_F(VostGlobalSpaceStack, OnePacketPerTargetAcrossKindsAndTheLastFreePacketFirst) {
  // Looking does not take the packet: the count rises only when something is kept, and the next
  // call lands in this same packet 7.
  EXPECT_EQ(stack_.getStack(kTrunkA, 0, 1), stack_.getPacket(7)) << "the free packet nearest the end";
  // The result tells whether anything changed, so the identical call two lines below gives false.
  EXPECT_TRUE(stack_.keepValue(cVostSoftCtrlStack::kKIND_LAYER_DRAW, kTrunkA, nullptr, 1, 2, 5));
  EXPECT_EQ(stack_.getPacket(7)->slValue, 5);
  EXPECT_FALSE(stack_.keepValue(cVostSoftCtrlStack::kKIND_LAYER_DRAW, kTrunkA, nullptr, 1, 2, 5)) << "the same call";
  // Trunk, key and index make the target; the kind is not part of it. A later call of another kind
  // therefore overwrites the earlier one.
  EXPECT_TRUE(stack_.keepValue(cVostSoftCtrlStack::kKIND_PATTERN_LIST, kTrunkA, nullptr, 1, 2, 6));
  EXPECT_EQ(stack_.getSoftCtrlPacketCount(), 1) << "another kind shares the packet";
  EXPECT_EQ(stack_.getPacket(7)->slKind, cVostSoftCtrlStack::kKIND_PATTERN_LIST);
  EXPECT_TRUE(stack_.keepValue(cVostSoftCtrlStack::kKIND_PATTERN_LIST, kTrunkB, nullptr, 1, 2, 6));
  // Another trunk and another index are both new targets, which brings the count from 1 to 3.
  EXPECT_TRUE(stack_.keepValue(cVostSoftCtrlStack::kKIND_PATTERN_LIST, kTrunkA, nullptr, 1, 3, 6));
  EXPECT_EQ(stack_.getSoftCtrlPacketCount(), 3);
  // Frees both packets of trunk A, 3 - 2 = 1, and leaves the one of trunk B.
  stack_.erase(kTrunkA);
  EXPECT_EQ(stack_.getSoftCtrlPacketCount(), 1);
  // The unsigned argument picks the erase by packet index. Packet 7 belonged to trunk A and is
  // free already, so the count stays at 1.
  stack_.erase(7u);
  stack_.erase(99u);  // no such packet
  EXPECT_EQ(stack_.getSoftCtrlPacketCount(), 1);
}

TEST_F(VostGlobalSpaceStack, TextsAreReusedOrReallocatedAndANumberZeroKeepsAText) {
  EXPECT_TRUE(stack_.keepText(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 4, 0, "long text"));
  Packet* p = stack_.getStack(kTrunkA, 0, 4);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->text(), "long text");
  // "long text" has 9 characters: 9 + 2 = 11.
  EXPECT_EQ(p->slDataSize, 11) << "length plus 2";
  // Remembered to tell reuse from a new allocation.
  const uint8_t* buffer = p->pData;
  EXPECT_FALSE(stack_.keepText(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 4, 0, "long text"));
  EXPECT_TRUE(stack_.keepText(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 4, 0, "short"));
  EXPECT_EQ(p->pData, buffer) << "a shorter text reuses the buffer";
  // The size is that of the buffer, not of the text now in it, so a later text of up to the old
  // length still fits.
  EXPECT_EQ(p->slDataSize, 11);
  EXPECT_TRUE(stack_.keepText(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 4, 0, "a much longer text"));
  // 18 characters + 2 = 20, more than the 11 at hand.
  EXPECT_EQ(p->slDataSize, 20) << "a longer one gets a buffer of its size";
  EXPECT_FALSE(stack_.keepValue(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 4, 0, 0))
      << "a number 0 leaves the kept text";
  EXPECT_STREQ(p->text(), "a much longer text");
  EXPECT_TRUE(stack_.keepText(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 5, 0, nullptr));
  EXPECT_STREQ(stack_.getStack(kTrunkA, 0, 5)->text(), " ") << "a null text is kept as one blank";
  EXPECT_TRUE(stack_.keepValue(cVostSoftCtrlStack::kKIND_FIT_TEXT2, kTrunkA, nullptr, 4, 0, 3));
  // A kept number other than 0 replaces the text, and its buffer must go with it.
  EXPECT_EQ(p->pData, nullptr) << "a number frees the text";
}

TEST_F(VostGlobalSpaceStack, TexturesCompareByPointerAndAFullTableKeepsNothing) {
  // Both addresses need more than 32 bits, so a pointer cut down on its way into the packet would
  // fail the comparison with t2 below.
  auto* t1 = reinterpret_cast<_sSerial::_sTexture*>(uintptr_t{0x7FFF00001234ull});
  auto* t2 = reinterpret_cast<_sSerial::_sTexture*>(uintptr_t{0x7FFF00005678ull});
  EXPECT_TRUE(stack_.keepTexture(cVostSoftCtrlStack::kKIND_PRIMITIVE_TEXTURE, kTrunkA, nullptr, 1, t1));
  EXPECT_FALSE(stack_.keepTexture(cVostSoftCtrlStack::kKIND_PRIMITIVE_TEXTURE, kTrunkA, nullptr, 1, t1));
  // The second texture goes to the same target and replaces the first, leaving one packet in use.
  EXPECT_TRUE(stack_.keepTexture(cVostSoftCtrlStack::kKIND_PRIMITIVE_TEXTURE, kTrunkA, nullptr, 1, t2));
  EXPECT_EQ(stack_.getStack(kTrunkA, 0, 1)->texture(), t2);
  // Keys 2 to 8 take seven packets; with the texture's one the table of eight is full.
  for (int32_t id = 2; id < 9; ++id) {
    EXPECT_TRUE(stack_.keepValue(cVostSoftCtrlStack::kKIND_UV_CONTROL, kTrunkB, nullptr, id, 0, id));
  }
  EXPECT_EQ(stack_.getSoftCtrlPacketCount(), 8);
  EXPECT_EQ(stack_.getStack(kTrunkB, 0, 50), nullptr) << "full";
  EXPECT_FALSE(stack_.keepValue(cVostSoftCtrlStack::kKIND_UV_CONTROL, kTrunkB, nullptr, 50, 0, 1));
  // A full table turns away new targets, while those already kept can still be found and changed.
  EXPECT_NE(stack_.getStack(kTrunkB, 0, 3), nullptr) << "its own packet is still found";
}

// Uses no fixture, because the layer's setup would install a space of its own and this test needs
// to begin without one.
TEST(VostGlobalSpaceSpace, FinalizeWithoutASpaceOnlyClearsAndCreateInstallsTheSeam) {
  cGlobalSpace::Finalize();
  EXPECT_EQ(cGlobalSpace::s_pGlobalSpace, nullptr);
  cGlobalSpace* space = cGlobalSpace::create(512);
  EXPECT_EQ(iVostGlobalSpace::get(), space);
  EXPECT_EQ(space->pSoftCtrlStack->getSize(), 512u);
  // The second size is ignored: whoever creates the space first decides how many packets it has.
  EXPECT_EQ(cGlobalSpace::create(4), space) << "made once";
  int32_t shader = 0;
  space->setBranchShader(nullptr, 3);
  EXPECT_TRUE(space->findBranchShader(nullptr, &shader));
  EXPECT_EQ(shader, 3);
  // Also clears the static pointer, so that tests run afterwards in this process start without a
  // space.
  cGlobalSpace::Finalize();
  EXPECT_EQ(iVostGlobalSpace::get(), nullptr) << "the null default stands again";
  EXPECT_EQ(cVostGlobalSpace::find(kTrunkA, 1), nullptr);
}

// Runs the stack together with real trunks: a setter keeps a call, the kit makes the module and
// the fixture module's callback replays what was kept for it.
class VostGlobalSpaceTest : public VostLayerFixture {
protected:
  // Branch 0: leaf control 0 with list 0 empty, list 1 [layer module key 3] and list 2
  // [layer module key 3, fixture module key 5]; leaf control 1 with two fixture modules of key
  // 6 (the first filed first).
  std::string writeSwapScreen() {
    // Thirteen words, the last of them a link to three records of 13 words each. Word k of record
    // i starts as i * 100 + k, so a value written by a setter stands out.
    Block layer = words(std::vector<uint32_t>(13, 0));
    layer.link(12, numberedList(3, 13));
    ScreenLeaf swapped;
    swapped.leafControlId = 0;
    swapped.lists = {mkvelostra::screenList(0, {}), mkvelostra::screenList(1, {mom(2044, layer, 3)}),
                     mkvelostra::screenList(2, {mom(2044, layer, 3), mom(2081, words({0}), 5)})};
    // One key on both, with different first words, so a test can tell which of the two a lookup
    // reached.
    ScreenLeaf twins = leafOf(1, {mom(2081, words({1}), 6), mom(2081, words({2}), 6)});
    return writeScreen({"JP", "swap", {ScreenTrunk{{ScreenBranch{0, {swapped, twins}}}}}});
  }
};

TEST_F(VostGlobalSpaceTest, AKeptCallArrivesWhenTheModuleIsMadeAndFreesItsPacket) {
  cVostEffect* e = effect(writeSwapScreen());
  e->initialize(0L);
  EXPECT_FALSE(e->setLayerDraw(3, 1, 42, true)) << "no module yet";
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 1);
  // No list of this screen has key 8, so this call has no module to go to and serves as the
  // control.
  EXPECT_FALSE(e->setPatternList(8, 0, 1, true));
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 2);
  // The swap drops the trunk's kept calls: keep again after it, then let the kit make the chain.
  e->getTrunk()->SetCurrentMomlistId(0, 0, 1);
  EXPECT_FALSE(e->setLayerDraw(3, 1, 42, true));
  // A step of 0 makes the chain of the new list, and with it the replay, without moving time on.
  e->getTrunk()->ServerExec(0.0f);
  ASSERT_NE(e->getMom(3), nullptr);
  // Offset 48 is word 12, the link; records are 13 * 4 = 52 bytes. Record 1 began with 100, so 42
  // can only come from the kept call.
  EXPECT_EQ(cVostBlock(*e->getMomParam(3)).item(48, 1, 52).s32(0), 42) << "replayed onto the new module";
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 1) << "the replayed packet is free; the list call waits";
}

TEST_F(VostGlobalSpaceTest, TheReplayRunsForTheChainsLastRecordOnly) {
  cVostEffect* e = effect(writeSwapScreen());
  e->initialize(0L);
  // List 2 holds key 3 and then key 5. In the test above, list 1 ends in key 3, which is why its
  // call arrived.
  e->getTrunk()->SetCurrentMomlistId(0, 0, 2);
  EXPECT_FALSE(e->setLayerDraw(3, 0, 9, true));
  e->getTrunk()->ServerExec(0.0f);
  ASSERT_NE(e->getMom(3), nullptr);
  // The record began with 0, so 9 would mean that the call was replayed.
  EXPECT_NE(cVostBlock(*e->getMomParam(3)).item(48, 0, 52).s32(0), 9) << "the chain ends in key 5: key 3 waits";
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 1);
  // Now the module exists and the same call takes effect at once, hence true. It goes into the
  // packet already waiting, so the count stays at 1.
  EXPECT_TRUE(e->setLayerDraw(3, 0, 9, true)) << "a keeping call on a live module applies and keeps";
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 1);
}

TEST_F(VostGlobalSpaceTest, TwoModulesOfOneKeyTheFirstFiledWinsAndOtherTrunksAreNeverReached) {
  cVostEffect* a = effect(writeSwapScreen());
  // The path writeScreen gave for the first effect, so both effects name one resource.
  cVostEffect* b = effect("./data/VELOSTRA/TEST/swap");
  a->initialize(0L);
  b->initialize(0L);
  const cVostBlock first(*a->getMomParam(6));
  EXPECT_EQ(first.u32(0), 1u) << "the first filed";
  // The keys are equal across the two effects, so a lookup by key without the trunk would mix them
  // up.
  EXPECT_NE(a->getMom(6), b->getMom(6)) << "each trunk its own";
  EXPECT_EQ(a->pData, b->pData) << "one shared resource";
  cGlobalSpace* space = cGlobalSpace::s_pGlobalSpace;
  const int32_t filed = space->slFiledCount;
  // The count is a separate field beside the map, and the two must agree.
  EXPECT_EQ(filed, static_cast<int32_t>(space->globalMap.size()));
  // Saved before the removal, since getMom(6) gives the other module from then on.
  _velkMomBase* firstModule = a->getMom(6);
  // Takes the module out of the map without deleting it; the trunk still has it.
  space->Remove(a->getStatus(), firstModule);
  EXPECT_EQ(cVostBlock(*a->getMomParam(6)).u32(0), 2u) << "then the other";
  EXPECT_EQ(space->slFiledCount, filed - 1);
  // Back under its key, for its destructor to take out.
  space->globalMap.emplace(a->getStatus(), _MomentumStruct{firstModule, 6});
  // Filing straight into the map goes around the counter. Without this step the destructor's
  // Remove would leave the count one too low.
  ++space->slFiledCount;
}

}  // namespace
}  // namespace vostlayer_test
