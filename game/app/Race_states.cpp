// The race's per-frame work: the state machine from the start signal to the goal or the
// time-out, the race clock, checkpoints and section times with their scores, the time limit
// and its extensions, the rank of two cars, the wrong-way warning, the headlight switch, the
// back-mirror camera, the race's cues and the values it hands the in-race display.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/GhostResource.h"
#include "game/app/seam/MatchInterface.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RaceScreens.h"
#include "game/app/seam/RivalTable.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/util/Backup.h"
#include "game/util/PathUtil.h"
#include "game/util/PetitTaskManager.h"
#include "game/util/System.h"

namespace {

using _sSerial::_sVector3d;

constexpr unsigned long kBackMirrorSceneManager = 4;
constexpr unsigned long kMainSceneManager = 10;
constexpr int32_t kSoundCategoryMusic = 0;
constexpr int32_t kSoundCategoryStart = 3;     // rain and the start signal
constexpr int32_t kSoundCategoryAnnounce = 5;  // checkpoint, time extension, warnings, miss
// The counter rests at -1 and is raised before the test for more than 180, so the warning comes on
// the 182nd frame in a row driven the wrong way.
constexpr int32_t kWrongWayFrames = 180;
// Counted up from 0 and tested with "greater than", so a shown warning goes on the ninth frame in
// a row of the right way.
constexpr int32_t kRightWayFrames = 8;
// The checkpoint notice's caption lines (a text array of the notice's resource).
constexpr long kNoticeCaptionKey = 1;
// Below this speed a reversed car counts as standing: no warning builds up, and one already shown
// is dropped at once.
constexpr float kWrongWaySpeed = 0.1f;
constexpr uint32_t kLightHoldMs = 1000;
constexpr int32_t kCountdownShowMs = 5000;
constexpr int32_t kMirrorSteps = 60;
constexpr float kPi = 3.1415927f;

int32_t gameTime() { return cTimer::getGameTime(); }

// a - b in the wrapping arithmetic of the game clock.
int32_t since(int32_t a, int32_t b) {
  // Subtracting as unsigned keeps a clock that wraps between the two readings from overflowing a
  // signed value. With a = 0x80000005 and b = 0x7FFFFFFB the result is 10. The sign is right as
  // long as the two times lie less than 2^31 apart.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

cUi* input() { return tInterfaceSupport<cUi>::pInstance; }

bool isRacing(const cActor* actor) { return actor != nullptr && actor->slCondition == cActor::kCONDITION_RACING; }

// Goal and end both count as finished, and an empty slot does not. checkSection skips such cars,
// and tick stops updating the gap once either car is one.
bool isFinished(const cActor* actor) {
  return actor != nullptr &&
         (actor->slCondition == cActor::kCONDITION_GOAL || actor->slCondition == cActor::kCONDITION_END);
}

// The floor is 0.001, not 0, so a category turned fully down still hands the player a small
// positive volume.
float clampVolume(float v) {
  if (v < 0.001f) return 0.001f;
  if (v > 1.0f) return 1.0f;
  return v;
}

// The second and third arguments come from tables 2 and 1, in that order; keep it when touching
// the call. Callers treat the result as a level from 0 to 255.
uint8_t modeVolume(const cApplication& app, int32_t category) {
  return app.getModeVol(app.ucVolume[0][category], app.ucVolume[2][category], app.ucVolume[1][category]);
}

void abortMatch() {
  cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && session->pMatchInterface != nullptr) session->pMatchInterface->abort();
}

// The race trace of a developer's comparisons: with VANTOR_RACE_TRACE naming a file, one line
// per car each whole second of race time from the start on, "<second> <slot> <x> <y> <z>
// <course position> <speed>", the floats in hexadecimal (%a) so that two runs compare bit for
// bit; appended, so one file may hold several races. Unset, nothing.
int32_t wholeSeconds(int32_t ms) { return ms >= 0 ? ms / 1000 : -1; }

// The file is opened and closed again on each call, so the lines of a finished second are on disk
// even if the program stops later. A slot without a car or a car state writes no line, so the slot
// number in the line, not its place, tells the cars apart.
void traceRace(int32_t second, const cActor* const* actors, int32_t slots) {
  const char* path = std::getenv("VANTOR_RACE_TRACE");
  if (path == nullptr || *path == '\0') return;
  FILE* file = std::fopen(path, "a");
  if (file == nullptr) return;
  for (int32_t slot = 0; slot < slots; ++slot) {
    const cActor* actor = actors[slot];
    if (actor == nullptr || actor->pCurrentCarState == nullptr) continue;
    const cCarState& state = *actor->pCurrentCarState;
    std::fprintf(file, "%d %d %a %a %a %a %a\n", static_cast<int>(second), static_cast<int>(slot),
                 static_cast<double>(state.position.x), static_cast<double>(state.position.y),
                 static_cast<double>(state.position.z), static_cast<double>(actor->fCoursePosition),
                 static_cast<double>(state.speed));
  }
  std::fclose(file);
}

}  // namespace

// ---- Cues -----------------------------------------------------------------------------------

void cRace::playCue(const char* cue, int32_t category) const {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  caPlayAudio* player = sound->play(app->pCueSheetSE, app->getCarSE(), cue);
  // The volume can be set only after play has returned a player; a cue that got none is dropped
  // silently. A mode volume of 128 becomes 128 / 255, about 0.5.
  if (player != nullptr) sound->setVolume(player, clampVolume(static_cast<float>(modeVolume(*app, category)) / 255.0f));
}

// Picks the song in three steps: an index set for the race wins, then the rival's own song in mode
// 3, then the course's day or night song. kMusicNone stops the music player instead. With the
// default index but neither a rival record nor a course, it returns and leaves the player as it
// is.
void cRace::startMusic() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr) return;
  if (slBGMIndex == kMusicNone) {
    sound->stop(app->pMusicADX);
    return;
  }
  int32_t index = slBGMIndex;
  if (index == kMusicDefault) {
    // A rival id has the top byte 0xFF, so it is negative as a signed word: -1 alone means none.
    const int32_t rival = sessionMode() == 3 ? getRivalCharaID() : -1;
    const iRivalTable* rivals = iRivalTable::get();
    // The low byte of the id is the rival number that the table is searched by; -1 from the search
    // sends the choice on to the course's song.
    const int32_t record = rival != -1 && rivals != nullptr ? rivals->findRivalNumber(rival & 0xFF) : -1;
    if (record != -1) {
      // A negative song index in the rival's record is raised to 0, so the list is never asked for
      // a negative entry on this path.
      index = std::max<int32_t>(0, rivals->getRaceSongIndex(record));
    } else if (pCourse != nullptr) {
      // Story mode without a rival id plays the day music.
      const bool night = pCourse->isNight() && sessionMode() != 3;
      index = night ? pCourse->getSongForNight() : pCourse->getSongForDay();
    } else {
      return;
    }
  }
  const char* cue = sound->course_song_list(index);
  if (cue == nullptr || app->pCueSheetADX == nullptr) return;
  caPlayADX* player = sound->play(app->pCueSheetADX, app->pMusicADX, cue, true);
  // Music takes its volume through the sound's own table, not through the division by 255 that
  // playCue uses.
  if (player != nullptr) sound->setOutVolume(player, sound->adxvolumetbl(modeVolume(*app, kSoundCategoryMusic)));
}

