// The course model's sub-models, made once every database of the condition has loaded.
#include "game/course/CourseModel.h"

#include <cstring>
#include <set>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/math/zirn_color.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "kormelin/ClassObject.h"

using _sSerial::_sSceneDatabase;
using _sSerial::_sShape;
using _sSerial::_sShapeHeader;
using _sSerial::_sState;

namespace {

// Turns the loaded databases of one course condition into the sub-models that get drawn. States
// are edited first: unknown shaders are replaced when a debugger exists, night shading is applied
// and tree shapes get their own state copies. The sub-models are created from the same databases
// afterwards, so they meet the edited states. Several objects share one database, and apart from
// the specular object a sub-model whose database is absent is not created. Course pieces are only
// queued here with their levels, and the luminance mesh may only start its bake, so work remains
// for the build polls that follow.
constexpr const char* kDayShader = "bgV";
constexpr const char* kNightShader = "bgVN";
constexpr const char* kTreeShader = "bgTree";

// Exact, case-sensitive comparison: "bgVN" does not match "bgV". A null state matches nothing.
bool isShader(const _sState* state, const char* name) {
  return state != nullptr && std::strcmp(state->shaderName.getText(), name) == 0;
}

// Null while no renderer exists, so callers test the result before using it.
cShaderDriverManager* driverManager() {
  cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

// Calls f for every shape of the database's shape headers whose name does (or does not) begin
// with the letter c: the trees' billboards.
template <class F>
void forEachTreeShape(_sSceneDatabase* database, bool billboards, F&& f) {
  const int32_t headers = database->getShapeHeaderNumber();
  for (int32_t h = 0; h < headers; ++h) {
    _sShapeHeader* header = database->getShapeHeader(h);
    if (header == nullptr) continue;
    const int32_t shapes = header->getShapeNumber();
    for (int32_t s = 0; s < shapes; ++s) {
      _sShape* shape = header->getShape(static_cast<unsigned long>(s));
      // Shapes without a state are dropped here, so callbacks may use shape->state unchecked.
      if (shape == nullptr || shape->state == nullptr) continue;
      // Only the first character counts: "c01" is a billboard, "trunk" is not, and an empty name
      // reads the terminator and is not one either. A shape with a state therefore falls into
      // exactly one of the two passes.
      const bool billboard = shape->name.getText()[0] == 'c';
      if (billboard == billboards) f(shape);
    }
  }
}

// Gives the chosen tree shapes copies of their states: a "bgV" copy is renamed and gets a
// driver. The copies are recorded in clones (owned there).
void cloneTreeStates(_sSceneDatabase* database, bool billboards, const char* renamed, const tShaderOptions* options,
                     std::map<_sState*, _sState*>& clones, const char* debuggerGroup) {
  // Collecting into a set first gives shapes that share a state one common copy, and no shape is
  // altered until all copies exist.
  std::set<_sState*> states;
  forEachTreeShape(database, billboards, [&](_sShape* shape) { states.insert(shape->state); });
  cShaderDriverManager* drivers = driverManager();
  iRendererDebugger* debugger = cRenderer::getDebugger();
  for (_sState* state : states) {
    auto* copy = static_cast<_sState*>(kormelin::ClassObject::clone(state, true));
    // A state that could not be cloned gets no map entry, so its shapes keep the original state in
    // the second pass.
    if (copy == nullptr) continue;
    if (isShader(copy, kDayShader)) {
      // Only the copy is renamed. The original keeps "bgV", so a later call for the other kind of
      // shape still recognises a state that both kinds share. The new name is set before the
      // driver is requested.
      copy->shaderName.set(renamed);
      if (drivers != nullptr) drivers->attachShaderDriver(copy, options, nullptr);
    }
    // Keyed by the original state, which is what the shapes still point to when the second pass
    // looks them up.
    clones[state] = copy;
    if (debugger != nullptr && debuggerGroup != nullptr) debugger->addMaterial(debuggerGroup, copy);
  }
  // Only shapes of the chosen kind are redirected. If "c1" and "t1" share state S, the billboard
  // call moves "c1" to its copy and leaves "t1" on S.
  forEachTreeShape(database, billboards, [&](_sShape* shape) {
    const auto it = clones.find(shape->state);
    if (it != clones.end()) shape->state = it->second;
  });
}

// Developers see the states no driver knows (made "courseError") and the textures of every
// loaded database.
void checkDatabase(_sSceneDatabase* database, const char* name, iRendererDebugger* debugger) {
  cShaderDriverManager* drivers = driverManager();
  const int32_t states = database->getStateNumber();
  for (int32_t i = 0; i < states; ++i) {
    _sState* state = database->getState(i);
    if (state == nullptr) continue;
    const char* shader = state->shaderName.getText();
    // "roadShadow" is accepted without asking the drivers. With no driver manager, every other
    // shader name counts as unknown.
    if (std::strcmp(shader, "roadShadow") == 0 || (drivers != nullptr && drivers->isExist(shader))) continue;
    debugger->printf(_sSerial::_sColor8::red, "リソース(%s)内のマテリアル(%s)に問題があります", name,
                     state->name.getText());
    debugger->printf(_sSerial::_sColor8::red, "未知のシェーダ(%s)が指定されています", shader);
    cRenderer::outputDebugString("リソース(%s)内のマテリアル(%s)に問題があります", name, state->name.getText());
    cRenderer::outputDebugString("未知のシェーダ(%s)が指定されています", shader);
    // Changes the loaded database itself, so sub-models built later use the fallback shader. The
    // reports come first because they print the name that is replaced here.
    state->shaderName.set(cResourceStorageCrs::kFallbackShader);
  }
  debugger->printf(_sSerial::_sColor8::white, "リソース(%s)内のテクスチャ一覧", name);
  long long total = 0;
  const int32_t images = database->getTextureImageNumber();
  for (int32_t i = 0; i < images; ++i) {
    const _sSerial::_sTextureImage* image = database->getTextureImage(i);
    if (image == nullptr) continue;
    const auto bytes = static_cast<long long>(image->getFileSize());
    total += bytes;
    debugger->printf(_sSerial::_sColor8::white, "%s %s %dx%d mips:%d %d bytes", image->name.getText(),
                     image->compressed ? "compressed" : "plain", static_cast<int>(image->width),
                     static_cast<int>(image->height), static_cast<int>(image->mipmapCount), static_cast<int>(bytes));
  }
  debugger->printf(_sSerial::_sColor8::white, "総テクスチャ容量 %d bytes", static_cast<int>(total));
}

}  // namespace

// Assigns new objects to the members without releasing earlier ones, so destroy has to come before
// another run. The databases must have finished loading, since each one is looked up once here and
// a null result is taken as "not part of this condition".
void cCourseModel::onEndLoad() {
  const cCourseData* record = _pCourseData;
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger != nullptr && _pResourceStorage != nullptr) {
    // Covers every name the storage holds, not just the slots used below, and runs before any
    // state is cloned so that the copies inherit a replaced shader name.
    for (const std::string& name : _pResourceStorage->_vResourceName) {
      if (name.empty()) continue;
      if (_sSceneDatabase* database = _pResourceStorage->getSceneDatabase(name.c_str())) {
        checkDatabase(database, name.c_str(), debugger);
      }
    }
  }

