// The battle steps' reach into the 2D layer.
#include "game/battle/BattleScreens.h"

#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/boot/BootCommon.h"

namespace battle {

namespace {
// Forwards the battle steps' requests to the 2D objects, looking up the manager through its global
// pointer on each call and testing the object it returns before use. No pointer is cached here, so
// a later call picks up a replaced manager. The dialog goes through the boot helpers, and the
// matching sub-pack comes from the pack manager instead of the 2D manager.
cVostManager* vost() { return cVostManager::g_pVostManager; }
}  // namespace

cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }

void headline(int32_t caption) {
  if (cVostTopBar* b = topBar()) b->setHeadLineString(caption);
}
void headlineRed() {
  if (cVostTopBar* b = topBar()) b->setHeadLineColorRed();
}
void headlineGray() {
  if (cVostTopBar* b = topBar()) b->setHeadLineColorGray();
}
void topBarSystemWait() {
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
}
void topBarTimeLeft(int32_t seconds) {
  // Sets one value per call, whereas topBarTimer hands the bar a start and a warning time.
  if (cVostTopBar* b = topBar()) {
    b->setTopBar_DispTimeLeft();
    b->setTopBar_TimeLeft(seconds);
  }
}
void topBarTimer(int32_t seconds, int32_t warnSeconds) {
  if (cVostTopBar* b = topBar()) b->startTimer(seconds, warnSeconds);
}
void menuBackgroundRed() {
  // The background gets its own null test, since having a manager does not imply having a
  // background.
  if (cVostManager* m = vost(); m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
}
void menuBackgroundDefault() {
  if (cVostManager* m = vost(); m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorDefault();
}
void startGuide(int32_t pattern) {
  // The first argument is fixed at 0; callers choose only the pattern.
  if (cVostManager* m = vost(); m != nullptr && m->getGuide() != nullptr) m->getGuide()->startGuide(0, pattern);
}
void stopGuide() {
  if (cVostManager* m = vost(); m != nullptr && m->getGuide() != nullptr) m->getGuide()->stopGuide();
}

void showDialog(const sDialogMsg& message) { boot::showDialog(message); }
bool isDialogOpen() {
  const cVostMessageDialog* d = boot::messageDialog();
  return d != nullptr && d->isStart();
}
bool isDialogClosed() {
  const cVostMessageDialog* d = boot::messageDialog();
  // Not the negation of isDialogOpen: without a dialog both return false, so a missing dialog is
  // not taken for one that was closed.
  return d != nullptr && !d->isStart();
}
void closeDialog() { boot::closeDialog(); }

cVostNewChallenger* banner() { return vost() != nullptr ? vost()->getNewChallenger() : nullptr; }
bool isBannerIdle() {
  const cVostNewChallenger* b = banner();
  // A missing banner counts as idle, so a step that waits for idle is not held up by its absence.
  return b == nullptr || (b->slState != cVostNewChallenger::kSHOWN && b->slState != cVostNewChallenger::kCLOSING);
}

cVostMatchingSubPack* matchingSubPack() {
  const cVostEntryPack* pack = cVostPackManager::getEntryPack();
  return pack != nullptr ? pack->getMatching() : nullptr;
}

}  // namespace battle
