// cVostCourseSelectTA: the course choice of time attack and of the battles: the four menus,
// the title line, the background, the "your turn to choose" panel, the course-condition
// picture, the records panel and the boost roulette. The condition-select sequences own one,
// load it, step it every frame and move its cursor.
#pragma once

#include <cstdint>

#include "game/screens2d/VostBoost.h"
#include "game/util/Selector.h"

class cCourseData;
class cRanker;
class cRawVostEffect;
class cRecordData;
class cResourceStorage;
class cVostConditionMenu;
class cVostCourseMenu;
class cVostCourseRecord;
class cVostCourseTitleString;
class cVostEffect;
class cVostRouteMenu;
class cVostTimeMenu;
class cVostWeatherMenu;
class VelkDataInst;

class cVostCourseSelectTA {
public:
  enum STEP : int32_t { kCOURSE = 0, kROUTE = 1, kWEATHER = 2, kTIME = 3, kENDED = 4 };
  // The course whose condition picture is a file of its own.
  static constexpr const char* kOwnConditionCourse = "Selector";

  explicit cVostCourseSelectTA(bool noSelectingPanel);
  ~cVostCourseSelectTA() { destroy(); }
  cVostCourseSelectTA(const cVostCourseSelectTA&) = delete;
  cVostCourseSelectTA& operator=(const cVostCourseSelectTA&) = delete;

  void initialize() {}
  int32_t requestLoad();
  bool isCompletedLoad() const;
  void updateLoadResource();
  void createEffect();
  void start(tSelector<cCourseData>* selector);
  void update(uint32_t input);
  void startRoute();
  void startWeather();
  void startTime();
  void endRoute();
  void endWeather();
  void endTime();
  void changeWeatherTime(int32_t time, int32_t weather);
  void decideAll();
  void end();
  void startYouSelectCrs();
  void endYouSelectCrs();
  void startCourseRecord();
  void setRecord(int32_t courseCode, const cRanker* r0, const cRanker* r1, const cRecordData* d0, const cRecordData* d1);
  void startBoost(uint32_t selection, cVostBoost::RANDOM_SELECT_MODE mode);
  void updateBoost(bool first, bool second, bool stop);
  void endBoost();
  void setName(const char* player, const char* rival);
  void destroy();

  // The path stem of the condition picture for a course key.
  static const char* conditionResource(const char* courseKey);

  // ---- Fields, in order ----
  bool bNoSelectingPanel;
  cVostCourseMenu* pCourseMenu = nullptr;
  cVostRouteMenu* pRouteMenu = nullptr;
  cVostWeatherMenu* pWeatherMenu = nullptr;
  cVostTimeMenu* pTimeMenu = nullptr;
  cVostEffect* pBackground = nullptr;
  cVostCourseTitleString* pTitle = nullptr;
  cVostCourseRecord* pRecord = nullptr;
  cVostBoost* pBoost = nullptr;
  cRawVostEffect* pSelecting = nullptr;
  cVostEffect* pCondition = nullptr;
  int32_t slStep = kCOURSE;
  int32_t slCursor = 0;
  cResourceStorage* pStorage = nullptr;

private:
  VelkDataInst* instance(const char* name) const;
  int32_t cursorCourse() const;
};
