/*
 * Draws a texture preview in layers: the frame, then the picture, then the base control's own
 * drawing. onDraw chooses the path: a cube map goes to cubeDevelopment, any other texture to
 * drawTexture as a quad whose vertical coordinates come from topV and the flip flag.
 * cubeDevelopment is initialized in the constructor and destroyed in the destructor, so it is set
 * up before the first onDraw. The static helpers take what they need as arguments and read no
 * control state.
 */
#include "game/devtools/TextureUI.h"

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"

namespace {

constexpr uint32_t kFormatPT = 0x21;  // position and one texture-coordinate pair

}  // namespace

const _sSerial::_sColor8 cTextureUI::s_cFrameDark{0xFF202020u};
const _sSerial::_sColor8 cTextureUI::s_cFrameLight{0x80808080u};

cTextureUI::cTextureUI() : cTextureUI("TextureUI") {}

cTextureUI::cTextureUI(const char* type) : iUIControl(type) { cubeDevelopment.initialize(); }

cTextureUI::~cTextureUI() { cubeDevelopment.destroy(); }

bool cTextureUI::isCubeMap(const _sSerial::_sTexture* texture) {
  return texture != nullptr && (texture->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0;
}

float cTextureUI::topV(const _sSerial::_sTexture* texture) {
  return texture != nullptr && texture->getTextureImage() == nullptr ? 1.0f : 0.0f;
}

void cTextureUI::drawTexture(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size,
                             _sSerial::_sTexture* texture, float v0, bool alphaView,
                             const _sSerial::_sVector2d& fillPosition, const _sSerial::_sVector2d& fillSize) {
  const float x = position.x;
  const float y = position.y;
  const float w = size.x;
  const float h = size.y;
  const _sPolyVertexPT v[4] = {
      {x, y, 0.0f, 0.0f, v0}, {x, y + h, 0.0f, 0.0f, 1.0f - v0}, {x + w, y, 0.0f, 1.0f, v0}, {x + w, y + h, 0.0f, 1.0f, 1.0f - v0}};
  // The blend drops the source colour and keeps destination times source alpha, so over the white
  // fill an alpha of 0.25 leaves a grey of 0.25. The fill must come first, or the earlier screen
  // content would be scaled instead.
  if (alphaView) {
    fillRectangle(fillPosition, fillSize, _sSerial::_sColor8::white, false);
    drawPrimitive(v, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kFormatPT, _sSerial::_sColor8::white, texture, true,
                  _sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_SRCALPHA);
  } else {
    drawPrimitive(v, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kFormatPT, _sSerial::_sColor8::white, texture, false,
                  _sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
  }
}

void cTextureUI::onDraw(const _sSerial::_sVector2d& base) {
  // A hidden control also skips the base class's onDraw at the end.
  if (!bVisible) return;
  const _sSerial::_sVector2d at = uiAdd(base, v2Position);
  // 1.
  drawFrame(at, {v2Size.x + 1.0f, v2Size.y + 1.0f}, s_cFrameDark, s_cFrameLight);
  if (pTexture != nullptr) {
    // 2.
    float v0 = topV(pTexture);
    // For a texture without an image this turns 1 into 0, so v then runs from 0 at the top to 1 at
    // the bottom.
    if (bFlipV) v0 = 1.0f - v0;
    if (isCubeMap(pTexture)) {
      // 3.
      cubeDevelopment.draw({at.x, at.y, 0.0f}, v2Size, pTexture, bAlphaView);
    } else {
      // 4.
      drawTexture({at.x + 1.0f, at.y}, v2Size, pTexture, v0, bAlphaView, {at.x + 1.0f, at.y}, v2Size);
    }
  }
  // 5.
  iUIControl::onDraw(base);
}
