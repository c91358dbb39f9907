// seqTARace: the time-attack run over the race base.
#include "game/timeattack/SeqTARace.h"

#include <cstdio>
#include <cstring>

#include "game/app/Timer.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/playerdata/Character.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RecordData.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/RaceCourse.h"
#include "game/carmodel/CarState.h"
#include "game/effect/EffectManager.h"
#include "game/effect/TimeRecord.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/race_screens/RaceText.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostGamePack.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/race_screens/VostStart.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/SeqEventResult.h"
#include "game/util/Backup.h"
#include "game/util/JobThread.h"
#include "game/util/Ranker.h"
#include "game/util/System.h"
#include "game/screens2d/VostPath.h"
#include "platform/media/SoundKit.h"

namespace {

// Runs one time-attack race from the intro to the result, as a chain of phases that onTick steps
// and onDraw draws. tickInitialize builds the 2D pack, fills in the target times and starts the
// race's clock; later phases play the intro, hold the start, race and wait out the ending. At the
// goal tickEndRace completes the record, and a new personal best starts the ranking queries, which
// tickReportTime awaits and reportTime turns into a result and awards. A found opponent ends the
// race through tickIncoming instead. The phases share slDeadline, measured in raceTime(), so each
// must get it freshly set.
constexpr int32_t kTopClass = 16;
constexpr uint16_t kTEAM_FLAG_COLOURED = 0x8000;
constexpr uint32_t kPlaceNone = 0xF000;
constexpr int32_t kPrefectures = 54;

cGameSession* taSession() { return cGameSession::_pInstance; }
cVostGamePack* gamePack() { return cVostPackManager::getGamePack(); }
cVostManager* vost() { return cVostManager::g_pVostManager; }

bool isJobFinished(const cJobDesc& job) {
  const uint32_t s = job.getState();
  // An idle job counts as finished, so a query that was never submitted does not hold up the
  // report.
  return s == cJobDesc::kSTATE_DONE || s == cJobDesc::kSTATE_CANCELLED || s == cJobDesc::kSTATE_IDLE;
}

// Cancels a job the report gives up on (a job already running is asked to terminate), then
// waits until no worker holds it: the descriptor is a member of the sequence, which may end
// right after.
void giveUpJob(cJobDesc& job) {
  if (cJobThread* pool = tSingletonSupport<cJobThread>::_pInstance) {
    // A job that can no longer be cancelled is already with a worker, so it is asked to stop, and
    // stopJob below waits for it.
    if (!pool->cancelJob(&job)) pool->terminateJob(&job);
  }
  seqcommon::stopJob(job);
}

// Asks for the live state of the link and the service. online() further down reads the session's
// own offline flag instead, and a ranking query needs both.
bool isNetworkOnline() {
  const iNetworkStatus* n = iNetworkStatus::get();
  return n != nullptr && n->isEthernetLinkUp() && !n->isNetworkErrorPending() && n->isOstravAuthorized() &&
         n->isFullyOnline();
}
bool isAuthorized() {
  const iNetworkStatus* n = iNetworkStatus::get();
  return n != nullptr && n->isOstravAuthorized();
}

uint8_t configByte() {
  const cGameSession* s = taSession();
  // Without a session or configuration this gives 0, which means the back view and no give-up, as
  // neither bit is set.
  return s != nullptr && s->pGameConfig != nullptr ? s->pGameConfig->ucData[2] : 0;
}

bool online(const cGameSession* s) { return s != nullptr && (s->ulFlags & cGameSession::kSTATUS_OFFLINE) == 0; }

bool hasCard(const cGameSession* s) { return s != nullptr && (s->ulFlags & cGameSession::kSTATUS_CARD) != 0; }

const char* prefectureName(int32_t index) {
  if (index < 0) index = 0;
  // Clamps to the table's range: -1 gives entry 0 and 60 gives entry 53.
  return cPrefNameDB::getPrefName(index > kPrefectures - 1 ? kPrefectures - 1 : index);
}

// The volume is cut to one byte before the table lookup, so it must already lie in 0 to 255; 256
// would become silence. fadeVolume keeps to that range.
void setMusicVolume(int32_t volume) {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr) return;
  sound->setOutVolume(app->pMusicADX, sound->adxvolumetbl(static_cast<uint8_t>(volume)));
}

uint8_t modeVolume(int32_t category) {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr) return 0;
  return app->getModeVol(app->ucVolume[0][category], app->ucVolume[2][category], app->ucVolume[1][category]);
}
// Maps 0 to 255 onto 0.001 to 1.0. A volume of 0 becomes 0.001, not zero, and 51 becomes 0.2.
float playerVolume(int32_t volume) {
  float v = static_cast<float>(volume) / 255.0f;
  return v < 0.001f ? 0.001f : (v > 1.0f ? 1.0f : v);
}

void lampWords(uint32_t first, uint32_t second) {
  cUi::lightPatternMask[0] = first;
  cUi::lightPatternMask[1] = second;
}

int32_t bgmVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[0] : 0;
}

// Indices 0 to 2 are the times to beat, 3 is the personal best and 4 the event best. Each has a
// total and three section times.
void setTarget(cVost2DRightBlock& block, int32_t index, uint32_t total, const uint32_t split[3]) {
  block.slTotal[index] = static_cast<int32_t>(total);
  for (int32_t i = 0; i < 3; ++i) block.slRecordSection[index][i] = static_cast<int32_t>(split[i]);
}

}  // namespace

seqTARace::seqTARace() = default;

seqTARace::~seqTARace() {
  // Repeats the clean-up of onExit for a sequence destroyed without it: the job descriptors are
  // members, so no worker may hold them beyond this point.
  seqcommon::releaseJob(onlineJob);
  seqcommon::releaseJob(storeJob);
  stopAuraSound();
}

void seqTARace::makeName() {
  setName("TARace");
}

