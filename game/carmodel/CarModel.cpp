// cCarModel's construction, create, destroy and the size ratios against the reference car.
#include "game/carmodel/CarModel.h"

#include <algorithm>

#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/ProjectionLight.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/RenderNode.h"
#include "game/util/CommandQueue.h"

// Starts, tears down and measures the drawable car around a queue of build commands. create sets
// up the root, the storage and the helper objects, then posts the build as commands;
// processCommand does that work later, before create returns with loadNow, otherwise over the
// following updates. The commands work on the members set here, so these are in place before the
// first post. destroy releases the same members, users before what they use. The static lookups
// read the car database and fall back to an empty or zero result when it or the record is missing.
const char cCarModel::s_szConeYellowDryModelPath[] = "/LIGHT/LightConeYellowDry.zfo";
const char cCarModel::s_szConeYellowRainModelPath[] = "/LIGHT/LightConeYellowRain.zfo";
const char cCarModel::s_szConeBlueDryModelPath[] = "/LIGHT/LightConeBlueDry.zfo";
const char cCarModel::s_szConeBlueRainModelPath[] = "/LIGHT/LightConeBlueRain.zfo";
const char cCarModel::s_szMirroredCarPath[] = "/MirroredCar.zfo";
const char cCarModel::s_szSpecularCarPath[] = "/SpecularCar.zfo";
const char cCarModel::s_szCarShadowPath[] = "/CarShadow.zfo";
const char cCarModel::s_szLightMapBluePath[] = "/LIGHT/LightMapBlue.zfo";
const char cCarModel::s_szLightMapYellowPath[] = "/LIGHT/LightMapYellow.zfo";
const char cCarModel::s_szRetracLightNodeName[] = "<opener>";
const char cCarModel::s_szMufflerEffectPrefix[] = "Locator_Muffler_Effect";
const char cCarModel::s_szTeamStickerDummyName[] = "Tx_cmn_teamST_dummy";

// Keeps only a pointer to the record, so the record must outlive its use here or be replaced
// through setCarSpec. Nothing is loaded until create.
cCarModel::cCarModel(const cCarSpec* carSpec)
    : spec(carSpec),
      matrix(_sSerial::_sMatrix34::unit),
      mirroredMatrix(_sSerial::_sMatrix34::unit),
      specularMatrix(_sSerial::_sMatrix34::unit) {}

cCarModel::~cCarModel() { destroy(); }

