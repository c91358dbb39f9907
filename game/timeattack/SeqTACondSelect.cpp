// seqTACondSelect: the course, direction, weather and time choice of a time attack, and the
// building of its race.
#include "game/timeattack/SeqTACondSelect.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RecordData.h"
#include "game/app/seam/OnlineService.h"
#include "game/attract/SeqUpdateRankTable.h"
#include "game/course/Course.h"
#include "game/course/CourseCondition.h"
#include "game/course/CourseSelectModel.h"
#include "game/effect/TimeRecord.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostCourseModel.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/timeattack/CourseRefusal.h"
#include "game/timeattack/TALoading.h"
#include "game/util/Backup.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace {

// The weather and time items' Shift-JIS names: fine, rain; day, night.
char s_fine[] = "\x90\xB0";
char s_rain[] = "\x89\x4A";
char s_day[] = "\x92\x8B";
char s_night[] = "\x96\xE9";

constexpr uint32_t kChoiceLamps = 0xC3;
constexpr int32_t kGuideCourse = 0x10002;
constexpr int32_t kGuidePlain = 0x10000;
constexpr int32_t kModelKey = 0;  // "ModelData" among a condition's files
constexpr int32_t kOnline = 0;
constexpr int32_t kStore = 1;

// These accessors return null while their manager or session does not exist, so callers test the
// result before using it.
cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
cVostGuide* guide() { return vost() != nullptr ? vost()->getGuide() : nullptr; }
cGameSession* session() { return cGameSession::_pInstance; }
cRace* race() { return session() != nullptr ? session()->pRace : nullptr; }
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
// Both masks are written before the restart, so the pattern begins with the new pair.
void lamps(uint32_t first, uint32_t second) {
  cUi::lightPatternMask[0] = first;
  cUi::lightPatternMask[1] = second;
  cUi::restartLightPattern();
}
// The guide opens its points band on 0: it shows the player's points (none for a guest) from
// the start.
void startGuide(int32_t pattern) {
  cVostGuide* g = guide();
  if (g == nullptr) return;
  g->startGuide(0, pattern);
  const cGameSession* s = session();
  g->setPoint(s != nullptr && s->pPlayer != nullptr ? s->pPlayer->playerData.drvPoint : 0);
}
void headline(int32_t caption) {
  if (cVostTopBar* b = topBar()) b->setHeadLineString(caption);
}
void menuRed() {
  if (cVostManager* m = vost(); m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
}
bool hasCard() {
  const cGameSession* s = session();
  return s != nullptr && (s->ulFlags & cGameSession::kSTATUS_CARD) != 0;
}

}  // namespace

// ---- Lists ----------------------------------------------------------------------------------

TACourseSelector::TACourseSelector(const cCourseDB* db) {
  // Without a database the list stays empty; currentCourse then has no record to give, and the
  // code that uses it checks for that.
  if (db == nullptr) return;
  for (int32_t pos = 0; pos < db->slCourseCount; ++pos) {
    const int32_t index = db->getDisplayOrder(pos);
    const cCourseData* c = db->getCourse(index);
    // A type of -1 keeps a course out of the menu altogether, unlike a missing model, which only
    // disables its row.
    if (index < 0 || c == nullptr || c->slCourseType == -1) continue;
    const bool model = c->szEnvironment[cCourseData::kDAY_DRY][kModelKey][0] != '\0';
    // The item carries the course record itself, which is how currentCourse gets back from the
    // cursor to the data. The cast is needed because the list stores a pointer to non-const data.
    addItem(c->szName, const_cast<cCourseData*>(c), model);
  }
  // Has to follow the loop, since it looks among the items already added.
  setFirstEnabledCursor();
}

// The row number becomes the direction in the course code, so the rows must keep this order. The
// three selectors share one flag word: 0x2A, which is 0x20 + 0x08 + 0x02, enables the first
// direction, fine weather and day, and disables the other three rows.
TACourseDirSelector::TACourseDirSelector(const cCourseData& course) {
  addItem(course.szDirName[0], nullptr, (course.ulFlags & 0x20u) != 0);
  addItem(course.szDirName[1], nullptr, (course.ulFlags & 0x10u) != 0);
}

