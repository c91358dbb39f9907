// The car selector: its two caches and slots, the changers and colour changes, the cross-fade
// and borer counters, placement of the cars and the wipe box, and drawing.
#include "game/carmodel/CarSelector.h"

#include <cstring>
#include <string>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/GameSession.h"
#include "game/app/seam/CarModel.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/seam/CourseModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/renderer/CarCache.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/FileUtil.h"

const char cCarSelector::kBorerDatabasePath[] = "/BoringCube.zfo";
const char cCarSelector::kBorerShaderName[] = "borer";

namespace {

constexpr uint32_t kMain = cRenderer::kSCENE_MANAGER_ID_MAIN;
constexpr uint32_t kBlend = cRenderer::kSCENE_MANAGER_ID_BLEND;
constexpr uint32_t kBored = cRenderer::kSCENE_MANAGER_ID_BORED;

// Drops the preview bit, so a car's ordinary model and its preview compare equal: 0x80000102 and
// 0x00000102 both give 0x0102.
uint32_t low16(uint32_t key) { return key & 0xFFFFu; }

// The course record whose name is the given one; -1 when the course database holds none.
int32_t findCourseByName(const cCourseDB* db, const char* name) {
  if (db == nullptr || name == nullptr) return -1;
  for (int32_t i = 0; i < db->getCourseCount(); ++i) {
    const cCourseData* c = db->getCourse(i);
    if (c != nullptr && std::strcmp(c->szName, name) == 0) return i;
  }
  return -1;
}

cShaderDriverManager* driverManager() {
  cRenderer* r = cRenderer::getInstance();
  return r != nullptr ? r->getShaderDriverManager() : nullptr;
}

}  // namespace

// ---- Set-up ----

void cCarSelector::initialize(unsigned long resourceSlots, unsigned long modelSlots, bool requestFlag,
                              const char* courseName) {
  // 1.
  bRequestFlag = requestFlag;
  // The backdrop is optional: an unknown name, no course database or no registered maker leaves
  // pCourseModel null, and update and draw then skip it. Record 5 gets the course id 0x10000005.
  if (courseName != nullptr) {
    const cCourseDB* courses = cCourseDB::getInstance();
    const int32_t index = findCourseByName(courses, courseName);
    iCourseModel::Maker make = iCourseModel::getMaker();
    if (index >= 0 && make != nullptr) {
      pCourseModel = make();
      if (pCourseModel != nullptr) {
        pCourseModel->initialize(courses->getCourse(index), nullptr, static_cast<uint32_t>(index) + kBackdropCourseIdBase,
                                 0, false, nullptr);
      }
    }
  }
  // 2.
  pResourceLoader = new cCarResourceLoader;
  pResourceLoader->initialize(static_cast<uint32_t>(resourceSlots));
  pModelFactory = new cCarModelFactory;
  pModelFactory->initialize(static_cast<uint32_t>(modelSlots));
  // 3.
  if (const cCarDB* cars = cCarDB::getInstance()) {
    const std::string path = std::string(cars->getRoot()) + kBorerDatabasePath;
    pCubeDatabase = cFileUtil::createSceneDatabaseFromFile(path.c_str());
  }
  if (pCubeDatabase != nullptr) {
    pCubeDatabase->deleteTextureFile();
    pCubeDatabase->deleteVertexArray();
    for (int32_t i = 0; i < pCubeDatabase->getStateNumber(); ++i) {
      if (_sSerial::_sState* state = pCubeDatabase->getState(i)) state->shaderName.set(kBorerShaderName);
    }
    if (cShaderDriverManager* drivers = driverManager()) drivers->attachShaderDriver(pCubeDatabase, nullptr);
    // 4.
    if (pCubeDatabase->getShapeHeaderNumber() > 0) {
      borerWorldMatrix = _sSerial::_sMatrix34::unit;
      auto* model = new _sStandardModel;
      model->initialize(pCubeDatabase->getShapeHeader(0));
      model->setSortGroup(0);
      model->entryWorldMatrix(&borerWorldMatrix);
      pBorerModel = model;
    }
  }
  // 5.
  ucBlendWipeStart = 255;
  ucBorerWipeStart = 255;
  pCarStorage = nullptr;
}

