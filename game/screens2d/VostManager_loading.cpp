// cVostManager: the loading screen it owns.
#include "game/screens2d/VostLoadingScreen.h"
#include "game/screens2d/VostManager.h"

void cVostManager::makeLoadingScreen() {
  if (pLoadingScreen == nullptr) pLoadingScreen = new cVostLoadingScreen;
}

void cVostManager::destroyLoadingScreen() {
  delete pLoadingScreen;
  pLoadingScreen = nullptr;
}

void cVostManager::startLoadingScreen(LoadingScreenType type, bool noTips) {
  FadeReset();
  if (pLoadingScreen != nullptr) pLoadingScreen->startLoadingScreen(type, noTips);
}

void cVostManager::stopLoadingScreen() {
  if (pLoadingScreen != nullptr) pLoadingScreen->stopLoadingScreen();
}

bool cVostManager::isLoadingScreen() const { return pLoadingScreen != nullptr && pLoadingScreen->isLoadingScreen(); }

cVostManager::LoadingScreenType cVostManager::getLoadingScreenType() const {
  return pLoadingScreen != nullptr ? pLoadingScreen->getType() : kLOADING_SCREEN_NORMAL;
}
