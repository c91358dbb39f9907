// The course model's per-frame drawing, its draw modes and its drawing switches.
#include "game/course/CourseModel.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "game/course/CourseObjectEx.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/scenery/PathTreeObjectEx.h"

void cCourseModel::draw() {}

void cCourseModel::setEnableDraw(MODEL_ID id, bool enable) {
  if (id >= 0 && id < MODEL_MAX) _abEnableDraw[id] = enable;
}

bool cCourseModel::getEnableDraw(MODEL_ID id) const { return id >= 0 && id < MODEL_MAX && _abEnableDraw[id]; }

void cCourseModel::setDrawMode(uint32_t mode) { _uDrawMode = mode; }

uint32_t cCourseModel::getDrawMode() const { return _uDrawMode; }

void cCourseModel::updateDrawMode() {}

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

cCourseModel::sBlockRun cCourseModel::selectMirroredBlocks(uint32_t, float, int32_t, uint32_t, bool) { return {}; }

int32_t cCourseModel::rangePathIndex(int32_t index, int32_t, bool) { return index; }

bool cCourseModel::isOnPath() const { return false; }

bool cCourseModel::isCircuit() const { return _pCourseData != nullptr && _pCourseData->slCourseType == kCircuitCourseType; }

void cCourseModel::getBlock(float, uint32_t& blockIndex, float& fraction) const {
  blockIndex = 0;
  fraction = 0.0f;
}
