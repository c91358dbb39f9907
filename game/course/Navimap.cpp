// The race's mini-map: the camera above the current racer, the dark square behind the map,
// the racers' icons and the map model.
#include "game/course/Navimap.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/carmodel/CarState.h"
#include "game/course/CourseObjectEx.h"
#include "game/playerdata/CarDB.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/FileUtil.h"

using _sSerial::_sVector3d;

namespace {

// Upper bound on the icon wait in initialize(), so that a load that never completes cannot hang
// the start.
constexpr int kMaxLoadSteps = 100000;

// Looked up anew at each use and null when there is no such manager, so callers test the result.
_sSceneManager* naviManager() { return _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D_NAVI_MAP); }

cShaderDriverManager* driverManager() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

// A square view, 2 x half units wide and high. The depth range is read from the camera itself, so
// fNear and fFar must be set before the call.
void setOrtho(_sCamera* camera, float half) {
  camera->setOrtho(-half, half, -half, half, camera->fNear, camera->fFar);
}

}  // namespace

// Users go before what they use: the model before its scene database, the icon primitive before
// the storage that holds its texture. Each pointer is nulled, so a second call, or one on an empty
// map, does nothing.
void cNavimap::destroy() {
  delete pModel;
  pModel = nullptr;
  if (pSceneDatabase != nullptr) {
    if (cShaderDriverManager* manager = driverManager()) manager->detachShaderDriver(pSceneDatabase);
    pSceneDatabase->destroy();
    pSceneDatabase = nullptr;
  }
  delete pIconPrimitive;
  pIconPrimitive = nullptr;
  if (pIconResources != nullptr) {
    pIconResources->destroy();
    delete pIconResources;
    pIconResources = nullptr;
  }
  delete pBackPrimitive;
  pBackPrimitive = nullptr;
}