TAWeatherSelector::TAWeatherSelector(const cCourseData& course) {
  // Row 0 is fine and row 1 is rain; makeCourseCode receives these numbers as the weather.
  addItem(s_fine, nullptr, (course.ulFlags & 0x08u) != 0);
  addItem(s_rain, nullptr, (course.ulFlags & 0x04u) != 0);
}

TATimeSelector::TATimeSelector(const cCourseData& course) {
  // Row 0 is day and row 1 is night, the numbers that the song choice and the course code rely on.
  addItem(s_day, nullptr, (course.ulFlags & 0x02u) != 0);
  addItem(s_night, nullptr, (course.ulFlags & 0x01u) != 0);
}

// ---- Texts and rules ------------------------------------------------------------------------

void makeBestTimeString(char* out, size_t outSize, long timeMs, unsigned short carId, const cCarDB* cars) {
  if (out == nullptr || outSize == 0) return;
  // The high byte of the id is the maker and the low byte the car's number: 0x0203 is number 3 of
  // maker 2.
  const int32_t maker = carId >> 8;
  const int32_t number = carId & 0xFF;
  const char* name = nullptr;
  // The maker is checked against the count and both lists before anything is indexed with it.
  if (cars != nullptr && maker < cars->nMakerCount && static_cast<size_t>(maker) < cars->carLists.size() &&
      static_cast<size_t>(maker) < cars->carCounts.size() && number < cars->carCounts[static_cast<size_t>(maker)]) {
    const cCarData* list = cars->carLists[static_cast<size_t>(maker)].get();
    for (int32_t i = 0; list != nullptr && i < cars->carCounts[static_cast<size_t>(maker)]; ++i) {
      if (list[i].pDefaultSpec == nullptr || (list[i].getCarID() & 0xFF) != number) continue;
      // A car found without a name gives an empty string, not null, so its time is still printed.
      // Null is kept for a car that was not found, which prints dashes.
      name = list[i].pszName != nullptr ? list[i].pszName.get() : "";
      break;
    }
  }
  if (name == nullptr) {
    std::snprintf(out, outSize, "--'--\"--- (----)");
    return;
  }
  // 83456 ms gives 1 minute, 23 seconds and 456 thousandths, printed as 01'23"456.
  const long minutes = timeMs / 60000;
  const long seconds = (timeMs - minutes * 60000) / 1000;
  const long millis = timeMs % 1000;
  // Minutes stop at 99 to keep the field two digits wide; seconds and thousandths still come from
  // the real time.
  std::snprintf(out, outSize, "%02ld'%02ld\"%03ld (%s)", minutes > 99 ? 99L : minutes, seconds, millis, name);
}

void makeBestTimeString(char* out, long timeMs, unsigned short carId) {
  // This form takes no size, so the caller's buffer must hold at least 64 bytes.
  makeBestTimeString(out, 64, timeMs, carId, cCarDB::_pInstance);
}

uint32_t seqTACondSelect::makeCourseCode(const cCourseData& course, int32_t direction, int32_t weather, int32_t time) {
  // Packs the number into bits 0 to 7, the type into 16 to 19, the time into 20 to 23, the weather
  // into 24 to 27 and the direction into 28 to 31. Number 5, type 1, direction 1, weather 0 and
  // time 1 give 0x10110005. The masks keep an oversized value out of its neighbour's bits, and
  // bits 8 to 15 stay zero.
  return (static_cast<uint32_t>(course.slNumber) & 0xFFu) | ((static_cast<uint32_t>(course.slCourseType) & 0xFu) << 16) |
         ((static_cast<uint32_t>(time) & 0xFu) << 20) | ((static_cast<uint32_t>(weather) & 0xFu) << 24) |
         ((static_cast<uint32_t>(direction) & 0xFu) << 28);
}

