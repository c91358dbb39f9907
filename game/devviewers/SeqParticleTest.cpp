// seqParticleTest: building and releasing the bench, its panel and handle tree, the side-path
// writer and the frame's drawing.
#include "game/devviewers/SeqParticleTest.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtests/DevCamera.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devviewers/TreeHandle.h"
#include "game/effect/Crow.h"
#include "game/effect/EffectManager.h"
#include "game/particles/ForceField.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/ModelObj.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/FileUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

using _sSerial::_sColor8;
using _sSerial::_sTexture;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPanelX = 1280.0f, kPanelY = 128.0f, kPanelW = 560.0f, kPanelH = 480.0f;
// The widths leave an 8-unit margin at both sides and an 8-unit gap between two columns: (560 -
// 24) / 2 = 268 for a half row and 560 - 16 = 544 for a full one.
constexpr float kHalfWidth = (kPanelW - 3.0f * 8.0f) / 2.0f;
constexpr float kFullWidth = kPanelW - 2.0f * 8.0f;

// One row of the slider table. A row with `full` set starts at the left margin and spans both
// columns; otherwise `right` picks the column, so a min and max pair shares one y. The range and
// start value go to the slider unchanged.
struct sSliderRow {
  float y;
  const char* label;
  bool full;
  bool right;
  float min, max, start;
  bool editBox;
};
// The "smoke" page, in the order of seqParticleTest::SLIDER.
const sSliderRow kSliders[seqParticleTest::kSLIDER_NUMBER] = {
    {20, "valocity x min", false, false, -0.1f, 0.1f, 0.0f, false},
    {20, "valocity x max", false, true, -0.1f, 0.1f, 0.0f, false},
    {52, "valocity y min", false, false, -0.1f, 0.1f, 0.01f, false},
    {52, "valocity y max", false, true, -0.1f, 0.1f, 0.01f, false},
    {84, "valocity z min", false, false, -0.1f, 0.1f, 0.0f, false},
    {84, "valocity z max", false, true, -0.1f, 0.1f, 0.0f, false},
    {116, "rotate velocity range", true, false, 0.0f, 0.1f, 0.05f, false},
    {148, "density rate min", false, false, 0.5f, 1.0f, 0.99f, false},
    {148, "density rate max", false, true, 0.5f, 1.0f, 0.99f, false},
    {180, "size min", false, false, 0.0f, 100.0f, 30.0f, false},
    {180, "size max", false, true, 0.0f, 100.0f, 30.0f, false},
    {212, "expansion velocity min", false, false, 0.0f, 2.0f, 0.0f, false},
    {212, "expansion velocity max", false, true, 0.0f, 2.0f, 0.0f, false},
    {252, "vortex fall off", true, false, 1.0f, 2.0f, 1.5f, true},
    {284, "peek strength", true, false, 0.0f, 0.01f, 0.001f, true},
    {316, "vortex range", true, false, 0.0f, 5.0f, 1.0f, true},
    {348, "vortex suction", true, false, 0.0f, 20.0f, 1.0f, true},
};

iRendererDebugger* debugger() { return cRenderer::getDebugger(); }

// A null database gives a null texture here, so onCreate can go on to set up the executor without
// a check of its own.
_sTexture* textureByName(const _sSerial::_sSceneDatabase* db, const char* name) {
  return db != nullptr ? db->getTextureByName(name) : nullptr;
}
// The count is tested first, so index 0 is asked for only when the database holds at least one
// texture.
_sTexture* firstTexture(const _sSerial::_sSceneDatabase* db) {
  return db != nullptr && db->getTextureNumber() > 0 ? db->getTexture(0) : nullptr;
}

// The position is relative to the node the sphere is later hung under, not to the world. The
// caller takes over the new object; in this bench that means adding it to the handle tree.
cSphere3DUI* newSphere(float radius, const _sVector3d& position) {
  auto* s = new cSphere3DUI;
  s->setRadius(radius);
  s->setLocalPosition(position);
  return s;
}

