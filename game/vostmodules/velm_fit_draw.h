// _velmFiTDraw (2046): one outline-font text at a font leaf as a byte string (UTF-8 from the
// leaf's text table, or Shift-JIS from the game layer), measured and placed every frame with
// the attributes the block gives then (the outline always 2 pixels of black). No gap, colour
// override, post matrix or cursor advance. Filed in the global space under its authored key;
// nothing is replayed onto it.
//
// Parameter block (76 bytes of little-endian words): 4 font slot (low 16 bits), 8 static text
// entry (negative: none), 12 sort group (0: the environment's), 16 glyph width, 20 glyph
// height (0: the width), 28 alignment code, 32 bold (1), 36 italic kind, 40 outline, 44
// vertical offset added to the alignment's y, 48 drop shadow, 52 and 56 shadow offset, 60..68
// shadow colour factors (times the leaf's), 72 shadow brightness (times the factors and the
// leaf's alpha).
//
// The text holds 640 bytes with its terminator; longer texts are cut there. An invalid static
// text entry sets the error flag and keeps the table text fetched last.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/VostModule.h"
#include "kit2d/DastelTextTable.h"

class _velmFiTDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2046;
  static constexpr uint32_t kLayoutBytes = 76;
  static constexpr uint32_t kTextBytes = 640;

  _velmFiTDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFiTDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  void setTextSJIS(const char* sjis);
  void setStaticText(long n);

  _sFiTFont* getFont() const { return pFont; }

  _sFiTFont* pFont = nullptr;
  dastel_text_table_kormelin::DastelText text;
  char strText[kTextBytes] = {};
  bool bSnap = true;
  _sFontDef::EncodingID encoding = _sFontDef::kENCODING_UTF8;
};
