// Screen queries: the engine window's size and projections through the current environment's
// scene manager.
#include "kit2d/render/xol_screen.h"

#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "kit2d/render/xol_env.h"

float XolScreen::GetWidth() const { return static_cast<float>(_sSystem::ulWindowSizeX); }

float XolScreen::GetHeight() const { return static_cast<float>(_sSystem::ulWindowSizeY); }

void XolScreen::GetSize(float* w, float* h) const {
  if (w != nullptr) *w = GetWidth();
  if (h != nullptr) *h = GetHeight();
}

void XolScreen::GetCenter(float* x, float* y) const {
  if (x != nullptr) *x = GetWidth() * 0.5f;
  if (y != nullptr) *y = GetHeight() * 0.5f;
}

void XolScreen::GetCenter2D(float* x, float* y) const {
  if (x != nullptr) *x = 0.5f;
  if (y != nullptr) *y = 0.5f;
}

void XolScreen::GetAspect2D(float* x, float* y) const {
  if (x != nullptr) *x = 1.0f;
  if (y != nullptr) *y = 1.0f;
}

int XolScreen::CheckInnerSphere(const QetMatrix34*, const KfVector*, float) const { return 1; }

int XolScreen::CalculateProjection(const QetMatrix34* view, const KfVector* p, float* x, float* y) const {
  const XolEnv* env = g_pEnv;
  if (env == nullptr || env->_pSceneManager == nullptr || view == nullptr || p == nullptr) return 0;
  const _sSceneManager* manager = env->_pSceneManager;
  // The engine projects through the view it took at the start of the frame times a model
  // matrix; the kit asks for the projection through the view it is given. Undoing the
  // frame's view first makes the two the same (the model matrix is the identity when the
  // given view is the frame's).
  _sSerial::_sMatrix34 given;
  std::memcpy(given.m, view->m, sizeof given.m);
  _sSerial::_sMatrix34 model;
  model.setMul(manager->getViewMatrix().getInverse(), given);
  const _sSerial::_sVector3d point = {p->x, p->y, p->z};
  _sSerial::_sVector3d screen;
  manager->getProject(&screen, &point, &model);
  if (x != nullptr) *x = screen.x;
  if (y != nullptr) *y = screen.y;
  return 1;
}

int XolScreen::CalculateProjection(const QetMatrix34* view, const KfVector* p, KfVector* out) const {
  if (out == nullptr) return 0;
  return CalculateProjection(view, p, &out->x, &out->y);
}
