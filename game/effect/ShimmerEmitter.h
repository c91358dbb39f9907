// cEffectManager::cShimmerEmitter: a small pool of heat-haze particles behind a car's exhausts
// after an after-fire. Each particle rises from its exhaust (the source) by its rise a frame
// while its life falls to 90 % a frame; each frame every live particle is handed to the
// executor's shimmer kind, and it dies once its life drops below 0.1 (22 frames from 1.0).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_vector3d.h"
#include "game/effect/EffectManager.h"

class cEffectManager::cShimmerEmitter {
public:
  struct sParticle {
    bool bActive;
    uint32_t ulSource;
    _sSerial::_sVector3d v3Offset;
    float fLife;
    float fRise;
  };

  // sources zero positions and particles inactive slots.
  void initialize(uint32_t sources, uint32_t particles);
  void destroy();
  void setEmitter(uint32_t source, const _sSerial::_sVector3d& position);
  // Into the lowest free slot (none free: dropped); false when dropped.
  bool emit(uint32_t source, const _sSerial::_sVector3d& offset, float unused, float rise);
  // One step of every live particle, each handed to the executor (may be null: nothing sent).
  void update(cParticleExecutor* executor);

  const std::vector<sParticle>& getParticles() const { return vParticle; }
  const std::vector<_sSerial::_sVector3d>& getSources() const { return vSource; }
  uint32_t getLastSlot() const { return ulLastSlot; }
  uint32_t getActiveNumber() const;

private:
  std::vector<sParticle> vParticle;
  std::vector<_sSerial::_sVector3d> vSource;
  uint32_t ulLastSlot = 0;
};
