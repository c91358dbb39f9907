// seqReplayCameraEdit: the race phase's frame: the ghost panel, views and edit mode, the replay
// camera's pose, the region search and near clip, and the drawing of markers and ghost cars.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Race.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/RegMarker.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/RepCapTester.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/devtests/TrackerListUI.h"
#include "game/devtests/TrackerUI.h"
#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/effect/SSCaptor.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"
#include "game/util/CornerSegment.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UITextBox.h"

using LibRepCam::cCam;
using _sSerial::_sVector3d;
using namespace arith;

namespace {

// A path index brought into [0, n) the way the search adds or subtracts n, bounded for values
// far outside (a damaged recording).
float wrapIndex(float p, float n) {
  // An infinite value would never leave the loops below, so it goes back unchanged and findRegion
  // tests for it.
  if (!std::isfinite(p)) return p;
  // Far values are cut down first, so the loops run only a few times. With n = 100, 950 becomes 50
  // and -30 becomes 70.
  if (!(std::fabs(p) < 4.0f * n)) p = std::fmod(p, n);
  while (p < 0.0f) p += n;
  while (p >= n) p -= n;
  return p;
}

// A finite index above n brought into (0, n] in one step, as taking n away until it is no
// longer above n would (that repetition never ends where taking n away changes nothing).
float wrapDown(float p, float n) {
  if (!(p > n)) return p;
  const float r = std::fmod(p, n);
  // A whole multiple ends at n and not at 0: with n = 100, 200 gives 100 and 250 gives 50.
  return r == 0.0f ? n : r;
}

}  // namespace

// Bit 28 of the course key marks the reverse direction.
bool seqReplayCameraEdit::isReverse() const {
  const cCourse* course = getCourse();
  return course != nullptr && (course->getCourseKey() & 0x10000000u) != 0;
}

bool seqReplayCameraEdit::courseIsType3() const {
  const cCourse* course = getCourse();
  return course != nullptr && course->getData() != nullptr && course->getData()->slCourseType == 3;
}

bool seqReplayCameraEdit::ghostLoaded() const { return resource.getGhost() != nullptr; }

// Without a ghost the answer is car 0, so this does not tell whether one is loaded.
int32_t seqReplayCameraEdit::followedCar() const {
  const cGhostResource* ghost = resource.getGhost();
  return ghost != nullptr ? ghost->slPlayerIndex : 0;
}

// ---- the region search

bool seqReplayCameraEdit::findRegion(float begin, float end, unsigned long& start, unsigned long& length) const {
  const cCourse* course = getCourse();
  // start and length keep their values here, which is why callers fill them with the old region
  // first.
  if (course == nullptr) return false;
  return findRegion(resource.getGhost(), course->getCenterPath(), courseIsType3(), begin, end, start, length);
}