int32_t seqTACondSelect::difficultyAdjustMs(int32_t difficulty, const int32_t diffAdjust[4]) {
  // Difficulty 2 is the neutral one and has no entry, which is why five levels fit in four values.
  if (difficulty == 2 || diffAdjust == nullptr || difficulty < 0 || difficulty > 4) return 0;
  // Levels above 2 move down by one, so 3 reads entry 2 and 4 reads entry 3. The entries are
  // seconds: -2 becomes -2000 ms.
  return diffAdjust[difficulty >= 3 ? difficulty - 1 : difficulty] * 1000;
}

int32_t seqTACondSelect::loadingScreenType(bool nextEvent, bool card, int32_t racesStarted) {
  // The event screen needs a coming event, a card and an even number of races started, so it can
  // come up at 0, 2 and 4 but not at 1 or 3.
  return nextEvent && card && racesStarted % 2 == 0 ? cVostManager::kLOADING_SCREEN_EVENT
                                                    : cVostManager::kLOADING_SCREEN_NORMAL;
}

// ---- Sequence -------------------------------------------------------------------------------

seqTACondSelect::seqTACondSelect(bool reEntry) : bReEntry(reEntry) {}

// Releases the same objects as onExit, which sets its pointers to null; after it has run, these
// deletes do nothing. The screen needs destroy() before its delete.
seqTACondSelect::~seqTACondSelect() {
  delete pMusic;
  delete pModel;
  delete pCourseView;
  delete pCourses;
  delete pDirections;
  delete pWeathers;
  delete pTimes;
  if (pScreen != nullptr) pScreen->destroy();
  delete pScreen;
  delete pRefusal;
}

void seqTACondSelect::makeName() {
  setName("TACondSelect");
}

// The course under the menu's cursor, by the name the menu shows, into the flow log ("row
// Course: <name>") as the menu comes in and at each move: a driver from outside picks a course
// by its name.
void seqTACondSelect::logCourseRow() {
  const auto* item = pCourses != nullptr ? pCourses->getItem(pCourses->getCursor()) : nullptr;
  if (item == nullptr) return;
  logFlowStep(("row Course: " + item->strTitle).c_str());
}

const cCourseData* seqTACondSelect::currentCourse() const {
  return pCourses != nullptr ? pCourses->getCurrentData() : nullptr;
}

uint32_t seqTACondSelect::courseCode() const {
  const cCourseData* c = currentCourse();
  // Without a course there is nothing to encode, and kCodeNone says so.
  if (c == nullptr) return kCodeNone;
  // Lists that do not exist yet count as row 0, so the screen gets a usable code from the course
  // choice on, before direction, weather and time have been asked.
  return makeCourseCode(*c, pDirections != nullptr ? pDirections->getCursor() : 0,
                        pWeathers != nullptr ? pWeathers->getCursor() : 0, pTimes != nullptr ? pTimes->getCursor() : 0);
}

void seqTACondSelect::onCreate(void*) {
  pCourses = new TACourseSelector(cCourseDB::_pInstance);
  slDeadline = 0;
  bChallenger = bLoadingStarted = bWaitingForRankings = false;
  if (bReEntry) {
    const cApplication* app = cApplication::pInst;
    const int32_t volume = app != nullptr ? app->ucVolumeExtra[0] : 0;
    // The volume is capped at 255 before it is passed on.
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT02", volume > 255 ? 255 : volume);
  }
  pScreen = new cVostCourseSelectTA(true);
  pScreen->initialize();
  // The load only starts here; the load-screen phase polls it and builds the effects once it has
  // completed.
  pScreen->requestLoad();
  pMusic = new cVostBGMSelect();
  if (cSequenceManager* m = cSequenceManager::_pInstance) {
    // The wait is on only if the child sequence was really registered. A failed registration
    // leaves the flag false, and the ranking phase then depends on its deadline alone.
    bWaitingForRankings = m->regist(new seqUpdateRankTable(false), slHandle, false) != kNoHandle;
  }
  if (cVostManager* m = vost()) {
    m->createMessageDialog();
    if (cVostMessageDialog* d = m->getMessageDialog()) {
      d->set(rscDialogMessagesUTF8::update_ranking);
      d->start();
    }
  }
  // The update message stays up for at least this long, even if the rankings arrive at once.
  slDeadline = seqcommon::deadlineIn(kRankingMinMs);
  pCourseView = new cVostCourseModel();
  pModel = new cEasyCourseSelectModel();
  pModel->initialize();
  if (const cCourseData* c = currentCourse()) pModel->request(static_cast<unsigned long>(c->slNumber), kCOURSE_DIRECTION_INDEX_FORWARD);
  pScreen->changeWeatherTime(0, 0);
  if (cVostTopBar* b = topBar()) {
    b->start();
    b->setHeadLineColorNone();
  }
  menuRed();
  headline(0);
  setPhase(kPHASE_RANKING);
}

