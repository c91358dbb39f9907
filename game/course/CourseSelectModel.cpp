// The course-select models: the slot object, the two-slot switch and its scene.
#include "game/course/CourseSelectModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_variant.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Timer.h"
#include "game/camera/LibRepCam.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "kormelin/Serializer.h"

// Materials with this text anywhere in their name are left out of both the fade and the scroll
// flip.
const char* const cCourseSelectModelObj::_aszFixAlphaMat = "_lake_";

namespace {

bool isFixed(const _sSerial::_sState* state) {
  return state != nullptr && std::strstr(state->getName(), cCourseSelectModelObj::_aszFixAlphaMat) != nullptr;
}

// Returns a pointer into the state's own parameter array, so a caller changes the state directly.
// The first exact name match wins, and nullptr means there is none.
_sSerial::_sParameter* findParameter(_sSerial::_sState* state, const char* name) {
  for (int32_t i = 0; i < state->userParameter._size; ++i) {
    _sSerial::_sParameter& p = state->userParameter._pData[i];
    if (std::strcmp(p.getName(), name) == 0) return &p;
  }
  return nullptr;
}

// The reference screen the sub-window's viewport is given on.
constexpr float kReferenceWidth = 962.0f;
constexpr float kReferenceHeight = 768.0f;
const _sScreenCoord kSubWindowViewport = {0, 112, 724, 592, -1, -1};

}  // namespace

// ---- cCourseSelectModelObj ----

cCourseSelectModelObj::~cCourseSelectModelObj() { destroy(); }

// Safe to repeat, since the executor pointer is cleared after unlink(). It also resets ulID, so an
// ID given to the slot before initialize() would be lost.
void cCourseSelectModelObj::destroy() {
  if (pExecutor != nullptr) {
    pExecutor->unlink();
    pExecutor = nullptr;
  }
  cEasyModelObj::destroy();
  ulID = kEMPTY_ID;
  bFlipUV = false;
}

// True means only that loading has been requested. Whether the camera path is usable is decided
// later, in onLoadedResource().
bool cCourseSelectModelObj::initialize(const char* modelFile, const char* cameraFile) {
  destroy();
  if (!cEasyModelObj::initialize(modelFile, false, nullptr)) return false;
  // The camera path joins the same storage as raw bytes.
  cResourceList list;
  list.addFile(cameraFile, cResourceList::kTYPE_BINARY);
  if (cResourceStorage* storage = getStorage()) storage->add(&list);
  return true;
}

bool cCourseSelectModelObj::onLoadedResource(const tShaderOptions* options) {
  if (!cEasyModelObj::onLoadedResource(options)) return false;
  // Drops the executor of an earlier load before a new one can take its place.
  if (pExecutor != nullptr) {
    pExecutor->unlink();
    pExecutor = nullptr;
  }
  const cResourceStorage* storage = getStorage();
  if (storage == nullptr) return false;
  for (cAsyncResource* r : storage->getResources()) {
    // The camera path is recognised by its binary type alone, and the first such resource decides
    // the result, so no second binary may be added to this storage.
    if (r == nullptr || r->getType() != cAsyncResource::kTYPE_BINARY) continue;
    const auto* binary = static_cast<const cAsyncBinary*>(r);
    const void* bytes = binary->getBuffer();
    const int32_t size = binary->getBufferBytes();
    if (bytes == nullptr || size <= 0) return false;
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserializeFromMemory(static_cast<const unsigned char*>(bytes),
                                                          static_cast<unsigned int>(size),
                                                          kormelin::Serializer::kBUFFER_TYPE_IMAGE);
    if (root == nullptr) return false;
    // The root's class is checked before the static_cast below, which checks nothing itself. A
    // root of another class is unlinked here because no member will hold it.
    if (!root->isKindOf(LibRepCam::cExecutor::getClassObject())) {
      root->unlink();
      return false;
    }
    // From here the slot owns the executor and unlinks it in destroy() or on the next load.
    pExecutor = static_cast<LibRepCam::cExecutor*>(root);
    return true;
  }
  return false;
}

bool cCourseSelectModelObj::setEnableFlipUV(bool flip) {
  if (!isInitialized() || getClonedResource() == nullptr) return false;
  cClonedResource* resource = getClonedResource();
  resource->detachFromDebugger();
  // The flip negates the current value, so it must run only when the flag really changes: a scroll
  // of 0.3 becomes -0.3, and a second pass for the same direction would turn it back to 0.3.
  if (flip != bFlipUV) {
    bFlipUV = flip;
    const cRenderer* renderer = cRenderer::getInstance();
    cShaderDriverManager* manager = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
    for (auto& entry : resource->getMaterialMap()) {
      _sSerial::_sState* state = entry.second;
      if (state == nullptr || isFixed(state) || std::strcmp(state->shaderName.getText(), kScrollShader) != 0) continue;
      _sSerial::_sParameter* scroll = findParameter(state, kScrollParameter);
      if (scroll == nullptr) continue;
      _sSerial::_sVector4d value = scroll->getValue().getColor();
      value.y = -value.y;
      scroll->setValue(_sSerial::_sVariant(value));
      // The driver is attached again after the parameter has its new value.
      if (manager != nullptr) manager->attachShaderDriver(state, nullptr, nullptr);
    }
  }
  // The resource was detached above in every case, so it is attached again even when nothing was
  // flipped.
  resource->attachToDebugger(kDebuggerLabel);
  return true;
}

