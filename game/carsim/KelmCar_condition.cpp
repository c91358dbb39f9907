// The player car's race conditions: standing at the start with the engine running, racing, the
// goal or an abort (the scores go to the race), resuming and suspending; and the end of the
// car, which silences every car voice of the application.
#include <algorithm>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppSound.h"
#include "game/carsim/KelmCar.h"
#include "game/input/Feedback.h"
#include "game/sound/EngineSound.h"

void cKelmCar::changeCondition(long condition) {
  CAR_WORK& w = *pWork;
  switch (condition) {
    case 3: {
      bInputOff = bRacing = bFinished = false;
      if (pEngineSound != nullptr) pEngineSound->start();
      cFeedback* wheel = cFeedback::pInstance;
      if (wheel != nullptr && !bFFFailed) {
        wheel->setViscosity(12, 18);
        wheel->SetRequest_(31);
      }
      w.fStartPathIndex = fPathIndex;
      break;
    }
    case 4:
      bInputOff = false;
      bRacing = true;
      break;
    case 5:
    case 6: {
      bInputOff = true;
      bRacing = false;
      bFinished = true;
      const cGameSession* session = cGameSession::_pInstance;
      if (cRace* race = session != nullptr ? session->pRace : nullptr) {
        const float scores[6] = {w.fScore, w.fScoreLead, w.fScoreLine, w.fScoreWall, w.fScoreSteer, w.fScoreDrift};
        std::copy(std::begin(scores), std::end(scores), race->afDrivingEvaluation);
        // The race's log keeps them for the driving advice after the race.
        std::copy(std::begin(scores), std::end(scores), race->logger.afEvaluation);
      }
      break;
    }
    case 9:
      bInputOff = false;
      bRacing = true;
      if (pEngineSound != nullptr) pEngineSound->start();
      break;
    case 10:
      bInputOff = true;
      bRacing = false;
      if (pEngineSound != nullptr) pEngineSound->stop();
      break;
    default:
      break;
  }
}

void cKelmCar::exit() {
  if (pEngineSound != nullptr) pEngineSound->stop();
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr) {
    for (caPlayAudio* slot : app->pCarSE) {
      if (slot != nullptr && sound->hasPlayer(slot)) sound->destroyPlayer(slot);
    }
  }
  pWindVoice = pTyreInVoice = pTyreOutVoice = nullptr;
}
