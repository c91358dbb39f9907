// cRender: the renderer's switch of render targets, which every pass, post effect and render
// object goes through. A framebuffer object is only bound (its attachments stay as they were
// made, so a target whose object was swapped for a multisampled twin keeps drawing into the
// twin); a drawable target (the window or a pbuffer) makes its GLX context current and may
// reset the engine's cached render state, which belongs to the context that was current.
#pragma once

class _sSceneFrameBuffer;

class cRender {
public:
  // target null: the primary frame buffer (the window). Nothing happens when target is the
  // bound one (_sRender::bk_pFrameBuffer), whatever reset says. Otherwise it becomes the bound
  // one: its framebuffer object is bound unless it already is (no reset); a drawable's context
  // is made current when it is not, and with reset the engine's render state is set back to
  // its defaults (opengl/Render_gl.cpp).
  static void setRenderTarget(_sSceneFrameBuffer* target, bool reset);
};
