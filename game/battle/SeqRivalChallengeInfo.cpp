// seqRivalChallengeInfo: the staged search, the rival's information, the boost roulette and
// the race's loading of a rival challenge.
#include "game/battle/SeqRivalChallengeInfo.h"

#include <cstring>
#include <string>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Rival.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/CarModel.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmOther.h"
#include "game/course/Course.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/VostBattleInfo.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostBoost.h"
#include "game/screens2d/VostCourseInfo.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMatchingSubPack.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/timeattack/CourseRefusal.h"
#include "game/timeattack/TALoading.h"

namespace {

// Walks a rival challenge from a staged search to a loaded race, one phase per tick. The search,
// banner and retrieval are timed displays; the course key and rival come from the session's
// cRivalChallengeInfo, read in tickRetrieve. From there ulSelection drives the song, the course
// information, the boost screen and the course that is created. Phases share slStep, slDeadline
// and slWarnings, so each one sets its own deadline before waiting on it. pCourseSelect must exist
// from tickLoadScreens until tickRaceSetup, as the phases between use it unchecked. Screen objects
// may be absent and are then mostly skipped.
constexpr uint32_t kInfoLamps = 0xC000;
constexpr int32_t kGuideInfo = 0x10007;
constexpr int32_t kGuidePlain = 0x10000;
constexpr uint32_t kTimeField = 0xF00000u;
constexpr uint16_t kNoNextEvent = 0xFFFF;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
// Null without an entry pack, so callers test the result each time.
cVostMatchingSubPack* matching() {
  cVostEntryPack* pack = cVostPackManager::getEntryPack();
  return pack != nullptr ? pack->getMatching() : nullptr;
}
cGameSession* session() { return cGameSession::_pInstance; }
cRivalChallengeInfo* challenge() { return session() != nullptr ? session()->pRivalChallengeInfo : nullptr; }
int32_t bgmVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[0] : 0;
}
void guide(int32_t pattern) {
  if (cVostGuide* g = vost() != nullptr ? vost()->getGuide() : nullptr) g->startGuide(0, pattern);
}
void headline(int32_t caption) {
  if (cVostTopBar* b = topBar()) b->setHeadLineString(caption);
}
// The shared message dialog opened with the message; the dialog, or null.
cVostMessageDialog* openDialog(const sDialogMsg& msg) {
  menucommon::openDialog(msg);
  return menucommon::dialog();
}
// Starts or ends the three menu backgrounds together; tickSearchSetup ends them and
// tickLeaveSearch starts them again.
void menuBackgrounds(bool start) {
  cVostManager* m = vost();
  if (m == nullptr) return;
  for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend(), m->getBackGroundWipe()}) {
    if (b == nullptr) continue;
    if (start) {
      b->start();
    } else {
      b->end();
    }
  }
}
uint32_t uiPressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
// Without an input device the brake reads 0, which tickBoost shows as boost on.
uint8_t uiBrake() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ucBrake : 0;
}

}  // namespace

// Backstop for whatever the phases and onExit have not released; they clear their pointers after
// deleting, so nothing is deleted twice. pRefusal is not handled in onExit, so a refusal dialog
// interrupted midway is freed here.
seqRivalChallengeInfo::~seqRivalChallengeInfo() {
  delete pCourseSelect;
  delete pBGMSelect;
  delete pCourseInfo;
  delete pRefusal;
}

void seqRivalChallengeInfo::makeName() {
  setName("NetCondSelect");
}

// An empty name stands in until tickRetrieve has set the record, or when there is none.
const char* seqRivalChallengeInfo::playerName() const { return pPlayerData != nullptr ? pPlayerData->driverName : ""; }
const char* seqRivalChallengeInfo::rivalName() const { return pRivalData != nullptr ? pRivalData->driverName : ""; }

