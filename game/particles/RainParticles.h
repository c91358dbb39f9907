// cRainParticles: falling rain as thin screen-space streaks. Each drop moves in a straight line
// at constant velocity; every frame its streak runs from its screen position in the previous
// frame to the one now, so the streaks show the fall and the camera's own motion together. A
// drop lives until it has left the view; there is no gravity and no lifetime.
//
// Its render state is named "smoke" and, while the renderer has a debugger, listed there in
// the material group "particle".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/zirn_camera.h"
#include "game/particles/Particles.h"

class cRainParticles : public iParticles {
public:
  struct sSeed {
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;  // world units per frame
    float fSize;                     // world units
  };
  struct sParticle {
    bool bAlive;
    sSeed seed;
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    // Where the drop was on screen last frame (x, y in pixels, depth), and its half width there.
    _sSerial::_sVector3d vScreen;
    float fHalfWidth;
  };

  // Every streak's colour: white at alpha 0x33.
  static constexpr uint32_t kStreakColor = 0x33FFFFFFu;
  static constexpr float kMinHalfWidth = 0.75f;

  cRainParticles() = default;

  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  // The field is not read.
  void update(const cForceField* field) override;
  // reset starts every streak one emission velocity behind its drop.
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool reset) override;
  void clear() override;

  // False when the seed list is full.
  bool store(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity, float size);
  // t is tan(0.5 x the streaming camera's field of view).
  void initializeParticle(sParticle& particle, const sSeed& seed, const _sScreenCoord& viewport,
                          const _sSerial::_sMatrix34& view, const _sSerial::_sMatrix44& viewProj,
                          const _sSerial::_sMatrix44& projection, float t) const;
  bool stream(const _sScreenCoord& viewport, const _sSerial::_sMatrix34& view, const _sSerial::_sMatrix44& viewProj,
              const _sSerial::_sMatrix44& projection, float t);

  const sSeed* getSeeds() const { return pSeeds.get(); }
  const sParticle* getParticles() const { return pParticles.get(); }
  const _sCamera& getCamera() const { return camera; }

private:
  std::unique_ptr<sSeed[]> pSeeds;
  std::unique_ptr<sParticle[]> pParticles;
  // Copied from every chain's camera; the next update culls with it.
  _sCamera camera;
};
