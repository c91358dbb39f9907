// The test menus' operator hint.
#include "game/testmode/tcl/TclGuideItem.h"

#include "game/testmode/tcl/TclDraw.h"
#include "game/testmode/tcl/TclMenu.h"
#include "game/testmode/tcl/TclTest.h"

#include <cstring>

// Shows a hint and, if set to, closes the menu on a decide press. OnTick looks at the decide bit
// without asking for the cursor bit and reaches the root through the parent menu; with either of
// them absent the press is ignored. OnRender either adds to the menu's flow or, when centred,
// draws apart from it.
TCL_GUIDE_ITEM::TCL_GUIDE_ITEM(const char* text, int32_t exitOnDecide)
    : TCL_ITEM(text), m_exitOnDecide(exitOnDecide), m_centred(0) {
  SetCaptionAlign(TCL_TEXT_ALIGN_CENTER);
}

TCL_GUIDE_ITEM::TCL_GUIDE_ITEM(const char* text, int32_t exitOnDecide, uint32_t option, int32_t centred)
    : TCL_ITEM(text, option), m_exitOnDecide(exitOnDecide), m_centred(centred) {
  SetCaptionAlign(TCL_TEXT_ALIGN_CENTER);
}

int32_t TCL_GUIDE_ITEM::GetExitOnDecide() { return m_exitOnDecide; }
void TCL_GUIDE_ITEM::SetExitOnDecide(int32_t exitOnDecide) { m_exitOnDecide = exitOnDecide; }

void TCL_GUIDE_ITEM::OnTick(uint32_t flags) {
  if (GetExitOnDecide() == 0 || (flags & TCL_FLAG_DECIDE) == 0) return;
  TCL_TEST* root = GetParentMenu() != nullptr ? GetParentMenu()->GetParentTest() : nullptr;
  if (root != nullptr) root->DeleteMenu();
}

TCL_LOCATOR TCL_GUIDE_ITEM::OnRender(TCL_LOCATOR locator) {
  if (m_centred != 0) {
    // A vertical screen swaps the two sizes, to 24 columns by 53 rows; without a drawer the
    // horizontal ones count.
    const bool vertical = TCL_DRAW::m_this != nullptr && TCL_DRAW::m_this->IsVertical() != 0;
    const int width = vertical ? TCL_DRAW::kScreenHeight : TCL_DRAW::kScreenWidth;
    const int height = vertical ? TCL_DRAW::kScreenWidth : TCL_DRAW::kScreenHeight;
    const int length = static_cast<int>(std::strlen(GetCaption()));
    // A text of 13 characters starts at column 26 - 6 = 20 on row 21. The returned position is
    // dropped, so the hint takes no row from the items after it.
    TCL_ITEM::OnRender(TCL_LOCATOR(width / 2 - length / 2, height - 3));
    return locator;
  }
  // A blank row first, also for an invisible guide.
  return TCL_ITEM::OnRender(locator.Move(0, 1));
}
