// TCL_MENU: one page of the test menus: up to 32 items in display order and the cursor, the
// index of the item that holds it (-1: none). The root ticks and draws only the menu on top of
// its stack. A menu does not own its items: each concrete menu creates them and deletes them,
// last first.
//
// A tick first reads the cursor, then runs OnCoExit, OnExit and OnEnter as the flag word asks
// (in that order), then ticks every item with the word, the item at the cursor read first with
// the cursor bit added. A cursor move made during the tick therefore takes effect in the next
// one, so one key press is never handled by two items.
#pragma once

#include "game/testmode/tcl/TclLocator.h"

#include <cstdint>

class TCL_ITEM;
class TCL_TEST;

// The flag word of a tick, as the root builds it from the host's six key bits.
enum TCL_FLAG : uint32_t {
  TCL_FLAG_HELD = 0x0000003Fu,      // key i held: bit i
  TCL_FLAG_PRESSED = 0x00003F00u,   // key i went down this tick: bit 8 + i
  TCL_FLAG_REPEAT = 0x003F0000u,    // key i pressed or auto-repeating: bit 16 + i
  TCL_FLAG_DECIDE = 0x00002000u,    // key 5 pressed
  TCL_FLAG_COEXIT = 0x04000000u,    // a menu this menu had opened was closed
  TCL_FLAG_EXIT = 0x08000000u,      // this menu closes in this tick
  TCL_FLAG_ENTER = 0x10000000u,     // this menu was pushed
  TCL_FLAG_PREVIOUS = 0x20000000u,  // key 3 pressed
  TCL_FLAG_NEXT = 0x40000000u,      // key 2 or key 4 pressed
  TCL_FLAG_CURSOR = 0x80000000u,    // for the item at the cursor only
};

class TCL_MENU {
public:
  static constexpr int kMaxItems = 32;

  TCL_MENU();
  virtual ~TCL_MENU();
  TCL_MENU(const TCL_MENU&) = delete;
  TCL_MENU& operator=(const TCL_MENU&) = delete;

  virtual void OnTick(uint32_t flags);
  virtual void OnEnter();
  virtual void OnExit();
  virtual void OnCoExit();
  virtual TCL_LOCATOR OnRender(TCL_LOCATOR locator);
  // The cursor onto the k-th available item counting from 0 (-1 the last one); unchanged when
  // no item is available. Returns the cursor.
  virtual int SetCursor(int k);
  // The cursor d available items on, with wrap-around (-1 the previous one). Returns it.
  virtual int MoveCursor(int d);

  // The item's index, or -1 for null or a 33rd item.
  int AddItem(TCL_ITEM* item);
  // Drops the last item (without deleting it); the new count.
  int DeleteItem();
  TCL_TEST* GetParentTest() const { return m_pParentTest; }
  int GetCursorAvailableItemCount();

  int GetCursor() const { return m_cursor; }
  int GetItemCount() const { return m_itemCount; }
  TCL_ITEM* GetItem(int index) const { return index >= 0 && index < m_itemCount ? m_items[index] : nullptr; }

protected:
  friend class TCL_TEST;
  // Steps from index start over s available items (an item counts when the walk reaches it).
  int walk(int start, int steps);

  TCL_TEST* m_pParentTest = nullptr;
  int m_cursor = -1;
  int m_itemCount = 0;
  TCL_ITEM* m_items[kMaxItems] = {};
};
