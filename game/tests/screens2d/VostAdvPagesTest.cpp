// The attract loop's paged shows: the explanation pages (times, scripts, the event show's
// stickers) and the event top ten (its records, dimming, counters and class marks), on the data
// tree's A250 and A320 resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "game/app/Timer.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/TableValue.h"
#include "game/screens2d/VostAdvEventResult.h"
#include "game/screens2d/VostAdvExplanation.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTARanking.h"
#include "game/util/Ranker.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"
#include "game/renderer/ResourceStorage.h"
#include <ctime>
#include <string>
#include "game/tests/screens2d/VostLayerFixture.h"

namespace vostlayer_test {
namespace {

using X = cVostAdvExplanation;

// A block that isn't there gives -99, which none of the tests expects, so a wrong key or entry
// fails instead of passing for pattern 0.
int32_t layerPattern(const cVostEffect* e, int32_t key, int32_t entry) {
  const cVostBlock r = e->findEntry(key, vostmom::kLayerDraw2, 56, entry, 52);
  return r ? r.s32(0) : -99;
}

// The value -1 is the sign that a show has no such page. It comes back on both sides of the list,
// before page 0 and after the last page, and for each page of a type outside the five, which has
// no resource name either.
TEST(VostAdvExplanationTimes, EachTypesPagesAndTheirEnd) {
  struct Case {
    X::EXPLANATION_TYPE type;
    std::vector<long> times;
  };
  const Case cases[] = {
      {X::kTYPE_LICENSE, {5000, 500, 5200, 500, 4000, 5000}},
      {X::kTYPE_KOUDO, {7600, 300, 6300, 5000, 500}},
      {X::kTYPE_NET, {2300, 4500, 500, 4500, 500, 5500}},
      {X::kTYPE_BATTLE, {4200, 4200, 1000, 3000, 800, 5200, 4500}},
      {X::kTYPE_EVENT, {6000, 4000, 500, 4500, 500, 2800, 4000, 50, 5000}},
  };
  for (const Case& c : cases) {
    X show(c.type);
    for (size_t p = 0; p < c.times.size(); ++p) EXPECT_EQ(show.getAnimationTime(static_cast<long>(p)), c.times[p]);
    EXPECT_EQ(show.getAnimationTime(static_cast<long>(c.times.size())), -1) << "after the last page";
    EXPECT_EQ(show.getAnimationTime(-1), -1);
  }
  X other(static_cast<X::EXPLANATION_TYPE>(5));
  EXPECT_EQ(other.getAnimationTime(0), -1);
  EXPECT_EQ(X::getResourceFileName(static_cast<X::EXPLANATION_TYPE>(5)), nullptr);
  EXPECT_STREQ(X::getResourceFileName(X::kTYPE_NET), "./data/VELOSTRA/JP/A250_advertise_3_n_R8");
}

// The order is drawn in the constructor from the game clock's current millisecond, so the time has
// to be set before the objects are made. Two shows made in the same millisecond must agree with
// each other.
TEST(VostAdvExplanationStickers, TenDistinctStickersNeverEightOrTwentyAndTheSameMillisecondTheSameOrder) {
  std::set<std::vector<int32_t>> orders;
  for (int32_t ms : {0, 1, 977, 123456}) {
    cTimer::_nFrameTime = ms;
    X a(X::kTYPE_EVENT);
    X b(X::kTYPE_EVENT);
    std::set<int32_t> ids;
    std::vector<int32_t> order;
    for (int32_t i = 0; i < X::kShownStickers; ++i) {
      EXPECT_EQ(a.aslStickerOrder[i], b.aslStickerOrder[i]) << "same millisecond, same order";
      // The order holds indexes into stickerIDTbl, not sticker ids, so the id has to be looked up
      // before it is compared.
      const int32_t id = X::stickerIDTbl[a.aslStickerOrder[i]];
      EXPECT_NE(id, 8);
      EXPECT_NE(id, 20) << "entry 18 is never picked";
      ids.insert(id);
      order.push_back(id);
    }
    EXPECT_EQ(ids.size(), 10u);
    orders.insert(order);
  }
  // Asks only that the four times don't all give the same order, as two of them might agree by
  // chance.
  EXPECT_GT(orders.size(), 1u) << "other milliseconds, other orders";
  X license(X::kTYPE_LICENSE);
  for (int32_t i = 0; i < X::kStickers; ++i) EXPECT_EQ(license.aslStickerOrder[i], i) << "only the event reorders";
  // The game clock is global, so it goes back to 0 for the tests that follow.
  cTimer::_nFrameTime = 0;
}

class VostAdvExplanationShow : public VostLayerFixture {};

TEST_F(VostAdvExplanationShow, ThePagesScriptsRunOnTheLayers) {
  cVostData data;
  data.initialize(X::getResourceFileName(X::kTYPE_LICENSE));
  ASSERT_NE(data.getDataInst(), nullptr);
  X show(X::kTYPE_LICENSE);
  show.initialize(data.getDataInst());
  ASSERT_EQ(show.vEffects.size(), 4u);
  // initialize makes the layers but shows none of them; the swapAnime calls do that page by page.
  for (cRawVostEffect* e : show.vEffects) EXPECT_FALSE(e->bVisible || e->bUpdating) << "hidden and frozen";
  show.swapAnime(0);
  EXPECT_TRUE(show.vEffects[0]->bVisible && show.vEffects[1]->bVisible && show.vEffects[1]->bUpdating);
  EXPECT_FALSE(show.vEffects[2]->bVisible);
  // A call to swapAnime moves the show to that page: the layer that stays gets the list of the new
  // page, and the one that leaves gets list 9.
  show.swapAnime(1);
  EXPECT_EQ(show.vEffects[0]->ulSwapSecond, 1u);
  EXPECT_EQ(show.vEffects[1]->ulSwapSecond, 9u) << "the closing list";
  show.swapAnime(5);
  EXPECT_EQ(show.vEffects[3]->ulSwapSecond, 1u);
  show.swapAnime(6);
  // The licence show has six pages, 0 to 5. Call 6 has no time of its own and only plays the
  // closing lists, so a show takes one call more than it has pages.
  EXPECT_EQ(show.vEffects[0]->ulSwapSecond, 9u);
  EXPECT_EQ(show.vEffects[3]->ulSwapSecond, 9u);
  EXPECT_EQ(show.getAnimationTime(6), -1) << "the licence show ends after its closing call";
  frame();
  // The layers were made from data's instance, so they are let go while data is still there.
  show.destroy();
  EXPECT_TRUE(show.vEffects.empty());
}

TEST_F(VostAdvExplanationShow, TheEventShowHidesItsSecondLayerAndPutsTheStickers) {
  // Set before the show is made, since the sticker order checked below depends on it.
  cTimer::_nFrameTime = 4321;
  cVostData data;
  data.initialize(X::getResourceFileName(X::kTYPE_EVENT));
  X show(X::kTYPE_EVENT);
  show.initialize(data.getDataInst());
  ASSERT_EQ(show.vEffects.size(), 5u);
  show.swapAnime(0);
  // Jumps from call 0 to call 3 without those between. The checks rely only on what call 3 itself
  // does.
  show.swapAnime(3);
  EXPECT_FALSE(show.vEffects[1]->bVisible || show.vEffects[1]->bUpdating);
  EXPECT_EQ(show.vEffects[0]->ulSwapSecond, 1u);
  EXPECT_TRUE(show.vEffects[2]->bVisible);
  // The stickers are the first ten entries of the layer pattern at key 0, in the drawn order.
  // Looking the ids up through the show's own order keeps the check independent of the time
  // chosen.
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(layerPattern(show.vEffects[2], 0, i), X::stickerIDTbl[show.aslStickerOrder[i]]) << "entry " << i;
  }
  show.swapAnime(10);  // no such call: nothing
  // The event show has nine pages, so call 9 is its closing call.
  show.swapAnime(9);
  EXPECT_EQ(show.vEffects[4]->ulSwapSecond, 9u);
  show.destroy();
  cTimer::_nFrameTime = 0;
}

// ---- The event top ten ----

using R = cVostAdvEventResult;

class VostAdvEventResultScreen : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    data_.initialize(VOST_GAMEPATH("A320_event_result_n_R8A"));
    ASSERT_NE(data_.getDataInst(), nullptr);
    result_.initialize(data_.getDataInst());
  }
  void TearDown() override {
    // The panels were made from data_'s instance, so they are destroyed before it.
    result_.destroy();
    data_.destroy();
    VostLayerFixture::TearDown();
  }
  // Gives a ranker with a real driver name. That matters for the dimming: a blank record holds a
  // single space there, and a named one is shown at full brightness.
  static R::sRankerData ranker(int32_t rank, int32_t points, int32_t time, int32_t level) {
    R::sRankerData r;
    r.pDriverName = "DRIVER";
    r.pTeamName = "TEAM";
    r.pCarName = "CAR";
    r.slRank = rank;
    r.slPoint = points;
    r.slTime = time;
    r.slClass = level;
    r.slBlock = 4;
    return r;
  }
  // The value -1 means the panel has no such block, which keeps a missing module apart from a
  // dimmed one at 0.3. The panel pointer isn't checked, so the key is free but the panel must
  // exist.
  float brightness(R::E_RESULT panel, int32_t key) const {
    const cVostBlock b = result_.apPanel[panel]->findBlock(key, 2007);
    return b ? b.f32(0) : -1.0f;
  }
  int32_t counter(R::E_RESULT panel, int32_t key) const {
    const cVostBlock b = result_.apPanel[panel]->findBlock(key, vostmom::kCounterDraw2);
    return b ? b.s32(88) : -1;
  }
  // Gives 0 for hidden and 1 for shown, or -1 when the panel has no block under this key.
  int32_t visible(R::E_RESULT panel, int32_t key) const {
    const cVostBlock b = result_.apPanel[panel]->findBlock(key, vostmom::kDrawParam);
    return b ? b.s32(0) : -1;
  }
  cVostData data_;
  R result_;
};

