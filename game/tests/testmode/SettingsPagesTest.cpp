// The settings pages over the EEPROM record: the closing schedule and the game assignments
// (with the seat's fixed addresses on the simulated interface and the network restore), and
// settings kept across a restart of the cabinet services.
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/board/SimulatedNetwork.h"
#include "game/testmode/MenuAdjustmentSteering.h"
#include "game/testmode/MenuCloseSetting.h"
#include "game/testmode/MenuForceFeedback.h"
#include "game/testmode/MenuGameAssignments.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/tests/testmode/PagesFixture.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/Config.h"
#include "game/util/System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testmode_test;
using orvo::cBackup_eeprom;

namespace {

// Fixture for working one settings page at a time. A test opens a page over a main menu holding an
// EXIT link, works it with the service and test keys, leaves it, and then compares the record's
// bytes or the backup object's getters.
class SettingsPages : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so control still
    // arrives here. The check keeps the main menu from being opened on a half-built fixture.
    if (!HasFatalFailure()) openMain(&exit_);
  }
  // Closes the open page through its EXIT entry. The closing schedule and the game assignments
  // store their changes at this point, so the record is compared after this call.
  void leave() {
    moveTo("EXIT");
    press(cUi::kBTN_TEST);
  }
  // The decide key on the entry with that caption.
  void decide(const std::string& caption) {
    // The text is the bare caption with its padding, without marker or value. The daily closing
    // time has a caption of seven blanks, which is why some tests pass a string of spaces.
    moveTo(caption);
    press(cUi::kBTN_TEST);
  }
  // Asks the simulated interface itself, so a test sees the address that was applied and not just
  // the one the page has worked out.
  static uint32_t interfaceAddress() {
    arcade::board::InterfaceState state;
    arcade::board::BaseBoard::instance().network().readInterface(&state);
    return state.address;
  }
  // Returns a copy, so later stores do not alter a block already taken. The range is not checked
  // here: from + count has to stay inside the record.
  std::vector<uint8_t> block(uint32_t from, uint32_t count) {
    return std::vector<uint8_t>(record() + from, record() + from + count);
  }

  // Handed to the main menu by address, so it is a member and not a local of SetUp. Its null
  // target makes it a link that closes its menu instead of opening another.
  TCL_LINK_ITEM exit_{"EXIT", nullptr};
};

}  // namespace

TEST_F(SettingsPages, ClosingTimeFromAClearedRecord) {
  TCL_MENU_CLOSE_SETTING_ORVO close;
  open(close);
  EXPECT_EQ(line("  SCHEDULE"), "  SCHEDULE TYPE        OFF       ");
  EXPECT_EQ(line("SELECT"), "SELECT WITH SERVICE BUTTON");
  EXPECT_EQ(line("     PRESS"), "     PRESS TEST BUTTON");
  EXPECT_EQ(line("->"), "->EXIT");
  // Nothing changed: nothing written.
  resetEepromWrites();
  leave();
  EXPECT_EQ(eepromWrites(), 0);
  // EVERY DAY shows 24:00; one step gives 24:15; leaving stores the block.
  open(close);
  decide("SCHEDULE TYPE        ");
  EXPECT_EQ(line("->SCHEDULE"), "->SCHEDULE TYPE        EVERY DAY");
  EXPECT_EQ(line("          24"), "          24:00");
  decide("       ");
  EXPECT_EQ(line("->"), "->        24:15");
  leave();
  EXPECT_GT(eepromWrites(), 0);
  // One type byte, the daily hour and minute, then seven weekday pairs: 1 + 2 + 7 * 2 = 17 bytes.
  // The single step moved the daily minute to 15 and left the weekdays at 24:00.
  const std::vector<uint8_t> daily = {1, 24, 15, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0};
  EXPECT_EQ(block(cBackup_eeprom::kOFS_CLOSE_TYPE, 17), daily);
  EXPECT_EQ(g_pBackup_eeprom->getCloseSettingType(), 1);
  // Leaving does not copy the new values back into this array: it still has type 0 and 24:00 while
  // the record already has type 1 and 24:15.
  EXPECT_EQ(std::vector<uint8_t>(close_setting_orvo, close_setting_orvo + 17),
            (std::vector<uint8_t>{0, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0, 24, 0}))
      << "the staging copy holds the block as it was loaded";
}

