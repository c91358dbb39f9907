// The race director's shot modes: the bolted, rising and circling car cameras, the path
// cameras ahead of and behind the car, the ejected camera, the three kinds of corner cameras
// and the hand-made set. A trial placement always works on a copy of the mode, so the shot
// that runs is never disturbed by a test of another.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/CameraMath.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/carmodel/CarState.h"
#include "kormelin/Serializer.h"

namespace {

using camera_math::add;
using camera_math::cross;
using camera_math::dot;
using camera_math::length;
using camera_math::madd;
using camera_math::scale;
using camera_math::sub;
using Vec = _sSerial::_sVector3d;
using SP = cSuperPlayCamera;

constexpr float kDeg20 = 0.34906584f;
constexpr float kMinFov = 0.017453292f;  // 1 degree
constexpr float kMaxFov = 2.9670596f;    // 170 degrees

// A zero vector comes back as zero instead of dividing by zero, so a point moved along it stays
// where it was.
Vec normalized(const Vec& v) {
  const float l = length(v);
  return l > 0.0f ? scale(v, 1.0f / l) : Vec{0.0f, 0.0f, 0.0f};
}
// k is the share of the way covered, 0 for from and 1 for to. It is not clamped, and with a fixed
// k per frame the remaining distance shrinks by the same factor each time.
Vec toward(const Vec& from, const Vec& to, float k) { return madd(from, sub(to, from), k); }
Vec translation(const _sSerial::_sMatrix34& m) { return Vec{m.m[0][3], m.m[1][3], m.m[2][3]}; }
float clampRoll(float roll) { return std::min(kDeg20, std::max(-kDeg20, roll)); }
bool usable(const cPathUtil* path) { return path != nullptr && path->getCount() > 0; }

}  // namespace

// ---- The base ----------------------------------------------------------------------------

const cCarState* SP::cMode::focusState() const {
  if (pOwner == nullptr) return nullptr;
  const int32_t slot = pOwner->getFocusSlot();
  // The slot holds a pointer to the state pointer, so the state is looked up again at each call. A
  // null result covers three cases: no owner, no focus, or a slot whose state is null. A result
  // that is not null therefore also proves pOwner, which createInterest of the corner modes relies
  // on.
  return slot < 0 ? nullptr : *pOwner->appCarState[slot];
}

float SP::cMode::focusPathPosition() const {
  if (pOwner == nullptr) return 0.0f;
  const int32_t slot = pOwner->getFocusSlot();
  return pOwner->afPathPos[slot == 1 ? 1 : 0];
}

Vec SP::cMode::carPoint(const cCarState* state, const Vec& offset) {
  // The offset is in the car's own axes. Without a state it comes back unchanged, as if it were a
  // world point, so callers test the state first.
  return state != nullptr ? state->matrix.transformPoint(offset) : offset;
}

