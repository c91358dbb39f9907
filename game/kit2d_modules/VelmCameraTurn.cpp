// The camera-facing turns.
#include "game/kit2d_modules/VelmCameraTurn.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "kit2d/render/xol_env.h"

namespace {

KfVector unit(float x, float y, float z) { return velmTurnUnit(x, y, z); }

}  // namespace

bool velmCurrentCamera(sVelmCamera* out) {
  if (g_pEnv == nullptr || g_pEnv->_pCurrentCamera == nullptr) return false;
  const _sCamera* c = g_pEnv->_pCurrentCamera->_pCamera;
  if (c == nullptr) return false;
  out->position = KfVector{c->vPosition.x, c->vPosition.y, c->vPosition.z, 0.0f};
  out->target = KfVector{c->vInterest.x, c->vInterest.y, c->vInterest.z, 0.0f};
  out->up = KfVector{c->mtxView.m[1][0], c->mtxView.m[1][1], c->mtxView.m[1][2], 0.0f};
  return true;
}

KfVector velmToCamera(const QetMatrix* m, const sVelmCamera& camera) {
  return unit(camera.position.x - m->m[3], camera.position.y - m->m[7], camera.position.z - m->m[11]);
}

bool velmIsBehindCamera(const QetMatrix* m, const sVelmCamera& camera) {
  const KfVector z = velmToCamera(m, camera);
  const float dx = camera.target.x - camera.position.x;
  const float dy = camera.target.y - camera.position.y;
  const float dz = camera.target.z - camera.position.z;
  return dx * z.x + dy * z.y + dz * z.z > 1.5707964f;
}

sVelmCameraView velmCurrentCameraView() {
  sVelmCameraView view;
  view.present = velmCurrentCamera(&view.camera);
  // The up axis is made unit here because velmTurnToEye uses it as given, both as a column and in
  // the cross product. Without a camera the default +Y stays.
  if (view.present) view.up = unit(view.camera.up.x, view.camera.up.y, view.camera.up.z);
  return view;
}

KfVector velmTurnToCamera(QetMatrix* m, const sVelmCamera& camera, bool keepScale) {
  return velmTurnToEye(m, camera.position, unit(camera.up.x, camera.up.y, camera.up.z), keepScale);
}

// The eye's direction is taken into the matrix's own frame first, so the angle found there can be
// applied as a rotation about a local axis. The inverse has to be computed before m is turned.
void velmTurnAboutAxis(QetMatrix* m, const sVelmCamera& camera, int32_t axis) {
  QetMatrix inverse;
  QetMatrixInvert(&inverse, m);
  const KfVector toEye{camera.position.x - m->m[3], camera.position.y - m->m[7], camera.position.z - m->m[11], 0.0f};
  KfVector l;
  QetMatrixCalcVector(&l, &inverse, &toEye);
  switch (axis) {
    case 0:
      // Axes 0 and 1 measure the eye's angle from local +Z, axis 2 from local +X. An eye already
      // on that line gives angle 0 and no turn. Truncation drops the fraction of a kit angle.
      QetMatrixRotateX(m, -QetTruncToInt32(std::atan2(l.y, l.z) * kQetRadianToAngle));
      break;
    case 1:
      QetMatrixRotateY(m, QetTruncToInt32(std::atan2(l.x, l.z) * kQetRadianToAngle));
      break;
    case 2:
      QetMatrixRotateZ(m, QetTruncToInt32(std::atan2(l.y, l.x) * kQetRadianToAngle));
      break;
    default:
      break;
  }
}

// Elements 3, 7 and 11 are the translation. The direction is not normalised, so distance is a true
// length only for a unit vector; with the result of velmToCamera, a positive distance moves toward
// the eye.
void velmMoveAlong(QetMatrix* m, const KfVector& direction, float distance) {
  m->m[3] += direction.x * distance;
  m->m[7] += direction.y * distance;
  m->m[11] += direction.z * distance;
}
