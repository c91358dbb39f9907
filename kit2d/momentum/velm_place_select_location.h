// _velmPlaceSelectLocation (module 62): places its leaf at one of a list of authored locations
// (a translation, a rotation in degrees and a scale), chosen at the window's first frame by the
// leaf's index in its emission, by the fixed table seeded with a counter and that index, or by
// the shared generator; mode 4 chooses again every frame that has a step. It applies under the
// common rule, so it can go on placing after its window.
//
// Block (8 bytes): location list (record list of 36-byte locations), selection mode (0 index,
// 1 table by the module's counter, 2 table by the branch counter, 3 generator, 4 generator
// every frame; any other: entry 0). Location: translation x, y, z, rotation x, y, z (degrees),
// scale x, y, z (f32).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmPlaceSelectLocation : public _velkMomBase {
public:
  static constexpr unsigned long kId = 62;
  static constexpr uint32_t kBlockBytes = 8;
  static constexpr uint32_t kLocationBytes = 36;

  _velmPlaceSelectLocation(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetMatrix _placement = {};

private:
  // The placement of entry j.
  void place(uint32_t j);
};