// Finds the field of view that just holds a sphere, measured with the attached scene camera rather
// than the one being placed. Four points, one radius to each side and above and below the centre,
// are projected to the screen, and the one farthest from the middle sets the zoom.
float SP::cMode::getSphereFitFov(const Vec& centre, float radius) const {
  const _sSceneManager* manager = _sSceneManager::get(10);
  const _sCamera* scene = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  const float w = static_cast<float>(_sSystem::ulWindowSizeX);
  const float h = static_cast<float>(_sSystem::ulWindowSizeY);
  if (scene == nullptr || !(w > 0.0f) || !(h > 0.0f)) return kDefaultFovY;
  const _sSerial::_sMatrix34& v = scene->mtxView;
  const Vec r = camera_math::row(v, 0);
  const Vec u = camera_math::row(v, 1);
  float minX = 1e8f, maxX = -1e8f, minY = 1e8f, maxY = -1e8f;
  for (const float sign : {1.0f, -1.0f}) {
    float x = 0.0f, y = 0.0f;
    cArith::calcScreenCoordinate(madd(centre, r, sign * radius), v, scene->mtxProjection, w, h, x, y);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    cArith::calcScreenCoordinate(madd(centre, u, sign * radius), v, scene->mtxProjection, w, h, x, y);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // The share of the half screen that is needed, counted from the middle, so a sphere off to one
  // side asks for a wider view. In a window 1280 wide, points at x = 400 and 800 lie 240 and 160
  // from the middle, which gives 240 / 640 = 0.375.
  const float kx = std::max(std::fabs(0.5f * w - minX), std::fabs(0.5f * w - maxX)) / (0.5f * w);
  const float ky = std::max(std::fabs(0.5f * h - minY), std::fabs(0.5f * h - maxY)) / (0.5f * h);
  // The share scales the tangent of the half angle, not the angle itself: 60 degrees with a share
  // of 0.5 gives about 32 degrees, not 30.
  const float fov = std::fabs(2.0f * std::atan(std::tan(0.5f * scene->fFovY) * std::max(kx, ky)));
  // A sphere at the eye gives no number: the widest view then.
  if (!std::isfinite(fov)) return kMaxFov;
  return std::min(kMaxFov, std::max(kMinFov, fov));
}

// Roll comes last because createRoll may read the position, interest and field of view just
// written. The create methods can leave their argument untouched when they lack a car or a path,
// and the camera then keeps what it had.
void SP::cMode::placeFromCreate(cRinCamera* camera) {
  createPosition(camera->v3Position);
  createInterest(camera->v3Interest);
  camera->fFovY = createFovY();
  camera->bUpdateProjection = true;
  camera->fRoll = createRoll(camera);
}

float SP::cMode::fitFocusCar() const {
  const cCarState* state = focusState();
  if (state == nullptr) return kDefaultFovY;
  // The fit may only zoom in: a car so near that it would need more than kDefaultFovY still gets
  // kDefaultFovY.
  return std::min(kDefaultFovY, getSphereFitFov(translation(state->matrix), 2.5f));
}

// ---- kFIX and kFIX_LINEAR ----------------------------------------------------------------

const SP::cFixMode::sDef SP::cFixMode::defTbl[4] = {
    {{-1.1f, 0.3f, 4.0f}, {-1.0f, 0.3f, -5.0f}, 0.5235988f, 0.2617994f},
    {{1.1f, 0.3f, 4.0f}, {1.0f, 0.3f, -5.0f}, 0.5235988f, -0.2617994f},
    {{-1.5f, 0.8f, -3.5f}, {0.2f, 0.0f, 5.0f}, 0.5235988f, -0.2617994f},
    {{1.5f, 0.8f, -3.5f}, {-0.2f, 0.0f, 5.0f}, 0.5235988f, 0.2617994f},
};
// Counted in updates, and shared by the bolted and the rising camera.
int32_t SP::cFixMode::initialLife = 480;

SP::cFixMode::cFixMode()
    : cMode(4), slLife(120), v3PositionOffset(defTbl[0].v3Position), v3InterestOffset(defTbl[0].v3Interest) {}

void SP::cFixMode::init(cRinCamera* camera) {
  ulSubMode = 0;
  // A life of zero makes the update below draw a placement at once, instead of waiting for the
  // previous count to run out.
  slLife = 0;
  update(camera, false);
}

void SP::cFixMode::update(cRinCamera* camera, bool placed) {
  (void)placed;
  bChanged = false;
  // The test uses the value before the decrement. After a draw sets 480, the next 480 updates see
  // 480 down to 1 and keep the offsets, and the one after sees 0 and draws again.
  const int32_t before = slLife--;
  if (before <= 0) {
    // The mask keeps the index within the four rows of defTbl.
    const unsigned long sub = _sRandom::getRandMT_U32() & 3u;
    ulSubMode = sub;
    slLife = initialLife;
    v3PositionOffset = defTbl[sub].v3Position;
    v3InterestOffset = defTbl[sub].v3Interest;
    camera->fFovY = defTbl[sub].fFovY;
    camera->bUpdateProjection = true;
    camera->fRoll = defTbl[sub].fRoll;
  }
  const cCarState* state = focusState();
  if (state == nullptr) return;
  // Both points are worked out from the car's matrix in each frame without easing, which is what
  // makes the camera look bolted on.
  camera->v3Position = carPoint(state, v3PositionOffset);
  camera->v3Interest = carPoint(state, v3InterestOffset);
}

template <class M>
bool SP::cFixMode::placeTrial(const M& mode, unsigned long subMode, cRinCamera* camera, bool& near) {
  near = false;
  if (mode.focusState() == nullptr) return false;
  // M is the concrete mode, so the copy keeps its own update. Copied as a plain cFixMode, the
  // rising camera would be tried without its rise.
  M copy(mode);
  copy.ulSubMode = 0;
  copy.slLife = 0;
  copy.update(camera, false);
  copy.ulSubMode = subMode;
  copy.slLife = initialLife;
  copy.update(camera, false);
  return true;
}

bool SP::cFixMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  return placeTrial(*this, subMode, camera, near);
}

void SP::cFixMode::setSubMode(unsigned long subMode) {
  ulSubMode = subMode;
  slLife = initialLife;
}

unsigned long SP::cFixMode::getNextSubMode(unsigned long subMode) const {
  // The order runs 0, 3, 1, 2 and back to 0, so repeated calls visit all four placements. A number
  // out of range gives 3.
  static constexpr unsigned long kNext[4] = {3, 2, 0, 1};
  return subMode < 4 ? kNext[subMode] : 3;
}

void SP::cFixLinearMode::update(cRinCamera* camera, bool placed) {
  cFixMode::update(camera, placed);
  if (focusState() == nullptr) return;
  // The rise follows from the life already used: 0 right after a draw, 0.25 after 100 updates and
  // 1.2 at the end. It does not build up, because the base update sets both points anew before it
  // is added. Raising both by the same amount keeps the viewing direction.
  const float rise = 0.0025f * static_cast<float>(initialLife - slLife);
  camera->v3Position.y += rise;
  camera->v3Interest.y += rise;
}

bool SP::cFixLinearMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  return placeTrial(*this, subMode, camera, near);
}

// ---- kFIX_AROUNDCAR ----------------------------------------------------------------------

