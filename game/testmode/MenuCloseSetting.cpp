// The closing-time page over the EEPROM record.
#include "game/testmode/MenuCloseSetting.h"

#include "game/util/Backup_eeprom.h"

#include <cstring>

uint8_t close_setting_orvo[kCloseSettingBytes] = {};

namespace {
constexpr uint32_t kBlock = orvo::cBackup_eeprom::kOFS_CLOSE_TYPE;
}  // namespace

TCL_MENU_CLOSE_SETTING_ORVO::TCL_MENU_CLOSE_SETTING_ORVO() {
  m_guide.SetCaption("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON");
  for (TCL_CLOSE_TIME_SETTING_ITEM& item : m_timeItems) {
    item.SetMinTime(19, 0);
    item.SetMaxTime(30, 45);
    item.SetInterval(15);
  }
  SetCursor(-1);
}

void TCL_MENU_CLOSE_SETTING_ORVO::OnTick(uint32_t flags) { TCL_GENERAL_CLOSE_SETTING_MENU::OnTick(flags); }

void TCL_MENU_CLOSE_SETTING_ORVO::OnEnter() {
  std::memset(close_setting_orvo, 0, sizeof close_setting_orvo);
  if (g_pBackup_eeprom != nullptr) {
    std::memcpy(close_setting_orvo, g_pBackup_eeprom->getRecord() + kBlock, sizeof close_setting_orvo);
    m_scheduleType = close_setting_orvo[0];
    for (int i = 0; i < kTimes; ++i) m_times[i].SetTime(close_setting_orvo[1 + 2 * i], close_setting_orvo[2 + 2 * i]);
  }
  TCL_GENERAL_CLOSE_SETTING_MENU::OnEnter();
}

void TCL_MENU_CLOSE_SETTING_ORVO::OnExit() {
  TCL_GENERAL_CLOSE_SETTING_MENU::OnExit();
  if (g_pBackup_eeprom == nullptr) return;
  uint8_t* record = g_pBackup_eeprom->getRecord() + kBlock;
  bool same = record[0] == m_scheduleType;
  for (int i = 0; i < kTimes && same; ++i) {
    same = record[1 + 2 * i] == m_times[i].m_hour && record[2 + 2 * i] == m_times[i].m_minute;
  }
  if (same) return;
  record[0] = m_scheduleType;
  for (int i = 0; i < kTimes; ++i) {
    record[1 + 2 * i] = static_cast<uint8_t>(m_times[i].m_hour);
    record[2 + 2 * i] = static_cast<uint8_t>(m_times[i].m_minute);
  }
  g_pBackup_eeprom->update();
}
