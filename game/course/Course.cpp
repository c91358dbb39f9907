// The course: its assembly from the course record, the checkpoints, the start places, the
// progress and the checkpoint and goal tests.
#include "game/course/Course.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/course/CourseCollision.h"
#include "game/course/CourseLight.h"
#include "game/course/CourseProgress.h"
#include "game/course/PathPoint.h"
#include "game/course/RoadCollision.h"
#include "game/course/seam/CourseModel.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/PathUtil.h"

namespace {

using _sSerial::_sVector3d;

// The horizontal unit vector of v, zero when v has no horizontal length.
_sVector3d horizontalUnit(const _sVector3d& v) {
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  // Written as a negated test so that a NaN length also gives the zero vector instead of a
  // division.
  if (!(length > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return {v.x / length, 0.0f, v.z / length};
}

// The course as its messages name it: the record's name, or its identifier when it has none.
const char* nameOf(const cCourseData* record) {
  if (record == nullptr) return "(none)";
  return record->szName[0] != '\0' ? record->szName : record->szIdentifier;
}

const char* fileOrNone(const char* file) { return file != nullptr && file[0] != '\0' ? file : "(no file named)"; }

// The one line of a file the course needs to be raced and cannot use.
void reportUnusable(const cCourseData* record, const char* what, const char* file, const std::string& why) {
  std::fprintf(stderr, "ERROR: course %s: the %s %s cannot be used: %s; the course cannot be raced\n", nameOf(record),
               what, fileOrNone(file), why.c_str());
}

}  // namespace

// pszUnusable starts as kUnusableRecord through its member initialiser, so a course is not
// raceable before create.
cCourse::cCourse()
    : ulID(kNoCourseKey),
      pData(nullptr),
      pCollision(nullptr),
      pCenterPath(nullptr),
      pRecordPath(nullptr),
      pModel(nullptr),
      pLight(nullptr),
      bModelReady(false) {}

cCourse::~cCourse() { release(); }

// Every pointer is nulled after its delete, so this can run repeatedly: create calls it first and
// the destructor calls it last. ulID, pData and pszUnusable are left alone, because create sets
// them again.
void cCourse::release() {
  delete pRecordPath;
  pRecordPath = nullptr;
  delete pCenterPath;
  pCenterPath = nullptr;
  delete pCollision;
  pCollision = nullptr;
  if (pLight != nullptr) pLight->destroy();
  delete pLight;
  pLight = nullptr;
  delete pModel;
  pModel = nullptr;
  bModelReady = false;
}

// Assembles the course in dependency order: record, road, paths, model, lights. A failure does not
// stop the assembly, so the collision, path and light objects exist afterwards even when they are
// empty; pModel may still be null. The low byte of the word picks the record, so 0x10000003 means
// record 3 with direction 1.
void cCourse::create(unsigned long id, bool modelFlag) {
  release();
  ulID = static_cast<uint32_t>(id);
  const cCourseDB* table = cCourseDB::_pInstance;
  pData = table != nullptr ? table->getCourse(static_cast<int32_t>(ulID & 0xFFu)) : nullptr;
  if (pData == nullptr) {
    std::fprintf(stderr, "ERROR: course %u is not in the course table; the course is empty\n",
                 static_cast<unsigned>(ulID & 0xFFu));
  }
  reportRecord();

  // The direction code follows the load, which resets it. The road, the centre path and the
  // record path are what a race is run on: the first of them that cannot be used is kept, and
  // the race modes refuse the course (isRaceable).
  pszUnusable = pData == nullptr ? kUnusableRecord : nullptr;
  pCollision = new cCourseCollision;
  std::string why;
  if (pData != nullptr) {
    if (!pCollision->load(pData->szCollision, pData->szSidePathL, pData->szSidePathR, &why)) {
      reportUnusable(pData, kUnusableRoad, pData->szCollision, why);
      pszUnusable = kUnusableRoad;
    }
  } else {
    // No load runs without a record, so the current road is cleared explicitly.
    cClearCurrentRoad();
  }
  pCollision->setRoadDirection(static_cast<long>(direction(ulID)));

  pCenterPath = new cPathUtil;
  pRecordPath = new cPathUtil;
  if (pData != nullptr) {
    const struct {
      cPathUtil* path;
      const char* file;
      const char* what;
    } paths[] = {{pCenterPath, pData->szCenterPath, kUnusableCentrePath}, {pRecordPath, pData->szRecordPath, kUnusableRecordPath}};
    // Both paths are tried even after an earlier failure, so every bad file gets its own ERROR
    // line, while pszUnusable keeps only the first part that failed.
    for (const auto& p : paths) {
      if (p.path->load(p.file, &why)) continue;
      reportUnusable(pData, p.what, p.file, why);
      if (pszUnusable == nullptr) pszUnusable = p.what;
    }
  }

  // With no maker installed, or a maker that returns null, the course runs without a model. The
  // model is made after the collision and the centre path because initialize takes both.
  if (iCourseModel::Maker make = iCourseModel::getMaker()) {
    pModel = make();
    if (pModel != nullptr) {
      const int32_t count = getCheckpointCount();
      // The start line is the first table entry running forward and the last one running backward;
      // without checkpoints it is 0.
      const float start = count == 0 ? 0.0f : isBackward() ? checkpointEntry(count - 1) : checkpointEntry(0);
      pModel->initialize(pData, pCenterPath, ulID, truncatePathPoint(start), modelFlag, pCollision);
    }
  }

  pLight = new cCourseLight;
  pLight->initialize();
  // Lights are not needed to race, so a refused file only warns and leaves pszUnusable as it was.
  if (pData != nullptr && pData->szLightSetting[0] != '\0' && !pLight->deserialize(pData->szLightSetting, &why)) {
    std::fprintf(stderr, "WARNING: course %s: the lights file %s cannot be used: %s; the course has no lights\n",
                 nameOf(pData), pData->szLightSetting, why.c_str());
  }
}

void cCourse::reportRecord() const {
  if (pData == nullptr) return;
  // True for a lap course with fewer than two checkpoints, or any other course with none.
  if (checkpointDivisor() <= 0) {
    std::fprintf(stderr, "ERROR: course %s: %d checkpoints are too few to count with; every checkpoint lies at 0\n",
                 pData->szIdentifier, static_cast<int>(pData->slCheckpointCount));
  }
  if (isLapCourse() && pData->slNumLaps > kMaxLaps) {
    std::fprintf(stderr, "WARNING: course %s: %d laps do not fit the trip counter; the race runs %d laps\n",
                 pData->szIdentifier, static_cast<int>(pData->slNumLaps), static_cast<int>(kMaxLaps));
  }
}

// Meant to be called repeatedly until it returns true. Once set, bModelReady stays true until
// release, even if a later poll returns false.
bool cCourse::waitCreateAsyncModel() {
  if (pModel == nullptr) {
    bModelReady = true;
    return true;
  }
  if (pModel->createPolling()) bModelReady = true;
  return bModelReady;
}

int32_t cCourse::getCourseType() const { return pData != nullptr ? pData->slCourseType : 0; }

int32_t cCourse::getCheckpointCount() const {
  if (pData == nullptr) return 0;
  // The clamp keeps a bad count in the record from leading reads outside the checkpoint table. A
  // count above zero also implies that pData is not null, which callers of checkpointEntry rely
  // on.
  return std::clamp(pData->slCheckpointCount, int32_t{0}, cCourseData::kCheckpointMax);
}

int32_t cCourse::getLapCount() const {
  if (pData == nullptr || !isLapCourse()) return 0;
  return std::clamp(pData->slNumLaps, int32_t{0}, kMaxLaps);
}

int32_t cCourse::getSongForDay() const { return pData != nullptr ? static_cast<int32_t>(pData->ulSongForDay) : 0; }

int32_t cCourse::getSongForNight() const { return pData != nullptr ? static_cast<int32_t>(pData->ulSongForNight) : 0; }

int32_t cCourse::getPathLength() const { return pCenterPath != nullptr ? pCenterPath->getCount() : 0; }

int32_t cCourse::checkpointDivisor() const {
  const int32_t c = getCheckpointCount();
  // On a lap course the last entry repeats the start line, so 5 entries give 4 distinct
  // checkpoints.
  return isLapCourse() ? c - 1 : c;
}

// Unchecked: the caller must have a record and an index from 0 to getCheckpointCount() - 1.
float cCourse::checkpointEntry(int32_t index) const { return pData->fCheckpoint[index]; }

// Wraps n around the table, so any lap's checkpoint number can be passed. With 5 entries on a lap
// course the divisor is 4 and n = -1 becomes 3, which reads entry 3 forward and entry 5 - 1 - 3 =
// 1 backward.
float cCourse::getCheckpoint(long n) const {
  const int32_t c = getCheckpointCount();
  const int32_t d = checkpointDivisor();
  if (d <= 0) return 0.0f;
  // The remainder takes the sign of n; a negative one counts back from the end of the lap.
  int32_t k = static_cast<int32_t>(n % d);
  if (k < 0) k += d;
  return isBackward() ? checkpointEntry(c - 1 - k) : checkpointEntry(k);
}

int32_t cCourse::getStartPosition(long side, _sVector3d& position, _sVector3d& angles) const {
  const int32_t c = getCheckpointCount();
  const bool backward = isBackward();
  const int32_t step = backward ? -1 : 1;
  const float line = c == 0 ? 0.0f : backward ? checkpointEntry(c - 1) : checkpointEntry(0);
  // One point behind the start line in the running direction; a line at the end of what a
  // 32-bit point holds keeps its neighbours inside it too.
  const int32_t base = static_cast<int32_t>(std::clamp<int64_t>(int64_t{truncatePathPoint(line)} - step,
                                                                 int64_t{INT32_MIN} + 1, int64_t{INT32_MAX} - 1));
  position = {0.0f, 0.0f, 0.0f};
  angles = {0.0f, 0.0f, 0.0f};
  // Without path points the pose stays zero, but the index is still returned.
  if (pCenterPath == nullptr || pCenterPath->getCount() == 0) return base;

  position = pCenterPath->getPoint(base);
  const _sVector3d behind = pCenterPath->getPoint(base - 1);
  const _sVector3d ahead = pCenterPath->getPoint(base + 1);
  const float sign = static_cast<float>(step);
  // Against the running direction, on the ground plane.
  const _sVector3d b = horizontalUnit({(behind.x - ahead.x) * sign, 0.0f, (behind.z - ahead.z) * sign});
  const _sVector3d s = horizontalUnit({-b.z, 0.0f, b.x});
  // The two sides lie 1.8 either way along s, which puts the cars 3.6 apart.
  const float offset = side == 0 ? kStartSideOffset : -kStartSideOffset;
  position.x += offset * s.x;
  position.z += offset * s.z;
  // A yaw of 0 faces -Z.
  angles = {0.0f, std::atan2(b.x, b.z), 0.0f};
  return base;
}

void cCourse::getProgress(float p, long lap, float& rate, float& distance) const {
  // Set first, so that every early return leaves no share covered and no distance.
  rate = 0.0f;
  distance = 0.0f;
  const int32_t c = getCheckpointCount();
  if (isLapCourse()) {
    const int32_t laps = getLapCount();
    const int32_t length = getPathLength();
    if (lap < 0 || laps <= 0 || length <= 0) return;
    float u = p / static_cast<float>(length);
    // Running backward covers the path from its end, so the share of the lap is mirrored.
    if (isBackward()) u = 1.0f - u;
    const float n = static_cast<float>(laps);
    // With 1000 points, 2 laps, lap 1 and p = 500 forward, u is 0.5, rate is 0.5 + 0.25 = 0.75,
    // and the distance is 0.25 * 1000 * 2 * 2 = 1000 metres. Only the distance is clamped; rate
    // can pass 1 when lap reaches the lap count.
    rate = static_cast<float>(lap) / n + u / n;
    distance = std::clamp(1.0f - rate, 0.0f, 1.0f) * static_cast<float>(length) * n * 2.0f;
    return;
  }
  if (c == 0) return;
  const float first = checkpointEntry(0);
  const float last = checkpointEntry(c - 1);
  if (!isBackward()) {
    // The two end tests also keep the division from meeting a zero span: when first equals last, p
    // falls into one of them. With first 100, last 1100 and p = 350, rate is 0.25 and the distance
    // is 1500 metres.
    if (p <= first) {
      distance = (last - first) * 2.0f;
    } else if (p >= last) {
      rate = 1.0f;
    } else {
      rate = (p - first) / (last - first);
      distance = (last - p) * 2.0f;
    }
    return;
  }
  // The mirror of the forward case, starting at last: the same p = 350 gives rate 0.75 and 500
  // metres.
  if (p >= last) {
    distance = (last - first) * 2.0f;
  } else if (p <= first) {
    rate = 1.0f;
  } else {
    rate = (last - p) / (last - first);
    distance = (p - first) * 2.0f;
  }
}

float cCourse::getProgress(float p, long lap) const {
  float rate = 0.0f;
  float distance = 0.0f;
  getProgress(p, lap, rate, distance);
  return rate;
}

void cCourse::_checkProgress(cCourseProgress* progress) {
  const cLapShot& shot = progress->lapShot;
  // Saved before the new rate overwrites it.
  progress->fPrevSectionRate = progress->fSectionRate;
  // Past the goal the next boundary lies beyond the table, where every entry reads as -1.
  const int32_t k = shot.slNextBoundary;
  const float a = static_cast<float>(shot.getBoundary(k));
  const float z = static_cast<float>(shot.getBoundary(k + 1));
  // Equal boundaries, as past the goal, would divide by zero, so the rate is 0 there.
  progress->fSectionRate = z == a ? 0.0f : (shot.fTrip - a) / (z - a);
  progress->fRaceRate = shot.slGoal != 0 ? shot.fTrip / static_cast<float>(shot.slGoal) : 0.0f;
  progress->fDistanceToGo = shot.getDistanceToGo();
  progress->fTripDistance = shot.getTripDistance();
}

// Counts a crossing that the trip counter has already flagged. bPassed is not cleared here, so a
// second call on the same lapShot would count the crossing again.
bool cCourse::_checkSectionPassed(cCourseProgress* progress) {
  if (!progress->lapShot.bPassed) return false;
  // Sections count from 0, so with 5 entries the last of the 4 sections is 5 - 2 = 3; passing its
  // end starts the next lap at section 0. Other courses just keep counting sections.
  if (isLapCourse() && progress->slSection == getCheckpointCount() - 2) {
    progress->slLap += 1;
    progress->slSection = 0;
  } else {
    progress->slSection += 1;
  }
  return true;
}

bool cCourse::isCheckPointPassed(cCourseProgress* progress) {
  if (progress == nullptr) return false;
  // The rates are refreshed on every call, whether or not a checkpoint was crossed.
  _checkProgress(progress);
  return _checkSectionPassed(progress);
}

bool cCourse::isGoalPassed(cCourseProgress* progress) const { return progress != nullptr && progress->lapShot.bGoal; }

void cCourse::tickModel() {
  // Ticking, updating, drawing and resetting do nothing on a course without a model.
  if (pModel != nullptr) pModel->tick();
}

void cCourse::updateModel() {
  if (pModel != nullptr) pModel->update();
}

void cCourse::drawModel() {
  if (pModel != nullptr) pModel->draw();
}

void cCourse::resetModel() {
  if (pModel != nullptr) pModel->reset();
}

void cCourse::initResult(cCrsColliResult& result) const { cInitResult(result); }
