// cEffectManager::cActorEmitter: one car's state turned into particles every frame: tyre smoke
// and body smoke (on even frames), roadside debris by the surface under each wheel, dust and
// stones on dry courses, sparks where the car's corners scrape a wall and where its floor
// bottoms out, heat shimmer after an exhaust after-fire, one tyre-mark point per wheel, and the
// car aura. At night it also owns the car's lamps: a glare for each head light (main view and
// rear-view mirror) and a query for each tail lamp (brake glow), drawn by onDraw.
//
// Random values come from the process-wide rand(): s = ((rand() & 0x7FFF) - 0x3FFF) x
// 0.00006103888 in [-1, 1], r = (rand() & 0x7FFF) x 0.000030518509 in [0, 1]; a range entry
// of the configuration gives ref + range x s per component, a colour range a blend of its two
// colours by rand() & 0xFF.
//
// The unit is split by topic: ActorEmitter.cpp (set-up, the frame's order, smoke, debris, the
// aura and after-fire), ActorEmitter_sparks.cpp (wall and floor sparks, tyre marks, the
// configuration's ranges), ActorEmitter_lamps.cpp (the lamps' drawing and light trails).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_vector3d.h"
#include "game/app/seam/RaceEffects.h"
#include "game/effect/EffectManager.h"
#include "game/effect/ShimmerEmitter.h"

class cBlackMark;
class cCarAura;
class cCarModel;
class cCarState;
class cCourse;
class cSpriteArray;
class cUVTable;
class cVostAfterFire;
struct cCrsColliResult;

class cEffectManager::cActorEmitter {
public:
  static constexpr uint32_t kUnsetColor = 0xFFFFFFFFu;
  static constexpr uint32_t kShimmerFrames = 15;
  static constexpr uint32_t kShimmerParticles = 32;

  cActorEmitter();
  ~cActorEmitter();
  cActorEmitter(const cActorEmitter&) = delete;
  cActorEmitter& operator=(const cActorEmitter&) = delete;

  void initialize(const iRaceLighter::sScene::sCar* car, const cCourse* course, const LibParticle::cConfig* config,
                  cParticleExecutor* executor, cBlackMark* tireMarks, uint32_t trackBase, const cUVTable* wayside,
                  const cUVTable* particle, const cUVTable* glare);
  // One frame of emission; n is the manager's frame count (the mode is not used).
  void onUpdate(uint32_t n, uint32_t mode);
  // count roadside particles of the entry, showing row image of the wayside table, at wheel.
  void emitWayside(uint32_t entry, WAYSIDE_UV_ID image, uint32_t wheel, uint32_t count) const;
  // The lamps' glare into the sprites and the mirror sprites.
  void onDraw(cSpriteArray* sprites, cSpriteArray* mirrorSprites);
  void clear();
  void forceToQuery(const _sScreenCoord& viewport);
  // Reads every head light's visibility and drops it.
  void dump() const;
  void destroy();

  // ---- what the manager reads ----
  const iRaceLighter::sScene::sCar* getCar() const { return pCar; }
  cCarModel* getModel() const;
  const cCarState* getState() const;
  const std::vector<cHeadLight*>& getHeadLights() const { return vpHeadLight; }
  const std::vector<cLightQuery*>& getTailLamps() const { return vpTailLamp; }
  // The body box's four corners in car coordinates.
  const _sSerial::_sVector3d* getBodyBox() const { return av3BodyBox; }
  float getSkidFilter(uint32_t wheel) const { return afSkidFilter[wheel & 3u]; }
  uint32_t getRoadColor(uint32_t k) const { return aulRoadColor[k < 5 ? k : 0]; }
  uint32_t getShimmerFrames() const { return ulShimmerFrames; }
  const cShimmerEmitter& getShimmer() const { return cShimmer; }
  const std::vector<cVostAfterFire*>& getAfterFires() const { return vpAfterFire; }
  cCarAura* getAura() const { return pAura; }
  // The number of particles each kind was handed in the last onUpdate.
  struct sCounts {
    uint32_t ulTireSmoke, ulBodySmoke, ulWayside, ulDust, ulStones, ulWallSparks, ulFloorSparks, ulShimmer, ulMarks;
  };
  const sCounts& getCounts() const { return cCounts; }

private:
  void updateRoadColors();
  void emitSmoke(uint32_t n);
  void emitBodySmoke(uint32_t n);
  void emitAfterFire(uint32_t n);
  void emitRoadside(uint32_t n);
  void emitDust(uint32_t n);
  void emitWallSparks(uint32_t n);
  void emitFloorSparks();
  void layTireMarks();
  void updateAura();

  bool night() const;
  bool wet() const;
  uint32_t courseNumber() const;
  // The colour's low byte as 0..1.
  static float low(uint32_t colour) { return static_cast<float>(colour & 0xFFu); }

  const iRaceLighter::sScene::sCar* pCar;
  const cCourse* pCourse;
  const LibParticle::cConfig* pConfig;
  cParticleExecutor* pExecutor;
  cBlackMark* pTireMarks;
  uint32_t ulTrackBase;
  const cUVTable* pWaysideUV;
  const cUVTable* pParticleUV;
  const cUVTable* pGlareUV;
  cCarAura* pAura;  // owned
  std::vector<cVostAfterFire*> vpAfterFire;  // owned
  cShimmerEmitter cShimmer;
  float afSkidFilter[4];
  uint32_t ulShimmerFrames;
  _sSerial::_sVector3d av3BodyBox[4];
  uint32_t aulRoadColor[5];  // body, wheels 0 to 3
  std::vector<cHeadLight*> vpHeadLight;  // owned
  std::vector<cLightQuery*> vpTailLamp;  // owned
  mutable sCounts cCounts;
};
