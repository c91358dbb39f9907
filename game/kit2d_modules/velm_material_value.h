// The brightness modules: each makes one value v per frame and combines the grey (v, v, v, 1)
// into the leaf colour or its second colour (game/kit2d_modules/VelmMaterial.h), so that under
// the multiply mode v = 1 leaves the leaf as it is, below 1 darkens and above 1 brightens it.
//
//   2007 _velmMaterialValueNormal (filed): a fixed value the game can replace (setBrightness,
//        which writes the block, so later starts of the same record read it too).
//        Block: 0 v, 4 colour target, 8 blend mode.
//   2008 _velmMaterialValueRandomNormal: v drawn once per start (random kind 3: every frame).
//        Block: 0, 4 range, 8 random kind, 12 target, 16 blend mode.
//   2009 _velmMaterialValueSin: a sine between a bottom and a top value over a counter.
//        Block: 0 period (frames), 4 top, 8 bottom, 12 phase (degrees), 16 counter kind,
//        20 target, 24 blend mode.
//   2010 _velmMaterialValueRandomSin: the wave's period, bottom, top and phase drawn per start
//        (random kind 3: again every frame after the first).
//        Block: 0..28 ranges of period, top, bottom, phase; 32 random kind, 36 counter kind,
//        40 target, 44 blend mode.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmMaterial.h"

// The frame of the brightness modules: the module colour (v, v, v, 1) and its application
// while started.
class _velmMaterialValueBase : public _velmMotionModule {
public:
  _velmMaterialValueBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                         uint32_t layoutBytes, Filing filing, uint32_t targetAt);

  void Exec(QetMatrix* m, float step) override;
  // The module colour := (v, v, v, 1).
  void setValue(float v) { color = XolColorReal{v, v, v, 1.0f}; }

  XolColorReal color{1.0f, 1.0f, 1.0f, 1.0f};

protected:
  // Where the colour target lies; the blend mode follows it.
  uint32_t _targetAt;
};

class _velmMaterialValueNormal : public _velmMaterialValueBase {
public:
  static constexpr uint32_t kId = 2007;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmMaterialValueNormal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialValueNormal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  // The block's value and the module colour := v; the started flag stays as it is.
  void setBrightness(float v);
};

class _velmMaterialValueRandomNormal : public _velmMaterialValueBase {
public:
  static constexpr uint32_t kId = 2008;
  static constexpr uint32_t kLayoutBytes = 20;

  _velmMaterialValueRandomNormal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialValueRandomNormal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  float _GetValueRandom(float minimum, float maximum, unsigned long seed) const;
  // v drawn from the range, the module colour := v.
  void _SetRandomParam();
};

class _velmMaterialValueSin : public _velmMaterialValueBase {
public:
  static constexpr uint32_t kId = 2009;
  static constexpr uint32_t kLayoutBytes = 28;

  _velmMaterialValueSin(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialValueSin>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  float fSpeed = 0.0f;  // degrees per frame
  float fHalf[3] = {0.0f, 0.0f, 0.0f};
};

class _velmMaterialValueRandomSin : public _velmMaterialValueBase {
public:
  static constexpr uint32_t kId = 2010;
  static constexpr uint32_t kLayoutBytes = 48;

  _velmMaterialValueRandomSin(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialValueRandomSin>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  float _GetValueRandom(float minimum, float maximum, unsigned long seed) const;
  // The wave drawn: period (speed), bottom, top (half amplitude) and phase, in that order.
  void _SetValueRandomVector();
  // The module colour from the wave at the block's counter.
  void _SetResult();

  float fSpeed = 0.0f;
  float fBottom[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float fHalf[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float fPhase = 0.0f;
  bool bHasRun = false;
};

// v of a sine wave: bottom + (sin(a) + 1) x half, a = (t x speed + phase) in kit angle units,
// truncated toward zero (not wrapped).
float velmMaterialSine(float t, float speed, float phase, float bottom, float half);
