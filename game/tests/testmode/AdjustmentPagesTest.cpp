// The pedal and steering calibration pages over the simulated node's analog channels: the
// read-outs and scales, RESET, the ranges stored in the EEPROM record and handed to the input
// driver, and nothing stored without a node.
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "game/input/UiJVS.h"
#include "game/testmode/MenuAdjustmentPedal.h"
#include "game/testmode/MenuAdjustmentSteering.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/tests/testmode/PagesFixture.h"
#include "game/util/Backup_eeprom.h"

#include <gtest/gtest.h>

#include <string>

using namespace testmode_test;
using orvo::cBackup_eeprom;

namespace {

class AdjustmentPages : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (!HasFatalFailure()) openMain(&exit_);
  }
  // The page pushed and entered with the node's channel at a reading.
  void enter(TCL_MENU& page, int channel, uint8_t reading) {
    node().setAnalog8(channel, reading);
    frame();  // the node's answer is read before the page's entry
    open(page);
  }
  void pedal(int channel, uint8_t reading) {
    node().setAnalog8(channel, reading);
    frame();
    frame();
  }
  void leave() {
    moveTo("EXIT");
    press(cUi::kBTN_TEST);
  }
  // The column of the marker character of the row that ends with it.
  int columnOf(const std::string& ending) {
    for (const RecordingDraw::Text& t : screen()) {
      if (t.text.size() >= ending.size() && t.text.compare(t.text.size() - ending.size(), ending.size(), ending) == 0 &&
          t.text.find_first_not_of(' ') == t.text.size() - ending.size()) {
        return static_cast<int>(t.text.size() - ending.size());
      }
    }
    return -1;
  }

  TCL_LINK_ITEM exit_{"EXIT", nullptr};
};

}  // namespace

TEST_F(AdjustmentPages, GasFollowsThePedalStoresTheRangeAndNarrowsTheDriversRange) {
  TCL_MENU_ADJUSTMENT_ACCEL_ORVO gas;
  enter(gas, 1, 0x30);
  EXPECT_EQ(gas.GetMinimum(), 29) << "the record's default";
  EXPECT_EQ(gas.GetMaximum(), 203);
  frame();
  EXPECT_EQ(line("GAS ="), "GAS = 30H");
  EXPECT_EQ(line("(MIN"), "(MIN 1DH : MAX CBH)");
  EXPECT_EQ(gas.GetCursor(), 12) << "on EXIT";
  EXPECT_EQ(line("    FIRST"), "    FIRST, STEP ON THE GAS PEDAL FULLY, AND RELEASE IT");
  pedal(1, 0xF0);
  pedal(1, 0x20);
  EXPECT_EQ(line("(MIN"), "(MIN 1DH : MAX F0H)");
  EXPECT_EQ(line("GAS ="), "GAS = 20H");
  // The scale: MAX and its mark at 240 / 6 = 40, the reading at 32 / 6 + 1 = 6, MIN at 4.
  EXPECT_EQ(columnOf("MAX"), 40);
  EXPECT_EQ(columnOf("v"), 41);
  EXPECT_EQ(columnOf("o"), 6);
  EXPECT_EQ(columnOf("^"), 5);
  EXPECT_EQ(columnOf("MIN"), 4);
  resetEepromWrites();
  leave();
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_ADJ_ACC_MIN], 29);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_ADJ_ACC_MAX], 240);
  EXPECT_GT(eepromWrites(), 0);
  EXPECT_EQ(cUiJVS::nAccAdjMin, 37);
  EXPECT_EQ(cUiJVS::nAccAdjMax, 232);
  EXPECT_EQ(cUiJVS::nBrkAdjMin, 32) << "the brake's untouched";
  // Unchanged on the next visit: nothing written, the driver's range left as it is.
  cUiJVS::nAccAdjMin = 1;
  enter(gas, 1, 0x40);
  resetEepromWrites();
  leave();
  EXPECT_EQ(eepromWrites(), 0);
  EXPECT_EQ(cUiJVS::nAccAdjMin, 1);
}

TEST_F(AdjustmentPages, ResetStartsOverFromTheReading) {
  TCL_MENU_ADJUSTMENT_ACCEL_ORVO gas;
  enter(gas, 1, 0x20);
  pedal(1, 0xF0);
  pedal(1, 0x20);
  press(cUi::kBTN_UP2);
  EXPECT_EQ(line("->"), "->RESET ");
  press(cUi::kBTN_TEST);
  frame();
  EXPECT_EQ(line("(MIN"), "(MIN 20H : MAX 20H)");
  pedal(1, 0x90);
  EXPECT_EQ(line("(MIN"), "(MIN 20H : MAX 90H)") << "pressing raises only the maximum";
}

