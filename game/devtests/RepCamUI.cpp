// cRepCamUI: the control tree, the camera and key lists, key selection, new keys and loading.
#include "game/devtests/RepCamUI.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/ViewerCamera.h"
#include "game/course/Course.h"
#include "game/devtests/BlinkTextUI.h"
#include "game/devtests/ReplayPanel.h"
#include "game/devtests/TrackerListUI.h"
#include "game/devtests/TrackerUI.h"
#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/renderer/Renderer.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "kormelin/Serializer.h"

using LibRepCam::cCam;
using LibRepCam::cExecutor;
using LibRepCam::sFrame;
using _sSerial::_sVector3d;

namespace {

constexpr unsigned long kMainSceneManager = 10;
constexpr float kTabWidth = 720.0f;
constexpr float kTabHeight = 352.0f;
const _sSerial::_sVector4d kMarkerColour{0.4f, 1.0f, 1.0f, 1.0f};

const _sCamera* mainCamera() {
  const _sSceneManager* manager = _sSceneManager::get(kMainSceneManager);
  return manager != nullptr ? manager->getAttachedCamera() : nullptr;
}

}  // namespace

cRepCamUI::cRepCamUI() = default;

cRepCamUI::~cRepCamUI() { destroy(); }

uint32_t cRepCamUI::cameraCount() const { return pExecutor != nullptr ? pExecutor->getCameraCount() : 0u; }

// The order matters: updateCamList fills the controls that buildControls makes, and selectCamera
// reads the selection from the filled list. The leading destroy lets a second call start from
// nothing.
void cRepCamUI::initialize(cViewerCamera* viewer) {
  destroy();
  pExecutor = static_cast<cExecutor*>(cExecutor::getClassObject()->_create());
  pViewer = viewer;
  buildControls();
  updateCamList();
  if (cameraCount() == 0) {
    setGizmoVisible(false);
  } else {
    selectCamera(0, kCurrent);
  }
}

