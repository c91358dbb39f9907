// iParticles: the base of every particle kind that the particle system drives (sparks, smoke,
// roadside debris, rain, and the night kinds). A kind keeps two fixed tables allocated once in
// initialize, pending seeds and particles with an alive flag, one capacity for both; emission
// appends seeds, and once per frame the seeds are streamed into free particle slots searched
// from the slot after a rotating cursor (seeds that find none are dropped). update moves the
// particles against a force field, chain writes all drawn quads into one triangle strip joined
// by degenerate triangles (n quads, 6n - 2 vertices), and the draw callbacks reflush the strip
// and draw it with a clone of one of the renderer's preset render states.
//
// Threads: seeds belong to the main thread; particles, private cameras and vertices to the
// task that runs update or chain, and to the main thread only while neither runs (streaming);
// the strip's primitive to the main thread. A kind takes no lock.
//
// A kind of capacity 0 has no vertex room and no strip: store is always false and stream,
// chain, reflush and the draws do nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/math/zirn_math.h"

class _sAttribute;
class _sCamera;
class cForceField;
class cStrip;
struct _sScreenCoord;
namespace _sSerial {
class _sState;
class _sTexture;
}  // namespace _sSerial

class iParticles {
public:
  iParticles() = default;
  // Frees nothing: destroy must have run.
  virtual ~iParticles();
  iParticles(const iParticles&) = delete;
  iParticles& operator=(const iParticles&) = delete;

  virtual void initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) = 0;
  // The strip destroyed and deleted, the render state given back to the renderer's presets.
  virtual void destroy();
  // One frame of motion; the field is read only.
  virtual void update(const cForceField* field) = 0;
  // The drawn particles into the strip, seen by the camera in the viewport; cut breaks the
  // link of the streak kinds to their previous frame.
  virtual void chain(const _sCamera& camera, const _sSerial::_sVector3d& light, const _sScreenCoord& viewport,
                     bool cut) = 0;
  // Inside a scene-manager callback: the reflushed strip drawn at once.
  virtual void drawOnCallback();
  // The reflushed strip queued on scene manager n while its packet list has begun.
  virtual void draw(uint32_t sceneManager);
  // Live count, valid vertices, seed count and cursor to 0 (kinds zero their arrays too).
  virtual void clear();
  virtual void clearSeeds();
  // The valid vertices copied into the strip's primitive for this frame's draw.
  virtual void reflush();

  uint32_t getValidVertexNumber() const { return ulValidVertexNumber; }
  uint32_t getParticleNumber() const { return ulParticleNumber; }
  uint32_t getParticleNumberMax() const { return ulCapacity; }
  uint32_t getSeedNumber() const { return ulSeedNumber; }
  uint32_t getCursor() const { return ulCursor; }
  _sSerial::_sState* getState() const { return pState; }
  cStrip* getStrip() const { return pStrip; }

  // A world point in viewport pixels (y down) with its depth: viewProj's rows applied to
  // (point, 1) over its fourth, the depth moved by bias towards 1.
  static void getScreenPosition(const _sSerial::_sVector3d& point, float bias, const _sSerial::_sMatrix44& viewProj,
                                const _sSerial::_sMatrix44& projection, float width, float height,
                                _sSerial::_sVector3d* result);
  // ARGB words a and b blended with the weight's low byte t of 255 (>> 8: t = 255 gives a at
  // 255/256 per channel); alpha always 0xFF.
  static uint32_t blendColor(uint32_t a, uint32_t b, uint32_t weight);

  // 6 x capacity - 2, and 0 for capacity 0, computed without wrapping.
  static unsigned long getVertexRoom(uint32_t capacity);

protected:
  // getScreenPosition without bias in the viewport's width and height, as the kinds project.
  static _sSerial::_sVector3d getViewportPosition(const _sSerial::_sVector3d& point,
                                                  const _sSerial::_sMatrix44& viewProj,
                                                  const _sSerial::_sMatrix44& projection,
                                                  const _sScreenCoord& viewport);
  // The screen size of a world size at the point: size / (-zv x t), zv the point's view depth
  // (negative in front), t = tan(0.5 x the field of view).
  static float getScreenSize(float size, const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& point, float t);

  // The render state cloned from preset id (null without a renderer or its presets) and, when
  // the capacity gives vertex room, a strip of the format whose attribute draws with it. The
  // strip's attribute, or null when there is no strip.
  _sAttribute* setUpDrawing(int32_t presetId, unsigned long format, _sSerial::_sTexture* texture);

  // The seed and particle arrays of a kind: made for the capacity (stored) and cleared; and
  // zeroed with the counters.
  template <class Seed, class Particle>
  void allocate(uint32_t capacity, std::unique_ptr<Seed[]>& seeds, std::unique_ptr<Particle[]>& particles) {
    ulCapacity = capacity;
    seeds = std::make_unique<Seed[]>(capacity);
    particles = std::make_unique<Particle[]>(capacity);
    clearArrays(seeds.get(), particles.get());
  }
  template <class Seed, class Particle>
  void clearArrays(Seed* seeds, Particle* particles) {
    if (seeds != nullptr) std::fill_n(seeds, ulCapacity, Seed{});
    if (particles != nullptr) std::fill_n(particles, ulCapacity, Particle{});
    iParticles::clear();
  }

  // The streaming that every kind shares: each slot whose alive flag is clear, from the one
  // after the cursor round to the cursor itself, takes the next seed (init fills it and sets
  // its alive flag); the cursor follows. True when every seed found a slot; the seeds stay for
  // the owner to drop.
  template <class Particle, class Seed, class Init>
  bool streamSeeds(Particle* particles, const Seed* seeds, Init&& init) {
    if (ulSeedNumber == 0) return true;
    const uint32_t start = ulCursor;
    uint32_t placed = 0;
    for (uint32_t k = 1; k <= ulCapacity && placed < ulSeedNumber; ++k) {
      const uint32_t slot = static_cast<uint32_t>((static_cast<uint64_t>(start) + k) % ulCapacity);
      if (particles[slot].bAlive) continue;
      init(particles[slot], seeds[placed]);
      ++placed;
      ulCursor = slot;
      ++ulParticleNumber;
    }
    return placed == ulSeedNumber;
  }

  // A particle's slot freed.
  template <class Particle>
  void kill(Particle& particle) {
    particle.bAlive = false;
    --ulParticleNumber;
  }

  _sSerial::_sState* pState = nullptr;
  cStrip* pStrip = nullptr;
  uint32_t ulCapacity = 0;
  uint32_t ulParticleNumber = 0;
  uint32_t ulSeedNumber = 0;
  uint32_t ulCursor = 0;
  uint32_t ulValidVertexNumber = 0;
};
