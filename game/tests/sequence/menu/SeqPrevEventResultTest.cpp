// The previous event report driven frame by frame over the event manager's personal result:
// a cancelled event, a failed qualifier, rank panels by scope and range, the prize jingle
// against the select music, and the sticker choice.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "game/app/EventManager.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostSelectSticker.h"
#include "game/sequence/menu/SeqPrevEventResult.h"
#include "game/tests/sequence/menu/MenuFixture.h"

namespace menu_test {
namespace {

constexpr uint16_t kNation = 0x10;
constexpr uint16_t kRegion = 0x20;
constexpr uint16_t kLevel0 = 0x7000;  // bits 12, 13, 14
constexpr uint16_t kLevel1 = 0x3000;  // bits 12, 13
// All four top bits. The two level values use only some of them: 0x7000 leaves bit 15 clear, and
// 0x3000 leaves bits 14 and 15 clear.
constexpr uint16_t kCancelled = 0xF000;
// Combined in the tests with a scope bit and an area number shifted up by 6, which stays clear of
// bits 12 to 15 up to area 63.
constexpr uint16_t kQualifier = 0x0005;  // bits 0 and 2

class PrevEventResult : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    if (HasFatalFailure()) return;
    // The volume expectations below are built on this level: full volume is logged as 1000 + 200.
    app_.ucVolumeExtra[0] = 200;
    // The sequence reads the event through the global instance, so the fixture puts its own
    // manager there before any report starts.
    cEventManager::_pInstance = &events_;
    events_.personal.ulEventID = 12;
    std::strcpy(events_.personal.strTitle, "EVENT");
    std::strcpy(events_.personal.strTitleUTF8, "EVENT");
  }
  void TearDown() override {
    // The sequences must be gone before the instance is cleared, as they may still use it while
    // they are being removed.
    seqs_.reset();
    cEventManager::_pInstance = nullptr;
    MenuFixture::TearDown();
  }
  // Flags and rank belong to the player's record, the sticker codes to the event manager. Both are
  // filled in before the sequence is created, so it sees the full report from its first frame.
  void report(uint16_t flags, int32_t rank, std::array<uint8_t, 3> stickers = {4, 5, 6}) {
    player().lastEvent.usFlags = flags;
    player().lastEvent.usValue = static_cast<uint16_t>(rank);
    for (int32_t i = 0; i < 3; ++i) events_.personal.ucCarCode[i] = stickers[static_cast<size_t>(i)];
    run(new seqPrevEventResult());
  }
  seqPrevEventResult* seq() const { return as<seqPrevEventResult>(); }
  static int32_t layer2(const cVostEffect& e, int32_t key, int32_t entry) { return blockOf(e, key).item(56, entry, 52).s32(0); }
  const void* music() const { return app_.pMusicADX; }
  const void* jingle() const { return app_.pADXPair[0]; }
  // The game time at which the song was asked for (-1 never).
  int32_t songAt(const std::string& cue) const {
    // Returns the first request for a cue; a repeat later on does not change the answer.
    for (size_t i = 0; i < songTimes_.size(); ++i)
      if (songTimes_[i].first == cue) return songTimes_[i].second;
    return -1;
  }
  // Frames, noting when each new song appears.
  void watch(int32_t ms) {
    for (int32_t t = 0; t < ms; t += kFrameMs) {
      // Only calls added during this frame are looked at, so a song is noted once. It gets the
      // time at which its frame began, and one asked for in the first watched frame is noted at 0.
      const size_t before = sound_.calls.size();
      frame();
      for (size_t i = before; i < sound_.calls.size(); ++i)
        if (sound_.calls[i].song) songTimes_.push_back({sound_.calls[i].cue, elapsed_});
      // Only frames run by watch() move this clock. frame() and wait() do not, so a test that
      // times a song has to watch from the start.
      elapsed_ += kFrameMs;
    }
  }
  cEventManager events_;
  std::vector<std::pair<std::string, int32_t>> songTimes_;
  int32_t elapsed_ = 0;
};

TEST_F(PrevEventResult, ACancelledEventShowsOnlyTheNoticeThenTheStickerChoice) {
  report(kCancelled | kNation, 3);
  frame();
  EXPECT_EQ(seq()->slPhase, seqPrevEventResult::kPHASE_ABORTED);
  // 5.8 s is just inside the six-second notice; the wait below then has to find the sticker
  // choice.
  watch(5800);
  EXPECT_EQ(seq()->slPhase, seqPrevEventResult::kPHASE_ABORTED) << "six seconds of notice";
  EXPECT_TRUE(dialog()->isStart());
  ASSERT_TRUE(untilPhase(seqPrevEventResult::kPHASE_CHOOSE_STICKER, 400));
  EXPECT_FALSE(seen(seqPrevEventResult::kPHASE_RESULT));
  EXPECT_TRUE(sound_.pauses.empty()) << "no prize music";
}

