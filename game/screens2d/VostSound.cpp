// The screens' interface cues.
#include "game/screens2d/VostSound.h"

#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"

namespace {

// The volume table's column of the selection cues.
constexpr int32_t kMenuCategory = 4;
VostCueObserver g_observer = nullptr;

// A level of 0 comes out as 0.001 rather than zero and values above 1 are capped, so the voice
// gets a volume from 0.001 to 1.
float clampVolume(float v) {
  if (v < 0.001f) return 0.001f;
  if (v > 1.0f) return 1.0f;
  return v;
}

}  // namespace

VostCueObserver vostSetCueObserver(VostCueObserver observer) {
  VostCueObserver before = g_observer;
  g_observer = observer;
  return before;
}

void vostPlayCue(const char* cue) {
  if (cue == nullptr) return;
  // The observer is called ahead of the application and sound checks, so it is told of a cue even
  // when nothing can play. Only a null cue goes unreported.
  if (g_observer != nullptr) g_observer(cue);
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  caPlayAudio* voice = sound->play(app->pCueSheetSE, app->getCarSE(), cue);
  if (voice == nullptr) return;
  const uint8_t level = app->getModeVol(app->ucVolume[0][kMenuCategory], app->ucVolume[2][kMenuCategory],
                                        app->ucVolume[1][kMenuCategory]);
  sound->setVolume(voice, clampVolume(static_cast<float>(level) / 255.0f));
}