void seqRivalChallengeInfo::updateDriverProfile() {
  if (cVostMatchingSubPack* m = matching()) {
    m->updateTab(static_cast<long>(ulTab), pPlayerData, pRivalData, ulSelection);
  }
}

void seqRivalChallengeInfo::onCreate(void*) {
  ulTab = 0;
  pPlayerData = pRivalData = nullptr;
  ucBoost = ucRivalBoost = 1;
  // Stays at the no-course key until tickRetrieve copies the challenge's course key.
  ulSelection = cRivalChallengeInfo::kNoCourseKey;
  // The pack and the menu song are started together, and only if no pack is current, so a running
  // one keeps its state and music.
  if (cVostPackManager::getCurrent() == nullptr) {
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
    if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT02", bgmVolume(), true);
  }
  if (cVostTopBar* b = topBar()) {
    b->setHeadLineString(kHeadline);
    b->setHeadLineColorRed();
  }
  guide(kGuidePlain);
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->startMatching();
  if (cVostTopBar* b = topBar()) {
    b->setTopBar_DispSystemWait();
    b->setTopBar_TimeLeft(15);
  }
  setPhase(kPHASE_SEARCH_SETUP);
}

void seqRivalChallengeInfo::onTick(void*) {
  switch (slPhase) {
    case kPHASE_SEARCH_SETUP: tickSearchSetup(); break;
    case kPHASE_SEARCH: tickSearch(); break;
    case kPHASE_FOUND: tickFound(); break;
    case kPHASE_LEAVE_SEARCH: tickLeaveSearch(); break;
    case kPHASE_LOAD_SCREENS: tickLoadScreens(); break;
    case kPHASE_RETRIEVE: tickRetrieve(); break;
    case kPHASE_INFORMATION: tickInformation(); break;
    case kPHASE_BOOST: tickBoost(); break;
    case kPHASE_BOOST_DECIDED: tickBoostDecided(); break;
    case kPHASE_DECIDED: tickDecided(); break;
    case kPHASE_RACE_SETUP: tickRaceSetup(); break;
    case kPHASE_RACE_LOAD: tickRaceLoad(); break;
    case kPHASE_COURSE_REFUSED: tickCourseRefused(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
}

// Plays at most one cue per call and counts down. From 6, the first cue comes once 6000 ms or less
// remain, the next at 5000 ms. Whoever sets a new deadline must also reset slWarnings.
void seqRivalChallengeInfo::warnSeconds() {
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - static_cast<uint32_t>(seqcommon::now()));
  if (slWarnings >= 0 && static_cast<int64_t>(slWarnings) * 1000 >= left) {
    seqcommon::playCue("time_aleat_light");
    --slWarnings;
  }
}

// Phase 1.
void seqRivalChallengeInfo::tickSearchSetup() {
  cVostMatchingSubPack* m = matching();
  if (slStep == 0) {
    slStep = 1;
    if (m != nullptr) m->requestLoadMatchingWait();
    return;
  }
  // Waits until the waiting screen is loaded; without a matching pack there is nothing to wait for
  // and the phase goes on.
  if (m != nullptr && !m->isMatchingWaitAvaiable()) return;
  if (m != nullptr) m->startMatchingWait();
  openDialog(rscDialogMessagesUTF8::search_opponent);
  menuBackgrounds(false);
  setPhase(kPHASE_SEARCH);
}

// Phase 2: the search is only shown, for the same time whatever the network does.
void seqRivalChallengeInfo::tickSearch() {
  if (slStep == 0) {
    slStep = 1;
    // The deadline feeds the countdown in onDraw, which starts at 15 because 15999 / 1000 rounds
    // down.
    slDeadline = seqcommon::deadlineIn(kSearchMs);
    slWarnings = 6;
    return;
  }
  // 15999 - 10000 = 5999, so the dialog closes about 6 s into the phase. The phase ends when the
  // dialog has closed, not at slDeadline, so the countdown does not run to 0.
  const int32_t shownEnd = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - kSearchShownMs);
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(shownEnd)) return;
    menucommon::closeDialog();
    slStep = 2;
    return;
  }
  if (menucommon::isDialogClosed()) setPhase(kPHASE_FOUND);
}

