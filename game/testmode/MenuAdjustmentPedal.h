// The two pedal calibration pages, TCL_MENU_ADJUSTMENT_ACCEL_ORVO ("GAS ADJUSTMENTS") and
// TCL_MENU_ADJUSTMENT_BRAKE_ORVO ("BRAKE ADJUSTMENTS"): they follow the lowest and highest
// reading of the pedal while the operator presses it fully and lets it go (RESET starts over
// from the current reading), show them on a scale, and on leaving store the pair in the EEPROM
// record and hand the input driver the range narrowed by 8 at both ends. Nothing is stored
// while no JVS node is seen.
//
// Both are one page, TclPedalAdjustmentMenu, told by a description which pedal it is.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

class TclPedalAdjustmentMenu : public TCL_MENU {
public:
  static constexpr int kItemSlots = 16;
  static constexpr uint8_t kDriverMargin = 8;

  struct Pedal {
    const char* title;
    const char* readingShown;   // "<NAME> = xxH", until the first tick
    const char* readingFormat;  // "<NAME> = %02XH"
    const char* noData;         // "<NAME> = NO DATA"
    const char* hint;
    int channel;           // the node's analog channel
    uint32_t minimumByte;  // of the EEPROM record; the maximum follows
    uint8_t* driverMinimum;
    uint8_t* driverMaximum;
    // An unusable stored range (maximum not above minimum) starts both ends from the reading,
    // or, with this set, only the maximum.
    bool keepMinimumOnBadRange;
    // The page's own statics: the RESET item's value and whether a node was seen last.
    uint8_t* clickReset;
    bool* nodeDetect;
  };

  explicit TclPedalAdjustmentMenu(const Pedal& pedal);
  ~TclPedalAdjustmentMenu() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  int GetMinimum() const { return m_minimum; }
  int GetMaximum() const { return m_maximum; }

private:
  uint8_t read();
  void compose(uint8_t reading);

  const Pedal& m_pedal;
  int m_minimum = 0;
  int m_maximum = 0;
  TCL_ITEM* m_pItems[kItemSlots] = {};
};

class TCL_MENU_ADJUSTMENT_ACCEL_ORVO : public TclPedalAdjustmentMenu {
public:
  TCL_MENU_ADJUSTMENT_ACCEL_ORVO();
};

class TCL_MENU_ADJUSTMENT_BRAKE_ORVO : public TclPedalAdjustmentMenu {
public:
  TCL_MENU_ADJUSTMENT_BRAKE_ORVO();
};
