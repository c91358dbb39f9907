// cDemoController's playing: the clock, the cut switches, the opening and closing fades, the
// skip button, the close request and the closing snapshot.
#include <cstdio>
#include <cstring>

#include "engine/font/zirn_font_manager.h"
#include "game/app/Timer.h"
#include "game/character/DemoController.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoScenario.h"
#include "game/character/RivalScene.h"
#include "game/input/Ui.h"
#include "game/renderer/Renderer.h"

namespace {

// Milliseconds of the frame just begun, 0 while the game stands.
int32_t frameElapsed() {
  if (cTimer::isPaused()) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - static_cast<uint32_t>(cTimer::_nPrev));
}

}  // namespace

bool cDemoController::isLastCut() const { return cuts.isLast(); }

bool cDemoController::fadesOut() const {
  return pScenario != nullptr && (pScenario->getFlags() & cDemoScenario::kFLAG_FADE_OUT) != 0;
}

bool cDemoController::isFadingOut() const {
  return pfnPreplay == &cDemoController::fnPreplay_loadAtOnce_fadeOut ||
         pfnPreplay == &cDemoController::fnPreplay_loadAtOnce_blackOut || pfnPreplay == &cDemoController::fnPreplay_fadeOut ||
         pfnPreplay == &cDemoController::fnPreplay_blackOut;
}

void cDemoController::startClock() {
  slClockRunning = 1;
  slStartTime = cTimer::getGameTime();
  bClockStarted = true;
}

// ---- The steps of a scene loaded at once ----------------------------------------------------------

void cDemoController::fnPreplay_loadAtOnce_fadeIn() {
  cDemoCut* cut = cuts.getCurrent();
  if (cut == nullptr) return;
  if (slStepCounter == 0) {
    cut->activate();
    cut->setFade(255, 0);
  }
  if (++slStepCounter > kBlackFrames - 1) {
    cut->setFade(cut->getFadeOpacity(), -kFadeFrames);
    pfnPreplay = &cDemoController::fnPreplay_loadAtOnce_firstFrame;
  }
}

void cDemoController::fnPreplay_loadAtOnce_firstFrame() {
  if (cDemoCut* cut = cuts.getCurrent()) cut->activate();
  startClock();
  pfnPreplay = nullptr;
  flags &= ~kFLAG_CUT_END;
}

void cDemoController::fnPreplay_loadAtOnce_toggleCut() {
  if (cDemoCut* cut = cuts.getCurrent()) {
    cut->inactivate();
    cut->unload(true);
  }
  ++cuts.slCurrent;
  slFrame = 0;
  fnPreplay_loadAtOnce_firstFrame();
  if (cDemoCut* cut = cuts.getCurrent()) cut->setFade(0, 0);
  pfnPreplay = nullptr;
}

void cDemoController::fnPreplay_loadAtOnce_fadeOut() {
  if (cDemoCut* cut = cuts.getCurrent()) cut->setFade(cut->getFadeOpacity(), kFadeFrames);
  slStepCounter = 0;
  pfnPreplay = &cDemoController::fnPreplay_loadAtOnce_blackOut;
}

void cDemoController::fnPreplay_loadAtOnce_blackOut() {
  const cDemoCut* cut = cuts.getCurrent();
  if (cut == nullptr || cut->getFadeRate() <= 254) return;
  if (++slStepCounter > kBlackFrames - 1) flags |= kFLAG_FADED;
}

// ---- Ticking ------------------------------------------------------------------------------------

void cDemoController::endCut() {
  flags |= kFLAG_CUT_END;
  if (!isLastCut()) {
    pfnPreplay = bStreaming ? &cDemoController::fnPreplay_toggleCut : &cDemoController::fnPreplay_loadAtOnce_toggleCut;
    return;
  }
  if ((flags & kFLAG_LAST_CUT_END) != 0) return;
  flags |= kFLAG_LAST_CUT_END;
  slClockRunning = 0;
  if (!fadesOut()) flags |= kFLAG_SNAPSHOT;
}

void cDemoController::handleCloseRequest() {
  if ((flags & kFLAG_CLOSE_REQUEST) == 0) return;
  if (isFadingOut()) {
    flags &= ~kFLAG_CLOSE_REQUEST;
    return;
  }
  slClockRunning = 0;
  if (cDemoCut* cut = cuts.getCurrent()) {
    cut->getVoicePlayer().stop();
    cut->getMusicPlayer().stop();
  }
  if (!fadesOut()) {
    flags &= ~kFLAG_CLOSE_REQUEST;
    flags |= kFLAG_CLOSING | kFLAG_SNAPSHOT;
  } else if (pfnPreplay == nullptr) {
    flags &= ~kFLAG_CLOSE_REQUEST;
    flags |= kFLAG_CLOSING;
    pfnPreplay = bStreaming ? &cDemoController::fnPreplay_fadeOut : &cDemoController::fnPreplay_loadAtOnce_fadeOut;
  }
}

