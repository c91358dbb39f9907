/*
 * Places three kinds of camera from the state of a car. The chase camera records the car's heading
 * as it runs, reads it back late through delayedHeading, and eases its up vector and road normal
 * towards their targets. The in-car camera sets eye and interest from the car's position and
 * matrix and shifts both by a smoothed road slope. The third applies direction inputs to two
 * offsets, then carries them through the car's matrix.
 */
#include "game/camera/CarCameras.h"

#include <cmath>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/CameraMath.h"
#include "game/carmodel/CarState.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"

using namespace camera_math;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float k2Pi = 6.2831855f;
constexpr float kDegree = 0.017453292f;

// The car state behind a link; a null link or a null pointer behind it is no car.
const cCarState* linked(cCarState* const* link) { return link != nullptr ? *link : nullptr; }

Vec toVec(const cVector& v) { return Vec{v.x, v.y, v.z}; }

}  // namespace

// With records at 32 and 48 ms, now 100 and a delay of 65, the target is 35. The record at 48 is
// the first no older than 64 ms, so the result lies (35 - 32) / 16 = 0.19 of the way between the
// two. If record 0 is already that young, the line through records 0 and 1 is extended back.
float delayedHeading(const sCameraHeading* history, int32_t count, int32_t now, int32_t delayMs, float current) {
  const int32_t target = elapsed(now, delayMs);
  // The first record from 0 to count - 2 younger than delayMs brackets the target with the
  // one before it (record 1 when that is record 0).
  for (int32_t i = 0; i < count - 1; ++i) {
    if (elapsed(now, history[i].slTime) > delayMs - 1) continue;
    const int32_t k = i == 0 ? 1 : i;
    const sCameraHeading& a = history[k - 1];
    const sCameraHeading& b = history[k];
    float dh = b.fHeading - a.fHeading;
    // Headings 3.1 and -3.1 differ by -6.2, which becomes 0.08: a small turn through pi instead of
    // nearly a full circle back. The result may pass pi, which sine and cosine allow.
    if (dh > kPi) dh -= k2Pi;
    if (dh < -kPi) dh += k2Pi;
    const int32_t span = elapsed(b.slTime, a.slTime);
    // Records with equal times, as after the first update fills the history, would divide by zero
    // below.
    if (span == 0) return a.fHeading + dh;
    return a.fHeading + dh * static_cast<float>(elapsed(target, a.slTime)) / static_cast<float>(span);
  }
  return current;
}

// ---- Chase ---------------------------------------------------------------------------------

cBackViewCamera::cBackViewCamera() : ppCarState(nullptr), pCollision(nullptr), asHeading{} {
  slKind = kKIND_BACK_VIEW;
  cInitResult(result_);
  cBackViewCamera::setDefaultCameraSetting();
}

void cBackViewCamera::setDefaultCameraSetting() {
  cCamera::setDefaultCameraSetting();
  fFovY = kFovY;
  bUpdateProjection = true;
  fInterestOffsetZ = 0.0f;
  fEyeHeight = 0.2f;
  fHeight = 1.25f;
  fDistance = -5.0f;
  v3UpSmooth = kUnitY;
  v3Normal = kUnitY;
  fTiltCos = 0.9973f;
  fBlend = 1.0f;
}

