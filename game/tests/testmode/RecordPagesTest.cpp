// The bookkeeping series, the backup data clear, the unlinked pages and the main menu against
// the cabinet fixture: counters from a record built byte by byte, the clear written to the
// backup memory, the debug page's record block, the password page's editing and codes.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Credit.h"
#include "game/testmode/MenuBackupDataClear.h"
#include "game/testmode/MenuBookkeeping.h"
#include "game/testmode/MenuBookkeepingUnlinked.h"
#include "game/testmode/MenuCustomMain.h"
#include "game/testmode/MenuNetworkTest.h"
#include "game/testmode/MenuUnlinked.h"
#include "game/testmode/SeqTestmode.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/tests/testmode/PagesFixture.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"
#include "game/util/LittleEndian.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace testmode_test;

namespace {

// The bookkeeping works directly on image_, so a test can change a counter by writing its bytes,
// even after SetUp.
class RecordPages : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    image_.assign(2048, 0);
    // Empty car slots, no play yet.
    for (int s = 0; s < 32; ++s) le::put16(&image_[472 + 2 * s], 0xFFFF);
    // The shortest play time starts at the largest 32-bit value, which the page shows as 0M 0S.
    le::put32(&image_[36], 0xFFFFFFFFu);
    system_->Backup.getBookKeeping().initialize(image_.data(), static_cast<uint32_t>(image_.size()));
  }
  void TearDown() override {
    // The bookkeeping points into image_, a member of this fixture, so it lets go before the
    // teardown goes on.
    system_->Backup.getBookKeeping().detach();
    PagesFixture::TearDown();
  }
  // The value text behind a caption on the screen (the caption cut off).
  std::string value(const std::string& caption) {
    // The caption is passed with its padding. A missing line and a line that ends with the caption
    // both give an empty string.
    const std::string l = line(caption);
    return l.size() > caption.size() ? l.substr(caption.size()) : "";
  }
  // Cuts blanks at both ends and keeps those inside, so " 1M 0S" becomes "1M 0S"; a text of blanks
  // alone gives an empty string.
  static std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
  }
  std::vector<uint8_t> image_;
};

