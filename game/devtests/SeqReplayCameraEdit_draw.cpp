// seqReplayCameraEdit: the race phase's draw: the key panel's step, the region markers that
// set the selected camera's range, the corner markers, the race and the ghost cars.
#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Race.h"
#include "game/camera/LibRepCam.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/devtests/RegMarker.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/RepCapTester.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/effect/SSCaptor.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"
#include "game/util/CornerSegment.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"

using LibRepCam::cCam;
using _sSerial::_sVector3d;
using namespace arith;

namespace {

// Draws one frame of the race phase and, while doing so, keeps the selected camera's path range
// and the region marker in step. The key panel draws first, because its result tells whether the
// marker takes the camera's range or the camera takes the marker's. Corner markers follow if their
// box is checked, then the race and the ghost's cars, both left out when the capture tester's draw
// returns false. The ghost's cars are posed at fReplayTime, which the race phase's update moves.
constexpr unsigned long kMainSceneManager = 10;
// Corner markers further than this beyond the near plane are culled.
constexpr float kCornerDepth = 300.0f;
constexpr float kSqueeze = 0.01f;

}  // namespace

// On a change the marker takes the camera's range. Otherwise the camera takes the marker's range,
// and its key times are recomputed so that each key stays at the same place on the path.
void seqReplayCameraEdit::updateRegionMarkers(bool changed) {
  cCam* camera = pKeyPanel->getCurrentCamera();
  if (camera == nullptr || pRegMarker == nullptr) return;
  const float cb = camera->_fBegin;
  const float cl = camera->_fLength;
  pRegMarker->update();
  const float mb = pRegMarker->fBegin;
  const float ml = pRegMarker->fLength;
  const auto takeCameraRange = [&] {
    pRegMarker->fBegin = cb;
    pRegMarker->resetUI();
    pRegMarker->fLength = cl;
    pRegMarker->resetUI();
  };
  const int32_t n = camera->getKeyCount();
  if (changed) {
    takeCameraRange();
  } else if (n > 0) {
    std::vector<float> u(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      // A key time is a fraction of the camera's range, so it goes to a path index and back to a
      // fraction of the marker's range. With camera 100 + 50, marker 110 + 40 and time 0.5, the
      // index is 125 and the new time 0.375. A marker of zero length gives 0 instead of a division
      // by zero.
      u[static_cast<size_t>(i)] = ml != 0.0f ? (cl * camera->getKey(i)->fTime + cb - mb) / ml : 0.0f;
    }
    // Clamping would push two keys onto one end of the range, for example -0.1 and 0.005 at the
    // start. Such a marker move is refused and the marker goes back to the camera's range. A
    // single key is only clamped.
    const bool squeezed = n >= 2 && ((u[0] < 0.0f && u[1] < kSqueeze) ||
                                     (u[static_cast<size_t>(n - 1)] > 1.0f && 1.0f - u[static_cast<size_t>(n - 2)] < kSqueeze));
    if (squeezed) {
      takeCameraRange();
    } else {
      // Every time is stored before the first updateKey call, so each call sees the complete new
      // set.
      for (int32_t i = 0; i < n; ++i) camera->getKey(i)->fTime = std::clamp(u[static_cast<size_t>(i)], 0.0f, 1.0f);
      for (int32_t i = 0; i < n; ++i) camera->updateKey(static_cast<uint32_t>(i));
      pKeyPanel->updateKeyList();
      camera->_fBegin = mb;
      camera->_fLength = ml;
    }
  } else {
    camera->_fBegin = mb;
    camera->_fLength = ml;
  }
  pRegMarker->draw();
}