SP::cFixAroundCarMode::cFixAroundCarMode()
    : v3PositionOffset{0.0f, 1.8f, 5.0f}, v3InterestOffset{0.0f, 0.0f, -2.0f}, fAngle(0.0f) {}

// fAngle is left as it is, so the circle goes on from the angle it last had instead of starting
// behind or ahead of the car each time.
void SP::cFixAroundCarMode::init(cRinCamera* camera) {
  v3PositionOffset = Vec{0.0f, 1.5f, 4.0f};
  v3InterestOffset = Vec{0.0f, 0.1f, -2.0f};
  camera->fFovY = 0.8726646f;
  camera->bUpdateProjection = true;
  camera->fRoll = 0.0f;
}

void SP::cFixAroundCarMode::update(cRinCamera* camera, bool placed) {
  (void)placed;
  bChanged = false;
  const cCarState* state = focusState();
  if (state == nullptr) return;
  const float c = std::cos(fAngle), s = std::sin(fAngle);
  // Turns an offset about the car's own upright axis. At 90 degrees the position (0, 1.5, 4)
  // becomes (4, 1.5, 0) and the interest (0, 0.1, -2) becomes (-2, 0.1, 0), so the two stay on
  // opposite sides of the car.
  const auto turn = [c, s](const Vec& o) { return Vec{c * o.x + s * o.z, o.y, -s * o.x + c * o.z}; };
  camera->v3Position = carPoint(state, turn(v3PositionOffset));
  camera->v3Interest = carPoint(state, turn(v3InterestOffset));
  // This is 0.2 degrees per update, or 1800 updates for a full circle.
  fAngle += 0.0034906585f;
}

bool SP::cFixAroundCarMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  near = false;
  if (focusState() == nullptr) return false;
  // The copy takes over fAngle, so the trial stands where the real shot would begin, while its own
  // step forward is thrown away with it.
  cFixAroundCarMode copy(*this);
  copy.init(camera);
  copy.ulSubMode = subMode;
  copy.update(camera, false);
  return true;
}

// ---- kPATH_FRONT_00 and kPATH_REAR_00 ----------------------------------------------------

float SP::cPathBaseMode::interestWeight(float gap) const {
  // The pull towards the other car grows from 0 at the limit to 0.5 when the cars meet, so the
  // view shifts without a jump and goes no farther than the midpoint. Ahead of the car a gap of 8
  // gives (16 - 8) * 0.03125 = 0.25, and behind it a gap of 5 also gives 0.25.
  if (bFront) return gap > 16.0f ? 0.0f : std::min(1.0f, std::max(0.0f, (16.0f - gap) * 0.03125f));
  return gap > 10.0f ? 0.0f : std::min(1.0f, std::max(0.0f, (10.0f - gap) / 20.0f));
}

void SP::cPathBaseMode::createInterest(Vec& interest) const {
  if (pOwner == nullptr) return;
  const Vec offset{0.0f, 0.3f, fAhead};
  const cCarState* focus = focusState();
  const int32_t slot = pOwner->getFocusSlot();
  const int32_t other = slot == 1 ? 0 : 1;
  const cCarState* otherState = pOwner->appCarState[other] != nullptr ? *pOwner->appCarState[other] : nullptr;
  // With two cars the interest starts at the filmed car and leans towards the other. The gap is
  // measured between the two offset points, not between the car centres.
  if (pOwner->ulCarCount >= 2 && focus != nullptr && otherState != nullptr) {
    const Vec pf = carPoint(focus, offset);
    const Vec po = carPoint(otherState, offset);
    interest = toward(pf, po, interestWeight(length(sub(pf, po))));
    return;
  }
  // One car: the car in slot 0, or the only one there is.
  const cCarState* first = pOwner->appCarState[0] != nullptr ? *pOwner->appCarState[0] : nullptr;
  const cCarState* state = first != nullptr ? first : focus;
  if (state != nullptr) interest = carPoint(state, offset);
}

float SP::cPathBaseMode::createRoll(const cRinCamera* camera) const {
  const cCarState* state = focusState();
  if (state == nullptr) return 0.0f;
  const Vec& k = camera->v3Position;
  // The axes are built from the position and interest already in the camera, not from its view
  // matrix, so the roll fits the pose being set up in this very call.
  const Vec b = normalized(sub(k, camera->v3Interest));
  const Vec s = normalized(cross(camera_math::kUnitY, b));
  const Vec d = sub(translation(state->matrix), k);
  const float x = dot(s, d);
  const float w = -dot(b, d);
  if (std::fabs(w) < 0.000001f) return 0.0f;
  // Where the car lies across the screen, from -1 at one edge to 1 at the other. The roll is
  // opposite and in proportion: 0.5 gives -10 degrees, and beyond an edge it stays at 20.
  const float screenX = x / (std::tan(0.5f * camera->fFovY) * getSceneAspect()) / w;
  if (screenX > 1.0f) return -kDeg20;
  if (screenX < -1.0f) return kDeg20;
  return -kDeg20 * screenX;
}

void SP::cPathBaseMode::init(cRinCamera* camera) { placeFromCreate(camera); }

