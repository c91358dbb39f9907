// seqRivalTalk: scene choice, loading and playing through the cut-scene controller, the talk's
// music, skips and the challenger, and the renderer state the talk borrows and gives back.
#include "game/story/SeqRivalTalk.h"

#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Rival.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/RaceCourse.h"
#include "game/carmodel/CarModel.h"
#include "game/character/DemoVsRival.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/input/Ui.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/sequence/SeqCommon.h"
#include "game/story/StoryProgress.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"

// Indexed by sceneIndex(): six columns to a row, one row per battle history. The columns are
// kTALK_BEFORE, kTALK_BEFORE_1, after a win, after a loss, kTALK_BEFORE_3 and kTALK_PARTING. A
// loss to a rival beaten before is 6 * 2 + 3 = 15, "3L". The cue arrays of bgmNameTbl share this
// index, so a new column or row must be added to both.
const char* const seqRivalTalk::sceneNameTbl[kScenes] = {
    "1B", "1B", "1W", "1L", "1B", "1N",  // never battled
    "2B", "2B", "1W", "2L", "2B", "1N",                         // battled, never beaten
    "3B", "3B", "3W", "3L", "3B", "1N",                         // beaten before
};

namespace {

// A row's cues: the entry song in the before-race columns of every history (0, 6, 12), the win
// song in 2, 8, 14 and the lose song in 3, 9, 15.
#define ROW(key, in, in2, win, lose)                                                                         \
  {                                                                                                          \
    key, { in, nullptr, win, lose, nullptr, nullptr, in2, nullptr, win, lose, nullptr, nullptr, in2, nullptr, \
           win, lose, nullptr, nullptr }                                                                     \
  }

}  // namespace

// One row per story rival: the data tree's rivals and the story roles' cast.
const seqRivalTalk::sBgmRow seqRivalTalk::bgmNameTbl[kBgmRows] = {
    ROW("Rookie", "SONG:RIVAL_IN_01", "SONG:RIVAL_IN_01", "SONG:RIVAL_WIN_01", "SONG:RIVAL_LOSE_01"),
    ROW("Drifter", "SONG:RIVAL_IN_02", "SONG:RIVAL_IN_02", "SONG:RIVAL_WIN_02", "SONG:RIVAL_LOSE_02"),
    ROW("Veteran", "SONG:RIVAL_IN_03", "SONG:RIVAL_IN_03", "SONG:RIVAL_WIN_03", "SONG:RIVAL_LOSE_03"),
    ROW("Ace", "SONG:RIVAL_IN_09A", "SONG:RIVAL_IN_09B", "SONG:RIVAL_WIN_07", "SONG:RIVAL_LOSE_06"),
    ROW("Lindmoor_Dobrin", "SONG:RIVAL_IN_04", "SONG:RIVAL_IN_04", "SONG:RIVAL_WIN_04", "SONG:RIVAL_LOSE_04"),
    ROW("Ringwood_Bravel", "SONG:RIVAL_IN_09A", "SONG:RIVAL_IN_09B", "SONG:RIVAL_WIN_07", "SONG:RIVAL_LOSE_06"),
    ROW("Ringwood_Dravik", "SONG:RIVAL_IN_08", "SONG:RIVAL_IN_08", "SONG:RIVAL_WIN_06", "SONG:RIVAL_LOSE_05"),
    ROW("Ringwood_Ozmar", "SONG:RIVAL_IN_08", "SONG:RIVAL_IN_08", "SONG:RIVAL_WIN_06", "SONG:RIVAL_LOSE_05"),
    ROW("Ringwood_Cortain", "SONG:RIVAL_IN_07", "SONG:RIVAL_IN_07", "SONG:RIVAL_WIN_06", "SONG:RIVAL_LOSE_05"),
    ROW("Harrow_Ozmar", "SONG:RIVAL_IN_05", "SONG:RIVAL_IN_05", "SONG:RIVAL_WIN_05", "SONG:RIVAL_LOSE_03"),
    ROW("Sable_Dublo", "SONG:RIVAL_IN_06", "SONG:RIVAL_IN_06", "SONG:RIVAL_WIN_05", "SONG:RIVAL_LOSE_04"),
    ROW("Cobalt_Halvern", "SONG:RIVAL_IN_03", "SONG:RIVAL_IN_03", "SONG:RIVAL_WIN_03", "SONG:RIVAL_LOSE_02"),
    ROW("Tallow_Zentor", "SONG:RIVAL_IN_05", "SONG:RIVAL_IN_05", "SONG:RIVAL_WIN_04", "SONG:RIVAL_LOSE_03"),
    ROW("Lindmoor_Bravel", "SONG:RIVAL_IN_02", "SONG:RIVAL_IN_02", "SONG:RIVAL_WIN_02", "SONG:RIVAL_LOSE_01"),
    ROW("Harrow_Lunvar", "SONG:RIVAL_IN_06", "SONG:RIVAL_IN_06", "SONG:RIVAL_WIN_05", "SONG:RIVAL_LOSE_04"),
    ROW("Vesper_Gaspin", "SONG:RIVAL_IN_07", "SONG:RIVAL_IN_07", "SONG:RIVAL_WIN_06", "SONG:RIVAL_LOSE_05"),
    ROW("Sable_Pendra", "SONG:RIVAL_IN_01", "SONG:RIVAL_IN_01", "SONG:RIVAL_WIN_01", "SONG:RIVAL_LOSE_02"),
};

