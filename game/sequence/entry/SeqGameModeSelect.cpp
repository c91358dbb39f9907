// The mode select: construction of the mode table, the screen's loading, the choice and its
// phases.
#include "game/sequence/entry/SeqGameModeSelect.h"

#include <algorithm>

#include "engine/system/Interface.h"
#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/camera/CourseCodeNames.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGameMode.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostModePictures.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Utility.h"

// Runs the mode choice as a phase machine: onTick() calls one tick function per phase, and those
// functions move on with setPhase(). The constructor writes the enabled bytes of this global
// table, onCreate() builds the selector from it and starts loading, and tickLoading() opens the
// screen once the storage is complete. From then on the cursor is also the index into this table,
// so the table order, the RECORD enum and the selector items must agree. A choice passes through
// decide(), finishDecision() and tickDecided(), which stores the result code that the parent
// receives. Time limits are kept in the single field slDeadline, which each phase sets again for
// itself.
selGameMode sGameModeInfo[kGameModeCount] = {
    {"Tarvesk", 3, 0, 1},
    {"タイムアタック", 2, 1, 1},
    {"全国対戦モード", 5, 2, 1},
    {"店内対戦モード", 4, 3, 0},
    {"走り屋イベント", 6, 4, 0},
};

// The enabled state is handed over while the item is added, so the table must be final before a
// selector is built; later changes go through setEnabled().
cGameModeSelector::cGameModeSelector() {
  for (selGameMode& record : sGameModeInfo) addItem(record.label, &record, record.enabled != 0);
}

namespace {

cNetStatMonitor* monitor() { return cNetStatMonitor::_pInstance; }

// The link up, the start-up state settled and the store link ready.
bool storeLinkReady() {
  const cNetStatMonitor* m = monitor();
  return m != nullptr && m->bEth0Carrier && !m->bStoreUnconfirmed && m->bStoreLinked;
}
// The monitor pointer is used only after storeLinkReady() has shown it to be non-null. Callers
// rely on the same order when they write serviceReady() && m->...
bool serviceReady() {
  const cNetStatMonitor* m = monitor();
  return storeLinkReady() && m->isOstravAuthorized() && m->isDBServerAlive();
}

// Gives null both when there is no manager and when the info holds no event, so callers need only
// one test.
cEventInfo* currentEvent() {
  cEventManager* events = cEventManager::_pInstance;
  cEventInfo* e = events != nullptr ? events->getCurrentEventInfo() : nullptr;
  return e != nullptr && e->hasEvent() ? e : nullptr;
}

int32_t entriable() {
  cEventManager* events = cEventManager::_pInstance;
  return events != nullptr ? events->checkEventEntriable() : cEventManager::kENTRY_NONE;
}

cGameSession* session() { return cGameSession::_pInstance; }
cPlayerData* playerData() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}
int32_t cardKind() {
  const cGameSession* s = session();
  return s != nullptr ? s->slCardKind : cGameSession::kCARD_NONE;
}

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
cVostGuide* guide() { return vost() != nullptr ? vost()->getGuide() : nullptr; }

const cUi* input() { return seqcommon::ui(); }
// True when at least one of the given bits was triggered; without an input object nothing counts
// as pressed.
bool pressed(uint32_t bits) {
  const cUi* ui = input();
  return ui != nullptr && (ui->ulTrg & bits) != 0;
}

// Takes the pointer by reference and clears it, so a second call on the same effect does nothing.
template <class Effect>
void releaseEffect(Effect*& effect) {
  if (effect == nullptr) return;
  effect->destroy();
  delete effect;
  effect = nullptr;
}

}  // namespace