void cCarSelector::destroy() {
  if (cRenderer* r = cRenderer::getInstance()) {
    // The pass may hold a raw pointer to this selector from draw, so the callback goes before
    // anything it uses is freed.
    if (cRenderPass* pass = r->getRenderPass(cRenderer::kSCENE_MANAGER_ID_BORED)) {
      pass->setExecutePacketListBeginCallback(nullptr, nullptr);
    }
  }
  // The model was made from a shape header inside the database, so it goes first.
  delete pBorerModel;
  pBorerModel = nullptr;
  if (pCubeDatabase != nullptr) {
    if (cShaderDriverManager* drivers = driverManager()) drivers->detachShaderDriver(pCubeDatabase);
    pCubeDatabase->destroy();
    pCubeDatabase = nullptr;
  }
  // The slots give their references back through the factory, so they are emptied while it still
  // exists. The factory in turn goes before the loader whose storages its models were built from.
  releaseSlot(current);
  releaseSlot(other);
  if (pModelFactory != nullptr) {
    pModelFactory->destroy();
    delete pModelFactory;
    pModelFactory = nullptr;
  }
  if (pResourceLoader != nullptr) {
    pResourceLoader->destroy();
    delete pResourceLoader;
    pResourceLoader = nullptr;
  }
  delete pCourseModel;
  pCourseModel = nullptr;
  ucBlendWipeCounter = 0;
  ucBorerWipeCounter = 0;
}

// ---- Requests ----

_sSerial::_sTexture* cCarSelector::getPlayerTeamStickerTexture() {
  const cGameSession* session = cGameSession::getInstance();
  if (session == nullptr || session->pPlayer == nullptr) return nullptr;
  return session->pPlayer->getTeamStickerTexture();
}

bool cCarSelector::requestLoadResource(unsigned short carId, unsigned long priority, const cCarSpec* spec) {
  if (pResourceLoader == nullptr) return false;
  return pResourceLoader->requestLoad(carId, static_cast<uint32_t>(priority), spec, bRequestFlag);
}

void cCarSelector::afterCreate(bool evicted, uint32_t evictedKey) {
  // A model made from a loader storage keeps one loader reference, which is returned when the
  // model is evicted. The resource is found by the low 16 bits of the model key, so a model must
  // be requested under a key whose low half is its resource key: evicting 0x80000102 releases
  // resource 0x0102.
  if (evicted) pResourceLoader->releaseResource(low16(evictedKey));
}

void cCarSelector::requestCreateModel(unsigned long modelKey, unsigned long resourceKey, unsigned long) {
  if (pResourceLoader == nullptr || pModelFactory == nullptr) return;
  const uint32_t resource = static_cast<uint32_t>(resourceKey);
  // Without a storage the call ends before the factory is asked and with no reference to return,
  // so a changer can simply try again in a later frame.
  cResourceStorage* storage = pResourceLoader->getResource(resource);
  if (storage == nullptr) return;
  auto* spec = const_cast<cCarSpec*>(pResourceLoader->getCarSpec(resource));
  bool evicted = false;
  uint32_t evictedKey = 0;
  const bool made = pModelFactory->requestCreate(static_cast<uint32_t>(modelKey), 0, spec, storage, evicted,
                                                 evictedKey, getPlayerTeamStickerTexture());
  // A model made holds the reference until it is evicted; otherwise nothing holds it, and a
  // pinned entry would never be evicted.
  if (!made) pResourceLoader->releaseResource(resource);
  afterCreate(evicted, evictedKey);
}

