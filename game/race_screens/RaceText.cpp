#include "game/race_screens/RaceText.h"

#include "game/screens2d/VostEffect.h"
#include "game/vostmodules/velm_fit_array_text2.h"

namespace racetext {

namespace {

constexpr uint32_t kFiTArrayText2 = 2071;

const char* orBlank(const char* text) { return text != nullptr ? text : " "; }

}  // namespace

bool setFitText2SJIS(cVostEffect* e, int32_t key, const char* sjis) {
  return e != nullptr && e->setFitText2SJIS(key, sjis);
}

bool setFitText2(cVostEffect* e, int32_t key, const char* utf8, bool keep) {
  return e != nullptr && e->setFitText2(key, utf8, keep);
}

bool setFitText2Bilingual(cVostEffect* e, int32_t key, const sMsgOne& pair, bool keep) {
  return e != nullptr && e->setFitText2Bilingual(key, pair, keep);
}

bool setFitFontSlot(cVostEffect* e, int32_t key, int32_t slot) {
  return e != nullptr && e->setFitFontSlot(key, static_cast<uint32_t>(slot));
}

bool setFitTextArray2(cVostEffect* e, int32_t key, int32_t line, int32_t number, bool keep) {
  return e != nullptr && e->setFitTextArray2(key, line, number, keep);
}

bool setFitTextArray2UTF8(cVostEffect* e, int32_t key, int32_t line, const char* utf8, bool keep) {
  return e != nullptr && e->setFitTextArray2(key, line, utf8, keep);
}

bool setFitTextArray2SJIS(cVostEffect* e, int32_t key, int32_t line, const char* sjis) {
  auto* m = e != nullptr ? static_cast<_velmFiTArrayText2*>(e->findMom(key, kFiTArrayText2)) : nullptr;
  if (m == nullptr) return false;
  return m->setTextArray(line, orBlank(sjis)) != 0;
}

bool setFitTextExSJIS(cVostEffect* e, int32_t key, const char* sjis) {
  return e != nullptr && e->setFitTextExSJIS(key, sjis);
}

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
    if (digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
    ++digits;
  } while (v > 0);
  return p;
}

}  // namespace racetext
