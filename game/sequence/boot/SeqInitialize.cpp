// The start-up chain's order of steps.
#include "game/sequence/boot/SeqInitialize.h"

#include "game/app/Application.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/sequence/boot/SeqInitCard.h"
#include "game/sequence/boot/SeqInitModel.h"
#include "game/sequence/boot/SeqInitNetwork.h"
#include "game/sequence/boot/SeqInitNetworkData.h"
#include "game/sequence/boot/SeqInitPairLink.h"
#include "game/sequence/boot/SeqInitSystem.h"
#include "game/sequence/boot/SeqInitWheel.h"

void seqInitialize::makeName() { setName("Initialize"); }

// The phase records which step is running: childTerminationHandler picks the following step from
// slNextPhase, so each child must be started together with its phase.
void seqInitialize::next(int32_t phase, cSequence* child) {
  setPhase(phase);
  boot::startChild(*this, child);
}

void seqInitialize::onCreate(void*) {
  // Sets the upper half of the mode word and clears the lower; seqStartup::onTick keeps that upper
  // half and fills the lower from the game session.
  if (cApplication* app = cApplication::pInst) app->ulGameMode = kPlayState;
  next(kPHASE_SYSTEM, new seqInitSystem);
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->createMessageDialog();
    boot::showDialog(boot::initializingMessage());
  }
}

// Handle and result are ignored, so a step moves the chain on simply by ending, whatever its
// result.
void seqInitialize::childTerminationHandler(long, long) {
  const bool box = boot::useServerBox();
  switch (slNextPhase) {
    case kPHASE_SYSTEM:
      next(kPHASE_MODEL, new seqInitModel);
      return;
    case kPHASE_MODEL:
      next(kPHASE_WHEEL, new seqInitWheel);
      return;
    case kPHASE_WHEEL:
      next(kPHASE_CARD, new seqInitCard);
      return;
    case kPHASE_CARD:
      if (box) {
        next(kPHASE_NETWORK, new seqInitNetwork);
      } else {
        next(kPHASE_NETWORK, new seqInitPairLink);
      }
      return;
    case kPHASE_NETWORK:
      // Only the server-box path has a data download; after the pair link the chain falls through
      // to its end.
      if (box) {
        next(kPHASE_NETWORK_DATA, new seqInitNetworkData);
        return;
      }
      break;
    default:
      break;
  }
  // Reached after the pair link, and through the default case after the network data step.
  slResult = 1;
  kill();
}

void seqInitialize::onExit(void*) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr || m->getMessageDialog() == nullptr) return;
  // The dialog is closed before it is disposed of, and both are skipped when none was created.
  boot::closeDialog();
  m->disposeMessageDialog();
}
