/*
 * Keeps a fixed pool of particles, each tied to a source by index and storing only its offset from
 * it. initialize sizes both lists, setEmitter moves the sources, emit fills a free slot, and
 * update ages the particles and passes them to the executor. Slots are reused, never added.
 */
#include "game/effect/ShimmerEmitter.h"

#include <cstdlib>

#include "engine/math/zirn_Vector2d.h"
#include "game/particles/ParticleExecutor.h"

namespace {

constexpr float kLifeDecay = 0.9f;
constexpr float kLifeEnd = 0.1f;

// The masked value runs from 0 to 32767, so the result lies between about -1 and 1.
float signedUniform() { return static_cast<float>((std::rand() & 0x7FFF) - 0x3FFF) * 0.00006103888f; }

}  // namespace

void cEffectManager::cShimmerEmitter::initialize(uint32_t sources, uint32_t particles) {
  vSource.assign(sources, _sSerial::_sVector3d{0.0f, 0.0f, 0.0f});
  vParticle.assign(particles, sParticle{false, 0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f});
  ulLastSlot = 0;
}

void cEffectManager::cShimmerEmitter::destroy() {
  vParticle.clear();
  vSource.clear();
  ulLastSlot = 0;
}

void cEffectManager::cShimmerEmitter::setEmitter(uint32_t source, const _sSerial::_sVector3d& position) {
  if (source < vSource.size()) vSource[source] = position;
}

// A new particle starts with life 1. The source index is not checked here; update treats an
// unknown one as the origin.
bool cEffectManager::cShimmerEmitter::emit(uint32_t source, const _sSerial::_sVector3d& offset, float, float rise) {
  for (uint32_t i = 0; i < vParticle.size(); ++i) {
    if (vParticle[i].bActive) continue;
    vParticle[i] = sParticle{true, source, offset, 1.0f, rise};
    ulLastSlot = i;
    return true;
  }
  return false;
}

void cEffectManager::cShimmerEmitter::update(cParticleExecutor* executor) {
  for (sParticle& p : vParticle) {
    if (!p.bActive) continue;
    p.v3Offset.y += p.fRise;
    p.fLife *= kLifeDecay;
    if (p.fLife < kLifeEnd) p.bActive = false;  // still sent this once
    // The source is looked up anew at each step, so live particles follow a moving emitter.
    const _sSerial::_sVector3d source =
        p.ulSource < vSource.size() ? vSource[p.ulSource] : _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
    const _sSerial::_sVector3d at = {source.x + p.v3Offset.x, source.y + p.v3Offset.y, source.z + p.v3Offset.z};
    // The random values are drawn whether or not an executor takes the particle.
    const float size = 8.0f + 3.0f * signedUniform();
    // The size falls between about 5 and 11, the angle within 0.03 either way.
    const float angle = 0.03f * signedUniform();
    if (executor == nullptr) continue;
    // The life-based argument falls from 0.23 on the first step (life 0.9) to about 0.07 on the
    // last.
    executor->emitShimmer(at, {0.0f, 0.0f, 0.0f}, 1.0f, size, angle, 0.0f, 1.0f, p.fLife * 0.2f + 0.05f, 1.0f,
                          _sSerial::_sVector2d{0.5f, 0.0f}, _sSerial::_sVector2d{0.75f, 0.5f}, true);
  }
}

uint32_t cEffectManager::cShimmerEmitter::getActiveNumber() const {
  uint32_t n = 0;
  for (const sParticle& p : vParticle) n += p.bActive ? 1 : 0;
  return n;
}
