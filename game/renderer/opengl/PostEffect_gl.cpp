// cPostEffect's direct GL: copyDepth2Color, the depth and stencil of the current target copied
// into its colour by the fixed-function pixel path (GL_NV_copy_depth_to_color), for looking at
// a depth buffer, in bands of at most 512 rows from the bottom; and the depth comparison of a
// depth texture switched around the depth of field's draw.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "game/renderer/PostEffect.h"

#ifndef GL_DEPTH_STENCIL_TO_RGBA_NV
#define GL_DEPTH_STENCIL_TO_RGBA_NV 0x886E
#endif

namespace {

void systemWindowPos(int32_t x, int32_t y) {
  if (auto f = reinterpret_cast<PFNGLWINDOWPOS2IPROC>(zirn::g_glh_helper.glWindowPos2i)) f(x, y);
}

void systemCopyPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
  glCopyPixels(x, y, width, height, GL_DEPTH_STENCIL_TO_RGBA_NV);
}

constexpr cPostEffect::sDepthCopyGL kSystemDepthCopyGL = {systemWindowPos, systemCopyPixels};
const cPostEffect::sDepthCopyGL* g_depthCopyGL = &kSystemDepthCopyGL;

}  // namespace

void cPostEffect::setDepthComparison(const _sSerial::_sTexture* texture, bool raw) {
  if (texture == nullptr || texture->glTexture == 0) return;
  constexpr uint8_t kCompare = _sSerial::_sTexture::kFLAG_DEPTH_A | _sSerial::_sTexture::kFLAG_DEPTH_B;
  const bool compare = !raw && (texture->textureFlags & kCompare) == kCompare;
  // A parameter of the texture object: bound for the call on the active unit, whose binding
  // is put back so that the engine's record of the units stays true.
  GLint before = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
  glBindTexture(GL_TEXTURE_2D, texture->glTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, compare ? GL_COMPARE_R_TO_TEXTURE : GL_NONE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
}

void cPostEffect::setDepthCopyGL(const sDepthCopyGL* gl) { g_depthCopyGL = gl != nullptr ? gl : &kSystemDepthCopyGL; }

void cPostEffect::copyDepth2Color(uint32_t width, uint32_t height) {
  const _sRenderGL& gl = _sRender::getGL();
  _sRender::initializeRenderStatus();
  // The copy runs on the fixed-function path: no program may stand in its way.
  if (_sRender::bk_vertexProgram) {
    gl.disable(GL_VERTEX_PROGRAM_ARB);
    _sRender::bk_vertexProgram = false;
  }
  if (_sRender::bk_fragmentProgram) {
    gl.disable(GL_FRAGMENT_PROGRAM_ARB);
    _sRender::bk_fragmentProgram = false;
  }
  for (unsigned long unit = 0; unit < 8; ++unit) _sRender::loadTexture(unit, nullptr);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  const auto w = static_cast<int32_t>(width);
  const auto band = static_cast<int32_t>(height < kDepthCopyBand ? height : kDepthCopyBand);
  g_depthCopyGL->windowPos(0, 0);
  g_depthCopyGL->copyPixels(0, 0, w, band);
  if (height > kDepthCopyBand) {
    const auto top = static_cast<int32_t>(kDepthCopyBand);
    g_depthCopyGL->windowPos(0, top);
    g_depthCopyGL->copyPixels(0, top, w, static_cast<int32_t>(height - kDepthCopyBand));
  }
  glPopAttrib();
}
