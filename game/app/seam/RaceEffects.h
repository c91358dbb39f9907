// iEffectManager and iRaceLighter: the race effects (cEffectManager: countdown, weather, birds,
// tyre marks and the others) and the race lighting (cRaceLighter) as the race drives them, with
// the lighting scene the race fills for both each frame (buildScene): the course, one entry per
// car (car model, current and previous car state, centre-path position, whether it is seen from
// outside, its index in the race, aura id, whether it is the focus car), the index in the car
// list of the car the player follows, and whether a player drives the race. The effects
// subsystem implements both; the race makes them through the creators of the race modules
// (game/app/RaceModules.h).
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
      float fPathIndex = 0.0f;                // fractional centre-path index
      bool bExterior = true;                  // false while the car is seen from its own in-car view
      int32_t slIndex = 0;                    // the car's index in the race
      int32_t slAuraID = 0;
      bool bFocus = true;
    };
    const iRaceCourse* pCourse = nullptr;
    std::vector<sCar> vCar;
    uint32_t ulFocusCar = 0;  // index in vCar of the car the player follows
    bool bPlayerRace = true;  // no session, or a session mode outside 7..12
  };

  virtual ~iRaceLighter() = default;
  virtual void initialize(const iRaceCourse* course) = 0;
  virtual void updateShadowCaster(const sScene* scene) = 0;
  virtual void updateCamera(const sScene* scene) = 0;
  virtual void lightCar(const sScene* scene) = 0;
  virtual void updateTone(const sScene* scene, bool bGlare) = 0;
  virtual void lightEffect(const sScene* scene) = 0;
  virtual void lightCourse(const sScene* scene, bool bLightFromCamera) = 0;
  virtual void onBeginDraw(const sScene* scene) = 0;

  // Set by the race: the next course lighting sets the car light directions at once.
  bool bResetLight = false;
  // Set by the race on every camera cut; the lighting does not read it.
  bool bCameraSwitched = false;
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
