/*
 * Runs the card-frame choice as a state machine: onTick dispatches on slPhase, and the phase
 * methods move it on through setPhase. onCreate brings up the shared screen parts, picks the three
 * offers and requests the resource. The slot phase can then overwrite those offers from the panel
 * before the load phase builds textures and selector items from them. tickWait sets slDeadline
 * twice, first for its own wait and then for the choice that counts it down. Teardown is split
 * between onExit and the destructor, which both rely on null pointers to tell what is left.
 */
#include "game/devviewers/SeqMyFrameTest.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devviewers/MyFrameTestController.h"
#include "game/input/Ui.h"
#include "game/playerdata/Avatar.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMyFrame.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/FrameCalendar.h"
#include "game/sequence/aftergame/SeqMyFrame.h"
#include "game/util/DelayCallbackManager.h"
#include "game/util/WallClock.h"

namespace {

cVostManager* vost() { return cVostManager::g_pVostManager; }

// Null when there is no manager or no bar, so callers test the result before using it.
cVostTopBar* topBar() {
  cVostManager* m = vost();
  return m != nullptr ? m->getTopBar() : nullptr;
}

cVostMessageDialog* dialog() {
  cVostManager* m = vost();
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

// Takes the low 16 bits of one generator number; each call uses up a draw, so the order of calls
// decides the results.
uint32_t draw16() { return _sRandom::getRandMT_U32() & 0xFFFFu; }

// An item that stays only when a second draw's (y mod 99) + 1 lies above the bar.
int32_t keptAbove(int32_t item, uint32_t bar) { return (draw16() % 99u) + 1u <= bar ? 0 : item; }

// Adapter for the callback request: its argument is an int32_t where callFrameInSE takes a long,
// and function pointers of the two types do not convert to each other.
void frameCue(void* self, int32_t arg, const char* name) { seqMyFrameTest::callFrameInSE(self, arg, name); }

}  // namespace

seqMyFrameTest::seqMyFrameTest() {
  // The key is read just once, here. Without the panel ucCurrentFrame keeps its initial 255.
  if ((_sInterface::getStatus(0) & kDEVELOPER_KEY) != 0) pController = new cMyFrameTestController();
}

// After onExit only the panel can still be left, since onExit does not release it; the other
// pointers are null by then.
seqMyFrameTest::~seqMyFrameTest() {
  // Changes the seed, and the parity that selects the first kind, for the next test.
  ++_uPlayCount;
  if (pController != nullptr) {
    pController->destroy();
    delete pController;
    pController = nullptr;
  }
  if (pMyFrame != nullptr) {
    pMyFrame->destroy();
    delete pMyFrame;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
  }
  delete pSelector;
  for (cMyFrameTest*& item : apItems) {
    delete item;
    item = nullptr;
  }
}

void seqMyFrameTest::makeName() {
  setName("MyFrame");
}

// The -1 and 0 results return before a number is drawn here, so a missing file or an empty month
// also shifts the numbers that later picks receive.
int32_t seqMyFrameTest::getNewMyFrameID(int32_t year, int32_t month, int32_t kind) {
  std::vector<char> bytes;
  if (!framecalendar::readFile(framecalendar::fileName(year, _pDataDir), bytes) &&
      !framecalendar::readFile(framecalendar::fileName(kFallbackYear, _pDataDir), bytes)) {
    return -1;
  }
  std::vector<uint8_t> ids = framecalendar::candidates(bytes.data(), bytes.size(), month, kind);
  // At most 256 candidates are kept.
  if (ids.size() > 256) ids.resize(256);
  if (ids.empty()) return 0;
  return framecalendar::pick(ids, _sRandom::getRandMT_U32());
}

int32_t seqMyFrameTest::getNewMyFrameID() {
  // 1, 2: from the 15th the next month's frames, December moving to January of the next year.
  const std::tm local = cWallClock::localTime(cWallClock::getSeconds());
  int32_t year = local.tm_year + 1900;
  // 20 December 2024 gives month 13, which wraps to January 2025; 14 December stays at month 12.
  int32_t month = local.tm_mon + 1 + (local.tm_mday >= 15 ? 1 : 0);
  if (month > 12) {
    month = 1;
    ++year;
  }
  // 3 to 5. A pick of -1 (no file) is kept as the 8-bit 255.
  const int32_t fileYear = framecalendar::fileYear(year);
  // Seeding has to come before the order is drawn: the same play count, month and calendar files
  // then give the same three offers in the same places.
  _sRandom::initRandMT(_uPlayCount);
  const int32_t* order = seqMyFrame::kOrders[draw16() % 6u];
  int32_t last = getNewMyFrameID(fileYear, month, firstOfferKind(_uPlayCount));
  // The order maps picks to places: with an order of 2, 0, 1 the first pick lands in offer 2.
  aucOffer[order[0]] = static_cast<uint8_t>(last);
  last = getNewMyFrameID(fileYear, month, 2);
  aucOffer[order[1]] = static_cast<uint8_t>(last);
  last = getNewMyFrameID(fileYear, month, 3);
  aucOffer[order[2]] = static_cast<uint8_t>(last);
  // The result is not narrowed, so a missing file returns -1 here while the offer itself holds
  // 255.
  return last;
}

// Uses ten draws: one for each item and a second one for items 1, 4 and 5, made after the item's
// own. Adding or moving a draw changes all the items after it.
void seqMyFrameTest::randomAvatar(int32_t items[kAvatarItems]) {
  items[0] = static_cast<int32_t>(draw16() % 20u) + 1;
  // 22 to 142, or 0 when the second draw gives 1 to 4 out of 1 to 99.
  items[1] = keptAbove(static_cast<int32_t>(draw16() % 121u) + 22, 4);
  items[2] = static_cast<int32_t>(draw16() % 38u) + 144;
  items[3] = static_cast<int32_t>(draw16() % 33u) + 183;
  // 217 to 255, kept only for a second draw of 80 to 99, so in 20 of 99 cases; item 5 is kept in
  // 30 of 99.
  items[4] = keptAbove(static_cast<int32_t>(draw16() % 39u) + 217, 79);
  items[5] = keptAbove(static_cast<int32_t>(draw16() % 13u) + 257, 69);
  items[6] = static_cast<int32_t>(draw16() % 117u) + 271;
}

// Uses none of its arguments, so a cue that comes due after the test has gone does not touch the
// object passed as self.
void seqMyFrameTest::callFrameInSE(void*, long, const char*) { seqcommon::playCue("event_myframe"); }

// False when a storage already exists; the earlier request then stands and nothing is loaded
// twice.
bool seqMyFrameTest::requestLoadMyFrame() {
  if (pStorage != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kResource), cResourceList::kTYPE_VELOSTRA);
  pStorage = new cResourceStorage();
  pStorage->initialize(&list);
  return true;
}

