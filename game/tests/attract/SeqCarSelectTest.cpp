// Car select through the sequence manager on scripted frames: one table of input scripts to the
// car that goes into the garage (maker, car, colour, gearbox, slot, serial, team sticker word,
// bookkeeping, cues heard); the plates of card and cardless plays; the preload priorities; the
// lamps while the steps run and after; the guide put back on leaving.
#include "game/attract/SeqCarSelect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/attract/CarRevCue.h"
#include "game/attract/CarSelectPlate.h"
#include "game/carmodel/NumberPlate.h"
#include "game/carmodel/CarSelector.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/tests/attract/CarSelectFlowFixture.h"
#include "game/util/BookKeeping.h"

namespace attract_test {
namespace {

// Plays the whole car select from its creation to its end and then reads what it left in the
// garage, the bookkeeping, the sound log and the lamps. Input goes in by phase: a test first waits
// until the wanted phase is running, then sends one frame with keys, and the countdowns decide
// whatever is not pressed. The phases follow in the order maker, car, colour and gearbox, numbered
// 2 to 5 in the scripts. Garage, player and sound log are shared by all the scripts of one test,
// so they are reset between runs.
constexpr uint32_t kPrev = seqCarSelect::kKeyPrevious;
constexpr uint32_t kNext = seqCarSelect::kKeyNext;
constexpr uint32_t kStart = 0x1;
constexpr uint32_t kGas = 0x10;
constexpr uint32_t kHidden = carselect::kHiddenCar;

// Maker 0: car 0 hidden, cars 1 and 2; maker 1: one car of three colours; maker 2: every car
// hidden.
const std::vector<carmodel_test::FixtureCar> kCars = {{0x000, 2, kHidden}, {0x001, 2, 0}, {0x002, 2, 0},
                                                      {0x100, 3, 0},       {0x200, 1, kHidden}};
// Only maker 0 has cars to show.
const std::vector<carmodel_test::FixtureCar> kOneMaker = {{0x000, 1, 0}, {0x001, 2, 0}, {0x100, 2, kHidden}};
// Only maker 1 has a car to show: the cursor starts on the disabled maker 0.
const std::vector<carmodel_test::FixtureCar> kSecondMakerOnly = {{0x000, 1, kHidden}, {0x100, 2, 0}, {0x101, 2, 0}};

class SeqCarSelectFlow : public CarSelectFlowFixture {
protected:
  void SetUp() override {
    CarSelectFlowFixture::SetUp();
    useCars(kCars);
    book_.assign(2044, 0);  // the region's size (above the record)
    // The bookkeeping is given memory of the fixture, which lasts as long as the test; the
    // defaults can only be written once it has that memory.
    system_->Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    system_->Backup.getBookKeeping().setDefaultData();
    // A fixed seed makes draws from std::rand repeat from run to run.
    std::srand(7);
  }
  // Frames of 100 ms until the sequence has run the first tick of the phase (at most n).
  bool reach(seqCarSelect* s, int32_t phase, int n = 1000) {
    for (int i = 0; i < n && alive(); ++i) {
      // A nonzero step tells that the phase has had its first tick, so keys sent in the next frame
      // are read by this phase. If that already holds, no frame is run, which lets a script press
      // twice in the same phase.
      if (s->slPhase == phase && s->slStep != 0) return true;
      // Loading depends on worker threads, which need real time; moving the game clock alone would
      // not finish it.
      if (s->slPhase <= seqCarSelect::kPHASE_LOAD) letWorkersRun();
      frame(100, 0);
    }
    // alive() is asked before the phase is read, since s must not be used after the sequence has
    // ended.
    return alive() && s->slPhase == phase;
  }
  // The bookkeeping slot of a fixture car (the car table's cars in maker order).
  static int32_t slotOf(uint16_t car) { return (car >> 8) == 0 ? (car & 0xFF) : 3 + (car & 0xFF); }
  uint32_t chosenCount(int32_t slot) {
    uint32_t sum = 0, k0 = 0, k1 = 0, k2 = 0;
    EXPECT_TRUE(system_->Backup.getBookKeeping().getChooseCarType(slot, &sum, &k0, &k1, &k2));
    // Only the count for mode 2 is returned; the sum and the other two counts are read because the
    // call fills all four.
    return k2;
  }
  std::vector<uint8_t> book_;
};

// One frame of keys, sent once the phase is running.
struct Press {
  int32_t phase;
  uint32_t keys;
};

struct Script {
  const char* name;
  // Goes into the constructor and is expected back as the sequence's result.
  int32_t mode;
  std::vector<Press> presses;
  // Runs after the shared state is reset and before the sequence is made; null when the script
  // needs no preparation.
  std::function<void(SeqCarSelectFlow&)> setup;
  uint16_t car;
  uint16_t colour;
  uint32_t manual;
  int32_t slot;        // -1: refused
  int16_t current;     // the garage's current car after
  uint16_t serial;     // the counter after (and the car's serial)
  uint16_t sticker;    // the stored car's team-sticker word (when stored)
  uint32_t booked;     // the bookkeeping count of mode 2 for the car's slot
  int cursorMoves;     // "cursol_move" heard
};

TEST_F(SeqCarSelectFlow, EachScriptPutsItsCarIntoTheGarage) {
  // In the row with both keys, previous from maker 0 skips maker 2, whose cars are hidden, and
  // lands on maker 1, hence car 0x100. Had next been applied too, the cursor would be back on
  // maker 0 and the car would be 0x001. The manual row presses next four times but hears three
  // moves, because maker 1 has a single car and the car step has nowhere to go.
  const Script scripts[] = {
      {"no input: every countdown decides", 0, {}, nullptr, 0x001, 0, 0, 0, 0, 1, 0, 0, 0},
      {"previous and next in one tick: previous only", 0, {{2, kPrev | kNext}}, nullptr, 0x100, 0, 0, 0, 0, 1, 0, 0, 1},
      {"next maker, next car, next colour, manual", 1,
       {{2, kNext}, {2, kStart}, {3, kNext}, {3, kGas}, {4, kNext}, {4, kStart}, {5, kNext}, {5, kStart}},
       nullptr, 0x100, 1, 1, 0, 0, 1, 0, 0, 3},
      {"second car of maker 0 by next, decided by start", 0, {{2, kStart}, {3, kNext}, {3, kStart}}, nullptr, 0x002, 0, 0, 0, 0,
       1, 0, 0, 1},
      {"mode 2, no team: the sticker word stays, counted", 2, {}, [](SeqCarSelectFlow& f) { f.player().playerData.teamID = -1; },
       0x001, 0, 0, 0, 0, 1, 0, 1, 0},
      {"mode 2 with a team and a sticker", 2, {},
       [](SeqCarSelectFlow& f) {
         f.player().playerData.teamID = 5;
         // Team 5 with layout 3 gives the sticker word 15. The next row keeps the team but leaves
         // the layout at 0, and the word stays 0, so a team alone is not enough.
         f.player().playerData.teamSticker.layout = 3;
       },
       0x001, 0, 0, 0, 0, 1, 15, 1, 0},
      {"mode 2 with a team and no sticker", 2, {{2, kStart}, {3, kStart}},
       [](SeqCarSelectFlow& f) { f.player().playerData.teamID = 5; }, 0x001, 0, 0, 0, 0, 1, 0, 1, 0},
      {"a full garage refuses the car", 0, {},
       [](SeqCarSelectFlow& f) {
         // Three cars fill the garage, so the one chosen afterwards finds no slot.
         for (uint16_t id : {0x100, 0x002, 0x001}) {
           cCarSpec s;
           s.nCarID = id;
           ASSERT_GE(f.garage().add(&s, false), 0);
         }
         // Starts away from 0, so the expected current car 0 shows that the index is changed even
         // when the car is refused.
         f.garage().current = 2;
       },
       0x001, 0, 0, -1, 0, 1, 0, 0, 0},
      {"the serial counter wraps", 0, {}, [](SeqCarSelectFlow& f) { f.garage().carsBought = 65535; }, 0x001, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    // Clears what the previous script left behind, team and sticker included, before the script's
    // own setup changes it.
    garage().init();
    player().playerData.teamID = -1;
    player().playerData.teamSticker.layout = 0;
    sound_.calls.clear();
    parent_->results.clear();
    if (s.setup) s.setup(*this);
    // The bookkeeping is not reset between scripts, so the row's count is a difference. Car 0x001
    // uses slot 1 and car 0x100 slot 3, after the three cars of maker 0.
    const uint32_t bookedBefore = chosenCount(slotOf(s.car));
    auto* seq = start(new seqCarSelect(s.mode));
    for (const Press& p : s.presses) {
      ASSERT_TRUE(reach(seq, p.phase)) << "phase " << p.phase;
      frame(16, p.keys);
    }
    // Steps without a press are left to their countdowns here; the first script gets through all
    // of them this way.
    runOut(500);
    EXPECT_FALSE(alive());
    EXPECT_EQ(lastResult(), s.mode) << "the entry mode is the result";
    EXPECT_EQ(garage().carsBought, s.serial);
    EXPECT_EQ(garage().current, s.current);
    if (s.slot >= 0) {
      ASSERT_GT(garage().count, s.slot);
      const cCarSpec& stored = garage().cars[s.slot];
      EXPECT_EQ(stored.nCarID, s.car);
      EXPECT_EQ(stored.nColorIdx, s.colour);
      EXPECT_EQ(stored.getMissionType(), s.manual);
      // The car carries the counter's value after it was raised: 0 becomes 1, and 65535 becomes 0
      // in 16 bits.
      EXPECT_EQ(stored.uBgtSeqID, s.serial);
      EXPECT_EQ(stored.OptionFlags, s.sticker);
    } else {
      // The three cars put in by the setup are still the only ones.
      EXPECT_EQ(garage().count, 3);
    }
    EXPECT_EQ(chosenCount(slotOf(s.car)) - bookedBefore, s.booked);
    EXPECT_EQ(count("cursol_move"), s.cursorMoves);
    // The rev cue of the car (or the decision cue) last, on the second player.
    ASSERT_FALSE(sound_.calls.empty());
    const char* rev = car_rev::revCueOf(s.car);
    // A car without a rev cue of its own ends on the general decision cue.
    EXPECT_EQ(sound_.calls.back().cue, rev != nullptr ? rev : "kettei_norm");
    EXPECT_EQ(cUi::lightPatternMask[0], 0u);
    EXPECT_EQ(cUi::lightPatternMask[1], 0u);
  }
}

TEST_F(SeqCarSelectFlow, ASingleEnabledMakerNeitherMovesNorAnimates) {
  useCars(kOneMaker);
  auto* seq = start(new seqCarSelect(0));
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_MAKER));
  frame(16, kNext);
  frame(16, kPrev);
  EXPECT_EQ(seq->pMakerList->getCursor(), 0);
  EXPECT_EQ(count("cursol_move"), 0) << "nothing to move to";
  EXPECT_FALSE(vostlayer_test::VostScreenFixture::listInForce(*seq->pMaker2, 1)) << "no change animation";
  EXPECT_FALSE(vostlayer_test::VostScreenFixture::listInForce(*seq->pMaker3, 1));
  runOut(500);
  // Car 0x000 is not hidden in this table, so it is the first choice, unlike in the default one.
  EXPECT_EQ(garage().cars[0].nCarID, 0x000);
}

TEST_F(SeqCarSelectFlow, AMakerChangeAnimatesTheLogoAndTheStrip) {
  auto* seq = start(new seqCarSelect(0));
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_MAKER));
  frame(16, kNext);
  EXPECT_EQ(seq->pMakerList->getCursor(), 1);
  EXPECT_TRUE(vostlayer_test::VostScreenFixture::listInForce(*seq->pMaker2, 1));
  EXPECT_TRUE(vostlayer_test::VostScreenFixture::listInForce(*seq->pMaker3, 1));
  EXPECT_EQ(count("cursol_move"), 1);
  // The cursor already stands on maker 1, so start decides without another move.
  frame(16, kStart);
  EXPECT_TRUE(vostlayer_test::VostScreenFixture::listInForce(*seq->pMaker1, 4)) << "the decision closes the maker screens";
}

