/*
 * Takes the card-creation screens from resource load to teardown: a storage loads two files in
 * slices, seven panels are built on the data instances it hands out, and the public calls then
 * show, hide or feed those panels. The order is requestLoad, updateLoadResource until
 * isCompletedLoad, createEffect, then the start and end calls with update running beside them.
 * Calls that reach a panel do nothing, or return a neutral value, while that panel is missing. The
 * cursor is shared by the avatar, home-select and home-menu panels, and destroy returns the object
 * to a state from which loading can begin again.
 */
#include "game/screens2d/VostCardInput.h"

#include <string>

#include "game/app/Timer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostAvatorSelect.h"
#include "game/screens2d/VostHomeMenu.h"
#include "game/screens2d/VostHomeSelect.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/VostMessages.h"

namespace {

constexpr const char* kInputResource = "Lnew000_card_input_m_R8";
constexpr const char* kHomeAreaResource = "Lnew070_homearea_m_R8A";
constexpr unsigned long kLoadBudgetMs = 10;

// Started on the instance at speed 1.0, then hidden and stopped.
template <class Panel>
Panel* makePanel(VelkDataInst* inst, unsigned long trunk) {
  // The concrete type matters here: each panel class gets its own construction, and the trunk
  // number picks which part of the instance it plays.
  auto* p = new Panel();
  p->initialize(inst, trunk, 1.0f);
  p->bVisible = false;
  p->bUpdating = false;
  return p;
}

// Both flags move together, so a hidden panel is also stopped and resumes when shown again.
void show(cRawVostEffect* e, bool on) {
  if (e == nullptr) return;
  e->bVisible = on;
  e->bUpdating = on;
}

// Takes the pointer by reference so that the member itself becomes null; a second destroy, such as
// the one from the destructor, then finds nothing to free.
template <class Panel>
void release(Panel*& p) {
  if (p == nullptr) return;
  p->destroy();
  delete p;
  p = nullptr;
}

}  // namespace

int32_t cVostCardInput::requestLoad() {
  // The storage pointer doubles as the "already requested" mark; only destroy clears it.
  if (pStorage != nullptr) return 0;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kInputResource), cResourceList::kTYPE_VELOSTRA);
  list.addFile(VOST_GAMEPATH(kHomeAreaResource), cResourceList::kTYPE_VELOSTRA);
  pStorage = new cResourceStorage();
  pStorage->initialize(&list);
  return 1;
}

void cVostCardInput::updateLoadResource() {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudgetMs);
}

bool cVostCardInput::isCompletedLoad() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

// Builds the path with the same macro as requestLoad, so the lookup uses the name the file was
// listed under. It checks that a storage exists, not that loading has finished.
VelkDataInst* cVostCardInput::instance(const char* name) const {
  if (pStorage == nullptr) return nullptr;
  const std::string path = VOST_GAMEPATH(name);
  return pStorage->getVelkDataInst(path.c_str());
}

void cVostCardInput::createEffect() {
  VelkDataInst* input = instance(kInputResource);
  VelkDataInst* home = instance(kHomeAreaResource);
  // Each panel is guarded separately, so a repeated call makes only what is missing and leaves
  // existing panels in their current state.
  if (pAvator == nullptr) pAvator = makePanel<cVostAvatorSelect>(input, 0);
  if (pPrivacy == nullptr) pPrivacy = makePanel<cRawVostEffect>(input, 1);
  if (pNameEntry == nullptr) pNameEntry = makePanel<cVostNameEntry>(input, 2);
  if (pHomeMenu == nullptr) pHomeMenu = makePanel<cVostHomeMenu>(input, 3);
  if (pHomeSelect == nullptr) pHomeSelect = makePanel<cVostHomeSelect>(input, 4);
  if (pHomeArea == nullptr) pHomeArea = makePanel<cRawVostEffect>(home, 0);
  if (pHomeAreaSub == nullptr) pHomeAreaSub = makePanel<cRawVostEffect>(home, 1);
}

void cVostCardInput::setCursor(int32_t cursor) {
  slCursor = cursor;
  if (pAvator != nullptr) pAvator->setCursor(cursor);
  if (pHomeSelect != nullptr) pHomeSelect->setCursor(cursor);
  if (pHomeMenu != nullptr) pHomeMenu->setCursor(cursor);
}

void cVostCardInput::putPolicy() {
  if (pPrivacy != nullptr) pPrivacy->setFitText2Bilingual(0, rscMessagesUTF8::nscVostPrivacyPolicy::policy, true);
}