// Creates the whole control tree under pRoot, then the two 3D nodes. Controls that edit a camera
// or key start disabled; updateKeyList and selectKey enable them once there is something to edit.
void cRepCamUI::buildControls() {
  using namespace replaypanel;
  pRoot = tab("camera", 1240.0f, 124.0f, kTabWidth, kTabHeight);
  pContainer = page(pRoot, "camera");
  iUIControl* c = pContainer;

  pCameraList = new cListBoxUI;
  pCameraList->setPosition({8.0f, 16.0f});
  pCameraList->setSize({96.0f, 15.0f});
  pCameraList->setTextScale({1.0f, kTextScaleY});
  c->addChild(pCameraList, iUIControl::kAPPEND);
  pButton[kCREATE] = button(c, "create", 108.0f, 16.0f, 56.0f, 15.0f, true);
  pButton[kDELETE] = button(c, "delete", 108.0f, 32.0f, 56.0f, 15.0f, false);
  pCheck[kFIX_NEAR] = checkBox(c, "fix near", 8.0f, 40.0f, false);
  pCheck[kFIX_NEAR]->setEnableReactUser(false);
  pCheck[kVERTICAL] = checkBox(c, "vertical", 8.0f, 54.0f, false);
  pCheck[kVERTICAL]->setEnableReactUser(false);

  pFileStatus = new cTextUI;
  pFileStatus->setText(kNoFile);
  pFileStatus->setPosition({176.0f, 20.0f});
  pFileStatus->setTextScale({1.0f, kTextScaleY});
  pFileStatus->setColor(_sSerial::_sColor8{0xffa0a0a0u});
  c->addChild(pFileStatus, iUIControl::kAPPEND);
  pFileList = new cListBoxUI;
  pFileList->setPosition({176.0f, 20.0f});
  pFileList->setSize({436.0f, 15.0f});
  pFileList->setTextScale({1.0f, kTextScaleY});
  c->addChild(pFileList, iUIControl::kAPPEND);
  pButton[kLOAD] = button(c, "load", 616.0f, 20.0f, 40.0f, 15.0f, true);
  pButton[kSAVE] = button(c, "save", 657.0f, 20.0f, 40.0f, 15.0f, true);

  pCheck[kSHOW_PATH] = checkBox(c, "show path", 176.0f, 48.0f, true);
  pCheck[kSHOW_POINT] = checkBox(c, "show point", 176.0f, 62.0f, true);
  pCheck[kSHOW_INTERPORTED] = checkBox(c, "show interported", 176.0f, 76.0f, true);
  pCheck[kPLAY_AUTO] = checkBox(c, "play auto", 176.0f, 90.0f, true);

  // The width left between x 352 and an 8 pixel margin: 720 - 352 - 8 = 360.
  const float right = kTabWidth - 352.0f - 8.0f;
  pSlider[kVIEWER_FOV_Y] = slider(c, "viewer fov y", 352.0f, 56.0f, right, 12.0f, 2.0f, 178.0f, 0.1f, 45.0f);
  pSlider[kVIEWER_NEAR] = slider(c, "viewer near", 352.0f, 84.0f, right, 12.0f, 0.1f, 12.0f, 0.01f, 1.0f);
  pSlider[kPLAY_VELOCITY] =
      slider(c, "play velocity", 352.0f, 122.0f, right, 12.0f, 0.00001f, 0.0002f, 0.0f, 0.00005f);

  pMessage = new cBlinkTextUI;
  // The qualified call reaches the plain text setter; showMessage goes through the blinking
  // control's own setText, which takes a duration.
  pMessage->cTextUI::setText("");
  pMessage->setPosition({8.0f, kTabHeight - 4.0f});
  pMessage->setTextScale({1.0f, kTextScaleY});
  c->addChild(pMessage, iUIControl::kAPPEND);

  pButton[kADD_KEY] = button(c, "add key", 8.0f, 120.0f, 64.0f, 15.0f, true);
  pButton[kADD_KEY_INTERPORTED] = button(c, "add key (interported)", 73.0f, 120.0f, 176.0f, 15.0f, true);
  pButton[kREMOVE_KEY] = button(c, "remove key", 253.0f, 120.0f, 88.0f, 15.0f, true);

  pTimelinePane = new cPaneUI;
  pTimelinePane->setPosition({8.0f, 139.0f});
  pTimelinePane->setSize({kTabWidth - 16.0f, 128.0f});
  // Equal to the visible size at first; updateKeyList enlarges it when the key rows no longer fit.
  pTimelinePane->setRealSize({kTabWidth - 16.0f, 128.0f});
  c->addChild(pTimelinePane, iUIControl::kAPPEND);
  const float trackWidth = kTabWidth - 16.0f - 16.0f;
  pTimeLine = new cTrackerUI;
  pTimeLine->setText("time line");
  pTimeLine->setPosition({8.0f, 24.0f});
  pTimeLine->setSize({trackWidth, 13.0f});
  pTimeLine->setRange(0.0f, 1.0f);
  pTimeLine->setMovableRange(0.0f, 1.0f);
  pTimeLine->setEnableSnap(true, 0.0001f);
  pTimeLine->setEnableFill(true);
  pTimelinePane->addChild(pTimeLine, iUIControl::kAPPEND);
  pKeyTimeline = new cTrackerListUI;
  pKeyTimeline->setPosition({8.0f, 44.0f});
  pKeyTimeline->setSize({trackWidth, 10.0f});
  pKeyTimeline->setRange(0.0f, 1.0f);
  pTimelinePane->addChild(pKeyTimeline, iUIControl::kAPPEND);

  pSlider[kFOV_Y] = slider(c, "fov y", 8.0f, 288.0f, (kTabWidth - 16.0f) / 2.0f, 12.0f, 2.0f, 178.0f, 0.1f, 45.0f);
  pSlider[kNEAR] = slider(c, "near", 368.0f, 288.0f, kTabWidth - 368.0f - 8.0f, 12.0f, 0.1f, 12.0f, 0.01f, 0.1f);
  pSlider[kTRACE_TARGET] = slider(c, "trace target", 8.0f, 320.0f, kTabWidth - 16.0f, 12.0f, 0.0f, 1.0f, 0.001f, 0.0f);
  // These three show values of the selected key, so they take no input until selectKey has one.
  for (SLIDER s : {kFOV_Y, kNEAR, kTRACE_TARGET}) pSlider[s]->setEnableReactUser(false);

  // Both nodes are created even without a 3D root, since updateKeyList and selectKey use them
  // without a check of their own; only the attaching depends on the root.
  pMarkerGroup = new cNull3DUI;
  pCameraGizmo = new cCamera3DUI;
  if (i3DUINode* root = cRenderer::get3DUIRoot()) {
    root->addChild(pMarkerGroup);
    root->addChild(pCameraGizmo);
  }
}