cPlayerData* seqTARace::playerData() {
  cGameSession* s = taSession();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

int32_t seqTARace::raceTime() const {
  if (pRace == nullptr) return 0;
  // Subtracting as unsigned keeps the elapsed time right when the game timer wraps: a base of
  // 0xFFFFFFF0 and a timer of 0x10 give 32 ms.
  return static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(pRace->slStartBase));
}

uint32_t seqTARace::courseKey() const { return pRace != nullptr ? pRace->getCourseKey() : iRaceCourse::kNoCourseKey; }

int32_t seqTARace::sectionCount(const cRace* race) {
  const iRaceCourse* c = race != nullptr ? race->pCourse : nullptr;
  if (c == nullptr) return 0;
  // Sections lie between checkpoints, so 5 checkpoints make 4 sections, and 8 over two laps. A
  // course without checkpoints would give -1, which becomes 0.
  int32_t n = c->getCheckpointCount() - 1;
  if (c->isLapCourse()) n *= c->getLapCount();
  return n < 0 ? 0 : n;
}

// Picks the target the player should chase next: 0 the first border, 1 the second, 2 the
// reference. With borders 180000 and 170000, no event best or one of 180000 gives 0, 175000 gives
// 1 and 169000 gives 2. Equalling a border does not count as beating it. An unset first border
// goes straight to the reference.
int32_t seqTARace::firstEventTarget(uint32_t border1, uint32_t border2, uint32_t eventBest) {
  if (border1 == 0) return 2;
  if (eventBest == 0 || eventBest >= border1) return 0;
  if (eventBest >= border2) return 1;
  return 2;
}

int32_t seqTARace::fadeVolume(int32_t volume, int32_t fadeEnd, int32_t now) {
  // The product is taken in 64 bits so that it cannot overflow. Halfway through the fade a volume
  // of 200 gives 100; past the end the negative result is clamped to 0.
  const int64_t left = static_cast<int64_t>(fadeEnd) - now;
  int64_t v = static_cast<int64_t>(volume) * left / kMusicFadeMs;
  return static_cast<int32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// May be called repeatedly: the pointer is cleared, so a second call does not stop the sound
// again. tickStanding, onExit and the destructor all rely on this.
void seqTARace::stopAuraSound() {
  if (pAuraSound != nullptr) {
    if (iAppSound* sound = iAppSound::get()) sound->stop(pAuraSound);
  }
  pAuraSound = nullptr;
  slAuraVolume = -1;
}

// True for a local player who reached the goal in first place (rank 0); running out of time or
// leaving for an opponent gives no photo.
bool seqTARace::wantsPhoto() const {
  if (pRace == nullptr || pRace->slAbortReason != cRace::kABORT_REASON_GOAL) return false;
  const cActor* a = pRace->getLocalActor();
  return a != nullptr && a->slRank == 0;
}

// ---- Sequence --------------------------------------------------------------------------------

void seqTARace::onCreate(void* arg) {
  // The menu's guide, bar and backgrounds are ended first, or they would stay up over the race.
  if (cVostManager* m = vost()) {
    if (cVostGuide* g = m->getGuide()) g->stopGuide();
    if (cVostTopBar* b = m->getTopBar()) b->end();
    for (cVostBackGround* back : {m->getBackGround(), m->getBackGroundBlend(), m->getBackGroundWipe()}) {
      if (back != nullptr) back->end();
    }
    for (cVostBackGroundResult* back : {m->getBackGroundResult(), m->getBackGroundResultBlend()}) {
      if (back != nullptr) back->end();
    }
  }
  slDeadline = 0;
  slRankingResult = 0;
  // -1 marks a music fade that has not begun; tickBeforeStart sets the real end time on its first
  // tick.
  slFadeEnd = -1;
  ucRecordUpdated = ucEventRecord = 0;
  pAuraSound = nullptr;
  slAuraVolume = -1;
  bStandingArmed = false;
  seqRace::onCreate(arg);
  setPhase(kPHASE_INITIALIZE);
}

void seqTARace::onTick(void* arg) {
  // The range check relies on the numeric order of the phases, so a new phase must be placed with
  // care. The 2D parts are stepped before the phase's own work, and the base class after it.
  if (slPhase >= kPHASE_BEFORE_START && slPhase <= kPHASE_INCOMING && pRace != nullptr) pRace->tickVost2D();
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_BEFORE_START: tickBeforeStart(); break;
    case kPHASE_STANDING: tickStanding(); break;
    case kPHASE_RACE: tickRace(); break;
    case kPHASE_END_RACE: tickEndRace(); break;
    case kPHASE_INCOMING: tickIncoming(); break;
    case kPHASE_REPORT_TIME: tickReportTime(); break;
    case kPHASE_RESULT:
      // slRankingResult becomes the sequence's result here. The photo choice is made from how the
      // race ended, before the finalize phase takes over.
      slResult = slRankingResult;
      beginFinalize(wantsPhoto());
      setPhase(kPHASE_FINALIZE);
      break;
    case kPHASE_FINALIZE: tickFinalize(); break;
    default: break;
  }
  seqRace::onTick(arg);
}

void seqTARace::onDraw(void* arg) {
  if (slPhase == kPHASE_INITIALIZE) return;
  // Drawing starts one phase later than ticking: during the intro the pack's race screens are
  // stepped but not drawn from here.
  if (slPhase >= kPHASE_STANDING && slPhase <= kPHASE_INCOMING && pRace != nullptr) pRace->drawVost2D();
  if (slPhase == kPHASE_FINALIZE) drawFinalize();
  seqRace::onDraw(arg);
}

