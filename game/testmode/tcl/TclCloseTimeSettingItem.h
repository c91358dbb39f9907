// TCL_CLOSE_TIME_SETTING_ITEM: a closing time the menu owns, stepped by 15 minutes on decide;
// past the maximum it goes back to the minimum. Binding the time sets it to the default.
#pragma once

#include "game/testmode/tcl/TclCloseTime.h"
#include "game/testmode/tcl/TclCursorItem.h"

class TCL_CLOSE_TIME_SETTING_ITEM : public TCL_CURSOR_ITEM {
public:
  static constexpr int kStepMinutes = 15;

  TCL_CLOSE_TIME_SETTING_ITEM(const char* caption, int defaultHour, int defaultMinute, int minimumHour,
                              int minimumMinute, int maximumHour, int maximumMinute, int interval);

  void OnDecide() override;
  // The cursor caption, a space and the time ("%2d:%02d", hours as stored); six spaces without
  // a time.
  const char* GetCaption() override;

  void IncrementValue();
  void SetMinTime(int hour, int minute) { m_minimum.SetTime(hour, minute); }
  void SetMaxTime(int hour, int minute) { m_maximum.SetTime(hour, minute); }
  // Kept; the step stays 15 minutes.
  void SetInterval(int interval) { m_interval = interval; }
  // Null is ignored; otherwise the time is bound and set to the default.
  void SetCloseTimePointer(TCL_CLOSE_TIME* time);

  TCL_CLOSE_TIME* GetCloseTimePointer() const { return m_pTarget; }
  int GetInterval() const { return m_interval; }

protected:
  char m_timeCaption[kCaptionSize] = {};
  TCL_CLOSE_TIME* m_pTarget = nullptr;
  TCL_CLOSE_TIME m_default;
  TCL_CLOSE_TIME m_minimum;
  TCL_CLOSE_TIME m_maximum;
  int m_interval;
};
