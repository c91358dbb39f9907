// _velmTextBoxEasy (module 1002): the text box placed by the leaf's full matrix, turning and
// scaling with the leaf around a pivot the alignment chooses. Its palette comes from a
// counted table; optional fields (by the block's word count) ask for shrink-to-fit, breaking
// after spaces, a background rectangle or outline, and a sort group.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_text_box_core.h"

class _velmTextBoxEasy : public VelmTextBoxCore {
public:
  // The block the module always reads; with the record's word count at 26 or more it reads
  // the optional fields to 0x68, at 27 or more the sort group at 0x68 too.
  static constexpr uint32_t kParamSize = 72;
  static constexpr uint32_t kParamSizeOptions = 104;
  static constexpr uint32_t kParamSizeSortGroup = 108;
  static constexpr uint32_t kColourBlockSize = 48;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetID();

  _velmTextBoxEasy(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmTextBoxEasy() override;

  void DrawCallingNow(QetMatrix* m, float step) override;

  void _authoredColours(uint32_t i, uint32_t out[4]) const override;
  uint32_t _authoredCount() const override;
  uint32_t _refreshCount() const override;

  // The record's parameter word count, which this module alone reads (the optional fields
  // from 0x48 need 26, 0x68 27); a block too short for what it names leaves the module inert.
  uint32_t _wordCount() const;

  float* _pBackground = nullptr;  // 4 or 5 positions of three floats
  uint32_t _backgroundNum = 0;
  int32_t _anchorX = 0;
  int32_t _anchorY = 0;
  int32_t _pivotX = 0;
  int32_t _pivotY = 0;
};
