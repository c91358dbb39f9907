// cRecordData: the record of one time-attack race as the ranking code and the ranking jobs
// take it: the total time, the three section times (milliseconds), the online and store rank
// the servers gave it (0xFFFF none) and its flag byte.
#pragma once

#include <cstdint>

class cRecordData {
public:
  static constexpr uint16_t kNoRank = 0xFFFF;

  void init() { *this = cRecordData(); }

  uint32_t ulTotalTime = 0;
  uint32_t ulSectionTime[3] = {0, 0, 0};
  uint16_t usOnlineRank = kNoRank;
  uint16_t usStoreRank = kNoRank;
  uint8_t ucFlags = 0;
};