void cVostCardInput::update() {
  // Sends the stored cursor again on each update, which also reaches panels created after the last
  // setCursor call.
  setCursor(slCursor);
  if (pPrivacy == nullptr) return;
  // While a close is pending the text is left alone. With a deadline of 2500, an update at 2500
  // still waits and one at 2501 destroys the effect; the panel object itself stays until release.
  if (slPrivacyClose >= 0) {
    if (cTimer::getGameTime() > slPrivacyClose) {
      pPrivacy->destroy();
      slPrivacyClose = -1;
    }
  } else if (!bPrivacyClosed) {
    putPolicy();
  }
}

void cVostCardInput::startAvator() { show(pAvator, true); }
void cVostCardInput::endAvator() { show(pAvator, false); }

void cVostCardInput::setMaleTexture(_sSerial::_sTexture* texture) {
  if (pAvator != nullptr) pAvator->setMaleTexture(texture);
}

void cVostCardInput::setFemaleTexture(_sSerial::_sTexture* texture) {
  if (pAvator != nullptr) pAvator->setFemaleTexture(texture);
}

void cVostCardInput::decideAvator() {
  if (pAvator != nullptr) pAvator->decideAvator();
}

void cVostCardInput::startNameEntry() { show(pNameEntry, true); }
void cVostCardInput::endNameEntry() { show(pNameEntry, false); }

int32_t cVostCardInput::execNameEntry() const { return pNameEntry != nullptr ? pNameEntry->execNameEntry() : -1; }

const char* cVostCardInput::getEnteredName() const { return pNameEntry != nullptr ? pNameEntry->getEnteredName() : ""; }

void cVostCardInput::setTimeup() {
  if (pNameEntry != nullptr) pNameEntry->bTimeUp = true;
}

bool cVostCardInput::isPauseTime() const { return pNameEntry != nullptr && pNameEntry->bPause; }

void cVostCardInput::startHomeSelect() {
  show(pHomeSelect, true);
  show(pHomeMenu, true);
}

void cVostCardInput::endHomeSelect() {
  show(pHomeSelect, false);
  show(pHomeMenu, false);
}

// The cursor is set after the list change, and the zero-length tick then runs each panel's update
// without advancing time.
void cVostCardInput::decideHomeSelect() {
  if (pHomeSelect != nullptr) {
    pHomeSelect->swapMomlist(0, 0, 4, 1);
    pHomeSelect->setCursor(slCursor);
    pHomeSelect->tick(0.0f);
  }
  if (pHomeMenu != nullptr) {
    pHomeMenu->swapMomlist(0, 0, 4, 1);
    pHomeMenu->setCursor(slCursor);
    pHomeMenu->tick(0.0f);
  }
}

void cVostCardInput::startPrivacyPolicy() { show(pPrivacy, true); }

void cVostCardInput::endPrivacyPolicy() {
  // Closing is delayed: the panel stays visible for kPrivacyCloseMs after its list changes, and
  // update ends it. The text is written once more here because update stops writing it from now
  // on.
  slPrivacyClose = cTimer::getGameTime() + kPrivacyCloseMs;
  if (pPrivacy != nullptr) pPrivacy->swapMomlist(0, 0, 10, 1);
  putPolicy();
  bPrivacyClosed = true;
}

void cVostCardInput::startYourHomeArea() {
  show(pHomeArea, true);
  show(pHomeAreaSub, true);
}

// Unlike endAvator or endHomeSelect, this only switches lists; both panels stay visible and
// updating.
void cVostCardInput::endYourHomeArea() {
  if (pHomeArea != nullptr) pHomeArea->swapMomlist(0, 0, 1, 1);
  if (pHomeAreaSub != nullptr) pHomeAreaSub->swapMomlist(0, 0, 1, 1);
}

void cVostCardInput::setHomeAreaName(const char* sjis) {
  if (pHomeArea != nullptr) pHomeArea->setFitText2SJIS(0, sjis);
}

void cVostCardInput::setDrivarName(const char* sjis) {
  if (pHomeArea != nullptr) pHomeArea->setFitText2SJIS(1, sjis);
}

void cVostCardInput::setTexture(_sSerial::_sTexture* texture) {
  if (pHomeArea != nullptr) pHomeArea->setPrimitiveDraw2_Texture(2, texture, true);
}

// Panels go before the storage, because they were started on data instances obtained from it.
void cVostCardInput::destroy() {
  release(pAvator);
  release(pNameEntry);
  release(pHomeSelect);
  release(pHomeMenu);
  release(pPrivacy);
  release(pHomeArea);
  release(pHomeAreaSub);
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}
