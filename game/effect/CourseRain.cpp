/*
 * Keeps a fixed pool of ripples that is used as a ring: each showing tick re-places one group at a
 * path point ahead, then resizes, fades and ages all of them. initialize loads the shared ripple
 * database and binds every model to it, tick decides whether ripples show and moves them, and draw
 * only submits what the last tick left. The still-camera test compares the eye with the one stored
 * by the previous tick, so tick is meant to run once per step. The drop type is a separate
 * simulation with its own state.
 */
#include "game/effect/CourseRain.h"

#include <cmath>
#include <cstdlib>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/Course.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/Arith_local.h"
#include "game/util/FileUtil.h"
#include "game/util/PathUtil.h"

namespace {

using Vec = _sSerial::_sVector3d;

constexpr float kRippleLift = 0.3f;
constexpr float kRippleSpread = 5.0f;
// The index of the last kGrowth row, so it has to change together with kRippleLife.
constexpr uint32_t kOldestFrame = 4;
constexpr float kDropOpacity = 0.2f;
constexpr float kDropWidth = 0.015f;
constexpr float kGravity = 0.05f;
constexpr float kDrag = 0.999f;

struct sGrowth {
  float across, up, opacity;
};
// One row per tick of age. The width grows evenly by 0.04, the height levels off after the third
// row, and the opacity halves in the last one.
constexpr sGrowth kGrowth[cCourseRain::kRippleLife] = {
    {0.10f, 0.10f, 0.5f}, {0.14f, 0.14f, 0.6f}, {0.18f, 0.18f, 0.6f}, {0.22f, 0.19f, 0.6f}, {0.26f, 0.20f, 0.3f},
};

cShaderDriverManager* drivers() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

_sCamera* sceneCamera() {
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  return main != nullptr ? main->getAttachedCamera() : nullptr;
}

Vec row(const _sSerial::_sMatrix34& m, int r) { return Vec{m.m[r][0], m.m[r][1], m.m[r][2]}; }

// Writes only the 3x3 part and leaves column 3, the translation, as it was.
void setColumns(_sSerial::_sMatrix34& m, const Vec& c0, const Vec& c1, const Vec& c2) {
  const Vec* c[3] = {&c0, &c1, &c2};
  for (int k = 0; k < 3; ++k) {
    m.m[0][k] = c[k]->x;
    m.m[1][k] = c[k]->y;
    m.m[2][k] = c[k]->z;
  }
}

}  // namespace

// The masked value minus 128 runs from -128 to 127, so the result reaches -k but stays just short
// of +k: for k = 5 it lies between -5 and about 4.96.
float cCourseRain::randomSpread(float k) { return static_cast<float>((std::rand() & 0xFF) - 128) * k / 128.0f; }

void cCourseRain::growth(uint32_t f, float& across, float& up, float& opacity) {
  const sGrowth& g = kGrowth[f < kRippleLife ? f : kRippleLife - 1];
  across = g.across;
  up = g.up;
  opacity = g.opacity;
}

// ---- Ripples ---------------------------------------------------------------------------------

void cCourseRain::cRipple::update(_sSerial::_sMatrix34& view) {
  float across = 0.0f, up = 0.0f, opacity = 0.0f;
  growth(ulFrame, across, up, opacity);
  // Dropping y from the view's rows 0 and 2 keeps the ripple upright however the camera is
  // pitched.
  const Vec a = arith::normalize(Vec{view.m[0][0], 0.0f, view.m[0][2]});
  const Vec b = arith::normalize(Vec{view.m[2][0], 0.0f, view.m[2][2]});
  // The position that tick wrote into column 3 survives this call.
  setColumns(mtxWorld, arith::scale(a, across), Vec{0.0f, up, 0.0f}, arith::scale(b, across));
  model.setTransparency(opacity);
  // The age rises after its row was used, so a new ripple is first shown with row 0. It then runs
  // 1, 2, 3, 4 and stays at 4.
  ulFrame = ulFrame + 1 < kOldestFrame ? ulFrame + 1 : kOldestFrame;
}

// ---- Drops -----------------------------------------------------------------------------------

