/*
 * Films up to two cars on a course by choosing among camera modes and checking that no car box
 * covers the near plane. setCars and setCourse supply the pointers the other methods read;
 * updateCarPositions then gives the path places that corner tracking and the distance to go rely
 * on. buildBoxes makes boxes in car space and moveBoxes must place them in the world before an
 * overlap test. Candidate shots are tried on a scratch camera, so the live view changes only when
 * startShot takes one over.
 */
#include "game/camera/SuperPlayCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "game/app/Actor.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/CameraMath.h"
#include "game/carmodel/CarState.h"
#include "game/camera/CourseCodeNames.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith.h"
#include "game/util/PathUtil.h"

using course_names::kCodeName;

// Each row holds a mode, an inclusive range of path points and a direction mask, where 0 covers
// both directions. The negative mode ends the list.
const cSuperPlayCamera::sForbidden cSuperPlayCamera::_forbiddenTblCourse4[] = {
    {kCORNER_FIX_IN, 1653, 1675, 0}, {kCORNER_FIX_IN, 1783, 1817, 0}, {kCORNER_FIX_IN, 1819, 1838, 0},
    {kCORNER_FIX_IN, 1839, 1870, 0}, {kCORNER_FIX_IN, 1870, 1891, 0}, {-1, 0, 0, 0},
};

// The last row has no name: it ends the search and also serves as the default that getCourseDef
// returns.
const cSuperPlayCamera::sCourseDef cSuperPlayCamera::_courseDefTbl[] = {
    {0, kCodeName[0], 2.0f, 0.0f, nullptr},
    {1, kCodeName[1], 1.75f, 0.0f, nullptr},
    {2, kCodeName[2], 1.25f, 0.0f, nullptr},
    {3, kCodeName[3], 2.0f, 0.25f, nullptr},
    {4, kCodeName[4], 0.5f, 0.0f, _forbiddenTblCourse4},
    {5, kCodeName[5], 1.25f, 0.0f, nullptr},
    {6, kCodeName[6], 1.25f, 0.0f, nullptr},
    {7, kCodeName[7], 1.25f, 0.0f, nullptr},
    {-1, nullptr, 1.5f, 0.0f, nullptr},
};

// Shared by all cameras of this class. While null, no mode is forbidden.
const cSuperPlayCamera::sCourseDef* cSuperPlayCamera::_pCourseDef = nullptr;

namespace {

// The names as the director's debug display shows them, in Shift-JIS.
const char* const kModeName[cSuperPlayCamera::kMODE_MAX] = {
    "kFIX:"
    "\x83\x4E\x83\x8B\x83\x7D\x82\xC9\x82\xD2\x82\xC1\x82\xBD\x82\xE8\x8C\xC5\x92\xE8\x82\xCC\x83\x4A\x83\x81\x83\x89",
    "kFIX_LINEAR:"
    "\x8E\xD4\x8D\xC0\x95\x57\x8C\x6E\x82\xC5\x95\xBD\x8D\x73\x88\xDA\x93\xAE",
    "kFIX_AROUNDCAR:"
    "\x83\x4E\x83\x8B\x83\x7D\x82\xCC\x8E\xFC\x82\xE8\x82\xF0\x82\xAE\x82\xE9\x82\xAE\x82\xE9",
    "kPATH_FRONT_00:"
    "\x83\x70\x83\x58\x89\x88\x82\xA2\x81\x41\x83\x4E\x83\x8B\x83\x7D\x82\xCC\x91\x4F\x82\xA9\x82\xE7",
    "kPATH_REAR_00:"
    "\x83\x70\x83\x58\x89\x88\x82\xA2\x81\x41\x83\x4E\x83\x8B\x83\x7D\x82\xCC\x8C\xE3\x82\xA9\x82\xE7",
    "kPATH_EJECT:"
    "\x83\x70\x83\x58\x89\x88\x82\xA2\x81\x41\x8E\xCB\x8F\x6F",
    "kCORNER_FIX_IN:"
    "\x83\x52\x81\x5B\x83\x69\x81\x5B\x83\x4A\x83\x81\x83\x89\x81\x41\x8C\xC5\x92\xE8\x81\x41\x49\x4E\x91\xA4",
    "kCORNER_FIX_OUT:"
    "\x83\x52\x81\x5B\x83\x69\x81\x5B\x83\x4A\x83\x81\x83\x89\x81\x41\x8C\xC5\x92\xE8\x81\x41\x4F\x55\x54\x91\xA4",
    "kCORNER_IN2OUT:"
    "\x83\x52\x81\x5B\x83\x69\x81\x5B\x83\x4A\x83\x81\x83\x89\x81\x41\x69\x6E\x82\xC9\x90\x77\x8E\xE6\x82\xE8\x83\x4E\x83\x8B\x83\x7D\x82\xAA\x92\xCA\x82\xE8\x89\xDF\x82\xAC\x82\xBD\x82\xE7\x6F\x75\x74\x82\xC9\x88\xDA\x93\xAE",
    "kCORNER_ONPATH:"
    "\x83\x52\x81\x5B\x83\x69\x81\x5B\x83\x4A\x83\x81\x83\x89\x81\x41\x8D\xB6\x89\x45\x83\x70\x83\x58\x8F\xE3\x82\xF0\x82\xE4\x82\xC1\x82\xAD\x82\xE8\x91\x96\x82\xE8\x81\x41\x83\x4E\x83\x8B\x83\x7D\x82\xC9\x94\xB2\x82\xA9\x82\xEA\x82\xE9",
    "kMANUAL:"
    "\x8E\xE8\x93\xAE\x83\x82\x81\x5B\x83\x68",
};

}  // namespace