TEST_F(SettingsPages, ClosingTimeWeekAndBackStillWritesAndLimitsAre19To3045) {
  TCL_MENU_CLOSE_SETTING_ORVO close;
  open(close);
  decide("SCHEDULE TYPE        ");
  // The cursor is still on the type row, so a second press goes on from EVERY DAY to WEEK. A third
  // would wrap to OFF, which is used further down.
  press(cUi::kBTN_TEST);  // WEEK
  EXPECT_EQ(line("->SCHEDULE"), "->SCHEDULE TYPE        WEEK     ");
  EXPECT_EQ(line("  TUE"), "  TUE     24:00");
  decide("TUE    ");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->TUE"), "->TUE     24:30");
  decide("SCHEDULE TYPE        ");  // back to OFF, the stored type
  EXPECT_EQ(line("  TUE"), "") << "hidden";
  resetEepromWrites();
  // The type is OFF again, as stored, and the weekday row is hidden, yet its 24:30 still counts as
  // a change. Comparing the type alone would lose the edit.
  leave();
  EXPECT_GT(eepromWrites(), 0) << "the weekday differs";
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_CLOSE_TYPE], 0);
  EXPECT_EQ(g_pBackup_eeprom->getCloseHourOfWeek(2), 24);
  EXPECT_EQ(g_pBackup_eeprom->getCloseMinuteOfWeek(2), 30);
  // Stored times off the step and at the end of the range.
  uint8_t* stored = record() + cBackup_eeprom::kOFS_CLOSE_TYPE;
  // The bytes are changed directly in the record while no closing page is open; the next open has
  // to load them. The same pointer later shows what leaving stored.
  stored[0] = 1;
  stored[1] = 24;
  stored[2] = 10;
  open(close);
  EXPECT_EQ(line("          24"), "          24:10") << "shown as stored";
  decide("       ");
  // The step is added to the minute without rounding: 10 + 15 = 25, so the time stays off the
  // quarter hours.
  EXPECT_EQ(line("->"), "->        24:25");
  leave();
  stored[1] = 30;
  stored[2] = 45;
  open(close);
  decide("       ");
  EXPECT_EQ(line("->"), "->        19:00") << "past 30:45 (not 31:45) comes 19:00";
  leave();
  EXPECT_EQ(stored[1], 19);
  EXPECT_EQ(stored[2], 0);
}

TEST_F(SettingsPages, ClosingTimeWithoutTheRecordKeepsItsValuesAndWritesNothing) {
  TCL_MENU_CLOSE_SETTING_ORVO close;
  open(close);
  decide("SCHEDULE TYPE        ");
  decide("       ");
  leave();
  // The pointer is put back before the record is compared. Just EXPECT checks stand between the
  // two assignments, so a failed one cannot return from the test with the global still null.
  cBackup_eeprom* saved = g_pBackup_eeprom;
  g_pBackup_eeprom = nullptr;
  open(close);
  EXPECT_EQ(line("          24"), "          24:15") << "the last values held";
  decide("       ");
  leave();
  g_pBackup_eeprom = saved;
  // The press without the record would have made the minute 30. The byte still has the 15 stored
  // by the first leave.
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_CLOSE_DAILY + 1], 15) << "nothing written without the record";
}