  const char* modelName = conditionFile(kFILE_MODEL);
  const char* lowestName = conditionFile(kFILE_LOWEST_MODEL);
  const char* mountainName = conditionFile(kFILE_MOUNTAIN_MODEL);
  // An empty slot name gives a null database, which is how a condition leaves out an optional
  // sub-model.
  _sSceneDatabase* model = getSceneDatabase(modelName);
  _sSceneDatabase* lowest = getSceneDatabase(lowestName);
  _sSceneDatabase* mountain = getSceneDatabase(mountainName);
  _sSceneDatabase* trees = getSceneDatabase(conditionFile(kFILE_TREE_MODEL));
  const bool night = _eTime == kCOURSE_TIME_NIGHT;
  const bool circuit = isCircuit();
  const auto courseType = static_cast<cCourseObject::COURSE_TYPE>(record != nullptr ? record->slCourseType : 0);

  // The lowest and mountain databases are changed in place, before any object is given them.
  // toCheapShading accepts null, but cloneTreeStates does not, hence the test on trees alone.
  if (night) {
    toCheapShading(lowest);
    toCheapShading(mountain);
    if (trees != nullptr) cloneTreeStates(trees, true, kNightShader, &_mShaderConfig, _mNightTreeClone, nullptr);
  }
  // Runs by day and night for the shapes that are not billboards. At night the two calls handle
  // separate shapes and record their copies in separate maps.
  if (trees != nullptr) cloneTreeStates(trees, false, kTreeShader, &_mShaderConfig, _mTreeClone, "tree shaker");