void cCourseRain::cDrop::init(_sSerial::_sSceneDatabase* db) {
  model.initialize(db, 0);
  model.entryWorldMatrix(&mtxWorld);
  model.enableForcedAlpha(true);
  model.setTransparency(kDropOpacity);
  // Gives 3 to 10 steps. No position or velocity is set here; initPosition has to supply them
  // before the first update.
  slLife = (std::rand() & 7) + 3;
}

void cCourseRain::cDrop::initPosition(_sSerial::_sMatrix34& view, _sSerial::_sVector3d& eye) {
  const Vec right = row(view, 0);
  const Vec depth = row(view, 2);
  // Starts 9 units against view row 2 and 3 units above the eye. The depth spread of 12 then puts
  // the drop between 21 units ahead and about 2.9 behind that start axis's origin.
  v3Position = {eye.x - 9.0f * depth.x, eye.y + 3.0f, eye.z - 9.0f * depth.z};
  v3Position = arith::madd(v3Position, right, randomSpread(6.0f));
  v3Position = arith::madd(v3Position, depth, randomSpread(12.0f));
  v3Position.y += randomSpread(3.0f);
  const float a = randomSpread(0.05f);
  const float b = randomSpread(0.05f);
  v3Velocity = {b, -2.0f, a};
}

void cCourseRain::cDrop::update(_sSerial::_sMatrix34& view, _sSerial::_sVector3d& eye) {
  // The count drops before the test, so a life of 3 gives two ordinary steps and a respawn on the
  // third. A respawned drop still moves in the same step.
  if (--slLife <= 0) {
    initPosition(view, eye);
    slLife = (std::rand() & 7) + 3;
  }
  v3Velocity.y -= kGravity;
  // Drag acts on the velocity that already includes gravity: a fall of -2.0 becomes -2.05 and then
  // about -2.048.
  v3Velocity = arith::scale(v3Velocity, kDrag);
  v3Position = arith::add(v3Position, v3Velocity);
  const float speed = arith::length(v3Velocity);
  if (!(speed > 0.0f)) return;
  const Vec n = arith::scale(v3Velocity, 1.0f / speed);
  // When the motion has almost no part along the view's row 1 (a cosine of 0.005 or less), the
  // streak keeps its previous matrix, although v3Position has moved on.
  if (std::fabs(3.0f * arith::dot(n, row(view, 1))) <= kDropWidth) return;
  // Perpendicular to both the motion and view row 2, so the streak's width lies across the screen.
  const Vec s = arith::normalize(arith::cross(n, row(view, 2)));
  const Vec w = arith::normalize(arith::cross(s, n));
  // At a speed of 2 the streak's length scale is 6; kDropWidth is the lower limit.
  const float length = 3.0f * speed > kDropWidth ? 3.0f * speed : kDropWidth;
  setColumns(mtxWorld, arith::scale(s, kDropWidth), arith::scale(n, length), w);
  mtxWorld.m[0][3] = v3Position.x;
  mtxWorld.m[1][3] = v3Position.y;
  mtxWorld.m[2][3] = v3Position.z;
}

// ---- The course rain -------------------------------------------------------------------------

cCourseRain::cCourseRain()
    : pCourse(nullptr),
      pPath(nullptr),
      slPathStep(1),
      pRippleDatabase(nullptr),
      aRipple{},
      bShowRipples(false),
      v3LastEye{0.0f, 0.0f, 0.0f},
      ulTickCount(0) {
  for (cRipple& r : aRipple) {
    r.mtxWorld = _sSerial::_sMatrix34::unit;
    r.ulFrame = 0;
  }
}

cCourseRain::~cCourseRain() { releaseDatabase(); }

void cCourseRain::releaseDatabase() {
  if (pRippleDatabase == nullptr) return;
  // The drivers are detached while the states still exist, before destroy takes them away. Without
  // a renderer this step is skipped.
  if (cShaderDriverManager* d = drivers()) {
    for (int32_t i = 0; i < pRippleDatabase->getStateNumber(); ++i) {
      if (pRippleDatabase->getState(i) != nullptr) d->detachShaderDriver(pRippleDatabase->getState(i));
    }
  }
  pRippleDatabase->destroy();
  pRippleDatabase = nullptr;
  // The ripples keep no shape of the database that went.
  for (cRipple& r : aRipple) r.model.initialize(static_cast<_sSerial::_sShapeHeader*>(nullptr));
}