// The panels read their rankers when they open, so all records are set first. The keys of a
// panel's slots lie 15 apart: slot 0 has key 2 and slot 1 key 17 for the same module.
TEST_F(VostAdvEventResultScreen, BlankRankersAreDimmedOnlyInThePanelsTwoToFour) {
  result_.setRankerData(0, ranker(1, 5000, 0, 3));
  result_.setRankerData(1, ranker(2, 4000, 0, 3));
  // Rankers 2 to 9 stay blank; indexes outside 0 to 9 are ignored.
  result_.setRankerData(-1, ranker(9, 1, 1, 1));
  result_.setRankerData(10, ranker(9, 1, 1, 1));
  EXPECT_STREQ(result_.aRanker[9].pDriverName, " ");
  for (R::E_RESULT p : {R::kRESULT_TITLE, R::kRESULT_1ST, R::kRESULT_2ND, R::kRESULT_4TH}) result_.open(p);
  EXPECT_TRUE(result_.apPanel[R::kRESULT_2ND]->bVisible);
  EXPECT_FLOAT_EQ(brightness(R::kRESULT_2ND, 2), 1.0f) << "ranker 1 named";
  EXPECT_FLOAT_EQ(brightness(R::kRESULT_2ND, 9), 1.0f);
  EXPECT_FLOAT_EQ(brightness(R::kRESULT_2ND, 2 + 15), 0.3f) << "ranker 2 blank";
  EXPECT_FLOAT_EQ(brightness(R::kRESULT_2ND, 9 + 15), 0.3f);
  // The fourth panel has three slots, and none of them has been given a ranker here.
  for (int32_t s = 0; s < 3; ++s) EXPECT_FLOAT_EQ(brightness(R::kRESULT_4TH, 2 + 15 * s), 0.3f);
  EXPECT_EQ(result_.apPanel[R::kRESULT_2ND]->ulSwapFirst, 0u) << "the open list after the category";
  // Panel 1 has no dimming modules: a blank first place would still show at full brightness.
  EXPECT_FALSE(static_cast<bool>(result_.apPanel[R::kRESULT_1ST]->findBlock(2, 2007)));
}