  // Identifies the condition to the visibility managers: identifier "abc" gives ".abc_ngt_ran" for
  // a rainy night and ".abc_day_dry" for a dry day.
  const std::string suffix = std::string(".") + (record != nullptr ? record->szIdentifier : "") +
                             (night ? "_ngt" : "_day") + (_eWeather == kCOURSE_WEATHER_RAIN ? "_ran" : "_dry");

  const bool cullPaths = !_vpCullTreePath.empty();
  // Cull-tree paths take precedence when there are any. The name below is chosen by the same flag,
  // so the list and the name describe the same paths.
  const std::vector<cPathUtil*>* visiblePaths = cullPaths ? &_vpCullTreePath : &_vpTreePath;
  const char* treePath0 = record != nullptr ? record->szTreePath[0] : "";
  const char* visiblePathName = cullPaths ? record->strCullTreePath.c_str() : treePath0;
  // The visibility tables read the path only.
  auto* centre = const_cast<cPathUtil*>(_pPath);
  const bool nightCircuit = night && circuit;

  if (model != nullptr) {
    _pNormal = new cCourseObjectEx(cRenderer::kSCENE_MANAGER_ID_MAIN);
    _pNormal->strName = "course normal";
    _pNormal->vPendingArgs.push_back({model, 2048, 0});
    _pNormal->pShaderMap = &_mShaderConfig;
    if (lowest != nullptr) {
      if (nightCircuit) {
        // The last value of an entry is its detail level. A night circuit queues the lowest
        // database twice, as levels 1 and 2; otherwise it is queued once, as level 1. ulMaxLOD is
        // raised to match and never lowered.
        _pNormal->vPendingArgs.push_back({lowest, 2348, 1});
        _pNormal->vPendingArgs.push_back({lowest, 2448, 2});
        if (_pNormal->ulMaxLOD < 2) _pNormal->ulMaxLOD = 2;
      } else {
        _pNormal->vPendingArgs.push_back({lowest, 2448, 1});
        if (_pNormal->ulMaxLOD < 1) _pNormal->ulMaxLOD = 1;
      }
    }
    // The third model name is given only on a night circuit, in step with the level 2 entry queued
    // above.
    _pNormal->initializeVisibleManager(centre, visiblePaths, modelName, lowestName, nightCircuit ? lowestName : nullptr,
                                       visiblePathName, suffix.c_str(), model, mountain, 4, 0.001f, 3000.0f, false);
  }

  // The shadow caster exists by day only. Requiring _pNormal also ensures that model is not null
  // for the load.
  if (!night && _pNormal != nullptr) {
    _pscoShadow = new cShadowCourseObject(courseType);
    _pscoShadow->setName("course shadow");
    _pscoShadow->load(model, &_mShaderConfig);
    _pscoShadow->setSortGroup(2048);
    _pscoShadow->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0;
  }

