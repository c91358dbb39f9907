/*
 * Turns the on-screen extent of a sphere around the car into a field of view and eases fValue
 * towards it. The extent is measured with the camera's present matrices and field of view, not
 * with fValue, so the loop closes only when the holder passes fValue back to the camera. Each
 * early return leaves fValue as it was.
 */
#include "game/devviewers/ActFloatZoomCarFov.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/carmodel/CarState.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"

using Vec = _sSerial::_sVector3d;

void cActFloatZoomCarFov::update() {
  if (pCarState == nullptr) return;
  const _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (camera == nullptr) return;
  const _sSerial::_sMatrix34 view = camera->mtxView;
  const _sSerial::_sMatrix44 projection = camera->mtxProjection;
  const float fovY = camera->fFovY;
  const float w = static_cast<float>(_sSystem::ulWindowSizeX);
  const float h = static_cast<float>(_sSystem::ulWindowSizeY);
  if (!(w > 0.0f && h > 0.0f)) return;

  const _sSerial::_sMatrix34& body = pCarState->matrix;
  const Vec p{body.m[0][3], body.m[1][3], body.m[2][3]};
  // The camera's right and up axes in the world, the first two rows of the view.
  const Vec r = arith::scale(Vec{view.m[0][0], view.m[0][1], view.m[0][2]}, fRadius);
  // Offsets along the camera's own axes keep the four test points in a plane parallel to the
  // screen, whichever way the car is turned.
  const Vec u = arith::scale(Vec{view.m[1][0], view.m[1][1], view.m[1][2]}, fRadius);

  float xmin = 100000000.0f, xmax = -100000000.0f;
  float ymin = 100000000.0f, ymax = -100000000.0f;
  bool projected = true;
  auto project = [&](const Vec& q, bool horizontal) {
    float x = 0.0f, y = 0.0f;
    cArith::calcScreenCoordinate(q, view, projection, w, h, x, y);
    // One unusable point clears the flag for good, so the extremes are not used after a failed
    // projection.
    projected = projected && std::isfinite(x) && std::isfinite(y);
    if (horizontal) {
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
    } else {
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
  };
  project(arith::add(p, r), true);
  project(arith::sub(p, r), true);
  project(arith::add(p, u), false);
  project(arith::sub(p, u), false);
  if (!projected) return;

  const float halfW = w * 0.5f, halfH = h * 0.5f;
  // The farthest reach from the centre as a share of the half window: in a window 1280 wide, xmin
  // 480 and xmax 800 give 160 / 640 = 0.25. A value of 1 touches the edge.
  const float kx = std::max(std::fabs(halfW - xmin), std::fabs(halfW - xmax)) / halfW;
  const float ky = std::max(std::fabs(halfH - ymin), std::fabs(halfH - ymax)) / halfH;
  const float k = std::max(kx, ky);
  // Screen distance varies inversely with the tangent of half the angle, so the tangent is scaled,
  // not the angle. At 90 degrees with k = 0.5 the target is about 53 degrees; k = 1 keeps the
  // present angle.
  float target = 2.0f * std::atan(k * std::tan(fovY * 0.5f));
  if (!std::isfinite(target)) return;
  if (target < kMinFov) target = kMinFov;
  if (target > kMaxFov) target = kMaxFov;
  fValue += (target - fValue) * kApproach;
}