// Can be called again, since it first drops what an earlier call made. It also puts fLength back
// to the default, so setLength() has to come after it.
void cNavimap::initialize(const char* mapFile) {
  destroy();
  fLength = kDefaultLength;
  pBackPrimitive = new _sPrimitive();
  pBackPrimitive->attribute.bEnableAlphaBlend = true;
  pBackPrimitive->attribute.uBlendMode = _sAttribute::BlendModeType(0);
  pBackPrimitive->attribute.usSortGroup = 0;

  if (_sSceneManager* navi = naviManager()) {
    _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    _sCamera* camera = navi->getAttachedCamera();
    const _sCamera* mainCamera = main != nullptr ? main->getAttachedCamera() : nullptr;
    if (camera != nullptr) {
      // Copied before setOrtho(), which builds the projection from these two values. Without a
      // main camera the navi camera keeps its own.
      if (mainCamera != nullptr) {
        camera->fNear = mainCamera->fNear;
        camera->fFar = mainCamera->fFar;
      }
      // Half of kDefaultLength, 266 / 2; draw() replaces it with half of the current fLength once
      // there is a racer to follow.
      setOrtho(camera, 133.0f);
    }
  }

  const cCarDB* cars = cCarDB::getInstance();
  const std::string iconFile = std::string(cars != nullptr ? cars->getRoot() : cCarDB::kPlainRoot) + kIconFile;
  cResourceList list;
  list.addFile(iconFile.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  pIconResources = new cResourceStorage();
  pIconResources->initialize(&list);
  pIconResources->load(true);
  // The icons are needed from the first frame: the load is waited for (a read that fails
  // finishes too, so the wait ends).
  for (int step = 0; step < kMaxLoadSteps && !pIconResources->isCompletedLoad(); ++step) {
    // The wait is here, so the loop itself moves the load on: first the file manager's work, then
    // the storage's state.
    if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
    pIconResources->updateLoadingState(10);
  }
  pIconResources->completeDependency();
  pIconPrimitive = new _sPrimitive();
  pIconPrimitive->attribute.bEnableAlphaBlend = true;
  pIconPrimitive->attribute.uBlendMode = _sAttribute::BlendModeType(0);
  pIconPrimitive->attribute.usSortGroup = 15;
  _sSerial::_sSceneDatabase* icons = pIconResources->getSceneDatabase(iconFile.c_str());
  // The primitive only borrows the texture from pIconResources. Without a database or a texture
  // the pointer is not set here.
  if (icons != nullptr && icons->getTextureNumber() > 0) pIconPrimitive->attribute.pTexture = icons->getTexture(0);

  // A null or unreadable map file leaves pModel null; draw() then still shows the square and the
  // icons.
  pSceneDatabase = mapFile != nullptr ? cFileUtil::createSceneDatabaseFromFile(mapFile) : nullptr;
  if (pSceneDatabase != nullptr) {
    pSceneDatabase->deleteTextureFile();
    if (cShaderDriverManager* manager = driverManager()) manager->attachShaderDriver(pSceneDatabase, nullptr);
    if (pSceneDatabase->getShapeHeaderNumber() > 0) {
      // Its own identity world matrix.
      pModel = new cStandardModel();
      pModel->initialize(pSceneDatabase, 0);
    }
  }
}

// Packs the occupied race slots into racers without gaps, so me is an index into that array and
// not a slot. With slot 0 empty and the local actor in slot 1, n is 1 and me is 0.
void cNavimap::draw() {
  sRacer racers[cRace::kSlots] = {};
  int32_t n = 0, me = -1;
  uint32_t courseId = 0;
  const cGameSession* session = cGameSession::getInstance();
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  if (race != nullptr) {
    courseId = race->getCourseKey();
    for (int32_t slot = 0; slot < cRace::kSlots; ++slot) {
      const cActor* actor = race->getActor(slot);
      if (actor == nullptr) continue;
      if (actor == race->getLocalActor()) me = n;
      racers[n].pCarState = actor->pCurrentCarState != nullptr ? actor->pCurrentCarState : &actor->carState;
      // Progress is kept by slot, hence slot here and n on the left.
      racers[n].fRaceRate = race->aProgress[slot].fRaceRate;
      ++n;
    }
  }
  // Without a current racer the map is drawn where the camera stands, without icons.
  if (me < 0) n = 0;
  draw(racers, n, me, courseId);
}

// Places the camera first, because drawBack() and drawIcon() take their axes and projection from
// it. The camera follows the racer even when no packets are being collected; only the drawing is
// skipped then.
void cNavimap::draw(const sRacer* racers, int32_t n, int32_t me, uint32_t courseId) {
  _sSceneManager* navi = naviManager();
  if (navi == nullptr) return;
  const bool withRacer = racers != nullptr && n > 0 && me >= 0 && me < n && racers[me].pCarState != nullptr;
  _sCamera* camera = navi->getAttachedCamera();
  if (withRacer && camera != nullptr) {
    const cCarState& car = *racers[me].pCarState;
    // Column 3 of the car's matrix is its translation. Column 2, used below as the up vector,
    // turns the map with the car.
    const _sVector3d at = {car.matrix.m[0][3], car.matrix.m[1][3], car.matrix.m[2][3]};
    camera->vPosition = {at.x, at.y + 200.0f, at.z};
    camera->vInterest = at;
    camera->vUp = {car.matrix.m[0][2], car.matrix.m[1][2], car.matrix.m[2][2]};
    camera->setLookAt();
    // fLength is the full width of the view: 266 shows 133 units to each side of the car.
    setOrtho(camera, 0.5f * fLength);
  }
  if (!navi->isBeginPacketList()) return;
  if (withRacer) {
    drawBack(*racers[me].pCarState);
    drawIcon(racers, n, me, courseId);
  }
  if (pModel != nullptr) navi->addModel(pModel);
}

// The square is centred 100 below the car and so 300 below the camera that draw() puts 200 above
// it. Its half side equals the projection's half width, so it fills the view.
void cNavimap::drawBack(const cCarState& car) {
  _sSceneManager* navi = naviManager();
  const _sCamera* camera = navi != nullptr ? navi->getAttachedCamera() : nullptr;
  if (camera == nullptr || pBackPrimitive == nullptr) return;
  if (!pBackPrimitive->setup(_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kFormatPC, 4)) return;
  const _sVector3d p = {car.position.x, car.position.y - 100.0f, car.position.z};
  const float m = 0.5f * fLength;
  // The first two rows of the view matrix are the camera's right and up axes in world space;
  // spanning the square with them keeps it aligned to the screen however the car is turned.
  const _sVector3d r0 = {camera->mtxView.m[0][0], camera->mtxView.m[0][1], camera->mtxView.m[0][2]};
  const _sVector3d r1 = {camera->mtxView.m[1][0], camera->mtxView.m[1][1], camera->mtxView.m[1][2]};
  // Zigzag order for a strip: corners 0, 1, 2 and 1, 2, 3 make the two triangles. With fLength
  // 266, corner 0 is p - 133 r0 - 133 r1.
  const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};  // (r0, r1)
  auto* v = static_cast<_sVertexPC*>(pBackPrimitive->getVertexList());
  for (int i = 0; i < 4; ++i) {
    const float a = m * signs[i][0], b = m * signs[i][1];
    v[i] = {p.x + a * r0.x + b * r1.x, p.y + a * r0.y + b * r1.y, p.z + a * r0.z + b * r1.z, kBackColour};
  }
  pBackPrimitive->attribute.ulVertexFormat = kFormatPC;
  navi->addPrimitive(pBackPrimitive);
}

int32_t cNavimap::shownRacers(const sRacer* racers, int32_t n, int32_t me, uint32_t courseId) {
  if (racers == nullptr || n <= 0 || me < 0 || me >= n) return 0;
  if (n > 2) n = 2;  // the race has at most two racers
  // Tests the four bits from bit 20 up: 0x00100000 gives 1 and passes. Other values show both
  // racers.
  if (n == 2 && ((courseId >> 20) & 0xFu) == 1u) {
    // With two racers, 1 - me turns 0 into 1 and 1 into 0.
    const sRacer& other = racers[1 - me];
    const bool flagClear = other.pCarState == nullptr || (other.pCarState->flags & 1u) == 0;
    // The player must be strictly ahead: rates 0.6 against 0.5 hide the opponent, equal rates do
    // not. A missing car state counts as a clear flag.
    if (flagClear && racers[me].fRaceRate > other.fRaceRate) return 1;
  }
  return n;
}