void cCourseSelectModelObj::setTransparency(float factor) {
  if (!isInitialized() || getClonedResource() == nullptr) return;
  for (auto& entry : getClonedResource()->getMaterialMap()) {
    // The map pairs each original material with this model's copy. Opacity is computed from the
    // original, so calling this every frame does not compound: 200 at a factor of 0.5 gives 100
    // each time.
    const _sSerial::_sState* source = entry.first;
    _sSerial::_sState* copy = entry.second;
    if (source == nullptr || copy == nullptr || copy->fillType != 2 || isFixed(copy)) continue;
    // A negative factor is fully transparent, not a negative value cut into the byte.
    const float scaled = float(source->opacity) * factor;
    // The value is capped before the cast, because a byte cannot hold it otherwise: 200 at a
    // factor of 1.5 is 300 and becomes 255.
    copy->opacity = scaled <= 0.0f ? 0 : static_cast<unsigned char>(std::min(255.0f, std::trunc(scaled)));
  }
}

// ---- cCourseSelectModel ----

cCourseSelectModel::cCourseSelectModel() = default;

cCourseSelectModel::~cCourseSelectModel() { deleteSlots(); }

void cCourseSelectModel::deleteSlots() {
  for (cCourseSelectModelObj*& slot : pSlot) {
    delete slot;
    // Cleared so that a second call deletes nothing, and so that request(), update() and draw()
    // can recognise the missing slots.
    slot = nullptr;
  }
}

void cCourseSelectModel::initialize() {
  destroy();
  m34World = _sSerial::_sMatrix34::unit;
  slCurrent = 0;
  for (cCourseSelectModelObj*& slot : pSlot) slot = new cCourseSelectModelObj();
}

void cCourseSelectModel::destroy() { deleteSlots(); }

// The low byte holds the course index and the top four bits the direction. Index 3 with direction
// 1 gives 0x100F0003. Indices above 255 lose their upper bits.
uint32_t cCourseSelectModel::makeID(unsigned long index, COURSE_DIRECTION_INDEX direction) {
  return (uint32_t(index) & 0xFFu) | 0xF0000u | uint32_t(direction) << 28;
}

bool cCourseSelectModel::startLoading(cCourseSelectModelObj* slot, uint32_t id) {
  const cCourseDB* db = cCourseDB::getInstance();
  // Only the low byte selects the course, so both directions share one model file, while the
  // camera path name is made from the full ID.
  const cCourseData* course = db != nullptr ? db->getCourse(int32_t(id & 0xFFu)) : nullptr;
  if (course == nullptr) return false;
  char camera[LibRepCam::cExecutor::kPathSize];
  LibRepCam::cExecutor::createFileName(id, cEasyCourseSelectModel::kCameraUseName, camera, sizeof camera);
  const std::string model = coursecondition::resourceName(course->szSelectModel);
  const std::string path = coursecondition::resourceName(camera);
  return slot->initialize(model.c_str(), path.c_str());
}

// A course already held by a slot is reused; any other course loads into the hidden slot while the
// current model stays on show until update() swaps them.
void cCourseSelectModel::request(unsigned long index, COURSE_DIRECTION_INDEX direction) {
  if (pSlot[0] == nullptr || pSlot[1] == nullptr) return;
  const uint32_t w = makeID(index, direction);
  int32_t k = -1;
  for (int32_t s = 0; s < 2 && k < 0; ++s) {
    // The direction is ignored in this comparison, because changing it needs only a flip of the
    // scrolling, not a new load.
    if ((pSlot[s]->ulID & 0xFFu) == (uint32_t(index) & 0xFFu)) k = s;
  }
  if (k >= 0) {
    // Stored even while the slot is still loading: update() reads the direction from this ID when
    // the load ends, so the latest request wins.
    pSlot[k]->ulID = w;
    if (pSlot[k]->isInitialized()) {
      pSlot[k]->setEnableFlipUV(direction == kCOURSE_DIRECTION_INDEX_REVERSE);
      slCurrent = k;
      // The other slot is emptied, so a course requested earlier cannot replace this one
      // afterwards.
      pSlot[1 - k]->destroy();
    }
    return;
  }
  cCourseSelectModelObj* hidden = pSlot[1 - slCurrent];
  hidden->destroy();
  startLoading(hidden, w);
  // Set after startLoading(), whose initialize() call passes through destroy() and would reset the
  // ID.
  hidden->ulID = w;
}