void cCarSelector::requestCreateModel(unsigned long modelKey, cCarSpec* spec, unsigned long) {
  if (pCarStorage == nullptr || pModelFactory == nullptr || pResourceLoader == nullptr) return;
  bool evicted = false;
  uint32_t evictedKey = 0;
  pModelFactory->requestCreate(static_cast<uint32_t>(modelKey), 0, spec, pCarStorage, evicted, evictedKey,
                               getPlayerTeamStickerTexture());
  afterCreate(evicted, evictedKey);
}

void cCarSelector::pumpRequest() {
  // Loader and factory each get the full budget of 10 ms, so one call may spend about 20 ms.
  if (pResourceLoader != nullptr) pResourceLoader->update(kPumpBudget);
  if (pModelFactory != nullptr) pModelFactory->update(kPumpBudget);
}

bool cCarSelector::isAvailable() const { return pModelFactory == nullptr || pModelFactory->isAvailable(); }

// ---- Slots ----

void cCarSelector::post(iCarModel* model, iCarModel::COMMAND_ID command, unsigned long value) {
  model->postCommand(command, value, 0);
}

void cCarSelector::processAllCommands(iCarModel* model) {
  // A cCarModel drains its own queue. Any other model is updated with a null state until its queue
  // is empty, so its update has to accept null and take commands off, or the loop would not end.
  if (auto* car = dynamic_cast<cCarModel*>(model)) {
    car->processAllCommands();
    return;
  }
  while (model->getUnprocessedCommandNumber() != 0) model->update(nullptr, false);
}

float cCarSelector::shadowHeightOf(const iCarModel* model) {
  const auto* car = dynamic_cast<const cCarModel*>(model);
  return car != nullptr ? car->shadowHeight : kDefaultShadowHeight;
}

void cCarSelector::releaseSlot(sSlot& slot) {
  if (slot.pModel != nullptr && pModelFactory != nullptr) pModelFactory->releaseModel(slot.ulKey);
  slot = sSlot{};
}

void cCarSelector::moveCurrentToOther() {
  if (other.pModel != nullptr) pModelFactory->releaseModel(other.ulKey);
  // The copy carries the reference over without a new one being taken. The caller has to overwrite
  // current right afterwards, or two slots would release the same reference.
  other = current;
  if (other.pModel != nullptr) {
    other.ulSceneManagerID = kBlend;
    post(other.pModel, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kBlend);
    post(other.pModel, cCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX, 1);
    processAllCommands(other.pModel);
  }
}

// The references travel with the slots. The scene manager ids travel too, so callers assign them
// anew after a swap.
void cCarSelector::swapSlots() { std::swap(current, other); }

// ---- Changers ----

void cCarSelector::pumpCarChanger(unsigned short resourceKey, unsigned short modelKey) {
  pumpCarChanger(resourceKey, modelKey, nullptr, kCHANGE_BY_LOADER);
}

void cCarSelector::pumpCarChanger(unsigned short ignored, unsigned short modelKey, cCarSpec* spec) {
  pumpCarChanger(ignored, modelKey, spec, kCHANGE_BY_SPEC);
}

void cCarSelector::pumpCarChanger(unsigned short resourceKey, unsigned short modelKey, cCarSpec* spec, CHANGE how) {
  if (pModelFactory == nullptr) return;
  // 1.
  if (current.pModel != nullptr && low16(current.ulKey) == modelKey) return;
  // 2.
  const uint32_t key = modelKey;
  if (pModelFactory->isAlreadyExist(key)) {
    // The new reference is taken before moveCurrentToOther gives one up. Flipping from car A to B
    // and back finds A still in other, and releasing it first could drop its last reference. A
    // null model ends the call with both slots untouched.
    iCarModel* model = pModelFactory->getModel(key);
    if (model == nullptr) return;
    moveCurrentToOther();
    current.ulKey = key;
    current.ulColor = how == kCHANGE_BY_SPEC && spec != nullptr ? spec->nColorIdx : 0u;
    current.ulSceneManagerID = kMain;
    current.pModel = model;
    current.pState = pModelFactory->getCarState(key);
    post(model, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kMain);
    post(model, cCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX, 0);
    post(model, cCarModel::kCOMMAND_ID_SET_ENABLE_DRAW_PERSON, 0);
    processAllCommands(model);
    ucBorerWipeCounter = 0;
    ucBlendWipeCounter = ucBlendWipeStart;
    return;
  }
  // 3.
  if (how == kCHANGE_BY_SPEC) {
    // By spec the shown car stays until the new model exists. By loader it moves to the other slot
    // straight away, and current stays empty until a later call finds the model.
    requestCreateModel(key, spec, 0);
    return;
  }
  requestCreateModel(key, resourceKey, 0);
  moveCurrentToOther();
  current = sSlot{};
  ucBorerWipeCounter = 0;
  ucBlendWipeCounter = ucBlendWipeStart;
}

