// _velmBackgroundColor (2028): a placeholder module with neither parameters nor fields; its
// slots do nothing. Not filed, not drawn.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class _velmBackgroundColor : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2028;
  static constexpr uint32_t kLayoutBytes = 0;

  _velmBackgroundColor(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmBackgroundColor() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
};
