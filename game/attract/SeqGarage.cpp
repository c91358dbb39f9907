/*
 * Runs the garage screen as a state machine: onTick runs the handler of the current phase, stores
 * the phase it returns, then places the cars on the floor. Resources load first, then the player
 * picks a car, buys another, or scraps one, with timed pauses and dialogs between the steps.
 * slDeadline limits the player's choices, slShortDeadline times the pauses, and slAfterNotice
 * holds the phase that follows a closing dialog. The outcome gathers in slResultCode and
 * slScrapCar and is applied in the last phase, just before the sequence ends.
 */
#include "game/attract/SeqGarage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/math/zirn_matrix44.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/attract/CarRevCue.h"
#include "game/attract/SequenceName.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarSelector.h"
#include "game/input/Ui.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/Player.h"
#include "game/renderer/ModelObj.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Credit.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "kit2d/math/qet_matrix.h"

// Filled by the constructor and then used twice, to queue the files in onCreate and to look the
// databases up in buildModels, so the text must not change in between. Being static, the buffers
// are shared by all instances.
char seqGarage::s_szResourceFileName_LoadingModel[128] = {};
char seqGarage::s_szResourceFileName_CarShadowModel[128] = {};

namespace {

constexpr unsigned long kLoadBudgetMs = 10;
// Just under ten seconds, so the countdown, which divides by 1000 and truncates, starts at 9 and
// stays a single digit. The value after a new coin, 9900, also shows as 9.
constexpr int32_t kCoinArmMs = 9999;
constexpr int32_t kCoinReArmMs = 9900;
constexpr int32_t kCoinSkipAfterMs = 3000;
constexpr int32_t kCoinSkipMs = 800;
constexpr int32_t kDisposeNoticeMs = 2000;
constexpr int32_t kScrapNoticeMs = 3000;
constexpr int32_t kPurchaseLimitMs = 5000;
constexpr uint32_t kLampsSelect = 0x83;
constexpr uint32_t kLampsScrap = 0xC3;
constexpr uint32_t kLampsQuery = 0xC080;
// The keys in the floor locator effect whose matrices give the three slots their places.
constexpr int32_t kFloorKeys[seqGarage::kSlots] = {0, 3, 6};
constexpr float kDummyLift = 0.28f;
constexpr float kMessageLift = 0.6f;
constexpr float kMessageScale = 0.8f;
constexpr unsigned short kSortDummy = 0x2000;
constexpr unsigned short kSortMessage = 0x2001;
constexpr int32_t kCoinCounterKey = 1;
constexpr int32_t kCoinPattern = 3;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
cCredit* credit() { return cSystem::_pInstance != nullptr ? cSystem::_pInstance->pCredit : nullptr; }
cPlayer* player() {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pPlayer : nullptr;
}
// Signed difference of two game times.
int32_t diff(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// Adding as unsigned lets the clock wrap without signed overflow, and diff() undoes the wrap: 1000
// ms after 2147483600 is a negative number, yet its difference from the start is still 1000.
// Deadlines must therefore be compared through diff(), not with a plain less-than.
int32_t after(int32_t t, int32_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(t) + static_cast<uint32_t>(ms)); }
bool purchaseIsFree() {
  const cCredit* c = credit();
  // A missing credit object counts as free, so the purchase paths leave at once and do not wait
  // for coins that could not be counted.
  return c == nullptr || c->isFreePlay() || c->getCoinCost(false, seqGarage::kBuyCarMode) == 0;
}
void setCreditMode(int32_t mode) {
  if (cCredit* c = credit()) c->nCreditMode = mode;
}
// Tune is read as five 3-bit fields in bits 0 to 14, and each must be 7. 0x7FFF passes; 0x7FF7
// fails because the second field is 6.
bool fullyTuned(const cCarSpec& s) {
  for (int32_t shift : {0, 3, 6, 9, 12}) {
    if (((s.Tune >> shift) & 7u) != 7u) return false;
  }
  return true;
}
void setShaderNames(_sSerial::_sSceneDatabase* db, const char* name) {
  if (db == nullptr) return;
  for (int32_t i = 0; i < db->getStateNumber(); ++i) {
    if (_sSerial::_sState* state = db->getState(i)) state->shaderName.set(name);
  }
}
// The caller owns the model. A database without a shape still yields an object, but an
// uninitialized one, which is why onDraw asks isInitialized() before drawing it.
cStandaloneModelObj* modelOf(_sSerial::_sSceneDatabase* db) {
  auto* m = new cStandaloneModelObj;
  if (db != nullptr && db->getShapeHeaderNumber() > 0) m->initialize(db->getShapeHeader(0), nullptr);
  return m;
}
void setSortGroup(cStandaloneModelObj* m, unsigned short group) {
  if (m != nullptr && m->getModel() != nullptr) m->getModel()->setSortGroup(group);
}

}  // namespace

