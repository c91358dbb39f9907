/*
 * Loads a recorded camera clip into one owned buffer and blends neighbouring frames of it into a
 * camera. Both ways of loading free the old clip first and then hand a checked image to adopt,
 * which sets the buffer, the pointers into it and the frame count together. update only reads that
 * state, so frames may be sampled in any order.
 */
#include "game/devviewers/AdvCameraClip.h"

#include <cstring>

#include "game/camera/Camera.h"
#include "game/devviewers/ClipFile.h"
#include "game/util/LittleEndian.h"

namespace {

using Vec = _sSerial::_sVector3d;
using le::getFloat;

const clip_file::Layout kLayout = {cAdvCameraClip::kHeaderBytes, cAdvCameraClip::kFrameBytes, "camera clip"};

struct Frame {
  Vec position, interest, up;
  float fovY;
};

Frame frameAt(const uint8_t* frames, int32_t i) {
  const uint8_t* p = frames + static_cast<size_t>(i) * cAdvCameraClip::kFrameBytes;
  Frame f;
  f.position = {getFloat(p), getFloat(p + 4), getFloat(p + 8)};
  f.interest = {getFloat(p + 12), getFloat(p + 16), getFloat(p + 20)};
  f.up = {getFloat(p + 24), getFloat(p + 28), getFloat(p + 32)};
  f.fovY = getFloat(p + 36);
  return f;
}

Vec mix(const Vec& a, const Vec& b, float t) {
  return Vec{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

bool cAdvCameraClip::initialize(const char* path) {
  terminate();
  clip_file::Image image;
  if (!clip_file::load(path, kLayout, image)) return false;
  adopt(std::move(image));
  return true;
}

bool cAdvCameraClip::initializeFromMemory(const uint8_t* data, size_t size) {
  terminate();
  clip_file::Image image;
  if (!clip_file::copy(data, size, kLayout, image)) return false;
  adopt(std::move(image));
  return true;
}

void cAdvCameraClip::adopt(clip_file::Image image) {
  pData = std::move(image.data);
  pHeader = pData.get();
  pFrames = pData.get() + kHeaderBytes;
  slFrames = image.frames;
}

void cAdvCameraClip::terminate() {
  pData.reset();
  pHeader = nullptr;
  pFrames = nullptr;
  slFrames = 0;
}

void cAdvCameraClip::update(float frame, cCamera* camera) const {
  // Without the count check a clip of 0 frames would be sampled at a frame it does not have.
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
  // Frame 2.25 gives i = 2 and t = 0.25. Frame 12 of a 10-frame clip gives i = 9 and t = 3, held
  // to 1; b equals a there, so the last frame comes out unchanged.
  float t = frame - static_cast<float>(i);
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const Frame a = frameAt(pFrames, i);
  const Frame b = i + 1 < slFrames ? frameAt(pFrames, i + 1) : a;
  Vec up = mix(a.up, b.up, t);
  // Opposite up vectors cancel out halfway between two frames; the look-at needs some up
  // direction, so +y stands in.
  if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) up = {0.0f, 1.0f, 0.0f};
  camera->v3Position = mix(a.position, b.position, t);
  camera->v3Interest = mix(a.interest, b.interest, t);
  camera->v3Up = up;
  cCamera::buildLookAt(camera->mtxView, camera->v3Position, camera->v3Interest, up);
  camera->fFovY = a.fovY + (b.fovY - a.fovY) * t;
  camera->bUpdateProjection = true;
}
