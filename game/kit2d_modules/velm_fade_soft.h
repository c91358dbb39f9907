// _velmFadeSoft (2033, filed): fades a leaf in or out after a delay, easing its alpha from 0
// to 1 or from 1 to 0, optionally scaling and turning it along with the fade. The direction is
// read every frame: a change reverses the fade from where it stands or, with the restart flag,
// starts it again. The leaf colour of the window's first frame is kept and written back with
// the fade's alpha while started (the colour-changed flag is left alone).
//
// Block: 0 direction (0 in, else out), 4 in duration, 8 out duration, 12 in delay, 16 out
// delay, 20 curve (1 squared, 2 ease-out, other linear), 24 transform while fading in, 28..48
// in scale at alpha 0 and at alpha 1, 52..72 in angles (degrees, X Y Z) at alpha 0 and 1, 76
// transform while fading out, 80..100 out scale at alpha 1 and 0, 104..124 out angles at alpha
// 1 and 0, 128 restart on a change of direction. The leaf is scaled, then turned about Y, X
// and Z.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmModule.h"

class _velmFadeSoft : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2033;
  static constexpr uint32_t kLayoutBytes = 132;

  _velmFadeSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmFadeSoft>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  // The block's easing of progress / duration (not clamped).
  float FadeTransit(float progress, float duration) const;
  // The restart: both delays and the eight triples loaded again; the progress at the out
  // duration for a fade out, else 0 with alpha 0.
  void FadeReset();

  XolColorReal color{0.0f, 0.0f, 0.0f, 0.0f};
  float fInDelay = 0.0f;
  float fOutDelay = 0.0f;
  float fInDuration = 1.0f;
  float fOutDuration = 1.0f;
  float fProgress = 0.0f;
  // In: scale at alpha 0 and 1, angles (radians) at alpha 0 and 1; out: scale at alpha 1 and
  // 0, angles at alpha 1 and 0.
  _sSerial::_sVector3d vInScale0{0.0f, 0.0f, 0.0f}, vInScale1{1.0f, 1.0f, 1.0f};
  _sSerial::_sVector3d vInAngle0{0.0f, 0.0f, 0.0f}, vInAngle1{0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d vOutScale1{0.0f, 0.0f, 0.0f}, vOutScale0{1.0f, 1.0f, 1.0f};
  _sSerial::_sVector3d vOutAngle1{0.0f, 0.0f, 0.0f}, vOutAngle0{0.0f, 0.0f, 0.0f};
  uint32_t ulPrevDirection = 0;
};
