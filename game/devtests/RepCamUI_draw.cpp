// cRepCamUI: the frame step: the panel's actions, the gizmo write-back, picking and the path
// drawing.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/ViewerCamera.h"
#include "game/course/Course.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/TrackerListUI.h"
#include "game/devtests/TrackerUI.h"
#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "kormelin/Serializer.h"

using LibRepCam::cCam;
using LibRepCam::sFrame;
using _sSerial::_sVector3d;

namespace {

constexpr unsigned long kMainSceneManager = 10;
constexpr uint32_t kMouseLeft = 0x20000000u;
constexpr uint32_t kAlt = 0x800u;
const _sSerial::_sVector4d kPathColour{0.0f, 1.0f, 1.0f, 1.0f};
const _sSerial::_sVector4d kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Returns null when there is no renderer instance, so callers test the result before drawing.
cLineArt* lineArt() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getLineArt() : nullptr;
}

// Evaluates a cubic in Horner form with the coefficients in rising order: x is the constant term
// and w the cubic one. For k = (1, 2, 0, 1) and s = 2 the result is 1 + 2*2 + 0 + 8 = 13.
float cubic(const _sSerial::_sVector4d& k, float s) { return ((k.w * s + k.z) * s + k.y) * s + k.x; }

// One component beyond the tolerance is enough. The tolerance is absolute and applies to each axis
// separately, not to the distance.
bool differs(const _sVector3d& a, const _sVector3d& b) {
  return std::fabs(a.x - b.x) > cRepCamUI::kEpsilon || std::fabs(a.y - b.y) > cRepCamUI::kEpsilon ||
         std::fabs(a.z - b.z) > cRepCamUI::kEpsilon;
}

}  // namespace