  if (_sSceneDatabase* sky = getSceneDatabase(conditionFile(kFILE_DETAILED_SKY_MODEL))) {
    // The storage needs no test of its own here or in the similar blocks below: getSceneDatabase
    // returns null without one, so a database implies a storage.
    _pResourceStorage->attachShaderDriver(sky, &_mShaderConfig, nullptr);
    _pSky = new cCourseObject(courseType);
    _pSky->setName("course sky");
    _pSky->load(sky, nullptr);
    _pSky->setEnableTrackCamera(true);
    _pSky->setSortGroup(2648);
    _pSky->setDepthBias(0, 1.0f);
  }

  // Created even when the condition has no specular database; it then stays unloaded, whereas the
  // other course objects stay null.
  _pSpecular = new cCourseObject(courseType);
  _pSpecular->setName("course specular");
  if (_sSceneDatabase* specular = getSceneDatabase(conditionFile(kFILE_SPECULAR_MODEL))) {
    _pResourceStorage->attachShaderDriver(specular, &_mShaderConfig, nullptr);
    _pSpecular->load(specular, &_mShaderConfig);
    _pSpecular->setSortGroup(2051);
  }

  if (_sSceneDatabase* specularSky = getSceneDatabase(conditionFile(kFILE_SPECULAR_SKY_MODEL))) {
    _pResourceStorage->attachShaderDriver(specularSky, &_mShaderConfig, nullptr);
    _pSpecularSky = new cCourseObject(courseType);
    _pSpecularSky->setName("course specular sky");
    _pSpecularSky->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR;
    _pSpecularSky->load(specularSky, &_mShaderConfig);
    _pSpecularSky->setEnableTrackCamera(true);
    _pSpecularSky->setSortGroup(2052);
  }

  if (_sSceneDatabase* mirrored = getSceneDatabase(conditionFile(kFILE_MIRRORED_MODEL))) {
    _pResourceStorage->attachShaderDriver(mirrored, &_mShaderConfig, nullptr);
    _pMirrored = new cCourseObject(courseType);
    _pMirrored->setName("course mirrored");
    _pMirrored->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR;
    _pMirrored->load(mirrored, nullptr);
    _pMirrored->addSortGroup(2050);
  }

  if (_sSceneDatabase* mirroredSky = getSceneDatabase(conditionFile(kFILE_MIRRORED_SKY_MODEL))) {
    _pResourceStorage->attachShaderDriver(mirroredSky, &_mShaderConfig, nullptr);
    _pMirroredSky = new cCourseObject(courseType);
    _pMirroredSky->setName("course mirrored sky");
    _pMirroredSky->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR;
    _pMirroredSky->load(mirroredSky, &_mShaderConfig);
    _pMirroredSky->setEnableTrackCamera(true);
    _pMirroredSky->setSortGroup(2049);
  }

  // Mountains have a single level and take no tree paths, so the path list, the path name and both
  // lower model names are null.
  if (mountain != nullptr) {
    _pMountain = new cCourseObjectEx(cRenderer::kSCENE_MANAGER_ID_MAIN);
    _pMountain->strName = "course mountain";
    _pMountain->vPendingArgs.push_back({mountain, 2548, 0});
    _pMountain->pShaderMap = &_mShaderConfig;
    _pMountain->initializeVisibleManager(centre, nullptr, mountainName, nullptr, nullptr, nullptr, suffix.c_str(), model,
                                         mountain, 2, 0.1f, 10000.0f, false);
  }