seqGarage::seqGarage(cJobDesc* job) : pJob(job) {
  const char* folder = VOST_PATH("Resource", "C010/");
  std::snprintf(s_szResourceFileName_LoadingModel, sizeof s_szResourceFileName_LoadingModel, "%s%s", folder, kLoadingModel);
  folder = VOST_PATH("Resource", "C010/");
  std::snprintf(s_szResourceFileName_CarShadowModel, sizeof s_szResourceFileName_CarShadowModel, "%s%s", folder, kDummyCarModel);
}

// Covers a sequence destroyed without onExit. After onExit it finds the pointers already null, so
// running the teardown twice frees nothing twice.
seqGarage::~seqGarage() {
  release();
  delete pQuery;
  pQuery = nullptr;
  cCarSelector::resetRenderingConfig();
}

void seqGarage::makeName() { attract::nameSequence(*this, "Garage"); }

int32_t seqGarage::now() const { return cTimer::getGameTime(); }

uint32_t seqGarage::pressed() const {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0;
}

// There is a single short deadline, so a new pause replaces one that is still running.
void seqGarage::pause() { slShortDeadline = after(now(), kPauseMs); }

// The strict form is still waiting at the exact deadline, the other form is already over. The coin
// dialogs' closing pauses use the strict one.
bool seqGarage::pauseOver(bool strict) const {
  const int32_t d = diff(now(), slShortDeadline);
  return strict ? d > 0 : d >= 0;
}

void seqGarage::showCountdown() {
  if (vost() != nullptr && vost()->getTopBar() != nullptr) vost()->getTopBar()->setTopBar_TimeLeft(diff(slDeadline, now()) / 1000);
}

void seqGarage::warn() {
  // slWarnings is the next second to announce. At 3 the cue plays once 3000 ms or less remain,
  // then the next waits for 2000 ms. At most one cue plays per tick, and at 0 the warnings are
  // used up until the counter is set again.
  if (slWarnings > 0 && diff(slDeadline, now()) <= slWarnings * 1000) {
    seqcommon::playCue("time_aleat_light");
    --slWarnings;
  }
}

void seqGarage::guide(int32_t pattern) {
  if (vost() != nullptr && vost()->getGuide() != nullptr) vost()->getGuide()->startGuide(0, pattern);
}

void seqGarage::lampsOff() { seqcommon::lampsOff(); }

void seqGarage::onCreate(void*) {
  // 1.
  cPlayer* p = player();
  // Stays null when there is no player, so later uses of the garage test it first.
  pGarage = p != nullptr ? &p->playerData.garage : nullptr;
  // 2.
  cResourceList list;
  list.initialize();
  list.addFile(VOST_GAMEPATH(kScreen), cResourceList::kTYPE_VELOSTRA);
  list.addFile(s_szResourceFileName_LoadingModel, cResourceList::kTYPE_SCENE_DATA_BASE);
  list.addFile(s_szResourceFileName_CarShadowModel, cResourceList::kTYPE_SCENE_DATA_BASE);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  list.destroy();
  // 3.
  cCarSelector::setRenderingConfig();
  // 4.
  slDeadline = 0;
  slLastCoins = 0;
  slSelectLimit = kSelectMs;
  // 5.
  if (vost() != nullptr && vost()->getTopBar() != nullptr) {
    cVostTopBar* bar = vost()->getTopBar();
    bar->startTimer(slSelectLimit / 1000, kWarnings);
    bar->setTopBar_TimeLeft(slSelectLimit / 1000);
    bar->setTopBar_DispTimeLeft();
  }
  // 6.
  bFirstVisit = true;
  if (vost() != nullptr && vost()->getBackGround() != nullptr) {
    vost()->getBackGround()->setColorRed();
    vost()->getBackGround()->stopBackAnim();
  }
  // 7.
  setPhase(kLOAD);
}

// Must not run before the storage has finished loading, since the effects and models below are
// made from its data.
void seqGarage::buildModels() {
  VelkDataInst* data = pStorage->getVelkDataInst(VOST_GAMEPATH(kScreen));
  // 1.
  pPanel = new cRawVostEffect;
  pPanel->initialize(data, 1, 1.0f);
  pPanel->swapMomlist(1, 0, 0, 1);
  setCarSpec(nullptr);
  pMenu = new cRawVostEffect;
  pMenu->initialize(data, 0, 1.0f);
  // This effect supplies positions: placeFloorCars reads the slots' matrices from it, and its
  // animations are what move the cars when the cursor changes.
  pFloorLocator = new cRawVostEffect;
  pFloorLocator->initialize(data, 2, 1.0f);
  pFloorLocator->setSceneManager(kFloorScene);
  // 2.
  guide(0x10002);
  // 3.
  pCoinDialog = new cVostCoinDialog;
  pCoinDialog->initialize();
  // 4.
  slShortDeadline = 0;
  // -1 means none in these three: no result to report, no car to scrap, no phase waiting behind a
  // dialog.
  slResultCode = -1;
  slScrapCar = -1;
  slAfterNotice = -1;
  // 5.
  _sSerial::_sSceneDatabase* dummy = pStorage->getSceneDatabase(s_szResourceFileName_CarShadowModel);
  _sSerial::_sSceneDatabase* message = pStorage->getSceneDatabase(s_szResourceFileName_LoadingModel);
  setShaderNames(dummy, "cstmPC_A");
  setShaderNames(message, "cstmPCT_A");
  // 6.
  for (int32_t i = 0; i < kSlots; ++i) {
    apDummyCar[i] = modelOf(dummy);
    apLoadingMessage[i] = modelOf(message);
  }
}