// The chain of branches runs at most one action per frame, and its order is the priority when
// several controls report at once. Branches that need a camera test hasCameras in their condition,
// so without cameras the later branches still get their turn. Returns false without doing anything
// until both the panel and the camera set exist.
bool cRepCamUI::draw(const cCourse* course) {
  if (pRoot == nullptr || pExecutor == nullptr) return false;
  // Used at the end only as an address to compare. The delete action may remove this camera from
  // the set, so it must not be dereferenced after the actions.
  const cCam* before = getCurrentCamera();
  const bool hasCameras = cameraCount() > 0;
  if (pButton[kCREATE]->isOnReleased()) {
    createCamera(course);
  } else if (pButton[kDELETE]->isOnReleased() && hasCameras) {
    deleteCamera();
  } else if ((pButton[kADD_KEY]->isOnReleased() || pButton[kADD_KEY_INTERPORTED]->isOnReleased()) && hasCameras) {
    // A plain key wins if both buttons are released in the same frame.
    addKey(pButton[kADD_KEY_INTERPORTED]->isOnReleased() && !pButton[kADD_KEY]->isOnReleased(), course);
  } else if (pButton[kREMOVE_KEY]->isOnReleased() && hasCameras) {
    removeKey();
  } else if (pCameraList->isOnChangeItem()) {
    if (hasCameras) {
      // Another camera starts at its first key, since the old key index has no meaning in it.
      selectCamera(kCurrent, 0);
    } else {
      setGizmoVisible(false);
    }
    // The gizmo is read after the selection above, so the viewer is aimed at where the gizmo
    // stands now.
    if (pViewer != nullptr) {
      _sVector3d at;
      pCameraGizmo->getPositionHandle()->getWorldPosition(at);
      const _sSerial::_sVector4d sphere{at.x, at.y, at.z, 3.0f};
      pViewer->focus(&sphere);
    }
  } else if (pKeyTimeline->isOnChanged()) {
    selectKey(kCurrent);
  } else if (pKeyTimeline->isEnableReactUser() && hasCameras && [this] {
               const iUIControl* focused = pKeyTimeline->getFocused();
               return focused != nullptr && focused != pKeyTimeline;
             }()) {
    // Reached while a child of the key timeline, not the timeline itself, has the focus, so it
    // runs on each such frame even if the value stands still.
    retimeKey();
  } else if (pSlider[kFOV_Y]->isEnableFocus() && hasCameras && getCurrentKey() != nullptr) {
    sFrame* key = getCurrentKey();
    const float degrees = pSlider[kFOV_Y]->getValue();
    // The slider works in degrees and the key in radians: 45 on the slider is stored as about
    // 0.785. Comparing first keeps a focused but unmoved slider from rewriting the key each frame.
    if (std::fabs(degrees - key->fFovY * kDegree) > kEpsilon) {
      key->fFovY = degrees * kRadian;
      pCameraGizmo->fFov = key->fFovY;
      getCurrentCamera()->updateKey(0);
    }
  } else if (pSlider[kNEAR]->isEnableFocus() && hasCameras && getCurrentKey() != nullptr) {
    sFrame* key = getCurrentKey();
    const float value = pSlider[kNEAR]->getValue();
    if (std::fabs(value - key->fNear) > kEpsilon) {
      key->fNear = value;
      // The depth is taken before fNear changes, so the gizmo's far plane moves along with the
      // near one. With near 0.1 and far 10, a new near of 0.5 gives far 10.4.
      const float depth = pCameraGizmo->fFar - pCameraGizmo->fNear;
      pCameraGizmo->fNear = value;
      pCameraGizmo->fFar = value + depth;
      getCurrentCamera()->updateKey(0);
    }
  } else if (pButton[kSAVE]->isOnReleased()) {
    save();
  } else if (pButton[kLOAD]->isOnReleased()) {
    loadCamera(pFileList->getSelectedItemIndex());
  } else if (pCheck[kSHOW_INTERPORTED]->isOnReleased()) {
    const cCam* camera = getCurrentCamera();
    // Interpolation needs at least two keys, so the button stays disabled for a camera with one
    // key even when the box is checked.
    pButton[kADD_KEY_INTERPORTED]->setEnableReactUser(cameraCount() > 0 && camera != nullptr &&
                                                      camera->getKeyCount() > 1 &&
                                                      pCheck[kSHOW_INTERPORTED]->isChecked());
  } else if (pCheck[kFIX_NEAR]->isOnReleased() && hasCameras) {
    if (cCam* camera = getCurrentCamera()) {
      const bool on = pCheck[kFIX_NEAR]->isChecked();
      camera->_ulFlags = on ? (camera->_ulFlags | cCam::kFLAG_FIX_NEAR) : (camera->_ulFlags & ~0x1ul);
      // The near slider accepts input only while the fixed near distance is switched on.
      pSlider[kNEAR]->setEnableReactUser(on);
    }
  } else if (pCheck[kVERTICAL]->isOnReleased() && hasCameras) {
    if (cCam* camera = getCurrentCamera()) {
      const bool on = pCheck[kVERTICAL]->isChecked();
      camera->_ulFlags = on ? (camera->_ulFlags | cCam::kFLAG_VERTICAL) : (camera->_ulFlags & ~0x2ul);
    }
  } else if (pSlider[kPLAY_VELOCITY]->isEnableFocus()) {
    pExecutor->_fVelocity = pSlider[kPLAY_VELOCITY]->getValue();
  }
  // Runs on every frame, whether or not an action was taken, and works on the selection the action
  // left behind.
  afterActions(course);
  const cCam* now = getCurrentCamera();
  return now != before || pCameraList->isOnChangeItem();
}

