/*
 * Plays a movie file through the application's shared player and draws its frames as three
 * textures on one strip. The first onTick opens the file and builds the material; later ticks only
 * watch for the end. onUpdate fetches a decoded frame and passes it to takeFrame, while onDraw
 * queues a callback that leads to drawFrame. A bad frame only sets bBadFrame, which the next tick
 * turns into the end. onCreate borrows the background settings of a scene manager, and onExit
 * gives them back.
 */
#include "game/attract/SeqAdvMovie.h"

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppRenderer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/opengl/MovieDraw.h"
#include "game/sound/Manager.h"
#include "game/sound/PlaySFD.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace {

caPlaySFD* player() {
  cApplication* app = cApplication::pInst;
  return app != nullptr ? app->pMovie : nullptr;
}
const cShaderPreset* presets() {
  const cRenderer* r = cRenderer::getInstance();
  return r != nullptr ? r->getShaderPreset() : nullptr;
}

}  // namespace

seqAdvMovie::seqAdvMovie() = default;

seqAdvMovie::~seqAdvMovie() { releaseTextures(); }

void seqAdvMovie::makeName() { attract::nameSequence(*this, "GameAdvertise"); }

// Without a configuration the Japanese file is chosen.
const char* seqAdvMovie::moviePath() {
  const cConfig* c = cSystem::getConfig();
  return c != nullptr && c->bChinese ? kMovieChinese : kMovieJapanese;
}

// Planes may be wider than the picture, so the scales give the part of the texture width that
// holds it: a luminance width of 1408 gives 1360 / 1408, about 0.966, and a colour width of 704
// gives 680 / 704, the same. Both colour planes must be equally wide because one scale serves them
// both. The outputs are written only on success and may be null.
bool seqAdvMovie::checkPlanes(const MwsfdYccPlane& p, int32_t maxTexture, float* lumaScale, float* chromaScale) {
  const MwsfdPlane* chroma[2] = {&p.cb, &p.cr};
  if (p.y.buffer == nullptr || p.y.width < kWidth || p.y.height < kHeight || p.y.pitch < p.y.width || p.y.width > maxTexture) {
    return false;
  }
  for (const MwsfdPlane* c : chroma) {
    if (c->buffer == nullptr || c->width < kChromaWidth || c->height < kChromaHeight || c->pitch < c->width ||
        c->width > maxTexture || c->width != p.cb.width) {
      return false;
    }
  }
  if (lumaScale != nullptr) *lumaScale = static_cast<float>(kWidth) / static_cast<float>(p.y.width);
  if (chromaScale != nullptr) *chromaScale = static_cast<float>(kChromaWidth) / static_cast<float>(p.cb.width);
  return true;
}

bool seqAdvMovie::hasTextures() const { return pState != nullptr && apTexture[0] != nullptr; }

void seqAdvMovie::onCreate(void*) {
  attract::blinkViewLamp(true, false);
  slClock = -1;
  slElapsed = 0;
  fLumaScale = fChromaScale = 1.0f;
  // The colour and clear flag are saved before they are changed, for onExit to restore.
  if (_sSceneManager* m = _sSceneManager::get(kMovieManager); m != nullptr) {
    savedColour = m->getBackgroundColor();
    bSavedClear = m->isEnableClearColor();
    m->setBackgroundColor(_sSerial::_sColor8::zero);
    m->setEnableClearColor(true);
  }
  setPhase(kPHASE_START);
}

void seqAdvMovie::onTick(void*) {
  caPlaySFD* movie = player();
  if (slPhase == kPHASE_START) {
    if (cTimer* t = cTimer::getInstance(); t != nullptr) slClock = t->createTimer();
    slElapsed = 0;
    char path[64];
    std::snprintf(path, sizeof path, "%s", moviePath());
    // The tests run in order: the player is created only if it is not yet, and the file is opened
    // only once a player exists. Any failure ends the sequence before bPlaying is set, so onExit
    // then leaves the player alone.
    if (movie == nullptr || (!movie->isCreated() && movie->create(kWidth, kHeight) != 0) || movie->playfile(path) != 0) {
      kill();
      return;
    }
    bPlaying = true;
    createMaterial();
    const cApplication* app = cApplication::pInst;
    const uint8_t volume = app != nullptr ? app->getVolMovie() : 0;
    mwPlySetOutVol(movie->pPlayer, caUtil::adxvolumetbl[volume]);
    setPhase(kPHASE_PLAYING);
    return;
  }
  if (bBadFrame || movie == nullptr) {
    kill();
    return;
  }
  const int32_t status = mwPlyGetStat(movie->pPlayer);
  if (status == MWSFD_STAT_PLAYEND || status == MWSFD_STAT_ERROR) {
    kill();
    return;
  }
  const cTimer* t = cTimer::getInstance();
  if (sTimerData* clock = t != nullptr ? t->getTimer(slClock) : nullptr; clock != nullptr) {
    // The time is worked out from the timer's start on each tick, not added up, so a slow frame
    // does not make it drift.
    clock->elapsed = attract::since(cTimer::getGameTime(), clock->start);
    slElapsed = clock->elapsed;
  }
  if (slElapsed > kLimitMs) kill();
}

void seqAdvMovie::onUpdate(void*) {
  caPlaySFD* movie = player();
  if (!bPlaying || bBadFrame || movie == nullptr || pState == nullptr) return;
  MwsfdYccPlane planes;
  // Without a new frame the textures keep the last one, which goes on being drawn.
  if (movie->getFrameYUV(planes) != 0) return;
  takeFrame(planes);
}

