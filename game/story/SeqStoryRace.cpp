// seqStoryRace: the story race's phases over the race base.
#include "game/story/SeqStoryRace.h"

#include <cstdio>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RivalTable.h"
#include "game/effect/EffectManager.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostStart.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostGamePack.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/renderer/Renderer.h"
#include "game/story/StoryProgress.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"

namespace {

// Index into the application's extra volumes, not a volume: playSong reads ucVolumeExtra[0] and
// passes 0 when there is no application.
constexpr int32_t kBgmVolumeByte = 0;


cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostGamePack* gamePack() { return cVostPackManager::getGamePack(); }

// Does nothing unless the application, the sound service and the music player all exist, so it may
// be called when no music was started.
void stopMusic() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
}

void playSong(const char* cue) {
  const cApplication* app = cApplication::pInst;
  seqcommon::playSong(seqcommon::kSONG_MUSIC, cue, app != nullptr ? app->ucVolumeExtra[kBgmVolumeByte] : 0);
}

// The manager's getters may give null, so onCreate sends each widget through here instead of
// testing it itself.
template <class T>
void endIf(T* widget) {
  if (widget != nullptr) widget->end();
}

constexpr uint16_t kTEAM_FLAG_COLOURED = 0x8000;
constexpr uint32_t kPlaceNone = 0xF000;
constexpr int32_t kClassPatternMax = 16;
// Number of names in the prefecture table, so 53 is the highest index prefectureName asks for.
constexpr int32_t kPrefectures = 54;

// The car table's name of a car; "" for a car the table lacks.
const char* carName(uint16_t carId) {
  // Gives a usable string in every case, so callers can hand it straight to snprintf. The pointer
  // belongs to the car table and must not be freed or kept beyond it.
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(carId) : nullptr;
  return car != nullptr && car->pszName != nullptr ? car->pszName.get() : "";
}

// A negative index gives null and one past the end takes the last name, so -1 is null and 60 reads
// entry 53. Both callers test for null before they print.
const char* prefectureName(int32_t index) {
  if (index < 0) return nullptr;
  return cPrefNameDB::getPrefName(index > kPrefectures - 1 ? kPrefectures - 1 : index);
}

// The rival's display name and team in the cabinet's language.
const char* rivalName(const cRivalData& r) { return vostIsChinese() ? r.szLocalName : r.szName; }
const char* rivalTeam(const cRivalData& r) { return vostIsChinese() ? r.szLocalTeam : r.szTeam; }

// The player's avatar as the card shows it: framed when a frame is chosen and drawn.
_sSerial::_sTexture* avatarTexture(const cPlayerData& p) {
  const cAvatarData& a = p.avatar;
  // Frame id 0xFF stands for no frame. A chosen frame whose texture does not exist falls back to
  // the plain avatar.
  return a.frameId != 0xFF && a.pFramedTexture != nullptr ? a.pFramedTexture : a.pTexture;
}

// True also guarantees that iOnlineValues::get() is not null; fillStart relies on that and uses
// the values without a test of its own.
bool storeInformation() {
  const iNetworkStatus* n = iNetworkStatus::get();
  return n != nullptr && n->isOstravAuthorized() && iOnlineValues::get() != nullptr;
}

// The mode volume (0..255) of a sound class, as the fade counts it down.
int32_t modeVolume(seqcommon::SE_CLASS soundClass) {
  const cApplication* app = cApplication::pInst;
  const int32_t c = static_cast<int32_t>(soundClass);
  // The class is used as a column of ucVolume, so anything outside the categories is answered with
  // 0 before the arrays are touched.
  if (app == nullptr || c < 0 || c >= cApplication::kVolumeCategories) return 0;
  return app->getModeVol(app->ucVolume[0][c], app->ucVolume[2][c], app->ucVolume[1][c]);
}

// Without a session or configuration each byte reads as 0, which refuses giving up and selects the
// back view. The index is not checked here; callers pass 2.
uint8_t configByte(int32_t index) {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pGameConfig != nullptr ? s->pGameConfig->ucData[index] : 0;
}

}  // namespace

seqStoryRace::~seqStoryRace() = default;

void seqStoryRace::makeName() {
  setName("StoryRace");
}