// With a centre path the camera gets a stretch of 5 centred on the point the main view looks from:
// a path position of 120 gives begin 117.5, end 122.5 and the name "cam 117.500". Without a view
// the stretch is centred on path position 0, and without a path it is 0 to 1.
void cRepCamUI::createCamera(const cCourse* course) {
  float begin = 0.0f;
  float length = 1.0f;
  const cPathUtil* path = course != nullptr ? course->getCenterPath() : nullptr;
  const _sSceneManager* manager = _sSceneManager::get(kMainSceneManager);
  const _sCamera* view = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (path != nullptr) {
    length = 5.0f;
    if (view != nullptr) {
      const auto& v = view->mtxView.m;
      // The view looks along its negative z axis, so the negated third row of the view matrix is
      // the forward direction. The searched point lies on the near plane, one near distance ahead
      // of the eye.
      const _sVector3d F{-v[2][0], -v[2][1], -v[2][2]};
      const _sVector3d E = view->vPosition;
      const float d = view->fNear;
      const _sVector3d at{E.x + d * F.x, E.y + d * F.y, E.z + d * F.z};
      begin = path->searchPointEx(at, F, view, 0) - 2.5f;
    } else {
      begin = -2.5f;
    }
  }
  auto* camera = static_cast<cCam*>(cCam::getClassObject()->_create());
  char name[64];
  std::snprintf(name, sizeof name, "cam%8.3f", static_cast<double>(begin));
  camera->_name.set(name);
  camera->_fLength = length;
  camera->_fBegin = begin;
  // A new camera starts with one key at time 0, so there is a key to select below.
  sFrame* key = createKey();
  key->fTime = 0.0f;
  camera->addKey(key);
  pExecutor->addCamera(camera);
  updateCamList();
  selectCamera(kCurrent, 0);
}

void cRepCamUI::deleteCamera() {
  const uint32_t old = pCameraList->getSelectedItemIndex();
  pExecutor->removeCamera(old);
  updateCamList();
  const uint32_t n = cameraCount();
  // The selection stays at the same index, which is now the following camera, or moves to the new
  // last one. Deleting index 2 of three cameras leaves n = 2 and selects 1. The zero case is split
  // off because n - 1 would wrap around.
  pCameraList->setSelectedItemByIndex(n > 0 ? std::min(old, n - 1) : 0);
  updateKeyList();
  selectKey(kCurrent);
  if (n == 0) setGizmoVisible(false);
}

void cRepCamUI::addKey(bool interported, const cCourse* course) {
  cCam* camera = getCurrentCamera();
  if (camera == nullptr) return;
  const float t = pTimeLine->getValue();
  for (int32_t i = 0; i < camera->getKeyCount(); ++i) {
    const float d = t - camera->getKey(i)->fTime;
    // The limit is on the squared difference, so times closer than 0.0001 count as equal: 0.5
    // against 0.50005 gives 2.5e-9 and is refused. The check comes before a key is created, so a
    // refusal leaves nothing to release.
    if (d * d < kSameTime) {
      showMessage("その時刻には既にキーが存在します", _sSerial::_sColor8::yellow.ulColor);
      return;
    }
  }
  sFrame* key = interported ? createInterportedKey(camera, t, course) : createKey();
  key->fTime = t;
  // The key may land anywhere in the time order, so the index to select is the one updateKey
  // returns, not the one from addKey.
  const uint32_t k = camera->updateKey(camera->addKey(key));
  updateKeyList();
  selectCamera(kCurrent, k);
}

void cRepCamUI::removeKey() {
  cCam* camera = getCurrentCamera();
  if (camera == nullptr) return;
  const uint32_t k = pKeyTimeline->getSelectedItemIndex();
  camera->removeKey(k);
  // Selects the preceding key before the list is rebuilt; removing key 3 selects key 2, and
  // removing key 0 keeps index 0.
  if (k > 0) pKeyTimeline->setSelectedItemByIndex(k - 1);
  updateKeyList();
  selectCamera(kCurrent, kCurrent);
}