#undef ROW

namespace {

cGameSession* session() { return cGameSession::_pInstance; }
// Null without a session, without an opponent, or when the opponent is not a cRival, so callers
// have to test it.
cRival* opponent() { return session() != nullptr ? dynamic_cast<cRival*>(session()->pOpponent) : nullptr; }

// Entry 0 of ucVolumeExtra belongs to byte 33, so byte 35 reads entry 2. A byte outside the table,
// or no application yet, gives 0.
int32_t volumeByte(int32_t byte) {
  const cApplication* app = cApplication::pInst;
  const int32_t i = byte - 33;
  return app != nullptr && i >= 0 && i < cApplication::kVolumeExtraCount ? app->ucVolumeExtra[i] : 0;
}

// Null for a slot past the actor count, an empty slot, or a car model of another class; prepare()
// and restore() treat that last case in a branch of their own. A negative slot is not tested for,
// and the callers pass 0 and 1.
cCarModel* carModel(const cRace* race, int32_t slot) {
  const cActor* a = race != nullptr && slot < race->slActorCount ? race->getActor(slot) : nullptr;
  return a != nullptr ? dynamic_cast<cCarModel*>(a->pCarModel) : nullptr;
}

void setCutSceneFlags(bool on) {
  if (cRenderer* r = cRenderer::getInstance()) r->abCutScene[0] = r->abCutScene[1] = on;
}

// Both casts can fail, so null also means a course or model of another class, and callers then
// leave the course untouched.
cCourseModel* courseModel(cRace* race) {
  auto* course = race != nullptr ? dynamic_cast<cCourse*>(race->pCourse) : nullptr;
  return course != nullptr ? dynamic_cast<cCourseModel*>(course->pModel) : nullptr;
}

// The course's section name in the course table; "" without one.
const char* courseName(const cRace* race) {
  // The low eight bits of the race's course key are what the table is asked with.
  const iCourseTable* t = iCourseTable::get();
  const char* name = t != nullptr && race != nullptr ? t->getCourseName(static_cast<int32_t>(race->getCourseKey() & 0xFFu)) : nullptr;
  return name != nullptr ? name : "";
}

// The course's shader configuration set current and loaded into the drivers.
void applyShaderConfig(cCourseModel& model, uint32_t index) {
  if (SerialShaderConfig::cShaderConfigBlender* b = model.getShaderConfigBlender()) b->update(index);
  model.loadShaderConfig(true);
}

}  // namespace

// Looks the talk's configuration up by name; a course without a blender or without that name falls
// back to configuration 0.
uint32_t seqRivalTalk::sceneShaderConfig(const SerialShaderConfig::cShaderConfigBlender* blender) {
  if (blender == nullptr) return 0;
  const uint32_t index = blender->getConfigIndexByName(kSceneShaderConfig);
  return index != SerialShaderConfig::cShaderConfigBlender::kNoConfig ? index : 0;
}