// The course the tree model comes from: the setting, or the circuit.
const cCourseData* treeCourse() {
  // Returns null when there is no course database or when no course carries the wanted identifier.
  const cCourseDB* courses = cCourseDB::_pInstance;
  if (courses == nullptr) return nullptr;
  const char* wanted = std::getenv(seqParticleTest::kCourseSetting);
  // An unset setting and an empty one both select the default course. A name that matches no
  // course does not fall back to it; the search then ends with null and no tree model is loaded.
  if (wanted == nullptr || wanted[0] == '\0') wanted = seqParticleTest::kDefaultCourse;
  for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
    const cCourseData* c = courses->getCourse(i);
    // The match is exact and case-sensitive, and the first course with the identifier wins.
    if (c != nullptr && std::strcmp(c->szIdentifier, wanted) == 0) return c;
  }
  return nullptr;
}

// Finds the file's column by its key instead of a fixed index, then reads that column from the
// dry-day row, so reordering the key table does not break the lookup. The course must not be null;
// a null result means that the key is not in the table.
const char* treeModelPath(const cCourseData* course) {
  for (int32_t k = 0; k < cCourseData::kEnvironmentFiles; ++k) {
    if (std::strcmp(cCourseData::kEnvironmentKey[k], "TreeModelData") == 0) {
      return course->szEnvironment[cCourseData::kDAY_DRY][k];
    }
  }
  return nullptr;
}

}  // namespace

const char* const seqParticleTest::kPathMessage =
    "次のパーティクル用のパスファイルを出力しました。SVN にコミットしてください。";

// The state is built on the first call with the defaults of its members, and every later call
// returns the same object, whichever bench instance asks.
seqParticleTest::sFrameState& seqParticleTest::frameState() {
  static sFrameState s_state;
  return s_state;
}

// The saved colour has no default in the class, so it gets a definite value here until onCreate
// stores the main scene's own background.
seqParticleTest::seqParticleTest() : savedBackground(_sColor8::purple) {}

// Swapping with an empty temporary gives back the vectors' storage, which clear() alone need not
// do. The crow pointers are dropped without deleting the crows; that is onExit's work, so onExit
// has to run before destruction.
seqParticleTest::~seqParticleTest() {
  std::vector<cCrow*>().swap(vecCrow);
  std::vector<sQuad>().swap(vecQuad);
  std::vector<sMeeting>().swap(vecMeeting);
  std::vector<_sVector3d>().swap(rainTester.vecLocal);
  std::vector<_sVector3d>().swap(rainTester.vecWorld);
  std::vector<cRainTester::sPlane>().swap(rainTester.vecPlane);
}

