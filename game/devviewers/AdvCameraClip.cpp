#include "game/devviewers/AdvCameraClip.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/camera/Camera.h"
#include "game/util/FileUtil.h"
#include "game/util/LittleEndian.h"

namespace {

using Vec = _sSerial::_sVector3d;

float floatAt(const uint8_t* p) {
  const uint32_t bits = le::get32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

struct Frame {
  Vec position, interest, up;
  float fovY;
};

Frame frameAt(const uint8_t* frames, int32_t i) {
  const uint8_t* p = frames + static_cast<size_t>(i) * cAdvCameraClip::kFrameBytes;
  Frame f;
  f.position = {floatAt(p), floatAt(p + 4), floatAt(p + 8)};
  f.interest = {floatAt(p + 12), floatAt(p + 16), floatAt(p + 20)};
  f.up = {floatAt(p + 24), floatAt(p + 28), floatAt(p + 32)};
  f.fovY = floatAt(p + 36);
  return f;
}

Vec mix(const Vec& a, const Vec& b, float t) {
  return Vec{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

bool cAdvCameraClip::initialize(const char* path) {
  terminate();
  FILE* file = path != nullptr ? cFileUtil::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    std::fprintf(stderr, "ERROR: camera clip %s cannot be opened\n", path != nullptr ? path : "(null)");
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return initializeFromMemory(bytes.data(), bytes.size());
}

bool cAdvCameraClip::initializeFromMemory(const uint8_t* data, size_t size) {
  terminate();
  if (data == nullptr || size < kHeaderBytes) {
    std::fprintf(stderr, "ERROR: camera clip of %zu bytes has no header\n", size);
    return false;
  }
  const int32_t frames = static_cast<int32_t>(le::get32(data));
  if (frames < 0) {
    std::fprintf(stderr, "ERROR: camera clip claims %d frames\n", frames);
    return false;
  }
  const uint64_t needed = uint64_t{kHeaderBytes} + uint64_t{kFrameBytes} * static_cast<uint64_t>(frames);
  if (static_cast<uint64_t>(size) < needed) {
    std::fprintf(stderr, "ERROR: camera clip of %zu bytes is shorter than its %d frames\n", size, frames);
    return false;
  }
  if (frames == 0) return false;  // nothing to play: no clip
  pData = std::make_unique<uint8_t[]>(size);
  std::memcpy(pData.get(), data, size);
  pHeader = pData.get();
  pFrames = pData.get() + kHeaderBytes;
  slFrames = frames;
  return true;
}

void cAdvCameraClip::terminate() {
  pData.reset();
  pHeader = nullptr;
  pFrames = nullptr;
  slFrames = 0;
}

void cAdvCameraClip::update(float frame, cCamera* camera) const {
  if (pFrames == nullptr || camera == nullptr || slFrames <= 0) return;
  if (!(frame == frame)) return;  // not a number: no frame to sample
  // Frames outside the clip take its ends.
  int32_t i;
  if (frame <= 0.0f) {
    i = 0;
  } else if (frame >= static_cast<float>(slFrames - 1)) {
    i = slFrames - 1;
  } else {
    i = static_cast<int32_t>(frame);
  }
  float t = frame - static_cast<float>(i);
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const Frame a = frameAt(pFrames, i);
  const Frame b = i + 1 < slFrames ? frameAt(pFrames, i + 1) : a;
  Vec up = mix(a.up, b.up, t);
  if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) up = {0.0f, 1.0f, 0.0f};
  camera->v3Position = mix(a.position, b.position, t);
  camera->v3Interest = mix(a.interest, b.interest, t);
  camera->v3Up = up;
  cCamera::buildLookAt(camera->mtxView, camera->v3Position, camera->v3Interest, up);
  camera->fFovY = a.fovY + (b.fovY - a.fovY) * t;
  camera->bUpdateProjection = true;
}