cSuperPlayCamera::cSuperPlayCamera()
    : pCourse(nullptr),
      slCourseDirection(1),
      pCoursePath(nullptr),
      pCurrentCorner(nullptr),
      bCornerChanged(true),
      slFramesSinceCorner(99999),
      slFocus(0),
      ulCarCount(0),
      appCarState{nullptr, nullptr},
      apCar{nullptr, nullptr},
      afPathPos{0.0f, 0.0f},
      slPathIndexToGo(-1),
      slLastPathIndex(-1),
      pDrawnFromSet(&openRoadSet),
      slCurrentMode(kPATH_REAR_00),
      slRequestedMode(kPATH_REAR_00),
      bShotChanged(false),
      apModeTbl{},
      pLeftPath(nullptr),
      pRightPath(nullptr),
      pCornerAtCut(nullptr),
      slFramesInShot(0),
      bForceCut(false) {
  slKind = kKIND_SUPER_PLAY;
  fillCandidateSets();
  // The order must follow the mode numbers, since the position here becomes the index in
  // apModeTbl.
  cMode* const modes[kMODE_MAX] = {&fixMode,         &fixLinearMode,    &fixAroundCarMode, &pathFront00Mode,
                                   &pathRear00Mode,  &pathEjectMode,    &cornerFixInMode,  &cornerFixOutMode,
                                   &cornerIn2OutMode, &cornerOnPathMode, &manualMode};
  for (int32_t m = 0; m < kMODE_MAX; ++m) {
    apModeTbl[m] = modes[m];
    modes[m]->setOwner(this);
  }
}

// The long-corner set leaves out kCORNER_IN2OUT. pDrawnFromSet points at a member set, and
// repairBlockedShot compares that address to tell whether the open-road set was already tried.
void cSuperPlayCamera::fillCandidateSets() {
  openRoadSet = {kFIX_LINEAR, kPATH_FRONT_00, kPATH_REAR_00};
  cornerSet = {kCORNER_FIX_IN, kCORNER_FIX_OUT, kCORNER_IN2OUT, kCORNER_ONPATH};
  longCornerSet = {kCORNER_FIX_IN, kCORNER_FIX_OUT, kCORNER_ONPATH};
  pDrawnFromSet = &openRoadSet;
}

cSuperPlayCamera::~cSuperPlayCamera() {
  terminate();
  manualMode.destroy();
}

// Keeps the path pointer, so a course whose path is replaced must be set again. The direction is
// also written by selectCourse; the later call wins.
void cSuperPlayCamera::setCourse(const iRaceCourse* course) {
  pCourse = course;
  slCourseDirection = course != nullptr && course->isBackward() ? -1 : 1;
  pCoursePath = course != nullptr ? course->getCenterPath() : nullptr;
}

// No course counts as an open one, so path places are then not wrapped.
bool cSuperPlayCamera::isClosedCourse() const { return pCourse != nullptr && pCourse->isLapCourse(); }

// Counts the path points to drive, from the place of slot 0's car. A lap course of 2000 points
// over 3 laps gives 6000.
void cSuperPlayCamera::initPathIndexToGo() {
  if (pCourse == nullptr) return;
  if (isClosedCourse()) {
    const int32_t n = pCoursePath != nullptr ? pCoursePath->getCount() : 0;
    slPathIndexToGo = n * pCourse->getLapCount();
  } else {
    const int32_t n = pCourse->getCheckpointCount();
    const int32_t last = static_cast<int32_t>(pCourse->getCheckpoint(n - 1));
    const int32_t first = static_cast<int32_t>(pCourse->getCheckpoint(0));
    // The absolute value serves courses whose checkpoints run down the path.
    slPathIndexToGo = std::abs(last - first);
  }
  slLastPathIndex = static_cast<int32_t>(afPathPos[0]);
}

