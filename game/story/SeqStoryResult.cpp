// seqStoryResult: the story race's points and the result screen that counts them up.
#include "game/story/SeqStoryResult.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/math/zirn_matrix44.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostResult.h"
#include "game/race_screens/VostScreenShotRequest.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/race/SeqRace.h"
#include "game/story/StoryProgress.h"
#include "kit2d/math/qet_matrix.h"

namespace {

constexpr const char* kResultSong = "SONG:RESULT01";
constexpr int32_t kBgmVolumeByte = 0;  // the BGM volume of the extra volumes
// Dashes in the shape formatTime prints, used for a section or a total that has no time.
constexpr const char* kDashedTime = "$x[29]--$x'$x[29]--$x\"$x[29]---$x";
constexpr const char* kDashedAdvantage = "$x[29]---$x.$x[29]-$x";

cGameSession* session() { return cGameSession::_pInstance; }
cRace* race() { return session() != nullptr ? session()->pRace : nullptr; }
cVostManager* vost() { return cVostManager::g_pVostManager; }

bool startHeld() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr && (ui->ulSts & cUi::kBTN_START) != 0;
}

// Applies one action to both result backgrounds. Either may be absent, and the other is still
// handled.
template <class F>
void bothResultBackgrounds(F f) {
  if (cVostManager* m = vost()) {
    if (cVostBackGroundResult* b = m->getBackGroundResult()) f(*b);
    if (cVostBackGroundResult* b = m->getBackGroundResultBlend()) f(*b);
  }
}

// Checkpoints less one, times the laps, held between 0 and cRace::kSections. The limit matters
// because fillScreen uses the count to index the section times: 3 checkpoints over 2 laps give 4.
int32_t sectionCount(const cRace& r) {
  const iRaceCourse* c = r.pCourse;
  if (c == nullptr) return 0;
  int32_t n = c->getCheckpointCount() - 1;
  if (c->isLapCourse()) n *= c->getLapCount();
  if (n < 0) n = 0;
  if (n > cRace::kSections) n = cRace::kSections;
  return n;
}

}  // namespace

