// seqBattleCondSelect: the condition select's phases shared by the in-store and the network
// variant.
#include "game/battle/SeqBattleCondSelect.h"

#include <cstdlib>
#include <string>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/battle/BattleRoot.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/SelectionMessage.h"
#include "game/carsim/VehicleSenders.h"
#include "game/course/Course.h"
#include "game/course/CourseSelectModel.h"
#include "game/course/seam/CourseModel.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/network/MatchInterface.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostCourseModel.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMatchingSubPack.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/timeattack/CourseRefusal.h"
#include "game/vostmodules/VostModule.h"

namespace {

// Runs the condition select as a phase machine in which two cabinets agree on a course and on
// boost, then loads the race. onTick() checks the match's progress and a lost rival, then lets
// tickPhase() run the current phase, which moves on through enter(). The chooser walks through
// course, direction, weather and time while the waiting side follows its messages; both meet again
// in the boost select and share the path to loading. ulCourseCode and slState carry the selection
// on both sides. slDeadline is shared by the phases, so whoever enters a timed phase sets it anew.
int32_t now() { return seqcommon::now(); }
bool reached(int32_t deadline) { return seqcommon::isTimeReached(deadline); }
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
uint8_t brake() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ucBrake : 0;
}
cFeedback* feedback() { return cApplication::pInst != nullptr ? cApplication::pInst->getFeedback() : nullptr; }
void lamps(uint32_t mask) { seqcommon::setLamps(mask); }

}  // namespace

// Covers a select destroyed without onExit(). After onExit() the pointers are null and these
// deletes do nothing.
seqBattleCondSelect::~seqBattleCondSelect() {
  removeWatcher();
  deletePreview();
  delete pScreen;
  delete pMusic;
  delete pRefusal;
}

// Takes away the model alone and leaves its place on the screen. isPreviewDrawn() needs both, so
// drawing stops at once.
void seqBattleCondSelect::deletePreviewModel() {
  delete pPreview;
  pPreview = nullptr;
}

void seqBattleCondSelect::deletePreview() {
  deletePreviewModel();
  delete pPreviewPlace;
  pPreviewPlace = nullptr;
}

// On the random entry there is no record: the place is told so with null, and the model keeps the
// course requested last. Before the direction list exists the course shows forward; afterwards
// cursor 1 means reverse.
void seqBattleCondSelect::previewFollow() {
  const cCourseData* c = pCourses != nullptr ? pCourses->getCurrentData() : nullptr;
  if (pPreviewPlace != nullptr) pPreviewPlace->changeCourseModel(c != nullptr ? c->szIdentifier : nullptr);
  if (pPreview == nullptr || c == nullptr) return;
  const int32_t direction = pDirections != nullptr ? pDirections->getCursor() : 0;
  pPreview->request(static_cast<unsigned long>(c->slNumber),
                    direction == 1 ? kCOURSE_DIRECTION_INDEX_REVERSE : kCOURSE_DIRECTION_INDEX_FORWARD);
}

// A random choice must hide the preview, because the model still holds the course that was under
// the cursor before. onDraw() relies on this test for both pointers being set.
bool seqBattleCondSelect::isPreviewDrawn() const {
  const bool phase = (slPhase >= kPHASE_COURSE && slPhase <= kPHASE_TIME) || slPhase == kPHASE_FIXED_WAITING;
  return phase && pPreview != nullptr && pPreviewPlace != nullptr && slRandomMode != 1 &&
         ulCourseCode != battle::kCOURSE_RANDOM_CURSOR;
}

// Null without a session, and also when the session's interface is of another kind, so each caller
// tests the result.
cMatchInterface* seqBattleCondSelect::match() const {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? dynamic_cast<cMatchInterface*>(s->pMatchInterface) : nullptr;
}

// Local side 1 is actor 1 and the chooser. Any other side, or no session, counts as actor 0, the
// waiting side.
int32_t seqBattleCondSelect::ownActorId() const {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->slLocalSide == 1 ? 1 : 0;
}
bool seqBattleCondSelect::isChooser() const { return ownActorId() == 1; }

int32_t seqBattleCondSelect::random() const { return _pRandom != nullptr ? _pRandom() : std::rand(); }

// Clearing the flag makes the new phase run its entry block on its first tick. Setting slPhase
// without it would skip dialogs, lamps and deadlines.
void seqBattleCondSelect::enter(int32_t phase) {
  setPhase(phase);
  bPhaseEntered = false;
}

// The watcher is taken off the client before it is deleted, so the client is not left with a dead
// pointer. A repeated call does nothing.
void seqBattleCondSelect::removeWatcher() {
  if (pWatcher == nullptr) return;
  if (cUDPClient* client = cUDPClient::getInstance()) client->removeWatcher(pWatcher);
  delete pWatcher;
  pWatcher = nullptr;
}

void seqBattleCondSelect::onCreate(void*) {
  pCourses.reset();
  pDirections.reset();
  pWeathers.reset();
  pTimes.reset();
  ulCourseCode = battle::kCOURSE_NONE;
  slState = kSTATE_START;
  bOwnBoost = bRivalBoost = true;
  slRivalBGM = -1;
  // Without the screen manager both stay null and the select still runs through its phases; this
  // is why later code tests pScreen and pMusic at each use.
  if (cVostManager::g_pVostManager != nullptr) {
    pScreen = new cVostCourseSelectTA(false);
    pScreen->initialize();
    pScreen->requestLoad();
    pMusic = new cVostBGMSelect();
  }
  battle::menuBackgroundDefault();
  battle::headlineGray();
  slLastHeard = now();
  enter(phaseWaitScreen());
}

