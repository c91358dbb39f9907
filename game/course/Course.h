// cCourse: one race course as the race sees it, assembled from one record of the course table
// and a course word: it owns the road collision with the side paths, the centre path and the
// record path, the course model (iCourseModel, when one is installed) and the street lights,
// and answers the race: where checkpoint n lies on the centre path, where the two starting cars
// stand, how far a racer has come, and whether a racer crossed its next checkpoint or the goal
// (from the racer's cCourseProgress and its trip counter).
//
// Course word: bits 0-7 the record's index in the course table, 20-23 the time of day, 24-27
// the weather, 28-31 the direction (0 forward; any other value backward, and the value itself
// chooses the road direction code: 1 the backward code, others none).
//
// Positions on the course are fractional centre-path indices; the centre path's points lie 2
// metres apart, so every distance in metres is an index difference times 2. The record path is
// kept for the path cars and viewers; the race, its actors and the trip counters use the
// centre path.
//
// A record the course cannot count with is still run, with an ERROR or WARNING: a lap course
// with more laps than the trip counter's boundary table holds is run with 7 laps; without a
// checkpoint to divide by (none, or one on a lap course) every checkpoint lies at 0. A road
// collision, centre path or record path file that is missing or refused by its reader leaves
// an empty road or path, with one ERROR line naming the course, the file and why; the start
// places and progress are then neutral (zero pose, no share covered) instead of reads of points
// that are not there, and the course is not raceable: the race modes refuse it rather than run
// a race on an empty road.
#pragma once

#include <cstdint>

#include "game/app/seam/RaceCourse.h"

class cCourseCollision;
class cCourseData;
class cCourseLight;
class cPathUtil;
class iCourseModel;

class cCourse : public iRaceCourse {
public:
  // The trip counter's boundaries hold the start and seven laps.
  static constexpr int32_t kMaxLaps = 7;
  // Each starting place stands this far to the side of the centre path.
  static constexpr float kStartSideOffset = 1.8f;

  cCourse();
  ~cCourse() override;
  cCourse(const cCourse&) = delete;
  cCourse& operator=(const cCourse&) = delete;

  void create(unsigned long id, bool modelFlag) override;
  // Polls the course model's build once (about 15 ms); true once it is built, and always
  // without a model.
  bool waitCreateAsyncModel();

  float getCheckpoint(long n) const override;
  int32_t getStartPosition(long side, _sSerial::_sVector3d& position, _sSerial::_sVector3d& angles) const override;
  // The share of the race covered at centre-path position p on lap lap, and the metres to go.
  void getProgress(float p, long lap, float& rate, float& distance) const;
  float getProgress(float p, long lap) const;
  bool isCheckPointPassed(cCourseProgress* progress) override;
  bool isGoalPassed(cCourseProgress* progress) const override;
  // The two halves of isCheckPointPassed: the rates and distances from the counter, then the
  // section and lap count on a crossing.
  void _checkProgress(cCourseProgress* progress);
  bool _checkSectionPassed(cCourseProgress* progress);

  // iRaceCourse
  uint32_t getCourseKey() const override { return ulID; }
  int32_t getCourseType() const override;
  int32_t getCheckpointCount() const override;
  // 7 at most; 0 on courses that are not run over laps.
  int32_t getLapCount() const override;
  int32_t getSongForDay() const override;
  int32_t getSongForNight() const override;
  const cPathUtil* getCenterPath() const override { return pCenterPath; }
  int32_t getPathLength() const override;
  void tickModel() override;
  void updateModel() override;
  void drawModel() override;
  void resetModel() override;
  void initResult(cCrsColliResult& result) const override;

  const cPathUtil* getRecordPath() const { return pRecordPath; }
  cCourseCollision* getCollision() const { return pCollision; }
  cCourseLight* getLight() const { return pLight; }
  const cCourseData* getData() const { return pData; }
  // Whether the road, the centre path and the record path were all taken (and the course is in
  // the course table); otherwise getUnusablePart names the first that was not, as its ERROR
  // line did: one of the kUnusable texts.
  bool isRaceable() const { return pszUnusable == nullptr; }
  const char* getUnusablePart() const { return pszUnusable; }
  static constexpr const char* kUnusableRecord = "course record";
  static constexpr const char* kUnusableRoad = "road collision";
  static constexpr const char* kUnusableCentrePath = "centre path";
  static constexpr const char* kUnusableRecordPath = "record path";

  uint32_t ulID;
  const cCourseData* pData;  // in the course table
  cCourseCollision* pCollision;
  cPathUtil* pCenterPath;
  cPathUtil* pRecordPath;
  iCourseModel* pModel;
  cCourseLight* pLight;
  bool bModelReady;
  const char* pszUnusable = kUnusableRecord;  // until create has taken the course's files

private:
  void release();
  // The checkpoint table's divisor: the count less the repeated start line on lap courses.
  int32_t checkpointDivisor() const;
  float checkpointEntry(int32_t index) const;
  void reportRecord() const;
};
