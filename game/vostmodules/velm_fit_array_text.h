// _velmFiTArrayText (2050): a fixed number of outline-font text lines at a font leaf, each kept
// as UCS-2 with its encoding and measured and placed every frame with the attributes of its
// record (or of the block when the record defers to it), the outline always 2 pixels of black.
// Line i lies at its record's position plus i times the block's x step, moved down by i times
// its y step. No relayout caching, post matrix, gap, colour override, ascent or cursor advance.
// Filed in the global space under its authored key; nothing is replayed onto it.
//
// Parameter block (84 bytes of little-endian words): 4 font slot of every line, 8 sort group
// (0: the environment's), 12 x step, 16 y step, 20 glyph width, 24 glyph height, 32 alignment,
// 36 bold (1), 40 italic kind, 44 outline, 48 vertical offset, 52 drop shadow, 56 and 60 shadow
// offset, 64..72 shadow colour factors (times the leaf's), 76 shadow brightness, 80 the line
// table (a record list of line records).
//
// Line record (64 bytes): 0 static text entry, 8 x, 12 y, 16 use-shared, 28 glyph width, 32
// glyph height, 40 alignment, 44 bold, 48 italic kind, 52 outline, 56 vertical offset, 60 drop
// shadow.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/VostModule.h"

class _velmFiTArrayText : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2050;
  static constexpr uint32_t kLayoutBytes = 84;
  static constexpr uint32_t kTableAt = 0x50;
  static constexpr uint32_t kRecordBytes = 64;

  // One line: its UCS-2 text with the terminator and the text's encoding.
  struct Line {
    unsigned short usText[kVostFitTextUnits] = {};
    _sFontDef::EncodingID encoding = _sFontDef::kENCODING_SJIS;
  };

  _velmFiTArrayText(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFiTArrayText() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // UTF-8 into the line: 1, or 0 for a line outside 0 .. n - 1.
  int setTextArray(long line, const char* utf8);
  // Entry n of the text table into the line; an invalid line or entry is ignored.
  void setStaticText(long line, long n);
  // The line's text object's slot (no effect outside the lines).
  void setFontSlot(long line, unsigned short slot);
  void setTextArrayClear();

  uint32_t getLineNum() const { return static_cast<uint32_t>(vecFont.size()); }
  cVostBlock record(uint32_t i) const { return block().item(kTableAt, i, kRecordBytes); }

  bool bSnap = true;
  std::vector<std::unique_ptr<_sFiTFont>> vecFont;
  std::vector<Line> vecLine;
};
