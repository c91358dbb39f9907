// iPartsTexture: what a car object asks of a car's parts textures (number plates, stickers)
// when it retextures its private materials. The car's parts-texture class derives from it.
#pragma once

namespace _sSerial {
class _sTexture;
}

class iPartsTexture {
public:
  virtual ~iPartsTexture() = default;
  // Whether a material slot showing texture is to show this parts texture instead.
  virtual bool isReplacedTexture(const _sSerial::_sTexture* texture) const = 0;
  // The texture shown in its place.
  virtual _sSerial::_sTexture* getTexture() const = 0;
};