// ---- Sending and reading --------------------------------------------------------------------

uint32_t seqBattleCondSelect::courseCodeOfCursor() const {
  // The waiting side, and the chooser before its course list exists, have no cursor to read: the
  // stored code comes back unchanged.
  if (!isChooser() || pCourses == nullptr) return ulCourseCode;
  const cCourseData* c = pCourses->getCurrentData();
  // No record means the random entry. Once a course has been drawn the cursor still stands there,
  // so the decided state keeps the drawn code from being replaced by the random marker.
  if (c == nullptr) return slState == kSTATE_DECIDED ? ulCourseCode : battle::kCOURSE_RANDOM_CURSOR;
  // A field whose list is not made yet goes in as -1.
  return battle::courseCode(pDirections != nullptr ? pDirections->getCursor() : -1,
                            pWeathers != nullptr ? pWeathers->getCursor() : -1, pTimes != nullptr ? pTimes->getCursor() : -1,
                            c->slCourseType, c->slNumber);
}

void seqBattleCondSelect::sendSelection() {
  // Refreshed before the rate test below, so the screen gets the current code even on ticks that
  // send nothing.
  if (isChooser() && pCourses != nullptr) ulCourseCode = courseCodeOfCursor();
  if (isNetwork()) {
    ++ulSendCounter;
    // The network variant sends on each fourth call and also at once when the phase has changed.
    // Calls 4 and 8 send, for example, and call 5 does too if a new phase began there. In-store,
    // each call sends.
    const bool due = ulSendCounter % 4 == 0 || slPhase != slLastSendPhase;
    slLastSendPhase = slPhase;
    if (!due) return;
  }
  battle::sSelectionMessage m;
  m.slGameTime = now();
  m.ulCourseCode = ulCourseCode;
  m.ucState = static_cast<uint8_t>(slState);
  m.bBoost = bOwnBoost;
  m.scBGMIndex = static_cast<int8_t>(pMusic != nullptr ? pMusic->getBGMIndex() : -1);
  uint8_t bytes[battle::sSelectionMessage::kSize];
  const cGameSession* s = cGameSession::_pInstance;
  m.encode(bytes, s != nullptr ? s->pMatchInterface : nullptr);
  ++slSent;
  if (cUDPClient* client = cUDPClient::getInstance()) {
    cHostEntry peer = client->getDataPeer();
    client->send(bytes, battle::sSelectionMessage::kSize, &peer);
  }
}

void seqBattleCondSelect::readSelections() {
  if (pWatcher == nullptr) return;
  const cGameSession* s = cGameSession::_pInstance;
  iMatchInterface* cipher = s != nullptr ? s->pMatchInterface : nullptr;
  uint8_t bytes[battle::sSelectionMessage::kSize];
  // Drains the queue, so when several messages wait, the newest one has the last word.
  while (pWatcher->getData(bytes)) {
    battle::sSelectionMessage m;
    // A refused message is skipped before the clock below, so it does not count as a sign of life
    // from the rival.
    if (!m.read(bytes, sizeof bytes, cipher)) continue;
    slLastHeard = now();
    switch (slPhase) {
      case kPHASE_BOOST_WAITING:
        if (m.ucState == kSTATE_SENT) break;  // the chooser's final word: keep what we had
        ulCourseCode = m.ulCourseCode;
        bRivalBoost = m.bBoost;
        break;
      case kPHASE_BOOST_CHOOSER:
        // The chooser has already fixed the course, so only the boost wish is taken from the other
        // side.
        bRivalBoost = m.bBoost;
        break;
      default:
        ulCourseCode = m.ulCourseCode;
        slState = m.ucState;
        // The rival's song is taken in this branch only. tickBoost() uses the value that arrived
        // before the boost select began.
        slRivalBGM = m.scBGMIndex;
        break;
    }
  }
}

void seqBattleCondSelect::updateDriverProfile() {
  cVostMatchingSubPack* sub = battle::matchingSubPack();
  const cGameSession* s = cGameSession::_pInstance;
  if (sub == nullptr || s == nullptr) return;
  const auto* own = s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
  // An opponent that is not a cPlayer has no player data here, and null goes to the tab.
  const auto* rival = dynamic_cast<const cPlayer*>(s->pOpponent);
  const unsigned long tab = ulProfileTab;
  sub->updateTab(static_cast<long>(ulCourseCode), own, rival != nullptr ? &rival->playerData : nullptr, tab);
}

// ---- Input -----------------------------------------------------------------------------------

void seqBattleCondSelect::countdown() {
  const int32_t left = slDeadline - now();
  battle::topBarTimeLeft(left > 0 ? left / 1000 : 0);
  // At most one cue per tick, then the mark drops by one second. Starting from 6, the first cue
  // comes at 6000 ms left and the next at 5000; at -1 the cues are over until a phase sets the
  // mark again.
  if (slCountdown >= 0 && left <= slCountdown * 1000) {
    seqcommon::playCue("time_aleat_light");
    --slCountdown;
  }
}