// The value of the first event on path event 0 is taken as the configuration index to go back to
// after the talk, and 0 stands in when there is no such event.
uint32_t seqRivalTalk::raceShaderConfig(const SerialShaderConfig::cShaderConfigBlender* blender) {
  const SerialPathEvent::cPathEvent* events = blender != nullptr ? blender->getPathEvent(0) : nullptr;
  const SerialPathEvent::sEvent* first = events != nullptr ? events->getEvent(0) : nullptr;
  return first != nullptr ? first->ulValue : 0;
}

// restore() and onUpdate() null the pointer after deleting, so this frees just what is still
// alive. The borrowed renderer state is not given back here but in onExit().
seqRivalTalk::~seqRivalTalk() { delete pVsRival; }

void seqRivalTalk::makeName() {
  setName("RivalTalk");
}

// Maps history and situation to an index into sceneNameTbl and the cue arrays. The history is
// clamped, so a negative count reads the first row and one above kVERSUS_BEATEN the last. The won
// flag matters for kTALK_AFTER alone, and an unlisted situation uses column 0.
int32_t seqRivalTalk::sceneIndex(int32_t versus, TALK_SITUATION situation, bool won) {
  if (versus < 0) versus = 0;
  if (versus > kVERSUS_BEATEN) versus = kVERSUS_BEATEN;
  int32_t column = 0;
  switch (situation) {
    case kTALK_BEFORE: column = 0; break;
    case kTALK_BEFORE_1: column = 1; break;
    case kTALK_AFTER: column = won ? 2 : 3; break;
    case kTALK_BEFORE_3: column = 4; break;
    case kTALK_PARTING: column = 5; break;
  }
  return kSceneColumns * versus + column;
}

// The match is exact, including case, on the rival's name. Null means no row, which playBgm()
// takes as "leave the music alone".
const seqRivalTalk::sBgmRow* seqRivalTalk::findBgmRow(const char* key) {
  if (key == nullptr) return nullptr;
  for (const sBgmRow& row : bgmNameTbl) {
    if (row.key != nullptr && std::strcmp(row.key, key) == 0) return &row;
  }
  return nullptr;
}

// Called once per scene from stepDemo(). Without a cue for the scene, the music already playing
// goes on, and the level set first tells the fade in stepDemo() where to start.
void seqRivalTalk::playBgm(int32_t scene) {
  // These three situations have no cue in any row. Starting at the background level leaves the
  // fade nothing to do, so the running music keeps its volume.
  const bool quiet = eSituation == kTALK_BEFORE_1 || eSituation == kTALK_BEFORE_3 || eSituation == kTALK_PARTING;
  ucMusicVolume = static_cast<uint8_t>(volumeByte(quiet ? kTalkBackgroundVolume : kTalkMusicVolume));
  const cRival* rival = opponent();
  const sBgmRow* row = findBgmRow(rival != nullptr ? rival->getRivalData().szRivalName : nullptr);
  if (row == nullptr || scene < 0 || scene >= kScenes || row->cue[scene] == nullptr) return;
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  // The old song is stopped once a cue is known to exist; stopping it before the test above would
  // leave cue-less scenes silent.
  if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
  ucMusicVolume = static_cast<uint8_t>(volumeByte(kTalkMusicVolume));
  seqcommon::playSong(seqcommon::kSONG_MUSIC, row->cue[scene], ucMusicVolume);
}

void seqRivalTalk::onCreate(void*) {
  if (cRenderer* r = cRenderer::getInstance()) r->bRaceRunning = false;
  if (cTimer::_pInstance != nullptr) slTimerSlot = cTimer::_pInstance->createTimer();
  bWon = bSkipCounted = bChallengerHandled = false;
  // Set again when loading ends, so that a skip during the scene is timed without the loading.
  slSceneStart = seqcommon::now();
  cGameSession* s = session();
  pRace = s != nullptr ? s->pRace : nullptr;
  if (eSituation > kTALK_BEFORE_1 && pRace != nullptr) {
    // Actor 0 is the player. A win needs both a race that ended at the goal and rank 0, so a race
    // broken off while leading does not count.
    const cActor* player = pRace->getActor(0);
    bWon = pRace->slAbortReason == cRace::kABORT_REASON_GOAL && player != nullptr && player->slRank == 0;
  }
  if (s != nullptr && s->pRivalSceneHelper != nullptr) s->pRivalSceneHelper->update(eSituation == kTALK_AFTER, bWon);
  // The history is read for the talk before the race alone; other situations use the versusCnt
  // they were given.
  if (eSituation == kTALK_BEFORE) {
    const cRival* rival = opponent();
    const cRivalBattleStatus* status = story::battleStatus();
    const int32_t result =
        rival != nullptr && status != nullptr ? status->getBattleResult(rival->getRivalData().szRivalName) : 0;
    // No rival, no status or no recorded battle all give 0 and so kVERSUS_NEW. A positive result
    // below kRESULT_WON means battled but not beaten.
    versusCnt = result <= 0 ? kVERSUS_NEW : (result >= cRivalBattleStatus::kRESULT_WON ? kVERSUS_BEATEN : kVERSUS_BATTLED);
  }
  prepare();
}