// Runs on the first entry and again after a scrap whose payment timed out. The car list is rebuilt
// and the deadline restarted, while an existing pFloor is kept and initialized anew.
void seqGarage::initCarSelect() {
  // 1.
  slDeadline = after(now(), slSelectLimit);
  slWarnings = kWarnings;
  // 2.
  createCarList();
  // 3.
  const int32_t n = carCount();
  // A stored index beyond the present cars is pulled back: with 2 cars, 5 becomes 1. An empty
  // garage gives 0.
  if (pGarage != nullptr) pGarage->current = static_cast<int16_t>(n > 0 ? std::clamp<int32_t>(pGarage->current, 0, n - 1) : 0);
  // 4.
  if (pFloor == nullptr) pFloor = new c3DObj;
  std::vector<const cCarSpec*> specs;
  // The floor is handed pointers into the garage's own car array, not copies, and their order
  // matches the cursor's.
  for (int32_t i = 0; i < n; ++i) specs.push_back(&pGarage->cars[i]);
  cPlayer* p = player();
  pFloor->initialize(specs, p != nullptr ? p->getTeamStickerTexture() : nullptr,
                     static_cast<unsigned long>(pGarage != nullptr ? pGarage->current : 0));
  // 5.
  if (vost() != nullptr && vost()->getTopBar() != nullptr) vost()->getTopBar()->setHeadLineString(8);
}

void seqGarage::screenEntry() {
  if (pFloorLocator != nullptr) pFloorLocator->swapMomlist(0, 0, 0, 1);
  floorToCursor(carCount(), cursor());
  // The scrap offer is shown under the same condition that tickCarSelect uses to accept the view
  // key, so the two tests have to change together.
  if (pPanel != nullptr) pPanel->swapMomlist(1, 0, bFirstVisit && carCount() > 2 ? 1 : 0, 1);
}

// Serves both the plain purchase and the purchase after a scrap. The credit mode is set first
// because tickWaitForCoin asks for the remaining cost by that mode.
void seqGarage::coinSetup() {
  setCreditMode(kBuyCarMode);
  const cCredit* c = credit();
  const int32_t coins = std::max(0, c != nullptr ? c->getCoinCost(false, kBuyCarMode) : 0);
  if (pCoinDialog != nullptr && pCoinDialog->pEffect != nullptr) {
    cVostEffect* e = pCoinDialog->pEffect;
    e->bVisible = true;
    e->bUpdating = true;
    e->swapMomlist(0, 0, 0, 1);
    pCoinDialog->slKind = kCoinPattern;
    pCoinDialog->slValue = coins;
    e->setCounterDraw2(kCoinCounterKey, coins);
    e->setPatternListDraw2(0, 0, kCoinPattern, true);
  }
  slDeadline = after(now(), kCoinArmMs);
  slWarnings = kWarnings;
}

void seqGarage::closeCoinDialog() {
  if (pCoinDialog == nullptr || pCoinDialog->pEffect == nullptr) return;
  cVostEffect* e = pCoinDialog->pEffect;
  // The counter and the pattern are set again after the animation swap, from the values stored in
  // the dialog, so it closes showing what it last showed.
  e->swapMomlist(0, 0, 1, 1);
  e->setCounterDraw2(kCoinCounterKey, pCoinDialog->slValue);
  e->setPatternListDraw2(0, 0, pCoinDialog->slKind, true);
}

// Returning the mode it was given means "stay here". The loader gets a small time budget per tick,
// and buildModels runs on the single tick that finds the load complete.
seqGarage::SUB_MODE seqGarage::tickWairForLoadResource(SUB_MODE mode) {
  if (!pStorage->isCompletedLoad()) {
    pStorage->updateLoadingState(kLoadBudgetMs);
    return mode;
  }
  buildModels();
  return kINIT;
}

seqGarage::SUB_MODE seqGarage::tickInitialize(SUB_MODE) {
  initCarSelect();
  seqcommon::setLamps(bFirstVisit && carCount() > 2 ? kLampsScrap : kLampsSelect);
  return kENTRY;
}