int32_t seqBattleCondSelect::steer(tSelector<cCourseData>* courses, tSelector<char*>* field, bool decideAllowed) {
  const uint32_t trg = pressed();
  // Returns 1 when the cursor moved, 2 when the choice is decided and 0 otherwise. A move wins
  // over a decide press in the same tick, and after the deadline moves no longer count.
  const bool expired = reached(slDeadline);
  if (!expired && (trg & (kBTN_PREV | kBTN_NEXT)) != 0) {
    const int32_t step = (trg & kBTN_PREV) != 0 ? -1 : 1;
    if (courses != nullptr) courses->move(step, true);
    if (field != nullptr) field->move(step, true);
    seqcommon::playCue("cursol_move");
    return 1;
  }
  // An expired deadline decides whatever is under the cursor, but it too has to wait until
  // deciding is allowed.
  if (decideAllowed && (expired || (trg & kBTN_DECIDE) != 0)) {
    seqcommon::playCue("kettei_norm");
    return 2;
  }
  countdown();
  return 0;
}

// ---- Phases ----------------------------------------------------------------------------------

void seqBattleCondSelect::tickWaitScreen() {
  // Loading advances one call per tick, and the effect is created only when it has finished.
  // Without a screen the phase passes straight on.
  if (pScreen != nullptr && !pScreen->isCompletedLoad()) {
    pScreen->updateLoadResource();
    return;
  }
  if (pScreen != nullptr) pScreen->createEffect();
  enter(phaseRivalInfo());
}

void seqBattleCondSelect::enterRivalInfo() {
  if (cMatchInterface* m = match()) m->requestOpponentInfo();
  // This is the least time the dialog stays, not a limit: apart from a missing record,
  // tickRivalInfo() acts only after it has passed.
  slDeadline = now() + kRivalInfoMs;
  ulCourseCode = battle::kCOURSE_NONE;
  battle::makeEntryPackCurrent();
  battle::showDialog(rscDialogMessagesUTF8::betrieve_opponent);
  bWaitingDialog = true;
  battle::menuBackgroundDefault();
  battle::headlineGray();
}

void seqBattleCondSelect::afterRivalInfo() {
  bWaitingDialog = false;
  battle::headline(22);
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->startMatching();
  if (cVostMatchingSubPack* sub = battle::matchingSubPack()) {
    sub->startDriverProfile(static_cast<cVostBattleInfo::BATTLE_TYPE>(driverProfileType()), ownActorId() == 1);
  }
  // The selection messages can be received from here on, so the watcher has to exist before either
  // side enters a phase that reads them.
  pWatcher = new cUDPWatcher(battle::sSelectionMessage::kTag, battle::sSelectionMessage::kSize, kWatcherDepth);
  if (cUDPClient* client = cUDPClient::getInstance()) {
    client->addWatcher(pWatcher);
  } else {
    pWatcher->init();
  }
  // The time before the watcher existed must not count as silence of the rival.
  slLastHeard = now();
  if (isEvent()) {
    // An event leaves nothing to choose, so the selection counts as decided without passing
    // through the course phases.
    slState = kSTATE_DECIDED;
    enter(6);
  } else if (isChooser()) {
    if (pScreen != nullptr) pScreen->startYouSelectCrs();
    slState = kSTATE_SELECTING;
    slDeadline = now() + kPlayerInfoMs;
    slCountdown = 6;
    enter(phasePlayerInfo());
  } else {
    if (cVostMatchingSubPack* sub = battle::matchingSubPack()) sub->startWaitCrsSelection();
    battle::topBarSystemWait();
    // No deadline is set for this side: it waits until a message from the chooser changes slState.
    slState = kSTATE_WAITING;
    enter(kPHASE_WAIT_CHOICE);
  }
}

void seqBattleCondSelect::tickRivalInfo() {
  cMatchInterface* m = match();
  // The last step of this phase, reached over several ticks: the ready message goes out, onTick()
  // raises the step when the match answers, the dialog is told to close, and once it has closed
  // the select moves on.
  if (reached(slDeadline) && bInfoAcknowledged && !battle::isDialogOpen()) {
    afterRivalInfo();
    return;
  }
  if (m != nullptr && m->getResult() == cMatchInterface::kRESULT_NO_RECORD) {
    onInfoError();
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    enter(phaseInfoError());
    return;
  }
  if (!reached(slDeadline) || m == nullptr || m->getProgress() < cMatchInterface::kPROGRESS_SYNC) return;
  if (slRivalInfoStep == 0) {
    m->sendCourseSelectReady();
    // Step 1 marks the ready message as sent, so it does not go out again on the next tick.
    slRivalInfoStep = 1;
  } else if (slRivalInfoStep >= 2 && !bInfoAcknowledged) {
    bInfoAcknowledged = true;
    // Only 2 becomes 3. A 4 that onTick() has set already, for a course decided early, must stay,
    // because later phases wait for it.
    if (slRivalInfoStep == 2) slRivalInfoStep = 3;
    seqcommon::playCue("kettei_norm");
    battle::closeDialog();
  }
}

