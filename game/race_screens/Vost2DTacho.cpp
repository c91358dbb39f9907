/*
 * Builds two effects from one resource, an unlit and a lit meter, and keeps one of them hidden.
 * Each tick picks the meter by the player car's headlight flag, moves the needle towards its
 * target and writes the values to the visible meter alone. The values live in this object, so they
 * survive a change of meter, while the written flags describe just the meter now shown.
 */
#include "game/race_screens/Vost2DTacho.h"

#include <cmath>

#include "game/app/Actor.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostPath.h"

using racescreens::endEffect;
using racescreens::hide;
using racescreens::show;

namespace {

constexpr int32_t kOpeningFrames = 15;
constexpr int32_t kSpeedKey = 1;
constexpr int32_t kReadout2Key = 2;
constexpr int32_t kIndicatorKey = 4;

}  // namespace

cVost2DTacho::~cVost2DTacho() {
  endEffect(pMeter);
  endEffect(pMeterLit);
}

int32_t cVost2DTacho::meterDesign(uint32_t carFlags) {
  // Flags 0x00100052 have bit 20 set and give 2; 0x00000052 give 5.
  return static_cast<int32_t>((carFlags & (1u << 20)) != 0 ? carFlags & 0xFu : (carFlags >> 4) & 0xFu);
}

bool cVost2DTacho::playerLight() {
  const cActor* actor = racescreens::playerActor();
  return actor != nullptr && actor->pCurrentCarState != nullptr &&
         (actor->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT) != 0;
}

void cVost2DTacho::initialize() {
  uint32_t carFlags = 0;
  if (cActor* actor = racescreens::playerActor()) {
    if (actor->pCharacter != nullptr) {
      if (const cCarSpec* car = actor->pCharacter->getCurrentCar()) carFlags = car->CarFlags;
    }
  }
  // With no player car the flags stay 0, which gives design 0 and branches 0 and 8.
  const int32_t d = meterDesign(carFlags);
  endEffect(pMeter);
  endEffect(pMeterLit);
  pMeter = new cVostEffect(VOST_GAMEPATH(kResource));
  pMeter->initialize(static_cast<long>(d));
  pMeterLit = new cVostEffect(VOST_GAMEPATH(kResource));
  pMeterLit->initialize(static_cast<long>(d + kLitOffset));
  // Both meters advance by the same 15 frames before one is hidden, so they start level.
  for (int32_t i = 0; i < kOpeningFrames; ++i) {
    pMeter->onUpdate(1.0f);
    pMeterLit->onUpdate(1.0f);
  }
  bLight = playerLight();
  hide(bLight ? pMeter : pMeterLit);
  bHidden = false;
  bIndicator = false;
  // A negative needle means no position yet: the first tick jumps to the target.
  fNeedle = -1.0f;
  fNeedleTarget = 0.0f;
  slSpeed = 0;
  slReadout2 = 0;
  bIndicatorSet = false;
  bReadout2Set = false;
}

void cVost2DTacho::tick() {
  if (bHidden) return;
  const bool light = playerLight();
  // The newly shown meter has not received the current values, so clearing both flags makes this
  // same tick write them.
  if (light != bLight) {
    bLight = light;
    bIndicatorSet = false;
    bReadout2Set = false;
    hide(pMeter);
    hide(pMeterLit);
    show(meterFor(bLight));
  }
  cVostEffect* meter = meterFor(bLight);
  if (meter == nullptr) return;
  // The flag takes the result of the write, so a failed write is tried again next frame.
  if (!bIndicatorSet) bIndicatorSet = meter->setCounterDraw(kIndicatorKey, bIndicator ? 1 : 0);

  // A target that is not a number (or beyond the counter) holds the needle at 0.
  const float target = std::isfinite(fNeedleTarget) && std::fabs(fNeedleTarget) < 1.0e9f ? fNeedleTarget : 0.0f;
  if (fNeedle < 0.0f || !std::isfinite(fNeedle)) {
    fNeedle = target;
  } else {
    // From 1000 to a target of 1700 the needle goes 1300, 1600, then 1700, as the last gap of 100
    // is under one step and snaps.
    const float d = target - fNeedle;
    if (d > -kNeedleStep && d < kNeedleStep) {
      fNeedle = target;
    } else {
      fNeedle += d > 0.0f ? kNeedleStep : -kNeedleStep;
    }
  }
  writeNeedle(meter);
  meter->setCounterDraw(kSpeedKey, slSpeed);
  if (!bReadout2Set) bReadout2Set = meter->setCounterDraw(kReadout2Key, slReadout2);
}

bool cVost2DTacho::writeNeedle(cVostEffect* meter) const {
  // The needle turns with the value field of its rotate module; a meter that shows the value as
  // a figure instead has its counter under the same key. A resource without either shows no
  // needle (the write is skipped, and the frame goes on).
  if (meter->findBlock(kNeedleKey, vostmom::kRotateSoft).setF32(kNeedleValueAt, fNeedle)) return true;
  // The fraction is dropped; the 1.0e9 bound in tick keeps the target within int32_t for this
  // cast.
  return meter->setCounterDraw(kNeedleKey, static_cast<int32_t>(fNeedle));
}
