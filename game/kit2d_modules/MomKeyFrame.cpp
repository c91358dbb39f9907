// The UV key-frame track.
#include "game/kit2d_modules/MomKeyFrame.h"

#include <cmath>

void cMomKeyFrame::ResetFrame(float width, float height) {
  frames.clear();
  fClock = 0.0f;
  slIndex = 0;
  slCount = 0;
  base = StructUV{0.0f, 0.0f, width, height, 0, 0};
}

void cMomKeyFrame::addFrame(const StructUVAnim& frame) {
  frames.push_back(frame);
  slCount = static_cast<int32_t>(frames.size());
}

void cMomKeyFrame::getInterpolate(bool interpolate, StructUV& out) {
  if (slCount <= 0 || slIndex < 0 || slIndex >= slCount) {
    out = base;
    return;
  }
  const StructUVAnim& f = frames[static_cast<size_t>(slIndex)];
  // At most one key is left per call and the clock keeps the remainder: with a duration of 10 and
  // a clock of 12, the next key starts at 2.
  if (f.duration < fClock) {
    fClock -= f.duration;
    base = f.uv;
    if (f.advance != 0) {
      slIndex = slIndex + 1 >= slCount ? 0 : slIndex + 1;
    } else {
      // The clock is pinned at the duration. The base is already this key's rectangle, so easing
      // from it returns the same rectangle on later calls.
      fClock = f.duration;
    }
  }
  const StructUVAnim& g = frames[static_cast<size_t>(slIndex)];
  out = base;
  // The flips switch at once to those of the key being approached; only the four floats are eased.
  out.flipH = g.uv.flipH;
  out.flipV = g.uv.flipV;
  if (!interpolate || (g.interpolation != 1 && g.interpolation != 2)) return;
  float t = fClock / g.duration;
  if (g.interpolation == 2) {
    t = g.easeIn != 0 ? std::pow(fClock / g.duration, g.power)
                      : 1.0f - std::pow((g.duration - fClock) / g.duration, g.power);
  }
  out.u = base.u + (g.uv.u - base.u) * t;
  out.v = base.v + (g.uv.v - base.v) * t;
  out.width = base.width + (g.uv.width - base.width) * t;
  out.height = base.height + (g.uv.height - base.height) * t;
}
