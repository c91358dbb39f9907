// The car-model cache fill with its progress bar.
#include "game/sequence/boot/SeqInitModel.h"

#include <cstdlib>

#include "engine/system/Fix.h"
#include "game/carmodel/CarModelCacher.h"
#include "game/sequence/VostProgressBar.h"
#include "game/sequence/boot/BootCommon.h"

// Fills the car-model cache a slice per tick, with a progress bar and a blinking text line showing
// the rate, then waits out a hold time before ending. onCreate builds the cache and publishes it
// as the singleton, onTick steps through start, loading and done, and onExit gives both objects
// back. The destructor releases whatever onExit has not already cleared.
seqInitModel::seqInitModel() : slCompletionTime(boot::gameTime()) {}

seqInitModel::~seqInitModel() {
  delete pProgressBar;
  if (pCacher != nullptr) {
    pCacher->destroy();
    if (cCarModelCacher::_pInstance == pCacher.get()) cCarModelCacher::_pInstance = nullptr;
  }
}

bool seqInitModel::isCacheFillOn() {
  const char* value = std::getenv(kCacheFillSwitch);
  // Exactly "0" turns the fill off; unset, empty, "1" or "00" leave it on.
  return value == nullptr || value[0] != '0' || value[1] != '\0';
}

void seqInitModel::makeName() { setName("InitModel"); }

void seqInitModel::onCreate(void*) {
  pProgressBar = new cVostProgressBar;
  slModelStep = kSTEP_START;
  pCacher = std::make_unique<cCarModelCacher>();
  cCarModelCacher::_pInstance = pCacher.get();
  // The fill queues every car of the car database; see isCacheFillOn.
  if (isCacheFillOn()) pCacher->initialize();
}

void seqInitModel::showRate() {
  if (pProgressBar != nullptr) pProgressBar->setRate(pCacher->getCompletedRate());
}

void seqInitModel::onTick(void*) {
  switch (slModelStep) {
    case kSTEP_START:
      if (pProgressBar != nullptr) pProgressBar->open(&cVostProgressBar::kModelLine);
      slModelStep = kSTEP_LOADING;
      pCacher->update();
      return;
    case kSTEP_LOADING:
      // Tested before update, so a load finished by this tick's update is noticed on the next
      // tick.
      if (pCacher->isCompleted()) {
        if (pProgressBar != nullptr) pProgressBar->close();
        slModelStep = kSTEP_DONE;
        slCompletionTime = boot::gameTime();
      } else {
        pCacher->update();
      }
      showRate();
      return;
    case kSTEP_DONE:
      if (boot::gameTime() - slCompletionTime >= kHoldMs) kill();
      return;
    default:
      return;
  }
}

// Each 2048 ms round hides the line for 512 ms and shows it for 1536: 300 / 256 = 1 hides it, 600
// / 256 = 2 shows it.
void seqInitModel::onDraw(void*) {
  // The blink: bits 1 or 2 of (game time / 256).
  if (((static_cast<uint32_t>(boot::gameTime()) / 256u) & 0x6u) == 0 || pCacher == nullptr) return;
  _sFix::put(boot::fixColumns() - 13, boot::fixRows(), _sFix::kFIX_COLOR_WHITE, "Initializing Model... %3.0f %%",
             static_cast<double>(pCacher->getCompletedRate() * 100.0f));
}

void seqInitModel::onExit(void*) {
  if (pProgressBar != nullptr) {
    pProgressBar->destroy();
    delete pProgressBar;
    pProgressBar = nullptr;
  }
  if (pCacher != nullptr) {
    pCacher->destroy();
    // Cleared before the reset frees the cache, and left alone if another cache has been published
    // since.
    if (cCarModelCacher::_pInstance == pCacher.get()) cCarModelCacher::_pInstance = nullptr;
    pCacher.reset();
  }
}