// The progress limit is strict: with the give-up bit set, 0.98 is accepted and exactly 0.99 is
// refused. It depends on its arguments alone, so it can be checked without a race.
bool seqStoryRace::mayGiveUp(uint8_t config, float progress, bool extending, int32_t raceState) {
  return (config & kCONFIG_GIVE_UP) != 0 && progress < kGiveUpProgressMax && !extending &&
         raceState == cRace::kRACE_STATE_RACING;
}

// The difference is taken unsigned so that a wrap of the game clock stays well defined: now 5000
// with base 2000 gives 3000. Without a race it falls back to the plain game time. Every slDeadline
// in this class is on this time base and must be compared with raceTime(), not with
// seqcommon::now().
int32_t seqStoryRace::raceTime() const {
  return pRace != nullptr ? static_cast<int32_t>(static_cast<uint32_t>(seqcommon::now()) - static_cast<uint32_t>(pRace->slStartBase))
                          : seqcommon::now();
}

// Ranks count from 0, so rank 0 is first place. With no race or no local actor the player counts
// as not first, which records a loss.
bool seqStoryRace::playerFirst() const {
  const cActor* a = pRace != nullptr ? pRace->getLocalActor() : nullptr;
  return a != nullptr && a->slRank == 0;
}

void seqStoryRace::onCreate(void* arg) {
  // Ends the guide and the shared bars and backgrounds that an earlier screen may have left
  // running, before the race base is created.
  if (cVostManager* m = vost()) {
    if (cVostGuide* g = m->getGuide()) g->stopGuide();
    endIf(m->getTopBar());
    endIf(m->getBackGround());
    endIf(m->getBackGroundBlend());
    endIf(m->getBackGroundWipe());
    endIf(m->getBackGroundResult());
    endIf(m->getBackGroundResultBlend());
  }
  seqRace::onCreate(arg);
  slDeadline = 0;
  stopMusic();
  pAuraCue = nullptr;
  // -1 means that no aura fade is pending; fadeAura returns at once on it.
  slAuraVolume = -1;
  setPhase(kPHASE_INIT);
}

// Runs on the first tick rather than in onCreate. It sets up the 2D pack, then the race base, then
// the clock, monologue, aura and right block, and leaves for the start presentation.
void seqStoryRace::tickInitialize() {
  // The game pack is made current before gamePack() is asked for it. onExit destroys the pack and
  // resets this choice.
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  cVostGamePack* pack = gamePack();
  const cRivalData* rival = story::opponentRecord();
  const iRivalTable* table = iRivalTable::get();
  if (pack != nullptr) {
    // The pack gets the rival's index in the table, or -1 when the opponent or the table is
    // absent.
    const int32_t index = rival != nullptr && table != nullptr ? table->findRival(rival->szRivalName) : -1;
    pack->slRivalNo = index;
    pack->initialize(cGameSession::kSESSION_MODE_STORY, false);
    if (pRace != nullptr && pRace->pCourse != nullptr) {
      const iRaceCourse* c = pRace->pCourse;
      // Sections lie between checkpoints, so there is one fewer than checkpoints, and a lap course
      // repeats them: 4 checkpoints give 3 sections, and 2 laps of them give 6.
      int32_t n = c->getCheckpointCount() - 1;
      if (c->isLapCourse()) n *= c->getLapCount();
      pack->initRace(n);
    }
  }
  seqRace::tickInitialize();
  if (pRace != nullptr) {
    // Puts the start 200 seconds ahead, so it stays out of reach while the presentation runs.
    // tickBeforeStart replaces it with the real three-second countdown.
    pRace->slClockOffset = static_cast<int32_t>(static_cast<uint32_t>(raceTime()) + kHeldStartMs);
    pRace->slState = cRace::kRACE_STATE_START_READY;
  }
  if (cRenderer* r = cRenderer::getInstance()) r->bRaceRunning = false;
  if (pRace != nullptr) {
    cActor* me = pRace->getLocalActor();
    if (me != nullptr && me->pCarModel != nullptr) me->pCarModel->setEnableDrawMirroredModel(false);
  }
  monologue.initialize();
  if (pRace != nullptr) pRace->raceReady();
  if (rival != nullptr) {
    if (cSystem* sys = cSystem::_pInstance) {
      // The low byte of the rival id picks the course counter, so id 0x0203 counts for 3. The
      // backup is updated right after the count changes.
      sys->Backup.getBookKeeping().incChooseCourseST(static_cast<int32_t>(rival->ulRivalID & 0xFFu));
      sys->Backup.update();
    }
  }
  bool aura = false;
  if (pRace != nullptr) {
    // Marks every slot whose character has an aura id above 0. One such car is enough for the cue
    // below, which is played once however many cars have an aura.
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      cActor* a = pRace->getActor(i);
      if (a == nullptr || cEffectManager::getCarAuraID(a->pCharacter) <= 0) continue;
      aura = true;
      if (a->pCurrentCarState != nullptr) a->pCurrentCarState->bAura = true;
    }
  }
  if (aura) {
    cApplication* app = cApplication::pInst;
    iAppSound* sound = iAppSound::get();
    if (app != nullptr && sound != nullptr && app->pCueSheetSE != nullptr) {
      pAuraCue = sound->play(app->pCueSheetSE, app->getCarSE(), "race_start_aura");
      if (pAuraCue != nullptr) {
        const int32_t volume = modeVolume(seqcommon::kSE_START);
        sound->setVolume(pAuraCue, seqcommon::cueVolume(seqcommon::kSE_START));
        // Set only when the cue really started, otherwise it stays -1 and no fade runs. This is
        // the volume on the 0..255 scale that fadeAura counts down, while setVolume on the cue
        // takes a fraction.
        slAuraVolume = volume;
      }
    }
  }
  fillRightBlock();
  // Makes tickBeforeStart call fillStart again on each tick until the presentation accepts its
  // texts.
  bStartFilled = false;
  if (pack != nullptr) pack->onBeforeStart();
  setPhase(kPHASE_BEFORE_START);
}

