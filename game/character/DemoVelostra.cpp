/*
 * Plays the overlay track of a cut. initialize loads the track and initializeCore makes an object
 * for each entry of a known kind; after that, each frame takes an update followed by a draw.
 * update hands the clamped frame to the objects, which look up their record for it in the track,
 * and draw turns the stored record into a flash, a white quad or the focus lines. The objects read
 * through a pointer back to the track, so they are deleted before its data is released or
 * replaced.
 */
#include "game/character/DemoVelostra.h"

#include <algorithm>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/math/zirn_color.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/character/DemoBytes.h"
#include "game/character/DemoDatabase.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/util/Primitive.h"

namespace {

_sSceneManager* manager2D() { return _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D); }

// A screen quad over the picture between the letterbox bars at depth 1.
void screenQuad(cPrimitive::PRIMITIVETYPE type, _sSerial::_sTexture* texture, uint32_t colour, int blend) {
  const float w = static_cast<float>(_sSystem::ulWindowSizeX), h = static_cast<float>(_sSystem::ulWindowSizeY);
  const float top = cDemoDatabase::trimLineWidth, bottom = h - cDemoDatabase::trimLineWidth;
  cPrimitive::begin(type);
  if (texture != nullptr) cPrimitive::setTexture(texture);
  cPrimitive::setColor(_sSerial::_sColor8{colour});
  // A negative blend skips this call, so the quad goes out without a blend mode chosen here; the
  // focus lines use that.
  if (blend >= 0) cPrimitive::setBlendMode(static_cast<_sAttribute::BlendModeType>(blend));
  cPrimitive::setSortGroup(0);
  cPrimitive::enableAlphaBlend(true);
  if (texture != nullptr) {
    cPrimitive::setRectanglePT(0.0f, top, w, bottom, 1.0f);
  } else {
    cPrimitive::setRectangle(0.0f, top, w, bottom, 1.0f);
  }
  cPrimitive::end(manager2D());
}

}  // namespace

// ---- Objects --------------------------------------------------------------------------------

void cDemoVelostraObject::initialize(const cDemoVelostraResource* resource, int32_t object) {
  // setup already reads both fields to fetch the record of frame 0, so they must be stored before
  // the call.
  pResource = resource;
  slObject = object;
  setup();
}

// cleanup drops the pointers into the track's records first, then the link to the track itself
// goes. Deleting an object does not run this.
void cDemoVelostraObject::terminate() {
  cleanup();
  pResource = nullptr;
  slObject = -1;
}

// Indexed by the frames since the flash minus 2, so the white quad loses half its alpha with each
// frame.
const uint32_t cDemoVelostraGlare::alphaTbl[3] = {128, 64, 32};

void cDemoVelostraGlare::setup() {
  pFirst = pCurrent = pResource != nullptr ? pResource->getObjectFrame(slObject, 0) : nullptr;
  slFrame = 0;
  // With kNever as the flash frame, the distance draw computes is at least 10000 for frames from 0
  // up, so no white quad appears before a flash has fired.
  slPrevFrame = slFlashFrame = kNever;
}

void cDemoVelostraGlare::cleanup() {
  pFirst = pCurrent = nullptr;
  slFrame = 0;
  slPrevFrame = slFlashFrame = kNever;
}

// The old frame is kept before the new one is stored; draw compares the two to tell a step from a
// repeat.
void cDemoVelostraGlare::update(long frame) {
  pCurrent = pResource != nullptr ? pResource->getObjectFrame(slObject, static_cast<int32_t>(frame)) : nullptr;
  slPrevFrame = slFrame;
  slFrame = static_cast<int32_t>(frame);
}

// Builds the matrix from the record's rotation and its three scale floats at bytes 28, 32 and 36.
// Without a current record the result is the unit matrix.
void cDemoVelostraGlare::createMatrix(_sSerial::_sMatrix34& m) const {
  m = _sSerial::_sMatrix34::unit;
  if (pCurrent == nullptr) return;
  demoQuaternionMatrix(pCurrent, m);
  const float scale[3] = {demo_bytes::f32(pCurrent + 28), demo_bytes::f32(pCurrent + 32), demo_bytes::f32(pCurrent + 36)};
  for (int c = 0; c < 3; ++c) {
    // Each scale multiplies a whole column, so it acts along the flash's own axes, before the
    // rotation. A record scale of 2 gives a factor of 0.132.
    for (int r = 0; r < 3; ++r) m.m[r][c] *= scale[c] * kScale;
  }
  if (pResource != nullptr && pResource->getObjectKind(slObject) == cDemoVelostraResource::kKIND_GLARE_MIRROR) {
    // Negating the first column mirrors the flash along its own x axis; it also turns the
    // handedness of the matrix around.
    for (int r = 0; r < 3; ++r) m.m[r][0] = -m.m[r][0];
  }
}