void seqBattleCondSelect::tickInfoError() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    slDeadline = now() + kErrorMs;
    battle::showDialog(rscDialogMessagesUTF8::opponent_info_missing);
    return;
  }
  // The dialog is closed at the deadline, and the phase goes on in a later tick, once it is really
  // gone. A dialog that closes early does not shorten the wait.
  if (battle::isDialogOpen()) {
    if (reached(slDeadline)) battle::closeDialog();
    return;
  }
  if (!reached(slDeadline)) return;
  slResult = kRESULT_NO_RIVAL_INFO;
  if (cGameSession* s = cGameSession::_pInstance) s->incMatchingLostCounterBackground();
  enter(kPHASE_END);
}

void seqBattleCondSelect::enterProfile(uint32_t lampMask, int32_t guide) {
  // Called on each tick by the two profile phases; the flag test makes it act on the first one
  // only.
  if (bPhaseEntered) return;
  bPhaseEntered = true;
  lamps(lampMask);
  battle::startGuide(guide);
  battle::menuBackgroundRed();
  battle::headlineRed();
}

uint32_t seqBattleCondSelect::turnProfileTabs() {
  const uint32_t trg = pressed();
  if ((trg & (kBTN_TAB_PREV | kBTN_TAB_NEXT)) != 0) {
    const uint32_t n = profileTabs();
    // Adding n before subtracting keeps the unsigned value from wrapping below zero: with 3 tabs,
    // tab 0 steps back to (0 + 3 - 1) % 3 = 2. profileTabs() must not be 0.
    ulProfileTab = (trg & kBTN_TAB_NEXT) != 0 ? (ulProfileTab + 1) % n : (ulProfileTab + n - 1) % n;
    seqcommon::playCue("cursol_move");
  }
  updateDriverProfile();
  return trg;
}

void seqBattleCondSelect::tickPlayerInfo() {
  enterProfile(0xC080, 65542);
  countdown();
  const uint32_t trg = turnProfileTabs();
  // The decide press ends the profile early; otherwise its deadline does.
  if ((trg & 0x1u) == 0 && !reached(slDeadline)) return;
  if (cVostMatchingSubPack* sub = battle::matchingSubPack()) sub->endDriverProfile();
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  // From here on courseCodeOfCursor() reads this list and no longer returns the stored code.
  pCourses = std::make_unique<battle::cBattleCourseSelector>(cCourseDB::getInstance());
  slDeadline = now() + kCourseMs;
  slCountdown = 6;
  seqcommon::playCue("kettei_norm");
  enter(kPHASE_COURSE);
}

void seqBattleCondSelect::tickCourse() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    lamps(0xC3);
    battle::startGuide(65538);
    battle::headline(15);
    if (pScreen != nullptr && pCourses != nullptr) pScreen->start(pCourses.get());
    if (pMusic != nullptr) pMusic->start(cVostBGMSelect::kOPTION_CHOOSE);
    // The place and the model are made together and only once. Without the screen manager there is
    // no preview, and previewFollow() copes with both being null.
    if (cVostManager::g_pVostManager != nullptr && pPreview == nullptr) {
      pPreviewPlace = new cVostCourseModel();
      pPreview = new cEasyCourseSelectModel();
      pPreview->initialize();
    }
    previewFollow();
    // Until the guard has passed, steer() is not allowed to decide, so a press carried over from
    // the profile screen does not pick a course.
    slGuard = now() + kGuardMs;
  }
  if (pScreen != nullptr) pScreen->endYouSelectCrs();
  const int32_t r = steer(pCourses.get(), nullptr, reached(slGuard));
  if (r == 1) {
    // Moving the cursor lifts the guard at once, as the player is clearly choosing by then.
    slGuard = now();
    const cCourseData* c = pCourses->getCurrentData();
    if (pMusic != nullptr) pMusic->changePreset(c != nullptr ? static_cast<int32_t>(c->ulSongForDay) : cVostBGMSelect::kRandomKey);
    if (pScreen != nullptr) pScreen->slCursor = pCourses->getCursor();
    previewFollow();
    return;
  }
  if (r != 2) return;
  // The random entry has to leave here: the direction list below dereferences the current record,
  // which that entry does not have.
  if (pCourses->isRandom()) {
    enter(kPHASE_RANDOM);
    return;
  }
  pDirections = std::make_unique<battle::cBattleFieldSelector>(*pCourses->getCurrentData(), battle::cBattleFieldSelector::kDIRECTION);
  battle::headline(16);
  if (pScreen != nullptr) pScreen->startRoute();
  if (pPreviewPlace != nullptr) pPreviewPlace->decide();
  // The deadline starts afresh for each field, so time saved on the course is not carried over.
  slDeadline = now() + kFieldMs;
  slCountdown = 6;
  enter(kPHASE_DIRECTION);
}

void seqBattleCondSelect::tickRandom() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    slDeadline = now() + kRandomMs;
    battle::showDialog(rscDialogMessagesUTF8::coursefix_random);
    return;
  }
  if (!reached(slDeadline)) return;
  // The draw happens once, after the dialog has had its time; the hook replaces the standard
  // generator when it is set.
  ulCourseCode = battle::randomCourse(_pRandom != nullptr ? _pRandom : [] { return std::rand(); });
  if (pScreen != nullptr) pScreen->decideAll();
  // Has to be set in the same tick as the draw. onTick() sends right after this phase, and in any
  // other state courseCodeOfCursor() would overwrite the drawn course.
  slState = kSTATE_DECIDED;
  if (pMusic != nullptr) pMusic->bLocked = true;
  // Mode 1 hides the preview, tells tickFixed() that the random dialog is already showing, and
  // later goes into the race as its course result.
  slRandomMode = 1;
  slDeadline = now() + kFixedMs;
  enter(kPHASE_FIXED_CHOOSER);
}