seqGameModeSelect::seqGameModeSelect(unsigned long startMode) : ulStartMode(static_cast<uint32_t>(startMode)) {
  const cGameSession* s = session();
  // The session's mode flag overrides the start mode given by the caller.
  if (s != nullptr && (s->getModeFlags() & 0x10u) != 0) ulStartMode = kSTART_RIVAL;
  const cNetStatMonitor* m = monitor();
  sGameModeInfo[kSTORY].enabled = 1;
  bAllServersReady = serviceReady() && m->isMatchServerAlive() && m->isEventServerAlive();
  bEventPanel = true;
  // Bits 0x87 cover start modes 1, 2, 4 and 0x80; these leave only the story and time attack open.
  // The rival mode 0x10 is outside the mask and takes the other branch, where the network battle
  // can be enabled.
  if ((ulStartMode & kSTART_BATTLE_BITS) != 0) {
    sGameModeInfo[kTIME_ATTACK].enabled = 1;
    sGameModeInfo[kNET_BATTLE].enabled = 0;
    sGameModeInfo[kVS_BATTLE].enabled = 0;
    sGameModeInfo[kEVENT].enabled = 0;
  } else {
    sGameModeInfo[kTIME_ATTACK].enabled = 1;
    sGameModeInfo[kNET_BATTLE].enabled = 0;
    sGameModeInfo[kEVENT].enabled = 0;
    // In other languages the network battle and the event stay closed, while the in-store battle
    // below still depends only on the store link.
    if (isLanguageJapanese()) {
      const bool net = cardKind() != cGameSession::kCARD_NONE && serviceReady() && m->isMatchServerAlive();
      sGameModeInfo[kNET_BATTLE].enabled = net ? 1 : 0;
      if (bAllServersReady) {
        const int32_t entry = entriable();
        // The panel and the record follow different rules: an event whose entry is closed still
        // shows its panel, but only kENTRY_OPEN together with the network battle conditions makes
        // it selectable. When not all servers are ready this is skipped and bEventPanel keeps its
        // true.
        bEventPanel = currentEvent() != nullptr && entry != cEventManager::kENTRY_NONE;
        sGameModeInfo[kEVENT].enabled = net && entry == cEventManager::kENTRY_OPEN ? 1 : 0;
      }
    }
    sGameModeInfo[kVS_BATTLE].enabled = storeLinkReady() && m->bStoreMatchReady ? 1 : 0;
  }
  const cEventInfo* event = currentEvent();
  cEventManager* events = cEventManager::_pInstance;
  // Reason 0 means fulfilled. It is also the value without an event manager, and a missing event
  // is tested as regulation 0.
  slRegulationReason = events != nullptr ? events->isRegurationFulfilled(event != nullptr ? event->ullRegulation : 0, playerData()) : 0;
  bRegulationFulfilled = slRegulationReason == 0;
}

// After onExit() the screen, storage and selector are already null, and only the world map effects
// are left to release. The full release here covers a sequence destroyed without that call.
seqGameModeSelect::~seqGameModeSelect() {
  // The world map stays up to the sequence's end; it goes with it.
  releaseEffect(pWorldMap);
  releaseEffect(pAreaNames);
  // The screen's trunk draws from the storage's data: it ends before the storage goes.
  releaseEffect(pScreen);
  if (pStorage != nullptr) pStorage->destroy();
  delete pStorage;
  delete pSelector;
}

void seqGameModeSelect::makeName() { setName("GameModeSelect"); }

// The table and the selector hold the state separately, so both are changed together; before
// onCreate() there is no selector and only the table is written.
void seqGameModeSelect::setEnabled(int32_t record, bool enabled) {
  sGameModeInfo[record].enabled = enabled ? 1 : 0;
  if (pSelector != nullptr) pSelector->setEnable(record, enabled);
}

bool seqGameModeSelect::isEnabled(int32_t record) const { return sGameModeInfo[record].enabled != 0; }

int32_t seqGameModeSelect::pointsAfterFee(int32_t points, int32_t cost) {
  // Computed in 64 bits so that the subtraction cannot overflow before the range checks. With 500
  // points and a cost of 300 the result is 200; with 300 and 300 it is 0, which is still accepted;
  // with 200 and 300 it is -1.
  const int64_t left = static_cast<int64_t>(points) - cost;
  if (left < 0) return -1;
  return static_cast<int32_t>(std::min<int64_t>(left, kPointsMax));
}