void SP::cPathBaseMode::update(cRinCamera* camera, bool placed) {
  (void)placed;
  bChanged = false;
  // Starting from the camera's own position means that, if createPosition can set nothing, the
  // easing below moves nothing.
  Vec position = camera->v3Position;
  createPosition(position);
  Vec& k = camera->v3Position;
  k.x += 0.7f * (position.x - k.x);
  // Height follows much more slowly than the ground position, which softens bumps. One update
  // after a step of 1 in the path, 0.8 of it is still left in height but only 0.3 in x and z.
  k.y += 0.2f * (position.y - k.y);
  k.z += 0.7f * (position.z - k.z);
  Vec interest = camera->v3Interest;
  createInterest(interest);
  camera->v3Interest = toward(camera->v3Interest, interest, 0.2f);
  camera->fFovY = createFovY();
  camera->bUpdateProjection = true;
  camera->fRoll = createRoll(camera);
}

void SP::cPathFront00Mode::createPosition(Vec& position) {
  if (pOwner != nullptr) pOwner->getPathPoint(focusPathPosition(), fDistance, 0.0f, 1.5f, 0.0f, position);
}
void SP::cPathRear00Mode::createPosition(Vec& position) {
  if (pOwner != nullptr) pOwner->getPathPoint(focusPathPosition(), fDistance, 0.0f, 1.5f, 0.0f, position);
}

namespace {
template <class M>
bool placePathTrial(const M& mode, unsigned long subMode, cRinCamera* camera, bool& near) {
  near = false;
  M copy(mode);
  // The same order as a real cut, which calls init, setSubMode and then update, so the pose tested
  // is the one the shot would show first.
  copy.init(camera);
  copy.setSubMode(subMode);
  copy.update(camera, true);
  return true;
}
}  // namespace

bool SP::cPathFront00Mode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  near = false;
  return focusState() != nullptr && placePathTrial(*this, subMode, camera, near);
}
bool SP::cPathRear00Mode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  near = false;
  return focusState() != nullptr && placePathTrial(*this, subMode, camera, near);
}

// ---- kPATH_EJECT -------------------------------------------------------------------------

void SP::cPathEjectMode::init(cRinCamera* camera) {
  const cCarState* state = focusState();
  if (pOwner == nullptr || state == nullptr) return;
  const float p = focusPathPosition();
  pOwner->getPathPoint(p, 32.0f, 0.0f, 0.3f, 0.0f, v3Target);
  // The camera leaves at the car's own speed, used directly as a distance per update, so it seems
  // to be let go by the car rather than to start from rest.
  fStep = state->speed;
  pOwner->getPathPoint(p, 4.0f, 0.0f, 1.8f, 0.0f, camera->v3Position);
  createInterest(camera->v3Interest);
  camera->fFovY = 0.4363323f;
  camera->bUpdateProjection = true;
  camera->fRoll = 0.0f;
}

void SP::cPathEjectMode::update(cRinCamera* camera, bool placed) {
  (void)placed;
  bChanged = false;
  const Vec d = sub(v3Target, camera->v3Position);
  const float l = length(d);
  if (l > 0.000001f) {
    // Far from the target the step has a fixed length that grows by 0.015 per update up to 1: from
    // 0.4 it takes 40 updates. Dividing by l turns d into a direction.
    if (l > 10.0f) {
      fStep = std::min(1.0f, fStep + 0.015f);
      camera->v3Position = madd(camera->v3Position, d, fStep / l);
    } else {
      // Within 10 units the camera covers a twentieth of what is left, 0.5 at first and then less
      // and less, so it glides to a halt without overshooting.
      camera->v3Position = madd(camera->v3Position, d, 0.05f);
    }
  }
  Vec interest = camera->v3Interest;
  createInterest(interest);
  camera->v3Interest = toward(camera->v3Interest, interest, 0.15f);
}

void SP::cPathEjectMode::createInterest(Vec& interest) const {
  const cCarState* state = focusState();
  if (state != nullptr) interest = carPoint(state, Vec{0.0f, 0.3f, 0.0f});
}

float SP::cPathEjectMode::createFovY() const { return fitFocusCar(); }

bool SP::cPathEjectMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  near = false;
  if (focusState() == nullptr) return false;
  cPathEjectMode copy(*this);
  copy.init(camera);
  copy.ulSubMode = subMode;
  copy.update(camera, false);
  return true;
}

// ---- Corner modes, common part -----------------------------------------------------------

float SP::cCornerBaseMode::courseA() { return getCourseDef().fA; }
float SP::cCornerBaseMode::courseB() { return getCourseDef().fB; }

void SP::cCornerBaseMode::init(cRinCamera* camera) { placeFromCreate(camera); }

// All four parts get the same snap flag. When it is set, or when the corner has changed, they jump
// to their targets; otherwise they ease, each at its own rate.
void SP::cCornerBaseMode::update(cRinCamera* camera, bool placed) {
  bChanged = false;
  updatePosition(camera, placed);
  updateInterest(camera, placed);
  updateFovY(camera, placed);
  updateRoll(camera, placed);
}