void seqBattleCondSelect::tickField(int32_t phase) {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    lamps(0xC3);
  }
  battle::cBattleFieldSelector* list =
      phase == kPHASE_DIRECTION ? pDirections.get() : phase == kPHASE_WEATHER ? pWeathers.get() : pTimes.get();
  // Unlike the course phase there is no guard: a decide press counts from the first tick.
  const int32_t r = steer(nullptr, list, true);
  if (r == 1) {
    // Of the three fields only the direction changes the preview model.
    if (phase == kPHASE_DIRECTION) previewFollow();
    if (pScreen != nullptr) {
      // The time cursor goes in first and the weather cursor second, the reverse of the method's
      // name. A list not made yet counts as 0.
      pScreen->changeWeatherTime(pTimes != nullptr ? pTimes->getCursor() : 0, pWeathers != nullptr ? pWeathers->getCursor() : 0);
    }
    if (phase == kPHASE_TIME && pMusic != nullptr && pCourses != nullptr && pCourses->getCurrentData() != nullptr) {
      const cCourseData* c = pCourses->getCurrentData();
      // Time cursor 1 stands for night and picks the night song; any other value picks the day
      // song.
      pMusic->changePreset(static_cast<int32_t>(pTimes->getCursor() == 1 ? c->ulSongForNight : c->ulSongForDay));
    }
    return;
  }
  if (r != 2) return;
  if (pScreen != nullptr) {
    if (phase == kPHASE_DIRECTION) pScreen->endRoute();
    if (phase == kPHASE_WEATHER) pScreen->endWeather();
    if (phase == kPHASE_TIME) pScreen->endTime();
  }
  if (phase == kPHASE_TIME) {
    // The song is locked once the last field is decided, before the boost select takes its index.
    if (pMusic != nullptr) pMusic->bLocked = true;
    slDeadline = now() + 1000;
    enter(kPHASE_TIME_END);
    return;
  }
  // A short pause of 50 ms separates the fields; after the time, the last one, it is 1000 ms.
  slDeadline = now() + 50;
  enter(phase == kPHASE_DIRECTION ? kPHASE_DIRECTION_END : kPHASE_WEATHER_END);
}

void seqBattleCondSelect::tickFieldEnd(int32_t phase) {
  if (!reached(slDeadline)) return;
  const cCourseData* c = pCourses != nullptr ? pCourses->getCurrentData() : nullptr;
  // The model goes as soon as the direction is decided, while its place on the screen stays until
  // tickFixed().
  if (phase == kPHASE_DIRECTION_END) deletePreviewModel();
  if (phase == kPHASE_DIRECTION_END && c != nullptr) {
    battle::headline(17);
    if (pScreen != nullptr) pScreen->startWeather();
    // Each later list is built from the chosen course's record only now, so until then its field
    // counts as not chosen in the course code.
    pWeathers = std::make_unique<battle::cBattleFieldSelector>(*c, battle::cBattleFieldSelector::kWEATHER);
    slDeadline = now() + kFieldMs;
    slCountdown = 6;
    enter(kPHASE_WEATHER);
  } else if (phase == kPHASE_WEATHER_END && c != nullptr) {
    pTimes = std::make_unique<battle::cBattleFieldSelector>(*c, battle::cBattleFieldSelector::kTIME);
    battle::headline(18);
    if (pScreen != nullptr) pScreen->startTime();
    slDeadline = now() + kFieldMs;
    slCountdown = 6;
    enter(kPHASE_TIME);
  } else {
    // All the cursors now go into the final code. The lists stay alive, so later sends compute the
    // same value again.
    ulCourseCode = courseCodeOfCursor();
    if (pScreen != nullptr) pScreen->decideAll();
    slState = kSTATE_DECIDED;
    slDeadline = now() + kFixedMs;
    enter(kPHASE_FIXED_CHOOSER);
  }
}

// tickFixed() calls this for both sides, so their boost selects start alike. It also closes the
// dialog that announced the course.
void seqBattleCondSelect::startBoostScreen() {
  // The two sides exchange nothing while the course shows as fixed (and the waiting side sends
  // nothing before the boost select): the boost select's silence counts from its own start.
  slLastHeard = now();
  slDeadline = now() + kBoostMs;
  slCountdown = 6;
  if (pScreen != nullptr) {
    pScreen->startBoost(ulCourseCode, static_cast<cVostBoost::RANDOM_SELECT_MODE>(slRandomMode));
    const cGameSession* s = cGameSession::_pInstance;
    // Either name may be missing; an empty text takes its place.
    pScreen->setName(s != nullptr && s->pPlayer != nullptr ? s->pPlayer->getName() : "",
                     s != nullptr && s->pOpponent != nullptr ? s->pOpponent->getName() : "");
  }
  battle::closeDialog();
}

