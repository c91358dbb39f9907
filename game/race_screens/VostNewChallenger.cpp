#include "game/race_screens/VostNewChallenger.h"

#include <algorithm>

#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGameTime.h"
#include "game/screens2d/VostPath.h"

cVostNewChallenger::~cVostNewChallenger() {
  if (pBanner != nullptr) pBanner->destroy();
  delete pBanner;
}

void cVostNewChallenger::init() {
  if (pBanner == nullptr) pBanner = new cVostEffect(VOST_GAMEPATH("V020_challenger_bannar_m_R8"));
  pBanner->initialize(0L);
  pBanner->bVisible = false;
  pBanner->bUpdating = false;
  slState = kREADY;
}

void cVostNewChallenger::dest() {
  if (pBanner != nullptr) pBanner->destroy();
  slState = kIDLE;
}

void cVostNewChallenger::se_start() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  caPlayAudio* player = sound->play(app->pCueSheetSE, app->getCarSE(), "rannyu");
  if (player == nullptr) return;
  const uint8_t v = app->getModeVol(app->ucVolume[0][kVolumeCategory], app->ucVolume[2][kVolumeCategory],
                                    app->ucVolume[1][kVolumeCategory]);
  sound->setVolume(player, std::clamp(static_cast<float>(v) / 255.0f, 0.001f, 1.0f));
}

void cVostNewChallenger::show(int32_t durationMs) {
  if (slState == kSHOWN || pBanner == nullptr) return;
  pBanner->bVisible = true;
  pBanner->bUpdating = true;
  slShowTime = vostNow();
  slState = kSHOWN;
  slShowDuration = durationMs;
  se_start();
}

void cVostNewChallenger::startClosing() {
  if (pBanner != nullptr) pBanner->swapMomlist(0UL, 0UL, 9UL, 1L);
  slCloseTime = vostNow();
  slState = kCLOSING;
}

void cVostNewChallenger::close() {
  if (slState == kCLOSING) return;
  startClosing();
}

void cVostNewChallenger::tick() {
  const int32_t now = vostNow();
  if (slState == kSHOWN) {
    if (slShowDuration >= 0 && vostLater(now, vostAfter(slShowTime, slShowDuration))) startClosing();
  } else if (slState == kCLOSING) {
    if (vostLater(now, vostAfter(slCloseTime, kRearmMs))) {
      if (pBanner != nullptr) pBanner->destroy();
      slState = kIDLE;
      init();
    }
  }
}
