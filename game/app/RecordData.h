// cRecordData: the record of one time-attack race as the ranking code, the ranking jobs and the
// personal-best table take it: the car key (-1 none), its flag byte, the total time, the three
// section times (milliseconds) and the online and store rank the servers gave it (0xFFFF
// none). Its members follow the 24-byte record of the player data's time table (car key at
// byte 0, flags at 2, total at 4, sections at 8, ranks at 20).
#pragma once

#include <cstdint>

class cRecordData {
public:
  static constexpr uint16_t kNoRank = 0xFFFF;

  void init() { *this = cRecordData(); }

  int16_t ssCarID = -1;
  uint8_t ucFlags = 0;
  uint32_t ulTotalTime = 0;
  uint32_t ulSectionTime[3] = {0, 0, 0};
  uint16_t usOnlineRank = kNoRank;
  uint16_t usStoreRank = kNoRank;
};
