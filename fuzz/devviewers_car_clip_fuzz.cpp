// Fuzzes the car clip reader: the bytes as a whole clip file, then samples at frames -1, 0,
// 2.0, N - 1 + 0.5 and not-a-number into a car state, and two more wheel steps. A clip that is
// taken must hold its count's frames; a refused one, and every frame outside the clip, must
// leave the car state as it was.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/AdvClip.h"

using fuzzcheck::check;

namespace {

bool sameBody(const cCarState& a, const cCarState& b) { return std::memcmp(&a.matrix, &b.matrix, sizeof a.matrix) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cAdvClip clip;
  const bool taken = clip.initializeFromMemory(data, size);
  const int32_t n = clip.getFrameCount();
  check(taken == clip.isLoaded());
  if (taken) {
    check(n > 0);
    check(static_cast<uint64_t>(size) >= 76u + 244u * static_cast<uint64_t>(n));
  } else {
    check(n == 0 && clip.getStartPathPoint() == 0);
  }
  cCarState state;
  state.init();
  const cCarState before = state;
  clip.update(-1.0f, &state);
  check(sameBody(state, before));
  clip.update(std::nanf(""), &state);
  check(sameBody(state, before));
  for (float frame : {0.0f, 2.0f, static_cast<float>(n - 1) + 0.5f}) {
    const cCarState prior = state;
    clip.update(frame, &state);
    if (!taken || frame >= static_cast<float>(n)) check(sameBody(state, prior));
  }
  clip.update(n, &state);
  clip.updateSub(&state);
  clip.updateSub(&state);
  return 0;
}
