// The race logger.
#include "game/app/RaceLogger.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/RaceCourse.h"

namespace {

// The race comes from the session, not from the race that holds this logger, so callers must
// handle null.
cRace* sessionRace() {
  const cGameSession* session = cGameSession::_pInstance;
  return session != nullptr ? session->pRace : nullptr;
}

}  // namespace

void cRaceLogger::clear() {
  pSpare = nullptr;
  slAbortReason = 0;
  ulCourseKey = iRaceCourse::kNoCourseKey;
  ulGameMode = 0;
  slDuration = 0;
  std::memset(aucBlock, 0, sizeof aucBlock);
  for (int32_t& c : aslOverTaken) c = 0;
  for (float& s : afShare) s = 0.0f;
  for (float& e : afEvaluation) e = 0.0f;
  slStartTime = 0;
  slLastLogTime = 0;
  bRunning = false;
}

// The share sums are not zeroed here: clear has to run before another start, or the new run adds
// onto the fractions stop left behind.
void cRaceLogger::start() {
  slStartTime = slLastLogTime = cTimer::getGameTime();
  const cRace* race = sessionRace();
  ulCourseKey = race != nullptr ? race->getCourseKey() : iRaceCourse::kNoCourseKey;
  ulGameMode = cApplication::pInst != nullptr ? cApplication::pInst->ulGameMode : 0;
  bRunning = true;
}

void cRaceLogger::updateInputLog(float accelerator, float brake, float) {
  if (!bRunning) return;
  const int32_t now = cTimer::getGameTime();
  // The unsigned subtraction keeps the difference right, without signed overflow, if the clock
  // wraps between two frames.
  const float dt =
      static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slLastLogTime)));
  // The tests are independent, so one frame can count in several shares: accelerator 0.95 and
  // brake 0.85 over 16 ms add 16 to full accelerator, hard brake and together, and 15.2 to the
  // mean accelerator sum.
  if (accelerator > 0.9f) afShare[kSHARE_FULL_ACCEL] += dt;
  if (accelerator < 0.1f) afShare[kSHARE_ACCEL_OFF] += dt;
  if (brake > 0.8f) afShare[kSHARE_HARD_BRAKE] += dt;
  if (accelerator > 0.5f && brake > 0.5f) afShare[kSHARE_TOGETHER] += dt;
  afShare[kSHARE_MEAN_ACCEL] += accelerator * dt;
  afShare[kSHARE_MEAN_BRAKE] += brake * dt;
  slLastLogTime = now;
}

void cRaceLogger::stop() {
  const cRace* race = sessionRace();
  if (race != nullptr) slAbortReason = race->slAbortReason;
  // A log already stopped keeps its duration and shares: dividing them again (a sequence's
  // abort after the goal) would spoil them.
  if (!bRunning) return;
  bRunning = false;
  slDuration = static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slStartTime));
  // With no elapsed time the division below would give NaN or infinity.
  if (slDuration == 0) return;
  const float duration = static_cast<float>(slDuration);
  // Sums in milliseconds become fractions: 45000 of 90000 ms gives 0.5. The two entries past the
  // mean brake are left alone.
  for (int32_t i = kSHARE_FULL_ACCEL; i <= kSHARE_MEAN_BRAKE; ++i) afShare[i] /= duration;
}

int32_t cRaceLogger::incOverTaken(long slot) {
  const cRace* race = sessionRace();
  if (race == nullptr) return -1;
  if (slot == -1) slot = race->slLocalSlot;
  const cActor* actor = race->getActor(static_cast<int32_t>(slot));
  if (actor == nullptr) return -1;
  // Ranks -1 to 2 map to counters 0 to 3; another rank is not counted.
  const int32_t index = actor->slRank + 1;
  if (index < 0 || index >= kOverTakeCounters) return -1;
  ++aslOverTaken[index];
  return index;
}