void cRepCamUI::destroy() {
  // The controls go with the tree under pRoot, so the member pointers below are only cleared, not
  // deleted one by one.
  replaypanel::release(pRoot);
  pContainer = nullptr;
  pCameraList = pFileList = nullptr;
  std::fill(std::begin(pButton), std::end(pButton), nullptr);
  std::fill(std::begin(pCheck), std::end(pCheck), nullptr);
  std::fill(std::begin(pSlider), std::end(pSlider), nullptr);
  pKeyTimeline = nullptr;
  pTimelinePane = nullptr;
  pTimeLine = nullptr;
  pMessage = nullptr;
  pFileStatus = nullptr;
  i3DUINode* root = cRenderer::get3DUIRoot();
  if (pCameraGizmo != nullptr) {
    // As with the marker group below, the node is detached before it is deleted, so the root is
    // not left with a dangling child.
    if (root != nullptr) root->removeChild(pCameraGizmo);
    delete pCameraGizmo;
    pCameraGizmo = nullptr;
  }
  if (pMarkerGroup != nullptr) {
    if (root != nullptr) root->removeChild(pMarkerGroup);
    delete pMarkerGroup;  // the markers die with their group
    pMarkerGroup = nullptr;
  }
  // The vectors hold plain pointers to markers that have just been deleted with their group, so
  // they have to be emptied before a new initialize fills them.
  vecMarker.clear();
  vecMarkerKey.clear();
  if (pExecutor != nullptr) {
    // The executor is given up through unlink, as loadCamera does when it replaces one.
    pExecutor->unlink();
    pExecutor = nullptr;
  }
}

void cRepCamUI::addChild(iUIControl* control) {
  if (pRoot != nullptr && control != nullptr) pRoot->addChild(control, iUIControl::kAPPEND);
}

void cRepCamUI::addFileName(const char* name) {
  if (pFileList != nullptr) pFileList->addItem(name != nullptr ? name : "", 0, true);
}

void cRepCamUI::setGizmoVisible(bool on) {
  if (pCameraGizmo != nullptr) pCameraGizmo->setEnableVisible(on);
}

void cRepCamUI::showMessage(const char* text, uint32_t colour) {
  if (pMessage == nullptr) return;
  pMessage->setColor(_sSerial::_sColor8{colour});
  pMessage->setText(text, kMessageMs);
}

cCam* cRepCamUI::getCurrentCamera() const {
  if (pExecutor == nullptr || pCameraList == nullptr) return nullptr;
  // The list index doubles as the camera index, because updateCamList adds the cameras in the
  // executor's order. The comparison also covers an empty list and a selection left over from a
  // longer one.
  const uint32_t i = pCameraList->getSelectedItemIndex();
  return i < cameraCount() ? pExecutor->getCamera(i) : nullptr;
}

sFrame* cRepCamUI::getCurrentKey() const {
  const cCam* camera = getCurrentCamera();
  if (camera == nullptr || pKeyTimeline == nullptr) return nullptr;
  return camera->getKey(static_cast<int32_t>(pKeyTimeline->getSelectedItemIndex()));
}

// Rebuilds the list from the executor and needs the controls to be built. It ends in updateKeyList
// because the selected camera, and with it the key rows, may have changed.
void cRepCamUI::updateCamList() {
  if (pCameraList == nullptr) return;
  pCameraList->removeAllItems();
  const uint32_t n = cameraCount();
  for (uint32_t i = 0; i < n; ++i) {
    const cCam* camera = pExecutor->getCamera(i);
    pCameraList->addItem(camera != nullptr ? camera->_name.getText() : "", 0, true);
  }
  pCameraList->setEnableReactUser(n > 0);
  pButton[kDELETE]->setEnableReactUser(n > 0);
  updateKeyList();
}