// Phase 3: the challenger banner.
void seqRivalChallengeInfo::tickFound() {
  cVostNewChallenger* banner = vost() != nullptr ? vost()->getNewChallenger() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    // A banner already on show is left alone, so its entrance does not restart.
    if (banner != nullptr && banner->slState != cVostNewChallenger::kSHOWN) banner->show(-1);
    if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
    slWarnings = 6;
    slDeadline = seqcommon::deadlineIn(2000);
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slDeadline)) return;
    if (banner != nullptr) banner->close();
    slStep = 2;
    return;
  }
  // Idle again once its closing has run (it re-arms itself ready).
  if (banner != nullptr && (banner->slState == cVostNewChallenger::kSHOWN || banner->slState == cVostNewChallenger::kCLOSING)) return;
  seqcommon::playCue("rival_found", seqcommon::kSE_FINISH);
  setPhase(kPHASE_LEAVE_SEARCH);
}

// Phase 4.
void seqRivalChallengeInfo::tickLeaveSearch() {
  if (slStep == 0) {
    slStep = 1;
    if (cVostMatchingSubPack* m = matching()) m->endMatchingWait();
    if (cVostManager* v = vost()) v->FadeIn(30.0f);
    return;
  }
  // Runs one tick after the waiting screen was ended and the fade-in begun.
  menuBackgrounds(true);
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  setPhase(kPHASE_LOAD_SCREENS);
}

// Phase 5.
void seqRivalChallengeInfo::tickLoadScreens() {
  if (slStep == 0) {
    slStep = 1;
    pCourseSelect = new cVostCourseSelectTA(false);
    pCourseSelect->initialize();
    pCourseSelect->requestLoad();
    pBGMSelect = new cVostBGMSelect();
    // No song is chosen until tickInformation looks up the course.
    slBGMKey = -1;
    return;
  }
  // Loading advances through updateLoadResource, so it must be called each tick until complete;
  // the effects are created only after that.
  if (!pCourseSelect->isCompletedLoad()) {
    pCourseSelect->updateLoadResource();
    return;
  }
  pCourseSelect->createEffect();
  setPhase(kPHASE_RETRIEVE);
}

// Phase 6: the opponent's information.
void seqRivalChallengeInfo::tickRetrieve() {
  cGameSession* s = session();
  if (slStep == 0) {
    slStep = 1;
    headline(kHeadline);
    // The later screens need a pack, so one is made again if none is current.
    if (cVostPackManager::getCurrent() == nullptr) {
      cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
      if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
    }
    openDialog(rscDialogMessagesUTF8::betrieve_opponent);
    slDeadline = seqcommon::deadlineIn(2000);
    if (cVostManager* m = vost()) {
      if (cVostBackGround* b = m->getBackGround()) b->setColorDefault();
    }
    if (cVostTopBar* b = topBar()) b->setHeadLineColorGray();
    const cRivalChallengeInfo* info = challenge();
    // From here on ulSelection is the challenge's course; without challenge data it keeps the
    // no-course key.
    if (info != nullptr) ulSelection = info->ulCourseKey;
    if (s != nullptr && info != nullptr) {
      // An opponent that is already a cRival is reused. One of another type is deleted and
      // replaced, so pointers to the old opponent must not be kept across this step.
      auto* rival = dynamic_cast<cRival*>(s->pOpponent);
      if (rival == nullptr) {
        delete s->pOpponent;
        rival = new cRival();
        s->pOpponent = rival;
      }
      const cRivalDB* db = cRivalDB::_pInstance;
      if (db != nullptr) rival->setRivalData(db->get(info->szRivalKey), 0);
    }
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slDeadline)) return;
    seqcommon::playCue("kettei_norm");
    menucommon::closeDialog();
    slStep = 2;
    return;
  }
  if (!menucommon::isDialogClosed()) return;
  // The records are fetched after the dialog has closed and are borrowed, not owned; this class
  // does not delete them.
  pPlayerData = s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
  cRivalChallengeInfo* info = challenge();
  // A record of another type gives null, and the rival's name is then shown empty.
  auto* rivalData = info != nullptr ? dynamic_cast<cPlayerData*>(info->pPlayerData) : nullptr;
  pRivalData = rivalData;
  // Selects the rival's first car, or -1 for an empty garage so that no missing car is indexed.
  if (rivalData != nullptr) rivalData->garage.current = rivalData->garage.count > 0 ? 0 : -1;
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->startMatching();
  if (cVostMatchingSubPack* m = matching()) m->startDriverProfile(cVostBattleInfo::kBATTLE_TYPE_R, false);
  updateDriverProfile();
  setPhase(kPHASE_INFORMATION);
}

