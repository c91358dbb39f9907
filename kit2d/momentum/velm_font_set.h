// _velmFontSet (module 1000): one text of the leaf's text table put as one string with the
// bitmap font at the leaf's screen position, with four corner colours of its own and the
// leaf's scale. A text entry outside the table, or a leaf that carries no text table, sets
// the error flag: the module then draws nothing.
#pragma once

#include <cstdint>

#include "engine/font/zirn_font.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/velk_mom_base.h"

class _velmFontSet : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 48;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetID();

  _velmFontSet(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFontSet() override;

  // Marks the module started and lets the leaf's draw pass run it.
  void ExecCalling1st(QetMatrix* m, float step) override;
  // Marks the module deleted.
  void ExecCallingFinished(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  dastel_text_table_kormelin::DastelText _text;
  _sFont _font;
  // Refused at construction: a re-initialisation, which clears the error flag, draws nothing.
  bool _refused = false;
};
