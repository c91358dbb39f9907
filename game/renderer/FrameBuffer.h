// cFrameBuffer: the renderer's off-screen render target. An engine scene frame buffer that
// makes its own colour and depth textures when the caller supplies none, and that can carry a
// multisampled twin: while anti-aliasing is on, the target's framebuffer object is the twin's,
// so everything drawn into this frame buffer goes to the multisampled storage until resolve
// copies it into the textures. Without the blit and multisample entry points every
// anti-aliasing operation does nothing and rendering stays single-sampled.
//
// GL_MAX_SAMPLES bounds the sample counts asked for; without the coverage entry point the
// coverage kinds are plain multisampling with their colour count. The twin's storage takes the
// resolve target's formats (colour and depth, stencil only where the depth texture has it), as
// the resolve blit must find them equal.
#pragma once

#include <cstdint>

#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"

namespace _sSerial {
class _sTexture;
}

class cFrameBuffer : public _sSceneFrameBuffer {
public:
  enum AA_ID : int32_t {
    kAA_ID_MS2 = 0,      // 2 samples
    kAA_ID_MS4 = 1,      // 4 samples (the renderer's choice)
    kAA_ID_MS8 = 2,      // 8 samples
    kAA_ID_CSAA8 = 3,    // 4 colour samples, 8 coverage samples
    kAA_ID_CSAA8Q = 4,   // 8 colour, 8 coverage
    kAA_ID_CSAA16 = 5,   // 4 colour, 16 coverage
    kAA_ID_CSAA16Q = 6,  // 8 colour, 16 coverage
  };
  // What an AA_ID asks for: the colour samples and, for the coverage kinds, the coverage
  // samples (0 for plain multisampling). Any other value is 4 samples.
  struct sSampleCount {
    uint32_t colour;
    uint32_t coverage;
  };
  static sSampleCount getSampleCount(AA_ID id);

  // Sizes go to the engine as 16-bit values: wider ones are refused.
  static constexpr uint32_t kMaxSize = 0xFFFF;

  cFrameBuffer() = default;
  ~cFrameBuffer() { destroy(); }

  // Builds the target (destroying what it held first): textures made where none is supplied
  // (depth only for depth bits above 0; D24S8 for exactly 8 stencil bits, else D24X8; with
  // cube a cube colour map of edge width and a width x width depth texture), then the engine's
  // framebuffer object. The base's result; false before anything is made for a width or
  // height of 0 or above 65535. useless has no effect.
  bool initialize(uint32_t width, uint32_t height, _sScene::TEXTURE_FORMAT format, uint8_t depthBits,
                  uint8_t stencilBits, _sSerial::_sTexture* colorTexture, _sSerial::_sTexture* depthTexture,
                  bool useless, bool cube);
  // Releases the twin, the target and the textures this frame buffer made; supplied textures
  // stay their owner's. The object can be initialised again.
  void destroy();

  // The multisampled twin at the target's size and formats; it stays off.
  void createAABuffer(AA_ID id);
  // Removes the twin; rendering goes to the target's own object again.
  void destroyAABuffer();
  // Switches between the twin and the target's own object (nothing without a twin).
  void setEnableAA(bool on);
  bool isEnableAA() const { return isAAEnabled; }
  bool isSupportAA() const;
  // Copies the twin's colour, depth and, where both have it, stencil into the target's own
  // object. True when it did (AA on and the twin bound as the target's object).
  bool resolve();

  // The textures this frame buffer made; null where it was given one or made none.
  _sSerial::_sTexture* getColorTexture() const { return pColorTexture; }
  _sSerial::_sTexture* getDepthTexture() const { return pDepthTexture; }

  // The GL names, 0 when absent.
  uint32_t getAAColorRenderBuffer() const { return ulAAColorRenderBuffer; }
  uint32_t getAADepthRenderBuffer() const { return ulAADepthRenderBuffer; }
  uint32_t getAAFrameBuffer() const { return ulAAFrameBuffer; }
  uint32_t getResolveFrameBuffer() const { return ulResolveFrameBuffer; }
  // The samples the twin was given (0 without one).
  uint32_t getAASampleCount() const { return ulAASamples; }

private:
  // A new texture object from the texture class, holding its creation reference.
  static _sSerial::_sTexture* newTexture();
  static void releaseTexture(_sSerial::_sTexture*& texture);
  // When this target is the bound one, its object as it now stands is bound.
  void followBinding();

  _sSerial::_sTexture* pColorTexture = nullptr;
  _sSerial::_sTexture* pDepthTexture = nullptr;
  uint32_t ulAAColorRenderBuffer = 0;
  uint32_t ulAADepthRenderBuffer = 0;
  uint32_t ulAAFrameBuffer = 0;
  uint32_t ulResolveFrameBuffer = 0;
  bool isAAEnabled = false;
  // The twin's sample count, and whether its depth storage has stencil.
  uint32_t ulAASamples = 0;
  bool isAAStencil = false;
};