void seqBattleCondSelect::tickFixed(bool chooser) {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    seqcommon::lampsOff();
    if (!chooser) {
      cVostMatchingSubPack* sub = battle::matchingSubPack();
      // The waiting side learns from the matching panel whether the choice was random. In an event
      // the mode stays as it was.
      if (!isEvent() && sub != nullptr) slRandomMode = sub->isRandomDecide() ? 1 : 0;
      battle::showDialog(slRandomMode == 1 ? rscDialogMessagesUTF8::coursefix_random : rscDialogMessagesUTF8::coursefix);
    } else if (slRandomMode != 1) {
      battle::showDialog(rscDialogMessagesUTF8::coursefix);
    }
  }
  if (!reached(slDeadline)) return;
  // Each side closes its own screens: the waiting side its profile and wait display, the chooser
  // its course screen and preview.
  if (!chooser) {
    if (cVostMatchingSubPack* sub = battle::matchingSubPack()) {
      sub->endDriverProfile();
      sub->endWaitCrsSelection();
    }
    if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  } else {
    if (pScreen != nullptr) pScreen->end();
    deletePreview();
  }
  startBoostScreen();
  enter(chooser ? kPHASE_BOOST_CHOOSER : kPHASE_BOOST_WAITING);
}

void seqBattleCondSelect::tickWaitChoice() {
  enterProfile(0xC000, 65543);
  // Read before the tabs are updated, so the profile follows the course that the chooser has under
  // its cursor now.
  readSelections();
  turnProfileTabs();
  // There is no time limit of its own here. The phase ends with the chooser's decided state, or by
  // onTick() when the rival is lost.
  if (slState != kSTATE_DECIDED) return;
  if (cVostMatchingSubPack* sub = battle::matchingSubPack()) sub->decideEffect();
  slDeadline = now() + kFixedMs;
  enter(kPHASE_FIXED_WAITING);
}

void seqBattleCondSelect::tickBoost(bool chooser) {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    battle::headline(boostHeadline());
    battle::startGuide(0x10000);
    if (pMusic != nullptr) {
      // The chooser keeps its own song, and the waiting side takes the one last received from the
      // chooser.
      pMusic->setDecided(chooser ? (isEvent() ? cVostBGMSelect::kOPTION_APPLY : cVostBGMSelect::kOPTION_CHOOSE)
                                 : (isEvent() ? cVostBGMSelect::kOPTION_APPLY : cVostBGMSelect::kOPTION_DECIDED),
                         chooser ? pMusic->getBGMIndex() : slRivalBGM);
    }
  }
  readSelections();
  // Read anew on each tick: the brake pressed to half or beyond turns boost off, and letting go
  // turns it on again. What counts is the pedal at the end.
  bOwnBoost = brake() < kBRAKE_HALF;
  if (pScreen != nullptr) pScreen->updateBoost(bOwnBoost, bRivalBoost, false);
  countdown();
  if (chooser) {
    if (!reached(slDeadline)) return;
    // One wish for boost is enough: own off and rival on gives on, and only two refusals turn it
    // off.
    if (cMatchInterface* m = match()) m->sendCourseNumber(static_cast<int32_t>(ulCourseCode), bOwnBoost || bRivalBoost);
    afterSendCourseNumber();
    // This state still goes out in the same tick, since onTick() sends after the phase. In the
    // network variant the phase change below makes that message due.
    slState = kSTATE_SENT;
  } else if (slRivalInfoStep < 4) {
    return;
  }
  removeWatcher();
  battle::topBarSystemWait();
  seqcommon::playCue("kettei_norm");
  enter(kPHASE_BOOST_DECIDED);
}

void seqBattleCondSelect::tickBoostDecided() {
  cMatchInterface* m = match();
  if (!bPhaseEntered) {
    // The phase does not count as entered, and its deadline does not run, until the match confirms
    // the course.
    if (m != nullptr && !m->isCourseDecided()) return;
    bPhaseEntered = true;
    slDeadline = now() + boostDecidedMs();
    // The match's answer replaces both wishes, so the two cabinets show the same result. Without a
    // match boost is on.
    bFinalBoost = m == nullptr || m->isBoostEnable();
    if (pScreen != nullptr) pScreen->updateBoost(bFinalBoost, bFinalBoost, true);
    return;
  }
  if (!reached(slDeadline)) return;
  if (pScreen != nullptr) pScreen->endBoost();
  // tickDecided() waits for this fade before it puts up the loading screen.
  if (cVostManager* v = cVostManager::g_pVostManager) v->FadeOut(30.0f);
  battle::closeDialog();
  if (pMusic != nullptr) pMusic->stop();
  enter(kPHASE_DECIDED);
}

void seqBattleCondSelect::tickDecided() {
  const cVostManager* v = cVostManager::g_pVostManager;
  // The flag splits the phase over two ticks: one starts the loading screen, the next enters the
  // load, so the heavy work does not run in the tick that requests the screen.
  if (bLoadEntered) {
    enter(kPHASE_LOAD);
    return;
  }
  if ((v != nullptr && !v->isFadeFinish()) || slRivalInfoStep < 4) return;
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->clearFontCacheAll();
    m->startLoadingScreen(static_cast<cVostManager::LoadingScreenType>(loadingScreenType()), false);
  }
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  battle::stopGuide();
  if (cFeedback* f = feedback()) f->servoOff();
  // The course number held by the match replaces the local code, so the race is built from what
  // was agreed.
  if (cMatchInterface* m = match()) ulCourseCode = static_cast<uint32_t>(m->getCourseNumber());
  bLoadEntered = true;
}