// Uses the two sides of both limits: 999 and 1000 points for the mark at key 14, class 15 and 16
// for the layer. The fourth panel begins with ranker index 3, so index 4 lands in its slot 1 and
// all its keys move up by 15.
TEST_F(VostAdvEventResultScreen, PointsBelowAThousandHideTheirMarkAndClassSixteenLightsTheLayer) {
  result_.setRankerData(0, ranker(1, 999, 0, 16));
  result_.setRankerData(3, ranker(4, 1000, 0, 15));
  result_.setRankerData(4, ranker(5, 999, 0, 16));
  // The battle category fills the counter from the points; the time is 0 here and isn't used.
  result_.setCategory(R::kCATEGORY_BATTLE);
  result_.open(R::kRESULT_1ST);
  result_.open(R::kRESULT_4TH);
  EXPECT_EQ(counter(R::kRESULT_1ST, 12), 999);
  EXPECT_EQ(visible(R::kRESULT_1ST, 14), 0);
  EXPECT_EQ(counter(R::kRESULT_4TH, 12), 1000);
  EXPECT_EQ(visible(R::kRESULT_4TH, 14), 1) << "1000 leaves the mark as it was";
  EXPECT_EQ(visible(R::kRESULT_4TH, 14 + 15), 0) << "slot 1 (ranker 4) at 999";
  // The first place panel has its class layer at key 10, while the other panel uses key 8. Both
  // lights go by the class, 1 from class 16 and 0 for class 15.
  EXPECT_EQ(layerPattern(result_.apPanel[R::kRESULT_1ST], 10, 0), 1);
  EXPECT_EQ(layerPattern(result_.apPanel[R::kRESULT_1ST], 10, 1), 1);
  EXPECT_EQ(layerPattern(result_.apPanel[R::kRESULT_4TH], 8, 0), 0) << "class 15";
  EXPECT_EQ(layerPattern(result_.apPanel[R::kRESULT_4TH], 8 + 15, 1), 1) << "class 16";
  // The class number itself is shown as it was given, with no shift.
  EXPECT_EQ(result_.apPanel[R::kRESULT_4TH]->getPatternListDraw2(7, 0), 15);
}

