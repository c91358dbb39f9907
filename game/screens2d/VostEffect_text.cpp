// cVostEffect: the setters of the outline-font text modules, their glyph checks, and the text
// pairs. Each finds its module by control id (and class), keeps its call when asked, and calls
// the module's own text, slot and matrix operations; the line setters of the array modules
// refuse lines outside the module's lines.
#include <cstring>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/vostmodules/velm_fit_array_text.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_array_text_ex.h"
#include "game/vostmodules/velm_fit_draw.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "kit2d/velk_mom_base.h"
#include "text/CodeUtils.h"

namespace {

constexpr unsigned short kChineseSlot = 4;
constexpr unsigned short kMainSlot = 0;
// UCS-2 units the glyph check converts, with the terminator.
constexpr int kCheckUnits = 2048;

// Null becomes one space, so the setters can pass the result on without a null test. The pointer
// is either the caller's or a literal, never a new buffer.
const char* orBlank(const char* text) { return text != nullptr ? text : " "; }

// With 3 lines, 0 to 2 pass while 3 and -1 fail; with 0 lines every index fails. The sign is
// tested before the cast, which would turn -1 into a huge unsigned number.
bool hasLine(uint32_t lines, int32_t line) { return line >= 0 && static_cast<uint32_t>(line) < lines; }

// True when the font has a glyph for every character of the Shift-JIS text (no font: true).
bool glyphsFound(_sFiTFont* font, const char* sjis) {
  if (font == nullptr) return true;
  // The encoding is a static of the font class, so it is set before the font reads the text, and
  // it stays at Shift-JIS for other fonts after this returns.
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
  // The length is in bytes, not characters: a two-byte kanji counts as 2.
  font->cacheByString(sjis, static_cast<uint32_t>(std::strlen(sjis)));
  unsigned short units[kCheckUnits];
  // Cut at the buffer: a text of 2048 characters or more does not pass.
  if (dastel::CodeUtils::convertStrSJIStoUCS2(units, sjis, kCheckUnits) < 0) return false;
  // Counts up to the terminator, so the unused rest of the buffer is not looked at.
  const int n = dastel::CodeUtils::wstrlen(units);
  for (int i = 0; i < n; ++i) {
    _sFiTFont::GlyphInfo info;
    // The first missing glyph settles the answer. The glyph data itself is thrown away.
    if (!font->getGlyphInfoByUCS2(units[i], info)) return false;
  }
  return true;
}

}  // namespace

// A null text in the chosen language gives a space; it does not fall back to the other language.
const char* sMsgOne::pick(bool chineseNow) const { return orBlank(chineseNow ? chinese : japanese); }
// The language is read at the moment of the call, so text already picked does not follow a later
// change.
const char* sMsgOne::pick() const { return pick(vostIsChinese()); }

// Without a trunk status or a stack the call is dropped silently, and the setter still goes on to
// write the module.
void cVostEffect::keepText(bool keep, int32_t kind, int32_t controlId, int32_t index, const char* text) {
  if (!keep) return;
  const _velkTrunkStatus* trunk = getStatus();
  cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack();
  if (trunk == nullptr || stack == nullptr) return;
  // The index is the line for the array modules and 0 for the modules with a single text.
  stack->keepText(kind, trunk, this, controlId, index, text);
}

// ---- _velmFiTDraw (2046) ----

bool cVostEffect::setFitText(int32_t controlId, int32_t textNo, bool keep) {
  // Keeping comes before the lookup, so a call for a module that is not found returns false and
  // has still been passed on for keeping. The other setters with a keep flag use the same order.
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT, controlId, 0, textNo);
  auto* m = findAs<_velmFiTDraw>(controlId);
  if (m == nullptr) return false;
  m->setStaticText(textNo);
  return true;
}

// The text here is Shift-JIS, while the overloads setFitTextEx and setFitText2 take UTF-8. Mixing
// them up compiles without complaint, since both are const char*.
bool cVostEffect::setFitText(int32_t controlId, const char* sjis, bool keep) {
  // Null is replaced before the text is kept, so the kept packet and the module get the same
  // string.
  sjis = orBlank(sjis);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT, controlId, 0, sjis);
  auto* m = findAs<_velmFiTDraw>(controlId);
  if (m == nullptr) return false;
  m->setTextSJIS(sjis);
  return true;
}