void seqTARace::onExit(void* arg) {
  // A ranking job given up on may still be held by a worker: its descriptor is a member and
  // must be free before the sequence goes.
  seqcommon::releaseJob(onlineJob);
  seqcommon::releaseJob(storeJob);
  stopAuraSound();
  seqRace::onExit(arg);
  // The mirror and the colour tone are renderer-wide settings, so they are put back for whatever
  // sequence follows.
  if (iAppRenderer* r = iAppRenderer::get()) r->setEnableBackMirror(false);
  if (cRenderer* r = cRenderer::getInstance()) r->setTone(1.0f, 1.0f, 1.0f);
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
}

// ---- Phase 0 ---------------------------------------------------------------------------------

void seqTARace::tickInitialize() {
  cGameSession* s = taSession();
  const bool isEvent = s != nullptr && s->bEventBattle;
  // 1. The race pack.
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  // The pack has to exist before the targets are filled in, because initRecordTime_Normal and
  // initRecordTime_Event write straight into its right block and return without effect when there
  // is none.
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  if (cVostGamePack* pack = gamePack()) {
    pack->initialize(4, isEvent);
    pack->initRace(sectionCount(pRace));
  }
  // 2. The cameras.
  seqRace::tickInitialize();
  // 3. The targets.
  if (isEvent) {
    initRecordTime_Event();
  } else {
    initRecordTime_Normal();
  }
  if (pRace == nullptr) {
    setPhase(kPHASE_BEFORE_START);
    return;
  }
  // 4. Ready: the start far away until the intro has played. The race's time counts from here,
  // and so do the frame clock's steps: the race plays the same whatever frame it began on.
  cTimer::restartFrameCount();
  pRace->slStartBase = static_cast<int32_t>(cTimer::getGameTime());
  // A provisional start time. tickBeforeStart replaces it with the real one once the intro has
  // ended.
  pRace->slClockOffset = kReadyMs;
  pRace->slState = cRace::kRACE_STATE_START_READY;
  if (iAppRenderer* r = iAppRenderer::get()) r->setEnableBackMirror(false);
  cActor* actor = pRace->getLocalActor();
  if (actor != nullptr && actor->pCarModel != nullptr) actor->pCarModel->setEnableDrawMirroredModel(false);
  pRace->raceReady();
  // 5. The bookkeeping.
  const uint32_t key = courseKey();
  if (cSystem* sys = cSystem::_pInstance) {
    // The low byte of the course key is the course number; time of day, weather and direction are
    // each reduced to 0 or 1 for the counters.
    sys->Backup.getBookKeeping().incChooseCourseTA(static_cast<int32_t>(key & 0xFFu),
                                                   iRaceCourse::timeOfDay(key) == 1 ? 1 : 0,
                                                   iRaceCourse::weather(key) == 1 ? 1 : 0,
                                                   iRaceCourse::direction(key) != 0 ? 1 : 0);
    sys->Backup.update();
  }
  // 6. The car's aura.
  cCharacter* character = actor != nullptr ? actor->pCharacter : nullptr;
  if (character != nullptr && cEffectManager::getCarAuraID(character) != 0) {
    // The aura is shown during the intro only: tickBeforeStart switches it off for each car when
    // the cars take their places.
    if (actor->pCurrentCarState != nullptr) actor->pCurrentCarState->bAura = true;
    cApplication* app = cApplication::pInst;
    iAppSound* sound = iAppSound::get();
    if (app != nullptr && sound != nullptr && app->pCueSheetSE != nullptr) {
      const int32_t volume = modeVolume(seqcommon::kSE_START);
      pAuraSound = sound->play(app->pCueSheetSE, app->getCarSE(), "race_start_aura");
      if (pAuraSound != nullptr) {
        sound->setVolume(pAuraSound, playerVolume(volume));
        // Kept as the integer 0 to 255 volume, from which tickStanding counts down. It stays -1
        // when no sound could be started.
        slAuraVolume = volume;
      }
    }
  }
  // 7. The player's own data.
  fillRightBlock();
  // 8.
  slFadeEnd = -1;
  if (cVostGamePack* pack = gamePack()) pack->onBeforeStart();
  setPhase(kPHASE_BEFORE_START);
}

// Fills the name, car, team and home lines beside the race. The precision in each format bounds
// the text copied from the player's data, and every line is written on each call, so no text of an
// earlier player remains.
void seqTARace::fillRightBlock() {
  cVostGamePack* pack = gamePack();
  cVost2DRightBlock* block = pack != nullptr ? pack->pRightBlock : nullptr;
  const cPlayerData* p = playerData();
  if (block == nullptr || p == nullptr) return;
  std::snprintf(block->strPlayerName, sizeof block->strPlayerName, "%.63s", p->driverName);
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(p->getCurrentCarId()) : nullptr;
  // A car the table lacks shows no name.
  std::snprintf(block->strCarName, sizeof block->strCarName, "%.127s",
                car != nullptr && car->pszName != nullptr ? car->pszName.get() : "");
  if (p->teamName[0] != '\0' && (p->teamFlag & kTEAM_FLAG_COLOURED) != 0) {
    // The shorter limit of 100 leaves room in the line for the colour codes around the name.
    std::snprintf(block->strTeamName, sizeof block->strTeamName, "$c[FF9900FF]%.100s$c", p->teamName);
  } else {
    std::snprintf(block->strTeamName, sizeof block->strTeamName, "%.127s", p->teamName);
  }
  const iOnlineValues* values = iOnlineValues::get();
  const char* pref = prefectureName(p->homeAreaID);
  // Without online values the prefecture is still shown, followed by an empty store name; a place
  // number of kPlaceNone blanks the line.
  const bool place = values == nullptr || values->getPlaceId() != kPlaceNone;
  if (pref != nullptr && pref[0] != '\0' && place) {
    std::snprintf(block->strAreaName, sizeof block->strAreaName, "%s %s", pref,
                  values != nullptr ? values->getStoreName() : "");
  } else {
    block->strAreaName[0] = '\0';
  }
  block->bPlayerNameSet = false;
}

