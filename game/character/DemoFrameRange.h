// The track elements of a cut that act only within a frame range, from the cut's balloon file:
// cDemoFrameRange is their base (execute runs update only while first <= frame <= last);
// cDemoFade starts the cut's black fade on its first frame; cDemoVibScreen shakes the whole
// picture through the renderer's screen margin and offset; cDemoVibBalloon gives a balloon its
// shake direction. The records are decoded copies (DEMO::VIBRATION, DEMO::FADE).
//
// Main thread only.
#pragma once

#include <cstdint>

namespace DEMO {

// A shaking interval: i32 first frame, i32 last frame (inclusive), 8 bytes not read.
struct VIBRATION {
  static constexpr uint32_t kSize = 16;
  int32_t slStartFrame = 0;
  int32_t slEndFrame = 0;
};

// A fade: i32 first frame, i32 last frame, u32 flags (bit 0 fade in, bit 1 fade out).
struct FADE {
  static constexpr uint32_t kSize = 12;
  static constexpr uint32_t kFLAG_IN = 1u << 0;
  static constexpr uint32_t kFLAG_OUT = 1u << 1;
  int32_t slStartFrame = 0;
  int32_t slEndFrame = 0;
  uint32_t ulFlags = 0;
};

}  // namespace DEMO

class cDemoFrameRange {
public:
  virtual ~cDemoFrameRange() = default;
  // update(frame) while the frame is within the range, else 0.
  virtual long execute(long frame) { return isActive(frame) ? update(frame) : 0; }
  virtual long getStartFrame() const = 0;
  virtual long getEndFrame() const = 0;
  virtual long update(long frame);
  bool isActive(long frame) const { return getStartFrame() <= frame && frame <= getEndFrame(); }
};

// A black fade: on its first frame it returns its length (last - first + 1) so that the cut
// starts a fade of that many frames.
class cDemoFade : public cDemoFrameRange {
public:
  cDemoFade() = default;
  explicit cDemoFade(const DEMO::FADE* record) : pRecord(record) {}
  void initialize(const DEMO::FADE* record) { pRecord = record; }
  void terminate() { pRecord = nullptr; }
  long getStartFrame() const override { return pRecord != nullptr ? pRecord->slStartFrame : 0; }
  long getEndFrame() const override { return pRecord != nullptr ? pRecord->slEndFrame : -1; }
  long update(long frame) override;
  const DEMO::FADE* getRecord() const { return pRecord; }

private:
  const DEMO::FADE* pRecord = nullptr;
};

class cDemoVibration : public cDemoFrameRange {
public:
  long getStartFrame() const override { return pRecord != nullptr ? pRecord->slStartFrame : 0; }
  long getEndFrame() const override { return pRecord != nullptr ? pRecord->slEndFrame : -1; }
  const DEMO::VIBRATION* getRecord() const { return pRecord; }

protected:
  const DEMO::VIBRATION* pRecord = nullptr;
};

// The screen shake: amplitude 32 on the range's first frame, then x 0.95 a frame while above
// 4; margin (a, a / screenAspectRatio), offset the margin with the sign alternating by frame.
// Both stay as last set after the range.
class cDemoVibScreen : public cDemoVibration {
public:
  static constexpr float kStartAmplitude = 32.0f;
  static constexpr float kFloorAmplitude = 4.0f;
  static constexpr float kDecay = 0.95f;

  void initialize(const DEMO::VIBRATION* record) {
    pRecord = record;
    fAmplitude = 0.0f;
  }
  void terminate() { pRecord = nullptr; }
  long update(long frame) override;
  float getAmplitude() const { return fAmplitude; }

private:
  float fAmplitude = 0.0f;
};

class cDemoVibBalloon : public cDemoVibration {
public:
  static const int32_t dirTbl[8][2];

  void initialize(const DEMO::VIBRATION* record) { pRecord = record; }
  void terminate() { pRecord = nullptr; }
  using cDemoVibration::execute;
  // False outside the range; else the direction of entry frame mod 8.
  bool execute(long frame, float& dx, float& dy) const;
};