// Walks the followed car's frames from last to first and looks for the moment it passed b, then
// the one it passed a. Here a is where the car enters the stretch and b where it leaves, so
// callers swap the two on a reversed course. The result is a start time and a length in the
// recording's own time units.
bool seqReplayCameraEdit::findRegion(const cGhostResource* ghost, const cPathUtil* path, bool arcWrap, float a,
                                     float b, unsigned long& start, unsigned long& length) {
  if (ghost == nullptr || path == nullptr || ghost->getFrameCount() <= 0) return false;
  const int32_t car = ghost->slPlayerIndex;
  const int32_t last = ghost->getFrameCount() - 1;
  const cGhostResource::RECORD* first = ghost->record(car, 0);
  const cGhostResource::RECORD* final = ghost->record(car, last);
  // The own-car index comes from the file: outside the recorded cars there is no record.
  if (first == nullptr || final == nullptr) return false;
  start = 0;
  length = 0;
  // A path of fewer than two points has no region (and the index wrap below needs a count).
  if (path->getCount() < 2) return false;
  const auto N = static_cast<float>(path->getCount());
  bool wrapped = false;
  // A range may run past the end of the path: with 1000 points, 950 to 1050 becomes 950 to 50. One
  // subtraction is made, so a and b are expected below 2N.
  if (a >= N) {
    a -= N;
    wrapped = true;
  }
  if (b >= N) {
    b -= N;
    wrapped = true;
  }
  auto endTime = static_cast<uint32_t>(final->slTime);
  auto lastTime = static_cast<uint32_t>(first->slTime);
  bool endFound = false;
  float prev = 0.0f;
  // Half the path length, squared, to compare with the squared step between two frames.
  const float limit = 0.25f * N * N;
  for (int32_t f = last; f >= 0; --f) {
    const cGhostResource::RECORD* r = ghost->record(car, f);
    float p = wrapIndex(path->searchPointByArc(r->v3Pos, arcWrap), N);
    // A position that gives no finite index (a damaged recording) cannot be placed on the
    // path, and nothing after it can be ordered against it: no region.
    if (!std::isfinite(p)) return false;
    const int32_t t = r->slTime;
    // Frames with a negative time cannot begin or end a region, but their position still serves as
    // prev for the next step.
    if (t >= 0) {
      const float d = prev - p;
      // A step of more than half the path means the car crossed the seam, so the lower index is
      // raised by N. With N = 1000, prev = 5 and p = 995, prev becomes 1005, and b = 998 is found
      // between them.
      if (d * d > limit) {
        if (p > prev) {
          prev += N;
        } else {
          p += N;
        }
        // After a raised step both values can lie beyond N, for example 1005 and 1015. Both are
        // brought back together, to 5 and 15, so their distance stays the same.
        if (prev >= N && p >= N) {
          prev = wrapDown(prev, N);
          p = wrapDown(p, N);
        }
      }
      const auto ut = static_cast<uint32_t>(t);
      // The product is zero or negative exactly when b lies between the two positions or on one of
      // them.
      if ((b - prev) * (b - p) <= 0.0f) {
        endTime = ut;
        lastTime = ut;
        // In a wrapped range a is accepted only after b has been passed. In a plain range a counts
        // without b, and the region then ends at the last frame's time.
        endFound = true;
      } else if ((!wrapped || endFound) && (a - prev) * (a - p) <= 0.0f) {
        start = ut;
        length = endTime - ut;
        // The difference is unsigned, so length has a meaning only when this returns true. A
        // region of no duration counts as none.
        return endTime > ut;
      } else {
        lastTime = ut;
      }
    }
    prev = p;
  }
  // The walk reached frame 0 without passing a, so the region begins at the earliest usable time.
  // If b was not passed either, it covers the whole recording from there.
  start = lastTime;
  length = endTime - lastTime;
  return endTime > lastTime;
}

bool seqReplayCameraEdit::followedRange(const cGhostResource* ghost, const cPathUtil* path, float& min, float& max) {
  if (ghost == nullptr || path == nullptr) return false;
  min = static_cast<float>(path->getCount() - 1);
  max = 0.0f;
  for (int32_t f = 0; f < ghost->getFrameCount(); ++f) {
    const cGhostResource::RECORD* r = ghost->record(ghost->slPlayerIndex, f);
    // A followed car outside the recording has no records; min and max then keep their starting
    // values.
    if (r == nullptr) break;
    const float p = path->searchPointEx(r->v3Pos, 0);
    if (p < min) min = p;
    if (p > max) max = p;
  }
  return true;
}

// ---- the near clip

void seqReplayCameraEdit::trimNearClip(cCamera* camera, float x) {
  if (camera == nullptr) return;
  cCamera::sPlane plane{{0, 0, 0}, {0, 1, 0}};
  cGhostResource* ghost = resource.getGhost();
  const cCourse* course = getCourse();
  const cPathUtil* path = course != nullptr ? course->getCenterPath() : nullptr;
  if (bRegionValid && ghost != nullptr) {
    cCarState state;
    state.init();
    ghost->get(followedCar(), static_cast<long>(fReplayTime), &state);
    const auto& m = state.matrix.m;
    // The second column of the car's matrix is its up axis. The plane lies 0.2 below the car's
    // origin along that axis, so it tilts with the car.
    const _sVector3d n{m[0][1], m[1][1], m[2][1]};
    plane.v3Normal = n;
    plane.v3Point = {m[0][3] - 0.2f * n.x, m[1][3] - 0.2f * n.y, m[2][3] - 0.2f * n.z};
  } else if (path != nullptr) {
    plane.v3Point = path->getPointEx(x);
    // x is rounded to the nearest point, and the points on both sides of it give the path's
    // direction.
    const auto k = static_cast<int32_t>(x + 0.5f);
    const _sVector3d d = sub(path->getPoint(k + 1), path->getPoint(k - 1));
    // The double cross product gives the upward normal at right angles to the path: for d = (0, 0,
    // 1) it is (0, 1, 0), and on a slope it leans with the road.
    _sVector3d n = cross(cross(_sVector3d{0.0f, -1.0f, 0.0f}, d), d);
    // Neighbouring points that coincide, or a vertical step, leave almost no normal, so straight
    // up is used.
    n = lengthSq(n) < 0.001f ? _sVector3d{0.0f, 1.0f, 0.0f} : normalize(n);
    plane.v3Normal = n;
  }
  const float c = camera->calcNearClip(plane);
  const float trimmed = 0.25f * c;
  // A quarter of the distance, but never under kMinimumNear: 2.0 gives 0.5, while 0.2 would give
  // 0.05 and is raised to 0.1.
  camera->fNear = trimmed > kMinimumNear ? trimmed : kMinimumNear;
  camera->bUpdateProjection = true;
}

