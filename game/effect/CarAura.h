// cCarAura: the glowing aura round a car, a 2D-kit particle animation ("EFX/car_aura_3D_m")
// placed in the 3D scene at the car's pose, scaled by the aura's size, its particles coloured
// between two bounds per channel (the particle module under key 1), run at twice the frame
// rate. It is a raw screen object on the kit data instance of a storage it owns; the 2D layer
// updates and draws it while live. The aura stays off after initialize until its owner makes
// it live (the updating and visible flags). Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector4d.h"
#include "game/screens2d/VostEffect.h"

class cResourceStorage;
class _velkMomBase;

class cCarAura : public cRawVostEffect {
public:
  static constexpr const char* kFolder = "EFX";
  static constexpr const char* kName = "car_aura_3D_m";
  // The module whose particle list takes the colours.
  static constexpr int32_t kColorModuleKey = 1;

  cCarAura();
  ~cCarAura() override;

  using cRawVostEffect::initialize;
  // The defaults, the kit data loaded (blocking) and started on branch 0, off.
  void initialize() override;
  // The raw effect's teardown, then the storage destroyed and freed.
  void destroy() override;
  void setEmitterMatrix(const _sSerial::_sMatrix34& m) { mtxEmitter = m; }
  void setSize(float f) { fAuraSize = f; }
  void setColor(const _sSerial::_sVector4d& low, const _sSerial::_sVector4d& high) {
    v4ColorLow = low;
    v4ColorHigh = high;
  }
  // Two passes of dt: the placement and the colours while live, then the base step.
  void onUpdate(float dt) override;

  // The placement of an emitter matrix and size: the matrix times the uniform scale.
  static _sSerial::_sMatrix34 placementOf(const _sSerial::_sMatrix34& m, float size);
  // Every colour range of every particle record of a custom particle or particle system module
  // set to (low, high) per channel (red, green, blue); the number of records written, 0 for a
  // null module or one of another class.
  static uint32_t writeColours(_velkMomBase* module, const _sSerial::_sVector4d& low,
                               const _sSerial::_sVector4d& high);

  cResourceStorage* pStorage = nullptr;  // owned
  _sSerial::_sMatrix34 mtxEmitter;
  float fAuraSize;
  _sSerial::_sVector4d v4ColorLow;
  _sSerial::_sVector4d v4ColorHigh;
};
