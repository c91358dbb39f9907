// TCL_GUIDE_ITEM: the operator's hint at the foot of a menu, after a blank row (or, centred, at
// a fixed place three rows above the screen's bottom). Its text may hold line breaks; the
// drawer puts each line on its own row. A guide that closes on decide closes its menu on any
// decide press, wherever the cursor is: it never holds the cursor itself.
#pragma once

#include "game/testmode/tcl/TclItem.h"

class TCL_GUIDE_ITEM : public TCL_ITEM {
public:
  TCL_GUIDE_ITEM(const char* text, int32_t exitOnDecide);
  TCL_GUIDE_ITEM(const char* text, int32_t exitOnDecide, uint32_t option, int32_t centred);

  void OnTick(uint32_t flags) override;
  TCL_LOCATOR OnRender(TCL_LOCATOR locator) override;

  virtual int32_t GetExitOnDecide();
  virtual void SetExitOnDecide(int32_t exitOnDecide);

protected:
  int32_t m_exitOnDecide;
  int32_t m_centred;
};