void SP::cCornerBaseMode::createInterest(Vec& interest) const {
  const cCarState* state = focusState();
  if (state == nullptr) return;
  const cCornerSegment::CORNER* corner = pOwner->pCurrentCorner;
  // The aim is moved 1.5 to one side of the car according to the corner's side; without a corner,
  // or with another side value, it stays on the car's middle line.
  float side = 0.0f;
  if (corner != nullptr && corner->usSide == 0) side = -1.5f;
  if (corner != nullptr && corner->usSide == 1) side = 1.5f;
  interest = carPoint(state, Vec{side, 0.3f, 2.0f});
}

void SP::cCornerBaseMode::updateInterest(cRinCamera* camera, bool snap) {
  Vec target = camera->v3Interest;
  createInterest(target);
  if (!pOwner->bCornerChanged && !snap) {
    // The catch-up rate rises with the distance the aim has fallen behind: 0.16 up to 5 units,
    // 0.21 at 30 and 0.26 from 55 on.
    const float g = (length(sub(target, camera->v3Interest)) - 5.0f) / 50.0f;
    const float k = g < 0.0f ? 0.16f : g > 1.0f ? 0.26f : 0.16f + 0.1f * g;
    camera->v3Interest = toward(camera->v3Interest, target, k);
  } else {
    camera->v3Interest = target;
  }
}

float SP::cCornerBaseMode::createFovY() const { return fitFocusCar(); }

void SP::cCornerBaseMode::updateFovY(cRinCamera* camera, bool snap) {
  const float target = createFovY();
  if (pOwner->bCornerChanged || snap) {
    camera->fFovY = target;
  } else {
    // A twentieth of the difference per update keeps the zoom from pumping when the fitted angle
    // jumps about.
    camera->fFovY += 0.05f * (target - camera->fFovY);
  }
  camera->bUpdateProjection = true;
}

float SP::cCornerBaseMode::createRoll(const cRinCamera* camera) const {
  const cCarState* state = focusState();
  if (state == nullptr) return camera->fRoll;
  const Vec f = camera_math::column(state->matrix, 2);
  const _sSerial::_sMatrix34& v = camera->mtxView;
  const float x = dot(camera_math::row(v, 0), f) + v.m[0][3];
  const float y = dot(camera_math::row(v, 1), f) + v.m[1][3];
  const float r = std::sqrt(x * x + y * y);
  // Written as a negated test so that a value that is not a number also ends here. The roll then
  // keeps its present value, which gives updateRoll a target with nothing to ease towards.
  if (!(r > 0.000001f)) return camera->fRoll;
  const float a = std::atan2(y / r, x / r);
  return clampRoll(x >= 0.0f ? a : -a);
}

void SP::cCornerBaseMode::updateRoll(cRinCamera* camera, bool snap) {
  const float target = createRoll(camera);
  if (pOwner->bCornerChanged || snap) {
    camera->fRoll = target;
  } else {
    // Roll is the slowest of the eased values: about half of a difference is still there after 69
    // updates.
    camera->fRoll += 0.01f * (target - camera->fRoll);
  }
}

// The parts are called one by one with snap set, so nothing is eased in from the scratch camera's
// earlier pose. They use the owner and its current corner without asking, which is why both are
// tested before the copy is made.
template <class M>
bool SP::cCornerBaseMode::placeCornerTrial(const M& mode, unsigned long subMode, cRinCamera* camera, bool& near) {
  near = false;
  if (mode.pOwner == nullptr || mode.pOwner->pCurrentCorner == nullptr || mode.focusState() == nullptr) return false;
  M copy(mode);
  copy.init(camera);
  copy.ulSubMode = subMode;
  copy.bChanged = false;
  copy.updatePosition(camera, true);
  copy.updateInterest(camera, true);
  copy.updateFovY(camera, true);
  copy.updateRoll(camera, true);
  return true;
}

// ---- kCORNER_FIX_IN and kCORNER_FIX_OUT --------------------------------------------------

const SP::cCornerFixBaseMode::sParam SP::cCornerFixBaseMode::_paramTbl[8] = {
    {64, 96}, {32, 48}, {32, 48}, {32, 48}, {28, 48}, {40, 56}, {40, 56}, {40, 56},
};

const SP::cCornerFixBaseMode::sParam& SP::cCornerFixBaseMode::getParam() {
  const int32_t course = getCourseDef().slCourse;
  // A course number outside the table gets row 5.
  return _paramTbl[course >= 0 && course < 8 ? course : 5];
}

SP::cCornerFixBaseMode::cCornerFixBaseMode()
    : v3ApexStand{0.0f, 0.0f, 0.0f}, v3StartStand{0.0f, 0.0f, 0.0f}, v3EndStand{0.0f, 0.0f, 0.0f}, slStage(3) {}

