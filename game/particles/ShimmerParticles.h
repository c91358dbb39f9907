// cShimmerParticles: heat shimmer. Screen-facing quads that the renderer's "shimmer" shader uses
// to distort the picture behind them: each quad is built in screen pixels at its particle's
// projected position, its corner colours carry a corner code in red and green and its alpha
// the strength of the distortion, and the shader reads a copy of the frame through the render
// state's second texture (the colour buffer of the frame buffer of scene manager 6). A
// particle may live for one drawn frame only, so that the shimmer lasts exactly as long as its
// emitter keeps emitting.
#pragma once

#include <cstdint>
#include <memory>

#include "game/particles/Particles.h"

class cShimmerParticles : public iParticles {
public:
  struct sSeed {
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;  // world units per frame
    float fAngle;                    // the quad's turn on screen, radians
    float fSize;                     // world size
    float fIntensity;                // sets the alpha
    float fVelocityFactor;           // on the velocity every frame
    float fAngleStep;                // added every frame
    float fSizeStep;
    float fIntensityFactor;
    _sSerial::_sVector2d vTextureMin;  // u0, v0
    _sSerial::_sVector2d vTextureMax;  // u1, v1
    bool bSingleFrame;                 // lives for one chain only
  };
  // The seed's fields, holding the current values.
  struct sParticle {
    bool bAlive;
    _sSerial::_sVector3d vPosition;
    _sSerial::_sVector3d vVelocity;
    float fAngle;
    float fSize;
    float fIntensity;
    float fVelocityFactor;
    float fAngleStep;
    float fSizeStep;
    float fIntensityFactor;
    _sSerial::_sVector2d vTextureMin;
    _sSerial::_sVector2d vTextureMax;
    bool bSingleFrame;
  };

  // Below these a particle dies.
  static constexpr float kMinIntensity = 0.007843138f;  // 2/255
  static constexpr float kMinSize = 1.0f;
  // The scene manager whose frame buffer's colour texture the shader reads.
  static constexpr uint32_t kFrameSceneManager = 6;

  cShimmerParticles() = default;

  // Camera and flag are not used.
  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  // The field is not read.
  void update(const cForceField* field) override;
  // Light direction and flag are not used.
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  void clear() override;

  // False when the seed list is full.
  bool store(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity, float velocityFactor,
             float size, float angle, float angleStep, float sizeStep, float intensity, float intensityFactor,
             const _sSerial::_sVector2d& textureMin, const _sSerial::_sVector2d& textureMax, bool singleFrame);
  void initializeParticle(sParticle& particle, const sSeed& seed) const;
  bool stream();

  const sSeed* getSeeds() const { return pSeeds.get(); }
  const sParticle* getParticles() const { return pParticles.get(); }

private:
  std::unique_ptr<sSeed[]> pSeeds;
  std::unique_ptr<sParticle[]> pParticles;
};
