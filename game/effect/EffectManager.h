// cEffectManager: every particle and sprite effect of one race scene. It is initialised with
// the race lighter's scene (course, cars, focus car) and a mode, then ticked, updated and drawn
// once per frame: it owns the particle executor (sparks, smoke, roadside debris, rain drops,
// light trails, heat shimmer, insects, lens flare) and feeds it from one emitter per car, the
// camera's rain slab and the course's lamps; it also owns the tyre marks, the glare sprites
// (scene manager 5) and the mirror glare sprites (scene manager 4), the birds of dry day
// courses and the road ripples of wet ones. The shared scene databases and texture tables come
// from the resource factory (type 0).
//
// Modes: kMODE_RACE (live races: the particle job runs on the pool, no lens flare at night),
// kMODE_REPLAY (replays and demo clips: lens flare at night), kMODE_CAPTURE (photo capture:
// no job, everything on the caller's thread; flare light off, a thinner rain slab, no course
// rain and no car-to-car sparks).
//
// Frame protocol: tick() only when game time advances, then update(), then draw(). Without a
// tick nothing is emitted and the particles stand still, but everything is still drawn.
//
// The unit is split by topic: EffectManager.cpp (set-up, the frame, the aura ids),
// EffectManager_draw.cpp (the draw with the rain slab, insects, course glares, light trails and
// the flare light), EffectManager_sidepath.cpp (side paths and side planes, car-to-car
// sparks). The per-car emitter, the lamps and the shimmer emitter have units of their own.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/app/seam/RaceEffects.h"
#include "game/util/Arith.h"

class cBillboardQueryPacket;
class cBirdGroup;
class cBlackMark;
class cCharacter;
class cCourse;
class cCourseData;
class cCourseRain;
class cEffectResource;
class cParticleExecutor;
class cPathUtil;
class cPlanes;
class cTopmostSpriteArray;
class _sCamera;
namespace LibParticle {
class cConfig;
}

class cEffectManager : public iEffectManager {
public:
  enum MODE_ID : uint32_t {
    kMODE_RACE = 0,
    kMODE_REPLAY = 1,
    kMODE_CAPTURE = 2,
  };
  // Rows of the wayside texture table: the debris pictures.
  enum WAYSIDE_UV_ID : uint32_t {
    WAYSIDE_UV_LEAF = 0,
    WAYSIDE_UV_GRASS = 1,
    WAYSIDE_UV_LEAF_NIGHT = 2,
    WAYSIDE_UV_DUST_0 = 3,
    WAYSIDE_UV_DUST_1 = 4,
  };

  class cActorEmitter;
  class cLightQuery;
  class cHeadLight;
  class cShimmerEmitter;

  // One roadside lamp: its occlusion query at the lamp, its glare colour (ARGB, alpha 0xFF)
  // and size.
  struct sCourseGlare {
    cBillboardQueryPacket* pQuery;  // owned
    uint32_t ulColor;
    float fSize;
  };
  // One insect source: a lamp and the unit direction from it toward the nearest point of the
  // course path.
  struct sInsect {
    _sSerial::_sVector3d v3Position;
    _sSerial::_sVector3d v3Direction;
  };

  static constexpr const char* s_szConfigFileName = iEffectManager::s_szConfigFileName;
  static constexpr const char* s_szCaptureConfigFileName = "./data/EFFECT/ParticleConfigSS.kbo";
  // A car's centre above the ground.
  static constexpr float s_fCarCenterToGround = 0.25f;
  // The capacities of the executor's kinds and sprite arrays.
  static constexpr uint32_t kSparkNumber = 2048;
  static constexpr uint32_t kSmokeNumber = 1024;
  static constexpr uint32_t kWaysideNumber = 1024;
  static constexpr uint32_t kRainNumber = 256;
  static constexpr uint32_t kShimmerNumber = 128;
  static constexpr uint32_t kInsectNumber = 1024;
  static constexpr uint32_t kLensFlareNumber = 24;
  static constexpr uint32_t kGlareSpriteNumber = 128;
  static constexpr uint32_t kBirdBudget = 32;
  static constexpr uint32_t kBirdsPerGroupMax = 32;

  cEffectManager();
  ~cEffectManager() override;
  cEffectManager(const cEffectManager&) = delete;
  cEffectManager& operator=(const cEffectManager&) = delete;

  // Builds everything for the scene (the seam's mode is a MODE_ID); again for another scene.
  void initialize(const iRaceLighter::sScene* scene, long mode, const char* configFile) override;
  void tick() override;
  void update() override;
  void draw() override;
  void onSwitchCamera() override;
  void destroy();
  // Every trail cut, every particle and tyre mark gone, the frame count and the emitters' skid
  // filters 0 (a photo shot starts).
  void clear();
  // Capture mode: every occlusion result made current, every seed streamed, one update run.
  void forceToQuery(const _sScreenCoord& viewport);
  bool forceToStream(const _sCamera* camera, const _sScreenCoord& viewport);
  bool forceToUpdate();
  // Emission, the tyre marks and the birds of one update.
  void onUpdate();
  // Side planes, car-to-car sparks and every emitter's emission.
  void emitOnUpdate();