void cBackViewCamera::update(bool bPause) {
  if (bPause) {
    buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
    return;
  }
  const cCarState* s = linked(ppCarState);
  if (s == nullptr) return;
  const float h = s->rotation.y;
  v3Interest = add(s->position, Vec{std::sin(h) * fInterestOffsetZ, fHeight, std::cos(h) * fInterestOffsetZ});

  const int32_t now = gameTime();
  // The first update starts the history at the car's heading: the zeroed records would blend
  // heading 0 at time 0 into the delayed heading and turn the first view away from behind.
  if (!bHistoryStarted_) {
    bool zeroed = true;
    for (const sCameraHeading& record : asHeading) zeroed = zeroed && record.fHeading == 0.0f && record.slTime == 0;
    if (zeroed) {
      for (sCameraHeading& record : asHeading) record = {h, now};
    }
    bHistoryStarted_ = true;
  }
  // Entries 0 to 14 hold the last fifteen updates, oldest first. Entry 15 repeats the newest;
  // delayedHeading does not test the last record, so entry 14 has to be current as well. At 5 ms
  // per update the fourteen steps span 70 ms, enough for the delay of 65.
  asHeading[kHistory - 1] = {h, now};
  for (int32_t i = 1; i <= kHistory - 2; ++i) asHeading[i - 1] = asHeading[i];
  asHeading[kHistory - 2] = {h, now};

  const float hd = delayedHeading(asHeading, kHistory, now, kDelayMs, h);
  const Vec side{std::cos(hd), 0.0f, -std::sin(hd)};

  Vec road = kUnitY;
  if (pCollision != nullptr && pCollision->check(result_, v3Interest)) road = toVec(result_.v3Normal);

  const Vec carUp = column(s->matrix, 1);
  Vec upTarget = kUnitY;
  Vec normalTarget = road;
  // The default 0.9973 is the cosine of about 4.2 degrees. While the car leans further than that
  // from the road, its own up vector is the target and the weight restarts at 0.007 each update.
  // Afterwards the weight grows by 0.01 per update, so full weight returns after about 100
  // updates.
  if (dot(road, carUp) < fTiltCos) {
    fBlend = kTiltBlend;
    upTarget = carUp;
    normalTarget = carUp;
  }
  v3UpSmooth = normalize(add(scale(upTarget, fBlend), scale(v3UpSmooth, 1.0f - fBlend)));
  v3Normal = normalize(add(scale(normalTarget, fBlend), scale(v3Normal, 1.0f - fBlend)));
  fBlend = std::fmin(fBlend + kBlendGrowth, 1.0f);

  // With the default settings, a flat road and the car at the origin with heading 0, side is +x
  // and its cross product with the normal is +z. The interest is (0, 1.25, 0) and the eye, 5
  // behind and 0.2 above it, is (0, 1.45, -5).
  v3Position = add(add(v3Interest, scale(cross(side, v3Normal), fDistance)), scale(v3Normal, fEyeHeight));
  buildLookAt(mtxView, v3Position, v3Interest, v3UpSmooth);
}

// ---- In-car --------------------------------------------------------------------------------

cOnboardCamera::cOnboardCamera() : ppCarState(nullptr), pCollision(nullptr) {
  slKind = kKIND_ONBOARD;
  cInitResult(result_);
  cOnboardCamera::setDefaultCameraSetting();
}

void cOnboardCamera::setDefaultCameraSetting() {
  cCamera::setDefaultCameraSetting();
  fFovY = kFovY;
  bUpdateProjection = true;
  v3EyeOffset = {0.0f, 0.7f, 0.0f};
  v3InterestOffset = {0.0f, 0.0f, 2.0f};
  fEyeOffsetX = 0.0f;
  fEyeOffsetZ = 0.0f;
  fInterestOffsetX = 0.0f;
  fInterestOffsetZ = 2.0f;
  fEyeHeight = 0.7f;
  fInterestHeight = 0.0f;
  fSlope = 0.0f;
}

void cOnboardCamera::update(bool bPause) {
  if (bPause) {
    buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
    return;
  }
  const cCarState* s = linked(ppCarState);
  if (s == nullptr) return;
  v3Position = add(s->position, v3EyeOffset);
  v3Interest = add(v3Position, s->matrix.transformVector(v3InterestOffset));
  if (pCollision != nullptr) {
    // Both checks write result_, so the height under the eye is taken out before the second check
    // overwrites it.
    const float eyeRoad = pCollision->check(result_, v3Position) ? result_.v3Point.y : 0.0f;
    if (pCollision->check(result_, v3Interest)) {
      // Averages each new height difference with the old value: from 0, a steady drop of 0.4 gives
      // 0.2, 0.3, 0.35 and so on, without a jump at a bump.
      fSlope = (eyeRoad - result_.v3Point.y + fSlope) * 0.5f;
      v3Position.y += 0.2f * fSlope;
      v3Interest.y += 0.6f * fSlope;
    }
  }
  buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
}

// ---- Around the car ------------------------------------------------------------------------