// The tests run from the most specific case to the general one, and the first match wins. Only an
// event whose low 53 regulation bits are all set reaches the course-based pictures.
int32_t seqGameModeSelect::backgroundIndex(const cEventInfo* event, bool eventPanel) {
  if (!eventPanel || event == nullptr) return 0;
  const uint16_t flags = event->usFlags;
  if ((flags & 0x9u) == 0x9u) return 18;
  const uint64_t regulation = event->ullRegulation;
  // The mask covers bits 59 to 62; one of them set is enough to choose between pictures 0 and 1.
  if ((regulation & (0xFull << 59)) != 0) {
    if ((flags & 0x2u) != 0) return 1;
    return 0;
  }
  const uint64_t low = (1ull << 53) - 1;
  if ((regulation & low) != low) return 19;
  const int32_t course = static_cast<int32_t>(event->ulGraphBase & 0xFFu);
  // The low byte of ulGraphBase is checked against the course count before it indexes the name
  // table; a course outside it gets id 0, as does a negative id.
  const int32_t id = course < course_names::kCourseCount ? cVostObject::CourseNameToVelostraID(course_names::kCodeName[course]) : 0;
  int32_t index = id < 0 ? 0 : id;
  // Flag 0x2 is tested before 0x1, so it wins when both are set. With id 4, flag 0x2 gives picture
  // 5 and flag 0x1 gives 13. The clamp below keeps the sum inside the picture list.
  if ((flags & 0x2u) != 0) {
    index += 1;
  } else if ((flags & 0x1u) != 0) {
    index += 9;
  }
  return std::clamp(index, 0, vostmode::kEventPictures - 1);
}

void seqGameModeSelect::onCreate(void*) {
  // Must run before the selector is created, because the selector takes its enabled states from
  // the table. It can only close the record, not open one the constructor left closed.
  if (!_sInterface::checkStsOn(_sInterface::kPORT_1, kNetBattleKey)) sGameModeInfo[kNET_BATTLE].enabled = 0;
  pSelector = new cGameModeSelector;
  pSelector->setFirstEnabledCursor();
  slBackground = backgroundIndex(currentEvent(), bEventPanel);
  if (cVostManager* m = vost()) {
    if (cVostBackGround* b = m->getBackGround()) b->setColorRed();
    if (cVostBackGround* b = m->getBackGroundBlend()) b->setColorRed();
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setHeadLineString(14);
      bar->setHeadLineColorRed();
    }
  }
  cApplication* app = cApplication::pInst;
  cGameSession* s = session();
  if (app != nullptr && s != nullptr) {
    const uint8_t* options = s->optionsRecord();
    // The two volume settings are packed as nibbles: the high one of byte 0 and the low one of
    // byte 1. Bytes 0x73 and 0x25 give 7 and 5.
    app->setVolumeProfile(options[0] >> 4, options[1] & 0xF);
  }
  // Other start modes begin no song here.
  if (ulStartMode == 0 || ulStartMode == kSTART_RIVAL) {
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT02", app != nullptr ? app->ucVolumeExtra[0] : 0, false);
  }
  // Kept in a member because tickLoading() looks the loaded picture up under exactly the same
  // path.
  strPicture = VOST_PATH("Resource", ("M010/" + vostmode::eventPictureFile(slBackground)).c_str());
  requestLoadGameMode(strPicture.c_str());
  setPhase(kPHASE_LOADING);
}

bool seqGameModeSelect::requestLoadGameMode(const char* path) {
  // An existing storage is left alone, so a second request cannot replace data the screen may be
  // drawing from.
  if (pStorage != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kScreen), cResourceList::kTYPE_VELOSTRA);
  list.addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  return true;
}

// Advances the load by one budgeted step per call and does nothing once it is complete.
void seqGameModeSelect::updateLoadGameMode() {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudget);
}

bool seqGameModeSelect::isGameModeAvaiable() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

void seqGameModeSelect::systemWait() {
  if (cVostTopBar* bar = topBar()) bar->setTopBar_DispSystemWait();
}