void cCourseSelectModel::update() {
  // The flag describes this update only; the derived class uses it to restart the camera path.
  bChanged = false;
  if (pSlot[0] == nullptr || pSlot[1] == nullptr) return;
  cCourseSelectModelObj* b = pSlot[1 - slCurrent];
  if (b->isLoading()) {
    // A failed load clears both slots, so the previous course does not stay on show in place of
    // the one requested.
    if (!b->pollLoading()) {
      pSlot[0]->destroy();
      pSlot[1]->destroy();
      bChanged = true;
    } else if (b->isInitialized()) {
      // The old model is released only once the new one is ready, and slCurrent moves after that,
      // since it still names the old slot here.
      pSlot[slCurrent]->destroy();
      slCurrent = 1 - slCurrent;
      b->setEnableFlipUV((b->ulID >> 28) == uint32_t(kCOURSE_DIRECTION_INDEX_REVERSE));
      bChanged = true;
    }
  }
  // Fetched after the possible swap, so a model that has just become current gets its world matrix
  // before its first draw.
  cCourseSelectModelObj* current = pSlot[slCurrent];
  if (current->isInitialized()) {
    if (_sSerial::_sMatrix34* world = current->getWorldMatrix()) *world = m34World;
  }
}

void cCourseSelectModel::draw(_sSceneManager* manager) {
  cCourseSelectModelObj* current = pSlot[slCurrent];
  if (current == nullptr || !current->isInitialized()) return;
  current->setTransparency(fTransparency);
  current->draw(manager);
}

// ---- cEasyCourseSelectModel ----

cEasyCourseSelectModel::~cEasyCourseSelectModel() {
  deleteSlots();
  endScene();
}

void cEasyCourseSelectModel::initialize() {
  cCourseSelectModel::initialize();
  fTime = 0.0f;
  beginScene();
}

void cEasyCourseSelectModel::destroy() {
  deleteSlots();
  endScene();
}

void cEasyCourseSelectModel::request(unsigned long index, COURSE_DIRECTION_INDEX direction) {
  cCourseSelectModel::request(index, direction);
}

// Runs there and back with soft ends for a time from 0 to 1: 0 gives 0, 0.25 gives 0.5, 0.5 gives
// 1, and 1 gives 0 again.
float cEasyCourseSelectModel::pathParameter(float time) {
  float d = 1.0f - std::fabs(1.0f - 2.0f * time);
  return d * d * (3.0f - 2.0f * d);
}

void cEasyCourseSelectModel::update() {
  cCourseSelectModel::update();
  if (bChanged) fTime = 0.0f;
  cCourseSelectModelObj* current = getCurrent();
  if (pCamera == nullptr || current == nullptr || current->pExecutor == nullptr ||
      current->pExecutor->_vpCamera._size < 1 || current->pExecutor->_vpCamera[0] == nullptr) {
    return;
  }
  LibRepCam::cExecutor* path = current->pExecutor;
  // While paused the step is zero, so the camera holds its place on the path but is still set up
  // below.
  const uint32_t elapsed = cTimer::isPaused() ? 0u : uint32_t(cTimer::_nFrameTime - cTimer::_nPrev);
  fTime += float(elapsed) * path->_fVelocity;
  // Jumping back to 0 is not visible, because pathParameter() returns 0 at both ends.
  if (fTime > 1.0f) fTime = 0.0f;
  LibRepCam::cCam* cam = path->_vpCamera[0];
  cam->update({0.0f, 0.0f, 0.0f}, pathParameter(fTime));
  const LibRepCam::sFrame* frame = cam->_pCurrentFrame;
  if (frame == nullptr) return;
  const _sSerial::_sVector3d eye = frame->v3Pos, target = frame->v3Target;
  const _sSerial::_sVector3d toTarget{target.x - eye.x, target.y - eye.y, target.z - eye.z};
  // The frame's up value is used as a point in space, like the target, so the eye is subtracted to
  // get a direction.
  const _sSerial::_sVector3d toUp{frame->v3Up.x - eye.x, frame->v3Up.y - eye.y, frame->v3Up.z - eye.z};
  const float lt = toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z;
  const float lu = toUp.x * toUp.x + toUp.y * toUp.y + toUp.z * toUp.z;
  // Written as a negated comparison so that NaN is rejected along with zero length. The camera
  // then keeps its last valid setup.
  if (!(lt > 0.0f) || !(lu > 0.0f)) return;
  const float n = std::sqrt(lt);
  const _sSerial::_sVector3d f{toTarget.x / n, toTarget.y / n, toTarget.z / n};
  const _sSerial::_sVector3d s{f.y * toUp.z - f.z * toUp.y, f.z * toUp.x - f.x * toUp.z, f.x * toUp.y - f.y * toUp.x};
  // Two cross products make the up vector perpendicular to the view. With f (0,0,1) and toUp
  // (0,2,1), s is (-2,0,0) and up is (0,2,0), which is normalised to (0,1,0). s needs no
  // normalising of its own.
  _sSerial::_sVector3d up{s.y * f.z - s.z * f.y, s.z * f.x - s.x * f.z, s.x * f.y - s.y * f.x};
  const float nu = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
  // The length is zero when the up direction is parallel to the view, which leaves no usable
  // orientation.
  if (!(nu > 0.0f)) return;
  up = {up.x / nu, up.y / nu, up.z / nu};
  pCamera->vPosition = eye;
  pCamera->vInterest = target;
  pCamera->vUp = up;
  pCamera->vDirection = f;
  pCamera->setLookAt();
  _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  _sSceneManager* window = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
  _sScreenCoord viewport = kSubWindowViewport, screen;
  if (sub != nullptr) sub->getViewport(&viewport);
  if (window != nullptr) window->getViewport(&screen);
  const float width = screen.slWidth > 0 ? float(screen.slWidth) : kReferenceWidth;
  const float height = screen.slHeight > 0 ? float(screen.slHeight) : kReferenceHeight;
  const float aspect = (float(viewport.slWidth) / kReferenceWidth * width) /
                       (float(viewport.slHeight) / kReferenceHeight * height);
  const _sCamera* mainCamera = main != nullptr ? main->getAttachedCamera() : nullptr;
  // Field of view and near plane come from the camera path, the far plane from the main camera, or
  // from this camera's own value if there is none.
  pCamera->setPerspective(frame->fFovY, aspect, frame->fNear, mainCamera != nullptr ? mainCamera->fFar : pCamera->fFar);
}

