// cRaceLighter: lights one race scene once per frame, after the race has moved its cars and
// cameras. From the course's time of day and weather, the cameras and the cars' head lights it
// decides the renderer's lights (0 the main light, 1 and 2 one per car by its shadow-map index,
// 5 and 6 the effect lights), the course's shader configuration and tone, where the shadow
// casters and the car-specular camera stand, each car model's shadows, visibility, mirror
// drawing, head-light objects, draw priority, shading, brightness and fog, the green byte of
// the two projected-shadow managers' clear colours, and at night the lighting swap around the
// rear-view mirror pass. At night three spot lights (one following the camera, one ahead of
// each car) are evaluated on the CPU for every car; their shape comes from the race-light
// configuration ("./data/EFFECT/RaceLight.kbo", LibRaceLighter::sConfig).
//
// The scene (sScene, the race's iRaceLighter::sScene) hands the course and car models through
// the race's seams: the lighter works on the cCourse and the cCarModel behind them. Only the
// first two entries of the car list are lit, each only when it is a cCarModel with a state; a
// scene without a course, without its focus car among those, or without a renderer, a scene
// camera or a game camera leaves every step without effect.
//
// The carried state: the path searches start from the previous frame's results, the car light
// directions move 10 % of the way toward their target per night frame (at once after
// initialize, after bResetLight or while the start camera plays), and the tone moves toward its
// target unless bResetTone asks for a jump.
//
// The unit is split by topic: RaceLighter.cpp (construction, configuration, the scene, shadow
// casters, camera and cars), RaceLighter_light.cpp (tone, effect lights, course and car lights,
// the spot light), RaceLighter_mirror.cpp (the rear-view mirror at night and the shadow rule).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/zirn_vector3d.h"
#include "game/app/seam/RaceEffects.h"
#include "game/course/CourseCondition.h"

class cCarModel;
class cCourse;
namespace kormelin {
class Stream;
}
namespace LibRaceLighter {
class sConfig;
}

class cRaceLighter : public iRaceLighter {
public:
  // Degrees to radians as the configuration's angles are converted.
  static constexpr float kDegree = 0.017453292f;
  static constexpr const char* kConfigFile = "./data/EFFECT/RaceLight.kbo";

  // A spot light: full strength inside fAngleIn and up to fLengthIn, none outside fAngleEx or
  // beyond fLengthEx (angles are half-angles in radians).
  class cSpotLight {
  public:
    cSpotLight() { initialize(); }
    // The defaults: at the origin, along +z, 15 and 30 degrees, 100 and 150 units, strength 1.
    void initialize();
    void destroy() {}
    // Adds the light's strength at point to accum and steers the horizontal part of dir toward
    // the light by that strength (dir is then normalised unless it is nearly zero).
    void light(const _sSerial::_sVector3d& point, float& accum, _sSerial::_sVector3d& dir) const;

    _sSerial::_sVector3d v3Position;
    _sSerial::_sVector3d v3Direction;
    float fAngleIn;
    float fLengthIn;
    float fAngleEx;
    float fLengthEx;
    float fLuminance;
  };

  cRaceLighter();
  ~cRaceLighter() override;
  cRaceLighter(const cRaceLighter&) = delete;
  cRaceLighter& operator=(const cRaceLighter&) = delete;

  // Prepares for a race on the course (a course that is not a cCourse counts as none): the
  // camera path search from the course's checkpoint 0, the direction from its course code, the
  // configuration reloaded, the next tone and light set at once.
  void initialize(const iRaceCourse* course) override;
  // The configuration file's root when it is a LibRaceLighter::sConfig, else the defaults.
  void loadConfig() { loadConfig(nullptr); }
  // The same over the bytes of a stream read as the configuration file (null: the file).
  void loadConfig(kormelin::Stream* source);
  void destroy();

  void updateShadowCaster(const sScene* scene) override;
  void updateCamera(const sScene* scene) override;
  void lightCar(const sScene* scene) override;
  void updateTone(const sScene* scene, bool bGlare) override;
  void lightEffect(const sScene* scene) override;
  void lightCourse(const sScene* scene, bool bLightFromCamera) override;
  void onBeginDraw(const sScene* scene) override;

  // The mirror pass's callbacks on scene manager 4; the argument is mirrorScene.
  static void _onBeginDrawBackMirror(void* scene);
  static void _onEndDrawBackMirror(void* scene);

  // The shadow rule: on a wet day a drawn shadow goes off and the clipped shadow follows
  // enable; otherwise the drawn shadow follows enable.
  void setEnableShadowingCar(cCarModel* model, bool enable, COURSE_TIME time, COURSE_WEATHER weather) const;

  // The start-camera presentation of the race pack is playing (the 2D layer's race screens).
  static bool isStartCameraPlaying();

  LibRaceLighter::sConfig* pConfig;  // one reference held
  std::string strConfigFile;
  int32_t slCameraPathPoint;
  int32_t slPathDirection;  // +1 or -1
  float fCameraPathIndex;
  bool bResetTone;
  bool bStartCamera;
  sScene mirrorScene;  // the scene the mirror callbacks read, copied at night draws
};