bool seqMyFrameTest::isMyFrameAvaiable() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

void seqMyFrameTest::updateLoadMyFrame() {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudgetMs);
}

// The key counts only on the press, while the abort flag counts for as long as it is set.
bool seqMyFrameTest::isLeaveKey() const {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
         (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
}

void seqMyFrameTest::onCreate(void*) {
  pSelector = new MyFrameTestSelector();
  if (cVostManager* m = vost()) {
    m->makeVostTopBar();
    m->makeVostBackGround();
    m->createMessageDialog();
    if (cVostBackGround* back = m->getBackGround()) back->setColorBlue();
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->start();
      bar->setTopBar_DispSystemWait();
      bar->setHeadLineColorBlue();
      bar->setHeadLineString(kHeadline);
    }
    m->makeVostGuide();
    if (cVostGuide* guide = m->getGuide()) guide->startGuide(0, 0x10001);
  }
  for (int32_t k = 0; k < kOffers; ++k) aucOffer[k] = static_cast<uint8_t>(k);
  // Must run before the slot phase, whose panel may replace these picks.
  getNewMyFrameID();
  seqcommon::setLamps(kLampPattern);
  requestLoadMyFrame();
  setPhase(kPHASE_SLOT);
}

void seqMyFrameTest::onTick(void*) {
  switch (slPhase) {
    case kPHASE_SLOT: tickSlotMyFrame(); break;
    case kPHASE_WAIT_FOR_LOAD: tickWaitForLoadMyFrame(); break;
    case kPHASE_WAIT: tickWait(); break;
    case kPHASE_SELECT: tickSelectMyFrame(); break;
    case kPHASE_DECIDE: tickDecideSelection(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
  // Checked after the phase has run, so leaving works in every phase, including while the panel is
  // up.
  if (isLeaveKey()) kill();
}

void seqMyFrameTest::tickSlotMyFrame() {
  if (pController == nullptr) {
    setPhase(kPHASE_WAIT_FOR_LOAD);
    return;
  }
  pController->update();
  if (!pController->isOnButton()) return;
  // Panel number 0 is the current frame, 1 to 3 are the offers; they are read before the panel is
  // deleted below.
  ucCurrentFrame = static_cast<uint8_t>(pController->getMyFrameNo(0));
  for (int32_t k = 0; k < kOffers; ++k) aucOffer[k] = static_cast<uint8_t>(pController->getMyFrameNo(k + 1));
  setPhase(kPHASE_WAIT_FOR_LOAD);
  pController->destroy();
  delete pController;
  pController = nullptr;
}

void seqMyFrameTest::tickWaitForLoadMyFrame() {
  if (!isMyFrameAvaiable()) {
    updateLoadMyFrame();
    // Asked again so that a load finishing in this very tick goes on without waiting for another.
    if (!isMyFrameAvaiable()) return;
  }
  pMyFrame = new cVostMyFrame();
  pMyFrame->initialize(pStorage->getVelkDataInst(VOST_GAMEPATH(kResource)));
  pMyFrame->setIsNetMember(bNetMember);
  pMyFrame->setIsStockerFull(bStockFull);
  constexpr int kBody = 1;
  int32_t avatar[kAVATAR_ITEMS] = {};
  randomAvatar(avatar);
  const int32_t blank[kAVATAR_ITEMS] = {};
  pMyFrame->setOldAvatorTexture(createAvatar(kBody, avatar, ucCurrentFrame));
  for (int32_t k = 0; k < kOffers; ++k) {
    const uint8_t id = aucOffer[k];
    const int32_t design = seqMyFrame::frameDesign(id);
    // Copies at most 33 bytes and a terminator into the member array; the item and the frame
    // screen are given that pointer, so the text has to outlive this method.
    std::snprintf(aszName[k], sizeof aszName[k], "%.*s", kNameBytes - 1, seqMyFrame::designName(design));
    // Two textures per offer: the frame with an all-zero avatar as its preview, and the same frame
    // on the random avatar.
    _sSerial::_sTexture* alone = createAvatar(kBody, blank, id);
    pMyFrame->setFrameTexture(k, alone, aszName[k], design);
    pMyFrame->setFrameTextureMix(k, createAvatar(kBody, avatar, id));
    apItems[k] = new cMyFrameTest{id, aszName[k], alone};
  }
  // The fourth item keeps the present frame: id 0 and no preview.
  apItems[kOffers] = new cMyFrameTest{0, kKeepText, nullptr};
  for (cMyFrameTest* item : apItems) pSelector->addItem(item->pszName, item, true);
  pSelector->setFirstEnabledCursor();
  pMyFrame->setAllVostData();
  // These three are read by tickWait, so they are set before the phase changes.
  slWaitMs = kOpenWaitMs;
  slWaitNext = kPHASE_SELECT;
  slChoiceMs = kChoiceMs;
  if (cDelayCallbackManager* callbacks = cDelayCallbackManager::_pInstance) {
    callbacks->requestCallback("FrameCardSE", kCueDelayMs, frameCue, this, DELAY_CALLBACK_TYPE_SOUND);
  }
  setPhase(kPHASE_WAIT);
}

void seqMyFrameTest::tickWait() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(slWaitMs);
  }
  if (pMyFrame != nullptr) pMyFrame->setAllVostData();
  if (!seqcommon::isTimeReached(slDeadline)) return;
  // Starts the choice period now, as tickSelectMyFrame only reads the deadline. 9999000 ms is 9999
  // seconds, a little under three hours.
  slDeadline = seqcommon::deadlineIn(slChoiceMs);
  setPhase(slWaitNext);
}

