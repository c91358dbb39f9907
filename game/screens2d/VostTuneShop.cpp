/*
 * Keeps a grid of part records and a cursor into it, and turns each cursor move into calls on the
 * menu, rival face and report panels. The order of use is initialize(), then the shop type, the
 * cut flags and the records, then open(), after which changeCategory() and changeList() follow the
 * cursor. Panels that do not exist are skipped, so a setter called before initialize() changes the
 * fields here but does not reach a panel. pCurrent is the record whose rivals the faces show.
 */
#include "game/screens2d/VostTuneShop.h"

#include "game/screens2d/ShopPartsData.h"
#include "game/screens2d/VostTuneShopPanels.h"

namespace {

constexpr long kSecondCameraManager = 9;

template <class P>
P* panel(VelkDataInst* data, unsigned long trunk, bool hidden) {
  auto* p = new P();
  p->initialize(data, trunk, 1.0f);
  if (hidden) {
    p->bVisible = false;
    p->bUpdating = false;
  }
  return p;
}

// Nulling the pointer makes a repeated destroy() harmless and lets initialize() create the panel
// again.
template <class P>
void release(P*& p) {
  if (p == nullptr) return;
  p->destroy();
  delete p;
  p = nullptr;
}

}  // namespace

// Null stands both for an empty slot and for a position outside the grid, so callers need one
// check for the two.
sShopPartsData* cVostTuneShop::record(int32_t category, int32_t position) const {
  if (category < 0 || category >= kCategories || position < 0 || position >= kPositions) return nullptr;
  return apParts[category][position];
}

void cVostTuneShop::setPartsData(int32_t category, int32_t position, sShopPartsData* r) {
  if (category < 0 || category >= kCategories || position < 0 || position >= kPositions) return;
  // The pointer is stored, not the record's contents, and destroy() does not free it: the caller
  // keeps the record alive while the shop can draw it. pCurrent does not follow a replaced slot
  // until the next changeList().
  apParts[category][position] = r;
}

void cVostTuneShop::initialize(VelkDataInst* data) {
  if (pMenu == nullptr) pMenu = panel<cVostTuneShopMenu>(data, 0, true);
  if (pFaces == nullptr) pFaces = panel<cVostTuneRaivalFace>(data, 1, false);
  if (pReport == nullptr) pReport = panel<cVostTuneReport>(data, 3, true);
  if (pCamera == nullptr) pCamera = panel<cVostTuneCamera>(data, 2, false);
  if (pCamera2 == nullptr) {
    pCamera2 = panel<cVostTuneCamera>(data, 2, false);
    pCamera2->setSceneManager(kSecondCameraManager);
  }
}

// The menu is not told here; it gets the type in open(), so the type has to be set before that.
void cVostTuneShop::setShopType(int32_t type) {
  slShopType = type;
  if (pFaces != nullptr) pFaces->setShopType(type);
  if (pReport != nullptr) pReport->slShopType = type;
}

void cVostTuneShop::setCutAeroSet(bool flag) {
  bCutAeroSet = flag;
  if (pMenu != nullptr) pMenu->bCutAeroSet = flag;
  if (pReport != nullptr) pReport->bCutAeroSet = flag;
}

void cVostTuneShop::setCutOtherParts(bool flag) {
  bCutOtherParts = flag;
  if (pMenu != nullptr) pMenu->bCutOtherParts = flag;
  if (pReport != nullptr) pReport->bCutOtherParts = flag;
}

void cVostTuneShop::cutCategory() {
  if (pMenu != nullptr) pMenu->cutCategory();
}

void cVostTuneShop::openFaces(const sShopPartsData* r) {
  if (r == nullptr || pFaces == nullptr) return;
  // A face of -1 means that no rival is shown in that place.
  if (r->slRivalFace1 != -1) pFaces->open(1, r->slRivalFace1, r->pszRivalText1);
  if (r->slRivalFace2 != -1) pFaces->open(2, r->slRivalFace2, r->pszRivalText2);
}

void cVostTuneShop::closeFaces(const sShopPartsData* r) {
  if (r == nullptr || pFaces == nullptr) return;
  if (r->slRivalFace1 != -1) pFaces->close(1, r->slRivalFace1, r->pszRivalText1);
  if (r->slRivalFace2 != -1) pFaces->close(2, r->slRivalFace2, r->pszRivalText2);
}