// In the time attack a time of 0 stands for no time at all: the counter goes into its special
// state and the mark beside it is hidden. Slot 1 has a real time and shows it as a number, so the
// state is kept per slot.
TEST_F(VostAdvEventResultScreen, ATimeOfZeroShowsTheSpecialStateAndAStoreEventItsBlock) {
  result_.setRankerData(1, ranker(2, 0, 0, 1));
  result_.setRankerData(2, ranker(3, 0, 105432, 1));
  result_.setCategory(R::kCATEGORY_TIME_ATTACK);
  result_.setLocalEvent(true);
  result_.open(R::kRESULT_2ND);
  EXPECT_TRUE(result_.apPanel[R::kRESULT_2ND]->getCounterDraw2_SpacialState(13));
  EXPECT_EQ(visible(R::kRESULT_2ND, 14), 0);
  EXPECT_FALSE(result_.apPanel[R::kRESULT_2ND]->getCounterDraw2_SpacialState(13 + 15));
  EXPECT_EQ(counter(R::kRESULT_2ND, 13 + 15), 105432);
  const cVostBlock block = result_.apPanel[R::kRESULT_2ND]->findEntry(10, vostmom::kUVSet, 28, 0, 24);
  ASSERT_TRUE(block);
  // ranker() gives each record block 4. A store event overrides it with 10.
  EXPECT_EQ(block.s32(0), 10) << "a store event's block";
  const cVostBlock rank = result_.apPanel[R::kRESULT_2ND]->findEntry(15, vostmom::kUVSet, 28, 0, 24);
  EXPECT_EQ(rank.s32(0), 3) << "slot 1's rank";
  EXPECT_EQ(result_.apPanel[R::kRESULT_2ND]->ulSwapFirst, 0u);
  result_.close(R::kRESULT_2ND);
  EXPECT_EQ(result_.apPanel[R::kRESULT_2ND]->ulSwapSecond, 9u);
  EXPECT_STREQ(rscMessagesUTF8::nscVostAdvEventResult::battle.chinese, "未定義 ");
}

// ---- The time-attack board ----

uint32_t g_now = 0;
// The clock source for this test; the time under test is handed to layerPatterns as an argument.
uint32_t fakeNow() { return g_now; }

// The flags choose the first two patterns (1 gives 3 and 1, 2 gives 4 and 2), the age the other
// two. A record is recent from its own second up to 172800 seconds later, two days with the end
// included; one second more, or a date one second ahead of now, gives the older pair 5 and 7.
TEST(VostTARankingRows, RecentRecordsWithinTwoDaysAndFutureDatesCountAsOld) {
  cWallClock::setSource(&fakeNow);
  // Noon local time: no one-day shift of the record date.
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 5;
  t.tm_mday = 10;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  const uint32_t noon = static_cast<uint32_t>(std::mktime(&t));
  // Checks the premise of the cases: were the date moved by a day, the ages below would be off by
  // 86400 seconds.
  ASSERT_EQ(cVostTARanking::shiftedDate(noon), noon);
  cRanker r{};
  r.ucFlags = 1;
  int32_t p[4];
  struct Case {
    uint32_t now;
    int32_t third;
    int32_t fourth;
  };
  for (const Case c : {Case{noon + 172800, 6, 8}, Case{noon + 172801, 5, 7}, Case{noon, 6, 8}, Case{noon - 1, 5, 7}}) {
    r.ulDate = noon;
    cVostTARankingBoard::layerPatterns(r, c.now, p);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 1);
    // The difference is unsigned, so the case one second before the record prints as 4294967295.
    EXPECT_EQ(p[2], c.third) << c.now - noon;
    EXPECT_EQ(p[3], c.fourth) << c.now - noon;
  }
  r.ucFlags = 2;
  cVostTARankingBoard::layerPatterns(r, noon, p);
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(p[1], 2);
  cWallClock::setSource(nullptr);
}