// Works out all three stands at once and hands back the one at the apex. updatePosition later
// picks among the stored ones, so they must have been made for the current corner. Without a
// corner or usable paths, everything stays as it was.
void SP::cCornerFixBaseMode::createPosition(Vec& position) {
  const cCornerSegment::CORNER* corner = pOwner != nullptr ? pOwner->pCurrentCorner : nullptr;
  if (corner == nullptr) return;
  const cPathUtil* camera = getCameraPath(corner);
  const cPathUtil* other = getOtherPath(corner);
  if (!usable(camera) || !usable(other)) return;
  const float a = courseA();
  const float up = 1.8f + courseB();
  const auto stand = [&](int32_t i) {
    const Vec p = camera->getPoint(i);
    const Vec o = other->getPoint(i);
    // The stand is moved off the camera's side line towards the opposite one. With p at the
    // origin, o at (10, 0, 0), a = 2 and courseB at 0, it ends up at (2, 1.8, 0). If the two
    // points coincide, it is only raised.
    Vec s = madd(p, normalized(sub(o, p)), a);
    s.y += up;
    return s;
  };
  v3ApexStand = stand(corner->ssApex);
  v3StartStand = stand(corner->ssStart);
  v3EndStand = stand(corner->ssEnd);
  position = v3ApexStand;
}

void SP::cCornerFixBaseMode::updatePosition(cRinCamera* camera, bool snap) {
  const cCornerSegment::CORNER* corner = pOwner->pCurrentCorner;
  if (corner == nullptr) return;
  bool pending = false;
  Vec position = camera->v3Position;
  int32_t k = slStage;
  if (pOwner->bCornerChanged || snap) {
    createPosition(position);
    pending = true;
    k = 0;
  }
  const sParam& param = getParam();
  const int32_t start = corner->ssStart, end = corner->ssEnd, apex = corner->ssApex;
  const int32_t span = end - start;
  const int32_t d = static_cast<int32_t>(focusPathPosition());
  // A corner no longer than slShort is filmed from the apex alone. Up to slLong there are two
  // stands, changing at the apex, and beyond that three.
  if (span > param.slShort) {
    const bool longCorner = span > param.slLong;
    if (pOwner->slCourseDirection > 0) {
      if (longCorner) {
        // The changes lie halfway between the apex and each end. With start 100, apex 130 and end
        // 180, the start stand serves below 115, the apex stand from 115 to 155 and the end stand
        // above. Driving the other way uses the same limits.
        k = d < (start + apex) / 2 ? 1 : d <= (end + apex) / 2 ? 0 : 2;
      } else {
        k = d < apex ? 1 : 2;
      }
    } else {
      if (longCorner) {
        k = d > (end + apex) / 2 ? 2 : d < (start + apex) / 2 ? 1 : 0;
      } else {
        // Reaching the apex exactly counts as having passed it in both directions, so here it
        // already gives the start stand, while driving forward it gives the end stand.
        k = d > apex ? 2 : 1;
      }
    }
    if (k != slStage) {
      position = k == 0 ? v3ApexStand : k == 1 ? v3StartStand : v3EndStand;
      pending = true;
    }
  }
  if (pending) {
    camera->v3Position = position;
    slStage = k;
    // The camera jumps to the new stand, and the director reads this flag as a new shot, which
    // restarts its frame count.
    bChanged = true;
  }
}

cPathUtil* SP::cCornerFixInMode::getCameraPath(const cCornerSegment::CORNER* corner) const {
  // Side 0 films from the left path, and a null corner or another side value from the right one.
  // getOtherPath must make the opposite choice, since the line between the two gives the direction
  // the stand is moved in.
  return corner != nullptr && corner->usSide == 0 ? pOwner->pLeftPath : pOwner->pRightPath;
}
cPathUtil* SP::cCornerFixInMode::getOtherPath(const cCornerSegment::CORNER* corner) const {
  return corner != nullptr && corner->usSide == 0 ? pOwner->pRightPath : pOwner->pLeftPath;
}
cPathUtil* SP::cCornerFixOutMode::getCameraPath(const cCornerSegment::CORNER* corner) const {
  // The mirror of the inner camera: the same corner is filmed from the opposite path.
  return corner != nullptr && corner->usSide == 0 ? pOwner->pRightPath : pOwner->pLeftPath;
}
cPathUtil* SP::cCornerFixOutMode::getOtherPath(const cCornerSegment::CORNER* corner) const {
  return corner != nullptr && corner->usSide == 0 ? pOwner->pLeftPath : pOwner->pRightPath;
}
bool SP::cCornerFixInMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  return placeCornerTrial(*this, subMode, camera, near);
}
bool SP::cCornerFixOutMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  return placeCornerTrial(*this, subMode, camera, near);
}

// ---- kCORNER_IN2OUT ----------------------------------------------------------------------

void SP::cCornerIn2OutMode::createPosition(Vec& position) {
  const cCornerSegment::CORNER* corner = pOwner != nullptr ? pOwner->pCurrentCorner : nullptr;
  // Unlike the fixed cameras, this one does not take other side values as 1 but leaves the
  // position alone.
  if (corner == nullptr || corner->usSide > 1) return;
  const cPathUtil* in = corner->usSide == 0 ? pOwner->pLeftPath : pOwner->pRightPath;
  const cPathUtil* out = corner->usSide == 0 ? pOwner->pRightPath : pOwner->pLeftPath;
  if (!usable(in) || !usable(out)) return;
  const Vec i = in->getPoint(corner->ssApex);
  const Vec o = out->getPoint(corner->ssApex);
  const Vec n = normalized(sub(o, i));
  v3In = madd(i, n, courseA());
  v3In.y += 1.8f + courseB();
  v3Out = madd(o, n, -courseA());
  v3Out.y += 5.0f;
  position = v3In;
}