void seqTARace::initRecordTime_Normal() {
  cVostGamePack* pack = gamePack();
  cVost2DRightBlock* block = pack != nullptr ? pack->pRightBlock : nullptr;
  if (block == nullptr) return;
  const uint32_t key = courseKey();
  // 1. The personal best.
  uint32_t best = kNoPersonalBest;
  uint32_t bestSplit[3] = {0, 0, 0};
  if (cPlayerData* p = playerData()) {
    cTimeRecord table(p->taRecords, cPlayerData::kRecordCount);
    uint32_t slot = 0;
    if (table.getSlot(key, slot)) {
      const sTimeAttackRecord& r = p->taRecords[slot];
      // A car number of 0xFFFF marks an empty slot. A time of zero or less is ignored too, so such
      // a slot leaves target 3 untouched.
      if (r.carID != 0xFFFF && static_cast<int32_t>(r.time) > 0) {
        setTarget(*block, 3, r.time, r.sect);
        best = r.time;
        std::memcpy(bestSplit, r.sect, sizeof bestSplit);
      }
    }
  }
  // 2, 3. The three targets.
  cSystem* sys = cSystem::_pInstance;
  if (sys == nullptr) return;
  // The ranking tables are looked up with bits 20 to 23 of the key cleared, so 0x00512345 becomes
  // 0x00012345. The player's own table above uses the full key. checkCabinetRecordTime clears the
  // same bits, and the two must agree or new records would not be found here.
  const uint32_t recordKey = key & ~(0xFu << 20);
  const cPlayerData* p = playerData();
  const uint16_t car = p != nullptr ? p->getCurrentCarId() : 0xFFFF;
  const cRanker* rankers[3] = {sys->Backup.getTenBestRecord(kMODE_ONLINE, recordKey, 0),
                               sys->Backup.getCarBestRecord(kMODE_ONLINE, recordKey, car),
                               sys->Backup.getTenBestRecord(kMODE_STORE, recordKey, 0)};
  // After an improvement in an earlier run, a table entry slower than the player's own best is
  // replaced on screen by that best. With a best of 178000 and an entry of 180000 the target is
  // 178000, splits included.
  const bool improvedBefore = pRace != nullptr && (pRace->bRecordUpdated || pRace->bRecordUpdatedEarlier);
  for (int32_t i = 0; i < 3; ++i) {
    const cRanker* r = rankers[i];
    // An empty table leaves its target as the pack set it up.
    if (r == nullptr || !r->isValid()) continue;
    if (improvedBefore && best < r->ulTotal) {
      setTarget(*block, i, best, bestSplit);
    } else {
      setTarget(*block, i, r->ulTotal, r->ulSplit);
    }
  }
}

void seqTARace::initRecordTime_Event() {
  cVostGamePack* pack = gamePack();
  cVost2DRightBlock* block = pack != nullptr ? pack->pRightBlock : nullptr;
  cPlayerData* p = playerData();
  if (block == nullptr || p == nullptr) return;
  // 3 (first part). The personal best, without a stand-in.
  {
    cTimeRecord table(p->taRecords, cPlayerData::kRecordCount);
    uint32_t slot = 0;
    if (table.getSlot(courseKey(), slot)) {
      const sTimeAttackRecord& r = p->taRecords[slot];
      if (r.carID != 0xFFFF && static_cast<int32_t>(r.time) > 0) setTarget(*block, 3, r.time, r.sect);
    }
  }
  const cEventProgress& progress = p->eventProgress;
  const uint32_t eventBest = static_cast<uint32_t>(eventresult::bestValue(progress));
  const uint32_t eventSplit[3] = {static_cast<uint32_t>(eventresult::bestSection(progress, 0)),
                                  static_cast<uint32_t>(eventresult::bestSection(progress, 1)),
                                  static_cast<uint32_t>(eventresult::bestSection(progress, 2))};
  {
    // Zero means "no time" in the event data but would read as an unbeatable time on screen, so
    // total and splits are each turned into kNoTime.
    const uint32_t shown = eventBest == 0 ? static_cast<uint32_t>(kNoTime) : eventBest;
    uint32_t split[3];
    for (int32_t i = 0; i < 3; ++i) split[i] = eventSplit[i] == 0 ? static_cast<uint32_t>(kNoTime) : eventSplit[i];
    setTarget(*block, 4, shown, split);
  }
  // 1. The player's group entry. An index beyond the kind's limit (or the 54 entries) has no
  // entry: the targets stay at "no time".
  cEventManager* events = cEventManager::_pInstance;
  const cEventInfo* info = events != nullptr ? events->getCurrentEventInfo() : nullptr;
  if (info == nullptr) return;
  // The player's area code selects the group's borders, and the event's scale decides how many
  // groups there are. With an area event, code 17 exceeds the limit of 16 and the method returns,
  // leaving targets 0 to 2 alone.
  const int32_t group = eventresult::areaCode(progress);
  const int32_t kind = info->usFlags & event_flags::kScaleMask;
  const int32_t limit = kind == event_flags::kScaleNational ? 1 : (kind == event_flags::kScaleArea ? 16 : kEventGroups);
  if (group > limit || group >= kEventGroups) return;
  const cEventRegion& region = info->region[group];
  // 2. Words 0-3 the reference, 4-7 the first border, 8-11 the second.
  const auto word = [](int32_t v) { return v == 0 ? static_cast<uint32_t>(kNoTime) : static_cast<uint32_t>(v); };
  const uint32_t w[12] = {word(region.slRef),           word(region.slRefSection[0]),     word(region.slRefSection[1]),
                          word(region.slRefSection[2]), word(region.slBorder1),           word(region.slBorder1Section[0]),
                          word(region.slBorder1Section[1]), word(region.slBorder1Section[2]), word(region.slBorder2),
                          word(region.slBorder2Section[0]), word(region.slBorder2Section[1]),
                          word(region.slBorder2Section[2])};
  // The display order differs from the order in the words: the two borders come first and the
  // reference last, which matches the numbers firstEventTarget returns.
  setTarget(*block, 0, w[4], &w[5]);
  setTarget(*block, 1, w[8], &w[9]);
  setTarget(*block, 2, w[0], &w[1]);
  // 3. The event best replaces the reference when it is at least as good.
  if (eventBest != 0 && eventBest <= static_cast<uint32_t>(region.slRef)) setTarget(*block, 2, eventBest, eventSplit);
  // 4.
  block->slTimeType = firstEventTarget(static_cast<uint32_t>(region.slBorder1), static_cast<uint32_t>(region.slBorder2),
                                       eventBest);
}

