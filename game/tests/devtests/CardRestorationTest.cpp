// The developer's card restoration through the sequence manager and scripted game input,
// against the card-unit stand-in (its thread answering, cards in its folder), the cabinet
// fixture's card backup and a hand-moved wall clock: the slot list and its access-code line,
// the selection cycle, the rewrite (kept data, stamp, flag and generation onto the card, the
// slot still kept), the renewal slot's clear-flag procedure, the errors (another card, no card
// in ten seconds, a kept length that does not hold the printed fields), a unit that did not
// answer, and clear data erasing the slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/cardunit/CardUnitService.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqCardRestoration.h"
#include "game/input/Ui.h"
#include "game/playerdata/AccessCode.h"
#include "game/playerdata/RealCardIF.h"
#include "game/tests/playerdata/CardUnitFixture.h"
#include "game/util/CardBackup.h"
#include "game/util/JobDesc.h"
#include "game/util/System.h"

namespace {

using arcade::cardunit::CardFile;
using arcade::cardunit::CardUnitService;
using R = seqCardRestoration;

// Runs the card restoration tool frame by frame while a card unit answers on its own thread. The
// fixture brings up the system, the unit and the card interface, then hangs a fake clock and a
// silent UI under a sequence manager. A test usually keeps a slot, inserts a card, starts the
// tool, chooses a row and steps until the menu is back. Because the unit works in real time, its
// answers are waited for with a condition and not with a fixed number of frames, while the tool's
// own time limit follows this counter alone.
std::atomic<int32_t> g_seconds{5000};
int32_t fakeSeconds() { return g_seconds.load(); }

// Reports no buttons, pedals or steering, so the keys a test gives are those that step writes
// straight into the trigger and status words.
class KeysUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class CardRestoration : public card_test::CardUnitFixture {
protected:
  void SetUp() override {
    CardUnitFixture::SetUp();
    // A fatal assertion returns only from the function it stands in, so the base setup can fail
    // and still come back here; going on would use a half-made fixture.
    if (HasFatalFailure()) return;
    startSystem();
    startUnit();
    if (HasFatalFailure()) return;
    startCardIF();
    // The counter is a global and one test advances it by ten, so it is set back before the tool
    // can read it.
    g_seconds = 5000;
    R::setSecondClock(fakeSeconds);
    tInterfaceSupport<cUi>::pInstance = &ui_;
    manager_ = std::make_unique<cSequenceManager>(&modules_);
  }
  void TearDown() override {
    // The manager goes first, while the UI pointer and the clock that its sequences use are still
    // in place.
    manager_.reset();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    R::setSecondClock(nullptr);
    CardUnitFixture::TearDown();
  }
  // Creates the tool through the table entry for mode 18 and hands it to the manager, keeping the
  // handle in slot_ so that a test can kill it or ask whether it still runs. The cast relies on
  // that entry creating this class; the name check below guards it.
  R* startTool() {
    const sDevTool* tool = devtool::byMode(18);
    EXPECT_NE(tool, nullptr);
    auto* r = static_cast<R*>(tool->pfnCreate());
    slot_ = manager_->regist(r, -1, false);
    step();
    step();  // the list made: the menu from the next frame
    EXPECT_STREQ(r->strName, "seqCardRestoration");
    EXPECT_EQ(r->slPhase, R::kPHASE_MENU);
    return r;
  }
  // Plays one frame. The keys count as newly pressed and as held for this frame and are cleared
  // afterwards, so two calls with the same key are two separate presses.
  void step(uint32_t pressed = 0) {
    ui_.ulTrg = pressed;
    ui_.ulSts = pressed;
    manager_->routine(false);
    ui_.ulTrg = ui_.ulSts = 0;
  }
  // The cursor to the row, then start.
  void choose(R* r, int32_t row) {
    while (r->getCursor() < row) step(R::kKEY_DOWN);
    while (r->getCursor() > row) step(R::kKEY_UP);
    // Start gets a frame of its own once the cursor is on the row; the chosen phase begins with
    // the step after it.
    step(R::kKEY_START);
  }
  // Frames (the unit's thread answering meanwhile) until the condition holds; false after
  // about ten seconds.
  bool until(const std::function<bool()>& condition) {
    // At most 10000 rounds of at least a millisecond each. The condition is tested before the
    // frame, so one that already holds costs no step, and the sleep gives the unit's thread time
    // to answer. This is real time and does not move g_seconds.
    for (int i = 0; i < 10000; ++i) {
      if (condition()) return true;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  // Runs the chosen procedure back to the menu; the result lines it showed on the way.
  std::vector<std::string> runProcedure(R* r) {
    std::vector<std::string> results;
    // Without this frame the phase would still read as the menu and the wait below would end at
    // once, before the procedure had run.
    step();  // the chosen phase begins
    EXPECT_TRUE(until([&] {
      // Sampled before every frame because the result line is back to dashes by the time the menu
      // returns; a look at the end would miss the outcome.
      results.emplace_back(r->getResultLine());
      return r->slPhase == R::kPHASE_MENU;
    })) << r->getStep() << " " << r->getStatusLine() << " " << r->getResultLine();
    return results;
  }
  // Compares whole lines, so the text must be the complete result without its prefix.
  static bool saw(const std::vector<std::string>& results, const std::string& text) {
    return std::find(results.begin(), results.end(), "RESULT : " + text) != results.end();
  }
  // A card of the stand-in and a kept slot of it (data of the given length with a name and a
  // character id).
  uint32_t keep(bool renew, uint32_t length = 1334, uint16_t counter2 = 0) {
    const uint32_t uid = makeCard(arcade::cardunit::kCARD_DATA, card_test::makeRecord(3));
    CardFile c;
    EXPECT_TRUE(service_->readCard(uid, &c));
    // The counter is changed in the card's file before the card is inserted, so the unit finds it
    // there.
    c.counters[2] = counter2;
    EXPECT_TRUE(c.save(service_->cardPath(uid)));
    std::vector<uint8_t> image(cCardBackup::kDataSize, 0);
    // A pattern by offset lets a test recognise a byte that came from the kept image: byte 8 is 8
    // * 7 + 1 = 57. The id at 4 to 7 and the name at 160 to 176, its end mark included, are laid
    // over it afterwards.
    for (uint32_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
    const uint32_t chara = 0x00000123;
    std::memcpy(image.data() + 4, &chara, 4);
    const char name[] = "KEPT PLAYER NAME";
    std::memcpy(image.data() + 160, name, sizeof name);
    // The values after renew are the flag word 0x10, the stamp 0x20 and the generation 0xC123,
    // which the rewrite test looks for again. Only the first length bytes of the image are offered
    // to the backup.
    backup().checkInAsSaveFailure(uid, uid, renew, 0x10, 0x20, 0xC123, image.data(), length);
    return uid;
  }
  cCardBackup& backup() { return system_->Backup.getCardBackup(); }
  int kept() {
    sCardResidentsArray r{};
    return backup().getQueryResidentsAsSaveFailure(&r);
  }
  static std::string code(uint32_t uid) {
    char raw[kACKEY_CODE_LENGTH + 1] = {};
    ACKEY_EncodeAccessCode(uid, ACKEY_DefaultPrefix, ACKEY_DefaultPermutation, raw);
    std::string grouped;
    for (int i = 0; i < kACKEY_CODE_LENGTH; ++i) {
      // A dash goes before every fourth character except the first, so ABCDEFGH would read
      // ABCD-EFGH, as the tool's line shows it.
      if (i > 0 && i % 4 == 0) grouped += '-';
      grouped += raw[i];
    }
    return grouped;
  }
  // Covers the commands since the last clearSeen, so a test clears the list after the tool has
  // started.
  bool sent(uint8_t command) const {
    for (const CardUnitService::Seen& s : service_->seen()) {
      if (s.command == command) return true;
    }
    return false;
  }

  cAppModules modules_;
  std::unique_ptr<cSequenceManager> manager_;
  KeysUi ui_;
  int32_t slot_ = -1;
};

TEST_F(CardRestoration, AnEmptyBackupReadsNoDataAndRestoreDoesNothing) {
  R* r = startTool();
  EXPECT_STREQ(r->getAccessCodeLine(), "SELECT ACCESS CODE : [NO DATA]");
  EXPECT_STREQ(r->getStatusLine(), "STATUS : ----");
  EXPECT_STREQ(r->getResultLine(), "RESULT : ----");
  EXPECT_TRUE(r->isUnitAlive());
  choose(r, R::kCURSOR_SELECT);
  EXPECT_STREQ(r->getAccessCodeLine(), "SELECT ACCESS CODE : [NO DATA]");
  service_->clearSeen();
  choose(r, R::kCURSOR_RESTORE);
  step();
  EXPECT_EQ(r->slPhase, R::kPHASE_MENU);
  EXPECT_TRUE(service_->seen().empty());
  // The cursor stops at both ends.
  for (int i = 0; i < 5; ++i) step(R::kKEY_DOWN);
  EXPECT_EQ(r->getCursor(), R::kCURSOR_EXIT);
  for (int i = 0; i < 5; ++i) step(R::kKEY_UP);
  EXPECT_EQ(r->getCursor(), R::kCURSOR_SELECT);
  choose(r, R::kCURSOR_EXIT);
  step();
  step();
  const cSequence* s = manager_->getSequence(slot_);
  // An ended tool may be gone from the manager or still be listed in a state other than running;
  // both count as ended.
  EXPECT_TRUE(s == nullptr || s->slState != cSequence::kSTATE_RUNNING) << "exit ends the tool";
}

TEST_F(CardRestoration, SelectionCyclesTheKeptSlotsWithTheirCounters) {
  struct Case {
    int slots;
    std::vector<int> shown;  // the entry shown after each selection, from 1
  };
  // The list starts on entry 1. With one slot a selection wraps to itself; with three it goes to
  // 2, to 3 and back to 1.
  const Case cases[] = {{1, {1, 1}}, {3, {2, 3, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    // Both cases share one fixture, so the slots of the case before must go or they would be
    // counted again.
    for (int32_t s = 0; s < cCardBackup::kSlots; ++s) backup().eraseAsSaveFailure(s);
    std::vector<uint32_t> uids;
    // Only the second slot is a renewal, which is why the mark is expected at entry 2 alone.
    for (int i = 0; i < c.slots; ++i) uids.push_back(keep(i == 1));
    R* r = startTool();
    char counter[16];
    std::snprintf(counter, sizeof counter, "( 1/%2d)", c.slots);
    EXPECT_EQ(std::string(r->getAccessCodeLine()), "SELECT ACCESS CODE : " + code(uids[0]) + " " + counter);
    for (int shown : c.shown) {
      choose(r, R::kCURSOR_SELECT);
      std::snprintf(counter, sizeof counter, "(%2d/%2d)", shown, c.slots);
      const std::string renewal = shown == 2 ? " [*]" : "";
      EXPECT_EQ(std::string(r->getAccessCodeLine()),
                "SELECT ACCESS CODE : " + code(uids[shown - 1]) + " " + counter + renewal);
    }
    manager_->killSequence(slot_);
    step();
  }
}

TEST_F(CardRestoration, ARewritePutsTheKeptDataOnTheCardAndKeepsTheSlot) {
  const uint32_t uid = keep(false);
  ASSERT_TRUE(service_->insertCard(uid));
  R* r = startTool();
  service_->clearSeen();
  choose(r, R::kCURSOR_RESTORE);
  // Right after the rewrite was posted the interface holds the kept generation with bits 14
  // and 15 set to 1 and 0 (the unit's answer replaces it later).
  ASSERT_TRUE(until([&] { return r->getStep() == 3; }));
  // The kept 0xC123 has bits 14 and 15 both set; clearing bit 15 leaves 0x4123.
  EXPECT_EQ(card_->_generation, 0x4123u);
  const std::vector<std::string> results = runProcedure(r);
  EXPECT_TRUE(saw(results, "FINISHED NORMALLY"));
  EXPECT_STREQ(r->getResultLine(), "RESULT : ----");
  EXPECT_EQ(r->getCharaId(), 0x123);
  EXPECT_STREQ(r->getUserName(), "KEPT PLAYER NAME");
  bool rewritten = false;
  for (const CardUnitService::Seen& s : service_->seen()) {
    if (s.command != 134) continue;
    rewritten = true;
    EXPECT_EQ(s.stamp, 0x20u);
    EXPECT_EQ(s.flag, 0x12u) << "the kept flag word with the rewrite bit";
  }
  EXPECT_TRUE(rewritten);
  EXPECT_TRUE(sent(138)) << "ejected";
  CardFile card;
  ASSERT_TRUE(service_->readCard(uid, &card));
  ASSERT_GE(card.data.size(), 200u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(card.data.data() + 160), 14), "KEPT PLAYER NA");
  // Byte 8 lies outside the id and the name, so it shows that the pattern of the kept image
  // reached the card too.
  EXPECT_EQ(card.data[8], static_cast<uint8_t>(8 * 7 + 1));
  EXPECT_EQ(kept(), 1) << "the slot stays until clear data";
}

TEST_F(CardRestoration, KeptLengthsThatDoNotHoldThePrintedFieldsAreNotWritten) {
  struct Case {
    uint32_t length;
    bool written;
  };
  // The last two cases sit on either side of the limit: 190 bytes are refused and 191 are written.
  for (const Case& c : {Case{8, false}, Case{190, false}, Case{191, true}}) {
    SCOPED_TRACE(c.length);
    for (int32_t s = 0; s < cCardBackup::kSlots; ++s) backup().eraseAsSaveFailure(s);
    const uint32_t uid = keep(false, c.length);
    // The card of the round before may still be on its way out, and the next one needs an empty
    // unit.
    ASSERT_TRUE(until([&] { return service_->slot() == CardUnitService::kSLOT_EMPTY; }));
    ASSERT_TRUE(service_->insertCard(uid));
    R* r = startTool();
    service_->clearSeen();
    choose(r, R::kCURSOR_RESTORE);
    const std::vector<std::string> results = runProcedure(r);
    EXPECT_EQ(saw(results, "ERROR"), !c.written);
    EXPECT_EQ(sent(134), c.written);
    uint32_t id = 0, value = 0, length = 0;
    EXPECT_TRUE(backup().isResidentAsSaveFailure(0, &id, &value, &length)) << "nothing kept is lost";
    EXPECT_EQ(length, c.length);
    manager_->killSequence(slot_);
    step();
    // A written card was ejected by the procedure. After a refusal the test ejects it itself, so
    // that the next round's wait for an empty unit can end.
    if (!c.written) {
      cJobDesc eject;
      card_->reqEject(&eject);
      ASSERT_TRUE(waitDone(eject));
    }
  }
}

TEST_F(CardRestoration, ARenewalSlotClearsTheFlagInsteadOfARewrite) {
  // Counter 2 starts at the odd value 3, so one advance to 4 is enough to show that the flag was
  // cleared.
  const uint32_t uid = keep(true, 1334, 3);
  ASSERT_TRUE(service_->insertCard(uid));
  R* r = startTool();
  EXPECT_NE(std::string(r->getAccessCodeLine()).find(" [*]"), std::string::npos);
  service_->clearSeen();
  choose(r, R::kCURSOR_RESTORE);
  EXPECT_TRUE(saw(runProcedure(r), "FINISHED NORMALLY"));
  CardFile card;
  ASSERT_TRUE(service_->readCard(uid, &card));
  EXPECT_EQ(card.counters[2], 4) << "the odd counter advanced to even";
  EXPECT_FALSE(sent(134)) << "no rewrite";
  EXPECT_EQ(kept(), 1);
}

TEST_F(CardRestoration, AnotherCardAndNoCardEndInTheirErrorsAndKeepTheSlot) {
  // The kept card's id is not needed, since a different card goes into the unit.
  keep(false);
  const uint32_t stranger = makeCard(arcade::cardunit::kCARD_DATA, card_test::makeRecord(9));
  ASSERT_TRUE(service_->insertCard(stranger));
  R* r = startTool();
  choose(r, R::kCURSOR_RESTORE);
  EXPECT_TRUE(saw(runProcedure(r), "DIFFERENT ACCESS CODE"));
  EXPECT_EQ(kept(), 1);
  ASSERT_TRUE(until([&] { return service_->slot() == CardUnitService::kSLOT_EMPTY; }));

  choose(r, R::kCURSOR_RESTORE);
  // The clock must stand still until the tool asks for the card, otherwise the seconds added below
  // would not be measured from the start of its wait.
  ASSERT_TRUE(until([&] { return std::string(r->getStatusLine()) == "STATUS : INSERT THE CARD REQUIRES RESTORING"; }));
  g_seconds += 9;
  step();
  EXPECT_EQ(r->slPhase, R::kPHASE_REWRITE) << "still waiting after 9 s";
  // The clock now reads 5010, ten seconds after the wait began, and that is where the tool gives
  // up.
  g_seconds += 1;
  EXPECT_TRUE(saw(runProcedure(r), "CANCELLED"));
  EXPECT_EQ(kept(), 1);
}

TEST_F(CardRestoration, AUnitThatDidNotAnswerMakesRestoreDoNothing) {
  keep(false);
  cCardIF dead;  // answers nothing: not alive
  cCardIF::publish(&dead);
  R* r = startTool();
  EXPECT_FALSE(r->isUnitAlive());
  choose(r, R::kCURSOR_RESTORE);
  step();
  step();
  EXPECT_EQ(r->slPhase, R::kPHASE_MENU);
  // The local interface dies with this test body, before TearDown runs, so the fixture's own must
  // be published again while the tool still exists.
  cCardIF::publish(card_.get());
  manager_->killSequence(slot_);
  step();
}

TEST_F(CardRestoration, ClearDataErasesTheSelectedSlot) {
  keep(false);
  keep(false);
  sCardResidentsArray before{};
  ASSERT_EQ(backup().getQueryResidentsAsSaveFailure(&before), 2);
  R* r = startTool();
  choose(r, R::kCURSOR_SELECT);  // the second
  choose(r, R::kCURSOR_CLEAR_DATA);
  step();
  step();
  EXPECT_EQ(r->slPhase, R::kPHASE_MENU);
  // With the second of two slots erased, the count drops to one and the selection falls back to
  // the remaining entry.
  EXPECT_EQ(r->getCount(), 1);
  EXPECT_EQ(std::string(r->getAccessCodeLine()), "SELECT ACCESS CODE : " + code(before.aulCardId[0]) + " ( 1/ 1)");
  sCardResidentsArray left{};
  ASSERT_EQ(backup().getQueryResidentsAsSaveFailure(&left), 1);
  EXPECT_EQ(left.aulCardId[0], before.aulCardId[0]) << "the selected one went";
}

}  // namespace
