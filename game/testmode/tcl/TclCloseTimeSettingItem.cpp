// The test menus' closing-time entry.
#include "game/testmode/tcl/TclCloseTimeSettingItem.h"

#include <cstdio>

// Steps a closing time through a range and shows it behind the caption. SetCloseTimePointer has to
// bind a time first; until then a decide does nothing. OnDecide steps the bound time in place
// through IncrementValue and then marks the item changed.
TCL_CLOSE_TIME_SETTING_ITEM::TCL_CLOSE_TIME_SETTING_ITEM(const char* caption, int defaultHour, int defaultMinute,
                                                         int minimumHour, int minimumMinute, int maximumHour,
                                                         int maximumMinute, int interval)
    : TCL_CURSOR_ITEM(caption),
      m_default(defaultHour, defaultMinute),
      m_minimum(minimumHour, minimumMinute),
      m_maximum(maximumHour, maximumMinute),
      m_interval(interval) {}

void TCL_CLOSE_TIME_SETTING_ITEM::SetCloseTimePointer(TCL_CLOSE_TIME* time) {
  if (time == nullptr) return;
  m_pTarget = time;
  *m_pTarget = m_default;
}

void TCL_CLOSE_TIME_SETTING_ITEM::IncrementValue() {
  if (m_pTarget == nullptr) return;
  m_pTarget->m_minute += kStepMinutes;
  // The hour is not folded at 24: 23:45 steps to 24:00, which still compares as later.
  if (m_pTarget->m_minute >= 60) {
    m_pTarget->m_hour += 1;
    m_pTarget->m_minute -= 60;
  }
  // Compare is positive when its argument is the later time, so the maximum itself can be reached:
  // with a maximum of 25:00, 24:45 goes to 25:00, and the next step, 25:15, becomes the minimum.
  if (m_maximum.Compare(*m_pTarget) > 0) *m_pTarget = m_minimum;
}

void TCL_CLOSE_TIME_SETTING_ITEM::OnDecide() {
  if (m_pTarget == nullptr) return;
  IncrementValue();
  SetChanged(1);
}

const char* TCL_CLOSE_TIME_SETTING_ITEM::GetCaption() {
  const char* caption = TCL_CURSOR_ITEM::GetCaption();
  if (m_pTarget != nullptr) {
    std::snprintf(m_timeCaption, sizeof m_timeCaption, "%s %2d:%02d", caption, m_pTarget->m_hour, m_pTarget->m_minute);
  } else {
    std::snprintf(m_timeCaption, sizeof m_timeCaption, "%s      ", caption);
  }
  return m_timeCaption;
}
