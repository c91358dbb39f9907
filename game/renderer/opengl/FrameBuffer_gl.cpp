// cFrameBuffer's multisampled twin: its renderbuffers and framebuffer object, the switch of the
// target's object between the twin and its own, and the resolve blit.
//
// GL's record of the bound framebuffer object is the engine's (_sRender::bk_fb): whatever is
// bound here to build, take down or resolve the twin is put back so that the record stays
// true, and a switch of this target's object while the target is bound binds the new object,
// as the next draw into the target expects.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "game/renderer/FrameBuffer.h"

namespace {

const zirn::glh_helper& glh() { return zirn::g_glh_helper; }

// The internal format of the target's depth texture, which the twin's depth storage must
// share for the blit to copy anything; without a depth texture there is nothing to match and
// the twin keeps a packed depth-stencil store.
GLenum depthStorageFormat(const _sSerial::_sTexture* depth) {
  if (depth == nullptr) return GL_DEPTH24_STENCIL8_EXT;
  switch (depth->format) {
    case _sScene::kTEXTUREFORMAT_D24S8:
      return glh().is_packed_depth_stencil ? GL_DEPTH24_STENCIL8_EXT : GL_DEPTH_COMPONENT24;
    case _sScene::kTEXTUREFORMAT_D16: return GL_DEPTH_COMPONENT16;
    case _sScene::kTEXTUREFORMAT_D32: return GL_DEPTH_COMPONENT32;
    default: return GL_DEPTH_COMPONENT24;
  }
}

// The samples GL can give: GL_MAX_SAMPLES bounds every request.
uint32_t clampSamples(uint32_t samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES_EXT, &most);
  if (most > 0 && samples > static_cast<uint32_t>(most)) return static_cast<uint32_t>(most);
  return samples;
}

// Storage for the bound renderbuffer: coverage multisampling where the entry point exists and
// the kind asks for it, else plain multisampling with the colour count.
void storage(const cFrameBuffer::sSampleCount& count, uint32_t samples, GLenum format, GLsizei width,
             GLsizei height) {
  if (count.coverage != 0 && glh().is_framebuffer_multisample_coverage &&
      glh().glRenderbufferStorageMultisampleCoverageNV != nullptr) {
    glh().glRenderbufferStorageMultisampleCoverageNV(GL_RENDERBUFFER_EXT, static_cast<GLsizei>(count.coverage),
                                                      static_cast<GLsizei>(samples), format, width, height);
    return;
  }
  glh().glRenderbufferStorageMultisample(GL_RENDERBUFFER_EXT, static_cast<GLsizei>(samples), format, width, height);
}

}  // namespace

bool cFrameBuffer::isSupportAA() const {
  return glh().is_framebuffer_blit && glh().glBlitFramebuffer != nullptr && glh().is_framebuffer_multisample &&
         glh().glRenderbufferStorageMultisample != nullptr;
}

void cFrameBuffer::createAABuffer(AA_ID id) {
  if (!isSupportAA()) return;
  // 1.
  destroyAABuffer();
  const Param& param = getParam();
  const auto width = static_cast<GLsizei>(param.ulWidth);
  const auto height = static_cast<GLsizei>(param.ulHeight);
  const sSampleCount count = getSampleCount(id);
  const uint32_t samples = clampSamples(count.colour);
  // 2. The colour storage in the colour texture's own format.
  const _sSerial::_sTexture* colour = param.pColorTexture;
  const _sScene::TEXTURE_FORMAT colourFormat =
      colour != nullptr ? static_cast<_sScene::TEXTURE_FORMAT>(colour->format) : param.ulFormat;
  GLuint name = 0;
  glh().glGenRenderbuffers(1, &name);
  zirn::gl_object_made(zirn::gl_object::renderbuffer, name);
  ulAAColorRenderBuffer = name;
  glh().glBindRenderbuffer(GL_RENDERBUFFER_EXT, name);
  storage(count, samples, _sRender::convertFormat(colourFormat), width, height);
  // 3.
  const GLenum depthFormat = depthStorageFormat(param.pDepthTexture);
  isAAStencil = depthFormat == GL_DEPTH24_STENCIL8_EXT;
  name = 0;
  glh().glGenRenderbuffers(1, &name);
  zirn::gl_object_made(zirn::gl_object::renderbuffer, name);
  ulAADepthRenderBuffer = name;
  glh().glBindRenderbuffer(GL_RENDERBUFFER_EXT, name);
  storage(count, samples, depthFormat, width, height);
  glh().glBindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
  // 4. A depth-only store as stencil attachment would leave the twin incomplete.
  name = 0;
  glh().glGenFramebuffers(1, &name);
  zirn::gl_object_made(zirn::gl_object::framebuffer, name);
  ulAAFrameBuffer = name;
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
  glh().glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                  ulAAColorRenderBuffer);
  glh().glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                  ulAADepthRenderBuffer);
  if (isAAStencil) {
    glh().glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                    ulAADepthRenderBuffer);
  }
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, _sRender::bk_fb);
  ulAASamples = samples;
}

