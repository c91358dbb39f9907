// cTextureUI: a developer GUI control that shows one texture filling its rectangle inside a
// one-pixel frame. A cube map is shown unfolded (cCubeDevelopment); a texture without an image
// (a render target, whose rows GL keeps bottom first) is turned upside down so that it shows
// upright, and flip V turns it once more. The alpha view shows the alpha channel as grey
// levels. The control only points at its texture; the texture's owner keeps it.
#pragma once

#include "game/devtools/CubeDevelopment.h"
#include "game/util/ui/UIControl.h"

namespace _sSerial {
class _sTexture;
}

class cTextureUI : public iUIControl {
public:
  // The frame's two colours (ARGB words).
  static const _sSerial::_sColor8 s_cFrameDark;
  static const _sSerial::_sColor8 s_cFrameLight;

  cTextureUI();
  explicit cTextureUI(const char* type);
  ~cTextureUI() override;

  void onDraw(const _sSerial::_sVector2d& base) override;

  void setTexture(_sSerial::_sTexture* texture) { pTexture = texture; }
  _sSerial::_sTexture* getTexture() const { return pTexture; }
  void setFlipV(bool on) { bFlipV = on; }
  bool isFlipV() const { return bFlipV; }
  void setEnableAlphaView(bool on) { bAlphaView = on; }
  bool isEnableAlphaView() const { return bAlphaView; }
  cCubeDevelopment& getCubeDevelopment() { return cubeDevelopment; }

  // A texture on the four-vertex strip (x, y) to (x + w, y + h), v running from v0 at the top
  // to 1 - v0 at the bottom, in white without blending; with the alpha view the rectangle
  // (fill) is first filled opaque white and the texture multiplies it by its alpha.
  static void drawTexture(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size,
                          _sSerial::_sTexture* texture, float v0, bool alphaView, const _sSerial::_sVector2d& fillPosition,
                          const _sSerial::_sVector2d& fillSize);
  // Whether the texture is a cube map, and the v of its top row: 1 for a texture without an
  // image, else 0.
  static bool isCubeMap(const _sSerial::_sTexture* texture);
  static float topV(const _sSerial::_sTexture* texture);

private:
  _sSerial::_sTexture* pTexture = nullptr;  // not owned
  cCubeDevelopment cubeDevelopment;
  bool bFlipV = false;
  bool bAlphaView = false;
};
