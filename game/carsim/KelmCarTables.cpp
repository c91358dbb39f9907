// The player car's tables.
#include "game/carsim/KelmCarTables.h"

// Sixteen entries in the order getPathFileIndex produces: entries 2c and 2c + 1 are the two
// directions of course c. Here both directions of a course hold the same value, so 245 at entries
// 2 and 3 covers course 1 either way. The other tables of kCourseTableSize follow the same order,
// and some of them do differ by direction.
const float SetMaxV[kCourseTableSize] = {265.0f, 265.0f, 245.0f, 245.0f, 220.0f, 220.0f, 225.0f, 225.0f,
                                         198.0f, 198.0f, 235.0f, 235.0f, 220.0f, 220.0f, 199.5f, 199.5f};

// One entry per car index 0 to 31, as getCarIndex returns it. Each value is 1.0, so no car differs
// from another through this table.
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
// The five tuning tables count in steps of 1/1300 (0.000769231). This one gives 0, 1, 2, 3, 4, 6,
// 8 and 10 steps for levels 0 to 7. At level 7 the five tables add up to 10 + 7 + 5 + 8 + 9 = 39
// steps, which is 0.03, so changing one value moves the fully tuned total as well. Levels 8 to 15
// have entries of their own, so a four-bit level stays inside the values given.
const float TuneEngine[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00230769f,
                                       0.00307692f, 0.00461538f,  0.00615385f, REPEAT_TOP(0.00769231f), 0.00769231f};
// The one tuning table that is linear over levels 0 to 7: level n gives n/1300.
const float TuneBody[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00230769f,
                                     0.00307692f, 0.00384615f,  0.00461538f, REPEAT_TOP(0.00538462f), 0.00538462f};
// Levels 0 and 1 both give nothing, and levels 2 and 3 share one step, so some single upgrades
// change nothing here. Level 7 is 5 steps, the smallest top value of the five tables.
const float TuneSus[kTuneLevels] = {0.0f,        0.0f,        0.000769231f, 0.000769231f,
                                    0.00153846f, 0.00230769f, 0.00307692f,  REPEAT_TOP(0.00384615f), 0.00384615f};
// Steps 0, 1, 2, 4, 5, 6, 7, 8: the double step falls between levels 2 and 3.
const float TuneExhaust[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00307692f,
                                        0.00384615f, 0.00461538f,  0.00538462f, REPEAT_TOP(0.00615385f), 0.00615385f};
// Steps 0, 1, 2, 3, 5, 6, 7, 9: double steps lead to level 4 and to level 7.
const float TuneElectrical[kTuneLevels] = {0.0f,        0.000769231f, 0.00153846f, 0.00230769f,
                                           0.00384615f, 0.00461538f,  0.00538462f, REPEAT_TOP(0.00692308f),
                                           0.00692308f};
#undef REPEAT_TOP

// The sixteen values are distinct and lie within 0 to 31, but 16 and 17 also occur in
// FukuBancyoID, so an ID does not tell which of the two tables it came from.
const int32_t BancyoID[kCourseTableSize] = {21, 25, 5, 11, 17, 16, 20, 0, 23, 3, 6, 14, 13, 12, 29, 28};
// Unlike BancyoID this table repeats a value: 10 stands at entries 0 and 2. An ID therefore cannot
// be turned back into one course and direction by searching here.
const int32_t FukuBancyoID[kCourseTableSize] = {10, 7, 10, 27, 16, 8, 17, 1, 24, 26, 18, 4, 19, 15, 30, 31};

// The order is tied to getPathFileIndex: the even entries end in _B and the odd ones in _F. Course
// 2 with bit 28 clear gives 2 x 2 + 1 = 5, "Cobalt_F". Reordering the names alone would pair a
// course's path with the tuning values of another.
const char* const kReferencePathName[kCourseTableSize] = {
    "Harrow_B", "Harrow_F", "Lindmoor_B", "Lindmoor_F", "Cobalt_B",   "Cobalt_F",   "Sable_B",    "Sable_F",
    "Tallow_B", "Tallow_F", "Vesper_B",   "Vesper_F",   "Ringwood_B", "Ringwood_F", "Selector_B", "Selector_F",
};

