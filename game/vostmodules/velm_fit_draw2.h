// _velmFiTDraw2 (2062): one outline-font text at a font leaf, its first text an entry of the
// leaf's text table, replaceable by the game layer in UTF-8, Shift-JIS or by table entry. It
// measures and places the text only when the text or the font slot changed (relayout); every
// frame it rebuilds the colours (the leaf's, or the game's override) and the text matrix (the
// leaf's working matrix times the post matrix, moved by the placement offset plus the gap),
// and may move the leaf's working matrix on like a cursor, so that the next module of the leaf
// starts where this text ends. Filed in the global space under its authored key; the setter
// calls the game layer kept for the key are replayed onto it when its list is made or swapped.
//
// Parameter block (120 bytes of little-endian words): 4 font slot (low 16 bits), 8 static
// text entry (negative: none), 12 sort group (low 16 bits; 0: the environment's), 16 glyph
// width, 20 glyph height (0: the width), 24 character gap, 28 line pitch, 36 alignment code
// (3 x column + row), 40 vertical placement (0: the origin on the first baseline), 44 bold
// (1), 48 bold strength, 52 italic kind (1 to 3), 56 outline, 60 outline width, 64..76 outline
// colour and brightness (f32), 80 drop shadow, 84 and 88 shadow offset, 92..108 shadow colour,
// alpha and brightness (f32), 112 horizontal advance (0 none, 2 backward, other forward),
// 116 vertical advance (0 none, 2 up, other down).
//
// A static text entry outside the table (or a leaf without a text table) sets the error flag
// and leaves the empty text; the module goes on placing and drawing.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/VostModule.h"

class _velmFiTDraw2 : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2062;
  static constexpr uint32_t kLayoutBytes = 120;

  _velmFiTDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFiTDraw2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  void setText(const char* utf8);
  void setTextSJIS(const char* sjis);
  void setStaticText(long n);
  void setFontSlot(unsigned short slot);
  void setPostMatrix(const _sSerial::_sMatrix34* m);
  // The block's attributes into the text object (at construction).
  void setAttribute();

  // A byte string of an encoding into outBytes bytes of UCS-2, terminated (the Shift-JIS and
  // EUC conversions bounded as the UTF-8 one).
  static void toUSC2(_sFontDef::EncodingID encoding, unsigned short* out, const char* in, int outBytes);

  // The attributes the block gives now.
  sVostFitAttr attributes() const;
  _sFiTFont* getFont() const { return line.pFont; }

  bool bSnap = true;
  // The text, its box, offset, ascent, reference height, gap, colour override, slot and post
  // matrix (the game layer writes the gap and the override directly).
  sVostFitLine line;

private:
  // Entry n of the leaf's text table as UTF-8 (the empty text and the error flag for none).
  void _staticText(long n);
};
