// Direct rendering: the GL state for 2D drawing outside the managers' own packets (callback
// packets, the game's render passes), and back into the engine's 3D state of the phase that
// runs (opaque, or transparent while bit 0x400 of _sSystem::ulFlags is set).
#include <GL/gl.h>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"

namespace {

void texturingOff() {
  // Going through bindTexture keeps the renderer's record of the units in step with GL.
  for (int32_t unit = 0; unit < _sRender::kTextureUnits; ++unit) _sRender::bindTexture(unit, GL_TEXTURE_2D, 0);
}

const _sSerial::_sVector4d kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// Saves nothing: terminateDirectRender sets the engine's 3D state afresh, so each use must end
// with that call or the following packets draw with the 2D state.
void _sScene::initializeDirectRender() {
  // 1, 2.
  _sRender::set2DScreenMatrix();
  _sRender::setVertexBuffer(nullptr);
  _sRender::applyDepthBias(0, 0.0f);
  // 3, 4.
  texturingOff();
  _sRender::setMaterialColor(kWhite);
  _sRender::applyCullMode(kCULLMODE_NONE);
  // The blend factors are prepared although blending is switched off below; a caller that wants it
  // only has to enable it.
  _sRender::setBlendMode(kBLENDMODE_ADD, kBLENDFACTOR_SRCALPHA, kBLENDFACTOR_INVSRCALPHA);
  _sRender::setEnableFog(false);
  _sRender::setDepthMode(static_cast<DEPTHBUFFER_KIND>(0), kCMPKIND_LESSEQUAL, false);
  _sRender::setEnableAlphaBlend(false);
  _sRender::setEnablePunchThrough(false, 0);
  _sRender::getGL().disable(GL_LIGHTING);
  // 5.
  _sRenderModel::setUVAnim(_sSerial::_sVector2d{1.0f, 1.0f}, _sSerial::_sVector2d{0.0f, 0.0f}, 0);
}

void _sScene::terminateDirectRender() {
  // 1.
  _sRender::setVertexBuffer(nullptr);
  _sRender::applyDepthBias(0, 0.0f);
  _sRender::setMaterialColor(kWhite);
  // 2, 3.
  _sRender::applyCullMode(kCULLMODE_CW);
  _sRender::setBlendMode(kBLENDMODE_ADD, kBLENDFACTOR_SRCALPHA, kBLENDFACTOR_INVSRCALPHA);
  _sRender::setEnableFog(true);
  // 4, 5.
  const _sSceneManager* manager = pCurrentSceneManager;
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  // An orthographic camera gives kind 1; a perspective one gives 2, and so does having no manager
  // or no camera, as outside execute.
  const int32_t kind = camera != nullptr && camera->projKind == _sCamera::kORTHO ? 1 : 2;
  const bool transparent = (_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE) != 0;
  _sRender::setDepthMode(static_cast<DEPTHBUFFER_KIND>(kind), kCMPKIND_LESSEQUAL, !transparent);
  _sRender::setEnableAlphaBlend(transparent);
  // The value is 4 in the transparent phase and 254 in the opaque one.
  _sRender::setEnablePunchThrough(true, transparent ? 4 : 254);
  // 6.
  if (manager != nullptr && !manager->isEnableDepthBuffer()) {
    // Overrides the mode chosen above, so it must stay after it: a manager with its depth buffer
    // off gets kind 0 whatever its camera.
    _sRender::setDepthMode(static_cast<DEPTHBUFFER_KIND>(0), kCMPKIND_LESSEQUAL, false);
  }
  // 7.
  texturingOff();
  // Program 0 unbinds the GLSL program, so nothing drawn next inherits the one from direct
  // rendering.
  _sRender::getGL().useProgramObject(0);
}
