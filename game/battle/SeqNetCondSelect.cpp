// seqNetCondSelect: the network condition select's own steps.
#include "game/battle/SeqNetCondSelect.h"

#include <cstdlib>
#include <cstring>

#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/battle/BattleScreens.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/network/MatchInterface.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostCourseInfo.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostMatchingSubPack.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/BookKeeping.h"

// Adds the network battle's own parts to the shared condition select: an event information phase,
// the receiver that stands for the rival's car and the choice of loading screen. tickOwnPhase
// claims only the event phase and returns false for the others. In that phase the chooser draws
// the course and music once, while the other side reads the selections every tick until the
// deadline, and then both move to their own boost phase.
void seqNetCondSelect::makeName() {
  setName("NetCondSelect");
}

seqNetCondSelect::~seqNetCondSelect() { delete pCourseInfo; }

// Clears the pointer after the delete, so the phase's entry, its end and onExit can each call this
// without knowing whether a screen is open.
void seqNetCondSelect::deleteCourseInfo() {
  if (pCourseInfo == nullptr) return;
  pCourseInfo->end();
  delete pCourseInfo;
  pCourseInfo = nullptr;
}

void seqNetCondSelect::onExit(void* arg) {
  deleteCourseInfo();
  seqBattleCondSelect::onExit(arg);
}

const sDialogMsg& seqNetCondSelect::rivalLeftDialog() const { return rscDialogMessagesUTF8::disconnect; }

void seqNetCondSelect::onInfoError() {
  if (cBookKeeping* book = boot::bookKeeping()) book->incNetError(4);
  boot::backupUpdate();
}

bool seqNetCondSelect::tickOwnPhase() {
  if (slPhase != kPHASE_EVENT_INFO) return false;
  tickEventInfo();
  return true;
}

void seqNetCondSelect::tickEventInfo() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    seqcommon::setLamps(0xC000);
    battle::startGuide(65543);
    slDeadline = seqcommon::now() + kEventInfoMs;
    slCountdown = 6;
    cEventManager* events = cEventManager::_pInstance;
    const cEventInfo* info = events != nullptr ? events->getCurrentEventInfo() : nullptr;
    ulCourseCode = info != nullptr ? info->ulGraphBase : battle::kCOURSE_NONE;
    if (cVostManager::g_pVostManager != nullptr) {
      deleteCourseInfo();
      pCourseInfo = new cVostCourseInfo();
      pCourseInfo->start(ulCourseCode);
    }
    battle::menuBackgroundRed();
    battle::headlineRed();
    // The screen and the random mode both use the event's base code, so they come before
    // drawOpenFields, which replaces ulCourseCode for the chooser.
    slRandomMode = battle::eventRandomMode(ulCourseCode);
    if (isChooser()) {
      if (pMusic != nullptr) {
        pMusic->changePreset(cVostBGMSelect::kRandomKey);
        slRivalBGM = pMusic->getBGMIndex();
      }
      ulCourseCode = battle::drawOpenFields(ulCourseCode, _pRandom != nullptr ? _pRandom : [] { return std::rand(); });
    }
  }
  // Runs before the deadline test, so the waiting side reads once more in the tick that ends the
  // phase.
  if (!isChooser()) readSelections();
  countdown();
  updateDriverProfile();
  if (!seqcommon::isTimeReached(slDeadline)) return;
  if (cVostMatchingSubPack* sub = battle::matchingSubPack()) sub->endDriverProfile();
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  seqcommon::lampsOff();
  seqcommon::playCue("kettei_norm");
  deleteCourseInfo();
  startBoostScreen();
  enter(isChooser() ? kPHASE_BOOST_CHOOSER : kPHASE_BOOST_WAITING);
}

iCarProgram* seqNetCondSelect::makeRivalCar() {
  const cMatchInterface* m = match();
  const int32_t peer = m != nullptr ? m->getOpponent().slPeerUdpId : -1;
  // Going through uint32_t keeps the missing-match id -1 at 4294967295 even where unsigned long
  // has 64 bits.
  return new cNetKelmCarReceiver(static_cast<unsigned long>(static_cast<uint32_t>(peer)));
}

int32_t seqNetCondSelect::loadingScreenType() const {
  if (isEvent()) return 2;
  const cEventManager* events = cEventManager::_pInstance;
  const cGameSession* s = cGameSession::_pInstance;
  const bool next = events != nullptr && events->next.ulEventID != 0xFFFF;
  // The whole && chain is the condition of the ?:. With a next event set, race counts 0, 2 and 4
  // give 2, while 1 and 3 give 0.
  return next && s != nullptr && s->slRaceCount % 2 == 0 ? 2 : 0;
}