void cDemoController::tick() {
  if ((flags & kFLAG_PLAYING) == 0) return;
  if (pfnPreplay != nullptr) (this->*pfnPreplay)();
  cDemoCut* cut = cuts.getCurrent();
  if ((flags & kFLAG_CUTS) == 0 || cut == nullptr) return;

  const bool fromPack = (flags & kFLAG_PACK) != 0;
  const bool skipPlay = fromPack && !cut->isValid();
  if (skipPlay && cuts.slCurrent != slSkipReported) {
    // A cut without its data shows nothing for its stand-in length: say so once, since on
    // screen it is only a blank pause.
    slSkipReported = cuts.slCurrent;
    std::fprintf(stderr, "cut scene: cut %d of %d has no frames or camera track; passed over in %d frames\n",
                 static_cast<int>(cuts.slCurrent) + 1, static_cast<int>(slCutCount), static_cast<int>(kInvalidCutFrames));
  }
  const long length = skipPlay ? kInvalidCutFrames : cut->getFrameCount();
  const long last = length - 1;
  if (bClockStarted) {
    if (slClockRunning != 0) {
      slPrevFrame = slFrame;
      // The difference in integers first: exact for any game time the clock can reach.
      const int32_t elapsed =
          static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slStartTime));
      long frame = static_cast<long>(static_cast<float>(elapsed) * frmRate / 1000.0f);
      if (frame < 0) frame = 0;
      if (frame >= length) frame = last;
      slFrame = frame;
    } else {
      slStartTime = static_cast<int32_t>(static_cast<uint32_t>(slStartTime) + static_cast<uint32_t>(frameElapsed()));
      slPrevFrame = slFrame;
    }
  }
  if (!skipPlay) cut->play(slFrame, pfnPreplay != nullptr);
  if (pfnPostplay != nullptr) (this->*pfnPostplay)();

  if (isLastCut() && fadesOut() && slFrame != slPrevFrame && slFrame >= length - kFadeFrames &&
      length - kFadeFrames > slPrevFrame) {
    pfnPreplay = bStreaming ? &cDemoController::fnPreplay_fadeOut : &cDemoController::fnPreplay_loadAtOnce_fadeOut;
  }
  bool ended = false;
  if ((flags & (kFLAG_CLOSE_REQUEST | kFLAG_CLOSING)) == 0) {
    cUi* ui = cUi::pInstance;
    if (ui != nullptr && (ui->ulTrg & kSkipButton) != 0) {
      if (!isLastCut()) {
        slFrame = last;
        ended = true;
      } else {
        ui->ulTrg |= kCloseButton;
      }
    }
  }
  if (ended || slFrame >= last) endCut();
  handleCloseRequest();
  if ((flags & kFLAG_FADED) != 0) {
    flags &= ~(kFLAG_FADED | kFLAG_CLOSING);
    flags |= kFLAG_FINISHED;
  }
  if ((flags & kFLAG_SNAPSHOT) != 0) {
    flags &= ~kFLAG_SNAPSHOT;
    flags |= kFLAG_FADED;
    if (cRenderer* renderer = cRenderer::getInstance()) renderer->snapshot();
  }
}

void cDemoController::update() {
  if ((flags & kFLAG_PLAYING) == 0) return;
  if (cDemoCut* cut = cuts.getCurrent()) cut->update();
  if (pRivalScene != nullptr) pRivalScene->update();
}

void cDemoController::draw() {
  cDemoCut* cut = cuts.getCurrent();
  if (cut == nullptr) {
    flags = kFLAG_FINISHED;
    return;
  }
  cut->draw();
  if (pRivalScene != nullptr) pRivalScene->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
  if ((cDemoDatabase::flags & cDemoDatabase::kFLAG_CHINESE) == 0 && cDemoDatabase::pFontMan != nullptr) {
    cDemoDatabase::pFontMan->draw();
  }
  cDemoDatabase::drawTrimLine();
}

bool cDemoController::isBeforeScene() const {
  const cDemoCut* cut = cuts.getCurrent();
  const cDemoCutPack* pack = cut != nullptr ? cut->getCutPack() : nullptr;
  if (pack == nullptr) return false;
  return std::strstr(pack->name, "_1B_") != nullptr || std::strstr(pack->name, "_2B_") != nullptr ||
         std::strstr(pack->name, "_3B_") != nullptr;
}

void cDemoController::requestClose() {
  if ((flags & (kFLAG_CLOSE_REQUEST | kFLAG_CLOSING)) == 0) flags |= kFLAG_CLOSE_REQUEST;
}
