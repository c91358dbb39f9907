// cCarModel's files and what the build commands make of them: the resource list, the parts
// objects, the sub-objects, colours, stickers, the plate, caching and combining.
//
// Colour indices, sticker ids and part ids arrive in a car's record from cards, peers and
// screens: every index is checked against the car database before it names a file or picks a
// material, and every file name is bounded.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/system/System.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/ProjectionLight.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShaderUtility.h"
#include "game/renderer/ShadowingObject.h"
#include "game/util/CommandQueue.h"

namespace {

constexpr uint16_t kOptionalModelPart = 0x8400;
// The order matches option flag bits 0, 1 and 2, which onCreatePartsObject tests with 1u << bit,
// so reordering these names would show or hide the wrong panels.
constexpr const char* kAeroFooters[3] = {"_Fr_Shape", "_Si_Shape", "_Rr_Shape"};
// Indexed by sticker slot: entry k names the state whose texture assignEventSticker swaps for
// EvStickerID[k].
constexpr const char* kStickerStates[4] = {"cmn_eventST_A", "cmn_eventST_B", "cmn_eventST_C", "cmn_eventST_D"};
constexpr unsigned char kTextureTypeNormal = 1;

const cCarDB* carDB() { return tSingletonSupport<cCarDB>::_pInstance; }

// Gives a pointer into the car database, or null when there is no database or it has no such car;
// callers do not own the record.
const cCarData* carRecord(unsigned short carId) {
  const cCarDB* db = carDB();
  return db != nullptr ? db->getCarByID(carId) : nullptr;
}

// The car's folder below the data root; null for a car the database does not know.
const char* carFolder(unsigned short carId) {
  const cCarData* car = carRecord(carId);
  return car != nullptr && car->pszCode != nullptr ? car->pszCode.get() : nullptr;
}

// The category is the high byte of a part id, so 0x8401 and 0x8400 both give 0x84.
uint8_t categoryOf(uint16_t id) { return static_cast<uint8_t>(id >> 8); }

cRenderer* renderer() { return cRenderer::getInstance(); }

// Texture 0 of a scene in the storage; a scene without it counts as missing.
_sSerial::_sTexture* firstTexture(const _sSerial::_sSceneDatabase* scene) {
  // The size is tested before the index, so a scene that was loaded without textures takes the
  // same path as one that is not in the storage.
  if (scene == nullptr || scene->texture._size <= 0) return nullptr;
  return scene->texture[0];
}

_sSerial::_sSceneDatabase* sceneOf(const cResourceStorage* storage, const std::string& name) {
  return storage != nullptr ? storage->getSceneDatabase(name.c_str()) : nullptr;
}

// Walks a parts list as the resource list reads it: an id whose low byte is 0xFF (below
// 0xFC00) is skipped, a set recurses into its members once per walk, an empty-named 0x8400
// skips itself and the id after it (never the end mark). Each list stops at its capacity.
template <class F>
void walkResourceParts(unsigned short carId, const unsigned short* ids, size_t capacity, std::set<uint16_t>& expanded,
                       F&& f) {
  const cCarDB* db = carDB();
  if (db == nullptr || ids == nullptr) return;
  for (size_t i = 0; i < capacity && ids[i] != cCarSpec::kPartsEnd; ++i) {
    const uint16_t id = ids[i];
    // 0x05FF is skipped here without a database lookup, while 0xFCFF is above the limit and goes
    // on to getPartsByID.
    if ((id & 0xFFu) == 0xFFu && id <= 0xFBFFu) continue;
    const cCarParts* parts = db->getPartsByID(carId, id);
    if (parts == nullptr) continue;
    const uint16_t partId = parts->getPartID();
    // Record ids 0xFE00 to 0xFFFF are sets. The test uses the id in the found record, not the id
    // from the list.
    if ((partId & 0xFE00u) == 0xFE00u) {
      // The insert happens before the recursion, so a set that lists itself, directly or through
      // another set, is entered once and the walk ends. The caller owns the expanded set, which
      // lets it span nested calls.
      if (expanded.insert(partId).second) {
        walkResourceParts(carId, parts->tail.aMembers, cCarParts::kMembersMax, expanded, f);
      }
      continue;
    }
    // Records from 0xF800 to 0xFDFF are passed over: they are neither sets to expand nor parts
    // handed to the callback.
    if (partId >= 0xF800u && partId <= 0xFDFFu) continue;
    if (id == kOptionalModelPart && parts->szName[0] == '\0') {
      // For the list 0x8400, 0x8512, 0x8600 with an unnamed 0x8400, the extra step lands on 0x8512
      // and the loop's own increment moves on to 0x8600. The test before the step keeps the end
      // mark in place, so the loop condition still sees it.
      if (i + 1 < capacity && ids[i + 1] != cCarSpec::kPartsEnd) ++i;
      continue;
    }
    f(parts);
  }
}

// The car's display list (its parts with the stock and flag-driven parts) for a parts list.
void displayList(unsigned short carId, const unsigned short* parts, uint16_t flags, cCarPartsChangeManager& manager) {
  manager.initialize(carId, parts, flags);
}

void collectShapes(const cCarObject* object, std::set<_sSerial::_sShape*>& shapes) {
  if (object != nullptr) object->enumCurrentShape(shapes);
}

// Draws a shape's display list once with alpha-only writes, so the GL driver prepares its
// programs and lists before the car is seen. scale is the first three diagonal entries of the
// vertex-program matrix.
void drawShapeOnce(const _sSerial::_sShape* shape, float scale) {
  // A shape that lacks its state or its display list is passed over, since both are dereferenced
  // or loaded below.
  if (shape == nullptr || shape->state == nullptr || shape->displayList == nullptr) return;
  _sRender::loadState(shape->state, nullptr);
  _sRender::loadShader(shape->state->shader, 0);
  if (const cShaderState* state = cShaderState::getShaderState(shape->state)) {
    state->loadVertexShaderConst();
    state->loadPixelShaderConst();
  }
  // With a scale of 0.1 the diagonal reads 0.1, 0.1, 0.1, 1, so x, y and z shrink to a tenth while
  // w stays as it is.
  const float matrix[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1};
  cShaderUtility::loadProgramEnvParameters(true, 0, 4, matrix);
  _sRender::setColorMask(false, false, false, true);
  _sRender::loadDisplayList(shape->displayList, nullptr);
  // The mask is set back to full writes instead of to its former value, so a caller that had a
  // narrower mask must set it again.
  _sRender::setColorMask(true, true, true, true);
}

// A viewport on the primary frame buffer: the full size, or its corner pixel alone. The cache
// draws of a whole car need the driver to prepare each shape's programs and lists, not to
// shade its pixels: on a software renderer shading a car's worth of shapes at a tenth of the
// screen, once per colour, was most of the start-up's model step.
void bindPrimary(bool onePixel = false) {
  cRender::setRenderTarget(nullptr, true);
  const _sSceneFrameBuffer* primary = _sScene::_pPrimaryFrameBuffer;
  // Without a primary frame buffer the size falls back to 1 by 1, which keeps the viewport from
  // having a zero extent.
  const auto w = static_cast<int32_t>(primary != nullptr ? primary->getWidth() : 1);
  const auto h = static_cast<int32_t>(primary != nullptr ? primary->getHeight() : 1);
  const _sScreenCoord viewport{0, 0, onePixel ? 1 : w, onePixel ? 1 : h, w, h};
  _sRender::setViewport(&viewport);
}

// The highest-addressed element, taken out of the set.
template <class T>
T* takeHighest(std::set<T*>& set) {
  // The set must not be empty, because std::prev of end() is undefined there; the cache loops test
  // empty() before they call this.
  auto it = std::prev(set.end());
  T* value = *it;
  set.erase(it);
  return value;
}

}  // namespace

