// iEffectManager and iRaceLighter: the race effects (cEffectManager: countdown, weather, birds,
// tyre marks and the others) and the race lighting (cRaceLighter) as the race drives them, with
// the lighting scene the race fills for both each frame (buildScene): the course, one entry per
// actor (car model, current and previous car state, course position, visible, slot, aura id,
// local car), the local slot and the live flag. The effects subsystem implements both; the race
// makes them through the creators of the race modules (game/app/RaceModules.h).
#pragma once

#include <cstdint>
#include <vector>

class cCarState;
class iCarModel;
class iRaceCourse;

class iRaceLighter {
public:
  struct sScene {
    struct sCar {
      iCarModel* pModel = nullptr;
      const cCarState* pState = nullptr;
      const cCarState* pPrevState = nullptr;  // the entry before the current one in the ring
      float fCoursePosition = 0.0f;
      bool bVisible = false;
      int32_t slSlot = 0;
      int32_t slAuraID = 0;
      bool bLocal = false;
    };
    const iRaceCourse* pCourse = nullptr;
    std::vector<sCar> cars;
    int32_t slLocalSlot = 0;
    bool bLive = true;  // no session, or a session mode outside 7..12
  };

  virtual ~iRaceLighter() = default;
  virtual void initialize(const iRaceCourse* course) = 0;
  virtual void updateShadowCaster(sScene* scene) = 0;
  virtual void updateCamera(sScene* scene) = 0;
  virtual void lightCar(sScene* scene) = 0;
  virtual void updateTone(sScene* scene, bool flag) = 0;
  virtual void lightEffect(sScene* scene) = 0;
  virtual void lightCourse(sScene* scene, bool relight) = 0;
  virtual void onBeginDraw(sScene* scene) = 0;

  bool bRelight = false;         // set by the race
  bool bCameraSwitched = false;  // set by the race
};

class iEffectManager {
public:
  static constexpr const char* s_szConfigFileName = "./data/EFFECT/ParticleConfig.kbo";

  virtual ~iEffectManager() = default;
  virtual void initialize(const iRaceLighter::sScene* scene, long mode, const char* configFile) = 0;
  virtual void tick() = 0;
  virtual void update() = 0;
  virtual void draw() = 0;
  virtual void onSwitchCamera() = 0;
};