// Takes the points driven since the last call off the distance to go; driving the wrong way adds
// them back.
void cSuperPlayCamera::calcPathIndexToGo() {
  if (pCourse == nullptr) return;
  // Both must be negative: after the finish the distance to go may fall below 0, and that alone
  // must not start the count again.
  if (slLastPathIndex < 0 && slPathIndexToGo < 0) initPathIndexToGo();
  const int32_t now = static_cast<int32_t>(afPathPos[0]);
  int32_t d = now - slLastPathIndex;
  if (isClosedCourse() && pCoursePath != nullptr) {
    const int32_t n = pCoursePath->getCount();
    // A jump of nearly the whole path means the start line was crossed. With 2000 points, going
    // from 1999 to 2 gives -1997, corrected to 3.
    if (d > n - 5) {
      d -= n;
    } else if (d < 5 - n) {
      d += n;
    }
  }
  if (d == 0) return;
  // In reverse, progress makes d negative, so adding it lowers the count.
  slPathIndexToGo += slCourseDirection > 0 ? -d : d;
  slLastPathIndex = now;
}

// Looks ahead from the filmed car for the next corner worth a shot, passing over short ones.
// bCornerChanged holds for one call only, as it is cleared first.
void cSuperPlayCamera::trackCorner() {
  bCornerChanged = false;
  // After a change the search rests for a while, so the corner just chosen stays current.
  if (slFramesSinceCorner <= kCornerSearchPause) return;
  const int32_t count = pCoursePath != nullptr ? pCoursePath->getCount() : 0;
  const int32_t focus = getFocusSlot();
  int32_t p = static_cast<int32_t>(afPathPos[focus < 0 ? 0 : focus]);
  const cCornerSegment::CORNER* c = nullptr;
  for (int32_t skipped = 0;; ++skipped) {
    if (slCourseDirection > 0) {
      c = cornerSegment.getNextCorner(p, kCOURSE_DIRECTION_FORWARD);
      // A corner that reaches the end of the path is kept even when short, because no point lies
      // beyond it to search from.
      if (c == nullptr || c->ssEnd + 1 >= count) break;
    } else {
      c = cornerSegment.getNextCorner(p, kCOURSE_DIRECTION_REVERSE);
      if (c == nullptr || c->ssStart - 1 < 0) break;
    }
    // Once the skip limit is reached, the next corner is taken whatever its length.
    if (skipped >= kCornerSkipMax || c->ssEnd - c->ssStart > kShortCorner) break;
    p = slCourseDirection > 0 ? c->ssEnd + 1 : c->ssStart - 1;
  }
  // Compared by address. Losing the corner, when c is null, is a change too and restarts the
  // pause.
  if (c != pCurrentCorner) {
    pCurrentCorner = c;
    bCornerChanged = true;
    slFramesSinceCorner = 0;
  }
}

// The match is exact, including case. An unknown name gives null, not the default row.
const cSuperPlayCamera::sCourseDef* cSuperPlayCamera::findCourseDef(const char* codeName) {
  if (codeName == nullptr) return nullptr;
  for (const sCourseDef* d = _courseDefTbl; d->pName != nullptr; ++d) {
    if (std::strcmp(d->pName, codeName) == 0) return d;
  }
  return nullptr;
}

const cSuperPlayCamera::sCourseDef& cSuperPlayCamera::getCourseDef() {
  if (_pCourseDef != nullptr) return *_pCourseDef;
  const sCourseDef* d = _courseDefTbl;
  while (d->pName != nullptr) ++d;
  return *d;
}

// An unknown name drops the previous course's forbidden ranges as well. A direction of 0 counts as
// forward.
void cSuperPlayCamera::selectCourse(const char* codeName, int32_t direction) {
  _pCourseDef = findCourseDef(codeName);
  slCourseDirection = direction < 0 ? -1 : 1;
}

const char* cSuperPlayCamera::getModeName(int32_t mode) const {
  if (mode < 0 || mode >= kMODE_MAX) return "unknown";
  return kModeName[mode];
}

// Tells whether a mode may not be used at a point (last negative) or over a range of points. Of
// the rows for the mode, those limited to the other driving direction are passed over.
bool cSuperPlayCamera::isForbidden(int32_t mode, int32_t first, int32_t last) const {
  if (_pCourseDef == nullptr || _pCourseDef->pForbidden == nullptr) return false;
  for (const sForbidden* f = _pCourseDef->pForbidden; f->slMode >= 0; ++f) {
    if (f->slMode != mode) continue;
    if (f->ulDirection != 0) {
      const uint32_t need = slCourseDirection > 0 ? kFORBID_FORWARD : kFORBID_REVERSE;
      if ((f->ulDirection & need) == 0) continue;
    }
    if (last < 0) {
      if (f->slFirst <= first && first <= f->slLast) return true;
    } else {
      if (f->slFirst <= first && first <= f->slLast) return true;
      // The range begins before the forbidden one and runs into it: points 1640 to 1660 hit a row
      // of 1653 to 1675.
      if (first < f->slFirst && last > f->slFirst) return true;
    }
  }
  return false;
}

