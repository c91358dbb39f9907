// seqStoryEnding: the ending race built from the story race's resources and its recording, the
// replay clock through the period selector, the ending player, and the window and its bars.
#include "game/story/SeqStoryEnding.h"

#include <cmath>
#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/carsim/GhostCar.h"
#include "game/carsim/GhostResource.h"
#include "game/playerdata/Characters.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/util/Primitive.h"
#include "platform/media/SoundKit.h"

namespace {

constexpr int32_t kBgmVolumeByte = 0;

// The course code's time of day, bits 20 to 23.
constexpr uint32_t kTIME_DAY = 0;
constexpr uint32_t kTIME_NIGHT = 1;
// Takes one hex digit out of the course key: 0x00100000 gives 1, night, and 0x01000000 gives 0,
// day.
uint32_t timeBits(uint32_t courseKey) { return (courseKey >> 20) & 0xFu; }

cGameSession* session() { return cGameSession::_pInstance; }
cVostManager* vost() { return cVostManager::g_pVostManager; }
cCameraChannel* mainChannel() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}
// Until the window size is known (0), a 1360 x 768 screen is assumed, so the layout never works
// with an empty window.
int32_t screenWidth() { return _sSystem::ulWindowSizeX != 0 ? static_cast<int32_t>(_sSystem::ulWindowSizeX) : 1360; }
int32_t screenHeight() { return _sSystem::ulWindowSizeY != 0 ? static_cast<int32_t>(_sSystem::ulWindowSizeY) : 768; }
void stopMusic() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
}

}  // namespace

// Also covers a sequence destroyed without onExit; after a normal exit both terminate calls are
// repeated here. The characters are freed only now because the car models were given pointers to
// their car data.
seqStoryEnding::~seqStoryEnding() {
  if (pEndingPlayer != nullptr) pEndingPlayer->terminate();
  selector.terminate();
  for (cGhostCharacter*& c : apChara) {
    delete c;
    c = nullptr;
  }
}

void seqStoryEnding::makeName() {
  setName("StoryEnding");
}

// Each period is a start and a length in ms. A race of 180000 ms that counts as long keeps 0 to
// 10000 and 105000 to 185000, so the second part runs 5 s past the finish. A shorter race gets an
// empty list. kLongRaceMs must not be below 75000, or the start would go negative and wrap in the
// cast.
std::vector<cGhostPeriodSelector::sPeriod> seqStoryEnding::replayPeriods(int32_t endTime) {
  std::vector<cGhostPeriodSelector::sPeriod> periods;
  if (endTime > kLongRaceMs) {
    periods.push_back({0u, 10000u});
    periods.push_back({static_cast<uint32_t>(endTime - 75000), 80000u});
  }
  return periods;
}

// Half the size in each direction, starting at 40% of the width and a quarter of the height. For
// 1360 x 768 that is a 680 x 384 window at (544, 192). The product is taken in 64 bits so that a
// large width cannot overflow.
_sScreenCoord seqStoryEnding::stretchViewport(int32_t width, int32_t height) {
  _sScreenCoord v;
  v.slWidth = width / 2;
  v.slHeight = height / 2;
  v.slX = static_cast<int32_t>(static_cast<int64_t>(width) * 40 / 100);
  v.slY = height / 4;
  v.slFrameWidth = width;
  v.slFrameHeight = height;
  return v;
}

// Each row is left, top, right, bottom. The top and bottom bars span the full width and the side
// bars fill only the height between them, so nothing overlaps. For 1360 x 768 the window's edges
// are x 544 and 1224, y 192 and 576.
void seqStoryEnding::barRects(const _sScreenCoord& w, int32_t width, int32_t height, float out[4][4]) {
  const float x0 = static_cast<float>(w.slX);
  const float y0 = static_cast<float>(w.slY);
  const float x1 = static_cast<float>(w.slX + w.slWidth);
  const float y1 = static_cast<float>(w.slY + w.slHeight);
  const float fw = static_cast<float>(width);
  const float fh = static_cast<float>(height);
  const float rects[4][4] = {{0.0f, 0.0f, fw, y0}, {0.0f, y1, fw, fh}, {0.0f, y0, x0, y1}, {x1, y0, fw, y1}};
  std::memcpy(out, rects, sizeof rects);
}

// The unit direction from the given position to the point (0, -0.2, 0). For (3, 3.8, 0) the
// difference is (-3, -4, 0) with length 5, giving (-0.6, -0.8, 0).
_sSerial::_sVector3d seqStoryEnding::nightLight(const _sSerial::_sVector3d& c) {
  _sSerial::_sVector3d v{-c.x, -0.2f - c.y, -c.z};
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A position exactly on that point has no direction; the zero vector is returned rather than
  // divided by zero.
  if (length > 0.0f) {
    v.x /= length;
    v.y /= length;
    v.z /= length;
  }
  return v;
}