  if (model != nullptr) {
    _pNormalBM = new cCourseObjectEx(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
    _pNormalBM->strName = "course normal (backmirror)";
    _pNormalBM->vPendingArgs.push_back({model, 2048, 0});
    _pNormalBM->pShaderMap = &_mShaderConfig;
    if (lowest != nullptr) {
      // The mirror view stops at level 1 even on a night circuit, so no third model name is passed
      // below. Both levels share 2048 here, unlike in the main view.
      _pNormalBM->vPendingArgs.push_back({lowest, 2048, 1});
      if (_pNormalBM->ulMaxLOD < 1) _pNormalBM->ulMaxLOD = 1;
    }
    _pNormalBM->initializeVisibleManager(centre, visiblePaths, modelName, lowestName, nullptr, visiblePathName,
                                         suffix.c_str(), model, mountain, 4, 0.001f, 3000.0f, false);
    // The mirror's far culling value is 500 on circuits and 150 on other courses.
    _pNormalBM->cullingParam.fFar = circuit ? 500.0f : 150.0f;
  }

  // Relies on the state cloning above: the shapes of this database already point to their copies,
  // and both tree objects are built from it.
  if (trees != nullptr) {
    struct TreeSet {
      cPathTreeObjectEx** object;
      cRenderer::SCENE_MANAGER_ID manager;
      const char* name;
      int32_t sortGroup;
    };
    // Each row holds the address of the member to fill, so one loop builds the main and the mirror
    // trees with identical settings apart from manager, name and sort group.
    const TreeSet sets[] = {{&_pPathTreeObject, cRenderer::kSCENE_MANAGER_ID_MAIN, "course tree", 2248},
                            {&_pPathTreeObjectBM, cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR, "course tree (backmirror)",
                             2148}};
    for (const TreeSet& set : sets) {
      auto* object = new cPathTreeObjectEx(set.manager);
      object->strName = set.name;
      // Trees are always set up from the tree paths, while the visibility manager below may be
      // given the cull-tree paths instead.
      object->initialize(trees, _vpTreePath, &_mShaderConfig, set.sortGroup);
      object->initializeVisibleManager(treePath0, visiblePathName, suffix.c_str(), centre, visiblePaths, model,
                                       mountain, false);
      // record cannot be null here: without one the tree slot name is empty and trees would be
      // null.
      for (int i = 0; i < 3; ++i) object->fLODBias[i] = record->fTreeLODBias[i];
      *set.object = object;
    }
  }

  _sSceneDatabase* gallery = getSceneDatabase(conditionFile(kFILE_GALLERY_MODEL));
  // A gallery database alone is not enough; the record must also list at least one gallery path.
  if (gallery != nullptr && record != nullptr && !record->galleryPaths.empty()) {
    _pPathGalleryObject = new cPathGalleryObject(cRenderer::kSCENE_MANAGER_ID_MAIN);
    _pPathGalleryObject->strName = "course gallery";
    const std::vector<std::string> paths = record->galleryPaths;
    _pPathGalleryObject->initialize(gallery, paths, &_mShaderConfig, 2148);
  }

  const char* diffuse = conditionFile(kFILE_DIFFUSE_MAP);
  // conditionFile returns "" rather than null without a record, so reading the first character is
  // valid.
  if (diffuse[0] != '\0') {
    if (cRenderer* renderer = cRenderer::getInstance()) {
      // The temporary string from resourceName lives until the call returns, so the pointer is
      // valid only during loadDiffuseMap.
      renderer->loadDiffuseMap(coursecondition::resourceName(diffuse).c_str(), 0);
    }
  }

  // Owners that pass no collision, such as menu backdrops, get no luminance mesh.
  if (_pCollision != nullptr) {
    _pLuminanceMesh = new cLuminanceMesh;
    _pLuminanceMesh->initialize(_eTime, _eWeather, record, cGetCurrentRoad());
    // A stored mesh is tried first, and a bake starts only when none can be read. The cast on the
    // null argument selects the const char* overload.
    if (!_pLuminanceMesh->deserialize(static_cast<const char*>(nullptr))) _pLuminanceMesh->beginBake(_pResourceStorage);
  }
}
