// cSimpleSprite: one textured rectangle in screen pixels, set up and handed to the 2D scene
// manager (number 3) once per draw. The owner sets the texture, depth and sort group again
// before each draw; colour, blending and the texture go back to their defaults after it.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_attribute.h"

class _sPrimitive;
namespace _sSerial {
class _sTexture;
}

class cSimpleSprite {
public:
  static constexpr unsigned long k2DSceneManager = 3;

  struct Vertex {
    float x, y, z, u, v;
  };

  cSimpleSprite();
  ~cSimpleSprite();
  cSimpleSprite(const cSimpleSprite&) = delete;
  cSimpleSprite& operator=(const cSimpleSprite&) = delete;

  // Positions (x, y), (x, y + h), (x + w, y), (x + w, y + h), all at the current fDepth.
  void rect(int x, int y, int w, int h);
  // Texture coordinates in the vertex order; uv() is the whole texture.
  void uv(float u0, float v0, float u1, float v1);
  void uv() { uv(0.0f, 0.0f, 1.0f, 1.0f); }
  void blendmode(bool on, _sAttribute::BlendModeType type, unsigned char alpha);
  void color(unsigned char r, unsigned char g, unsigned char b);
  // Queues the rectangle on manager 3 (nothing without that manager or without room in the
  // work buffer), then resets texture, sort group, depth, blending and colour.
  void draw();

  _sPrimitive* pPrimitive;
  Vertex aVertex[4];  // top-left, bottom-left, top-right, bottom-right
  _sSerial::_sTexture* pTexture = nullptr;
  int32_t slSortGroup = -1;  // -1 keeps the primitive's previous group
  float fDepth = 0.0f;
  bool bAlphaBlend = false;
  uint8_t ucAlpha = 255;
  uint8_t ucRed = 255;
  uint8_t ucBlue = 255;
  uint8_t ucGreen = 255;
  _sAttribute::BlendModeType eBlendMode = _sAttribute::kBLENDMODE_ALPHA;
};
