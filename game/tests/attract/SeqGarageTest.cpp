// The garage through the sequence manager on scripted frames: its phase machine as a table of
// scripts (empty garage, purchase, scrap with free play and with a payment that times out, shop
// question); the countdown's six warning beeps; the details panel over fixture records
// (stickers, more than eight parts, the untuned car, a car the database does not know); and the
// floor cars' load order, kept models and front car.
#include "game/tests/FlowLogCapture.h"
#include "game/attract/SeqGarage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/Garage.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/tests/attract/CarSelectFlowFixture.h"
#include "platform/tests/TempDir.h"

namespace attract_test {
namespace {

constexpr uint32_t kStart = seqGarage::kKeyStart;
constexpr uint32_t kView = seqGarage::kKeyView;
constexpr uint32_t kYes = seqGarage::kKeyYes;
constexpr uint32_t kNext = 0x4000;
constexpr uint32_t kPrev = 0x2000;

const std::vector<carmodel_test::FixtureCar> kCars = {{0x000, 2, 0}, {0x001, 2, 0}, {0x100, 3, 0}, {0x101, 1, 0}};

class SeqGarageFlow : public CarSelectFlowFixture {
protected:
  void SetUp() override {
    CarSelectFlowFixture::SetUp();
    useCars(kCars);
    withCard(99);
    player().playerData.shopExecDisparity = 0;  // the shop closed unless a case opens it
  }
  void own(std::initializer_list<uint16_t> ids) {
    garage().init();
    for (uint16_t id : ids) {
      cCarSpec s;
      s.nCarID = id;
      ASSERT_GE(garage().add(&s, false), 0);
    }
  }
  // Frames of 50 ms until the garage is in the phase (at most n); whether it got there.
  bool reach(seqGarage* g, int32_t phase, int n = 600) {
    for (int i = 0; i < n && alive(); ++i) {
      if (g->slPhase == phase) return true;
      if (g->slPhase <= seqGarage::kLOAD) letWorkersRun();
      frame(50, 0);
    }
    return alive() && g->slPhase == phase;
  }
  // The phases the garage goes through until it ends.
  std::vector<int32_t> runRecording(seqGarage* g, int n = 4000) {
    std::vector<int32_t> seen;
    for (int i = 0; i < n && alive(); ++i) {
      if (seen.empty() || seen.back() != g->slPhase) seen.push_back(g->slPhase);
      frame(100, 0);
    }
    frame(0, 0);
    frame(0, 0);
    return seen;
  }
  static bool visited(const std::vector<int32_t>& phases, int32_t p) {
    return std::find(phases.begin(), phases.end(), p) != phases.end();
  }
};

TEST_F(SeqGarageFlow, AnEmptyGarageBuysWithoutACoinWait) {
  own({});
  auto* g = start(new seqGarage(nullptr));
  EXPECT_STREQ(g->strName, "Garage");
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  EXPECT_EQ(g->pList->getSize(), 1) << "only the purchase entry";
  EXPECT_EQ(g->pList->getCurrentData(), nullptr);
  frame(16, kStart);
  const std::vector<int32_t> phases = runRecording(g);
  EXPECT_FALSE(visited(phases, seqGarage::kCOIN));
  EXPECT_EQ(lastResult(), 1);
  EXPECT_EQ(credit_.paid, 0);
  EXPECT_EQ(count("kettei_norm"), 1);
}

TEST_F(SeqGarageFlow, AFullGarageScrapsOnFreePlayAndRemovesTheCarOnlyAtTheEnd) {
  own({0x000, 0x001, 0x100});
  garage().current = 1;
  credit_.freePlay = true;
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  EXPECT_EQ(g->pList->getSize(), 3) << "no purchase entry with three cars";
  EXPECT_EQ(g->cursor(), 1);
  EXPECT_EQ(cUi::lightPatternMask[0], 0xC3u) << "the scrap button lit on the first visit";
  frame(16, kView);
  ASSERT_TRUE(reach(g, seqGarage::kQUERY));
  EXPECT_EQ(g->pQuery->getCursor(), 1) << "the question starts on no";
  EXPECT_FALSE(g->bFirstVisit);
  frame(16, kYes);
  EXPECT_EQ(g->pQuery->getCursor(), 0);
  frame(16, kStart);
  ASSERT_TRUE(reach(g, seqGarage::kDISPOSE));
  EXPECT_EQ(count("garage_scrap_decide"), 1);
  frame(16, kStart);
  ASSERT_TRUE(reach(g, seqGarage::kLEAVE_WAIT));
  EXPECT_EQ(g->slScrapCar, 1);
  EXPECT_EQ(garage().count, 3) << "kept until the garage ends";
  runRecording(g);
  EXPECT_EQ(lastResult(), 1);
  EXPECT_EQ(garage().count, 2);
  EXPECT_EQ(garage().cars[1].nCarID, cCarSpec::kEmptyCarID) << "the car under the cursor went";
}

TEST_F(SeqGarageFlow, AScrapWhosePaymentTimesOutKeepsTheCarAndRestoresTheFullLimit) {
  own({0x000, 0x001, 0x100});
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  frame(16, kView);
  ASSERT_TRUE(reach(g, seqGarage::kQUERY));
  frame(16, kYes);
  frame(16, kStart);
  ASSERT_TRUE(reach(g, seqGarage::kDISPOSE));
  frame(16, kStart);
  ASSERT_TRUE(reach(g, seqGarage::kSCRAP_COIN));
  EXPECT_EQ(credit_.nCreditMode, seqGarage::kBuyCarMode);
  EXPECT_EQ(g->slScrapCar, 0);
  ASSERT_TRUE(reach(g, seqGarage::kSCRAP_NOTICE, 400)) << "the payment times out into the notice";
  EXPECT_EQ(g->slScrapCar, -1) << "cleared before the garage changes";
  EXPECT_EQ(credit_.nCreditMode, kCREDIT_MODE_NONE);
  ASSERT_TRUE(reach(g, seqGarage::kSELECT, 400)) << "car select anew";
  EXPECT_EQ(g->slSelectLimit, seqGarage::kSelectMs);
  // The whole limit from car select's start, less the 500 ms pause of the screen entry.
  EXPECT_GT(g->slDeadline - cTimer::getGameTime(), seqGarage::kSelectMs - 1000);
  EXPECT_LE(g->slDeadline - cTimer::getGameTime(), seqGarage::kSelectMs);
  EXPECT_EQ(g->pList->getSize(), 3);
  runRecording(g);
  EXPECT_EQ(garage().count, 3);
  EXPECT_EQ(lastResult(), 0) << "the time-out chose the car under the cursor; the shop is closed";
}

TEST_F(SeqGarageFlow, APurchaseWhoseCoinWaitTimesOutReturnsWithFiveSecondsAndNoPurchaseEntry) {
  own({0x100});
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  ASSERT_EQ(g->pList->getSize(), 2);
  EXPECT_EQ(cUi::lightPatternMask[0], 0x83u);
  frame(16, kNext);
  EXPECT_EQ(g->cursor(), 1);
  EXPECT_EQ(count("cursol_move"), 1);
  frame(16, kNext);
  EXPECT_EQ(g->cursor(), 1) << "two cars or fewer: the cursor stops at the ends";
  frame(16, kPrev | kNext);
  EXPECT_EQ(g->cursor(), 1) << "both apply: back, then forward again";
  EXPECT_EQ(count("cursol_move"), 1) << "the cursor ends where it began";
  frame(16, kStart);
  ASSERT_TRUE(reach(g, seqGarage::kCOIN));
  EXPECT_EQ(g->slSelectLimit, 5000);
  EXPECT_FALSE(g->bFirstVisit);
  credit_.coins = 1;  // a coin re-arms the wait at 9900 ms
  frame(50, 0);
  EXPECT_NEAR(g->slDeadline - cTimer::getGameTime(), 9900, 60);
  ASSERT_TRUE(reach(g, seqGarage::kSELECT, 400));
  // Five seconds from the time-out, less the 500 ms pause that closes the coin dialog.
  EXPECT_GT(g->slDeadline - cTimer::getGameTime(), 4000);
  EXPECT_LE(g->slDeadline - cTimer::getGameTime(), 5000);
  EXPECT_EQ(g->pList->getSize(), 1) << "the purchase entry withdrawn";
  EXPECT_EQ(credit_.paid, 0);
  EXPECT_GE(count("cancel"), 1);
}

TEST_F(SeqGarageFlow, APaidPurchaseEndsWithOne) {
  own({0x100});
  credit_.coins = 5;
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  frame(16, kNext);
  frame(16, kStart);
  runRecording(g);
  EXPECT_EQ(lastResult(), 1);
  EXPECT_EQ(credit_.paid, 1);
  EXPECT_EQ(credit_.coins, 3);
  EXPECT_EQ(credit_.nCreditMode, kCREDIT_MODE_NONE);
}

TEST_F(SeqGarageFlow, TheShopQuestionOffersTheNextShopForAFullyTunedCar) {
  struct Row {
    uint16_t tune;
    uint8_t index;
    bool answerYes;
    uint8_t storedIndex;
    int32_t result;
  };
  const Row rows[] = {
      {0x7FFF, 0, true, 1, 2},   // fully tuned, even: the next shop
      {0x7FFF, 2, false, 3, 0},  // fully tuned, even: stored though declined
      {0x7FFF, 1, true, 1, 2},   // odd: unchanged
      {0x3FFF, 0, true, 0, 2},   // one step short: unchanged
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "tune " << r.tune << " index " << int{r.index});
    own({0x000, 0x100});
    garage().cars[1].Tune = r.tune;
    garage().current = 1;
    player().playerData.shopExecDisparity = 1;
    player().playerData.prevShopExecMode = r.index;
    auto* g = start(new seqGarage(nullptr));
    ASSERT_TRUE(reach(g, seqGarage::kSELECT));
    frame(16, kStart);
    ASSERT_TRUE(reach(g, seqGarage::kSHOP));
    frame(16, 0);
    EXPECT_EQ(player().playerData.prevShopExecMode, r.storedIndex);
    EXPECT_STREQ(manager_->getMessageDialog()->getLine(0), g->szLine2) << "no is the answer at first";
    frame(600, 0);
    if (r.answerYes) {
      frame(16, kYes);
      EXPECT_STREQ(manager_->getMessageDialog()->getLine(0), g->szLine1);
    }
    frame(16, kStart);
    runRecording(g);
    EXPECT_EQ(lastResult(), r.result);
    EXPECT_EQ(garage().current, 1);
  }
}

TEST_F(SeqGarageFlow, TheCountdownWarnsSixTimesAndDecidesTheCarUnderTheCursor) {
  own({0x000, 0x100});
  garage().current = 1;
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  runRecording(g);
  EXPECT_EQ(count("time_aleat_light"), 6);
  EXPECT_EQ(lastResult(), 0);
  EXPECT_EQ(garage().current, 1);
  ASSERT_GE(sound_.calls.size(), 2u);
  EXPECT_TRUE(sound_.calls[sound_.calls.size() - 2].song) << "the chosen car's rev cue before the decision cue";
}

// The flow log's "input Garage" is the frame the car select starts taking buttons, which a
// driver of the whole game waits for before it moves the cursor: a key of an earlier frame (the
// load, the screen's entry) is lost, the one of the line's own frame moves the cursor. The line
// comes once, however often the car select is entered again (here after the scrap question's
// no).
TEST_F(SeqGarageFlow, TheCarSelectLogsTheFrameItStartsTakingButtonsOnce) {
  const vantortest::FlowLogCapture flow("garage-flow-");
  ASSERT_TRUE(flow.made());
  const auto lines = [&] { return flow.lines(); };
  const auto takesButtons = [&] { return flow.has("input Garage"); };
  own({0x000, 0x001, 0x100});
  garage().current = 1;
  auto* g = start(new seqGarage(nullptr));
  int lost = 0;
  for (; lost < 600 && alive() && !takesButtons(); ++lost) {
    EXPECT_EQ(g->pList != nullptr ? g->cursor() : 1, 1) << "a key before the line was taken, frame " << lost;
    if (g->slPhase <= seqGarage::kLOAD) letWorkersRun();
    frame(50, kPrev);
  }
  ASSERT_TRUE(takesButtons()) << "no input line in 600 frames";
  EXPECT_GT(lost, 10) << "the load and the entry's half second";
  EXPECT_EQ(g->slPhase, seqGarage::kSELECT);
  EXPECT_EQ(g->cursor(), 0) << "the line's own frame took its key";
  frame(16, kView);
  ASSERT_TRUE(reach(g, seqGarage::kQUERY));
  frame(16, kStart);
  ASSERT_TRUE(reach(g, seqGarage::kSELECT)) << "no: the car select again";
  frame(16, kStart);
  runRecording(g);
  EXPECT_EQ(lastResult(), 0);
  EXPECT_EQ(garage().current, 0) << "the car under the cursor is the current car";
  EXPECT_EQ(lines(), (std::vector<std::string>{"regist Garage", "input Garage", "end Garage 0"}));
}

// The flow log's "shop-question Garage" is the frame the open tune shop's question starts taking
// its answer (after its half second's pause), which a driver of the whole game waits for before
// it looks at or answers the question: a key of an earlier frame is no answer, the one of the
// line's own frame is. A closed shop asks nothing and logs no such line.
TEST_F(SeqGarageFlow, TheShopQuestionLogsTheFrameItStartsTakingTheAnswer) {
  struct Row {
    uint8_t disparity;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {2, {"regist Garage", "input Garage", "shop-question Garage", "end Garage 2"}},
      {0, {"regist Garage", "input Garage", "end Garage 0"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "disparity " << int{r.disparity});
    const vantortest::FlowLogCapture flow("garage-shop-flow-");
    ASSERT_TRUE(flow.made());
    own({0x000, 0x100});
    garage().current = 1;
    player().playerData.shopExecDisparity = r.disparity;
    auto* g = start(new seqGarage(nullptr));
    ASSERT_TRUE(reach(g, seqGarage::kSELECT));
    frame(16, kStart);
    if (r.disparity != 0) {
      ASSERT_TRUE(reach(g, seqGarage::kSHOP));
      int early = 0;
      for (; early < 200 && alive() && !flow.has("shop-question Garage"); ++early) {
        if (g->pQuery != nullptr && g->pQuery->getCursor() == 0) {
          ADD_FAILURE() << "a key before the line was an answer, frame " << early;
          break;
        }
        frame(50, kYes);
      }
      ASSERT_TRUE(flow.has("shop-question Garage")) << "no question line in 200 frames";
      EXPECT_GE(early, 9) << "the question's half second's pause";
      ASSERT_NE(g->pQuery, nullptr);
      EXPECT_EQ(g->pQuery->getCursor(), 0) << "the line's own frame took its key";
      frame(16, kStart);
    }
    runRecording(g);
    EXPECT_EQ(flow.lines(), r.lines);
  }
}

// ---- The panel ----

class GaragePanel : public SeqGarageFlow {
protected:
  void SetUp() override {
    SeqGarageFlow::SetUp();
    // Car 0x100's part table: categories 5, 12, 3 (not listed), 6, 9 and four more of 7.
    cCarData* car = const_cast<cCarData*>(db_->getCarByID(0x100));
    const std::pair<uint16_t, uint32_t> parts[] = {{0x0510, 5}, {0x0C10, 12}, {0x0310, 3}, {0x0610, 6}, {0x0910, 9},
                                                   {0x0701, 7}, {0x0702, 7},  {0x0703, 7}, {0x0704, 7}, {0x0705, 7}};
    for (const auto& [id, category] : parts) {
      auto p = std::make_unique<cCarParts>();
      p->ulID = id;
      p->ulAttribute = category;
      std::snprintf(p->szName, sizeof p->szName, "part%04X", id);
      // The 0x0610's table of the cabinet's language names it: the list shows that name.
      if (id == 0x0610) std::snprintf(p->szLocalName, sizeof p->szLocalName, "%s", "スポーツマフラー");
      car->parts.push_back(std::move(p));
    }
  }
  std::string text(const seqGarage& g, int32_t key, int32_t line) {
    const auto* p = kept(*g.pPanel, key, line);
    return p != nullptr && p->text() != nullptr ? p->text() : "<none>";
  }
  int32_t value(const seqGarage& g, int32_t key, int32_t index) {
    const auto* p = kept(*g.pPanel, key, index);
    return p != nullptr ? p->slValue : -1;
  }
};

TEST_F(GaragePanel, ShowsStepsWinsPartsAndStickersOfTheCar) {
  own({0x100});
  cCarSpec& s = garage().cars[0];
  s.Tune = 0;
  s.uBtlWin = 12;
  s.EvStickerID[0] = 255;
  s.EvStickerID[1] = 7;
  s.EvStickerID[2] = 255;
  s.EvStickerID[3] = 3;
  const uint16_t fitted[] = {0x0701, 0x0310, 0x0C10, 0x0702, 0x0510, 0x0703, 0x0610, 0x0704, 0x0910, 0x0705, 0x7777};
  int32_t k = 0;
  for (uint16_t id : fitted) s.partsInfo[k++] = id;
  s.partsInfo[k] = cCarSpec::kPartsEnd;
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  frame(16, 0);
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(text(*g, 1, row), "NORMAL ") << row;
  EXPECT_EQ(text(*g, 2, 0), "        12勝 ");
  EXPECT_EQ(text(*g, 2, 1), " ");
  // List order 5, 6, 7 (all five), 9: eight lines; 12 does not fit, 3 and the unknown id are not listed.
  const char* names[8] = {"part0510", "スポーツマフラー", "part0701", "part0702", "part0703", "part0704", "part0705", "part0910"};
  for (int32_t row = 0; row < 8; ++row) EXPECT_EQ(text(*g, 0, row), names[row]) << row;
  // Icons by the icon order 2, 17, 12, 10, 8, 7, 6, 4, 11, 9, 5: 7s take entries 0-4, 6 entry 5,
  // 9 entry 6, 5 entry 7 (12 did not fit).
  EXPECT_EQ(value(*g, 3, 0), 10) << "the first 7's icon";
  EXPECT_EQ(value(*g, 3, 5), 9) << "category 6's icon";
  EXPECT_EQ(value(*g, 3, 6), 12) << "category 9's icon";
  EXPECT_EQ(value(*g, 3, 7), 8) << "category 5's icon";
  // Stickers from the fourth byte to the first, 255 skipped.
  EXPECT_EQ(value(*g, 7, 0), 3);
  EXPECT_EQ(value(*g, 7, 1), 7);
  EXPECT_EQ(value(*g, 7, 2), 0);
  EXPECT_EQ(value(*g, 7, 3), 0);
}

TEST_F(GaragePanel, ACarOrColourTheDatabaseDoesNotKnowGivesABlankPanel) {
  own({0x100});
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  cCarSpec unknown;
  unknown.nCarID = 0x0777;
  unknown.Tune = 0x7FFF;
  g->setCarSpec(&unknown);
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(text(*g, 1, row), " ") << row;
  EXPECT_EQ(text(*g, 2, 0), " ");
  for (int32_t row = 0; row < 8; ++row) EXPECT_EQ(text(*g, 0, row), " ") << row;
  // A known car with a colour index past its table: the steps show, the chip is off.
  cCarSpec odd = garage().cars[0];
  odd.nColorIdx = 40;
  odd.Tune = 0x0009;  // engine 1, body 1
  odd.partsInfo[0] = 0x0C10;
  odd.partsInfo[1] = 0x1234;  // not in the car's table
  odd.partsInfo[2] = cCarSpec::kPartsEnd;
  g->setCarSpec(&odd);
  EXPECT_EQ(text(*g, 1, 0), "STEP-1 ");
  EXPECT_EQ(text(*g, 1, 3), "STEP-1 ");
  EXPECT_EQ(text(*g, 1, 1), "NORMAL ");
  EXPECT_EQ(text(*g, 0, 0), "part0C10");
  EXPECT_EQ(value(*g, 3, 0), 0) << "category 12 shows with icon 0";
  EXPECT_EQ(text(*g, 0, 1), " ") << "the unknown part is skipped";
}

TEST_F(GaragePanel, TheMenuMarksTheSlotsByCountAndPurchaseEntry) {
  own({0x100});
  auto* g = start(new seqGarage(nullptr));
  ASSERT_TRUE(reach(g, seqGarage::kSELECT));
  // One car with the purchase entry: key 0 entries {3, 4}.
  EXPECT_EQ(kept(*g->pMenu, 0, 0)->slValue, 3);
  EXPECT_EQ(kept(*g->pMenu, 0, 1)->slValue, 4);
  // After the purchase entry went, the second slot is empty.
  g->bFirstVisit = false;
  g->bRebuildList = true;
  g->makeVelostraGarageMenu();
  EXPECT_EQ(g->pList->getSize(), 1);
  EXPECT_EQ(kept(*g->pMenu, 0, 1)->slValue, 0);
  // The highlighted slot's name picture under the _sel key, none under the _unsel key.
  EXPECT_EQ(kept(*g->pMenu, 10, 0)->slValue, cVostManager::convCarId(0x100));
  EXPECT_EQ(kept(*g->pMenu, 2, 0)->slValue, 0);
  EXPECT_EQ(kept(*g->pMenu, 13, 0)->slValue, 1) << "automatic";
}

// ---- The floor cars ----

class FloorCars : public SeqGarageFlow {
protected:
  std::vector<const cCarSpec*> specs(int n) {
    std::vector<const cCarSpec*> out;
    for (int i = 0; i < n; ++i) out.push_back(&cars_[i]);
    return out;
  }
  void SetUp() override {
    SeqGarageFlow::SetUp();
    const uint16_t ids[] = {0x000, 0x001, 0x100};
    for (int i = 0; i < 3; ++i) cars_[i].nCarID = ids[i];
  }
  static std::vector<unsigned long> order(const seqGarage::c3DObj& o) { return {o.loadOrder.begin(), o.loadOrder.end()}; }
  cCarSpec cars_[3];
};

TEST_F(FloorCars, BuildInLoadOrderCurrentFirst) {
  struct Row {
    int cars;
    unsigned long current;
    std::vector<unsigned long> order;
  };
  const Row rows[] = {{3, 2, {2, 0, 1}}, {3, 0, {0, 1, 2}}, {3, 7, {2, 0, 1}}, {2, 1, {1, 0}}, {1, 0, {0}}, {0, 0, {}}};
  for (const Row& r : rows) {
    seqGarage::c3DObj floor;
    floor.initialize(specs(r.cars), nullptr, r.current);
    EXPECT_EQ(order(floor), r.order) << r.cars << "/" << r.current;
  }
}

TEST_F(FloorCars, ACarStillLoadingHoldsBackTheCarsAfterIt) {
  world_.buildCommands = 1;
  seqGarage::c3DObj floor;
  floor.initialize(specs(3), nullptr, 0);
  ASSERT_EQ(world_.live.size(), 3u);
  world_.live[0]->completed = true;
  world_.live[1]->completed = false;
  world_.live[2]->completed = false;
  floor.update();
  floor.update();
  EXPECT_EQ(world_.live[0]->updates, 2);
  EXPECT_EQ(world_.live[1]->updates, 2);
  EXPECT_EQ(world_.live[2]->updates, 0) << "not updated at all before car 1 is loaded";
  world_.live[1]->completed = true;
  floor.update();
  EXPECT_EQ(world_.live[2]->updates, 1);
}

TEST_F(FloorCars, UnchangedRecordsKeepTheirModelsANewStickerRebuildsAll) {
  seqGarage::c3DObj floor;
  floor.initialize(specs(3), nullptr, 0);
  EXPECT_EQ(world_.made, 3);
  // The same records in another order: nothing is made.
  std::vector<const cCarSpec*> reordered = {&cars_[2], &cars_[0], &cars_[1]};
  floor.reinitialize(reordered, nullptr, 0);
  EXPECT_EQ(world_.made, 3);
  EXPECT_EQ(floor.cars.front()->spec.nCarID, 0x100);
  // One changed record: only that car is made again.
  cars_[1].nColorIdx = 1;
  floor.reinitialize(specs(3), nullptr, 0);
  EXPECT_EQ(world_.made, 4);
  // An empty list leaves the cars.
  floor.reinitialize({}, nullptr, 0);
  EXPECT_EQ(floor.getCarNumber(), 3u);
  // A new sticker texture: every car again.
  auto* sticker = reinterpret_cast<_sSerial::_sTexture*>(&cars_[0]);
  floor.reinitialize(specs(3), sticker, 0);
  EXPECT_EQ(world_.made, 7);
  EXPECT_EQ(floor.pStickerTexture, sticker);
  auto it = seqGarage::c3DObj::findBySpec(floor.cars, &cars_[1]);
  ASSERT_NE(it, floor.cars.end());
  EXPECT_EQ((*it)->spec.nColorIdx, 1);
  cCarSpec other;
  EXPECT_EQ(seqGarage::c3DObj::findBySpec(floor.cars, &other), floor.cars.end());
}

TEST_F(FloorCars, TheFrontCarIsTheNearestLoadedOneTheEarlierOnTies) {
  seqGarage::c3DObj floor;
  floor.initialize(specs(3), nullptr, 0);
  for (auto* m : world_.live) m->completed = true;
  const float z[3] = {-5.0f, -5.0f, -9.0f};
  for (unsigned long i = 0; i < 3; ++i) {
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    m.m[2][3] = z[i];
    floor.setCarMatrix(i, m);
  }
  const _sSerial::_sVector3d eye{0.0f, 0.0f, 0.0f};
  const _sSerial::_sVector3d ahead{0.0f, 0.0f, -1.0f};
  EXPECT_EQ(floor.frontCar(eye, ahead), 0) << "cars 0 and 1 tie: the earlier";
  world_.live[0]->completed = false;
  EXPECT_EQ(floor.frontCar(eye, ahead), 1) << "only loaded cars count";
  for (auto* m : world_.live) m->completed = false;
  EXPECT_EQ(floor.frontCar(eye, ahead), 0) << "none loaded: car 0";
  // The height offset of a car the database has no parameters for is zero.
  EXPECT_FLOAT_EQ(floor.cars.front()->pState->matrix.m[1][3], 0.0f);
}

}  // namespace
}  // namespace attract_test