void seqAdvMovie::createMaterial() {
  // An earlier state clone must be handed back before pState is overwritten below.
  releaseTextures();
  pAttribute = std::make_unique<_sAttribute>();
  pAttribute->initialize();
  pAttribute->pTexture = nullptr;
  pAttribute->ulMatrixMode = 1;
  pAttribute->bEnableAlphaBlend = false;
  pAttribute->uBlendMode = static_cast<_sAttribute::BlendModeType>(2);
  pAttribute->uColor = _sSerial::_sColor8::white.ulColor;
  // If there are no presets pState stays null; frames are then neither fetched nor drawn, but the
  // ticks still bring the movie to its end.
  if (const cShaderPreset* p = presets(); p != nullptr) pState = p->createClonedState(kPreset);
  // The strip lies at the far depth under a 2D pass that opens with the main picture composed
  // at mid-depth: with the depth test it would never be seen.
  if (cShaderState* s = cShaderState::getShaderState(pState); s != nullptr) s->setEnableDepthTest(false);
  pAttribute->pState = pState;
}

void seqAdvMovie::takeFrame(const MwsfdYccPlane& planes) {
  if (bBadFrame || pState == nullptr) return;
  const MwsfdPlane* p[3] = {&planes.y, &planes.cb, &planes.cr};
  const int32_t lines[3] = {kHeight, kChromaHeight, kChromaHeight};
  if (!hasTextures()) {
    float sy = 1.0f;
    float sc = 1.0f;
    if (!checkPlanes(planes, movie_gl::maxTextureSize(), &sy, &sc)) {
      bBadFrame = true;
      return;
    }
    // The width is the plane's own, with the surplus cut off by the scales, but the height is the
    // picture's, so extra rows in the plane are left out.
    for (int i = 0; i < 3; ++i) apTexture[i] = movie_gl::createLuminanceTexture(p[i]->width, lines[i], p[i]->buffer, p[i]->pitch);
    // A partial set is of no use to the draw: if one texture fails, all are given up and the movie
    // ends.
    if (apTexture[0] == nullptr || apTexture[1] == nullptr || apTexture[2] == nullptr) {
      for (_sSerial::_sTexture*& t : apTexture) movie_gl::destroyLuminanceTexture(t);
      bBadFrame = true;
      return;
    }
    pState->texture.setArraySize(3);
    for (int i = 0; i < 3; ++i) pState->texture.set(i, apTexture[i]);
    pAttribute->pTexture = apTexture[0];
    fLumaScale = sy;
    fChromaScale = sc;
    return;
  }
  // Every later frame must hold as much as the textures do.
  for (int i = 0; i < 3; ++i) {
    const _sSerial::_sTexture* t = apTexture[i];
    if (p[i]->buffer == nullptr || p[i]->width != t->width || p[i]->height < lines[i] || p[i]->pitch < p[i]->width) {
      bBadFrame = true;
      return;
    }
  }
  for (int i = 0; i < 3; ++i) movie_gl::updateLuminanceTexture(apTexture[i], p[i]->buffer, p[i]->pitch);
}

void seqAdvMovie::onDrawMovie(void* self) { static_cast<seqAdvMovie*>(self)->drawFrame(); }

void seqAdvMovie::drawFrame() {
  if (pAttribute == nullptr || !hasTextures()) return;
  pAttribute->exec();
  if (iAppRenderer* r = iAppRenderer::get(); r != nullptr) r->setCurrentAttribute(pAttribute.get());
  if (pState->callBack != nullptr) pState->callBack(pState->callBackArg);
  movie_gl::drawTwoUnitStrip(static_cast<float>(_sSystem::ulWindowSizeX), static_cast<float>(_sSystem::ulWindowSizeY),
                             fLumaScale, fChromaScale);
}

// Drawing is queued only while the manager's packet list is open. The callback holds this object
// as a bare pointer, so the object must still exist when the manager calls it.
void seqAdvMovie::onDraw(void*) {
  if (_sSceneManager* m = _sSceneManager::get(kManager2D); m != nullptr && m->isBeginPacketList()) {
    m->addCallBack(kDrawPriority, &seqAdvMovie::onDrawMovie, this);
  }
}

// No mask is consulted here: whatever the parent sends ends the movie and becomes its result.
bool seqAdvMovie::parentSignalHandler(long sender, long signal, void*) {
  if (sender != slParent) return false;
  slResult = static_cast<int32_t>(signal);
  kill();
  return true;
}

// The state lets go of its textures before they are destroyed, so it never lists a dead one. The
// attribute, which points to the state, is dropped last. createMaterial, onExit and the destructor
// all come here, so it must cope with having nothing left to release.
void seqAdvMovie::releaseTextures() {
  if (pState != nullptr && apTexture[0] != nullptr) pState->texture.setArraySize(0);
  for (_sSerial::_sTexture*& t : apTexture) movie_gl::destroyLuminanceTexture(t);
  if (pState != nullptr) {
    if (const cShaderPreset* p = presets(); p != nullptr) p->destroyClonedState(pState);
    pState = nullptr;
  }
  pAttribute.reset();
}

void seqAdvMovie::onExit(void*) {
  // The player belongs to the application; bPlaying tells whether this sequence got it playing.
  if (caPlaySFD* movie = player(); movie != nullptr && bPlaying) movie->destroy();
  bPlaying = false;
  releaseTextures();
  if (_sSceneManager* m = _sSceneManager::get(kMovieManager); m != nullptr) {
    m->setBackgroundColor(savedColour);
    m->setEnableClearColor(bSavedClear);
  }
  if (cTimer* t = cTimer::getInstance(); t != nullptr && slClock >= 0) t->deleteTimer(slClock);
  slClock = -1;
  attract::blinkViewLamp(false, false);
}
