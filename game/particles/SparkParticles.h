// cSparkParticles: the sparks a car throws when it scrapes a wall, the road or another car. A
// spark is a point under its own constant acceleration that loses brightness and size every
// frame by fixed factors, bounces off the plane set of the car that threw it (losing more at
// every contact), and dies when too dark, too thin or out of view; there is no lifetime limit.
// On screen it is a streak from where it was drawn last to where it is now, bright at the head
// and fading to the dark colour at the tail, drawn additively in screen pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/zirn_camera.h"
#include "game/particles/Particles.h"

class cSparkParticles : public iParticles {
public:
  // The arguments of store, in the same order.
  struct sSeed {
    uint32_t ulPlaneSet;  // the force field's plane set the spark bounces off
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;      // world units per frame
    _sSerial::_sVector3d vAcceleration;  // added to the velocity every frame
    float fThickness;                    // start size, world units at the particle's depth
    float fRestitution;                  // on the reflected velocity at a contact
    float fContactSizeFactor;
    float fContactBrightnessFactor;
    float fSizeDecay;  // every frame
    float fBrightnessDecay;
    uint32_t ulBrightColor;  // ARGB: the head, and the tail at full brightness
    uint32_t ulDarkColor;    // ARGB: what the tail fades to
  };
  struct sParticle {
    bool bAlive;
    sSeed seed;
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    float fBrightness;
    float fSize;
    // Where the head was drawn last (screen x, y and depth): the next streak's tail.
    _sSerial::_sVector3d vScreen;
    float fPrevBrightness;
    float fScreenSize;  // the last head's half width, the next tail's
  };

  // The strip's texture rectangle of a streak: 32/511 wide and 16/255 high.
  static constexpr float kTextureU = 32.0f / 511.0f;
  static constexpr float kTextureV = 16.0f / 255.0f;

  cSparkParticles() = default;

  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  void update(const cForceField* field) override;
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  void clear() override;

  // False when the seed list is full.
  bool store(uint32_t planeSet, const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity,
             const _sSerial::_sVector3d& acceleration, float thickness, float restitution, float contactSizeFactor,
             float contactBrightnessFactor, float sizeDecay, float brightnessDecay, uint32_t brightColor,
             uint32_t darkColor);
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
