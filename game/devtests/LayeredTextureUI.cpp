#include "game/devtests/LayeredTextureUI.h"

#include "engine/scene/opengl/zirn_poly_vertex.h"

namespace {

constexpr uint32_t kFormatPT = 0x21;  // position and one texture-coordinate pair

}  // namespace

cLayeredTextureUI::cLayeredTextureUI() : cTextureUI("LayerdTextureUI") {}
cLayeredTextureUI::~cLayeredTextureUI() = default;

void cLayeredTextureUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  cTextureUI::onDraw(base);
  if (pLayer == nullptr) return;
  const float x0 = base.x + v2Position.x;
  const float y0 = base.y + v2Position.y;
  const float W = v2Size.x;
  const float H = v2Size.y;
  // The same rule as the view's own texture: the top row's v (a texture without a CPU image
  // keeps GL's bottom-first rows), flipped once more by the view's flag.
  float top = topV(pLayer);
  if (isFlipV()) top = 1.0f - top;
  const float bottom = 1.0f - top;
  const _sPolyVertexPT v[4] = {{x0 + 1.0f, y0, 0.0f, 0.0f, top},
                               {x0 + 1.0f, y0 + H, 0.0f, 0.0f, bottom},
                               {x0 + W + 1.0f, y0, 0.0f, 1.0f, top},
                               {x0 + W + 1.0f, y0 + H, 0.0f, 1.0f, bottom}};
  drawPrimitive(v, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kFormatPT, _sSerial::_sColor8::white, pLayer, true,
                _sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
}
