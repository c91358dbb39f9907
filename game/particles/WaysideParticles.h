// cWaysideParticles: the debris a car throws up from the road side (dust, grit, stones, dead
// leaves, grass chips). Each particle is a small flat textured quad with its own orientation
// that flies under its own acceleration, is slowed by air in proportion to how flat it meets
// its direction of acceleration, tumbles while it falls, bounces off the plane set of the car
// that threw it (shrinking at every contact), comes to rest lying flat, and dies when it leaves
// the view or has shrunk away. Drawn in world space (camera projection), shaded from the light.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/zirn_camera.h"
#include "game/particles/Particles.h"

class cWaysideParticles : public iParticles {
public:
  // The emission request.
  struct sEmitInfo {
    uint32_t ulPlaneSet;             // the force field's plane set it collides with
    _sSerial::_sMatrix34 mPose;      // orientation, and position in the translation column
    _sSerial::_sVector3d vVelocity;  // world units per frame
    _sSerial::_sVector3d vAcceleration;
    _sSerial::_sMatrix34 mSpin;  // turns the orientation every frame while falling
    float fFriction;             // on the velocity after a bounce
    float fAirResistance;
    float fContactShrink;  // on both half sizes at every contact
    float fBrightness;     // written into every vertex
    float fU0, fV0, fU1, fV1;
    float fHalfWidth;
    float fHalfHeight;
    float fThickness;        // the first corner's lift off the quad's plane
    uint32_t ulBrightColor;  // ARGB of a face turned fully to the light
    uint32_t ulDarkColor;    // ARGB of a face turned away
  };
  struct sSeed {
    _sSerial::_sMatrix34 mPose;
    _sSerial::_sVector3d vVelocity;
    float fHalfWidth;
    float fHalfHeight;
    uint32_t ulPlaneSet;
    _sSerial::_sVector3d vAcceleration;
    // The acceleration normalised (itself when it has no length).
    _sSerial::_sVector3d vAccelerationDirection;
    _sSerial::_sMatrix34 mSpin;
    float fU0, fV0, fU1, fV1;
    float fThickness;
    float fFriction;
    float fAirResistance;
    float fContactShrink;
    uint32_t ulBrightColor;
    uint32_t ulDarkColor;
    float fBrightness;
  };
  struct sParticle {
    bool bAlive;
    // Columns: width axis, height axis, normal; the translation column stays zero.
    _sSerial::_sMatrix34 mOrientation;
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    float fHalfWidth;
    float fHalfHeight;
    uint32_t ulPlaneSet;
    _sSerial::_sVector3d vAcceleration;
    _sSerial::_sVector3d vAccelerationDirection;
    _sSerial::_sMatrix34 mSpin;
    float fU0, fV0, fU1, fV1;
    float fThickness;
    float fFriction;
    float fAirResistance;
    float fContactShrink;
    uint32_t ulBrightColor;
    uint32_t ulDarkColor;
    float fBrightness;
  };

  cWaysideParticles() = default;

  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  void update(const cForceField* field) override;
  // The viewport and the flag are not used.
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  void clear() override;

  // False (nothing changed) when the seed list is full.
  bool store(const sEmitInfo& info);
  void initializeParticle(sParticle& particle, const sSeed& seed) const;
  bool stream();
  // A face's colour for x = -(light . normal): the dark colour at 255/256 when x < 0, else the
  // blend of bright and dark by the low byte of x x 255; alpha 0xFF.
  static uint32_t getColor(const _sSerial::_sVector3d& normal, const _sSerial::_sVector3d& light, uint32_t bright,
                           uint32_t dark);

  const sSeed* getSeeds() const { return pSeeds.get(); }
  const sParticle* getParticles() const { return pParticles.get(); }
  const _sCamera& getCamera() const { return camera; }

private:
  std::unique_ptr<sSeed[]> pSeeds;
  std::unique_ptr<sParticle[]> pParticles;
  // Copied from every chain's camera; the next update culls with it.
  _sCamera camera;
};