class VostTARankingBoard : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    data_.initialize(VOST_GAMEPATH("A300_ranking_n_R8"));
    ASSERT_NE(data_.getDataInst(), nullptr);
    board_.initialize(data_.getDataInst());
    board_.setRankScope(cVostTARanking::kSCOPE_NATIONWIDE);
    board_.setRankType(cVostTARanking::kTYPE_TOTAL);
    board_.stop();
    // The low part is the stage, 2, and bit 24 changes the weather. The tests below leave out the
    // bit to change the weather alone, or pass 5 to change the stage.
    board_.setCourseCondition(2u | (1u << 24));
    board_.start();
  }
  void TearDown() override {
    board_.destroy();
    data_.destroy();
    VostLayerFixture::TearDown();
  }
  // Ticks until the mode reads `mode` (the game clock 50 ms a frame).
  void runTo(long mode) {
    // Gives up after 40 ticks, two seconds of game time, and returns in whatever mode the board is
    // then. Callers find out through the checks that follow.
    for (int i = 0; i < 40 && board_.getMode() != mode; ++i) {
      cTimer::_nFrameTime += 50;
      board_.tick();
    }
  }
  cVostData data_;
  cVostTARanking board_;
};

// Mode 1 is the only one that accepts a sweep or a shrink. A sweep leads to mode 3 and a shrink to
// mode 6, where the board waits with canUpdate true until resume brings it back.
TEST_F(VostTARankingBoard, SweepsAndShrinksAreRefusedOutsideModeOne) {
  EXPECT_TRUE(board_.isActive());
  // The board has just started and hasn't reached mode 1, so both requests are turned down.
  EXPECT_EQ(board_.sweep(0), -1);
  EXPECT_FALSE(board_.shrink());
  runTo(1);
  ASSERT_EQ(board_.getMode(), 1);
  EXPECT_FALSE(board_.canUpdate());
  board_.resume();
  EXPECT_EQ(board_.getMode(), 1) << "resume does nothing outside modes 3 and 6";
  // An accepted sweep returns its own argument. After one tick the board has left mode 1, and the
  // same call is refused with -1.
  EXPECT_EQ(board_.sweep(1), 1);
  board_.tick();
  EXPECT_EQ(board_.sweep(1), -1);
  runTo(3);
  EXPECT_TRUE(board_.canUpdate());
  EXPECT_FALSE(board_.apBoard[0]->bVisible) << "the swept board is hidden";
  board_.resume();
  EXPECT_TRUE(board_.apBoard[0]->bVisible);
  runTo(1);
  EXPECT_TRUE(board_.shrink());
  runTo(6);
  EXPECT_TRUE(board_.canUpdate());
  board_.stop();
  EXPECT_FALSE(board_.isActive());
}

TEST_F(VostTARankingBoard, ARowWithoutARankerShowsDashesAndTheOlderPatterns) {
  frame();
  board_.setData();
  const cVostTARankingBoard* b = board_.apBoard[0];
  // Tries the first and the last of the ten rows. The patterns 5 and 7 are the pair that records
  // older than two days get, so an empty row never looks recent.
  for (int32_t row : {0, 9}) {
    const int32_t key = cVostTARanking::mainSoftIdTbl[row][2];
    EXPECT_EQ(layerPattern(b, key, 0), 0);
    EXPECT_EQ(layerPattern(b, key, 1), 0);
    EXPECT_EQ(layerPattern(b, key, 2), 5);
    EXPECT_EQ(layerPattern(b, key, 3), 7);
  }
  const unsigned short* name = b->getFitTextArray2(cVostTARanking::mainSoftIdTbl[0][0], 0);
  ASSERT_NE(name, nullptr);
  // The dashes are wrapped in markup, so the text starts with a dollar sign rather than a dash.
  EXPECT_EQ(name[0], '$');
}

