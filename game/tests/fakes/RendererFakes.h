// A recording stand-in for the game renderer's texture calls: createTexture gives the texture
// a zeroed processor-side image of the size and format (as the engine's does, without GL) and
// counts; destroyTexture frees it. Installed as the renderer entry's seam for a test's life.
#pragma once

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/AppModules.h"
#include "game/app/seam/AppRenderer.h"

namespace renderer_fake {

class TextureRenderer : public iAppRenderer {
public:
  TextureRenderer() : previous_(cAppModules::get().renderer.pSeam) { cAppModules::get().renderer.pSeam = this; }
  ~TextureRenderer() override { cAppModules::get().renderer.pSeam = previous_; }

  void tickGPUTimer() override {}
  void beginUpdate(bool) override {}
  void endUpdate() override {}
  void beginDraw() override {}
  void endDraw() override {}
  void createTexture(_sSerial::_sTexture* texture, unsigned long width, unsigned long height,
                     unsigned char format) override {
    ++created;
    lastFormat = format;
    texture->setLockBuffer(new unsigned char[width * height * 4]());
    texture->width = static_cast<unsigned short>(width);
    texture->height = static_cast<unsigned short>(height);
    texture->format = format;
  }
  void destroyTexture(_sSerial::_sTexture* texture) override {
    ++destroyed;
    delete[] static_cast<unsigned char*>(texture->getLockBuffer());
    texture->setLockBuffer(nullptr);
  }
  void setCurrentAttribute(_sAttribute*) override {}
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE, uint32_t, const void*, uint32_t) override {}

  int created = 0;
  int destroyed = 0;
  unsigned char lastFormat = 0;

private:
  iAppRenderer* previous_;
};

// The texels of a texture made by TextureRenderer.
inline const uint32_t* texels(const _sSerial::_sTexture* texture) {
  return static_cast<const uint32_t*>(texture->getLockBuffer());
}

}  // namespace renderer_fake
