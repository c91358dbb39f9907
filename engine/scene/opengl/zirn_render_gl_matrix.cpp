// _sRender's transforms: the world, view, projection and inverse world matrices of the next
// draw in the engine constant block, the 2D screen and unprojection matrices of the current
// scene manager, the screen offset, the material colour, and the fog switch.
#include <GL/gl.h>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/system/System.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;

namespace {

// Fills the matrix from sixteen values in row order: element 6 lands in m[1][2], since 6 / 4 is 1
// and 6 % 4 is 2. The literals below can therefore be read as four rows of four, with the
// translation in the fourth column.
void setRows(_sMatrix44& m, const float (&r)[16]) {
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = r[i];
}

// World and view identity, the given projection.
void setScreenProjection(const _sMatrix44& projection) {
  _sShaderConstant& k = _sRender::getShaderConstant();
  k.mtxWorld = _sMatrix34::unit;
  k.mtxView = _sMatrix34::unit;
  k.mtxProjection = projection;
  // The stored inverse belongs to the previous world matrix until this runs, so it comes after the
  // world has been replaced.
  _sRender::updateWorldInverse();
}

}  // namespace

// Picks the shader manager's block when there is one, else a static block, so callers need no null
// check. The choice is made anew on each call: values written to s_own do not move to a manager's
// block that appears later, so the reference should not be held across a change of manager.
_sShaderConstant& _sRender::getShaderConstant() {
  static _sShaderConstant s_own;
  if (_sScene::pShaderManager != nullptr) {
    _sShaderConstant* k = static_cast<_sShaderManager*>(_sScene::pShaderManager)->getShaderConstant();
    if (k != nullptr) return *k;
  }
  return s_own;
}

// Inverts the affine world matrix in two parts: the 3x3 by cofactors over the determinant, then
// the translation as minus that inverse times the world translation. A uniform scale of 2 with
// translation (10, 0, 0) gives 0.5 on the diagonal and -5 in m[0][3]. It must follow each write of
// mtxWorld, because the camera and light setup read the result.
void _sRender::updateWorldInverse() {
  _sShaderConstant& k = getShaderConstant();
  const float (&r)[3][4] = k.mtxWorld.m;
  const float d = r[0][0] * r[1][1] * r[2][2] + r[0][1] * r[1][2] * r[2][0] + r[1][0] * r[0][2] * r[2][1] -
                  r[0][0] * r[1][2] * r[2][1] - r[2][2] * r[0][1] * r[1][0] - r[2][0] * r[0][2] * r[1][1];
  float i[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // A world matrix flattened on one axis has determinant 0 and no inverse. The 3x3 part then stays
  // identity, so only the translation is undone and nothing is divided by zero.
  if (d > _sMath::EPSILON || d < -_sMath::EPSILON) {
    i[0][0] = (r[1][1] * r[2][2] - r[1][2] * r[2][1]) / d;
    i[0][1] = (r[0][2] * r[2][1] - r[0][1] * r[2][2]) / d;
    i[0][2] = (r[0][1] * r[1][2] - r[0][2] * r[1][1]) / d;
    i[1][0] = (r[1][2] * r[2][0] - r[1][0] * r[2][2]) / d;
    i[1][1] = (r[0][0] * r[2][2] - r[0][2] * r[2][0]) / d;
    i[1][2] = (r[0][2] * r[1][0] - r[0][0] * r[1][2]) / d;
    i[2][0] = (r[1][0] * r[2][1] - r[1][1] * r[2][0]) / d;
    i[2][1] = (r[0][1] * r[2][0] - r[0][0] * r[2][1]) / d;
    i[2][2] = (r[0][0] * r[1][1] - r[0][1] * r[1][0]) / d;
  }
  _sMatrix34& out = k.mtxWorldInverse;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out.m[row][col] = i[row][col];
    out.m[row][3] = -(i[row][0] * r[0][3] + i[row][1] * r[1][3] + i[row][2] * r[2][3]);
  }
}

void _sRender::setMatrix(const _sMatrix34& world, const _sMatrix34& view, const _sMatrix44& projection) {
  _sShaderConstant& k = getShaderConstant();
  k.mtxWorld = world;
  k.mtxView = view;
  k.mtxProjection = projection;
  updateWorldInverse();
}

// The combined matrix goes whole into the projection slot, which is why world and view become
// identity. The projection kind has no effect.
void _sRender::setViewProjMatrix(const _sMatrix44& viewProjection, _sCamera::PROJ_KIND) { setScreenProjection(viewProjection); }

void _sRender::setViewProjMatrix(const _sMatrix34& view, const _sMatrix44& projection, _sCamera::PROJ_KIND) {
  _sMatrix44 pv;
  pv.setMul(projection, view);
  setScreenProjection(pv);
}