void seqTACondSelect::childTerminationHandler(long, long) {
  // The termination of a child counts only during the ranking phase; it is what lets onTick leave
  // that phase.
  if (slPhase == kPHASE_RANKING) bWaitingForRankings = false;
}

void seqTACondSelect::onTick(void*) {
  if (!bWaitingForRankings) {
    const cGameSession* s = session();
    // The range test relies on the order of the phase constants, so a new phase must be placed
    // with this in mind. A rival can break in from the course choice until the load has been
    // waited out.
    if (slPhase >= kPHASE_COURSE && slPhase <= kPHASE_WAIT_LOAD && s != nullptr && s->isIncomingMatch()) {
      bChallenger = true;
      // Both phase fields and the step are set directly, so the tickPhase call below already runs
      // the new phase from its first step.
      slPhase = slNextPhase = kPHASE_CHALLENGER;
      slStep = 0;
    } else if (slPhase == kPHASE_RANKING && seqcommon::isTimeReached(slDeadline)) {
      if (cVostManager* m = vost(); m != nullptr && m->getMessageDialog() != nullptr) m->getMessageDialog()->end();
      slPhase = slNextPhase = kPHASE_LOAD_SCREEN;
      slStep = 0;
    }
  }
  // tickPhase may change the phase, so the screen and music are updated according to the phase
  // that ran. The null checks matter because tickLoadResource deletes the screen.
  const int32_t ran = slPhase;
  tickPhase();
  if ((ran >= kPHASE_COURSE && ran <= kPHASE_WAIT_LOAD) || ran >= kPHASE_DIRECTION_END) {
    if (pScreen != nullptr) pScreen->update(courseCode());
    if (pMusic != nullptr) pMusic->tick();
  }
}

