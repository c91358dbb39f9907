// What the module block builders share: a block filled field by field at byte offsets, and
// the colour-key record list of the kit's modules.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

struct ParticleColourKey;

// A block of `bytes` bytes filled by byte offset.
class Fields {
public:
  explicit Fields(uint32_t bytes) { block_.words.assign(bytes / 4, 0); }

  void u32(uint32_t at, uint32_t v) { block_.words[at / 4] = v; }
  void s32(uint32_t at, int32_t v) { u32(at, static_cast<uint32_t>(v)); }
  void f32(uint32_t at, float v) { u32(at, floatWord(v)); }
  void f32s(uint32_t at, const float* v, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) f32(at + 4 * i, v[i]);
  }
  // Three (minimum, maximum) pairs, X first.
  void ranges(uint32_t at, const float (&v)[3][2]) {
    for (uint32_t axis = 0; axis < 3; ++axis) f32s(at + 8 * axis, v[axis], 2);
  }
  void list(uint32_t at, Block list) { block_.link(at / 4, std::move(list)); }

  Block take() { return std::move(block_); }

private:
  Block block_;
};

// The record list of 20-byte colour keys (time, R, G, B, A).
Block colourKeys(const std::vector<ParticleColourKey>& keys);

}  // namespace velkwriter