TEST_F(VostTARankingBoard, AWeatherChangeSweepsOnlyTheWeatherGroupAndTheSameStageDoesNotCrossFade) {
  runTo(1);
  const int32_t front = board_.slFront;
  // The fixture started with stage 2 and bit 24 set. The new condition keeps the stage and drops
  // the bit, so only the third group, the weather, is marked as swept.
  EXPECT_EQ(board_.sweep(2, 2u), 2) << "same stage, fine weather";
  EXPECT_FALSE(board_.pTitle->abSwept[0]);
  EXPECT_FALSE(board_.pTitle->abSwept[1]);
  EXPECT_TRUE(board_.pTitle->abSwept[2]);
  EXPECT_EQ(board_.pTitle->ulSwapBranch, 2u);
  EXPECT_EQ(board_.pTitle->ulSwapFirst, 2u);
  EXPECT_EQ(board_.pTitle->ulSwapSecond, 2u);
  runTo(3);
  // The new condition is handed over in mode 3, while the board is swept out and waiting, and
  // resume then brings it in.
  board_.setCourseCondition(2u);
  EXPECT_EQ(board_.slFront, front) << "the same stage: no cross-fade";
  board_.resume();
  EXPECT_FALSE(board_.pTitle->abSwept[2]) << "the marks cleared by the sweep in";
  EXPECT_EQ(board_.pTitle->ulSwapSecond, 1u);
  runTo(1);
  board_.sweep(2, 5u);
  EXPECT_TRUE(board_.pTitle->abSwept[0]) << "another stage";
  runTo(3);
  board_.setCourseCondition(5u);
  // A cross-fade swaps the two backgrounds, so slFront changes and the one now in front carries
  // the new stage.
  EXPECT_NE(board_.slFront, front) << "another stage cross-fades";
  EXPECT_EQ(board_.apBG[board_.slFront]->slStage, 5);
}

// Copies a zero-terminated text so that it can be compared by content. A null pointer gives an
// empty string, which fails against any text but passes where an empty one is expected.
std::u16string units(const unsigned short* u) {
  std::u16string s;
  while (u != nullptr && *u != 0) s.push_back(static_cast<char16_t>(*u++));
  return s;
}

// Noon keeps the shown day clear of the early-morning shift to the day before. With tm_isdst at
// -1, mktime itself decides whether summer time applies.
uint32_t localNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<uint32_t>(std::mktime(&t));
}

TEST_F(VostTARankingBoard, RowsShowTheLapTimeHomeAreaAndRecordDate) {
  // Shift-JIS areas: area 12 (東京都), an area abroad (48, 台湾), one past the table (***); a
  // time past ten minutes and one of a few milliseconds. The data tree's text modules have no
  // font, so no name passes the glyph check: every name shows the dashes.
  cRanker home{};
  // The third argument is the home area and the last the lap time in milliseconds: 83456 is one
  // minute, 23 seconds and 456. The times of the other two test the ends of the form: 600000 is
  // held at 9'59"999, and 5 is filled with zeros to 0'00"005.
  home.set("\x93\x8c", 0, 12, 0, 0, localNoon(2026, 6, 10), 0, 0, 0, 83456);
  cRanker abroad{};
  abroad.set("KIM", 0, 48, 0, 0, localNoon(2025, 12, 31), 0, 0, 0, 600000);
  cRanker unknown{};
  unknown.set("ZED", 0, 60, 0, 0, localNoon(2026, 1, 2), 0, 0, 0, 5);
  // The board keeps the pointers, not copies, so the records must still exist when setData reads
  // them.
  board_.setTotalRanker(&home, 0);
  board_.setTotalRanker(&abroad, 1);
  board_.setTotalRanker(&unknown, 2);
  struct Case {
    long slot;
    std::u16string name, time, area, date;
  };
  const Case cases[] = {
      {0, u"$x[36]------$x", u"1'23\"456$c[00000000]$p[1]0$p$c", u"\u6771\u4eac\u90fd", u"2026$t[2].$t$t[4]06$t$t[6].$t$t[8]10$t"},
      {1, u"$x[36]------$x", u"9'59\"999$c[00000000]$p[1]0$p$c", u"\u53f0\u6e7e", u"2025$t[2].$t$t[4]12$t$t[6].$t$t[8]31$t"},
      {2, u"$x[36]------$x", u"0'00\"005$c[00000000]$p[1]0$p$c", u"***", u"2026$t[2].$t$t[4]01$t$t[6].$t$t[8]02$t"},
  };
  board_.setData();
  const cVostTARankingBoard* b = board_.apBoard[0];
  for (const Case& c : cases) {
    const int32_t* k = cVostTARanking::mainSoftIdTbl[c.slot];
    EXPECT_EQ(units(b->getFitTextArray2(k[0], 0)), c.name) << c.slot;
    EXPECT_EQ(units(b->getFitTextArray2(k[0], 1)), c.time) << c.slot;
    EXPECT_EQ(units(b->getFitTextArray2(k[1], 1)), c.area) << "board 0: the area after the car, row " << c.slot;
    EXPECT_EQ(units(b->getFitTextArray2(k[1], 2)), c.date) << c.slot;
  }
  // The car boards have no car line: area first, then the date.
  board_.setRankType(cVostTARanking::kTYPE_CAR1);
  board_.setCarRanker(&home, 0);
  board_.apBoard[1]->show(true);
  frame();
  board_.setData();
  // Without the car line the area moves from entry 1 to entry 0 and the date from 2 to 1. The lap
  // time stays at entry 1 of the first key.
  const int32_t* k = cVostTARanking::carSoftIdTbl[0];
  EXPECT_EQ(units(board_.apBoard[1]->getFitTextArray2(k[1], 0)), cases[0].area);
  EXPECT_EQ(units(board_.apBoard[1]->getFitTextArray2(k[1], 1)), cases[0].date);
  EXPECT_EQ(units(board_.apBoard[1]->getFitTextArray2(k[0], 1)), cases[0].time);
}

