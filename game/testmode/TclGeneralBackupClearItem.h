// TCL_GENERAL_BACKUP_CLEAR_ITEM: the entry that clears a store of data: the first decide clears
// (onClear, which derived items extend with the clearing itself) and shows a blinking
// "CLEARED" for 180 ticks, during which decide does nothing; from then on "CLEARED" stands and
// the next decide closes the menu. Once cleared the cursor stays on this entry.
#pragma once

#include "game/testmode/tcl/TclLinkItem.h"

class TCL_GENERAL_BACKUP_CLEAR_ITEM : public TCL_LINK_ITEM {
public:
  static constexpr int kBlinkTicks = 180;

  explicit TCL_GENERAL_BACKUP_CLEAR_ITEM(const char* caption);

  void OnTick(uint32_t flags) override;
  void OnDecide() override;
  void OnPrevious() override;
  void OnNext() override;

  virtual void onClear();

  int GetCleared() const { return m_cleared; }
  int GetCounter() const { return m_counter; }
  // For the owning menu on each entry: back to not cleared, with the caption it gives.
  void SetCleared(int cleared) {
    m_cleared = cleared;
    m_counter = 0;
  }

protected:
  int m_counter = 0;
  int m_cleared = 0;
};