// Builds the bench in dependency order: databases before the objects that take textures or models
// from them, and the crow shader driver before the crows. onExit takes these pairs down the other
// way round, so a step added here needs its counterpart there.
void seqParticleTest::onCreate(void*) {
  // 1. The viewer camera.
  {
    // The eye starts one unit behind the origin and looks along +z. The returned handle is kept
    // because onExit removes the camera by it.
    auto* camera = new cViewerCamera;
    camera->v3Position = {0.0f, 0.0f, -1.0f};
    camera->v3Interest = {0.0f, 0.0f, 1.0f};
    slCameraHandle = devcamera::addActive(devcamera::current(), camera);
  }
  // 2. The effect databases.
  pParticleDatabase = cFileUtil::createSceneDatabaseFromFile("./data/EFFECT/Particle.zfo");
  pWaysideDatabase = cFileUtil::createSceneDatabaseFromFile("./data/EFFECT/Wayside.zfo");
  // 3. Two collision triangles.
  pPlanes = new cPlanes;
  // The plane count is fixed by initialize, so it comes before the setPlane calls. The triangles
  // share the edge from (0, -4, 0) to (0, -4, 4) and form a valley along z. Their windings agree:
  // (B - A) x (C - A) gives (-16, 16, 0) and (16, 16, 0), both pointing up.
  pPlanes->initialize(2);
  pPlanes->setPlane(0, {0.0f, -4.0f, 0.0f}, {0.0f, -4.0f, 4.0f}, {4.0f, 0.0f, -4.0f});
  pPlanes->setPlane(1, {0.0f, -4.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {0.0f, -4.0f, 4.0f});
  // 4. The executor, with the capacities of a race.
  {
    _sTexture* particle = textureByName(pParticleDatabase, "Particle");
    _sTexture* wayside = firstTexture(pWaysideDatabase);
    // The executor is set up with textures that belong to the two databases, so onExit destroys it
    // before them.
    pExecutor = new cParticleExecutor;
    pExecutor->initialize(65536, particle, 1024, particle, 2048, wayside, 120, particle, 0, particle, 128, particle, 128,
                          wayside, 1, textureByName(pParticleDatabase, "LensFlare"), 120, false);
  }
  // 5. The main scene's clearing and background, and the reduced pass.
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    // The old clear switch and colour must be read before the next two calls overwrite them;
    // onExit writes them back.
    bSavedClear = main->isEnableClearColor();
    savedBackground = main->getBackgroundColor();
    main->setEnableClearColor(true);
    main->setBackgroundColor(_sColor8::fromARGB(0xE6, 0x20, 0x00, 0x40));
  }
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) renderer->setEnableUseReducedPass(true, false);
  // 6. The crows.
  pCrowDatabase = cFileUtil::createSceneDatabaseFromFile("./data/EFFECT/crow.zfo");
  // The driver is attached before the crows are initialised from this database. onExit detaches it
  // under the same renderer and manager checks before the database is destroyed.
  if (pCrowDatabase != nullptr && renderer != nullptr && renderer->getShaderDriverManager() != nullptr) {
    renderer->getShaderDriverManager()->attachShaderDriver(pCrowDatabase, nullptr);
  }
  for (int32_t i = 0; i < kCrowNumber; ++i) {
    auto* crow = new cCrow;
    crow->initialize(pCrowDatabase);
    // The target: three draws, z first.
    const float uz = calcRand(1.0f);
    // The draws sit in named locals to fix their order. Each one advances the process-wide rand(),
    // so for a given seed, swapping two lines or adding a draw changes the anchor, spring and
    // start of this crow and of those after it.
    const float uy = calcRand(1.0f);
    const float ux = calcRand(1.0f);
    // With the larger bound first, u = 0 gives +50, u = 0.25 gives +25 and u = 1 gives -50. The
    // anchor thus lies within 50 units of (360, 360, 1890) in x and z and within 3 in y.
    auto lerp = [](float a, float b, float u) { return a * (1.0f - u) + b * u; };
    crow->v3Anchor = {360.0f + lerp(50.0f, -50.0f, ux), 360.0f + lerp(3.0f, -3.0f, uy), 1890.0f + lerp(50.0f, -50.0f, uz)};
    // Each spring component falls between 0 and 0.001, drawn separately per axis.
    const float gx = 0.001f * calcRand(1.0f);
    const float gy = 0.001f * calcRand(1.0f);
    const float gz = 0.001f * calcRand(1.0f);
    crow->v3Spring = {gx, gy, gz};
    // The start is offset from the crow's own anchor by up to 30 units along each axis.
    const float ox = lerp(30.0f, -30.0f, calcRand(1.0f));
    const float oy = lerp(30.0f, -30.0f, calcRand(1.0f));
    const float oz = lerp(30.0f, -30.0f, calcRand(1.0f));
    crow->setPosition({crow->v3Anchor.x + ox, crow->v3Anchor.y + oy, crow->v3Anchor.z + oz});
    // The vector owns the crow from here on; onExit deletes it.
    vecCrow.push_back(crow);
  }
  // 7. - 9.
  rainTester.initialize();
  buildPanel();
  buildHandleTree();
  // 10.
  loadTreeModel();
}