// ---- _velmFiTDrawEx (2051) ----

bool cVostEffect::setFitTextEx(int32_t controlId, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_EX, controlId, 0, textNo);
  auto* m = findAs<_velmFiTDrawEx>(controlId);
  if (m == nullptr) return false;
  m->setStaticText(textNo);
  return true;
}

bool cVostEffect::setFitTextEx(int32_t controlId, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_EX, controlId, 0, utf8);
  auto* m = findAs<_velmFiTDrawEx>(controlId);
  if (m == nullptr) return false;
  // This module takes the Chinese face whenever the cabinet speaks Chinese, kept or not.
  if (vostIsChinese()) m->setFontSlot(kChineseSlot);
  m->setText(utf8);
  return true;
}

// Leaves the font slot as it is and has no keep flag, unlike the UTF-8 overload.
bool cVostEffect::setFitTextExSJIS(int32_t controlId, const char* sjis) {
  auto* m = findAs<_velmFiTDrawEx>(controlId);
  if (m == nullptr) return false;
  m->setTextSJIS(orBlank(sjis));
  return true;
}

// The caller picks the face, whatever the cabinet's language. The slot is written either way, so
// passing false undoes an earlier Chinese slot.
bool cVostEffect::setFitTextExBilingual(int32_t controlId, const char* utf8, bool chineseFont) {
  auto* m = findAs<_velmFiTDrawEx>(controlId);
  if (m == nullptr) return false;
  m->setFontSlot(chineseFont ? kChineseSlot : kMainSlot);
  m->setText(orBlank(utf8));
  return true;
}

// ---- _velmFiTDraw2 (2062) ----

bool cVostEffect::setFitText2(int32_t controlId, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT2, controlId, 0, textNo);
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->setStaticText(textNo);
  return true;
}

bool cVostEffect::setFitText2(int32_t controlId, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT2, controlId, 0, utf8);
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  // Only a kept call chooses the Chinese face: a replay (keep false) leaves the slot alone.
  if (keep && vostIsChinese()) m->setFontSlot(kChineseSlot);
  m->setText(utf8);
  return true;
}

bool cVostEffect::setFitText2SJIS(int32_t controlId, const char* sjis) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->setTextSJIS(orBlank(sjis));
  return true;
}

bool cVostEffect::setFitText2Bilingual(int32_t controlId, const sMsgOne& pair, bool keep) {
  // The language is chosen once, here: the kept packet holds the chosen text.
  return setFitText2(controlId, pair.pick(), keep);
}

// The slot is cut to 16 bits, so 65540 would arrive as 4. Pass only slot numbers that fit.
bool cVostEffect::setFitFontSlot(int32_t controlId, uint32_t slot) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->setFontSlot(static_cast<unsigned short>(slot));
  return true;
}

// The gap is given in whole numbers and held as floats.
bool cVostEffect::setFitText2_Gap(int32_t controlId, int32_t x, int32_t y) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->line.fGapX = static_cast<float>(x);
  m->line.fGapY = static_cast<float>(y);
  return true;
}

// Only the switch changes. The stored RGB stays, so switching off and on again brings back the
// last colour.
bool cVostEffect::setFitText2_useColorRGB(int32_t controlId, bool on) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->line.bUseColor = on;
  return true;
}

bool cVostEffect::setFitText2_useColorA(int32_t controlId, bool on) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->line.bUseAlpha = on;
  return true;
}

// Setting a colour also switches it on, so no call of setFitText2_useColorRGB is needed. The
// components are stored without clamping.
bool cVostEffect::setFitText2_ColorRGB(int32_t controlId, float r, float g, float b) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->line.fRed = r;
  m->line.fGreen = g;
  m->line.fBlue = b;
  m->line.bUseColor = true;
  return true;
}

