// iAppRenderer: what the application, the sequence manager and the drawing helpers call of the
// game renderer: its GPU timer, the brackets around the frame's update and draw passes,
// texture images made on the graphics card, the shader drivers' current attribute and drawing
// vertices from memory. The game renderer implements it and fills the renderer entry of
// cAppModules; until then the entry's default stands in (game/app/AppDefaultRenderer.cpp): it
// makes scene managers 3 (2D) and 10 (main, clearing colour and depth), begins their packet
// lists in beginUpdate, makes textures through the scene and draws every vertex format with
// _sRender::drawVerticesUP.
//
// The race sets the renderer's light directions, switches the car specular map pass, and
// switches the back-mirror pass (the renderer's back-mirror flag) and restores the back
// mirror's viewport. Without the game renderer these have nothing to switch: the light, pass
// and viewport calls do nothing and the flag is kept here.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_scene.h"

class _sAttribute;
namespace _sSerial {
class _sTexture;
}

class iAppRenderer {
public:
  virtual ~iAppRenderer() = default;

  // Once per frame, first of the application's frame.
  virtual void tickGPUTimer() = 0;
  // Around the update pass; takeFrameTime is false while the game is paused.
  virtual void beginUpdate(bool takeFrameTime) = 0;
  virtual void endUpdate() = 0;
  // Around the draw pass.
  virtual void beginDraw() = 0;
  virtual void endDraw() = 0;

  // The texture's image of that size and format code, made on the graphics card, and its
  // release.
  virtual void createTexture(_sSerial::_sTexture* texture, unsigned long width, unsigned long height,
                             unsigned char format) = 0;
  virtual void destroyTexture(_sSerial::_sTexture* texture) = 0;

  // Makes an attribute the one the shader drivers read (iShaderDriver::setCurrentAttribute).
  virtual void setCurrentAttribute(_sAttribute* attribute) = 0;
  // Draws vertices from memory (cRendererUtility::drawVerticesUP).
  virtual void drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices,
                              uint32_t format) = 0;

  // cRenderer::LIGHT_ID: the renderer's lights the race points.
  enum LIGHT_ID : int32_t { kLIGHT_1 = 1, kLIGHT_2 = 2 };
  virtual void setLightDirection(LIGHT_ID light, const _sSerial::_sVector3d& direction) {
    (void)light;
    (void)direction;
  }
  virtual void setEnableDrawCarSpecularMap(bool on) { (void)on; }
  virtual void resetBackMirrorViewport() {}
  // The back-mirror flag: the race sets and clears it; it switches the back-mirror pass.
  virtual void setEnableBackMirror(bool on) { bBackMirror_ = on; }
  virtual bool isEnableBackMirror() const { return bBackMirror_; }

  // The renderer entry's seam, or the default one when the entry holds none; never null.
  static iAppRenderer* get();

private:
  bool bBackMirror_ = false;
};
