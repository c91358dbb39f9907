// cEffStartCount: a countdown step's layers and its shared texture.
#include "game/effect/EffStartCount.h"

#include "engine/system/System.h"
#include "game/effect/EffectQuad_local.h"

// Top left corner of each step's quarter, picked by the low two bits of the index: 0 takes u 0.5,
// v 0.5, and 3 takes u 0, v 0. Both tables must be changed together.
const float cEffStartCount::uTbl[4] = {0.5f, 0.0f, 0.5f, 0.0f};
const float cEffStartCount::vTbl[4] = {0.5f, 0.5f, 0.0f, 0.0f};
_sSerial::_sSceneDatabase* cEffStartCount::_pSdb = nullptr;
_sSerial::_sTexture* cEffStartCount::_pTex = nullptr;

namespace {

// Half a layer's side in pixels at scale 1, so the main image starts at 0.8 * 256 = 204.8 pixels
// and nears 384.
constexpr float kHalf = 128.0f;
constexpr float kEchoTarget = 2.5f;
constexpr float kMainTarget = 1.5f;

}  // namespace

cEffStartCount::cEffStartCount(long index)
    : slIndex(static_cast<int32_t>(index)),
      fCenterX(static_cast<float>(_sSystem::ulWindowSizeX) * 0.5f),
      fCenterY(static_cast<float>(_sSystem::ulWindowSizeY) * 0.5f),
      fU(uTbl[index & 3]),
      fV(vTbl[index & 3]),
      fMainScale(0.8f),
      fEchoScale{0.8f, 0.8f, 0.8f},
      slMainAlpha(255),
      slEchoAlpha{0, 0, 0},
      slFrameCount(0) {}

cEffStartCount::~cEffStartCount() {
  // The last step of a countdown lets the shared texture go.
  if (slIndex == 0 && _pSdb != nullptr) unloadResource();
}

void cEffStartCount::onTick() {
  ++slFrameCount;
  if (slFrameCount > kLastFrame) setFinished();
}

void cEffStartCount::drawLayer(float half, int32_t alpha, unsigned short sortGroup, bool additive) const {
  effectquad::draw(_pTex, fCenterX - half, fCenterY - half, fCenterX + half, fCenterY + half, fU, fV, fU + 0.5f,
                   fV + 0.5f, alpha, sortGroup, additive);
}

// Scales and alphas advance here, per draw, while slFrameCount advances in onTick. A second draw
// in the same tick would therefore move the fade and growth on by another step.
void cEffStartCount::onDraw() {
  ulEchoesDrawn = 0;
  for (int32_t i = 0; i < kEchoes; ++i) {
    // The age of echo i in frames: echo 2 reaches age 0 at frame 14.
    const int32_t d = slFrameCount - 7 * i;
    const bool drawn = slIndex == 0 ? d >= 0 : i == 0;
    if (!drawn) continue;
    int32_t a = slEchoAlpha[i];
    // Alpha climbs by 10 a frame up to 150 at age 15, then loses a tenth per draw, cut to a whole
    // number: 150, 135, 122. Once it is at 9 the cut is 0 and it stays there.
    if (d > 15) {
      a = a + static_cast<int32_t>(static_cast<float>(-a) * 0.1f);
    } else {
      a = 10 * d;
    }
    slEchoAlpha[i] = a > 254 ? 254 : (a < 0 ? 0 : a);
    fEchoScale[i] = fEchoScale[i] + (kEchoTarget - fEchoScale[i]) * 0.1f;
    drawLayer(kHalf * fEchoScale[i], slEchoAlpha[i], static_cast<unsigned short>(129 + i), true);
    ulEchoesDrawn |= 1u << i;
  }
  int32_t a = slMainAlpha;
  // Fades in from 31 at frame 1 to 222 at frame 7. After that it heads for -16 instead of 0, so
  // the truncated steps do not stall above zero; the first one takes 222 to 187.
  if (slFrameCount <= 7) {
    a = 254 * slFrameCount / 8;
  } else {
    a = a + static_cast<int32_t>(static_cast<float>(-16 - a) * 0.15f);
  }
  slMainAlpha = a > 254 ? 254 : (a <= 3 ? 0 : a);
  fMainScale = fMainScale + (kMainTarget - fMainScale) * 0.075f;
  drawLayer(kHalf * fMainScale, slMainAlpha, 128, false);
}

_sSerial::_sTexture* cEffStartCount::loadResource() { return effectquad::load(kFileName, _pSdb, _pTex); }

void cEffStartCount::unloadResource() { effectquad::unload(_pSdb, _pTex); }