// Saves and changes the shared state that restore() puts back. Each value must be saved before it
// is overwritten, and a new change here needs its counterpart there.
void seqRivalTalk::prepare() {
  if (_sSceneManager* m2d = _sSceneManager::get(k2DSceneManager)) {
    ul2DBackground = m2d->getBackgroundColor().ulColor;
    b2DClear = m2d->isEnableClearColor();
    m2d->setBackgroundColor(_sSerial::_sColor8{0xFF000000u});
    m2d->setEnableClearColor(false);
  }
  // The count is saved before the test, as 1 is raised to 2 for the talk while any other value
  // stays as it is.
  ulIntervalCount = _sSystem::ulIntervalCount;
  if (_sSystem::ulIntervalCount == 1) _sSystem::ulIntervalCount = 2;
  cCourseModel* model = courseModel(pRace);
  if (model != nullptr) {
    applyShaderConfig(*model, sceneShaderConfig(model->getShaderConfigBlender()));
  }
  // The scene is lit as the race was: the sun's direction becomes the cut scene's light.
  if (cRenderer* r = cRenderer::getInstance()) r->setLightDirection(cRenderer::kLIGHT_3, r->getLightDirection(cRenderer::kLIGHT_0));
  if (model != nullptr) {
    if (SerialPathEvent::cToneAdjuster* tone = model->getToneAdjuster()) {
      tone->updateByConfigID(SerialPathEvent::cToneAdjuster::TONE_CONFIG_RIVAL_SCENE, true);
    }
  }
  const bool wet = pRace != nullptr && iRaceCourse::weather(pRace->getCourseKey()) == 1;
  // Slots 0 and 1 are the two cars of the talk. Shadow and wet flags are saved just for a
  // cCarModel, the same condition restore() uses to read them back; other models get a material
  // update only.
  for (int32_t i = 0; i < 2; ++i) {
    if (cCarModel* car = carModel(pRace, i)) {
      abCarShadow[i] = car->enableDrawShadow;
      abCarWet[i] = car->enableWet;
      car->updateAttachedMaterial();
      if (wet) {
        // The model's commands are processed before the wet flag changes, as restore() also does
        // before it sets its flags.
        car->processAllCommands();
        car->setEnableWet(true);
      }
    } else if (pRace != nullptr && i < pRace->slActorCount) {
      const cActor* a = pRace->getActor(i);
      if (a != nullptr && a->pCarModel != nullptr) a->pCarModel->updateAttachedMaterial();
    }
  }
  if (model != nullptr) {
    ulCourseDrawMode = model->getDrawMode();
    model->setDrawMode(1);
    bCourseDrawGroup3 = model->isEnableDrawGroup(kHiddenDrawGroup);
    model->setEnableDrawGroup(kHiddenDrawGroup, false);
  }
  if (pRace != nullptr) pRace->bUseLighting = false;
  // The rival pack has to be made current first, because getCurrent() on the next line is what
  // finds it to initialize.
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_RIVAL);
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
  bMusicStarted = false;
  // Both states are reset so that the first stepDemo() begins with choosing the scene.
  slDemoState = slNextDemoState = kDEMO_CHOOSE;
  setCutSceneFlags(true);
  bPrepared = true;
}