// ---- Phase 1 ---------------------------------------------------------------------------------

void seqTARace::fillStartPresentation() {
  cVostGamePack* pack = gamePack();
  cVostStart* start = pack != nullptr ? pack->pStart : nullptr;
  if (start == nullptr || !start->bStarted || start->pDetail == nullptr) return;
  cVostEffect* e = start->pDetail;
  // One row of ids per kind of intro. A negative id means that this kind has no such part, hence
  // the test before each use.
  const int32_t* ids = cVostStart::soft_id_table[start->slKind];
  const cPlayerData* p = playerData();
  if (p == nullptr) return;
  const auto id = [&](int32_t column) { return ids[column]; };
  if (id(cVostStart::kSTART_NAME) >= 0) racetext::setFitText2SJIS(e, id(cVostStart::kSTART_NAME), p->driverName);
  if (id(cVostStart::kSTART_TEAM) >= 0) racetext::setFitText2SJIS(e, id(cVostStart::kSTART_TEAM), p->teamName);
  // The class is held to 0 to 16, so an out-of-range value cannot select a pattern that does not
  // exist. The separate top-class part is switched on at 16 alone.
  const int32_t level = p->driverClass.classIndex < 0 ? 0 : (p->driverClass.classIndex > kTopClass ? kTopClass : p->driverClass.classIndex);
  if (id(cVostStart::kSTART_CLASS) >= 0) e->setPatternListDraw2(id(cVostStart::kSTART_CLASS), 0, level, true);
  if (id(cVostStart::kSTART_CLASS_TOP) >= 0) e->setPatternListDraw2(id(cVostStart::kSTART_CLASS_TOP), 0, level == kTopClass ? 1 : 0, true);
  if (id(cVostStart::kSTART_AVATAR) >= 0) {
    const cAvatarData& a = p->avatar;
    // The framed picture is preferred when a frame is chosen (0xFF is none) and its texture is
    // there; otherwise the plain one is used.
    _sSerial::_sTexture* t = a.frameId != 0xFF && a.pFramedTexture != nullptr ? a.pFramedTexture : a.pTexture;
    if (t != nullptr) e->setPatternListDraw2_Texture(id(cVostStart::kSTART_AVATAR), t);
  }
  if (id(cVostStart::kSTART_STICKER) >= 0 && p->teamSticker.pTexture != nullptr) {
    e->setPatternListDraw2_Texture(id(cVostStart::kSTART_STICKER), p->teamSticker.pTexture);
  }
  if (id(cVostStart::kSTART_HOME) >= 0) {
    char line[256] = "";
    const iOnlineValues* values = iOnlineValues::get();
    if (isAuthorized() && values != nullptr) {
      if (values->getPlaceId() == kPlaceNone) {
        std::snprintf(line, sizeof line, "%s", values->getStoreName());
      } else {
        std::snprintf(line, sizeof line, "%s %s", prefectureName(values->getRegionNumber()), values->getStoreName());
      }
    }
    // Written even when the line is empty, so that without authorization the animation's built-in
    // text does not show.
    racetext::setFitText2SJIS(e, id(cVostStart::kSTART_HOME), line);
  }
  const cGameSession* s = taSession();
  if (s == nullptr || !s->bEventBattle) return;
  const cEventManager* events = cEventManager::_pInstance;
  const cEventInfo* info = events != nullptr ? const_cast<cEventManager*>(events)->getCurrentEventInfo() : nullptr;
  if (info == nullptr) return;
  if (id(cVostStart::kSTART_EVENT_NAME) >= 0) {
    if (vostIsChinese()) {
      racetext::setFitText2(e, id(cVostStart::kSTART_EVENT_NAME), info->strTitleUTF8, true);
    } else {
      racetext::setFitText2SJIS(e, id(cVostStart::kSTART_EVENT_NAME), info->strTitle);
    }
  }
  const int32_t kind = info->usFlags & event_flags::kScaleMask;
  const int32_t frame = kind == event_flags::kScaleArea ? 2 : (kind == event_flags::kScalePrefecture ? 1 : 0);
  // The event icon is spread over four neighbouring columns, which all show the same frame: 2 for
  // an area event, 1 for a prefecture event, 0 otherwise.
  for (int32_t i = 0; i < 4; ++i) {
    if (id(cVostStart::kSTART_EVENT_ICON + i) >= 0) e->setPatternListDraw2(id(cVostStart::kSTART_EVENT_ICON + i), 0, frame, true);
  }
}

