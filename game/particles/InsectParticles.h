// cInsectParticles: the small insects that swarm in the cone of light below a course lamp at
// night. Each is a camera-facing textured quad in world space whose texture cell changes at
// random every frame (wing beats); it circles a drifting centre on a spring, glows brighter
// the faster it flies, and dies when it leaves the lamp's light cone, goes behind the eye, or
// has run out of life and slowed down.
//
// The update runs on the particle task thread while the emitters draw from the process's
// shared rand() on the main thread, so the kind draws from a generator of its own, seeded
// with a fixed value by initialize and clear: the swarm is the same whatever the threads'
// timing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/zirn_random_core.h"
#include "game/particles/Particles.h"

class cInsectParticles : public iParticles {
public:
  // The emission request.
  struct sEmitInfo {
    _sSerial::_sVector3d vCenter;      // the point the insect circles
    _sSerial::_sVector3d vDrift;       // the centre's velocity, units per frame
    _sSerial::_sVector3d vStart;       // the first position
    _sSerial::_sVector3d vSpringGain;  // per-axis pull towards the centre
    _sSerial::_sVector3d vLampPoint;   // the light cone's apex
    _sSerial::_sVector3d vLampDirection;  // its unit axis
    float fConeCosine;                 // cosine of its half angle
    float fSize;                       // half size of the quad
    uint32_t ulLife;                   // frames before the insect may fade out
  };
  struct sSeed {
    _sSerial::_sVector3d vCenter;
    _sSerial::_sVector3d vStart;
    _sSerial::_sVector3d vZero;
    uint32_t ulLife;
    _sSerial::_sVector3d vSpringGain;
    _sSerial::_sVector3d vDrift;
    float fSize;
    _sSerial::_sVector3d vLampPoint;
    _sSerial::_sVector3d vLampDirection;
    float fConeCosine;
  };
  struct sParticle {
    bool bAlive;
    _sSerial::_sVector3d vCenter;
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    _sSerial::_sVector3d vAcceleration;
    uint32_t ulLife;
    float fCurrentSize;
    float fU0, fV0, fU1, fV1;
    uint32_t ulColor;  // ARGB
    _sSerial::_sVector3d vSpringGain;
    _sSerial::_sVector3d vDrift;
    float fSize;
    _sSerial::_sVector3d vLampPoint;
    _sSerial::_sVector3d vLampDirection;
    float fConeCosine;
  };

  // The generator's seed, set again by initialize and clear.
  static constexpr uint32_t kRandomSeed = 0x1D5EC7u;

  cInsectParticles() = default;
  // destroy's steps.
  ~cInsectParticles() override;

  // Camera and flag are not used.
  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  // The field is not read.
  void update(const cForceField* field) override;
  // Only the camera is used.
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  void clear() override;

  // False when the seed list is full.
  bool store(const sEmitInfo& info);
  void initializeParticle(sParticle& particle, const sSeed& seed) const;
  bool stream();

  const sSeed* getSeeds() const { return pSeeds.get(); }
  const sParticle* getParticles() const { return pParticles.get(); }

private:
  // rand()'s range over the kind's own generator.
  uint32_t random();

  std::unique_ptr<sSeed[]> pSeeds;
  std::unique_ptr<sParticle[]> pParticles;
  MtRandom generator{kRandomSeed};
};