void cEasyCourseSelectModel::draw() {
  _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  cCourseSelectModelObj* current = getCurrent();
  // Models are added only while the sub-window's packet list is open, so this must be called
  // between its begin and end.
  if (sub == nullptr || !sub->isBeginPacketList() || current == nullptr || !current->isInitialized()) return;
  current->setTransparency(fTransparency);
  current->draw(sub);
}

void cEasyCourseSelectModel::beginScene() {
  // Closes a scene that is still open first; otherwise the camera saved below would be this
  // class's own and the real one would be lost.
  endScene();
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) renderer->bCourseSelect = true;
  _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  if (sub == nullptr) return;
  // Remembered so that endScene() restores the earlier setting rather than simply switching
  // clearing on.
  bClearColor = (sub->getFlags() & _sSceneManager::kFLAG_CLEAR_COLOR) != 0;
  sub->setEnableClearColor(false);
  _sScreenCoord viewport = kSubWindowViewport;
  _sScreenCoord screen;
  if (_sSceneManager* window = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER)) window->getViewport(&screen);
  // A window of 1924 by 1536 is twice the reference, so the 724 by 592 rectangle grows to about
  // 1448 by 1184. Without a valid window size the reference rectangle is used unscaled.
  if (screen.slWidth > 0 && screen.slHeight > 0) {
    // The reference screen's rectangle scaled to the window.
    viewport.slX = int32_t(float(viewport.slX) / kReferenceWidth * float(screen.slWidth));
    viewport.slY = int32_t(float(viewport.slY) / kReferenceHeight * float(screen.slHeight));
    viewport.slWidth = int32_t(float(viewport.slWidth) / kReferenceWidth * float(screen.slWidth));
    viewport.slHeight = int32_t(float(viewport.slHeight) / kReferenceHeight * float(screen.slHeight));
  }
  sub->setViewport(&viewport);
  pSavedCamera = sub->getAttachedCamera();
  pCamera = new _sCamera();
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  // Copies the main camera's values into a separate object, so moving the course-select camera
  // leaves the main view alone.
  if (main != nullptr && main->getAttachedCamera() != nullptr) *pCamera = *main->getAttachedCamera();
  sub->attachCamera(pCamera);
}

void cEasyCourseSelectModel::endScene() {
  // A non-null pCamera marks the scene as open, which makes repeated calls from destroy() and the
  // destructor harmless.
  if (pCamera == nullptr) return;
  _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  if (sub != nullptr) {
    // The saved camera goes back before pCamera is deleted, so the sub-window never refers to a
    // freed camera.
    sub->attachCamera(pSavedCamera);
    sub->setEnableClearColor(bClearColor);
  }
  pSavedCamera = nullptr;
  delete pCamera;
  pCamera = nullptr;
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bCourseSelect = false;
}