TEST_F(RecordPages, BookkeepingShowsTheBuiltRecordPageByPageAndReturnsToTheMainMenu) {
  // The coin counters live in the arcade manager's context, not in image_. The total is the sum of
  // the four: 11 + 22 + 300 + 4000 = 4333, although the page has no row for COIN 3.
  AM_CREDIT_BOOKKEEPING& credit = arcade::_sArcadeManager::_arcadeContext.creditBookkeeping;
  credit = {{11, 22, 300, 4000}, 4333, 40, 7, 47};
  le::put32(&image_[32], 10);                      // plays
  // Two tables of five 16-bit counters, at bytes 4 to 13 and 14 to 23. The values carry their
  // index, so a row tells which cell it read: EVENT shows 104 and 204, cell 4 of both. Cell 2 has
  // no row, which the missing NETWORK line checks.
  for (int m = 0; m < 5; ++m) le::put16(&image_[4 + 2 * m], static_cast<uint16_t>(100 + m));
  for (int m = 0; m < 5; ++m) le::put16(&image_[14 + 2 * m], static_cast<uint16_t>(200 + m));
  le::put16(&image_[464], 5);
  le::put16(&image_[466], 6);
  // Two registered cars with 3 and 4 additions; an empty slot's count is not added.
  le::put16(&image_[472], 0x0101);
  le::put16(&image_[474], 0x0102);
  // Cells 64, 65 and 66 of the table at byte 536 go with slots 0, 1 and 2. Slot 2 still holds
  // 0xFFFF from SetUp, so its 50 stays out and the page shows 3 + 4 = 7.
  le::put16(&image_[536 + 2 * 64], 3);
  le::put16(&image_[536 + 2 * 65], 4);
  le::put16(&image_[536 + 2 * 66], 50);
  // Plays of 60 s (cell 2), 629 s (cell 20) and 630 s (cell 21), and two more in cell 31.
  le::put16(&image_[44 + 2 * 2], 1);
  // A cell covers 30 seconds: 629 / 30 gives 20 and 630 / 30 gives 21. The row from 10M00S to
  // 10M29S is cell 20 alone, and the last row adds up the cells from 21 on, here 1 + 2 = 3.
  le::put16(&image_[44 + 2 * 20], 1);
  le::put16(&image_[44 + 2 * 21], 1);
  le::put16(&image_[44 + 2 * 31], 2);
  // The total is 60 + 629 + 630 = 1319 seconds. Divided by the 10 plays at byte 32 it gives 131
  // with the fraction dropped, shown as 2M11S.
  le::put32(&image_[28], 1319);
  le::put32(&image_[40], 630);
  le::put32(&image_[36], 60);

  TCL_MENU_BOOKKEEPING_ORVO books;
  TCL_LINK_ITEM link("BOOKKEEPING", &books);
  openMain(&link);
  press(cUi::kBTN_TEST);
  frame();
  frame();
  // The series stays on the stack under the page it shows, with the main menu below both.
  EXPECT_EQ(root_.GetMenuCount(), 3);
  EXPECT_NE(line("BOOKKEEPING 1/3"), "");
  EXPECT_EQ(trim(value("COIN 1              ")), "11");
  EXPECT_EQ(trim(value("COIN 2              ")), "22");
  EXPECT_EQ(line("COIN 3"), "");
  EXPECT_EQ(trim(value("TOTAL COINS         ")), "4333");
  // Checks the width of the field, not the number in it.
  EXPECT_EQ(value("TOTAL CREDITS       ").size(), 18u);

  press(cUi::kBTN_TEST);
  frame();
  frame();
  EXPECT_NE(line("BOOKKEEPING 2/3"), "");
  EXPECT_EQ(trim(value("NUMBER OF GAMES        ")), "10");
  // Both numbers are right-aligned in ten columns, so the blanks are part of what is compared.
  EXPECT_EQ(value("NUMBER OF KOUDOU       "), "       100 /       200");
  EXPECT_EQ(value("NUMBER OF TIME ATTACK  "), "       101 /       201");
  EXPECT_EQ(value("NUMBER OF IN-SHOP VS   "), "       103 /       203");
  EXPECT_EQ(value("NUMBER OF EVENT        "), "       104 /       204");
  EXPECT_EQ(line("NUMBER OF NETWORK"), "");
  EXPECT_EQ(trim(value("NUMBER OF CAR ADDITION ")), "7");
  EXPECT_EQ(trim(value("NUMBER OF CARD SELL    ")), "5");

  press(cUi::kBTN_TEST);
  frame();
  frame();
  EXPECT_NE(line("BOOKKEEPING 3/3"), "");
  EXPECT_EQ(trim(value(" 0M00S - 0M59S          ")), "0");
  EXPECT_EQ(trim(value(" 1M00S - 1M59S          ")), "1");
  EXPECT_EQ(trim(value("10M00S -10M29S          ")), "1");
  EXPECT_EQ(trim(value("OVER    10M30S          ")), "3");
  EXPECT_EQ(trim(value(" AVERAGE  PLAY TIME    ")), "2M11S");
  EXPECT_EQ(trim(value(" SHORTEST PLAY TIME    ")), "1M 0S");
  EXPECT_NE(line("PRESS TEST BUTTON TO EXIT"), "");

  // TEST on the last page closes the series as well, which takes a few more frames than a change
  // of page.
  press(cUi::kBTN_TEST);
  frame();
  frame();
  frame();
  EXPECT_EQ(root_.GetTopMenu(), &main_);
}

// With zero plays there is nothing to divide by, and the shortest time still holds its start
// value; both have to read as zero.
TEST_F(RecordPages, WithoutPlaysTheShortestAndAverageReadZero) {
  TCL_MENU_BOOKKEEPING_ORVO books;
  open(*books.GetPage(2));
  EXPECT_EQ(trim(value(" SHORTEST PLAY TIME    ")), "0M 0S");
  EXPECT_EQ(trim(value(" AVERAGE  PLAY TIME    ")), "0M 0S");
  // A play counter with all bits set is shown as a word instead of 4294967295.
  le::put32(&image_[32], 0xFFFFFFFFu);
  TCL_MENU_BOOKKEEPING_ORVO again;
  // The first page is closed and given two frames to leave the root before the next one opens.
  root_.DeleteMenu();
  frame();
  frame();
  open(*again.GetPage(1));
  EXPECT_EQ(trim(value("NUMBER OF GAMES        ")), "OVERFLOW");
}

