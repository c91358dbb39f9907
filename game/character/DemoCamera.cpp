/*
 * Plays the camera and light tracks of a cut, one record per update, into the camera's own fields
 * and the renderer. Loading releases the old track, takes the new one and rewinds the iterator to
 * record 0; each update then reads the current record and steps on. The camera follows its track
 * only while ucTrackEnabled is set, and the light keeps a frame number beside its iterator so that
 * it can also be moved to a given frame.
 */
#include "game/character/DemoCamera.h"

#include <algorithm>
#include <cmath>

#include "game/app/seam/RaceCourse.h"
#include "game/character/DemoBytes.h"
#include "game/character/DemoDatabase.h"
#include "game/renderer/Renderer.h"

namespace {

cRenderer* renderer() { return cRenderer::getInstance(); }

_sSerial::_sVector3d vec(const uint8_t* p) {
  return {demo_bytes::f32(p), demo_bytes::f32(p + 4), demo_bytes::f32(p + 8)};
}

// The renderer's light the cut scenes light their characters with.
constexpr cRenderer::LIGHT_ID kCutLight = cRenderer::kLIGHT_3;

}  // namespace

// ---- The camera ---------------------------------------------------------------------------------

cDemoCamera::~cDemoCamera() {
  // Depth of field is a renderer setting and would stay on after this camera is gone.
  if (cRenderer* r = renderer()) r->bEnableDOF = false;
  resource.terminate();
}

void cDemoCamera::loadAnimation(const uint8_t* record, size_t size) {
  resource.terminate();
  if (record != nullptr) resource.initialize(record, size);
  loadAnimationCore();
}

void cDemoCamera::loadAnimation(const char* path) {
  resource.terminate();
  if (path != nullptr) resource.initialize(path);
  loadAnimationCore();
}

void cDemoCamera::loadAnimationCore() {
  iterator.initialize(&resource, 0);
  // Loading switches the track off, so ucTrackEnabled has to be set after the load, not before it.
  ucTrackEnabled = 0;
}

void cDemoCamera::unloadAnimation() {
  resource.terminate();
  iterator.initialize(&resource, 0);
  ucTrackEnabled = 0;
}

// Record layout by byte: eye 0, target 12, field of view 24, depth of field switch 28, then focus,
// factor and blur at 32, 36 and 40. Without a current record the camera keeps its last values.
void cDemoCamera::updateAnimation(bool hold) {
  const uint8_t* r = iterator.getCurrent();
  if (r == nullptr) return;
  v3Position = vec(r);
  v3Interest = vec(r + 12);
  fFovY = demo_bytes::f32(r + 24);
  bUpdateProjection = true;
  if (cRenderer* rd = renderer()) {
    rd->bEnableDOF = demo_bytes::u32(r + 28) != 0;
    if (rd->bEnableDOF) {
      rd->fDOFFocus = demo_bytes::f32(r + 32);
      rd->fDOFFactor = demo_bytes::f32(r + 36);
      rd->fDOFBlur = demo_bytes::f32(r + 40);
    }
  }
  if (!hold) iterator.next();
}

void cDemoCamera::update(bool hold) {
  if (ucTrackEnabled == 0) {
    cXsiCamera::update(hold);
  } else {
    updateAnimation(hold);
    cCamera::update(hold);
  }
  // Runs after either branch, so the override wins over whatever near value the update left.
  if (ucNearClipOverride != 0 && fNear != fNearClip) {
    fNear = fNearClip;
    bUpdateProjection = true;
  }
}

void cDemoCamera::updateRainInSight() {
  if (!bWet || pCourse == nullptr) return;
  // Looked up and not kept: the rain places its drops itself.
  const float ground = cDemoDatabase::getGroundHeight(static_cast<long>(pCourse->getCourseKey() & 0xFFu));
  const float back = std::sqrt(mtxView.m[2][0] * mtxView.m[2][0] + mtxView.m[2][2] * mtxView.m[2][2]);
  (void)ground;
  (void)back;
}

// ---- The light ----------------------------------------------------------------------------------

void cDemoLight::setLight(const _sSerial::_sVector3d& direction) const {
  if (cRenderer* r = renderer()) r->setLightDirection(kCutLight, direction);
}

void cDemoLight::loadAnimation(const uint8_t* record, size_t size) {
  cDemoLightResource::terminate();
  if (record != nullptr) cDemoLightResource::initialize(record, size);
  loadAnimationCore();
}

void cDemoLight::loadAnimation(const char* path) {
  cDemoLightResource::terminate();
  if (path != nullptr && cDemoLightResource::initialize(path)) {
    loadAnimationCore();
    return;
  }
  iterator.initialize(this, 0);
  slFrame = 0;
  // A failed load sets this flag, and both updates then give the scene light and leave the frame
  // number alone.
  ulLightFlags = kFLAG_NO_TRACK;
}

void cDemoLight::loadAnimationCore() {
  iterator.initialize(this, 0);
  slFrame = 0;
  ulLightFlags = 0;
}

void cDemoLight::unloadAnimation() {
  if ((ulLightFlags & kFLAG_NO_TRACK) == 0) cDemoLightResource::terminate();
}

// Returns the frame whose light was applied, while slFrame already names the next one. With 10
// records the call at frame 9 applies 9, keeps slFrame at 9 and sets the finished flag; later
// calls return 9 without touching the light.
long cDemoLight::update() {
  if ((ulLightFlags & kFLAG_FINISHED) != 0) return slFrame;
  if ((ulLightFlags & kFLAG_NO_TRACK) != 0) {
    setLight(cDemoDatabase::sceneLight);
    return slFrame;
  }
  const long applied = slFrame;
  if (const uint8_t* r = iterator.getCurrent()) setLight(vec(r));
  ++slFrame;
  if (slFrame >= getFrameCount()) {
    slFrame = std::max<long>(getFrameCount() - 1, 0);
    ulLightFlags |= kFLAG_FINISHED;
  }
  iterator.next();
  return applied;
}

long cDemoLight::update(long target) {
  if ((ulLightFlags & kFLAG_NO_TRACK) != 0) {
    setLight(cDemoDatabase::sceneLight);
    return slFrame;
  }
  if (target == slFrame) return update();
  // One behind slFrame means the last update already applied this frame.
  if (target == slFrame - 1) return target;
  // Catches up record by record: from slFrame 3 to target 5 it applies 3, 4 and 5, leaves slFrame
  // at 6 and returns 5.
  long applied = slFrame;
  while (slFrame <= target && (ulLightFlags & kFLAG_FINISHED) == 0) applied = update();
  if (slFrame == target + 1) return applied;
  // Reached when stepping back or running into the end. From slFrame 6 to target 2 it goes
  // straight to record 2; with 10 records, target 20 becomes 9. The finished flag must be cleared
  // first, or update() would return without applying the light.
  slFrame = std::clamp<long>(target, 0, std::max<long>(getFrameCount() - 1, 0));
  ulLightFlags &= ~kFLAG_FINISHED;
  iterator.setFrame(static_cast<int32_t>(slFrame));
  return update();
}