// ---- the frame

void seqReplayCameraEdit::updateGhostPanel() {
  cListBoxUI* list = selector.getListBox(cResourceSelector::kLIST_GHOST);
  cButtonUI* load = selector.getButton(cResourceSelector::kBUTTON_LOAD);
  cButtonUI* unload = selector.getButton(cResourceSelector::kBUTTON_UNLOAD);
  cButtonUI* refresh = selector.getButton(cResourceSelector::kBUTTON_REFRESH);
  if (list == nullptr || load == nullptr || unload == nullptr || refresh == nullptr) return;
  if (refresh->isOnReleased()) selector.enumGhost();
  if (load->isOnReleased() && list->getItemNumber() > 0) {
    cListBoxUI::sItem item;
    // A selection outside the list falls back to the first entry.
    const uint32_t index = list->getSelectedItemIndex() < list->getItemNumber() ? list->getSelectedItemIndex() : 0;
    list->getItem(index, item);
    const std::string path = std::string(cResourceSelector::kFolder) + "/" + item.strText;
    resource.load(path.c_str());
    // load() has deleted the old ghost and models, so the tester must get the new ones even after
    // a failure, when they are null and an empty list.
    pCapTester->setResource(resource.getGhost(), resource.getCarModels());
    // The old region holds times of the previous recording. It stays invalid until edit mode is
    // entered again or another camera is picked.
    bRegionValid = false;
    const cCourse* course = getCourse();
    float min = 0.0f;
    float max = 0.0f;
    if (ghostLoaded() &&
        followedRange(resource.getGhost(), course != nullptr ? course->getCenterPath() : nullptr, min, max)) {
      selector.setEnableReactUser(cResourceSelector::kBUTTON_UNLOAD, true);
      char text[96];
      std::snprintf(text, sizeof text, " p=%8.3f ~ %8.3f, num=%d", static_cast<double>(min), static_cast<double>(max),
                    resource.getGhost()->getFrameCount());
      selector.setText(cResourceSelector::kTEXT_STATUS, item.strText + text);
    } else {
      // The file did not load: nothing to unload.
      selector.setEnableReactUser(cResourceSelector::kBUTTON_UNLOAD, false);
      selector.setText(cResourceSelector::kTEXT_STATUS, cResourceSelector::kNoGhost);
    }
  } else if (unload->isOnReleased()) {
    resource.destroy();
    std::vector<cCarModel*> none;
    // The tester must let go of the ghost and models just deleted.
    pCapTester->setResource(nullptr, none);
    selector.setEnableReactUser(cResourceSelector::kBUTTON_UNLOAD, false);
    selector.setText(cResourceSelector::kTEXT_STATUS, cResourceSelector::kNoGhost);
    bRegionValid = false;
  }
}

// With Control the view goes to the viewer camera, from onboard to chase, and from any other
// camera to onboard.
void seqReplayCameraEdit::changeView() {
  cCameraChannel* channel = devcamera::current();
  if (channel == nullptr || pActor == nullptr) return;
  cRenderer* renderer = cRenderer::getInstance();
  if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_CTRL)) {
    if (auto* viewer = channelCamera(slViewerCamera)) {
      const _sVector3d at = pActor->pCurrentCarState != nullptr ? pActor->pCurrentCarState->position : _sVector3d{0, 0, 0};
      viewer->v3Interest = at;
      // The viewer looks straight down from 30 above the car, or above the origin when there is no
      // car state.
      viewer->v3Position = {at.x, at.y + 30.0f, at.z};
    }
    switchCamera(slViewerCamera, kBlendMs);
  } else if (channel->slActive == slOnboardCamera) {
    if (renderer != nullptr) {
      // The back mirror is on and the car's specular map off for the onboard view only; leaving it
      // through Control changes neither.
      renderer->bDrawBackMirror = false;
      renderer->setEnableDrawCarSpecularMap(true);
    }
    switchCamera(slChaseCamera, kBlendMs);
  } else {
    if (renderer != nullptr) {
      renderer->bDrawBackMirror = true;
      renderer->setEnableDrawCarSpecularMap(false);
    }
    switchCamera(slOnboardCamera, kBlendMs);
  }
}

