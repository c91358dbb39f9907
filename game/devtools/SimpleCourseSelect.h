// seqSimpleCourseSelect ("SimpleCourseSelect"): a child sequence with which a developer picks a
// course, its direction, the time of day and the weather from four debug-text lists, one after
// the other (up and down move, decide goes on, back returns to the list before), and that then
// ends with the chosen course code as its result. A course whose day and fine scenery is not
// in the course table is listed but cannot be chosen.
//
// Course code: bits 0-7 the course's id, 16-19 the low four bits of its course type, 20-23 the
// time, 24-27 the weather, 28-31 the direction (each a list's cursor).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cCourseData;

class SimpleCourseSelector : public tSelector<cCourseData> {
public:
  ~SimpleCourseSelector() override;
};
class SimpleCourseDirSelector : public tSelector<char*> {
public:
  ~SimpleCourseDirSelector() override;
};
class SimpleTimeSelector : public tSelector<char*> {
public:
  ~SimpleTimeSelector() override;
};
class SimpleWeatherSelector : public tSelector<char*> {
public:
  ~SimpleWeatherSelector() override;
};

class seqSimpleCourseSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_COURSE = 1,
    kPHASE_DIRECTION = 2,
    kPHASE_TIME = 3,
    kPHASE_WEATHER = 4,
    kPHASE_DECIDED = 5,
  };
  // The pressed-this-frame bits of the player input.
  static constexpr uint32_t kKEY_PREVIOUS = 0x2000u;
  static constexpr uint32_t kKEY_NEXT = 0x4000u;
  static constexpr uint32_t kKEY_DECIDE = 0x10u | 0x1u;
  static constexpr uint32_t kKEY_BACK = 0x8u | 0x2u | 0x20u;

  seqSimpleCourseSelect() = default;
  ~seqSimpleCourseSelect() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;
  void makeName() override;

  void tickCourseSelect();
  void tickCourseDirSelect();
  void tickTimeSelect();
  void tickWeatherSelect();
  void tickCourseDecided();

  // The course word of the course at table index `index` with the three cursors: the low byte is
  // the table index, which the course loader and the camera file names read.
  static uint32_t courseCode(int32_t index, const cCourseData& course, int32_t direction, int32_t time,
                             int32_t weather);

  const SimpleCourseSelector* getCourseSelector() const { return pCourse.get(); }
  const SimpleCourseDirSelector* getDirSelector() const { return pDir.get(); }
  const SimpleTimeSelector* getTimeSelector() const { return pTime.get(); }
  const SimpleWeatherSelector* getWeatherSelector() const { return pWeather.get(); }

private:
  // The frame's pressed word (0 without input).
  static uint32_t pressed();
  // The cursor moved by this frame's keys.
  template <class S>
  static void moveCursor(S& selector, uint32_t keys);
  void release();
  // The active list's title and its cursor's item as drawn, into the flow log when they change
  // ("row <list>: <item>"): a driver from outside picks a course by the name the list shows.
  template <class S>
  void logRow(const S& selector, const char* list);

  std::unique_ptr<SimpleCourseSelector> pCourse;
  std::unique_ptr<SimpleCourseDirSelector> pDir;
  std::unique_ptr<SimpleTimeSelector> pTime;
  std::unique_ptr<SimpleWeatherSelector> pWeather;
  std::string strLoggedRow;  // the last row logRow wrote
};
