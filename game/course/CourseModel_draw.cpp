// The course model's per-frame drawing, its draw modes and its drawing switches.
//
// Each frame the main camera is placed on the centre path; the course pieces, mountains, sky,
// trees and galleries go to their own scene managers, and the reflection passes get only the
// few blocks around the camera that they can show: the car reflection the block of the
// reflection camera's path point and its neighbour, the road reflection two or three blocks
// around the current one (one more behind when the view looks into the near end of a block).
#include "game/course/CourseModel.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/CameraInterface.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/Navimap.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/util/PathUtil.h"

namespace {

// The scene managers the drawing names itself.
constexpr uint32_t kBackMirror = cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR;
constexpr uint32_t kMain = cRenderer::kSCENE_MANAGER_ID_MAIN;
constexpr uint32_t kCarSpecular = cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR;
// The stretch combiner's bit the course sets while it draws.
constexpr uint32_t kStretchCombinerCourse = 4;
// How far above the road the luminance overlay is drawn.
constexpr float kLuminanceLift = 0.1f;

void drawSet(cCourseObjectEx* set, uint32_t managerId) {
  if (set == nullptr) return;
  if (_sSceneManager* manager = _sSceneManager::get(managerId)) set->draw(manager, true);
}

void drawSetInOwnManager(cCourseObjectEx* set) {
  if (set != nullptr) drawSet(set, set->sceneManagerID);
}

void drawSkyInto(cCourseObject* sky, uint32_t managerId) {
  if (sky == nullptr) return;
  sky->ulSceneManagerID = managerId;
  sky->draw();
}

// The position of the camera a scene manager has attached; false without one.
bool attachedCameraPosition(uint32_t managerId, _sSerial::_sVector3d& position) {
  const _sSceneManager* manager = _sSceneManager::get(managerId);
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (camera == nullptr) return false;
  position = camera->vPosition;
  return true;
}

// The in-car view is active on the main channel: the blend's target while blending.
bool mainChannelIsOnboard() {
  const cCameraInterface* cameras = cCameraInterface::getInstance();
  const cCameraChannel* channel = cameras != nullptr ? cameras->getMainChannel() : nullptr;
  if (channel == nullptr) return false;
  const cCamera* camera = channel->getCamera(channel->bInterpolating ? channel->slInterpolateTarget : channel->slActive);
  return camera != nullptr && camera->slKind == cCamera::kKIND_ONBOARD;
}

// The block holding a path point and the neighbour on the side its fraction leans to.
void drawBlockOfPoint(cCourseObject& object, const cPathIndexer& indexer, int32_t point) {
  uint32_t block = 0;
  float fraction = 0.0f;
  indexer.getModelIndex(point, block, fraction);
  object.draw(block, fraction);
}

int32_t truncated(float position) { return static_cast<int32_t>(position); }

}  // namespace

