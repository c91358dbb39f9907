// The linear blend over frames.
#include "kit2d/momentum/velm_element_ctrl.h"

void _ElementCtrl::_InitElement() {
  // Frames come from data: the difference is taken in 64 bits (a span past 32 bits wraps to
  // a value below 0 and leaves the blend inactive).
  span = static_cast<int32_t>(static_cast<uint32_t>(int64_t{endFrame} - int64_t{startFrame}));
  active = span > 0 ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    offset[i] = 0.0f;
    current[i] = start[i];
  }
  remaining = static_cast<float>(span);
  previousStep = 0.0f;
}

void _ElementCtrl::_CalcCurElemnt(float frame, float step) {
  if (active == 0) return;
  if (frame > static_cast<float>(endFrame)) {
    for (int i = 0; i < 4; ++i) current[i] = end[i];
    active = 0;
    return;
  }
  if (!(frame > static_cast<float>(startFrame))) return;
  remaining -= previousStep;
  previousStep = step;
  const float total = static_cast<float>(span);
  const float p = (total - remaining) / total;
  for (int i = 0; i < 4; ++i) {
    offset[i] = (end[i] - start[i]) * p;
    current[i] = start[i] + offset[i];
  }
}