// Maps pixels counted from the top left to clip space. With a width of 1280, x = 0 gives -1 and x
// = 1280 gives 1; y is negated, so y = 0 gives 1 at the top. Depth 0 to 1 spreads over -1 to 1.
void _sRender::set2DScreenMatrix() {
  const _sSceneManager* manager = _sScene::pCurrentSceneManager;
  float w = static_cast<float>(_sSystem::ulWindowSizeX);
  float h = static_cast<float>(_sSystem::ulWindowSizeY);
  if (manager != nullptr) {
    w = static_cast<float>(manager->viewportRef().slWidth);
    h = static_cast<float>(manager->viewportRef().slHeight);
  }
  _sMatrix44 projection;
  setRows(projection, {2.0f / w, 0, 0, -1, 0, -2.0f / h, 0, 1, 0, 0, 2, -1, 0, 0, 0, 1});
  _sShaderConstant& k = getShaderConstant();
  // The ortho scale takes the world slot, so the inverse computed below includes it. The null test
  // must stay first in the condition.
  k.mtxWorld = manager != nullptr && manager->isEnableOrthoScale() ? manager->getOrthoScaleMatrix2D() : _sMatrix34::unit;
  k.mtxView = _sMatrix34::unit;
  k.mtxProjection = projection;
  updateWorldInverse();
}

// Both unprojections read the current manager's snapshot; without a manager (a caller's slip)
// they take the far distance 1 and no view translation rather than reading through null.
void _sRender::setUnprojectZWorldMatrix() {
  const _sSceneManager* manager = _sScene::pCurrentSceneManager;
  const float w = static_cast<float>(_sSystem::ulWindowSizeX);
  const float h = static_cast<float>(_sSystem::ulWindowSizeY);
  const float far = manager != nullptr ? manager->getFar() : 1.0f;
  const float tz = manager != nullptr ? manager->getViewMatrix().m[2][3] : 0.0f;
  _sMatrix44 projection;
  // The third row yields -(z + tz) / far: with far 100 and tz -20, a z of -30 gives 0.5. The last
  // row keeps w at 1, so depth stays linear.
  setRows(projection, {2.0f / w, 0, 0, -1, 0, -2.0f / h, 0, 1, 0, 0, -1.0f / far, -tz / far, 0, 0, 0, 1});
  setScreenProjection(projection);
}

// Sized by the window and not by the manager's viewport. Near and far must differ, since their
// difference is a divisor; without a manager they are 0 and 1, and the third row becomes 2z + 1.
void _sRender::setUnprojectZViewMatrix() {
  const _sSceneManager* manager = _sScene::pCurrentSceneManager;
  const float w = static_cast<float>(_sSystem::ulWindowSizeX);
  const float h = static_cast<float>(_sSystem::ulWindowSizeY);
  const float near = manager != nullptr ? manager->getNear() : 0.0f;
  const float far = manager != nullptr ? manager->getFar() : 1.0f;
  _sMatrix44 projection;
  setRows(projection, {2.0f / w, 0, 0, -1, 0, -2.0f / h, 0, 1, 0, 0, 2.0f / (far - near), (far + near) / (far - near),
                       0, 0, 0, 1});
  setScreenProjection(projection);
}

void _sRender::setProjectCameraMatrix() {
  const _sSceneManager* manager = _sScene::pCurrentSceneManager;
  if (manager == nullptr) {
    setScreenProjection(_sMatrix44::unit);
    return;
  }
  // The scale needs the world slot, so here the three matrices stay separate instead of being
  // folded into one product.
  if (manager->isOrthoProjectionCamera() && manager->isEnableOrthoScale()) {
    setMatrix(manager->getOrthoScaleMatrix3D(), manager->getViewMatrix(), manager->getProjectionMatrix());
    return;
  }
  _sMatrix44 pv;
  pv.setMul(manager->getProjectionMatrix(), manager->getViewMatrix());
  setScreenProjection(pv);
}

void _sRender::setScreenOffset(const _sSerial::_sVector2d& offset) { getShaderConstant().vScreenOffset = offset; }

// The alpha is stored twice, in the colour's w and as the opacity, so this call also replaces what
// setOpacity wrote.
void _sRender::setMaterialColor(const _sSerial::_sVector4d& colour) {
  _sShaderConstant& k = getShaderConstant();
  k.vConstantColor = colour;
  k.fOpacity = colour.w;
}

void _sRender::setEnableFog(bool on) {
  const _sSceneManager* manager = _sScene::pCurrentSceneManager;
  // A request to switch fog on without a current manager falls through to the switch-off below, as
  // there are no parameters to read.
  if (on && manager != nullptr) {
    _sScene::FOG_KIND kind;
    float density;
    float near;
    float far;
    _sSerial::_sColor8 colour;
    manager->getFog(&kind, &density, &near, &far, &colour);
    if (kind == _sScene::kFOGKIND_NONE) return;
    // A kind outside the table has no GL mode: the fog stays as it is.
    if (kind < 0 || kind > _sScene::kFOGKIND_EXP2) return;
    if (!bk_isFog) {
      getGL().enable(GL_FOG);
      bk_isFog = true;
    }
    // Only the enable bit has a shadow. Mode, density, range and colour are sent on each call, so
    // changed manager settings take effect even while fog is already on.
    getGL().fogi(GL_FOG_MODE, static_cast<int32_t>(fog_list[kind]));
    getGL().fogf(GL_FOG_DENSITY, density);
    getGL().fogf(GL_FOG_START, near);
    getGL().fogf(GL_FOG_END, far);
    const float rgba[4] = {colour.getRed() / 255.0f, colour.getGreen() / 255.0f, colour.getBlue() / 255.0f,
                           colour.getAlpha() / 255.0f};
    getGL().fogfv(GL_FOG_COLOR, rgba);
    _sShaderManager::setFogKind(kind);
    return;
  }
  if (bk_isFog) {
    getGL().disable(GL_FOG);
    bk_isFog = false;
  }
}
