// _velmUvScrollNormal (module 301): a steady scroll, u = the fractional part of counter x u
// speed and v likewise, each keeping the sign of the product.
//
// Block (16 bytes): u speed, v speed (f32, per counter unit), texture layer of a 3D object,
// counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmUvScrollNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 301;
  static constexpr uint32_t kBlockBytes = 16;

  _velmUvScrollNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  float _fU = 0.0f;
  float _fV = 0.0f;
};
