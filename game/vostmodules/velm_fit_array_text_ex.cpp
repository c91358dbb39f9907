// The extended outline-font text-array module.
#include "game/vostmodules/velm_fit_array_text_ex.h"

#include <new>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

// Converts, measures and places byte-string text lines anew in ExecCallingNow, then draws the
// converted text in DrawCallingNow. Font objects, static texts, setter slots and converted lines
// sit in parallel vectors sized from the line table, so one index addresses the same line in all
// of them. A single flag, bSetterText, chooses for the whole module whether the static texts or
// the slots are read. The setters store bytes without converting them, so a change shows after the
// next ExecCallingNow.
_velmFiTArrayTextEx::_velmFiTArrayTextEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  joinDrawPass();
  bSnap = true;
  bSetterText = false;
  const cVostBlock b = block();
  const uint32_t n = b.list(kTableAt).count();
  vecText.resize(n);
  vecSlot.resize(n);
  vecLine.resize(n);
  vecTextEncoding.assign(n, _sFontDef::kENCODING_UTF8);
  vecFont.reserve(n);
  const dastel_text_table_kormelin::DastelTextTable* table = vostLeafTextTable(leaf);
  for (uint32_t i = 0; i < n; ++i) {
    // A failed fetch flags the error but the line still gets its font object; skipping it would
    // shift the later fonts against the other vectors.
    if (!vostFetchText(table, record(i).s32(0x00), vecText[i])) _flags |= kVelkFlagError;
    auto font = std::make_unique<_sFiTFont>(0);
    font->usSlot = static_cast<uint16_t>(b.s32(0x04));
    vecFont.push_back(std::move(font));
    _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  }
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmFiTArrayTextEx::~_velmFiTArrayTextEx() { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }

_velkMomBase* _velmFiTArrayTextEx::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFiTArrayTextEx(trunk, branch, leaf);
}