// Starts at a random member and walks round the set once, so the first permitted mode after a
// forbidden one takes its turn. If all are forbidden, the answer is kFIX_LINEAR without a check of
// its own.
int32_t cSuperPlayCamera::findNextMode(const std::set<int32_t>& modes, int32_t first, int32_t last) const {
  // An empty set has no member to start from (and the modulo below would divide by zero).
  if (modes.empty()) return kFIX_LINEAR;
  const size_t n = modes.size();
  // The mask keeps 15 bits, whatever the range of rand on the platform.
  const size_t k = static_cast<size_t>(std::rand() & 0x7FFF) % n;
  auto it = modes.begin();
  std::advance(it, static_cast<std::ptrdiff_t>(k));
  for (size_t i = 0; i < n; ++i) {
    if (!isForbidden(*it, first, last)) return *it;
    if (++it == modes.end()) it = modes.begin();
  }
  return kFIX_LINEAR;
}

// Works in place from the front. j starts at i, so each place but the last receives a mode from a
// later one; a list of two is swapped.
void cSuperPlayCamera::shuffle(std::vector<int32_t>& modes) const {
  const size_t n = modes.size();
  if (n < 2) return;
  for (size_t i = 1; i < n; ++i) {
    const size_t j = i + static_cast<size_t>(std::rand()) % (n - i);
    std::swap(modes[i - 1], modes[j]);
  }
}

// Brings a path place into range: with 100 points, 205 becomes 5 and -3 becomes 97 on a loop, but
// 99 and 0 on an open path. Values that are not finite, or an empty path, come back unchanged.
float cSuperPlayCamera::clampPoint(float position, float count, bool loop) const {
  if (!std::isfinite(position) || !std::isfinite(count) || count <= 0.0f) return position;
  if (!loop) {
    if (position < 0.0f) return 0.0f;
    if (position > count - 1.0f) return count - 1.0f;
    return position;
  }
  // One fmod instead of stepping by count, so a far value costs the same as a near one.
  float p = std::fmod(position, count);
  // fmod keeps the sign of its first argument.
  if (p < 0.0f) p += count;
  if (p >= count) p = 0.0f;  // a tiny negative rounded up to count
  return p;
}

void cSuperPlayCamera::getPathPoint(float position, float distance, _sSerial::_sVector3d& out) const {
  if (pCoursePath == nullptr) return;
  const float sign = static_cast<float>(slCourseDirection);
  // The sign makes a positive distance lead in the driving direction. Without a path, out is left
  // untouched.
  pCoursePath->getPointByLerp(position, 2.0f * sign * distance, isClosedCourse(), out);
}

void cSuperPlayCamera::getPathPoint(float position, float distance, float side, float up, float ahead,
                                    _sSerial::_sVector3d& out) const {
  if (pCoursePath == nullptr) return;
  const float sign = static_cast<float>(slCourseDirection);
  const bool closed = isClosedCourse();
  // For distance 3 in reverse the walk is -6.25, and the second point below is taken at -6.5.
  const float walk = 2.0f * sign * distance + 0.25f * sign;
  _sSerial::_sVector3d base{}, further{};
  pCoursePath->getPointByLerp(position, walk, closed, base);
  // The direction toward the point a quarter unit further on; none at a dead end.
  pCoursePath->getPointByLerp(position, walk + 0.25f * sign, closed, further);
  _sSerial::_sVector3d f{further.x - base.x, further.y - base.y, further.z - base.z};
  const float length = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
  if (length > 0.0f && std::isfinite(length)) {
    f = {f.x / length, f.y / length, f.z / length};
  } else {
    // With no direction, side and ahead have no effect and only up still applies.
    f = {0.0f, 0.0f, 0.0f};
  }
  // s = (0, 1, 0) x f, left unnormalised: its length is f's horizontal part.
  const _sSerial::_sVector3d s{f.z, 0.0f, -f.x};
  out = {base.x + side * s.x + ahead * f.x, base.y + up + ahead * f.y, base.z + side * s.z + ahead * f.z};
}

void cSuperPlayCamera::setCars(cActor* car0, cActor* car1) {
  apCar[0] = car0;
  apCar[1] = car1;
  ulCarCount = 0;
  for (int i = 0; i < 2; ++i) {
    // Holds the address of the actor's state pointer, not its value, so a state exchanged later is
    // seen without another call. The actors must outlive this use.
    appCarState[i] = apCar[i] != nullptr ? &apCar[i]->pCurrentCarState : nullptr;
    if (apCar[i] != nullptr) ++ulCarCount;
  }
}

