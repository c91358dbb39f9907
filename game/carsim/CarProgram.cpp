// The car program base: the engine-sound id, the smoke density and the time stamp.
#include "game/carsim/CarProgram.h"

#include <algorithm>

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/EngineSound.h"

// No entry is 2; that id comes only from the variant rule in setEngineID.
const int32_t cCarProgram::ENGINE_SOUND_TBL[kMakers * kModelsPerMaker] = {
    0,  0,  1,  0,  0,  0,  3,   // maker 0
    4,  4,  5,  5,  5,  5,  5,   // maker 1
    7,  7,  7,  7,  7,  7,  7,   // maker 2
    8,  8,  8,  9,  9,  8,  9,   // maker 3
    10, 11, 11, 11, 11, 11, 11,  // maker 4
    6,  6,  6,  6,  6,  6,  6,   // maker 5
    12, 12, 12, 12, 12, 12, 12,  // maker 6
    5,  5,  5,  5,  5,  5,  5,   // maker 7
};

cCarProgram::cCarProgram() : slEngineID(0), bSoundEnabled(true), ulCueLatch(0), pEngineSound(nullptr) {}

cCarProgram::~cCarProgram() {
  delete pEngineSound;
  pEngineSound = nullptr;
}

void cCarProgram::tick(unsigned long time) {
  (void)time;
  cCarState* state = getCarState();
  // Without a bound car state there is nothing to stamp.
  if (state == nullptr) return;
  // Without a session or a race the stamp falls back to the plain game time.
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  // Race times are 32-bit and wrap: the difference is taken in unsigned arithmetic.
  state->ulTime = race != nullptr ? static_cast<uint32_t>(race->computeRaceTime())
                                  : static_cast<uint32_t>(cTimer::getGameTime());
}

void cCarProgram::setEngineID(unsigned long carID) {
  const uint32_t maker = (static_cast<uint32_t>(carID) >> 8) & 7u;
  const uint32_t model = static_cast<uint32_t>(carID) & 0xFFu;
  // The mask keeps maker in 0 to 7 and the modulo keeps model in 0 to 6, so the index is at most
  // 55 for any car id. Maker 3 with model 11 gives 3 x 7 + 4 = 25, which holds 9.
  int32_t id = ENGINE_SOUND_TBL[maker * kModelsPerMaker + model % kModelsPerMaker];
  // Without a spec an entry of 0 stays 0, so pCarSpec should be bound before this call for the
  // variant to take effect.
  if (id == 0 && pCarSpec != nullptr && (pCarSpec->CarFlags & kSPEC_FLAG_SOUND_VARIANT) != 0) id = 2;
  slEngineID = id;
  bSoundEnabled = true;
}

float cCarProgram::calcSmokeDensity(const _sSerial::_sVector3d& now, const _sSerial::_sVector3d& before,
                                    const _sSerial::_sVector3d& dir) {
  // The movement's share along dir, scaled by dir's length. Squaring drops the sign, so both ways
  // count alike: 0.1 gives 0.5, and from about 0.11 the cap holds.
  const float d = (now.x - before.x) * dir.x + (now.y - before.y) * dir.y + (now.z - before.z) * dir.z;
  return std::min(d * d * 50.0f, 0.6f);
}

void cCarProgram::screenDummyPut(long, long, const char*, ...) {}

void cCarProgram::screenDummyPut(long, long, _sFix::FIX_COLOR_TYPE, const char*, ...) {}

// The cast is checked at run time, so callers must be ready for null.
cCourse* cCarProgram::getCourse() const { return dynamic_cast<cCourse*>(pCourse); }