void seqTARace::tickBeforeStart() {
  // 1.
  fillStartPresentation();
  // 2. The menu music fades out over the first second.
  const int32_t now = static_cast<int32_t>(cTimer::getGameTime());
  // Set on the first tick only; setting it on each tick would push the end ahead and the music
  // would never fade.
  if (slFadeEnd == -1) slFadeEnd = static_cast<int32_t>(static_cast<uint32_t>(now) + kMusicFadeMs);
  if (!seqcommon::isTimeReached(now, slFadeEnd)) {
    setMusicVolume(fadeVolume(bgmVolume(), slFadeEnd, now));
  } else {
    setMusicVolume(0);
  }
  // 3. Until the intro has played.
  cVostGamePack* pack = gamePack();
  // The intro's length decides when this phase ends. Without a pack there is no intro, and the
  // start is set at once.
  if (pack != nullptr && pack->isStartCameraRunning()) return;
  // 4.
  const uint8_t config = configByte();
  if (pack != nullptr) pack->onDrawStanding((config & 3u) == 1u);
  slDeadline = raceTime() + kStandingMs;
  if (pRace != nullptr) {
    // The race's own start is this deadline.
    pRace->slClockOffset = slDeadline;
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      cActor* a = pRace->getActor(i);
      if (a != nullptr && a->pCurrentCarState != nullptr) a->pCurrentCarState->bAura = false;
    }
  }
  setViewMode((config & kCONFIG_ONBOARD) != 0 ? kVIEW_ONBOARD : kVIEW_BACK, 0);
  setPhase(kPHASE_STANDING);
}

// ---- Phase 2 ---------------------------------------------------------------------------------

void seqTARace::tickStanding() {
  // 1. The aura sound dies away.
  if (pAuraSound != nullptr) {
    // Falls by 8 a tick: from 200 it reaches 0 after 25 ticks, and the 26th goes below zero and
    // stops the sound.
    slAuraVolume -= 8;
    if (slAuraVolume < 0) {
      stopAuraSound();
    } else if (iAppSound* sound = iAppSound::get()) {
      sound->setVolume(pAuraSound, playerVolume(slAuraVolume));
    }
  }
  const int32_t t = raceTime();
  // 2.
  if (t - (slDeadline - 2999) >= 0) {
    if (!bStandingArmed) {
      // The lamps are set once, on the first tick of this window. An event lights them as online
      // whatever the network's state.
      bStandingArmed = true;
      const cGameSession* s = taSession();
      const bool lit = (s != nullptr && s->bEventBattle) || isNetworkOnline();
      cUi::lightPatternMask[1] = lit ? kLAMP_ONLINE : kLAMP_OFFLINE;
    }
    checkViewChange();
    const cUi* ui = seqcommon::ui();
    cVostGamePack* pack = gamePack();
    if (ui != nullptr && pack != nullptr && pack->pRightBlock != nullptr) {
      // ulTrg holds buttons newly pressed this tick, so one press moves the target choice by one
      // step.
      if ((ui->ulTrg & kBTN_LEFT) != 0) pack->pRightBlock->changeTATimeType(false);
      if ((ui->ulTrg & kBTN_RIGHT) != 0) pack->pRightBlock->changeTATimeType(true);
    }
  }
  // 3.
  if (t - slDeadline >= 0) setPhase(kPHASE_RACE);
}

// ---- Phase 3 ---------------------------------------------------------------------------------

void seqTARace::tickRace() {
  cGameSession* s = taSession();
  if (pRace == nullptr) return;
  // 1.
  if (s != nullptr && (s->getModeFlags() & 7u) != 0) pRace->checkIncomingMatch();
  cVostGamePack* pack = gamePack();
  // 2, 3.
  if (pRace->slState == cRace::kRACE_STATE_GOAL) {
    if (pack != nullptr) pack->onFinish(pRace);
    seqcommon::playCue("finish", seqcommon::kSE_FINISH);
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:WIN_R8", bgmVolume());
    lampWords(0, 0);
    setPhase(kPHASE_END_RACE);
    return;
  }
  if (pRace->slState == cRace::kRACE_STATE_END) {
    lampWords(0, 0);
    // An ended race has two meanings: a waiting opponent leads to the banner phase, anything else
    // is shown as time up. The deadline for the banner is set here because tickIncoming only reads
    // it.
    if (s != nullptr && s->isIncomingMatch()) {
      slDeadline = raceTime() + kIncomingMs;
      seqcommon::playCue("rival_found", seqcommon::kSE_FINISH);
      if (pack != nullptr) pack->clear2D(pRace);
      setPhase(kPHASE_INCOMING);
    } else {
      if (pack != nullptr) pack->onResult(cVostGamePack::kRESULT_TIME_UP, pRace);
      seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:TIME_UP_R8", bgmVolume());
      setPhase(kPHASE_END_RACE);
    }
    return;
  }
  // 4.
  checkViewChange();
  const cUi* ui = seqcommon::ui();
  if (ui != nullptr && pack != nullptr && pack->pRightBlock != nullptr) {
    if ((ui->ulTrg & kBTN_LEFT) != 0) pack->pRightBlock->changeTATimeType(false);
    if ((ui->ulTrg & kBTN_RIGHT) != 0) pack->pRightBlock->changeTATimeType(true);
  }
  // 5. Give-up.
  const uint32_t flags = s != nullptr ? s->getModeFlags() : 0u;
  // Both bits 0x1 and 0x8 must be set: 0x9 and 0xB block giving up in an event, 0x8 alone does
  // not.
  const bool oneChance = s != nullptr && s->bEventBattle && (flags & 0x9u) == 0x9u;
  if (oneChance || (configByte() & kCONFIG_GIVE_UP) == 0 || ui == nullptr) return;
  const cCourseProgress& progress = pRace->aProgress[pRace->slLocalSlot];
  // Giving up works early in the course, while the race is running and no time extension is being
  // counted up.
  if (progress.fRaceRate < kGiveUpProgress && seqcommon::isStartAndView(*ui) && !pRace->bExtensionCounting &&
      pRace->slState == cRace::kRACE_STATE_RACING) {
    // The phase is not changed here. The time is put below zero, and this method goes on watching
    // slState for the race's end.
    pRace->slTimeLeft = -1;
  }
}

// ---- Phase 4 ---------------------------------------------------------------------------------