TEST_F(PrevEventResult, ACancelledEventWithOneStickerStoresItAndEnds) {
  // kNoThirdSticker in the third place leaves no choice to make: the first code, 9, is stored and
  // the sticker screen is never loaded.
  report(kCancelled | kNation, 3, {9, 1, seqPrevEventResult::kNoThirdSticker});
  EXPECT_EQ(untilEnd(200), 0);
  EXPECT_EQ(player().eventProgress.ucResult, 9);
  EXPECT_FALSE(seen(seqPrevEventResult::kPHASE_LOAD_STICKER));
}

TEST_F(PrevEventResult, AFailedQualifierLosesWithoutRankPanelOrSticker) {
  // The flags come to 0x0005 + 0x0020 + 0x0300 = 0x0325, as 12 << 6 is 0x300.
  report(kQualifier | kRegion | (12 << 6), 40);
  // 1200 ms is short of the 1280 ms at which the song is due, and 200 ms more pass it. Together
  // with the 800 ms below, 2.2 s are watched, beyond the title.
  watch(1200);
  EXPECT_EQ(songAt("SONG:PRIZE_RANGE_OUT"), -1) << "not before 1280 ms";
  watch(200);
  EXPECT_NE(songAt("SONG:PRIZE_RANGE_OUT"), -1);
  EXPECT_EQ(songAt("SONG:PRIZE_RANGE_IN"), -1);
  watch(800);  // past the title's two seconds
  ASSERT_NE(seq()->pResultPanel, nullptr);
  EXPECT_NE(std::string(seq()->pResultPanel->szPath).find("Leve040_02_report_lose_trial_m_R8"), std::string::npos);
  // The region bit and area 12 are both set, yet the qualifier overrides them.
  EXPECT_EQ(seq()->slScope, seqPrevEventResult::kSCOPE_NATION) << "a qualifier reports nationwide";
  ASSERT_TRUE(untilPhase(seqPrevEventResult::kPHASE_SCORE, 400));
  EXPECT_EQ(seq()->pRankPanel, nullptr);
  EXPECT_EQ(untilEnd(400), 0);
  EXPECT_FALSE(seen(seqPrevEventResult::kPHASE_LOAD_STICKER));
  EXPECT_FALSE(seen(seqPrevEventResult::kPHASE_SINGLE_STICKER));
  EXPECT_TRUE(sound_.pauses.empty());
}

struct RankCase {
  const char* name;
  uint16_t flags;
  int32_t rank;
  long branch;      // -1: no rank panel
  // -1 leaves the layer unchecked, as in the prefectural case, where only the branch is compared.
  int32_t layer0;   // layer (0, entry) of the panel
  int32_t entry;
};

class PrevEventRanks : public PrevEventResult, public ::testing::WithParamInterface<RankCase> {};

TEST_P(PrevEventRanks, TheRankPanelFollowsScopeAndRange) {
  const RankCase& c = GetParam();
  report(c.flags, c.rank);
  frame();
  // Stops as soon as the rank panel appears or the result phase is left, so both outcomes are
  // caught in the frame in which they happen.
  for (int i = 0; i < 400 && seq()->slPhase == seqPrevEventResult::kPHASE_RESULT && seq()->pRankPanel == nullptr; ++i) frame();
  if (c.branch < 0) {
    EXPECT_EQ(seq()->pRankPanel, nullptr) << c.name;
    EXPECT_EQ(seq()->slPhase, seqPrevEventResult::kPHASE_SCORE) << "straight on " << c.name;
    return;
  }
  ASSERT_NE(seq()->pRankPanel, nullptr) << c.name;
  EXPECT_EQ(seq()->pRankPanel->slEffectTrunkNo, c.branch) << c.name;
  if (c.layer0 >= 0) {
    EXPECT_EQ(layer2(*seq()->pRankPanel, 0, c.entry), c.layer0) << c.name;
  }
}

// The pairs sit on the limits: 10000 is still shown nationwide and 10001 is not, 5001 is out for a
// region, and 1000 against 1001 splits a prefecture. With neither scope bit set the report is
// prefectural. The winner's flags are 0x7000 + 0x0020 + 0x0300 = 0x7320, and its rank of 0 still
// gets a panel, unlike rank 0 at the lower level.
INSTANTIATE_TEST_SUITE_P(Scopes, PrevEventRanks,
                         ::testing::Values(RankCase{"regional winner in area 12", kLevel0 | kRegion | (12 << 6), 0, 1, 5, 1},
                                           RankCase{"regional rank in area 3", kLevel1 | kRegion | (3 << 6), 120, 3, 2, 0},
                                           RankCase{"nationwide rank 10000", kLevel1 | kNation, 10000, 3, 1, 0},
                                           RankCase{"nationwide rank 10001", kLevel1 | kNation, 10001, -1, -1, 0},
                                           RankCase{"nationwide rank 0", kLevel1 | kNation, 0, -1, -1, 0},
                                           RankCase{"regional rank 5001", kLevel1 | kRegion, 5001, -1, -1, 0},
                                           RankCase{"prefectural rank 1000", kLevel1 | (7 << 6), 1000, 5, -1, 0},
                                           RankCase{"prefectural rank 1001", kLevel1 | (7 << 6), 1001, -1, -1, 0},
                                           RankCase{"no prize", kNation, 5, -1, -1, 0}));