void cSuperPlayCamera::updateCarPositions() {
  if (pCoursePath == nullptr) return;
  const bool closed = isClosedCourse();
  // Every slot with a car state, not only those below the number of cars: with only a second
  // car given, that car is the one filmed and its place must follow it.
  for (unsigned long i = 0; i < 2; ++i) {
    // A car without a current state keeps its last place.
    if (appCarState[i] == nullptr || *appCarState[i] == nullptr) continue;
    const _sSerial::_sMatrix34& m = (*appCarState[i])->matrix;
    // The fourth column of the matrix is the car's position.
    const _sSerial::_sVector3d position{m.m[0][3], m.m[1][3], m.m[2][3]};
    afPathPos[i] = pCoursePath->searchPointByArc(position, closed);
  }
}

// Needs slFocus to be 0 or 1, as it indexes the slots directly. Callers must handle -1, which
// means no car to film.
int32_t cSuperPlayCamera::getFocusSlot() const {
  // A focus slot without a car would read a state that is not there: film slot 0's car.
  const auto present = [this](int32_t slot) { return appCarState[slot] != nullptr && *appCarState[slot] != nullptr; };
  if (present(slFocus)) return slFocus;
  if (present(0)) return 0;
  return -1;
}

// Finds the distance to the car's body, derives the near and far limits of sharpness from a lens
// model, and hands the result to the renderer. Each early return leaves the renderer's former
// values in place.
void cSuperPlayCamera::setDOFParams(const cCarState* state, const _sSerial::_sVector3d& position, float nearClip,
                                    float farClip, float fovY) {
  (void)farClip;
  cRenderer* renderer = cRenderer::getInstance();
  if (state == nullptr || renderer == nullptr) return;
  const _sSerial::_sVector3d& p = state->position;
  const _sSerial::_sVector3d forward{state->matrix.m[0][2], state->matrix.m[1][2], state->matrix.m[2][2]};
  const _sSerial::_sVector3d d{p.x - position.x, p.y - position.y, p.z - position.z};
  const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
  if (!(d2 > 0.0f)) return;
  const float len = std::sqrt(d2);
  const cArith::cLine ray(position, {d.x / len, d.y / len, d.z / len});
  float focus = -1.0f;
  // Three unit spheres along the car's forward axis stand in for its body, and the nearest hit
  // counts. From 10 units straight behind the centre, the rear sphere is met at 7.8.
  for (const float along : {-1.2f, 0.0f, 1.2f}) {
    const cArith::cSphere sphere({p.x + along * forward.x, p.y + along * forward.y, p.z + along * forward.z}, 1.0f);
    _sSerial::_sVector3d hit{};
    const float t = sphere.calcIntersection(ray, hit);
    if (t >= 0.0f && (focus < 0.0f || t < focus)) focus = t;
  }
  if (!(focus > 0.0f)) return;

  // A 3:2 frame, its circle of confusion a 325th of the diagonal, at f/2.8.
  const float diagonal = std::sqrt(0.001872f);
  const float nc = 2.8f * (diagonal / 325.0f);
  const float h = nearClip * std::tan(0.5f * fovY);
  const float w = 1.5000001f * h;
  const float q = std::sqrt(h * h + w * w);
  const float f1 = (0.5f * diagonal) / (0.5f * q / nearClip);
  // The root of g * g + nc * g = nc * focus, plus 0.01. Staying above that root keeps the divisor
  // of farLimit positive, so the far limit is finite.
  const float f2 = 0.5f * (std::sqrt((4.0f * focus + nc) * nc) - nc) + 0.01f;
  const float g = std::max(f2, f1);
  const float g2 = g * g;
  const float nearLimit = focus * g2 / (g2 + nc * (focus - g));
  const float farLimit = focus * g2 / (g2 - nc * (focus - g));
  const float half = 0.5f * (farLimit - nearLimit);
  // A half depth of 0.3 gives 0.2 and 0.6 gives 0.1. When the focus is no farther than g, half is
  // not positive and the fixed value applies.
  renderer->fDOFFocus = half > 0.0f ? std::max(0.0f, 0.06f / half) : 0.2f;
  renderer->fDOFFactor = nearClip - 0.5f * (nearLimit + farLimit);
  renderer->fDOFBlur = 0.00066f;
}

