// cProjectionLight: a light that throws a texture into the world, such as a car's headlight
// pattern on the road. The camera part places and shapes the projected image; the texture is
// lent by its owner (the car's light scene database) and never released here.
#pragma once

#include "engine/scene/zirn_camera.h"

namespace _sSerial {
class _sTexture;
}  // namespace _sSerial

class cProjectionLight : public _sCamera {
public:
  cProjectionLight() = default;
  ~cProjectionLight() override;
  cProjectionLight(const cProjectionLight&) = delete;
  cProjectionLight& operator=(const cProjectionLight&) = delete;

  void initialize(_sSerial::_sTexture* texture) { pMap = texture; }
  _sSerial::_sTexture* getMap() const { return pMap; }
  // Forgets the texture; its owner keeps it alive.
  void destroy() { pMap = nullptr; }

private:
  _sSerial::_sTexture* pMap = nullptr;
};