void seqReplayCameraEdit::toggleEditMode() {
  cCameraChannel* channel = devcamera::current();
  bEditMode = !bEditMode;
  if (bEditMode) {
    // When the replay camera is already active, as with C held, the slot saved earlier is kept;
    // otherwise leaving edit mode would lead back to the replay camera.
    if (channel != nullptr && channel->slActive != slReplayCamera) slSavedCamera = channel->slActive;
    switchCamera(slReplayCamera, kEditBlendMs);
    fTimeline = 0.0f;
    if (cCam* camera = pKeyPanel != nullptr ? pKeyPanel->getCurrentCamera() : nullptr) {
      camera->reset();
      unsigned long start = ulRegionStart;
      unsigned long length = ulRegionLength;
      // The car enters a reversed stretch at its high end: a camera at 100 with length 50 is
      // searched from 100 to 150, or from 150 to 100 in reverse.
      const float a = isReverse() ? camera->_fBegin + camera->_fLength : camera->_fBegin;
      const float b = isReverse() ? camera->_fBegin : camera->_fBegin + camera->_fLength;
      bRegionValid = findRegion(a, b, start, length);
      ulRegionStart = static_cast<uint32_t>(start);
      ulRegionLength = static_cast<uint32_t>(length);
      fReplayTime = static_cast<float>(ulRegionStart);
    }
  } else if (slSavedCamera != -1) {
    switchCamera(slSavedCamera, kEditBlendMs);
    // Cleared because gizmoView runs as soon as edit mode is off and would switch back a second
    // time.
    slSavedCamera = -1;
  }
}

// Moves the replay time within the region, places the replay camera for the car's recorded
// position at that time and, while playing, moves the time line along. The caller has checked the
// region and the ghost.
void seqReplayCameraEdit::ghostPlayback(const cCourse* course, uint32_t selected, bool play) {
  cGhostResource* ghost = resource.getGhost();
  // Together with the test below this keeps the time inside the region, also after a newly picked
  // camera has moved it. A region of 12000 + 3000 starts over at 12000 once the time passes 15000.
  if (static_cast<float>(ulRegionStart) > fReplayTime) fReplayTime = static_cast<float>(ulRegionStart);
  if (play) fReplayTime += static_cast<float>(_sSystem::getFrameTime() - ulPrevFrameTime);
  if (fReplayTime > static_cast<float>(ulRegionStart) + static_cast<float>(ulRegionLength)) {
    fReplayTime = static_cast<float>(ulRegionStart);
  }
  cCarState state;
  state.init();
  ghost->get(followedCar(), static_cast<long>(fReplayTime), &state);
  const cPathUtil* path = course->getCenterPath();
  const float p = path != nullptr ? path->searchPointByArc(state.position, courseIsType3()) : 0.0f;
  LibRepCam::cExecutor* executor = pKeyPanel->getExecutor();
  cCamera* replay = channelCamera(slReplayCamera);
  if (path == nullptr || replay == nullptr) return;
  const cCam* camera = executor->update(path, state.position, p, isReverse(), selected);
  if (camera == nullptr) return;
  // The pose has to be in the replay camera before trimNearClip measures from it.
  executor->load(replay);
  if ((camera->_ulFlags & cCam::kFLAG_FIX_NEAR) == 0) trimNearClip(replay, p);
  if (play && camera->_fLength != 0.0f) {
    // The car's share of the stretch, counted in driving direction: at index 110 of 100 + 50 it is
    // 0.2, in reverse 0.8. It is clamped because the car can be slightly outside the range.
    float u = (p - camera->_fBegin) / camera->_fLength;
    if (isReverse()) u = 1.0f - u;
    fTimeline = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    pKeyPanel->getTimeLine()->setValue(fTimeline);
  }
  // Comes last because it takes the near plane as trimmed above.
  cSuperPlayCamera::setDOFParams(&state, replay->v3Position, replay->fNear, replay->fFar, replay->fFovY);
}