// Packs course and direction into one table index, 0 to 15. The low byte is the course and bit 28
// the direction; the other bits are ignored. 0x10000003 gives 6 and 0x00000003 gives 7. An unknown
// course gives -1, which a caller has to test for before using the result as an array index.
int32_t getPathFileIndex(uint32_t courseId) {
  const uint32_t course = courseId & 0xFFu;
  // Each course takes two entries, so only half the table size is a valid course number. The
  // largest accepted course, 7, gives 15 at most, the last entry.
  if (course >= kCourseTableSize / 2) return -1;
  // The sense is inverted: a clear bit 28 adds the 1, so a plain course number with no flag
  // selects the odd entry.
  return static_cast<int32_t>(course * 2 + (((courseId >> 28) & 1u) == 0 ? 1u : 0u));
}

// Maps a car ID to the index of the per-car tables: bits 8 to 11 are the maker, the low byte the
// model. 0x102 reads row 1, column 2, which is car 7. An unknown maker and an unused model column
// both give 0, which is also the index of a real car, so the result cannot show that an ID was
// unknown.
int32_t getCarIndex(uint32_t carId) {
  // Four bits allow makers up to 15 while the table has eight rows, hence the test that follows.
  const uint32_t maker = (carId >> 8) & 0xFu;
  if (maker >= 8) return 0;
  // The remainder keeps the column inside the maker's row, so a large model number wraps instead
  // of reading the next maker: model 0x12 reads column 2.
  return CarIndexTbl[maker * 16 + (carId & 0xFFu) % 16];
}

#define ALL16(v) v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v
const float R8SetLinearRate[kCourseTableSize] = {ALL16(1.0f)};
// Both directions of a course share a value; only courses 2 (0.9) and 5 (0.95) lie below 1.
const float R8SetLinearArea[kCourseTableSize] = {1.1f, 1.1f, 1.1f, 1.1f, 0.9f,  0.9f,  1.0f, 1.0f,
                                                 1.0f, 1.0f, 0.95f, 0.95f, 1.1f, 1.1f, 1.1f, 1.1f};
// The direction matters on courses 2, 3 and 4, where the odd entry is 0.05 higher than the even
// one.
const float R8SetXX2[kCourseTableSize] = {0.08f, 0.08f, 0.07f, 0.07f, 0.15f, 0.2f,  0.15f, 0.2f,
                                          0.09f, 0.14f, 0.2f,  0.2f,  0.12f, 0.12f, 0.2f,  0.2f};
const float R8SetXX2VLimit[kCourseTableSize] = {0.82f, 0.82f, 0.82f, 0.82f, 0.6f,  0.62f, 0.6f,  0.62f,
                                                0.6f,  0.62f, 0.62f, 0.62f, 0.62f, 0.62f, 0.62f, 0.62f};
const float BrakeConst[kCourseTableSize] = {0.437f, 0.437f, 0.388f, 0.388f, 0.37224f, 0.3807f, 0.378f,  0.387f,
                                            0.333f, 0.342f, 0.396f, 0.396f, 0.36f,    0.36f,   0.3663f, 0.3663f};
// Course 4 has 10 and courses 6 and 7 have 20, against 60 on the rest.
const float R8SetDriftTimer[kCourseTableSize] = {60.0f, 60.0f, 60.0f, 60.0f, 60.0f, 60.0f, 60.0f, 60.0f,
                                                 10.0f, 10.0f, 60.0f, 60.0f, 20.0f, 20.0f, 20.0f, 20.0f};