// Builds a tab control with two pages and hooks it into the debugger's interface. The button, text
// box and slider members are plain pointers into this control tree: onExit deletes pTabUI and only
// nulls the others.
void seqParticleTest::buildPanel() {
  pTabUI = new cTabUI;
  pTabUI->setName("test");
  pTabUI->setPosition({kPanelX, kPanelY});
  pTabUI->setSize({kPanelW, kPanelH});
  pTabUI->minimize(true);
  auto* common = new cNullUI;
  common->setName("common");
  pTabUI->addChild(common, iUIControl::kAPPEND);
  auto* smoke = new cNullUI;
  smoke->setName("smoke");
  // The second page starts hidden, leaving "common" as the page on show.
  smoke->setEnableVisible(false);
  pTabUI->addChild(smoke, iUIControl::kAPPEND);

  pPathButton = new cButtonUI;
  pPathButton->setText(kPathButtonText);
  pPathButton->setPosition({8.0f, 16.0f});
  pPathButton->setSize({200.0f, 20.0f});
  common->addChild(pPathButton, iUIControl::kAPPEND);
  pTextBox = new cTextBoxUI;
  pTextBox->setPosition({8.0f, 48.0f});
  // The box starts at y = 48 and is 480 - 56 = 424 high, so it ends at 472 and keeps the 8-unit
  // margin at the bottom.
  pTextBox->setSize({kPanelW - 16.0f, kPanelH - 56.0f});
  common->addChild(pTextBox, iUIControl::kAPPEND);

  // The index serves both as table row and as SLIDER value, and getSlider relies on the two
  // agreeing. A new slider therefore needs its enum entry and its row at the same place.
  for (uint32_t i = 0; i < kSLIDER_NUMBER; ++i) {
    const sSliderRow& row = kSliders[i];
    auto* slider = new cSliderUI;
    slider->setText(row.label);
    // A right-hand slider starts at 8 + 268 + 8 = 284 and ends at 552, again 8 short of the
    // panel's edge.
    slider->setPosition({row.right ? 8.0f + kHalfWidth + 8.0f : 8.0f, row.y});
    slider->setSize({row.full ? kFullWidth : kHalfWidth, 10.0f});
    slider->setRange(row.min, row.max);
    slider->setValue(row.start);
    if (row.editBox) slider->setEnableEditBox(true);
    smoke->addChild(slider, iUIControl::kAPPEND);
    apSlider[i] = slider;
  }
  // Without a debugger the panel still exists and its controls can be read; it is just not
  // attached to any interface.
  if (iRendererDebugger* d = debugger()) {
    if (iUIControl* top = d->getTopUI()) top->addChild(pTabUI, iUIControl::kAPPEND);
    // setStdout is reached through the concrete class, hence the cast. It points the debugger's
    // text output at the panel's box, a link that onExit must cut before the box is deleted.
    if (auto* concrete = dynamic_cast<cRendererDebugger*>(d)) concrete->setStdout(pTextBox);
  }
}

