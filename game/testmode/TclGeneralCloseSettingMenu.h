// TCL_GENERAL_CLOSE_SETTING_MENU: the closing schedule: its type (OFF, EVERY DAY, WEEK), one
// every-day closing time and one per weekday, Sunday first. Only the rows the type uses are
// shown (the others keep their values). The times step from 23:45 in 15 minutes up to 31:45
// (7:45 of the next morning) and then back to 19:00. Entering clears the time rows' changed
// marks; derived menus load the schedule on entry and store it on exit.
#pragma once

#include "game/testmode/tcl/TclCloseTime.h"
#include "game/testmode/tcl/TclCloseTimeSettingItem.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclMenu.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/testmode/tcl/TclToggleItem.h"

// The schedule types' texts, ended by a null entry.
extern const char* const tclTemplateTable_ScheduleType[];

class TCL_GENERAL_CLOSE_SETTING_MENU : public TCL_MENU {
public:
  enum SCHEDULE_TYPE : uint8_t { kSCHEDULE_OFF = 0, kSCHEDULE_EVERY_DAY = 1, kSCHEDULE_WEEK = 2 };
  static constexpr int kTimes = 8;  // 0 every day, 1 to 7 Sunday to Saturday

  TCL_GENERAL_CLOSE_SETTING_MENU();

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  uint8_t GetScheduleType() const { return m_scheduleType; }
  const TCL_CLOSE_TIME& GetTime(int index) const { return m_times[index]; }

protected:
  uint8_t m_scheduleType = kSCHEDULE_OFF;
  TCL_CLOSE_TIME m_times[kTimes];
  TCL_TITLE_ITEM m_title;
  TCL_TOGGLE_ITEM m_schedule;
  TCL_ITEM m_spacer1;
  TCL_ITEM m_header;
  TCL_CLOSE_TIME_SETTING_ITEM m_timeItems[kTimes];
  TCL_ITEM m_spacer2;
  TCL_LINK_ITEM m_exit;
  TCL_GUIDE_ITEM m_guide;
  int m_scheduleItemIndex = -1;
};