// A page of the best per car names each row's car after its area and date (the ten best name
// it first): the car the row stands for, whatever car its record names (the default records
// name cars the table may lack); a row without a ranker shows the car's dashes there too. A
// page without a record says so; one with a record says nothing more.
TEST_F(VostTARankingBoard, TheCarPagesNameEachRowsCar) {
  // A car table with one maker and two cars, whose ids 0 and 1 are the car numbers the records
  // below carry. It is published for as long as the object lives.
  class TwoCars : public cCarDB {
  public:
    TwoCars() {
      auto list = std::make_unique<cCarData[]>(2);
      const char* names[2] = {"Kite GT", "Lance R"};
      for (int i = 0; i < 2; ++i) {
        list[i].pDefaultSpec = std::make_unique<cCarSpec>();
        list[i].pDefaultSpec->nCarID = static_cast<uint16_t>(i);
        list[i].pszName = tablevalue::copyText(names[i]);
      }
      carLists.push_back(std::move(list));
      carCounts.push_back(2);
      nMakerCount = 1;
      // Comes last, when the lists and counts are complete, so nobody can look up a half-filled
      // table.
      publish();
    }
    // Takes the table out again before this local object goes, so no later lookup reaches it.
    ~TwoCars() override { unpublish(); }
    int32_t prepare() override { return 0; }
  } cars;
  cRanker kite{}, lance{};
  kite.set("A", 0, 12, 0, 0, localNoon(2026, 6, 10), 0, 0, 0, 83456);
  lance.set("B", 1, 12, 0, 0, localNoon(2026, 6, 10), 0, 0, 0, 93456);
  board_.setRankType(cVostTARanking::kTYPE_CAR1);
  board_.setCarRanker(&kite, 0);
  board_.setCarRanker(&lance, 1);
  board_.apBoard[1]->show(true);
  frame();
  board_.setData();
  const cVostTARankingBoard* b = board_.apBoard[1];
  // Car rankers 0 and 1 fill rows 0 and 1 (the order table's first entries).
  EXPECT_EQ(units(b->getFitTextArray2(cVostTARanking::carSoftIdTbl[0][1], 2)), u"Kite GT");
  EXPECT_EQ(units(b->getFitTextArray2(cVostTARanking::carSoftIdTbl[1][1], 2)), u"Lance R");
  const std::u16string dash = units(b->getFitTextArray2(cVostTARanking::carSoftIdTbl[2][1], 2));
  EXPECT_NE(dash.find(u"---"), std::u16string::npos) << "a row without a ranker: the car's dashes";
  EXPECT_EQ(units(b->getFitText2(cVostTARankingBoard::kNoDataKey)), u"");

  // Records naming a car the table lacks (key 5) and the other car: each row names its own car.
  cRanker unknownCar{}, otherCar{};
  unknownCar.set("C", 5, 12, 0, 0, localNoon(2026, 6, 10), 0, 0, 0, 83456);
  otherCar.set("D", 1, 12, 0, 0, localNoon(2026, 6, 10), 0, 0, 0, 93456);
  board_.setCarRanker(&unknownCar, 0, 0);
  // The third argument fixes the car a row stands for, here 0 for both rows. otherCar carries car
  // 1, yet row 1 shows car 0's name; unknownCar carries a number the table lacks and still gets a
  // name.
  board_.setCarRanker(&otherCar, 1, 0);
  board_.setData();
  EXPECT_EQ(units(b->getFitTextArray2(cVostTARanking::carSoftIdTbl[0][1], 2)), u"Kite GT");
  EXPECT_EQ(units(b->getFitTextArray2(cVostTARanking::carSoftIdTbl[1][1], 2)), u"Kite GT");
  // The ten best name the record's car.
  board_.setTotalRanker(&otherCar, 0);
  board_.setRankType(cVostTARanking::kTYPE_TOTAL);
  board_.setData();
  EXPECT_EQ(units(board_.apBoard[0]->getFitTextArray2(cVostTARanking::mainSoftIdTbl[0][1], 0)), u"Lance R");

  // The second car page holds no record.
  board_.setRankType(cVostTARanking::kTYPE_CAR2);
  board_.apBoard[2]->show(true);
  frame();
  board_.setData();
  EXPECT_EQ(units(board_.apBoard[2]->getFitText2(cVostTARankingBoard::kNoDataKey)), u"NO DATA");
}

