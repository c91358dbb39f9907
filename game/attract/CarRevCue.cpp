#include "game/attract/CarRevCue.h"

#include "game/app/Application.h"
#include "game/sequence/SeqCommon.h"

void playCarRevByCarSelection(long carId) {
  const char* cue = car_rev::revCueOf(carId);
  if (cue == nullptr) {
    seqcommon::playCue("kettei_norm", seqcommon::kSE_MENU);
    return;
  }
  const cApplication* app = cApplication::pInst;
  if (app == nullptr) return;
  seqcommon::playSong(seqcommon::kSONG_SECOND, cue, app->ucVolumeExtra[car_rev::kRevVolumeExtra], false);
}
