// cVostEffect: the outline-font text setters of the one-text and text-array modules the
// screens write (second versions and the first array module), and the language choice of the
// bilingual texts.
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostPath.h"
#include "game/vostmodules/velm_fit_array_text.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "kit2d/velk_mom_base.h"

namespace {

constexpr unsigned short kChineseSlot = 4;

const char* orBlank(const char* text) { return text != nullptr ? text : " "; }

}  // namespace

const char* vostMsgText(const sMsgOne& pair) { return orBlank(vostIsChinese() ? pair.pChinese : pair.pJapanese); }

void cVostEffect::keepText(bool keep, int32_t kind, int32_t controlId, int32_t index, const char* text) {
  if (!keep) return;
  const _velkTrunkStatus* trunk = getStatus();
  cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack();
  if (trunk == nullptr || stack == nullptr) return;
  stack->keepText(kind, trunk, this, controlId, index, text);
}

bool cVostEffect::setFitText2(int32_t controlId, int32_t textNumber, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT2, controlId, 0, textNumber);
  auto* m = static_cast<_velmFiTDraw2*>(findMom(controlId, vostmom::kFiTDraw2));
  if (m == nullptr) return false;
  m->setStaticText(textNumber);
  return true;
}

bool cVostEffect::setFitText2(int32_t controlId, const char* text, bool keep) {
  text = orBlank(text);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT2, controlId, 0, text);
  auto* m = static_cast<_velmFiTDraw2*>(findMom(controlId, vostmom::kFiTDraw2));
  if (m == nullptr) return false;
  // Replays (keep false) leave the slot as the kept call set it.
  if (keep && vostIsChinese()) m->setFontSlot(kChineseSlot);
  m->setText(text);
  return true;
}

bool cVostEffect::setFitText2SJIS(int32_t controlId, const char* text) {
  auto* m = static_cast<_velmFiTDraw2*>(findMom(controlId, vostmom::kFiTDraw2));
  if (m == nullptr) return false;
  m->setTextSJIS(orBlank(text));
  return true;
}

bool cVostEffect::setFitText2Bilingual(int32_t controlId, const sMsgOne& pair, bool keep) {
  return setFitText2(controlId, vostMsgText(pair), keep);
}

bool cVostEffect::setFitTextArray(int32_t controlId, int32_t line, const char* text, bool keep) {
  text = orBlank(text);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY, controlId, line, text);
  auto* m = static_cast<_velmFiTArrayText*>(findMom(controlId, vostmom::kFiTArrayText));
  if (m == nullptr || line < 0 || static_cast<uint32_t>(line) >= m->getLineNum()) return false;
  return m->setTextArray(line, text) != 0;
}

bool cVostEffect::setFitTextArrayUTF8(int32_t controlId, int32_t line, const char* text, bool keep, bool chineseFont) {
  text = orBlank(text);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY, controlId, line, text);
  auto* m = static_cast<_velmFiTArrayText*>(findMom(controlId, vostmom::kFiTArrayText));
  if (m == nullptr || line < 0 || static_cast<uint32_t>(line) >= m->getLineNum()) return false;
  m->setFontSlot(line, chineseFont ? kChineseSlot : 0);
  return m->setTextArray(line, text) != 0;
}

bool cVostEffect::setFitTextArray2(int32_t controlId, int32_t line, int32_t textNumber, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2, controlId, line, textNumber);
  auto* m = static_cast<_velmFiTArrayText2*>(findMom(controlId, vostmom::kFiTArrayText2));
  if (m == nullptr || line < 0 || static_cast<uint32_t>(line) >= m->getLineNum()) return false;
  m->setStaticText(line, textNumber);
  return true;
}

bool cVostEffect::setFitTextArray2(int32_t controlId, int32_t line, const char* text, bool keep) {
  text = orBlank(text);
  keepText(keep, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2, controlId, line, text);
  auto* m = static_cast<_velmFiTArrayText2*>(findMom(controlId, vostmom::kFiTArrayText2));
  if (m == nullptr || line < 0 || static_cast<uint32_t>(line) >= m->getLineNum()) return false;
  if (keep && vostIsChinese()) m->setFontSlot(line, kChineseSlot);
  return m->setTextArrayUTF8(line, text) != 0;
}

bool cVostEffect::setFitTextArray2Bilingual(int32_t controlId, int32_t line, const sMsgOne& pair, bool keep) {
  return setFitTextArray2(controlId, line, vostMsgText(pair), keep);
}

bool cVostEffect::setFitTextArray2_PostMatrix(int32_t controlId, int32_t line, const _sSerial::_sMatrix34* matrix) {
  auto* m = static_cast<_velmFiTArrayText2*>(findMom(controlId, vostmom::kFiTArrayText2));
  if (m == nullptr || matrix == nullptr || line < 0 || static_cast<uint32_t>(line) >= m->getLineNum()) return false;
  m->setPostMatrix(line, matrix);
  return true;
}

void cVostEffect::setFitTextArray2SJIS(long controlId, long line, const char* text) {
  auto* m = static_cast<_velmFiTArrayText2*>(findMom(static_cast<int32_t>(controlId), vostmom::kFiTArrayText2));
  if (m == nullptr || line < 0 || static_cast<uint64_t>(line) >= m->getLineNum()) return;
  m->setTextArray(line, orBlank(text));
}
