// The backup data clear page.
#include "game/testmode/MenuBackupDataClear.h"

#include "cabinet/Credit.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/System.h"

// Builds a confirmation page and follows its YES item through the wipe. That item clears the
// stored data in onClear; OnTick then polls its cleared flag and counter to swap the captions, and
// OnEnter puts captions and flags back for the next visit. The item indices returned by AddItem
// are file globals, so they describe the page built last.
int g_isNotCleared = 1;

namespace {
int g_nItemIndexBackupClear = 0;
int g_nItemIndexCancel = 0;
int g_nItemIndexGuide = 0;
constexpr char kClearCaption[] = "YES (CLEAR)";
constexpr char kCancelCaption[] = "NO  (CANCEL)";
constexpr char kGuide[] = "SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON";
}  // namespace

void TCL_BACKUP_CLEAR_ITEM_ORVO::onClear() {
  amCreditClear();
  // The credits are cleared even with no system instance; the game's own backup needs one. The
  // defaults go in first so that update works on them and not on the old data.
  if (cSystem* system = cSystem::_pInstance; system != nullptr) {
    system->Backup.setDefaultData();
    system->Backup.update();
  }
  TCL_GENERAL_BACKUP_CLEAR_ITEM::onClear();
}

TCL_MENU_BACKUP_DATA_CLEAR_ORVO::TCL_MENU_BACKUP_DATA_CLEAR_ORVO() {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("BACKUP DATA CLEAR"));
  g_nItemIndexBackupClear = add(new TCL_BACKUP_CLEAR_ITEM_ORVO(kClearCaption));
  g_nItemIndexCancel = add(new TCL_LINK_ITEM(kCancelCaption, nullptr));
  g_nItemIndexGuide = add(new TCL_GUIDE_ITEM(kGuide, 0));
  SetCursor(-1);
}

TCL_MENU_BACKUP_DATA_CLEAR_ORVO::~TCL_MENU_BACKUP_DATA_CLEAR_ORVO() {
  // Slots that were never filled hold null, which delete ignores.
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_BACKUP_DATA_CLEAR_ORVO::OnEnter() {
  g_isNotCleared = 1;
  if (g_nItemIndexBackupClear != 0) {
    auto* clear = static_cast<TCL_BACKUP_CLEAR_ITEM_ORVO*>(GetItem(g_nItemIndexBackupClear));
    clear->SetCleared(0);
    clear->SetCaption(kClearCaption);
  }
  if (g_nItemIndexCancel != 0) GetItem(g_nItemIndexCancel)->SetCaption(kCancelCaption);
  if (g_nItemIndexGuide != 0) GetItem(g_nItemIndexGuide)->SetCaption(kGuide);
  SetCursor(-1);
  TCL_MENU::OnEnter();
}

void TCL_MENU_BACKUP_DATA_CLEAR_ORVO::OnTick(uint32_t flags) {
  auto* clear = static_cast<TCL_BACKUP_CLEAR_ITEM_ORVO*>(GetItem(g_nItemIndexBackupClear));
  if (clear != nullptr && g_isNotCleared != 0 && clear->GetCleared() != 0) {
    if (TCL_ITEM* guide = GetItem(g_nItemIndexGuide)) guide->SetCaption("PLEASE WAIT A MOMENT");
    // While the counter runs, the guide is set to the waiting text on each tick. On the tick that
    // reads 0 the completion text replaces it, and the flag drops so that this block is skipped
    // until the next OnEnter.
    if (clear->GetCounter() == 0) {
      g_isNotCleared = 0;
      if (TCL_ITEM* cancel = GetItem(g_nItemIndexCancel)) cancel->SetCaption("COMPLETED");
      if (TCL_ITEM* guide = GetItem(g_nItemIndexGuide)) guide->SetCaption("PRESS TEST BUTTON TO EXIT");
    }
  }
  TCL_MENU::OnTick(flags);
}

void TCL_MENU_BACKUP_DATA_CLEAR_ORVO::OnExit() { TCL_MENU::OnExit(); }
