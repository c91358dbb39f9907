// The 2D layer as the battle's selection steps use it: the top bar, the menu background, the
// guide, the shared message dialog and the challenger banner, each a no-op without the layer.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostMatchingSubPack;
class cVostNewChallenger;
class cVostTopBar;
struct sDialogMsg;

namespace battle {

cVostTopBar* topBar();
void headline(int32_t caption);
void headlineRed();
void headlineGray();
void topBarSystemWait();
void topBarTimeLeft(int32_t seconds);
void topBarTimer(int32_t seconds, int32_t warnSeconds);
void menuBackgroundRed();
void menuBackgroundDefault();
void startGuide(int32_t pattern);
void stopGuide();

// The shared message dialog: shown, open (started), closed.
void showDialog(const sDialogMsg& message);
bool isDialogOpen();
// The dialog exists and is not open: someone closed it.
bool isDialogClosed();
void closeDialog();

cVostNewChallenger* banner();
// The banner is neither shown nor closing.
bool isBannerIdle();

// The entry pack's matching sub-pack (null without one).
cVostMatchingSubPack* matchingSubPack();

}  // namespace battle
