// The fixture of the test pages: the cabinet services on the base-board stand-in in a private
// folder (EEPROM, SRAM), the JVS bus's stand-in with one simulated node, a game clock on an
// engine clock the test moves, an input driver whose words the test sets, a recording drawer,
// and the host's root, ticked through the host's key mapping. EEPROM writes are counted.
#pragma once

#include "cabinet/jvs/SimulatedNode.h"
#include "game/app/Timer.h"
#include "game/input/Ui.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/testmode/TclTestSupport.h"
#include "game/tests/util/CabinetFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testmode_test {

class PagesFixture : public cabinet_services_test::CabinetServicesFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // The JVS node's stand-in (address 1).
  arcade::jvs::SimulatedNode& node();
  // One frame: a JVS exchange (the node's answer read, queued outputs sent), the game clock
  // moved on by ms, then the host's key mapping and one root tick with the driver's pressed
  // and held words. True once the last menu has closed.
  bool frame(uint32_t pressed = 0, uint32_t held = 0, uint32_t ms = 16);
  // A button pressed for one frame, then a frame without it.
  void press(uint32_t button);
  // The menu pushed on the root and entered.
  void open(TCL_MENU& menu);
  // The main menu's place under the page under test: main_ with the entries given, opened.
  void openMain(TCL_ITEM* first, TCL_ITEM* second = nullptr);
  // The frame's drawing: the root drawn from column 74, row 3 into the recording drawer, its
  // texts split into rows as the cabinet's drawer does.
  std::vector<RecordingDraw::Text> screen();
  // The drawn text that starts with the prefix (empty when none).
  std::string line(const std::string& prefix);
  // Moves the cursor of the top menu onto its item with that caption text (without the marker).
  void moveTo(const std::string& caption);

  uint8_t* record();
  int eepromWrites() const { return eepromWrites_; }
  void resetEepromWrites() { eepromWrites_ = 0; }
  // The cabinet services made again on the same folder (the record read back from the EEPROM).
  void restartCabinet();

  FakeUi ui_;
  RecordingDraw draw_;
  TCL_MENU main_;
  TCL_TEST root_;
  std::unique_ptr<cTimer> timer_;

private:
  void hookEeprom();
  void startBus();
  static void countWrite(void* user, uint32_t address, uint32_t written);

  int eepromWrites_ = 0;
};

}  // namespace testmode_test