// Lowers the rain in a straight line from the mode volume at e = -4000 to level 40 at e = 0. With
// a mode volume of 200 and e = -2000, the level is 200 - 2000 * 160 / 4000 = 120. A mode volume
// under 40 is lifted to 40 for the whole fade. The caller keeps e between -4000 and -1.
void cRace::fadeRain(int32_t e) const {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pAmbientSE == nullptr) return;
  const int32_t v = modeVolume(*app, kSoundCategoryStart);
  const int32_t level = v - (e + 4000) * (v - 40) / 4000;
  float volume;
  if (level > 255) {
    volume = 1.0f;
  } else if (level < 40) {
    volume = 40.0f / 255.0f;
  } else {
    volume = clampVolume(static_cast<float>(level) / 255.0f);
  }
  sound->setVolume(app->pAmbientSE, volume);
}

// ---- Reads ----------------------------------------------------------------------------------

bool cRace::isEventNetBattleRace() const {
  const cGameSession* session = cGameSession::_pInstance;
  return session != nullptr && session->getSessionMode() == 5 && session->bEventBattle;
}

// Gives an id only in a two-car race whose other character has 0xFF in the top byte; -1 stands for
// no rival. An id of 0xFF000005 comes back as a negative number with 5 in its low byte, so callers
// must compare with -1 and not test the sign.
int32_t cRace::getRivalCharaID() const {
  if (slActorCount != 2) return -1;
  const cActor* other = getOtherActor();
  if (other == nullptr || other->pCharacter == nullptr) return -1;
  const int32_t id = other->pCharacter->getCharaID();
  return (static_cast<uint32_t>(id) >> 24) == 0xFFu ? id : -1;
}

int32_t cRace::getExtendTime(long index) const {
  // Four entries: the start and the extensions at checkpoints 1 to 3. Lap courses have more
  // checkpoints than that; those extend by nothing.
  if (index < 0 || index >= iRivalTable::kTimeTableEntries) return 0;
  const int32_t entry = static_cast<int32_t>(index);
  // Mode 3 without flag 0x10 reads the rival's table; the rest read the course's. A missing rival
  // gives 0 here and does not fall back on the course's times. Both tables hold seconds, so an
  // entry of 12 returns 12000.
  if (sessionMode() == 3 && (modeFlags() & 0x10u) == 0) {
    const int32_t id = getRivalCharaID();
    const iRivalTable* rivals = iRivalTable::get();
    if (id == -1 || rivals == nullptr) return 0;
    const int32_t rival = rivals->findRivalNumber(id & 0xFF);
    if (rival == -1) return 0;
    return rivals->getTimeTable(rival, entry) * 1000;
  }
  const cGameDB* db = cGameDB::_pInstance;
  const cCourseTimeSetting* setting = db != nullptr ? db->getCourseTimeSetting(getCourseKey()) : nullptr;
  return setting != nullptr ? setting->TimeTable[entry] * 1000 : 0;
}

// ---- Per frame ------------------------------------------------------------------------------

void cRace::tick() {
  // The state handlers run first, while slRaceTime still holds the last frame's time;
  // computeRaceTime() already gives this frame's. The handlers use the difference between the two,
  // so the clock must be stored at the end of the tick and not earlier.
  const int32_t mode = sessionMode();
  switch (slState) {
    case kRACE_STATE_START_READY:
      onStartReady();
      break;
    case kRACE_STATE_START_WAIT:
      onStartWait();
      break;
    case kRACE_STATE_RACING:
      // Mode 1 runs without ranks, checkpoints or a time limit. Rank comes before sections because
      // checkTimeExtension, called from checkSection, asks which car leads.
      if (mode != 1) {
        checkRank();
        checkSection();
        // A goal in this frame has ended the race: the clock that ran out with it must not
        // turn the finish into a time-out.
        if (slState == kRACE_STATE_RACING) checkTimeLeft();
      }
      break;
    case kRACE_STATE_END:
      // Cars still under way when the race ends are put in the end condition here; the test keeps
      // setCondition from being called again on the frames that follow. The goal case below then
      // also puts away a countdown that is still showing.
      for (cActor* actor : apActor) {
        if (actor != nullptr && actor->slCondition != cActor::kCONDITION_END) {
          actor->setCondition(cActor::kCONDITION_END, slRaceTime);
        }
      }
      [[fallthrough]];
    case kRACE_STATE_GOAL:
      if (slCountdownStart != -1 && pCountdown != nullptr) {
        pCountdown->Restart();
        hide(pCountdown);
      }
      slCountdownStart = -1;
      break;
    default:
      break;
  }

  if (pCourse != nullptr) pCourse->tickModel();
  // Unsigned subtraction again, so the actors' time stays right when the game clock wraps.
  const uint32_t actorTime = static_cast<uint32_t>(gameTime()) - static_cast<uint32_t>(slStartBase);
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    cActor* actor = apActor[slot];
    if (actor == nullptr) continue;
    actor->tick(actorTime);
    if (pCourse != nullptr) {
      cCourseProgress& progress = aProgress[slot];
      // The old position must be saved before the new one is stored: checkSection interpolates the
      // crossing between the two on the next tick. They belong to the times that slPrevRaceTime
      // and slRaceTime will then hold.
      progress.fPrevPathIndex = progress.fPathIndex;
      progress.fPathIndex = actor->fCoursePosition;
      progress.lapShot.tick(progress.fPathIndex);
    }
  }

  // The gap is seen from the local car: positive when it is ahead, negative when behind. It
  // freezes as soon as either car has finished, so the display keeps the distance at the finish.
  // The other slot is found as 1 - slLocalSlot, which needs the local slot to be 0 or 1.
  if (slActorCount == 2) {
    if (!isFinished(apActor[0]) && !isFinished(apActor[1])) {
      fGap = aProgress[slLocalSlot].fTripDistance - aProgress[1 - slLocalSlot].fTripDistance;
    }
  } else {
    fGap = 0.0f;
  }

  // Both checks follow the actors' ticks, so the wrong-way test reads the direction that lapShot
  // worked out from this frame's position.
  checkLightSwitch();
  checkWrongWay();

  pTaskManager->tick();
  if (pLightingScene != nullptr) buildScene(pLightingScene);
  if (pEffectManager != nullptr) pEffectManager->tick();

  // The countdown outlives the start: shown from about 3250 ms before it, it goes some 1750 ms
  // after it. The -1 marks it as not running.
  if (slCountdownStart > 0 && since(gameTime(), slCountdownStart) > kCountdownShowMs) {
    if (pCountdown != nullptr) {
      pCountdown->Restart();
      hide(pCountdown);
    }
    slCountdownStart = -1;
  }

  // Scales the raw pedal and steering values for the log: an accelerator value of 128 is logged as
  // 0.5, as is a steering value of 64.
  if (const cUi* ui = input()) {
    logger.updateInputLog(static_cast<float>(ui->ucAccel) / 256.0f, static_cast<float>(ui->ucBrake) / 256.0f,
                          static_cast<float>(ui->scSteer) / 128.0f);
  }

  // Shift the clock, then read it anew; checkSection takes these two as the start and end of the
  // frame in which a line was crossed.
  slPrevRaceTime = slRaceTime;
  slRaceTime = computeRaceTime();
  const bool started = slState == kRACE_STATE_RACING || slState == kRACE_STATE_GOAL || slState == kRACE_STATE_END;
  // Negative times count as second -1, so the step from -10 to 5 ms already writes second 0. From
  // 1999 to 2016 ms writes second 2. A frame long enough to skip a second writes just the one it
  // lands in.
  if (started && wholeSeconds(slRaceTime) > wholeSeconds(slPrevRaceTime)) {
    traceRace(wholeSeconds(slRaceTime), apActor, kSlots);
  }
}

