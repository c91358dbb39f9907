// The input assignments page.
#include "game/testmode/MenuInputAssignments.h"

#include "game/input/Ui.h"
#include "game/testmode/MenuAdjustmentSteering.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"

#include <cstdio>

namespace {
int g_nItemIndexSteer = 0;
}  // namespace

TCL_MENU_INPUT_ASSIGNMENTS_ORVO::TCL_MENU_INPUT_ASSIGNMENTS_ORVO() {
  m_pMenus[0] = new TCL_MENU_ADJUSTMENT_STEERING_ORVO;
  m_pItems[0] = new TCL_TITLE_ITEM("INPUT ASSIGNMENTS");
  m_pItems[1] = new TCL_LINK_ITEM("STEERING", m_pMenus[0]);
  m_pItems[2] = new TCL_ITEM(" ");
  m_pItems[3] = new TCL_ITEM(" ");
  m_pItems[4] = new TCL_LINK_ITEM("EXIT", nullptr);
  m_pItems[5] = new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0);
  AddItem(m_pItems[0]);
  g_nItemIndexSteer = AddItem(m_pItems[1]);
  for (int i = 2; i < kItemSlots; ++i) AddItem(m_pItems[i]);
  SetCursor(-1);
}

TCL_MENU_INPUT_ASSIGNMENTS_ORVO::~TCL_MENU_INPUT_ASSIGNMENTS_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
  for (int i = kMenuSlots - 1; i >= 0; --i) delete m_pMenus[i];
}

void TCL_MENU_INPUT_ASSIGNMENTS_ORVO::OnTick(uint32_t flags) {
  TCL_ITEM* steer = g_nItemIndexSteer > 0 ? GetItem(g_nItemIndexSteer) : nullptr;
  if (steer != nullptr) {
    // The driver's signed position read as a byte: the centre 00H, left 80H to FFH.
    const uint8_t position = cUi::pInstance != nullptr ? static_cast<uint8_t>(cUi::pInstance->scSteer) : 0;
    char caption[TCL_ITEM::kCaptionSize];
    std::snprintf(caption, sizeof caption, "%s %02XH", "STEERING            ", position);
    steer->SetCaption(caption);
  }
  TCL_MENU::OnTick(flags);
}

void TCL_MENU_INPUT_ASSIGNMENTS_ORVO::OnEnter() { TCL_MENU::OnEnter(); }
void TCL_MENU_INPUT_ASSIGNMENTS_ORVO::OnExit() { TCL_MENU::OnExit(); }