void cRepCamUI::retimeKey() {
  cCam* camera = getCurrentCamera();
  const uint32_t selection = pKeyTimeline->getSelectedItemIndex();
  sFrame* key = camera != nullptr ? camera->getKey(static_cast<int32_t>(selection)) : nullptr;
  // The same index addresses the camera's keys and the timeline's trackers, so it has to be valid
  // in both.
  if (key == nullptr || selection >= pKeyTimeline->getItemNumber()) return;
  key->fTime = pKeyTimeline->getTracker(selection)->getValue();
  // A key dragged past its neighbour changes its index. Selecting the returned k keeps the
  // selection on the same key after the list is rebuilt.
  const uint32_t k = camera->updateKey(selection);
  updateKeyList();
  selectCamera(kCurrent, k);
}

// Writes the whole camera set, not just the selected camera, under the selected file name. A
// selection outside the list falls back to its first entry, and an empty list to the default name.
void cRepCamUI::save() {
  std::string name = kDefaultFileName;
  if (pFileList->getItemNumber() > 0) {
    cListBoxUI::sItem item;
    pFileList->getItem(pFileList->getSelectedItemIndex() < pFileList->getItemNumber() ? pFileList->getSelectedItemIndex()
                                                                                      : 0,
                       item);
    name = item.strText;
  }
  kormelin::Serializer writer;
  const bool ok = writer.serialize(pExecutor, name.c_str(), nullptr, nullptr);
  char text[512];
  if (ok) {
    std::snprintf(text, sizeof text, "%s に保存しました", name.c_str());
    showMessage(text, _sSerial::_sColor8::white.ulColor);
  } else {
    std::snprintf(text, sizeof text, "%s への保存に失敗しました", name.c_str());
    showMessage(text, _sSerial::_sColor8::red.ulColor);
  }
}

void cRepCamUI::afterActions(const cCourse* course) {
  // Counted again because the action just taken may have created or deleted a camera.
  const bool hasCameras = cameraCount() > 0;
  // 1.
  if (sFrame* key = hasCameras ? getCurrentKey() : nullptr) key->fTrace = pSlider[kTRACE_TARGET]->getValue();
  // 2.
  if (pViewer != nullptr) {
    pViewer->fFovY = pSlider[kVIEWER_FOV_Y]->getValue() * kRadian;
    pViewer->fNear = pSlider[kVIEWER_NEAR]->getValue();
    pViewer->bUpdateProjection = true;
  }
  // 3.
  pMarkerGroup->setEnableVisible(pCheck[kSHOW_POINT]->isChecked());
  // 4.
  if (pMarkerGroup->hasPicked() && _sInterface::checkTrgOn(_sInterface::kPORT_1, kMouseLeft) &&
      !_sInterface::checkStsOn(_sInterface::kPORT_1, kAlt)) {
    // A marker's position in vecMarker is not its key index, hence the lookup in vecMarkerKey. The
    // first picked marker ends the loop, so one click selects one key.
    for (size_t m = 0; m < vecMarker.size(); ++m) {
      if (!vecMarker[m]->isPicked()) continue;
      pKeyTimeline->setSelectedItemByIndex(vecMarkerKey[m]);
      if (hasCameras) {
        selectCamera(kCurrent, kCurrent);
      } else {
        setGizmoVisible(false);
      }
      break;
    }
  }
  // 5.
  if (sFrame* key = hasCameras ? getCurrentKey() : nullptr) {
    // Whatever the gizmo shows is written to the selected key. Each change of selection, including
    // the pick just above, must therefore have moved the gizmo to the new key by now, or that key
    // would take over the old one's points. The trace slider in step 1 depends on the same order.
    _sVector3d pos;
    _sVector3d target;
    _sVector3d up;
    pCameraGizmo->getPositionHandle()->getWorldPosition(pos);
    pCameraGizmo->getTargetHandle()->getWorldPosition(target);
    pCameraGizmo->getUpHandle()->getWorldPosition(up);
    if (differs(pos, key->v3Pos) || differs(target, key->v3Target) || differs(up, key->v3Up)) {
      key->v3Pos = pos;
      key->v3Target = target;
      key->v3Up = up;
      getCurrentCamera()->updateKey(0);
    }
  }
  // 6.
  ulPathLines = 0;
  if (pCheck[kSHOW_PATH]->isChecked() && getCurrentCamera() != nullptr) drawPath();
  // 7.
  if (pCheck[kSHOW_INTERPORTED]->isChecked() && getCurrentCamera() != nullptr) drawInterported(course);
}

