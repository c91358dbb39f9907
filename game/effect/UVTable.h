// cUVTable: the texture rectangles of the pictures sharing one texture, by picture number, in
// texture coordinates, so that effects pick a picture by its number. Rectangles are given in
// texels and divided by the texture's size as they are added.
#pragma once

#include <cstdint>
#include <vector>

namespace _sSerial {
class _sTexture;
}

class cUVTable {
public:
  struct sUV {
    float u0, v0, u1, v1;
  };

  cUVTable() = default;
  ~cUVTable() = default;

  // The texture the rectangles are measured on (before addUV).
  void initialize(_sSerial::_sTexture* texture) { pTexture = texture; }
  // Picture n's texel rectangle, normalised by the texture's width and height; a number past
  // the end grows the list, the numbers between holding zero rectangles. Without a texture (or
  // one of no width or height) the row is a zero rectangle.
  void addUV(unsigned long n, const sUV& texels);
  // Picture n (n must be below getUVNumber()).
  const sUV& getUV(unsigned long n) const { return vUV[n]; }
  unsigned long getUVNumber() const { return static_cast<unsigned long>(vUV.size()); }
  _sSerial::_sTexture* getTexture() const { return pTexture; }
  // Forgets the texture and empties the list.
  void destroy();
  void dump() const {}

private:
  _sSerial::_sTexture* pTexture = nullptr;  // not owned
  std::vector<sUV> vUV;
};
