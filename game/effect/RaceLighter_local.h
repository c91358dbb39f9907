// Shared by the race lighter's units: the scene resolved into the course, centre path and the
// lit cars behind the seams' pointers, and the cameras and renderer the steps read.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/effect/RaceLighter.h"

class cCamera;
class cCarModel;
class cCarState;
class cCourse;
class cCourseModel;
class cPathUtil;
class cRenderer;
class _sCamera;
class _sSceneManager;

namespace racelighter {

using Vec = _sSerial::_sVector3d;

// One lit car: its model and state, and its entry of the scene.
struct sLitCar {
  cCarModel* model = nullptr;
  const cCarState* state = nullptr;
  const iRaceLighter::sScene::sCar* entry = nullptr;
  uint32_t index = 0;  // in the scene's car list

  Vec position() const;
  Vec forward() const;  // the body matrix's third column
  bool headLightsOn() const;
};

struct sLitScene {
  const cCourse* course = nullptr;
  cCourseModel* courseModel = nullptr;  // null when the course has no cCourseModel
  const cPathUtil* path = nullptr;
  uint32_t code = 0;
  bool circuit = false;
  sLitCar cars[2];
  uint32_t count = 0;  // lit cars, in list order
  const sLitCar* focus = nullptr;
  const sLitCar* other = nullptr;  // the entry 1 - focus when it is lit

  uint32_t time() const { return (code >> 20) & 0xFu; }
  uint32_t weather() const { return (code >> 24) & 0xFu; }
  bool wetDay() const { return time() == 0 && weather() == 1; }
  // The lit car of list index k, or null.
  const sLitCar* byIndex(uint32_t k) const;
};

// False when the scene cannot be lit: no scene, no cCourse, no centre path, or the focus index
// not naming a lit car.
bool resolve(const iRaceLighter::sScene* scene, sLitScene& out);
// The course's cCourse and its cCourseModel, null when absent.
const cCourse* courseOf(const iRaceLighter::sScene* scene);
cCourseModel* courseModelOf(const cCourse* course);

cRenderer* renderer();
// The camera attached to scene manager 10 (the main view), or null.
_sCamera* sceneCamera();
// The main channel's active camera, and the one being blended to while a blend runs (else the
// active one); null without cameras.
const cCamera* activeCamera();
const cCamera* shownCamera();
_sSceneManager* sceneManager(uint32_t n);

Vec normalizeGuarded(const Vec& v);

}  // namespace racelighter
