// cVostEffect: the setters of the outline-font text modules, and the text pairs.
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostPath.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_array_text_ex.h"
#include "game/vostmodules/velm_fit_draw.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "kit2d/velk_mom_base.h"

namespace {

constexpr unsigned short kChineseSlot = 4;
const char* const kBlank = " ";

const char* orBlank(const char* text) { return text != nullptr ? text : kBlank; }

}  // namespace

const char* sMsgOne::pick(bool chineseNow) const { return orBlank(chineseNow ? chinese : japanese); }
const char* sMsgOne::pick() const { return pick(vostIsChinese()); }

void cVostEffect::keepTextCall(bool keep, int32_t kind, int32_t controlId, int32_t index, const char* text) {
  if (!keep) return;
  const _velkTrunkStatus* trunk = getStatus();
  cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack();
  if (trunk == nullptr || stack == nullptr) return;
  stack->keepText(kind, trunk, this, controlId, index, text);
}

template <class Module>
static Module* moduleOf(const cVostEffect& e, int32_t controlId, uint32_t id) {
  return static_cast<Module*>(e.findMom(controlId, id));
}

bool cVostEffect::setFitText(int32_t controlId, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT, controlId, 0, textNo);
  auto* m = moduleOf<_velmFiTDraw>(*this, controlId, vostmom::kFiTDraw);
  if (m == nullptr) return false;
  m->setStaticText(textNo);
  return true;
}

bool cVostEffect::setFitText(int32_t controlId, const char* sjis, bool keep) {
  sjis = orBlank(sjis);
  keepTextCall(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT, controlId, 0, sjis);
  auto* m = moduleOf<_velmFiTDraw>(*this, controlId, vostmom::kFiTDraw);
  if (m == nullptr) return false;
  m->setTextSJIS(sjis);
  return true;
}

bool cVostEffect::setFitTextEx(int32_t controlId, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_EX, controlId, 0, textNo);
  auto* m = moduleOf<_velmFiTDrawEx>(*this, controlId, vostmom::kFiTDrawEx);
  if (m == nullptr) return false;
  m->setStaticText(textNo);
  return true;
}

bool cVostEffect::setFitTextEx(int32_t controlId, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepTextCall(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_EX, controlId, 0, utf8);
  auto* m = moduleOf<_velmFiTDrawEx>(*this, controlId, vostmom::kFiTDrawEx);
  if (m == nullptr) return false;
  if (vostIsChinese()) m->setFontSlot(kChineseSlot);
  m->setText(utf8);
  return true;
}

bool cVostEffect::setFitText2(int32_t controlId, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT2, controlId, 0, textNo);
  auto* m = moduleOf<_velmFiTDraw2>(*this, controlId, vostmom::kFiTDraw2);
  if (m == nullptr) return false;
  m->setStaticText(textNo);
  return true;
}

bool cVostEffect::setFitText2(int32_t controlId, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepTextCall(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT2, controlId, 0, utf8);
  auto* m = moduleOf<_velmFiTDraw2>(*this, controlId, vostmom::kFiTDraw2);
  if (m == nullptr) return false;
  if (keep && vostIsChinese()) m->setFontSlot(kChineseSlot);
  m->setText(utf8);
  return true;
}

bool cVostEffect::setFitText2SJIS(int32_t controlId, const char* sjis) {
  auto* m = moduleOf<_velmFiTDraw2>(*this, controlId, vostmom::kFiTDraw2);
  if (m == nullptr) return false;
  m->setTextSJIS(orBlank(sjis));
  return true;
}

bool cVostEffect::setFitText2Bilingual(int32_t controlId, const sMsgOne& pair, bool keep) {
  return setFitText2(controlId, pair.pick(), keep);
}

bool cVostEffect::setFitText2_ColorRGB(int32_t controlId, float r, float g, float b) {
  auto* m = moduleOf<_velmFiTDraw2>(*this, controlId, vostmom::kFiTDraw2);
  if (m == nullptr) return false;
  m->line.fRed = r;
  m->line.fGreen = g;
  m->line.fBlue = b;
  m->line.bUseColor = true;
  return true;
}

bool cVostEffect::setFitText2_ColorA(int32_t controlId, float a) {
  auto* m = moduleOf<_velmFiTDraw2>(*this, controlId, vostmom::kFiTDraw2);
  if (m == nullptr) return false;
  m->line.fAlpha = a;
  m->line.bUseAlpha = true;
  return true;
}

bool cVostEffect::setFitTextArrayEx(int32_t controlId, int32_t line, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY_EX, controlId, line, textNo);
  auto* m = moduleOf<_velmFiTArrayTextEx>(*this, controlId, vostmom::kFiTArrayTextEx);
  if (m == nullptr) return false;
  m->setStaticText(line, textNo);
  return true;
}

bool cVostEffect::setFitTextArrayEx(int32_t controlId, int32_t line, const char* sjis, bool keep) {
  sjis = orBlank(sjis);
  keepTextCall(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY_EX, controlId, line, sjis);
  auto* m = moduleOf<_velmFiTArrayTextEx>(*this, controlId, vostmom::kFiTArrayTextEx);
  return m != nullptr && m->setTextArray(line, sjis) != 0;
}

bool cVostEffect::setFitTextArray2(int32_t controlId, int32_t line, int32_t textNo, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2, controlId, line, textNo);
  auto* m = moduleOf<_velmFiTArrayText2>(*this, controlId, vostmom::kFiTArrayText2);
  if (m == nullptr) return false;
  m->setStaticText(line, textNo);
  return true;
}

bool cVostEffect::setFitTextArray2(int32_t controlId, int32_t line, const char* utf8, bool keep) {
  utf8 = orBlank(utf8);
  keepTextCall(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2, controlId, line, utf8);
  auto* m = moduleOf<_velmFiTArrayText2>(*this, controlId, vostmom::kFiTArrayText2);
  if (m == nullptr) return false;
  if (keep && vostIsChinese()) m->setFontSlot(line, kChineseSlot);
  return m->setTextArrayUTF8(line, utf8) != 0;
}

bool cVostEffect::setFitTextArray2Bilingual(int32_t controlId, int32_t line, const sMsgOne& pair, bool keep) {
  return setFitTextArray2(controlId, line, pair.pick(), keep);
}

void cVostEffect::setFitTextArray2SJIS(long controlId, long line, const char* text) {
  auto* m = moduleOf<_velmFiTArrayText2>(*this, static_cast<int32_t>(controlId), vostmom::kFiTArrayText2);
  if (m != nullptr) m->setTextArray(line, orBlank(text));
}

const unsigned short* cVostEffect::getFitText2(int32_t controlId) const {
  auto* m = moduleOf<_velmFiTDraw2>(*this, controlId, vostmom::kFiTDraw2);
  return m != nullptr ? m->line.usText : nullptr;
}

const unsigned short* cVostEffect::getFitTextArray2(int32_t controlId, int32_t line) const {
  auto* m = moduleOf<_velmFiTArrayText2>(*this, controlId, vostmom::kFiTArrayText2);
  const sVostFitLine* l = m != nullptr ? m->line(line) : nullptr;
  return l != nullptr ? l->usText : nullptr;
}