TEST_F(AdjustmentPages, AnUnusableStoredRangeStartsFromTheReading) {
  record()[cBackup_eeprom::kOFS_ADJ_ACC_MIN] = 100;
  record()[cBackup_eeprom::kOFS_ADJ_ACC_MAX] = 100;
  record()[cBackup_eeprom::kOFS_ADJ_BRK_MIN] = 200;
  record()[cBackup_eeprom::kOFS_ADJ_BRK_MAX] = 100;
  TCL_MENU_ADJUSTMENT_ACCEL_ORVO gas;
  enter(gas, 1, 0x50);
  EXPECT_EQ(gas.GetMinimum(), 0x50);
  EXPECT_EQ(gas.GetMaximum(), 0x50);
  leave();
  TCL_MENU_ADJUSTMENT_BRAKE_ORVO brake;
  enter(brake, 2, 0x60);
  EXPECT_EQ(brake.GetMinimum(), 200) << "the brake keeps its stored minimum";
  EXPECT_EQ(brake.GetMaximum(), 0x60);
  frame();
  EXPECT_EQ(line("(MIN"), "(MIN 60H : MAX 60H)") << "until a lower reading comes, which this one is";
  EXPECT_EQ(line("BRAKE ="), "BRAKE = 60H");
  EXPECT_EQ(line("    FIRST"), "    FIRST, STEP ON THE BRAKE PEDAL FULLY, AND RELEASE IT");
  leave();
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_ADJ_BRK_MIN], 0x60);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_ADJ_BRK_MAX], 0x60);
  EXPECT_EQ(cUiJVS::nBrkAdjMin, 0x68);
  EXPECT_EQ(cUiJVS::nBrkAdjMax, 0x58) << "byte arithmetic, as the driver is given it";
}

TEST_F(AdjustmentPages, WithoutANodeThePagesShowNoDataAndStoreNothing) {
  _sInterfaceJvsManager::terminate();
  TCL_MENU_ADJUSTMENT_ACCEL_ORVO gas;
  open(gas);
  frame();
  EXPECT_EQ(line("GAS ="), "GAS = NO DATA");
  resetEepromWrites();
  leave();
  EXPECT_EQ(eepromWrites(), 0);
  EXPECT_EQ(record()[cBackup_eeprom::kOFS_ADJ_ACC_MIN], 29);
  EXPECT_EQ(cUiJVS::nAccAdjMin, 32);

  TCL_MENU_ADJUSTMENT_STEERING_ORVO steer;
  open(steer);
  frame();
  EXPECT_EQ(line("STEERING ="), "STEERING = NO DATA");
  moveTo("RIGHT");
  press(cUi::kBTN_TEST);
  press(cUi::kBTN_SERVICE);
  press(cUi::kBTN_TEST);
  press(cUi::kBTN_TEST);
  leave();
  EXPECT_EQ(eepromWrites(), 0);
  EXPECT_EQ(cUiJVS::nSteerAdj, 0);
}

TEST_F(AdjustmentPages, SteeringOffsetWrapsTheMarkerFollowsAndAChangeIsStored) {
  struct Case {
    int reading;
    int offset;
    int column;
  };
  const Case cases[] = {{200, 0, 45},  {90, 10, 11}, {128, 0, 25}, {0, 0, 5},   {255, 40, 45},
                        {130, -40, 6}, {129, 0, 25}, {127, 0, 25}, {126, 0, 24}};
  for (const Case& c : cases) {
    EXPECT_EQ(TCL_MENU_ADJUSTMENT_STEERING_ORVO::markerColumn(c.reading, c.offset), c.column)
        << c.reading << " " << c.offset;
  }
  TCL_MENU_ADJUSTMENT_STEERING_ORVO steer;
  enter(steer, 0, 200);
  frame();
  EXPECT_EQ(line("STEERING ="), "STEERING =   0");
  EXPECT_EQ(columnOf("o"), 45);
  EXPECT_EQ(columnOf("^"), 25);
  EXPECT_EQ(columnOf("CENTER"), 23);
  // An offset of 40 from the record; RIGHT then gives -40.
  leave();
  record()[cBackup_eeprom::kOFS_ADJ_STEER] = 40;
  enter(steer, 0, 90);
  frame();
  EXPECT_EQ(line("STEERING ="), "STEERING =  40");
  moveTo("RIGHT");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("STEERING ="), "STEERING = -40");
  EXPECT_EQ(columnOf("o"), 5);
  // LEFT at -40 gives 40; once more 39; then +10 the long way round: RIGHT 11 times from -40.
  press(cUi::kBTN_SERVICE);
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("STEERING ="), "STEERING =  40");
  press(cUi::kBTN_UP2);
  for (int i = 0; i < 51; ++i) press(cUi::kBTN_TEST);
  EXPECT_EQ(line("STEERING ="), "STEERING =  10");
  EXPECT_EQ(columnOf("o"), 11);
  resetEepromWrites();
  leave();
  EXPECT_EQ(static_cast<int8_t>(record()[cBackup_eeprom::kOFS_ADJ_STEER]), 10);
  EXPECT_EQ(cUiJVS::nSteerAdj, 10);
  EXPECT_GT(eepromWrites(), 0);
  // Negative offsets are stored as signed bytes and read back.
  enter(steer, 0, 128);
  moveTo("RIGHT");
  for (int i = 0; i < 31; ++i) press(cUi::kBTN_TEST);  // 10 -> 40 -> -40 after the wrap
  leave();
  EXPECT_EQ(static_cast<int8_t>(record()[cBackup_eeprom::kOFS_ADJ_STEER]), -40);
  EXPECT_EQ(g_pBackup_eeprom->getAdjSteerValue(), -40);
  EXPECT_EQ(cUiJVS::nSteerAdj, -40);
}