// Anything missing counts as over, as do a stopped, finished or failed player, so a replay without
// sound still comes to its end.
bool seqStoryEnding::isMusicOver() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr) return true;
  const int32_t s = sound->getStatusADX(app->pMusicADX);
  return s == iAppSound::kADX_NO_PLAYER || s == ADXT_STAT_STOP || s == ADXT_STAT_PLAYEND || s == ADXT_STAT_ERROR;
}

void seqStoryEnding::onCreate(void*) {
  cApplication* app = cApplication::pInst;
  // The cast gives null when the application's ghost is not a recording. The end time is then 0,
  // no periods are set and the ending race gets no cars.
  pGhost = app != nullptr ? dynamic_cast<cGhostResource*>(app->ghost) : nullptr;
  const int32_t end = pGhost != nullptr ? static_cast<int32_t>(pGhost->searchEndRaceTime()) : 0;
  selector.initialize(pGhost, replayPeriods(end));
  pEndingPlayer.reset(flow_sequences::makeEndingPlayer());
  pEndingPlayer->initialize();
  stopMusic();
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) {
    fullViewport = renderer->getStretchViewport();
    // The flag is added to those already set, and onExit takes away only this one.
    renderer->setStretchCombinerFlag(renderer->getStretchCombinerFlag() | kStretchFlag);
    renderer->setStretchViewport(stretchViewport(screenWidth(), screenHeight()));
  }
  seqcommon::setLamps(seqcommon::kLAMP_START);
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    // The main manager's colour and clear flag are saved before they are overwritten; onExit puts
    // them back.
    ulMainBackground = main->getBackgroundColor().ulColor;
    bMainClear = main->isEnableClearColor();
    main->setViewportClearMode(true, main->isEnableClearDepth(), _sSerial::_sColor8{kMainClearColor});
  }
  setPhase(kPHASE_ANALYZE);
}

// Moves the race clock by solving now - start base - offset = raceTime for the offset. With now
// 50000, base 20000 and a wanted time of 10000 the offset becomes 20000. The subtraction is
// unsigned so that a wrapping clock stays well defined.
void seqStoryEnding::setRaceTime(int32_t raceTime) {
  if (pEndingRace == nullptr) return;
  const uint32_t now = static_cast<uint32_t>(cTimer::getGameTime());
  pEndingRace->slClockOffset =
      static_cast<int32_t>(now - static_cast<uint32_t>(pEndingRace->slStartBase) - static_cast<uint32_t>(raceTime));
}

// Rebuilds the session's race from what the story race leaves behind. Each kept pointer is cleared
// once the new race or actor has it, so onExit frees only what nobody took.
void seqStoryEnding::buildEndingRace() {
  cGameSession* s = session();
  if (s == nullptr) return;
  // Has to come before destroyRace, which would otherwise take the course, the combiner and the
  // car models down with the race.
  if (s->pRace != nullptr) kept = s->pRace->handOver();
  s->destroyRace();
  s->createRace(slHandle, cGameSession::kSESSION_MODE_ENDING, 0, kept.pCombiner);
  pEndingRace = s->pRace;
  kept.pCombiner = nullptr;
  if (pEndingRace == nullptr) return;
  pEndingRace->pCourse = kept.pCourse;
  kept.pCourse = nullptr;
  pEndingRace->createCourseCore();
  const uint32_t key = pEndingRace->pCourse != nullptr ? pEndingRace->pCourse->getCourseKey() : 0;
  // The relight is asked for at every time of day except night.
  if (timeBits(key) != kTIME_NIGHT) pEndingRace->bCourseRelight = true;
  // At most two cars, the size of apChara and apActor, even if the recording holds more; none
  // without a recording.
  const int32_t cars = pGhost != nullptr ? (pGhost->slCarNum < 2 ? pGhost->slCarNum : 2) : 0;
  for (int32_t i = 0; i < cars; ++i) {
    apChara[i] = new cGhostCharacter(&pGhost->aPlayerInfo[i]);
    apChara[i]->createAvatarTexture();
    apChara[i]->car = pGhost->aPlayerInfo[i].carSpec;
    apActor[i] = new cActor(apChara[i], new cGhostCar(pGhost, i));
    // The kept model reads the recorded car from now on: the story race's drivers are gone.
    if (kept.apCarModel[i] != nullptr) kept.apCarModel[i]->setCarSpec(&apChara[i]->car);
    // From here the actor holds the model, so the kept pointer is cleared before the actor joins
    // the race.
    apActor[i]->pCarModel = kept.apCarModel[i];
    kept.apCarModel[i] = nullptr;
    pEndingRace->addActor(i, apActor[i]);
  }
  // Runs after the loop, when every actor has been added.
  pEndingRace->initCarProgram();
  // The replay director films for the main camera channel; without one there is nothing to film.
  if (cCameraChannel* channel = mainChannel()) {
    pCamera = new cSuperPlayCamera();
    // With fewer than two recorded cars one or both actors are null here.
    pCamera->initialize(pEndingRace->pCourse, apActor[0], apActor[1], kCameraSet, 0);
    // Switched off until the first replay tick, so the director does not film during the title.
    pCamera->bEnable = false;
    slCameraSlot = channel->addCamera(pCamera);
    if (slCameraSlot >= 0) channel->setActive(slCameraSlot);
  }
  for (cActor* a : apActor) {
    if (a != nullptr) a->slDrawMode = cActor::kDRAW_MODE_ACTOR;
  }
}