void cCarSelector::pumpColorChanger(unsigned short resourceKey, unsigned short modelKey) {
  pumpColorChanger(resourceKey, modelKey, nullptr, kCHANGE_BY_LOADER);
}

void cCarSelector::pumpColorChanger(unsigned short resourceKey, unsigned short modelKey, cCarSpec* spec) {
  pumpColorChanger(resourceKey, modelKey, spec, kCHANGE_BY_SPEC);
}

void cCarSelector::pumpColorChanger(unsigned short resourceKey, unsigned short modelKey, cCarSpec* spec, CHANGE how) {
  if (pModelFactory == nullptr) return;
  // 1.
  if (other.pModel != nullptr && low16(other.ulKey) == modelKey) return;
  // 2.
  const uint32_t key = modelKey | kPreviewKeyBit;
  // The preview is a second model of the same car under its own key, 0x0102 becoming 0x80000102,
  // so both can stand in the slots at once.
  if (pModelFactory->isAlreadyExist(key)) {
    iCarModel* model = pModelFactory->getModel(key);
    if (model == nullptr) return;
    releaseSlot(other);
    other.ulKey = key;
    other.ulColor = 0;
    other.ulSceneManagerID = kBored;
    other.pModel = model;
    other.pState = pModelFactory->getCarState(resourceKey);
    // The preview waits in the BORED pass with colour 0. Its shadow is off because update puts it
    // at the same placement as the car on show.
    post(model, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kBored);
    post(model, cCarModel::kCOMMAND_ID_SET_ENABLE_DRAW_PERSON, 0);
    post(model, cCarModel::kCOMMAND_ID_PAINT_COLOR, 0);
    model->setEnableDrawShadow(false);
    processAllCommands(model);
    return;
  }
  // 3.
  if (how == kCHANGE_BY_SPEC) {
    requestCreateModel(key, spec, 0);
  } else {
    requestCreateModel(key, resourceKey, 0);
  }
}

// ---- Colours ----

bool cCarSelector::setColor(unsigned short carId, unsigned long color) {
  // Only the car on show can be recoloured. Repeating its colour is refused, so calling this every
  // frame with the same choice does not restart the wipe.
  if (current.pModel == nullptr || low16(current.ulKey) != carId || current.ulColor == color) return false;
  // 1. The prepared preview of the same car comes to the front; the old car is wiped.
  if (other.pModel != nullptr && low16(other.ulKey) == low16(current.ulKey)) {
    // After the swap current can hold the preview key and other the ordinary one; the next change
    // swaps them back, so two models serve any number of changes. Without a matching model in
    // other, the shown car is repainted in place and no wipe starts.
    swapSlots();
    other.ulSceneManagerID = kBored;
    post(other.pModel, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kBored);
    other.pModel->setEnableDrawShadow(false);
    processAllCommands(other.pModel);
    // Zeroing the blend counter keeps an unfinished cross-fade from resuming once the box has run
    // down, because update steps the blend whenever the borer counter is 0.
    ucBorerWipeCounter = ucBorerWipeStart;
    ucBlendWipeCounter = 0;
  }
  // 2.
  current.ulSceneManagerID = kMain;
  current.ulColor = static_cast<uint32_t>(color);
  post(current.pModel, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kMain);
  post(current.pModel, cCarModel::kCOMMAND_ID_PAINT_COLOR, color);
  current.pModel->setEnableDrawShadow(true);
  processAllCommands(current.pModel);
  if (auto* car = dynamic_cast<cCarModel*>(current.pModel)) car->onChangeEventStricker(color);
  return true;
}