// The series is put together by hand from two pages, hence the 1/2 in the title. The stored months
// in image_ are zero until the billing page opens, so a nonzero word shows that the page wrote it.
TEST_F(RecordPages, BillingWritesItsWorkedOutMonthBackAndTheMonthlyPageReadsNA) {
  TCL_GENERAL_CONTINUOUS_MENU series;
  TCL_MENU_BOOKKEEPING_OSTRAV_ORVO billing(&series);
  TCL_MENU_BOOKKEEPING_MONTHLY_ORVO monthly(&series);
  series.AddPageMenu(&billing);
  series.AddPageMenu(&monthly);
  billing.SetPageNumber(1);
  open(billing);
  const cBookKeeping& k = system_->Backup.getBookKeeping();
  for (int e = 0; e < 5; ++e) {
    const uint32_t word = k.getBillingStoredMonth(e);
    EXPECT_NE(word, 0u) << e;
    EXPECT_GE(word & 0xFFu, 1u);
    EXPECT_LE(word & 0xFFu, 12u);
  }
  // Entries step back a month each.
  const uint32_t first = k.getBillingStoredMonth(0), second = k.getBillingStoredMonth(1);
  // The low byte is the month and the bits above it the year. Counting in months makes the step
  // right across a new year: year 7 month 1 is 85, year 6 month 12 is 84, a difference of 1.
  EXPECT_EQ(((first >> 8) * 12 + (first & 0xFF)) - ((second >> 8) * 12 + (second & 0xFF)), 1u);
  EXPECT_NE(line("BOOKKEEPING 1/2"), "");
  root_.DeleteMenu();
  frame();
  frame();
  open(monthly);
  EXPECT_EQ(trim(value("MONTHLY RECORD OF ...  ")), "N/A");
  EXPECT_EQ(trim(value("STORED TIME            ")), "----/--/-- --:--");
  EXPECT_EQ(trim(value("NUMBER OF CARD PLAY    ")), "N/A");
}

TEST_F(RecordPages, BackupClearCancelsByDefaultAndClearsEverythingWithYes) {
  // The restart takes the bookkeeping off image_ and onto the backup memory, so that the clear can
  // be read back after the second restart below.
  restartCabinet();
  cBookKeeping& k = system_->Backup.getBookKeeping();
  system_->Backup.setDefaultData();
  k.incCardIssued();
  ASSERT_EQ(k.getCardIssued(), 1u);
  // Leaves one card in the save-failure list, so that the empty list after the clear means
  // something.
  system_->Backup.getCardBackup().checkInAsSaveFailure(77, 1, false, 0, 0, 0, "abc", 3);
  arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin = 9;

  TCL_MENU_BACKUP_DATA_CLEAR_ORVO page;
  TCL_LINK_ITEM link("BACKUP DATA CLEAR", &page);
  openMain(&link);
  press(cUi::kBTN_TEST);
  // The cursor starts on NO, so TEST alone cancels and the issued count stays at 1.
  EXPECT_EQ(line("->"), "->NO  (CANCEL)");
  press(cUi::kBTN_TEST);
  frame();
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  EXPECT_EQ(k.getCardIssued(), 1u);

  press(cUi::kBTN_TEST);
  press(cUi::kBTN_SERVICE);
  EXPECT_EQ(line("->"), "->YES (CLEAR)");
  press(cUi::kBTN_TEST);
  // The record is already cleared in the frames of the press; the wait that follows is display.
  EXPECT_EQ(k.getCardIssued(), 0u);
  sCardResidentsArray residents{};
  EXPECT_EQ(system_->Backup.getCardBackup().getQueryResidentsAsSaveFailure(&residents), 0);
  EXPECT_NE(line("PLEASE WAIT A MOMENT"), "");
  // SERVICE and TEST do nothing while it blinks.
  for (int i = 0; i < 80; ++i) press(cUi::kBTN_SERVICE | (i % 2 != 0 ? cUi::kBTN_TEST : 0u));
  EXPECT_EQ(root_.GetTopMenu(), &page);
  EXPECT_EQ(line("->"), "->\tCLEARED\t");
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_NE(line("  COMPLETED"), "");
  EXPECT_NE(line("PRESS TEST BUTTON TO EXIT"), "");
  EXPECT_EQ(g_isNotCleared, 0);
  // The credit manager's counters are cleared too (the next frame of the manager copies them).
  arcade::_sArcadeManager::execute();
  EXPECT_EQ(arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin, 0u);

  // Written to the battery-backed memory: a restart reads the cleared record back.
  restartCabinet();
  // The reference k was taken before the restart, so the counters are read through the current
  // instance.
  EXPECT_EQ(cSystem::_pInstance->Backup.getBookKeeping().getCardIssued(), 0u);
  EXPECT_EQ(cSystem::_pInstance->Backup.getBookKeeping().getTimeShortest(), 0xFFFFFFFFu);
  // Puts the bookkeeping back on image_, as SetUp left it, for the rest of the test.
  system_->Backup.getBookKeeping().initialize(image_.data(), static_cast<uint32_t>(image_.size()));

  press(cUi::kBTN_TEST);
  frame();
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  press(cUi::kBTN_TEST);
  frame();  // the entry's cursor shows from the tick after it
  // A new entry starts over: the cursor is on NO again and CLEARED has turned back into the YES
  // caption.
  EXPECT_EQ(line("->"), "->NO  (CANCEL)");
  EXPECT_NE(line("  YES (CLEAR)"), "");
  EXPECT_NE(line("SELECT WITH SERVICE BUTTON"), "");
}