// Brings the key rows, their movable ranges, the buttons and the number of markers into line with
// the selected camera. It does not place the markers or load the sliders; selectKey does that
// after calling it.
void cRepCamUI::updateKeyList() {
  if (pKeyTimeline == nullptr) return;
  cCam* camera = getCurrentCamera();
  i3DUINode* group = pMarkerGroup;
  if (camera == nullptr) {
    pKeyTimeline->removeAllItems();
    pButton[kADD_KEY]->setEnableReactUser(false);
    pButton[kADD_KEY_INTERPORTED]->setEnableReactUser(false);
    pButton[kREMOVE_KEY]->setEnableReactUser(false);
    pTimeLine->setEnableCursorLine(false);
    for (i3DUINode* m : vecMarker) {
      // The group stays alive here, so each marker has to be taken out of it before being deleted.
      group->removeChild(m);
      delete m;
    }
    vecMarker.clear();
    vecMarkerKey.clear();
    return;
  }
  const auto n = static_cast<uint32_t>(camera->getKeyCount());
  // Read before the rows are rebuilt, because emptying the list may lose the selection.
  const uint32_t remembered = pKeyTimeline->getSelectedItemIndex();
  const float gap = pKeyTimeline->getSnapStep();
  // Limits a key to the space between its neighbours, so that dragging cannot reorder the keys or
  // put two on one time. With times 0.2, 0.5 and 0.8 and a snap step of 0.01 the middle key moves
  // from 0.21 to 0.79; the outer keys may go to 0 and 1.
  const auto range = [&](uint32_t i, cTrackerListUI::sItem& item) {
    item.fMovableMin = i == 0 ? 0.0f : camera->getKey(static_cast<int32_t>(i - 1))->fTime + gap;
    item.fMovableMax = i + 1 >= n ? 1.0f : camera->getKey(static_cast<int32_t>(i + 1))->fTime - gap;
    item.fValue = camera->getKey(static_cast<int32_t>(i))->fTime;
    item.ulUserParam = 0;
  };
  // Rows are rebuilt only when their number has changed; otherwise each row is updated in place.
  if (n != pKeyTimeline->getItemNumber()) {
    pKeyTimeline->removeAllItems();
    const float h = static_cast<float>(n) * pKeyTimeline->getSize().y + 48.0f;
    const _sSerial::_sVector2d pane = pTimelinePane->getSize();
    // A content taller than the pane gets 16 pixels less width. With rows 10 high and a pane 128
    // high, 8 keys need exactly 128 and keep the full 704, while 9 need 138 and get 688.
    const float w = h > pane.y ? pane.x - 16.0f : pane.x;
    pTimelinePane->setRealSize({w, h});
    // Keeps the left margin on the right side too: a width of 688 with the track at x 8 gives a
    // track of 672.
    pTimeLine->setSize({w - 2.0f * pTimeLine->getPosition().x, pTimeLine->getSize().y});
    pTimeLine->setCursorLineLength(h - 42.0f);
    pKeyTimeline->setSize({w - 2.0f * pKeyTimeline->getPosition().x, pKeyTimeline->getSize().y});
    for (uint32_t i = 0; i < n; ++i) {
      cTrackerListUI::sItem item;
      range(i, item);
      pKeyTimeline->addItem(item);
    }
  } else {
    for (uint32_t i = 0; i < n; ++i) {
      cTrackerListUI::sItem item;
      range(i, item);
      pKeyTimeline->setItem(i, item);
    }
  }
  // After a removal the old index may lie past the end: 4 remembered with 3 keys left selects 2.
  pKeyTimeline->setSelectedItemByIndex(n > 0 ? std::min(remembered, n - 1) : remembered);
  pTimeLine->setEnableCursorLine(true);
  pButton[kADD_KEY]->setEnableReactUser(true);
  // An interpolated key needs at least two keys to lie between, and it is offered only while the
  // interpolated view is ticked.
  pButton[kADD_KEY_INTERPORTED]->setEnableReactUser(pCheck[kSHOW_INTERPORTED]->isChecked() && n > 1);
  // The last key of a camera cannot be removed from here.
  pButton[kREMOVE_KEY]->setEnableReactUser(n > 1);
  // Three markers for each key except the selected one, which the gizmo shows: 4 keys need 9. The
  // subtraction is guarded because n is unsigned and 0 - 1 would wrap.
  const size_t want = n > 0 ? 3u * (n - 1) : 0u;
  while (vecMarker.size() < want) {
    auto* sphere = new cSphere3DUI;
    sphere->setRadius(0.05f);
    sphere->setEnableMove(false);
    sphere->vColor = kMarkerColour;
    group->addChild(sphere);
    vecMarker.push_back(sphere);
    // vecMarkerKey runs parallel to vecMarker, so both grow and shrink together; the 0 is a
    // placeholder until selectKey writes the key's index.
    vecMarkerKey.push_back(0);
  }
  while (vecMarker.size() > want) {
    i3DUINode* m = vecMarker.back();
    vecMarker.pop_back();
    vecMarkerKey.pop_back();
    group->removeChild(m);
    delete m;
  }
}

void cRepCamUI::selectCamera(unsigned long camera, unsigned long key) {
  if (cameraCount() == 0) {
    setGizmoVisible(false);
    return;
  }
  // kCurrent leaves the list's selection alone; any other value has to be set before selectKey,
  // which works on the selected camera.
  if (camera != kCurrent) pCameraList->setSelectedItemByIndex(camera);
  selectKey(key);
  setGizmoVisible(true);
}

