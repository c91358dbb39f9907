// cEffTimeExtended: the time-extended notice as a small task: a steady notice, a pulse of it
// that swells and fades, and a flash that widens and fades, at the screen's horizontal centre
// 256 pixels down; after 30 frames the steady notice blinks (drawn on frames whose count has
// bit 2 set). The list deletes the task after its 121st tick. The texture is the class's
// (loadResource, unloadResource). Nothing in the game makes one: a race shows its notices
// through its 2D screens.
#pragma once

#include <cstdint>

#include "game/util/PetitTask.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cEffTimeExtended : public cPetitTask {
public:
  static constexpr const char* kFileName = "./data/EFFECT/RAC000_notice_time_extended_m.zfo";
  static constexpr int32_t kLastFrame = 120;
  static constexpr int32_t kSteadyFrames = 29;
  static constexpr float kCenterY = 256.0f;

  cEffTimeExtended();
  ~cEffTimeExtended() override;

  void onTick() override;
  void onDraw() override;

  static _sSerial::_sTexture* loadResource();
  static void unloadResource();

  static _sSerial::_sSceneDatabase* _pSdb;
  static _sSerial::_sTexture* _pTex;

  // The steady notice and the pulse (u 0 to 0.875, v 0 to 0.4375), the flash (v 0.5 to 1).
  void drawBase(float x, float y, float sx, float sy, int32_t alpha, bool additive) const;
  void drawFlash(float x, float y, float sx, float sy, int32_t alpha) const;

  // ---- inspection ----
  int32_t getFrameCount() const { return slFrameCount; }
  float getPulseScaleX() const { return fPulseScaleX; }
  float getPulseScaleY() const { return fPulseScaleY; }
  int32_t getPulseAlpha() const { return slPulseAlpha; }
  float getFlashScaleX() const { return fFlashScaleX; }
  float getFlashScaleY() const { return fFlashScaleY; }
  int32_t getFlashAlpha() const { return slFlashAlpha; }
  // Whether the last draw drew the steady notice.
  bool isSteadyDrawn() const { return bSteadyDrawn; }
  // Whether a frame count shows the steady notice.
  static bool isSteadyFrame(int32_t frame) { return frame <= kSteadyFrames || (frame & 4) != 0; }

private:
  int32_t slFrameCount;
  float fCenterX;
  float fCenterY;
  float fPulseScaleX;
  float fPulseScaleY;
  int32_t slPulseAlpha;
  float fFlashScaleX;
  float fFlashScaleY;
  int32_t slFlashAlpha;
  bool bSteadyDrawn = false;
};