// The page works on a copy of the record taken when it opens, and writes it back on closing if
// something was edited.
TEST_F(RecordPages, DebugAssignmentsShowTheClearedRecordAndWriteOnlyChanges) {
  g_pBackup_eeprom->clear();
  g_pBackup_eeprom->getRecord()[35] = 0x81;  // no server box
  TCL_MENU_DEBUG_ASSIGNMENTS_ORVO page;
  open(page);
  frame();
  EXPECT_EQ(line("  P2P MATCHING MODE"), "  P2P MATCHING MODE            ENABLE");
  EXPECT_EQ(line("  UDP PORT"), "  UDP PORT BINDING MODE        AUTO");
  EXPECT_EQ(line("  RACE TIME"), "  RACE TIME INFINITE           DISABLE");
  EXPECT_EQ(line("  SERVER MODE"), "  SERVER MODE                  1:EXTRA(DEBUG)");
  EXPECT_NE(line("  SERVERBOX : DISABLE"), "");
  EXPECT_NE(line("  PAIR CABINET IP ADDRESS"), "");
  EXPECT_NE(line("  STORE SERVER SUB NETMASK(NO USE)"), "");
  // Counting starts here, so writes from clear() or from the opening are left out.
  resetEepromWrites();
  root_.DeleteMenu();
  frame();
  EXPECT_EQ(eepromWrites(), 0);

  // RACE TIME INFINITE toggled: byte 76 of the record, the word's other bytes kept.
  g_pBackup_eeprom->getRecord()[77] = 0x5A;
  // Byte 77 has to be set before the page opens, or the page's copy would hold the old value and
  // write that back.
  open(page);
  moveTo("RACE TIME INFINITE           ");
  press(cUi::kBTN_TEST);
  root_.DeleteMenu();
  // The write comes with the closing of the page, not with the toggle, so the record is looked at
  // after this frame.
  frame();
  EXPECT_EQ(g_pBackup_eeprom->getRecord()[76], 1);
  EXPECT_EQ(g_pBackup_eeprom->getRecord()[77], 0x5A);
  EXPECT_GT(eepromWrites(), 0);
}

