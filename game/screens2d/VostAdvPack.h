// The attract and rival packs and the attract loop's version screen.
//   cVostAdvPack: the attract logo ("A020_torvlogo_m"), frozen and hidden until startTorvLogo,
//     with the two board ids in its text array.
//   cVostRivalPack: the rival scenes' aura ("EFX/Chara_Aura_3D_m", every emission roll raised
//     so that it always emits) and flash ("EFX/Chara_flash_m").
//   cVostAdvVersion: the version text screen ("A000_version_m"), shown in the attract loop's
//     phases above 0 but 11.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "game/screens2d/VostPack.h"

class cVostEffect;

class cVostAdvPack : public cVostPack {
public:
  using TORVLOGO_COLOR = int32_t;
  static constexpr int32_t kBoardTextKey = 1;

  cVostAdvPack() = default;
  ~cVostAdvPack() override;

  void initialize() override;
  void destroy() override;
  float onUpdate() override { return cVostPack::onUpdate(); }

  void startTorvLogo(TORVLOGO_COLOR color);
  void stopTorvLogo();
  void setMainBoardID(const char* text);
  void setMediaBoardID(const char* text);
  cVostEffect* getLogo() const { return pLogo; }

  cVostEffect* pLogo = nullptr;
};

class cVostRivalPack : public cVostPack {
public:
  static constexpr float kAlwaysEmits = 8192.0f;
  static constexpr int32_t kFlashWord = 16;
  static constexpr int32_t kFlashValue = 8197;

  cVostRivalPack() = default;
  ~cVostRivalPack() override;

  void initialize() override;
  void destroy() override;
  float onUpdate() override { return cVostPack::onUpdate(); }

  void startAura(const _sSerial::_sMatrix34* m);
  void stopAura();
  void setAuraMatrix(const _sSerial::_sMatrix34* m);
  void flash(const _sSerial::_sMatrix34* m);
  cVostEffect* getAura() const { return pAura; }
  cVostEffect* getFlash() const { return pFlash; }

  cVostEffect* pAura = nullptr;
  cVostEffect* pFlash = nullptr;
  int32_t slReady = 0;

private:
  void releaseEffects();
};

class cVostAdvVersion {
public:
  static constexpr int32_t kTextBytes = 16;
  static constexpr int32_t kTextKey = 1;

  explicit cVostAdvVersion(const char* text);
  virtual ~cVostAdvVersion();
  cVostAdvVersion(const cVostAdvVersion&) = delete;
  cVostAdvVersion& operator=(const cVostAdvVersion&) = delete;

  void calc(int32_t phase);
  cVostEffect* getEffect() const { return pEffect; }
  const char* getText() const { return szText; }

  int32_t slState = 0;
  cVostEffect* pEffect = nullptr;
  char szText[kTextBytes] = {};
};