void cCarSelector::resetColor() { resetColorTo(0); }

void cCarSelector::resetColorIndex(unsigned long color) { resetColorTo(color); }

void cCarSelector::resetColorTo(unsigned long color) {
  // 1.
  if (current.pModel == nullptr) return;
  bool swapped = false;
  bool repainted = false;
  // The preview bit in current shows that setColor swapped the models, so swapping again puts the
  // ordinary one in front. That can leave current empty, hence the second null test.
  if ((current.ulKey & kPreviewKeyBit) != 0) {
    swapSlots();
    swapped = true;
  }
  if (current.pModel != nullptr) {
    // 2.
    current.ulSceneManagerID = kMain;
    if (current.ulColor != color) {
      const uint32_t old = current.ulColor;
      current.ulColor = static_cast<uint32_t>(color);
      post(current.pModel, cCarModel::kCOMMAND_ID_PAINT_COLOR, color);
      repainted = true;
      // The other model takes the colour just left, so the blend runs from old to new: with 3 on
      // show, 0 in other and 0 requested, current becomes 0 and other becomes 3. After a swap,
      // other is the model that was on show and already has the old colour.
      if (other.pModel != nullptr && !swapped && other.ulColor != old) {
        other.ulColor = old;
        post(other.pModel, cCarModel::kCOMMAND_ID_PAINT_COLOR, old);
      }
    }
    // 3.
    post(current.pModel, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kMain);
    current.pModel->setEnableDrawShadow(true);
    processAllCommands(current.pModel);
  }
  // 4.
  if (other.pModel != nullptr) {
    other.ulSceneManagerID = kBlend;
    post(other.pModel, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kBlend);
    other.pModel->setEnableDrawShadow(false);
    processAllCommands(other.pModel);
  }
  // 5.
  if ((swapped || repainted) && current.pModel != nullptr && other.pModel != nullptr &&
      low16(current.ulKey) == low16(other.ulKey)) {
    ucBorerWipeCounter = 0;
    ucBlendWipeCounter = ucBlendWipeStart;
  }
}

void cCarSelector::fadeout() {
  if (current.pModel == nullptr) return;
  releaseSlot(other);
  // The copy hands the reference to other, so current is cleared below without a release. Unlike
  // moveCurrentToOther, this leaves the shadow map index as it was.
  other = current;
  other.ulSceneManagerID = kBlend;
  post(other.pModel, cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, kBlend);
  other.pModel->setEnableDrawShadow(true);
  processAllCommands(other.pModel);
  current = sSlot{};
  ucBorerWipeCounter = 0;
  ucBlendWipeCounter = ucBlendWipeStart;
}

bool cCarSelector::setNumberPlate(const cNumberPlate* plate) {
  if (current.pModel == nullptr) return false;
  // The model reads the plate from the factory's copy of its spec.
  auto* spec = const_cast<cCarSpec*>(pModelFactory->getCarSpec(current.ulKey));
  // The numbers go into the spec before the command that reads them is processed. A null plate
  // leaves the spec alone, yet the update command still runs.
  if (spec != nullptr && plate != nullptr) {
    spec->plate.idArea = plate->idArea;
    spec->plate.idKana = plate->idKana;
    spec->plate.nSmlNumber = plate->nSmlNumber;
    spec->plate.nLrgNumber = plate->nLrgNumber;
  }
  post(current.pModel, cCarModel::kCOMMAND_ID_UPDATE_NUMBER_PLATE, 0);
  processAllCommands(current.pModel);
  return true;
}

// ---- Frame ----

