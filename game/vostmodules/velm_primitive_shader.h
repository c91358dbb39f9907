// _velmPrimitiveShader (2042): files a shader preset id of the game renderer's preset table for
// its branch; the game modules of that branch made after it give their quad batches that
// preset. The entry lasts until a primitive draw, mask or primitive shader module of the branch
// goes. The module does not draw.
//
// Parameter block: 0 shader preset id (32-bit signed; passed on without a range test, an id the
// table does not hold gives no preset).
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class _velmPrimitiveShader : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2042;
  static constexpr uint32_t kLayoutBytes = 4;

  // Filed in the global space; the branch's shader entry := the block's id.
  _velmPrimitiveShader(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // The module's entries removed, the branch's shader entry erased.
  ~_velmPrimitiveShader() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  // The started mark cleared unless the record keeps its affection.
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
};