// The cursor is moved before the decision is read, so moving and deciding on the same tick picks
// the newly reached entry. An entry without a car spec stands for buying a new car.
seqGarage::SUB_MODE seqGarage::tickCarSelect(SUB_MODE mode) {
  // 1.
  showCountdown();
  const uint32_t keys = pressed();
  if (!bTakingButtons) {
    bTakingButtons = true;
    logFlowStep("input");
  }
  // 2.
  if (pList != nullptr && pList->getSize() > 1) {
    const int32_t start = pList->getCursor();
    const bool wrap = carCount() > 2;
    int32_t last = 0;
    // With both keys on one tick the steps can cancel out. The cursor is then compared with where
    // it started, so no sound or animation plays.
    if ((keys & kKeyPrevious) != 0 && pList->move(-1, wrap)) last = -1;
    if ((keys & kKeyNext) != 0 && pList->move(1, wrap)) last = 1;
    const int32_t c = pList->getCursor();
    if (c != start) {
      seqcommon::playCue("cursol_move");
      if (pFloorLocator != nullptr) {
        for (int32_t k = 0; k < 15; ++k) pFloorLocator->update(1.0f);
        // The animation follows the direction of the last successful step: 2 for back, 1 for
        // forward. The slot animation below is numbered from 1, so cursor 0 uses 1 and cursor 2
        // uses 3.
        pFloorLocator->swapMomlist(0, 4, last < 0 ? 2 : 1, 1);
        pFloorLocator->swapMomlist(0, 1, 0, 1);
        if (c >= 0 && c <= 2) pFloorLocator->swapMomlist(0, 1, static_cast<unsigned long>(c + 1), 1);
      }
      makeVelostraGarageMenu();
    }
  }
  // 3.
  setCarSpec(pList != nullptr ? pList->getCurrentData() : nullptr);
  // 4.
  if (diff(now(), slDeadline) > 0 || (keys & kKeyDecide) != 0) {
    lampsOff();
    if (pFloorLocator != nullptr) pFloorLocator->swapMomlist(0, 0, 4, 1);
    const cCarSpec* owned = pList != nullptr ? pList->getCurrentData() : nullptr;
    if (owned != nullptr) {
      playCarRevByCarSelection(owned->nCarID);
      seqcommon::playCue("kettei_norm");
      return kSWITCH;
    }
    seqcommon::playCue("kettei_norm");
    // No coins are asked for when the purchase costs nothing or the garage is empty. The sequence
    // then leaves with result 1, the same code a paid purchase gives.
    if (purchaseIsFree() || carCount() == 0) {
      setCreditMode(kCREDIT_MODE_NONE);
      slResultCode = 1;
      return kLEAVE;
    }
    slSelectLimit = std::max(kPurchaseLimitMs, diff(slDeadline, now()) / 1000);
    if (vost() != nullptr && vost()->getTopBar() != nullptr) {
      vost()->getTopBar()->startTimer(slSelectLimit, kWarnings);
      vost()->getTopBar()->setTopBar_DispTimeLeft();
    }
    // Ends the first visit, which also withdraws the scrap offer when the player comes back to the
    // selection.
    bFirstVisit = false;
    return kCOIN_SETUP;
  }
  // 5.
  if (bFirstVisit && carCount() > 2 && (keys & kKeyView) != 0) {
    seqcommon::playCue("kettei_norm");
    bFirstVisit = false;
    return kQUERY_SETUP;
  }
  // 6.
  warn();
  return mode;
}

// Returns kSELECT on a timeout and kLEAVE once enough coins are in. onTick closes the dialog for
// either one and, in the scrap case, turns kSELECT into a notice first.
seqGarage::SUB_MODE seqGarage::tickWaitForCoin(SUB_MODE mode) {
  // 1.
  showCountdown();
  // 2.
  if (diff(now(), slDeadline) > 0) {
    seqcommon::playCue("cancel");
    setCreditMode(kCREDIT_MODE_NONE);
    bFirstVisit = false;
    bRebuildList = true;
    slDeadline = after(now(), slSelectLimit);
    slWarnings = kWarnings;
    // Forgets the car marked for scrapping. Without this, a later exit from the selection would
    // still dispose of it in kLEAVE_WAIT.
    slScrapCar = -1;
    if (pMenu != nullptr) pMenu->swapMomlist(0, 0, 0, 1);
    makeVelostraGarageMenu();
    return kSELECT;
  }
  // 3.
  warn();
  // 4.
  cCredit* c = credit();
  // slScrapCar is deliberately left as it is here: after a paid scrap purchase the marked car is
  // removed on leaving.
  if (c != nullptr && c->isEnough()) {
    if (pCoinDialog != nullptr) {
      pCoinDialog->slValue = 0;
      if (pCoinDialog->pEffect != nullptr) pCoinDialog->pEffect->setCounterDraw2(kCoinCounterKey, 0);
    }
    setCreditMode(kCREDIT_MODE_NONE);
    slResultCode = 1;
    return kLEAVE;
  }
  // 5.
  if (c != nullptr) {
    // A rise in the coin count restarts the wait. The last count is then stored even when it fell,
    // so later coins are compared with the present number.
    if (c->getCoins() > slLastCoins) slDeadline = after(now(), kCoinReArmMs);
    slLastCoins = c->getCoins();
    const int32_t needed = std::max(0, c->getCoinCost(true, c->nCreditMode));
    if (pCoinDialog != nullptr) {
      pCoinDialog->slValue = needed;
      if (pCoinDialog->pEffect != nullptr) pCoinDialog->pEffect->setCounterDraw2(kCoinCounterKey, needed);
    }
  }
  // 6.
  if (kCoinArmMs - diff(slDeadline, now()) > kCoinSkipAfterMs && (pressed() & (kKeyStart | kKeyView)) != 0) {
    slDeadline = after(slDeadline, -kCoinSkipMs);
  }
  // 7.
  return mode;
}