void _velmFiTArrayTextEx::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmFiTArrayTextEx::ExecCallingNow(QetMatrix* m, float) {
  if (isShortBlock() || _pLeafStatus == nullptr) return;
  const cVostBlock b = block();
  const XolColorReal& leaf = _pLeafStatus->color;
  const float k = b.f32(0x64);
  // Brightness k scales the colour factors and the alpha: leaf red 1.0, factor 0.5 and k 0.5 give
  // red 0.25, and an opaque leaf gives alpha 0.5.
  const _sSerial::_sColor8 shadow =
      vostColorLow8(leaf.r * (k * b.f32(0x58)), leaf.g * (k * b.f32(0x5C)), leaf.b * (k * b.f32(0x60)), leaf.a * k);
  const float brightness = b.f32(0x48);
  const _sSerial::_sColor8 outline = vostColorClamped(b.f32(0x3C) * brightness, b.f32(0x40) * brightness,
                                                      b.f32(0x44) * brightness, 1.0f);
  const int64_t step = b.s32(0x0C);
  const int64_t pitch = b.s32(0x10);
  for (uint32_t i = 0; i < vecFont.size(); ++i) {
    _sFiTFont* font = vecFont[i].get();
    Line& l = vecLine[i];
    const cVostBlock r = record(i);
    const bool shared = r.s32(0x10) != 0;
    const cVostBlock& s = shared ? b : r;
    // The shared fields lie 8 bytes further into the record than into the block.
    const uint32_t d = shared ? 0 : 8;
    const uint32_t width = s.u32(0x14 + d);
    const uint32_t height = s.u32(0x18 + d);
    const int32_t align = s.s32(0x20 + d);
    const int32_t bold = s.s32(0x24 + d);
    const int32_t strength = s.s32(0x28 + d);
    const int32_t italic = s.s32(0x2C + d);
    const int32_t offset = s.s32(0x30 + d);
    const int32_t outlined = s.s32(0x34 + d);
    const uint32_t outlineWidth = s.u32(0x38 + d);
    // The drop shadow breaks the 8-byte rule: the block keeps the outline colour and brightness
    // before it, so it is at 0x4C there but at 0x44 in the record.
    const int32_t shadowed = shared ? b.s32(0x4C) : r.s32(0x44);
    vostFitColors(font, vostColorLow8(leaf), shadow);
    font->fShadowOffsetX = static_cast<float>(b.s32(0x50));
    font->fShadowOffsetY = static_cast<float>(b.s32(0x54));
    // The offset is negated in unsigned arithmetic, so 5 becomes -5 and the lowest 32-bit value
    // wraps to itself rather than overflowing a signed negation.
    font->setAttribute(vostFitStyle(bold, italic, outlined, shadowed), width, height, 0,
                       static_cast<int32_t>(0u - static_cast<uint32_t>(offset)), strength, outlineWidth, outline);
    const char* text = bSetterText ? vecSlot[i].strText : vecText[i].strText.getText();
    const _sFontDef::EncodingID encoding = bSetterText ? vecSlot[i].encoding : _sFontDef::kENCODING_UTF8;
    // An empty text skips conversion and measuring; without the zeroed box it would be aligned by
    // the size of the text shown before.
    if (text[0] == '\0') {
      l.usText[0] = 0;
      l.slWidth = l.slHeight = l.slTop = l.slLeft = 0;
    } else {
      vostToUCS2(encoding, l.usText, text, kVostFitTextUnits);
      font->usSlot = static_cast<uint16_t>(b.s32(0x04));
      vostFitMeasure(font, l.usText, &l.slWidth, &l.slHeight, &l.slTop, &l.slLeft);
    }
    float x, y;
    vostFitOffset(align, l.slWidth, l.slHeight, 0, static_cast<float>(int64_t{r.s32(0x08)} + int64_t{i} * step),
                  static_cast<float>(int64_t{r.s32(0x0C)} - int64_t{i} * pitch), bSnap, &x, &y);
    font->mtxTransform = vostFitMatrix(m, _sSerial::_sMatrix34::unit, x, y);
    font->drawItem.pSceneManager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
  }
}

void _velmFiTArrayTextEx::DrawCallingNow(QetMatrix*, float) {
  if (isShortBlock()) return;
  const uint16_t group = vostFitSortGroup(block().s32(0x08));
  for (uint32_t i = 0; i < vecFont.size(); ++i) {
    vecFont[i]->drawItem.usSortGroup = group;
    vecFont[i]->putByWideString(vecLine[i].usText, -1, nullptr);
  }
}

int _velmFiTArrayTextEx::setTextArray(long line, const char* sjis) {
  if (line < 0 || static_cast<unsigned long>(line) >= vecSlot.size()) return 0;
  // Set only after the index check, so a refused call does not switch the module away from its
  // static texts.
  bSetterText = true;
  Slot& s = vecSlot[static_cast<size_t>(line)];
  s.encoding = _sFontDef::kENCODING_SJIS;
  vostCopyText(s.strText, kSlotBytes, sjis);
  return 1;
}

void _velmFiTArrayTextEx::setStaticText(long line, long n) {
  dastel_text_table_kormelin::DastelText text;
  // The fetch comes before the index check, so a bad entry raises the error flag even for a line
  // that does not exist; the line's former text is kept.
  if (!vostFetchText(vostLeafTextTable(_pLeafStatus), n, text)) {
    _flags |= kVelkFlagError;
    return;
  }
  if (line < 0 || static_cast<unsigned long>(line) >= vecText.size()) return;
  vecText[static_cast<size_t>(line)] = text;
}

void _velmFiTArrayTextEx::setTextArrayClear() {
  // Switching to the slots is what hides the static texts; emptying the slots alone would leave
  // them showing.
  bSetterText = true;
  for (Slot& s : vecSlot) {
    s.strText[0] = '\0';
    s.encoding = _sFontDef::kENCODING_SJIS;
  }
}
