// cCourseRain: rain hitting the road on a wet course: fifteen small ripple models
// ("./data/DEMO/eff_raindrop_ripple_m.zfo", shape 0) that spring up on the course a little
// ahead of the focus car, three new ones every tick, each growing and fading over five ticks.
// Ripples show only while the main camera stands nearly still (it moved less than 0.0925 since
// the last tick), where they can be seen; a moving camera hides them at once and they go on
// with their old ages when it stops. Without the ripple database the rain is empty and draws
// nothing.
//
// cCourseRain::cDrop is a falling rain streak in front of the camera with its own simulation;
// the course rain itself makes none. Random values come from the process-wide rand(): r(k) is
// ((rand() & 0xFF) - 128) x k / 128. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_model.h"

class cCourse;
class cPathUtil;
namespace _sSerial {
class _sSceneDatabase;
}

class cCourseRain {
public:
  static constexpr const char* kRippleFile = "./data/DEMO/eff_raindrop_ripple_m.zfo";
  static constexpr uint32_t kRippleNumber = 15;
  static constexpr uint32_t kRipplesPerTick = 3;
  static constexpr uint32_t kRippleLife = 5;
  // The camera counts as still below this move between two ticks.
  static constexpr double kStillDistance = 0.0925;

  // One ripple: a model on shape 0 of the ripple database drawn with mtxWorld, its age in ticks.
  struct cRipple {
    _sModel model;
    _sSerial::_sMatrix34 mtxWorld;
    uint32_t ulFrame;

    // Sizes and fades the ripple for its age (it faces the camera around the vertical axis),
    // then ages it (held at 4).
    void update(_sSerial::_sMatrix34& view);
  };

  // A rain streak: a model drawn with mtxWorld, its position, velocity and the steps until it
  // is placed anew in front of the camera.
  struct cDrop {
    _sModel model;
    _sSerial::_sMatrix34 mtxWorld;
    _sSerial::_sVector3d v3Position;
    _sSerial::_sVector3d v3Velocity;
    int32_t slLife;

    // Bound to shape 0 of db, opacity 0.2, 3 to 10 steps to live.
    void init(_sSerial::_sSceneDatabase* db);
    // A new place in front of the eye (view: the camera's view matrix) and a new velocity.
    void initPosition(_sSerial::_sMatrix34& view, _sSerial::_sVector3d& eye);
    // One step: respawned when its life runs out, falling faster with drag, and stretched
    // along its motion on the screen.
    void update(_sSerial::_sMatrix34& view, _sSerial::_sVector3d& eye);
  };

  cCourseRain();
  ~cCourseRain();
  cCourseRain(const cCourseRain&) = delete;
  cCourseRain& operator=(const cCourseRain&) = delete;

  // (Re)loads the ripple database and prepares the ripples for the course.
  void initialize(const cCourse* course);
  // One tick, pathPoint being the focus car's centre-path point (0 without one).
  void tick(long pathPoint);
  // The ripples into scene manager 10 while they show.
  void draw();
  // Releases the database and forgets the course.
  void terminate();

  const cRipple& getRipple(uint32_t i) const { return aRipple[i]; }
  bool isShowingRipples() const { return bShowRipples; }
  uint32_t getTickCount() const { return ulTickCount; }
  _sSerial::_sSceneDatabase* getRippleDatabase() const { return pRippleDatabase; }

  // r(k) of the rain: ((rand() & 0xFF) - 128) x k / 128.
  static float randomSpread(float k);
  // The ripple growth table: sizes across and up and the opacity of age f (0 to 4).
  static void growth(uint32_t f, float& across, float& up, float& opacity);

private:
  void releaseDatabase();

  const cCourse* pCourse;
  const cPathUtil* pPath;
  int32_t slPathStep;
  _sSerial::_sSceneDatabase* pRippleDatabase;  // owned
  cRipple aRipple[kRippleNumber];
  bool bShowRipples;
  _sSerial::_sVector3d v3LastEye;
  uint32_t ulTickCount;
};
