// _velmTextBox (module 1001): one text of the leaf's text table laid out in a box by the
// bitmap font's text box: inline markup, a palette of 16 entries the markup selects, printf
// arguments from the text table, alignment, vertical writing and line-break rules. The box is
// axis-aligned on the screen; the leaf matrix only moves and scales it. The first entries of
// the palette (the class-wide limit, 2 at start) take authored colours and follow the leaf's
// second colour.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_text_box_core.h"

class _velmTextBox : public VelmTextBoxCore {
public:
  static constexpr uint32_t kParamSize = 132;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetID();

  _velmTextBox(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmTextBox() override;

  void DrawCallingNow(QetMatrix* m, float step) override;

  void _authoredColours(uint32_t i, uint32_t out[4]) const override;
  uint32_t _authoredCount() const override { return _colorPalleteMax; }
  uint32_t _refreshCount() const override { return _colorPalleteMax; }

  // The class-wide palette limit of both text-box modules.
  static void setColorPalleteMax(unsigned char max) { _colorPalleteMax = max; }
  static unsigned char getColorPalleteMax() { return _colorPalleteMax; }

  static uint8_t _colorPalleteMax;
};
