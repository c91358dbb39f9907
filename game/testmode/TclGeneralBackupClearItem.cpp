// The test pages' clear entry with its confirmation display.
#include "game/testmode/TclGeneralBackupClearItem.h"

TCL_GENERAL_BACKUP_CLEAR_ITEM::TCL_GENERAL_BACKUP_CLEAR_ITEM(const char* caption) : TCL_LINK_ITEM(caption, nullptr) {}

void TCL_GENERAL_BACKUP_CLEAR_ITEM::onClear() {
  m_cleared = 1;
  m_counter = kBlinkTicks;
  SetCaption("\tCLEARED\t");
}

void TCL_GENERAL_BACKUP_CLEAR_ITEM::OnDecide() {
  if (m_cleared == 0) {
    onClear();
  } else if (m_counter == 0) {
    TCL_LINK_ITEM::OnDecide();
  }
}

void TCL_GENERAL_BACKUP_CLEAR_ITEM::OnPrevious() {
  if (m_cleared == 0) TCL_LINK_ITEM::OnPrevious();
}

void TCL_GENERAL_BACKUP_CLEAR_ITEM::OnNext() {
  if (m_cleared == 0) TCL_LINK_ITEM::OnNext();
}

void TCL_GENERAL_BACKUP_CLEAR_ITEM::OnTick(uint32_t flags) {
  if (m_counter > 0 && --m_counter == 0) SetCaption("CLEARED");
  TCL_LINK_ITEM::OnTick(flags);
}