void cDemoVelostraGlare::draw() {
  // 1. and 2.
  cVostRivalPack* pack = cVostPackManager::getRivalPack();
  // The word at byte 40 is the trigger. The flash needs a rival pack, a current record and a
  // changed frame; when one is missing, slFlashFrame stays and an earlier flash's white quads
  // still run their course.
  if (pack != nullptr && pCurrent != nullptr && demo_bytes::u32(pCurrent + 40) != 0 && slFrame != slPrevFrame) {
    _sSerial::_sMatrix34 m;
    createMatrix(m);
    pack->flash(&m);
    slFlashFrame = slFrame;
  }
  // Stepping the same frame again fires nothing: the previous frame now equals it.
  slPrevFrame = slFrame;
  // A flash on frame 10 gives a = 2, 3 and 4 on frames 12, 13 and 14, hence alpha 128, 64 and 32.
  // Taking the difference in 64 bits keeps it from overflowing.
  const int64_t a = static_cast<int64_t>(slFrame) - slFlashFrame;
  // 3.
  if (a >= 2 && a <= 4) screenQuad(cPrimitive::kPRIM_POLY_2D, nullptr, alphaTbl[a - 2] << 24 | 0xFFFFFFu, 1);
}

// One entry per frame of an eight-frame cycle: the lines show on frames 0, 2 and 4 and stay away
// on the other five.
const uint8_t cDemoVelostraShuchu::triggerTbl[8] = {1, 0, 1, 0, 1, 0, 0, 0};

void cDemoVelostraShuchu::setup() {
  pFirst = pCurrent = pResource != nullptr ? pResource->getObjectFrame(slObject, 0) : nullptr;
  slFrame = 0;
}

void cDemoVelostraShuchu::cleanup() {
  pFirst = pCurrent = nullptr;
  slFrame = 0;
}

void cDemoVelostraShuchu::update(long frame) {
  pCurrent = pResource != nullptr ? pResource->getObjectFrame(slObject, static_cast<int32_t>(frame)) : nullptr;
  slFrame = static_cast<int32_t>(frame);
}

void cDemoVelostraShuchu::draw() {
  // The first word of the record switches the lines on. The double modulo keeps the index in 0 to
  // 7 for negative frames too: -3 becomes 5.
  if (pCurrent == nullptr || demo_bytes::u32(pCurrent) == 0 || triggerTbl[((slFrame % 8) + 8) % 8] == 0) return;
  if (cDemoDatabase::pTexShuchu == nullptr) return;
  screenQuad(cPrimitive::kPRIM_TEX_POLY_2D, cDemoDatabase::pTexShuchu, 0xFEFFFFFFu, -1);
}

// ---- The track --------------------------------------------------------------------------------

void cDemoVelostra::destroyObjects() {
  for (cDemoVelostraObject* o : objects) delete o;
  objects.clear();
}

bool cDemoVelostra::initialize(const uint8_t* record, size_t size) {
  // The objects go first because they point into the data that terminate releases. A failed load
  // therefore leaves a track without objects.
  destroyObjects();
  cDemoVelostraResource::terminate();
  if (!cDemoResourceBase::initialize(record, size)) return false;
  initializeCore();
  return true;
}

bool cDemoVelostra::initialize(const char* path) {
  destroyObjects();
  cDemoVelostraResource::terminate();
  if (!cDemoResourceBase::initialize(path)) return false;
  initializeCore();
  return true;
}

void cDemoVelostra::initializeCore() {
  destroyObjects();
  // The list keeps one slot per track object, so an index here equals the track's object index;
  // unknown kinds stay null and are skipped later.
  objects.assign(static_cast<size_t>(std::max(getObjectCount(), 0)), nullptr);
  for (int32_t i = 0; i < getObjectCount(); ++i) {
    cDemoVelostraObject* o = nullptr;
    switch (getObjectKind(i)) {
      case kKIND_GLARE:
      case kKIND_GLARE_MIRROR:
        o = new cDemoVelostraGlare;
        break;
      case kKIND_FOCUS_LINES:
        o = new cDemoVelostraShuchu;
        break;
      default:
        break;
    }
    if (o != nullptr) o->initialize(this, i);
    objects[static_cast<size_t>(i)] = o;
  }
}

void cDemoVelostra::update(long frame) {
  if (!isValid()) return;
  // The objects' records run to the last frame; getObjectFrame keeps them there.
  const long f = frame < 0 ? 0 : std::min<long>(frame, getFrameCount());
  for (cDemoVelostraObject* o : objects) {
    if (o != nullptr) o->update(f);
  }
}

void cDemoVelostra::draw() {
  if (!isValid()) return;
  for (cDemoVelostraObject* o : objects) {
    if (o != nullptr) o->draw();
  }
}

void cDemoVelostra::terminate() {
  destroyObjects();
  cDemoVelostraResource::terminate();
}