// Phase 7: the rival's information with its tabs.
void seqRivalChallengeInfo::tickInformation() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(kInfoLamps);
    guide(kGuideInfo);
    slDeadline = seqcommon::deadlineIn(10000);
    slWarnings = 6;
    if (cVostTopBar* b = topBar()) b->setTopBar_DispTimeLeft();
    const cCourseDB* courses = cCourseDB::_pInstance;
    // The low byte of the key is the course number: 0x00100005 means course 5. An unknown course
    // leaves slBGMKey at -1.
    const cCourseData* course = courses != nullptr ? courses->getCourse(static_cast<int32_t>(ulSelection & 0xFFu)) : nullptr;
    if (course != nullptr) {
      // Bits 20 to 23 choose the song: 0x00100005 has one of them set and takes the night song,
      // 0x00000005 the day song.
      slBGMKey = static_cast<int32_t>((ulSelection & kTimeField) != 0 ? course->ulSongForNight : course->ulSongForDay);
    }
    pCourseInfo = new cVostCourseInfo();
    pCourseInfo->start(ulSelection);
    if (cVostManager* m = vost()) {
      if (cVostBackGround* b = m->getBackGround()) b->setColorRed();
    }
    if (cVostTopBar* b = topBar()) b->setHeadLineColorRed();
    updateDriverProfile();
    return;
  }
  const uint32_t trg = uiPressed();
  if ((trg & cUi::kBTN_RIGHT) != 0) {
    // Wraps from tab 4 to tab 0.
    ulTab = (ulTab + 1) % kTabs;
    seqcommon::playCue("cursol_move");
  }
  if ((trg & cUi::kBTN_LEFT) != 0) {
    // The test for 0 is needed because ulTab is unsigned: 0 - 1 would become a huge number instead
    // of tab 4.
    ulTab = ulTab == 0 ? kTabs - 1 : ulTab - 1;
    seqcommon::playCue("cursol_move");
  }
  updateDriverProfile();
  warnSeconds();
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - static_cast<uint32_t>(seqcommon::now()));
  // Whole seconds rounded down, so 9999 ms shows 9; a passed deadline shows 0 rather than a
  // negative number.
  if (cVostTopBar* b = topBar()) b->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  // Time alone ends this phase; the buttons only change tabs.
  if (!seqcommon::isTimeReached(slDeadline)) return;
  if (cVostMatchingSubPack* m = matching()) m->endDriverProfile();
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  seqcommon::lampsOff();
  seqcommon::playCue("kettei_norm");
  if (pCourseInfo != nullptr) {
    pCourseInfo->end();
    delete pCourseInfo;
    pCourseInfo = nullptr;
  }
  pCourseSelect->startBoost(ulSelection, static_cast<cVostBoost::RANDOM_SELECT_MODE>(0));
  pCourseSelect->setName(playerName(), rivalName());
  // tickBoost sets this again in its first step, but onDraw may run before that and would
  // otherwise show the expired deadline.
  slDeadline = seqcommon::deadlineIn(5000);
  slWarnings = 6;
  setPhase(kPHASE_BOOST);
}

