// _velmFiTArrayText2 (2071): a fixed number of outline-font text lines at a font leaf, each a
// full relaid text (sVostFitLine: relayout on change, colour override, gap, post matrix,
// ascent, cursor advance) with its own text object. The lines are laid out in order; each
// starts from the leaf's working matrix as the lines before it left it (their cursor
// advances), at its record's own position plus its index times the block's x step and line
// pitch, in every pass, so that a line relaid alone lands where a full pass puts it. Filed in
// the global space under its authored key; nothing is replayed onto it.
//
// Parameter block (128 bytes of little-endian words): 4 font slot of every line, 8 base sort
// group (0 or negative: the environment's), 12 x step, 16 line pitch (line i moves down by i
// times it; also the text objects' line pitch), 20 glyph width, 24 glyph height, 28 character
// gap, then from 36 to 119 as _velmFiTDraw2's block (VostFitText.h), 124 the line table (a
// record list of line records).
//
// Line record (84 bytes): 0 static text entry, 4 sort-group step (added to the running group
// for this line and every later one), 8 x, 12 y, 16 use-shared (nonzero: the size, gap,
// alignment, style and advances from the block), 28 glyph width, 32 glyph height, 36
// character gap, 44 alignment, 48 vertical placement, 52 bold, 56 bold strength, 60 italic
// kind, 64 outline, 68 outline width, 72 drop shadow, 76 and 80 the advances.
//
// Line indices outside 0 .. n - 1 are refused by every line setter; line() answers null.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/VostModule.h"

class _velmFiTArrayText2 : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2071;
  static constexpr uint32_t kLayoutBytes = 128;
  static constexpr uint32_t kTableAt = 0x7C;
  static constexpr uint32_t kRecordBytes = 84;

  _velmFiTArrayText2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmFiTArrayText2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // 1 when the line exists and took the text, else 0.
  int setTextArrayUTF8(long line, const char* utf8);
  int setTextArray(long line, const char* sjis);
  void setStaticText(long line, long n);
  void setFontSlot(long line, unsigned short slot);
  void setPostMatrix(long line, const _sSerial::_sMatrix34* m);
  void setTextArrayClear();
  // A line's attributes into its text object.
  void setAttribute(const cVostBlock& record, sVostFitLine& line);

  // The number of lines, and line i (null outside 0 .. n - 1), whose gap and colour override
  // the game layer writes.
  uint32_t getLineNum() const { return static_cast<uint32_t>(vecLine.size()); }
  sVostFitLine* line(long i) const;
  // The attributes line i takes now (its record's, or the block's).
  sVostFitAttr attributes(const cVostBlock& record) const;
  cVostBlock record(uint32_t i) const { return block().item(kTableAt, i, kRecordBytes); }

  bool bSnap = true;
  std::vector<std::unique_ptr<sVostFitLine>> vecLine;

private:
  void _staticText(sVostFitLine& line, long n);
};