void seqStoryRace::fillRightBlock() {
  cVostGamePack* pack = gamePack();
  cVost2DRightBlock* block = pack != nullptr ? pack->pRightBlock : nullptr;
  const cPlayerData* p = story::playerData();
  // Without the block or the player nothing is written and the block keeps what it had.
  if (block == nullptr || p == nullptr) return;
  std::snprintf(block->strPlayerName, sizeof block->strPlayerName, "%.63s", p->driverName);
  const int32_t grade = p->driverClass.classIndex;
  // Only the upper end is limited: a class of 20 is shown as 16.
  block->slPlayerGrade = grade > kClassPatternMax ? kClassPatternMax : grade;
  std::snprintf(block->strCarName, sizeof block->strCarName, "%.127s", carName(p->getCurrentCarId()));
  // Bit 15 of the team flag wraps the name in a colour code and its closing mark. Both forms are
  // bounded by the size of the block's buffer.
  if ((p->teamFlag & kTEAM_FLAG_COLOURED) != 0) {
    std::snprintf(block->strTeamName, sizeof block->strTeamName, "$c[FF9900FF]%s$c", p->teamName);
  } else {
    std::snprintf(block->strTeamName, sizeof block->strTeamName, "%.127s", p->teamName);
  }
  const iOnlineValues* values = iOnlineValues::get();
  const char* pref = prefectureName(p->homeAreaID);
  // False only when the online service answers that it has no place. With no service at all the
  // place passes and the store name is left empty.
  const bool place = values == nullptr || values->getPlaceId() != kPlaceNone;
  if (pref != nullptr && pref[0] != '\0' && place) {
    std::snprintf(block->strAreaName, sizeof block->strAreaName, "%s %s", pref, values != nullptr ? values->getStoreName() : "");
  } else {
    block->strAreaName[0] = '\0';
  }
  if (const cRivalData* rival = story::opponentRecord()) {
    std::snprintf(block->strRivalName, sizeof block->strRivalName, "%s", rivalName(*rival));
    std::snprintf(block->strRivalCarName, sizeof block->strRivalCarName, "%.127s", carName(rival->nCarID));
    std::snprintf(block->strRivalTeamName, sizeof block->strRivalTeamName, "%.127s", rivalTeam(*rival));
  }
}

