// cAdvClip: a recorded car clip held whole in memory and sampled in place at fractional
// frames into a car state: the body matrix, the four wheel matrices, the headlight bit and the
// brake, then the wheel spin and side-slide from the body's movement since the sample before.
//
// Car clip file (little-endian): frame count N (signed 32-bit) at 0, the start path point (the
// centre-path point where the player's path search begins, unsigned 32-bit) at 8, the frames
// from 76, each 244 bytes: five matrices of 3 rows x 4 floats (body, wheels 1 to 4; rotation in
// the first three columns, translation in the fourth) and a flag word at 240 (bit 0 headlights,
// bit 1 braking). A missing file, a negative count or a file shorter than its frames gives no
// clip (an ERROR on stderr); a clip of 0 frames counts as none. Without a clip, and for a frame
// outside 0 .. N - 1 (negative, past the last, not a number), the car state stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/zirn_matrix34.h"

class cCarState;
namespace clip_file {
struct Image;
}  // namespace clip_file

class cAdvClip {
public:
  static constexpr size_t kHeaderBytes = 76;
  static constexpr size_t kFrameBytes = 244;
  static constexpr size_t kFlagOffset = 240;
  static constexpr uint32_t kFLAG_HEADLIGHT = 0x1u;
  static constexpr uint32_t kFLAG_BRAKE = 0x2u;
  // A body whose first column is shorter than this is an empty frame: it stands upright here.
  static constexpr float kEmptyFrameLength = 0.1f;
  static constexpr float kEmptyFrameX = 175.0f, kEmptyFrameY = 1130.0f, kEmptyFrameZ = -305.0f;
  // Forward travel between samples from this far on is a cut in the recording; the wheels'
  // radius turns travel into spin.
  static constexpr float kCutDistance = 2.0f;
  static constexpr float kWheelRadius = 0.31f;

  cAdvClip();
  ~cAdvClip() = default;
  cAdvClip(const cAdvClip&) = delete;
  cAdvClip& operator=(const cAdvClip&) = delete;

  // Reads the whole file (cFileUtil::fopen, "rb") in one read; any earlier clip is freed
  // first. False, with no clip, for a missing or malformed file.
  bool initialize(const char* path);
  // The same over the bytes of a whole file (copied).
  bool initializeFromMemory(const uint8_t* data, size_t size);
  // Frees the clip and clears its pointers.
  void terminate();

  // Frame frame as recorded, then updateSub.
  void update(int32_t frame, cCarState* state);
  // Between frame's two neighbouring frames (rotations spherically, translations linearly);
  // the flags from the earlier one; then updateSub. The last frame stands alone.
  void update(float frame, cCarState* state);
  // Wheel spin and side-slide from the body's movement since the previous sample, unless the
  // body jumped (a cut); the body then becomes the previous sample.
  void updateSub(cCarState* state);

  bool isLoaded() const { return pData != nullptr; }
  // 0 without a clip.
  int32_t getFrameCount() const { return slFrames; }
  // The header's start path point; 0 without a clip.
  uint32_t getStartPathPoint() const;

  std::unique_ptr<uint8_t[]> pData;  // the whole file
  const uint8_t* pHeader = nullptr;
  const uint8_t* pFrames = nullptr;
  _sSerial::_sMatrix34 mtxPrevious;  // the body of the previous sample
  int32_t slFrames = 0;

private:
  void adopt(clip_file::Image image);
  // Matrix k of frame i (0 the body, 1 to 4 the wheels), decoded field by field.
  _sSerial::_sMatrix34 matrixAt(int32_t i, int k) const;
  // The body of frame i, an empty frame made upright at its fixed place.
  _sSerial::_sMatrix34 bodyAt(int32_t i) const;
  void applyFlags(int32_t i, cCarState* state) const;
};
