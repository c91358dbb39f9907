// The test pages' closing-schedule menu.
#include "game/testmode/TclGeneralCloseSettingMenu.h"

const char* const tclTemplateTable_ScheduleType[] = {"OFF       ", "EVERY DAY", "WEEK     ", nullptr};

// Every time row: default 23:45, from 19:00 to 31:45, 15 minutes a step.
#define CLOSE_TIME_ITEM(caption) \
  { caption, 23, 45, 19, 0, 31, 45, 15 }

TCL_GENERAL_CLOSE_SETTING_MENU::TCL_GENERAL_CLOSE_SETTING_MENU()
    : m_title("CLOSE SETTING"),
      m_schedule("SCHEDULE TYPE        ", &m_scheduleType, tclTemplateTable_ScheduleType),
      m_spacer1(" "),
      m_header("          CLOSE"),
      m_timeItems{CLOSE_TIME_ITEM("       "), CLOSE_TIME_ITEM("SUN    "), CLOSE_TIME_ITEM("MON    "),
                  CLOSE_TIME_ITEM("TUE    "), CLOSE_TIME_ITEM("WED    "), CLOSE_TIME_ITEM("THU    "),
                  CLOSE_TIME_ITEM("FRI    "), CLOSE_TIME_ITEM("SAT    ")},
      m_spacer2(" "),
      m_exit("EXIT", nullptr),
      m_guide("SELECT WITH SERVICE AND PRESS TEST BUTTON", 0) {
  for (int i = 0; i < kTimes; ++i) {
    m_timeItems[i].SetCloseTimePointer(&m_times[i]);
    m_timeItems[i].SetVisible(0);
  }
  m_header.SetVisible(0);
  AddItem(&m_title);
  m_scheduleItemIndex = AddItem(&m_schedule);
  AddItem(&m_spacer1);
  AddItem(&m_header);
  for (TCL_CLOSE_TIME_SETTING_ITEM& item : m_timeItems) AddItem(&item);
  AddItem(&m_spacer2);
  AddItem(&m_exit);
  AddItem(&m_guide);
  SetCursor(-1);
}

#undef CLOSE_TIME_ITEM

void TCL_GENERAL_CLOSE_SETTING_MENU::OnTick(uint32_t flags) {
  TCL_MENU::OnTick(flags);
  const bool daily = m_scheduleType == kSCHEDULE_EVERY_DAY;
  const bool weekly = m_scheduleType == kSCHEDULE_WEEK;
  m_header.SetVisible(daily || weekly ? 1 : 0);
  m_timeItems[0].SetVisible(daily ? 1 : 0);
  for (int i = 1; i < kTimes; ++i) m_timeItems[i].SetVisible(weekly ? 1 : 0);
}

void TCL_GENERAL_CLOSE_SETTING_MENU::OnEnter() {
  for (TCL_CLOSE_TIME_SETTING_ITEM& item : m_timeItems) item.SetChanged(0);
}

void TCL_GENERAL_CLOSE_SETTING_MENU::OnExit() {}