void SP::cCornerIn2OutMode::updatePosition(cRinCamera* camera, bool snap) {
  const cCornerSegment::CORNER* corner = pOwner->pCurrentCorner;
  if (corner == nullptr) return;
  if (pOwner->bCornerChanged || snap) {
    createPosition(camera->v3Position);
    fTravel = 0.0f;
    bChanged = true;
    return;
  }
  const int32_t d = static_cast<int32_t>(focusPathPosition());
  const bool before = pOwner->slCourseDirection > 0 ? d < corner->ssApex : d > corner->ssApex;
  // The camera waits at the inner end until the car reaches the apex, then crosses in 120 equal
  // steps. If the car falls back before the apex, the flight starts over.
  fTravel = before ? 0.0f : std::min(1.0f, fTravel + 0.008333334f);
  camera->v3Position = madd(v3In, sub(v3Out, v3In), fTravel);
}

bool SP::cCornerIn2OutMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  return placeCornerTrial(*this, subMode, camera, near);
}

// ---- kCORNER_ONPATH ----------------------------------------------------------------------

void SP::cCornerOnPathMode::initPath(const cCornerSegment::CORNER* corner) {
  if (corner != nullptr) {
    // The side is drawn at random and does not depend on which way the corner turns. The opposite
    // path is always kept with it, because createPosition needs both.
    const bool left = (_sRandom::getRandMT_U32() & 1u) != 0;
    pCameraPath = left ? pOwner->pLeftPath : pOwner->pRightPath;
    pOtherPath = left ? pOwner->pRightPath : pOwner->pLeftPath;
    fPathPosition = static_cast<float>(pOwner->slCourseDirection > 0 ? corner->ssStart : corner->ssEnd);
  } else {
    pCameraPath = pOwner->pLeftPath;
    pOtherPath = pOwner->pRightPath;
    fPathPosition = focusPathPosition();
  }
  // Makes the next updatePosition jump to its target instead of easing over from the place of the
  // previous shot.
  bFresh = true;
}

void SP::cCornerOnPathMode::init(cRinCamera* camera) {
  // The paths must be chosen first, because the base init calls createPosition, which reads them.
  initPath(pOwner->pCurrentCorner);
  cCornerBaseMode::init(camera);
}

void SP::cCornerOnPathMode::createPosition(Vec& position) {
  if (!usable(pCameraPath) || !usable(pOtherPath) || pOwner->pCurrentCorner == nullptr) return;
  const bool closed = pOwner->isClosedCourse();
  Vec a{}, b{};
  pCameraPath->getPointByLerp(fPathPosition, closed, a);
  pOtherPath->getPointByLerp(fPathPosition, closed, b);
  position = madd(a, normalized(sub(b, a)), courseA());
  position.y += 1.3f + courseB();
}

void SP::cCornerOnPathMode::updatePosition(cRinCamera* camera, bool snap) {
  const cCornerSegment::CORNER* corner = pOwner->pCurrentCorner;
  if (corner == nullptr) {
    bFresh = false;
    return;
  }
  if (pOwner->bCornerChanged || snap) initPath(corner);
  if (!usable(pCameraPath) || !usable(pOtherPath)) {
    bFresh = false;
    return;
  }
  const cCarState* state = focusState();
  const float speed = state != nullptr ? state->speed : 0.0f;
  // How far the camera runs in front of the car, in path points: 10 up to a speed of 0.4, 14 at
  // 0.7 and 18 from 1.0 on.
  const float lead = 10.0f + 8.0f * std::min(1.0f, std::max(0.0f, (speed - 0.4f) / 0.6f));
  const float p = focusPathPosition();
  const int32_t start = corner->ssStart, end = corner->ssEnd, apex = corner->ssApex;
  if (pOwner->slCourseDirection > 0) {
    const float x = p + lead;
    // Where the camera stops and lets the car pass. With the apex at 130 and the end at 180 it
    // runs on to 172, but with the end at 145 only 15 points follow the apex, so it stops at 130.
    const int32_t limit = end - apex <= 16 ? apex : end - 8;
    // Until the car is within the lead of the corner, the camera waits at its start.
    if (static_cast<int32_t>(x) < start) {
      fPathPosition = static_cast<float>(start);
    } else {
      fPathPosition = static_cast<int32_t>(x) <= limit ? x : static_cast<float>(limit);
    }
  } else {
    const float x = p - lead;
    // The same rule seen from the other end: the stop lies 8 points after ssStart, or at the apex
    // when that stretch is 16 or shorter.
    const int32_t limit = apex - start <= 16 ? apex : start + 8;
    if (static_cast<int32_t>(x) > end) {
      fPathPosition = static_cast<float>(end);
    } else {
      fPathPosition = static_cast<int32_t>(x) >= limit ? x : static_cast<float>(limit);
    }
  }
  Vec target = camera->v3Position;
  createPosition(target);
  if (bFresh) {
    camera->v3Position = target;
    bChanged = true;
  } else {
    camera->v3Position = toward(camera->v3Position, target, 0.05f);
  }
  // The flag is cleared on each way out of this method, so it asks for one jump at most.
  bFresh = false;
}