void seqMyFrameTest::tickSelectMyFrame() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    if (bar != nullptr) {
      bar->startTimer(slChoiceMs / 1000, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
  }
  const int32_t left = slDeadline - seqcommon::now();
  // Whole seconds, rounded down: 5999 ms left shows 5, and a passed deadline shows 0.
  if (bar != nullptr) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  const cUi* ui = seqcommon::ui();
  const uint32_t keys = ui != nullptr ? ui->ulTrg : 0u;
  const bool expired = seqcommon::isTimeReached(slDeadline);
  // A cursor press ends the tick, so a decide press in the same tick is dropped; with both
  // directions pressed, back wins. Once the time is up the keys are ignored and the item under the
  // cursor is taken.
  if (!expired && (keys & (kBTN_BACK | kBTN_FORWARD)) != 0) {
    pSelector->move((keys & kBTN_BACK) != 0 ? -1 : 1);
    seqcommon::playCue("cursol_move");
    if (pMyFrame != nullptr) pMyFrame->changeCursor(pSelector->getCursor());
    return;
  }
  if (!expired && (keys & kBTN_DECIDE) == 0) return;
  seqcommon::playCue("kettei_norm");
  const cMyFrameTest* item = pSelector->getCurrentData();
  // No current item gives 0, the same id as keeping the frame.
  ucChosenFrame = item != nullptr ? item->ucID : 0;
  if (pMyFrame != nullptr) pMyFrame->decide();
  if (bar != nullptr) bar->setTopBar_DispSystemWait();
  if (cVostManager* m = vost()) {
    if (cVostGuide* guide = m->getGuide()) guide->setGuidePattern(0x10000);
  }
  seqcommon::lampsOff();
  setPhase(kPHASE_DECIDE);
}