// Called on each tick of the start presentation until it returns true. Asking for the rival's
// portrait is what can set bStarted, so that call comes first and the flag is tested again after
// it.
bool seqStoryRace::fillStart() {
  cVostGamePack* pack = gamePack();
  cVostStart* start = pack != nullptr ? pack->pStart : nullptr;
  const cRivalData* rival = story::opponentRecord();
  if (start == nullptr || start->pDetail == nullptr) return false;
  // The story layout starts its effects with the rival's portrait; the texts go on them after.
  if (!start->bStarted && rival != nullptr) start->setRivalAvatorVODI(rival->getCourseIndex(), rival->getOrdinal());
  if (!start->bStarted) return false;
  if (const cPlayerData* p = story::playerData()) {
    start->setPlayerName(p->driverName);
    start->setPlayerTeamName(p->teamName);
    start->setPlayerClass(p->driverClass.classIndex);
    // Stays empty when store information is not available, and is still set below so that the
    // store line is defined either way.
    char line[256] = "";
    if (storeInformation()) {
      const iOnlineValues* values = iOnlineValues::get();
      // This is the region of the store, unlike the right block, which shows the player's home
      // area. Without a place or a region name the store name stands alone.
      const char* pref = prefectureName(values->getRegionNumber());
      if (values->getPlaceId() == kPlaceNone || pref == nullptr) {
        std::snprintf(line, sizeof line, "%s", values->getStoreName());
      } else {
        std::snprintf(line, sizeof line, "%s %s", pref, values->getStoreName());
      }
    }
    start->setPlayerStoreName(line);
    start->setPlayerAvatar(avatarTexture(*p));
    start->setPlayerSticker(p->teamSticker.pTexture);
  }
  if (rival != nullptr) {
    start->setRivalName(rivalName(*rival));
    start->setRivalTeamName(rivalTeam(*rival));
    // The sticker teams are stored names: the stored team, whatever the cabinet's language.
    start->setRivalStickerVODI(rival->szRivalName, rival->szTeam);
  }
  return true;
}

// Lowers the aura cue by 8 per call, from both the standing and the racing phase, so a fade may
// carry on into the race. From 20 it goes to 12 and 4, then below 0, where the cue is stopped and
// the volume returns to -1. A full 255 takes 32 calls.
void seqStoryRace::fadeAura() {
  if (slAuraVolume < 0) return;
  slAuraVolume -= kAuraFadeStep;
  iAppSound* sound = iAppSound::get();
  if (slAuraVolume < 0) {
    if (sound != nullptr && pAuraCue != nullptr) sound->stop(pAuraCue);
    pAuraCue = nullptr;
    slAuraVolume = -1;
    return;
  }
  if (sound != nullptr && pAuraCue != nullptr) sound->setVolume(pAuraCue, static_cast<float>(slAuraVolume) / 255.0f);
}

void seqStoryRace::tickBeforeStart() {
  if (!bStartFilled) bStartFilled = fillStart();
  const cVostGamePack* pack = gamePack();
  // The phase holds while the start camera runs. Without a pack there is nothing to wait for and
  // the countdown starts at once.
  if (pack != nullptr && pack->isStartCameraRunning()) return;
  // Sets the moment of the start three seconds from now; tickStanding measures the time left
  // against it.
  if (pRace != nullptr) pRace->slClockOffset = static_cast<int32_t>(static_cast<uint32_t>(raceTime()) + kStandingMs);
  if (cVostGamePack* p = gamePack()) p->onDrawStanding((configByte(2) & 3u) == 1u);
  // Ends the visible aura on all cars here, while its sound fades out over the following ticks.
  if (pRace != nullptr) {
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      cActor* a = pRace->getActor(i);
      if (a != nullptr && a->pCurrentCarState != nullptr) a->pCurrentCarState->bAura = false;
    }
  }
  setViewMode((configByte(2) & kCONFIG_ONBOARD) != 0 ? kVIEW_ONBOARD : kVIEW_BACK, 0);
  setPhase(kPHASE_STANDING);
}

