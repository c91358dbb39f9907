// TCL_MENU_ADJUSTMENT_STEERING_ORVO, "STEER ADJUSTMENTS": the steering centre offset (-40 to
// 40), added to the wheel's reading. The page shows the offset and an "o" over a scale whose
// caret marks the centre: the "o" stands on the caret when the corrected wheel is centred.
// Leaving stores a changed offset in the EEPROM record (byte 41) and hands it to the input
// driver; nothing is stored while no JVS node is seen.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

class TCL_MENU_ADJUSTMENT_STEERING_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 16;
  static constexpr int kLimit = 40;

  TCL_MENU_ADJUSTMENT_STEERING_ORVO();
  ~TCL_MENU_ADJUSTMENT_STEERING_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  // The column of the "o" for a wheel reading and an offset.
  static int markerColumn(int reading, int offset);

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
};
