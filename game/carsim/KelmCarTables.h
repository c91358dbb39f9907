// The player car's read-only tables: per course and direction (16 entries by the
// course-and-direction index: course number x 2, plus 1 when the course word's direction bit
// is clear) the top speed, the favoured car and its second, and the reference path file; per
// car (32 entries by the car index of CarIndexTbl) the top-speed rate; per tuning level (16,
// levels 8 to 15 repeat 7) the top-speed bonus of each tuning part.
#pragma once

#include <cstdint>

constexpr int32_t kCourseTableSize = 16;
constexpr int32_t kCarTableSize = 32;
constexpr int32_t kTuneLevels = 16;
constexpr int32_t kCarIndexTableSize = 128;

extern const float SetMaxV[kCourseTableSize];                // km/h
extern const float R8SetCarMaxVRate[kCarTableSize];
extern const int32_t CarIndexTbl[kCarIndexTableSize];        // maker x 16 + model mod 16
extern const float TuneEngine[kTuneLevels];
extern const float TuneBody[kTuneLevels];
extern const float TuneSus[kTuneLevels];
extern const float TuneExhaust[kTuneLevels];
extern const float TuneElectrical[kTuneLevels];
extern const int32_t BancyoID[kCourseTableSize];
extern const int32_t FukuBancyoID[kCourseTableSize];
// The reference path files by course-and-direction index: the course's word and the direction
// word, the backward run first; the file is "./data/PATH/" + name + ".dat".
extern const char* const kReferencePathName[kCourseTableSize];

// The course-and-direction index of a course word; -1 for a course number beyond the tables.
int32_t getPathFileIndex(uint32_t courseId);
// The car index of a car id word (maker bits 8 to 11, model the low byte). The table holds
// makers 0 to 7: the ids of makers 8 to 15 give 0, like the table's unused entries.
int32_t getCarIndex(uint32_t carId);

// The steering and drift tables: by course and direction...
extern const float R8SetLinearRate[kCourseTableSize];
extern const float R8SetLinearArea[kCourseTableSize];
extern const float R8SetXX2[kCourseTableSize];
extern const float R8SetXX2VLimit[kCourseTableSize];
extern const float BrakeConst[kCourseTableSize];
extern const float R8SetDriftTimer[kCourseTableSize];
extern const float R8SetXX2XX4[kCourseTableSize];
extern const float R8SetddRy[kCourseTableSize];
extern const float R8SetddFai[kCourseTableSize];
extern const float SetMaxVRate[kCourseTableSize];
// ... and by car.
extern const float R8SetCarXX2[kCarTableSize];
extern const float R8SetCarXX2Limit[kCarTableSize];
extern const float CarSetSteerDelay[kCarTableSize];
extern const float R8SetCarddRy[kCarTableSize];
extern const float R8SetCarddFai[kCarTableSize];
extern const float CarSetTachoOffset[kCarTableSize];
// The battle score handicap by the session's win count, 0 to 10.
constexpr int32_t kWinWinScoreDownSize = 11;
extern const float WinWinScoreDown[kWinWinScoreDownSize];

// The speed, gearbox and pace tables: by course and direction...
extern const float PointerPaceTbl[kCourseTableSize];
extern const float R8SetEvaluteWall[kCourseTableSize];
extern const float BrakeForce[kCourseTableSize];
extern const float R8SetRalldFai[kCourseTableSize];
extern const float R8SetRallSteerOver[kCourseTableSize];
extern const float R8UpDownRate[kCourseTableSize];
// ... by course number (0 to 7) ...
constexpr int32_t kCourseNumbers = 8;
extern const float BoostFinalTable[kCourseNumbers];
extern const float BoostRateTable[kCourseNumbers];
// ... by car ...
extern const float R8SetBrake[kCarTableSize];
extern const float R8SetGear1Max[kCarTableSize];
extern const float R8SetGear1[kCarTableSize];
// ... and the battle handicap by the sum of the five tuning levels (0 to 35, room to 40).
constexpr int32_t kHandeByTuneSize = 41;
extern const float HandeByTune[kHandeByTuneSize];

