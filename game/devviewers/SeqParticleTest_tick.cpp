// seqParticleTest: the frame step (keys, emission, the job switches, the vortex, the crows and
// the rain tester) and the emit records it fills.
#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/effect/Crow.h"
#include "game/input/Ui.h"
#include "game/particles/ForceField.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/renderer/Renderer.h"
#include "game/util/ui/UISlider.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

namespace {

// Runs one frame of the particle test as a fixed series of steps, from the leave check through
// plane editing, keys and emission to the executor, vortex, smoke, crows and rain. Keys change the
// counters and switches in frameState(), and later steps of the same frame read them, so the order
// matters. Emission has two stages: a fill method draws random values into a record, then an emit
// method hands it to the executor. The tick itself updates the executor only while that is not
// started. Sliders and the executor may be null; fallbacks or skipped work cover that.
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kLeaveButton = 0x8u;
constexpr uint32_t kCloseRequest = 0x2u;
constexpr uint32_t kEmitRepeatAfter = 30;
constexpr uint32_t kEmitNumberMax = 50;

// Gives a at u = 0 and b at u = 1. The smoke code passes the maximum as a, so a draw of 0 yields
// the maximum, not the minimum.
float lerp(float a, float b, float u) { return a * (1.0f - u) + b * u; }
float u() { return seqParticleTest::calcRand(1.0f); }

// Either case of a letter key, held or pressed this frame.
bool letterHeld(char c) {
  // c must be an upper-case letter, because the second test shifts it to lower case: 'D' (68)
  // becomes 68 - 65 + 97 = 100, which is 'd'.
  return _sInterface::checkKeyboardSts(static_cast<unsigned long>(c)) ||
         _sInterface::checkKeyboardSts(static_cast<unsigned long>(c - 'A' + 'a'));
}
bool letterPressed(char c) {
  return _sInterface::checkKeyboardTrg(static_cast<unsigned long>(c)) ||
         _sInterface::checkKeyboardTrg(static_cast<unsigned long>(c - 'A' + 'a'));
}
bool held(unsigned long bits) { return _sInterface::checkStsOn(_sInterface::kPORT_1, bits); }
bool pressedOrRepeating(unsigned long bits) {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, bits) || _sInterface::checkRepOn(_sInterface::kPORT_1, bits);
}

