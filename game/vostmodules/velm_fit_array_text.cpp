// The outline-font text-array module, first version.
#include "game/vostmodules/velm_fit_array_text.h"

#include <new>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

// Shows a list of text lines, each with its own font object and its own UTF-16 style buffer. The
// constructor fills the lines from the leaf's text table, and the setters can replace them later.
// ExecCallingNow works out colours, style and position for each line, and DrawCallingNow then puts
// the text with them, so a run has to come before a draw. vecFont and vecLine have the same length
// and are matched by index.
_velmFiTArrayText::_velmFiTArrayText(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  joinDrawPass();
  bSnap = true;
  const cVostBlock b = block();
  const uint32_t n = b.list(kTableAt).count();
  vecFont.reserve(n);
  vecLine.resize(n);
  const dastel_text_table_kormelin::DastelTextTable* table = vostLeafTextTable(leaf);
  for (uint32_t i = 0; i < n; ++i) {
    auto font = std::make_unique<_sFiTFont>(0);
    font->usSlot = static_cast<uint16_t>(b.s32(0x04));
    vecFont.push_back(std::move(font));
    _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
    dastel_text_table_kormelin::DastelText text;
    if (vostFetchText(table, record(i).s32(0x00), text)) {
      vostToUCS2(_sFontDef::kENCODING_UTF8, vecLine[i].usText, text.strText.getText(), kVostFitTextUnits);
      vecLine[i].encoding = _sFontDef::kENCODING_UTF8;
    } else {
      vecLine[i].encoding = _sFontDef::kENCODING_SJIS;
      // A text that cannot be fetched sets the error flag but keeps its line, so the later lines
      // still match their records.
      _flags |= kVelkFlagError;
    }
  }
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmFiTArrayText::~_velmFiTArrayText() { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }

_velkMomBase* _velmFiTArrayText::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFiTArrayText(trunk, branch, leaf);
}

void _velmFiTArrayText::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmFiTArrayText::ExecCallingNow(QetMatrix* m, float) {
  if (isShortBlock() || _pLeafStatus == nullptr) return;
  const cVostBlock b = block();
  const XolColorReal& leaf = _pLeafStatus->color;
  const float k = b.f32(0x4C);
  // The factor k dims the shadow's colour and is also its opacity: with a white opaque leaf, k =
  // 0.5 and a red factor of 0.8, red becomes 0.4 and alpha 0.5.
  const _sSerial::_sColor8 shadow =
      vostColorLow8(leaf.r * (k * b.f32(0x40)), leaf.g * (k * b.f32(0x44)), leaf.b * (k * b.f32(0x48)), leaf.a * k);
  // Held in 64 bits so that multiplying by the line index cannot overflow.
  const int64_t step = b.s32(0x0C);
  const int64_t pitch = b.s32(0x10);
  for (uint32_t i = 0; i < vecFont.size(); ++i) {
    _sFiTFont* font = vecFont[i].get();
    const cVostBlock r = record(i);
    const bool shared = r.s32(0x10) != 0;
    // A nonzero word at 0x10 makes the line use the block's common format instead of its own.
    // Position and text still come from the record.
    const cVostBlock& s = shared ? b : r;
    const uint32_t width = shared ? b.u32(0x14) : r.u32(0x1C);
    const uint32_t height = shared ? b.u32(0x18) : r.u32(0x20);
    const int32_t align = shared ? b.s32(0x20) : r.s32(0x28);
    const uint32_t at = shared ? 0x24 : 0x2C;  // bold, italic, outline, vertical offset, shadow
    // Both formats keep these fields in the same order, so one base offset serves either. The word
    // at +12 is the vertical offset and is therefore left out of the style.
    const uint32_t style = vostFitStyle(s.s32(at), s.s32(at + 4), s.s32(at + 8), s.s32(at + 16));
    const int32_t offset = s.s32(at + 12);
    vostFitColors(font, vostColorLow8(leaf), shadow);
    font->fShadowOffsetX = static_cast<float>(b.s32(0x38));
    font->fShadowOffsetY = static_cast<float>(b.s32(0x3C));
    font->setAttribute(style, width, height, 0, 0, -1, 2, _sSerial::_sColor8::black);
    // The encoding is one static shared by all fonts, so it must be set for this line before
    // measuring, and again before each put in DrawCallingNow.
    _sFiTFont::_nEncodingID = vecLine[i].encoding;
    int32_t w, h, top, left;
    vostFitMeasure(font, vecLine[i].usText, &w, &h, &top, &left);
    float x, y;
    vostFitOffset(align, w, h, 0, static_cast<float>(int64_t{r.s32(0x08)} + int64_t{i} * step),
                  static_cast<float>(int64_t{r.s32(0x0C)} + int64_t{offset} - int64_t{i} * pitch), bSnap, &x, &y);
    font->mtxTransform = vostFitMatrix(m, _sSerial::_sMatrix34::unit, x, y);
    font->drawItem.pSceneManager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
  }
}

void _velmFiTArrayText::DrawCallingNow(QetMatrix*, float) {
  if (isShortBlock()) return;
  const uint16_t group = vostFitSortGroup(block().s32(0x08));
  for (uint32_t i = 0; i < vecFont.size(); ++i) {
    vecFont[i]->drawItem.usSortGroup = group;
    _sFiTFont::_nEncodingID = vecLine[i].encoding;
    vecFont[i]->putByWideString(vecLine[i].usText, -1, nullptr);
  }
}

// Returns 0 and changes nothing for a line outside the list. The placement is measured in
// ExecCallingNow, so the new text is aligned by its own size only after the next run.
int _velmFiTArrayText::setTextArray(long line, const char* utf8) {
  if (line < 0 || static_cast<unsigned long>(line) >= vecLine.size()) return 0;
  Line& l = vecLine[static_cast<size_t>(line)];
  l.encoding = _sFontDef::kENCODING_UTF8;
  vostToUCS2(_sFontDef::kENCODING_UTF8, l.usText, utf8, kVostFitTextUnits);
  return 1;
}

void _velmFiTArrayText::setStaticText(long line, long n) {
  if (line < 0 || static_cast<unsigned long>(line) >= vecLine.size()) return;
  dastel_text_table_kormelin::DastelText text;
  // The text is fetched before the line is touched, so a failed lookup leaves the old text
  // showing.
  if (!vostFetchText(vostLeafTextTable(_pLeafStatus), n, text)) return;
  Line& l = vecLine[static_cast<size_t>(line)];
  l.encoding = _sFontDef::kENCODING_UTF8;
  vostToUCS2(_sFontDef::kENCODING_UTF8, l.usText, text.strText.getText(), kVostFitTextUnits);
}

void _velmFiTArrayText::setFontSlot(long line, unsigned short slot) {
  if (line < 0 || static_cast<unsigned long>(line) >= vecFont.size()) return;
  vecFont[static_cast<size_t>(line)]->usSlot = slot;
}

void _velmFiTArrayText::setTextArrayClear() {
  for (Line& l : vecLine) {
    // A terminator in the first unit is enough to empty the line; its font and slot are kept.
    l.usText[0] = 0;
    l.encoding = _sFontDef::kENCODING_SJIS;
  }
}