// Moves the near plane out as far as a plane just below the car allows. The view matrix must be up
// to date. Without a car the old value stays.
void cSuperPlayCamera::trimNearClip(cCamera* camera) const {
  const int32_t focus = getFocusSlot();
  if (camera == nullptr || focus < 0) return;
  const cCarState* state = *appCarState[focus];
  const _sSerial::_sVector3d up{state->matrix.m[0][1], state->matrix.m[1][1], state->matrix.m[2][1]};
  const _sSerial::_sVector3d& p = state->position;
  const cCamera::sPlane ground{{p.x - 0.2f * up.x, p.y - 0.2f * up.y, p.z - 0.2f * up.z}, up};
  // A quarter of the computed distance is used: 8 gives 2, while 0.2 would give 0.05 and is raised
  // to 0.1.
  const float reach = 0.25f * camera->calcNearClip(ground);
  // A degenerate view (no window size, a zero axis) gives no number: keep the floor then.
  camera->fNear = std::isfinite(reach) ? std::max(0.1f, reach) : 0.1f;
  camera->bUpdateProjection = true;
}

namespace {

using BBVec = _sSerial::_sVector3d;

BBVec transformPoint(const _sSerial::_sMatrix34& m, const BBVec& p) {
  return BBVec{m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
               m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
               m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

// Placeholder planes only: they do not bound the box, so calcPlanes must run before isOverlapped.
void resetPlanes(cSuperPlayCamera::cBB& box) {
  for (cSuperPlayCamera::cBB::sPlane& plane : box.aPlane) {
    plane.v3Point = BBVec{0.0f, 0.0f, 0.0f};
    plane.v3Normal = BBVec{0.0f, 1.0f, 0.0f};
  }
}

}  // namespace

cSuperPlayCamera::cBB::cBB() : v3Min{-1.0f, -1.0f, -1.0f}, v3Max{1.0f, 1.0f, 1.0f} { resetPlanes(*this); }

cSuperPlayCamera::cBB::cBB(const _sSerial::_sVector3d& min, const _sSerial::_sVector3d& max) : v3Min(min), v3Max(max) {
  resetPlanes(*this);
}

// Carries the box into the world and gives each face a plane whose normal points inward. It starts
// from v3Min and v3Max each time, so repeated calls gather no error.
void cSuperPlayCamera::cBB::calcPlanes(const _sSerial::_sMatrix34& world) {
  // Corner (ix, iy, iz), each 0 for the min side and 1 for the max side, at index ix + 2 iy + 4 iz.
  BBVec corner[8];
  for (int i = 0; i < 8; ++i) {
    const BBVec local{(i & 1) != 0 ? v3Max.x : v3Min.x, (i & 2) != 0 ? v3Max.y : v3Min.y,
                      (i & 4) != 0 ? v3Max.z : v3Min.z};
    corner[i] = transformPoint(world, local);
  }
  const BBVec centre = arith::scale(arith::add(corner[0], corner[7]), 0.5f);
  // Per face: the corner that is its plane point and the two corners its edges run to.
  static constexpr int kFace[6][3] = {
      {3, 2, 1},  // min z: (max x, max y, min z)
      {6, 7, 4},  // max z: (min x, max y, max z)
      {7, 6, 3},  // max y: (max x, max y, max z)
      {1, 0, 5},  // min y: (max x, min y, min z)
      {7, 5, 3},  // max x: (max x, max y, max z)
      {2, 0, 6},  // min x: (min x, max y, min z)
  };
  for (int f = 0; f < 6; ++f) {
    const BBVec& p = corner[kFace[f][0]];
    // For the min z face of a box from -1 to 1, the edges (-2, 0, 0) and (0, -2, 0) give (0, 0,
    // 4), which points inward.
    BBVec n = arith::cross(arith::sub(corner[kFace[f][1]], p), arith::sub(corner[kFace[f][2]], p));
    const float len = arith::length(n);
    // A box flat in some direction has faces without area, and dividing by their length would
    // fail.
    if (!(len > 0.0f)) {
      n = BBVec{0.0f, 1.0f, 0.0f};
    } else {
      n = arith::scale(n, 1.0f / len);
      // Edge order alone does not settle the side: the max x face comes out facing +x and is
      // turned here. Testing against the centre also covers a mirrored matrix.
      if (arith::dot(arith::sub(centre, p), n) < 0.0f) n = arith::scale(n, -1.0f);
    }
    aPlane[f].v3Point = p;
    aPlane[f].v3Normal = n;
  }
}

// One corner of the quadrangle behind none of the six planes is enough. A corner exactly on a
// plane counts as inside.
bool cSuperPlayCamera::cBB::isOverlapped(const cArith::cQuadrangle& quadrangle) const {
  for (const BBVec& q : quadrangle.vCorner) {
    bool inside = true;
    for (const sPlane& plane : aPlane) {
      if (arith::dot(arith::sub(q, plane.v3Point), plane.v3Normal) < 0.0f) {
        inside = false;
        break;
      }
    }
    if (inside) return true;
  }
  return false;
}

void cSuperPlayCamera::calcNearQuadrangle(const _sSerial::_sVector3d& position, const _sSerial::_sMatrix34& view,
                                          float nearClip, float aspect, float fovY, cArith::cQuadrangle& out) {
  const BBVec r = camera_math::row(view, 0);
  const BBVec u = camera_math::row(view, 1);
  const BBVec b = camera_math::row(view, 2);
  const float t = std::tan(0.5f * fovY);
  const float h = 0.5f * nearClip * t;
  const float v = 0.5f * aspect * h;
  // Row 2 of the view points backward, so the near plane lies at a negative step along it.
  const BBVec m = arith::madd(position, b, -nearClip);
  const BBVec hr = arith::scale(r, h);
  const BBVec vu = arith::scale(u, v);
  out.set(arith::add(arith::add(m, hr), vu), arith::add(arith::sub(m, hr), vu), arith::sub(arith::sub(m, hr), vu),
          arith::sub(arith::add(m, hr), vu));
}

// View and near distance must belong to the same camera state, as both place the quadrangle.
bool cSuperPlayCamera::isOverlapped(const _sSerial::_sVector3d& position, const _sSerial::_sMatrix34& view,
                                    float nearClip, float aspect, float fovY, const BoxMap& boxes) const {
  cArith::cQuadrangle quadrangle;
  calcNearQuadrangle(position, view, nearClip, aspect, fovY, quadrangle);
  for (const auto& entry : boxes) {
    if (entry.second.isOverlapped(quadrangle)) return true;
  }
  return false;
}

// Makes three boxes per car, still without world planes; call it after setCars and before
// moveBoxes. Clearing first removes the boxes of a car no longer there.
void cSuperPlayCamera::buildBoxes() {
  looseBoxes.clear();
  wideBoxes.clear();
  focusBoxes.clear();
  for (unsigned long slot = 0; slot < 2; ++slot) {
    const cActor* car = apCar[slot];
    if (car == nullptr) continue;
    // A car without a model is treated as a cube of side 2.
    BBVec min{-1.0f, -1.0f, -1.0f};
    BBVec max{1.0f, 1.0f, 1.0f};
    if (car->pCarModel != nullptr) car->pCarModel->calcAABB(min, max);
    const BBVec d = arith::sub(max, min);
    // A width from -1 to 1 becomes -1.2 to 1.2 in the loose box and -3 to 3 in the wide one.
    const cBB loose(arith::madd(min, d, -0.1f), arith::madd(max, d, 0.1f));
    const cBB wide(arith::sub(min, d), arith::add(max, d));
    looseBoxes[slot] = loose;
    wideBoxes[slot] = wide;
    // With no car in the focus slot the camera films slot 0's car: that car is the filmed one.
    const bool filmed = car->slSlot == slFocus || (slot == 0 && apCar[slFocus == 1 ? 1 : 0] == nullptr);
    // The filmed car may come close to the lens, while the other must keep well away.
    focusBoxes[slot] = filmed ? loose : wide;
  }
}

// To be called whenever the cars have moved. A car without a state keeps the planes of its last
// place.
void cSuperPlayCamera::moveBoxes() {
  for (unsigned long slot = 0; slot < 2; ++slot) {
    if (apCar[slot] == nullptr || appCarState[slot] == nullptr || *appCarState[slot] == nullptr) continue;
    const _sSerial::_sMatrix34& world = (*appCarState[slot])->matrix;
    for (BoxMap* boxes : {&looseBoxes, &wideBoxes, &focusBoxes}) (*boxes)[slot].calcPlanes(world);
  }
}

// An entry may be set to null, so users of getModeSlot check for that.
void cSuperPlayCamera::setModeSlot(int32_t mode, cMode* object) {
  if (mode >= 0 && mode < kMODE_MAX) apModeTbl[mode] = object;
}

cSuperPlayCamera::cMode* cSuperPlayCamera::getModeSlot(int32_t mode) const {
  return mode >= 0 && mode < kMODE_MAX ? apModeTbl[mode] : nullptr;
}

// Tries one sub-mode without touching the live camera. The return value tells whether the mode
// could place a camera at all; clear tells whether that place is free, and is written only on
// success.
bool cSuperPlayCamera::tryPlacement(const cMode& mode, unsigned long subMode, float aspect, const BoxMap& boxes,
                                    bool& clear) const {
  cRinCamera scratch;
  scratch.slKind = kKIND_RIN;
  scratch.fRoll = 0.0f;
  bool nearSet = false;
  if (!mode.createInitially(subMode, &scratch, nearSet)) return false;
  // The view must exist before the near distance is fitted to it, and the overlap test needs both.
  scratch.update(false);
  if (!nearSet) trimNearClip(&scratch);
  clear = !isOverlapped(scratch.v3Position, scratch.mtxView, scratch.fNear, aspect, scratch.fFovY, boxes);
  return true;
}

// Searches the permitted modes in random order, and the sub-modes of each from 0 up, for the first
// clear placement. foundSubMode is written only when one is found.
bool cSuperPlayCamera::getNonOverlapped(const std::set<int32_t>* modes, int32_t excluded, float aspect,
                                        const BoxMap& boxes, int32_t first, int32_t last, int32_t& foundMode,
                                        unsigned long& foundSubMode) const {
  std::vector<int32_t> candidates;
  if (modes != nullptr) {
    for (const int32_t mode : *modes) {
      if (mode != excluded && !isForbidden(mode, first, last)) candidates.push_back(mode);
    }
  }
  if (candidates.empty()) return false;
  shuffle(candidates);
  foundMode = -1;
  for (const int32_t mode : candidates) {
    const cMode* object = getModeSlot(mode);
    // A mode without an object cannot place a camera: it is passed over like a failed placement.
    if (object == nullptr) continue;
    bool found = false;
    for (unsigned long sub = 0; sub < object->getSubModeNumber(); ++sub) {
      bool clear = false;
      // A failed placement gives up the whole mode, while a blocked one goes on to the next
      // sub-mode.
      if (!tryPlacement(*object, sub, aspect, boxes, clear)) break;
      if (clear) {
        foundMode = mode;
        foundSubMode = sub;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  return foundMode > 0;
}

// Makes a mode the live shot. The mode is initialised from the scratch camera before its sub-mode
// is set, and only its update then works on this camera.
void cSuperPlayCamera::startShot(cMode& mode, unsigned long subMode, cRinCamera& scratch) {
  mode.init(&scratch);
  mode.setSubMode(subMode);
  mode.update(this, true);
  // The qualified call runs just the look-at, bypassing any override.
  cRinCamera::update(false);
  // Comes after the look-at, since fitting needs the new view. Modes that fix their own near
  // distance are left alone.
  if (!mode.isNearFix()) trimNearClip(this);
  bShotChanged = true;
}

// Replaces a shot whose near plane is inside a car box. It prefers another sub-mode of the same
// mode, then another mode of the current set, then one from the open road. True means a new shot
// has begun; false means the shot was clear, is manual, or found no substitute.
bool cSuperPlayCamera::repairBlockedShot(float aspect) {
  cMode* current = getModeSlot(slCurrentMode);
  if (current == nullptr || slCurrentMode == kMANUAL) return false;
  if (!isOverlapped(v3Position, mtxView, fNear, aspect, fFovY, looseBoxes)) return false;
  cRinCamera scratch;
  scratch.update(false);

  const unsigned long count = current->getSubModeNumber();
  if (count >= 2) {
    // Begins after the current sub-mode, as that one was just found blocked.
    unsigned long sub = current->getNextSubMode(current->getSubMode());
    for (unsigned long i = 0; i < count; ++i) {
      bool clear = false;
      if (!tryPlacement(*current, sub, aspect, looseBoxes, clear)) break;
      if (clear) {
        startShot(*current, sub, scratch);
        return true;
      }
      sub = current->getNextSubMode(sub);
    }
  }

  int32_t first = 0;
  // A negative last makes the forbidden test look at a single point, the car's place; in a corner
  // the whole corner is tested.
  int32_t last = -1;
  if (pCurrentCorner != nullptr) {
    first = pCurrentCorner->ssStart;
    last = pCurrentCorner->ssEnd;
  } else {
    const int32_t focus = getFocusSlot();
    first = static_cast<int32_t>(afPathPos[focus < 0 ? 0 : focus]);
  }
  int32_t found = -1;
  unsigned long foundSub = 0;
  // A change of mode is tested against the wide boxes, so the new shot starts with more room than
  // the loose boxes would demand.
  bool ok = getNonOverlapped(pDrawnFromSet, slCurrentMode, aspect, wideBoxes, first, last, found, foundSub);
  if (!ok && pDrawnFromSet != &openRoadSet)
    ok = getNonOverlapped(&openRoadSet, slCurrentMode, aspect, wideBoxes, first, last, found, foundSub);
  cMode* next = ok ? getModeSlot(found) : nullptr;
  // With no free shot, the blocked one continues and the mode numbers stay as they were.
  if (next == nullptr) return false;
  bCornerChanged = true;
  // Both numbers change together, so the earlier request does not remain beside the substitute.
  slRequestedMode = slCurrentMode = found;
  startShot(*next, foundSub, scratch);
  return true;
}