// One car's gearbox row; ShiftTbl is indexed by the low 5 bits of the car index.
struct ShiftRow {
  int32_t slGearSet;  // 0 or 1: the SetGear column
  int32_t slTopGear;  // 5 or 6
  float fUnused8000;
  float fTurboRpm;  // the turbo's threshold engine speed
  float fRevBase;   // the drive stops 1500 above it, the limiter sits 1540 above it
  float fUnused2;
};
constexpr int32_t kShiftRows = 36;
extern const ShiftRow ShiftTbl[kShiftRows];

// ---- Sound and cue tables of the player car ----
// The road-noise fade by gear (slGear mod 8) for five- and six-gear boxes: a row is the engine
// speed ratios (x, y, z) where the noise rises from nothing, is full, and has faded again.
constexpr int32_t kRoadNoiseRows = 8;
struct RoadNoiseRow {
  float x, y, z;
};
extern const RoadNoiseRow RoadNoiseTbl5[kRoadNoiseRows];
extern const RoadNoiseRow RoadNoiseTbl6[kRoadNoiseRows];
// The squeal pitch of a standing start by car index.
extern const int32_t R8SetCarSkidHigh[kCarTableSize];

// The cues the player car plays by name on the application's car cue sheet. A loop sounds
// until its player is destroyed; the others end by themselves.
enum KELM_CUE : int32_t {
  kCUE_COLLISION_CAR_STRONG_C,
  kCUE_COLLISION_WALL_STRONG_C,
  kCUE_COLLISION_WALL_LIGHT_C,
  kCUE_COLLISION_GUARD_STRONG_C,
  kCUE_COLLISION_GUARD_LIGHT_C,
  kCUE_COLLISION_WALL_STRONG_L,
  kCUE_COLLISION_WALL_LIGHT_L,
  kCUE_COLLISION_GUARD_STRONG_L,
  kCUE_COLLISION_GUARD_LIGHT_L,
  kCUE_COLLISION_WALL_STRONG_R,
  kCUE_COLLISION_WALL_LIGHT_R,
  kCUE_COLLISION_GUARD_STRONG_R,
  kCUE_COLLISION_GUARD_LIGHT_R,
  kCUE_CAR_LANDING,
  kCUE_ROAD_CONNECTION,
  kCUE_DRAIN_OPEN_L,
  kCUE_DRAIN_CAP_L,
  kCUE_DRAIN_L,
  kCUE_DRAIN_OPEN_R,
  kCUE_DRAIN_CAP_R,
  kCUE_DRAIN_R,
  kCUE_PUDDLE_STRONG_L,
  kCUE_PUDDLE_L,
  kCUE_PUDDLE_STRONG_R,
  kCUE_PUDDLE_R,
  kCUE_SPEED_BUMP,
  kCUE_BRANCH_LEAF,
  kCUE_AREA_LEAF_LOOP,
  kCUE_AREA_SUPPRESSION_LOOP,
  kCUE_AREA_GLASS_LOOP,
  kCUE_AREA_GUTTER_LOOP,
  kCUE_HARD_WALL_LOOP,
  kCUE_RETRACTABLE_LIGHT,
  kCUE_AFTERFIRE,
  kCUE_MISFIRE,
  kCUE_SHIFT_DOWN,
  kCUE_SHIFT_UP,
  kCUE_WIND_PRESSURE,
  kCUE_TYRES_OUTSIDE,
  kCUE_TYRES_INSIDE,
  kKELM_CUE_COUNT
};
struct KelmCueName {
  const char* name;
  bool bLoop;
};
extern const KelmCueName KelmCarCue[kKELM_CUE_COUNT];

// The blow-off and rev-limit alert cues of the car families, by car id (maker x 256 + model).
// A family without one of the two has null there; ids of no family have neither.
constexpr int32_t kCarFamilyIds = 4;
struct CarFamilyCues {
  const char* family;
  int32_t aslCarID[kCarFamilyIds];  // -1 ends the list
  const char* blowOff;
  const char* revAlert;
};
constexpr int32_t kCarFamilies = 11;
extern const CarFamilyCues CarFamilyCueTbl[kCarFamilies];
// The family cue of a car id, or null.
const char* getBlowOffCue(int32_t carId);
const char* getRevAlertCue(int32_t carId);