// Runs for one tick, since it moves the state on to the start wait itself. It sets what the later
// handlers count on: the time limit, the headlights, the warning threshold, the countdown marker
// and the ghost's frame number.
void cRace::onStartReady() {
  bMirrorWarmUpPending = true;
  bMirrorWarmUpDone = false;
  slState = kRACE_STATE_START_WAIT;
  bWarningArmed = true;

  // Entry 0 of the time table is the time given at the start; entries from 1 on belong to the
  // checkpoints.
  slTimeLeft = getExtendTime(0) + slExtraStartTime;
  for (cActor* actor : apActor) {
    if (actor != nullptr) actor->setCondition(cActor::kCONDITION_STANDING, slRaceTime);
  }

  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    main->setViewportClearMode(true, main->isEnableClearDepth(), main->getBackgroundColor());
  }

  const uint32_t key = getCourseKey();
  const uint32_t timeOfDay = iRaceCourse::timeOfDay(key);
  const uint32_t weather = iRaceCourse::weather(key);
  // Cars start with headlights on at night or in the wet. Without a course they start with them
  // off, whatever the key says.
  const bool lights = pCourse != nullptr && (timeOfDay == 1 || weather == 1);
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    cActor* actor = apActor[slot];
    if (actor == nullptr) continue;
    if (timeOfDay == 1 && actor->pCarModel != nullptr) {
      // The slot doubles as the shadow map index, so two cars at night do not use the same map.
      actor->pCarModel->postCommand(iCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX, static_cast<unsigned long>(slot), 0);
    }
    if (actor->pCurrentCarState != nullptr) {
      if (lights) {
        actor->pCurrentCarState->flags |= cCarState::kFLAG_HEADLIGHT;
      } else {
        actor->pCurrentCarState->flags &= ~cCarState::kFLAG_HEADLIGHT;
      }
    }
  }

  // The hold that switches the headlights off is measured from this time. Without a fresh value, a
  // button already held down here could count as held for more than a second at once.
  ulLightButtonTime = _sSystem::getTime();

  if (const iRaceScreens* screens = iRaceScreens::get()) {
    if (iGamePack* pack = const_cast<iRaceScreens*>(screens)->getGamePack()) {
      pack->bLapCourse = pCourse != nullptr && pCourse->isLapCourse();
      pack->bStart = false;
    }
  }

  // By day in the wet there is no shadow; reflections at night or in the wet.
  const bool dayWet = timeOfDay == 0 && weather == 1;
  const bool mirrored = timeOfDay == 1 || weather == 1;
  for (cActor* actor : apActor) {
    if (actor == nullptr || actor->pCarModel == nullptr) continue;
    iCarModel* model = actor->pCarModel;
    model->setStaticShadowDepthBias(127, 0.5208333f, 0.0f);
    model->setEnableDrawShadow(!dayWet);
    model->setEnableClipShadow(dayWet);
    model->setEnableDrawMirroredModel(mirrored);
    model->setEnableCombinedObject(true);
  }

  const int32_t mode = sessionMode();
  // Only modes 2 to 5 count the chosen car, and the count is written to the backup straight away.
  // A race without a session is booked under card value 0.
  if (mode >= 2 && mode <= 5) {
    cSystem* system = cSystem::_pInstance;
    const cGameSession* session = cGameSession::_pInstance;
    cActor* local = getLocalActor();
    cCarSpec* car = local != nullptr && local->pCharacter != nullptr ? local->pCharacter->getCurrentCar() : nullptr;
    if (system != nullptr && car != nullptr) {
      system->Backup.getBookKeeping().incChooseCarType(session != nullptr ? session->slNewCard : 0, car->nCarID);
      system->Backup.update();
    }
  }

  slWarningSecond = kWarningSeconds;
  bWarningArmed = true;
  slCountdownStart = -1;
  // The ghost's frame number goes back to 0 with the new record, since update() stores the car
  // states under it.
  if (mode >= 2 && mode <= 5 && pGhost != nullptr) initGhostRecord();
  slGhostFrame = 0;
}

