// cAdvCameraClip: a recorded camera clip held whole in memory. The file is little-endian: the
// frame count N (signed 32-bit) and 4 unread bytes, then N frames of ten floats (position,
// look-at point, up vector, vertical field of view in radians). update samples it at a
// fractional frame into a camera. A negative count or a file shorter than its frames gives no
// clip (an ERROR on stderr); a clip of 0 frames counts as none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class cCamera;
namespace clip_file {
struct Image;
}  // namespace clip_file

class cAdvCameraClip {
public:
  static constexpr size_t kHeaderBytes = 8;
  static constexpr size_t kFrameBytes = 40;

  cAdvCameraClip() = default;
  ~cAdvCameraClip() = default;
  cAdvCameraClip(const cAdvCameraClip&) = delete;
  cAdvCameraClip& operator=(const cAdvCameraClip&) = delete;

  // Reads the whole file (cFileUtil::fopen, "rb") in one read; any earlier clip is freed first. False,
  // with no clip, for a missing or malformed file.
  bool initialize(const char* path);
  // The same over the bytes of a whole file.
  bool initializeFromMemory(const uint8_t* data, size_t size);
  // Frees the clip.
  void terminate();
  // Samples the clip at frame into the camera: position, interest, up, view matrix and field
  // of view (projection request raised). Nothing without a clip or a camera.
  void update(float frame, cCamera* camera) const;

  bool isLoaded() const { return pData != nullptr; }
  // 0 without a clip.
  int32_t getFrameCount() const { return slFrames; }

private:
  void adopt(clip_file::Image image);

  std::unique_ptr<uint8_t[]> pData;
  const uint8_t* pHeader = nullptr;
  const uint8_t* pFrames = nullptr;
  int32_t slFrames = 0;
};