// Undoes prepare() once; bPrepared makes a second call, or one without a prepare(), do nothing.
void seqRivalTalk::restore() {
  if (!bPrepared) return;
  bPrepared = false;
  // The controller is terminated before the cars, course and renderer are put back, so the scene
  // is over when they change.
  demoController.terminate();
  if (cCourseModel* model = courseModel(pRace)) {
    applyShaderConfig(*model, raceShaderConfig(model->getShaderConfigBlender()));
    model->setDrawMode(ulCourseDrawMode);
    model->setEnableDrawGroup(kHiddenDrawGroup, bCourseDrawGroup3);
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (cCarModel* car = carModel(pRace, i)) {
      car->processAllCommands();
      // The person and combined-object switches are not saved by prepare(); they are forced to
      // these values whatever the scene left them at.
      car->setEnableDrawPerson(true, false);
      car->setEnableCombinedObject(true);
      car->setEnableDrawShadow(abCarShadow[i]);
      car->setEnableWet(abCarWet[i]);
      car->updateAttachedMaterial();
    } else if (pRace != nullptr && i < pRace->slActorCount) {
      const cActor* a = pRace->getActor(i);
      if (a == nullptr || a->pCarModel == nullptr) continue;
      a->pCarModel->setEnableCombinedObject(true);
      a->pCarModel->updateAttachedMaterial();
    }
  }
  if (pRace != nullptr) pRace->bUseLighting = true;
  if (_sSceneManager* m2d = _sSceneManager::get(k2DSceneManager)) {
    m2d->setBackgroundColor(_sSerial::_sColor8{ul2DBackground});
    m2d->setEnableClearColor(b2DClear);
  }
  _sSystem::ulIntervalCount = ulIntervalCount;
  // The pack is destroyed while it is still current; after resetCurrent() this lookup could no
  // longer be relied on to find it.
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->destroy();
  cVostPackManager::resetCurrent();
  delete pVsRival;
  pVsRival = nullptr;
  setCutSceneFlags(false);
}

// Runs one step of choose, load, play. A case sets slNextDemoState, which is taken over at the
// start of the next call, so onUpdate() and onDraw() still see the state that was just run.
void seqRivalTalk::stepDemo() {
  slDemoState = slNextDemoState;
  switch (slDemoState) {
    case kDEMO_CHOOSE: {
      cRival* rival = opponent();
      slScene = sceneIndex(versusCnt, eSituation, bWon);
      demoScenario.initialize(rival != nullptr ? rival->getRivalData().szScenario : "", sceneNameTbl[slScene]);
      demoController.beginInitialization(rival, &demoScenario, courseName(pRace));
      slNextDemoState = kDEMO_LOADING;
      break;
    }
    case kDEMO_LOADING:
      // Asked again each tick until loading reports done; nothing below runs before that.
      if (!demoController.doInitialization()) break;
      demoController.endInitialization();
      seqcommon::setLamps(kDemoLamps);
      // The versus display belongs to the talk before the race, and the null test keeps an
      // existing one from being replaced and leaked.
      if (eSituation == kTALK_BEFORE && pVsRival == nullptr) pVsRival = new cDemoVsRival();
      bMusicStarted = false;
      slSceneStart = seqcommon::now();
      slNextDemoState = kDEMO_PLAYING;
      break;
    case kDEMO_PLAYING: {
      demoController.tick();
      // The song waits until the controller's preplay is no longer pending, and the flag lets it
      // start once per scene.
      if (!demoController.isPreplayPending() && !bMusicStarted) {
        bMusicStarted = true;
        playBgm(slScene);
      }
      const int32_t floor = volumeByte(kTalkBackgroundVolume);
      if (bMusicStarted && ucMusicVolume > floor) {
        // The music sinks from the talk level to the background level in about kMusicFadeTicks
        // ticks. The division can give 0 when the levels are close, so the step is at least 1. The
        // last step is clamped: from 45 with a step of 7 and a floor of 40, 38 becomes 40 and the
        // fade ends.
        const int32_t step = (volumeByte(kTalkMusicVolume) - floor) / kMusicFadeTicks;
        int32_t v = ucMusicVolume - (step > 0 ? step : 1);
        if (v < floor) v = floor;
        ucMusicVolume = static_cast<uint8_t>(v);
        cApplication* app = cApplication::pInst;
        iAppSound* sound = iAppSound::get();
        if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) {
          sound->setOutVolume(app->pMusicADX, sound->adxvolumetbl(ucMusicVolume));
        }
      }
      break;
    }
    default: break;
  }
  if (slDemoState == kDEMO_PLAYING && demoController.isFinished()) {
    // A before-race scene that ends without a counted skip is booked with -1 instead of a time;
    // bSkipCounted keeps it to one entry per talk.
    if (demoController.isBeforeScene() && !bSkipCounted) {
      if (cSystem* sys = cSystem::_pInstance) sys->Backup.getBookKeeping().incRivalSceneSkip(-1);
      bSkipCounted = true;
    }
    // Without a deadline the sequence ends as soon as the scene has finished. After a challenger
    // it stays until the deadline, even if the scene closes earlier.
    if (slKillDeadline == -1 || seqcommon::isTimeReached(slKillDeadline)) kill();
  }
  if (pRace != nullptr && pRace->pCourse != nullptr) pRace->pCourse->tickModel();
}

