// _sSceneFrameBuffer: a render target. Either an EXT framebuffer object with the caller's
// textures attached, or a drawable with a GLX context of its own: a pbuffer whose context
// shares objects with the window's, or the window itself. The window's target is the primary
// frame buffer that _sScene::initializeGraph creates first; creating it creates the window's GL
// context, and terminating it destroys that context. _sRender::setRenderTarget switches GL to a
// target; copyFrameToTexture copies a rectangle of it into a texture.
#pragma once

#include <GL/glx.h>

#include <cstdint>

#include "engine/scene/zirn_scene.h"

namespace _sSerial {
class _sTexture;
}

struct _sSceneFrameBufferDef {
  // The description of a target. Callers fill it and keep their textures; initialize may turn
  // bUseFBO and ulSample off in the caller's record.
  struct _sSceneFrameBufferParam {
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    uint32_t ulSample = 0;  // multisample count; 0 none
    _sScene::TEXTURE_FORMAT ulFormat = _sScene::kTEXTUREFORMAT_RGB565;
    uint8_t ucDepthBits = 0;
    uint8_t ucStencilBits = 0;
    bool bUseFBO = false;
    _sSerial::_sTexture* pColorTexture = nullptr;  // framebuffer object only
    _sSerial::_sTexture* pDepthTexture = nullptr;  // as depth and, with stencil bits, as stencil
  };
};

// What a drawable target makes current: the pbuffer with its display and context, or the
// window (display null) with the window's context.
struct _sSceneFrameBufferDrawable {
  GLXDrawable drawable = 0;
  Display* display = nullptr;
  GLXContext context = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
};

class _sSceneFrameBuffer {
public:
  using Param = _sSceneFrameBufferDef::_sSceneFrameBufferParam;

  _sSceneFrameBuffer() = default;
  ~_sSceneFrameBuffer() { terminate(); }
  _sSceneFrameBuffer(const _sSceneFrameBuffer&) = delete;
  _sSceneFrameBuffer& operator=(const _sSceneFrameBuffer&) = delete;

  // Builds the target: a framebuffer object when asked for and possible, else a drawable.
  // False for a null param, and when the window's context cannot be made.
  bool initialize(Param* param);
  // The two halves alone, without copying the description. createFrameBuffer is false without
  // the framebuffer-object extension or when the object is incomplete (it is deleted again).
  bool createFrameBuffer(Param* param);
  bool createPBuffer(Param* param);
  // Releases what the target holds; the window's target destroys the window's context.
  void terminate();
  void destroyFrameBuffer();
  void destroyPBuffer();

  // Copies the rectangle (x, y, width, height) of the target into the texture at (xOffset,
  // yOffset), both with the origin at the top left, into the texture's rendering mip level.
  // With renderTexturesOnly set, only into textures that the engine made for rendering.
  void copyFrameToTexture(_sSerial::_sTexture* texture, uint32_t xOffset, uint32_t yOffset,
                          uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                          bool renderTexturesOnly);

  const Param& getParam() const { return _param; }
  uint32_t getWidth() const { return _param.ulWidth; }
  uint32_t getHeight() const { return _param.ulHeight; }
  bool isFrameBufferObject() const { return _ulFrameBuffer != 0; }
  uint32_t getFrameBufferObject() const { return _ulFrameBuffer; }
  // Redirects rendering: the framebuffer object bound whenever this target becomes current. The
  // owner of a second object (a multisampled twin) swaps it in and back; terminate deletes the
  // name held then, so the owner puts its own first name back before that.
  void setFrameBufferObject(uint32_t name) { _ulFrameBuffer = name; }
  // Depth renderbuffer name: 0, the depth texture is attached instead.
  uint32_t getDepthRenderBuffer() const { return _ulDepthRenderBuffer; }
  const _sSceneFrameBufferDrawable* getDrawable() const { return _pDrawable; }

private:
  Param _param;
  uint32_t _ulFrameBuffer = 0;
  uint32_t _ulDepthRenderBuffer = 0;
  _sSceneFrameBufferDrawable* _pDrawable = nullptr;
};

// The bound framebuffer object is complete.
bool checkFrameBufferStatus();
