// TCL_GENERAL_INTEGER_ITEM: a signed byte the menu owns, changed by a step (which may be
// negative) on every decide and wrapped at the bounds: past the maximum to the minimum, below
// the minimum to the maximum. As with TCL_INTEGER_ITEM the caption is the line's printf format
// with the value as its one argument: only program constants may be its captions.
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_GENERAL_INTEGER_ITEM : public TCL_CURSOR_ITEM {
public:
  TCL_GENERAL_INTEGER_ITEM(const char* caption, int8_t* value, int minimum, int maximum, int step);

  void OnDecide() override;
  const char* GetCaption() override;

  // The byte, or the minimum without one.
  virtual int GetValue();
  virtual void SetMaxValue(int maximum);
  virtual void SetMinValue(int minimum);
  virtual void SetAddValue(int step);
  virtual void AddValue();

protected:
  int8_t* m_pValue;
  int m_minimum;
  int m_maximum;
  int m_step;
  char m_integerCaption[kCaptionSize] = {};
};