TEST_F(SeqCarSelectFlow, ATimeOutOnADisabledMakerBuildsAListWithNoCar) {
  useCars(kSecondMakerOnly);
  auto* seq = start(new seqCarSelect(0));
  // No key is pressed: the maker countdown runs out with the cursor still on maker 0, which has
  // nothing to show.
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_CAR));
  // The list still has one entry, so the car step has something under its cursor and the flow can
  // run to its end.
  EXPECT_EQ(seq->pCarList->getSize(), 1);
  EXPECT_EQ(seq->pCarList->getCursor(), 0);
  runOut(500);
  EXPECT_EQ(garage().count, 0) << "the hidden car is refused by the garage";
  EXPECT_EQ(garage().current, 0);
  EXPECT_EQ(lastResult(), 0);
}

TEST_F(SeqCarSelectFlow, ACardlessPlayStoresAHireCarPlate) {
  auto* seq = start(new seqCarSelect(0));
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_COLOR));
  // Copied at the colour step, when the car decision has already made the plate, to be compared
  // with the stored one later.
  const cNumberPlate atDecision = seq->spec.plate;
  const uint32_t area = carselect::plateArea(seq->slPrefecture, 0);
  cNumberPlate hire;
  // Only the kana of this plate is compared. The 55 and the 1 are fillers, since the real number
  // is drawn and can only be checked against its range.
  ASSERT_TRUE(hire.set(cNumberPlateData::_prefNameTable[area], 55, carselect::kHireKana, 1));
  EXPECT_EQ(atDecision.idKana, hire.idKana) << "the kana is the hire-car one";
  EXPECT_GE(atDecision.nLrgNumber, 1);
  EXPECT_LE(atDecision.nLrgNumber, 99999);
  runOut(500);
  EXPECT_EQ(garage().cars[0].plate.idKana, atDecision.idKana);
  EXPECT_EQ(garage().cars[0].plate.nLrgNumber, atDecision.nLrgNumber) << "the plate of the car decision is kept";
  EXPECT_EQ(session_->ucServerUpdateNeeded, 0) << "no card, no data update";
}

