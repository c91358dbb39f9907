// The test mode's main menu and its network test dispatcher.
#include "game/testmode/MenuCustomMain.h"

#include "game/testmode/MenuBackupDataClear.h"
#include "game/testmode/MenuBookkeeping.h"
#include "game/testmode/MenuCardRestoration.h"
#include "game/testmode/MenuCardTest.h"
#include "game/testmode/MenuCloseSetting.h"
#include "game/testmode/MenuForceFeedback.h"
#include "game/testmode/MenuGameAssignments.h"
#include "game/testmode/MenuInputAssignments.h"
#include "game/testmode/MenuInputTest.h"
#include "game/testmode/MenuNetworkTest.h"
#include "game/testmode/MenuOutputTest.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/Backup_eeprom.h"

namespace {
constexpr int g_nItemIndexNetworkTestEnable = 1;
constexpr int g_nItemIndexNetworkTestDisable = 2;
constexpr int g_nItemIndexExit = 4;
int g_nSelectIndexNetworkTest = g_nItemIndexNetworkTestEnable;
bool g_bIsEnter = false;
bool g_bIsExit = false;
}  // namespace

TCL_MENU_NETWORK_TEST_ALL::TCL_MENU_NETWORK_TEST_ALL() {
  m_pMenus[g_nItemIndexNetworkTestEnable] = new TCL_MENU_NETWORK_TEST_ORVO();
  m_pMenus[g_nItemIndexNetworkTestDisable] = new TCL_MENU_NETWORK_TEST_ORVOE();
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM(" "));
  add((new TCL_LINK_ITEM(" ", m_pMenus[g_nItemIndexNetworkTestEnable]))->SetVisible(0));
  add((new TCL_LINK_ITEM(" ", m_pMenus[g_nItemIndexNetworkTestDisable]))->SetVisible(0));
  add(new TCL_ITEM(" "));
  add((new TCL_LINK_ITEM(" ", nullptr))->SetVisible(0));
}

TCL_MENU_NETWORK_TEST_ALL::~TCL_MENU_NETWORK_TEST_ALL() {
  for (int i = kSlots - 1; i >= 0; --i) delete m_pItems[i];
  for (int i = kSlots - 1; i >= 0; --i) delete m_pMenus[i];
}

int TCL_MENU_NETWORK_TEST_ALL::selectedIndex() {
  return g_pBackup_eeprom == nullptr || g_pBackup_eeprom->isUseServerBox() ? g_nItemIndexNetworkTestEnable
                                                                           : g_nItemIndexNetworkTestDisable;
}

void TCL_MENU_NETWORK_TEST_ALL::OnEnter() { TCL_MENU::OnEnter(); }

void TCL_MENU_NETWORK_TEST_ALL::OnExit() {
  g_bIsEnter = false;
  g_bIsExit = false;
  TCL_MENU::OnExit();
}

void TCL_MENU_NETWORK_TEST_ALL::OnTick(uint32_t flags) {
  if (!g_bIsEnter) {
    g_nSelectIndexNetworkTest = selectedIndex();
    SetCursor(g_nSelectIndexNetworkTest);
    static_cast<TCL_LINK_ITEM*>(m_pItems[g_nSelectIndexNetworkTest])->OnDecide();
    g_bIsEnter = true;
  } else if (!g_bIsExit) {
    SetCursor(g_nItemIndexExit);
    static_cast<TCL_LINK_ITEM*>(m_pItems[g_nItemIndexExit])->OnDecide();
    g_bIsExit = true;
  }
  TCL_MENU::OnTick(flags);
}

TCL_MENU_CustomMAIN::TCL_MENU_CustomMAIN() {
  int menu = 0;
  TCL_MENU* input = m_pMenus[menu++] = new TCL_MENU_INPUT_TEST_ORVO();
  TCL_MENU* output = m_pMenus[menu++] = new TCL_MENU_OUTPUT_TEST_ORVO();
  TCL_MENU* feedback = m_pMenus[menu++] = new TCL_MENU_FORCE_FEEDBACK_ORVO();
  TCL_MENU* assign = m_pMenus[menu++] = new TCL_MENU_INPUT_ASSIGNMENTS_ORVO();
  TCL_MENU* game = m_pMenus[menu++] = new TCL_MENU_GAME_ASSIGNMENTS_ORVO();
  TCL_MENU* card = m_pMenus[menu++] = new TCL_MENU_CARD_TEST_ORVO();
  TCL_MENU* restore = m_pMenus[menu++] = new TCL_MENU_CARD_RESTORATION_ORVO();
  TCL_MENU* network = m_pMenus[menu++] = new TCL_MENU_NETWORK_TEST_ALL();
  TCL_MENU* close = m_pMenus[menu++] = new TCL_MENU_CLOSE_SETTING_ORVO();
  TCL_MENU* books = m_pMenus[menu++] = new TCL_MENU_BOOKKEEPING_ORVO();
  TCL_MENU* clear = m_pMenus[menu++] = new TCL_MENU_BACKUP_DATA_CLEAR_ORVO();

  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("GAME TEST MODE"));
  add(new TCL_LINK_ITEM("INPUT TEST", input));
  add(new TCL_LINK_ITEM("OUTPUT TEST", output));
  add(new TCL_LINK_ITEM("FORCE FEEDBACK", feedback));
  add(new TCL_LINK_ITEM("INPUT ASSIGNMENTS", assign));
  add(new TCL_LINK_ITEM("GAME ASSIGNMENTS", game));
  add(new TCL_LINK_ITEM("IC CARD R/W & PRINTER TEST", card));
  add(new TCL_LINK_ITEM("IC CARD RESTORATION", restore));
  add(new TCL_LINK_ITEM("NETWORK TEST", network));
  add(new TCL_LINK_ITEM("CLOSE SETTING", close));
  add(new TCL_LINK_ITEM("BOOKKEEPING", books));
  add(new TCL_LINK_ITEM("BACKUP DATA CLEAR", clear));
  add(new TCL_ITEM(" "));
  add(new TCL_LINK_ITEM("EXIT", nullptr));
  add(new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0));
  SetCursor(-1);
}

TCL_MENU_CustomMAIN::~TCL_MENU_CustomMAIN() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
  for (int i = kMenuSlots - 1; i >= 0; --i) delete m_pMenus[i];
}