// Waits tick by tick until the storage is complete, then builds the screen in a single pass and
// leaves the phase, so the code after the check runs once.
void seqGameModeSelect::tickLoading() {
  updateLoadGameMode();
  if (!isGameModeAvaiable()) return;
  pScreen = new cVostGameMode;
  const std::string screen = VOST_GAMEPATH(kScreen);
  pScreen->initialize(pStorage->getVelkDataInst(screen.c_str()), 0, 1.0f);
  pScreen->setCursor(pSelector->getCursor());
  if (_sSerial::_sSceneDatabase* db = pStorage->getSceneDatabase(strPicture.c_str())) {
    pScreen->replaceResource(vostmode::kEventPictureId, db);
  }
  if (isEnabled(kVS_BATTLE)) {
    const cStoreMonitor* lan = cStoreMonitor::_pInstance;
    const sHostStatus* pair = lan != nullptr ? lan->getPairHost() : nullptr;
    // Either test marks the pair host as waiting: the upper 16 bits equal 0x0206, as in
    // 0x02060000, or bits 8 to 15 equal 1, as in 0x00000100.
    if (pair != nullptr && ((pair->ulModeWord >> 16) == 0x0206u || ((pair->ulModeWord >> 8) & 0xFFu) == 1u)) {
      bPairWaiting = true;
      pScreen->setPairVsWaiting();
    }
  } else {
    pScreen->grayOutVsBattle();
  }
  if (!isEnabled(kNET_BATTLE)) pScreen->grayOutNetBattle();
  const cEventInfo* event = currentEvent();
  const cPlayerData* data = playerData();
  if (isEnabled(kEVENT)) {
    // The constructor's regulation check is extended by the entry fee. The points are compared
    // only if the regulation was fulfilled, so an earlier reason is not overwritten by the points
    // reason.
    if (bRegulationFulfilled && data != nullptr && event != nullptr && data->drvPoint < event->slEntryPoints) {
      bRegulationFulfilled = false;
      slRegulationReason = kReasonPoints;
    }
  } else {
    pScreen->grayOutEvent();
  }
  if (!bEventPanel) pScreen->setEventNone();
  if ((ulStartMode & kSTART_WAITING_BITS) != 0) {
    pScreen->setWaiting(static_cast<int32_t>(ulStartMode));
  } else {
    pScreen->setNotWaiting();
  }
  pScreen->setTARecordUnupdatable(cardKind() != cGameSession::kCARD_NONE && !serviceReady());
  // The rival choice leaves before the guide and the countdown start, since tickRival() moves the
  // cursor by itself.
  if ((ulStartMode & kSTART_RIVAL) != 0) {
    setPhase(kPHASE_RIVAL);
    return;
  }
  if (cVostGuide* g = guide()) {
    if (cardKind() != cGameSession::kCARD_NONE && bEventPanel && (ulStartMode & kSTART_WAITING_BITS) == 0) {
      g->startGuide(0, 0x10005);
      g->setPoint(data != nullptr ? data->drvPoint : 0);
    } else {
      g->startGuide(0, 0x10002);
    }
  }
  if (cVostTopBar* bar = topBar()) {
    bar->startTimer(kCountdownSeconds, kWarningSeconds);
    bar->setTopBar_DispTimeLeft();
  }
  // Buttons are ignored until this time, half a second from now.
  slDeadline = boot::gameTime() + kInputAfterMs;
  setPhase(kPHASE_CHOOSING);
}