  // The aura of a driver's car: the local player's by level (10 to 16 give 7 down to 1), the
  // stored one of kinds 1 and 2, none for others.
  static int32_t getCarAuraID(const cCharacter* character);
  // The course's side path of a side (0 left, 1 right) with everything from the last '.'
  // replaced by "_ptcl.pa4" (appended without a '.'), into out of size bytes; false (out
  // empty) when there is no such name or it does not fit.
  static bool getSidePathFileName(const cCourseData* course, unsigned long side, char* out, unsigned long size);
  // Writes both side-path files of the course (a developer tool): false at the first file that
  // cannot be written.
  static bool createSidePath(const cCourseData* course);

  // ---- inspection ----
  MODE_ID getMode() const { return eMode; }
  uint32_t getFrameCount() const { return ulFrameCount; }
  bool isTicked() const { return bTicked; }
  bool isContact() const { return bContact; }
  cParticleExecutor* getExecutor() const { return pExecutor; }
  cBlackMark* getTireMarks() const { return pTireMarks; }
  cCourseRain* getCourseRain() const { return pCourseRain; }
  const std::vector<cBirdGroup*>& getBirdGroups() const { return vpBirdGroup; }
  const std::vector<cActorEmitter*>& getEmitters() const { return vpEmitter; }
  const std::vector<sCourseGlare>& getCourseGlares() const { return vCourseGlare; }
  std::vector<sCourseGlare>& getCourseGlares() { return vCourseGlare; }
  const std::vector<sInsect>& getInsects() const { return vInsect; }
  const std::vector<cPlanes*>& getSidePlanes() const { return vpSidePlanes; }
  cTopmostSpriteArray* getGlareSprites() const { return pGlareSprites; }
  cTopmostSpriteArray* getMirrorGlareSprites() const { return pMirrorGlareSprites; }
  const cPathUtil* getSidePath(uint32_t side) const { return side < 2 ? apSidePath[side] : nullptr; }
  const cPathUtil* getGlarePath() const { return pGlarePath; }
  const LibParticle::cConfig* getConfig() const { return pConfig; }
  const cEffectResource* getResource() const { return pResource; }
  const cArith::cFrustum& getFrustum() const { return cViewFrustum; }
  uint32_t getLightNumber() const { return ulLightNumber; }
  uint32_t getLensFlareNumber() const { return ulLensFlareNumber; }
  // The faces of the last rain slab that took drops, and the drops each took.
  uint32_t getRainFaceNumber() const { return ulRainFaces; }
  uint32_t getRainDropsPerFace() const { return ulRainDropsPerFace; }
  uint32_t getBirdsDrawn() const { return ulBirdsDrawn; }
  // What the last draw gave the executor for the lens flare's light.
  const _sSerial::_sVector3d& getFlareDirection() const { return v3FlareDirection; }
  float getFlareIntensity() const { return fFlareIntensity; }
  float getFlareScale() const { return fFlareScale; }

  // The course behind the scene's seam (null when it is not a cCourse).
  const cCourse* getCourse() const;
  bool isNight() const;
  bool isWet() const;

  // The steps of draw, in its order (each also callable on its own).
  void setFlareLight(const _sCamera& camera);
  void drawRain(const _sCamera& camera);
  void drawLightTrails(const _sCamera& camera, const _sScreenCoord& viewport);
  void drawCourseGlares();
  void drawInsects(const _sCamera& camera);

private:
  // Initialisation steps.
  void loadSidePaths();
  void loadGlarePath();
  void loadBirds();
  // emitOnUpdate's steps.
  void updateSidePlanes();
  void emitContactSparks();

  MODE_ID eMode;
  cEffectResource* pResource;
  const iRaceLighter::sScene* pScene;
  uint32_t ulFrameCount;
  cParticleExecutor* pExecutor;
  cBlackMark* pTireMarks;
  std::vector<cBirdGroup*> vpBirdGroup;
  cCourseRain* pCourseRain;
  cArith::cFrustum cViewFrustum;
  cPathUtil* apSidePath[2];
  cPathUtil* pGlarePath;
  LibParticle::cConfig* pConfig;
  cTopmostSpriteArray* pGlareSprites;
  cTopmostSpriteArray* pMirrorGlareSprites;
  std::vector<cPlanes*> vpSidePlanes;
  std::vector<cActorEmitter*> vpEmitter;
  bool bContact;
  bool bTicked;
  _sSerial::_sVector3d v3CameraPosition;
  std::vector<sCourseGlare> vCourseGlare;
  std::vector<sInsect> vInsect;
  uint32_t ulLightNumber;
  uint32_t ulLensFlareNumber;
  uint32_t ulRainFaces;
  uint32_t ulRainDropsPerFace;
  uint32_t ulBirdsDrawn;
  _sSerial::_sVector3d v3FlareDirection;
  float fFlareIntensity;
  float fFlareScale;
  // The light given to the executor, kept.
  void flare(const _sSerial::_sVector3d& direction, float intensity, float scale);
};
