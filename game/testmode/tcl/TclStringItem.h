// TCL_STRING_ITEM: a fixed line: the caption followed by a text its owner keeps and updates in
// place (read at every draw). Never selectable.
#pragma once

#include "game/testmode/tcl/TclItem.h"

class TCL_STRING_ITEM : public TCL_ITEM {
public:
  TCL_STRING_ITEM(const char* caption, const char* text);

  const char* GetCaption() override;

protected:
  const char* m_pText;
  char m_stringCaption[kCaptionSize] = {};
};
