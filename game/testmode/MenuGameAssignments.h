// TCL_MENU_GAME_ASSIGNMENTS_ORVO, "GAME ASSIGNMENTS": the operator's game settings of the
// EEPROM record (bytes 32 to 39): attract sound, difficulty, default view, server box and seat,
// card reader, continue and the in-shop battle win limit. The server box and the seat are one
// record byte (bit 7 set: no server box; the seat below) shown as two rows; changing them gives
// the cabinet's simulated Ethernet interface the seat's fixed address without a server box, and
// switching the server box back on restores the stored network settings while the page waits.
// Leaving writes the block back only when a byte differs, and refreshes the configuration's
// server-box flag.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

// The staging copy of the settings block.
constexpr int kGameAssignBytes = 8;
extern uint8_t game_assign_orvo[kGameAssignBytes];
// The seat values' labels: with a server box 0 to 8, without one 9 to 11 (12 to 17 are passed
// while stepping).
constexpr int kSeatNames = 18;
extern const char* const strSeatName[kSeatNames];

class TCL_MENU_GAME_ASSIGNMENTS_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;
  static constexpr int kRestoreAttempts = 5;

  // Loads the settings at once (and applies the seat's address without a server box).
  TCL_MENU_GAME_ASSIGNMENTS_ORVO();
  ~TCL_MENU_GAME_ASSIGNMENTS_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  // The page's state, for the tests.
  static int getSeatValue();
  static bool isUseServerBox();
  static bool isRestoring();

private:
  void serverBoxAndSeat();
  void captions();

  TCL_ITEM* m_pItems[kItemSlots] = {};
};
