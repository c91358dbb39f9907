// What the two text-box modules (1001 and 1002) share: the kept text, the text box, its
// argument list and the palette's authored colours and their refresh by the leaf's second
// colour. The palette has 16 entries: a limit or a table past them touches only those 16. An
// argument list stored without a count gets count 0, so the markup never reads past it.
#pragma once

#include <cstdint>

#include "engine/font/zirn_font_textbox.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/velk_mom_base.h"

class VelmTextBoxCore : public _velkMomBase {
public:
  static constexpr uint32_t kPaletteSize = 16;

  VelmTextBoxCore(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t paramSize);
  ~VelmTextBoxCore() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingFinished(QetMatrix* m, float step) override;

  // The authored corner colours (alpha 0) of palette entry i; white for an entry without
  // authored colours.
  virtual void _authoredColours(uint32_t i, uint32_t out[4]) const = 0;
  // The entries that take authored colours at construction and follow the leaf colour.
  virtual uint32_t _authoredCount() const = 0;
  virtual uint32_t _refreshCount() const = 0;

  // Every entry from its authored colours (or white) with the opacity's alpha.
  void _buildPalette();
  // The refresh by the leaf's second colour, when its word has changed.
  void _refreshPalette();
  // One colour word blended with the leaf colour by the block's mode.
  static uint32_t _blend(uint32_t colour, uint32_t leaf, int32_t mode);

  dastel_text_table_kormelin::DastelText _text;
  _sFontTextBox _box;
  _sFontDef::Variant* _pArguments = nullptr;
  bool _ownArguments = false;
  uint32_t _lastLeafColour = 0xFFFFFFFFu;
  // Refused at construction: a re-initialisation, which clears the error flag, draws nothing.
  bool _refused = false;

protected:
  const char* _textBytes() const { return _text.strText.getLength() != 0 ? _text.strText.getText() : ""; }
};
