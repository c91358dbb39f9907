// cVostBack: the background placed before the camera, and its list switch.
#include "game/devtests/VostBack.h"

#include <cmath>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/velk_trunk.h"

// Indexed by MOMENTUM_LIST_ID, and not in step with it: id 1 selects module list 3 and id 3
// selects module list 1.
const uint32_t cVostBack::aulModuleList[kMomentumLists] = {0, 3, 4, 1, 2, 5, 6, 7, 8};

cVostBack::~cVostBack() = default;

bool cVostBack::initialize(VelkDataInst* instance, unsigned long branch, float speed) {
  // A draw that comes before the first onUpdate then advances the trunk by nothing.
  fStep = 0.0f;
  return cRawVostEffect::initialize(instance, branch, speed);
}

void cVostBack::onUpdate(float step) { fStep = step; }

_sSerial::_sMatrix34 cVostBack::placement(const _sSerial::_sMatrix34& v) {
  // The 3 x 3 part inverted by cofactors over the determinant.
  const float c00 = v.m[1][1] * v.m[2][2] - v.m[1][2] * v.m[2][1];
  const float c01 = v.m[1][2] * v.m[2][0] - v.m[1][0] * v.m[2][2];
  const float c02 = v.m[1][0] * v.m[2][1] - v.m[1][1] * v.m[2][0];
  const float det = v.m[0][0] * c00 + v.m[0][1] * c01 + v.m[0][2] * c02;
  _sSerial::_sMatrix34 r = _sSerial::_sMatrix34::unit;
  // When the determinant is too small to divide by, r keeps its unit rotation and the translation
  // below is still worked out with it.
  if (std::fabs(det) > _sMath::EPSILON) {
    const float k = 1.0f / det;
    r.m[0][0] = c00 * k;
    r.m[1][0] = c01 * k;
    r.m[2][0] = c02 * k;
    r.m[0][1] = (v.m[0][2] * v.m[2][1] - v.m[0][1] * v.m[2][2]) * k;
    r.m[1][1] = (v.m[0][0] * v.m[2][2] - v.m[0][2] * v.m[2][0]) * k;
    r.m[2][1] = (v.m[0][1] * v.m[2][0] - v.m[0][0] * v.m[2][1]) * k;
    r.m[0][2] = (v.m[0][1] * v.m[1][2] - v.m[0][2] * v.m[1][1]) * k;
    r.m[1][2] = (v.m[0][2] * v.m[1][0] - v.m[0][0] * v.m[1][2]) * k;
    r.m[2][2] = (v.m[0][0] * v.m[1][1] - v.m[0][1] * v.m[1][0]) * k;
  }
  // Translation R' x ((0, 0, -927.05) - t).
  const float d[3] = {-v.m[0][3], -v.m[1][3], -kDistance - v.m[2][3]};
  for (int i = 0; i < 3; ++i) r.m[i][3] = r.m[i][0] * d[0] + r.m[i][1] * d[1] + r.m[i][2] * d[2];
  return r;
}

void cVostBack::onDraw() {
  const _sSceneManager* manager = _sSceneManager::get(getValidSceneManagerID());
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  // Set before the trunk runs and the object is drawn, so both follow the camera's current view.
  // Without a camera the previous matrix stays.
  if (camera != nullptr) setMatrix(placement(camera->mtxView));
  if (VelkTrunk* trunk = getTrunk()) trunk->ServerExec(fStep);
  cVostObject::onDraw();
}

void cVostBack::setCurrentMomentumList(MOMENTUM_LIST_ID id) {
  // The id indexes the table, so one outside it leaves the current list running.
  if (id < 0 || id >= kMomentumLists) return;
  if (VelkTrunk* trunk = getTrunk()) trunk->SetCurrentMomlistId(1, 1, aulModuleList[id]);
}
