// Two test pages that no menu builds (they work once a menu adds them).
//
// TCL_MENU_DEBUG_ASSIGNMENTS_ORVO, "DEBUG ASSIGNMENTS": the network and race switches of the
// EEPROM record (bytes 64 to 99, nine little-endian words) that the operator's page does not
// show; the toggles edit byte 64 + 4i of each word, the address items the store server's
// address and mask. Leaving writes the block back only when a byte differs.
//
// TCL_MENU_PASSWORD_CONFIRMATION_ORVOE, "PASSWORD CONFIRMATION": an eight-character code typed
// with SERVICE (next position) and TEST (next character) and matched against seven codes, each
// selecting a character-parts type. The codes are the setting VANTOR_TESTMODE_PASSWORDS (seven
// codes of eight characters of the page's alphabet, A to Z and 3 to 9, separated by commas);
// without it, or when it is malformed, the page's own defaults hold.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

constexpr int kDebugAssignBytes = 36;
extern uint8_t debug_assign_orvo[kDebugAssignBytes];

class TCL_MENU_DEBUG_ASSIGNMENTS_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;

  TCL_MENU_DEBUG_ASSIGNMENTS_ORVO();
  ~TCL_MENU_DEBUG_ASSIGNMENTS_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
};

constexpr int kPasswordLength = 8;
constexpr int kPasswordCodes = 7;
constexpr int kPasswordCharacters = 34;  // blank, A to Z, 3 to 9
extern const char strchartbl[kPasswordCharacters];
// The codes in use (the setting's or the defaults), without terminators.
extern char passwdtbl[kPasswordCodes][kPasswordLength];

class TCL_MENU_PASSWORD_CONFIRMATION_ORVOE : public TCL_MENU {
public:
  static constexpr int kItemSlots = 32;

  // Reads VANTOR_TESTMODE_PASSWORDS into passwdtbl (the defaults when absent or malformed);
  // true when the setting was taken.
  static bool loadPasswords();

  TCL_MENU_PASSWORD_CONFIRMATION_ORVOE();
  ~TCL_MENU_PASSWORD_CONFIRMATION_ORVOE() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  static int selectedType();
  static int secondResult();
  static bool isEditing();

private:
  void confirm();

  TCL_ITEM* m_pItems[kItemSlots] = {};
};