TEST_F(VostTARankingBoard, TheTitleShowsTheUpdateDateOrTheBlankForm) {
  board_.setUpdateDate(static_cast<long>(localNoon(2026, 3, 4)));
  board_.setData();
  EXPECT_EQ(units(board_.pTitle->getFitText2(4)), u"2026$t[2].$t$t[4]03$t$t[6].$t$t[8]04$t  \u73fe\u5728 ");
  // The invalid date keeps the shape of a real one, four, two and two dashes with the same words
  // behind, so the title's layout doesn't depend on a date being known.
  board_.setInvalidUpdateDate();
  board_.setData();
  EXPECT_EQ(units(board_.pTitle->getFitText2(4)),
            u"$x[36]----$x.$x[36]--$x.$x[36]--$x  \u73fe\u5728 ");
}

// A store whose time zone is `zone` hours east of UTC.
class StoreZone : public iOnlineValues {
public:
  // Remembers the former values before it installs itself; the other way round it would remember
  // its own address. The destructor puts them back, so such objects must end in the reverse order
  // of their making.
  explicit StoreZone(int32_t zone) : zone_(zone), previous_(iOnlineValues::get()) { iOnlineValues::install(this); }
  ~StoreZone() override { iOnlineValues::install(previous_); }
  int32_t getRegionNumber() const override { return 0; }
  uint32_t getPlaceId() const override { return 0; }
  int32_t getTimeZone() const override { return zone_; }

private:
  int32_t zone_;
  iOnlineValues* previous_;
};

TEST_F(VostTARankingBoard, DatesBeforeTheStoresMorningShowThePreviousDay) {
  // Nine hours before noon is 03:00 on the 10th, early enough for the store's zone to decide which
  // day is shown.
  const uint32_t early = localNoon(2026, 6, 10) - 9 * 3600;  // 03:00 local
  cRanker r{};
  r.set("A", 0, 12, 0, 0, early, 0, 0, 0, 1000);
  board_.setTotalRanker(&r, 0);
  board_.setUpdateDate(static_cast<long>(early));
  const int32_t info = cVostTARanking::mainSoftIdTbl[0][1];
  struct Case {
    int32_t zone;
    std::u16string day;
  };
  // For zones 9 and 7 this hour still belongs to the 10th; for zone 5 it falls back to the 9th.
  // The record's date and the title's update date must move together.
  for (const Case& c : {Case{9, u"10"}, Case{7, u"10"}, Case{5, u"09"}}) {
    // Lives until the end of this round, so setData runs with this zone installed and the next
    // round starts from the former values.
    StoreZone store(c.zone);
    board_.setData();
    const std::u16string date = u"2026$t[2].$t$t[4]06$t$t[6].$t$t[8]" + c.day + u"$t";
    EXPECT_EQ(units(board_.apBoard[0]->getFitTextArray2(info, 2)), date) << c.zone;
    EXPECT_EQ(units(board_.pTitle->getFitText2(4)), date + u"  \u73fe\u5728 ") << c.zone;
  }
}

TEST_F(VostTARankingBoard, CarRankersGoToTheirSlotsByTheOrderTable) {
  cRanker r{};
  board_.setCarRanker(&r, 4);
  // The first ten places of apRanker belong to the ten best, and the car rankers follow. The order
  // table sends car ranker 4 to car slot 5, so it ends up at index 15.
  EXPECT_EQ(board_.apRanker[10 + 5], &r);
  board_.setCarRanker(&r, 31);
  // Without the range check, index 10 of the ten best would land on the first car slot, which must
  // still be empty here.
  board_.setTotalRanker(&r, 10);
  EXPECT_EQ(board_.apRanker[10], nullptr) << "outside the tables: ignored";
  cResourceList list;
  board_.addResourceList(list);
  EXPECT_EQ(list.getResourceNumber(), 8u);
  EXPECT_NE(std::string(list.getResourceName(0)).find("A300/K500_cleared_Harrow_n_R8.zfo"), std::string::npos);
}

}  // namespace
}  // namespace vostlayer_test