void seqMyFrameTest::tickDecideSelection() {
  const cUi* ui = seqcommon::ui();
  const bool start = ui != nullptr && (ui->ulTrg & 0x1u) != 0;
  // The test's dialog was made when it started.
  const sDialogMsg& message = bNetMember ? rscDialogMessagesUTF8::myframe_net : rscDialogMessagesUTF8::myframe_normal;
  // Called every tick with the phase's step and deadline until it returns true; the kill follows
  // on the next tick.
  if (seqMyFrame::confirmStep(slStep, slDeadline, pMyFrame, message, false, start)) setPhase(kPHASE_END);
}

// Can run from any phase, so each part is tested first. Pointers are cleared because the
// destructor goes over the same ones.
void seqMyFrameTest::onExit(void*) {
  seqcommon::lampsOff();
  if (cVostMessageDialog* d = dialog()) d->forceEnd();
  if (cVostManager* m = vost()) {
    if (cVostGuide* guide = m->getGuide()) guide->stopGuide();
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->disposeMessageDialog();
  }
  // The frame screen was initialised with data from the storage, so it goes first.
  if (pMyFrame != nullptr) {
    pMyFrame->destroy();
    delete pMyFrame;
    pMyFrame = nullptr;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
  for (cMyFrameTest*& item : apItems) {
    delete item;
    item = nullptr;
  }
}