void cCourseRain::initialize(const cCourse* course) {
  releaseDatabase();
  pRippleDatabase = cFileUtil::createSceneDatabaseFromFile(kRippleFile);
  if (pRippleDatabase != nullptr) {
    pRippleDatabase->deleteTextureFile();
    if (cShaderDriverManager* d = drivers()) {
      for (int32_t i = 0; i < pRippleDatabase->getStateNumber(); ++i) {
        if (pRippleDatabase->getState(i) != nullptr) d->attachShaderDriver(pRippleDatabase->getState(i), nullptr);
      }
    }
  }
  for (cRipple& r : aRipple) {
    // Also runs when the load failed, with a null database; tick and draw then return early.
    r.model.initialize(pRippleDatabase, 0);
    r.model.entryWorldMatrix(&r.mtxWorld);
    r.model.enableForcedAlpha(true);
    r.model.setTransparency(1.0f);
    r.mtxWorld = _sSerial::_sMatrix34::unit;
    r.ulFrame = 0;
  }
  pCourse = course;
  pPath = course != nullptr ? course->getCenterPath() : nullptr;
  // The first tick therefore measures from the world origin, so ripples normally wait for the
  // second tick, when a real previous eye is known.
  v3LastEye = {0.0f, 0.0f, 0.0f};
  ulTickCount = 0;
}

void cCourseRain::tick(long pathPoint) {
  _sCamera* camera = sceneCamera();
  // This exit leaves the tick count, the stored eye and the show flag unchanged.
  if (camera == nullptr || pRippleDatabase == nullptr) return;
  const float d = arith::distance(camera->vPosition, v3LastEye);
  if (static_cast<double>(d) >= kStillDistance || pPath == nullptr || pPath->getCount() <= 0) {
    bShowRipples = false;
  } else {
    bShowRipples = true;
    // The look-ahead grows with the camera's drift; clamped to the path.
    const auto ahead = static_cast<int64_t>((d * 5.0f * 0.5f + 2.0f) * static_cast<float>(slPathStep));
    // With a step of 1 and d below 0.0925, the look-ahead is under 2.24 and truncates to 2, so
    // path point 10 aims at 12.
    int64_t q = static_cast<int64_t>(pathPoint) + ahead;
    const int64_t last = pPath->getCount() - 1;
    // The count was checked to be positive above, so last is at least 0 and the clamped index is
    // valid.
    q = q < 0 ? 0 : (q > last ? last : q);
    Vec P = pPath->getPoint(static_cast<int32_t>(q));
    P.y += kRippleLift;
    // Picks the group to reuse: tick 7 gives k = 2 and slots 6, 7 and 8. A group comes round again
    // after five ticks, just after its last growth row was shown.
    const uint32_t k = ulTickCount % kRippleLife;
    for (uint32_t i = 0; i < kRipplesPerTick; ++i) {
      cRipple& r = aRipple[kRipplesPerTick * k + i];
      const float x = randomSpread(kRippleSpread);
      const float z = randomSpread(kRippleSpread);
      r.mtxWorld.m[0][3] = P.x + x;
      r.mtxWorld.m[1][3] = P.y;
      r.mtxWorld.m[2][3] = P.z + z;
      r.ulFrame = 0;
    }
    // Follows the placement, so the new ripples get their row 0 size in this tick and the older
    // ones turn to the current view.
    for (cRipple& r : aRipple) r.update(camera->mtxView);
  }
  // Counts hidden ticks too, so the ring may resume at a different group from the one after the
  // last placed.
  ++ulTickCount;
  v3LastEye = camera->vPosition;
}

void cCourseRain::draw() {
  if (!bShowRipples || pRippleDatabase == nullptr) return;
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  if (main == nullptr) return;
  for (cRipple& r : aRipple) {
    // A ripple without a shape is not queued.
    if (r.model.getShapeHeader() != nullptr) main->addModel(&r.model);
  }
}

void cCourseRain::terminate() {
  pCourse = nullptr;
  pPath = nullptr;
  releaseDatabase();
  ulTickCount = 0;
}
