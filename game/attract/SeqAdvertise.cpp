/*
 * Drives one pass of the attract loop as a chain of child sequences, one at a time. startChild
 * registers a child under a phase; when it ends, childTerminationHandler reads its result and
 * either leaves the loop, jumps to a screen or asks nextByPhase for the usual successor. onTick
 * never switches screens itself: it relays coin, start, view and live signals to the child, whose
 * ending brings the code back. Overlays for notices, news, version and comment follow the current
 * phase. Two static values carry the rotation from pass to pass.
 */
#include "game/attract/SeqAdvertise.h"

#include "engine/scene/GL/zirn_gl_objects.h"
#include "game/app/Application.h"
#include "game/app/EventDB.h"
#include "game/app/EventManager.h"
#include "game/app/Timer.h"
#include "game/app/seam/GhostResource.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SeqAdvExplanation.h"
#include "game/attract/SeqAdvMovie.h"
#include "game/attract/SeqEventRanking.h"
#include "game/attract/SeqGameTitle.h"
#include "game/attract/SeqLiveRace.h"
#include "game/attract/SeqLogo.h"
#include "game/attract/SeqSuperPlay.h"
#include "game/attract/SeqTARanking.h"
#include "game/attract/SeqTorvLogo.h"
#include "game/attract/SequenceName.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/network/StoreMonitor.h"
#include "game/screens2d/VostAdvMessage.h"
#include "game/screens2d/VostAdvNotice.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Credit.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

namespace {

// startChild is given what these functions return, reached through the s_makers table, so
// replacing an entry there changes which screen runs without touching the phase logic.
cSequence* makeTorvLogo() { return new seqTorvLogo(); }
cSequence* makeLogo(const char* path, uint32_t mask, uint32_t ms, float speed) { return new seqLogo(path, mask, ms, speed); }
cSequence* makeMovie() { return new seqAdvMovie(); }
cSequence* makeSuperPlay(int32_t type) { return new seqSuperPlay(static_cast<seqSuperPlay::GHOSTTYPE>(type)); }
cSequence* makeExplanation(int32_t type, uint32_t mask) {
  return new seqAdvExplanation(static_cast<cVostAdvExplanation::EXPLANATION_TYPE>(type), mask);
}
cSequence* makeTitle() { return new seqGameTitle(); }
cSequence* makeEventRanking() { return new seqEventRanking(); }
cSequence* makeTARanking() { return new seqTARanking(); }
cSequence* makeLiveRace() { return new seqLiveRace(); }

cCredit* credit() {
  cSystem* s = cSystem::_pInstance;
  return s != nullptr ? s->pCredit : nullptr;
}

// A start cost of zero coins counts as free play too, so start alone is then enough and no coin is
// awaited.
bool freePlay(const cCredit& c) { return c.isFreePlay() || c.getCoinCost(false, kCREDIT_MODE_START) == 0; }

bool ghostComplete() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr && app->ghost != nullptr && app->ghost->getState() == iGhostResource::kSTATE_READY;
}

// The event result holds an event (its identifier is not 0xFFFF).
bool eventResultHeld() {
  cEventManager* events = cEventManager::_pInstance;
  const cEventResult* result = events != nullptr ? events->getEventResult() : nullptr;
  return result != nullptr && result->hasEvent();
}

// The flag is true from onCreate to onExit, the time in which nobody is playing.
void setIdle(bool idle) {
  if (cOstravWrapper* w = cOstravWrapper::_pInstance; w != nullptr) w->_bShutdownAllowed = idle;
}

uint32_t pressedButtons() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}

}  // namespace

// Static, so it outlives the sequence: each pass picks up the rotation of movies and explanations
// where the last one left it.
int32_t seqAdvertise::s_enExplanationID = 0;
// Reads the other way round from its name: false means the service logo is still to come.
// nextByPhase sets it as it starts the logo, and later passes skip it.
bool seqAdvertise::g_showOstravLogo = false;