void cCourseModel::draw() {
  if (!_bCreatedObject) return;
  _sSceneManager* main = _sSceneManager::get(kMain);
  const _sCamera* camera = main != nullptr ? main->getAttachedCamera() : nullptr;
  if (camera == nullptr) return;

  // Where the main camera stands on the centre path and which way it looks along it.
  int32_t viewDirection = 1;
  if (_pPath != nullptr) {
    _fPathPosition = _pPath->searchPointEx(camera->vPosition, truncated(_fPathPosition));
    // Off the path (-1) the direction stays forward rather than reading an arbitrary segment.
    if (_fPathPosition >= 0.0f) {
      viewDirection = _pPath->getPathDirection(static_cast<uint32_t>(truncated(_fPathPosition)), camera->vDirection,
                                               isCircuit());
    }
  }

  cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) renderer->setStretchCombinerFlag(renderer->getStretchCombinerFlag() | kStretchCombinerCourse);
  const bool backMirror = renderer != nullptr && renderer->bDrawBackMirror;

  if (_pNavimap != nullptr) _pNavimap->draw();

  const bool onPath = isOnPath();
  _cFrustum.set(camera);

  drawSetInOwnManager(_pNormal);
  if (backMirror) {
    drawSetInOwnManager(_pNormalBM);
    drawSkyInto(_pSky, kBackMirror);
    drawSet(_pMountain, kBackMirror);
  }
  if (_abEnableDraw[MODEL_MOUNTAIN]) drawSetInOwnManager(_pMountain);
  if (_abEnableDraw[MODEL_SKY]) drawSkyInto(_pSky, kMain);

  uint32_t blockIndex = 0;
  float fraction = 0.0f;
  getBlock(_fPathPosition, blockIndex, fraction);

  // The shadow caster: the block under the shadow caster and its neighbour, or everything.
  if (_pscoShadow != nullptr) {
    int32_t point = -1;
    if (onPath && renderer != nullptr) point = _pPath->searchPoint(renderer->getShadowCasterPos(0), truncated(_fPathPosition), 1);
    if (point >= 0) {
      drawBlockOfPoint(*_pscoShadow, *_pIndexer, point);
    } else {
      _pscoShadow->draw();
    }
  }

  // The car reflection: only while its pass collects packets this frame.
  const _sSceneManager* carSpecular = _sSceneManager::get(kCarSpecular);
  if (_abEnableDraw[MODEL_SPECULAR] && carSpecular != nullptr && carSpecular->isBeginPacketList()) {
    if (_pSpecular != nullptr) {
      _pSpecular->ulSceneManagerID = kCarSpecular;
      const int32_t points = _pPath != nullptr ? _pPath->getCount() : 0;
      _sSerial::_sVector3d eye;
      if (onPath && points > 0 && attachedCameraPosition(kCarSpecular, eye)) {
        _lSpecularPathIndex = _pPath->searchPoint(eye, _lSpecularPathIndex, _lDirection);
        _lSpecularPathIndex = rangePathIndex(_lSpecularPathIndex, points, isCircuit());
        drawBlockOfPoint(*_pSpecular, *_pIndexer, _lSpecularPathIndex);
      } else {
        _pSpecular->draw();
      }
    }
    if (_pSpecularSky != nullptr) drawSkyInto(_pSpecularSky, kCarSpecular);
  }

  // The road reflection.
  if (_abEnableDraw[MODEL_MIRRORED]) {
    if (_pMirroredSky != nullptr) _pMirroredSky->draw();
    if (_pMirrored != nullptr) {
      if (!onPath) {
        _pMirrored->draw();
      } else {
        const int32_t step = _pIndexer->bReversed ? -viewDirection : viewDirection;
        const bool circuit = isCircuit();
        const uint32_t blocks = static_cast<uint32_t>(_pMirrored->getBlocks().size());
        const sBlockRun run = selectMirroredBlocks(blockIndex, fraction, step, blocks, circuit);
        if (run.ulStart < blocks) {
          _pMirrored->draw(run.ulStart, run.ulCount, step, circuit, _cFrustum);
        } else {
          _pMirrored->draw(_cFrustum);
        }
      }
    }
  }

  if (_pPathTreeObject != nullptr) _pPathTreeObject->draw(true);
  if (backMirror && _pPathTreeObjectBM != nullptr) _pPathTreeObjectBM->draw(true);

  if (_abEnableDraw[MODEL_GALLERY] && _pPathGalleryObject != nullptr) {
    _pPathGalleryObject->draw(getGalleryViewer());
  }

  if (_abEnableDraw[MODEL_LUMINANCE] && _pLuminanceMesh != nullptr) {
    _pLuminanceMesh->draw(main, _sSerial::_sVector3d{0.0f, kLuminanceLift, 0.0f});
  }
}

_sSerial::_sVector3d cCourseModel::getGalleryViewer() const {
  _sSerial::_sVector3d viewer = {0.0f, 0.0f, 0.0f};
  attachedCameraPosition(kMain, viewer);
  // From the in-car view the galleries are placed around the car's reflection camera.
  if (mainChannelIsOnboard()) attachedCameraPosition(kCarSpecular, viewer);
  return viewer;
}

void cCourseModel::setEnableDraw(MODEL_ID id, bool enable) {
  if (id >= 0 && id < MODEL_MAX) _abEnableDraw[id] = enable;
}

bool cCourseModel::getEnableDraw(MODEL_ID id) const { return id >= 0 && id < MODEL_MAX && _abEnableDraw[id]; }

void cCourseModel::setDrawMode(uint32_t mode) { _uDrawMode = mode; }

uint32_t cCourseModel::getDrawMode() const { return _uDrawMode; }

void cCourseModel::updateDrawMode() {
  if (_uDrawMode == _uAppliedDrawMode) return;
  const auto mode = static_cast<cCourseObjectEx::DRAW_MODE>(_uDrawMode);
  // The set's own mode change goes through its holders: the debugger's materials taken off,
  // the shaders reset, the mode's materials detached by name and the rest listed again.
  if (_pNormal != nullptr) _pNormal->setDrawMode(mode);
  if (_pNormalBM != nullptr) {
    const bool simplify = _pCourseData != nullptr && _pCourseData->bSimplifyBM;
    _pNormalBM->setDrawMode(simplify ? cCourseObjectEx::kDEMO : mode);
  }
  if (_pSky != nullptr) _pSky->setDrawMode(static_cast<cCourseObject::DRAW_MODE>(_uDrawMode));
  _uAppliedDrawMode = _uDrawMode;
}

