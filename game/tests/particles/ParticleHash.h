// The hash of the particle traces: FNV-1a over the bits of the values a trace looks at, and
// of a kind's counters and strip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/database/zirn_vertex_array.h"
#include "engine/math/zirn_math.h"
#include "game/particles/Particles.h"
#include "game/util/Strip.h"

namespace particle_test {

// FNV-1a over the values' bits.
class Hasher {
public:
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  void u(uint32_t v) { bytes(&v, sizeof v); }
  void f(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u(bits);
  }
  void v3(const _sSerial::_sVector3d& v) {
    f(v.x);
    f(v.y);
    f(v.z);
  }
  void m34(const _sSerial::_sMatrix34& m) {
    for (const auto& row : m.m) {
      for (float e : row) f(e);
    }
  }
  void counters(const iParticles& k) {
    u(k.getParticleNumber());
    u(k.getSeedNumber());
    u(k.getCursor());
    u(k.getValidVertexNumber());
  }
  void strip(const iParticles& k, size_t stride) {
    if (k.getStrip() == nullptr) return;
    bytes(k.getStrip()->getVertexArray()->getBuffer(), stride * k.getValidVertexNumber());
  }
  uint64_t value() const { return h_; }

private:
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace particle_test
