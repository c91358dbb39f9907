// cVostCourseRecord: the records panel of the course choice ("CRS000_TA_records_m_R8"): the two
// best times of the ranking (national or store) with their holders, and the player's own two
// records with their cars.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cRanker;
class cRecordData;

class cVostCourseRecord : public cRawVostEffect {
public:
  static constexpr int32_t kEntries = 4;
  static constexpr int32_t kTimeBytes = 64;

  struct sEntry {
    char szTime[kTimeBytes] = {};
    int32_t slCar = -1;
  };

  void tick(float) override {}
  void start() override;
  void end();
  void setRecord(int32_t courseCode, const cRanker* ranker0, const cRanker* ranker1, const cRecordData* record0,
                 const cRecordData* record1);

  // The time text of the empty entries (dashes in size-22 markup).
  static const char* emptyTime();

  const cRanker* apRanker[2] = {};
  const cRecordData* apRecord[2] = {};
  sEntry aEntry[kEntries];
};