TEST_F(SeqCarSelectFlow, ACardPlayPreviewsWithTheCharacterAndStoresTheCardPlate) {
  withCard(0x12345);
  player().playerData.userID = 777;
  // A counter other than zero shows which value enters the plate: 40, from before the purchase,
  // while the stored car gets 41.
  garage().carsBought = 40;
  auto* seq = start(new seqCarSelect(0));
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_COLOR));
  const int32_t area = static_cast<int32_t>(carselect::plateArea(seq->slPrefecture, 0));
  cNumberPlate preview;
  preview.create(area, 777, 0x001, 0, 40);
  EXPECT_EQ(std::memcmp(&seq->spec.plate, &preview, sizeof preview), 0) << "the car decision's plate from the character id";
  // Moves from colour 0 to colour 1, so the second plate differs from the preview in its colour as
  // well as in its id.
  frame(16, kNext);
  frame(16, kStart);
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_MISSION));
  cNumberPlate stored;
  // Both plates use serial 40. Raising the counter before making the plate would put 41 in here
  // and break the comparison.
  stored.create(area, 0x12345, 0x001, 1, 40);
  EXPECT_EQ(std::memcmp(&seq->spec.plate, &stored, sizeof stored), 0) << "the colour decision's plate from the card id";
  runOut(500);
  EXPECT_EQ(std::memcmp(&garage().cars[0].plate, &stored, sizeof stored), 0);
  EXPECT_EQ(garage().cars[0].uBgtSeqID, 41) << "the serial raised after the plate was made";
  EXPECT_EQ(session_->ucServerUpdateNeeded, 1);
}