namespace {

// Adds readers for the value column of the seat and server box rows, and a way to plant a seat
// byte before a page is built.
class GameAssignments : public SettingsPages {
protected:
  std::string seat() {
    // The value begins at column 31: two characters of marker and a caption padded to 29. The row
    // is looked for with and without the cursor; if neither is on the screen, substr throws on the
    // empty string and the test fails.
    return line("  SEAT NUMBER").empty() ? line("->SEAT NUMBER").substr(31) : line("  SEAT NUMBER").substr(31);
  }
  std::string serverBox() {
    const std::string shown = line("  SERVER BOX").empty() ? line("->SERVER BOX") : line("  SERVER BOX");
    return shown.substr(31);
  }
  void stepSeat(int times) {
    moveTo("SEAT NUMBER                  " + std::string());
    for (int i = 0; i < times; ++i) press(cUi::kBTN_TEST);
  }
  // The low bits hold the seat, 0 for SINGLE and 1 to 8 for A1 to D2; bit 0x80 means no server
  // box. So 2 is "A2" and 0x82 is "2P". Call it before constructing the page, because the
  // constructor already loads the record.
  void setSeatByte(uint8_t value) { record()[cBackup_eeprom::kOFS_SEAT] = value; }
};

// Moves onto the row whose caption starts with the text (the page rewrites these captions).
#define MOVE_TO_ROW(prefix)                                                             \
  do {                                                                                  \
    for (int i = 0; i < 20 && line("->" prefix).empty(); ++i) press(cUi::kBTN_SERVICE); \
    ASSERT_FALSE(line("->" prefix).empty()) << prefix;                                  \
  } while (0)

}  // namespace

TEST_F(GameAssignments, BuildingLoadsTheSettingsAndLeavingWithoutChangeWritesNothing) {
  record()[cBackup_eeprom::kOFS_DIFFICULTY] = 3;
  record()[cBackup_eeprom::kOFS_OSTRAV_VS] = 0;
  TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
  // Checked before the page is opened, so the value can have come from construction alone.
  // Anything a test plants in the record must therefore be there before the page object exists.
  EXPECT_EQ(game_assign_orvo[1], 3) << "the constructor ran OnEnter";
  open(page);
  EXPECT_EQ(line("  GAME"), "  GAME DIFFICULTY              HARD");
  EXPECT_EQ(line("  ADVERTISE"), "  ADVERTISE SOUND              ON");
  EXPECT_EQ(line("  DEFAULT"), "  DEFAULT VIEW                 DRIVER");
  EXPECT_EQ(line("  CARD"), "  CARD R/W USE                 OUT OF SERVICE") << "no card unit in the fixture";
  EXPECT_EQ(line("  IN-SHOP"), "  IN-SHOP VS LIMIT OF WIN      INFINITY");
  EXPECT_EQ(serverBox(), "ON");
  EXPECT_EQ(seat(), "SINGLE");
  EXPECT_EQ(line("->"), "->EXIT");
  resetEepromWrites();
  leave();
  EXPECT_EQ(eepromWrites(), 0);
  // A change: the block is written with the network-service byte as it was.
  open(page);
  MOVE_TO_ROW("GAME DIFFICULTY");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->GAME"), "->GAME DIFFICULTY              VERY HARD");
  leave();
  EXPECT_GT(eepromWrites(), 0);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_DIFFICULTY], 4);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_OSTRAV_VS], 0);
}

