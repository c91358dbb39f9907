// cEffStartCount: one step of a race-start countdown as a small task: one of four count
// images (a quarter of the shared texture each) growing in over a second, with up to three
// expanding echoes behind it (only the step of index 0 has all three, each starting seven
// frames after the one before). Drawn into the 2D scene manager; the list deletes the task after
// its 61st tick. The texture is shared by every step (loadResource, unloadResource); the step
// of index 0, the last of a countdown, releases it when it is destroyed. Nothing in the game
// makes one: a race shows its countdown through its 2D screens.
#pragma once

#include <cstdint>

#include "game/util/PetitTask.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cEffStartCount : public cPetitTask {
public:
  static constexpr const char* kFileName = "./data/EFFECT/RAC020_start_countdown_lm.zfo";
  static constexpr int32_t kEchoes = 3;
  static constexpr int32_t kLastFrame = 60;
  static const float uTbl[4];
  static const float vTbl[4];

  explicit cEffStartCount(long index);
  ~cEffStartCount() override;

  void onTick() override;
  void onDraw() override;

  static _sSerial::_sTexture* loadResource();
  static void unloadResource();

  static _sSerial::_sSceneDatabase* _pSdb;
  static _sSerial::_sTexture* _pTex;

  // ---- inspection ----
  int32_t getFrameCount() const { return slFrameCount; }
  int32_t getMainAlpha() const { return slMainAlpha; }
  float getMainScale() const { return fMainScale; }
  int32_t getEchoAlpha(int32_t i) const { return slEchoAlpha[i]; }
  float getEchoScale(int32_t i) const { return fEchoScale[i]; }
  float getU() const { return fU; }
  float getV() const { return fV; }
  float getCenterX() const { return fCenterX; }
  float getCenterY() const { return fCenterY; }
  // The echo layers the last draw drew, bit i for layer i.
  uint32_t getEchoesDrawn() const { return ulEchoesDrawn; }

private:
  void drawLayer(float half, int32_t alpha, unsigned short sortGroup, bool additive) const;

  int32_t slIndex;
  float fCenterX;
  float fCenterY;
  float fU;
  float fV;
  float fMainScale;
  float fEchoScale[kEchoes];
  int32_t slMainAlpha;
  int32_t slEchoAlpha[kEchoes];
  int32_t slFrameCount;
  uint32_t ulEchoesDrawn = 0;
};
