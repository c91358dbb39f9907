/*
 * Decodes recorded car frames from the file's bytes and turns them into a car state. Each update
 * sets the matrices, then the lights and brake, and last calls updateSub, which compares the new
 * body with mtxPrevious to get wheel spin and slide. Because mtxPrevious lasts between calls and
 * the spin adds up, the result depends on the samples before it, not on the frame alone.
 */
#include "game/devviewers/AdvClip.h"

#include <cmath>
#include <cstring>

#include "game/carmodel/CarState.h"
#include "game/devviewers/ClipFile.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"
#include "game/util/LittleEndian.h"

using Vec = _sSerial::_sVector3d;

namespace {

const clip_file::Layout kLayout = {cAdvClip::kHeaderBytes, cAdvClip::kFrameBytes, "car clip"};

Vec column(const _sSerial::_sMatrix34& m, int c) { return Vec{m.m[0][c], m.m[1][c], m.m[2][c]}; }

}  // namespace

cAdvClip::cAdvClip() : mtxPrevious(_sSerial::_sMatrix34::unit) {}

bool cAdvClip::initialize(const char* path) {
  terminate();
  clip_file::Image image;
  if (!clip_file::load(path, kLayout, image)) return false;
  adopt(std::move(image));
  return true;
}

bool cAdvClip::initializeFromMemory(const uint8_t* data, size_t size) {
  terminate();
  clip_file::Image image;
  if (!clip_file::copy(data, size, kLayout, image)) return false;
  adopt(std::move(image));
  return true;
}

void cAdvClip::adopt(clip_file::Image image) {
  pData = std::move(image.data);
  pHeader = pData.get();
  pFrames = pData.get() + kHeaderBytes;
  slFrames = image.frames;
}

void cAdvClip::terminate() {
  pData.reset();
  pHeader = nullptr;
  pFrames = nullptr;
  slFrames = 0;
}

uint32_t cAdvClip::getStartPathPoint() const { return pHeader != nullptr ? le::get32(pHeader + 8) : 0u; }

_sSerial::_sMatrix34 cAdvClip::matrixAt(int32_t i, int k) const {
  // A matrix is 12 floats, 48 bytes: matrix 1 of frame 2 starts 2 * 244 + 48 = 536 bytes after
  // pFrames.
  const uint8_t* p = pFrames + static_cast<size_t>(i) * kFrameBytes + static_cast<size_t>(k) * 48;
  _sSerial::_sMatrix34 m;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m.m[r][c] = le::getFloat(p + 16 * r + 4 * c);
  }
  return m;
}

_sSerial::_sMatrix34 cAdvClip::bodyAt(int32_t i) const {
  _sSerial::_sMatrix34 m = matrixAt(i, 0);
  // Replacing an empty body here keeps the blend and the normalized axes in updateSub from working
  // on a matrix without directions.
  if (arith::length(column(m, 0)) < kEmptyFrameLength) {
    m = _sSerial::_sMatrix34::unit;
    m.m[0][3] = kEmptyFrameX;
    m.m[1][3] = kEmptyFrameY;
    m.m[2][3] = kEmptyFrameZ;
  }
  return m;
}

void cAdvClip::applyFlags(int32_t i, cCarState* state) const {
  const uint32_t flags = le::get32(pFrames + static_cast<size_t>(i) * kFrameBytes + kFlagOffset);
  if ((flags & kFLAG_HEADLIGHT) != 0) {
    state->flags |= cCarState::kFLAG_HEADLIGHT;
  } else {
    state->flags &= ~cCarState::kFLAG_HEADLIGHT;
  }
  state->brake = (flags & kFLAG_BRAKE) != 0 ? 1.0f : 0.0f;
}

void cAdvClip::update(int32_t frame, cCarState* state) {
  if (state == nullptr || pFrames == nullptr || frame < 0 || frame >= slFrames) return;
  state->matrix = bodyAt(frame);
  for (int w = 0; w < cCarState::kWheels; ++w) state->tireMatrix[w] = matrixAt(frame, 1 + w);
  applyFlags(frame, state);
  updateSub(state);
}

void cAdvClip::update(float frame, cCarState* state) {
  if (state == nullptr || pFrames == nullptr) return;
  // Before the first frame, past the last one's whole number, or no number: no frame.
  if (!(frame >= 0.0f && frame < static_cast<float>(slFrames))) return;
  const int32_t i = static_cast<int32_t>(frame);
  if (i >= slFrames) return;
  float t = frame - static_cast<float>(i);
  if (t > 1.0f) t = 1.0f;
  // A whole-number frame or the last one has nothing to blend with: in a 10-frame clip 9.5 shows
  // frame 9. The call runs applyFlags and updateSub itself, hence the return.
  if (!(t > 0.0f) || i + 1 >= slFrames) {
    update(i, state);
    return;
  }
  cArith::lerp(bodyAt(i), bodyAt(i + 1), t, state->matrix);
  for (int w = 0; w < cCarState::kWheels; ++w) cArith::lerp(matrixAt(i, 1 + w), matrixAt(i + 1, 1 + w), t, state->tireMatrix[w]);
  applyFlags(i, state);
  updateSub(state);
}

void cAdvClip::updateSub(cCarState* state) {
  if (state == nullptr) return;
  const _sSerial::_sMatrix34& body = state->matrix;
  const Vec moved = arith::sub(column(body, 3), column(mtxPrevious, 3));
  const float forward = arith::dot(moved, arith::normalize(column(body, 2)));
  if (forward > -kCutDistance && forward < kCutDistance) {
    // Travel of 0.62 turns each wheel by 0.62 / 0.31 = 2 radians; moving backwards turns them
    // back.
    for (float& spin : state->tireRotation) spin += forward / kWheelRadius;
    // The first 0.1 of sideways movement counts as none. Movement of 0.15 gives slide 0.2 and
    // smoke 0.16; 0.3 gives 0.8, held to 0.5 with smoke 0.4, which is 0.8 * 0.5, so smoke does not
    // jump at the limit.
    float slide = (std::fabs(arith::dot(moved, arith::normalize(column(body, 0)))) - 0.1f) * 4.0f;
    float smoke = 0.0f;
    if (slide < 0.0f) {
      slide = 0.0f;
    } else if (slide > 0.5f) {
      slide = 0.5f;
      smoke = 0.4f;
    } else {
      smoke = 0.8f * slide;
    }
    state->tireSmoke[0] = state->tireSmoke[1] = smoke;
    state->tireSmoke[2] = state->tireSmoke[3] = slide;
  }
  // Stored after a cut too, so the next sample is measured from the new place.
  mtxPrevious = body;
}