const float R8SetXX2XX4[kCourseTableSize] = {1.0f, 1.0f, 2.0f, 2.0f, 1.25f, 1.25f, 1.2f, 1.2f,
                                             1.0f, 1.0f, 1.5f, 1.5f, 1.0f,  1.0f,  1.0f, 1.0f};
const float R8SetddRy[kCourseTableSize] = {1.0f,     1.0f,     1.0f, 1.0f, 1.0f, 1.0f, 0.945f, 0.945f,
                                           1.21196f, 1.21196f, 0.91f, 0.91f, 1.1f, 1.1f, 1.1f,   1.1f};
const float R8SetddFai[kCourseTableSize] = {0.658f,   0.658f,   0.8f,  0.8f,  1.12f, 1.12f, 1.209f, 1.209f,
                                            1.30378f, 1.30378f, 0.98f, 0.98f, 1.05f, 1.05f, 0.95f,  0.95f};
const float SetMaxVRate[kCourseTableSize] = {ALL16(1.0f)};
#undef ALL16

#define ALL32(v) v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v
const float R8SetCarXX2[kCarTableSize] = {ALL32(1.0f)};
// The spread between cars is wide: from 0.19 for car 11 (ID 0x200) to 1.06 for car 26 (ID 0x600),
// the one entry above 1.
const float R8SetCarXX2Limit[kCarTableSize] = {0.65f, 0.64f, 0.4f,  1.0f,  0.62f, 0.68f, 0.66f, 0.77f,
                                               0.54f, 0.7f,  0.72f, 0.19f, 0.2f,  0.2f,  0.6f,  0.82f,
                                               0.78f, 0.83f, 0.66f, 0.55f, 0.5f,  0.52f, 0.54f, 0.5f,
                                               0.55f, 0.58f, 1.06f, 0.72f, 0.82f, 0.63f, 0.55f, 0.58f};
const float CarSetSteerDelay[kCarTableSize] = {1.1f, 1.1f, 1.1f, 1.2f, 1.2f, 1.3f, 1.3f, 1.0f, 1.2f, 1.0f, 1.0f,
                                               1.0f, 1.0f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 1.2f, 1.0f, 1.2f,
                                               1.2f, 1.2f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.2f, 1.2f, 1.0f};
const float R8SetCarddRy[kCarTableSize] = {ALL32(1.0f)};
const float R8SetCarddFai[kCarTableSize] = {ALL32(1.0f)};
#undef ALL32
const float CarSetTachoOffset[kCarTableSize] = {
    1.2319f,  1.2319f,  0.9894f,  1.03887f, 1.06855f, 1.06855f, 1.02403f, 1.03887f, 1.03887f, 1.03887f, 1.10813f,
    1.02403f, 1.08834f, 1.08834f, 1.13781f, 1.07845f, 1.00919f, 1.07845f, 1.1576f,  1.06855f, 1.10813f, 1.02403f,
    1.13781f, 0.9894f,  0.9894f,  0.9894f,  1.08834f, 1.06855f, 0.9894f,  1.03887f, 0.9894f,  0.9894f};
// Doubles from entry 1 to entry 4 (165, 330, 660, 1320) and then stays at 1320. Eleven values are
// given, so the index has to be kept within 0 to 10.
const float WinWinScoreDown[kWinWinScoreDownSize] = {0.0f,    165.0f,  330.0f,  660.0f,  1320.0f, 1320.0f,
                                                     1320.0f, 1320.0f, 1320.0f, 1320.0f, 1320.0f};

const float PointerPaceTbl[kCourseTableSize] = {0.999f, 0.999f, 0.9312f, 0.9603f, 0.975f, 0.99f, 0.985f,   0.99f,
                                                0.8865f, 0.891f, 0.99f,  0.99f,   0.99f,  0.99f, 1.03635f, 1.008f};
