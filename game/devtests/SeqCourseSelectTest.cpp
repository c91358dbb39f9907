// seqCourseSelectTest: the screen and model on the main screen, the sub window's camera and
// the replay camera editor around the course-select camera.
#include "game/devtests/SeqCourseSelectTest.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/ViewerCamera.h"
#include "game/course/CourseCondition.h"
#include "game/course/CourseSelectModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/TrackerUI.h"
#include "game/devtools/3DUINode.h"
#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// A missing database and a count of zero or less both give 0, which onTick takes as nothing to
// request.
uint32_t courseCount() {
  const cCourseDB* courses = cCourseDB::_pInstance;
  return courses != nullptr && courses->getCourseCount() > 0 ? static_cast<uint32_t>(courses->getCourseCount()) : 0u;
}

float length(const _sSerial::_sVector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

_sSerial::_sVector3d cross(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Makes a checked box on the row that the three boxes share; x alone sets them apart. The panel
// takes the box as a child, and the returned pointer is for reading its state.
cCheckBoxUI* box(iUIControl* panel, const char* text, float x) {
  auto* c = new cCheckBoxUI;
  c->setText(text);
  c->setPosition({x, 316.0f});
  c->setCheck(true);
  c->setEnableReactUser(true);
  if (panel != nullptr) panel->addChild(c, iUIControl::kAPPEND);
  return c;
}

}  // namespace

seqCourseSelectTest::seqCourseSelectTest() = default;

seqCourseSelectTest::~seqCourseSelectTest() { release(); }

// Handles one key per call, in the order of the tests. Up at index 0 wraps the unsigned value to
// 0xFFFFFFFF, so the caller must pass the index through wrapIndex before using it.
bool seqCourseSelectTest::applyKeys(uint32_t pressed, uint32_t& index, uint32_t& direction) {
  if ((pressed & kKEY_UP) != 0) {
    --index;
  } else if ((pressed & kKEY_DOWN) != 0) {
    ++index;
  } else if ((pressed & kKEY_BUTTON1) != 0) {
    // Nothing visible: the key only takes its turn before start.
  } else if ((pressed & kKEY_START) != 0) {
    direction = direction == 0 ? 1u : 0u;
  } else {
    return false;
  }
  return true;
}

// Adding count first turns a step below zero into the last course: with 9 courses, 9 + 0xFFFFFFFF
// overflows to 8. Index 9 gives 18 % 9 = 0. A count of 0 returns the index unchanged and avoids
// the division.
uint32_t seqCourseSelectTest::wrapIndex(uint32_t index, uint32_t count) {
  return count == 0 ? index : (count + index) % count;
}

// The phase runs from 0 to 1 while the time line goes up and back down: 0.25 gives 0.5, 0.5 gives
// 1, and 0.75 gives 0.5 again. Past 1 the phase restarts at 0 and the excess is dropped.
float seqCourseSelectTest::flipPhase(float phase, float velocity, int32_t ms, float& timeLine) {
  phase += velocity * static_cast<float>(ms);
  if (phase > 1.0f) phase = 0.0f;
  timeLine = 1.0f - std::fabs(1.0f - 2.0f * phase);
  return phase;
}

// On false, position and interest are already set, but the up vector, view and projection keep
// their earlier values.
bool seqCourseSelectTest::aimAtKey(_sCamera& camera, const LibRepCam::sFrame& key, float aspect, float far) {
  camera.vPosition = key.v3Pos;
  camera.vInterest = key.v3Target;
  const _sSerial::_sVector3d d{key.v3Target.x - key.v3Pos.x, key.v3Target.y - key.v3Pos.y, key.v3Target.z - key.v3Pos.z};
  // v3Up is a point in space like the target, so the direction comes from subtracting the
  // position.
  const _sSerial::_sVector3d u{key.v3Up.x - key.v3Pos.x, key.v3Up.y - key.v3Pos.y, key.v3Up.z - key.v3Pos.z};
  const float dl = length(d);
  const float ul = length(u);
  if (dl == 0.0f || ul == 0.0f) return false;
  const _sSerial::_sVector3d n{d.x / dl, d.y / dl, d.z / dl};
  // The double cross product keeps the part of u at right angles to the line of sight. With n =
  // (0, 0, 1) and u = (0, 2, 2), the inner product is (-2, 0, 0) and the outer one (0, 2, 0),
  // which normalizes to (0, 1, 0).
  const _sSerial::_sVector3d up = cross(cross(n, u), n);
  const float upl = length(up);
  if (upl == 0.0f) return false;  // an up point on the line of sight has no side to it
  camera.vUp = {up.x / upl, up.y / upl, up.z / upl};
  camera.setLookAt();
  camera.setPerspective(key.fFovY, aspect, key.fNear, far);
  return true;
}

// Scales the viewport's share of its frame to the real window, so a stretched window does not
// distort the picture. A width of 400 in 800 on a 1600 window gives 800, a height of 300 in 600 on
// a 900 window gives 450, and the aspect is about 1.78. A zero height gives 1.
float seqCourseSelectTest::subWindowAspect(const _sScreenCoord& viewport, uint32_t windowWidth,
                                           uint32_t windowHeight) {
  const float w = static_cast<float>(viewport.slWidth) / static_cast<float>(viewport.slFrameWidth) *
                  static_cast<float>(windowWidth);
  const float h = static_cast<float>(viewport.slHeight) / static_cast<float>(viewport.slFrameHeight) *
                  static_cast<float>(windowHeight);
  return h != 0.0f ? w / h : 1.0f;
}

// Keeps the model and the replay camera on the same course. If that course's camera does not load,
// the editor is emptied, so the previous course's camera does not stay in use.
void seqCourseSelectTest::requestCourse() {
  if (pModel != nullptr) pModel->request(ulCourseIndex, static_cast<COURSE_DIRECTION_INDEX>(ulDirection));
  if (pEditor != nullptr && !pEditor->loadCamera(ulCourseIndex)) pEditor->unloadCamera();
}

void seqCourseSelectTest::onCreate(void*) {
  bCreated = true;
  // 1.
  auto* viewer = new cViewerCamera;
  viewer->v3Position = {0.0f, 0.0f, -1.0f};
  viewer->v3Interest = {0.0f, 0.0f, 1.0f};
  cCameraChannel* channel = devcamera::current();
  // Without a camera channel the editor is given no viewer, and onUpdate tests for that before it
  // focuses.
  cViewerCamera* kept = channel != nullptr ? viewer : nullptr;
  slViewerSlot = devcamera::addActive(channel, viewer);
  // 2.
  pScreen = new cVostCourseSelectTA(true);
  pScreen->initialize();
  pScreen->requestLoad();
  // The load goes on over several frames. onUpdate drives it and starts the screen when it is
  // complete.
  bLoading = true;
  // 3.
  pModel = new cCourseSelectModel;
  pModel->initialize();
  ulCourseIndex = 0;
  slLastTime = static_cast<int32_t>(_sSystem::getTime());
  m34Model = _sSerial::_sMatrix34::unit;
  pModel->request(ulCourseIndex, static_cast<COURSE_DIRECTION_INDEX>(ulDirection));
  // 4.
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    // The main window's settings are saved before they are changed, because release puts them
    // back.
    savedMainBackground = main->getBackgroundColor();
    bSavedMainClear = main->isEnableClearColor();
    main->setBackgroundColor(_sSerial::_sColor8{kMainClearColor});
    main->setEnableClearColor(true);
  }
  // 5.
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawSubWindow = true;
  // 6.
  _sSceneManager* sub = _sSceneManager::get(kSubWindowSceneManager);
  const _sSceneManager* main = _sSceneManager::get(kMainSceneManager);
  pSubCamera = new _sCamera;
  // Starts as a copy of the main camera, so the sub window has usable values before onDraw first
  // aims it.
  if (main != nullptr && main->getAttachedCamera() != nullptr) *pSubCamera = *main->getAttachedCamera();
  if (sub != nullptr) {
    bSavedSubClear = sub->isEnableClearColor();
    sub->setEnableClearColor(false);
    const _sScreenCoord rect{kSubX, kSubY, kSubWidth, kSubHeight, kTargetWidth, kTargetHeight};
    sub->setViewport(&rect);
    // The camera attached so far must be read before ours replaces it, since release attaches it
    // again.
    pSavedSubCamera = sub->getAttachedCamera();
    sub->attachCamera(pSubCamera);
  }
  // 7.
  pEditor = new cRepCamUI;
  pEditor->initialize(kept);
  // 8.
  iUIControl* panel = pEditor->getContainer();
  pSubWindowBox = box(panel, "show sub window (F3)", 8.0f);
  pClearBox = box(panel, "clear sub window bg", 208.0f);
  pFlipBox = box(panel, "flip smoothly", 408.0f);
  // 9.
  const uint32_t count = courseCount();
  // Names are added in course order, so entry i belongs to course i. The number passed for course
  // 3 is 0xF0003.
  for (uint32_t i = 0; i < count; ++i) {
    char name[LibRepCam::cExecutor::kPathSize];
    LibRepCam::cExecutor::createFileName(i | 0xF0000u, "select_cam", name, sizeof name);
    pEditor->addFileName(name);
  }
  // 10.
  if (cListBoxUI* files = pEditor->getFileList()) files->setEnableReactUser(false);
  if (cCheckBoxUI* c = pEditor->getCheckBox(cRepCamUI::kFIX_NEAR)) c->setEnableVisible(false);
  if (cCheckBoxUI* c = pEditor->getCheckBox(cRepCamUI::kVERTICAL)) c->setEnableVisible(false);
  if (cSliderUI* s = pEditor->getSlider(cRepCamUI::kNEAR)) s->setEnableVisible(false);
  if (cSliderUI* s = pEditor->getSlider(cRepCamUI::kTRACE_TARGET)) s->setEnableVisible(false);
  if (cSliderUI* s = pEditor->getSlider(cRepCamUI::kFOV_Y)) s->setSize({704.0f, s->getSize().y});
  // 11.
  if (!pEditor->loadCamera(ulCourseIndex)) pEditor->unloadCamera();
  bPreview = true;
}