TEST_F(PrevEventResult, ThePrizeJingleFadesOutAsTheSelectMusicFadesBackIn) {
  report(kLevel1 | kNation, 50);
  frame();
  ASSERT_FALSE(sound_.pauses.empty());
  EXPECT_EQ(sound_.pauses.front(), (std::pair<const void*, bool>{music(), true}));
  // Volumes are logged as 1000 plus the level, so 1000 means silent and 1200 full.
  EXPECT_EQ(sound_.volumes[music()].front(), 1000) << "the music held at volume 0";
  watch(200);
  EXPECT_NE(songAt("SONG:PRIZE_RANGE_IN"), -1) << "after 80 ms";
  ASSERT_TRUE(untilPhase(seqPrevEventResult::kPHASE_GRAPH, 600));
  frame();
  EXPECT_EQ(sound_.pauses.back(), (std::pair<const void*, bool>{music(), false}));
  // Emptied so that the checks below see only changes made during the graph.
  sound_.volumes.clear();
  // The graph shows for 6 s from its first tick; this is 50 ms in.
  wait(3900);  // 3.95 s: the fades start at 4 s
  EXPECT_TRUE(sound_.volumes[music()].empty());
  EXPECT_TRUE(sound_.volumes[jingle()].empty());
  wait(1000);  // 4.95 s: 0.95 s into the jingle's two-second fade-out, the music not yet rising
  ASSERT_FALSE(sound_.volumes[jingle()].empty());
  // 950 ms of a 2000 ms fade take 950 * 200 / 2000 = 95 off, so the expected entry is 1105.
  EXPECT_EQ(sound_.volumes[jingle()].back(), 1000 + 200 - 950 * 200 / 2000);
  EXPECT_TRUE(sound_.volumes[music()].empty());
  wait(500);  // 5.45 s: 0.45 s into the music's last-second fade-in
  ASSERT_FALSE(sound_.volumes[music()].empty());
  // The music starts rising at 5 s, so 450 ms give 450 * 200 / 1000 = 90 and the entry is 1090.
  EXPECT_EQ(sound_.volumes[music()].back(), 1000 + 450 * 200 / 1000);
  ASSERT_TRUE(untilPhase(seqPrevEventResult::kPHASE_LOAD_STICKER, 100));
  // The last step may fall slightly short of 1200, so up to ten levels below full volume are
  // accepted.
  EXPECT_GE(sound_.volumes[music()].back(), 1000 + 190) << "back at full volume";
  EXPECT_EQ(sound_.stops.size(), 1u);
  EXPECT_EQ(sound_.stops.front(), jingle());
}

TEST_F(PrevEventResult, TheStickerChoiceWrapsAndTheDeadlineTakesTheCursor) {
  report(kCancelled | kNation, 0, {4, 5, 6});
  ASSERT_TRUE(untilPhase(seqPrevEventResult::kPHASE_CHOOSE_STICKER, 400));
  wait(1100);
  frame(cUi::kBTN_STEP_LEFT);
  EXPECT_EQ(seq()->pSelector->getCursor(), 2) << "left on slot 0 wraps to slot 2";
  // The selector holds the cursor and the sticker screen shows it, so both must have wrapped.
  EXPECT_EQ(seq()->pSelectSticker->slCursor, 2);
  frame(cUi::kBTN_STEP_RIGHT);
  frame(cUi::kBTN_STEP_RIGHT);
  // Two steps right from slot 2 pass slot 0 and end on slot 1, which holds sticker 5. The deadline
  // stores that one, so a default of slot 0 would be noticed.
  EXPECT_EQ(seq()->pSelector->getCursor(), 1);
  wait(15200);
  EXPECT_EQ(seq()->slPhase, seqPrevEventResult::kPHASE_DECIDED);
  EXPECT_EQ(player().eventProgress.ucResult, 5) << "the cursor's sticker at the deadline";
  // Six countdown sounds are expected over the whole choice, so a sound repeated in every frame
  // would fail here.
  EXPECT_EQ(sound_.count("time_aleat_light"), 6);
  EXPECT_EQ(untilEnd(200), 0);
}

}  // namespace
}  // namespace menu_test