// Spends its first two ticks warming up the mirror and the countdown, then watches the race time
// run up to 0. The switch to racing, the count signals, the countdown effect and the rain's fade
// all hang on that one time.
void cRace::onStartWait() {
  if (bMirrorWarmUpPending) {
    iAppRenderer* renderer = iAppRenderer::get();
    if (pRaceLighter != nullptr && bUseLighting) pRaceLighter->bResetLight = true;
    if (!bMirrorWarmUpDone) {
      // One frame of the mirror pass drawn off screen, so its first real frame is ready.
      renderer->setEnableBackMirror(true);
      bMirrorWarmUpDone = true;
      if (_sSceneManager* mirror = _sSceneManager::get(kBackMirrorSceneManager)) {
        // Moves the mirror's viewport up by its own height: from y = 20 with height 100 it goes to
        // y = -80 and ends at 20 above its old bottom edge's place.
        _sScreenCoord viewport;
        mirror->getViewport(&viewport);
        viewport.slY -= viewport.slHeight;
        mirror->setViewport(&viewport);
      }
      // Leaves before the start check, so the race cannot begin in the frame that draws the mirror
      // off screen. The next tick puts the viewport back.
      return;
    }
    renderer->setEnableBackMirror(false);
    renderer->resetBackMirrorViewport();
    bMirrorWarmUpPending = false;
    // Runs the countdown through 60 update steps and one draw ahead of time, then rewinds and
    // hides it, so that the real showing begins from its first frame.
    if (pCountdown != nullptr) {
      pCountdown->bVisible = true;
      for (int32_t i = 0; i < kMirrorSteps; ++i) pCountdown->update(1.0f);
      pCountdown->draw();
      pCountdown->Restart();
      hide(pCountdown);
    }
  }

  const int32_t e = computeRaceTime();
  const int32_t mode = sessionMode();
  // The first frame at or past 0 starts the race. The cars get e, which may already be some
  // milliseconds over 0, so a late frame does not shift their start time.
  if (e >= 0) {
    slState = kRACE_STATE_RACING;
    logger.start();
    for (cActor* actor : apActor) {
      if (actor != nullptr) actor->setCondition(cActor::kCONDITION_RACING, e);
    }
    if (bLivePlay) playCue("start_signal_go", kSoundCategoryStart);
    if (mode != 12) startMusic();
    cGameSession* session = cGameSession::_pInstance;
    if (session != nullptr) ++session->slRaceCount;
    cActor* local = getLocalActor();
    if (local != nullptr && local->pCharacter != nullptr) {
      if (cCarSpec* car = local->pCharacter->getCurrentCar()) ++car->nRunCount;
    }
    const int32_t other = 1 - slLocalSlot;
    // Lap tracking begins from where each car stands now, since tick feeds lapShot positions from
    // this point on.
    if (local != nullptr) aProgress[slLocalSlot].lapShot.start(local->fCoursePosition);
    if (slActorCount == 2 && apActor[other] != nullptr) aProgress[other].lapShot.start(apActor[other]->fCoursePosition);
  }
  // e is this frame's race time; the race-time field still holds the last frame's.
  if (e > -3000 && e < 0 && e / 1000 != slRaceTime / 1000 && bLivePlay) {
    playCue("start_signal_3_2_1", kSoundCategoryStart);
  }
  // The -1 test makes this happen once: slCountdownStart then holds the showing time until tick
  // hides the effect.
  if (slCountdownStart == -1 && e > -3250 && mode >= 2 && mode <= 5 && pCountdown != nullptr) {
    pCountdown->bVisible = true;
    pCountdown->bUpdating = true;
    slCountdownStart = gameTime();
  }
  if (pCourse != nullptr && pCourse->isWet() && e >= -4000 && e <= -1) fadeRain(e);
}

// First serves the timers of the notice and the score, which needs no course, then looks for cars
// that crossed a checkpoint. The positions and times used are those the last tick stored, so a
// crossing is found one tick after the move that made it. Finished cars are skipped, so their
// times stay as they were.
void cRace::checkSection() {
  const int32_t now = gameTime();
  if (pExtendNotice != nullptr && slNoticeHideTime != -1 && since(now, slNoticeHideTime) >= 0) {
    hide(pExtendNotice);
    slNoticeHideTime = -1;
  }
  if (pSectionScore != nullptr) {
    if (slScoreHideTime != -1 && since(now, slScoreHideTime) >= 0) {
      hide(pSectionScore);
      slScoreHideTime = -1;
    }
    // The second stage of the score: two seconds after it appeared, the effect changes over, gets
    // its text again and is given another 500 ms before it is hidden.
    if (slScoreSwitchTime != -1 && since(now, slScoreSwitchTime) >= 0) {
      pSectionScore->swapMomlist(0, 0, 1, 1);
      setSecScore();
      slScoreSwitchTime = -1;
      slScoreHideTime = now + 500;
    }
  }
  if (pCourse == nullptr) return;

  const int32_t e = computeRaceTime();
  const int32_t mode = sessionMode();
  const bool lap = pCourse->isLapCourse();
  const int32_t perLap = pCourse->getCheckpointCount();
  // The number of crossings up to the goal. A road with 5 checkpoints has 4; a loop with 2
  // checkpoints and 3 laps has (2 - 1) * 3 = 3. The last crossing therefore has index total - 1.
  const int32_t total = lap ? (perLap - 1) * pCourse->getLapCount() : perLap - 1;
  const float length = static_cast<float>(pCourse->getPathLength());

  for (int32_t slot = 0; slot < kSlots; ++slot) {
    cActor* actor = apActor[slot];
    if (actor == nullptr || isFinished(actor)) continue;
    cCourseProgress& progress = aProgress[slot];
    if (pCourse->isCheckPointPassed(&progress)) {
      // Numbers the crossings from 0 through the whole race, laps included. On a loop with 2
      // checkpoints, lap 1 and section 0 give 1 * 1 + 0 - 1 = 0, the first crossing. This index
      // picks the entry in the section times, the scores and the time table.
      const int32_t c = lap ? (perLap - 1) * progress.slLap + progress.slSection - 1 : progress.slSection - 1;
      const float p = progress.fPrevPathIndex;
      const float q = progress.fPathIndex;
      const float x = pCourse->getCheckpoint(progress.slSection);
      // A lap course is only crossed at its line, path point 0: the frame's move runs across
      // the end of the loop.
      float d = std::fabs(q - p);
      // With a length of 1000, driving from 990 to 15 gives 1000 - 990 + 15 = 25. Backward from 10
      // to 985 gives 1000 - 985 + 10, also 25.
      if (lap) d = q > p ? length - q + p : length - p + q;
      // How far the car is past the line: it is point 0 and point L at once, so it is measured
      // the short way round (run backward, the car is L - q past it, not q).
      float past = std::fabs(q - x);
      if (lap && past > length - past) past = length - past;
      double crossing = slRaceTime;
      // Takes off the share of the frame driven after the line. For a frame from 5000 to 5016 ms,
      // a move of 25 and 15 of it past the line, the result is 5016 - 16 * 15 / 25 = 5006.4, cut
      // to 5006. A car that did not move keeps the frame's end time, which also avoids dividing by
      // 0.
      if (d > 0.0f) {
        const double frame = static_cast<double>(slRaceTime) - static_cast<double>(slPrevRaceTime);
        crossing = std::trunc(static_cast<double>(slRaceTime) - frame * past / d);
      }
      // Within the frame; clamped before the conversion, so no distance can overflow it.
      if (!(crossing >= slPrevRaceTime)) crossing = slPrevRaceTime;
      if (crossing > slRaceTime) crossing = slRaceTime;
      const int32_t t = static_cast<int32_t>(crossing);
      // Crossings beyond the table are left out of it, but the last crossing time is still moved
      // on below, so later sections stay correctly measured.
      if (c >= 0 && c < kSections) apSectionTime[slot][c] = t - aslLastCrossing[slot];
      const int32_t sectionTime = t - aslLastCrossing[slot];
      aslLastCrossing[slot] = t;
      // What the checkpoint notice names: a lap ends at every (perLap - 1)-th crossing.
      slPassedSlot = slot;
      bPassedLap = lap && perLap > 1 && (c + 1) % (perLap - 1) == 0;
      slPassedTime = sectionTime;
      // At the end of a lap the notice names the whole lap, measured from its own start time;
      // otherwise it names the section alone.
      if (bPassedLap) {
        slPassedTime = t - aslLapStart[slot];
        aslLapStart[slot] = t;
      }

      if (slot == slLocalSlot && isEventNetBattleRace()) {
        int32_t score = 0;
        const cGameDB* db = cGameDB::_pInstance;
        // Only a car that is level or ahead earns points, and the final crossing earns none. With
        // a gap of 10, a rate of 2.5, a base of 100 and a maximum of 120, the sum 25 + 100 = 125
        // is cut to 120. The sum is made in 64 bits, then held between 0 and the maximum.
        if (c < total - 1 && fGap >= 0.0f && db != nullptr && db->pSetting != nullptr) {
          const cEventModePointTable& table = db->pSetting->EventMode;
          const int64_t raw = static_cast<int64_t>(fGap * table.VSEventCPLeadBonusRate) +
                              static_cast<int64_t>(table.VSEventCPLeadBonusBase);
          score =
              raw < 0 ? 0 : static_cast<int32_t>(raw > table.VSEventCPLeadBonusMax ? table.VSEventCPLeadBonusMax : raw);
        }
        if (c >= 0 && c < kSections) aslSectionScore[c] = score;
        slLastSectionScore = score;
        slSectionScoreTotal += score;
      }

      if (slot == slLocalSlot && mode != 7 && mode != 11 && mode != 12) {
        if (bLivePlay) playCue("check_point", kSoundCategoryAnnounce);
        if (c < total - 1) {
          const iRaceScreens* screens = iRaceScreens::get();
          iGamePack* pack = screens != nullptr ? const_cast<iRaceScreens*>(screens)->getGamePack() : nullptr;
          // The update stands before bLivePlay in the condition, so the section time is handed
          // over in a race that is not live too; only the cue is held back.
          if (pack != nullptr && pack->updateSectionTime(sectionTime, c) && bLivePlay) {
            playCue("laptime_newrecord", kSoundCategoryAnnounce);
          }
        }
      }

      actor->onCheckpoint(c, t);

      if (pCourse->isGoalPassed(&progress)) {
        actor->setCondition(cActor::kCONDITION_GOAL, t);
        // In mode 3 the other car's goal does not end the race: that car is marked as finished and
        // the local car drives on. In the other modes the first goal ends it.
        if (mode != 3 || slot == slLocalSlot) {
          slState = kRACE_STATE_GOAL;
          slFinishTime = t;
          // The logger takes the race's abort reason when it stops: a finish must log as one.
          slAbortReason = kABORT_REASON_GOAL;
          logger.stop();
          for (cActor* other : apActor) {
            // A car that already reached its own goal keeps that condition; the rest are ended at
            // the winner's crossing time.
            if (other != nullptr && other != actor && other->slCondition != cActor::kCONDITION_GOAL) {
              other->setCondition(cActor::kCONDITION_END, t);
            }
          }
        }
      } else {
        checkTimeExtension(slot, c);
        // More time may have been granted, so the low-time warnings start over from the top.
        slWarningSecond = kWarningSeconds;
        bWarningArmed = true;
      }
    }
    // The running time of the section being driven, which drawVost2D shows until the section has a
    // stored time. It uses this frame's time and stops at the goal.
    if (actor->slCondition != cActor::kCONDITION_GOAL) aslSinceCrossing[slot] = e - aslLastCrossing[slot];
  }
}