// Drops the fraction, so 12.9 becomes 12, and stops at the largest int32_t. The test is written as
// a negated comparison because NaN fails every comparison and so ends up as 0.
int32_t seqStoryResult::toPoints(double value) {
  if (!(value > 0.0)) return 0;  // NaN and negatives
  if (value >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(value);
}

// Works from its arguments alone. The total is the battle points, which are given even for a loss,
// plus the win points and the advantage bonus.
seqStoryResult::sPoints seqStoryResult::computePoints(const sPointSettings& settings, int64_t rivalWinPoints,
                                                      double rivalBonusRate, bool won, int32_t resultBefore,
                                                      double advantage) {
  sPoints p;
  p.battle = toPoints(static_cast<double>(settings.battlePoint));
  if (won) {
    // With 1000 win points, a second-win bonus of 200 and a third rate of 1.5, an earlier result
    // of 2 gives 1200, 3 gives (1000 + 200) * 1.5 = 1800, and any other value gives 1000.
    double win = static_cast<double>(rivalWinPoints);
    if (resultBefore == 2) win += static_cast<double>(settings.secondWinBonus);
    if (resultBefore == 3) win = (win + static_cast<double>(settings.secondWinBonus)) * settings.thirdBonusRate;
    p.win = toPoints(win);
  }
  // Not tied to winning: any positive product counts, and zero or less gives nothing. An advantage
  // of 25.5 at a rate of 10 is 255, which a maximum of 200 cuts to 200.
  const int32_t bonus = toPoints(advantage * rivalBonusRate);
  const int32_t bonusMax = toPoints(settings.advantageBonusMax);
  p.advantageBonus = bonus > bonusMax ? bonusMax : bonus;
  // Summed in 64 bits, since each part may be as large as an int32_t allows.
  const int64_t gained = int64_t{p.battle} + p.win + p.advantageBonus;
  p.gained = gained > 2147483647 ? 2147483647 : static_cast<int32_t>(gained);
  return p;
}

seqStoryResult::sPointSettings seqStoryResult::pointSettings(const cGameSetting* setting) {
  sPointSettings s;
  // Without a setting the defaults of sPointSettings apply.
  if (setting == nullptr) return s;
  s.battlePoint = setting->StoryBattlePoint;
  s.secondWinBonus = setting->Story2ndWinBonus;
  s.thirdBonusRate = setting->Story3rdBonusRate;
  s.advantageBonusMax = setting->StoryAdvantageBonusMax;
  return s;
}

// The sum is formed in 64 bits and held between 0 and kPointsMax. tickCount passes a gain of 0 to
// use the limits alone.
int32_t seqStoryResult::addPoints(int64_t points, int64_t gained) {
  int64_t v = points + gained;
  if (v < 0) v = 0;
  if (v > kPointsMax) v = kPointsMax;
  return static_cast<int32_t>(v);
}

// 83456 ms prints as 1'23"456 with a leading space. Exactly 0 means no time was taken and prints
// dashes; a negative time prints as zero.
void seqStoryResult::formatTime(int32_t ms, char* out, int32_t size) {
  if (ms == 0) {
    std::snprintf(out, static_cast<size_t>(size), "%s", kDashedTime);
    return;
  }
  const long t = ms < 0 ? 0 : ms;
  std::snprintf(out, static_cast<size_t>(size), "%2ld'%02ld\"%03ld", t / 60000, (t / 1000) % 60, t % 1000);
}

// Covers a sequence deleted without onExit. After onExit both pointers are null and nothing is
// freed twice.
seqStoryResult::~seqStoryResult() {
  // A screen effect frees its trunk only in destroy().
  if (pRequest != nullptr) pRequest->destroy();
  delete pRequest;
  if (pResult != nullptr) pResult->destroy();
  delete pResult;
}

void seqStoryResult::makeName() {
  setName("StoryResult");
}

void seqStoryResult::onCreate(void*) {
  const cApplication* app = cApplication::pInst;
  seqcommon::playSong(seqcommon::kSONG_MUSIC, kResultSong, app != nullptr ? app->ucVolumeExtra[kBgmVolumeByte] : 0);
  bothResultBackgrounds([](cVostBackGroundResult& b) {
    b.start();
    b.setTypeDefault();
  });
  setPhase(kPHASE_INIT);
}

// Computes the points once, from the finished race, and then builds the screen. The order matters:
// fillScreen reads the win flag, the advantage, the points and the shown total set before it.
void seqStoryResult::initialize() {
  cGameSession* s = session();
  cRace* r = race();
  const int32_t charaId = r != nullptr ? r->getRivalCharaID() : -1;
  const cRivalData* rival = story::rivalOfKey(charaId);
  const cActor* player = r != nullptr ? r->getLocalActor() : nullptr;
  // Also stands for the player not being null, which the next line relies on. A race that ended
  // short of the goal is never a win and has an advantage of 0.
  const bool reachedGoal = player != nullptr && player->slCondition == cActor::kCONDITION_GOAL;
  bWon = reachedGoal && player->slRank == 0;
  fAdvantage = reachedGoal && r != nullptr ? r->fGap : 0.0f;
  const cGameDB* db = cGameDB::_pInstance;
  points = computePoints(pointSettings(db != nullptr ? db->pSetting : nullptr), rival != nullptr ? rival->ulWinBonus : 0,
                         rival != nullptr ? rival->fAdvBonusRate : 0.0, bWon, s != nullptr ? s->ucRivalResultBefore : 0,
                         fAdvantage);
  const cPlayerData* p = story::playerData();
  // While the points are counted, slShown plus slToCount stays equal to slTarget. With 5000 points
  // owned and 320 gained, the count runs from 5000 to 5320.
  slToCount = points.gained;
  slShown = p != nullptr ? p->drvPoint : 0;
  slTarget = slShown + points.gained;
  pResult = new cVostResult();
  pResult->initialize(kResultType);
  pResult->initializeCar();
  fillScreen();
  seqcommon::setLamps(seqcommon::kLAMP_START);
  const uint32_t flags = s != nullptr ? s->flagsWord() : 0u;
  // The request is offered only when a photo is wanted, was taken and has not been requested yet.
  // The lamps then change to the pattern with the view button.
  if ((flags & seqRace::kFLAG_PHOTO_WANTED) != 0 && (flags & seqRace::kFLAG_SCREENSHOT_REQUESTED) == 0 &&
      (flags & seqRace::kFLAG_PHOTO_TAKEN) != 0) {
    pRequest = new cVostScreenShotRequest();
    pRequest->start();
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
  }
  slEndTime = seqcommon::deadlineIn(kShowMs);
  // Clears bits 8 to 10 of the mode word and keeps the rest, so 0x701 becomes 0x001.
  if (s != nullptr && (s->getModeFlags() & 7u) != 0) s->ulModeWord &= ~(7u << 8);
  placeCar();
  // Gives the first tick a time to measure from. tickCount renews it on each tick, also during the
  // delay, so the first counting step covers one tick and not the whole wait.
  slLastTick = seqcommon::now();
  slCountStart = seqcommon::deadlineIn(kCountDelayMs);
  setPhase(kPHASE_COUNT);
}

void seqStoryResult::fillScreen() {
  const cRace* r = race();
  if (pResult == nullptr || r == nullptr) return;
  const cActor* player = r->getLocalActor();
  const bool reachedGoal = player != nullptr && player->slCondition == cActor::kCONDITION_GOAL;
  // 2 stands for any end other than the goal, 1 for a win and 0 for a loss at the goal.
  pResult->setResult(r->slAbortReason != cRace::kABORT_REASON_GOAL ? 2 : (bWon ? 1 : 0));
  const bool laps = r->pCourse != nullptr && r->pCourse->isLapCourse();
  pResult->setTimeMode(laps ? 1 : 0);
  const int32_t sections = sectionCount(*r);
  // A local slot out of range reads slot 0. Missing times are taken as 0 below and so show as
  // dashes.
  const int32_t* times = r->apSectionTime[r->slLocalSlot >= 0 && r->slLocalSlot < cRace::kSlots ? r->slLocalSlot : 0].get();
  int64_t total = 0;
  char text[cVostResult::kTextSize];
  for (int32_t i = 0; i < sections; ++i) {
    const int32_t t = times != nullptr ? times[i] : 0;
    total += t;
    formatTime(t, text, sizeof text);
    pResult->setTime(i, text);
  }
  if (sections == 3) pResult->setBlank4Section();
  // The total and the advantage appear only when the player reached the goal and some time was
  // taken; otherwise both show dashes, even if single sections have times.
  if (reachedGoal && total != 0) {
    formatTime(total > 2147483647 ? 2147483647 : static_cast<int32_t>(total), text, sizeof text);
    pResult->setTotalTime(text);
    // The total the screen shows, for whoever drives the game from outside (the flow log).
    char shown[40];
    std::snprintf(shown, sizeof shown, "time %lld", static_cast<long long>(total));
    logFlowStep(shown);
    pResult->setAdvantage(fAdvantage);
  } else {
    pResult->setTotalTime(kDashedTime);
    pResult->setAdvantage(kDashedAdvantage);
  }
  pResult->setBattlePoint(points.battle);
  pResult->setWinPoint(points.win);
  pResult->setAdvantageBonus(points.advantageBonus);
  // Shows the total from before this race; the count raises it from there.
  pResult->setTotalPoint(static_cast<long>(slShown));
}

// Copies the matrix of the background's camera key into the car's placement. It is repeated on
// each tick of the count and photo phases so that the car follows the background. Without the
// background the car stays where it was.
void seqStoryResult::placeCar() {
  cVostManager* m = vost();
  cVostBackGroundResult* b = m != nullptr ? m->getBackGroundResult() : nullptr;
  const QetMatrix* q = b != nullptr ? b->getMatrix_ExecNow(cVostBackGroundResult::kCameraKey) : nullptr;
  if (q == nullptr || pResult == nullptr) return;
  _sSerial::_sMatrix44 placement;
  std::memcpy(placement.m, q->m, sizeof placement.m);
  pResult->setCarMatrix(&placement);
}

// Sets the exact target, which also takes back any overshoot of the last step, and starts the time
// the finished total stays on screen. This replaces the deadline set in initialize.
void seqStoryResult::finishCount(int32_t now) {
  slShown = slTarget;
  slToCount = 0;
  slEndTime = static_cast<int32_t>(static_cast<uint32_t>(now) + kAfterCountMs);
  bCounted = true;
}

// Runs in three parts: the delay before the count, the count, and the hold after it. The total is
// shown before it is advanced, so the screen trails the count by one tick.
void seqStoryResult::tickCount() {
  placeCar();
  if (pResult != nullptr) pResult->setTotalPoint(static_cast<long>(slShown));
  const int32_t now = seqcommon::now();
  if (!bCounted) {
    if (!seqcommon::isTimeReached(now, slCountStart)) {
      // During the delay a held START is enough to skip straight to the final total; once counting
      // has begun it takes a new press.
      if (startHeld()) {
        slCountStart = now;
        if (pResult != nullptr) pResult->skip();
        finishCount(now);
        seqcommon::playCue("time_extend_counter", seqcommon::kSE_FINISH);
      }
    } else {
      // The counter sound plays on every second tick.
      if ((++slTickCounter & 1) == 0) seqcommon::playCue("time_extend_counter", seqcommon::kSE_FINISH);
      // Steps by elapsed time and not by ticks, so the speed does not depend on the frame rate: a
      // tick of 16 ms adds 16 times kPointsPerMs.
      const int64_t step = int64_t{static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slLastTick))} *
                           kPointsPerMs;
      slToCount -= step;
      slShown += step;
      if (slToCount < 0 || seqcommon::isStartPressed()) finishCount(now);
    }
  } else {
    if (seqcommon::isTimeReached(now, slEndTime) || seqcommon::isStartPressed()) {
      // The player's points are written here and nowhere else in this sequence. slTarget already
      // holds the old total, so the value is set, not added, and a gain cannot be counted twice.
      if (cPlayerData* p = story::playerData()) p->drvPoint = addPoints(slTarget, 0);
      setPhase(kPHASE_PHOTO);
    } else if (!bClosing && seqcommon::isTimeReached(now, static_cast<int32_t>(static_cast<uint32_t>(slEndTime) - 1000u))) {
      // The screen begins to close one second before the deadline. The flag keeps end() from being
      // called again on the ticks that follow.
      bClosing = true;
      if (pResult != nullptr) pResult->end();
    }
  }
  slLastTick = now;
}