// Cursor 0 is yes and 1 is no. A timeout goes through kCANCELLED and its pause, while an answer of
// no returns to kSELECT, with both reached through the dialog's closing phase.
seqGarage::SUB_MODE seqGarage::tickQueryDisposal(SUB_MODE mode) {
  cVostMessageDialog* d = dialog();
  // 1.
  if (slStep == 0) {
    slStep = 1;
    guide(0x10001);
  }
  // 2.
  showCountdown();
  // 3.
  const uint32_t keys = pressed();
  if (pQuery != nullptr) {
    const int32_t before = pQuery->getCursor();
    if ((keys & kKeyYes) != 0) pQuery->move(-1, false);
    if ((keys & kKeyNo) != 0) pQuery->move(1, false);
    if (pQuery->getCursor() != before) {
      seqcommon::playCue("cursol_move");
      if (d != nullptr) pQuery->getCursor() != 0 ? d->setNo() : d->setYes();
    }
  }
  // 4.
  if (diff(now(), slDeadline) > 0) {
    seqcommon::playCue("cancel");
    bFirstVisit = false;
    return kCANCELLED;
  }
  // 5.
  warn();
  // 6.
  if ((keys & kKeyDecide) != 0) {
    guide(0x10000);
    // A missing selector is treated as no, so a car cannot be scrapped without an explicit yes.
    if (pQuery == nullptr || pQuery->getCursor() != 0) {
      seqcommon::playCue("cancel");
      bFirstVisit = false;
      if (pMenu != nullptr) pMenu->swapMomlist(0, 0, 0, 1);
      makeVelostraGarageMenu();
      return kSELECT;
    }
    seqcommon::playCue("kettei_norm");
    return kSCRAPPED;
  }
  return mode;
}

seqGarage::SUB_MODE seqGarage::tickDisposeCar(SUB_MODE mode) {
  guide(0x10000);
  if ((pressed() & kKeyStart) == 0 && diff(now(), slDeadline) <= 0) return mode;
  // Only marks the car. It stays in the garage until kLEAVE_WAIT, so a payment that times out can
  // still keep it.
  slScrapCar = cursor();
  SUB_MODE next = kSCRAP_COIN_SETUP;
  if (purchaseIsFree()) {
    setCreditMode(kCREDIT_MODE_NONE);
    slResultCode = 1;
    next = kLEAVE;
  }
  if (cVostMessageDialog* d = dialog()) d->end();
  slWarnings = kWarnings;
  return next;
}

// Makes the car under the cursor the garage's current one, then asks about the shop if
// shopExecDisparity is not zero, or else leaves with result 0.
seqGarage::SUB_MODE seqGarage::tickSwitchCar(SUB_MODE) {
  const int32_t n = carCount();
  if (pGarage != nullptr) pGarage->current = static_cast<int16_t>(n > 0 ? std::clamp(cursor(), 0, n - 1) : 0);
  const cPlayer* p = player();
  if (p != nullptr && p->playerData.shopExecDisparity != 0) return kSHOP;
  slResultCode = 0;
  return kLEAVE;
}

void seqGarage::showShopAnswer() {
  cVostMessageDialog* d = dialog();
  if (d == nullptr || pQuery == nullptr) return;
  if (pQuery->getCursor() != 0) {
    d->setNo();
    d->setMessage(szLine2);
  } else {
    d->setYes();
    d->setMessage(szLine1);
  }
}