void seqReplayCameraEdit::drawCorners() {
  ulCornerMarkers = 0;
  const cCourse* course = getCourse();
  const cPathUtil* path = course != nullptr ? course->getCenterPath() : nullptr;
  const _sSceneManager* manager = _sSceneManager::get(kMainSceneManager);
  const _sCamera* attached = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  const cRenderer* renderer = cRenderer::getInstance();
  cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr;
  if (path == nullptr || attached == nullptr || pCorners == nullptr) return;
  // The shortened far plane goes on a copy, so the camera that draws the scene keeps its own.
  _sCamera near = *attached;
  near.fFar = near.fNear + kCornerDepth;
  cArith::cFrustum frustum;
  frustum.set(&near);
  // The angle grows by 0.01 radian per unit of system time, one turn in about 628 units.
  const float s = static_cast<float>(_sSystem::getTime()) * 0.01f;
  const bool reverse = isReverse();
  const _sVector3d up{0.0f, 1.0f, 0.0f};
  for (int32_t i = 0; i < pCorners->getCount(); ++i) {
    const cCornerSegment::CORNER* corner = pCorners->getCorner(i);
    if (corner == nullptr) continue;
    const _sSerial::_sVector4d colour = (i & 1) == 0 ? _sSerial::_sVector4d{1, 0, 0, 1} : _sSerial::_sVector4d{0, 0, 1, 1};
    // In reverse the car meets the corner's end first, so the marker stands there.
    const int32_t B = reverse ? corner->ssEnd : corner->ssStart;
    const _sVector3d P = path->getPoint(B);
    if (frustum.isInside(P)) {
      // The two upper points lie 0.3 to either side of the axis, half a turn apart. With a height
      // of 0.5196 this is an equilateral triangle of side 0.6, standing on its tip at P.
      const _sVector3d a{P.x + 0.3f * std::cos(s), P.y + 0.5196f, P.z + 0.3f * std::sin(s)};
      const _sVector3d b{P.x + 0.3f * std::cos(s + 3.1415927f), P.y + 0.5196f, P.z + 0.3f * std::sin(s + 3.1415927f)};
      if (art != nullptr) art->drawTriangle(P, a, b, colour, true);
      ++ulCornerMarkers;
    }
    // Two flat arrows lie 20 path points before and after B. Each has its tip at Q and points
    // towards B, since d runs from point 20 to point 19.
    for (const int32_t sideStep : {-1, 1}) {
      const _sVector3d Q = add(path->getPoint(B + 20 * sideStep), _sVector3d{0.0f, 0.1f, 0.0f});
      const _sVector3d d = sub(add(path->getPoint(B + 19 * sideStep), _sVector3d{0.0f, 0.1f, 0.0f}), Q);
      const _sVector3d w = cross(d, up);
      // Coinciding path points or a vertical step leave no direction to normalize, so that arrow
      // is neither drawn nor counted.
      if (!frustum.isInside(Q) || lengthSq(w) <= 0.0f || lengthSq(d) <= 0.0f) continue;
      const _sVector3d dn = normalize(d);
      const _sVector3d wn = normalize(w);
      const _sVector3d back = madd(Q, dn, -0.45f);
      if (art != nullptr) {
        art->drawTriangle(Q, madd(back, wn, 0.45f * 0.5773672f), madd(back, wn, -0.45f * 0.5773672f), colour, true);
      }
      ++ulCornerMarkers;
    }
  }
}

void seqReplayCameraEdit::drawGhostCars() {
  cGhostResource* ghost = resource.getGhost();
  if (!bEditMode || !bRegionValid || ghost == nullptr || ghost->getCarCount() < 1) return;
  const cCarDB* cars = cCarDB::_pInstance;
  // Model i belongs to car i of the ghost, so the loop stops at the shorter of the two.
  const auto count = std::min<size_t>(static_cast<size_t>(ghost->getCarCount()), resource.getCarModels().size());
  for (size_t i = 0; i < count; ++i) {
    const uint16_t id = ghost->aPlayerInfo[i].carSpec.nCarID;
    const cCarData* data = cars != nullptr ? cars->getCarByID(id) : nullptr;
    // A car the car table lacks has no wheel layout: it is not drawn.
    if (data == nullptr || data->pSoftParam == nullptr) continue;
    // q[0] and q[1] are the sideways offsets of the two wheel pairs, q[2] and q[3] their distances
    // along z, the second pair on the negative side.
    const float* q = data->pSoftParam.get();
    cCarState state;
    state.init();
    state.tirePosition[0] = {q[0], 0.0f, q[2]};
    state.tirePosition[1] = {-q[0], 0.0f, q[2]};
    state.tirePosition[2] = {q[1], 0.0f, -q[3]};
    state.tirePosition[3] = {-q[1], 0.0f, -q[3]};
    ghost->get(static_cast<long>(i), static_cast<long>(fReplayTime), &state);
    cCarModel* model = resource.getCarModel(i);
    model->update(&state, false);
    model->draw();
  }
}

void seqReplayCameraEdit::onDrawRace() {
  if (pKeyPanel == nullptr) return;
  // 1.
  const bool changed = pKeyPanel->draw(getCourse());
  // 2.
  updateRegionMarkers(changed);
  // 3.
  if (pCornerBox != nullptr && pCornerBox->isChecked()) drawCorners();
  // 4.
  if (pCapTester != nullptr && pCapTester->getCaptor() != nullptr && !pCapTester->draw()) return;
  // 5.
  if (pRace != nullptr) pRace->draw();
  // 6.
  drawGhostCars();
}
