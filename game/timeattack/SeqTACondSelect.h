// seqTACondSelect: the first child of an ordinary time attack. It refreshes the ranking
// tables, lets the player choose course, direction, weather and time of day, each under a
// countdown, shows the records of the choice, then builds the race (course, player car and
// actor) and waits until it is loaded. Result 0 when the race is ready, -1 when a challenger
// came in while it ran, kRESULT_COURSE_REFUSED when the loaded course cannot be raced (its
// road, centre path or record path could not be used): then it has shown the course refusal's
// error dialog instead (cCourseRefusal).
//
// The choice is a course code: bits 0-7 the course record's number, 16-19 the low four bits of
// its "CourseType", 20-23 time, 24-27 weather, 28-31 direction. Records and rankings use its
// record key, the code with the time field cleared (day and night share one table).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cCarDB;
class cCourseData;
class cCourseDB;
class cCourseRefusal;
class cEasyCourseSelectModel;
class cVostBGMSelect;
class cVostCourseModel;
class cVostCourseSelectTA;

// The selectable courses in display order; a course is enabled when its day-dry condition
// names a model file.
class TACourseSelector : public tSelector<cCourseData> {
public:
  explicit TACourseSelector(const cCourseDB* db);
};
// The course's two directions, enabled by its "Flag" bits 5 and 4.
class TACourseDirSelector : public tSelector<char*> {
public:
  explicit TACourseDirSelector(const cCourseData& course);
};
// Fine and rain, enabled by "Flag" bits 3 and 2.
class TAWeatherSelector : public tSelector<char*> {
public:
  explicit TAWeatherSelector(const cCourseData& course);
};
// Day and night, enabled by "Flag" bits 1 and 0.
class TATimeSelector : public tSelector<char*> {
public:
  explicit TATimeSelector(const cCourseData& course);
};

// A best time and a car name: "mm'ss\"mmm (car)", the minutes capped at 99; "--'--\"--- (----)"
// when the car id names no car of the car table. The buffer holds at least 64 bytes.
void makeBestTimeString(char* out, long timeMs, unsigned short carId);
void makeBestTimeString(char* out, size_t outSize, long timeMs, unsigned short carId, const cCarDB* cars);

class seqTACondSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_RANKING = 0,
    kPHASE_LOAD_SCREEN = 1,
    kPHASE_COURSE = 2,
    kPHASE_DIRECTION = 3,
    kPHASE_WEATHER = 4,
    kPHASE_TIME = 5,
    kPHASE_DECIDED = 6,
    kPHASE_LOAD_RESOURCE = 7,
    kPHASE_WAIT_LOAD = 8,
    kPHASE_CHALLENGER = 9,
    kPHASE_DIRECTION_END = 10,
    kPHASE_WEATHER_END = 11,
    kPHASE_TIME_END = 12,
    kPHASE_END = 13,
    kPHASE_COURSE_REFUSED = 14,
  };
  static constexpr int32_t kRankingMinMs = 2000;
  static constexpr int32_t kCourseMs = 20000;
  static constexpr int32_t kChoiceMs = 10000;
  static constexpr int32_t kDecideLockMs = 1000;
  static constexpr int32_t kChallengerMs = 3000;
  static constexpr int32_t kWarningCount = 6;
  static constexpr uint32_t kCodeNone = 0xFFFF00FFu;
  static constexpr int32_t kRESULT_COURSE_REFUSED = -2;

  explicit seqTACondSelect(bool reEntry);
  ~seqTACondSelect() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  // The course code of the choice so far (unchosen lists count as item 0).
  uint32_t courseCode() const;
  static uint32_t makeCourseCode(const cCourseData& course, int32_t direction, int32_t weather, int32_t time);
  static uint32_t recordKey(uint32_t courseCode) { return courseCode & ~0x00F00000u; }
  // The time-limit adjustment of GAME DIFFICULTY d (0 to 4) in ms: 0 for d = 2, else the
  // course's "DiffAdjust" entry d (d - 1 above 2) in seconds.
  static int32_t difficultyAdjustMs(int32_t difficulty, const int32_t diffAdjust[4]);
  // The loading screen: with the event panels for a card play with a next event on an even
  // race count, else the plain one.
  static int32_t loadingScreenType(bool nextEvent, bool card, int32_t racesStarted);

  // ---- Fields, in order ----
  cVostCourseSelectTA* pScreen = nullptr;
  TACourseSelector* pCourses = nullptr;
  TACourseDirSelector* pDirections = nullptr;
  TATimeSelector* pTimes = nullptr;
  TAWeatherSelector* pWeathers = nullptr;
  cVostBGMSelect* pMusic = nullptr;
  cVostCourseModel* pCourseView = nullptr;
  cEasyCourseSelectModel* pModel = nullptr;
  bool bChallenger = false;
  bool bLoadingStarted = false;
  bool bWaitingForRankings = false;
  bool bReEntry = false;
  int32_t slDeadline = 0;
  int32_t slDecideLock = 0;
  int32_t slCountdown = 0;
  cCourseRefusal* pRefusal = nullptr;  // while a course that cannot be raced is refused

private:
  // The four choice steps' common tick: the move (true when the cursor moved), else the
  // decision (true), else the warning tick.
  template <class Selector>
  int32_t tickChoice(Selector& list, bool decideAllowed);
  void firstChoiceTick();
  void moveWork();
  void refreshRecords();
  void songPreset(const char* key);
  const cCourseData* currentCourse() const;
  void logCourseRow();
  void tickPhase();
  void tickChallenger();
  void tickDecided();
  void tickLoadResource();
  void tickWaitLoad();
  void tickCourseRefused();
};
