// The input test page.
#include "game/testmode/MenuInputTest.h"

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "game/input/Ui.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclDraw.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclTitleItem.h"

#include <cstdio>

const sKeyConfig nKeyConfig[8] = {
    {1, 0x20}, {1, 0x10}, {0, 0x20}, {0, 0x10}, {0, 0x08}, {0, 0x04}, {0, 0x80}, {0, 0x02},
};

namespace {

enum KEY : int { kLEVER_UP, kLEVER_DOWN, kUP, kDOWN, kLEFT, kRIGHT, kSTART, kVIEW_CHANGE };

// The state the block shows, gathered at every draw.
bool isKeyOn[8];
uint8_t analog[3];
bool isSysKeyOn[2];  // TEST, SERVICE

constexpr uint8_t kSystemTest = 0x80;
constexpr uint8_t kPlayerService = 0x40;
constexpr uint8_t kPushTest = 0x01;
constexpr uint8_t kPushService = 0x02;
constexpr uint32_t kServiceKeys = 0x1010;  // key 4 held or pressed
constexpr uint32_t kTestKeys = 0x2020;     // key 5 held or pressed

void gather() {
  const _sJvsNodeInfo* node = _sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0);
  const uint32_t held = cUi::pInstance != nullptr ? cUi::pInstance->ulSts : 0;
  const uint8_t push = _sInterfaceJvsManager::_nPushswData;
  for (int i = 0; i < 8; ++i) {
    const sKeyConfig& k = nKeyConfig[i];
    isKeyOn[i] = node != nullptr && (node->ucPlayerSw[k.player * _sJvsNodeInfo::kPlayerBytes] & k.mask) != 0;
  }
  for (int channel = 0; channel < 3; ++channel) analog[channel] = node != nullptr ? node->getAnalog8(channel) : 0;
  isSysKeyOn[0] = (node != nullptr && (node->ucSystemSw & kSystemTest) != 0) || (push & kPushTest) != 0 ||
                  (held & cUi::kBTN_TEST) != 0;
  isSysKeyOn[1] = (node != nullptr && (node->ucPlayerSw[0] & kPlayerService) != 0) || (push & kPushService) != 0 ||
                  (held & cUi::kBTN_SERVICE) != 0;
}

const char* onOff(bool on) { return on ? "ON " : "OFF"; }

}  // namespace

TCL_ITEM_INPUT_TEST_ORVO::TCL_ITEM_INPUT_TEST_ORVO() : TCL_ITEM("") {}

const char* TCL_ITEM_INPUT_TEST_ORVO::GetCaption() {
  gather();
  const char* gear = isKeyOn[kLEVER_DOWN] ? "DOWN" : (isKeyOn[kLEVER_UP] ? "UP  " : " N ");
  std::snprintf(
      m_text, sizeof m_text,
      "%-25s %02XH\n%-25s %02XH\n%-25s %02XH\n%-25s %3s\n%-25s %3s\n%-25s %3s\n%-25s %3s\n%-25s %3s\n%-25s %3s\n"
      "%-25s %3s\n%-25s %3s\n%-25s %3s\n",
      "STEERING", analog[0], "GAS", analog[1], "BRAKE", analog[2], "GEAR POSITION", gear, "UP    BUTTON",
      onOff(isKeyOn[kUP]), "DOWN  BUTTON", onOff(isKeyOn[kDOWN]), "RIGHT BUTTON", onOff(isKeyOn[kRIGHT]),
      "LEFT  BUTTON", onOff(isKeyOn[kLEFT]), "START BUTTON", onOff(isKeyOn[kSTART]), "VIEW CHANGE BUTTON",
      onOff(isKeyOn[kVIEW_CHANGE]), "TEST", onOff(isSysKeyOn[0]), "SERVICE", onOff(isSysKeyOn[1]));
  m_lineCount = 0;
  for (const char* p = m_text; *p != '\0'; ++p) m_lineCount += *p == '\n' ? 1 : 0;
  return m_text;
}

TCL_LOCATOR TCL_ITEM_INPUT_TEST_ORVO::OnRender(TCL_LOCATOR locator) {
  if (GetVisible() == 0) return locator;
  const char* block = GetCaption();
  if (TCL_DRAW::m_this != nullptr) {
    TCL_DRAW::m_this->DrawText(locator, block, colour(), GetCaptionAlign(), GetCaptionOption());
  }
  return locator.Move(0, m_lineCount);
}

TCL_MENU_INPUT_TEST_ORVO::TCL_MENU_INPUT_TEST_ORVO() {
  m_pItems[0] = new TCL_TITLE_ITEM("INPUT TEST");
  m_pItems[1] = new TCL_ITEM_INPUT_TEST_ORVO;
  m_pItems[2] = new TCL_GUIDE_ITEM("PRESS TEST AND SERVICE BUTTON\n             TO\n            EXIT", 1);
  for (TCL_ITEM* item : m_pItems) AddItem(item);
  SetCursor(-1);
}

TCL_MENU_INPUT_TEST_ORVO::~TCL_MENU_INPUT_TEST_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_INPUT_TEST_ORVO::OnTick(uint32_t flags) {
  const bool decide = (flags & kServiceKeys) != 0 && (flags & kTestKeys) != 0;
  flags = decide ? flags | TCL_FLAG_DECIDE : flags & ~static_cast<uint32_t>(TCL_FLAG_DECIDE);
  TCL_MENU::OnTick(flags);
}

void TCL_MENU_INPUT_TEST_ORVO::OnEnter() {
  TclSystem::setInputTest(true);
  TCL_MENU::OnEnter();
}

void TCL_MENU_INPUT_TEST_ORVO::OnExit() {
  TclSystem::setInputTest(false);
  TCL_MENU::OnExit();
}