// Turns the keys into a course and direction, and requests data when either has changed. The index
// and direction it leaves are what onUpdate passes to the screen.
void seqCourseSelectTest::onTick(void*) {
  bool keys = true;
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    iUIControl* tab = debugger->getTabUI();
    const iUIControl* focused = tab != nullptr ? tab->getFocused() : nullptr;
    // Keys count while nothing, or just the tab itself, has the focus. When a control inside the
    // tab is focused, the same keys must not change the course as well.
    keys = focused == nullptr || focused == tab;
  }
  const uint32_t before = ulCourseIndex;
  const uint32_t beforeDirection = ulDirection;
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (keys && ui != nullptr) applyKeys(ui->ulTrg, ulCourseIndex, ulDirection);
  const uint32_t count = courseCount();
  ulCourseIndex = wrapIndex(ulCourseIndex, count);
  // Compared after the wrap: with a single course, up and down come back to index 0 and nothing is
  // loaded again.
  if (count != 0 && (ulCourseIndex != before || ulDirection != beforeDirection)) requestCourse();
  slLastTime = static_cast<int32_t>(_sSystem::getTime());
  m34Model = _sSerial::_sMatrix34::unit;
}

void seqCourseSelectTest::onUpdate(void*) {
  // 1, 2.
  bool shown = true;
  // Until the load is complete the screen is not updated. In the frame that completes it, the
  // effects are created, the screen is started and its first update follows at once.
  if (bLoading && pScreen != nullptr) {
    pScreen->updateLoadResource();
    if (pScreen->isCompletedLoad()) {
      pScreen->createEffect();
      pScreen->start(nullptr);
      bLoading = false;
    } else {
      shown = false;
    }
  }
  if (shown && pScreen != nullptr) {
    pScreen->slCursor = static_cast<int32_t>(ulCourseIndex);
    pScreen->update(ulCourseIndex & 0xFFu);
  }
  // 3. The rest of the frame still runs.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, kKEY_END) || (_sSystem::ulFlags & 0x2u) != 0) kill();
  // 4.
  if (pModel != nullptr) {
    // The world matrix is set before the update so that the model works with this frame's value.
    pModel->m34World = m34Model;
    pModel->update();
    // A newly changed model restarts automatic playback from the beginning of the camera path.
    if (pModel->bChanged) fFlipPhase = 0.0f;
  }
  if (pEditor == nullptr) return;
  // 5, 6.
  pEditor->update();
  if (_sInterface::checkKeyboardTrg(kX11_F)) {
    const cCamera3DUI* gizmo = pEditor->getCameraGizmo();
    const i3DUINode* move = gizmo != nullptr ? gizmo->getTransHandle() : nullptr;
    cViewerCamera* viewer = pEditor->getViewerCamera();
    // Focusing needs a visible move handle, whose world position becomes the centre of a sphere of
    // radius 3.
    if (move != nullptr && move->isEnableVisible() && viewer != nullptr) {
      _sSerial::_sVector3d p{0.0f, 0.0f, 0.0f};
      move->getWorldPosition(p);
      const _sSerial::_sVector4d sphere{p.x, p.y, p.z, 3.0f};
      viewer->focus(&sphere);
    }
  }
  // 7, 8.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, kKEY_F3) && pSubWindowBox != nullptr) {
    // The key flips the box instead of a flag of its own, so the key and the mouse share one
    // state, which onDraw reads.
    pSubWindowBox->setCheck(!pSubWindowBox->isChecked());
  }
  if (_sInterface::checkKeyboardTrg(kX11_D)) bPreview = !bPreview;
  // With the preview off the replay camera stands still, and onDraw shows the editor's current key
  // instead.
  if (!bPreview) return;
  // 9 to 11.
  LibRepCam::cCam* camera = pEditor->getCurrentCamera();
  if (camera == nullptr) return;
  cTrackerUI* timeLine = pEditor->getTimeLine();
  const cCheckBoxUI* playAuto = pEditor->getCheckBox(cRepCamUI::kPLAY_AUTO);
  if (playAuto != nullptr && playAuto->isChecked()) {
    const cSliderUI* velocity = pEditor->getSlider(cRepCamUI::kPLAY_VELOCITY);
    // A pause gives zero milliseconds, so the phase holds its place and playback goes on from
    // there afterwards.
    const int32_t ms = cTimer::isPaused() ? 0 : cTimer::_nFrameTime - cTimer::_nPrev;
    float line = 0.0f;
    fFlipPhase = flipPhase(fFlipPhase, velocity != nullptr ? velocity->getValue() : 0.0f, ms, line);
    // Writing the value to the time line moves its marker, and the common code below reads the
    // position back from it.
    if (timeLine != nullptr) timeLine->setValue(line);
  } else {
    // Halving puts the phase on the rising half of flipPhase: a time line at 0.6 gives phase 0.3,
    // which maps back to 0.6. Automatic playback therefore starts from where the user left the
    // marker.
    fFlipPhase = (timeLine != nullptr ? timeLine->getValue() : 0.0f) * 0.5f;
  }
  float t = timeLine != nullptr ? timeLine->getValue() : 0.0f;
  // Eases in and out while keeping both ends: 0.25 becomes 0.0625 * 2.5 = 0.15625, and 0, 0.5 and
  // 1 stay as they are.
  if (pFlipBox != nullptr && pFlipBox->isChecked()) t = t * t * (3.0f - 2.0f * t);
  camera->update(_sSerial::_sVector3d{0.0f, 0.0f, 0.0f}, t);
}

