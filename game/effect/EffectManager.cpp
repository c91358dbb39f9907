// cEffectManager: set-up and tear-down, the frame's update, the capture mode's forced steps and
// the aura ids; the race's creators installed.
#include "game/effect/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/app/AppModules.h"
#include "game/app/Rival.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/effect/ActorEmitter.h"
#include "game/effect/BirdGroup.h"
#include "game/effect/BlackMark.h"
#include "game/effect/CourseRain.h"
#include "game/effect/EffectResource.h"
#include "game/effect/HeadLight.h"
#include "game/effect/TopmostSpriteArray.h"
#include "game/effect/UVTable.h"
#include "game/particles/LibParticle.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/ResourceFactory.h"
#include "game/util/FileUtil.h"
#include "game/util/PathUtil.h"

namespace {

// The race makes its effects, and asks for its drivers' auras, through the race modules.
iEffectManager* newEffectManager() { return new cEffectManager(); }

// Race code reaches this class through the two function pointers set here, so it can make effects
// and ask for auras without including the class.
const cAppModuleInstaller kInstaller([](cAppModules& modules) {
  modules.race.newEffectManager = newEffectManager;
  modules.race.getCarAuraID = &cEffectManager::getCarAuraID;
});

constexpr uint32_t kSidePlaneNumber = 6;

// A missing database or texture gives null instead of stopping the set-up, so initialize goes
// through even when the shared resources could not be had.
_sSerial::_sTexture* textureByName(const _sSerial::_sSceneDatabase* db, const char* name) {
  return db != nullptr ? db->getTextureByName(name) : nullptr;
}

_sSerial::_sTexture* firstTexture(const _sSerial::_sSceneDatabase* db) {
  return db != nullptr && db->getTextureNumber() > 0 ? db->getTexture(0) : nullptr;
}

// Tells whether the file can be opened for reading by opening and closing it; a null or empty path
// counts as absent.
bool fileExists(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  FILE* f = cFileUtil::fopen(path, "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace

// Owned pointers must start as null, because initialize begins with destroy, which tests or
// deletes each of them.
cEffectManager::cEffectManager()
    : eMode(kMODE_RACE),
      pResource(nullptr),
      pScene(nullptr),
      ulFrameCount(0),
      pExecutor(nullptr),
      pTireMarks(nullptr),
      pCourseRain(nullptr),
      apSidePath{nullptr, nullptr},
      pGlarePath(nullptr),
      pConfig(nullptr),
      pGlareSprites(nullptr),
      pMirrorGlareSprites(nullptr),
      bContact(false),
      bTicked(false),
      v3CameraPosition{0.0f, 0.0f, 0.0f},
      ulLightNumber(0),
      ulLensFlareNumber(0),
      ulRainFaces(0),
      ulRainDropsPerFace(0),
      ulBirdsDrawn(0),
      v3FlareDirection{0.0f, -1.0f, 0.0f},
      fFlareIntensity(0.0f),
      fFlareScale(1.0f) {}

cEffectManager::~cEffectManager() { destroy(); }

// Null when there is no scene or its course is of another class; isNight and isWet then both
// answer false, which means a dry day.
const cCourse* cEffectManager::getCourse() const {
  return pScene != nullptr ? dynamic_cast<const cCourse*>(pScene->pCourse) : nullptr;
}

// Night is any nonzero value in bits 20 to 23 of the course key, so 0x00100000 is night.
bool cEffectManager::isNight() const {
  const cCourse* c = getCourse();
  return c != nullptr && ((c->getCourseKey() >> 20) & 0xFu) != 0;
}

// Wet is any nonzero value in the next four bits, 24 to 27, independent of the night bits.
bool cEffectManager::isWet() const {
  const cCourse* c = getCourse();
  return c != nullptr && ((c->getCourseKey() >> 24) & 0xFu) != 0;
}

// ---- Set-up ----------------------------------------------------------------------------------

void cEffectManager::initialize(const iRaceLighter::sScene* scene, long mode, const char* configFile) {
  // 1.
  destroy();
  // The scene is kept by pointer and not copied, so it has to outlive its use here. It must be set
  // before getCourse, isNight and isWet are called below, as they all read it.
  pScene = scene;
  // A mode that is neither replay nor capture is taken as a race.
  eMode = mode == kMODE_REPLAY ? kMODE_REPLAY : mode == kMODE_CAPTURE ? kMODE_CAPTURE : kMODE_RACE;
  bTicked = false;
  bContact = false;
  v3CameraPosition = {0.0f, 0.0f, 0.0f};
  ulFrameCount = 0;
  const cCourse* course = getCourse();
  const uint32_t cars = scene != nullptr ? static_cast<uint32_t>(scene->vCar.size()) : 0u;

  // 2. The shared resources, at once.
  if (cResourceFactory* factory = cResourceFactory::getInstance()) {
    pResource = dynamic_cast<cEffectResource*>(factory->create(cResourceFactory::kRESOURCE_TYPE_EFFECT, true));
  }
  const cEffectResource* r = pResource;
  _sSerial::_sSceneDatabase* particleDB = r != nullptr ? r->getSceneDB(cEffectResource::SCENE_DB_PARTICLE) : nullptr;
  _sSerial::_sSceneDatabase* waysideDB = r != nullptr ? r->getSceneDB(cEffectResource::SCENE_DB_WAYSIDE) : nullptr;
  _sSerial::_sSceneDatabase* rainDB = r != nullptr ? r->getSceneDB(cEffectResource::SCENE_DB_RAIN_DROP) : nullptr;
  _sSerial::_sSceneDatabase* glareDB = r != nullptr ? r->getSceneDB(cEffectResource::SCENE_DB_LIGHT_GLARE) : nullptr;

  // 3. One light trail per head and tail lamp at night.
  ulLightNumber = 0;
  // The count goes to the executor as the number of trails, so it has to be complete before the
  // executor is initialized. Cars whose model is not a cCarModel add nothing, and by day it stays
  // 0.
  if (isNight() && scene != nullptr) {
    for (const iRaceLighter::sScene::sCar& car : scene->vCar) {
      if (const auto* model = dynamic_cast<const cCarModel*>(car.pModel)) {
        ulLightNumber += static_cast<uint32_t>(model->lightEffectNodes.size() + model->tailEffectNodes.size());
      }
    }
  }
  // 4.
  ulLensFlareNumber = (!isNight() && isWet()) || (isNight() && eMode == kMODE_RACE) ? 0u : kLensFlareNumber;

  // 5. The executor, its job on the pool unless capturing.
  _sSerial::_sTexture* particle = textureByName(particleDB, "Particle");
  // Sparks, smoke, light trails and shimmer share the one particle texture, and insects share the
  // wayside one. The car count passed is at least 1, even for a scene without cars.
  pExecutor = new cParticleExecutor();
  pExecutor->initialize(kSparkNumber, particle, kSmokeNumber, particle, kWaysideNumber, firstTexture(waysideDB),
                        kRainNumber, firstTexture(rainDB), ulLightNumber, particle, kShimmerNumber, particle,
                        kInsectNumber, firstTexture(waysideDB), ulLensFlareNumber, textureByName(particleDB, "LensFlare"),
                        std::max<uint32_t>(cars, 1u), isNight());
  // An unstarted executor is what lets update and forceToUpdate step it directly; the latter
  // refuses to work once the job has been started.
  if (eMode != kMODE_CAPTURE) pExecutor->start();

  // 6.
  for (uint32_t i = 0; i < cars; ++i) {
    auto* planes = new cPlanes();
    planes->initialize(kSidePlaneNumber);
    // Kept in the order of the scene's cars, one set for each, so the index of a car is also the
    // index of its planes.
    vpSidePlanes.push_back(planes);
  }
  // 7. The configuration; a file of another class gives the defaults too.
  pConfig = LibParticle::loadConfig(configFile != nullptr ? configFile : s_szConfigFileName);
  // 8.
  loadSidePaths();
  // 9.
  pTireMarks = new cBlackMark();
  pTireMarks->initialize(textureByName(particleDB, "TireMark"));
  // 10.
  if (scene != nullptr) {
    for (uint32_t i = 0; i < cars; ++i) {
      auto* emitter = new cActorEmitter();
      // Each emitter is handed the course, configuration, executor and tyre marks, so these must
      // have been set up by now. The number 4 * i gives cars 0, 1 and 2 the values 0, 4 and 8.
      emitter->initialize(&scene->vCar[i], course, pConfig, pExecutor, pTireMarks, 4 * i,
                          r != nullptr ? r->getUVTable(cEffectResource::UV_TABLE_WAYSIDE) : nullptr,
                          r != nullptr ? r->getUVTable(cEffectResource::UV_TABLE_PARTICLE) : nullptr,
                          r != nullptr ? r->getUVTable(cEffectResource::UV_TABLE_GLARE) : nullptr);
      vpEmitter.push_back(emitter);
    }
  }
  // 11.
  pGlareSprites = new cTopmostSpriteArray();
  pGlareSprites->initialize(firstTexture(glareDB), kGlareSpriteNumber);
  pMirrorGlareSprites = new cTopmostSpriteArray();
  pMirrorGlareSprites->initialize(firstTexture(glareDB), kGlareSpriteNumber);
  // 12. to 14.
  loadGlarePath();
  loadBirds();
  if (isWet() && course != nullptr) {
    pCourseRain = new cCourseRain();
    pCourseRain->initialize(course);
  }
}

void cEffectManager::loadGlarePath() {
  const cCourse* course = getCourse();
  const cCourseData* data = course != nullptr ? course->getData() : nullptr;
  if (data == nullptr) return;
  // Row of the course's file table: 0 dry day, 1 wet day, 2 dry night, 3 wet night. The glare path
  // is the last file of the row, and an empty name means the course has none.
  const int32_t env = (isNight() ? 2 : 0) + (isWet() ? 1 : 0);
  const char* name = data->szEnvironment[env][cCourseData::kEnvironmentFiles - 1];
  if (name[0] == '\0') return;
  pGlarePath = new cPathUtil();
  // After a failed load the path object stays behind for destroy to delete, and no glare or insect
  // is made.
  if (!pGlarePath->load(name)) return;
  const cPathUtil* main = course->getCenterPath();
  for (int32_t i = 0; i < pGlarePath->getCount(); ++i) {
    // The vertex fields carry lamp data here: rx, ry and rz are the red, green and blue parts and
    // scale is the size.
    const PATH_VERTEX v = pGlarePath->getVertex(i);
    sCourseGlare g{};
    g.pQuery = new cBillboardQueryPacket();
    g.pQuery->initialize();
    g.pQuery->setPosition({v.x, v.y, v.z});
    g.pQuery->setDepthBias(-0.5f);
    // Clamps before the conversion, since a negative or too large float must not reach the
    // unsigned cast: 1.2 gives 255, 0.5 gives 127, and a negative value or NaN gives 0.
    auto channel = [](float c) {
      const float x = c * 255.0f;
      return x >= 255.0f ? 255u : (x > 0.0f ? static_cast<uint32_t>(x) : 0u);
    };
    // Packed as opaque alpha, red, green, blue: 1, 0.5, 0 becomes 0xFFFF7F00.
    g.ulColor = 0xFF000000u | channel(v.rx) << 16 | channel(v.ry) << 8 | channel(v.rz);
    g.fSize = v.scale;
    vCourseGlare.push_back(g);
  }
  // The insects' lamps: each toward the nearest point of the course path.
  if (main == nullptr || main->getCount() <= 0) return;
  for (int32_t i = 0; i < pGlarePath->getCount(); ++i) {
    const _sSerial::_sVector3d p = pGlarePath->getPoint(i);
    // searchPointEx yields a place along the path, which getPointEx turns back into a position.
    const _sSerial::_sVector3d q = main->getPointEx(main->searchPointEx(p, 0));
    const _sSerial::_sVector3d d = {q.x - p.x, q.y - p.y, q.z - p.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A lamp lying exactly on the path has no direction and is left out; the negated test catches
    // NaN as well. So vInsect can be shorter than vCourseGlare, and their indices need not match.
    if (!(len > 0.0f)) continue;
    vInsect.push_back(sInsect{p, {d.x / len, d.y / len, d.z / len}});
  }
}

// Birds appear only on a dry day and when the course's bird file can be opened. The path is a
// local, because its vertices are needed only while the groups are made.
void cEffectManager::loadBirds() {
  const cCourse* course = getCourse();
  const cCourseData* data = course != nullptr ? course->getData() : nullptr;
  if (data == nullptr || isNight() || isWet() || !fileExists(data->strBirdPath.c_str())) return;
  cPathUtil path;
  if (!path.load(data->strBirdPath.c_str())) return;
  _sSerial::_sSceneDatabase* crows = pResource != nullptr ? pResource->getSceneDB(cEffectResource::SCENE_DB_CROW) : nullptr;
  _sSerial::_sSceneDatabase* kites = pResource != nullptr ? pResource->getSceneDB(cEffectResource::SCENE_DB_KITE) : nullptr;
  for (int32_t i = 0; i < path.getCount(); ++i) {
    const PATH_VERTEX v = path.getVertex(i);
    // The scale field holds the kind, cut to a whole number: 1 is a crow, 2 a kite, and a vertex
    // with another value makes no group.
    const auto kind = static_cast<int32_t>(v.scale);
    if (kind != 1 && kind != 2) continue;
    auto* group = new cBirdGroup();
    // The extent uses rx for both x and z, so the group's box is square seen from above; rz is
    // free to carry the number of birds.
    group->initialize({v.x, v.y, v.z}, {v.rx, v.ry, v.rx});
    _sSerial::_sSceneDatabase* db = kind == 1 ? crows : kites;
    // A negative count is more than the most a group takes.
    const auto wanted = static_cast<uint32_t>(static_cast<int32_t>(v.rz));
    // Without a database the group is still added, only empty.
    const uint32_t n = db == nullptr ? 0u : std::min(wanted, kBirdsPerGroupMax);
    for (uint32_t k = 0; k < n; ++k) group->addBird(kind == 1 ? cBirdGroup::TYPE_CROW : cBirdGroup::TYPE_KITE, db);
    vpBirdGroup.push_back(group);
  }
}

// Run by both initialize and the destructor, and each pointer or list is emptied once released, so
// a second call finds nothing to do. The scene pointer and the frame count are left as they are.
void cEffectManager::destroy() {
  if (pCourseRain != nullptr) {
    pCourseRain->terminate();
    delete pCourseRain;
    pCourseRain = nullptr;
  }
  if (pExecutor != nullptr) {
    pExecutor->destroy();
    delete pExecutor;
    pExecutor = nullptr;
  }
  if (pTireMarks != nullptr) {
    pTireMarks->destroy();
    delete pTireMarks;
    pTireMarks = nullptr;
  }
  for (cPathUtil*& p : apSidePath) {
    delete p;
    p = nullptr;
  }
  delete pGlarePath;
  pGlarePath = nullptr;
  delete pMirrorGlareSprites;
  pMirrorGlareSprites = nullptr;
  delete pGlareSprites;
  pGlareSprites = nullptr;
  if (pResource != nullptr) {
    // The resource came from the factory and goes back to it instead of being deleted here.
    if (cResourceFactory* factory = cResourceFactory::getInstance()) factory->release(pResource);
    pResource = nullptr;
  }
  if (pConfig != nullptr) {
    pConfig->unlink();
    pConfig = nullptr;
  }
  for (cPlanes* p : vpSidePlanes) delete p;
  vpSidePlanes.clear();
  for (cBirdGroup* g : vpBirdGroup) {
    g->destroy();
    delete g;
  }
  vpBirdGroup.clear();
  for (sCourseGlare& g : vCourseGlare) {
    if (g.pQuery != nullptr) {
      g.pQuery->destroy();
      delete g.pQuery;
    }
  }
  vCourseGlare.clear();
  vInsect.clear();
  // The executor, the tyre marks and the configuration handed to the emitters have already been
  // given up at this point, so an emitter's destroy must not use them.
  for (cActorEmitter* e : vpEmitter) {
    e->destroy();
    delete e;
  }
  vpEmitter.clear();
}

// ---- The frame -------------------------------------------------------------------------------

void cEffectManager::tick() {
  bTicked = true;
  ++ulFrameCount;
}

void cEffectManager::update() {
  if (pExecutor == nullptr) return;
  // While no tick has been noted, the emitters, marks and birds stand still and the executor is
  // told to pause, so the effects freeze along with the race.
  if (bTicked) {
    onUpdate();
    pExecutor->setEnablePause(false);
  } else {
    pExecutor->setEnablePause(true);
  }
  // Steps the executor here when its job is not on the pool, as in capture mode; a started one
  // must not be stepped a second time.
  if (!pExecutor->isStarted()) pExecutor->update();
}

void cEffectManager::onUpdate() {
  // Emission goes first: the emitters were given the tyre marks, and the marks are updated after
  // them in the same frame.
  emitOnUpdate();
  if (pTireMarks != nullptr) pTireMarks->update();
  for (cBirdGroup* g : vpBirdGroup) g->update();
}

void cEffectManager::emitOnUpdate() {
  updateSidePlanes();
  // Contact sparks are left out while capturing; the emitters still run and are told the mode, so
  // they can tell the cases apart.
  if (eMode != kMODE_CAPTURE) emitContactSparks();
  for (cActorEmitter* e : vpEmitter) e->onUpdate(ulFrameCount, eMode);
}

void cEffectManager::onSwitchCamera() {
  if (pExecutor != nullptr) pExecutor->resetLocus();
}

// Empties the running effects but keeps every object, so the manager can go on without a new
// initialize. Course glares, insects and birds are not touched, and the frame count given to the
// emitters starts again from 0.
void cEffectManager::clear() {
  if (pExecutor != nullptr) {
    pExecutor->resetLocus();
    pExecutor->clear();
  }
  if (pTireMarks != nullptr) pTireMarks->clear();
  ulFrameCount = 0;
  for (cActorEmitter* e : vpEmitter) e->clear();
}

void cEffectManager::forceToQuery(const _sScreenCoord& viewport) {
  for (sCourseGlare& g : vCourseGlare) {
    if (g.pQuery == nullptr) continue;
    // The work is done in the loop's condition, hence the empty body. It stops as soon as a packet
    // reports false, and after kQueryNumber rounds at the latest, so a packet that keeps answering
    // true cannot hang it.
    for (uint32_t round = 0; round < iQueryPacket::kQueryNumber && g.pQuery->forceToUpdate(viewport); ++round) {
    }
  }
  for (cActorEmitter* e : vpEmitter) e->forceToQuery(viewport);
}

bool cEffectManager::forceToStream(const _sCamera* camera, const _sScreenCoord& viewport) {
  return pExecutor != nullptr && camera != nullptr && pExecutor->forceToStream(*camera, viewport);
}

// Does the steps of onUpdate and then forces the executor on, whether or not a tick was noted. It
// does not advance ulFrameCount, so the emitters see the same number again unless tick is called
// in between. With no executor or a started one it changes nothing and returns false.
bool cEffectManager::forceToUpdate() {
  if (pExecutor == nullptr || pExecutor->isStarted()) return false;
  emitOnUpdate();
  if (pTireMarks != nullptr) pTireMarks->update();
  for (cBirdGroup* g : vpBirdGroup) g->update();
  return pExecutor->forceToUpdate();
}

// ---- Aura ids --------------------------------------------------------------------------------

int32_t cEffectManager::getCarAuraID(const cCharacter* character) {
  if (character == nullptr) return 0;
  if (character->slKind == cCharacter::kKIND_PLAYER) {
    const auto* player = dynamic_cast<const cPlayer*>(character);
    if (player == nullptr) return 0;
    const int32_t level = player->playerData.getRacerClass();
    // The order is reversed: class 10 gives 7 and class 16 gives 1, while 9 or 17 gives 0.
    return level >= 10 && level <= 16 ? 17 - level : 0;
  }
  // Rivals carry their id in their own data, and it is passed on without a range check.
  if (character->slKind == 1 || character->slKind == 2) {
    const auto* rival = dynamic_cast<const cRival*>(character);
    return rival != nullptr ? static_cast<int32_t>(rival->getRivalData().ulCarAuraID) : 0;
  }
  return 0;
}
