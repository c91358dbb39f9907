// cSmokeParticles: tyre and car smoke, dust and spray: soft puffs that drift with their own
// velocity, grow, turn and thin out, and do not collide. Each puff is a screen-facing quad
// shaded as a little dome lit by the race's light direction, sorted back to front and drawn
// with ordinary alpha blending; puffs fade as they grow large on screen and thin out faster
// while nearer the camera than its near distance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/particles/Particles.h"

class cSmokeParticles : public iParticles {
public:
  // The emission request.
  struct sEmitInfo {
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;  // world units per frame
    _sSerial::_sVector3d vThird;     // not read by the kind
    float fSize;
    float fSizeGrowth;  // added every frame
    float fAngle;       // radians
    float fAngleRate;   // added every frame
    float fDensity;     // start opacity, 1 opaque
    float fDensityFactor;
    uint32_t ulBrightColor;  // ARGB of a face turned to the light
    uint32_t ulDarkColor;    // ARGB of a face turned away
    float fBrightness;       // written into every vertex for the shader
    bool bSingleFrame;       // lives for one chain only
    float fU0, fV0, fU1, fV1;
  };
  struct sSeed {
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    float fAngle;
    float fSize;
    float fDensity;
    float fAngleRate;
    float fSizeGrowth;
    float fDensityFactor;
    float fU0, fV0, fU1, fV1;
    uint32_t ulBrightColor;
    uint32_t ulDarkColor;
    float fBrightness;
    bool bSingleFrame;
  };
  // The seed's fields after the alive flag; position, angle, size, density and angle rate hold
  // the current values.
  struct sParticle {
    bool bAlive;
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    float fAngle;
    float fSize;
    float fDensity;
    float fAngleRate;
    float fSizeGrowth;
    float fDensityFactor;
    float fU0, fV0, fU1, fV1;
    uint32_t ulBrightColor;
    uint32_t ulDarkColor;
    float fBrightness;
    bool bSingleFrame;
  };
  // A drawn puff and its distance in front of the camera along the viewing axis.
  struct sPacket {
    sParticle* pParticle;
    float fDepth;
  };

  cSmokeParticles() = default;
  ~cSmokeParticles() override;

  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  // The field is not read.
  void update(const cForceField* field) override;
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  void clear() override;

  // False when the seed list is full.
  bool store(const sEmitInfo& info);
  void initializeParticle(sParticle& particle, const sSeed& seed) const;
  bool stream();
  // The shade, from 0 up, of a corner offset (a, b) across the camera's right and up axes
  // (screen y down) with the z weight along its back axis, lit from the light direction.
  float getLuminance(const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& light,
                     const _sSerial::_sVector2d& offset, float zWeight) const;

  const sSeed* getSeeds() const { return pSeeds.get(); }
  const sParticle* getParticles() const { return pParticles.get(); }
  const std::vector<sPacket>& getPackets() const { return packets; }

private:
  std::unique_ptr<sSeed[]> pSeeds;
  std::unique_ptr<sParticle[]> pParticles;
  // Rebuilt by every chain; its room reserved for the capacity.
  std::vector<sPacket> packets;
};