// The order matters: set up the screen on entering, look for a challenger, wait for the input
// time, move the cursor, then decide. The phase can be entered again after a dialog, and the
// set-up is then repeated with the current regulation state.
void seqGameModeSelect::tickChoosing() {
  const cEventInfo* event = currentEvent();
  const cPlayerData* data = playerData();
  if (bPhaseChanged) {
    bTakingButtons = false;
    seqcommon::setLamps(0x83);
    if (pScreen != nullptr) {
      if (isEnabled(kEVENT) && bEventPanel) {
        if (!bRegulationFulfilled) {
          // With both bits of 0x9 set the event can be entered once: a play count other than 0
          // closes the entry, otherwise the single-entry display is used.
          pScreen->setEventEntry(false);
        } else if (event != nullptr && (event->usFlags & 0x9u) == 0x9u) {
          if (data != nullptr && data->eventProgress.slPlayCount != 0) {
            pScreen->setEventEntry(false);
          } else {
            pScreen->setEventEntryOnce();
          }
        } else {
          pScreen->setEventEntry(true);
        }
      }
      if (entriable() == cEventManager::kENTRY_CLOSED) pScreen->setEventOutOfTime();
      if (cardKind() == cGameSession::kCARD_NONE || (ulStartMode & kSTART_WAITING_BITS) != 0) pScreen->eraseEventBalloon();
    }
  }
  const cGameSession* s = session();
  // Tested before the input delay, so a challenger is noticed even while buttons are still
  // ignored. Start mode 0 does not look for one.
  if (ulStartMode != 0 && s != nullptr && s->isIncomingMatch()) {
    setPhase(kPHASE_CHALLENGER);
    return;
  }
  // Negative while the deadline lies ahead: at 1200 with a deadline of 1500 the difference is -300
  // and the tick stops here.
  if (boot::gameTime() - slDeadline < 0) return;
  cVostTopBar* bar = topBar();
  const bool expired = bar != nullptr && bar->isExpired();
  // Once the time is up or the decision is forced, the cursor can no longer move and the record
  // under it is taken.
  if (!expired && !bForcedDecision) {
    if (!bTakingButtons) {
      bTakingButtons = true;
      logFlowStep("input");
    }
    const int32_t before = pSelector->getCursor();
    if (pressed(cUi::kBTN_DOWN2)) pSelector->move(1, true);
    if (pressed(cUi::kBTN_UP2)) pSelector->move(-1, true);
    // Compared with the position before both moves, so the cue sounds only when the cursor has
    // really ended up elsewhere.
    if (pSelector->getCursor() != before) {
      seqcommon::playCue("cursol_move");
      if (pScreen != nullptr) pScreen->setCursor(pSelector->getCursor());
      if (pSelector->getCursor() == kEVENT && isEnabled(kEVENT)) initEventDescription();
    }
  }
  const bool decision = pressed(cUi::kBTN_ACCEL | cUi::kBTN_START) || expired || bForcedDecision;
  if (!decision) {
    if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
    return;
  }
  // On false, either the phase is already kPHASE_NOT_MET or the cursor went back to the story and
  // the choice goes on.
  if (decide()) finishDecision();
}

// Checks again what may have changed since the screen was built. The entry fee is taken only after
// every check has passed, so a refused choice costs nothing.
bool seqGameModeSelect::decide() {
  const int32_t cursor = pSelector->getCursor();
  if (cursor == kVS_BATTLE) {
    const cNetStatMonitor* m = monitor();
    if (!storeLinkReady() || !m->bStoreMatchReady) {
      // The link dropped: the in-store battle is withdrawn on the spot.
      setEnabled(kVS_BATTLE, false);
      pSelector->setCursor(kSTORY);
      if (pScreen != nullptr) {
        pScreen->grayOutVsBattle();
        pScreen->setCursor(kSTORY);
      }
      return false;
    }
  }
  if (cursor == kEVENT) {
    if (!bRegulationFulfilled) {
      setPhase(kPHASE_NOT_MET);
      return false;
    }
    cPlayerData* data = playerData();
    const cEventInfo* event = currentEvent();
    const int32_t cost = event != nullptr ? event->slEntryPoints : 0;
    // Without player data the points count as 0, so an event with a fee is refused and a free one
    // is accepted. On success the remainder is written back to the player and shown by the guide.
    const int32_t left = pointsAfterFee(data != nullptr ? data->drvPoint : 0, cost);
    if (left < 0) {
      bRegulationFulfilled = false;
      slRegulationReason = kReasonPoints;
      setPhase(kPHASE_NOT_MET);
      return false;
    }
    if (data != nullptr) data->drvPoint = left;
    if (cVostGuide* g = guide()) {
      g->setPoint(left);
      if (cost > 0) g->payPointAtModeSelect(cost);
    }
    if (cost > 0) seqcommon::playCue("time_extend_counter");
    if (cGameSession* s = session()) s->flagsWord() |= 0x20u;
    const cApplication* app = cApplication::pInst;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:EVENT_MODE", app != nullptr ? app->ucVolumeExtra[0] : 0, false);
  }
  return true;
}

// Shared end of a choice made through decide(); the rival choice goes to kPHASE_DECIDED without
// it.
void seqGameModeSelect::finishDecision() {
  if (pScreen != nullptr) pScreen->decide();
  if (pSelector->getCursor() == kEVENT) initEventDescription();
  seqcommon::playCue("kettei_norm");
  systemWait();
  seqcommon::lampsOff();
  setPhase(kPHASE_DECIDED);
}