TEST_F(GameAssignments, SeatSteppingWithAndWithoutTheServerBox) {
  TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
  open(page);
  // Ten presses from SINGLE: the eight seats, SINGLE again after D2, and A1 once more to show the
  // wrap.
  const char* const withBox[] = {"A1", "A2", "B1", "B2", "C1", "C2", "D1", "D2", "SINGLE", "A1"};
  MOVE_TO_ROW("SEAT NUMBER");
  for (const char* expected : withBox) {
    press(cUi::kBTN_TEST);
    EXPECT_EQ(seat(), expected);
  }
  EXPECT_EQ(game_assign_orvo[3], 1) << "A1: seat 1 with the server box";
  // Server box off at "A1": "1P" and its fixed address.
  MOVE_TO_ROW("SERVER BOX");
  press(cUi::kBTN_TEST);
  frame();
  EXPECT_EQ(serverBox(), "OFF");
  EXPECT_EQ(seat(), "1P");
  // Seat 1 with the no-server-box bit: 0x80 | 1. The seat number survives the switch and the flag
  // is added to it.
  EXPECT_EQ(game_assign_orvo[3], 0x81);
  EXPECT_EQ(interfaceAddress(), orvo::ipv4(192, 168, 66, 49));
  // Without the server box the cycle has three entries: 1P, 2P, SINGLE. The last octet is 48 plus
  // the low bits of the byte, so 0x82 gives 50 and 0x80 gives 48. Five presses from 1P go round
  // more than once.
  const struct {
    const char* seat;
    uint8_t byte;
    uint32_t address;
  } withoutBox[] = {
      {"2P", 0x82, orvo::ipv4(192, 168, 66, 50)},     {"SINGLE", 0x80, orvo::ipv4(192, 168, 66, 48)},
      {"1P", 0x81, orvo::ipv4(192, 168, 66, 49)},     {"2P", 0x82, orvo::ipv4(192, 168, 66, 50)},
      {"SINGLE", 0x80, orvo::ipv4(192, 168, 66, 48)},
  };
  MOVE_TO_ROW("SEAT NUMBER");
  for (const auto& step : withoutBox) {
    press(cUi::kBTN_TEST);
    EXPECT_EQ(seat(), step.seat);
    EXPECT_EQ(game_assign_orvo[3], step.byte) << step.seat;
    EXPECT_EQ(interfaceAddress(), step.address) << step.seat;
  }
}

TEST_F(GameAssignments, ServerBoxOffAtAPairSeatAndOnAgainWithTheRestore) {
  // Switching the box off reduces a seat to its place in the pair: odd seats become 1P, even ones
  // 2P, and 0 stays SINGLE. Seat 5 (C1) therefore gets the same address as seat 1 would.
  struct Case {
    uint8_t seatByte;
    const char* shown;
    uint32_t address;
  };
  const Case cases[] = {
      {4, "2P", orvo::ipv4(192, 168, 66, 50)},  // B2
      {5, "1P", orvo::ipv4(192, 168, 66, 49)},  // C1
      {0, "SINGLE", orvo::ipv4(192, 168, 66, 48)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    setSeatByte(c.seatByte);
    // Built anew in each pass, after the seat byte is planted, because the page takes its settings
    // from the record on construction.
    TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
    open(page);
    MOVE_TO_ROW("SERVER BOX");
    press(cUi::kBTN_TEST);
    EXPECT_EQ(seat(), c.shown);
    EXPECT_EQ(interfaceAddress(), c.address);
    leave();
    // The page is destroyed at the end of this pass, so the root gets one more tick after the
    // leave while the object still exists.
    root_.OnTick(0);
  }
  // On again at "2P": "A2", and the stored (static) settings applied at once.
  setSeatByte(0x82);
  AM_SYSDATA_NETWORK_ETH0 eth0{};
  // Supplies the address expected after the restore. Without it the later comparison would mean
  // nothing, hence the fatal check.
  ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_Eth0, &eth0), 0);
  TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
  EXPECT_EQ(interfaceAddress(), orvo::ipv4(192, 168, 66, 50)) << "building applied the seat's address";
  open(page);
  EXPECT_EQ(serverBox(), "OFF");
  MOVE_TO_ROW("SERVER BOX");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(seat(), "A2");
  EXPECT_EQ(serverBox(), "ON");
  EXPECT_FALSE(TCL_MENU_GAME_ASSIGNMENTS_ORVO::isRestoring()) << "a static setting ends the restore at once";
  EXPECT_EQ(interfaceAddress(), eth0.address);
  EXPECT_EQ(game_assign_orvo[3], 2);
  leave();
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_SEAT], 2);
  EXPECT_TRUE(cSystem::getConfig()->bUseServerBox) << "the configuration's flag refreshed on leaving";
}

