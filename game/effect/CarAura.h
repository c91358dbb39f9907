// cCarAura: the glowing aura round a car, a 2D-kit particle animation ("EFX/car_aura_3D_m")
// placed in the 3D scene at the car's pose, scaled by the aura's size, its particles coloured
// between two bounds per channel (the particle module under key 1), run at twice the frame
// rate. The aura stays off after initialize until its owner makes it live.
//
// The screen object's state these steps use (live and visible flags, the placement matrix, the
// animation's time) is held here until the 2D layer's screen objects exist: the storage of the
// aura's kit data is made but loads nothing the kit can start yet, the module lookup finds no
// module (so the colours are left unwritten), and a step advances the time only. Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector4d.h"

class cResourceStorage;

class cCarAura {
public:
  static constexpr const char* kFolder = "EFX";
  static constexpr const char* kName = "car_aura_3D_m";
  // The module whose particle list takes the colours.
  static constexpr uint32_t kColorModuleKey = 1;

  // One particle list entry's colour ranges, red, green and blue (low, high each).
  struct sColorRange {
    float fLow[3];
    float fHigh[3];
  };

  cCarAura();
  virtual ~cCarAura();
  cCarAura(const cCarAura&) = delete;
  cCarAura& operator=(const cCarAura&) = delete;

  // The defaults, the kit data loaded (blocking) and started on branch 0, off.
  virtual void initialize();
  virtual void destroy();
  void setEmitterMatrix(const _sSerial::_sMatrix34& m) { mtxEmitter = m; }
  void setSize(float f) { fAuraSize = f; }
  void setColor(const _sSerial::_sVector4d& low, const _sSerial::_sVector4d& high) {
    v4ColorLow = low;
    v4ColorHigh = high;
  }
  // Two steps of dt: the placement and the colours while live, then the animation's step.
  virtual void onUpdate(float dt);

  // The placement of an emitter matrix and size: the matrix times the uniform scale.
  static _sSerial::_sMatrix34 placementOf(const _sSerial::_sMatrix34& m, float size);
  // The particle list of the colour module; null while none is there.
  sColorRange* getColorModule(uint32_t* entries);

  cResourceStorage* pStorage;  // owned
  _sSerial::_sMatrix34 mtxEmitter;
  float fAuraSize;
  _sSerial::_sVector4d v4ColorLow;
  _sSerial::_sVector4d v4ColorHigh;

  // The screen object's state (see the unit's comment).
  bool bLive = false;
  bool bVisible = false;
  _sSerial::_sMatrix34 mtxPlacement = _sSerial::_sMatrix34::unit;
  float fTime = 0.0f;
  // The colour module's particle list, when a module with key 1 is there.
  sColorRange* pColorList = nullptr;  // not owned
  uint32_t ulColorEntries = 0;

private:
  void step(float dt);
};