// Both the view button and a challenger merely ask the scene to close; the sequence itself is
// ended by stepDemo() once the controller reports that it has finished.
void seqRivalTalk::tickInputs() {
  const cUi* ui = seqcommon::ui();
  if (ui != nullptr && (ui->ulTrg & cUi::kBTN_VIEW) != 0) {
    seqcommon::lampsOff();
    if (demoController.isBeforeScene() && !bSkipCounted) {
      if (cSystem* sys = cSystem::_pInstance) {
        // Subtracting as unsigned keeps the elapsed time right when the clock passes the signed
        // maximum: from 0x7FFFFFF0 to 0x80000010 is 32.
        sys->Backup.getBookKeeping().incRivalSceneSkip(static_cast<int32_t>(static_cast<uint32_t>(seqcommon::now()) -
                                                                            static_cast<uint32_t>(slSceneStart)));
      }
      bSkipCounted = true;
    }
    demoController.requestClose();
    if (pVsRival != nullptr) pVsRival->setOut();
  }
  cGameSession* s = session();
  // This holds on every tick while the match is incoming, so the one-time parts are guarded: the
  // challenger is started once, and the deadline is set just while it is still -1, or each tick
  // would push it further away.
  if (s != nullptr && s->isIncomingMatch()) {
    seqcommon::lampsOff();
    if (!bChallengerHandled) {
      story::startChallenger(false);
      slResult = -1;
    }
    bChallengerHandled = true;
    demoController.requestClose();
    if (pVsRival != nullptr) pVsRival->setOut();
    if (slKillDeadline == -1) slKillDeadline = seqcommon::deadlineIn(kChallengerMs);
  }
}

void seqRivalTalk::onTick(void*) {
  // The scene steps before the inputs are read, so a close requested now is noticed by stepDemo()
  // on the next tick at the earliest.
  stepDemo();
  tickInputs();
}

void seqRivalTalk::onUpdate(void*) {
  if (cRenderer* r = cRenderer::getInstance()) r->bCutSceneUpdate = true;
  if (slDemoState == kDEMO_PLAYING) demoController.update();
  if (pRace != nullptr && pRace->pCourse != nullptr) pRace->pCourse->updateModel();
  if (pVsRival != nullptr) {
    pVsRival->update();
    // State 4 is where the versus display is done and freed. setOut() does not delete it, so it
    // goes on being updated and drawn until then.
    if (pVsRival->slStateA == 4) {
      delete pVsRival;
      pVsRival = nullptr;
    }
  }
}

void seqRivalTalk::onDraw(void*) {
  // During loading the controller draws its own picture and the course is left out; the course is
  // drawn with the scene while playing.
  if (slDemoState == kDEMO_LOADING) demoController.drawInitialization();
  if (slDemoState == kDEMO_PLAYING) {
    demoController.draw();
    if (pRace != nullptr && pRace->pCourse != nullptr) pRace->pCourse->drawModel();
  }
  // Drawn last, after the scene and the course.
  if (pVsRival != nullptr) pVsRival->draw();
}

void seqRivalTalk::onExit(void*) {
  seqcommon::lampsOff();
  // Must run while pRace still points to a live race, since the cars and course are reached
  // through it.
  restore();
  if (cTimer::_pInstance != nullptr && slTimerSlot >= 0) cTimer::_pInstance->deleteTimer(slTimerSlot);
  // Clearing the slot keeps a second exit from deleting a timer that may by then belong to someone
  // else.
  slTimerSlot = -1;
}
