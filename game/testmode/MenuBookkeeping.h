// TCL_MENU_BOOKKEEPING_ORVO, "BOOKKEEPING": the read-only audit of the cabinet in three pages
// shown one after another: the coin and credit counters of the platform's credit bookkeeping,
// the play counts and the play times with their length histogram from the game's bookkeeping
// record. Nothing on them changes a counter; each entry reads the counters afresh.
#pragma once

#include "game/testmode/TclBookkeepingPage.h"
#include "game/testmode/TclGeneralContinuousMenu.h"

class TCL_MENU_BOOKKEEPING_ORVO : public TCL_GENERAL_CONTINUOUS_MENU {
public:
  static constexpr int kPageSlots = 26;

  TCL_MENU_BOOKKEEPING_ORVO();
  ~TCL_MENU_BOOKKEEPING_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnExit() override;

  TCL_MENU* GetPage(int index) const { return index >= 0 && index < kPageSlots ? m_pPages[index] : nullptr; }

private:
  TCL_MENU* m_pPages[kPageSlots] = {};
};

// Page 1: coins of slots 1 and 2 (3 and 4 count only in the totals), total coins, coin,
// service and total credits.
class TCL_MENU_BOOKKEEPING_COIN_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_COIN_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

// Page 2: total plays, first plays and continues per game mode (not network battles), cards
// sold and played, cars added.
class TCL_MENU_BOOKKEEPING_PLAYNUM_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_PLAYNUM_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

// Page 3: power-on and play time, average, longest and shortest play, the play-length
// histogram in 30-second cells (the first two rows a minute each, the last everything from
// 10M30S on).
class TCL_MENU_BOOKKEEPING_PLAYTIME_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  static constexpr int kSlots = 32;

  explicit TCL_MENU_BOOKKEEPING_PLAYTIME_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};
