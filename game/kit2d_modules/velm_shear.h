// The shear modules: the leaf matrix post-multiplied by a shear H (the identity with six values
// off the diagonal: XY row 0 column 1, YX row 1 column 0, XZ row 0 column 2, YZ row 1 column 2,
// ZX row 2 column 0, ZY row 2 column 1), so a local point (x, y, z) becomes (x + XY y + XZ z,
// YX x + y + YZ z, ZX x + ZY y + z) before the leaf's own transform. Filed, on the applying
// pattern; the block is read in Exec only. None draws.
//
//   _velmShearNormal (2065): 0..20 the six values, in the order XY, YX, XZ, YZ, ZX, ZY.
//   _velmShearAdd (2069): 0 counter kind (_velkMomBase::GT_COUNTER); 4..24 the six rates per
//     counter unit.
//   _velmShearSin (2070): 0 period (counter units per wave), 4 phase (degrees), 8 counter kind,
//     12..56 the two ends of each value; each value swings about the ends' midpoint by half
//     their distance times the sine. A period of 0 applies no shear.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmModule.h"

// The six shear values in block order.
struct sVelmShear {
  float xy = 0.0f, yx = 0.0f, xz = 0.0f, yz = 0.0f, zx = 0.0f, zy = 0.0f;
};
// Writes the six values into H's shear elements (the others stay).
void velmSetShear(QetMatrix* h, const sVelmShear& s);
// M := M x H of the six values.
void velmApplyShear(QetMatrix* m, const sVelmShear& s);

class _velmShearNormal : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2065;
  static constexpr uint32_t kLayoutBytes = 24;

  _velmShearNormal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmShearNormal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix*, float) override {}
};

class _velmShearAdd : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2069;
  static constexpr uint32_t kLayoutBytes = 28;

  _velmShearAdd(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmShearAdd>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix*, float) override {}

  QetMatrix shear;
};

class _velmShearSin : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2070;
  static constexpr uint32_t kLayoutBytes = 60;

  _velmShearSin(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmShearSin>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix*, float) override {}

  // The six values at counter t (the block read now); false for a period of 0.
  bool valuesAt(float t, sVelmShear* out) const;

  QetMatrix shear;
};