void seqTARace::tickEndRace() {
  // 1.
  if (slStep == 0) {
    // The waiting time is set once, on the phase's first tick; this needs slStep to be 0 on entry.
    slStep = 1;
    slDeadline = raceTime() + kEndMs;
  }
  if (raceTime() - slDeadline <= 0 || pRace == nullptr) return;
  // 2.
  pRace->raceOver();
  // Cleared before the conditions below, so a run without a card or without a goal does not count
  // as an improvement. bRecordUpdatedEarlier is left alone and remembers earlier runs.
  pRace->bRecordUpdated = false;
  cGameSession* s = taSession();
  cPlayerData* p = playerData();
  const uint32_t key = courseKey();
  // 3. The record, with a card and at the goal.
  if (hasCard(s) && p != nullptr && pRace->slAbortReason == cRace::kABORT_REASON_GOAL) {
    cRecordData& record = pRace->record;
    const cCarSpec* car = p->getGarageCurrentCar();
    record.ssCarID = car != nullptr ? static_cast<int16_t>(car->nCarID) : -1;
    const int32_t n = sectionCount(pRace);
    const int32_t* times = pRace->apSectionTime[pRace->slLocalSlot].get();
    uint32_t total = 0;
    for (int32_t i = 0; i < n && i < cRace::kSections; ++i) {
      // The last section is not stored, as it follows from the total. Four sections of 40000,
      // 41000, 42000 and 43000 store the first three and a total of 166000.
      if (i < n - 1 && i < 3) record.ulSectionTime[i] = static_cast<uint32_t>(times[i]);
      total += static_cast<uint32_t>(times[i]);
    }
    record.ulTotalTime = total;
    uint8_t flags = record.ucFlags;
    // The record keeps its flags between runs, so each bit is explicitly cleared when it does not
    // apply.
    flags = static_cast<uint8_t>(iRaceCourse::timeOfDay(key) == 1 ? (flags | kRECORD_NIGHT) : (flags & ~kRECORD_NIGHT));
    const bool carBit = car != nullptr && car->getMissionType() != 0;
    flags = static_cast<uint8_t>(carBit ? (flags | kRECORD_CAR_BIT) : (flags & ~kRECORD_CAR_BIT));
    record.ucFlags = static_cast<uint8_t>(flags | kRECORD_TIME_ATTACK);
    // The car's own slot.
    cTimeRecord table(p->taRecords, cPlayerData::kRecordCount);
    uint32_t slot = 0;
    const int32_t current = p->garage.current;
    // The slot found in the player's course table is also used as the index into the current car's
    // records, so both it and the car index are checked against the garage's limits.
    if (table.getSlot(key, slot) && current >= 0 && current < cGarage::kCarMax &&
        slot < static_cast<uint32_t>(cGarage::kRecordMax)) {
      sTimeAttackRecord& own = p->garage.records[current][slot];
      // Writes into an empty slot, over an unusable time or over a slower one; an equal time keeps
      // the older record.
      if (own.carID == 0xFFFF || static_cast<int32_t>(own.time) <= 0 ||
          static_cast<int32_t>(total) < static_cast<int32_t>(own.time)) {
        own.carID = static_cast<uint16_t>(record.ssCarID);
        own.flags = record.ucFlags;
        own.time = record.ulTotalTime;
        std::memcpy(own.sect, record.ulSectionTime, sizeof own.sect);
        own.extra[0] = record.usOnlineRank;
        own.extra[1] = record.usStoreRank;
      }
    }
    ucRecordUpdated = table.isRecordUpdated(key, &record) ? 1 : 0;
    pRace->bRecordUpdated = ucRecordUpdated != 0;
    if (ucRecordUpdated != 0) pRace->bRecordUpdatedEarlier = true;
    const uint32_t eventBest = static_cast<uint32_t>(eventresult::bestValue(p->eventProgress));
    // The event best is judged separately from the personal best, so a run can improve either one
    // alone. A tie is no improvement, and an offline session records none.
    if (online(s) && s->bEventBattle && static_cast<int32_t>(total) > 0 && (eventBest == 0 || eventBest > total)) {
      ucEventRecord = 1;
    }
  }
  // 4. A new personal best: both queries.
  if (ucRecordUpdated != 0) {
    slDeadline = raceTime() + kReportMs;
    // Both descriptors are reset even if the online query is not sent, so that no state from an
    // earlier run is read as this run's answer.
    seqcommon::resetJob(onlineJob);
    seqcommon::resetJob(storeJob);
    cPlayerDB* db = cPlayerDB::_pInstance;
    if (db != nullptr && online(s) && isNetworkOnline()) db->checkTARanking(&onlineJob, p, &pRace->record, key);
    // The cabinet's tables first, so that a successful in-store query's rank is the one left.
    checkCabinetRecordTime();
    if (db != nullptr) db->checkLocalTARanking(&storeJob, p, &pRace->record, key);
    setPhase(kPHASE_REPORT_TIME);
    return;
  }
  // 5. Only an event best.
  if (ucEventRecord != 0) {
    slDeadline = raceTime() + kReportMs;
    setPhase(kPHASE_REPORT_TIME);
    return;
  }
  // 6.
  slResult = 0;
  beginFinalize(wantsPhoto());
  setPhase(kPHASE_FINALIZE);
}

