// _velmFiTArrayTextEx (2052): a fixed number of outline-font text lines at a font leaf whose
// texts are byte strings, converted and measured every frame. Until the game layer sets a line
// the lines show their records' static texts; from the first setTextArray (or
// setTextArrayClear) on every line shows its setter slot, so lines never set show nothing.
// Line i lies at its record's position plus i times the block's x step, moved down by i times
// its y step. Filed in the global space under its authored key; nothing is replayed onto it.
//
// Parameter block (108 bytes of little-endian words): 4 font slot of every line (applied again
// whenever a line is measured), 8 sort group (0: the environment's), 12 x step, 16 y step, 20
// glyph width, 24 glyph height, 32 alignment, 36 bold (1), 40 bold strength, 44 italic kind,
// 48 vertical offset (handed to the text objects negated), 52 outline, 56 outline width,
// 60..72 outline colour and brightness, 76 drop shadow, 80 and 84 shadow offset, 88..96
// shadow colour factors (times the leaf's), 100 shadow brightness, 104 the line table.
//
// Line record (72 bytes): 0 static text entry, 8 x, 12 y, 16 use-shared, 28 glyph width, 32
// glyph height, 40 alignment, 44 bold, 48 bold strength, 52 italic kind, 56 vertical offset,
// 60 outline, 64 outline width, 68 drop shadow.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/VostModule.h"
#include "kit2d/DastelTextTable.h"

class _velmFiTArrayTextEx : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2052;
  static constexpr uint32_t kLayoutBytes = 108;
  static constexpr uint32_t kTableAt = 0x68;
  static constexpr uint32_t kRecordBytes = 72;
  static constexpr uint32_t kSlotBytes = 640;

  // A setter slot: the bytes with their terminator and their encoding.
  struct Slot {
    char strText[kSlotBytes] = {};
    _sFontDef::EncodingID encoding = _sFontDef::kENCODING_SJIS;
  };
  // A line's UCS-2 text and its measured box.
  struct Line {
    unsigned short usText[kVostFitTextUnits] = {};
    int32_t slWidth = 0, slHeight = 0, slTop = 0, slLeft = 0;
  };

  _velmFiTArrayTextEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFiTArrayTextEx() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // Shift-JIS into the line's slot (the slots shown from now on): 1, or 0 outside the lines.
  int setTextArray(long line, const char* sjis);
  // Entry n into the line's static text (shown while no slot is); an invalid entry sets the
  // error flag, a line outside the lines is ignored.
  void setStaticText(long line, long n);
  void setTextArrayClear();

  uint32_t getLineNum() const { return static_cast<uint32_t>(vecFont.size()); }
  cVostBlock record(uint32_t i) const { return block().item(kTableAt, i, kRecordBytes); }

  std::vector<std::unique_ptr<_sFiTFont>> vecFont;
  std::vector<dastel_text_table_kormelin::DastelText> vecText;
  std::vector<Slot> vecSlot;
  std::vector<Line> vecLine;
  bool bSetterText = false;
  bool bSnap = true;
  std::vector<_sFontDef::EncodingID> vecTextEncoding;
};
