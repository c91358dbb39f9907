// seqUserEntry's life cycle, the phase table and what the phases share.
#include "game/sequence/entry/SeqUserEntry.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "game/app/EventDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/app/GameSession.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostHomeMenu.h"
#include "game/screens2d/VostHomeSelect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostURLQR.h"
#include "game/util/System.h"

namespace {

// End and delete a screen object the sequence owns.
template <class T>
void endAndDelete(T*& effect) {
  if (effect == nullptr) return;
  effect->destroy();
  delete effect;
  effect = nullptr;
}

cPlayerDataManager* manager() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

}  // namespace

seqUserEntry::seqUserEntry(cJobDesc* cardJob) : pCardJob(cardJob) {
  if (cCardIF* card = Card()) card->_print_error = false;
}

seqUserEntry::~seqUserEntry() {
  // A request that onExit could not see (the sequence deleted before it ran) is stopped here:
  // its descriptor is about to go.
  seqcommon::stopJob(jobServer);
  endAndDelete(pUpgradePanel);
  endAndDelete(pURLQR);
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  releaseScreens();
  endAndDelete(pHomeArea);
  endAndDelete(pHomeAreaFrame);
  delete pEventInfoUpdater;
  pEventInfoUpdater = nullptr;
}

void seqUserEntry::makeName() {
  delete[] strName;
  strName = new char[sizeof "UserEntry"];
  std::memcpy(strName, "UserEntry", sizeof "UserEntry");
}

void seqUserEntry::setEntryPhase(int32_t phase) {
  setPhase(phase);
  bStepRestart = true;
}

void seqUserEntry::onCreate(void*) {
  jobServer.reset();
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) {
    m->clearFontCacheAll();
    m->createMessageDialog();
    m->makeVostTopBar();
  }
  pCardDialog = cVostCardDialog::createCardDialog();
  pErrorDialog = cVostErrorDialog::createErrorDialog();
  pURLQR = new cVostURLQR();
  pURLQR->create();
  pCardEntry = new cVostCardEntry();
  pCardEntry->initialize(0);
  if (cPlayerDataManager* pdm = manager()) pdm->printFlags = 0;
  cVostEventResult_Graph::_snMessageNum = 0;
  setEntryPhase(0);
}

void seqUserEntry::onTick(void*) {
  if (bStepRestart) {
    bStepRestart = false;
    slStep = 0;
  }
  switch (slPhase) {
    case 0: tickSettle(); break;
    case 1: tickInitialize(); break;
    case 2: tickOnCloseTime(); break;
    case 4: tickInsertWait(); break;
    case 5: tickReadCheck(); break;
    case 6: tickWaitCancelCard(); break;
    case 7: tickCreateDB4OfflineCard(); break;
    case 8: tickCreateDB4OfflineCard_2(); break;
    case 9: tickCreateDB4OfflineCard_HomeArea(); break;
    case 10: tickUpdateDB4Supplement(); break;
    case 11: tickGetUserInfo(); break;
    case 12: tickGetUserInfoDone(); break;
    case 13: tickGetUserInfoRetry(); break;
    case 14: tickAccountBanCheck(); break;
    case 128: tickCardErrorEntry(); break;
    case 129: tickCardErrorReEject(); break;
    case 130: tickCardErrorResume(); break;
    case 131: tickCardErrorEject(); break;
    case 132: tickCardErrorStop(); break;
    case 133: tickDBAccessError(); break;
    case 134: tickDBAccessError2(); break;
    case 136: tickCheckEventInfoUpdated(); break;
    case 137: tickCheckPrevEventResult(); break;
    // The renewal, recovery, version-up, carry-over and interim-card phases, the table's empty
    // phases and every number above 137 do nothing.
    default: break;
  }
}

void seqUserEntry::onUpdate(void*) {}

void seqUserEntry::onDraw(void*) {
  if (slPhase == 0) return;
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && m->getTopBar() != nullptr) m->getTopBar()->updateTimer();
}

void seqUserEntry::onExit(void*) {
  // A worker may still hold the own descriptor: bounded rounds of cancel or terminate, then a
  // wait until it has let go, so that the destructor never frees it under the worker.
  seqcommon::releaseJob(jobServer);
  if (pUpgradePanel != nullptr) {
    pUpgradePanel->bVisible = false;
    pUpgradePanel->bUpdating = false;
  }
  endAndDelete(pUpgradePanel);
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && m->getGuide() != nullptr) m->getGuide()->stopGuide();
  endAndDelete(pURLQR);
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  if (m != nullptr && m->getTopBar() != nullptr) m->getTopBar()->setTopBar_DispSystemWait();
  releaseScreens();
}

// ---- Shared ----

void seqUserEntry::releaseScreens() {
  if (pCardDialog != nullptr) cVostCardDialog::disposeCardDialog(pCardDialog);
  pCardDialog = nullptr;
  cVostCardEject::release(pCardEject);
  delete pCoinDialog;
  pCoinDialog = nullptr;
  endAndDelete(pRenewPanel);
  endAndDelete(pHomeSelect);
  endAndDelete(pHomeMenu);
  endAndDelete(pPolicyText);
  if (pCardEntry != nullptr) {
    pCardEntry->destroy();
    delete pCardEntry;
    pCardEntry = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
}

void seqUserEntry::resetCardJob() {
  if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
}

void seqUserEntry::resetServerJob() { seqcommon::resetJob(jobServer); }

bool seqUserEntry::isCardJobDone() const {
  return pCardJob != nullptr && pCardJob->getState() == cJobDesc::kSTATE_DONE;
}

bool seqUserEntry::isServerJobDone() const { return jobServer.getState() == cJobDesc::kSTATE_DONE; }

bool seqUserEntry::isCardFailed() {
  const cCardIF* card = Card();
  return card == nullptr || card->_status.load() == cCardIF::kSTATUS_FAILED;
}

int32_t seqUserEntry::cardErrorCode() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_error_code : 0;
}

void seqUserEntry::openDialog(const sDialogMsg& msg) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return;
  m->createMessageDialog();
  cVostMessageDialog* d = m->getMessageDialog();
  if (d == nullptr) return;
  d->set(msg);
  d->start();
}

void seqUserEntry::closeDialog() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  if (d != nullptr && d->isStart() && !d->bClosing) d->end();
}

bool seqUserEntry::isDialogClosed() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  return d == nullptr || d->isEnd();
}

void seqUserEntry::showCardError(int32_t code, int32_t nextPhase) {
  slErrorCode = code;
  slErrorNextPhase = nextPhase;
  setEntryPhase(128);
}

void seqUserEntry::startRecordFetch() {
  resetServerJob();
  if (cPlayerDataManager* pdm = manager()) pdm->getServerData(&jobServer);
}

void seqUserEntry::countNetError(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

void seqUserEntry::countCardError(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incCardError(type);
    system->Backup.update();
  }
}

uint32_t seqUserEntry::damagedBlocks() const {
  if (!bCardDamaged) return 0;
  const cPlayerDataManager* pdm = manager();
  return (pdm != nullptr ? static_cast<uint32_t>(pdm->checkCRC()) : 0u) | kDamagedMark;
}

void seqUserEntry::endWith(int32_t result) {
  slResult = result;
  kill();
}
