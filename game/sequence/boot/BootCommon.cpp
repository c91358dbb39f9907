// The boot sequences' shared reach into the cabinet, the sound and the 2D layer.
#include "game/sequence/boot/BootCommon.h"

#include <cstring>

#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/input/Feedback.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/util/System.h"

namespace boot {

// Gives the boot sequences one way to reach the cabinet system, the sound service, the shared
// dialog and the sequence manager. The singletons are fetched anew at each use and nothing is kept
// here. Where one is missing, pointer getters return null, seatNumber and gameTime give 0, and the
// dialog, backup and silencing calls do nothing. startChild differs: it has been handed an object,
// so it must dispose of it.
cBookKeeping* bookKeeping() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? &system->Backup.getBookKeeping() : nullptr;
}

cConfig* config() { return cSystem::getConfig(); }

void backupUpdate() {
  if (cSystem* system = cSystem::_pInstance) system->Backup.update();
}

cFeedback* feedback() { return cFeedback::pInstance; }

cSequenceManager* sequences() { return cSequenceManager::_pInstance; }

bool useServerBox() {
  const cConfig* c = config();
  return c != nullptr && c->bUseServerBox;
}

int32_t seatNumber() {
  const cConfig* c = config();
  return c != nullptr ? c->nSeatNumber : 0;
}

bool isChinese() { return vostIsChinese(); }

cVostMessageDialog* messageDialog() {
  const cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

void showDialog(const sDialogMsg& message) {
  cVostMessageDialog* d = messageDialog();
  if (d == nullptr) return;
  d->set(message);
  d->start();
}

void closeDialog() {
  cVostMessageDialog* d = messageDialog();
  if (d != nullptr && d->isStart()) d->end();
}

const sDialogMsg& initializingMessage() { return rscDialogMessagesUTF8::Initializing; }

void silenceApplication() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr) return;
  for (caPlayADX* player : {app->pMusicADX, app->pADXPair[0], app->pADXPair[1]}) {
    if (player != nullptr) sound->stop(player);
  }
  // The loop variable is a reference to the array entry, so clearing it clears the application's
  // own pointer and a second call skips the destroyed player.
  for (caPlayAudio*& player : app->pCarSE) {
    if (player == nullptr) continue;
    sound->destroyPlayer(player);
    player = nullptr;
  }
}

void silenceMusic() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
}

int32_t gameTime() { return cTimer::_pInstance != nullptr ? cTimer::getGameTime() : 0; }

// The text is off for the first 256 units of each 1024 and on for the other 768: 200 gives off,
// 256 and 1023 give on, 1024 is off again.
bool isBlinkOn() { return (static_cast<uint32_t>(gameTime()) & 0x300u) != 0; }

int32_t fixColumns() { return static_cast<int32_t>(_sSystem::ulWindowSizeX / 16); }
int32_t fixRows() { return static_cast<int32_t>(_sSystem::ulWindowSizeY / 32); }

int32_t startChild(cSequence& parent, cSequence* child, bool restart) {
  cSequenceManager* manager = sequences();
  if (manager == nullptr) {
    // The child belongs to this call from the start, so callers need not delete it when there is
    // no manager.
    delete child;
    return cSequence::kNoHandle;
  }
  return manager->regist(child, parent.slHandle, restart);
}

}  // namespace boot