// Holds the decided screen for 1.5 seconds, then books the play and publishes the result.
void seqGameModeSelect::tickDecided() {
  if (bPhaseChanged) slDeadline = boot::gameTime() + kDecidedMs;
  if (boot::gameTime() - slDeadline < 0) return;
  const selGameMode& record = sGameModeInfo[pSelector->getCursor()];
  cBookKeeping* book = boot::bookKeeping();
  // Only start mode 0 and the rival challenge are counted. The rival case uses the fixed index 2,
  // the same as the network battle record.
  if (ulStartMode == 0 && book != nullptr) {
    book->inGameModePlay(record.bookKeepingIndex);
    boot::backupUpdate();
  } else if (ulStartMode == kSTART_RIVAL && book != nullptr) {
    book->inGameModePlay(2);
    boot::backupUpdate();
  }
  if (cGameSession* s = session()) {
    // Zero marks a free slot, which works because no record has result 0. Choosing 3 and later 5
    // fills the first slot with 3 and the second with 5; further choices change neither.
    if (s->firstGameMode() == 0) {
      s->firstGameMode() = static_cast<uint16_t>(record.result);
    } else if (s->secondGameMode() == 0) {
      s->secondGameMode() = static_cast<uint16_t>(record.result);
    }
  }
  slResult = record.result;
  slChosen = pSelector->getCursor();
  const cEventInfo* event = currentEvent();
  // The world map needs bit 0 set and bits 4 and 5 equal to 01: flags 0x11 qualify, 0x31 do not.
  if (record.result == 6 && event != nullptr && (event->usFlags & 1u) != 0 && (event->usFlags & 0x30u) == 0x10u) {
    setPhase(kPHASE_WORLD_MAP);
  } else {
    setPhase(kPHASE_END);
  }
}

// The mode screen is removed on the first tick to make room for the map. Its pointer is cleared so
// that onExit() does not release it again; the map effects stay until the destructor.
void seqGameModeSelect::tickWorldMap() {
  if (bPhaseChanged) {
    if (cVostTopBar* bar = topBar()) bar->end();
    if (cVostGuide* g = guide()) g->stopGuide();
    if (pScreen != nullptr) {
      pScreen->destroy();
      delete pScreen;
      pScreen = nullptr;
    }
    pWorldMap = new cVostEffect(VOST_GAMEPATH_JP(kWorldMap));
    pWorldMap->initialize(0L);
    pAreaNames = new cVostEffect(VOST_GAMEPATH(kAreaNames));
    pAreaNames->initialize(0L);
    // Tells onExit() to leave out the guide pattern and the wait display, as the guide and the top
    // bar have already been stopped here.
    bWorldMapShown = true;
    slDeadline = boot::gameTime() + kWorldMapMs;
  }
  if (boot::gameTime() - slDeadline >= 0) setPhase(kPHASE_END);
}

// The first tick shows the banner unless it is already up, and always returns. Later ticks wait
// while it is shown or closing; without a banner the sequence goes to its end on the second tick.
void seqGameModeSelect::tickChallenger() {
  cVostNewChallenger* banner = vost() != nullptr ? vost()->getNewChallenger() : nullptr;
  if (bPhaseChanged) {
    if (banner != nullptr && banner->slState != cVostNewChallenger::kSHOWN) {
      banner->show(kChallengerMs);
      cVostNewChallenger::se_start();
    }
    seqcommon::playCue("rival_found");
    systemWait();
    seqcommon::lampsOff();
    return;
  }
  if (banner != nullptr && (banner->slState == cVostNewChallenger::kSHOWN || banner->slState == cVostNewChallenger::kCLOSING)) {
    return;
  }
  slResult = kRESULT_CHALLENGER;
  setPhase(kPHASE_END);
}