// Only course 4 departs from 1.0, with 0.4 in both directions.
const float R8SetEvaluteWall[kCourseTableSize] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                  0.4f, 0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const float BrakeForce[kCourseTableSize] = {1.0f,  1.0f, 1.2f, 1.2f, 1.15f, 1.104f, 1.65f, 1.6f,
                                            1.45f, 1.4f, 1.1f, 1.1f, 1.2f,  1.2f,   1.1f,  1.1f};
const float R8SetRalldFai[kCourseTableSize] = {2.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 1.5f,
                                               0.8f, 0.8f, 1.3f, 1.3f, 2.0f, 2.0f, 2.0f, 2.0f};
const float R8SetRallSteerOver[kCourseTableSize] = {2.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f,
                                                    1.0f, 1.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
// Entry 6, course 3 with bit 28 set, is 0 while its other direction has 0.2. The values can serve
// as factors but not as divisors.
const float R8UpDownRate[kCourseTableSize] = {1.2f, 1.2f, 1.0f, 1.0f, 0.2f, 0.2f, 0.0f, 0.2f,
                                              0.2f, 0.2f, 1.0f, 1.0f, 0.6f, 0.6f, 1.0f, 1.0f};
// This table and the next have one entry per course, not per direction. They take the course
// number 0 to 7; a path file index would pick the wrong course and run past the end from 8 on.
const float BoostFinalTable[kCourseNumbers] = {0.9f, 0.9f, 0.9f, 0.9f, 0.881f, 0.81f, 0.9f, 0.9f};
// Course 4 stands far below the others: 0.16 against 0.75 to 0.85.
const float BoostRateTable[kCourseNumbers] = {0.8f, 0.85f, 0.8f, 0.8f, 0.16f, 0.8f, 0.75f, 0.75f};
const float R8SetBrake[kCarTableSize] = {1.0f, 1.0f,  0.85f, 1.0f, 1.0f, 1.13f, 1.13f, 1.0f, 1.0f, 1.0f, 1.0f,
                                         1.0f, 1.0f,  1.0f,  1.0f, 1.15f, 1.15f, 1.15f, 1.0f, 1.0f, 1.12f, 1.0f,
                                         1.0f, 1.0f,  1.0f,  1.0f, 0.8f, 1.0f,  1.0f,  1.0f, 1.0f, 1.0f};
// For each car this value is greater than the one in R8SetGear1 at the same index; the closest
// pair is car 25 with 1.4 and 1.3. Keep that order when changing either table.
const float R8SetGear1Max[kCarTableSize] = {1.31f, 1.32f, 1.3f, 1.4f, 1.3f, 1.51f, 1.52f, 1.4f, 1.32f, 1.4f, 1.4f,
                                            1.3f,  1.3f,  1.3f, 1.4f, 1.44f, 1.4f, 1.44f, 1.4f, 1.3f,  1.45f, 1.4f,
                                            1.4f,  1.4f,  1.4f, 1.4f, 1.3f,  1.4f, 1.3f,  1.4f, 1.4f,  1.3f};
const float R8SetGear1[kCarTableSize] = {1.0f, 1.0f, 0.8f, 1.1f, 0.9f, 1.3f, 1.4f, 1.1f, 0.9f, 1.1f, 1.1f,
                                         0.9f, 0.9f, 0.9f, 1.1f, 1.2f, 1.2f, 1.2f, 1.1f, 1.0f, 1.3f, 1.2f,
                                         1.2f, 1.2f, 1.2f, 1.3f, 0.8f, 1.1f, 1.0f, 1.2f, 1.2f, 1.0f};

// 800 at 0, 720 - 20 n for n = 1 to 34, 0 from 35 on.
const float HandeByTune[kHandeByTuneSize] = {
    800.0f, 700.0f, 680.0f, 660.0f, 640.0f, 620.0f, 600.0f, 580.0f, 560.0f, 540.0f,
    520.0f, 500.0f, 480.0f, 460.0f, 440.0f, 420.0f, 400.0f, 380.0f, 360.0f, 340.0f,
    320.0f, 300.0f, 280.0f, 260.0f, 240.0f, 220.0f, 200.0f, 180.0f, 160.0f, 140.0f,
    120.0f, 100.0f, 80.0f, 60.0f, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f,
};

// The four floats are the same in each row. Only the leading integers vary, and they go together:
// 0 with 5, or 1 with 6, the latter in rows 4, 6, 9, 14, 18, 21, 25, 29 and 31. Change both when
// moving a row to the other kind. Rows 32 to 35 lie beyond the indices getCarIndex can return.
const ShiftRow ShiftTbl[kShiftRows] = {
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 0
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 1
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 2
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 3
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 4
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 5
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 6
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 7
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 8
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 9
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 10
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 11
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 12
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 13
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 14
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 15
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 16
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 17
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 18
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 19
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 20
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 21
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 22
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 23
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 24
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 25
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 26
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 27
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 28
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 29
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 30
    {1, 6, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 31
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 32
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 33
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 34
    {0, 5, 8000.0f, 4000.0f, 6500.0f, 2.0f},  // 35
};

// ---- Sound and cue tables of the player car ----

const RoadNoiseRow RoadNoiseTbl5[kRoadNoiseRows] = {
    {0.5f, 0.6f, 0.99f},   {0.5f, 0.6f, 0.99f},   {0.52f, 0.62f, 0.99f}, {0.54f, 0.64f, 0.99f},
    {0.56f, 0.66f, 0.99f}, {0.58f, 0.68f, 0.99f}, {0.58f, 0.68f, 0.99f}, {0.58f, 0.68f, 0.99f},
};
// Starts and ends with the same values as RoadNoiseTbl5 but climbs more slowly: rows 2 to 5 are
// 0.01 to 0.02 lower in the first two columns, and 0.58 is reached at row 6 instead of row 5.
const RoadNoiseRow RoadNoiseTbl6[kRoadNoiseRows] = {
    {0.5f, 0.6f, 0.99f},   {0.5f, 0.6f, 0.99f},   {0.51f, 0.61f, 0.99f}, {0.52f, 0.62f, 0.99f},
    {0.54f, 0.64f, 0.99f}, {0.56f, 0.66f, 0.99f}, {0.58f, 0.68f, 0.99f}, {0.58f, 0.68f, 0.99f},
};

// Whole numbers, mostly 100. The cars far from it are 2 (500), 26 (400), 8 (300), and 11 and 31
// (200).
const int32_t R8SetCarSkidHigh[kCarTableSize] = {
    120, 120, 500, 100, 100, 90,  90,  100, 300, 100, 100, 200, 100, 100, 100, 100,
    100, 100, 100, 150, 100, 100, 100, 100, 100, 100, 400, 100, 140, 100, 100, 200,
};

// The position in the array is the cue's number, so a row added or moved here needs the same
// change in the enumeration that ends in kKELM_CUE_COUNT. The wall and guard rows come in three
// blocks of four, centre, left and right, in the same inner order, so a right-hand cue is its
// left-hand one plus 4. The flag is true for the area, hard-wall, wind and tyre loops. The strings
// are cue names, so their spelling is part of the key.
const KelmCueName KelmCarCue[kKELM_CUE_COUNT] = {
    {"collision_car_strong_c", false},
    {"collision_wall_strong_c", false},
    {"collision_wall_light_c", false},
    {"collision_guard_strong_c", false},
    {"collision_guard_light_c", false},
    {"collision_wall_strong_l", false},
    {"collision_wall_light_l", false},
    {"collision_guard_strong_l", false},
    {"collision_guard_light_l", false},
    {"collision_wall_strong_r", false},
    {"collision_wall_light_r", false},
    {"collision_guard_strong_r", false},
    {"collision_guard_light_r", false},
    {"car_landing", false},
    {"road_connection", false},
    {"mizootoshi_l", false},
    {"roadside_drain_cap_stomp_l", false},
    {"roadside_drain_stomp_l", false},
    {"mizootoshi_r", false},
    {"roadside_drain_cap_stomp_r", false},
    {"roadside_drain_stomp_r", false},
    {"puddle_stomp_l", false},
    {"puddle_stomp_norm_l", false},
    {"puddle_stomp_r", false},
    {"puddle_stomp_norm_r", false},
    {"gensokutai", false},
    {"branch_leaf_colision", false},
    {"col_reaf_area_lp", true},
    {"col_suppression_area_lp", true},
    {"col_glass_area_lp", true},
    {"col_road_gutter_lp", true},
    {"col_hard_wall_lp", true},
    {"retractable_light", false},
    {"afterfire", false},
    {"missfiresys_player", false},
    {"shift_type_a", false},
    {"shift_type_b", false},
    {"windpressure", true},
    {"tires_outside", true},
    {"tires_inside", true},
};

// Nine blow-off cues and four alert cues; the families of makers 3 to 7 have no car in the
// default car table yet, their cues are in the sheet all the same.
const CarFamilyCues CarFamilyCueTbl[kCarFamilies] = {
    {"arvend", {0x000, 0x001, 0x002, -1}, "blowoff_arvend", nullptr},
    {"brannock", {0x100, 0x101, -1, -1}, "blowoff_brannock", nullptr},
    {"brannock_sport", {0x102, 0x103, 0x104, 0x700}, "blowoff_brannock_sport", nullptr},
    {"dunmere", {0x300, -1, -1, -1}, "blowoff_dunmere", "revalert_dunmere"},
    {"dunmere_sport", {0x301, -1, -1, -1}, "blowoff_dunmere_sport", "revalert_dunmere_sport"},
    {"dunmere_sport", {0x305, -1, -1, -1}, nullptr, "revalert_dunmere_sport"},
    {"dunmere_classic", {0x302, -1, -1, -1}, nullptr, "revalert_dunmere_classic"},
    {"esker", {0x401, -1, -1, -1}, "blowoff_esker", "revalert_esker"},
    {"fallow", {0x500, -1, -1, -1}, "blowoff_fallow", nullptr},
    {"fallow_sport", {0x501, 0x502, -1, -1}, "blowoff_fallow_sport", nullptr},
    {"garnet", {0x600, -1, -1, -1}, "blowoff_garnet", nullptr},
};

namespace {

// Searches the families in table order and returns the first row that lists the ID. The whole ID
// is compared, unlike in getCarIndex, which masks it: an ID with extra high bits finds no family
// here though it still gets a car index. The pointer refers to the constant table, so it stays
// valid and is not to be freed.
const CarFamilyCues* familyOf(int32_t carId) {
  for (const CarFamilyCues& f : CarFamilyCueTbl) {
    for (int32_t id : f.aslCarID) {
      // A negative entry ends a row's list, so IDs must be packed at the front; one placed after a
      // -1 would not be found. A full row, such as the one ending in 0x700, has no end mark and
      // stops at the array's size. The test also means a negative carId matches nothing.
      if (id < 0) break;
      if (id == carId) return &f;
    }
  }
  // Reached by cars in no row, for example 0x003.
  return nullptr;
}

}  // namespace

// Null has two causes: the car is in no family, or its family has no such cue, as with 0x305 and
// 0x302. Callers have to check before using the name.
const char* getBlowOffCue(int32_t carId) {
  const CarFamilyCues* f = familyOf(carId);
  return f != nullptr ? f->blowOff : nullptr;
}

// Same lookup for the rev alert, and null for the same two reasons. 0x301 and 0x305 share one
// alert cue although they sit in separate rows, because only the first has a blow-off cue.
const char* getRevAlertCue(int32_t carId) {
  const CarFamilyCues* f = familyOf(carId);
  return f != nullptr ? f->revAlert : nullptr;
}