// Decides whether a crossing grants time; checkTimeLeft then pays it out over the following
// frames. Mode 2 always grants it, mode 3 for the local car, modes 4 and 5 as below, and the other
// modes never.
void cRace::checkTimeExtension(long slot, long checkpoint) {
  const int32_t mode = sessionMode();
  if (mode == 3) {
    if (slot != slLocalSlot) return;
  } else if (mode == 4 || mode == 5) {
    const cActor* actor = getActor(static_cast<int32_t>(slot));
    const bool leading = actor != nullptr && actor->slRank == 0;
    // Both cars share the time limit's extensions here: once the leader has passed checkpoint 0,
    // the follower's crossing finds 0 <= 0 and adds nothing. A follower reaching a checkpoint that
    // has not been paid yet still extends.
    if (!leading && checkpoint <= slLastExtendedCheckpoint) return;
    slLastExtendedCheckpoint = static_cast<int32_t>(checkpoint);
  } else if (mode != 2) {
    return;
  }
  bExtensionCounting = true;
  slExtensionFrame = 0;
  // Shifted by one because entry 0 is the starting time: checkpoint 0 reads entry 1. This must be
  // set before the caption is made, which prints it.
  slPendingExtension = getExtendTime(checkpoint + 1);
  const int32_t now = gameTime();
  if (pExtendNotice != nullptr) {
    show(pExtendNotice);
    captionCheckpoint(checkpoint);
    slNoticeHideTime = now + 3000;
  }
  // Shown only with the local car ahead. In a race of one car the gap is 0, so the score never
  // appears there.
  if (pSectionScore != nullptr && fGap > 0.0f) {
    show(pSectionScore);
    setSecScore();
    slScoreSwitchTime = now + 2000;
    // Clears a hide time left by an earlier showing, which would otherwise cut this one short; the
    // switch two seconds on sets a new one.
    slScoreHideTime = -1;
  }
}

// Writes, for example, a second lap of 83456 ms as LAP 2, then 1'23"456. Negative times print as
// zero, and a buffer that is too short gets a cut but terminated text.
void cRace::checkpointCaption(bool lap, int32_t number, int32_t ms, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  const uint32_t t = ms > 0 ? static_cast<uint32_t>(ms) : 0u;
  std::snprintf(out, size, "%s %d  %u'%02u\"%03u", lap ? "LAP" : "SECTION", static_cast<int>(number),
                static_cast<unsigned>(t / 60000u), static_cast<unsigned>(t / 1000u % 60u), static_cast<unsigned>(t % 1000u));
}

void cRace::captionCheckpoint(long checkpoint) {
  if (pExtendNotice == nullptr) return;
  char passed[48] = "";
  char added[32] = "";
  // If the last crossing was the other car's, both lines stay empty. They are written all the
  // same, so that no text of an earlier checkpoint stays in the notice.
  if (slPassedSlot == slLocalSlot && pCourse != nullptr) {
    // The lap or the section within the course (a lap course numbers its laps, a road its
    // sections), counted from 1.
    const int32_t perLap = pCourse->getCheckpointCount() - 1;
    const int32_t c = static_cast<int32_t>(checkpoint);
    // With 2 sections to a lap, crossing 3 ends a lap and gives (3 + 1) / 2 = lap 2, while
    // crossing 2 gives 2 % 2 + 1 = section 1. A passed lap implies at least one section per lap,
    // so the division never meets 0.
    const int32_t number = bPassedLap ? (c + 1) / perLap : (pCourse->isLapCourse() && perLap > 0 ? c % perLap : c) + 1;
    checkpointCaption(bPassedLap, number, slPassedTime, passed, sizeof passed);
    if (slPendingExtension > 0) std::snprintf(added, sizeof added, "TIME +%d", static_cast<int>(slPendingExtension / 1000));
  }
  pExtendNotice->setFitTextArray2SJIS(kNoticeCaptionKey, 0, passed);
  pExtendNotice->setFitTextArray2SJIS(kNoticeCaptionKey, 1, added);
}