void seqBattleCondSelect::tickLoad() {
  // The screen is no longer needed, and onTick() stops updating it from this phase on.
  delete pScreen;
  pScreen = nullptr;
  cGameSession* s = cGameSession::_pInstance;
  cRace* race = s != nullptr ? s->pRace : nullptr;
  if (race == nullptr) {
    slResult = kRESULT_LOADED;
    enter(kPHASE_END);
    return;
  }
  // The match's clock offset becomes the base of the race start, which lets both cabinets count
  // from a common time.
  if (cMatchInterface* m = match()) race->slStartBase = m->getSyncTimeOffset();
  race->createCourse(ulCourseCode, true);
  race->ucCourseResult = slRandomMode == 1 ? 1 : 0;
  const int32_t own = ownActorId();
  auto* sender = new cNetKelmCarSender(s->pOpponent);
  sender->bEverySixth = s->getSessionMode() == cGameSession::kSESSION_MODE_NET_BATTLE;
  race->addActor(own, new cActor(s->pPlayer, sender));
  // The rival takes the other slot, 1 - own: with the own car in slot 1 the rival's goes into slot
  // 0.
  if (s->pOpponent != nullptr) race->addActor(1 - own, new cActor(s->pOpponent, makeRivalCar()));
  race->initCarProgram();
  enter(kPHASE_ASYNC_LOAD);
}

void seqBattleCondSelect::tickAsyncLoad() {
  cGameSession* s = cGameSession::_pInstance;
  cRace* race = s != nullptr ? s->pRace : nullptr;
  if (race == nullptr) return;
  auto* course = dynamic_cast<cCourse*>(race->pCourse);
  // The course comes first: while it is still loading, the car models are not updated.
  if (course != nullptr && course->pModel != nullptr && !course->pModel->createPolling()) return;
  bool loaded = true;
  for (int32_t i = 0; i < cRace::kSlots; ++i) {
    cActor* a = race->getActor(i);
    iCarModel* model = a != nullptr ? a->pCarModel : nullptr;
    if (model == nullptr) continue;
    // Called for each model even when an earlier one is not ready, so the cars load side by side.
    // The command queue must be empty too before a car counts as loaded.
    model->update(nullptr, false);
    loaded = loaded && model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0;
  }
  if (!loaded) return;
  // A course whose road or paths could not be used is not raced: the player is told which, and
  // the match is left at once, so that the peer's start waits end as they end on an opponent
  // who is gone (its sync error); neither cabinet races on the empty road.
  if (const cCourse* refused = cCourseRefusal::refusedCourse(*race)) {
    // The fade and the loading screen from the phases before would cover the notice, so both are
    // taken away first.
    if (cVostManager* v = cVostManager::g_pVostManager) {
      v->stopLoadingScreen();
      v->clearFontCacheAll();
      v->FadeReset();
    }
    if (cFeedback* f = feedback()) f->servoOn();
    if (cMatchInterface* m = match()) m->leave();
    delete pRefusal;
    pRefusal = new cCourseRefusal;
    pRefusal->start(*refused);
    logFlowStep(("refused Course: " + cCourseRefusal::courseName(*refused)).c_str());
    enter(kPHASE_COURSE_REFUSED);
    return;
  }
  // Combining needs finished models, so it comes after the loading test and after the course has
  // been accepted.
  race->combineTexture();
  race->combineCarObject();
  race->initEffect(false);
  slResult = kRESULT_LOADED;
  enter(kPHASE_END);
}

void seqBattleCondSelect::tickCourseRefused() {
  // The notice is ticked until it reports that it is done. Only then does the select end, with a
  // result of its own.
  if (pRefusal != nullptr && !pRefusal->tick()) return;
  delete pRefusal;
  pRefusal = nullptr;
  slResult = kRESULT_COURSE_REFUSED;
  enter(kPHASE_END);
}

void seqBattleCondSelect::tickRivalLeft() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    battle::showDialog(rivalLeftDialog());
    return;
  }
  if (battle::isDialogOpen()) {
    // onTick() sets this deadline when it enters the phase. As in tickInfoError(), closing the
    // dialog and ending take separate ticks.
    if (reached(slDeadline)) battle::closeDialog();
    return;
  }
  if (!reached(slDeadline)) return;
  if (cVostManager* m = cVostManager::g_pVostManager) {
    // The rival can be lost after tickDecided() has put up the loading screen and switched the
    // servo off, so both are undone here.
    m->stopLoadingScreen();
    m->clearFontCacheAll();
  }
  if (cFeedback* f = feedback()) f->servoOn();
  removeWatcher();
  onRivalLeft();
  if (cGameSession* s = cGameSession::_pInstance) s->incMatchingLostCounterBackground();
  slResult = kRESULT_RIVAL_LEFT;
  enter(kPHASE_END);
}

