// cLayeredTextureUI ("LayerdTextureUI"): a texture view that draws a second texture (a caption
// overlay, alpha blended) over its own; without a layer it is a plain cTextureUI. The layer is
// not owned: its user sets it directly.
#pragma once

#include "game/devtools/TextureUI.h"

class cLayeredTextureUI : public cTextureUI {
public:
  cLayeredTextureUI();
  ~cLayeredTextureUI() override;

  void onDraw(const _sSerial::_sVector2d& base) override;

  _sSerial::_sTexture* pLayer = nullptr;
};
