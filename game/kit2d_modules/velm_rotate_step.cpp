// The stepped rotate module.
#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "game/kit2d_modules/velm_rotate_soft.h"

namespace {

// a + b as 32-bit words: the accumulated angle wraps instead of overflowing.
int32_t wrappingSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

_velmRotateStep::_velmRotateStep(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled) {}

int32_t _velmRotateStep::fixedIncrement(float degrees) { return velmDegreesToAngle(degrees); }

int32_t _velmRotateStep::randomIncrement(float degrees) {
  if (std::fabs(degrees) < kVelmEpsilon) return 0;
  const uint16_t n = static_cast<uint16_t>(_sRandom::getRandMT_U32());
  // The added 1 lets a full turn be drawn: a step of 90 gives 360 / 90 + 1 = 5, so r is 0..4 and
  // the turn 0 to 360 degrees. A step of 400 gives a bound of 1, so r is 0 and nothing turns.
  const uint16_t bound = static_cast<uint16_t>(static_cast<uint32_t>(QetTruncToInt32(360.0f / degrees)) + 1u);
  // A bound of 0 (a step of -360 degrees, say) would divide by zero: no turn.
  if (bound == 0) return 0;
  const uint16_t r = static_cast<uint16_t>(n % bound);
  return velmDegreesToAngle(degrees * static_cast<float>(r));
}

void _velmRotateStep::_choose() {
  const cVostBlock b = block();
  const int32_t mode = b.s32(0);
  if (mode == 1 || mode == 2) {
    // Mode 1 draws at the first jump only and reuses that increment; mode 2 draws again at each
    // jump.
    if (mode == 2 || !bChosen) {
      increment.x = randomIncrement(b.f32(8));
      increment.y = randomIncrement(b.f32(12));
      increment.z = randomIncrement(b.f32(16));
    }
  } else {
    increment.x = fixedIncrement(b.f32(8));
    increment.y = fixedIncrement(b.f32(12));
    increment.z = fixedIncrement(b.f32(16));
  }
  bChosen = true;
}

void _velmRotateStep::ExecCallingNow(QetMatrix*, float step) {
  if (isInert()) return;
  fTimer += step;
  // The timer must exceed the interval, not just reach it: with an interval of 10 and steps of 1,
  // the jump comes on the 11th call.
  if (!(fTimer > block().f32(4))) return;
  // Time past the interval is dropped, so one call makes at most one jump however large the step.
  fTimer = 0.0f;
  _choose();
  rotation.x = wrappingSum(rotation.x, increment.x);
  rotation.y = wrappingSum(rotation.y, increment.y);
  rotation.z = wrappingSum(rotation.z, increment.z);
}

void _velmRotateStep::Exec(QetMatrix* m, float) {
  if (!isApplying() || m == nullptr) return;
  // Applies the whole accumulated rotation, also on frames without a jump.
  QetMatrixRotate(m, &rotation);
}