void cVostTuneShop::open(int32_t category, int32_t position) {
  // Set first so that the moves below compare against the part being opened. open(2, 4) passes
  // through position 0 in changeCategory(), comes back to 4 in changeList(), and then openFaces()
  // opens the faces of the final record.
  pCurrent = record(category, position);
  if (pMenu != nullptr) {
    pMenu->bVisible = true;
    pMenu->bUpdating = true;
    pMenu->slShopType = slShopType;
    if (slShopType >= 0 && slShopType <= 3) pMenu->swapMomlist(0, 1, static_cast<unsigned long>(slShopType), 1);
  }
  changeCategory(category);
  changeList(position);
  openFaces(pCurrent);
}

void cVostTuneShop::changeCategory(int32_t c) {
  slPrevCategory = slCategory;
  slCategory = c;
  if (pMenu != nullptr) pMenu->changeCategory(c);
  // A category of 7 or more is a cursor place beyond the part categories: it has no list, so the
  // faces are closed while pCurrent is kept.
  if (c < kCategories) {
    if (pMenu != nullptr) pMenu->setNowCategoryData(c);
    changeList(0);
    setData();
    // Cleared after changeList(), which reads it to know that the faces must be opened again and
    // not just changed.
    bFacesClosed = false;
    return;
  }
  closeFaces(pCurrent);
  bFacesClosed = true;
}

void cVostTuneShop::changeList(int32_t p) {
  slPrevPosition = slPosition;
  slPosition = p;
  if (pMenu != nullptr) pMenu->setTransMatrixSoftRow(10, p);
  if (slCategory >= kCategories) return;
  sShopPartsData* next = record(slCategory, p);
  if (pMenu != nullptr) pMenu->setNowPartsData(slCategory, p, next);
  const sShopPartsData* prev = pCurrent;
  // Picks the call from the face before and after the move: 3 to -1 closes, -1 to 5 opens, 3 to 5
  // changes the picture of a face already open. After bFacesClosed a face counts as not open,
  // whatever the previous record says.
  const auto follow = [&](int32_t which, int32_t prevFace, int32_t nextFace, const char* prevName, const char* nextName) {
    if (pFaces == nullptr) return;
    if (nextFace == -1) {
      if (prevFace != -1 && !bFacesClosed) pFaces->close(which, prevFace, prevName);
    } else if (prevFace == -1 || bFacesClosed) {
      pFaces->open(which, nextFace, nextName);
    } else {
      pFaces->setRivalInfo(which, nextFace, nextName);
    }
  };
  const int32_t prev1 = prev != nullptr ? prev->slRivalFace1 : -1;
  const int32_t prev2 = prev != nullptr ? prev->slRivalFace2 : -1;
  follow(1, prev1, next != nullptr ? next->slRivalFace1 : -1, prev != nullptr ? prev->pszRivalText1 : " ",
         next != nullptr ? next->pszRivalText1 : " ");
  follow(2, prev2, next != nullptr ? next->slRivalFace2 : -1, prev != nullptr ? prev->pszRivalText2 : " ",
         next != nullptr ? next->pszRivalText2 : " ");
  // Replaced last, since prev and its texts are needed for the closing calls above.
  pCurrent = next;
}

void cVostTuneShop::setData() {
  if (pMenu == nullptr || slCategory < 0 || slCategory >= kCategories) return;
  if (slShopType == kTUNING) {
    for (int32_t line = 0; line < cVostTuneShopMenu::kTuningLines; ++line) pMenu->setPartsData(line, record(slCategory, line));
    return;
  }
  pMenu->setNowPartsData(slCategory, slPosition, pCurrent);
  // Slots without a record are passed as null, which blanks their lines, so nothing stays from the
  // previous category.
  for (int32_t line = 0; line < cVostTuneShopMenu::kLines; ++line) pMenu->setPartsData(line, record(slCategory, line));
}

void cVostTuneShop::buy(bool stocker) {
  if (pReport != nullptr) pReport->open(slCategory, record(slCategory, slPosition), stocker);
}

void cVostTuneShop::buyEnd(bool stocker) {
  if (pReport != nullptr) pReport->close(slCategory, record(slCategory, slPosition), stocker);
}

QetMatrix cVostTuneShop::getCarMatrix() const {
  QetMatrix identity{};
  // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal of the 4 by 4 matrix. The identity is
  // returned while there is no camera or it gives no matrix.
  for (int i = 0; i < 4; ++i) identity.m[i * 5] = 1.0f;
  const QetMatrix* m = pCamera != nullptr ? pCamera->getMatrix_Exec(0) : nullptr;
  return m != nullptr ? *m : identity;
}

// The destructor frees nothing, so the owner calls this before deleting the shop.
void cVostTuneShop::destroy() {
  release(pMenu);
  release(pFaces);
  release(pReport);
  release(pCamera);
  release(pCamera2);
}