const seqAdvertise::sChildMakers seqAdvertise::kDefaultMakers = {
    makeTorvLogo, makeLogo, makeMovie, makeSuperPlay, makeExplanation, makeTitle, makeEventRanking, makeTARanking,
    makeLiveRace,
};
seqAdvertise::sChildMakers seqAdvertise::s_makers = seqAdvertise::kDefaultMakers;

seqAdvertise::seqAdvertise() = default;

seqAdvertise::~seqAdvertise() { releaseOverlays(); }

void seqAdvertise::makeName() { attract::nameSequence(*this, "Advertise"); }

// The counter is a reference because the event page needs the network. At 5 with the network down,
// the licence page stands in and the counter goes back to 1; the caller's increment makes it 2, so
// the rotation goes on after the licence page and does not repeat it.
int32_t seqAdvertise::explanationType(int32_t& counter, bool networkReady) {
  switch (counter) {
    case 1:
      return cVostAdvExplanation::kTYPE_LICENSE;
    case 2:
      return cVostAdvExplanation::kTYPE_KOUDO;
    case 3:
      return cVostAdvExplanation::kTYPE_BATTLE;
    case 5:
      if (networkReady) return cVostAdvExplanation::kTYPE_EVENT;
      counter = 1;
      return cVostAdvExplanation::kTYPE_LICENSE;
    default:
      // A counter that picked the movie never reaches the explanation; type 0 all the same.
      return cVostAdvExplanation::kTYPE_LICENSE;
  }
}

void seqAdvertise::onCreate(void*) {
  // 1, 2.
  if (cApplication* app = cApplication::pInst; app != nullptr) app->ulCabinetStatus = kPlayState;
  slElapsed = 0;
  bLiveSignalSent = false;
  // Starting from zero means that coins already in the cabinet count as new on the first check,
  // which brings up the title.
  slLastCoins = 0;
  if (cTimer* t = cTimer::getInstance(); t != nullptr) slClock = t->createTimer();
  slLastRefresh = slElapsed;
  if (const cSystem* s = cSystem::_pInstance; s != nullptr) slMinutesToClose = s->getMinutesTillCloseTime();
  // 3.
  if (cVostPackManager::g_pVostPackManager != nullptr) {
    // The attract pack is made current before it is fetched. It stays the manager's: onExit has
    // the manager destroy it and only drops the pointer here.
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ADV);
    pAdvPack = cVostPackManager::getAdvPack();
    if (pAdvPack != nullptr) pAdvPack->initialize();
  }
  // 4.
  if (cCredit* c = credit(); c != nullptr) c->nCreditMode = kCREDIT_MODE_START;
  // Lets onExit tell whether there is a current pack of this sequence to destroy.
  bCreated = true;
  // The GL objects the program holds as each pass begins, in the flow log: a count that climbs
  // from pass to pass (a play between) is a leak of that kind.
  char objects[256];
  zirn::gl_objects_line(objects, sizeof objects);
  logFlowStep(objects);
  // 5.
  startChild(kPHASE_MAKER_LOGO, s_makers.torvLogo());
  // 6.
  pNews = std::make_unique<cVostAdvMessage>();
  pNews->clearNews();
  const cConfig* config = cSystem::getConfig();
  pNews->getNewsFromServerRequest(config != nullptr ? config->strNewsUrl : "");
  pNotice1 = std::make_unique<cVostAdvError1>();
  pNotice2 = std::make_unique<cVostAdvError2>();
  pVersion = std::make_unique<cVostAdvVersion>(kVersionText);
  pComment = std::make_unique<cVostAdvComment>();
  // 7.
  pEventUpdater = std::make_unique<cEventInfoUpdater>(false);
  // The updater is given the address of a member job, whose state refreshEventInfo polls.
  pEventUpdater->requestUpdater(&eventJob);
  // 8.
  if (const cCredit* c = credit(); c != nullptr && freePlay(*c)) {
    // In free play the start lamp is lit at once, as no coin has to come first. The pattern is
    // restarted after the mask has changed.
    cUi::lightPatternMask[1] |= attract::kLampStart;
    cUi::restartLightPattern();
  }
  // 9, 10.
  setIdle(true);
  if (cNetStatMonitor* net = cNetStatMonitor::_pInstance; net != nullptr) {
    net->requestCheckDBServer(1);
    net->requestCheckMatchServer(1);
    net->requestCheckEventServer(1);
  }
}