// Puts the record into the store's ten best and returns its place, 0 for the first, or -1 if it
// has none. A player holds one entry: if the old one is at 5 and the new time belongs at 2,
// entries 6 to 9 move up to 5 to 8, then 2 to 8 move down to 3 to 9.
int32_t seqTARace::insertTenBest(cBackup& backup, uint32_t key, const iPlayerRecord* player, uint32_t playerId,
                                 const cRecordData& record, uint32_t now) {
  cRanker* entry[kTenBest];
  for (int32_t i = 0; i < kTenBest; ++i) {
    entry[i] = backup.getTenBestRecord(kMODE_STORE, key, i);
    // All ten entries are fetched before any is changed, so a missing table leaves nothing half
    // moved.
    if (entry[i] == nullptr) return -1;
  }
  // The player's earlier entry (0..8) leaves; those after it move up, entry 9 kept as well.
  for (int32_t k = 0; k < kTenBest - 1; ++k) {
    if (!entry[k]->isValid() || entry[k]->ulValue != playerId) continue;
    for (int32_t i = k; i < kTenBest - 1; ++i) *entry[i] = *entry[i + 1];
    break;
  }
  // The first longer time takes the new one; an equal time stays ahead.
  int32_t m = -1;
  for (int32_t i = 0; i < kTenBest; ++i) {
    if (entry[i]->ulTotal > record.ulTotalTime) {
      m = i;
      break;
    }
  }
  if (m < 0) return -1;
  // Runs from the end towards m, because going the other way would copy one entry over all those
  // below it.
  for (int32_t i = kTenBest - 1; i > m; --i) *entry[i] = *entry[i - 1];
  entry[m]->set(player, playerId, &record);
  backup.setTenBestUpdateTime(kMODE_STORE, key, now);
  return m;
}

// Enters the run into the cabinet's own tables and leaves the place in usStoreRank, or kNoRank. It
// must run before reportTime, which overwrites the slRankingResult set here.
void seqTARace::checkCabinetRecordTime() {
  slRankingResult = 0xFFFF;
  if (pRace == nullptr) return;
  cRecordData& record = pRace->record;
  record.usStoreRank = cRecordData::kNoRank;
  cSystem* sys = cSystem::_pInstance;
  const cPlayerData* p = playerData();
  if (sys == nullptr || p == nullptr) return;
  const uint32_t key = courseKey() & ~(0xFu << 20);
  const uint32_t id = p->getPlayerId();
  // 2. The car best.
  if (cRanker* carBest = sys->Backup.getCarBestRecord(kMODE_STORE, key, static_cast<uint16_t>(record.ssCarID))) {
    // A strictly faster time is needed; a tie leaves the car best with its holder.
    if (carBest->ulTotal > record.ulTotalTime) carBest->set(p, id, &record);
  }
  // 3, 4. The ten best; the backup is written by the next update.
  const int32_t m = insertTenBest(sys->Backup, key, p, id, record, sys->getSystemTime());
  if (m < 0) return;
  record.usStoreRank = static_cast<uint16_t>(m);
  slRankingResult = m;
}

// ---- Phase 6 ---------------------------------------------------------------------------------

void seqTARace::tickReportTime() {
  if (slStep == 0) {
    slStep = 1;
    if (cVostGamePack* pack = gamePack()) pack->setBestTimeString(ucRecordUpdated != 0, ucEventRecord != 0);
  }
  cGameSession* s = taSession();
  const bool past = raceTime() - slDeadline > 0;
  if (ucRecordUpdated == 0) {
    if (past) setPhase(kPHASE_RESULT);
    return;
  }
  const bool registered = s != nullptr && s->ucDatabaseState == 1;
  // For a player who is not registered, an online query still running does not delay the phase;
  // reportTime then gives it up.
  if (!past || !isJobFinished(storeJob) || (registered && !isJobFinished(onlineJob))) return;
  reportTime();
  setPhase(kPHASE_RESULT);
}

void seqTARace::reportTime() {
  cGameSession* s = taSession();
  const bool done = onlineJob.getState() == cJobDesc::kSTATE_DONE;
  if (done && onlineJob.slResult == kQUERY_RANKED && pRace != nullptr) {
    // An online rank replaces the cabinet's place as the result, and a rank within kTopRankLimit
    // earns the award.
    slRankingResult = static_cast<uint16_t>(pRace->record.usOnlineRank);
    if (static_cast<uint32_t>(slRankingResult) <= kTopRankLimit && s != nullptr) s->ulAwardWord |= kAWARD_TOP100;
  } else if (done && onlineJob.slResult == 0) {
    slRankingResult = 0;
  } else {
    // Reached when the query did not finish or answered with an unexpected code. It counts as a
    // network error, gives result 0 and marks the session offline, which online() reports from
    // then on.
    if (cSystem* sys = cSystem::_pInstance) {
      sys->Backup.getBookKeeping().incNetError(kNetErrorClass);
      sys->Backup.update();
    }
    slRankingResult = 0;
    if (s != nullptr) s->statusWord() |= cGameSession::kSTATUS_OFFLINE;
    if (!done) {
      // Needed for an unfinished job alone: its descriptor belongs to this sequence, which may end
      // soon.
      giveUpJob(onlineJob);
      if (storeJob.getState() != cJobDesc::kSTATE_DONE) giveUpJob(storeJob);
    }
  }
  if (storeJob.getState() == cJobDesc::kSTATE_DONE && storeJob.slResult == kQUERY_RANKED && s != nullptr) {
    // One award bit per course, above the low eight bits: course 3 sets bit 11. The 32-bit word
    // has room for course numbers 0 to 23.
    s->ulAwardWord |= 1u << ((courseKey() & 0xFFu) + 8u);
  }
}

// ---- Phase 5 ---------------------------------------------------------------------------------

void seqTARace::tickIncoming() {
  cVostManager* m = vost();
  cVostNewChallenger* banner = m != nullptr ? m->getNewChallenger() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    // Shown on the first tick only, and not again if the banner is already up.
    if (banner != nullptr && banner->slState != cVostNewChallenger::kSHOWN) banner->show(-1);
  }
  if (raceTime() - slDeadline <= 0) return;
  if (banner != nullptr && banner->slState != cVostNewChallenger::kCLOSING) banner->close();
  // The race is closed here because this path skips tickEndRace; no record is built and no ranking
  // is asked for.
  if (pRace != nullptr) pRace->raceOver();
  slRankingResult = -1;
  // The result phase is skipped as well, so slResult is set directly; -1 tells the caller that an
  // opponent cut the run short.
  slResult = -1;
  beginFinalize(false);
  setPhase(kPHASE_FINALIZE);
}