// Creates one root with the vortex sphere, the quad, the box and the tree handle beneath it.
// Positions are local to the parent, so moving a centre carries its corners along. The other
// handle members are borrowed pointers into this tree.
void seqParticleTest::buildHandleTree() {
  pGizmoRoot = new cNull3DUI;
  if (i3DUINode* root = cRenderer::get3DUIRoot()) root->addChild(pGizmoRoot);
  pVortexSphere = newSphere(1.0f, {0.0f, 10.0f, 0.0f});
  pGizmoRoot->addChild(pVortexSphere);
  sQuad quad{};
  quad.pCenter = newSphere(0.05f, {0.0f, 0.0f, 5.0f});
  pGizmoRoot->addChild(quad.pCenter);
  for (int32_t i = 0; i < 4; ++i) {
    // The corners sit on the unit circle at 45, 135, 225 and 315 degrees, which makes a square of
    // side 1.41. Their order around the centre matters: keepQuadFlat takes i + 1 and i + 3 as
    // neighbours and i + 2 as the opposite corner.
    const float a = kPi / 4.0f + static_cast<float>(i) * kPi / 2.0f;
    quad.apCorner[i] = newSphere(0.05f, {std::cos(a), std::sin(a), 0.0f});
    quad.pCenter->addChild(quad.apCorner[i]);
  }
  vecQuad.push_back(quad);
  // Sized here too, so that getMeeting has an entry for the quad before the first update.
  vecMeeting.resize(vecQuad.size());
  pBoxCenter = newSphere(0.05f, {10.0f, 0.0f, 5.0f});
  pGizmoRoot->addChild(pBoxCenter);
  for (uint32_t i = 0; i < 8; ++i) {
    // The corner number encodes the signs: bit 1 for x, bit 0 for y, bit 2 for z, with a set bit
    // meaning -1. Corner 5 (binary 101) is at (1, -1, -1). The tables aLine, aPlane and aV are
    // written for this numbering.
    const float x = 1.0f - 2.0f * static_cast<float>((i >> 1) & 1u);
    const float y = 1.0f - 2.0f * static_cast<float>(i & 1u);
    const float z = 1.0f - 2.0f * static_cast<float>((i >> 2) & 1u);
    apBoxCorner[i] = newSphere(0.05f, {x, y, z});
    pBoxCenter->addChild(apBoxCorner[i]);
  }
  pTreeHandle = new cTreeHandle;
  pTreeHandle->setLocalPosition({-2.0f, 0.0f, 0.0f});
  pGizmoRoot->addChild(pTreeHandle);
  // One pass from the identity matrix gives the new nodes their world matrices before anything
  // asks for world positions.
  pGizmoRoot->update(_sSerial::_sMatrix34::unit);
}

// The model object is created even when no path is found. It then stays uninitialised, which
// placeTreeModel and onDraw test for before using its shapes.
void seqParticleTest::loadTreeModel() {
  pTreeModel = new cEasyModelObj;
  const cCourseData* course = treeCourse();
  const char* path = course != nullptr ? treeModelPath(course) : nullptr;
  if (path != nullptr && path[0] != '\0') pTreeModel->initialize(path, false, nullptr);
}

void seqParticleTest::createParticlePath() const {
  iRendererDebugger* d = debugger();
  if (d != nullptr) d->printf(_sColor8::white, "%s", kPathMessage);
  const cCourseDB* courses = cCourseDB::_pInstance;
  // Without a course database there is nothing to write, and the call ends after the message.
  if (courses == nullptr) return;
  for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
    const cCourseData* course = courses->getCourse(i);
    if (course == nullptr) continue;
    cEffectManager::createSidePath(course);
    // The paths are written whether or not there is a debugger; only the listing of file names
    // depends on it.
    if (d == nullptr) continue;
    for (unsigned long side = 0; side < 2; ++side) {
      char name[cCourseData::kPathSize + 16];
      if (cEffectManager::getSidePathFileName(course, side, name, sizeof name)) d->printf(_sColor8::green, "%s", name);
    }
  }
}

// Called every frame. While the model is loading, it only polls; once loaded, it recomputes height
// and matrix each time, so the tree follows its handle as that is moved.
void seqParticleTest::placeTreeModel() {
  if (pTreeModel == nullptr || pTreeHandle == nullptr) return;
  if (!pTreeModel->isInitialized()) {
    pTreeModel->pollLoading();
    return;
  }
  // The model's height: the y extent of its shapes' boxes.
  float low = 0.0f, high = 0.0f;
  // The first shape sets both bounds, so the initial zeros do not count. A single shape from y = 2
  // to y = 5 gives a height of 3, not 5.
  bool any = false;
  if (const _sSerial::_sShapeHeader* header = pTreeModel->getMergedHeader()) {
    for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
      if (shape == nullptr) continue;
      // The box size is a full extent, so half of it goes to each side: centre 3 and size 4 give 1
      // to 5.
      const float lo = shape->BBoxCenter.y - shape->BBoxSize.y * 0.5f;
      const float hi = shape->BBoxCenter.y + shape->BBoxSize.y * 0.5f;
      low = any ? std::fmin(low, lo) : lo;
      high = any ? std::fmax(high, hi) : hi;
      any = true;
    }
  }
  // The factor is the same 0.1 that shrinks the matrix below, so handle and drawn model agree in
  // size: a model 80 units high gives 8. The two factors must change together. A model without
  // shapes gives 0.
  pTreeHandle->fHeight = 0.1f * (high - low);
  _sSerial::_sMatrix34 m;
  pTreeHandle->calcTreeMatrix(m);
  for (int r = 0; r < 3; ++r) {
    // Only the 3 x 3 part is scaled; the translation column is left alone, or the tree would be
    // pulled towards the origin.
    for (int c = 0; c < 3; ++c) m.m[r][c] *= 0.1f;
  }
  pTreeModel->getOwnWorldMatrix() = m;
}

