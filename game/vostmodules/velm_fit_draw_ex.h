// _velmFiTDrawEx (2051): one outline-font text at a font leaf kept as a byte string of up to
// 1152 bytes (UTF-8, Shift-JIS or EUC), converted to UCS-2 and measured only when it or the
// font slot changed. The game's scrolling message screens reach it directly: they clear its
// snap flag, write its gap (the scroll position) and clip its text object (getFont()). Filed in
// the global space under its authored key; kept setter calls are replayed onto it.
//
// Parameter block (100 bytes of little-endian words): 4 font slot, 8 static text entry, 12
// sort group (0: the environment's), 16 glyph width, 20 glyph height, 28 alignment code, 32
// bold (1), 36 bold strength, 40 italic kind, 44 vertical offset (handed to the text object
// negated), 48 outline, 52 outline width, 56..68 outline colour and brightness, 72 drop
// shadow, 76 and 80 shadow offset, 84..92 shadow colour factors (times the leaf's), 96 shadow
// brightness (times the factors and the leaf's alpha).
//
// The attributes are applied at construction and once more at the first exec. An empty text
// gives a zero box and draws nothing.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/VostModule.h"
#include "kit2d/DastelTextTable.h"

class _velmFiTDrawEx : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2051;
  static constexpr uint32_t kLayoutBytes = 100;
  static constexpr uint32_t kTextBytes = 1152;

  _velmFiTDrawEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFiTDrawEx() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  void setText(const char* utf8);
  void setTextSJIS(const char* sjis);
  void setFontSlot(unsigned short slot);
  void setStaticText(long n);
  void setAttribute();

  _sFiTFont* getFont() const { return pFont; }

  _sFiTFont* pFont = nullptr;
  dastel_text_table_kormelin::DastelText text;
  char strText[kTextBytes] = {};
  bool bSnap = true;
  _sFontDef::EncodingID encoding = _sFontDef::kENCODING_UTF8;
  unsigned short usText[kTextBytes] = {};
  bool bRelayout = true;
  bool bPending = true;
  int32_t slWidth = 0, slHeight = 0, slTop = 0, slLeft = 0;
  float fOffsetX = 0.0f, fOffsetY = 0.0f, fOffsetZ = 0.0f;
  float fGapX = 0.0f, fGapY = 0.0f;
  uint16_t usSlot = 0;

private:
  void _setBytes(_sFontDef::EncodingID e, const char* bytes);
};