// Alpha has its own switch: this does not turn on the RGB colour, nor does setting RGB turn on
// alpha.
bool cVostEffect::setFitText2_ColorA(int32_t controlId, float a) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->line.fAlpha = a;
  m->line.bUseAlpha = true;
  return true;
}

// The pointer is passed on untested, null included.
bool cVostEffect::setFitText2_PostMatrix(int32_t controlId, const _sSerial::_sMatrix34* matrix) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return false;
  m->setPostMatrix(matrix);
  return true;
}

// This tests the text passed in, not the text the module holds. A missing module also gives true,
// so true means that no missing glyph was found, not that the text can be drawn.
bool cVostEffect::checkFitText2(int32_t controlId, const char* sjis) {
  auto* m = findAs<_velmFiTDraw2>(controlId);
  if (m == nullptr) return true;
  return glyphsFound(m->getFont(), orBlank(sjis));
}

// Hands out the line's own text without a copy, as 16-bit units and not as the UTF-8 or Shift-JIS
// that was set. Null means no module.
const unsigned short* cVostEffect::getFitText2(int32_t controlId) const {
  const auto* m = findAs<_velmFiTDraw2>(controlId);
  return m != nullptr ? m->line.usText : nullptr;
}

// ---- _velmFiTArrayText (2050) ----

bool cVostEffect::setFitTextArray(int32_t controlId, int32_t line, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY, controlId, line, textNo);
  auto* m = findAs<_velmFiTArrayText>(controlId);
  // The line is tested here because setStaticText gives no result to act on; the string overload
  // relies on the result of setTextArray instead.
  if (m == nullptr || !hasLine(m->getLineNum(), line)) return false;
  m->setStaticText(line, textNo);
  return true;
}

bool cVostEffect::setFitTextArray(int32_t controlId, int32_t line, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY, controlId, line, utf8);
  auto* m = findAs<_velmFiTArrayText>(controlId);
  if (m == nullptr) return false;
  return m->setTextArray(line, utf8) != 0;
}

// The kept packet has the same kind as setFitTextArray and carries the line and the text. The font
// choice is not part of it and applies to this call only.
bool cVostEffect::setFitTextArrayUTF8(int32_t controlId, int32_t line, const char* utf8, bool keep, bool chineseFont) {
  utf8 = orBlank(utf8);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY, controlId, line, utf8);
  auto* m = findAs<_velmFiTArrayText>(controlId);
  if (m == nullptr) return false;
  // Each line has its own font slot, so other lines keep their face.
  m->setFontSlot(line, chineseFont ? kChineseSlot : kMainSlot);
  return m->setTextArray(line, utf8) != 0;
}

// ---- _velmFiTArrayTextEx (2052) ----

bool cVostEffect::setFitTextArrayEx(int32_t controlId, int32_t line, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY_EX, controlId, line, textNo);
  auto* m = findAs<_velmFiTArrayTextEx>(controlId);
  if (m == nullptr || !hasLine(m->getLineNum(), line)) return false;
  m->setStaticText(line, textNo);
  return true;
}

// Takes Shift-JIS, whereas the string overloads of setFitTextArray and setFitTextArray2 take
// UTF-8.
bool cVostEffect::setFitTextArrayEx(int32_t controlId, int32_t line, const char* sjis, bool keep) {
  sjis = orBlank(sjis);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY_EX, controlId, line, sjis);
  auto* m = findAs<_velmFiTArrayTextEx>(controlId);
  if (m == nullptr) return false;
  return m->setTextArray(line, sjis) != 0;
}

// ---- _velmFiTArrayText2 (2071) ----

bool cVostEffect::setFitTextArray2(int32_t controlId, int32_t line, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2, controlId, line, textNo);
  auto* m = findAs<_velmFiTArrayText2>(controlId);
  if (m == nullptr || !hasLine(m->getLineNum(), line)) return false;
  m->setStaticText(line, textNo);
  return true;
}

