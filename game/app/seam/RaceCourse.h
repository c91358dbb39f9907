// iRaceCourse: what the race, its actors and their trip counters ask of the course (cCourse):
// building it for a course key, the key, the fields of its course record (course type, 3 a lap
// course; checkpoints; laps; the music by day and by night), its centre path and that path's
// point count, the start places, the checkpoints in race order, the checkpoint and goal tests
// on a progress record, the course model's frame steps and the initial state of a road result.
// The course implements it; the race makes its course through the course creator of the race
// modules (game/app/RaceModules.h).
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"

class cPathUtil;
class cCourseProgress;
struct cCrsColliResult;

class iRaceCourse {
public:
  static constexpr uint32_t kNoCourseKey = 0xFFFF00FFu;
  static constexpr int32_t kCOURSE_TYPE_LAP = 3;

  virtual ~iRaceCourse() = default;

  // Builds the course for a course key; the flag belongs to the course.
  virtual void create(unsigned long courseKey, bool flag) = 0;
  // kNoCourseKey until create.
  virtual uint32_t getCourseKey() const = 0;

  // The course record.
  virtual int32_t getCourseType() const = 0;
  virtual int32_t getCheckpointCount() const = 0;
  virtual int32_t getLapCount() const = 0;  // lap courses; 0 otherwise
  virtual int32_t getSongForDay() const = 0;
  virtual int32_t getSongForNight() const = 0;

  // The centre path (null before create) and its point count.
  virtual const cPathUtil* getCenterPath() const = 0;
  virtual int32_t getPathLength() const = 0;

  // The start pose of start place slot; the centre-path point used.
  virtual int32_t getStartPosition(long slot, _sSerial::_sVector3d& position, _sSerial::_sVector3d& angles) const = 0;
  // The centre-path position of checkpoint n in race order.
  virtual float getCheckpoint(long n) const = 0;
  // Updates the progress record from its trip counter; true when the counter crossed a
  // checkpoint in its last tick.
  virtual bool isCheckPointPassed(cCourseProgress* progress) = 0;
  virtual bool isGoalPassed(cCourseProgress* progress) const = 0;

  // The course model's frame steps.
  virtual void tickModel() = 0;
  virtual void updateModel() = 0;
  virtual void drawModel() = 0;
  virtual void resetModel() = 0;

  // A road result as the road collision starts it (normal up, caches unset, height 0).
  virtual void initResult(cCrsColliResult& result) const = 0;

  // Course-key fields: bits 20-23 the time of day (1 night), 24-27 the weather (1 wet),
  // 28-31 the direction (0 forward).
  static uint32_t timeOfDay(uint32_t key) { return (key >> 20) & 0xFu; }
  static uint32_t weather(uint32_t key) { return (key >> 24) & 0xFu; }
  static uint32_t direction(uint32_t key) { return key >> 28; }
  bool isLapCourse() const { return getCourseType() == kCOURSE_TYPE_LAP; }
  bool isBackward() const { return direction(getCourseKey()) != 0; }
  bool isNight() const { return timeOfDay(getCourseKey()) == 1; }
  bool isWet() const { return weather(getCourseKey()) == 1; }
};