// Phase 9: the player's boost is shown on while the brake is below half.
void seqRivalChallengeInfo::tickBoost() {
  if (slStep == 0) {
    slStep = 1;
    headline(kHeadline);
    guide(kGuidePlain);
    if (pBGMSelect != nullptr) pBGMSelect->setDecided(2, slBGMKey);
    slDeadline = seqcommon::deadlineIn(5000);
    slWarnings = 6;
    if (cVostTopBar* b = topBar()) b->setTopBar_DispTimeLeft();
  }
  // Read again each tick, so the last brake position before the deadline stands: 127 gives 1, 128
  // gives 0. Step 0 does not return, so the first tick updates the screen too.
  ucBoost = uiBrake() < kBrakeOff ? 1 : 0;
  pCourseSelect->updateBoost(ucBoost != 0, ucRivalBoost != 0, false);
  warnSeconds();
  if (!seqcommon::isTimeReached(slDeadline)) return;
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
  seqcommon::playCue("kettei_norm");
  setPhase(kPHASE_BOOST_DECIDED);
}

// Phase 10: the roulette's final turn shows both boosts on.
void seqRivalChallengeInfo::tickBoostDecided() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(4000);
    slWarnings = 6;
    // Passes true for both sides whatever ucBoost holds; the last argument marks the final turn.
    pCourseSelect->updateBoost(true, true, true);
  }
  pCourseSelect->setName(playerName(), rivalName());
  if (!seqcommon::isTimeReached(slDeadline)) return;
  pCourseSelect->endBoost();
  // tickDecided waits for this fade before it puts up the loading screen.
  if (cVostManager* v = vost()) v->FadeOut(30.0f);
  menucommon::closeDialog();
  if (pBGMSelect != nullptr) pBGMSelect->stop();
  setPhase(kPHASE_DECIDED);
}

// Phase 11.
void seqRivalChallengeInfo::tickDecided() {
  if (slStep == 0) {
    cVostManager* v = vost();
    // slStep is still 0 here, so the test repeats each tick until the fade is done and the setup
    // below runs once.
    if (v != nullptr && !v->isFadeFinish()) return;
    slStep = 1;
    ucDecided = 1;
    if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
    const cGameSession* s = session();
    const cEventManager* events = cEventManager::_pInstance;
    const cEventInfo* next = events != nullptr ? const_cast<cEventManager*>(events)->getNextEventInfo() : nullptr;
    // The low 16 bits of the event ID at 0xFFFF mean no event, the same as a null pointer.
    const bool noNext = next == nullptr || (next->ulEventID & 0xFFFFu) == kNoNextEvent;
    // Loading screen 2 needs both a next event and an even race count; any other case uses 0. With
    // an event, a count of 4 gives 2 and a count of 5 gives 0.
    const bool odd = s != nullptr && (s->slRaceCount & 1) != 0;
    // Font caches, pack, guide, top bar, backgrounds and the servo as every race's loading.
    taloading::startLoadingScreen(noNext || odd ? 0 : 2);
    return;
  }
  setPhase(kPHASE_RACE_SETUP);
}

// Phase 12.
void seqRivalChallengeInfo::tickRaceSetup() {
  if (slStep == 0) {
    slStep = 1;
    // Frees the course selection a tick before the race's course is created. No later phase may
    // use pCourseSelect.
    delete pCourseSelect;
    pCourseSelect = nullptr;
    return;
  }
  cGameSession* s = session();
  cRace* race = s != nullptr ? s->pRace : nullptr;
  // Without a race nothing is built, and tickRaceLoad then just stops the loading screen and ends
  // with result 0.
  if (race != nullptr) {
    s->slLocalSide = 0;
    race->createCourse(ulSelection, true);
    // The player's car against the rival's car on its recorded path.
    race->addActor(0, new cActor(s->pPlayer, new cKelmCar(kCAR_DRIVE_MODE_PLAYER, s->pOpponent)));
    // The rival must be actor 1, since tickRaceLoad fetches its car model by that index. Both
    // actors are added before initCarProgram.
    race->addActor(1, new cActor(s->pOpponent, new cKelmOther()));
    race->initCarProgram();
  }
  setPhase(kPHASE_RACE_LOAD);
}

