// TCL_INTEGER_ITEM: a small number (a byte the menu owns) stepped by decide from minimum to
// maximum and back to the minimum. The caption is the line's printf format and the value its
// one argument, so only program constants may be captions of this kind.
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_INTEGER_ITEM : public TCL_CURSOR_ITEM {
public:
  TCL_INTEGER_ITEM(const char* caption, uint8_t* value, int minimum, int maximum);

  void OnDecide() override;
  const char* GetCaption() override;

  // The byte, or the minimum without one.
  virtual int GetValue();
  virtual void SetMaxValue(int maximum);
  virtual void SetMinValue(int minimum);
  virtual void IncrementValue();

protected:
  uint8_t* m_pValue;
  int m_minimum;
  int m_maximum;
  char m_integerCaption[kCaptionSize] = {};
};