void cRepCamUI::selectKey(unsigned long key) {
  if (pKeyTimeline == nullptr) return;
  if (cameraCount() == 0) {
    for (SLIDER s : {kFOV_Y, kNEAR, kTRACE_TARGET}) pSlider[s]->setEnableReactUser(false);
    pCheck[kFIX_NEAR]->setEnableReactUser(false);
    pCheck[kVERTICAL]->setEnableReactUser(false);
    return;
  }
  cCam* camera = getCurrentCamera();
  // Resolved before updateKeyList runs, since that call sets the selection itself and may clamp
  // it.
  const uint32_t k = key == kCurrent ? pKeyTimeline->getSelectedItemIndex() : static_cast<uint32_t>(key);
  updateKeyList();
  pKeyTimeline->setSelectedItemByIndex(k);
  const sFrame* frame = camera != nullptr ? camera->getKey(static_cast<int32_t>(k)) : nullptr;
  // Without such a key the gizmo, the markers' places and the sliders keep what they showed
  // before.
  if (frame == nullptr) return;
  // The gizmo: a frustum one unit deep.
  pCameraGizmo->fNear = frame->fNear;
  pCameraGizmo->fFar = frame->fNear + 1.0f;
  pCameraGizmo->fFov = frame->fFovY;
  pCameraGizmo->setPosition(frame->v3Pos);
  pCameraGizmo->setTarget(frame->v3Target);
  pCameraGizmo->setUp(frame->v3Up);
  pCameraGizmo->updateSubTrans();
  setGizmoVisible(true);
  // The other keys' points.
  size_t m = 0;
  // Markers are filled in groups of three, skipping the selected key: with 4 keys and k = 1, keys
  // 0, 2 and 3 take markers 0 to 2, 3 to 5 and 6 to 8. The bound on m keeps a whole group inside
  // the vector.
  for (int32_t i = 0; i < camera->getKeyCount() && m + 3 <= vecMarker.size(); ++i) {
    if (static_cast<uint32_t>(i) == k) continue;
    const sFrame* other = camera->getKey(i);
    const _sVector3d points[3] = {other->v3Pos, other->v3Up, other->v3Target};
    const char* names[3] = {"pos", "up", "target"};
    for (int j = 0; j < 3; ++j, ++m) {
      i3DUINode* marker = vecMarker[m];
      marker->setName(names[j]);
      if (auto* sphere = dynamic_cast<cSphere3DUI*>(marker)) sphere->setRadius(0.05f);
      marker->setWorldPosition(points[j]);
      // Records which key the marker belongs to; the marker's index alone does not tell, because
      // the selected key is left out.
      vecMarkerKey[m] = static_cast<uint32_t>(i);
    }
  }
  pSlider[kFOV_Y]->setEnableReactUser(true);
  // The frame's angle is converted with kDegree to the slider's scale of 2 to 178.
  pSlider[kFOV_Y]->setValue(frame->fFovY * kDegree);
  pSlider[kTRACE_TARGET]->setEnableReactUser(true);
  pSlider[kTRACE_TARGET]->setValue(frame->fTrace);
  const bool fixNear = (camera->_ulFlags & cCam::kFLAG_FIX_NEAR) != 0;
  pCheck[kFIX_NEAR]->setEnableReactUser(true);
  pCheck[kFIX_NEAR]->setCheck(fixNear);
  pCheck[kVERTICAL]->setEnableReactUser(true);
  pCheck[kVERTICAL]->setCheck((camera->_ulFlags & cCam::kFLAG_VERTICAL) != 0);
  // The near value can be edited only while the camera's fix-near flag is set, but the slider
  // shows it either way.
  pSlider[kNEAR]->setEnableReactUser(fixNear);
  pSlider[kNEAR]->setValue(frame->fNear);
}

