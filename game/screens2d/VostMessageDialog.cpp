#include "game/screens2d/VostMessageDialog.h"

#include <algorithm>
#include <cstring>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGameTime.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"

namespace {

void copyText(char* dst, const char* src) {
  if (src == nullptr) {
    dst[0] = '\0';
    return;
  }
  const size_t n = std::min<size_t>(std::strlen(src), cVostMessageDialog::kTextBytes - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

bool running(const cVostEffect* e) { return e != nullptr && e->bInitialized; }

// Open and close selectors of the kinds whose list follows the line count.
int32_t linesSelector(int32_t count, int32_t base) {
  switch (count) {
    case 2:
      return base + 1;
    case 3:
      return base + 2;
    case 4:
      return base + 3;
    case 5:
      return base + 4;
    default:
      return base;
  }
}

}  // namespace

const sDialogParam cVostMessageDialog::sDialogParamList[kKinds] = {
    {0, 1, -1, -1, 0},  {1, 1, -1, -1, 0},  {2, 1, -1, -1, 0},  {3, 2, 3, -1, 5},   {4, 1, 2, -1, 5},   {5, 1, 2, -1, 5},
    {6, 1, 2, 3, 5},    {7, 1, 2, 3, 5},    {8, 1, 2, 3, 5},    {9, 1, 2, -1, 5},   {10, 1, 2, -1, 5},  {11, 1, 2, -1, 5},
    {12, 1, 2, -1, 5},  {13, 1, 2, 3, 5},   {14, 1, 2, -1, 3},  {15, 1, -1, -1, 0}, {16, 1, -1, -1, 0},
};

cVostMessageDialog::cVostMessageDialog() {
  pDialog = new cVostEffect(VOST_GAMEPATH("DIA000_dialog_m_R8"));
  pGrayout = new cVostEffect(VOST_GAMEPATH("DIA000_dialog_m_R8"));
}

cVostMessageDialog::~cVostMessageDialog() {
  destroy();
  delete pDialog;
  delete pGrayout;
}

void cVostMessageDialog::set(const sDialogMsg& msg) {
  const char* const* texts = vostIsChinese() ? msg.chinese : msg.japanese;
  set(msg.kind, msg.grayout, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
}

void cVostMessageDialog::set(int32_t kind, bool grayout, const char* title, const char* line1, const char* line2,
                             const char* line3, const char* line4, const char* line5) {
  slKind = kind;
  bGrayout = grayout;
  copyText(szTitle, title);
  const char* lines[kLines] = {line1, line2, line3, line4, line5};
  slLineCount = 0;
  for (int32_t i = 0; i < kLines; ++i) {
    copyText(szLine[i], lines[i]);
    if (lines[i] != nullptr) slLineCount = i + 1;
  }
}

void cVostMessageDialog::setTitle(const char* title) {
  copyText(szTitle, title);
  if (bStarted) setparams();
}

void cVostMessageDialog::setMessage(const char* line1, const char* line2, const char* line3, const char* line4,
                                    const char* line5) {
  const int32_t before = slLineCount;
  const char* lines[kLines] = {line1, line2, line3, line4, line5};
  slLineCount = 0;
  for (int32_t i = 0; i < kLines; ++i) {
    copyText(szLine[i], lines[i]);
    if (lines[i] != nullptr) slLineCount = i + 1;
  }
  if (!bStarted) return;
  if (before != slLineCount) applyOpenLists();
  setparams();
}

void cVostMessageDialog::setparams() {
  if (slKind < 0 || slKind >= kKinds) return;
  const sDialogParam& row = sDialogParamList[slKind];
  if (row.titleKey >= 0) pDialog->setFitText2(row.titleKey, szTitle, true);
  if (row.linesKey >= 0) {
    const int32_t shown = slKind == 14 ? 3 : kLines;
    for (int32_t i = 0; i < shown; ++i) {
      pDialog->setFitTextArray2(row.linesKey, i, slLineCount > i ? szLine[i] : "", true);
    }
  }
  if (row.iconKey >= 0 && (slKind == 6 || slKind == 7 || slKind == 8 || slKind == 13)) {
    pDialog->setPrimitiveDraw2_Texture(row.iconKey, pIconTexture, true);
  }
}

void cVostMessageDialog::applyOpenLists() {
  if (slKind < 0 || slKind >= kKinds) return;
  int32_t second = 0;
  if (slKind >= 3 && slKind <= 5) {
    if (slLineCount > 5) slLineCount = 5;
    second = linesSelector(slLineCount, 0);
  } else if (slKind == 14) {
    if (slLineCount > 3) slLineCount = 3;
    second = linesSelector(slLineCount, 0);
  } else if (slKind == 15) {
    pDialog->swapMomlist(0UL, 0UL, 0UL, 1L);
    pDialog->swapMomlist(1UL, 0UL, 0UL, 1L);
    return;
  }
  pDialog->swapMomlist(0UL, 0UL, static_cast<unsigned long>(second), 1L);
}

void cVostMessageDialog::applyCloseLists() {
  if (slKind < 0 || slKind >= kKinds) return;
  if (slKind == 14 || slKind == 15) {
    pDialog->swapMomlist(0UL, 0UL, 9UL, 1L);
    pDialog->swapMomlist(1UL, 0UL, bNo ? 4UL : 3UL, 1L);
    return;
  }
  int32_t second = 9;
  if (slKind >= 3 && slKind <= 5) {
    if (slLineCount > 5) slLineCount = 5;
    second = linesSelector(slLineCount, 9);
  }
  pDialog->swapMomlist(0UL, 0UL, static_cast<unsigned long>(second), 1L);
}

void cVostMessageDialog::start() {
  if (running(pDialog)) {
    pDialog->destroy();
    slCloseTime = -1;
  }
  if (slKind >= 0 && slKind < kKinds) pDialog->initialize(static_cast<long>(sDialogParamList[slKind].trunk));
  bStarted = true;
  bClosing = false;
  applyOpenLists();
  setparams();
  if (running(pGrayout)) {
    slGrayoutEndTime = -1;
    pGrayout->destroy();
  }
  if (bGrayout) pGrayout->initialize(static_cast<long>(kGrayoutTrunk));
  keepGrayoutBehind();
}

void cVostMessageDialog::keepGrayoutBehind() {
  cVostManager* manager = cVostManager::g_pVostManager;
  if (manager == nullptr || !running(pDialog) || !running(pGrayout)) return;
  manager->moveHandleBefore(pGrayout->slHandle, pDialog->slHandle);
}

void cVostMessageDialog::endAt(int32_t grayoutMs) {
  if (!bStarted || bClosing) return;
  const int32_t now = vostNow();
  slCloseTime = vostAfter(now, kCloseMs);
  applyCloseLists();
  setparams();
  if (bGrayout && running(pGrayout)) {
    slGrayoutEndTime = vostAfter(now, grayoutMs);
    bGrayout = false;
  }
  bClosing = true;
}

void cVostMessageDialog::end() { endAt(kCloseMs); }
void cVostMessageDialog::end(int32_t grayoutMs) { endAt(grayoutMs); }

void cVostMessageDialog::forceEnd() {
  bStarted = false;
  slCloseTime = -1;
  slGrayoutEndTime = -1;
  if (running(pDialog)) pDialog->destroy();
  if (running(pGrayout)) pGrayout->destroy();
}

void cVostMessageDialog::startGrayout() {
  bGrayout = true;
  bStarted = true;
  bClosing = false;
  if (running(pGrayout)) {
    pGrayout->destroy();
    slGrayoutEndTime = -1;
  }
  pGrayout->initialize(static_cast<long>(kGrayoutTrunk));
  keepGrayoutBehind();
}

void cVostMessageDialog::endGrayout(int32_t ms) {
  if (!running(pGrayout)) return;
  slGrayoutEndTime = vostAfter(vostNow(), ms);
  bGrayout = false;
}

void cVostMessageDialog::moveCursor() {
  if (!bStarted || !hasCursor()) return;
  pDialog->swapMomlist(0UL, 1UL, bNo ? 2UL : 1UL, 1L);
}

void cVostMessageDialog::setYes() {
  bNo = 0;
  moveCursor();
}

void cVostMessageDialog::setNo() {
  bNo = 1;
  moveCursor();
}

void cVostMessageDialog::setLeft() {
  if (!bStarted || !hasCursor()) return;
  bNo = bNo ? 0 : 1;
  moveCursor();
}

void cVostMessageDialog::setRight() { setLeft(); }

void cVostMessageDialog::setTranslate(float x, float y) {
  if (!running(pDialog)) return;
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  pDialog->setMatrix(m);
}

void cVostMessageDialog::update(float) {
  const int32_t now = vostNow();
  if (slCloseTime != -1 && vostLater(now, slCloseTime)) {
    bStarted = false;
    slCloseTime = -1;
    pDialog->destroy();
  }
  if (slGrayoutEndTime != -1 && vostLater(now, slGrayoutEndTime)) {
    slGrayoutEndTime = -1;
    pGrayout->destroy();
  }
}

void cVostMessageDialog::destroy() {
  bStarted = false;
  slCloseTime = -1;
  slGrayoutEndTime = -1;
  if (pDialog != nullptr) pDialog->destroy();
  if (pGrayout != nullptr) pGrayout->destroy();
}