// The 3x4 matrices hold the rotation in the first three columns and the translation, zero here, in
// the fourth.
_sMatrix34 rotX(float t) {
  const float c = std::cos(t), s = std::sin(t);
  return _sMatrix34{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, c, -s, 0.0f}, {0.0f, s, c, 0.0f}}};
}
_sMatrix34 rotZ(float t) {
  const float c = std::cos(t), s = std::sin(t);
  return _sMatrix34{{{c, -s, 0.0f, 0.0f}, {s, c, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};
}

float sliderValue(const cSliderUI* slider, float fallback) { return slider != nullptr ? slider->getValue() : fallback; }

// A counter of frames a key has been held: counts up while held, 0 otherwise.
uint32_t countHeld(uint32_t& counter, bool isHeld) {
  // The count is updated before it is returned, so 1 marks the first frame of a hold. Callers
  // compare with 1 to act once per press, and releasing the key resets the count to 0.
  counter = isHeld ? counter + 1 : 0;
  return counter;
}

}  // namespace

void seqParticleTest::fillWaysideInfo(cWaysideParticles::sEmitInfo& info, float c, float s, int32_t range) const {
  float a = 0.0f, b = 0.2f, d = 0.0f;
  // The range > 0 test also keeps rand() % range from dividing by zero. With a range of 100, a and
  // d each lie between -0.050 and 0.049, and b between 0.2 and 0.2395. With a range of 0 there is
  // no sideways spread and b stays at 0.2.
  if (range > 0) {
    a = static_cast<float>(std::rand() % range - range / 2) / 1000.0f;
    b = 0.2f + static_cast<float>(std::rand() % 80) / 2000.0f;
    d = static_cast<float>(std::rand() % range - range / 2) / 1000.0f;
  }
  info.ulPlaneSet = 0;
  const float theta1 = static_cast<float>(std::rand() % 3000) * 0.001f;
  const float theta2 = static_cast<float>(std::rand() % 3000) * 0.001f;
  _sMatrix34 lift = _sMatrix34::unit;
  lift.m[1][3] = 1.5f;
  // The lift stands leftmost, so it applies after both rotations and the 1.5 stays along Y. Placed
  // on the right, the offset would be turned by the random angles, which run from 0 to 2.999
  // radians.
  info.mPose = lift * rotZ(theta2) * rotX(theta1);
  // Turns (d, b) in the XY plane by the angle whose cosine and sine are c and s, then halves it.
  // With range 0, an angle of 0 gives (0, 0.1, 0) and a quarter turn gives (-0.1, 0, 0).
  info.vVelocity = {0.5f * (d * c - b * s), 0.5f * (d * s + b * c), 0.5f * a};
  const float az = static_cast<float>(std::rand() % 50 - 25) * 1e-5f;
  const float ax = static_cast<float>(std::rand() % 50 - 25) * 1e-5f;
  info.vAcceleration = {ax, -0.001f, az};
  const float phi1 = static_cast<float>(std::rand() % 1000) * 0.001f;
  const float phi2 = static_cast<float>(std::rand() % 1000) * 0.001f;
  info.mSpin = rotZ(phi2) * rotX(phi1);
  info.fFriction = 0.65f;
  info.fAirResistance = 0.03f + static_cast<float>(std::rand() % 30) * 0.0001f;
  info.fContactShrink = 0.995f;
  info.fBrightness = 1.0f;
  info.fU0 = 0.0f;
  info.fV0 = 0.0f;
  info.fU1 = 1.0f;
  info.fV1 = 0.2f;
  info.fHalfWidth = 0.05f;
  info.fHalfHeight = 0.05f;
  info.fThickness = 0.04f;
  info.ulBrightColor = 0xFFFFFFFFu;
  info.ulDarkColor = 0xFF2F3F1Fu;
}

void seqParticleTest::fillSmokeInfo(cSmokeParticles::sEmitInfo& info) const {
  auto value = [this](SLIDER id, float fallback) { return sliderValue(apSlider[id], fallback); };
  const float px = u() - 0.5f;
  const float py = u() - 0.5f;
  const float pz = u() - 0.5f;
  info.vPosition = {px, py, pz};
  // Each lerp takes its own draw, so the axes vary independently. The fallbacks for a maximum and
  // its minimum are equal, so without sliders the result does not depend on the draw.
  const float vx = lerp(value(kVELOCITY_X_MAX, 0.0f), value(kVELOCITY_X_MIN, 0.0f), u());
  const float vy = lerp(value(kVELOCITY_Y_MAX, 0.01f), value(kVELOCITY_Y_MIN, 0.01f), u());
  const float vz = lerp(value(kVELOCITY_Z_MAX, 0.0f), value(kVELOCITY_Z_MIN, 0.0f), u());
  info.vVelocity = {vx, vy, vz};
  info.vThird = {0.0f, 0.0f, 0.0f};
  info.fSize = lerp(value(kSIZE_MAX, 30.0f), value(kSIZE_MIN, 30.0f), u());
  info.fSizeGrowth = lerp(value(kEXPANSION_MAX, 0.0f), value(kEXPANSION_MIN, 0.0f), u());
  info.fAngle = 2.0f * kPi * u();
  info.fAngleRate = calcRandRange(value(kROTATE_VELOCITY_RANGE, 0.05f));
  info.fDensity = 1.0f;
  info.fDensityFactor = lerp(value(kDENSITY_RATE_MAX, 0.99f), value(kDENSITY_RATE_MIN, 0.99f), u());
  info.ulBrightColor = 0xFFFFFFFFu;
  info.ulDarkColor = 0x80808080u;
  info.fBrightness = 1.0f;
  info.bSingleFrame = false;
  info.fU0 = 0.75f;
  info.fV0 = 0.5f;
  info.fU1 = 1.0f;
  info.fV1 = 1.0f;
}

void seqParticleTest::fillInsectInfo(cInsectParticles::sEmitInfo& info) {
  const _sVector3d base{10.0f, 1.0f, 0.0f};
  const float r = 1.0f / std::sqrt(2.0f);
  // r is 1/sqrt(2), which makes dir a unit vector, so k below is a true distance along it. For k =
  // 3 the centre lies at about (7.88, -1.12, 0).
  const _sVector3d dir{-r, -r, 0.0f};
  const float k = 6.0f * u();
  info.vCenter = {base.x + k * dir.x, base.y + k * dir.y, base.z + k * dir.z};
  const float dx = lerp(0.0025f, -0.0025f, u());
  const float dy = lerp(0.0025f, -0.0025f, u());
  const float dz = lerp(0.0025f, -0.0025f, u());
  info.vDrift = {dx, dy, dz};
  const float sx = lerp(0.75f, -0.75f, u());
  const float sy = lerp(0.75f, -0.75f, u());
  const float sz = lerp(0.75f, -0.75f, u());
  info.vStart = {info.vCenter.x + sx, info.vCenter.y + sy, info.vCenter.z + sz};
  const float gx = 0.001f * u();
  const float gy = 0.001f * u();
  const float gz = 0.001f * u();
  info.vSpringGain = {gx, gy, gz};
  info.vLampPoint = base;
  info.vLampDirection = dir;
  // The cone is stored as the cosine of its angle: pi / 10 is 18 degrees, about 0.951.
  info.fConeCosine = std::cos(kPi / 10.0f);
  info.fSize = 0.03f;
  info.ulLife = static_cast<uint32_t>(std::rand() & 0x5FF);
}

void seqParticleTest::emitWayside(const cWaysideParticles::sEmitInfo& info) {
  // Without an executor the record is dropped, so callers need no check of their own.
  if (pExecutor != nullptr) pExecutor->emitWayside(info);
}
void seqParticleTest::emitSmoke(const cSmokeParticles::sEmitInfo& info) {
  if (pExecutor != nullptr) pExecutor->emitSmoke(info);
}
void seqParticleTest::emitInsect(const cInsectParticles::sEmitInfo& info) {
  if (pExecutor != nullptr) pExecutor->emitInsect(info);
}

void seqParticleTest::emitWaysideBurst() {
  const sFrameState& st = frameState();
  // The direction is worked out once and shared by the whole burst; the scatter comes from fresh
  // draws for each record.
  const float c = std::cos(st.s_fEmitAngle);
  const float s = std::sin(st.s_fEmitAngle);
  for (uint32_t n = 0; n < st.s_ulEmitNumber; ++n) {
    cWaysideParticles::sEmitInfo info{};
    fillWaysideInfo(info, c, s, st.s_slEmitRange);
    emitWayside(info);
  }
}

void seqParticleTest::updateVortex() {
  if (pExecutor == nullptr || pExecutor->getField() == nullptr) return;
  cForceField* field = pExecutor->getField();
  // Creates a vortex only when the field has none, so repeated frames reuse entry 0. The fields
  // below are rewritten each frame, so a value set elsewhere lasts only until the next call.
  if (field->getVortexNumber() == 0) field->createVortex(1);
  cForceField::sVortex* v = field->getVortex(0);
  const float range = sliderValue(apSlider[kVORTEX_RANGE], 1.0f);
  v->vAxis = {0.0f, 1.0f, 0.0f};
  v->fPeakStrength = sliderValue(apSlider[kPEEK_STRENGTH], 0.001f);
  v->fFallOff = sliderValue(apSlider[kVORTEX_FALL_OFF], 1.5f);
  v->fSquaredRange = range * range;
  v->fSuction = sliderValue(apSlider[kVORTEX_SUCTION], 1.0f);
  // Without the sphere the vortex keeps its current position and the squared slider range, and no
  // arrow is drawn.
  if (pVortexSphere == nullptr) return;
  pVortexSphere->getLocalPosition(v->vPosition);
  pVortexSphere->setRadius(range);
  // The radius is read back from the sphere, so the squared range and the arrow follow what the
  // sphere holds rather than the raw slider value. A radius of 2 gives a squared range of 4 and,
  // as the axis has unit length, an arrow 2 long.
  const float radius = pVortexSphere->getRadius();
  v->fSquaredRange = radius * radius;
  if (cRenderer* renderer = cRenderer::getInstance()) {
    const _sVector3d end{v->vPosition.x + radius * v->vAxis.x, v->vPosition.y + radius * v->vAxis.y,
                         v->vPosition.z + radius * v->vAxis.z};
    renderer->drawVector(v->vPosition, end, &_sSerial::_sColor8::red, true);
  }
}

void seqParticleTest::onTick(void*) {
  sFrameState& st = frameState();
  // 1.
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  // Leaving is tested first and returns at once, so no key, emission or update runs in the frame
  // that calls kill().
  if ((ui != nullptr && (ui->ulTrg & kLeaveButton) != 0) || (_sSystem::ulFlags & kCloseRequest) != 0) {
    kill();
    return;
  }
  // 2.
  {
    const _sSceneManager* view = _sSceneManager::get(3);
    const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    const _sCamera* camera = main != nullptr ? main->getAttachedCamera() : nullptr;
    // The viewport comes from scene manager 3 but the camera from the main one. Both must exist,
    // otherwise plane editing is skipped for this frame.
    if (view != nullptr && camera != nullptr) {
      _sScreenCoord viewport;
      view->getViewport(&viewport);
      _sSerial::_sMatrix44 viewProj;
      viewProj.setMul(camera->mtxProjection, camera->mtxView);
      editPlanes(viewport, *camera, viewProj, static_cast<float>(_sInterface::getMousePosX()),
                 static_cast<float>(_sInterface::getMousePosY()));
    }
  }
  // 3.
  if (letterPressed('D')) st.s_fEnableKeepEmit = !st.s_fEnableKeepEmit;
  // 4.
  if (held(_sInterface::kKEY_CTRL)) {
    // With Ctrl held, Up and Down step the burst size on a press or key repeat, stopping at 50 and
    // at 1. Without Ctrl the same keys turn the emit angle by 0.05 radians for each frame held.
    if (pressedOrRepeating(_sInterface::kKEY_UP)) {
      if (st.s_ulEmitNumber < kEmitNumberMax) ++st.s_ulEmitNumber;
    } else if (pressedOrRepeating(_sInterface::kKEY_DOWN)) {
      if (st.s_ulEmitNumber > 1) --st.s_ulEmitNumber;
    }
  } else {
    if (held(_sInterface::kKEY_UP)) st.s_fEmitAngle += 0.05f;
    if (held(_sInterface::kKEY_DOWN)) st.s_fEmitAngle -= 0.05f;
    // The test comes before the subtraction, so an even range stops exactly at 0, where
    // fillWaysideInfo drops the random spread. Right has no upper limit.
    if (held(_sInterface::kKEY_LEFT) && st.s_slEmitRange > 0) st.s_slEmitRange -= 2;
    if (held(_sInterface::kKEY_RIGHT)) st.s_slEmitRange += 2;
  }
  // 5.
  const uint32_t emit = countHeld(st.s_ulEmitCounter, letterHeld('F'));
  // Holding F gives a burst on frame 1, none on frames 2 to 30, then one on each frame from 31 on.
  // The keep-emit switch gives a burst each frame whatever F does.
  if (emit == 1 || emit > kEmitRepeatAfter || st.s_fEnableKeepEmit) emitWaysideBurst();
  // 6.
  if (pExecutor != nullptr && pPlanes != nullptr && pExecutor->getField() != nullptr &&
      pExecutor->getField()->getPlanesNumber() > 0) {
    // Copied each frame after plane editing and before the manual update below, so that update
    // comes after the field has received the current planes.
    pExecutor->getField()->getPlanes(0)->copy(*pPlanes);
  }
  // 7.
  if (countHeld(st.s_ulSwitchSyncCounter, letterHeld('E')) == 1 && pExecutor != nullptr) {
    if (pExecutor->isStarted()) {
      pExecutor->stop();
    } else {
      pExecutor->start();
    }
  }
  // 8.
  const uint32_t step = countHeld(st.s_ulSwitchUpdateCounter, letterHeld('W'));
  // Tests the state after E has acted. W flips the switch only while the executor is not started,
  // and only on the first frame of the hold. Waiting seeds cause an update even with the switch
  // off.
  if (pExecutor != nullptr && !pExecutor->isStarted()) {
    if (step == 1) st.s_fUpdate = !st.s_fUpdate;
    if (st.s_fUpdate || pExecutor->getSeedNumber() > 0) pExecutor->update();
  }
  // 9.
  if (letterHeld('I')) {
    cInsectParticles::sEmitInfo info{};
    fillInsectInfo(info);
    emitInsect(info);
  }
  // 10.
  updateVortex();
  // 11.
  {
    // Needs no key: one smoke record is emitted each frame that gets this far.
    cSmokeParticles::sEmitInfo info{};
    fillSmokeInfo(info);
    emitSmoke(info);
  }
  // 12.
  for (cCrow* crow : vecCrow) crow->update({360.0f, 360.0f, 1890.0f}, {50.0f, 3.0f, 50.0f});
  // 13.
  rainTester.update();
}