// Takes the time since the last frame off the limit, then either counts in a pending extension,
// ends the race or sounds a warning. It must run before tick stores the new race time, or the
// difference would be 0.
void cRace::checkTimeLeft() {
  const int32_t mode = sessionMode();
  if (mode < 2 || mode > 5) return;
  const int32_t e = computeRaceTime();
  const int32_t f = e - slRaceTime;
  slTimeLeft -= f;

  if (bExtensionCounting) {
    if (slExtensionFrame % 8 == 0 && bLivePlay) playCue("time_extend_counter", kSoundCategoryAnnounce);
    ++slExtensionFrame;
    // The extension is paid at 50 ms for each ms of race time. At 16 ms a frame that is 800, so
    // 60000 ms take 75 frames, and the last frame pays whatever is left.
    const int32_t a = 50 * f;
    if (slPendingExtension - a <= 0) {
      slTimeLeft += slPendingExtension;
      slPendingExtension = 0;
      bExtensionCounting = false;
    } else {
      slTimeLeft += a;
      slPendingExtension -= a;
    }
    slWarningSecond = kWarningSeconds;
    bWarningArmed = true;
    // While an extension is being counted in, neither the time-out nor the warning is tested, so a
    // car that just made the checkpoint cannot run out of time during the count.
    return;
  }

  // Mode 5 lets the clock run 2 seconds below zero before it ends the race; the display shows 0
  // meanwhile.
  const int32_t limit = mode == 5 ? -2000 : 0;
  if (slTimeLeft <= limit) {
    slTimeLeft = limit;
    slState = kRACE_STATE_END;
    // Set before the logger stops, as it takes the abort reason at that moment.
    slAbortReason = kABORT_REASON_TIME_UP;
    slFinishTime = e;
    logger.stop();
    if (bBattle) abortMatch();
    return;
  }

  if (slTimeLeft < slWarningSecond * 1000) {
    if (bLivePlay && bWarningArmed) playCue("time_aleat", kSoundCategoryAnnounce);
    // Lowers the threshold to the second just entered, which spaces the cues one second apart: at
    // 9990 ms the threshold drops from 10 to 9, and the next cue waits for less than 9000. The cue
    // below 1000 ms is the last, as the threshold reaches 0 and disarms it, also for mode 5's time
    // below zero.
    slWarningSecond = slTimeLeft / 1000;
    if (slWarningSecond <= 0) bWarningArmed = false;
  }
}

void cRace::checkRank() {
  if (slActorCount == 1) {
    for (cActor* actor : apActor) {
      if (actor != nullptr) actor->slRank = 0;
    }
    return;
  }
  // Ranks stay as they were unless both cars are there.
  if (apActor[0] == nullptr || apActor[1] == nullptr) return;
  // A tie goes to actor 0.
  const bool first = aProgress[0].fRaceRate - aProgress[1].fRaceRate >= 0.0f;
  apActor[0]->slRank = first ? 0 : 1;
  apActor[1]->slRank = first ? 1 : 0;
}

// Turns the direction found by lapShot into a steady warning. It only keeps the state:
// drawWrongWay does the blinking and the cues from bWrongWayShown and slLastBlinkTime.
void cRace::checkWrongWay() {
  const cActor* local = getLocalActor();
  if (local == nullptr || local->pCurrentCarState == nullptr) return;
  const cCourseProgress& progress = aProgress[slLocalSlot];
  const bool reverse = progress.lapShot.bReverse;
  const float speed = local->pCurrentCarState->speed;
  // Both counts are of frames in a row: a car that turns back before the warning comes starts
  // the count afresh when it goes the wrong way again (frames of a turn round, or of a spin,
  // never add up to a warning long after the car goes the right way again), and a shown warning
  // goes after that many frames in a row of the right way.
  if (!bWrongWayShown) {
    if (!reverse) {
      slWrongWayCounter = -1;
      fWrongWayStart = 0.0f;
      return;
    }
    if (speed < kWrongWaySpeed) {
      slWrongWayCounter = -1;
      fWrongWayStart = 0.0f;
      slLastBlinkTime = 0;
      return;
    }
    ++slWrongWayCounter;
    if (slWrongWayCounter > kWrongWayFrames) {
      bWrongWayShown = true;
      slRightWayCounter = 0;
      fWrongWayStart = progress.fRaceRate;
    }
    return;
  }
  if (reverse) {
    // A single reversed frame starts the count of right-way frames over.
    slRightWayCounter = 0;
    if (speed < kWrongWaySpeed) {
      bWrongWayShown = false;
      slWrongWayCounter = -1;
      fWrongWayStart = 0.0f;
      slLastBlinkTime = 0;
    }
    return;
  }
  ++slRightWayCounter;
  if (slRightWayCounter > kRightWayFrames) {
    bWrongWayShown = false;
    bCueToggle = false;
    slWrongWayCounter = -1;
    fWrongWayStart = 0.0f;
    slLastBlinkTime = 0;
  }
}

// One button does both: a press switches the lights on, and holding it for more than a second
// switches them off. A press that switched them on also starts the hold, so keeping it down turns
// them off again, and they stay off until a new press.
void cRace::checkLightSwitch() {
  const cUi* ui = input();
  if (ui == nullptr) return;
  const uint32_t now = _sSystem::getTime();
  const bool pressed = (ui->ulTrg & cUi::kBTN_START) != 0;
  // Noted before the test for night or wet and before the lights are looked at, so the time
  // belongs to the latest press in all cases.
  if (pressed) ulLightButtonTime = now;
  if (!isNightOrWet()) return;
  cActor* local = getLocalActor();
  if (local == nullptr || local->pCurrentCarState == nullptr) return;
  uint32_t& flags = local->pCurrentCarState->flags;
  if ((flags & cCarState::kFLAG_HEADLIGHT) != 0) {
    if ((ui->ulSts & cUi::kBTN_START) != 0 && now - ulLightButtonTime > kLightHoldMs)
      flags &= ~cCarState::kFLAG_HEADLIGHT;
  } else if (pressed) {
    flags |= cCarState::kFLAG_HEADLIGHT;
  }
}

// Leaves the matching once the local car is too far into the race to be interrupted, and ends the
// race when an opponent arrives while it is still being driven. Returns true only if this call
// ended the race.
bool cRace::checkIncomingMatch() {
  cGameSession* session = cGameSession::_pInstance;
  iMatchInterface* match = session != nullptr ? session->pMatchInterface : nullptr;
  if (match == nullptr || match->getProgress() == iMatchInterface::kPROGRESS_IDLE) return false;
  const uint32_t flags = modeFlags();
  float threshold = 0.0f;
  // How much of the race may be driven before matching is left depends on the mode's flags: 0.75
  // with either bit of 0x6, 0.99 with bit 0x1 alone, and otherwise any progress above 0 is enough.
  if ((flags & 0x6u) != 0) {
    threshold = 0.75f;
  } else if ((flags & 0x1u) != 0) {
    threshold = 0.99f;
  }
  if (aProgress[slLocalSlot].fRaceRate > threshold || slState > kRACE_STATE_RACING) match->leave();
  if (session->isIncomingMatch() && slState == kRACE_STATE_RACING) {
    slState = kRACE_STATE_END;
    slAbortReason = kABORT_REASON_INCOMING;
    slFinishTime = slRaceTime;
    logger.stop();
    if (bBattle) match->abort();
    return true;
  }
  return false;
}