// A stored server mode above 7 shows as mode 0; opening and closing the page leaves the record
// as it was (no write), and only an edit writes the page's copy back, server mode 0 with it.
TEST_F(RecordPages, DebugAssignmentsWriteNothingWithoutAnEditWhateverTheServerModeHolds) {
  // Mode 7 is the last one with a text of its own and 8 the first beyond it; 9 and 0xFF show that
  // the fallback holds further up.
  const struct {
    uint8_t stored;
    const char* shown;
  } cases[] = {{7, "7:INTRA(DEVELOP) EXP"}, {8, "0:EXTRA(FINAL)"}, {9, "0:EXTRA(FINAL)"}, {0xFF, "0:EXTRA(FINAL)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stored));
    g_pBackup_eeprom->clear();
    uint8_t* record = g_pBackup_eeprom->getRecord();
    record[88] = c.stored;
    // The snapshot of 100 bytes takes in both bytes looked at below, 64 and 88.
    const std::vector<uint8_t> before(record, record + 100);
    TCL_MENU_DEBUG_ASSIGNMENTS_ORVO page;
    open(page);
    frame();
    EXPECT_EQ(line("  SERVER MODE"), std::string("  SERVER MODE                  ") + c.shown);
    resetEepromWrites();
    root_.DeleteMenu();
    frame();
    EXPECT_EQ(eepromWrites(), 0) << "opened and closed without an edit";
    EXPECT_EQ(std::vector<uint8_t>(record, record + 100), before);

    // An edit writes the copy as the page shows it.
    open(page);
    moveTo("P2P MATCHING MODE            ");
    press(cUi::kBTN_TEST);
    root_.DeleteMenu();
    frame();
    EXPECT_GT(eepromWrites(), 0);
    // The expected value comes from the snapshot, so the check holds whatever clear() put there: 1
    // turns to 0, anything else to 1.
    EXPECT_EQ(record[64], before[64] == 1 ? 0 : 1);
    // Mode 7 is written back as it was, while 8, 9 and 0xFF become 0, although the edit was to
    // another entry.
    EXPECT_EQ(record[88], c.stored > 7 ? 0 : c.stored);
  }
}

TEST_F(RecordPages, PasswordEntryStepsTheAlphabetAndMatchesTheCodes) {
  // Without the variable the built-in codes apply, whatever the environment of the test run holds.
  unsetenv("VANTOR_TESTMODE_PASSWORDS");
  TCL_MENU_PASSWORD_CONFIRMATION_ORVOE page;
  open(page);
  moveTo("INPUT PASSWORD :           ");
  press(cUi::kBTN_TEST);
  frame();
  ASSERT_TRUE(TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::isEditing());
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->INPUT PASSWORD"), "->INPUT PASSWORD : A         ");
  press(cUi::kBTN_TEST);
  // Column 19 is the first password position: 2 for the marker, 14 for the caption and 3 for the
  // colon with its blanks.
  EXPECT_EQ(line("->INPUT PASSWORD").substr(19, 1), "B");
  // B is character 1, so 31 more presses reach character 32, the 9. The alphabet thus has 33
  // characters, and the next press wraps to A.
  for (int i = 2; i < 33; ++i) press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->INPUT PASSWORD").substr(19, 1), "9");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->INPUT PASSWORD").substr(19, 1), "A");
  EXPECT_EQ(line("                   ^"), "                   ^               ");
  // Out of editing past the eighth position, then a wrong code.
  for (int i = 0; i < 8; ++i) press(cUi::kBTN_SERVICE);
  EXPECT_FALSE(TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::isEditing());
  moveTo("CONFIRM");
  press(cUi::kBTN_TEST);
  frame();
  EXPECT_NE(line("This input password is incorrect."), "");
  EXPECT_NE(line("RESULT : ---"), "");
}

TEST_F(RecordPages, PasswordCodesComeFromTheSettingAndAMalformedOneKeepsTheDefaults) {
  // Seven codes of eight characters, separated by commas. The first and the sixth differ in their
  // last character alone, so a match has to compare all eight.
  setenv("VANTOR_TESTMODE_PASSWORDS", "AAAAAAAA,BBBBBBBB,CCCCCCCC,DDDDDDDD,EEEEEEEE,AAAAAAAB,GGGGGGGG", 1);
  EXPECT_TRUE(TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::loadPasswords());
  TCL_MENU_PASSWORD_CONFIRMATION_ORVOE page;
  open(page);
  moveTo("INPUT PASSWORD :           ");
  press(cUi::kBTN_TEST);
  frame();
  // "AAAAAAAB": code 6, type 5 and the second byte 255.
  for (int position = 0; position < 8; ++position) {
    // The first TEST on a position gives A; on the last position a second one steps to B. SERVICE
    // moves on, and after the eighth position it ends the editing, so moveTo can use the button
    // again.
    press(cUi::kBTN_TEST);
    if (position == 7) press(cUi::kBTN_TEST);
    press(cUi::kBTN_SERVICE);
  }
  moveTo("CONFIRM");
  press(cUi::kBTN_TEST);
  frame();
  EXPECT_NE(line("Character Parts - type05"), "");
  EXPECT_NE(line("RESULT : PASSWORD APPLIED "), "");
  EXPECT_EQ(TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::secondResult(), 255);

  // Three ways to be malformed: too few codes, a character that is not accepted, and lower case.
  for (const char* bad : {"AAAAAAAA", "AAAAAAA1,BBBBBBBB,CCCCCCCC,DDDDDDDD,EEEEEEEE,FFFFFFFF,GGGGGGGG",
                          "aaaaaaaa,BBBBBBBB,CCCCCCCC,DDDDDDDD,EEEEEEEE,FFFFFFFF,GGGGGGGG"}) {
    setenv("VANTOR_TESTMODE_PASSWORDS", bad, 1);
    EXPECT_FALSE(TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::loadPasswords()) << bad;
    // The table still held the earlier setting's first code, so a difference here shows that a
    // refused setting brings the defaults back instead of keeping the last good codes.
    EXPECT_NE(std::memcmp(passwdtbl[0], "AAAAAAAA", 8), 0) << bad;
  }
  // The environment belongs to the whole process, so the variable must not reach later tests.
  unsetenv("VANTOR_TESTMODE_PASSWORDS");
}