bool cVostEffect::setFitTextArray2(int32_t controlId, int32_t line, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2, controlId, line, utf8);
  auto* m = findAs<_velmFiTArrayText2>(controlId);
  if (m == nullptr) return false;
  // As in setFitText2, only a kept call picks the Chinese face, here for this one line.
  if (keep && vostIsChinese()) m->setFontSlot(line, kChineseSlot);
  // This class has two text calls: setTextArrayUTF8 for UTF-8 and setTextArray for the Shift-JIS
  // used by setFitTextArray2SJIS.
  return m->setTextArrayUTF8(line, utf8) != 0;
}

void cVostEffect::setFitTextArray2SJIS(long controlId, long line, const char* sjis) {
  // The race core's text call; the seam has no result.
  auto* m = findAs<_velmFiTArrayText2>(static_cast<int32_t>(controlId));
  // A missing module is passed over silently, as there is no result to report it with.
  if (m != nullptr) m->setTextArray(line, orBlank(sjis));
}

bool cVostEffect::setFitTextArray2Bilingual(int32_t controlId, int32_t line, const sMsgOne& pair, bool keep) {
  return setFitTextArray2(controlId, line, pair.pick(), keep);
}

// The one lookup behind the gap, colour and text calls below. A missing module and a missing line
// both give null, so they need a single test. The line can be written although the method is
// const.
sVostFitLine* cVostEffect::fitArray2Line(int32_t controlId, int32_t line) const {
  const auto* m = findAs<_velmFiTArrayText2>(controlId);
  return m != nullptr ? m->line(line) : nullptr;
}

bool cVostEffect::setFitTextArray2_Gap(int32_t controlId, int32_t line, int32_t x, int32_t y) {
  sVostFitLine* l = fitArray2Line(controlId, line);
  if (l == nullptr) return false;
  l->fGapX = static_cast<float>(x);
  l->fGapY = static_cast<float>(y);
  return true;
}

// The stored RGB of the line survives being switched off.
bool cVostEffect::setFitTextArray2_useColorRGB(int32_t controlId, int32_t line, bool on) {
  sVostFitLine* l = fitArray2Line(controlId, line);
  if (l == nullptr) return false;
  l->bUseColor = on;
  return true;
}

bool cVostEffect::setFitTextArray2_useColorA(int32_t controlId, int32_t line, bool on) {
  sVostFitLine* l = fitArray2Line(controlId, line);
  if (l == nullptr) return false;
  l->bUseAlpha = on;
  return true;
}

// Switches the colour on for this line only; alpha is left to setFitTextArray2_ColorA.
bool cVostEffect::setFitTextArray2_ColorRGB(int32_t controlId, int32_t line, float r, float g, float b) {
  sVostFitLine* l = fitArray2Line(controlId, line);
  if (l == nullptr) return false;
  l->fRed = r;
  l->fGreen = g;
  l->fBlue = b;
  l->bUseColor = true;
  return true;
}

bool cVostEffect::setFitTextArray2_ColorA(int32_t controlId, int32_t line, float a) {
  sVostFitLine* l = fitArray2Line(controlId, line);
  if (l == nullptr) return false;
  l->fAlpha = a;
  l->bUseAlpha = true;
  return true;
}

// Goes through the module and not through fitArray2Line, so it needs its own range test.
bool cVostEffect::setFitTextArray2_PostMatrix(int32_t controlId, int32_t line, const _sSerial::_sMatrix34* matrix) {
  auto* m = findAs<_velmFiTArrayText2>(controlId);
  if (m == nullptr || !hasLine(m->getLineNum(), line)) return false;
  m->setPostMatrix(line, matrix);
  return true;
}

bool cVostEffect::checkFitTextArray2(int32_t controlId, int32_t line, const char* sjis) {
  auto* m = findAs<_velmFiTArrayText2>(controlId);
  if (m == nullptr) return true;
  const sVostFitLine* l = m->line(line);
  // A line the module does not have has no font to ask.
  if (l == nullptr) return true;
  // The font is asked per line, so the same text can pass on one line and fail on another. A line
  // with no font passes.
  return glyphsFound(l->pFont, orBlank(sjis));
}

const unsigned short* cVostEffect::getFitTextArray2(int32_t controlId, int32_t line) const {
  const sVostFitLine* l = fitArray2Line(controlId, line);
  return l != nullptr ? l->usText : nullptr;
}
