// _velmMaterialColorDir (2014, unfiled): colours a leaf by the angle between the camera's
// viewing direction and a direction the leaf carries, looked up in a list of angle keys (each
// with a colour and the easing from the key before), and combines that colour into the leaf's
// colour like the other material modules. Below the first key the segment runs from angle 0
// with the colour the target had when the window started.
//
// Block: 0, 4, 8 direction in the leaf's frame; 12 colour target; 16 blend mode; 20 angle key
// list. Angle key: 0 easing (0 linear, 1 power, 2 or more hold), 4 power, 8 direction
// (non-zero u^p), 12 angle (degrees, rising), 16..28 colour.
//
// Without a current camera the colour of the last frame stays; an empty key list keeps the
// base colour.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmMaterial.h"

class _velmMaterialColorDir : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2014;
  static constexpr uint32_t kLayoutBytes = 24;
  static constexpr uint32_t kKeyBytes = 32;

  _velmMaterialColorDir(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialColorDir>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  // The angle (radians) between the camera's view and the direction turned by the matrix; 0
  // for a zero-length direction or view; false without a camera.
  bool calcRad(_sSerial::_sMatrix34* m, float* radians) const;
  float calcRad(_sSerial::_sMatrix34* m) const;
  // The keys' colour at the matrix's angle (the module colour when there is no camera).
  XolColorReal calcColor(_sSerial::_sMatrix34* m) const;
  // The keys' colour at an angle in degrees.
  XolColorReal colourAt(float degrees) const;

  _sSerial::_sVector3d vDirection{0.0f, 0.0f, 0.0f};
  XolColorReal color{1.0f, 1.0f, 1.0f, 1.0f};
  XolColorReal baseColor{1.0f, 1.0f, 1.0f, 1.0f};
};