// The caller provides room for 4 vertices for one racer and 10 for two. screen[0] is the player
// whatever the order in the racers array.
uint32_t cNavimap::makeIconStrip(const _sVector3d* screen, int32_t n, _sVertexPT* out) const {
  if (n <= 0 || screen == nullptr || out == nullptr) return 0;
  if (n > 2) n = 2;
  _sVertexPT* v = out;
  const float h = kIconHalfSize;
  if (n == 2) {
    // The opponent (screen[1]) in the lower half of the texture, then two joining vertices.
    const _sVector3d c = {screen[1].x, screen[1].y, kIconDepth};
    // Vertices 0 to 3 are the opponent, 4 repeats 3, 5 repeats 6, and 6 to 9 are the player. The
    // four triangles between the squares each have two equal corners, so they have no area and
    // nothing shows between the icons.
    _sVertexPT* last = addRectangle(c, h, {0.0f, 1.0f}, {1.0f, 0.5f}, v);
    v[4] = *last;
    v += 5;
    const _sVector3d p = {screen[0].x, screen[0].y, kIconDepth};
    addRectangle(p, h, {0.0f, 0.5f}, {1.0f, 0.0f}, v + 1);
    // Copied only after addRectangle() has filled v[1], the player's first corner.
    v[0] = v[1];
    v += 5;
  } else {
    const _sVector3d p = {screen[0].x, screen[0].y, kIconDepth};
    addRectangle(p, h, {0.0f, 0.5f}, {1.0f, 0.0f}, v);
    v += 4;
  }
  return static_cast<uint32_t>(v - out);
}

void cNavimap::drawIcon(const sRacer* racers, int32_t n, int32_t me, uint32_t courseId) {
  const int32_t shown = shownRacers(racers, n, me, courseId);
  if (shown == 0 || pIconPrimitive == nullptr) return;
  _sSceneManager* navi = naviManager();
  const _sCamera* camera = navi != nullptr ? navi->getAttachedCamera() : nullptr;
  if (camera == nullptr) return;
  const _sSerial::_sMatrix44 viewProj = cRenderPass::viewProjOf(camera);
  _sScreenCoord viewport;
  navi->getViewport(&viewport);
  _sVector3d screen[2];
  // The player goes to index 0 and the opponent to index 1, as makeIconStrip() expects.
  getScreenPosition(viewProj, racers[me].pCarState->position, viewport, screen[0]);
  if (shown == 2) {
    const cCarState* other = racers[1 - me].pCarState;
    if (other == nullptr) return;
    getScreenPosition(viewProj, other->position, viewport, screen[1]);
  }
  // Must equal what makeIconStrip() writes, since setup() is asked for this many vertices
  // beforehand: 1 racer gives 4, 2 give 10.
  const uint32_t count = static_cast<uint32_t>(shown * 6 - 2);
  if (!pIconPrimitive->setup(_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kFormatPT, count)) return;
  makeIconStrip(screen, shown, static_cast<_sVertexPT*>(pIconPrimitive->getVertexList()));
  // These vertices are already in viewport pixels, unlike the world positions of drawBack(), which
  // leaves the matrix mode alone.
  pIconPrimitive->attribute.ulMatrixMode = 1;
  pIconPrimitive->attribute.ulVertexFormat = kFormatPT;
  navi->addPrimitive(pIconPrimitive);
}

// Maps -1..1 to pixels with y growing downward. In a 200 x 100 viewport, clip (0.5, 0.5) with w 1
// gives x = (200 + 100) / 2 = 150 and y = (100 - 50) / 2 = 25. The viewport's origin is not added,
// and clip.w must not be zero.
void cNavimap::getScreenPosition(const _sSerial::_sMatrix44& matrix, const _sVector3d& position,
                                 const _sScreenCoord& viewport, _sVector3d& out) const {
  const _sSerial::_sVector4d clip = matrix.transformPoint(position);
  const float w = float(viewport.slWidth), h = float(viewport.slHeight);
  out.x = (w + clip.x / clip.w * w) / 2.0f;
  out.y = (h - clip.y / clip.w * h) / 2.0f;
  out.z = clip.z / clip.w;
}

cNavimap::_sVertexPT* cNavimap::addRectangle(const _sVector3d& c, float h, const _sSerial::_sVector2d& uv0,
                                             const _sSerial::_sVector2d& uv1, _sVertexPT* v) const {
  v[0] = {c.x - h, c.y + h, c.z, uv0.x, uv1.y};
  v[1] = {c.x - h, c.y - h, c.z, uv0.x, uv0.y};
  v[2] = {c.x + h, c.y + h, c.z, uv1.x, uv1.y};
  v[3] = {c.x + h, c.y - h, c.z, uv1.x, uv0.y};
  // The last corner is returned so that makeIconStrip() can repeat it when joining two squares.
  return &v[3];
}