// The caller picks the state to land in as well as the reason. State, reason and finish time are
// all set before the logger stops.
void cRace::abort(ABORT_REASON reason, RACE_STATE state) {
  slState = state;
  slAbortReason = reason;
  slFinishTime = slRaceTime;
  logger.stop();
  if (bBattle) abortMatch();
}

void cRace::raceOver() {
  const cConfig* config = cSystem::getConfig();
  iStoreMonitor* monitor = iStoreMonitor::get();
  // The message goes out only while a live cast is really running, not merely enabled.
  if (config != nullptr && config->bStoreLiveCastEnable && monitor != nullptr &&
      monitor->getLiveCastState() == iStoreMonitor::kLIVECAST_CASTING) {
    monitor->sendLiveCastingCtrl(iStoreMonitor::kCMD_LIVECAST_RACE_OVER);
  }
}

void cRace::setSecScore() {
  const iRaceScreens* screens = iRaceScreens::get();
  if (pSectionScore == nullptr || screens == nullptr) return;
  char points[64] = {};
  screens->createPointString(slLastSectionScore, points, sizeof points);
  char text[80];
  // "＋" in Shift-JIS: the score is always shown as a gain.
  std::snprintf(text, sizeof text, "\x81\x7B%s", points);
  pSectionScore->setFitTextArray2SJIS(1, 1, text);
}

void cRace::onSwitchCamera() {
  if (pEffectManager != nullptr) pEffectManager->onSwitchCamera();
  if (pRaceLighter != nullptr) pRaceLighter->bCameraSwitched = true;
}

// Brings the lights up to date with the cars and the camera at the end of update(). With force
// set, the lighter is told to reset before the camera and the light steps run, so the reset covers
// this same pass.
void cRace::lightOnEndUpdate(bool force) {
  if (pLightingScene == nullptr || pRaceLighter == nullptr) return;
  pRaceLighter->updateShadowCaster(pLightingScene);
  if (force) pRaceLighter->bResetLight = true;
  pRaceLighter->updateCamera(pLightingScene);
  pRaceLighter->lightCar(pLightingScene);
  pRaceLighter->updateTone(pLightingScene, true);
  pRaceLighter->lightEffect(pLightingScene);
  pRaceLighter->lightCourse(pLightingScene, bCourseRelight);
}

void cRace::show(iVostEffect* effect) {
  if (effect == nullptr) return;
  effect->bVisible = true;
  effect->bUpdating = true;
  effect->swapMomlist(0, 0, 0, 1);
}

// Stops the effect where it is without rewinding it; the countdown is therefore restarted by its
// callers as well.
void cRace::hide(iVostEffect* effect) {
  if (effect == nullptr) return;
  effect->bVisible = false;
  effect->bUpdating = false;
}

// ---- Update and draw ------------------------------------------------------------------------

void cRace::update() {
  if (pCourse != nullptr) pCourse->updateModel();
  for (cActor* actor : apActor) {
    if (actor == nullptr) continue;
    iCarModel* model = actor->pCarModel;
    // The model's update flag is held at 0 while the actor updates and put back afterwards, so the
    // actor's update sees it cleared and the model keeps its own setting.
    const uint8_t held = model != nullptr ? model->getUpdateFlag() : 0;
    if (model != nullptr) model->setUpdateFlag(0);
    actor->update();
    if (model != nullptr) model->setUpdateFlag(held);
  }
  if (slState >= kRACE_STATE_START_READY) {
    sendLiveCast();
    if (iAppRenderer::get()->isEnableBackMirror()) updateBackMirrorCamera();
    // Both cars are stored under the same frame number, which moves on once after the loop.
    // Counting inside it would set the two out of step.
    if (pGhost != nullptr && pGhost->getState() == iGhostResource::kSTATE_RECORDING) {
      for (int32_t slot = 0; slot < kSlots; ++slot) {
        const cActor* actor = apActor[slot];
        if (actor != nullptr) pGhost->set(slot, slGhostFrame, slRaceTime, slState, actor->pCurrentCarState);
      }
      ++slGhostFrame;
    }
    pTaskManager->update();
    if (pEffectManager != nullptr) pEffectManager->update();
  }
  // Comes last so that it sees this frame's cars and effects, and runs in the states before the
  // start too.
  if (bUseLighting) lightOnEndUpdate(false);
}

void cRace::updateBackMirrorCamera() {
  _sSceneManager* mirror = _sSceneManager::get(kBackMirrorSceneManager);
  _sCamera* camera = mirror != nullptr ? mirror->getAttachedCamera() : nullptr;
  if (camera == nullptr) return;
  const cActor* other = getOtherActor();
  // During the mirror's warm-up the camera stands 6 units in front of the other car and looks back
  // at it, so that car is in the picture of the off-screen frame.
  if (bMirrorWarmUpPending && bMirrorWarmUpDone && slActorCount == 2 && other != nullptr &&
      other->pCurrentCarState != nullptr) {
    const _sSerial::_sMatrix34& m = other->pCurrentCarState->matrix;
    const _sVector3d p = other->pCurrentCarState->position;
    const _sVector3d forward{m.m[0][2], m.m[1][2], m.m[2][2]};
    camera->vPosition = {p.x + 6.0f * forward.x, p.y + 6.0f * forward.y, p.z + 6.0f * forward.z};
    camera->vInterest = {p.x - 6.0f * forward.x, p.y - 6.0f * forward.y, p.z - 6.0f * forward.z};
  } else {
    const cActor* local = getLocalActor();
    if (local == nullptr || local->pCurrentCarState == nullptr) return;
    const _sSerial::_sMatrix34& m = local->pCurrentCarState->matrix;
    // The body's rotation turned about its own x axis: the mirror looks slightly down.
    const float a = -0.018f * kPi;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Column z of m x Rx(a): the z column of Rx is (0, -s, c).
    const _sVector3d forward{m.m[0][1] * -s + m.m[0][2] * c, m.m[1][1] * -s + m.m[1][2] * c,
                             m.m[2][1] * -s + m.m[2][2] * c};
    const _sVector3d p = local->pCurrentCarState->position;
    const _sVector3d eye{p.x, p.y + 0.7f, p.z};
    camera->vPosition = eye;
    camera->vInterest = {eye.x - forward.x, eye.y - forward.y, eye.z - forward.z};
  }
  // The world's up axis, not the car's, so the mirror picture stays level when the body rolls. The
  // view is built after all three vectors are set.
  camera->vUp = _sVector3d::unitPY;
  camera->setLookAt();
}

