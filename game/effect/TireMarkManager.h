// cTireMarkManager: a single-trail tyre-mark store with its own texture
// ("./data/TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo"): a ring of 32 cross-sections laid one
// every sqrt(7) units while the sliding switch is on, drawn as one strip per run of consecutive
// active entries just above the road. The race's effect manager lays its marks with cBlackMark;
// this store is for the developer screens. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "engine/math/zirn_vector4d.h"

class _sPrimitive;
namespace _sSerial {
class _sSceneDatabase;
class _sState;
class _sTexture;
}  // namespace _sSerial

class cTireMarkManager {
public:
  static constexpr const char* kTextureFile = "./data/TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo";
  static constexpr uint32_t kEntryNumber = 32;
  static constexpr float kHalfWidth = 0.15f;
  // A new cross-section once the point is farther than sqrt(7) from the last one.
  static constexpr float kStepSq = 7.0f;
  static constexpr float kLift = 0.001f;

  struct sEntry {
    _sSerial::_sVector3d v3Left;
    _sSerial::_sVector3d v3Right;
    float fAlpha;
    uint32_t ulActive;
  };

  cTireMarkManager() = default;
  ~cTireMarkManager() {}
  cTireMarkManager(const cTireMarkManager&) = delete;
  cTireMarkManager& operator=(const cTireMarkManager&) = delete;

  // Loads the texture database (its image files released, its textures cached in the
  // renderer), the state and the primitive; an earlier set-up is released first. Without the
  // file there is no texture and the marks draw untextured.
  void initialize();
  void destroy();
  // The point (x, y, z and its alpha in w) on the road of normal n.
  void update(const _sSerial::_sVector4d& point, const _sSerial::_sVector3d& n);
  // The runs of at least two active entries into scene manager 10.
  void draw();

  void setSliding(bool on) { bSliding = on; }
  const sEntry& getEntry(uint32_t i) const { return aEntry[i % kEntryNumber]; }
  uint32_t getOldestIndex() const { return ulOldest; }
  uint32_t getNextIndex() const { return ulNext; }
  bool isStarted() const { return bStarted; }
  _sSerial::_sTexture* getTexture() const { return pTexture; }

private:
  _sSerial::_sSceneDatabase* pDatabase = nullptr;  // owned
  _sSerial::_sTexture* pTexture = nullptr;         // texture 0 of the database
  _sSerial::_sState* pState = nullptr;             // owned clone of preset state 4
  _sPrimitive* pPrimitive = nullptr;               // owned
  sEntry aEntry[kEntryNumber] = {};
  uint32_t ulOldest = 0;
  _sSerial::_sVector3d v3Last = {0.0f, 0.0f, 0.0f};
  uint32_t ulNext = 0;
  bool bSliding = false;
  bool bStarted = false;
};