// The first tick prepares the question, the ticks during the pause ignore input, and after that
// the answer is taken. The phase ends with result 2 for the shop or 0 without it.
seqGarage::SUB_MODE seqGarage::tickQueryExecShop(SUB_MODE mode) {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    // 1.
    guide(0x10001);
    cUi::lightPatternMask[0] = kLampsQuery;
    slDeadline = after(now(), kQueryMs);
    delete pQuery;
    pQuery = new QuerySelector;
    // Starts on no, so a player who does nothing until the time runs out declines the shop.
    pQuery->setCursor(1);
    // 2. The index is kept to its four shops (a card may hold another value).
    cPlayer* p = player();
    uint8_t shop = p != nullptr ? static_cast<uint8_t>(p->playerData.prevShopExecMode & 3u) : 0;
    const cCarSpec* car = pList != nullptr ? pList->getCurrentData() : nullptr;
    // A fully tuned car is moved from an even shop to the next odd one, 0 to 1 or 2 to 3, and the
    // new value is stored in the player data. Odd shops are kept.
    if (car != nullptr && fullyTuned(*car) && shop % 2 == 0) {
      shop = static_cast<uint8_t>((shop + 1) % 4);
      if (p != nullptr) p->playerData.prevShopExecMode = shop;
    }
    // 3.
    std::snprintf(szLine1, sizeof szLine1, rscMessagesUTF8::nsseqGarage::shopOpen.pick(), aszTuningMenu[shop]->pick());
    std::snprintf(szLine2, sizeof szLine2, "%s", rscMessagesUTF8::nsseqGarage::shopNo.pick());
    // 4.
    if (d != nullptr) {
      d->set(rscDialogMessagesUTF8::exec_partsshop);
      d->start();
    }
    showShopAnswer();
    slShortDeadline = after(now(), kPauseMs);
    return mode;
  }
  // 5.
  if (!pauseOver(false)) return mode;
  if (slStep == 1) {
    // The question is up and takes its answer from this frame on: "shop-question Garage" in
    // the flow log, once per question, for a driver that answers it.
    slStep = 2;
    logFlowStep("shop-question");
  }
  showCountdown();
  const uint32_t keys = pressed();
  const int32_t before = pQuery->getCursor();
  if ((keys & kKeyYes) != 0) pQuery->move(-1, true);
  if ((keys & kKeyNo) != 0) pQuery->move(1, true);
  if (pQuery->getCursor() != before) {
    seqcommon::playCue("cursol_move");
    showShopAnswer();
  }
  // 6.
  if ((keys & kKeyDecide) != 0 || diff(now(), slDeadline) > 0) {
    if (pQuery->getCursor() != 0) {
      seqcommon::playCue("cancel");
      slResultCode = 0;
    } else {
      seqcommon::playCue("kettei_norm");
      slResultCode = 2;
      // The shop takes over the storage of the car under the cursor, loaded or not.
      if (pFloor != nullptr) {
        if (auto* model = dynamic_cast<cCarModel*>(pFloor->getCarModel(cursor())); model != nullptr && model->storage != nullptr) {
          cResourceStorageManager::_pMyCarResourceStorage = model->storage;
          // The flag goes with the hand-over: release() deletes pFloor when this sequence ends,
          // while the shared pointer goes on referring to the same storage.
          model->externalStorage = true;
        }
      }
    }
    if (d != nullptr) d->end();
    return kLEAVE;
  }
  // 7.
  warn();
  return mode;
}

// Handles two phases: kCANCELLED restores the menu and starts a pause, and kCANCELLED_WAIT returns
// to the selection when it is over.
seqGarage::SUB_MODE seqGarage::tickForCancel(SUB_MODE mode) {
  if (mode == kCANCELLED) {
    if (pMenu != nullptr) pMenu->swapMomlist(0, 0, 4, 1);
    if (pPanel != nullptr) pPanel->swapMomlist(1, 0, 0, 1);
    makeVelostraGarageMenu();
    guide(0x10000);
    seqcommon::playCue("cancel");
    pause();
    return kCANCELLED_WAIT;
  }
  if (!pauseOver(false)) return mode;
  makeVelostraGarageMenu();
  return kSELECT;
}

// Runs at the end of each tick in every phase; the null tests make it do nothing until the list,
// the locator and the floor exist.
void seqGarage::placeFloorCars() {
  if (pList == nullptr || pFloorLocator == nullptr || pFloor == nullptr) return;
  const int32_t slots = std::min<int32_t>(static_cast<int32_t>(pFloor->getCarNumber()), kSlots);
  const float t = static_cast<float>(static_cast<uint32_t>(now()) % 1000u);
  // Swings between 0 and 1 once a second: 1 at 250 ms, 0 at 750 ms. It drives the opacity of the
  // loading message.
  const float pulse = 0.5f + 0.5f * std::sin(2.0f * 3.14159265358979f * t / 1000.0f);
  for (int32_t i = 0; i < slots; ++i) {
    // 1.
    _sSerial::_sMatrix34 locator = _sSerial::_sMatrix34::unit;
    if (const QetMatrix* m = pFloorLocator->getMatrix_Exec(kFloorKeys[i]); m != nullptr) {
      _sSerial::_sMatrix44 full;
      // Copies the raw elements, which requires both matrix types to hold the same number of
      // floats in the same order. If the locator has no matrix for the key, the slot keeps the
      // unit matrix.
      std::memcpy(full.m, m->m, sizeof full.m);
      CopyMatrix44ToMatrix34(&locator, &full);
    }
    // 2, 3.
    pFloor->setCarMatrix(static_cast<unsigned long>(i), locator);
    abDummy[i] = !pFloor->isCompletedLoading(i);
    const unsigned short here = i == cursor() ? 1 : 0;
    // 4.
    if (cStandaloneModelObj* dummy = apDummyCar[i]) {
      _sSerial::_sMatrix34& w = dummy->getOwnWorldMatrix();
      w = locator;
      w.m[1][3] += kDummyLift;
      setSortGroup(dummy, here != 0 ? kSortDummy : 0);
    }
    // 5.
    if (cStandaloneModelObj* message = apLoadingMessage[i]) {
      _sSerial::_sMatrix34& w = message->getOwnWorldMatrix();
      // Starts from the unit matrix and takes just the position from the locator, so the message
      // does not turn with the car. The first two axes are scaled to 0.8 and the third is left
      // alone.
      w = _sSerial::_sMatrix34::unit;
      for (int32_t r = 0; r < 3; ++r) {
        w.m[r][0] *= kMessageScale;
        w.m[r][1] *= kMessageScale;
      }
      w.m[0][3] = locator.m[0][3];
      w.m[1][3] = locator.m[1][3] + kMessageLift;
      w.m[2][3] = locator.m[2][3];
      if (cClonedResource* clones = message->getClonedResource()) {
        for (auto& [source, clone] : clones->getMaterialMap()) {
          if (source == nullptr || clone == nullptr || source->fillType != 2) continue;
          // Computed from the source material's opacity, not from the clone's last value, so the
          // pulses do not multiply up: 200 at a pulse of 0.5 gives 100 each time.
          clone->opacity = static_cast<unsigned char>(std::min(255.0f, static_cast<float>(source->opacity) * pulse));
        }
      }
      setSortGroup(message, here != 0 ? kSortMessage : 0);
    }
  }
  // 6.
  pFloor->update();
}

