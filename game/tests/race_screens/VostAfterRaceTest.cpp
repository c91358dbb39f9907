// The matching screens, the continue dialogs with the next-rival preview and the driving
// advice, the in-store waiting bonus and the event stamp cards, on the data tree's resources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "files/FileManager.h"
#include "game/app/RaceLogger.h"
#include "game/app/Timer.h"
#include "game/race_screens/VostBattleInfoVariant.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/race_screens/VostEventStamp.h"
#include "game/race_screens/VostVSAvatarPoint.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostMatchingSubPack.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostWaitCrsSelection.h"
#include "game/tests/race_screens/BattleScreensFixture.h"

namespace battlescreens_test {
namespace {

using VostMatchingTest = BattleScreensFixture;
using VostContinueTest = BattleScreensFixture;
using VostAvatarPointTest = BattleScreensFixture;

// The screens here are built straight on a database entry's data instance, so the class remembers
// each entry that started() finds and hands it back in TearDown. A screen under test must be gone
// by then, which is why the tests declare it in an inner block.
class VostEventStampTest : public BattleScreensFixture {
protected:
  // The screen started on the data instance of its resource and run once (a raw effect's
  // leaves come out at its first run); the instance is given back after the test.
  template <class Screen>
  void started(Screen& screen) {
    cVostData* entry = manager_->getDatabase()->find(VOST_GAMEPATH(Screen::kResource));
    // ASSERT macros return only from this helper, not from the test, so callers wrap started() in
    // ASSERT_NO_FATAL_FAILURE to stop before they use a screen that was never set up.
    ASSERT_NE(entry, nullptr);
    // Recorded before initialize() is checked: if that assertion fails the function returns at
    // once, and TearDown still gives the entry back.
    entries_.push_back(entry);
    ASSERT_TRUE(screen.initialize(entry->getDataInst(), 0, 1.0f));
    frame();
  }
  void TearDown() override {
    // Erasing goes through manager_, so it comes before the base fixture's own TearDown.
    for (cVostData* entry : entries_) manager_->getDatabase()->erase(entry);
    BattleScreensFixture::TearDown();
  }
  std::vector<cVostData*> entries_;
};

// The file manager's frame step completes the reads the storage asks for; `step` is the
// owner's frame.
template <class Step>
bool loadUntil(cVostMatchingSubPack& sub, Step step) {
  // The bound makes a stuck load fail instead of hanging: 20000 rounds with a 50 microsecond pause
  // add up to at least one second of waiting. A sub-pack that is ready at the start returns true
  // without a single step.
  for (int i = 0; i < 20000 && !sub.isMatchingWaitAvaiable(); ++i) {
    gorlan::FileManager::_pInstance->execute();
    step();
    if (!sub.isMatchingWaitAvaiable()) usleep(50);
  }
  return sub.isMatchingWaitAvaiable();
}

// ---- Matching ----

TEST_F(VostMatchingTest, TheResourceLoadsInStepsThenBothEffectsRunAndMatchOrMiss) {
  cVostMatchingSubPack sub;
  sub.initialize();  // the data tree's "Selector" course has no shader configuration file here
  EXPECT_FALSE(sub.isMatchingWaitAvaiable());
  ASSERT_TRUE(sub.requestLoadMatchingWait());
  EXPECT_FALSE(sub.requestLoadMatchingWait()) << "a load exists already";
  ASSERT_TRUE(loadUntil(sub, [&] { sub.update(1.0f); }));
  sub.startMatchingWait();
  ASSERT_NE(sub.pMatching[0], nullptr);
  ASSERT_NE(sub.pMatching[1], nullptr);
  frame();  // a raw effect's leaves come out at its first run
  // List 0 is the waiting state. It is read after frame() because the leaves it is read from do
  // not exist before the first run.
  EXPECT_EQ(listOf(sub.pMatching[0], 0), 0);
  sub.Matching();
  // One call to Matching() moves both effects from list 0 to list 1, so they stay in step.
  EXPECT_EQ(listOf(sub.pMatching[0], 0), 1);
  EXPECT_EQ(listOf(sub.pMatching[1], 0), 1);
  sub.Missing();
  // Missing() is checked through the screen manager: it starts a fade whose length is the
  // sub-pack's own constant.
  EXPECT_FLOAT_EQ(manager_->fFadeCount, cVostMatchingSubPack::kMissingFadeFrames);
  sub.endMatchingWait();
  EXPECT_EQ(sub.pMatching[0], nullptr);
  EXPECT_EQ(sub.pStorage, nullptr);
}

TEST_F(VostMatchingTest, TheWaitingPanelAndTheDriverProfileAreForwarded) {
  cVostMatchingSubPack sub;
  // Asked before startWaitCrsSelection(), so the answer has to be false even with no waiting panel
  // to ask.
  EXPECT_FALSE(sub.isRandomDecide());
  sub.startWaitCrsSelection();
  ASSERT_NE(sub.pWaitCrs, nullptr);
  sub.startDriverProfile(cVostBattleInfo::kBATTLE_TYPE_Z, true);
  ASSERT_NE(sub.pDriverProfile, nullptr);
  ASSERT_NE(sub.pDriverProfile->pInfoZ, nullptr);
  const unsigned long word = 0xFFFF00FFu;
  // Tab 1 has to come out as list 2 on the panel's base effect. The rival data is compared by
  // address below, so the panel keeps the caller's pointer and you_ must outlive it.
  sub.updateTab(1, &me_, &you_, word);
  EXPECT_EQ(listOf(sub.pDriverProfile->pInfoZ->pBaseEffect, 0), 2) << "the panel's tab is the first argument";
  EXPECT_EQ(sub.pDriverProfile->pInfoZ->lastArgs.pRivalData, &you_);
  // The stage is set by hand instead of running the selection to its end; isRandomDecide() turns
  // true as soon as the panel is in the stopped stage.
  sub.pWaitCrs->slStage = cVostWaitCrsSelection::kSTOPPED;
  EXPECT_TRUE(sub.isRandomDecide());
  // Ending the profile only hides it. The object and its effect stay alive until destroy(), which
  // is why the next line may still look through the pointers.
  sub.endDriverProfile();
  EXPECT_FALSE(sub.pDriverProfile->pInfoZ->pBaseEffect->bVisible);
  sub.destroy();
  EXPECT_EQ(sub.pWaitCrs, nullptr);
  EXPECT_EQ(sub.pDriverProfile, nullptr);
}

TEST_F(VostMatchingTest, TheEntryPackHoldsTheMatchingScreensWhileInitialised) {
  cVostPackManager::initialize();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
  cVostEntryPack* pack = cVostPackManager::getEntryPack();
  ASSERT_NE(pack, nullptr) << "the entry pack is there before it is initialised";
  EXPECT_EQ(cVostPackManager::getRivalPack(), nullptr);
  pack->initialize();
  pack->startMatching();
  cVostMatchingSubPack* sub = pack->getMatching();
  ASSERT_NE(sub, nullptr);
  // A second start must keep the running sub-pack. The pointer taken above is used for the load
  // below and would dangle if the pack built a new one.
  pack->startMatching();
  EXPECT_EQ(pack->getMatching(), sub) << "one sub-pack at a time";
  ASSERT_TRUE(sub->requestLoadMatchingWait());
  EXPECT_TRUE(loadUntil(*sub, [&] {
    // The sub-pack's update() is not called here, unlike in the first matching test: the clock
    // moves 17 ms, about one frame at 60 per second, and the pack does the stepping.
    advance(17);
    pack->onUpdate();
  })) << "the pack's update steps the load";
  // After this call sub no longer points to a live object, so the test asks the pack instead. The
  // pack itself is still readable until destroy().
  cVostPackManager::resetCurrent();
  EXPECT_EQ(pack->getMatching(), nullptr) << "ending the pack ends the matching";
  cVostPackManager::destroy();
}

// ---- Continue ----

TEST_F(VostContinueTest, TheCursorClampsAndSelectsItsListAndExplanation) {
  cVost3SelectContinueDialog dialog;
  EXPECT_EQ(dialog.slType, -1);
  dialog.initialize(cVost3SelectContinueDialog::kSTORY_LOSE);
  ASSERT_NE(dialog.pEffect, nullptr);
  // initialize() builds the effect hidden; startDialog() is what shows it.
  EXPECT_FALSE(dialog.pEffect->bVisible);
  EXPECT_EQ(dialog.pEffect->slEffectTrunkNo, 1);
  dialog.startDialog();
  EXPECT_TRUE(dialog.pEffect->bVisible);
  struct Row {
    long asked;
    int32_t cursor;
  };
  // The cursor is held in 0 to 2 and drives list cursor + 1: asking for -3 gives cursor 0 and list
  // 1, asking for 7 gives cursor 2 and list 3.
  for (const Row& r : {Row{-3, 0}, Row{1, 1}, Row{7, 2}}) {
    dialog.setCursor(r.asked);
    EXPECT_EQ(dialog.slCursor, r.cursor);
    EXPECT_EQ(listOf(dialog.pEffect, 1), r.cursor + 1);
  }
  // These compare addresses, so explanation() has to return the message object of the resource
  // table itself. A first argument of 3 is outside the table and gives null.
  EXPECT_EQ(cVost3SelectContinueDialog::explanation(1, 0), &rscMessagesUTF8::nscVostContinueDialog::messeage4);
  EXPECT_EQ(cVost3SelectContinueDialog::explanation(2, 0), &rscMessagesUTF8::nscVostContinueDialog::messeage5);
  EXPECT_EQ(cVost3SelectContinueDialog::explanation(0, 2), &rscMessagesUTF8::nscVostContinueDialog::messeage2);
  EXPECT_EQ(cVost3SelectContinueDialog::explanation(3, 0), nullptr);
  dialog.decideDialog();
  // List 6 lies outside the cursor's lists 1 to 3, so a decided dialog cannot be mistaken for one
  // still choosing.
  EXPECT_EQ(listOf(dialog.pEffect, 1), 6);
  dialog.endDialog();
  EXPECT_FALSE(dialog.pEffect->bUpdating);

  // A type outside the known ones leaves the dialog without an effect. The cursor is still
  // clamped, 9 to 2, and setCursor() and decideDialog() must both cope with the null effect.
  cVost3SelectContinueDialog none;
  none.initialize(static_cast<cVost3SelectContinueDialog::DIALOG_TYPE>(5));
  EXPECT_EQ(none.pEffect, nullptr);
  none.setCursor(9);
  EXPECT_EQ(none.slCursor, 2);
  none.decideDialog();
}

TEST_F(VostContinueTest, AdviceThresholds) {
  cVostContinue_Advice advice;
  EXPECT_FALSE(advice.pEffect->bVisible);
  // The result is the rival's index in the table, or -1 for a name that is not in it.
  EXPECT_EQ(cVostContinue_Advice::isRivalFound("Rookie"), 0);
  EXPECT_EQ(cVostContinue_Advice::isRivalFound("Vesper1"), 8);
  EXPECT_EQ(cVostContinue_Advice::isRivalFound("Nobody"), -1);
  // A log that passes every common test against a rival of the second course.
  auto passing = [] {
    cRaceLogger log;
    log.afShare[cRaceLogger::kSHARE_FULL_ACCEL] = 0.75f;
    log.afShare[cRaceLogger::kSHARE_HARD_BRAKE] = 0.01f;
    log.afShare[cRaceLogger::kSHARE_TOGETHER] = 0.010f;
    log.afEvaluation[cRaceLogger::kEVAL_CORNERING] = -350.0f;
    log.afEvaluation[cRaceLogger::kEVAL_STEERING] = 0.0f;
    return log;
  };
  struct Row {
    const char* what;
    int32_t share;
    float value;
    int32_t advice;  // -1: a rival advice
  };
  // Each row changes one share of the passing log, so the advice can only come from that value.
  // The pairs close in on the limits: full throttle fails at 0.69 and passes at 0.75, both pedals
  // pass at 0.010 and fail at 0.012. Hard braking fails for being too low, both pedals for being
  // too high.
  const Row rows[] = {
      {"full throttle 0.69", cRaceLogger::kSHARE_FULL_ACCEL, 0.69f, 0},
      {"full throttle 0.75", cRaceLogger::kSHARE_FULL_ACCEL, 0.75f, -1},
      {"hard braking 0.005", cRaceLogger::kSHARE_HARD_BRAKE, 0.005f, 1},
      {"both pedals 0.010", cRaceLogger::kSHARE_TOGETHER, 0.010f, -1},
      {"both pedals 0.012", cRaceLogger::kSHARE_TOGETHER, 0.012f, 3},
  };
  for (const Row& r : rows) {
    // A fresh log for each row keeps one row's failing value from leaking into the next.
    cRaceLogger log = passing();
    log.afShare[r.share] = r.value;
    advice.startDisp(2, &log);
    EXPECT_EQ(advice.bCommon, r.advice >= 0) << r.what;
    // For a rival advice the number is drawn at random, so only the common ones can be compared
    // with a fixed value.
    if (r.advice >= 0) {
      EXPECT_EQ(advice.slAdvice, r.advice) << r.what;
    }
  }
  cRaceLogger corner = passing();
  // The passing log holds exactly -350, so half a point less is enough to bring up advice 2.
  corner.afEvaluation[cRaceLogger::kEVAL_CORNERING] = -350.5f;
  advice.startDisp(2, &corner);
  EXPECT_EQ(advice.slAdvice, 2);
  cRaceLogger steer = passing();
  steer.afEvaluation[cRaceLogger::kEVAL_STEERING] = -351.0f;
  advice.startDisp(2, &steer);
  EXPECT_EQ(advice.slAdvice, 4);
  EXPECT_TRUE(advice.pEffect->bVisible);
  EXPECT_STREQ(advice.szFirst, cVostContinue_Advice::common_advice_message_j[4].first.japanese);

  // A row outside the table shows nothing.
  cVostContinue_Advice untouched;
  // The steering log would give common advice 4 on a valid row. That slAdvice keeps its initial -1
  // shows the row is checked before the log counts.
  untouched.startDisp(9, &steer);
  untouched.startDisp(-1, &steer);
  EXPECT_EQ(untouched.slAdvice, -1);
  EXPECT_FALSE(untouched.pEffect->bVisible);
}

TEST_F(VostContinueTest, RivalAdviceSpreadsOverTheRowsThreeNumbers) {
  cRaceLogger log;
  log.afShare[cRaceLogger::kSHARE_FULL_ACCEL] = 0.9f;
  log.afShare[cRaceLogger::kSHARE_HARD_BRAKE] = 0.1f;
  // A fixed seed makes the sixty draws below the same on each run.
  _sRandom::initRandMT(20261220u);
  cVostContinue_Advice advice;
  std::set<int32_t> seen;
  for (int i = 0; i < 60; ++i) {
    advice.startDisp(4, &log);
    ASSERT_FALSE(advice.bCommon);
    seen.insert(advice.slAdvice);
  }
  // Each row owns three consecutive numbers starting at row * 3, so row 4 gives 12, 13 and 14.
  // Sixty draws have to reach all three and nothing else.
  EXPECT_EQ(seen, (std::set<int32_t>{12, 13, 14}));
  EXPECT_STREQ(advice.szFirst, cVostContinue_Advice::rival_advice_message_j[advice.slAdvice].first.japanese);
  // Number 26 is the last one of row 8, 8 * 3 + 2.
  EXPECT_STREQ(cVostContinue_Advice::rival_advice_message_j[26].tipId, "TIPS_CNT_127");
  // The flag is set on an advice that already exists, so the language has to be picked when the
  // display starts, not at construction.
  system_.Config.bChinese = true;
  // This overload takes the two messages directly and skips the choice from a race log.
  advice.startDisp(cVostContinue_Advice::common_advice_message_j[0].first, cVostContinue_Advice::common_advice_message_j[0].second);
  EXPECT_STREQ(advice.szFirst, "油门全开的时间好像很短。 ");
  advice.endDisp();
  EXPECT_EQ(listOf(advice.pEffect, 0), 1);
}

TEST_F(VostContinueTest, ThePreviewLoadsItsPicturesIntoTheDialogsSlots) {
  cVostContinue_NextRival::sFiles files{};
  ASSERT_TRUE(cVostContinue_NextRival::filesOf(2, 1, false, files));
  EXPECT_STREQ(files.name, "CNT_K010_rival_name_L_Lindmoor_Cobalt_m_R8.zfo");
  EXPECT_STREQ(files.portrait, "K020_rival_portrait_Cobalt_m_R8.zfo");
  EXPECT_STREQ(files.blur, "CNT_K010_01_next_rival_Cobalt_blur_m_R8.zfo");
  EXPECT_EQ(files.nameRow, 4);
  // With the third argument true the name picture gets the C_ prefix.
  ASSERT_TRUE(cVostContinue_NextRival::filesOf(0, 1, true, files));
  EXPECT_STREQ(files.name, "C_CNT_K010_rival_name_L_Harrow_Vesper_m_R8.zfo");
  EXPECT_FALSE(cVostContinue_NextRival::filesOf(8, 1, false, files));

  {
    cVostContinue_NextRival boss;
    boss.initialize(6, 2, true);
    EXPECT_NE(boss.pNameDB, nullptr);
    EXPECT_NE(boss.pPortraitDB, nullptr);
    EXPECT_NE(boss.pBlurDB, nullptr);
    ASSERT_NE(boss.pEffect, nullptr);
    // The third argument of initialize() decides the variant: true selects list 1 and loads the
    // blur picture as well, false selects list 0 and leaves pBlurDB null, as the plain preview
    // below shows.
    EXPECT_EQ(listOf(boss.pEffect, 0), 1);
    EXPECT_EQ(layerPattern(*boss.pEffect, 3, 2), 4) << "rival 2 of group 6: row 2 + 2";
    EXPECT_EQ(layerPattern(*boss.pEffect, 1, 2), 3);
    // getData() counts as one more user of the entry, so the erase() at the end of the block is
    // needed to give back this look and leave the preview's own use to the preview.
    cVostData* data = manager_->getData(boss.pEffect);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->slUsers, 2) << "the started preview and this look";
    manager_->getDatabase()->erase(data);
  }
  cVostContinue_NextRival plain;
  plain.initialize(3, 0, false);
  EXPECT_NE(plain.pNameDB, nullptr);
  EXPECT_NE(plain.pPortraitDB, nullptr);
  EXPECT_EQ(plain.pBlurDB, nullptr);
  EXPECT_EQ(listOf(plain.pEffect, 0), 0);
  EXPECT_EQ(layerPattern(*plain.pEffect, 0, 0), 1);
  cVostContinue_NextRival unknown;
  // A row outside the table loads no pictures, and both pointers stay null.
  unknown.initialize(9, 0, false);
  EXPECT_EQ(unknown.pNameDB, nullptr);
  EXPECT_EQ(unknown.pPortraitDB, nullptr);
}

// ---- Waiting bonus ----

TEST_F(VostAvatarPointTest, LampsShowTheSuccessiveNewCounts) {
  cVostVSAvatarPoint point;
  point.initialize();
  struct Row {
    long now, target;
    int32_t lamps[10];
  };
  // Lamp k shows now + 1 + k as long as that does not pass the target, and pattern 0 otherwise.
  // From 9 to 10 only lamp 0 lights, with 10; from 0 to 10 the lamps read 1 to 10. With the target
  // equal to or below the current count all ten stay dark.
  const Row rows[] = {
      {9, 10, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {5, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Row& r : rows) {
    point.setTgtMyCharPoint(r.now, r.target);
    // The target is shown as given even when it is below the current count, as in the 5 to 3 row.
    EXPECT_EQ(point.effect().getPatternListDraw2(14, 0), r.target);
    for (int32_t lamp = 0; lamp < 10; ++lamp) {
      EXPECT_EQ(layerPattern(point.effect(), 1, lamp), r.lamps[lamp]) << r.now << "->" << r.target << " lamp " << lamp;
    }
  }
  point.setNowMyCharPoint(4);
  EXPECT_EQ(point.effect().getPatternListDraw2(0, 0), 4);
  // Called for what it does to the effect, moving list 0 to 1; its result is not used.
  point.getMyCharaPoint();
  EXPECT_EQ(listOf(&point.effect(), 0), 1);
  point.end();
  EXPECT_EQ(listOf(&point.effect(), 0), 9);
  EXPECT_EQ(listOf(&point.effect(), 1), 9);
  point.destroy();
}

// ---- Event stamps ----

TEST(VostEventStampNumbers, CardNumbersAndColours) {
  struct Row {
    long index;
    const char* number;
    int32_t colour;
  };
  // The number is index + 1 in three digits, held at 255, while the colour runs through 1 to 5 as
  // index % 5 + 1. The two part ways beyond the cap: index 400 still reads 255, but its colour is
  // 400 % 5 + 1 = 1.
  const Row rows[] = {{0, "001", 1}, {1, "002", 2},  {3, "004", 4},   {5, "006", 1},   {8, "009", 4},
                      {9, "010", 5}, {98, "099", 4}, {99, "100", 5}, {254, "255", 5}, {400, "255", 1}};
  for (const Row& r : rows) {
    char number[8];
    eventstamp::cardNumberText(r.index, number);
    EXPECT_STREQ(number, r.number) << r.index;
    EXPECT_EQ(eventstamp::cardColour(r.index), r.colour) << r.index;
  }
}

TEST_F(VostEventStampTest, TheCardShowsItsNumberColoursAndStamps) {
  {
    cVostEventStamp card;
    ASSERT_NO_FATAL_FAILURE(started(card));
    struct Row {
      long index;
      int32_t colours[4];  // current, 1, 2 and 3 back (-2: blanked)
    };
    // Earlier cards follow the same cycle of five: index 5 has colour 1, and the cards behind it
    // have 5, 4 and 3. Where no earlier card exists, as behind index 0, the place is blanked.
    for (const Row& r : {Row{0, {1, -2, -2, -2}}, Row{1, {2, 1, -2, -2}}, Row{3, {4, 3, 2, 1}}, Row{5, {1, 5, 4, 3}}}) {
      card.setCardNoAndColor(r.index);
      EXPECT_EQ(layerColorId(card, 3, 1), r.colours[0]);
      for (int32_t k = 1; k <= 3; ++k) {
        if (r.colours[k] == -2) {
          // The card k back sits on layer k - 1 and the current one on layer 3. A blanked card
          // needs pattern 0 on both of its parts.
          EXPECT_EQ(layerPattern(card, k - 1, 0), 0) << r.index << " back " << k;
          EXPECT_EQ(layerPattern(card, k - 1, 1), 0) << r.index << " back " << k;
        } else {
          EXPECT_EQ(layerColorId(card, k - 1, 1), r.colours[k]) << r.index << " back " << k;
        }
      }
    }
    // The last row left index 5 on the card, which reads as number 6.
    EXPECT_EQ(textOf(&card, 5), u"006");
    card.setBeforeNumStamp(0);
    EXPECT_EQ(listOf(&card, 0, 1), 0) << "no stamp yet";
    card.setBeforeNumStamp(5);
    // Slots count from 1. Stamps held before come up in list 2, already in place, while the sixth,
    // added by setAfterNumStamp(), goes to list 1.
    for (int32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(listOf(&card, 0, slot), 2) << slot;
    EXPECT_EQ(listOf(&card, 0, 6), 0);
    card.setAfterNumStamp(6);
    EXPECT_EQ(listOf(&card, 0, 6), 1);
    card.setDate(20261220);
    card.closeCard();
    EXPECT_EQ(listOf(&card, 0), 9);
  }
}

TEST_F(VostEventStampTest, TheNewCardAndTheNameRevealOnTheGameClock) {
  {
    cVostChangeEventStamp change;
    ASSERT_NO_FATAL_FAILURE(started(change));
    change.setAfterCardNoAndColor(12);
    // Index 12 is card 013, and each digit goes to a text of its own. The colour is 12 % 5 + 1 =
    // 3.
    EXPECT_EQ(textOf(&change, 10), u"0");
    EXPECT_EQ(textOf(&change, 11), u"1");
    EXPECT_EQ(textOf(&change, 12), u"3");
    EXPECT_EQ(layerColorId(change, 8, 1), 3);
    // No name has been set yet, so an update must not start the reveal.
    change.update();
    EXPECT_FALSE(change.bRevealRunning);

    // Four full-width characters: blank up to 1100 ms, then one more every 100 ms.
    const char four[] = "\x82\x60\x82\x61\x82\x62\x82\x63";
    change.setNewDriverName(four);
    // Read right after the name is set, so the offsets below count from the start of the reveal.
    const int32_t start = cTimer::getGameTime();
    struct Step {
      int32_t at;
      int32_t chars;
    };
    // The steps sit on the edges: at exactly 1100 ms nothing shows, one millisecond later the
    // first character does, and each further 100 ms adds one. At 3000 ms the count stays at 4
    // because the name has no more.
    for (const Step& s : {Step{1100, 0}, Step{1101, 1}, Step{1201, 2}, Step{1301, 3}, Step{1401, 4}, Step{3000, 4}}) {
      // advance() takes a difference, so the wanted offset is turned into the time still missing
      // from the current clock.
      advance(start + s.at - cTimer::getGameTime());
      change.update();
      EXPECT_EQ(eventstamp::revealedCharacters(cTimer::getGameTime() - start, four), s.chars) << s.at;
    }
    const char eight[] = "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67";
    // By time alone 5000 ms would allow far more than eight characters, so the 6 comes from the
    // cap and not from the clock.
    EXPECT_EQ(eventstamp::revealedCharacters(5000, eight), 6) << "at most six until a skip";
    change.setNewDriverName(eight);
    change.skipAnime();
    EXPECT_FALSE(change.bRevealRunning);
    EXPECT_EQ(textOf(&change, 13).size(), 8u) << "the whole name after the skip";
    change.addNewCard();
    EXPECT_EQ(listOf(&change, 0), 1);
  }
}

TEST_F(VostEventStampTest, PrizeDialogVariantsAndTheChangeDialog) {
  cVostStampPrizeInfo prize;
  prize.initialize(0L);
  // Cleared by hand so that the check after open() proves that open() shows the dialog.
  prize.bVisible = false;
  // The SS variant is kept apart from the open and close lists: it sets slot 1 to list 1 or 0,
  // while open() and close() move the dialog itself to list 0 and 9.
  prize.setInfoSS(true);
  prize.open();
  EXPECT_TRUE(prize.bVisible);
  EXPECT_EQ(listOf(&prize, 0, 1), 1);
  EXPECT_EQ(listOf(&prize, 0), 0);
  prize.setInfoSS(false);
  prize.close();
  EXPECT_EQ(listOf(&prize, 0, 1), 0);
  EXPECT_EQ(listOf(&prize, 0), 9);

  {
    cVostStampDialog dialog;
    ASSERT_NO_FATAL_FAILURE(started(dialog));
    dialog.close();
    EXPECT_EQ(listOf(&dialog, 0), 9);
  }
}

}  // namespace
}  // namespace battlescreens_test
