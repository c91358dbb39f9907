// TCL_CLOSE_TIME: a closing time, hour and minute; hours above 23 are the early hours of the
// next day (25:30 is half past one in the morning of the same business day).
#pragma once

class TCL_CLOSE_TIME {
public:
  TCL_CLOSE_TIME() = default;
  TCL_CLOSE_TIME(int hour, int minute) : m_hour(hour), m_minute(minute) {}
  virtual ~TCL_CLOSE_TIME() = default;
  TCL_CLOSE_TIME(const TCL_CLOSE_TIME&) = default;
  TCL_CLOSE_TIME& operator=(const TCL_CLOSE_TIME&) = default;

  void SetTime(int hour, int minute) {
    m_hour = hour;
    m_minute = minute;
  }
  // 0 when equal, +1 when other is later, -1 when it is earlier (hour first, then minute).
  int Compare(const TCL_CLOSE_TIME& other) const {
    if (other.m_hour != m_hour) return other.m_hour > m_hour ? 1 : -1;
    if (other.m_minute != m_minute) return other.m_minute > m_minute ? 1 : -1;
    return 0;
  }

  int m_hour = 0;
  int m_minute = 0;
};