void cCarSelector::update(const _sSerial::_sMatrix34& placement, bool release) {
  // 1.
  bool blendOn = false;
  bool boredOn = false;
  if (ucBorerWipeCounter != 0) {
    // The <= test stops the unsigned counter from wrapping: 255 falls to 15 after 15 updates, and
    // the next one sets 0. While this wipe runs, the blend counter stands still.
    ucBorerWipeCounter = ucBorerWipeCounter <= kBorerStep ? 0 : static_cast<uint8_t>(ucBorerWipeCounter - kBorerStep);
    boredOn = true;
  } else if (ucBlendWipeCounter != 0) {
    ucBlendWipeCounter = ucBlendWipeCounter <= kBlendStep ? 0 : static_cast<uint8_t>(ucBlendWipeCounter - kBlendStep);
    blendOn = true;
  } else if (release && other.pModel != nullptr) {
    // Reached only when both counters were 0 on entry, so the other car survives the update that
    // finishes its wipe. With release set, a waiting preview is given back too.
    releaseSlot(other);
  }
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) {
    renderer->bDrawBlend = blendOn;
    // The alpha is the value after the step, so a blend started at 255 first shows 223, and its
    // last frame still has blend drawing on with alpha 0.
    renderer->ucBlendAlpha = ucBlendWipeCounter;
    renderer->bDrawBored = boredOn;
  }
  // 2. The box shrinks along its third axis from 5 to 0 as the counter runs down.
  const float depth = static_cast<float>(ucBorerWipeCounter) / 255.0f * 5.0f;
  _sSerial::_sMatrix34 scale = _sSerial::_sMatrix34::zero;
  scale.m[0][0] = 2.5f;
  scale.m[1][1] = 3.5f;
  scale.m[2][2] = depth;
  _sSerial::_sMatrix34 shift = _sSerial::_sMatrix34::unit;
  // For a placement turned only about the vertical axis, m[2][0] is minus m[0][2], so this moves
  // the box 2.5 against the placement's own third axis. A unit placement gives (0, 0, -2.5).
  shift.m[0][3] = 2.5f * placement.m[2][0];
  shift.m[1][3] = -2.5f * placement.m[2][1];
  shift.m[2][3] = -2.5f * placement.m[2][2];
  // The rightmost factor acts first: the box is scaled in its own space, then placed with the car,
  // then shifted in world space.
  borerWorldMatrix = (shift * placement) * scale;
  // 3.
  for (sSlot* slot : {&current, &other}) {
    if (slot->pModel == nullptr || slot->pState == nullptr) continue;
    // Each slot starts from a fresh copy of the placement because the two models can have
    // different shadow heights. The matrix is stored before updateTireMatrix and the model update,
    // which both work on that state.
    _sSerial::_sMatrix34 body = placement;
    body.m[1][3] += shadowHeightOf(slot->pModel);
    slot->pState->matrix = body;
    slot->pState->updateTireMatrix(pModelFactory->getCarSpec(slot->ulKey));
    slot->pModel->update(slot->pState, false);
  }
  // 4.
  if (pCourseModel != nullptr) {
    pCourseModel->update();
    pCourseModel->loadShaderConfig(true);
  }
  // 5.
  if (renderer != nullptr) {
    renderer->setLightDirection(cRenderer::kLIGHT_2, renderer->getLightDirection(cRenderer::kLIGHT_1));
  }
}

