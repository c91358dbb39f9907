// TCL_MENU_OUTPUT_TEST_ORVO, "OUTPUT TEST": the operator switches each button lamp (a general
// output of the first JVS node) on and off. The page keeps the output bytes, sends the first
// two to node 1 every tick (the next exchange carries them; the input driver's own lamp output
// yields), and forces every output off on entry and on exit. Without a node nothing is sent.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

// Every output of node 1 off, five exchanges in a row (one may be lost), when a node is there.
void setAllOutputOff();

class TCL_MENU_OUTPUT_TEST_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 32;
  static constexpr int kOutputBytes = 3;
  static constexpr int kSentBytes = 2;
  static constexpr int kNodeAddress = 1;

  TCL_MENU_OUTPUT_TEST_ORVO();
  ~TCL_MENU_OUTPUT_TEST_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  const uint8_t* GetOutputs() const { return m_outputs; }

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
  uint8_t m_outputs[kOutputBytes] = {};
};