void cCarModel::create(long projLight, unsigned long shadowMap, bool paint, bool allColors, bool loadNow,
                       void* externalResourceStorage, _sSerial::_sTexture* userTeamSticker,
                       unsigned short sortGroup, bool cacheShapes) {
  // 1. The tree's root, emptied when it survives from an earlier build.
  if (root != nullptr) {
    root->destroy();
  } else {
    root = std::make_unique<cRenderNullNode>();
  }
  root->setName("root");

  // 2. The storage: the caller's, or one of our own over the car's file list.
  if (externalResourceStorage != nullptr) {
    // Remembered so that destroy leaves the caller's storage alone.
    externalStorage = true;
    storage = static_cast<cResourceStorage*>(externalResourceStorage);
  } else {
    externalStorage = false;
    cResourceList list;
    createResourceList(spec, paint, allColors, true, true, false, &list);
    storage = new cResourceStorage;
    storage->initialize(&list);
  }

  // 3. to 5.
  if (userTeamSticker != nullptr) userTeamStickerTexture = userTeamSticker;
  shadowMapIndex = shadowMap != 0 ? 1u : 0u;
  // Only the low byte is kept, so -1 becomes 255, which lies past the two projector slots and
  // therefore reaches no light.
  projLightIndex = static_cast<uint32_t>(projLight) & 0xFFu;
  // The options must be filled before the builder is initialized with them below.
  optionMap.clear();
  optionMap[256] = 0;
  optionMap[257] = 0;
  optionMap[258] = shadowMapIndex;
  enableWet = false;
  optionMap[259] = 0;

  // 6. The builder, the tyres, the combiners and the queue.
  builder = std::make_unique<cCarBuilder>();
  if (spec != nullptr) builder->initialize(*spec, shadowMapIndex, &optionMap);
  tireModel = std::make_unique<cCarTireModel>();
  bodyCombiner = std::make_unique<cCarObjectCombiner>();
  extraCombiner = std::make_unique<cCarObjectCombiner>();
  shadowCombiner = std::make_unique<cShadowCarObjectCombiner>();
  extraShadowCombiner = std::make_unique<cShadowCarObjectCombiner>();
  commandQueue = std::make_unique<cCommandQueue>();
  commandQueue->initialize(kCommandQueueSize);

  // 7. The build.
  if (!externalStorage || !storage->isCompletedLoad()) postCommand(kCOMMAND_ID_WAIT_FOR_LOADED_RESOURCE, 0, 0);
  postCommand(kCOMMAND_ID_CREATE_NUMBER_PLATE_TEXTURE, 0, 0);
  postCommand(kCOMMAND_ID_CREATE_MOT_TEXTURE, 0, 0);
  if (userTeamStickerTexture != nullptr) postCommand(kCOMMAND_ID_CREATE_USER_TEAM_STICKER_RESOURCE, 0, 0);
  postCommand(kCOMMAND_ID_CREATE_PARTS_OBJECT, 10, 0);
  postCommand(kCOMMAND_ID_CREATE_SUB_OBJECT, 0, 0);
  const unsigned short carId = spec != nullptr ? spec->nCarID : cCarSpec::kEmptyCarID;
  // With allColors every colour gets a material, so the paint branch below adds only the paint
  // command. Without it, the one colour to be painted needs its material queued first. For colour
  // 3 of 5, that is materials 0 to 4 then paint 3, or material 3 then paint 3.
  if (allColors) {
    const uint32_t n = colorCount(carId);
    for (uint32_t i = 0; i < n; ++i) postCommand(kCOMMAND_ID_CREATE_COLOR_MATERIAL, i, 0);
  }
  if (paint && spec != nullptr) {
    if (!allColors) postCommand(kCOMMAND_ID_CREATE_COLOR_MATERIAL, spec->nColorIdx, 0);
    postCommand(kCOMMAND_ID_PAINT_COLOR, spec->nColorIdx, 0);
  }
  if (sortGroup != 0) postCommand(kCOMMAND_ID_SET_BASE_SORT_GROUP, sortGroup, 0);

  // 8. and 9.
  cachedTextures.clear();
  cachedObjects.clear();
  cachedShapes.clear();
  if (cacheShapes) postCommand(kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES, 10, 0);
  loadingState = kLOADING_STATE_ID_LOADING;
  // Commands run oldest first, so posting this last makes the model report completion only after
  // the whole build has run.
  postCommand(kCOMMAND_ID_SET_LOADING_STATE, kLOADING_STATE_ID_COMPLETED, 0);

  // 10.
  if (!externalStorage) storage->load(loadNow);
  if (loadNow) {
    while (commandQueue->getCommandNumber() != 0) processCommand();
  }

  // 11.
  calcRatios();
}

// Each early return leaves the remaining values as they were. The shadow height needs only this
// car's record, so it is set before the reference car is looked up.
void cCarModel::calcRatios() {
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  if (db == nullptr || spec == nullptr) return;
  const cCarData* car = db->getCarByID(spec->nCarID);
  if (car == nullptr || car->pSoftParam == nullptr) return;
  const float* s = car->pSoftParam.get();
  // A quarter of the sum of the two values: 1.2 and 0.8 give 0.5, the member's default.
  shadowHeight = (s[8] * 0.5f + s[9] * 0.5f) * 0.5f;
  // Without the reference car the ratios stay 1.0.
  const cCarData* reference = db->getCarByID(0x0000);
  if (reference == nullptr || reference->pSoftParam == nullptr) return;
  const float* r = reference->pSoftParam.get();
  const float width = r[4] + r[5];
  const float length = r[6] + r[7];
  // Each size is the sum of two values. A car of 0.88 + 0.88 against a reference of 0.8 + 0.8
  // gives 1.76 / 1.6 = 1.1. A reference sum of zero or less is replaced by 1, which avoids the
  // division by zero and leaves the car's own size as the ratio.
  widthRatio = (s[4] + s[5]) / (width > 0.0f ? width : 1.0f);
  lengthRatio = (s[6] + s[7]) / (length > 0.0f ? length : 1.0f);
}