TEST_F(GameAssignments, ADhcpRestoreFreezesThePageWhileItWaits) {
  writeBoardConfig("dhcp = lease\ndhcp_busy_polls = 9\ndhcp_address = 192.168.66.20\ndhcp_netmask = 255.255.255.0\n");
  setSeatByte(0x81);
  // The seat byte has so far been changed in memory. It is saved before the restart, after which
  // the configuration has to come up with the server box off.
  ASSERT_TRUE(g_pBackup_eeprom->update());
  restartCabinet();
  AM_SYSDATA_NETWORK_ETH0 eth0{};
  amSysData_InitNetwork0(&eth0);
  eth0.flags = AM_SYSDATA_ETH0_FLAG_DHCP;
  ASSERT_EQ(amBackupRecordWriteDup(&eth0, &amSysDataRecord_Eth0), 0);
  EXPECT_FALSE(cSystem::getConfig()->bUseServerBox);
  TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
  open(page);
  MOVE_TO_ROW("SERVER BOX");
  // Cleared right before the key that starts the restore, so that sleeps from the restart are not
  // counted.
  sleeps = 0;
  frame(cUi::kBTN_TEST);
  std::vector<std::string> captions;
  // The empty test makes the loop run at least once, and the caption is taken after the frame, so
  // the one on which the restore ends is recorded too. The limit of 12 stops a restore that does
  // not finish from hanging the test.
  for (int i = 0; i < 12 && (TCL_MENU_GAME_ASSIGNMENTS_ORVO::isRestoring() || captions.empty()); ++i) {
    frame(cUi::kBTN_SERVICE);  // no input is taken while it waits
    captions.push_back(line("->SERVER BOX"));
  }
  EXPECT_FALSE(TCL_MENU_GAME_ASSIGNMENTS_ORVO::isRestoring());
  // The client is busy for nine polls, two a tick: the first tick of the restore, then three
  // waiting ones with their dots, then the lease.
  const std::string plain = "->SERVER BOX                   ON";
  const std::string wait = plain + "        PLEASE WAIT";
  EXPECT_EQ(captions, (std::vector<std::string>{plain, wait + ".     ", wait + "..    ", wait + "...   ", plain}));
  // Nine busy polls at two a tick fill four ticks and half of a fifth; the lease arrives in that
  // fifth, which gives five captions and five sleeps.
  EXPECT_EQ(sleeps, 5) << "the client waits a second in each tick of the restore";
  EXPECT_EQ(line("->").compare(0, 12, "->SERVER BOX"), 0) << "the cursor did not move while waiting";
  EXPECT_EQ(seat(), "A1");
  EXPECT_EQ(interfaceAddress(), orvo::ipv4(192, 168, 66, 20));
}

TEST_F(GameAssignments, ContinueOffResetsTheWinLimitAndGreysItOut) {
  TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
  open(page);
  MOVE_TO_ROW("CONTINUE");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->CONTINUE"), "->CONTINUE                     OFF");
  const std::vector<RecordingDraw::Text> rows = screen();
  // Points into the local copy of the screen, so the later key presses cannot invalidate it. The
  // texts are searched by hand because the colour is needed as well as the string.
  const RecordingDraw::Text* inShop = nullptr;
  for (const RecordingDraw::Text& t : rows) {
    if (t.text.find("IN-SHOP") != std::string::npos) inShop = &t;
  }
  ASSERT_NE(inShop, nullptr);
  EXPECT_EQ(inShop->text, "  IN-SHOP VS LIMIT OF WIN       1 TIME");
  EXPECT_EQ(inShop->colour, 0x808080FFu);
  press(cUi::kBTN_SERVICE);
  EXPECT_TRUE(line("->IN-SHOP").empty()) << "the grey row cannot be selected";
  MOVE_TO_ROW("CONTINUE");
  press(cUi::kBTN_TEST);
  press(cUi::kBTN_SERVICE);
  EXPECT_EQ(line("->IN-SHOP"), "->IN-SHOP VS LIMIT OF WIN       1 TIME") << "enabled, still at one win";
  leave();
  // Zero is the stored form of "1 TIME". Switching CONTINUE on again does not bring back the
  // earlier INFINITY.
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_IN_SHOP_VS], 0);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_USE_CONTINUE], 1);
}

