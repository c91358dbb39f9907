/*
 * Writes texts into the text modules of a screen object. Each setter looks its module up by
 * control id and class number, replaces a null text by a blank and hands the text to the module.
 * Where Chinese needs another font slot, the slot is set before the text. Nothing is stored here;
 * a separate function formats point values into the caller's buffer.
 */
#include "game/race_screens/RaceText.h"

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"

namespace racetext {

namespace {

constexpr uint32_t kFiTDraw2 = 2062;
constexpr uint32_t kFiTDrawEx = 2051;
constexpr uint32_t kFiTArrayText2 = 2071;
constexpr unsigned short kChineseSlot = 4;

const char* orBlank(const char* text) { return text != nullptr ? text : " "; }

_velmFiTDraw2* draw2(cVostEffect* e, int32_t key) {
  // The cast is unchecked: the class number passed to findMom is what ties the result to this
  // type, so the two must be changed together.
  return e != nullptr ? static_cast<_velmFiTDraw2*>(e->findMom(key, kFiTDraw2)) : nullptr;
}
_velmFiTArrayText2* array2(cVostEffect* e, int32_t key) {
  return e != nullptr ? static_cast<_velmFiTArrayText2*>(e->findMom(key, kFiTArrayText2)) : nullptr;
}

}  // namespace

const char* pick(const sMsgOne& pair) { return orBlank(vostIsChinese() ? pair.ch : pair.jp); }

bool setFitText2SJIS(cVostEffect* e, int32_t key, const char* sjis) {
  _velmFiTDraw2* m = draw2(e, key);
  if (m == nullptr) return false;
  m->setTextSJIS(orBlank(sjis));
  return true;
}

// keep matters only while the Chinese flag is set; otherwise the module's font slot is left as it
// is.
bool setFitText2(cVostEffect* e, int32_t key, const char* utf8, bool keep) {
  _velmFiTDraw2* m = draw2(e, key);
  if (m == nullptr) return false;
  if (keep && vostIsChinese()) m->setFontSlot(kChineseSlot);
  m->setText(orBlank(utf8));
  return true;
}

bool setFitText2Bilingual(cVostEffect* e, int32_t key, const sMsgOne& pair, bool keep) {
  return setFitText2(e, key, pick(pair), keep);
}

bool setFitFontSlot(cVostEffect* e, int32_t key, int32_t slot) {
  _velmFiTDraw2* m = draw2(e, key);
  if (m == nullptr) return false;
  m->setFontSlot(static_cast<unsigned short>(slot));
  return true;
}

bool setFitTextArray2(cVostEffect* e, int32_t key, int32_t line, int32_t number, bool keep) {
  (void)keep;
  _velmFiTArrayText2* m = array2(e, key);
  // A line the module does not have counts as a failure and nothing is written.
  if (m == nullptr || m->line(line) == nullptr) return false;
  m->setStaticText(line, number);
  return true;
}

bool setFitTextArray2UTF8(cVostEffect* e, int32_t key, int32_t line, const char* utf8, bool keep) {
  _velmFiTArrayText2* m = array2(e, key);
  if (m == nullptr || m->line(line) == nullptr) return false;
  if (keep && vostIsChinese()) m->setFontSlot(line, kChineseSlot);
  return m->setTextArrayUTF8(line, orBlank(utf8)) != 0;
}

bool setFitTextArray2SJIS(cVostEffect* e, int32_t key, int32_t line, const char* sjis) {
  _velmFiTArrayText2* m = array2(e, key);
  if (m == nullptr) return false;
  // The result is the module's own answer, so false can also mean that it refused the text.
  return m->setTextArray(line, orBlank(sjis)) != 0;
}

bool setFitTextExSJIS(cVostEffect* e, int32_t key, const char* sjis) {
  auto* m = e != nullptr ? static_cast<_velmFiTDrawEx*>(e->findMom(key, kFiTDrawEx)) : nullptr;
  if (m == nullptr) return false;
  m->setTextSJIS(orBlank(sjis));
  return true;
}

// Digits are produced from the last to the first, so the text is built backwards from the end of
// the buffer. Callers must use the returned pointer: 1234567 in a 16-byte buffer gives "1,234,567"
// starting at buffer + 6.
const char* createPointString(long value, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return buffer;
  // "999,999,999" and its terminator fit in 12 bytes.
  if (size < 12) {
    buffer[0] = '\0';
    return buffer;
  }
  int64_t v = value <= 0 ? 0 : (value > 999999999 ? 999999999 : value);
  char* p = buffer + size - 1;
  *p = '\0';
  int digits = 0;
  do {
    // The comma goes in only when another digit follows, so 999 gets none and 1000 becomes
    // "1,000".
    if (digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
    ++digits;
  } while (v > 0);
  return p;
}

}  // namespace racetext
