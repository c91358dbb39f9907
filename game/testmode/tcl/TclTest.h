// TCL_TEST: the root of the test menus: a stack of up to 8 menus, of which only the top one is
// ticked and drawn. The host calls OnTick once a frame with six key bits and OnRender once a
// frame to draw. The root turns the key bits into the flag word of TCL_FLAG: held keys, keys
// pressed this tick, and their auto-repeat (in the press tick, then from 60 ticks held every 6
// ticks). Keys held in the first tick count as held only, never as pressed.
//
// Opening and closing take effect a tick later: a menu pushed by AddMenu receives the enter bit
// in the next tick; after DeleteMenu the top menu receives the exit bit in the next tick and is
// popped at its end, and the menu below receives the co-exit bit in the tick after that. The
// root owns no menu.
#pragma once

#include "game/testmode/tcl/TclLocator.h"

#include <cstdint>

class TCL_MENU;

class TCL_TEST {
public:
  static constexpr int kMaxMenus = 8;
  static constexpr int kRepeatKeys = 8;
  static constexpr uint8_t kRepeatDelay = 60;
  static constexpr uint8_t kRepeatInterval = 6;

  TCL_TEST();
  virtual ~TCL_TEST();
  TCL_TEST(const TCL_TEST&) = delete;
  TCL_TEST& operator=(const TCL_TEST&) = delete;

  // One tick with the host's key bits 0-5; the menu count after it (0: the test is over).
  virtual int OnTick(uint32_t keys);
  // Draws the top menu; the locator after it, or the given one on an empty stack.
  virtual TCL_LOCATOR OnRender(TCL_LOCATOR locator);

  // The menu's stack index, or -1 for null or a full stack (nothing changes then).
  int AddMenu(TCL_MENU* menu);
  // Closes the menu that is on top at the next tick.
  void DeleteMenu();
  // The pop at the end of a closing tick.
  void DeleteMenuPost();

  int GetMenuCount() const { return m_menuCount; }
  TCL_MENU* GetTopMenu() const { return m_menuCount > 0 ? m_menus[m_menuCount - 1] : nullptr; }
  // The flag word of the latest tick.
  uint32_t GetLastFlags() const { return m_lastFlags; }
  uint8_t GetRepeatCounter(int key) const { return key >= 0 && key < kRepeatKeys ? m_repeat[key] : 0; }

private:
  uint8_t m_repeat[kRepeatKeys] = {};
  uint8_t m_repeatDelay = kRepeatDelay;
  uint8_t m_repeatInterval = kRepeatInterval;
  uint32_t m_lastFlags = 0;
  int m_closeState = 0;  // 0 none, 1 requested, 2 closing in this tick
  int m_enterPending = 0;
  int m_coExitPending = 0;
  int m_menuCount = 0;
  TCL_MENU* m_menus[kMaxMenus] = {};
  int m_firstTick = 1;
};