// Stands in when no ghost passes through the stretch: a point moves along the course path and the
// camera films that point.
void seqReplayCameraEdit::sliderPlayback(const cCourse* course, bool play) {
  cCam* camera = pKeyPanel->getCurrentCamera();
  cCamera* replay = channelCamera(slReplayCamera);
  if (camera == nullptr || replay == nullptr) return;
  // Paused, the user's slider sets the position; playing, the position sets the slider at the end.
  if (!play) fTimeline = pKeyPanel->getTimeLine()->getValue();
  const float u = isReverse() ? 1.0f - fTimeline : fTimeline;
  const cPathUtil* path = course->getCenterPath();
  const float x = u * camera->_fLength + camera->_fBegin;
  const _sVector3d point = path != nullptr ? path->getPointEx(x) : _sVector3d{0, 0, 0};
  camera->update(point, fTimeline);
  if (const LibRepCam::sFrame* f = camera->_pCurrentFrame) {
    const _sVector3d look = sub(f->v3Target, f->v3Pos);
    // The frame's up value is a point, like its target, so the position is subtracted to get a
    // direction.
    const _sVector3d up = sub(f->v3Up, f->v3Pos);
    // A zero direction cannot be normalized; the replay camera then keeps its last pose.
    if (lengthSq(look) > 0.0f && lengthSq(up) > 0.0f) {
      replay->v3Position = f->v3Pos;
      replay->v3Interest = f->v3Target;
      // Takes out the part of up that runs along the view, so the two are at right angles.
      replay->v3Up = normalize(cross(cross(look, up), look));
      replay->fFovY = f->fFovY;
      replay->bUpdateProjection = true;
      if ((camera->_ulFlags & cCam::kFLAG_FIX_NEAR) != 0) {
        replay->fNear = f->fNear;
      } else {
        trimNearClip(replay, x);
      }
    }
  }
  if (play) {
    // Each call advances 0.125 path points whatever the camera's length, so a length of 50 takes
    // 400 calls. A zero length does not advance.
    if (camera->_fLength > 0.0f) fTimeline += 0.125f / camera->_fLength;
    if (fTimeline > 1.0f) fTimeline = 0.0f;
    pKeyPanel->getTimeLine()->setValue(fTimeline);
  }
}

void seqReplayCameraEdit::updateEditMode() {
  cCam* camera = pKeyPanel->getCurrentCamera();
  const cCourse* course = getCourse();
  if (camera == nullptr || course == nullptr) return;
  const bool play = pKeyPanel->getCheckBox(cRepCamUI::kPLAY_AUTO)->isChecked();
  // The search goes through the recording, so it runs only when another camera is picked. A range
  // changed with the markers does not start it.
  if (pKeyPanel->getCameraList()->isOnChangeItem()) {
    unsigned long start = ulRegionStart;
    unsigned long length = ulRegionLength;
    const float a = isReverse() ? camera->_fBegin + camera->_fLength : camera->_fBegin;
    const float b = isReverse() ? camera->_fBegin : camera->_fBegin + camera->_fLength;
    bRegionValid = findRegion(a, b, start, length);
    ulRegionStart = static_cast<uint32_t>(start);
    ulRegionLength = static_cast<uint32_t>(length);
  }
  if (bRegionValid && ghostLoaded()) {
    ghostPlayback(course, pKeyPanel->getCameraList()->getSelectedItemIndex(), play);
  } else {
    sliderPlayback(course, play);
  }
}

// Runs with edit mode off. While C is held the view goes through the replay camera, posed like the
// gizmo; letting go brings back the saved view.
void seqReplayCameraEdit::gizmoView() {
  cCameraChannel* channel = devcamera::current();
  cCamera* replay = channelCamera(slReplayCamera);
  if (channel == nullptr || replay == nullptr) return;
  if (_sInterface::checkKeyboardSts(kKeyGizmo)) {
    // The pose is copied only while another camera is active, so the gizmo is not followed once
    // the replay camera has taken over.
    if (channel->slActive != slReplayCamera) {
      const cCamera3DUI* gizmo = pKeyPanel->getCameraGizmo();
      _sVector3d position{0, 0, 0};
      gizmo->getPositionHandle()->getWorldPosition(position);
      _sVector3d front;
      _sVector3d side;
      _sVector3d up;
      gizmo->calcBase(front, side, up);
      replay->v3Position = position;
      replay->v3Interest = add(position, front);
      replay->v3Up = up;
      replay->fFovY = gizmo->fFov;
      replay->bUpdateProjection = true;
      slSavedCamera = channel->slActive;
      switchCamera(slReplayCamera, kEditBlendMs);
    }
    const cCam* camera = pKeyPanel->getCurrentCamera();
    // Without a key at the timeline's selection the near clip stays as it is.
    const LibRepCam::sFrame* key = pKeyPanel->getCurrentKey();
    if (camera != nullptr && key != nullptr) {
      if ((camera->_ulFlags & cCam::kFLAG_FIX_NEAR) != 0) {
        replay->fNear = key->fNear;
        replay->bUpdateProjection = true;
      } else {
        // The key's time is a fraction of the camera's range and is turned into a path index here.
        trimNearClip(replay, key->fTime * camera->_fLength + camera->_fBegin);
      }
    }
  } else if (slSavedCamera != -1) {
    switchCamera(slSavedCamera, kEditBlendMs);
    slSavedCamera = -1;
  }
}

