// The hash of the particle traces: FNV-1a over the bits of the values a trace looks at, and
// for each kind its counters, the state of its live particles (or loci) and its strip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/database/zirn_vertex_array.h"
#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/InsectParticles.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/Particles.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"
#include "game/util/Strip.h"

namespace particle_test {

// FNV-1a over the values' bits.
class Hasher {
public:
  // The xor comes before the multiply, which is what makes this FNV-1a, and the result depends on
  // the order of the bytes. With n of 0 the hash stays as it was.
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      // The product wraps modulo 2^64, which unsigned arithmetic defines.
      h_ *= 1099511628211ull;
    }
  }
  // Feeds the four bytes in the machine's own order, so a pinned hash holds only between machines
  // of the same byte order.
  void u(uint32_t v) { bytes(&v, sizeof v); }
  // Hashes the bit pattern, not the value: 0.0f and -0.0f compare equal yet hash differently, so a
  // trace shows differences that a float comparison would pass over.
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
  // The cursor counts as well: two runs with equal particles but different cursors would fill
  // different slots at the next stream, and the hash tells them apart at once.
  void counters(const iParticles& k) {
    u(k.getParticleNumber());
    u(k.getSeedNumber());
    u(k.getCursor());
    u(k.getValidVertexNumber());
  }
  // Reads only the valid vertices, because what lies behind them in the buffer is not part of this
  // frame's strip. The stride must be the size of the kind's own vertex type, or the wrong stretch
  // of the buffer is hashed. A kind without a strip, as at capacity 0, adds nothing.
  void strip(const iParticles& k, size_t stride) {
    if (k.getStrip() == nullptr) return;
    bytes(k.getStrip()->getVertexArray()->getBuffer(), stride * k.getValidVertexNumber());
  }
  uint64_t value() const { return h_; }

private:
  uint64_t h_ = 14695981039346656037ull;
};

// Each kind's counters, live particles and strip.
inline void hashKind(Hasher& h, const cSparkParticles& k) {
  h.counters(k);
  for (uint32_t i = 0; i < k.getParticleNumberMax(); ++i) {
    const cSparkParticles::sParticle& p = k.getParticles()[i];
    // The flag goes in for dead slots too, so the same spark in slot 2 or in slot 3 gives two
    // hashes. The rest of a dead slot is skipped, as its leftover values mean nothing.
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.u(p.seed.ulPlaneSet);
    h.v3(p.vPosition);
    h.v3(p.vVelocity);
    for (float x : {p.fBrightness, p.fSize, p.vScreen.x, p.vScreen.y, p.vScreen.z, p.fPrevBrightness, p.fScreenSize}) {
      h.f(x);
    }
  }
  h.strip(k, sizeof(_sSerial::_sVertexPCT));
}
inline void hashKind(Hasher& h, const cSmokeParticles& k) {
  h.counters(k);
  for (uint32_t i = 0; i < k.getParticleNumberMax(); ++i) {
    const cSmokeParticles::sParticle& p = k.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.v3(p.vPosition);
    for (float x : {p.fAngle, p.fSize, p.fDensity, p.fAngleRate, p.fBrightness}) h.f(x);
    h.u(p.bSingleFrame);
  }
  // Smoke and wayside strips are made of PNC vertices, the other kinds' strips of PCT ones.
  h.strip(k, sizeof(_sSerial::_sVertexPNC));
}
inline void hashKind(Hasher& h, const cWaysideParticles& k) {
  h.counters(k);
  for (uint32_t i = 0; i < k.getParticleNumberMax(); ++i) {
    const cWaysideParticles::sParticle& p = k.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.m34(p.mOrientation);
    h.v3(p.vPosition);
    h.v3(p.vVelocity);
    h.f(p.fHalfWidth);
    h.f(p.fHalfHeight);
    h.u(p.ulPlaneSet);
  }
  h.strip(k, sizeof(_sSerial::_sVertexPNC));
}
inline void hashKind(Hasher& h, const cRainParticles& k) {
  h.counters(k);
  for (uint32_t i = 0; i < k.getParticleNumberMax(); ++i) {
    const cRainParticles::sParticle& p = k.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.v3(p.vPosition);
    for (float x : {p.vScreen.x, p.vScreen.y, p.vScreen.z, p.fHalfWidth}) h.f(x);
  }
  h.strip(k, sizeof(_sSerial::_sVertexPCT));
}
inline void hashKind(Hasher& h, const cLightParticles& k) {
  h.counters(k);
  for (uint32_t l = 0; l < k.getParticleNumberMax(); ++l) {
    const cLightLocus::cDynamicPoints& ring = *k.getLocus(l).getDynamicPoints();
    // The point count precedes the points, so a point that moves from one locus to the next
    // changes the hash even when the points' values stay the same.
    h.u(ring.getPointNumber());
    for (uint32_t i = 0; i < ring.getPointNumber(); ++i) {
      const cLightLocus::cDynamicPoints::sPoint& p = ring.getPoint(i);
      h.u(p.ulColor);
      h.v3(p.vA);
      h.v3(p.vB);
      h.f(p.fU);
    }
    const cLightLocus::cStaticPoints& runs = *k.getLocus(l).getStaticPoints();
    h.u(runs.getPointNumber());
    for (uint32_t i = 0; i < runs.getPointNumber(); ++i) {
      const cLightLocus::cStaticPoints::sPoint& p = runs.getPoint(i);
      h.u(p.ulColor);
      h.v3(p.vA);
      h.v3(p.vB);
      h.f(p.fU);
      // The cast keeps the bits of a negative position: -1 goes in as 0xFFFFFFFF.
      h.u(static_cast<uint32_t>(p.slRunPosition));
    }
  }
  h.strip(k, sizeof(_sSerial::_sVertexPCT));
}
inline void hashKind(Hasher& h, const cShimmerParticles& k) {
  h.counters(k);
  for (uint32_t i = 0; i < k.getParticleNumberMax(); ++i) {
    const cShimmerParticles::sParticle& p = k.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.v3(p.vPosition);
    for (float x : {p.fAngle, p.fSize, p.fIntensity}) h.f(x);
  }
  h.strip(k, sizeof(_sSerial::_sVertexPCT));
}
inline void hashKind(Hasher& h, const cLensFlareParticles& k) {
  // No loop over particles here: beyond the counters and the strip, the intensity is the state
  // that is hashed.
  h.counters(k);
  h.f(k.getIntensity());
  h.strip(k, sizeof(_sSerial::_sVertexPCT));
}
inline void hashKind(Hasher& h, const cInsectParticles& k) {
  h.counters(k);
  for (uint32_t i = 0; i < k.getParticleNumberMax(); ++i) {
    const cInsectParticles::sParticle& p = k.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.v3(p.vCenter);
    h.v3(p.vPosition);
    h.v3(p.vVelocity);
    h.u(p.ulLife);
    h.u(p.ulColor);
    h.f(p.fCurrentSize);
    h.f(p.fV0);
  }
  h.strip(k, sizeof(_sSerial::_sVertexPCT));
}

}  // namespace particle_test
