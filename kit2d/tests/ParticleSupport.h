// Particle descriptors the particle system's tests and the fuzz target's seeds share.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "kit2d/render/kf_particle_billboard.h"

namespace particle_test {

// One point-born particle living 30 frames, white from birth to death, size 1, the cells run
// over the life.
inline KfParticleBillboardDesc desc(int32_t count = 1) {
  KfParticleBillboardDesc d;
  std::memset(&d, 0, sizeof d);
  d.count = count;
  d.lifetime = 30.0f;
  d.birthType = 2;
  d.startSize = 1.0f;
  for (float* key : {d.color0, d.color1, d.color3}) {
    for (int i = 0; i < 4; ++i) key[i] = 1.0f;
  }
  d.patternInterval = -1.0f;
  return d;
}

// One particle living 40 frames whose colour runs red, green, transparent blue, with fade-in and
// fade-out times of 10.
inline KfParticleBillboardDesc colourKeys() {
  KfParticleBillboardDesc d = desc(1);
  const float k0[4] = {1, 0, 0, 1}, k1[4] = {0, 1, 0, 1}, k3[4] = {0, 0, 1, 0};
  std::memcpy(d.color0, k0, sizeof k0);
  std::memcpy(d.color1, k1, sizeof k1);
  std::memcpy(d.color3, k3, sizeof k3);
  d.fadeIn = 10.0f;
  d.fadeOut = 10.0f;
  d.lifetime = 40.0f;
  return d;
}

// 64 particles born on a ring with radial velocities, drag, spin about the emitter's axis,
// cells by rate, growth, sprite spin and fading colour, with an end of emission.
inline KfParticleBillboardDesc golden() {
  KfParticleBillboardDesc d = desc(64);
  d.emissionPeriod = 40.0f;
  d.endEmission = 150.0f;
  d.lifetime = 45.0f;
  d.lifetimeRange = 15.0f;
  d.birthType = 0;
  d.birthRadius = 20.0f;
  d.radial = 1;
  d.radialSpeed = 2.0f;
  d.radialSpeedRange = 0.5f;
  d.radialElevation = 30.0f;
  d.radialElevationRange = 20.0f;
  d.acceleration[1] = -0.05f;
  d.drag = 0.02f;
  d.axisSpin = 2.0f;
  d.axisSpinRange = 1.0f;
  d.patternTable = 1;
  d.patternCount = 16;
  d.patternInterval = 3.0f;
  d.startSize = 4.0f;
  d.startSizeRange = 1.0f;
  d.sizeGrowth = 0.1f;
  d.startAngleRange = 180.0f;
  d.spriteSpin = 4.0f;
  d.fadeIn = 5.0f;
  d.fadeOut = 10.0f;
  d.color3[3] = 0.0f;
  return d;
}

// The descriptor as a parameter block holds it: its 56 words, little-endian.
inline std::string bytes(const KfParticleBillboardDesc& d) {
  uint32_t words[sizeof d / 4];
  std::memcpy(words, &d, sizeof d);
  std::string out;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
  }
  return out;
}

}  // namespace particle_test
