// _sRender: viewports and scissor boxes (y flipped against the target height), the switch of
// render targets, and the clear of the current target inside the current viewport.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/system/System.h"
#include "engine/window/WinProc.h"

namespace {

const _sRenderGL& gl() { return _sRender::getGL(); }

constexpr float kByteScale = 1.0f / 255.0f;

// The rectangle's top counted from the bottom of its target (-1: the window's height).
int32_t flippedY(const _sScreenCoord& rect) {
  // Engine rectangles count y from the top, GL from the bottom. In a target 720 high, a rectangle
  // at y = 20 with height 100 starts at 720 - 20 - 100 = 600.
  const int32_t height =
      rect.slFrameHeight == -1 ? static_cast<int32_t>(_sSystem::ulWindowSizeY) : rect.slFrameHeight;
  return height - rect.slY - rect.slHeight;
}

}  // namespace

// The pointer must not be null. The record keeps the rectangle unflipped, so clear can flip it
// again against the same frame height.
void _sRender::setViewport(const _sScreenCoord* rect) {
  gl().viewport(rect->slX, flippedY(*rect), rect->slWidth, rect->slHeight);
  bk_viewport = *rect;
}

void _sRender::setScissor(const _sScreenCoord* rect) {
  gl().scissor(rect->slX, flippedY(*rect), rect->slWidth, rect->slHeight);
  bk_scissor = *rect;
}

// Takes GL coordinates with y from the bottom and leaves bk_viewport alone, so clear still works
// from the rectangle last given to setViewport.
void _sRender::setViewportNative(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  gl().viewport(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h));
}

// Like the native viewport: no flip, and bk_scissor is not updated.
void _sRender::setScissorNative(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  gl().scissor(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h));
}

// A null bk_pFrameBuffer stands for the primary frame buffer. The result can still be null if
// there is no primary one.
_sSceneFrameBuffer* _sRender::getCurrentFrameBuffer() {
  return bk_pFrameBuffer != nullptr ? bk_pFrameBuffer : _sScene::_pPrimaryFrameBuffer;
}

void _sRender::setRenderTarget(_sSceneFrameBuffer* target, bool, bool resetState) {
  // 1. A cube-map face of its own counts as a change.
  bool faceChanged = false;
  // The faces of a cube map can be drawn through one and the same target object, so comparing the
  // pointers alone would miss a change of face.
  const _sSerial::_sTexture* colour = target != nullptr ? target->getParam().pColorTexture : nullptr;
  if (colour != nullptr && (colour->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0 &&
      colour->getFaceNumber() != bk_cubemap_faceno) {
    bk_cubemap_faceno = colour->getFaceNumber();
    faceChanged = true;
  }
  // 2, 3.
  if (target == bk_pFrameBuffer && !faceChanged) return;
  bk_pFrameBuffer = target;
  // 4. A framebuffer object: bound with its attachments, and no reset.
  if (target != nullptr && target->isFrameBufferObject()) {
    // Only the binding is cached. The attachments below are sent again each time, since face,
    // texture or mipmap level may differ for the same object.
    if (target->getFrameBufferObject() != bk_fb) {
      bk_fb = target->getFrameBufferObject();
      gl().bindFramebuffer(GL_FRAMEBUFFER_EXT, bk_fb);
    }
    if (colour != nullptr) {
      const bool cube = (colour->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0;
      // GL numbers the six faces consecutively from positive X, so face 2 selects positive Y.
      const uint32_t face = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(colour->getFaceNumber())
                                 : colour->glTarget;
      gl().framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, face, colour->glTexture,
                                colour->renderMipmapLevel);
    }
    const _sSerial::_sTexture* depth = target->getParam().pDepthTexture;
    if (depth != nullptr) {
      // A depth renderbuffer takes precedence over the depth texture; 0 means there is none, and
      // level 0 of the texture is attached.
      if (target->getDepthRenderBuffer() != 0) {
        gl().framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     target->getDepthRenderBuffer());
      } else {
        gl().framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, depth->glTarget, depth->glTexture, 0);
      }
    }
    return;
  }
  // 5. A drawable: the pbuffer's, or the window's.
  const _sSceneFrameBuffer* owner = target != nullptr ? target : _sScene::_pPrimaryFrameBuffer;
  if (owner == nullptr || owner->getDrawable() == nullptr) return;
  const _sSceneFrameBufferDrawable& record = *owner->getDrawable();
  // 6.
  if (bk_fb != 0) {
    // GL calls act on the current context, so the object is unbound before glXMakeCurrent may
    // switch to another one.
    bk_fb = 0;
    gl().bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  }
  // 7.
  if (glXGetCurrentContext() != record.context || glXGetCurrentDrawable() != record.drawable) {
    if (g_pDisplay == nullptr || !glXMakeCurrent(g_pDisplay, record.drawable, record.context)) return;
    // Another context has bindings of its own.
    _sShaderManager::clearShadowingShader();
  }
  // 8.
  if (!resetState) return;
  initializeRenderStatus();
  // The reset has just set this to null, so the target is recorded a second time; otherwise
  // getCurrentFrameBuffer would report the primary one.
  bk_pFrameBuffer = target;
}

void _sRender::clear(bool colour, bool depth, bool stencil, _sSerial::_sColor8 colourValue, float depthValue,
                     uint32_t stencilValue) {
  // 1.
  if (!colour && !depth && !stencil) return;
  // 2. A viewport that does not cover the target clears through a scissor box of its own.
  bool scissorOn = false;
  // glClear ignores the viewport but obeys the scissor box. If the caller already has the scissor
  // test on, its box limits the clear and is left as it is.
  if (!bk_isEnableScissorTest) {
    const _sScreenCoord& v = bk_viewport;
    const int32_t y = flippedY(v);
    const _sSceneFrameBuffer* target = getCurrentFrameBuffer();
    const int32_t targetWidth = target != nullptr ? static_cast<int32_t>(target->getWidth()) : -1;
    const int32_t targetHeight = target != nullptr ? static_cast<int32_t>(target->getHeight()) : -1;
    // With a 1280 by 720 target, a viewport of 0, 0, 1280, 720 covers it and needs no box. An
    // unknown target has size -1, which does not match a real viewport, so the box is used.
    const bool covers = v.slX == 0 && y == 0 && v.slWidth == targetWidth && v.slHeight == targetHeight;
    if (!covers) {
      gl().scissor(v.slX, y, v.slWidth, v.slHeight);
      bk_scissor = v;
      setEnableScissorTest(true);
      scissorOn = true;
    }
  }
  // 3.
  const bool writeDepth = bk_isWriteDepth;
  uint32_t mask = 0;
  // 4 to 6.
  if (colour) {
    gl().clearColor(colourValue.getRed() * kByteScale, colourValue.getGreen() * kByteScale,
                    colourValue.getBlue() * kByteScale, colourValue.getAlpha() * kByteScale);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear leaves depth untouched while the depth mask is off, so writing is forced on for the
    // clear and restored after it.
    setEnableWriteDepth(true);
    gl().clearDepth(depthValue);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (stencil) {
    gl().clearStencil(static_cast<int32_t>(stencilValue));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // 7.
  gl().clear(mask);
  if (bk_isWriteDepth != writeDepth) setEnableWriteDepth(writeDepth);
  // 8. The scissor box keeps the viewport's copy.
  if (scissorOn && bk_isEnableScissorTest) setEnableScissorTest(false);
}
