// TCL_MENU_INPUT_TEST_ORVO, "INPUT TEST": every control of the cabinet live, as a block of
// twelve lines (wheel, gas and brake readings, gear, the buttons, TEST and SERVICE), left by
// holding TEST and SERVICE together. While it is open the key mapping is in its input-test
// mode, so the buttons under test move no cursor.
//
// The block reads the first JVS node's records (switches through nKeyConfig, uncalibrated
// analog bytes, the system switch), the base board's push switches and the input driver's held
// TEST and SERVICE.
#pragma once

#include "game/testmode/tcl/TclItem.h"
#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

// One control of the input test: the player (0 player 1, 1 player 2) and the mask of that
// player's first switch byte.
struct sKeyConfig {
  int32_t player;
  uint8_t mask;
};
// The controls' order: lever up, lever down, UP, DOWN, LEFT, RIGHT, START, VIEW CHANGE.
extern const sKeyConfig nKeyConfig[8];

class TCL_ITEM_INPUT_TEST_ORVO : public TCL_ITEM {
public:
  static constexpr int kTextSize = 1024;

  TCL_ITEM_INPUT_TEST_ORVO();

  TCL_LOCATOR OnRender(TCL_LOCATOR locator) override;
  // Gathers the controls' state and composes the block.
  const char* GetCaption() override;

  int GetLineCount() const { return m_lineCount; }

private:
  char m_text[kTextSize] = {};
  int m_lineCount = 0;
};

class TCL_MENU_INPUT_TEST_ORVO : public TCL_MENU {
public:
  TCL_MENU_INPUT_TEST_ORVO();
  ~TCL_MENU_INPUT_TEST_ORVO() override;

  // Decide only while TEST and SERVICE are both held or pressed.
  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

private:
  static constexpr int kItemSlots = 4;
  TCL_ITEM* m_pItems[kItemSlots] = {};
};