// Can run again after an explicit call, as the destructor does: pointers are tested or nulled and
// containers emptied. The part objects go before the storage and the node tree they were built on.
void cCarModel::destroy() {
  removeMaterialFromDebugger();
  // The builder exists only between create and destroy, so a model never created, or already
  // destroyed, does not reset a light map that another car may be using.
  if (cRenderer* renderer = cRenderer::getInstance(); renderer != nullptr && builder != nullptr &&
                                                      projLightIndex < kProjLightSlots) {
    renderer->resetLightMap(projLightIndex);
  }
  if (projectionLight != nullptr) {
    projectionLight->destroy();
    projectionLight.reset();
  }
  destroyLightObj();
  if (approximateShadow != nullptr) {
    approximateShadow->destroy();
    delete approximateShadow;
    approximateShadow = nullptr;
  }
  delete specularModel;
  specularModel = nullptr;
  delete mirroredModel;
  mirroredModel = nullptr;
  for (cCarObject* object : bodyObjects) delete object;
  bodyObjects.clear();
  if (tireModel != nullptr) {
    tireModel->destroy();
    tireModel.reset();
  }
  if (numberPlateTexture != nullptr) {
    numberPlateTexture->destroy();
    numberPlateTexture.reset();
  }
  if (motTexture != nullptr) {
    motTexture->destroy();
    motTexture.reset();
  }
  destroyMaterial();
  // Not owned, so it is only forgotten; a later create needs the texture handed in again.
  userTeamStickerTexture = nullptr;
  extraShadowCombiner.reset();
  shadowCombiner.reset();
  extraCombiner.reset();
  bodyCombiner.reset();
  if (!externalStorage) delete storage;
  storage = nullptr;
  externalStorage = false;
  cachedTextures.clear();
  cachedObjects.clear();
  cachedShapes.clear();
  commandQueue.reset();
  // These lists and the lamp node point into the tree without owning it, so they are dropped
  // before the root goes.
  mufflerEffectNodes.clear();
  lightEffectNodes.clear();
  tailEffectNodes.clear();
  retracLightNode = nullptr;
  root.reset();
  builder.reset();
}

const char* cCarModel::carDataRoot() {
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  return db != nullptr ? db->getRoot() : "";
}

uint32_t cCarModel::colorCount(unsigned short carId) {
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  // Negative counts stop here, because the cast to size_t below would turn -1 into a huge number.
  // A count of 8 with 6 listed colours gives 6.
  if (car == nullptr || car->nColorCount <= 0) return 0;
  // The count and the list come from the same table; never trust one past the other.
  return static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(car->nColorCount), car->colors.size()));
}

bool cCarModel::isDarkColor(unsigned short carId, unsigned long colorIndex) {
  // This test also covers a missing database or record: the count is then 0, every index fails,
  // and the lookup below is not reached.
  if (colorIndex >= colorCount(carId)) return false;
  const cCarColor* colour = tSingletonSupport<cCarDB>::_pInstance->getCarByID(carId)->colors[colorIndex].get();
  // An empty colour entry counts as light. Flags of 0x30 contain bit 0x10 and give true; 0x20
  // gives false.
  return colour != nullptr && (colour->ulValue4 & kCOLOR_FLAG_DARK) != 0;
}