const cAroundCarCamera::UiMove cAroundCarCamera::fnUiTbl[3] = {
    &cAroundCarCamera::fnUiMovePosition,
    &cAroundCarCamera::fnUiMoveInterest,
    &cAroundCarCamera::fnUiMoveAll,
};

cAroundCarCamera::cAroundCarCamera()
    : v3PositionOffset{0.0f, 5.0f, -10.0f}, v3InterestOffset{0.0f, 0.0f, 0.0f}, ulHold(0), ulTrigger(0), slUiMode(0) {}

void cAroundCarCamera::doUi() {
  if ((ulTrigger & kINPUT_MODE) != 0) slUiMode = (slUiMode + 1) % 3;
  if (slUiMode < 0 || slUiMode >= 3) return;
  const UiMove move = fnUiTbl[slUiMode];
  (this->*move)();
}

void cAroundCarCamera::update(bool bPause) {
  doUi();
  cGameSession* session = tSingletonSupport<cGameSession>::_pInstance;
  cRace* race = session != nullptr ? session->pRace : nullptr;
  cActor* actor = race != nullptr ? race->getLocalActor() : nullptr;
  const cCarState* s = actor != nullptr ? actor->pCurrentCarState : nullptr;
  if (s == nullptr) return;
  v3Position = s->matrix.transformPoint(v3PositionOffset);
  v3Interest = s->matrix.transformPoint(v3InterestOffset);
  cRinCamera::update(bPause);
}

// Swings the eye about the interest point by one degree per update at a constant distance.
// turnBack applies the inverse turns: with the default offsets LEFT takes the eye from x 0 to 10 *
// sin(1 degree) = 0.17. The pitch axis is level and square to d, so d must not be vertical.
void cAroundCarCamera::fnUiMovePosition() {
  const float yaw = (ulHold & kINPUT_LEFT) != 0 ? kDegree : (ulHold & kINPUT_RIGHT) != 0 ? -kDegree : 0.0f;
  const float pitch = (ulHold & kINPUT_UP) != 0 ? -kDegree : (ulHold & kINPUT_DOWN) != 0 ? kDegree : 0.0f;
  const Vec d = sub(v3PositionOffset, v3InterestOffset);
  const Vec axis = normalize(cross(normalize(d), kUnitY));
  v3PositionOffset = add(v3InterestOffset, turnBack(axisRotation(kUnitY, yaw), axisRotation(axis, pitch), d));
}

void cAroundCarCamera::fnUiMoveInterest() {
  // The yaw signs are the reverse of fnUiMovePosition because d now points from eye to interest;
  // LEFT thus moves either point the same way. The pitch axis turns round with d, so the pitch
  // signs stay.
  const float yaw = (ulHold & kINPUT_LEFT) != 0 ? -kDegree : (ulHold & kINPUT_RIGHT) != 0 ? kDegree : 0.0f;
  const float pitch = (ulHold & kINPUT_UP) != 0 ? -kDegree : (ulHold & kINPUT_DOWN) != 0 ? kDegree : 0.0f;
  const Vec d = sub(v3InterestOffset, v3PositionOffset);
  const Vec axis = normalize(cross(normalize(d), kUnitY));
  v3InterestOffset = add(v3PositionOffset, turnBack(axisRotation(kUnitY, yaw), axisRotation(axis, pitch), d));
}

void cAroundCarCamera::fnUiMoveAll() {
  const float sideStep = (ulHold & kINPUT_LEFT) != 0 ? 0.1f : (ulHold & kINPUT_RIGHT) != 0 ? -0.1f : 0.0f;
  const float upStep = (ulHold & kINPUT_UP) != 0 ? 0.1f : (ulHold & kINPUT_DOWN) != 0 ? -0.1f : 0.0f;
  const Vec side = normalize(cross(normalize(sub(v3PositionOffset, v3InterestOffset)), kUnitY));
  const Vec move = add(scale(side, sideStep), scale(kUnitY, upStep));
  // Both offsets take the same step, so view direction and distance do not change.
  v3PositionOffset = add(v3PositionOffset, move);
  v3InterestOffset = add(v3InterestOffset, move);
}