void cFrameBuffer::destroyAABuffer() {
  if (!isSupportAA()) return;
  if (ulAAFrameBuffer == 0 || ulResolveFrameBuffer == 0) {
    isAAEnabled = false;
  } else if (isAAEnabled) {
    isAAEnabled = false;
    setFrameBufferObject(ulResolveFrameBuffer);
    followBinding();
  }
  if (ulAAFrameBuffer != 0) {
    GLuint name = ulAAFrameBuffer;
    glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
    glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    if (_sRender::bk_fb == name) _sRender::bk_fb = 0;
    glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, _sRender::bk_fb);
    glh().glDeleteFramebuffers(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::framebuffer, name);
    ulAAFrameBuffer = 0;
  }
  if (ulAADepthRenderBuffer != 0) {
    GLuint name = ulAADepthRenderBuffer;
    glh().glDeleteRenderbuffers(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::renderbuffer, name);
    ulAADepthRenderBuffer = 0;
  }
  if (ulAAColorRenderBuffer != 0) {
    GLuint name = ulAAColorRenderBuffer;
    glh().glDeleteRenderbuffers(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::renderbuffer, name);
    ulAAColorRenderBuffer = 0;
  }
  ulAASamples = 0;
  isAAStencil = false;
}

void cFrameBuffer::setEnableAA(bool on) {
  if (!isSupportAA()) return;
  if (ulAAFrameBuffer == 0 || ulResolveFrameBuffer == 0) {
    isAAEnabled = false;
    return;
  }
  if (on == isAAEnabled) return;
  isAAEnabled = on;
  setFrameBufferObject(on ? ulAAFrameBuffer : ulResolveFrameBuffer);
  followBinding();
}

void cFrameBuffer::followBinding() {
  if (_sRender::bk_pFrameBuffer != this) return;
  const uint32_t name = getFrameBufferObject();
  if (name == _sRender::bk_fb) return;
  _sRender::bk_fb = name;
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
}

bool cFrameBuffer::resolve() {
  if (!isSupportAA() || !isAAEnabled || getFrameBufferObject() == ulResolveFrameBuffer) return false;
  const Param& param = getParam();
  const auto width = static_cast<GLint>(param.ulWidth);
  const auto height = static_cast<GLint>(param.ulHeight);
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  glh().glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, ulAAFrameBuffer);
  glh().glBindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, ulResolveFrameBuffer);
  // A masked depth write would leave the depth copy out.
  _sRender::setEnableWriteDepth(true);
  // GL refuses the whole blit when one side has stencil and the other does not hold it in the
  // same format, so stencil is copied only where both have it.
  const _sSerial::_sTexture* depth = param.pDepthTexture;
  const bool resolveStencil = param.ucStencilBits != 0 && depth != nullptr &&
                              depth->format == _sScene::kTEXTUREFORMAT_D24S8 && glh().is_packed_depth_stencil;
  GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  if (isAAStencil && resolveStencil) mask |= GL_STENCIL_BUFFER_BIT;
  glh().glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  // No framebuffer object is bound now, on the window's context: the record says so, so that
  // the next switch to any target, this one included, binds its object again.
  _sRender::bk_fb = 0;
  _sRender::bk_pFrameBuffer = nullptr;
  return true;
}