// The phase is set first, because a child that fails is passed over from that phase. The failure
// calls nextByPhase, which calls back here, until a child starts or the pass ends. With no
// sequence manager nobody takes the child, so it is deleted here and the chain runs through to the
// end of the pass.
void seqAdvertise::startChild(int32_t phase, cSequence* child) {
  setPhase(phase);
  cSequenceManager* sequences = cSequenceManager::_pInstance;
  slChild = sequences != nullptr && child != nullptr ? sequences->regist(child, slHandle, false) : kNoHandle;
  if (sequences == nullptr) delete child;
  // A screen that could not be made (or registered) is passed over as if it had ended.
  if (slChild == kNoHandle) nextByPhase(phase);
}

void seqAdvertise::startLogo(int32_t phase, const char* name, int32_t ms) {
  startChild(phase, s_makers.logo(VOST_GAMEPATH(name), kLogoMask, static_cast<uint32_t>(ms), 1.0f));
}

// The event ranking does not replace the time-attack one: nextByPhase lets the latter follow it.
// Without a held event the pass goes straight there.
void seqAdvertise::startRankings() {
  if (eventResultHeld()) {
    startChild(kPHASE_EVENT_RANKING, s_makers.eventRanking());
  } else {
    startChild(kPHASE_TA_RANKING, s_makers.taRanking());
  }
}

// This sequence's own handle goes along as the sender, which the children compare with their
// parent before they accept a signal.
void seqAdvertise::relay(long signal) {
  if (cSequenceManager* sequences = cSequenceManager::_pInstance; sequences != nullptr) {
    sequences->relaySignal(slHandle, slHandle, signal, nullptr);
  }
}

void seqAdvertise::onTick(void*) {
  const cSequenceManager* sequences = cSequenceManager::_pInstance;
  const cSequence* child = sequences != nullptr ? sequences->getSequence(slChild) : nullptr;
  // Until the child has left its new state nothing is relayed, no credit is taken and the clock
  // stands still.
  if (child == nullptr || child->slState == kSTATE_NEW) return;
  // 1.
  const cTimer* t = cTimer::getInstance();
  sTimerData* clock = t != nullptr ? t->getTimer(slClock) : nullptr;
  if (clock != nullptr) {
    clock->elapsed = attract::since(cTimer::getGameTime(), clock->start);
    slElapsed = clock->elapsed;
  } else {
    slElapsed = 0;
  }
  // 2.
  refreshEventInfo();
  // 3.
  const bool viewPhase = (slPhase >= kPHASE_MOVIE && slPhase <= kPHASE_TITLE) || slPhase == kPHASE_LIVE_RACE;
  if (viewPhase && (pressedButtons() & cUi::kBTN_VIEW) != 0) relay(attract::kSignalView);
  // 4.
  if (checkCredits()) return;
  // 5, 6.
  feedOverlays();
  checkLiveCast();
}

// Acts once per pass, when the job is done with result 2. The three getters are called for their
// effect on the event manager, their return values being unused. Dropping the updater afterwards
// makes the first test end later calls.
void seqAdvertise::refreshEventInfo() {
  if (pEventUpdater == nullptr || eventJob.getState() != cJobDesc::kSTATE_DONE || eventJob.slResult != 2) return;
  if (cEventManager* events = cEventManager::_pInstance; events != nullptr) {
    events->getCurrentEventInfo();
    events->getNextEventInfo();
    events->getEventResult();
  }
  pEventUpdater.reset();
}