void seqStoryResult::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INIT: initialize(); break;
    case kPHASE_COUNT: tickCount(); break;
    case kPHASE_PHOTO:
      if (slStep == 0) {
        slStep = 1;
        if (pRequest != nullptr) {
          if (cGameSession* s = session()) {
            // The choice is stored once, on the first tick of the phase, while the request may
            // still be playing its closing animation.
            s->flagsWord() = pRequest->isRequested() ? (s->flagsWord() | seqRace::kFLAG_SCREENSHOT_REQUESTED)
                                                     : (s->flagsWord() & ~seqRace::kFLAG_SCREENSHOT_REQUESTED);
          }
        }
      }
      placeCar();
      // Without a request the phase passes at once; with one it waits for the animation to finish.
      if (pRequest == nullptr || pRequest->isAnimationEnd()) setPhase(kPHASE_END);
      break;
    case kPHASE_END: kill(); break;
    default: break;
  }
  // Ticked in every phase, so the request takes input during the count and can finish its
  // animation afterwards.
  if (pRequest != nullptr) pRequest->tick();
}

void seqStoryResult::onUpdate(void*) {
  if (pResult != nullptr) pResult->updateCar();
}

void seqStoryResult::onDraw(void*) {
  if (pResult != nullptr) pResult->drawCar();
}

void seqStoryResult::onExit(void*) {
  bothResultBackgrounds([](cVostBackGroundResult& b) { b.end(); });
  seqcommon::lampsOff();
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
  // destroy() has to come before delete, and the pointers are cleared so that the destructor finds
  // nothing left to free.
  if (pRequest != nullptr) pRequest->destroy();
  delete pRequest;
  pRequest = nullptr;
  if (pResult != nullptr) pResult->destroy();
  delete pResult;
  pResult = nullptr;
}
