// cLensFlareParticles: the lens flare of one bright light (the sun by day, the lamps of the
// nearest car at night): a fixed chain of 15 coloured discs laid out along the light's
// direction in a plane 5 units in front of the eye, drawn additively in screen pixels. It has
// no seeds and no simulation: every frame it is given the light (direction, intensity, scale)
// and builds its quads again. Discs that grow past an eighth of the screen's height fade, and
// the fading carries on to every later disc, so one disc too large hides the rest.
#pragma once

#include <cstdint>
#include <memory>

#include "game/particles/Particles.h"

class cLensFlareParticles : public iParticles {
public:
  struct sElement {
    float fOffset;    // lateral, along the perpendicular of the view and the light
    float fPosition;  // axial, along the light
    float fSize;
    uint32_t ulRect;   // texture rectangle index
    uint32_t ulColor;  // ARGB
  };
  struct sRect {
    float fU0, fV0, fU1, fV1;
  };

  // Whatever the count it is initialised with.
  static constexpr uint32_t kCapacity = 24;
  static constexpr uint32_t kElementNumber = 15;
  static constexpr uint32_t kRectNumber = 3;
  // Below this intensity nothing is drawn.
  static constexpr float kMinIntensity = 0.01f;

  cLensFlareParticles() = default;
  // destroy's steps.
  ~cLensFlareParticles() override;

  // The count, camera and flag are not used.
  void initialize(uint32_t count, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  // Nothing: the flare has no simulation.
  void update(const cForceField* field) override;
  // The discs for the kind's own light; the light direction and the flag are not used.
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  // Nothing: the flare keeps no particles.
  void clear() override;

  void setLight(const _sSerial::_sVector3d& light, float intensity, float scale);

  // The strength the chain starts from at an intensity: base strength g (0.8 from 0.3 up,
  // proportionally less below) and flicker k (the integer part of intensity x 1000, modulo 8)
  // give (g + 0.2 x k / 7) x 0.5.
  static float getBaseStrength(float intensity);
  static uint32_t getFlicker(float intensity);
  static float getStartStrength(float intensity);

  const sElement* getElements() const { return pElements.get(); }
  const sRect& getRect(uint32_t i) const { return aRect[i % kRectNumber]; }
  const _sSerial::_sVector3d& getLightVector() const { return vLight; }
  float getIntensity() const { return fIntensity; }
  float getScale() const { return fScale; }

private:
  std::unique_ptr<sElement[]> pElements;
  sRect aRect[kRectNumber] = {};
  _sSerial::_sVector3d vLight = {0.0f, 0.0f, 0.0f};
  float fIntensity = 0.0f;
  float fScale = 1.0f;
};
