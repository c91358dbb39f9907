// cRender::setRenderTarget on GL: binding a framebuffer object through the engine's record of
// the bound object, and the GLX switch of drawable targets.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "game/renderer/Render.h"

void cRender::setRenderTarget(_sSceneFrameBuffer* target, bool reset) {
  // 1.
  if (target == _sRender::bk_pFrameBuffer) return;
  // 2. The object as it stands: no attachment is touched.
  if (target != nullptr && target->isFrameBufferObject()) {
    _sRender::bk_pFrameBuffer = target;
    const uint32_t name = target->getFrameBufferObject();
    if (name != _sRender::bk_fb) {
      _sRender::bk_fb = name;
      _sRender::getGL().bindFramebuffer(GL_FRAMEBUFFER_EXT, name);
    }
    return;
  }
  // 3. A drawable, or the window: the engine's switch unbinds any framebuffer object, makes the
  // drawable's GLX context current when another is (forgetting the shader programs bound in
  // that one) and, with reset, resets the render state and records the target as bound. It
  // does nothing without a primary frame buffer for a null target.
  _sRender::setRenderTarget(target, false, reset);
}