void seqStoryEnding::onTick(void*) {
  // Sets the clock before the race ticks at the end of this method, so that tick already works
  // with the new time.
  if (slPhase > kPHASE_TITLE && pEndingRace != nullptr) {
    const long wanted = static_cast<long>(pEndingRace->slRaceTime) + pacer.advance(cTimer::getGameTime());
    const long hooked = selector.hookRaceTime(wanted);
    setRaceTime(static_cast<int32_t>(hooked));
    // The selector answers with another time when it skips ahead. The picture then jumps, so the
    // camera is asked for a cut and the race is told of the switch.
    if (hooked != wanted) {
      if (pCamera != nullptr) pCamera->requestCut();
      pEndingRace->onSwitchCamera();
    }
  }
  switch (slPhase) {
    // The recording is analysed in slices: calls repeat until the state is 3 or 4 or the time
    // budget of this tick is used up, and the next tick goes on from there. At least one call is
    // made per tick.
    case kPHASE_ANALYZE: {
      const uint32_t begun = static_cast<uint32_t>(cTimer::_nFrameTime);
      for (;;) {
        const unsigned long state = selector.analyze();
        if (state == 3 || state == 4) {
          setPhase(kPHASE_BUILD);
          break;
        }
        if (static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - begun) >= kAnalyzeBudgetMs) break;
      }
      break;
    }
    case kPHASE_BUILD:
      buildEndingRace();
      // The title follows even when no race could be built; every later use of pEndingRace checks
      // for null.
      setPhase(kPHASE_TITLE);
      break;
    case kPHASE_TITLE:
      if (pEndingPlayer == nullptr || !pEndingPlayer->isTitleEnd()) break;
      {
        const cApplication* app = cApplication::pInst;
        // The volume number is turned into an index of the extra volumes by subtracting 33; number
        // 36, for instance, would be element 3.
        seqcommon::playSong(seqcommon::kSONG_MUSIC, kEndingSong, app != nullptr ? app->ucVolumeExtra[kEndingSongVolume - 33] : 0);
      }
      if (pEndingRace != nullptr) {
        // The clock is set to 0 and the pacer started in the same step as the song, so replay and
        // music begin together.
        setRaceTime(0);
        pacer.start(cTimer::getGameTime());
        pEndingRace->slState = cRace::kRACE_STATE_START_READY;
        pEndingRace->raceReady();
      }
      if (cVostManager* m = vost()) m->FadeIn(kFadeInFrames);
      setPhase(kPHASE_REPLAY);
      break;
    case kPHASE_REPLAY:
      if (slStep == 0) {
        slStep = 1;
        // Until this lock has passed, neither the start button nor a music player that reads as
        // stopped can end the replay.
        slDeadline = seqcommon::deadlineIn(kStartLockMs);
        if (pCamera != nullptr) pCamera->bEnable = true;
      }
      if (seqcommon::isTimeReached(slDeadline) && (seqcommon::isStartPressed() || isMusicOver())) {
        if (cVostManager* m = vost()) m->FadeOut(kFadeOutFrames);
        setPhase(kPHASE_FADE_OUT);
      }
      break;
    // The race keeps ticking, updating and drawing during the wait, so the picture moves on under
    // the fade.
    case kPHASE_FADE_OUT:
      if (slStep == 0) {
        slStep = 1;
        slDeadline = seqcommon::deadlineIn(kFadeWaitMs);
      }
      if (seqcommon::isTimeReached(slDeadline)) {
        slResult = 0;
        setPhase(kPHASE_END);
      }
      break;
    case kPHASE_END: kill(); break;
    default: break;
  }
  if (slPhase > kPHASE_TITLE && pEndingRace != nullptr) pEndingRace->tick();
  if (slPhase > kPHASE_BUILD && pEndingPlayer != nullptr) pEndingPlayer->tick();
}