// Runs in every frame with a key panel, also during a camera blend, since the race and the capture
// tester must go on then.
void seqReplayCameraEdit::afterFrame() {
  cCameraChannel* channel = devcamera::current();
  const int32_t active = channel != nullptr ? channel->slActive : -1;
  cRenderer* renderer = cRenderer::getInstance();
  // Depth of field is on only while the ghost's car drives the replay camera, because only
  // ghostPlayback sets its parameters.
  if (renderer != nullptr) renderer->bEnableDOF = bEditMode && bRegionValid && ghostLoaded() && active == slReplayCamera;
  // The test for active >= 0 matters when there is no channel and no onboard camera: both are then
  // -1 and would count as equal.
  if (pActor != nullptr) pActor->slDrawMode = active == slOnboardCamera && active >= 0 ? 2 : 0;
  if (_sInterface::checkKeyboardTrg(kKeyFocus)) {
    // An empty slot or a camera of another type gives null, and the key does nothing.
    if (auto* viewer = dynamic_cast<cViewerCamera*>(channelCamera(slViewerCamera))) {
      _sVector3d at{0, 0, 0};
      const cCamera3DUI* gizmo = pKeyPanel != nullptr ? pKeyPanel->getCameraGizmo() : nullptr;
      const i3DUINode* handle = gizmo != nullptr ? gizmo->getTransHandle() : nullptr;
      // The focus goes to the gizmo if it and its handle are visible, otherwise to the car, and to
      // the origin if there is neither.
      if (handle != nullptr && handle->isEnableVisible() && gizmo->isEnableVisible()) {
        handle->getWorldPosition(at);
      } else if (pActor != nullptr && pActor->pCurrentCarState != nullptr) {
        at = pActor->pCurrentCarState->position;
      }
      const _sSerial::_sVector4d sphere{at.x, at.y, at.z, 3.0f};
      viewer->focus(&sphere);
    }
  }
  // The tester moves on before it is asked about capturing, so a capture that starts or ends here
  // counts for this frame.
  if (pCapTester != nullptr) pCapTester->update(pKeyPanel != nullptr ? pKeyPanel->getExecutor() : nullptr);
  const bool capturing = pCapTester != nullptr && pCapTester->isInCapturing();
  cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr;
  if (!capturing) {
    // During a capture the race is not updated here and the line art is off, which keeps the
    // editor's lines out of the pictures.
    if (pRace != nullptr) pRace->update();
    if (art != nullptr) art->setEnable(true);
  } else if (art != nullptr) {
    art->setEnable(false);
  }
}

void seqReplayCameraEdit::onUpdateRace() {
  if (pKeyPanel == nullptr) return;
  // 1.
  if (pCapTester != nullptr && !pCapTester->isInCapturing()) updateGhostPanel();
  // 2 to 6, not during a blend.
  if (!blending()) {
    const cCameraChannel* channel = devcamera::current();
    const int32_t active = channel != nullptr ? channel->slActive : -1;
    const cUi* ui = tInterfaceSupport<cUi>::pInstance;
    // The view button has no effect on the replay camera; edit mode or the C key has to release it
    // first.
    if (ui != nullptr && (ui->ulTrg & cUi::kBTN_VIEW) != 0 && active != slReplayCamera) changeView();
    // The key is handled before bEditMode is tested, so the new mode already works in this frame.
    if (_sInterface::checkKeyboardTrg(kKeyEdit)) toggleEditMode();
    if (bEditMode) {
      updateEditMode();
    } else {
      gizmoView();
    }
  }
  // 7.
  afterFrame();
}
