#include "game/attract/AttractScreen.h"

#include "game/input/Ui.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostManager.h"

namespace attract {

bool maskSelects(uint32_t mask, long signal) {
  switch (signal) {
    case kSignalCoin: return (mask & kMaskCoin) != 0;
    case kSignalStart: return (mask & kMaskStart) != 0;
    case kSignalLive: return (mask & kMaskLive) != 0;
    case kSignalView: return (mask & kMaskView) != 0;
    default: return false;
  }
}

void blinkViewLamp(bool on, bool restart) {
  if (on) {
    cUi::lightPatternMask[1] |= kLampView;
  } else {
    cUi::lightPatternMask[1] &= ~kLampView;
  }
  if (restart) cUi::restartLightPattern();
}

void clearFontCaches() {
  if (cVostManager::g_pVostManager != nullptr) cVostManager::g_pVostManager->clearFontCacheAll();
}

std::unique_ptr<cResourceStorage> loadVostResource(const char* path, bool block) {
  cResourceList list;
  list.initialize();
  if (path != nullptr) list.addFile(path, cResourceList::kTYPE_VELOSTRA);
  auto storage = std::make_unique<cResourceStorage>();
  storage->initialize(&list);
  storage->load(block);
  list.destroy();
  return storage;
}

VelkDataInst* vostDataOf(const cResourceStorage* storage, const char* path) {
  return storage != nullptr && path != nullptr ? storage->getVelkDataInst(path) : nullptr;
}

}  // namespace attract
