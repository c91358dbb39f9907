// The player car's tables.
#include "game/carsim/KelmCarTables.h"

const float SetMaxV[kCourseTableSize] = {265.0f, 265.0f, 245.0f, 245.0f, 220.0f, 220.0f, 225.0f, 225.0f,
                                         198.0f, 198.0f, 235.0f, 235.0f, 220.0f, 220.0f, 199.5f, 199.5f};

const float R8SetCarMaxVRate[kCarTableSize] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                               1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                               1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Rows of 16 models per maker 0 to 7.
const int32_t CarIndexTbl[kCarIndexTableSize] = {
    0,  1,  2,  3,  4,  28, 29, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 0
    5,  6,  7,  8,  9,  10, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 1
    11, 12, 13, 14, 0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 2
    16, 17, 18, 19, 31, 15, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 3
    20, 21, 22, 0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 4
    23, 24, 25, 30, 0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 5
    26, 0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 6
    27, 0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // maker 7
};

// Levels 0 to 6, then level 7 and the eight levels above it, which repeat it.
#define REPEAT_TOP(v) v, v, v, v, v, v, v, v
const float TuneEngine[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00230769f,
                                       0.00307692f, 0.00461538f,  0.00615385f, REPEAT_TOP(0.00769231f), 0.00769231f};
const float TuneBody[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00230769f,
                                     0.00307692f, 0.00384615f,  0.00461538f, REPEAT_TOP(0.00538462f), 0.00538462f};
const float TuneSus[kTuneLevels] = {0.0f,        0.0f,        0.000769231f, 0.000769231f,
                                    0.00153846f, 0.00230769f, 0.00307692f,  REPEAT_TOP(0.00384615f), 0.00384615f};
const float TuneExhaust[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00307692f,
                                        0.00384615f, 0.00461538f,  0.00538462f, REPEAT_TOP(0.00615385f), 0.00615385f};
const float TuneElectrical[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00230769f,
                                           0.00384615f, 0.00461538f,  0.00538462f, REPEAT_TOP(0.00692308f),
                                           0.00692308f};
#undef REPEAT_TOP

const int32_t BancyoID[kCourseTableSize] = {21, 25, 5, 11, 17, 16, 20, 0, 23, 3, 6, 14, 13, 12, 29, 28};
const int32_t FukuBancyoID[kCourseTableSize] = {10, 7, 10, 27, 16, 8, 17, 1, 24, 26, 18, 4, 19, 15, 30, 31};

const char* const kReferencePathName[kCourseTableSize] = {
    "Harrow_B", "Harrow_F", "Lindmoor_B", "Lindmoor_F", "Cobalt_B",   "Cobalt_F",   "Sable_B",    "Sable_F",
    "Tallow_B", "Tallow_F", "Vesper_B",   "Vesper_F",   "Ringwood_B", "Ringwood_F", "Selector_B", "Selector_F",
};

int32_t getPathFileIndex(uint32_t courseId) {
  const uint32_t course = courseId & 0xFFu;
  if (course >= kCourseTableSize / 2) return -1;
  return static_cast<int32_t>(course * 2 + (((courseId >> 28) & 1u) == 0 ? 1u : 0u));
}

int32_t getCarIndex(uint32_t carId) {
  const uint32_t maker = (carId >> 8) & 0xFu;
  if (maker >= 8) return 0;
  return CarIndexTbl[maker * 16 + (carId & 0xFFu) % 16];
}
