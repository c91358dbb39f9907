// The output test page.
#include "game/testmode/MenuOutputTest.h"

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "game/testmode/TclGeneralOutputItem.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"

namespace {

bool g_isOnEnter = false;

struct Lamp {
  const char* caption;
  uint8_t bit;  // byte bit / 8, bit bit mod 8 of the outputs
};
const Lamp kLamps[] = {
    {"START BUTTON", 7}, {"VIEW CHANGE BUTTON", 6}, {"UP BUTTON", 1},
    {"DOWN BUTTON", 0},  {"RIGHT BUTTON", 14},      {"LEFT BUTTON", 15},
};
constexpr int kForceOffRepeats = 5;

bool nodeDetected() { return _sInterfaceJvsManager::_nDetectNodes >= 1; }

}  // namespace

void setAllOutputOff() {
  if (!nodeDetected()) return;
  const uint8_t off[TCL_MENU_OUTPUT_TEST_ORVO::kSentBytes] = {0, 0};
  for (int i = 0; i < kForceOffRepeats; ++i) {
    _sInterfaceJvsManager::setGeneralOutput(TCL_MENU_OUTPUT_TEST_ORVO::kNodeAddress,
                                            TCL_MENU_OUTPUT_TEST_ORVO::kSentBytes, off);
    _sInterfaceJvsManager::executeReq();
    _sInterfaceJvsManager::executeAck();
  }
}

TCL_MENU_OUTPUT_TEST_ORVO::TCL_MENU_OUTPUT_TEST_ORVO() {
  int slot = 0;
  m_pItems[slot++] = new TCL_TITLE_ITEM("OUTPUT TEST");
  for (const Lamp& lamp : kLamps) {
    auto* item = new TCL_GENERAL_OUTPUT_ITEM(lamp.caption, lamp.bit, "%-20s   %3s");
    item->SetGeneralOutPointer(m_outputs);
    m_pItems[slot++] = item;
  }
  m_pItems[slot++] = new TCL_ITEM(" ");
  m_pItems[slot++] = new TCL_LINK_ITEM("EXIT", nullptr);
  m_pItems[slot++] = new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0);
  for (TCL_ITEM* item : m_pItems) AddItem(item);
  SetCursor(-1);
}

TCL_MENU_OUTPUT_TEST_ORVO::~TCL_MENU_OUTPUT_TEST_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_OUTPUT_TEST_ORVO::OnEnter() {
  for (uint8_t& b : m_outputs) b = 0;
  setAllOutputOff();
  TCL_MENU::OnEnter();
  g_isOnEnter = true;
}

void TCL_MENU_OUTPUT_TEST_ORVO::OnTick(uint32_t flags) {
  if (g_isOnEnter && nodeDetected()) _sInterfaceJvsManager::setGeneralOutput(kNodeAddress, kSentBytes, m_outputs);
  TCL_MENU::OnTick(flags);
}

void TCL_MENU_OUTPUT_TEST_ORVO::OnExit() {
  setAllOutputOff();
  TCL_MENU::OnExit();
  g_isOnEnter = false;
}
