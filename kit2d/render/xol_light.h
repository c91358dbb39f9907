// XolLight: the kit's light, an engine light (_sLight) with nothing added. The kit reads and
// writes four things of it: the light type (the engine light's kind: 0 ambient, 2 a light of
// the light server's packs), the direction (the camera part's viewing direction), the colour
// (the diffuse colour) and the second colour (the specular colour), four floats each.
// A new light is in the state the engine light's constructor gives.
#pragma once

#include "engine/scene/zirn_light.h"

class XolLight : public _sLight {
public:
  XolLight() = default;
  ~XolLight() override;

  uint32_t GetType() const { return getKind(); }
  void SetType(uint32_t type) { setKind(type); }
  // (x, y, z) of the direction.
  const _sSerial::_sVector3d& GetDirection() const { return vDirection; }
  void SetDirection(float x, float y, float z) { vDirection = {x, y, z}; }
  const float* GetColor() const { return vDiffuse; }
  void SetColor(float r, float g, float b, float a) { _set(vDiffuse, r, g, b, a); }
  const float* GetSecondColor() const { return vSpecular; }
  void SetSecondColor(float r, float g, float b, float a) { _set(vSpecular, r, g, b, a); }

private:
  static void _set(float* c, float r, float g, float b, float a) {
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
  }
};
