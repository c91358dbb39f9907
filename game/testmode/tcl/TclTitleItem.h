// TCL_TITLE_ITEM: a menu's title, centred: its row, the subtitle's row when there is one, and a
// blank row.
#pragma once

#include "game/testmode/tcl/TclItem.h"

class TCL_TITLE_ITEM : public TCL_ITEM {
public:
  explicit TCL_TITLE_ITEM(const char* title);
  TCL_TITLE_ITEM(const char* title, const char* subtitle);
  TCL_TITLE_ITEM(const char* title, uint32_t option);

  TCL_LOCATOR OnRender(TCL_LOCATOR locator) override;

  virtual const char* GetSubTitle();

  // Null empties it; at most 62 characters are kept.
  void SetSubTitle(const char* subtitle);

protected:
  char m_subTitle[kCaptionSize] = {};
};
