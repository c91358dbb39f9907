// cSpriteArray: many small textured squares of one texture (glare flares, head-light halos and
// the like) collected during a frame and drawn with one triangle strip, each square facing the
// camera in the scene. Sprites are added up to the capacity fixed at initialisation (the strip
// holds 6 x capacity - 2 vertices and never grows), drawn additively with a clone of the
// renderer's preset state 4, and the list is emptied by the draw (when asked) or by clear.
// cTopmostSpriteArray draws the same sprites flat on the screen (tools: TopmostSpriteArray.h).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"

class _sAttribute;
class _sSceneManager;
class cStrip;
namespace _sSerial {
class _sState;
class _sTexture;
struct _sVertexPCT;
}  // namespace _sSerial

class cSpriteArray {
public:
  // One sprite, nine 32-bit words.
  struct sSprite {
    float x, y, z;  // world position of the centre
    float size;     // the full edge length, world units
    float u0, v0, u1, v1;
    uint32_t color;  // the vertex colour (0xAARRGGBB)
  };

  cSpriteArray();
  virtual ~cSpriteArray();
  cSpriteArray(const cSpriteArray&) = delete;
  cSpriteArray& operator=(const cSpriteArray&) = delete;

  // Room for capacity sprites on the texture (an earlier set-up is released first); none added.
  virtual void initialize(_sSerial::_sTexture* texture, unsigned long capacity);
  // The sprites into the strip, queued in the manager (nothing without sprites, a camera or a
  // strip); clearAfter empties the list afterwards.
  virtual void draw(_sSceneManager* manager, bool clearAfter);

  // Copies the sprite to the end; false (nothing copied) when the array is full.
  bool addSprite(const sSprite* sprite);
  void clear() { ulCount = 0; }
  unsigned long getSpriteNumberMax() const { return ulCapacity; }
  unsigned long getSpriteNumber() const { return ulCount; }
  // The strip's draw attribute (null before initialize), for callers that adjust it.
  _sAttribute* getAttribute();
  cStrip* getStrip() const { return pStrip; }
  void destroy();

  // The vertex count of n squares joined in one strip, 4 + 6 (n - 1); 0 for none.
  static unsigned long getVertexNumber(unsigned long n);

protected:
  // A square's four corners (v0 to v3: texture corners (u0, v0), (u0, v1), (u1, v0),
  // (u1, v1)) with the sprite's colour, written from out; every square after the first is
  // preceded by a copy of the previous vertex and its own first vertex. The next free slot.
  static _sSerial::_sVertexPCT* writeSquare(_sSerial::_sVertexPCT* out, bool first, const sSprite& sprite,
                                            const _sSerial::_sVector3d* corner);
  void flushAndDraw(_sSceneManager* manager, unsigned long vertices);

  sSprite* pSprite;  // owned, ulCapacity entries
  uint32_t ulCapacity;
  uint32_t ulCount;
  cStrip* pStrip;  // owned
  _sSerial::_sState* pState;  // owned clone of preset state 4
};
