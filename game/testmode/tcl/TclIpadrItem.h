// TCL_IPADR_ITEM: an IPv4 address setting on two rows: the label with the cursor marker, then
// the address. Decide starts editing a working copy, with the edit position on CANCEL; while
// editing, key 3 and key 2 step the digit under the position up and down, key 1 moves the
// position left and key 0 (or key 4's repeat) right, through the twelve digits, SET and CANCEL;
// decide on SET stores the copy and marks the item changed, on CANCEL drops it, on a digit
// steps it up. A blinking row of underscores marks the position. While the lock byte is set the
// item is disabled and shows dashes (unless product display shows the address for the modes
// other than 2 and 3).
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_IPADR_ITEM : public TCL_CURSOR_ITEM {
public:
  static constexpr int kPositionSet = 12;
  static constexpr int kPositionCancel = 13;
  static constexpr int kLineLength = 30;  // of the address line

  // target: the address, its four octets in display order in memory; may be null.
  TCL_IPADR_ITEM(const char* label, const uint8_t* lock, const int* mode, uint32_t* target);

  void OnTick(uint32_t flags) override;
  TCL_LOCATOR OnRender(TCL_LOCATOR locator) override;
  const char* GetCaption() override;
  int32_t GetDisabled() override;
  void OnDecide() override;

  virtual void OnCursorUD(int d);
  virtual void OnCursorLR(int d);

  // One digit (0 hundreds, 1 tens, 2 units) of an octet stepped up (9 wraps to 0, a number
  // above 255 gets that digit 0) or down (0 wraps to 9, then down while above 255).
  static uint8_t IncrementIpAdr(int octet, int digit);
  static uint8_t DecrementIpAdr(int octet, int digit);
  TCL_IPADR_ITEM* SetProductDisp(int32_t productDisp) {
    m_productDisp = productDisp;
    return this;
  }

  int32_t IsEditing() const { return m_editing; }
  int GetEditPosition() const { return m_editPosition; }
  uint32_t GetWorkingCopy() const { return m_working; }
  const char* GetAddressLine() const { return m_addressLine; }
  const char* GetMarkerLine() const { return m_markerLine; }

protected:
  uint8_t octet(int index) const;
  void setOctet(int index, uint8_t value);

  int32_t m_productDisp = 0;
  int32_t m_editing = 0;
  int m_editPosition = kPositionCancel;
  const uint8_t* m_pLock;
  const int* m_pMode;
  uint32_t* m_pTarget;
  uint32_t m_working;
  char m_addressLine[kCaptionSize] = {};
  char m_markerLine[kCaptionSize] = {};
};