// Opens the message on the first tick, waits for the start button or 3 seconds, and returns to the
// choice once the dialog has closed.
void seqGameModeSelect::tickNotMet() {
  cVostMessageDialog* dialog = boot::messageDialog();
  if (bPhaseChanged) {
    slDeadline = boot::gameTime() + kRefusalMs;
    // Only reasons 1 to 9 have a message; any other goes directly to the refusal notice.
    if (slRegulationReason < 1 || slRegulationReason > 9) {
      setPhase(kPHASE_REFUSED);
      return;
    }
    // The play counts of the play-count message are not known here: both shown as 0.
    const sDialogMsg message = regulationMessage(slRegulationReason, 0, 0, &szMessage[0][0], sizeof szMessage);
    if (dialog != nullptr) {
      dialog->set(message);
      dialog->start();
    }
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    return;
  }
  if (dialog != nullptr && dialog->isStart()) {
    if (!seqcommon::isStartPressed() && boot::gameTime() - slDeadline < 0) return;
    const cVostTopBar* bar = topBar();
    // If the countdown ran out while the message was open, the player gets no further choice. The
    // dialog is left open here because tickRefused() puts its own message into it.
    if (bar != nullptr && bar->isExpired()) {
      setPhase(kPHASE_REFUSED);
      return;
    }
    dialog->end();
    return;
  }
  // The deadline is set to now, so buttons work at once instead of after another half second.
  slDeadline = boot::gameTime();
  setPhase(kPHASE_CHOOSING);
}

void seqGameModeSelect::tickRefused() {
  cVostMessageDialog* dialog = boot::messageDialog();
  if (bPhaseChanged) {
    slDeadline = boot::gameTime() + kRefusalMs;
    if (dialog != nullptr) {
      dialog->set(rscDialogMessagesUTF8::event_regulation_refused);
      dialog->start();
    }
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    // Makes the next visit of the choosing phase decide without a button. The cursor is put on the
    // story before that visit, a record decide() accepts without conditions.
    bForcedDecision = true;
    systemWait();
    return;
  }
  if (dialog != nullptr && dialog->isStart()) {
    if (seqcommon::isStartPressed() || boot::gameTime() - slDeadline >= 0) dialog->end();
    return;
  }
  pSelector->setCursor(kSTORY);
  if (pScreen != nullptr) pScreen->setCursor(kSTORY);
  slDeadline = boot::gameTime();
  setPhase(kPHASE_CHOOSING);
}

// From the story the cursor moves to time attack after 1000 ms and to the network battle 400 ms
// later, rests there for 1000 ms and is decided at 2400 ms. It sets the phase directly, so the
// checks in decide() do not apply.
void seqGameModeSelect::tickRival() {
  const int32_t now = boot::gameTime();
  if (bPhaseChanged) {
    seqcommon::lampsOff();
    systemWait();
    slDeadline = now + kRivalFirstMs;
    return;
  }
  if (now - slDeadline < 0) return;
  if (pSelector->getCursor() == kNET_BATTLE) {
    if (pScreen != nullptr) pScreen->decide();
    seqcommon::playCue("kettei_norm");
    setPhase(kPHASE_DECIDED);
    return;
  }
  // Limited to the last item, so the index stays inside the table even if the cursor started
  // beyond the network battle.
  const int32_t next = std::min(pSelector->getCursor() + 1, pSelector->getSize() - 1);
  pSelector->setCursor(next);
  if (pScreen != nullptr) pScreen->setCursor(next);
  seqcommon::playCue("cursol_move");
  slDeadline = now + (next == kNET_BATTLE ? kRivalFirstMs : kRivalStepMs);
}

void seqGameModeSelect::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOADING:
      tickLoading();
      break;
    case kPHASE_CHOOSING:
      tickChoosing();
      break;
    case kPHASE_DECIDED:
      tickDecided();
      break;
    case kPHASE_WORLD_MAP:
      tickWorldMap();
      break;
    case kPHASE_CHALLENGER:
      tickChallenger();
      break;
    case kPHASE_NOT_MET:
      tickNotMet();
      break;
    case kPHASE_REFUSED:
      tickRefused();
      break;
    case kPHASE_RIVAL:
      tickRival();
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
  // Runs after the phase step in all phases, so the countdown also goes on while a dialog is open.
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqGameModeSelect::onDraw(void*) {
  if (pSelector != nullptr) pSelector->putList(0, 0, nullptr, true);
}

void seqGameModeSelect::onExit(void*) {
  seqcommon::lampsOff();
  if (!bWorldMapShown) {
    if (cVostGuide* g = guide()) g->setGuidePattern(0x10000);
    systemWait();
  }
  // The screen draws from the storage and must go first. The pointers are cleared because the
  // destructor releases the same members.
  if (pScreen != nullptr) {
    pScreen->destroy();
    delete pScreen;
    pScreen = nullptr;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
}