void seqStoryEnding::onUpdate(void*) {
  if ((slPhase != kPHASE_REPLAY && slPhase != kPHASE_FADE_OUT) || pEndingRace == nullptr) return;
  pEndingRace->update();
  const uint32_t key = pEndingRace->pCourse != nullptr ? pEndingRace->pCourse->getCourseKey() : 0;
  // True when the time digit is 0 and the next higher digit of the key is 1, as in 0x01000000. The
  // cars then clip the shadow instead of drawing one of their own.
  const bool wetDay = timeBits(key) == kTIME_DAY && ((key >> 24) & 0xFu) == 1u;
  for (cActor* a : apActor) {
    iCarModel* m = a != nullptr ? a->pCarModel : nullptr;
    if (m == nullptr) continue;
    if (wetDay) {
      m->setEnableClipShadow(true);
      m->setEnableDrawShadow(false);
    } else {
      m->setEnableDrawShadow(true);
    }
    m->setUpdateFlag(1);
  }
}

void seqStoryEnding::onDraw(void*) {
  if ((slPhase == kPHASE_REPLAY || slPhase == kPHASE_FADE_OUT) && pEndingRace != nullptr) {
    const uint32_t key = pEndingRace->pCourse != nullptr ? pEndingRace->pCourse->getCourseKey() : 0;
    cRenderer* renderer = cRenderer::getInstance();
    if (timeBits(key) == kTIME_NIGHT && renderer != nullptr && pCamera != nullptr) {
      // Set again on each draw because the direction follows the moving camera, and before the
      // race is drawn so that it applies to this frame.
      renderer->setLightDirection(cRenderer::kLIGHT_0, nightLight(pCamera->v3Position));
    }
    pEndingRace->draw();
  }
  if (slPhase > kPHASE_BUILD && pEndingPlayer != nullptr) pEndingPlayer->draw();
  _sSceneManager* manager = _sSceneManager::get(k2DSceneManager);
  if (manager == nullptr) return;
  const _sScreenCoord& v2d = manager->viewportRef();
  // The bars are drawn in every phase, also before there is a race. Their size comes from the 2D
  // viewport, or from the screen while that is still empty.
  drawBars(manager, v2d.slWidth > 0 ? v2d.slWidth : screenWidth(), v2d.slHeight > 0 ? v2d.slHeight : screenHeight());
}

void seqStoryEnding::drawBars(_sSceneManager* manager, int32_t width, int32_t height) {
  if (manager == nullptr || cPrimitive::pInstance == nullptr) return;
  float bars[4][4];
  // Uses the same formula as the renderer's window in onCreate, so the bars' inner edges meet the
  // picture; a change to stretchViewport moves both.
  barRects(stretchViewport(width, height), width, height, bars);
  for (const float* r : bars) {
    cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
    cPrimitive::setColor(_sSerial::_sColor8{0xFF000000u});
    cPrimitive::setRectangle(r[0], r[1], r[2], r[3], kBarDepth);
    cPrimitive::end(manager);
  }
}

void seqStoryEnding::onExit(void*) {
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    main->setEnableClearColor(bMainClear);
    main->setBackgroundColor(_sSerial::_sColor8{ulMainBackground});
  }
  seqcommon::lampsOff();
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setStretchCombinerFlag(renderer->getStretchCombinerFlag() & ~kStretchFlag);
    renderer->bRaceSecond = false;
    // The renderer goes back to the whole screen at its present size.
    _sScreenCoord full;
    full.slWidth = screenWidth();
    full.slHeight = screenHeight();
    renderer->setStretchViewport(full);
  }
  // Only the race's own exit is run; the object stays with the session that created it.
  if (pEndingRace != nullptr) pEndingRace->exit();
  // Comes before the result song, which this stop would otherwise silence. That song is started
  // only for a session with the card flag.
  stopMusic();
  const cGameSession* s = session();
  if (s != nullptr && (s->ulFlags & cGameSession::kSTATUS_CARD) != 0) {
    const cApplication* app = cApplication::pInst;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", app != nullptr ? app->ucVolumeExtra[kBgmVolumeByte] : 0);
  }
  // Slot -1 means that no camera was added, so there is nothing to remove.
  if (cCameraChannel* channel = mainChannel(); channel != nullptr && slCameraSlot >= 0) channel->remove(slCameraSlot);
  slCameraSlot = -1;
  pCamera = nullptr;
  selector.terminate();
  if (pEndingPlayer != nullptr) pEndingPlayer->terminate();
  // Clears a fade that was still under way if the sequence is left early.
  if (cVostManager* m = vost()) m->FadeReset();
  // What the hand-over kept and no ending race took.
  for (iCarModel*& m : kept.apCarModel) {
    delete m;
    m = nullptr;
  }
  delete kept.pCourse;
  kept.pCourse = nullptr;
}