void seqStoryRace::tickStanding() {
  // The right block applies the player's avatar anew on its next tick.
  if (cVostGamePack* pack = gamePack()) {
    const cPlayerData* p = story::playerData();
    if (pack->pRightBlock != nullptr && p != nullptr) {
      pack->pRightBlock->pPlayerAvatar = avatarTexture(*p);
      pack->pRightBlock->bPlayerAvatarSet = false;
    }
  }
  fadeAura();
  if (pRace == nullptr) return;
  // Time left until the start, as a signed value, so it turns negative rather than huge once the
  // start has passed.
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(pRace->slClockOffset) - static_cast<uint32_t>(raceTime()));
  if (left <= kStandingMs) {
    // slStep keeps the lamp pattern to a single restart; without it the pattern would begin anew
    // on each tick.
    if (slStep == 0) {
      slStep = 1;
      cUi::lightPatternMask[1] = kStandingLamps;
      cUi::restartLightPattern();
    }
    checkViewChange();
  }
  // Reached at a race time of clock offset, so a countdown set at race time 1000 lets the cars go
  // at 4000.
  if (left <= 0) setPhase(kPHASE_RACING);
}

// Watches the race while it runs: it handles the give-up buttons, looks for challengers and turns
// the race's own END or GOAL state into the next phase. It never ends the race by itself.
void seqStoryRace::tickRacing() {
  fadeAura();
  monologue.execute();
  cGameSession* s = cGameSession::_pInstance;
  const cUi* ui = seqcommon::ui();
  if (ui != nullptr && pRace != nullptr) {
    const bool together = ((ui->ulSts & cUi::kBTN_START) != 0 && (ui->ulTrg & cUi::kBTN_VIEW) != 0) ||
                          ((ui->ulTrg & cUi::kBTN_START) != 0 && (ui->ulSts & cUi::kBTN_VIEW) != 0);
    // A local slot outside the array falls back to 0, so that aProgress is never read out of
    // bounds.
    const int32_t slot = pRace->slLocalSlot >= 0 && pRace->slLocalSlot < cRace::kSlots ? pRace->slLocalSlot : 0;
    if (together && mayGiveUp(configByte(2), pRace->aProgress[slot].fRaceRate, pRace->bExtensionCounting, pRace->slState)) {
      // Giving up only takes away the remaining time. The phase changes later, when the race
      // reports its end, so a give-up passes through the same branch as a time-up.
      pRace->slTimeLeft = -1;
    }
  }
  // Challengers are looked for only when one of the low three mode flags is set. The result is
  // read through isIncomingMatch once the race has ended.
  if (s != nullptr && (s->getModeFlags() & 7u) != 0 && pRace != nullptr) pRace->checkIncomingMatch();
  if (pRace == nullptr) return;
  if (pRace->slState == cRace::kRACE_STATE_END) {
    // A challenger gets a five-second wait with the 2D cleared and no outcome; otherwise the
    // time-up picture and song run for six seconds.
    if (s != nullptr && s->isIncomingMatch()) {
      slDeadline = static_cast<int32_t>(static_cast<uint32_t>(raceTime()) + kChallengerMs);
      if (cVostGamePack* p = gamePack()) p->clear2D(pRace);
    } else {
      slDeadline = static_cast<int32_t>(static_cast<uint32_t>(raceTime()) + kOutcomeMs);
      if (cVostGamePack* p = gamePack()) p->onResult(cVostGamePack::kRESULT_TIME_UP, pRace);
      playSong("SONG:TIME_UP_R8");
    }
    seqcommon::lampsOff();
    setPhase(kPHASE_ENDED);
  } else if (pRace->slState == cRace::kRACE_STATE_GOAL) {
    slDeadline = static_cast<int32_t>(static_cast<uint32_t>(raceTime()) + kGoalWaitMs);
    // The finish display and its cue are for first place. A player who comes second still waits
    // the same three seconds, without them.
    if (playerFirst()) {
      if (cVostGamePack* p = gamePack()) p->onFinish(pRace);
      seqcommon::playCue("finish", seqcommon::kSE_FINISH);
    }
    seqcommon::lampsOff();
    setPhase(kPHASE_GOAL_WAIT);
  } else {
    checkViewChange();
  }
}

// Writes the outcome under the rival's stored name. If the opponent or the status is absent,
// nothing is recorded.
void seqStoryRace::recordBattle(bool won) {
  const cRivalData* rival = story::opponentRecord();
  cRivalBattleStatus* status = story::battleStatus();
  if (rival != nullptr && status != nullptr) status->setBattleResult(rival->szRivalName, won);
}