// Returns true when it has relayed a signal. In free play only the start button matters; otherwise
// a covered play comes before a new coin.
bool seqAdvertise::checkCredits() {
  cCredit* c = credit();
  if (c == nullptr) return false;
  if (!freePlay(*c)) {
    // isEnough pays the play when the credits cover it: asked once a tick, here only.
    if (slPhase != kPHASE_SERVICE_LOGO && c->isEnough()) {
      c->nCreditMode = kCREDIT_MODE_NONE;
      relay(attract::kSignalStart);
      return true;
    }
    const int32_t coins = c->getCoins();
    // slLastCoins is the highest count seen in this pass, so one coin gives one signal: a count
    // going from 0 to 1 relays, staying at 1 does not, and going to 2 relays again.
    if (coins > slLastCoins) {
      slLastCoins = coins;
      relay(attract::kSignalCoin);
      return true;
    }
    return false;
  }
  if (seqcommon::isStartPressed()) {
    relay(attract::kSignalStart);
    return true;
  }
  return false;
}

void seqAdvertise::feedOverlays() {
  if (pNotice1 != nullptr) pNotice1->calc(slPhase, slElapsed, slMinutesToClose);
  if (pNotice2 != nullptr) pNotice2->calc(slPhase);
  if (pNews != nullptr) pNews->calc(slPhase);
  if (pVersion != nullptr) pVersion->calc(slPhase);
  if (pComment != nullptr) pComment->calc(slPhase);
}

// bLiveSignalSent limits the live race to one signal per pass; without it, the signal would go out
// on every tick while the information is there.
void seqAdvertise::checkLiveCast() {
  const cConfig* config = cSystem::getConfig();
  const cStoreMonitor* store = cStoreMonitor::_pInstance;
  if (config == nullptr || !config->bStoreLiveCastEnable || bLiveSignalSent || store == nullptr) return;
  if (!store->bLiveRaceInfo.load()) return;
  relay(attract::kSignalLive);
  bLiveSignalSent = true;
}

void seqAdvertise::onUpdate(void*) {
  // Asks for the closing time only at intervals; pNotice1 is given the stored minutes in between.
  if (attract::since(slElapsed, slLastRefresh) <= kCloseRefreshMs) return;
  if (const cSystem* s = cSystem::_pInstance; s != nullptr) slMinutesToClose = s->getMinutesTillCloseTime();
  slLastRefresh = slElapsed;
}

void seqAdvertise::onDraw(void*) {
  cCredit* c = credit();
  // The credit line is left off the rating logo altogether; on the service logo it is drawn with
  // its second argument false.
  if (c == nullptr || slPhase == kPHASE_RATING_LOGO) return;
  c->displayCreditInfo(static_cast<uint32_t>(slElapsed), slPhase != kPHASE_SERVICE_LOGO);
}

// The result decides the way on, whichever screen ended. Results 1 to 3 leave the loop; the coin,
// live and view codes jump out of the usual order. Anything else, such as the 0 of a screen that
// ran its time, goes on from slPhase, which still names the ended child.
void seqAdvertise::childTerminationHandler(long, long result) {
  if (cFeedback* wheel = cFeedback::pInstance; wheel != nullptr) wheel->servoOff();
  // Cleared before the next start, so that no path leaves the handle of an ended child behind.
  slChild = kNoHandle;
  switch (result) {
    case 1:
    case 3:
      slResult = kRESULT_PLAY;
      kill();
      return;
    case 2:
      slResult = kRESULT_INTERIM_CARD;
      kill();
      return;
    case attract::kSignalCoin:
      startChild(kPHASE_TITLE, s_makers.title());
      return;
    case attract::kSignalLive:
      startChild(kPHASE_LIVE_RACE, s_makers.liveRace());
      return;
    case attract::kSignalView:
      startRankings();
      return;
    default:
      nextByPhase(slPhase);
      return;
  }
}

