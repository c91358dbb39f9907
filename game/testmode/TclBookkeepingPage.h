// TCL_BOOKKEEPING_PAGE: the common frame of the bookkeeping pages: a title "BOOKKEEPING n/m"
// written on entry from the page number and the series' page count, one text line per shown
// row of the page's row table (a caption and a value text the page writes on entry), and a
// guide that closes the page on decide. The value texts belong to the page class (one set for
// all its instances) and are emptied when a page is made; rows whose value is never written
// show their caption alone. Nothing on a bookkeeping page can be selected.
#pragma once

#include "game/testmode/TclGeneralContinuousMenuSub.h"

#include <cstddef>
#include <cstdint>

class TCL_GENERAL_CONTINUOUS_MENU;
class TCL_TITLE_ITEM;
class cBookKeeping;

struct TCL_BOOKKEEPING_ROW {
  const char* caption;
  char* value;       // 64 bytes, or null for a caption alone
  bool shown = true;  // false: kept in the table, not put on the page
};

class TCL_BOOKKEEPING_PAGE : public TCL_GENERAL_CONTINUOUS_MENU_SUB {
public:
  static constexpr int kValueSize = 64;
  static constexpr int kMaxSlots = 32;
  static constexpr const char* kGuideContinue = "PRESS TEST BUTTON TO CONTINUE";
  static constexpr const char* kGuideExit = "PRESS TEST BUTTON TO EXIT";

  TCL_BOOKKEEPING_PAGE(TCL_GENERAL_CONTINUOUS_MENU* owner, const TCL_BOOKKEEPING_ROW* rows, int count, int slots,
                       const char* guide);
  ~TCL_BOOKKEEPING_PAGE() override;

  void OnTick(uint32_t flags) override;
  // The values, then the title, then the library's entry.
  void OnEnter() override;
  void OnExit() override;

  // The game's bookkeeping record (an empty one, which answers 0 everywhere, without a
  // cabinet system).
  static cBookKeeping& bookKeeping();
  // A count as "%lu" or "OVERFLOW" for all ones, right-aligned by format (one %s).
  static void countText(char* value, uint32_t count, const char* format);
  // Two counts by a format of two %s.
  static void countPairText(char* value, uint32_t first, uint32_t second, const char* format);
  static void timeDHMSText(char* value, uint32_t seconds, const char* format);
  static void timeMSText(char* value, uint32_t seconds, const char* format);

protected:
  virtual void fill() = 0;

  TCL_TITLE_ITEM* m_pTitle = nullptr;
  TCL_ITEM* m_pItems[kMaxSlots] = {};
  int m_slots;
};