void seqStoryRace::tickEnded() {
  cGameSession* s = cGameSession::_pInstance;
  // Fixes the result once, so the code after the wait goes by slResult and not by the session
  // again. It needs slStep back at 0 when the phase begins, since tickStanding has set it to 1.
  if (slStep == 0) {
    slStep = 1;
    if (s != nullptr && s->isIncomingMatch()) {
      story::startChallenger(false);
      slResult = -1;
    } else {
      slResult = 0;
    }
  }
  monologue.execute();
  if (!seqcommon::isTimeReached(raceTime(), slDeadline)) return;
  if (pRace != nullptr) pRace->raceOver();
  if (slResult == -1) {
    cVostManager* m = vost();
    cVostNewChallenger* banner = m != nullptr ? m->getNewChallenger() : nullptr;
    // A banner that is already closing is left alone, so its closing does not start twice.
    if (banner != nullptr && banner->slState != cVostNewChallenger::kCLOSING) banner->close();
  } else {
    // Time-up and give-up arrive here and count as losses; the challenger branch above records
    // nothing.
    recordBattle(false);
  }
  beginFinalize(false);
  setPhase(kPHASE_CLOSING);
}

void seqStoryRace::onTick(void* arg) {
  switch (slPhase) {
    case kPHASE_INIT: tickInitialize(); break;
    case kPHASE_BEFORE_START: tickBeforeStart(); break;
    case kPHASE_STANDING: tickStanding(); break;
    case kPHASE_RACING: tickRacing(); break;
    case kPHASE_ENDED: tickEnded(); break;
    // The goal has two waits. Reached at race time 90000, it holds until 93000, then shows the
    // outcome until 99000, and only then is the battle recorded.
    case kPHASE_GOAL_WAIT:
      monologue.execute();
      if (!seqcommon::isTimeReached(raceTime(), slDeadline)) break;
      playSong(playerFirst() ? "SONG:WIN_R8" : "SONG:LOSE_R8");
      if (cVostGamePack* p = gamePack()) p->onResult(playerFirst() ? cVostGamePack::kRESULT_WON : cVostGamePack::kRESULT_LOST, pRace);
      slDeadline = static_cast<int32_t>(static_cast<uint32_t>(raceTime()) + kOutcomeMs);
      setPhase(kPHASE_GOAL);
      break;
    case kPHASE_GOAL:
      monologue.execute();
      if (!seqcommon::isTimeReached(raceTime(), slDeadline)) break;
      if (pRace != nullptr) pRace->raceOver();
      recordBattle(playerFirst());
      slResult = 0;
      // The base is told whether the race ended by the goal; tickEnded passes false.
      beginFinalize(pRace != nullptr && pRace->slAbortReason == cRace::kABORT_REASON_GOAL);
      setPhase(kPHASE_CLOSING);
      break;
    case kPHASE_CLOSING: tickFinalize(); break;
    default: break;
  }
  // The 2D is ticked from the start presentation on, while onDraw draws it only from the standing
  // phase.
  if (slPhase >= kPHASE_BEFORE_START && slPhase <= kPHASE_CLOSING && pRace != nullptr) pRace->tickVost2D();
  seqRace::onTick(arg);
}

void seqStoryRace::onDraw(void* arg) {
  if (pRace != nullptr) {
    if (slPhase == kPHASE_RACING) pRace->drawPlayerName();
    if (slPhase == kPHASE_CLOSING) drawFinalize();
    if (slPhase >= kPHASE_STANDING && slPhase <= kPHASE_CLOSING) pRace->drawVost2D();
  }
  seqRace::onDraw(arg);
}

void seqStoryRace::onExit(void* arg) {
  monologue.terminate();
  // The fade runs only while standing and racing, so the cue can still be playing if the mode is
  // left early.
  if (pAuraCue != nullptr) {
    if (iAppSound* sound = iAppSound::get()) sound->stop(pAuraCue);
    pAuraCue = nullptr;
  }
  // The base leaves before the pack is destroyed and the current pack is reset.
  seqRace::onExit(arg);
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->destroy();
  cVostPackManager::resetCurrent();
  // Runs on every exit, after any recordBattle, so a fresh win is in the status when the conquered
  // table is brought up to date.
  if (cRivalBattleStatus* st = story::battleStatus()) st->updateConqueredTable();
  if (cRenderer* r = cRenderer::getInstance()) {
    r->bRaceRunning = false;
    r->bRaceSecond = false;
    r->setTone(1.0f, 1.0f, 1.0f);
  }
}