void cRepCamUI::drawPath() {
  const cCam* camera = getCurrentCamera();
  const int32_t n = camera->getKeyCount();
  cLineArt* art = lineArt();
  // Counts a line even when there is no line art, so getPathLineCount works without a renderer.
  const auto line = [&](const _sVector3d& a, const _sVector3d& b) {
    if (art != nullptr) art->drawLine(a, b, &kPathColour);
    ++ulPathLines;
  };
  // Two keys are joined by straight lines without using the spline coefficients, three lines in
  // all. From three keys on, each gap between keys takes 3 curves of 6 lines, so four keys give
  // 54.
  if (n == 2) {
    const sFrame* a = camera->getKey(0);
    const sFrame* b = camera->getKey(1);
    line(a->v3Pos, b->v3Pos);
    line(a->v3Up, b->v3Up);
    line(a->v3Target, b->v3Target);
    return;
  }
  if (n < 3) return;
  for (int32_t k = 0; k + 1 < n; ++k) {
    const sFrame* a = camera->getKey(k);
    const float span = camera->getKey(k + 1)->fTime - a->fTime;
    const _sSerial::_sVector4d* curves[3][3] = {{&a->v4SpPosX, &a->v4SpPosY, &a->v4SpPosZ},
                                                {&a->v4SpTargetX, &a->v4SpTargetY, &a->v4SpTargetZ},
                                                {&a->v4SpUpX, &a->v4SpUpY, &a->v4SpUpZ}};
    for (const auto& c : curves) {
      const auto at = [&](int i) {
        // The curve parameter is the time since key a, not a 0 to 1 fraction: with a span of 0.3,
        // step 2 evaluates at 0.1.
        const float s = static_cast<float>(i) / 6.0f * span;
        return _sVector3d{cubic(*c[0], s), cubic(*c[1], s), cubic(*c[2], s)};
      };
      _sVector3d prev = at(0);
      for (int i = 1; i <= 6; ++i) {
        const _sVector3d p = at(i);
        line(prev, p);
        prev = p;
      }
    }
  }
}

void cRepCamUI::drawInterported(const cCourse* course) {
  cCam* camera = getCurrentCamera();
  const float t = pTimeLine->getValue();
  cLineArt* art = lineArt();
  _sVector3d P{0.0f, 0.0f, 0.0f};
  const cPathUtil* path = course != nullptr ? course->getCenterPath() : nullptr;
  if (path != nullptr) {
    const bool reverse = (course->getCourseKey() & 0xF0000000u) != 0;
    // On a reverse course the path is run backwards while the camera's own time still runs
    // forwards. With begin 117.5 and length 5, t = 0.25 gives path position 118.75 forwards and
    // 121.25 in reverse; update below receives the unmirrored t in both cases.
    const float u = reverse ? 1.0f - t : t;
    P = path->getPointEx(u * camera->_fLength + camera->_fBegin);
    if (art != nullptr) art->drawCross(P, 0.5f, &kRed);
  }
  // Evaluates the camera at the timeline's time before its current frame is read below. Without a
  // path the point passed is the origin.
  camera->update(P, t);
  if (art == nullptr || camera->_pCurrentFrame == nullptr) return;
  const sFrame* f = camera->_pCurrentFrame;
  art->drawCross(f->v3Pos, 0.2f, nullptr);
  art->drawCross(f->v3Up, 0.2f, nullptr);
  art->drawCross(f->v3Target, 0.2f, nullptr);
}
