// The path cars: placing a car on the record path, and the four programs that move it.
#include "game/carsim/PathCars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/seam/RaceCourse.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/input/Ui.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using _sSerial::_sVector3d;

namespace {

// Moves cars along a course's record path by writing position, rotation, speed and wheel spin
// straight into the car state. Each init binds the path and the nearest position on it before
// running a first tick, because a tick without a path only advances the clock. A tick saves the
// old position, places the car, then derives the speed from the distance between the two. The
// programs differ in what changes the path position: debug buttons, a setter, or the race
// condition together with a target speed.
constexpr uint32_t kDirectionMask = 0xF0000000u;
constexpr int32_t kSlotBody = 0;
constexpr float kWheelCircumference = 1.8f;

_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float length(const _sVector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// A vector of no length gives a zero vector instead of a division by zero, so coincident path
// points produce no direction.
_sVector3d unit(const _sVector3d& v) {
  const float l = length(v);
  return l > 0.0f ? _sVector3d{v.x / l, v.y / l, v.z / l} : _sVector3d{0.0f, 0.0f, 0.0f};
}

void setSmoke(cCarState* state, float density) { std::fill(std::begin(state->tireSmoke), std::end(state->tireSmoke), density); }

// The position nearest to the car's, from point 0 on; 0 when the path has none near.
float nearest(const cPathUtil& path, const cCarState* state, bool fractional) {
  if (state == nullptr) return 0.0f;
  const float s = fractional ? path.searchPointEx(state->position, 0) : static_cast<float>(path.searchPoint(state->position, 0, 1));
  return s < 0.0f ? 0.0f : s;
}

}  // namespace

// ---- cPathCarBase ---------------------------------------------------------------------------

bool cPathCarBase::isReverse() const { return pCourse != nullptr && (pCourse->getCourseKey() & kDirectionMask) != 0; }

// An empty path is reported as null, so callers need just one test before using it.
const cPathUtil* cPathCarBase::recordPath() const {
  const cCourse* course = getCourse();
  const cPathUtil* path = course != nullptr ? course->getRecordPath() : nullptr;
  return path != nullptr && path->getCount() > 0 ? path : nullptr;
}

uint32_t cPathCarBase::heldButtons() {
  const cUi* ui = cUi::pInstance;
  return ui != nullptr ? ui->ulSts : 0u;
}

// Takes the path point, lets the collision check correct its height and supply the road normal,
// then derives yaw from the direction to ahead and pitch and roll from the normal. It overwrites
// the car's position and rotation, so a caller that needs the old position has to copy it first.
cPathCarBase::sPlace cPathCarBase::place(const cPathUtil& path, float s, const _sVector3d& ahead) {
  cCarState* state = getCarState();
  _sVector3d p = path.getPointEx(s);
  _sVector3d n{0.0f, 1.0f, 0.0f};
  const cCourse* course = getCourse();
  const cCourseCollision* collision = course != nullptr ? course->getCollision() : nullptr;
  if (collision != nullptr && state != nullptr && collision->check(state->collision[kSlotBody], p)) {
    const cCrsColliResult& r = state->collision[kSlotBody];
    // The height above the road is taken out and the ride height put in: a point at 10.0 that is
    // 0.1 above the road ends at 10.2, which is 0.3 above it.
    p.y = p.y + kRideHeight - r.fHeight;
    n = {r.v3Normal.x, r.v3Normal.y, r.v3Normal.z};
  }
  // Height is left out, so a slope affects pitch and roll but not yaw.
  _sVector3d h{ahead.x - p.x, 0.0f, ahead.z - p.z};
  h = unit(h);
  // Yaw 0 faces positive z, the opposite of the heading convention of the OtherCarPath records.
  const float yaw = std::atan2(h.x, h.z);
  const float sy = std::sin(yaw);
  const float cy = std::cos(yaw);
  // The normal is split into its parts along and across the heading. A level road gives 0 for both
  // angles; at yaw 0 a normal of (0, 0.995, 0.1) gives a pitch of about 0.1 and no roll.
  const sPlace out{yaw, std::atan2(sy * n.x + cy * n.z, n.y), std::atan2(sy * n.z - cy * n.x, n.y)};
  if (state != nullptr) {
    state->position = p;
    // The rotation holds pitch, yaw, roll in x, y, z, while sPlace lists yaw first.
    state->rotation = {out.pitch, out.yaw, out.roll};
  }
  return out;
}

void cPathCarBase::speedAndWheels(const _sVector3d& prev, uint32_t dt) {
  cCarState* state = getCarState();
  // Two ticks at the same millisecond would divide by zero below; the previous speed stays
  // instead.
  if (state == nullptr || dt == 0) return;
  const float seconds = static_cast<float>(dt) / 1000.0f;
  // A move of 0.5 in 20 ms is 25 a second, or 90 km/h.
  state->speed = length(sub(state->position, prev)) / seconds * 3.6f;
  for (float& spin : state->tireRotation) spin += state->speed * 3.6f * seconds / kWheelCircumference;
}

// The point count is read once here and kept by the caller, so binding to another path needs a new
// init.
const cPathUtil* cPathCarBase::bindPath(float& pos, int32_t& count, bool fractional) const {
  const cPathUtil* path = recordPath();
  pos = path != nullptr ? nearest(*path, getCarState(), fractional) : 0.0f;
  count = path != nullptr ? path->getCount() : 0;
  return path;
}

uint32_t cPathCarBase::stepClock(uint32_t& last, unsigned long time) {
  cCarProgram::tick(time);
  const uint32_t now = static_cast<uint32_t>(time);
  // Unsigned subtraction stays right when the 32-bit clock overflows: from 0xFFFFFFF0 to 0x10 is
  // 32 ms.
  const uint32_t dt = now - last;
  last = now;
  return dt;
}

// The change is per tick, not per second: ten ticks of the faster button add 1.0. Nothing stops
// the speed at 0, so the slower button can make a car go backwards. Halt is tested last and so
// wins over the other two.
void cPathCarBase::speedButtons(float& speed) {
  const uint32_t held = heldButtons();
  if ((held & kBTN_FASTER) != 0) speed += 0.1f;
  if ((held & kBTN_SLOWER) != 0) speed -= 0.1f;
  if ((held & kBTN_HALT) != 0) speed = 0.0f;
}

// At most one turn is corrected per call, so a closed path expects steps shorter than the path
// itself.
float cPathCarBase::wrap(float pos, int32_t n, bool closed) {
  const float last = static_cast<float>(n - 3);
  if (closed) {
    // With 100 points, 97.5 becomes -2.5 and -3.5 becomes 96.5, so positions from -3 up to 97 are
    // in range and small negative ones are normal.
    if (pos >= last) return pos - static_cast<float>(n);
    if (pos < -3.0f) return pos + static_cast<float>(n);
    return pos;
  }
  if (pos >= last) return 0.0f;
  // Going backwards off the start of an open path of 100 points leads to 97.
  if (pos <= 0.0f) return last;
  return pos;
}

// ---- cPathTraceCar --------------------------------------------------------------------------

cPathTraceCar::cPathTraceCar() : _nLastTime(0), _nPointNum(0), _fPathPos(0.0f), _fPathSpeed(0.0f), _pPath(nullptr) {
  slKind = kKIND_PATH_TRACE;
}

cPathTraceCar::~cPathTraceCar() = default;

void cPathTraceCar::init(unsigned long time) {
  _pPath = bindPath(_fPathPos, _nPointNum, false);
  tick(time);
}

void cPathTraceCar::tick(unsigned long time) {
  const uint32_t dt = stepClock(_nLastTime, time);
  cCarState* state = getCarState();
  if (_pPath == nullptr || state == nullptr) return;
  speedButtons(_fPathSpeed);
  const bool reverse = isReverse();
  // The speed counts path points, not metres: 10 points a second over 20 ms moves the car 0.2
  // points.
  const float move = _fPathSpeed * static_cast<float>(dt) / 1000.0f;
  _fPathPos += reverse ? -move : move;
  // This has to be a copy taken before place, which overwrites the position that the speed is
  // measured from.
  const _sVector3d prev = state->position;
  // The car looks one point along the course direction, not the direction of its speed, so a
  // negative speed backs it up without turning it round.
  place(*_pPath, _fPathPos, _pPath->getPointEx(_fPathPos + (reverse ? -1.0f : 1.0f)));
  speedAndWheels(prev, dt);
  setSmoke(state, 1.0f);
}

// ---- cPathPointCar --------------------------------------------------------------------------

cPathPointCar::cPathPointCar() : _nLastTime(0), _nPointNum(0), _fPathPos(0.0f), _pPath(nullptr) {
  slKind = kKIND_PATH_POINT;
}

cPathPointCar::~cPathPointCar() = default;

void cPathPointCar::init(unsigned long time) {
  _pPath = bindPath(_fPathPos, _nPointNum, false);
  tick(time);
}

// Only setPathPoint or a new init moves the position, so the speed reads 0 while the car stands
// and jumps for one tick after a new point is set.
void cPathPointCar::tick(unsigned long time) {
  const uint32_t dt = stepClock(_nLastTime, time);
  cCarState* state = getCarState();
  if (_pPath == nullptr || state == nullptr) return;
  const _sVector3d prev = state->position;
  place(*_pPath, _fPathPos, _pPath->getPointEx(_fPathPos + (isReverse() ? -1.0f : 1.0f)));
  speedAndWheels(prev, dt);
  setSmoke(state, 1.0f);
}

// ---- cPathTraceCarTest ----------------------------------------------------------------------

cPathTraceCarTest::cPathTraceCarTest()
    : _nLastTime(0), _nPointNum(0), _fPathPos(0.0f), _fPathSpeed(0.0f), _fYawOffset(0.0f), _pPath(nullptr) {
  slKind = kKIND_PATH_TRACE_TEST;
}

cPathTraceCarTest::~cPathTraceCarTest() = default;

void cPathTraceCarTest::init(unsigned long time) {
  _pPath = bindPath(_fPathPos, _nPointNum, false);
  tick(time);
}

void cPathTraceCarTest::tick(unsigned long time) {
  const uint32_t dt = stepClock(_nLastTime, time);
  cCarState* state = getCarState();
  if (_pPath == nullptr || state == nullptr) return;
  speedButtons(_fPathSpeed);
  const uint32_t held = heldButtons();
  const bool reverse = isReverse();
  const float move = _fPathSpeed * static_cast<float>(dt) / 1000.0f;
  _fPathPos = wrap(_fPathPos + (reverse ? -move : move), _nPointNum, _pPath->isClosed());
  const _sVector3d prev = state->position;
  const sPlace placed = place(*_pPath, _fPathPos, _pPath->getPointEx(_fPathPos + (reverse ? -1.0f : 1.0f)));
  // The offset moves 0.01 per tick while a button is held and returns to 0 at the same rate once
  // released. The min and max calls stop it exactly at the limit or at 0, so it does not swing
  // around the centre. Left wins when both buttons are held.
  if ((held & kBTN_YAW_LEFT) != 0) {
    _fYawOffset = std::min(1.0f, _fYawOffset + kYawStep);
  } else if ((held & kBTN_YAW_RIGHT) != 0) {
    _fYawOffset = std::max(-1.0f, _fYawOffset - kYawStep);
  } else if (_fYawOffset > 0.0f) {
    _fYawOffset = std::max(0.0f, _fYawOffset - kYawStep);
  } else if (_fYawOffset < 0.0f) {
    _fYawOffset = std::min(0.0f, _fYawOffset + kYawStep);
  }
  // This follows place because place has just written the plain path yaw into the state.
  state->rotation.y = placed.yaw + _fYawOffset;
  speedAndWheels(prev, dt);
}

// ---- cPathOtherCar --------------------------------------------------------------------------

cPathOtherCar::cPathOtherCar()
    : _nLastTime(0),
      _nFullSpeedTime(-1),
      _nPointNum(0),
      _fStepLength(0.0f),
      _fPathPos(0.0f),
      _fSpeed(0.0f),
      _fBendFactor(1.0f),
      _fTargetSpeed(100.0f),
      _bStop(false),
      _pPath(nullptr),
      _pTab(nullptr),
      _pSlider(nullptr) {
  slKind = kKIND_PATH;
}

cPathOtherCar::~cPathOtherCar() { destroyDebugControls(); }

void cPathOtherCar::init(unsigned long time) {
  _pPath = bindPath(_fPathPos, _nPointNum, true);
  if (_pPath != nullptr) {
    const int32_t at = static_cast<int32_t>(_fPathPos);
    // The length of the segment under the starting position stands for every segment when metres
    // are turned into points, so the true speed varies where the points are unevenly spaced.
    _fStepLength = length(sub(_pPath->getPoint(at + 1), _pPath->getPoint(at)));
  }
  createDebugControls();
  tick(time);
}

// Before the start, the car is still placed on the path each tick, with the brake on and its
// position unchanged. Once started, it either ramps up to the target speed or rolls out, and the
// speed is then turned into a move along the path.
void cPathOtherCar::tick(unsigned long time) {
  const uint32_t dt = stepClock(_nLastTime, time);
  const uint32_t now = _nLastTime;
  cCarState* state = getCarState();
  if (_pPath == nullptr || state == nullptr) return;
  const bool started = _nFullSpeedTime >= 0;
  const bool reverse = isReverse();
  if (started) {
    if (_bStop) {
      // The decay is per tick: 27.8 m/s falls to about 15 after ten ticks. The cut below 0.01
      // brings the car to a full stop.
      _fSpeed *= kRollOut;
      if (_fSpeed < 0.01f) _fSpeed = 0.0f;
    } else {
      // The signed result turns negative once the ramp is over. With 2000 ms left and a target of
      // 100 km/h the speed is 0.6 x 27.8, or 16.7 m/s.
      const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(_nFullSpeedTime) - now);
      _fSpeed = left > 0 ? (1.0f - static_cast<float>(left) / static_cast<float>(kRampTime)) * _fTargetSpeed / 3.6f
                         : _fTargetSpeed / 3.6f;
      // The factor comes from the previous tick, as the new one needs the position reached below.
      _fSpeed *= _fBendFactor;
    }
    // A path whose first two points coincide has no step to measure the move by.
    if (_fStepLength > 0.0f) {
      // At 10 m/s with points 2 m apart the car covers 5 points a second.
      const float move = _fSpeed / _fStepLength * static_cast<float>(dt) / 1000.0f;
      _fPathPos = wrap(_fPathPos + (reverse ? -move : move), _nPointNum, _pPath->isClosed());
    }
  }
  const float step = reverse ? -1.0f : 1.0f;
  const _sVector3d p0 = _pPath->getPointEx(_fPathPos);
  const _sVector3d p1 = _pPath->getPointEx(_fPathPos + step);
  const _sVector3d p2 = _pPath->getPointEx(_fPathPos + 2.0f * step);
  const _sVector3d u1 = unit(sub(p1, p0));
  const _sVector3d u2 = unit(sub(p2, p1));
  const float c = u1.x * u2.x + u1.y * u2.y + u1.z * u2.z;
  // The cosine c of the angle between two successive segments sets the factor: straight gives 1,
  // 30 degrees about 0.81, a right angle 0.25. Coincident points make c 0, so the car slows to a
  // quarter there.
  _fBendFactor = 0.25f + 0.75f * c * c;
  // The brake comes on from a bend of about 21 degrees, where the factor drops below 0.9.
  state->brake = _fBendFactor < 0.9f || !started ? 1.0f : 0.0f;
  const _sVector3d prev = state->position;
  place(*_pPath, _fPathPos, {p0.x + u1.x, p0.y + u1.y, p0.z + u1.z});
  speedAndWheels(prev, dt);
}