TEST_F(GameAssignments, AStoredSeatAboveEightShowsSingleAndIsWrittenBack) {
  setSeatByte(12);
  TCL_MENU_GAME_ASSIGNMENTS_ORVO page;
  open(page);
  EXPECT_EQ(seat(), "SINGLE");
  leave();
  // No setting was changed by key here, yet leaving writes: the page replaced the invalid 12 by 0
  // when it loaded, and that differs from the record.
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_SEAT], 0);
  setSeatByte(0x80 | 7);  // no server box, seat 7: a pair's first cabinet
  TCL_MENU_GAME_ASSIGNMENTS_ORVO other;
  open(other);
  EXPECT_EQ(seat(), "1P");
  leave();
  // 0x87 is cut down to its place in the pair on loading: 7 is odd, so the seat becomes 1 and the
  // byte 0x80 | 1 = 0x81.
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_SEAT], 0x81);
}

TEST_F(SettingsPages, SettingsAreKeptAcrossARestart) {
  // Difficulty, strength, steering offset and closing time changed and left.
  {
    TCL_MENU_GAME_ASSIGNMENTS_ORVO game;
    open(game);
    // Bounded, so a missing row leads to failed checks later and not to an endless loop.
    for (int i = 0; i < 20 && line("->GAME").empty(); ++i) press(cUi::kBTN_SERVICE);
    press(cUi::kBTN_TEST);
    press(cUi::kBTN_TEST);  // NORMAL -> HARD -> VERY HARD
    leave();
  }
  {
    TCL_MENU_FORCE_FEEDBACK_ORVO feedback;
    open(feedback);
    frame(0, 0, 25000);
    frame();
    // Fatal, because the strength cannot be taken as changed by the next press if the page is not
    // ready for it.
    ASSERT_TRUE(TCL_MENU_FORCE_FEEDBACK_ORVO::isReady());
    moveTo("DOWN");
    press(cUi::kBTN_TEST);  // 4 -> 3
    leave();
  }
  {
    node().setAnalog8(0, 128);
    TCL_MENU_ADJUSTMENT_STEERING_ORVO steer;
    open(steer);
    moveTo("LEFT");
    for (int i = 0; i < 7; ++i) press(cUi::kBTN_TEST);  // -7
    leave();
  }
  {
    TCL_MENU_CLOSE_SETTING_ORVO close;
    open(close);
    moveTo("SCHEDULE TYPE        ");
    press(cUi::kBTN_TEST);
    moveTo("       ");
    press(cUi::kBTN_TEST);
    press(cUi::kBTN_TEST);  // 24:30
    leave();
  }
  restartCabinet();
  // Fetched after the restart, so the reference cannot belong to a configuration from before it.
  const cConfig& config = *cSystem::getConfig();
  EXPECT_EQ(config.nDifficulty, 4);
  EXPECT_EQ(config.nForceFeedback, 3);
  EXPECT_EQ(g_pBackup_eeprom->getDifficulty(), 4);
  EXPECT_EQ(g_pBackup_eeprom->getForceFeedBackValue(), 3);
  EXPECT_EQ(g_pBackup_eeprom->getAdjSteerValue(), -7);
  EXPECT_EQ(g_pBackup_eeprom->getCloseSettingType(), 1);
  EXPECT_EQ(g_pBackup_eeprom->getCloseHour(), 24);
  EXPECT_EQ(g_pBackup_eeprom->getCloseMinute(), 30);
}