bool SP::cCornerOnPathMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  return placeCornerTrial(*this, subMode, camera, near);
}

// ---- kMANUAL -----------------------------------------------------------------------------

SP::cManualMode::~cManualMode() { destroy(); }

void SP::cManualMode::destroy() {
  if (pExecutor != nullptr) pExecutor->unlink();
  // Cleared after the reference is given up, so a second call, such as the one from the
  // destructor, does nothing.
  pExecutor = nullptr;
}

void SP::cManualMode::setExecutor(LibRepCam::cExecutor* set) {
  // The new executor is linked before the old one is let go. If both are the same object, the
  // other order could drop its last reference and leave set pointing at nothing.
  if (set != nullptr) set->link();
  destroy();
  pExecutor = set;
}

// An executor created here stands by as the default, so a missing course, name or readable file
// still leaves the mode with one. Only an object of the right class read from the file replaces
// it.
void SP::cManualMode::initialize(const iRaceCourse* course, const char* useName) {
  destroy();
  const kormelin::ClassObject* type = LibRepCam::cExecutor::getClassObject();
  if (type == nullptr) return;
  pExecutor = static_cast<LibRepCam::cExecutor*>(type->_create());
  if (pExecutor == nullptr || course == nullptr || useName == nullptr) return;
  char path[LibRepCam::cExecutor::kPathSize];
  LibRepCam::cExecutor::createFileName(course->getCourseKey(), useName, path, sizeof path);
  if (path[0] == '\0') return;
  kormelin::Object* root = nullptr;
  {
    kormelin::Serializer reader;
    root = reader.deserialize(path, nullptr);
  }
  if (root == nullptr) return;
  if (root->isKindOf(type)) {
    pExecutor->unlink();
    // The reference that came with root passes to the mode, so there is no link here; an object of
    // another class is given back in the branch below.
    pExecutor = static_cast<LibRepCam::cExecutor*>(root);
  } else {
    root->unlink();
  }
}

void SP::cManualMode::update(cRinCamera* camera, bool placed) {
  (void)placed;
  bChanged = false;
  // Without a current camera the pose of the last update simply stays.
  if (pExecutor != nullptr && pExecutor->_pCurrentCamera != nullptr) pExecutor->load(camera);
}

bool SP::cManualMode::createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const {
  (void)subMode;
  (void)camera;
  near = false;
  return false;
}

bool SP::cManualMode::isNearFix() const {
  // Tells the director to leave the near clip alone, because the hand-made camera asks to keep its
  // own.
  return pExecutor != nullptr && pExecutor->_pCurrentCamera != nullptr &&
         (pExecutor->_pCurrentCamera->_ulFlags & LibRepCam::cCam::kFLAG_FIX_NEAR) != 0;
}

bool SP::cManualMode::execute() {
  const cCarState* state = focusState();
  if (pExecutor == nullptr || pOwner == nullptr || state == nullptr) return false;
  // Chooses the current camera from the car's place on the course, and the result says whether
  // there is one. decideShot calls this in whichever mode is running, which is how a hand-made
  // shot gets to interrupt another.
  return pExecutor->update(pOwner->pCoursePath, translation(state->matrix), focusPathPosition(),
                           pOwner->slCourseDirection < 0, LibRepCam::cExecutor::kAUTO) != nullptr;
}

namespace {
// b reduced by count while above count: the result lies in (0, count] for b above count. A
// count of 0 or less, or a value that is not finite, gives b unchanged.
float reduceAbove(float b, float count) {
  if (!(count > 0.0f) || !std::isfinite(count) || !std::isfinite(b) || !(b > count)) return b;
  const float r = std::fmod(b, count);
  // An exact multiple gives count rather than 0: 2000 on a course of 1000 becomes 1000.
  return r > 0.0f ? r : count;
}
}  // namespace

float SP::cManualMode::getNearestEnd(float position, float count) const {
  // No real end is negative after this test has passed a usable window, and decideShot takes a
  // value below 0 to mean that there is none.
  if (pExecutor == nullptr || pExecutor->getCameraCount() == 0) return -1.0f;
  float best = -1.0f;
  float bestSq = 0.0f;
  bool any = false;
  for (uint32_t i = 0; i < pExecutor->getCameraCount(); ++i) {
    const LibRepCam::cCam* cam = pExecutor->getCamera(i);
    if (cam == nullptr) continue;
    const float b = reduceAbove(cam->_fBegin, count);
    // The end is worked out from the reduced begin and reduced again, so a window across the
    // finish line works: with a count of 1000, a begin of 980 and a length of 50 give 980 and 30.
    const float e = reduceAbove(b + cam->_fLength, count);
    for (const float end : {b, e}) {
      const float sq = (end - position) * (end - position);
      // The flag lets the first end in whatever its distance, as bestSq starts at 0. Of two ends
      // equally near, the one found first stays.
      if (!any || sq < bestSq) {
        best = end;
        bestSq = sq;
        any = true;
      }
    }
  }
  return best;
}