void seqGarage::onTick(void*) {
  const SUB_MODE mode = static_cast<SUB_MODE>(slPhase);
  switch (mode) {
    case kLOAD:
      setPhase(tickWairForLoadResource(mode));
      break;
    case kINIT:
      setPhase(tickInitialize(mode));
      break;
    case kENTRY:
      screenEntry();
      makeVelostraGarageMenu();
      pause();
      setPhase(kENTRY_WAIT);
      break;
    case kENTRY_WAIT:
      if (pauseOver(false)) setPhase(kSELECT);
      break;
    case kSELECT: {
      const SUB_MODE next = tickCarSelect(mode);
      // A handler that returns its own mode has nothing to change, so the lamps and the phase are
      // touched only on a real transition.
      if (next != mode) {
        lampsOff();
        setPhase(next);
      }
      break;
    }
    case kCOIN_SETUP:
    case kSCRAP_COIN_SETUP:
      coinSetup();
      // Relies on the enum order: each set-up phase is followed directly by its waiting phase, and
      // that by its closing phase. A value inserted between them would break both increments.
      setPhase(mode + 1);
      break;
    case kCOIN:
    case kSCRAP_COIN: {
      const SUB_MODE next = tickWaitForCoin(mode);
      if (next != mode) {
        closeCoinDialog();
        pause();
        // The next phase is kept aside while the dialog closes, and the closing phase picks it up
        // after the pause.
        slAfterNotice = next;
        setPhase(mode + 1);
      }
      break;
    }
    case kCOIN_CLOSE:
      if (pauseOver(true)) {
        setPhase(slAfterNotice);
        slAfterNotice = -1;
      }
      break;
    case kSCRAP_COIN_CLOSE:
      if (!pauseOver(true)) break;
      // A scrap whose payment timed out: the notice that the car stays, then car select anew.
      if (slAfterNotice == kSELECT) {
        if (cVostMessageDialog* d = dialog()) {
          d->set(rscDialogMessagesUTF8::discardreject);
          d->start();
        }
        pause();
        // Goes to kINIT and not to kSELECT, so the car list, the floor and the time limit are all
        // set up afresh after the notice.
        slAfterNotice = kINIT;
        setPhase(kSCRAP_NOTICE_WAIT);
      } else {
        setPhase(slAfterNotice);
        slAfterNotice = -1;
      }
      break;
    case kSCRAP_NOTICE_WAIT:
      if (pauseOver(false)) {
        slShortDeadline = after(now(), kScrapNoticeMs);
        setPhase(kSCRAP_NOTICE);
      }
      break;
    case kSCRAP_NOTICE:
      if ((pressed() & kKeyStart) != 0 || pauseOver(false)) {
        if (cVostMessageDialog* d = dialog()) d->end();
        makeVelostraGarageMenu();
        setPhase(kSCRAP_NOTICE_CLOSE);
      }
      break;
    case kSCRAP_NOTICE_CLOSE:
      // A missing dialog counts as closed; otherwise this phase would wait forever.
      if (dialog() == nullptr || dialog()->isEnd()) {
        setPhase(slAfterNotice);
        slAfterNotice = -1;
      }
      break;
    case kSWITCH:
      setPhase(tickSwitchCar(mode));
      break;
    case kQUERY_SETUP:
      if (pMenu != nullptr) pMenu->swapMomlist(0, 0, 4, 1);
      if (pPanel != nullptr) pPanel->swapMomlist(1, 0, 0, 1);
      makeVelostraGarageMenu();
      delete pQuery;
      pQuery = new QuerySelector;
      // The question opens on no, so scrapping takes a move as well as a decision.
      pQuery->setCursor(1);
      if (cVostMessageDialog* d = dialog()) {
        d->set(rscDialogMessagesUTF8::reject);
        d->start();
        pQuery->getCursor() != 0 ? d->setNo() : d->setYes();
      }
      pause();
      seqcommon::setLamps(kLampsQuery);
      setPhase(kQUERY_WAIT);
      break;
    case kQUERY_WAIT:
      if (pauseOver(false)) {
        // The time limit starts after the opening pause, so the player gets all of kQueryMs to
        // answer.
        slDeadline = after(now(), kQueryMs);
        slWarnings = kWarnings;
        setPhase(kQUERY);
      }
      break;
    case kQUERY: {
      const SUB_MODE next = tickQueryDisposal(mode);
      if (next != mode) {
        lampsOff();
        if (cVostMessageDialog* d = dialog()) d->end();
        delete pQuery;
        pQuery = nullptr;
        // Saved because the dialog has to finish closing first; the selector is already gone by
        // then, and kQUERY_SETUP makes a new one for the next question.
        slAfterNotice = next;
        setPhase(kQUERY_CLOSE);
      }
      break;
    }
    case kQUERY_CLOSE:
      if (dialog() == nullptr || dialog()->isEnd()) {
        setPhase(slAfterNotice);
        slAfterNotice = -1;
      }
      break;
    case kSCRAPPED:
      if (pMenu != nullptr) pMenu->swapMomlist(0, 0, 4, 1);
      if (pPanel != nullptr) pPanel->swapMomlist(1, 0, 0, 1);
      makeVelostraGarageMenu();
      guide(0x10000);
      seqcommon::playCue("garage_scrap_decide");
      if (cVostMessageDialog* d = dialog()) {
        d->set(rscDialogMessagesUTF8::rejected);
        d->start();
      }
      pause();
      setPhase(kSCRAPPED_WAIT);
      break;
    case kSCRAPPED_WAIT:
      if (pauseOver(false)) {
        slDeadline = after(now(), kDisposeNoticeMs);
        setPhase(kDISPOSE);
      }
      break;
    case kDISPOSE:
      setPhase(tickDisposeCar(mode));
      break;
    case kCANCELLED:
    case kCANCELLED_WAIT:
      setPhase(tickForCancel(mode));
      break;
    case kSHOP: {
      const SUB_MODE next = tickQueryExecShop(mode);
      if (next != mode) {
        lampsOff();
        setPhase(next);
      }
      break;
    }
    case kLEAVE:
      makeVelostraGarageMenu();
      guide(0x10000);
      pause();
      setPhase(kLEAVE_WAIT);
      break;
    case kLEAVE_WAIT:
      if (pauseOver(false)) {
        if (slResultCode >= 0) slResult = slResultCode;
        // The one place where a car is really removed. It comes last, after any payment, and
        // slScrapCar is -1 unless a scrap was confirmed and not timed out.
        if (slScrapCar >= 0 && pGarage != nullptr) pGarage->dispose(slScrapCar);
        kill();
      }
      break;
    default:
      break;
  }
  placeFloorCars();
}

