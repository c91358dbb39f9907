// TCL_CURSOR_ITEM: the base of the items that can hold the cursor. The item at the cursor shows
// "->" before its caption (the others two spaces) and handles one key per tick: decide, else
// previous, else next; previous and next move the menu's cursor. Editing kinds mark themselves
// changed, and the menu that saves their setting clears and reads the mark.
#pragma once

#include "game/testmode/tcl/TclItem.h"

#include <cstddef>

class TCL_CURSOR_ITEM : public TCL_ITEM {
public:
  explicit TCL_CURSOR_ITEM(const char* caption);
  TCL_CURSOR_ITEM(const char* caption, uint32_t option);

  void OnTick(uint32_t flags) override;
  // The marker and the caption.
  const char* GetCaption() override;
  // Visible and not disabled.
  int IsCursorAvailable() override;

  virtual void OnDecide();
  virtual void OnPrevious();
  virtual void OnNext();
  virtual int32_t GetChanged();
  virtual void SetChanged(int32_t changed);

  bool HasCursor() const { return m_hasCursor != 0; }

protected:
  // The integer kinds' line: the cursor caption used as the printf format of the value. Only
  // program constants with at most one integer conversion may be such captions.
  const char* formatValue(char* buffer, size_t size, int value);

  uint32_t m_hasCursor = 0;  // the cursor bit of the latest tick
  char m_cursorCaption[kCaptionSize] = {};
  int32_t m_changed = 0;
};