void cCarSelector::draw() {
  // 1.
  for (const sSlot* slot : {&current, &other}) {
    if (slot->pModel == nullptr) continue;
    const _sSceneManager* manager = _sSceneManager::get(slot->ulSceneManagerID);
    // A slot is drawn only while the scene manager of its pass is taking packets, so
    // ulSceneManagerID has to agree with the id last posted to the model.
    if (manager == nullptr || !manager->isBeginPacketList()) continue;
    slot->pModel->setStaticShadowDepthBias(-80, 100.0f, 0.0f);
    slot->pModel->draw();
  }
  // 2. The reflection camera sits at the car and looks at the main camera.
  if (current.pModel != nullptr && current.pState != nullptr) {
    const _sSceneManager* specular = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR);
    const _sSceneManager* main = _sSceneManager::get(kMain);
    _sCamera* camera = specular != nullptr ? specular->getAttachedCamera() : nullptr;
    const _sCamera* mainCamera = main != nullptr ? main->getAttachedCamera() : nullptr;
    if (camera != nullptr && mainCamera != nullptr) {
      const _sSerial::_sMatrix34& m = current.pState->matrix;
      // The translation column is the one update wrote, shadow height included, so update has to
      // run before draw. setLookAt comes last, once position, interest and up are set.
      camera->vPosition = {m.m[0][3], m.m[1][3], m.m[2][3]};
      camera->vInterest = mainCamera->vPosition;
      camera->vUp = {0.0f, 1.0f, 0.0f};
      camera->setLookAt();
    }
  }
  // 3.
  if (pCourseModel != nullptr) pCourseModel->draw();
  // 4.
  cRenderer* renderer = cRenderer::getInstance();
  cRenderPass* pass = renderer != nullptr ? renderer->getRenderPass(cRenderer::kSCENE_MANAGER_ID_BORED) : nullptr;
  if (pass != nullptr) {
    // update sets this flag each frame, so the callback is chosen afresh at each draw and removed
    // once no box wipe is running. The selector passes itself as the argument that
    // _onDrawWipingBorer casts back.
    if (renderer->bDrawBored) {
      pass->setExecutePacketListBeginCallback(&cCarSelector::_onDrawWipingBorer, this);
    } else {
      pass->setExecutePacketListBeginCallback(nullptr, nullptr);
    }
  }
}

void cCarSelector::_onDrawWipingBorer(void* selector) { static_cast<cCarSelector*>(selector)->onDrawWipingBorer(); }

void cCarSelector::onDrawWipingBorer() {
  if (pBorerModel == nullptr) return;
  const _sSerial::_sMatrix34* world = &borerWorldMatrix;
  if (world != cRenderer::s_pm3World) {
    cRenderer::s_pm3World = world;
    cRenderer::s_m4WorldViewProj.setMul(cRenderer::s_m4ViewProj, *world);
  }
  const _sSerial::_sShapeHeader* header = pBorerModel->getShapeHeader();
  if (header == nullptr) return;
  for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
    const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
    if (shape == nullptr) continue;
    _sRenderModel::drawShapeOnes(pBorerModel, shape->getState(), shape->getDisplayList(), i);
  }
}

// ---- Renderer set-up ----

void cCarSelector::setRenderingConfig() {
  cRenderer* r = cRenderer::getInstance();
  if (r == nullptr) return;
  r->setEnableDrawCarSpecularMap(true);
  r->setEnableProjLight(0, true);
  r->setEnableProjLight(1, false);
  r->bDrawBackMirror = false;
  r->bDrawNaviMap = false;
  r->bDrawBlend = false;
  r->bDrawSubWindow = false;
  r->bEnableDOF = false;
  r->bDrawBored = true;
  r->setTone(1.0f, 1.0f, 1.0f);
  for (const int32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    if (_sSceneManager* manager = _sSceneManager::get(static_cast<unsigned long>(id))) {
      const _sSerial::_sColor8 colour = manager->getBackgroundColor();
      // The OR sets one byte to 255 and leaves the other three, so 0x12003456 becomes 0x1200FF56;
      // a second call changes nothing more.
      manager->setBackgroundColor(_sSerial::_sColor8{colour.ulColor | 0x0000FF00u});
    }
  }
}

void cCarSelector::resetRenderingConfig() {
  cRenderer* r = cRenderer::getInstance();
  if (r == nullptr) return;
  // Only these draw flags are switched off. The specular map, projected lights, tone and shadow
  // background colours keep what setRenderingConfig gave them.
  r->bDrawNaviMap = false;
  r->bDrawBlend = false;
  r->bDrawSubWindow = false;
  r->bDrawBored = false;
}