void seqGarage::onDraw(void*) {
  // The phase comparisons in this method depend on the enum's order. Nothing is drawn on the floor
  // until loading and initialization are over.
  if (slPhase > kINIT) {
    if (pFloor != nullptr) pFloor->draw();
    _sSceneManager* m = _sSceneManager::get(kFloorScene);
    for (int32_t i = 0; i < kSlots; ++i) {
      if (!abDummy[i] || m == nullptr) continue;
      if (apDummyCar[i] != nullptr && apDummyCar[i]->isInitialized()) apDummyCar[i]->draw(m);
      if (apLoadingMessage[i] != nullptr && apLoadingMessage[i]->isInitialized()) apLoadingMessage[i]->draw(m);
    }
  }
  // Credit information is shown during the two coin sequences, and in the scrap case also through
  // the notice that the car stays.
  if ((slPhase >= kCOIN_SETUP && slPhase <= kCOIN_CLOSE) || (slPhase >= kSCRAP_COIN_SETUP && slPhase <= kSCRAP_NOTICE_CLOSE)) {
    if (cCredit* c = credit()) c->displayCreditInfo(static_cast<uint32_t>(now()), true);
  }
}

// Frees the effects, the floor and the models before the storage, because they were built from its
// data. Each pointer is nulled, which lets onExit and the destructor both call this.
void seqGarage::release() {
  delete pList;
  pList = nullptr;
  for (cRawVostEffect** e : {&pMenu, &pPanel, &pFloorLocator}) {
    if (*e == nullptr) continue;
    (*e)->destroy();
    delete *e;
    *e = nullptr;
  }
  delete pFloor;
  pFloor = nullptr;
  delete pCoinDialog;
  pCoinDialog = nullptr;
  for (int32_t i = 0; i < kSlots; ++i) {
    delete apDummyCar[i];
    apDummyCar[i] = nullptr;
    delete apLoadingMessage[i];
    apLoadingMessage[i] = nullptr;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void seqGarage::onExit(void*) {
  if (vost() != nullptr && vost()->getTopBar() != nullptr) vost()->getTopBar()->setTopBar_DispSystemWait();
  delete pList;
  pList = nullptr;
  guide(0x10000);
  release();
  delete pQuery;
  pQuery = nullptr;
  cCarSelector::resetRenderingConfig();
  lampsOff();
}