// Phase 13.
void seqRivalChallengeInfo::tickRaceLoad() {
  cGameSession* s = session();
  cRace* race = s != nullptr ? s->pRace : nullptr;
  if (race != nullptr) {
    // Returns until the shared loading is done, so the checks below see a finished course.
    if (!taloading::pollLoaded(*race)) return;
    cActor* rival = race->getActor(1);
    iCarModel* model = rival != nullptr ? rival->pCarModel : nullptr;
    if (model != nullptr) {
      // The model is updated here each tick while it loads. Both conditions count: a loaded model
      // with commands still queued holds the race back as well.
      model->update(nullptr, false);
      if (!model->isCompletedLoading() || model->getUnprocessedCommandNumber() != 0) return;
    }
    // A course whose road or paths could not be used is not raced: the player is told which.
    if (const cCourse* refused = cCourseRefusal::refusedCourse(*race)) {
      taloading::stopLoadingScreen();
      // Lifts any fade still in place, as tickBoostDecided faded the screen out and the dialog has
      // to be seen.
      if (cVostManager* v = cVostManager::g_pVostManager) v->FadeReset();
      pRefusal = new cCourseRefusal;
      pRefusal->start(*refused);
      logFlowStep(("refused Course: " + cCourseRefusal::courseName(*refused)).c_str());
      setPhase(kPHASE_COURSE_REFUSED);
      return;
    }
    // Reached only for a course that was not refused.
    taloading::finishLoading(*race);
  } else {
    taloading::stopLoadingScreen();
  }
  slResult = 0;
  setPhase(kPHASE_KILL);
}

// Waits until the dialog reports that it is finished, then ends with the refusal result instead of
// 0, so the caller can tell that no race is ready.
void seqRivalChallengeInfo::tickCourseRefused() {
  if (pRefusal != nullptr && !pRefusal->tick()) return;
  delete pRefusal;
  pRefusal = nullptr;
  slResult = kRESULT_COURSE_REFUSED;
  setPhase(kPHASE_KILL);
}

void seqRivalChallengeInfo::onDraw(void*) {
  // Only these phases show their deadline as a countdown. Others, such as tickRetrieve and
  // tickBoostDecided, use slDeadline for a hidden wait that must not appear on the top bar.
  if (slPhase != kPHASE_SEARCH && slPhase != kPHASE_FOUND && slPhase != kPHASE_INFORMATION && slPhase != kPHASE_BOOST) return;
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - static_cast<uint32_t>(seqcommon::now()));
  if (cVostTopBar* b = topBar()) b->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
}

void seqRivalChallengeInfo::onExit(void*) {
  seqcommon::lampsOff();
  cVostPackManager::destroyCurrent();
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
  // The chosen song is handed to the race before pBGMSelect is deleted below; in the other order
  // the choice would be lost.
  if (pBGMSelect != nullptr) {
    if (cGameSession* s = session()) {
      if (s->pRace != nullptr) s->pRace->slBGMIndex = pBGMSelect->getBGMIndex();
    }
  }
  delete pCourseSelect;
  pCourseSelect = nullptr;
  delete pBGMSelect;
  pBGMSelect = nullptr;
  // Still set only when the sequence is left during the information phase, which otherwise ends
  // and deletes it itself.
  if (pCourseInfo != nullptr) {
    pCourseInfo->end();
    delete pCourseInfo;
    pCourseInfo = nullptr;
  }
}
