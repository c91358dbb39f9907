// cLightParticles: the streaks that car lamps leave on the screen at night, one light locus
// per lamp, all drawn as one additive triangle strip in screen pixels. Every frame a seed per
// visible lamp (its world position, colour, projected half width, depth blend and distance
// threshold) is added to its locus, and a lamp that is off or too close to the camera asks
// for its locus to be cut. The kind exists only on night courses.
#pragma once

#include <cstdint>
#include <memory>

#include "game/particles/LightLocus.h"
#include "game/particles/Particles.h"

class cLightParticles : public iParticles {
public:
  struct sSeed {
    uint32_t ulLocus;  // used modulo the capacity
    _sSerial::_sVector3d vPosition;
    uint32_t ulColor;  // ARGB
    float fHalfWidth;  // pixels
    float fDepthBlend;
    float fThreshold;  // squared pixels
  };

  // Every locus: 16 dynamic and 32 static ribs, u from 0 to kUEnd.
  static constexpr uint32_t kDynamicPoints = 16;
  static constexpr uint32_t kStaticPoints = 32;
  static constexpr float kUEnd = 0.0626223f;
  // The v of a rib's B end.
  static constexpr float kVEnd = 0.0627451f;
  // The strip's room per locus: both lists' ribs of two vertices, and two joins.
  static constexpr uint32_t kVerticesPerLocus = 100;

  cLightParticles() = default;

  // capacity is the number of loci. Camera and flag are not used.
  void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) override;
  void destroy() override;
  // Every locus fades; the field is not used.
  void update(const cForceField* field) override;
  // The ribs of every locus into the strip; the arguments are not used.
  void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
             bool cut) override;
  void clear() override;

  // False when the seed list is full.
  bool store(uint32_t locus, const _sSerial::_sVector3d& position, uint32_t color, float halfWidth,
             float depthBlend, float threshold);
  // Locus i (modulo the capacity) cut before the next points are added; nothing for capacity 0.
  void cutLightShaft(uint32_t i);
  // The dynamic plus static ribs (or their capacities) of locus i modulo the capacity; 0 for
  // capacity 0.
  uint32_t getPointNumber(uint32_t i) const;
  uint32_t getMaxPointNumber(uint32_t i) const;
  // The requested cuts carried out, then every seed added to its locus, in order; the seeds
  // stay for the owner to drop. False for capacity 0.
  bool stream(const _sScreenCoord& viewport, const _sSerial::_sMatrix44& viewProj,
              const _sSerial::_sMatrix44& projection, float aspect);
  // Every locus's debug ribs.
  void drawRib() const;

  const sSeed* getSeeds() const { return pSeeds.get(); }
  const cLightLocus& getLocus(uint32_t i) const { return pLoci[i % ulCapacity]; }
  bool isCutRequested(uint32_t i) const { return pCutRequests[i % ulCapacity] != 0; }

private:
  std::unique_ptr<sSeed[]> pSeeds;
  std::unique_ptr<cLightLocus[]> pLoci;
  std::unique_ptr<uint8_t[]> pCutRequests;
};