TEST_F(SeqCarSelectFlow, TheLampsBlinkFromTheMakerStepUntilTheCarIsDecided) {
  auto* seq = start(new seqCarSelect(0));
  EXPECT_STREQ(seq->strName, "CarSelect");
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_MAKER));
  EXPECT_EQ(cUi::lightPatternMask[0], seqCarSelect::kLampMask);
  ASSERT_NE(seq->pCarSelector, nullptr);
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_MISSION));
  EXPECT_EQ(cUi::lightPatternMask[0], seqCarSelect::kLampMask);
  runOut(500);
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
}

// The steps show the guide's pattern 2 of type 0; leaving puts the guide back on pattern 0.
TEST_F(SeqCarSelectFlow, LeavingPutsTheGuideBackOnItsFirstPattern) {
  cVostGuide* guide = manager_->getGuide();
  ASSERT_NE(guide, nullptr);
  // Starts the guide on another type, so that finding type 0 later proves the sequence changed it.
  guide->startGuide(1, 0x10003);
  auto* seq = start(new seqCarSelect(0));
  ASSERT_TRUE(reach(seq, seqCarSelect::kPHASE_MAKER));
  EXPECT_EQ(guide->getType(), 0);
  EXPECT_TRUE(vostlayer_test::VostScreenFixture::listInForce(*guide->getGuideEffect(), 2, 0, 1));
  runOut(500);
  ASSERT_FALSE(alive());
  EXPECT_EQ(guide->getType(), 0);
  ASSERT_NE(guide->getGuideEffect()->getTrunk(), nullptr);
  EXPECT_TRUE(vostlayer_test::VostScreenFixture::listInForce(*guide->getGuideEffect(), 0, 0, 1));
}

TEST(SeqCarSelectPriorities, MakersAtBothEndsComeFirst) {
  struct Row {
    int32_t makers;
    std::vector<uint32_t> priorities;
  };
  // 0xFFFFFFFF is -1 in 32 bits. The numbers fall by one per step from either end, so five makers
  // give 1, 0, -1, 0, 1. An even count has two middle makers, and two makers give 0 and 0.
  const Row rows[] = {
      {1, {0xFFFFFFFFu}},
      {2, {0, 0}},
      {5, {1, 0, 0xFFFFFFFFu, 0, 1}},
      {7, {2, 1, 0, 0xFFFFFFFFu, 0, 1, 2}},
  };
  for (const Row& r : rows) {
    for (int32_t j = 0; j < r.makers; ++j) {
      EXPECT_EQ(seqCarSelect::makerPreloadPriority(j, r.makers), r.priorities[static_cast<size_t>(j)]) << r.makers << "/" << j;
    }
  }
}

}  // namespace
}  // namespace attract_test
