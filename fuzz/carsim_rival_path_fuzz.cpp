// Fuzzes the computer rival over a rival path file: a 16-byte head chooses the rival number,
// drive layout, frame count, race gap, start position and push, the rest is read as the path
// file into the rival's 30000-record buffer. The rival then finds its start and end and runs
// its frames (pace step, contact without a road, car state). Checked: the reader takes whole
// records only, the searches stay within their limits, every record index stays in the buffer
// and the pace, the path position and the followed point stay numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmOther.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

float floatAt(const uint8_t* p) {
  float f = 0.0f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

float finiteOr0(float f) { return std::isfinite(f) ? f : 0.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 16;
  if (size < kHead) return 0;
  static cKelmOther* rival = new cKelmOther;
  cCarState state;
  state.init();
  cCarState* slot = &state;
  rival->ppCarState = &slot;
  rival->bSoundEnabled = false;
  CAR_WORK& w = *rival->pWork;
  w = CAR_WORK{};
  w.slRivalID = static_cast<int8_t>(data[0]);  // outside 0 to 49 as well
  w.slDriveLayout = data[1] & 3;
  const int frames = data[2] % 120;
  const float gap = floatAt(data + 4);
  const float start = floatAt(data + 8);
  const float push = finiteOr0(floatAt(data + 12));

  std::memset(rival->pPath, 0, sizeof(OtherCarPath) * OtherCarPath::kRecords);
  const int32_t read = readOtherCarPath(data + kHead, size - kHead, rival->pPath, OtherCarPath::kRecords);
  check(read >= 0 && read <= OtherCarPath::kRecords);
  check(static_cast<size_t>(read) * OtherCarPath::kRecordSize <= size - kHead);

  const int32_t first = rival->findStart();
  check(first >= 50 && first <= OtherCarPath::kRecords + 1);
  const int32_t end = rival->findEnd(first);
  check(end > first && end <= OtherCarPath::kRecords + 2);
  rival->fPathPos = rival->fFollowPos = static_cast<float>(first);
  rival->fPathEnd = static_cast<float>(end);
  rival->fPointTime = cKelmOther::kStartPointTime;
  rival->fPathSpeed = 0.0f;
  rival->bStarted = (data[1] & 4) != 0;
  rival->bFinished = (data[1] & 8) != 0;
  rival->bPathEnd = false;
  rival->fStrength = cKelmOther::strength(data[3] & 15, data[3] >> 4);
  rival->fRacePace = 0.95f;
  rival->fKeepBehind = -150.0f;
  rival->fKeepAhead = 150.0f;
  rival->slPrevTick = cKelmOther::kNoTick;
  for (float& s : rival->fPaceSample) s = 1.0f;
  rival->fPaceAverage = 1.0f;
  rival->fCurvature = 0.0f;
  rival->ucLightsState = 0;

  // A point anywhere, also outside the buffer or not a number.
  OtherCarPath p{};
  rival->getPosi(start, &p);
  check(cKelmOther::recordIndex(start) >= 0 && cKelmOther::recordIndex(start) <= OtherCarPath::kRecords);

  uint32_t t = 1000;
  for (int n = 0; n < frames; ++n) {
    w.fRaceGap = gap;
    cKelmCar::writePushSlot(state, push, 0.0f, -push);
    t += 16 + static_cast<uint32_t>(n % 2);
    rival->tick(t);
    check(std::isfinite(rival->fPathPos) && std::isfinite(rival->fFollowPos));
    check(std::isfinite(rival->fPaceAverage) && std::isfinite(rival->fPathSpeed));
    check(rival->fPathPos <= static_cast<float>(OtherCarPath::kRecords) + 2.0f);
    check(w.fCarPushX >= -2.0f && w.fCarPushX <= 2.0f);
    check(!(state.brake < 0.0f) && !(state.brake > 1.0f));
  }
  return 0;
}