void seqCourseSelectTest::onDraw(void*) {
  _sSceneManager* main = _sSceneManager::get(kMainSceneManager);
  _sSceneManager* sub = _sSceneManager::get(kSubWindowSceneManager);
  if (pModel != nullptr) pModel->draw(main);
  if (cRenderer* renderer = cRenderer::getInstance()) {
    // The boxes are read on each draw, so a click or the key takes effect without further
    // handling.
    renderer->bDrawSubWindow = pSubWindowBox != nullptr && pSubWindowBox->isChecked();
  }
  if (sub != nullptr) sub->setEnableClearColor(pClearBox != nullptr && pClearBox->isChecked());
  // The sub window is aimed and filled only while its packet list is open. The main view and the
  // editor are drawn regardless.
  if (sub != nullptr && sub->isBeginPacketList() && pSubCamera != nullptr) {
    _sScreenCoord viewport;
    sub->getViewport(&viewport);
    const float aspect = subWindowAspect(viewport, _sSystem::ulWindowSizeX, _sSystem::ulWindowSizeY);
    const LibRepCam::sFrame* key = pEditor != nullptr ? pEditor->getCurrentKey() : nullptr;
    LibRepCam::cCam* camera = pEditor != nullptr ? pEditor->getCurrentCamera() : nullptr;
    // During the preview the frame that the replay camera has worked out takes the place of the
    // editor's key. Without either one, the sub window follows the main camera.
    if (bPreview && camera != nullptr && camera->_pCurrentFrame != nullptr) key = camera->_pCurrentFrame;
    const _sCamera* mainCamera = main != nullptr ? main->getAttachedCamera() : nullptr;
    if (key != nullptr) {
      // A key holds no far distance, so the main camera's is used, or 1000 when there is none.
      aimAtKey(*pSubCamera, *key, aspect, mainCamera != nullptr ? mainCamera->fFar : 1000.0f);
    } else if (mainCamera != nullptr) {
      *pSubCamera = *mainCamera;
      // The copied projection has the main window's shape, so it is built again with the sub
      // window's aspect.
      pSubCamera->setPerspective(mainCamera->fFovY, aspect, mainCamera->fNear, mainCamera->fFar);
    }
    // The same model is drawn a second time, now into the sub window's list and after its camera
    // has been set.
    if (pModel != nullptr) pModel->draw(sub);
  }
  if (pEditor != nullptr) pEditor->draw(nullptr);
}