void seqParticleTest::onUpdate(void*) {
  // 1.
  cRenderer* renderer = cRenderer::getInstance();
  // B, in either case, turns light 0 to the main camera's viewing direction.
  if ((_sInterface::checkKeyboardTrg('B') || _sInterface::checkKeyboardTrg('b')) && renderer != nullptr &&
      renderer->getMainCamera() != nullptr) {
    const _sCamera* camera = renderer->getMainCamera();
    const _sVector3d d{camera->vInterest.x - camera->vPosition.x, camera->vInterest.y - camera->vPosition.y,
                       camera->vInterest.z - camera->vPosition.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Normalised by hand; when eye and interest point coincide there is no direction, and the
    // light keeps its old one. An offset of (0, 0, 2) becomes (0, 0, 1).
    if (len > 0.0f) renderer->setLightDirection(cRenderer::kLIGHT_0, {d.x / len, d.y / len, d.z / len});
  }
  // 2. - 4.
  updateQuadAndBox();
  // The files for the whole course list are written inside this call, so the frame lasts until
  // they are done.
  if (pPathButton != nullptr && pPathButton->isOnReleased()) createParticlePath();
  placeTreeModel();
}

void seqParticleTest::drawOutlines() const {
  cRenderer* renderer = cRenderer::getInstance();
  cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr;
  if (art == nullptr) return;
  for (const sQuad& q : vecQuad) {
    _sVector3d c[4];
    for (int i = 0; i < 4; ++i) q.apCorner[i]->getWorldPosition(c[i]);
    art->drawLine(c[0], c[1], nullptr);
    art->drawLine(c[1], c[2], nullptr);
    art->drawLine(c[2], c[3], nullptr);
    // This line closes the outline between the last corner and the first.
    art->drawLine(c[0], c[3], nullptr);
  }
  // Corner 0 stands for the whole box, since the eight pointers are set together in
  // buildHandleTree and nulled together in onExit.
  if (apBoxCorner[0] == nullptr) return;
  for (const auto& e : aLine) {
    _sVector3d a, b;
    apBoxCorner[e[0]]->getWorldPosition(a);
    apBoxCorner[e[1]]->getWorldPosition(b);
    art->drawLine(a, b, nullptr);
  }
}

void seqParticleTest::drawFloor() {
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  if (cLineArt* art = renderer->getLineArt()) {
    const _sVector4d grey{0.3f, 0.3f, 0.3f, 1.0f};
    // The grid starts at 1 because the axis arrows below take the two lines through the origin.
    // Each pass draws four lines, 36 in total.
    for (int i = 1; i <= 9; ++i) {
      const float f = static_cast<float>(i);
      art->drawLine({f, 0.0f, -10.0f}, {f, 0.0f, 10.0f}, &grey);
      art->drawLine({-f, 0.0f, -10.0f}, {-f, 0.0f, 10.0f}, &grey);
      art->drawLine({-10.0f, 0.0f, f}, {10.0f, 0.0f, f}, &grey);
      art->drawLine({-10.0f, 0.0f, -f}, {10.0f, 0.0f, -f}, &grey);
    }
  }
  renderer->drawVector({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, &_sColor8::red, true);
  renderer->drawVector({0.0f, -10.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, &_sColor8::green, true);
  renderer->drawVector({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}, &_sColor8::blue, true);
}

void seqParticleTest::onDraw(void*) {
  cRenderer* renderer = cRenderer::getInstance();
  // 1.
  if (pExecutor != nullptr) {
    // Without a renderer the particles are lit from straight above.
    const _sVector3d light = renderer != nullptr ? renderer->getLightDirection(cRenderer::kLIGHT_0) : _sVector3d{0.0f, -1.0f, 0.0f};
    pExecutor->draw(cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_MAIN, cParticleExecutor::kSmokeSceneManager,
                    light, 10);
  }
  if (pPlanes != nullptr) pPlanes->draw();
  // 2.
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  for (cCrow* crow : vecCrow) {
    // Crows and tree model are drawn into the main scene, so both are left out when it does not
    // exist.
    if (main != nullptr) crow->draw(main);
  }
  rainTester.draw(main);
  // 3. - 5.
  drawOutlines();
  drawFloor();
  // 6.
  if (pTreeModel != nullptr && pTreeModel->isInitialized() && main != nullptr) pTreeModel->draw(main);
}

// Releases what onCreate built, users before the things they use, and nulls the pointers that the
// per-frame steps test.
void seqParticleTest::onExit(void*) {
  delete pTreeModel;
  pTreeModel = nullptr;
  if (pGizmoRoot != nullptr) {
    // The root is unhooked before it is deleted, so the renderer's tree keeps no pointer to a dead
    // node.
    if (i3DUINode* root = cRenderer::get3DUIRoot()) root->removeChild(pGizmoRoot);
    delete pGizmoRoot;
  }
  pGizmoRoot = nullptr;
  pVortexSphere = nullptr;
  pBoxCenter = nullptr;
  pTreeHandle = nullptr;
  for (cSphere3DUI*& c : apBoxCorner) c = nullptr;
  vecQuad.clear();
  vecMeeting.clear();
  if (pTabUI != nullptr) {
    if (iRendererDebugger* d = debugger()) {
      if (iUIControl* top = d->getTopUI()) top->removeChild(pTabUI);
      // Cut before the panel goes: the text box dies with it, and a later debugger print would
      // otherwise reach a deleted control.
      if (auto* concrete = dynamic_cast<cRendererDebugger*>(d)) concrete->setStdout(nullptr);
    }
    delete pTabUI;
  }
  pTabUI = nullptr;
  pPathButton = nullptr;
  pTextBox = nullptr;
  for (cSliderUI*& s : apSlider) s = nullptr;
  // The crows go before the database they were initialised from.
  for (cCrow* crow : vecCrow) delete crow;
  vecCrow.clear();
  cRenderer* renderer = cRenderer::getInstance();
  if (pCrowDatabase != nullptr) {
    if (renderer != nullptr && renderer->getShaderDriverManager() != nullptr) {
      renderer->getShaderDriverManager()->detachShaderDriver(pCrowDatabase);
    }
    pCrowDatabase->destroy();
    pCrowDatabase = nullptr;
  }
  if (renderer != nullptr) renderer->setEnableUseReducedPass(false, false);
  if (pPlanes != nullptr) pPlanes->destroy();
  delete pPlanes;
  pPlanes = nullptr;
  // The executor is destroyed ahead of the two databases whose textures it was given.
  if (pExecutor != nullptr) pExecutor->destroy();
  delete pExecutor;
  pExecutor = nullptr;
  if (pWaysideDatabase != nullptr) pWaysideDatabase->destroy();
  pWaysideDatabase = nullptr;
  if (pParticleDatabase != nullptr) pParticleDatabase->destroy();
  pParticleDatabase = nullptr;
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setEnableClearColor(bSavedClear);
    main->setBackgroundColor(savedBackground);
  }
  devcamera::remove(devcamera::current(), slCameraHandle);
}