void cCourseModel::setEnableCulling(bool enable) {
  _bEnableCulling = enable;
  if (!_bCreatedObject) return;
  if (_pNormal != nullptr) _pNormal->bEnableCulling = enable;
  if (_pPathTreeObject != nullptr) _pPathTreeObject->bEnableVisibleTable = enable;
  if (_pscoShadow != nullptr) _pscoShadow->bCulling = enable;
  if (_pSpecular != nullptr) _pSpecular->bCulling = enable;
  if (_pMirrored != nullptr) _pMirrored->bCulling = enable;
  // Skies surround the camera: never culled.
  if (_pSky != nullptr) _pSky->bCulling = false;
  if (_pMirroredSky != nullptr) _pMirroredSky->bCulling = false;
  if (_pSpecularSky != nullptr) _pSpecularSky->bCulling = false;
}

void cCourseModel::setEnableDrawGroup(uint32_t group, bool enable) {
  if (group == 0 || group >= cCourseObjectEx::kDRAW_GROUPS) return;
  const uint32_t bit = 1u << group;
  _ulDisabledDrawGroup = enable ? (_ulDisabledDrawGroup & ~bit) : (_ulDisabledDrawGroup | bit);
  for (cCourseObjectEx* set : {_pNormal, _pNormalBM, _pMountain}) {
    if (set != nullptr) set->ulDisabledDrawGroup = _ulDisabledDrawGroup;
  }
}

bool cCourseModel::isEnableDrawGroup(uint32_t group) const {
  return group == 0 || group >= cCourseObjectEx::kDRAW_GROUPS || ((_ulDisabledDrawGroup >> group) & 1u) == 0;
}

void cCourseModel::setDrawFlagCourse(bool high, bool middle) {
  if (_pNormal == nullptr) return;
  _pNormal->bDrawLOD[0] = high;
  _pNormal->bDrawLOD[1] = middle;
}

void cCourseModel::setDrawFlagTrees(bool high, bool middle, bool lowest) {
  if (_pPathTreeObject == nullptr) return;
  _pPathTreeObject->bDrawHigh = high;
  _pPathTreeObject->bDrawMiddle = middle;
  _pPathTreeObject->bDrawLowest = lowest;
}

void cCourseModel::toCheapShading(_sSerial::_sSceneDatabase* database) {
  if (database == nullptr) return;
  const int32_t n = database->getStateNumber();
  for (int32_t i = 0; i < n; ++i) {
    _sSerial::_sState* state = database->getState(i);
    if (state != nullptr && std::strcmp(state->shaderName.getText(), "bgV") == 0) state->shaderName.set("bgVN");
  }
}

cCourseModel::sBlockRun cCourseModel::selectMirroredBlocks(uint32_t blockIndex, float fraction, int32_t step,
                                                           uint32_t blockNumber, bool circuit) {
  sBlockRun run;
  run.ulStart = blockIndex;
  run.ulCount = 2;
  const bool intoNearEnd = (step > 0 && fraction < 0.1f) || (step < 0 && fraction > 0.9f);
  const bool bothSides = blockIndex > 0 && int64_t(blockIndex) < int64_t(blockNumber) - 1;
  if (blockNumber > 0 && intoNearEnd && (bothSides || circuit)) {
    const int64_t n = blockNumber;
    run.ulStart = static_cast<uint32_t>((((n + int64_t(blockIndex) - step) % n) + n) % n);
    run.ulCount = 3;
  }
  return run;
}

int32_t cCourseModel::rangePathIndex(int32_t index, int32_t pointNumber, bool circuit) {
  if (pointNumber <= 0) return index;
  if (circuit) return static_cast<int32_t>(((int64_t(index) % pointNumber) + pointNumber) % pointNumber);
  if (index < 0) return 0;
  return index >= pointNumber ? pointNumber - 1 : index;
}

bool cCourseModel::isOnPath() const { return _pIndexer != nullptr && _pPath != nullptr && _fPathPosition >= 0.0f; }

bool cCourseModel::isCircuit() const { return _pCourseData != nullptr && _pCourseData->slCourseType == kCircuitCourseType; }

void cCourseModel::getBlock(float pathPosition, uint32_t& blockIndex, float& fraction) const {
  blockIndex = 0;
  fraction = 0.0f;
  if (isOnPath()) _pIndexer->getModelIndex(truncated(pathPosition), blockIndex, fraction);
}
