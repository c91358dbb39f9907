// cCourseProgress: one racer's progress on the course, a plain record owned by the race (one
// per actor slot), with its embedded trip counter cLapShot, which turns the racer's position on
// the centre path (a fractional point index) into whole-course distance and finds the
// boundaries it crosses: the checkpoints of a point-to-point course, the start line on each lap
// of a lap course. The course (iRaceCourse::isCheckPointPassed) reads the counter into the
// record each frame; the race writes the path positions before it ticks the counter.
//
// Path points lie 2 metres apart; distances are path-index differences times 2.
//
// The boundary table holds 8 entries: a point-to-point course uses at most 8 checkpoints and a
// lap course at most 7 laps; a record asking for more is counted up to the table's end, so a
// bad course record can never write past it.
#pragma once

#include <cstdint>

class iRaceCourse;

class cLapShot {
public:
  static constexpr int32_t kBoundaries = 8;
  static constexpr int32_t kSTATE_COUNTING = 1;

  // Every number 0, the boundaries -1, the flags false.
  cLapShot();
  virtual ~cLapShot() = default;
  cLapShot(const cLapShot&) = default;
  cLapShot& operator=(const cLapShot&) = default;

  // Back to the constructed state.
  void clear();
  // Re-arms the boundaries for a course; counting (slState) is left as it is.
  void initialize(const iRaceCourse* course);
  // Starts counting from a path position.
  void start(float position);
  // One step to a new path position; nothing unless counting.
  void tick(float position);
  // Metres from the start, negative on a backward course run forward.
  float getTripDistance() const;
  float getDistanceToGo() const;
  void debugDraw(long, long, long) const {}

  // The boundary of an index, -1 outside the table.
  int32_t getBoundary(int32_t index) const { return index >= 0 && index < kBoundaries ? aslBoundary[index] : -1; }

  int32_t slState;
  const iRaceCourse* pCourse;
  int32_t slPathLength;
  int32_t slGoal;
  int32_t slTotal;  // whole points moved since start, signed
  float fTrip;      // slTotal plus the fraction of the position
  int32_t slLastIndex;
  int32_t aslBoundary[kBoundaries];
  int32_t slLastBoundary;
  int32_t slNextBoundary;
  bool bPassed;
  bool bGoal;
  bool bReverse;  // moving against the course direction

private:
  bool isBackward() const;
  bool isLap() const;
};

class cCourseProgress {
public:
  cCourseProgress() { clear(); }

  // Every field 0 and a fresh trip counter.
  void clear();

  int32_t slLap;
  float fRaceRate;     // share of the whole race covered
  float fSectionRate;  // position between the next two boundaries
  float fPrevSectionRate;
  int32_t slSection;  // checkpoints passed within the lap (the race on point-to-point courses)
  float fPathIndex;
  float fPrevPathIndex;
  float fDistanceToGo;  // metres
  float fTripDistance;  // metres
  cLapShot lapShot;
};
