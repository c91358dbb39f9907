// cEffTimeExtended: the notice's pulse, flash and blink, and its texture.
#include "game/effect/EffTimeExtended.h"

#include "engine/system/System.h"
#include "game/effect/EffectQuad_local.h"

// Shared by all notices, so the texture has to be loaded before one is drawn and may go only when
// none is left to draw.
_sSerial::_sSceneDatabase* cEffTimeExtended::_pSdb = nullptr;
_sSerial::_sTexture* cEffTimeExtended::_pTex = nullptr;

namespace {

constexpr float kHalfWidth = 224.0f;
constexpr float kBaseHalfHeight = 14.0f;
constexpr float kFlashHalfHeight = 16.0f;
constexpr float kU1 = 0.875f;

// The aim lies below zero because the step is truncated. At rate 0.06 an aim of 0 would stall at
// 16, where the step is 0.96, while the aim of -16 brings the alpha down to 0.
int32_t fade(int32_t a, float rate) { return a + static_cast<int32_t>(static_cast<float>(-16 - a) * rate); }

}  // namespace

cEffTimeExtended::cEffTimeExtended()
    : slFrameCount(0),
      fCenterX(static_cast<float>(_sSystem::ulWindowSizeX) * 0.5f),
      fCenterY(kCenterY),
      fPulseScaleX(1.0f),
      fPulseScaleY(1.0f),
      slPulseAlpha(254),
      fFlashScaleX(1.0f),
      fFlashScaleY(1.0f),
      slFlashAlpha(254) {}

cEffTimeExtended::~cEffTimeExtended() = default;

void cEffTimeExtended::onTick() {
  // Each scale covers a fixed share of what is left to its target, fast at first: 1.0, 1.5, 1.9
  // towards 3.5. All animation is stepped here, so drawing twice in a tick shows the same picture.
  fPulseScaleX = fPulseScaleX + (3.5f - fPulseScaleX) * 0.2f;
  fPulseScaleY = fPulseScaleY + (2.0f - fPulseScaleY) * 0.2f;
  slPulseAlpha = fade(slPulseAlpha, 0.1f);
  fFlashScaleX = fFlashScaleX + (2.0f - fFlashScaleX) * 0.1f;
  fFlashScaleY = fFlashScaleY + (2.0f - fFlashScaleY) * 0.1f;
  slFlashAlpha = fade(slFlashAlpha, 0.06f);
  ++slFrameCount;
  if (slFrameCount > kLastFrame) setFinished();
}

void cEffTimeExtended::onDraw() {
  // After frame 29 the notice is on for 30 and 31, off for 32 to 35, on for 36 to 39, and so on in
  // fours.
  bSteadyDrawn = isSteadyFrame(slFrameCount);
  if (bSteadyDrawn) drawBase(fCenterX, fCenterY, 1.0f, 1.0f, 254, false);
  drawBase(fCenterX, fCenterY, fPulseScaleX, fPulseScaleY, slPulseAlpha, true);
  drawFlash(fCenterX, fCenterY, fFlashScaleX, fFlashScaleY, slFlashAlpha);
}

void cEffTimeExtended::drawBase(float x, float y, float sx, float sy, int32_t alpha, bool additive) const {
  const float w = kHalfWidth * sx, h = kBaseHalfHeight * sy;
  effectquad::draw(_pTex, x - w, y - h, x + w, y + h, 0.0f, 0.0f, kU1, 0.4375f, alpha,
                   static_cast<unsigned short>(additive ? 129 : 128), additive);
}

void cEffTimeExtended::drawFlash(float x, float y, float sx, float sy, int32_t alpha) const {
  const float w = kHalfWidth * sx, h = kFlashHalfHeight * sy;
  effectquad::draw(_pTex, x - w, y - h, x + w, y + h, 0.0f, 0.5f, kU1, 1.0f, alpha, 130, true);
}

_sSerial::_sTexture* cEffTimeExtended::loadResource() { return effectquad::load(kFileName, _pSdb, _pTex); }

void cEffTimeExtended::unloadResource() { effectquad::unload(_pSdb, _pTex); }