void seqTACondSelect::tickPhase() {
  switch (slPhase) {
    case kPHASE_LOAD_SCREEN:
      if (!pScreen->isCompletedLoad()) {
        pScreen->updateLoadResource();
      } else {
        pScreen->createEffect();
        setPhase(kPHASE_COURSE);
      }
      break;
    case kPHASE_COURSE: {
      // Step 0 marks the first tick of a phase; the set-up below runs once and the polling after
      // it on each tick.
      if (slStep == 0) {
        slStep = 1;
        firstChoiceTick();
        startGuide(kGuideCourse);
        headline(15);
        pScreen->start(pCourses);
        pScreen->slCursor = pCourses->getCursor();
        slDeadline = seqcommon::deadlineIn(kCourseMs);
        // A second, separate deadline: until it passes a decision is not accepted, while the
        // cursor can already move.
        slDecideLock = seqcommon::deadlineIn(kDecideLockMs);
        if (pMusic != nullptr) pMusic->start(cVostBGMSelect::kOPTION_CHOOSE);
        menuRed();
        if (cVostTopBar* b = topBar()) b->setHeadLineColorRed();
        // The preview shows the course the cursor starts on; moves change it from there.
        if (const cCourseData* c = currentCourse()) pCourseView->changeCourseModel(c->szIdentifier);
        logCourseRow();
      }
      const int32_t r = tickChoice(*pCourses, seqcommon::isTimeReached(slDecideLock));
      if (r == 1) {
        logCourseRow();
        if (const cCourseData* c = currentCourse()) {
          pCourseView->changeCourseModel(c->szIdentifier);
          songPreset("SongForDay");
        }
        // A move ends the lock, since the player is evidently choosing.
        slDecideLock = seqcommon::now();
      } else if (r == 2) {
        headline(16);
        pScreen->startRoute();
        // The list is built from the course just decided, because its flags say which directions
        // are enabled.
        if (const cCourseData* c = currentCourse()) pDirections = new TACourseDirSelector(*c);
        setPhase(kPHASE_DIRECTION);
        pCourseView->decide();
        seqcommon::playCue("kettei_norm");
        // The next choice's time and warning count are set here, since firstChoiceTick resets the
        // count for the course phase only.
        slDeadline = seqcommon::deadlineIn(kChoiceMs);
        slCountdown = kWarningCount;
      }
      break;
    }
    case kPHASE_DIRECTION:
      if (slStep == 0) {
        slStep = 1;
        firstChoiceTick();
      }
      if (pDirections != nullptr && tickChoice(*pDirections, true) == 2) {
        pScreen->endRoute();
        // A pause of 50 ms lets the route display begin to close before the weather comes up.
        slDeadline = seqcommon::deadlineIn(50);
        seqcommon::playCue("kettei_norm");
        setPhase(kPHASE_DIRECTION_END);
      }
      break;
    case kPHASE_DIRECTION_END:
      if (!seqcommon::isTimeReached(slDeadline)) break;
      headline(17);
      // The course model is not needed after the direction. From here on onDraw returns early and
      // moveWork skips its model request, both by testing for null.
      delete pModel;
      pModel = nullptr;
      pScreen->startWeather();
      if (const cCourseData* c = currentCourse()) pWeathers = new TAWeatherSelector(*c);
      slDeadline = seqcommon::deadlineIn(kChoiceMs);
      slCountdown = kWarningCount;
      setPhase(kPHASE_WEATHER);
      break;
    case kPHASE_WEATHER: {
      if (slStep == 0) {
        slStep = 1;
        firstChoiceTick();
        pScreen->startCourseRecord();
      }
      // A missing list counts as decided, so the sequence moves on with row 0 and does not wait.
      const int32_t r = pWeathers != nullptr ? tickChoice(*pWeathers, true) : 2;
      refreshRecords();
      if (r == 2) {
        pScreen->endWeather();
        seqcommon::playCue("kettei_norm");
        slDeadline = seqcommon::deadlineIn(50);
        setPhase(kPHASE_WEATHER_END);
      }
      break;
    }
    case kPHASE_WEATHER_END:
      refreshRecords();
      if (!seqcommon::isTimeReached(slDeadline)) break;
      headline(18);
      pScreen->startTime();
      if (const cCourseData* c = currentCourse()) pTimes = new TATimeSelector(*c);
      slDeadline = seqcommon::deadlineIn(kChoiceMs);
      slCountdown = kWarningCount;
      setPhase(kPHASE_TIME);
      break;
    case kPHASE_TIME: {
      if (slStep == 0) {
        slStep = 1;
        firstChoiceTick();
      }
      const int32_t r = pTimes != nullptr ? tickChoice(*pTimes, true) : 2;
      // A result of 1 can come only from tickChoice, so pTimes is not null when its cursor is
      // read.
      if (r == 1) songPreset(pTimes->getCursor() == 0 ? "SongForDay" : "SongForNight");
      refreshRecords();
      if (r == 2) {
        startGuide(kGuidePlain);
        if (pMusic != nullptr) {
          // The music choice closes together with the last course choice: it is locked and marked
          // decided in the same tick.
          pMusic->bLocked = true;
          pMusic->setDecided(cVostBGMSelect::kOPTION_CHOOSE, 0);
        }
        pScreen->endTime();
        seqcommon::playCue("kettei_norm");
        // The finished choice stays on view for a second, with its records still being refreshed,
        // before the screen is told to end.
        slDeadline = seqcommon::deadlineIn(1000);
        setPhase(kPHASE_TIME_END);
      }
      break;
    }
    case kPHASE_TIME_END:
      refreshRecords();
      if (!seqcommon::isTimeReached(slDeadline)) break;
      pScreen->decideAll();
      pScreen->end();
      if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
      if (pMusic != nullptr) pMusic->stop();
      slDeadline = seqcommon::deadlineIn(kChoiceMs);
      slCountdown = kWarningCount;
      setPhase(kPHASE_DECIDED);
      break;
    case kPHASE_DECIDED: tickDecided(); break;
    case kPHASE_LOAD_RESOURCE: tickLoadResource(); break;
    case kPHASE_WAIT_LOAD: tickWaitLoad(); break;
    case kPHASE_CHALLENGER: tickChallenger(); break;
    case kPHASE_COURSE_REFUSED: tickCourseRefused(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqTACondSelect::firstChoiceTick() {
  cUi::lightPatternMask[0] = kChoiceLamps;
  cUi::restartLightPattern();
  if (cVostTopBar* b = topBar()) b->setTopBar_DispTimeLeft();
  // The later choices get their count from the phase before them; only the course choice has none
  // that sets it.
  if (slPhase == kPHASE_COURSE) slCountdown = kWarningCount;
}

template <class Selector>
int32_t seqTACondSelect::tickChoice(Selector& list, bool decideAllowed) {
  // Returns 0 when nothing happened, 1 after a cursor button and 2 for a decision. The clock is
  // read once, so the time shown and the expiry test agree.
  const int32_t now = seqcommon::now();
  const int32_t left = slDeadline - now;
  // The cast drops the fraction, so 4999 ms left shows as 4.
  if (cVostTopBar* b = topBar()) b->setTopBar_TimeLeft(static_cast<int32_t>(static_cast<double>(left) / 1000.0));
  const bool expired = seqcommon::isTimeReached(now, slDeadline);
  const uint32_t trg = pressed();
  // Once the time is up the cursor no longer moves, and whatever it stands on is taken.
  if (!expired) {
    bool moved = false;
    if ((trg & cUi::kBTN_UP2) != 0) moved = list.move(-1, true) || moved;
    if ((trg & cUi::kBTN_DOWN2) != 0) moved = list.move(1, true) || moved;
    if ((trg & (cUi::kBTN_UP2 | cUi::kBTN_DOWN2)) != 0) {
      moveWork();
      seqcommon::playCue("cursol_move");
      pScreen->slCursor = list.getCursor();
      (void)moved;
      // A cursor button returns before the decision test, so a decide button pressed in the same
      // tick has no effect. The result is 1 even if the list did not move.
      return 1;
    }
  }
  // Running out of time also needs decideAllowed, so the lock holds back an expired choice as
  // well.
  if (decideAllowed && (expired || (trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0)) return 2;
  // Plays the cue once for each second near the end: with a count of 5 it sounds at 5000 ms or
  // less, then the count of 4 holds it back until 4000 ms.
  if (left <= slCountdown * 1000) {
    seqcommon::playCue("time_aleat_light");
    --slCountdown;
  }
  return 0;
}

// Brings the preview, the weather and time picture and the records in line with the cursors after
// a move in whichever list is active. Lists not yet built count as row 0.
void seqTACondSelect::moveWork() {
  const cCourseData* c = currentCourse();
  if (c == nullptr) return;
  if (pModel != nullptr) {
    pModel->request(static_cast<unsigned long>(c->slNumber),
                    static_cast<COURSE_DIRECTION_INDEX>(pDirections != nullptr ? pDirections->getCursor() : 0));
  }
  pScreen->changeWeatherTime(pTimes != nullptr ? pTimes->getCursor() : 0, pWeathers != nullptr ? pWeathers->getCursor() : 0);
  if (slPhase == kPHASE_WEATHER || slPhase == kPHASE_TIME) refreshRecords();
}

void seqTACondSelect::songPreset(const char* key) {
  const cCourseData* c = currentCourse();
  if (pMusic == nullptr || c == nullptr) return;
  // Any key other than "SongForNight" selects the day song.
  pMusic->changePreset(static_cast<int32_t>(std::strcmp(key, "SongForNight") == 0 ? c->ulSongForNight : c->ulSongForDay));
}

void seqTACondSelect::refreshRecords() {
  if (pScreen == nullptr || currentCourse() == nullptr) return;
  const iNetworkStatus* n = iNetworkStatus::get();
  // The online tables are used only when all four conditions hold; a missing status or one failed
  // condition falls back to the store's tables.
  const int32_t mode = n != nullptr && !n->isNetworkErrorPending() && n->isEthernetLinkUp() && n->isOstravAuthorized() &&
                               n->isFullyOnline()
                           ? kOnline
                           : kStore;
  const uint32_t key = recordKey(courseCode());
  cSystem* sys = cSystem::_pInstance;
  cBackup* b = sys != nullptr ? &sys->Backup : nullptr;
  cGameSession* s = session();
  cPlayerData* p = s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
  // Without a player the car id is 0xFFFF, so the lookup of the car's best still has a value to
  // work with.
  const uint16_t car = p != nullptr ? p->getCurrentCarId() : 0xFFFF;
  const cRanker* top = b != nullptr ? b->getTenBestRecord(mode, key, 0) : nullptr;
  const cRanker* carBest = b != nullptr ? b->getCarBestRecord(mode, key, car) : nullptr;
  if (b != nullptr) (void)b->getTenBestUpdateTime(mode, key);
  // The two records live on the stack and setRecord gets pointers to them, valid only until this
  // function returns. A null pointer means there is no personal time to show.
  cRecordData own, ownCar;
  const cRecordData* d0 = nullptr;
  const cRecordData* d1 = nullptr;
  // Personal times are looked up only with a card; a guest sees just the tables' entries.
  if (hasCard() && p != nullptr) {
    uint32_t slot = 0;
    cTimeRecord table(p->taRecords, cPlayerData::kRecordCount);
    if (table.getSlot(key, slot)) {
      cTimeRecord::toRecordData(p->taRecords[slot], own);
      d0 = &own;
      const int32_t current = p->garage.current;
      // The car's own time is indexed by the current car and the slot, so both are checked against
      // the garage's limits. If either fails, the player's best for the course is still shown.
      if (current >= 0 && current < cGarage::kCarMax && slot < static_cast<uint32_t>(cGarage::kRecordMax)) {
        cTimeRecord::toRecordData(p->garage.records[current][slot], ownCar);
        d1 = &ownCar;
      }
    }
  }
  pScreen->setRecord(static_cast<int32_t>(key), top, carBest, d0, d1);
}

void seqTACondSelect::tickDecided() {
  if (slStep == 0) {
    slStep = 1;
    lamps(0, 0);
    if (cVostManager* m = vost()) m->FadeOut(30.0f);
  }
  // Tested before the fade so that the phase changes one tick after the loading screen was
  // started, not in the same tick.
  if (bLoadingStarted) {
    setPhase(kPHASE_LOAD_RESOURCE);
    return;
  }
  const cVostManager* m = vost();
  // Holds everything until the fade has finished, so the course view is deleted out of sight.
  // Without a manager there is no fade to wait for.
  if (m != nullptr && !m->isFadeFinish()) return;
  delete pCourseView;
  pCourseView = nullptr;
  const cEventManager* events = cEventManager::_pInstance;
  // An id of 0xFFFF stands for no coming event.
  const bool next = events != nullptr && events->next.ulEventID != 0xFFFF;
  const cGameSession* s = session();
  taloading::startLoadingScreen(loadingScreenType(next, hasCard(), s != nullptr ? s->slRaceCount : 0));
  bLoadingStarted = true;
}

void seqTACondSelect::tickLoadResource() {
  // The first tick does nothing, which leaves the loading screen a tick before the building of the
  // race begins.
  if (slStep == 0) {
    slStep = 1;
    return;
  }
  // The code comes from the four lists, which stay alive until onExit; the deletes below touch
  // only the preview and the screen.
  const uint32_t code = courseCode();
  delete pModel;
  pModel = nullptr;
  delete pCourseView;
  pCourseView = nullptr;
  if (pScreen != nullptr) {
    pScreen->destroy();
    delete pScreen;
    pScreen = nullptr;
  }
  if (cRace* r = race()) {
    taloading::buildPlayer(*r, code);
    const cConfig* config = cSystem::getConfig();
    const cGameDB* db = cGameDB::_pInstance;
    const cCourseTimeSetting* t = db != nullptr ? db->getCourseTimeSetting(code) : nullptr;
    // A missing configuration counts as difficulty 2 and a missing time setting passes null;
    // either way the adjustment is 0.
    r->slExtraStartTime = difficultyAdjustMs(config != nullptr ? config->nDifficulty : 2, t != nullptr ? t->DiffAdjust : nullptr);
  }
  setPhase(kPHASE_WAIT_LOAD);
}

void seqTACondSelect::tickWaitLoad() {
  cRace* r = race();
  // Returns on each tick until the load is done. Without a race there is nothing to poll, and the
  // sequence ends with result 0.
  if (r != nullptr && !taloading::pollLoaded(*r)) return;
  // A course whose road or paths could not be used is not raced: the player is told which.
  if (const cCourse* refused = r != nullptr ? cCourseRefusal::refusedCourse(*r) : nullptr) {
    // The loading screen has to be stopped before begin, which expects that of its caller. The
    // refusal it returns belongs to this sequence.
    taloading::stopLoadingScreen();
    pRefusal = cCourseRefusal::begin(*refused, *this);
    setPhase(kPHASE_COURSE_REFUSED);
    return;
  }
  if (r != nullptr) {
    taloading::finishLoading(*r);
  } else {
    taloading::stopLoadingScreen();
  }
  slResult = 0;
  setPhase(kPHASE_END);
}

void seqTACondSelect::tickCourseRefused() {
  // Keeps the phase until the dialog has closed; only then does the result tell the mode that no
  // race follows.
  if (pRefusal != nullptr && !pRefusal->tick()) return;
  delete pRefusal;
  pRefusal = nullptr;
  slResult = kRESULT_COURSE_REFUSED;
  setPhase(kPHASE_END);
}

void seqTACondSelect::tickChallenger() {
  cVostManager* m = vost();
  cVostNewChallenger* banner = m != nullptr ? m->getNewChallenger() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    if (m != nullptr) m->FadeReset();
    // A banner that is already up is not shown again and its sound is not repeated.
    if (banner != nullptr && banner->slState != cVostNewChallenger::kSHOWN) {
      banner->show(-1);
      cVostNewChallenger::se_start();
    }
    seqcommon::playCue("rival_found");
    if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
    slDeadline = seqcommon::deadlineIn(kChallengerMs);
    startGuide(kGuidePlain);
    lamps(0, 0);
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  // Closes the banner once the time is up, unless it is closing already.
  if (banner != nullptr && banner->slState != cVostNewChallenger::kCLOSING) banner->close();
  slResult = -1;
  setPhase(kPHASE_END);
  // The rival may have come after the loading screen was started, and that screen would otherwise
  // stay up.
  if (bLoadingStarted) taloading::stopLoadingScreen();
}

void seqTACondSelect::onExit(void*) {
  lamps(0, 0);
  delete pRefusal;
  pRefusal = nullptr;
  // The chosen song must be read before pMusic is deleted below, as the race takes its index from
  // here.
  if (cRace* r = race(); r != nullptr && pMusic != nullptr) r->slBGMIndex = pMusic->getBGMIndex();
  delete pMusic;
  pMusic = nullptr;
  delete pModel;
  pModel = nullptr;
  delete pCourseView;
  pCourseView = nullptr;
  delete pCourses;
  pCourses = nullptr;
  delete pDirections;
  pDirections = nullptr;
  delete pWeathers;
  pWeathers = nullptr;
  delete pTimes;
  pTimes = nullptr;
  // Still set when the sequence ends before tickLoadResource has run, for example through a rival
  // during the choices.
  if (pScreen != nullptr) {
    pScreen->destroy();
    delete pScreen;
    pScreen = nullptr;
  }
}

void seqTACondSelect::onDraw(void*) {
  // Draws only while both the view and the model exist; the model goes after the direction choice,
  // which ends the preview.
  if (slPhase < kPHASE_COURSE || pCourseView == nullptr || pModel == nullptr) return;
  pModel->update();
  // The transparency is 0 while the course is being chosen and 1 in later phases.
  if (cCourseSelectModelObj* obj = pModel->getCurrent()) obj->setTransparency(slPhase == kPHASE_COURSE ? 0.0f : 1.0f);
  pModel->draw();
}