// ---- the file list ----

void cCarModel::createResourceList(const cCarSpec* carSpec, bool paintColor, bool allColors, bool specParts,
                                   bool extraModels, bool defaultParts, cResourceList* list) {
  if (carSpec == nullptr || list == nullptr) return;
  const std::string root = carDataRoot();
  const unsigned short carId = carSpec->nCarID;
  const char* folder = carFolder(carId);

  // 1. The car's texture database.
  if (folder != nullptr) list->addFile((root + "/" + folder + "/texture.zfo").c_str(), cResourceList::kTYPE_UNKNOWN);
  // 2. The shared extra models.
  if (extraModels) {
    for (const char* file : {s_szMirroredCarPath, s_szSpecularCarPath, s_szConeBlueDryModelPath,
                             s_szConeBlueRainModelPath, s_szConeYellowDryModelPath, s_szConeYellowRainModelPath,
                             s_szLightMapBluePath, s_szLightMapYellowPath, cCarBuilder::s_szNumPlateLight}) {
      // The paths are joined to the root without a separator, so these constants have to begin
      // with their own slash, unlike the folder paths built in this function.
      list->addFile((root + file).c_str(), cResourceList::kTYPE_UNKNOWN);
    }
  }
  // 3. and 4.
  list->addFile((root + s_szCarShadowPath).c_str(), cResourceList::kTYPE_UNKNOWN);
  cNumberPlateTexture::addResource(list, root.c_str());
  cMOTTexture::addResource(list, root.c_str());
  // 5. Colours; an index outside the car's list names no file.
  char name[kResourceNameSize];
  if (allColors) {
    const uint32_t n = colorCount(carId);
    for (uint32_t i = 0; i < n; ++i) {
      if (getBodyColorResourceName(carId, static_cast<long>(i), name)) list->addFile(name, cResourceList::kTYPE_UNKNOWN);
    }
  } else if (paintColor) {
    if (getBodyColorResourceName(carId, carSpec->nColorIdx, name)) list->addFile(name, cResourceList::kTYPE_UNKNOWN);
  }
  // 6. Parts.
  if (specParts) {
    cCarPartsChangeManager manager;
    // The spec's own list is expanded first, so the files of stock and flag-driven parts are
    // requested along with those the spec names.
    displayList(carId, carSpec->partsInfo, carSpec->OptionFlags, manager);
    pickupResource(carId, manager.dispList, list);
  }
  if (defaultParts) {
    if (const cCarData* car = carRecord(carId); car != nullptr && car->pDefaultSpec != nullptr) {
      cCarPartsChangeManager manager;
      // The default parts are expanded with the option flags of the requested spec, not with those
      // of the default spec.
      displayList(carId, car->pDefaultSpec->partsInfo, carSpec->OptionFlags, manager);
      pickupResource(carId, manager.dispList, list);
    }
  }
  // 7. Event stickers, in the spec colour's shade (both with all colours).
  const bool dark = isDarkColor(carId, carSpec->nColorIdx);
  std::string file;
  // Empty slots need no test here, because getEventStickerResourceName turns down kNoEventSticker
  // and returns false.
  for (const uint8_t id : carSpec->EvStickerID) {
    if (getEventStickerResourceName(id, dark, file)) list->addFile(file.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    // With every colour loaded, onChangeEventStricker can be asked for a colour of the other
    // shade, so that shade's scene has to be in the storage too.
    if (allColors && getEventStickerResourceName(id, !dark, file)) {
      list->addFile(file.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    }
  }
}

// Turns a display list into file requests. Each call starts with a fresh expanded set, so a part
// set found in both the spec list and the default list is walked for both. An unknown car adds
// nothing.
void cCarModel::pickupResource(unsigned short carId, const unsigned short* parts, cResourceList* list) {
  if (list == nullptr) return;
  const char* folder = carFolder(carId);
  if (folder == nullptr) return;
  const std::string base = std::string(carDataRoot()) + "/" + folder;
  std::set<uint16_t> expanded;
  walkResourceParts(carId, parts, cCarPartsChangeManager::kDispSize, expanded, [&](const cCarParts* p) {
    // Tyre parts name their files by their own rules, so they are handed to cCarTireModel and do
    // not get the plain folder/name.zfo path.
    if (cCarTireModel::isHandledParts(p->getPartID())) {
      cCarTireModel::getResourceFileName(p, base.c_str(), list);
      return;
    }
    // The name field is fixed-size; a name that fills it without a terminator is cut there.
    const std::string name(p->szName, strnlen(p->szName, sizeof p->szName));
    list->addFile((base + "/" + name + ".zfo").c_str(), cResourceList::kTYPE_UNKNOWN);
  });
}

// out must have room for kResourceNameSize bytes. On failure it holds an empty string, so a caller
// that ignores the result still reads a terminated name.
bool cCarModel::getBodyColorResourceName(unsigned short carId, long colorIndex, char* out) {
  if (out == nullptr) return false;
  out[0] = '\0';
  // The negative test comes first, since the cast would turn -1 into a huge unsigned value. The
  // unchecked carRecord dereference on the next line relies on colorCount giving 0 for an unknown
  // car.
  if (colorIndex < 0 || static_cast<unsigned long>(colorIndex) >= colorCount(carId)) return false;
  const cCarColor* colour = carRecord(carId)->colors[static_cast<size_t>(colorIndex)].get();
  if (colour == nullptr || colour->pszName == nullptr || colour->pszName[0] == '\0') return false;
  const int n = std::snprintf(out, kResourceNameSize, "%s/COLOR/%s.zfo", carDataRoot(), colour->pszName.get());
  // snprintf returns the length it wanted to write, without the terminator. A result equal to
  // kResourceNameSize therefore already means a lost character, and a cut path could name a
  // different file.
  if (n < 0 || static_cast<size_t>(n) >= kResourceNameSize) {
    out[0] = '\0';
    return false;
  }
  return true;
}

// Builds the sticker's path below the database root: a sticker named X gives
// cmn_eventST_X_B__tz.zfo for a dark colour and cmn_eventST_X_W__tz.zfo otherwise. On failure out
// is left empty.
bool cCarModel::getEventStickerResourceName(unsigned long stickerId, bool dark, std::string& out) {
  out.clear();
  const cCarDB* db = carDB();
  // The database lookup takes a signed 32-bit id, so larger values are turned away before the cast
  // could make them negative.
  if (stickerId == kNoEventSticker || db == nullptr || stickerId > 0x7FFFFFFFul) return false;
  const char* name = db->getEventStickerName(static_cast<int32_t>(stickerId));
  if (name == nullptr) return false;
  out = std::string(db->getRoot()) + "/EVENT_STICKER/cmn_eventST_" + name + (dark ? "_B__tz.zfo" : "_W__tz.zfo");
  return true;
}

// ---- parts objects ----

void cCarModel::onCreatePartsObject() {
  if (builder == nullptr || root == nullptr) return;
  // 1.
  builder->createTree(storage, root.get());
  // The parts are built against the tree from the call above, and the node searches below walk
  // that same tree, so this order must hold.
  builder->createPartsObj(storage, root.get(), bodyObjects, tireModel.get());

  // 2. The retractable lamps' hinge.
  enableDrawPerson = true;
  // Cleared before the search so that a rebuilt car without a hinge does not keep a pointer into
  // the former tree. combineCarObject reads null as having no separate lamp pod.
  retracLightNode = nullptr;
  retracLightMaxAngle = 0.0f;
  for (iRenderNode* node = root.get(); node != nullptr; node = node->getNext()) {
    if (node->getType() != iRenderNode::kTYPE_ID_RENDER_NULL || std::strcmp(node->getName(), s_szRetracLightNodeName) != 0) {
      continue;
    }
    retracLightNode = node;
    const uint32_t* degrees = node->getUserParam(cCarBuilder::s_szParamUserParam);
    // The parameter holds whole degrees in an unsigned word and is read as signed: 45 gives about
    // 0.785 radians, and 0xFFFFFFD3 is -45 and gives about -0.785.
    retracLightMaxAngle = degrees != nullptr ? static_cast<float>(static_cast<int32_t>(*degrees)) * 3.14159265f / 180.0f : 0.0f;
    break;
  }

  // 3. The effect anchors.
  lightEffectNodes.clear();
  tailEffectNodes.clear();
  mufflerEffectNodes.clear();
  const size_t prefix = std::strlen(s_szMufflerEffectPrefix);
  for (iRenderNode* node = root.get(); node != nullptr; node = node->getNext()) {
    if (node->getType() != iRenderNode::kTYPE_ID_RENDER_NULL) continue;
    const char* name = node->getName();
    if (std::strcmp(name, cCarBuilder::s_szNodeLightEffect) == 0) {
      lightEffectNodes.push_back(node);
    } else if (std::strcmp(name, cCarBuilder::s_szNodeTailEffect) == 0) {
      tailEffectNodes.push_back(node);
    } else if (std::strncmp(name, s_szMufflerEffectPrefix, prefix) == 0) {
      mufflerEffectNodes.push_back(node);
    }
  }

  // 4. Per category.
  const uint16_t flags = spec != nullptr ? spec->OptionFlags : 0;
  for (cCarObject* object : bodyObjects) {
    // These cases compare the whole usPartsID, while findByCategory and combineCarObject compare
    // its high byte alone.
    switch (object->usPartsID) {
      case kCATEGORY_AERO_SET:
        // With none of the three bits set the panels are left as they were loaded. With flags 0x5,
        // bits 0 and 2 are set, so _Fr_Shape and _Rr_Shape are shown and _Si_Shape is hidden.
        if ((flags & 0x7u) != 0) {
          for (int bit = 0; bit < 3; ++bit) object->hideModelByFooter(kAeroFooters[bit], (flags & (1u << bit)) == 0);
        }
        break;
      case kCATEGORY_EVENT_STICKER:
        assignEventSticker(object, spec != nullptr ? spec->nColorIdx : 0);
        break;
      case kCATEGORY_NUMBER_PLATE:
      case kCATEGORY_NUMBER_PLATE_REAR:
        object->replaceTexture(numberPlateTexture.get());
        // The update follows the replacement so that the material is refreshed with the new
        // texture in place.
        object->updateAttachedMaterial(&optionMap);
        break;
      case kCATEGORY_MOT:
        object->replaceTexture(motTexture.get());
        object->updateAttachedMaterial(&optionMap);
        break;
      default:
        break;
    }
  }
}

// Without a spec the texture object still exists but is left uninitialised, which is why the
// texture cache asks hasTexture() as well as testing the pointer.
void cCarModel::onCreateNumberPlateTexture() {
  numberPlateTexture = std::make_unique<cNumberPlateTexture>();
  if (spec != nullptr) numberPlateTexture->initialize(storage, carDataRoot(), &spec->plate, spec->CarFlags);
}

void cCarModel::onCreateMOTTexture() {
  motTexture = std::make_unique<cMOTTexture>();
  if (spec != nullptr) motTexture->initialize(storage, carDataRoot(), &spec->plate, spec->CarFlags);
}

// ---- sub-objects ----

void cCarModel::onCreateSubObject() {
  const std::string dataRoot = carDataRoot();
  // 1. and 2.
  if (_sSerial::_sSceneDatabase* scene = sceneOf(storage, dataRoot + s_szMirroredCarPath)) {
    mirroredModel = new cCarObject;
    mirroredModel->load(scene, &optionMap);
    // The scene manager id decides which pass the object belongs to: the mirrored model goes to
    // the road specular pass and the specular model to the car specular pass.
    mirroredModel->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR;
  }
  if (_sSerial::_sSceneDatabase* scene = sceneOf(storage, dataRoot + s_szSpecularCarPath)) {
    specularModel = new cCarObject;
    specularModel->load(scene, &optionMap);
    specularModel->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR;
  }
  // 3. The shadow under the car.
  if (_sSerial::_sSceneDatabase* scene = sceneOf(storage, dataRoot + s_szCarShadowPath)) {
    approximateShadow = new cApproximateShadow;
    approximateShadow->setName("static shadow");
    approximateShadow->load(scene, &optionMap);
    approximateShadow->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_MAIN;
    addMaterialToDebugger(approximateShadow, "static shadow");
  }
  // 4. The headlight projector, blue for cones of colour 2, else yellow.
  const iRenderNode* cone = nullptr;
  for (const iRenderNode* node = root.get(); node != nullptr; node = node->getNext()) {
    if (std::strcmp(node->getName(), cCarBuilder::s_szNodeLightCone) == 0) {
      cone = node;
      break;
    }
  }
  const uint32_t* colour = cone != nullptr ? cone->getUserParam(cCarBuilder::s_szParamColor) : nullptr;
  // There are three cases: a cone without a colour parameter is yellow, a cone with colour 2 is
  // blue, and a car without a cone also takes the blue map.
  const bool yellow = cone != nullptr && (colour == nullptr || *colour != 2);
  _sSerial::_sTexture* map = firstTexture(sceneOf(storage, dataRoot + (yellow ? s_szLightMapYellowPath : s_szLightMapBluePath)));
  if (map == nullptr) return;
  projectionLight = std::make_unique<cProjectionLight>();
  projectionLight->initialize(map);
  projectionLight->setPerspective(projLight.fov, projLight.aspect, projLight.nearClip, projLight.farClip);
  // The slot index is checked here because a car may hold an index outside the renderer's light
  // map slots; such a car keeps its projector but registers no map.
  if (cRenderer* r = renderer(); r != nullptr && projLightIndex < kProjLightSlots) r->setLightMap(projLightIndex, map);
}

// Puts the team sticker into the aero set's scene by finding the placeholder texture by name and
// swapping it in the states that use it. Without a sticker texture, a known car, an aero part or a
// loaded scene, nothing changes.
void cCarModel::onCreateUserTeamSticker() {
  if (spec == nullptr || userTeamStickerTexture == nullptr) return;
  const cCarDB* db = carDB();
  const cCarParts* parts = db != nullptr ? db->getPartsByID(spec->nCarID, kCATEGORY_AERO_SET) : nullptr;
  const char* folder = carFolder(spec->nCarID);
  if (parts == nullptr || folder == nullptr) return;
  const std::string name(parts->szName, strnlen(parts->szName, sizeof parts->szName));
  _sSerial::_sSceneDatabase* scene = sceneOf(storage, std::string(carDataRoot()) + "/" + folder + "/" + name + ".zfo");
  if (scene == nullptr) return;
  _sSerial::_sTexture* dummy = nullptr;
  for (int32_t i = 0; i < scene->texture._size && dummy == nullptr; ++i) {
    _sSerial::_sTexture* t = scene->texture[i];
    if (t != nullptr && std::strcmp(t->getName(), s_szTeamStickerDummyName) == 0) dummy = t;
  }
  if (dummy == nullptr) return;
  for (int32_t s = 0; s < scene->state._size; ++s) {
    _sSerial::_sState* state = scene->state[s];
    if (state == nullptr) continue;
    for (int32_t t = 0; t < state->texture._size; ++t) {
      // States are matched by texture pointer, not by name. The swap edits the stored scene
      // itself, and afterwards these slots no longer hold the placeholder, so a later call finds
      // nothing to replace in them.
      if (state->texture[t] == dummy) state->texture.set(t, userTeamStickerTexture);
    }
  }
}

// ---- colours ----

void cCarModel::onCreateColorMaterial(unsigned long colorIndex) {
  // The name lookup takes a long, which can be 32 bits wide, so an index above 0x7FFFFFFF is
  // refused before the cast could make it negative.
  if (spec == nullptr || colorIndex > 0x7FFFFFFFul) return;
  char name[kResourceNameSize];
  if (!getBodyColorResourceName(spec->nCarID, static_cast<long>(colorIndex), name)) return;
  _sSerial::_sSceneDatabase* scene = storage != nullptr ? storage->getSceneDatabase(name) : nullptr;
  if (scene == nullptr) return;
  const auto key = static_cast<uint32_t>(colorIndex);
  auto* material = new cMaterial;
  material->load(scene, &optionMap);
  // A second command for the same colour replaces the first material.
  if (auto it = colorMaterials.find(key); it != colorMaterials.end()) {
    // colorMaterials owns its materials, so the old one is destroyed and deleted before its slot
    // takes the new pointer; overwriting the slot alone would leak it.
    it->second->destroy();
    delete it->second;
    it->second = material;
  } else {
    colorMaterials[key] = material;
  }
}

// Switches the body to a material that onCreateColorMaterial has already loaded. A colour that was
// not loaded returns before resetMaterial, so the present paint stays.
void cCarModel::onPaintColor(unsigned long colorIndex) {
  const auto it = colorMaterials.find(static_cast<uint32_t>(colorIndex));
  if (colorIndex > 0xFFFFFFFFul || it == colorMaterials.end()) return;
  resetMaterial();
  for (cCarObject* object : bodyObjects) object->setMaterial(it->second);
}

// The entries are raw owning pointers, so each is released by hand; clear() then keeps a later
// lookup from reaching a deleted material.
void cCarModel::destroyMaterial() {
  for (auto& entry : colorMaterials) {
    entry.second->destroy();
    delete entry.second;
  }
  colorMaterials.clear();
}

// ---- event stickers ----

void cCarModel::assignEventSticker(cCarObject* object, unsigned long colorIndex) const {
  if (object == nullptr || spec == nullptr) return;
  // 1. The shapes of empty slots are hidden; without stickers all four.
  char footer[16];
  // Bits 4 to 7 are tested together, not one per slot. With flags 0x10 and a sticker in slot 0
  // alone, _00_Shape is shown and _01_Shape to _03_Shape are hidden.
  const bool any = (spec->OptionFlags & 0xF0u) != 0;
  for (int k = 0; k < 4; ++k) {
    std::snprintf(footer, sizeof footer, "_%02d_Shape", k);
    object->hideModelByFooter(footer, !any || spec->EvStickerID[k] == kNoEventSticker);
  }
  // 2. Each slot's texture from its sticker scene in the colour's shade.
  if (object->getSceneDatabase() == nullptr) return;
  const bool dark = isDarkColor(spec->nCarID, colorIndex);
  std::set<_sSerial::_sState*> states;
  object->enumCurrentMaterial(states);
  cRenderer* r = renderer();
  cShaderDriverManager* drivers = r != nullptr ? r->getShaderDriverManager() : nullptr;
  std::string file;
  for (int k = 0; k < 4; ++k) {
    const uint8_t id = spec->EvStickerID[k];
    if (id == kNoEventSticker) continue;
    _sSerial::_sState* state = nullptr;
    for (_sSerial::_sState* s : states) {
      if (s != nullptr && std::strcmp(s->getName(), kStickerStates[k]) == 0) {
        state = s;
        break;
      }
    }
    if (state == nullptr) continue;
    _sSerial::_sTexture* sticker = nullptr;
    if (getEventStickerResourceName(id, dark, file)) sticker = firstTexture(sceneOf(storage, file));
    // When the sticker's scene is not loaded, the shape is hidden and the renderer's padding
    // texture takes the slot, so the state does not go on holding an earlier sticker.
    if (sticker == nullptr) {
      std::snprintf(footer, sizeof footer, "_%02d_Shape", k);
      object->hideModelByFooter(footer, true);
      sticker = r != nullptr ? r->pPaddingTexture : nullptr;
    }
    for (int32_t t = 0; t < state->texture._size; ++t) {
      const _sSerial::_sTexture* current = state->texture[t];
      // The first texture of the normal type is the one replaced; the loop then stops, so textures
      // of other types and later ones in the same state stay untouched.
      if (current != nullptr && current->textureType == kTextureTypeNormal) {
        state->texture.set(t, sticker);
        break;
      }
    }
    // The driver is attached after the swap so that it is chosen for the state with its new
    // texture.
    if (drivers != nullptr) drivers->attachShaderDriver(state, &optionMap);
  }
}

// Runs the sticker assignment again for another colour, since the shade of the sticker files
// depends on whether that colour is dark.
void cCarModel::onChangeEventStricker(unsigned long colorIndex) {
  for (cCarObject* object : bodyObjects) {
    if (object->usPartsID == kCATEGORY_EVENT_STICKER) assignEventSticker(object, colorIndex);
  }
}

// ---- number plate ----

void cCarModel::replaceNumberPlateTexture(cPartsTexture* texture) {
  if (texture == nullptr) return;
  for (cCarObject* object : bodyObjects) {
    if (object->usPartsID != kCATEGORY_NUMBER_PLATE) continue;
    object->replaceTexture(texture);
    object->updateAttachedMaterial(&optionMap);
  }
}

void cCarModel::resetNumberPlateTexture() { replaceNumberPlateTexture(numberPlateTexture.get()); }

void cCarModel::updateNumberPlate() {
  // The spec is the owner's: a plate written there since create shows now.
  if (numberPlateTexture != nullptr && spec != nullptr) numberPlateTexture->reinitialize(&spec->plate, spec->CarFlags);
}

// ---- caching ----

bool cCarModel::onCacheAllResourceTextures(unsigned long budget) {
  if (!cachingTextures) {
    // The first run gathers; later runs hand the textures over within the budget.
    cachingTextures = true;
    const unsigned long n = storage != nullptr ? storage->getSceneDatabaseNumber() : 0;
    for (unsigned long i = 0; i < n; ++i) {
      const _sSerial::_sSceneDatabase* scene = storage->getSceneDatabaseByIndex(i);
      if (scene == nullptr) continue;
      for (int32_t t = 0; t < scene->texture._size; ++t) {
        // A set is used because one texture may sit in several scenes; it is then uploaded once.
        if (scene->texture[t] != nullptr) cachedTextures.insert(scene->texture[t]);
      }
    }
    if (numberPlateTexture != nullptr && numberPlateTexture->hasTexture()) cachedTextures.insert(numberPlateTexture->getTexture());
    if (motTexture != nullptr && motTexture->hasTexture()) cachedTextures.insert(motTexture->getTexture());
    if (userTeamStickerTexture != nullptr) cachedTextures.insert(userTeamStickerTexture);
    if (!cachedTextures.empty()) return false;
    cachingTextures = false;
    return true;
  }
  const uint32_t start = _sSystem::getTime();
  cRenderer* r = renderer();
  const cRenderer::cUploadBatch batch;
  while (!cachedTextures.empty()) {
    _sSerial::_sTexture* texture = takeHighest(cachedTextures);
    // Without a renderer the texture is still taken out of the set, so the command finishes
    // instead of asking for more calls without end.
    if (r != nullptr) r->cacheTexture(texture);
    // The time is tested after the upload, so even a budget of 0 moves one texture per call.
    // Unsigned subtraction survives a wrap of the clock: a start of 0xFFFFFFF0 and a present time
    // of 0x10 give 0x20.
    if (_sSystem::getTime() - start > static_cast<uint32_t>(budget)) break;
  }
  if (!cachedTextures.empty()) return false;
  cachingTextures = false;
  return true;
}

// Works in the same steps as the texture cache: gather on the first call, then draw within the
// budget until the set is empty. It covers the separate body parts, hidden ones included.
bool cCarModel::onCacheAllResourceShapes(unsigned long budget) {
  if (!cachingShapes) {
    cachingShapes = true;
    for (cCarObject* object : bodyObjects) {
      collectShapes(object, cachedShapes);
      cachedObjects.insert(object);
    }
    if (!cachedShapes.empty()) return false;
    cachingShapes = false;
    cachedObjects.clear();
    return true;
  }
  const uint32_t start = _sSystem::getTime();
  // Bound on each drawing call, since other code may have changed the render target or viewport
  // between two steps.
  if (renderer() != nullptr) bindPrimary(true);
  while (!cachedShapes.empty()) {
    const _sSerial::_sShape* shape = takeHighest(cachedShapes);
    if (renderer() != nullptr) drawShapeOnce(shape, 0.1f);
    if (_sSystem::getTime() - start > static_cast<uint32_t>(budget)) break;
  }
  if (!cachedShapes.empty()) return false;
  cachingShapes = false;
  cachedObjects.clear();
  return true;
}

// Prepares what is drawn after combining: the merged objects, the body parts still visible, the
// tyres and the shadow under the car. There is no time budget, so the whole set is handled in one
// call.
void cCarModel::cacheCombinedShapes() {
  std::set<_sSerial::_sShape*> shapes;
  if (bodyCombiner != nullptr) collectShapes(bodyCombiner->pCombinedObject, shapes);
  if (extraCombiner != nullptr) collectShapes(extraCombiner->pCombinedObject, shapes);
  for (const cCarObject* object : bodyObjects) {
    if (object->bVisible) collectShapes(object, shapes);
  }
  if (tireModel != nullptr) {
    for (unsigned long i = 0; i < tireModel->getCarObjectNumber(); ++i) collectShapes(tireModel->getCarObject(i), shapes);
  }
  collectShapes(approximateShadow, shapes);
  cRenderer* r = renderer();
  if (r == nullptr) return;
  bindPrimary();
  const cRenderer::cUploadBatch batch;
  for (const _sSerial::_sShape* shape : shapes) {
    if (shape->state != nullptr) {
      for (int32_t t = 0; t < shape->state->texture._size; ++t) {
        // Textures are handed over before the shape's draw, so that the draw finds them already
        // cached.
        if (shape->state->texture[t] != nullptr) r->cacheTexture(shape->state->texture[t]);
      }
    }
    drawShapeOnce(shape, 1.0f);
  }
}

// ---- combining ----

bool cCarModel::combineCarObject(iTextureCombiner* textureCombiner) {
  if (loadingState != kLOADING_STATE_ID_COMPLETED || getUnprocessedCommandNumber() != 0 || root == nullptr ||
      bodyCombiner == nullptr) {
    return false;
  }
  // A combiner of another type gives null here, and the merges below then run without a texture
  // combiner.
  auto* textures = dynamic_cast<cTextureCombiner*>(textureCombiner);
  // 1. Car space.
  root->update(&_sSerial::_sMatrix34::unit);
  // 2.
  bodyCombiner->destroy();
  extraCombiner->destroy();
  shadowCombiner->destroy();
  extraShadowCombiner->destroy();
  // 3. The sources; the lamp pod on the hinge is merged apart, at rest.
  _sSerial::_sMatrix34* hinge = retracLightNode != nullptr ? retracLightNode->getWorldMatrix() : nullptr;
  std::vector<cCarObject*> pods;
  for (cCarObject* object : bodyObjects) {
    if (!object->bVisible) continue;
    // A lamp part counts as a pod when it shares the hinge's matrix by address. A lamp part that
    // hangs elsewhere is merged with the body and does not turn.
    const bool pod = categoryOf(object->usPartsID) == kCATEGORY_RETRAC_LAMP && hinge != nullptr &&
                     object->getWorldMatrixPtr() == hinge;
    if (!pod && object->getSceneDatabase() == nullptr) continue;
    // The pod is read at rest (unit matrix) and follows the hinge again after combining.
    if (pod) {
      object->entryWorldMatrix(&_sSerial::_sMatrix34::unit);
      pods.push_back(object);
    }
    iCarObjectCombiner& combiner = pod ? static_cast<iCarObjectCombiner&>(*extraCombiner) : *bodyCombiner;
    iCarObjectCombiner& shadow = pod ? static_cast<iCarObjectCombiner&>(*extraShadowCombiner) : *shadowCombiner;
    std::set<_sSerial::_sShapeHeader*> headers;
    object->enumCurrentShapeHeader(headers);
    for (_sSerial::_sShapeHeader* header : headers) {
      iCarObjectCombiner::sSource source;
      source.pShapeHeader = header;
      source.ulFirst = 0;
      // A negative shape count is raised to 0, since the cast to unsigned would otherwise ask for
      // billions of shapes.
      source.ulCount = static_cast<uint32_t>(std::max<int32_t>(header->getShapeNumber(), 0));
      source.pOwnerMatrix = object->getWorldMatrixPtr();
      source.usSortGroup = object->getSortGroup();
      combiner.sources.push_back(source);
      // The same source goes to both combiners, so the shadow is built from the same parts as the
      // visible object.
      shadow.sources.push_back(source);
    }
  }
  // 4. and 5.
  if (bodyCombiner->combine(&optionMap, textures) && bodyCombiner->pCombinedObject != nullptr) {
    // The combined object is given the address of the car's matrix, not the origin used for
    // merging, which puts the merged shapes back at the car's place.
    bodyCombiner->pCombinedObject->entryWorldMatrix(&matrix);
    bodyCombiner->pCombinedObject->setSortGroup(10);
  }
  const bool hasExtra = !extraCombiner->sources.empty();
  if (hasExtra && extraCombiner->combine(&optionMap, textures) && extraCombiner->pCombinedObject != nullptr) {
    extraCombiner->pCombinedObject->entryWorldMatrix(hinge);
    extraCombiner->pCombinedObject->setSortGroup(10);
  }
  // The shadow scene managers are numbered in a row, so index 2 selects the id two above
  // kSCENE_MANAGER_ID_SHADOW_0.
  const auto shadowManager = static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + shadowMapIndex);
  if (shadowCombiner->combine(&optionMap)) {
    if (cShadowModelObject* shadow = shadowCombiner->getCombinedObject()) {
      shadow->entryWorldMatrix(&matrix);
      shadow->ulSceneManagerID = shadowManager;
      shadow->setShadowMapIndex(shadowMapIndex);
    }
  }
  if (!extraShadowCombiner->sources.empty() && extraShadowCombiner->combine(&optionMap)) {
    if (cShadowModelObject* shadow = extraShadowCombiner->getCombinedObject()) {
      shadow->entryWorldMatrix(hinge);
      shadow->ulSceneManagerID = shadowManager;
      shadow->setShadowMapIndex(shadowMapIndex);
    }
  }
  // Without this the pods would stay at the unit matrix they were given for merging and would no
  // longer follow the hinge.
  for (cCarObject* pod : pods) pod->entryWorldMatrix(hinge);
  // 6. and 7.
  root->update(&matrix);
  if (tireModel != nullptr) tireModel->setEnableCombinedObject(tireModel->combine(&optionMap, textures, shadowMapIndex));
  return true;
}

// Collects the shapes of the separate parts and the tyres. Unlike cacheCombinedShapes it includes
// hidden parts and leaves out the merged objects and the shadow.
void cCarModel::enumShape(std::set<_sSerial::_sShape*>& shapes) {
  for (const cCarObject* object : bodyObjects) collectShapes(object, shapes);
  if (tireModel != nullptr) {
    for (unsigned long i = 0; i < tireModel->getCarObjectNumber(); ++i) collectShapes(tireModel->getCarObject(i), shapes);
  }
}

bool cCarModel::isCustomMufflerEquipped() const {
  const cCarObject* muffler = findByCategory(static_cast<unsigned short>(kCATEGORY_MUFFLER << 8));
  // A muffler whose id has a low byte of 0 counts as not custom, as does a car without a muffler
  // part.
  return muffler != nullptr && (muffler->usPartsID & 0xFFu) != 0;
}

// Compares high bytes alone, so the low byte of the argument does not matter: 0x8400 and 0x8407
// find the same object. The first match in bodyObjects wins, and null means that the car has no
// such part.
cCarObject* cCarModel::findByCategory(unsigned short category) const {
  for (cCarObject* object : bodyObjects) {
    if (categoryOf(object->usPartsID) == categoryOf(category)) return object;
  }
  return nullptr;
}