void seqBattleCondSelect::tickPhase() {
  // The variant comes first and can take over any phase, including the shared ones. The numbers
  // compared next come from methods, so they cannot be case labels.
  if (tickOwnPhase()) return;
  if (slPhase == phaseWaitScreen()) return tickWaitScreen();
  if (slPhase == phaseRivalInfo()) {
    if (!bPhaseEntered) {
      bPhaseEntered = true;
      // The entry work does not use up the tick: tickRivalInfo() runs right after it.
      enterRivalInfo();
    }
    return tickRivalInfo();
  }
  if (slPhase == phaseInfoError()) return tickInfoError();
  if (slPhase == phasePlayerInfo()) return tickPlayerInfo();
  switch (slPhase) {
    case kPHASE_BOOST_WAITING: return tickBoost(false);
    case kPHASE_WAIT_CHOICE: return tickWaitChoice();
    case kPHASE_COURSE: return tickCourse();
    case kPHASE_RANDOM: return tickRandom();
    case kPHASE_DIRECTION:
    case kPHASE_WEATHER:
    case kPHASE_TIME: return tickField(slPhase);
    case kPHASE_DIRECTION_END:
    case kPHASE_WEATHER_END:
    case kPHASE_TIME_END: return tickFieldEnd(slPhase);
    case kPHASE_BOOST_CHOOSER: return tickBoost(true);
    case kPHASE_BOOST_DECIDED: return tickBoostDecided();
    case kPHASE_FIXED_WAITING: return tickFixed(false);
    case kPHASE_FIXED_CHOOSER: return tickFixed(true);
    case kPHASE_DECIDED: return tickDecided();
    case kPHASE_LOAD: return tickLoad();
    case kPHASE_ASYNC_LOAD: return tickAsyncLoad();
    case kPHASE_COURSE_REFUSED: return tickCourseRefused();
    case kPHASE_RIVAL_LEFT: return tickRivalLeft();
    default: return;
  }
}

void seqBattleCondSelect::onTick(void*) {
  // 1.
  if (slPhase == kPHASE_END) {
    kill();
    return;
  }
  // 2.
  if (cMatchInterface* m = match()) {
    const int32_t p = m->getProgress();
    // The step only rises. Once tickRivalInfo() has made it 3, the same progress does not set it
    // back to 2.
    if (p == cMatchInterface::kPROGRESS_COURSE && slRivalInfoStep < 2) slRivalInfoStep = 2;
    // A failed match is excluded by name, since it must not pass for a decided course.
    if (p >= cMatchInterface::kPROGRESS_COURSE_DECIDED && p != cMatchInterface::kPROGRESS_FAILED) slRivalInfoStep = 4;
  }
  // 3.
  if (slPhase != kPHASE_RIVAL_LEFT && slPhase < kPHASE_LOAD) {
    const cMatchInterface* m = match();
    if ((m != nullptr && m->getResult() == cMatchInterface::kRESULT_NETWORK) || isRivalLost()) {
      // The opponent dialog is closed first if it is still showing, so that the rival-left dialog
      // can follow on the next tick.
      if (bWaitingDialog) battle::closeDialog();
      bWaitingDialog = false;
      slDeadline = now() + kErrorMs;
      enter(kPHASE_RIVAL_LEFT);
      return;
    }
  }
  // 4.
  const int32_t ran = slPhase;
  // Both flags go by the phase the tick began with, as tickPhase() may change slPhase. A phase's
  // last tick therefore still sends its final state.
  const bool sendsBefore = ran == 6 || ran == kPHASE_BOOST_WAITING;
  const bool sendsAfter = (ran >= kPHASE_COURSE && ran <= kPHASE_BOOST_CHOOSER) ||
                          (ran >= kPHASE_DIRECTION_END && ran <= kPHASE_TIME_END);
  if (sendsBefore && pWatcher != nullptr) sendSelection();
  tickPhase();
  if (sendsAfter && ran != kPHASE_BOOST_CHOOSER) {
    if (pMusic != nullptr) pMusic->tick();
  }
  // Sent after the phase has run, so the message carries the cursor as this tick left it.
  if (sendsAfter) sendSelection();
  if (pScreen != nullptr && ran < kPHASE_LOAD) pScreen->update(ulCourseCode);
}

void seqBattleCondSelect::onDraw(void*) {
  if (!isPreviewDrawn()) return;
  const QetMatrix place = pPreviewPlace->getDispCourseModelMatrix();
  pPreview->m34World = _velmVostModule::matrix34Of(&place);
  pPreview->update();
  pPreview->fTransparency = slPhase == kPHASE_COURSE || slPhase == kPHASE_RANDOM ? 0.0f : 1.0f;
  pPreview->draw();
}

void seqBattleCondSelect::onExit(void*) {
  seqcommon::lampsOff();
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  battle::topBarSystemWait();
  removeWatcher();
  cGameSession* s = cGameSession::_pInstance;
  // The song index has to reach the race before the music screen that holds it is deleted.
  if (s != nullptr && s->pRace != nullptr && pMusic != nullptr) s->pRace->slBGMIndex = pMusic->getBGMIndex();
  delete pMusic;
  pMusic = nullptr;
  pCourses.reset();
  pDirections.reset();
  pWeathers.reset();
  pTimes.reset();
  deletePreview();
  delete pRefusal;
  pRefusal = nullptr;
  // After a normal load tickLoad() has already deleted the screen; this serves the ways out that
  // come before loading.
  if (pScreen != nullptr) {
    pScreen->destroy();
    delete pScreen;
    pScreen = nullptr;
  }
}