// Makes a key from the main camera's present view and returns it without adding it to a camera;
// that is left to the caller. Without a main camera the key keeps its created values apart from
// trace and time.
sFrame* cRepCamUI::createKey() const {
  auto* key = static_cast<sFrame*>(sFrame::getClassObject()->_create());
  if (const _sCamera* camera = mainCamera()) {
    const _sVector3d eye = camera->vPosition;
    const auto& v = camera->mtxView.m;
    key->v3Pos = eye;
    // Up and target are stored as points in the world, not as directions. With the eye at (0, 2,
    // 0), m[1] = (0, 1, 0) and m[2] = (0, 0, 1), up is (0, 6, 0) and target (0, 2, -3.2).
    key->v3Up = {eye.x + 4.0f * v[1][0], eye.y + 4.0f * v[1][1], eye.z + 4.0f * v[1][2]};
    key->v3Target = {eye.x - 3.2f * v[2][0], eye.y - 3.2f * v[2][1], eye.z - 3.2f * v[2][2]};
    key->fFovY = camera->fFovY;
    key->fNear = camera->fNear;
  }
  key->fTrace = 0.0f;
  key->fTime = pTimeLine != nullptr ? pTimeLine->getValue() : 0.0f;
  return key;
}

// Gets the in-between view by letting the camera evaluate itself at the given time and copying its
// current frame into a new key. The camera's own state moves with it, and the key is not added to
// the camera here.
sFrame* cRepCamUI::createInterportedKey(cCam* camera, float time, const cCourse* course) const {
  _sVector3d P{0.0f, 0.0f, 0.0f};
  const cPathUtil* path = course != nullptr ? course->getCenterPath() : nullptr;
  if (path != nullptr) {
    const bool reverse = (course->getCourseKey() & 0xF0000000u) != 0;
    // On a reversed course the path is run through backward: time 0.25 gives u = 0.75, and with a
    // length of 200 and a begin of 10 the path position is 160. Without a course path the origin
    // is used.
    const float u = reverse ? 1.0f - time : time;
    P = path->getPointEx(u * camera->_fLength + camera->_fBegin);
  }
  camera->update(P, time);
  auto* key = static_cast<sFrame*>(sFrame::getClassObject()->_create());
  if (const sFrame* f = camera->_pCurrentFrame) {
    key->v3Pos = f->v3Pos;
    key->v3Up = f->v3Up;
    key->v3Target = f->v3Target;
    key->fFovY = f->fFovY;
    key->fTrace = f->fTrace;
    key->fNear = f->fNear;
  }
  // The new key lands where the time line stands; the time argument is used for this only when
  // there is no time line.
  key->fTime = pTimeLine != nullptr ? pTimeLine->getValue() : time;
  return key;
}

bool cRepCamUI::loadCamera(unsigned long index) {
  // The index is checked before the list selection is touched, so a bad one changes nothing and
  // shows no message.
  if (pFileList == nullptr || index >= pFileList->getItemNumber()) return false;
  pFileList->setSelectedItemByIndex(index);
  cListBoxUI::sItem item;
  pFileList->getItem(index, item);
  const std::string& name = item.strText;
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserialize(name.c_str(), nullptr);
  bool loaded = false;
  char text[512];
  // The type is checked before the cast and before the old executor is released, so a file that
  // cannot be read or holds another kind of object leaves the present cameras in place.
  if (root != nullptr && root->isKindOf(cExecutor::getClassObject())) {
    if (pExecutor != nullptr) pExecutor->unlink();
    pExecutor = static_cast<cExecutor*>(root);
    // A name too long for the buffer is cut off, not written past its end.
    std::snprintf(text, sizeof text, "loaded [%s]", name.c_str());
    pFileStatus->setText(text);
    std::snprintf(text, sizeof text, "%s %s", name.c_str(), "から読み込みました");
    showMessage(text, _sSerial::_sColor8::white.ulColor);
    loaded = true;
  } else {
    if (root != nullptr) {
      // The object was read but is not an executor; nothing else here keeps it, so it is released
      // at once.
      root->unlink();
      pFileStatus->setText(kNoFile);
    }
    std::snprintf(text, sizeof text, "%s%s", name.c_str(), "からの読み込みに失敗しました");
    showMessage(text, _sSerial::_sColor8::red.ulColor);
  }
  // Runs after success and failure alike: the list and key rows are rebuilt from whichever
  // executor is now held, and the first camera and key are selected.
  updateCamList();
  if (cameraCount() > 0) {
    selectCamera(0, 0);
  } else {
    setGizmoVisible(false);
  }
  if (pExecutor != nullptr) pSlider[kPLAY_VELOCITY]->setValue(pExecutor->_fVelocity);
  return loaded;
}

void cRepCamUI::unloadCamera() {
  // The executor object itself is kept and pExecutor stays set; the lists are then rebuilt from
  // the camera count it reports after its destroy.
  if (pExecutor != nullptr) pExecutor->destroy();
  updateCamList();
  setGizmoVisible(false);
  if (pFileStatus != nullptr) pFileStatus->setText(kNoFile);
}
