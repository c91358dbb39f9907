// cMomKeyFrame: a track of texel rectangles played by key frames, the UV-set module's clock.
// Each frame holds a rectangle with its flip flags and how it is reached: its interpolation
// (0 steps, 1 linear, 2 power, eased in or out), its duration and whether the track goes on to
// the next frame after it (wrapping to the first) or holds it. Each frame's rectangle is
// reached at the end of its duration, starting from the rectangle reached before it (for the
// first frame: the base the track was reset to).
#pragma once

#include <cstdint>
#include <vector>

// A texel rectangle with its flips (1 when set).
struct StructUV {
  float u = 0.0f;
  float v = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  uint8_t flipH = 0;
  uint8_t flipV = 0;
};

// A key: its rectangle and the key fields after the rectangle index, in key-record order.
struct StructUVAnim {
  StructUV uv;
  int32_t interpolation = 0;
  float duration = 0.0f;
  float power = 1.0f;
  int32_t easeIn = 0;
  int32_t advance = 0;
};

class cMomKeyFrame {
public:
  // No frame; clock, index and count 0; base (0, 0, 1, 1) without flips.
  cMomKeyFrame() = default;

  // No frame again, clock and index 0; the base the whole texture of width x height.
  void ResetFrame(float width, float height);
  void addFrame(const StructUVAnim& frame);
  // The rectangle at the clock (advanced by the caller): a frame whose duration the clock has
  // passed is left (its rectangle becomes the base) or held; then the current frame's rectangle
  // is eased from the base by its interpolation when interpolate is set and its code is 1 or
  // 2, else the base is shown with the frame's flips. Without frames: the base.
  void getInterpolate(bool interpolate, StructUV& out);
  void advanceClock(float step) { fClock += step; }

  float getClock() const { return fClock; }
  int32_t getIndex() const { return slIndex; }
  int32_t getCount() const { return slCount; }
  const StructUV& getBase() const { return base; }

private:
  std::vector<StructUVAnim> frames;
  float fClock = 0.0f;
  int32_t slIndex = 0;
  int32_t slCount = 0;
  StructUV base;
};