// Reached from onExit and from the destructor, so the pointers are nulled as their objects go.
void seqCourseSelectTest::release() {
  _sSceneManager* sub = _sSceneManager::get(kSubWindowSceneManager);
  if (pSubCamera != nullptr) {
    // The manager must let go of the camera before it is deleted. If another camera has been
    // attached in the meantime, that one is left in place.
    if (sub != nullptr && sub->getAttachedCamera() == pSubCamera) sub->attachCamera(pSavedSubCamera);
    delete pSubCamera;
    pSubCamera = nullptr;
  }
  if (pEditor != nullptr) {
    // The editor goes before the viewer's slot is removed, because it was given that viewer in
    // onCreate.
    pEditor->destroy();
    delete pEditor;
    pEditor = nullptr;
    pSubWindowBox = pClearBox = pFlipBox = nullptr;  // died with the editor's panel
  }
  if (slViewerSlot >= 0) devcamera::remove(devcamera::current(), slViewerSlot);
  if (pModel != nullptr) {
    pModel->destroy();
    delete pModel;
    pModel = nullptr;
  }
  if (pScreen != nullptr) {
    pScreen->destroy();
    delete pScreen;
    pScreen = nullptr;
  }
  // The saved settings hold real values only after onCreate. An object destroyed without having
  // been created must not write them to the scene managers.
  if (!bCreated) return;
  bCreated = false;
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawSubWindow = false;
  if (sub != nullptr) sub->setEnableClearColor(bSavedSubClear);
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    main->setBackgroundColor(savedMainBackground);
    main->setEnableClearColor(bSavedMainClear);
  }
}

void seqCourseSelectTest::onExit(void*) { release(); }