void cPathOtherCar::customUpdate() {
  if (_pSlider != nullptr) _fTargetSpeed = sliderValue();
}

// No time is passed in, so the ramp counts from the last tick: a start after a tick at 1000
// reaches full speed at 6000. Once _bStop is set, tick prefers the roll-out to the ramp.
void cPathOtherCar::changeCondition(long condition) {
  if (condition == 4) {
    _nFullSpeedTime = static_cast<int32_t>(_nLastTime + static_cast<uint32_t>(kRampTime));
  } else if (condition == 5 || condition == 6) {
    _bStop = true;
  }
}

// The debug controls: a tab titled by the actor, 320 x 64 at (8, actor x 128 + 160), holding
// a page with the speed slider (at (8, 32), the tab's width less 16 wide, 12 high, 0 to 256 km/h,
// at the target speed). The car owns them whether or not a debugger shows them; the tab joins
// the debugger's top control only when there is a debugger with one.
void cPathOtherCar::createDebugControls() {
  destroyDebugControls();  // init may run again
  char title[64];
  std::snprintf(title, sizeof title, kTabTitle, static_cast<int>(slActorIndex));
  _pTab = new cTabUI();
  _pTab->setName(title);
  _pTab->setSize({static_cast<float>(kTabWidth), static_cast<float>(kTabHeight)});
  // Each actor gets its own place: actor 0 is at y 160 and actor 1 at 288.
  _pTab->setPosition({8.0f, static_cast<float>(slActorIndex * 128 + 160)});
  cNullUI* page = new cNullUI();
  page->setName(kNullUIName);
  _pTab->addChild(page, iUIControl::kAPPEND);
  _pSlider = new cSliderUI();
  _pSlider->setText(kSliderText);
  _pSlider->setPosition({8.0f, 32.0f});
  _pSlider->setSize({static_cast<float>(kTabWidth - 16), 12.0f});
  _pSlider->setRange(0.0f, kSliderMax);
  _pSlider->setValue(_fTargetSpeed);
  page->addChild(_pSlider, iUIControl::kAPPEND);
  // Without a debugger the tab has no parent, yet the slider still supplies the target speed.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(_pTab, iUIControl::kAPPEND);
  }
}

void cPathOtherCar::destroyDebugControls() {
  if (_pTab != nullptr) {
    // Off whichever control it joined (the debugger's top control), then deleted with the
    // page and the slider.
    if (iUIControl* parent = _pTab->getParent()) parent->removeChild(_pTab);
    // Deleting the tab while it is still attached would leave its parent with a pointer to freed
    // memory.
    delete _pTab;
  }
  // The slider went with the tab; customUpdate and sliderValue rely on null to know that it is
  // gone.
  _pSlider = nullptr;
  _pTab = nullptr;
}

float cPathOtherCar::sliderValue() const { return _pSlider != nullptr ? _pSlider->getValue() : _fTargetSpeed; }