TEST_F(RecordPages, TheHostBuildsTheMainMenuWithTheCursorOnExitAndExitWritesTheMarker) {
  // SetUp had pointed this at the fixture's own root; it is cleared so that the sequence sets up
  // its own.
  g_pTclTest = nullptr;
  const std::string root = temp_.file("boot");
  ::mkdir(root.c_str(), 0700);
  // The folder goes into the settings before the sequence is created; the marker is looked for
  // under it at the end.
  settings_.testModeRoot = root;
  arcade::_sArcadeManager::setSettings(settings_);
  cUi::pInstance = &ui_;

  seqTestmode sequence;
  sequence.onCreate(nullptr);
  ASSERT_NE(g_pTclMenu_CustomMain, nullptr);
  ASSERT_EQ(g_pTclTest->GetTopMenu(), g_pTclMenu_CustomMain);
  sequence.onUpdate(nullptr);
  const char* const order[] = {"GAME TEST MODE", "INPUT TEST", "OUTPUT TEST", "FORCE FEEDBACK", "INPUT ASSIGNMENTS",
                               "GAME ASSIGNMENTS", "IC CARD R/W & PRINTER TEST", "IC CARD RESTORATION",
                               "NETWORK TEST", "CLOSE SETTING", "BOOKKEEPING", "BACKUP DATA CLEAR", " ", "EXIT"};
  for (int i = 0; i < 14; ++i) {
    EXPECT_STREQ(g_pTclMenu_CustomMain->GetItem(i)->TCL_ITEM::GetCaption(), order[i]) << i;
  }
  // Entry 12 is a blank line, so EXIT is entry 13, and TEST straight after the start would leave
  // the menu.
  EXPECT_EQ(g_pTclMenu_CustomMain->GetCursor(), 13);

  // NETWORK TEST without an EEPROM record opens the page with the server box and comes back
  // two frames after it closed.
  orvo::cBackup_eeprom* eeprom = g_pBackup_eeprom;
  // The pointer is taken away for this part and given back below, because the dispatcher picks its
  // page by whether a record is there.
  g_pBackup_eeprom = nullptr;
  // Sub menus are numbered apart from entries: NETWORK TEST is entry 8 in the list above but sub
  // menu 7.
  auto* dispatcher = static_cast<TCL_MENU_NETWORK_TEST_ALL*>(g_pTclMenu_CustomMain->GetSubMenu(7));
  g_pTclTest->AddMenu(dispatcher);
  frame();
  frame();
  EXPECT_EQ(g_pTclTest->GetTopMenu(), dispatcher->GetSubMenu(1));
  g_pTclTest->DeleteMenu();
  // One frame after its page has closed the dispatcher is on top again; two more and it has closed
  // itself.
  frame();
  EXPECT_EQ(g_pTclTest->GetTopMenu(), dispatcher);
  frame();
  frame();
  EXPECT_EQ(g_pTclTest->GetTopMenu(), g_pTclMenu_CustomMain);
  g_pBackup_eeprom = eeprom;

  // EXIT: the marker and the sequence's end; leaving empties the tree.
  ui_.ulTrg = ui_.ulSts = cUi::kBTN_TEST;
  // The buttons are set by hand because the sequence is driven by its own update and not by
  // frame(). They are released before the next update, so TEST is seen once.
  sequence.onUpdate(nullptr);
  ui_.ulTrg = ui_.ulSts = 0;
  sequence.onUpdate(nullptr);
  sequence.onUpdate(nullptr);
  EXPECT_TRUE(sequence.isMarkerWritten());
  struct stat st{};
  // A result of 0 from stat means that the marker is really on disk, besides the sequence's own
  // flag.
  EXPECT_EQ(::stat((root + "/torvboot/test").c_str(), &st), 0);
  // Leaving has to clear all three globals, or they would point into a menu tree that is gone.
  sequence.onExit(nullptr);
  EXPECT_EQ(g_pTclTest, nullptr);
  EXPECT_EQ(g_pTclMenu_CustomMain, nullptr);
  EXPECT_EQ(g_pTclDrawEngine, nullptr);
}

}  // namespace
