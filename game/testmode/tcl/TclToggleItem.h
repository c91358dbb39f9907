// TCL_TOGGLE_ITEM: a choice among the texts of a list (ended by a null entry) over a byte the
// menu owns: decide steps to the next text, from the last one back to the first, and marks the
// item changed. The line shows the caption followed by the chosen text.
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_TOGGLE_ITEM : public TCL_CURSOR_ITEM {
public:
  TCL_TOGGLE_ITEM(const char* caption, uint8_t* value, const char* const* list);

  void OnDecide() override;
  const char* GetCaption() override;

  // The byte, or 0 without one.
  virtual int GetValue();
  // Stores value, limited to the last entry.
  virtual void SetValue(int value);
  virtual void IncrementValue();

  // A new list: the byte goes back to 0.
  void SetValueList(const char* const* list);
  int GetCount() const { return m_count; }

protected:
  static int countOf(const char* const* list);

  uint8_t* m_pValue;
  const char* const* m_pList;
  int m_count;
  char m_toggleCaption[kCaptionSize] = {};
};