void cRace::draw() {
  if (slState < kRACE_STATE_START_WAIT) return;
  if (pRaceLighter != nullptr && pLightingScene != nullptr) pRaceLighter->onBeginDraw(pLightingScene);
  if (pCourse != nullptr) pCourse->drawModel();
  cActor* local = getLocalActor();
  if (local != nullptr) {
    const bool headlight =
        local->pCurrentCarState != nullptr && (local->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT) != 0;
    const bool night = pCourse != nullptr && pCourse->isNight();
    // The flag is set for the local car alone, and only when there is a second car, the mirror is
    // on, the headlights are lit and it is night.
    local->draw(slActorCount == 2 && iAppRenderer::get()->isEnableBackMirror() && headlight && night);
  }
  if (cActor* other = getOtherActor()) other->draw(false);
  drawWrongWay();
  pTaskManager->draw();
  if (pEffectManager != nullptr) pEffectManager->draw();
}

// Works in cycles of 1024 ms of race time. The notice is off for the first 256 ms and on for the
// other 768. The miss cue plays twice per cycle, on entering the third and the fourth quarter, for
// example at 1536 and 1792 ms.
void cRace::drawWrongWay() {
  const iRaceScreens* screens = iRaceScreens::get();
  iGamePack* pack = screens != nullptr ? const_cast<iRaceScreens*>(screens)->getGamePack() : nullptr;
  if (!isRacing(getLocalActor())) {
    if (pack != nullptr) pack->bWrongWay = false;
    return;
  }
  const uint32_t t = static_cast<uint32_t>(slRaceTime);
  if (pack != nullptr) pack->bWrongWay = bWrongWayShown && (t & 0x300u) != 0;
  if (!bWrongWayShown) return;
  if ((t & 0x200u) == 0) {
    slLastBlinkTime = 0;
    return;
  }
  // Drawing again at an unchanged race time does nothing more, so a frame drawn twice does not
  // move the cue on.
  if (slRaceTime <= slLastBlinkTime) return;
  slLastBlinkTime = slRaceTime;
  // bCueToggle remembers which quarter sounded last, which gives one cue per quarter however many
  // frames fall into it.
  if ((t & 0x100u) == 0 && !bCueToggle) {
    if (bLivePlay) playCue("miss", kSoundCategoryAnnounce);
    bCueToggle = true;
  } else if ((t & 0x100u) != 0 && bCueToggle) {
    if (bLivePlay) playCue("miss", kSoundCategoryAnnounce);
    bCueToggle = false;
  }
}

void cRace::tickVost2D() {
  const iRaceScreens* screens = iRaceScreens::get();
  iGamePack* pack = screens != nullptr ? const_cast<iRaceScreens*>(screens)->getGamePack() : nullptr;
  if (pack == nullptr) return;
  if (slActorCount == 2) {
    const cActor* other = getOtherActor();
    pack->bOtherHeadlight = other != nullptr && other->pCurrentCarState != nullptr &&
                            (other->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT) != 0;
  }
  cActor* local = getLocalActor();
  if (local == nullptr || local->pCurrentCarState == nullptr) return;
  const cCarState& state = *local->pCurrentCarState;
  const cCarSpec* spec = local->pCharacter != nullptr ? local->pCharacter->getCurrentCar() : nullptr;
  iGamePack::sMeterBlock& meter = pack->meter;
  const bool gearMode = spec != nullptr && spec->getMissionType() != 0;
  // Compare with the value shown so far before overwriting it: the restart flag is raised only on
  // a change. It is never cleared here.
  if (gearMode != meter.bGearMode) meter.aucRestart[0] = 1;
  meter.bGearMode = gearMode;
  // Converting a float outside the range of a 32-bit integer is undefined in C++, so such a speed,
  // an infinite one or one that is not a number shows as 0.
  meter.slSpeed = std::isfinite(state.speed) && std::fabs(state.speed) < 2.0e9f ? static_cast<int32_t>(state.speed) : 0;
  meter.fTacho = state.fTacho;
  if (state.slGear != meter.slGear) meter.aucRestart[1] = 1;
  meter.slGear = state.slGear;
}

void cRace::drawVost2D() {
  const iRaceScreens* screens = iRaceScreens::get();
  iGamePack* pack = screens != nullptr ? const_cast<iRaceScreens*>(screens)->getGamePack() : nullptr;
  if (pack == nullptr) return;
  iGamePack::sRightBlock& block = pack->rightBlock;
  // The clock shows the finish time as soon as the local car is no longer racing, so it stops at
  // the crossing and not at the frame after.
  block.slRaceTime = isRacing(getLocalActor()) ? slRaceTime : slFinishTime;
  // Cut to whole seconds: 59999 ms show as 59, and time below zero shows as 0.
  block.slTimeLeft = slTimeLeft > 0 ? slTimeLeft / 1000 : 0;
  const cCourseProgress& progress = aProgress[slLocalSlot];
  int32_t current = progress.slSection;
  // The same running number that checkSection gives the crossings, here for the section still
  // being driven.
  if (pCourse != nullptr && pCourse->isLapCourse()) current += (pCourse->getCheckpointCount() - 1) * progress.slLap;
  if (pCourse != nullptr) {
    // The lap (or section) the car drives: past the goal it stays on the last.
    const bool lapCourse = pCourse->isLapCourse();
    const int32_t count = lapCourse ? pCourse->getLapCount() : pCourse->getCheckpointCount() - 1;
    const int32_t on = (lapCourse ? progress.slLap : progress.slSection) + 1;
    pack->slLapCount = count > 0 ? count : 0;
    pack->slLap = std::clamp<int32_t>(on, 0, pack->slLapCount);
  }
  const bool event = isEventNetBattleRace();
  for (int32_t k = 0; k < iGamePack::kSections; ++k) {
    const int32_t stored = apSectionTime[slLocalSlot][k];
    const bool hasTime = stored > 0;
    // A stored time wins; without one, the current section shows its running time and the others
    // whatever is stored. A stored value of 0 or less counts as no time.
    const int32_t shown = k == current && !hasTime ? aslSinceCrossing[slLocalSlot] : stored;
    bool changed = shown != block.aslSectionTime[k];
    block.aslSectionTime[k] = shown;
    if (event && hasTime) {
      changed = changed || block.aslSectionScore[k] != aslSectionScore[k];
      // Scores are copied only once the section has its time, so an event race shows none for a
      // section still being driven.
      block.aslSectionScore[k] = aslSectionScore[k];
      block.abScorePositive[k] = aslSectionScore[k] > 0;
    }
    if (changed) block.aucRestart[k] = 1;
  }
  pack->fGap = fGap;
}

// The sound's view of the race.
const cPathUtil* cRace::cSoundView::getCenterPath() const {
  return race_.pCourse != nullptr ? race_.pCourse->getCenterPath() : nullptr;
}

const iSoundActor* cRace::cSoundView::getActor(int32_t index) const {
  const cActor* actor = race_.getActor(index);
  return actor != nullptr ? actor->getSoundView() : nullptr;
}