void seqAdvertise::nextByPhase(int32_t phase) {
  switch (phase) {
    case kPHASE_MAKER_LOGO:
      if (!g_showOstravLogo) {
        g_showOstravLogo = true;
        startLogo(kPHASE_SERVICE_LOGO, "A015_ostravLogo_l", kServiceLogoMs);
      } else {
        startLogo(kPHASE_MIDDLEWARE_LOGO, "A110_logo_criware_m_R8", kLogoMs);
      }
      return;
    case kPHASE_SERVICE_LOGO:
      startLogo(kPHASE_MIDDLEWARE_LOGO, "A110_logo_criware_m_R8", kLogoMs);
      return;
    case kPHASE_MIDDLEWARE_LOGO:
      startLogo(kPHASE_FONT_NOTICE, "A120_font_copyrights_m_R8A", kLogoMs);
      return;
    case kPHASE_FONT_NOTICE:
      startLogo(kPHASE_TRAFFIC_RULE, "A130_traffic_rule_m_R8A", kLogoMs);
      return;
    case kPHASE_TRAFFIC_RULE:
      if (cSystem* s = cSystem::_pInstance; s != nullptr) s->Backup.update();
      // A finished ghost goes first and leaves the counter as it is. Otherwise 0 and 4 give the
      // movie and the other values a stock ghost followed by an explanation: from 0 the passes
      // show movie, licence, public road, battle, movie, then events.
      if (ghostComplete()) {
        startChild(kPHASE_LAST_REPLAY, s_makers.superPlay(seqSuperPlay::kGHOSTTYPE_LAST_RACE));
      } else if (s_enExplanationID == 0 || s_enExplanationID == 4) {
        s_enExplanationID = (s_enExplanationID + 1) % kExplanationCount;
        startChild(kPHASE_MOVIE, s_makers.movie());
      } else {
        startChild(kPHASE_GHOST_REPLAY, s_makers.superPlay(seqSuperPlay::kGHOSTTYPE_STOCK));
      }
      return;
    case kPHASE_MOVIE:
    case kPHASE_LAST_REPLAY:
    case kPHASE_EXPLANATION:
      startChild(kPHASE_TITLE, s_makers.title());
      return;
    case kPHASE_GHOST_REPLAY: {
      // explanationType may rewrite the counter, so it has to run before the increment.
      const int32_t type = explanationType(s_enExplanationID, seqcommon::isNetworkUsable());
      s_enExplanationID = (s_enExplanationID + 1) % kExplanationCount;
      startChild(kPHASE_EXPLANATION, s_makers.explanation(type, kExplanationMask));
      return;
    }
    case kPHASE_TITLE:
      // Only the USA region puts the rating logo between the title and the rankings.
      if (isRegionUSA()) {
        startLogo(kPHASE_RATING_LOGO, "A012_rating_l", kRatingLogoMs);
      } else {
        startRankings();
      }
      return;
    case kPHASE_RATING_LOGO:
      startRankings();
      return;
    case kPHASE_EVENT_RANKING:
      startChild(kPHASE_TA_RANKING, s_makers.taRanking());
      return;
    default:
      // 13 the time-attack ranking, 14 the live race: the pass is over.
      slResult = kRESULT_PASS_DONE;
      kill();
      return;
  }
}

// Called from onExit and again from the destructor; resetting an empty pointer does nothing, so
// the second call is harmless.
void seqAdvertise::releaseOverlays() {
  pEventUpdater.reset();
  pNews.reset();
  pNotice1.reset();
  pNotice2.reset();
  pVersion.reset();
  pComment.reset();
}

void seqAdvertise::onExit(void*) {
  setIdle(false);
  // Both masks are cleared, which also takes away the start lamp set for free play, and the
  // restart follows the change as in onCreate.
  cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
  cUi::restartLightPattern();
  releaseOverlays();
  // A clock below zero means that no timer was made, so there is none to delete.
  if (cTimer* t = cTimer::getInstance(); t != nullptr && slClock >= 0) t->deleteTimer(slClock);
  slClock = -1;
  if (bCreated && cVostPackManager::g_pVostPackManager != nullptr) {
    cVostPackManager::destroyCurrent();
    cVostPackManager::resetCurrent();
  }
  pAdvPack = nullptr;
}
