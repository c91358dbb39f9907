// What the outline-font text modules share: the text table of their leaf, the style word, the
// alignment and cursor-advance tables, the bounded text conversions and copies, and the state
// and steps of one relaid text (sVostFitLine), which _velmFiTDraw2 holds once and
// _velmFiTArrayText2 once per line.
//
// Texts are outside bytes: every conversion and copy is bounded by its destination and leaves
// it terminated.
#pragma once

#include <cstdint>

#include "engine/font/zirn_font_def.h"
#include "engine/math/zirn_color.h"
#include "engine/math/zirn_matrix34.h"
#include "game/vostmodules/VostBlock.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_sprite.h"

class _sFiTFont;
struct _velkLeafStatus;
namespace dastel_text_table_kormelin {
class DastelTextTable;
struct DastelText;
}  // namespace dastel_text_table_kormelin

// UCS-2 units of a relaid text, with its terminator.
inline constexpr uint32_t kVostFitTextUnits = 640;

// The text table of the leaf's font resource: entry 0 of its resource list naming a slot of
// the kit's font kind; null for any other leaf.
const dastel_text_table_kormelin::DastelTextTable* vostLeafTextTable(const _velkLeafStatus* leaf);
// Entry n of the table into out: false, leaving out, without a table or for n negative or
// not below its entry count.
bool vostFetchText(const dastel_text_table_kormelin::DastelTextTable* table, long n,
                   dastel_text_table_kormelin::DastelText& out);

// The style word: 0x1 always, 0x20 bold (the word is 1), 0x4 / 0x8 / 0x10 for italic kinds 1
// to 3, 0x2 outline, 0x40000 drop shadow.
uint32_t vostFitStyle(int32_t bold, int32_t italic, int32_t outline, int32_t shadow);
// The offset of alignment code 3 x column + row for a text w x h (y up); (0, 0) outside 0..8.
void vostFitAlign(int32_t code, int32_t w, int32_t h, float* x, float* y);
// The horizontal cursor advance for a code and a nonzero advance mode (1, 2 backward, other).
int32_t vostFitAdvance(int32_t code, int32_t mode, int32_t w);
// A text's placement offset: the alignment's for the box w x h, its y replaced by the ascent
// when that is not 0, plus (addX, addY), truncated toward zero when snapping.
void vostFitOffset(int32_t code, int32_t w, int32_t h, int32_t ascent, float addX, float addY, bool snap, float* x,
                   float* y);
// Truncated toward zero (the snap to whole pixels).
float vostSnap(float v);

// A byte string into dst (capacity bytes, > 0): at most capacity - 1 bytes, terminated.
void vostCopyText(char* dst, uint32_t capacity, const char* src);
// A byte string of an encoding (0 UTF-8, 1 Shift-JIS, 2 EUC through Shift-JIS) into at most
// outUnits UCS-2 units, terminated; any other encoding leaves out.
void vostToUCS2(_sFontDef::EncodingID encoding, unsigned short* out, const char* in, uint32_t outUnits);

// The fields a text's attributes come from.
struct sVostFitAttr {
  uint32_t ulWidth = 0;
  uint32_t ulHeight = 0;
  int32_t slSpacing = 0;
  int32_t slAlign = 0;
  int32_t slVertical = 0;  // 0: the origin on the first baseline
  int32_t slBold = 0;
  int32_t slBoldStrength = 0;
  int32_t slItalic = 0;
  int32_t slOutline = 0;
  uint32_t ulOutlineWidth = 0;
  int32_t slShadow = 0;
  int32_t slAdvanceH = 0;
  int32_t slAdvanceV = 0;
};
// The shared fields of the relaid texts' blocks, at the same offsets in both: 0x24 alignment,
// 0x28 vertical placement, 0x2C bold, 0x30 bold strength, 0x34 italic, 0x38 outline, 0x3C
// outline width, 0x40..0x4C outline colour and brightness, 0x50 shadow, 0x54 and 0x58 shadow
// offset, 0x5C..0x6C shadow colour, alpha and brightness, 0x70 and 0x74 the advances; width,
// height and spacing where the caller reads them.
sVostFitAttr vostFitBlockAttr(const cVostBlock& b, uint32_t width, uint32_t height, int32_t spacing);

// One relaid text.
struct sVostFitLine {
  unsigned short usText[kVostFitTextUnits] = {};
  int32_t slWidth = 0, slHeight = 0, slTop = 0, slLeft = 0;
  int32_t slAscent = 0;
  int32_t slRefHeight = 0;
  float fOffsetX = 0.0f, fOffsetY = 0.0f, fOffsetZ = 0.0f;
  bool bRelayout = true;
  bool bPending = true;
  _sFiTFont* pFont = nullptr;
  _sFontDef::EncodingID encoding = _sFontDef::kENCODING_UTF8;
  float fGapX = 0.0f, fGapY = 0.0f;
  float fRed = 1.0f, fGreen = 1.0f, fBlue = 1.0f, fAlpha = 1.0f;
  bool bUseColor = false;
  bool bUseAlpha = false;
  uint16_t usSlot = 0;
  _sSerial::_sMatrix34 mtxPost = _sSerial::_sMatrix34::unit;

  sVostFitLine() = default;
  ~sVostFitLine();
  sVostFitLine(const sVostFitLine&) = delete;
  sVostFitLine& operator=(const sVostFitLine&) = delete;

  // The text object for slot 0 with the line's slot.
  void makeFont();
  // A text of the encoding into the line, relaid.
  void setText(_sFontDef::EncodingID e, const char* text);
  void setSlot(uint16_t slot);
  // The attributes into the text object; the reference line height of " $$" and the ascent
  // of "$" (0 with a nonzero vertical placement) taken.
  void applyAttributes(const sVostFitAttr& a, const cVostBlock& b, int32_t linePitch);
  // Colours, relayout when due (the offset of the alignment, or the ascent, plus (px, py)),
  // the text matrix and the cursor advance of the leaf's working matrix.
  void place(QetMatrix* working, const XolColorReal& leaf, const cVostBlock& b, const sVostFitAttr& a, float px,
             float py, bool snap);
  // The text queued in the sort group.
  void draw(uint16_t sortGroup);
};

// The colours of the relaid texts from the leaf colour and the block (fill: the override or
// the leaf's, alpha times the multiplier; shadow from 0x5C..0x6C), as words with the low 8
// bits of each channel.
_sSerial::_sColor8 vostFitFill(const sVostFitLine& line, const XolColorReal& leaf);
_sSerial::_sColor8 vostFitShadow(const cVostBlock& b);
// The text matrix: the leaf's working matrix x the post matrix, moved in its own frame.
_sSerial::_sMatrix34 vostFitMatrix(const QetMatrix* working, const _sSerial::_sMatrix34& post, float x, float y);
// The four fill or shadow colours of a text object.
void vostFitColors(_sFiTFont* font, _sSerial::_sColor8 fill, _sSerial::_sColor8 shadow);
// The cursor advance of a working matrix: its fourth column += s x column (0 or 1).
void vostFitMoveCursor(QetMatrix* working, int32_t column, float s);
// The measured box of a UCS-2 text (zeros when measuring fails).
void vostFitMeasure(_sFiTFont* font, const unsigned short* text, int32_t* w, int32_t* h, int32_t* top, int32_t* left);
// The sort group a text module draws in: the block's (low 16 bits) or, for 0, the
// environment's.
uint16_t vostFitSortGroup(int32_t group);
