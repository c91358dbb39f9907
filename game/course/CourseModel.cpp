// The course model's build, frame calls and its tone and shader-configuration files.
#include "game/course/CourseModel.h"

#include <sys/stat.h>

#include <set>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_color.h"
#include "engine/system/System.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/Navimap.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/PathUtil.h"
#include "kormelin/ClassObject.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"

using SerialPathEvent::cToneAdjuster;
using SerialShaderConfig::cShaderConfigBlender;

namespace {

// The course word's selectors: any non-zero nibble means reverse, rain or night.
uint32_t nibble(uint32_t word, int shift) { return (word >> shift) & 0xFu; }

// Takes the pointer by reference so that the member itself becomes null: destroy can then run
// again without deleting twice. A null pointer is fine.
template <class T>
void deleteAndNull(T*& p) {
  delete p;
  p = nullptr;
}

// The run-time class of T; null while the object framework is not running (tools and tests
// that make a course without it get no tone or shader sets).
template <class T>
const kormelin::ClassObject* runtimeClass() {
  return kormelin::System::isRunning() ? T::getClassObject() : nullptr;
}

// Reads the object stream of the file; the root with one reference when it is of the class (or
// derived from it), else null (what came back released).
kormelin::Object* readObjectOf(const char* path, const kormelin::ClassObject* type) {
  // An empty name or a missing class ends here, before any file is opened.
  if (path == nullptr || path[0] == '\0' || type == nullptr) return nullptr;
  kormelin::Object* root = nullptr;
  {
    // The inner block ends the reader's life before the root is checked or released.
    kormelin::Serializer reader;
    root = reader.deserialize(path, nullptr);
  }
  if (root == nullptr) return nullptr;
  if (!root->isKindOf(type)) {
    // Gives back the one reference the reader handed over; without it an object of the wrong class
    // would stay alive.
    root->unlink();
    return nullptr;
  }
  return root;
}

bool writeObject(kormelin::Object* root, const char* path) {
  if (root == nullptr || path == nullptr || path[0] == '\0') return false;
  kormelin::Serializer writer;
  return writer.serialize(root, path, nullptr, nullptr);
}

// Tells the developer, in red, that the file of the name (or, without a name, the record) gave no
// object; nothing without the renderer's debugger.
void reportUnread(const char* name, const char* namedFormat, const char* unnamed) {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  // The name must not be null; conditionFile keeps to this by giving "". The named format needs
  // exactly one %s, while the unnamed text is printed as an argument, so percent signs in it have
  // no effect.
  if (name[0] != '\0') {
    debugger->printf(_sSerial::_sColor8::red, namedFormat, name);
  } else {
    debugger->printf(_sSerial::_sColor8::red, "%s", unnamed);
  }
}

bool modifiedTime(const char* path, uint32_t* seconds) {
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) return false;
  *seconds = static_cast<uint32_t>(st.st_mtime);
  return true;
}

}  // namespace

// The pointers start null because the first initialize runs destroy before it has set any of them.
cCourseModel::cCourseModel()
    : _pCourseData(nullptr),
      _pResourceStorage(nullptr),
      _pscoShadow(nullptr),
      _pMirrored(nullptr),
      _pMirroredSky(nullptr),
      _pSky(nullptr),
      _pSpecularSky(nullptr),
      _pSpecular(nullptr),
      _pMountain(nullptr),
      _pPath(nullptr),
      _pIndexer(nullptr),
      _pPathTreeObject(nullptr),
      _pPathTreeObjectBM(nullptr),
      _pPathGalleryObject(nullptr),
      _pNormal(nullptr),
      _pNormalBM(nullptr),
      _pNavimap(nullptr),
      _bCreatedObject(false),
      _bCompleted(false),
      _pLuminanceMesh(nullptr),
      _fPathPosition(0.0f),
      _pToneAdjuster(nullptr),
      _pShaderConfigBlender(nullptr),
      _bEnableCulling(true),
      _lSpecularPathIndex(0),
      _lDirection(1),
      _eWeather(kCOURSE_WEATHER_DRY),
      _eTime(kCOURSE_TIME_DAY),
      _pCollision(nullptr),
      _uAppliedDrawMode(0),
      _uDrawMode(0),
      _abEnableDraw{true, true, true, true, true, false},
      _ulDisabledDrawGroup(0) {}

cCourseModel::~cCourseModel() { cCourseModel::destroy(); }

iCourseModel* cCourseModel::make() { return new cCourseModel; }

// Depends on the record, time and weather, so initialize must set these three before it asks for
// any name. The text belongs to the record, and without a record it is "".
const char* cCourseModel::conditionFile(FILE_SLOT slot) const {
  return coursecondition::environmentFile(_pCourseData, _eTime, _eWeather, slot);
}

// Sets up a course and starts its loading; the drawable objects come later, through createPolling.
// It may be called again, since it destroys the previous course first. The record, centre path and
// collision are only borrowed: destroy deletes none of them, and the record is still read later,
// for instance by reset, so it must outlive its use here.
void cCourseModel::initialize(const cCourseData* record, const cPathUtil* centerPath, uint32_t courseId,
                              int32_t startPoint, bool withMiniMap, cCourseCollision* collision) {
  destroy();

  _pCourseData = record;
  _pPath = centerPath;
  _pCollision = collision;
  _fPathPosition = static_cast<float>(startPoint);
  _lSpecularPathIndex = startPoint;
  // Every other reader takes any non-zero direction as reverse; 1 - 2 x value would give -3
  // for a value of 2. Time and weather likewise stay 0 or 1, so the record index stays 0 to 3.
  _lDirection = nibble(courseId, 28) != 0 ? -1 : 1;
  // A course word of 0x10100000 has 1 at bit 28, 0 at bit 24 and 1 at bit 20: reverse, dry, night,
  // and so condition record 2.
  _eWeather = nibble(courseId, 24) != 0 ? kCOURSE_WEATHER_RAIN : kCOURSE_WEATHER_DRY;
  _eTime = nibble(courseId, 20) != 0 ? kCOURSE_TIME_NIGHT : kCOURSE_TIME_DAY;

  // The databases: each distinct name once, in name order.
  static constexpr FILE_SLOT kLoaded[] = {kFILE_MODEL,          kFILE_LOWEST_MODEL,       kFILE_MOUNTAIN_MODEL,
                                          kFILE_DETAILED_SKY_MODEL, kFILE_SPECULAR_MODEL, kFILE_SPECULAR_SKY_MODEL,
                                          kFILE_MIRRORED_MODEL, kFILE_MIRRORED_SKY_MODEL, kFILE_TREE_MODEL,
                                          kFILE_GALLERY_MODEL};
  // Slots may share one file, and the set keeps it from being listed twice. Slots without a file
  // all fall together into "", which the loop below skips.
  std::set<std::string> names;
  for (FILE_SLOT slot : kLoaded) names.insert(conditionFile(slot));
  auto* list = new cResourceList;
  for (const std::string& name : names) {
    if (!name.empty()) list->addFile(coursecondition::resourceName(name.c_str()).c_str(), cResourceList::kTYPE_UNKNOWN);
  }
  _pResourceStorage = new cResourceStorageCrs;
  // The storage keeps its own record of the names because the list is deleted below, and
  // createPolling goes through them at the end of the build to drop the memory copies.
  for (unsigned long i = 0; i < list->getResourceNumber(); ++i) {
    _pResourceStorage->_vResourceName.emplace_back(list->getResourceName(i));
  }
  _pResourceStorage->initialize(list);
  delete list;
  _pResourceStorage->load(false);

  _vpTreePath.reserve(2);
  if (record != nullptr) {
    for (const char* file : record->szTreePath) {
      if (file[0] == '\0') continue;
      auto* path = new cPathUtil;
      path->load(file);
      _vpTreePath.push_back(path);
    }
    // The cull paths serve only the build and are deleted when it completes; the tree paths stay
    // until destroy.
    if (!record->strCullTreePath.empty()) {
      auto* path = new cPathUtil;
      path->load(record->strCullTreePath.c_str());
      _vpCullTreePath.push_back(path);
    }
    if (centerPath != nullptr && record->szModelIndexData[0] != '\0') {
      _pIndexer = new cPathIndexer;
      _pIndexer->initialize(record->szModelIndexData, static_cast<uint32_t>(centerPath->getCount()), isCircuit());
      // One left without blocks would only ever answer block 0: the model has no indexer then.
      if (_pIndexer->vpBlock.empty()) deleteAndNull(_pIndexer);
    }
  }

  _mShaderConfig.clear();
  _mShaderConfig[kOptionNight] = _eTime == kCOURSE_TIME_NIGHT ? 1u : 0u;
  _mShaderConfig[kOptionRain] = _eWeather == kCOURSE_WEATHER_RAIN ? 1u : 0u;

  // Must follow the choice of direction above: 1 is downhill and -1 hill climb.
  _uDrawMode = _lDirection == 1 ? cCourseObjectEx::kDOWNHILL : cCourseObjectEx::kHILL_CLIMB;

  if (withMiniMap) {
    _pNavimap = new cNavimap;
    _pNavimap->initialize(record != nullptr ? coursecondition::resourceName(record->szNavimap).c_str() : "");
    _pNavimap->setLength(record != nullptr ? record->fNaviLength : cNavimap::kDefaultLength);
  }

  const float pathPoints = centerPath != nullptr ? static_cast<float>(centerPath->getCount()) : 0.0f;
  // Without a centre path the file is not even tried, no default is made and nothing is reported.
  // With one, a failed read falls back to a fresh set spanning the path's points, provided the
  // object framework runs, and the developer is told either way.
  if (centerPath != nullptr && !deserializeToneAdjuster()) {
    const kormelin::ClassObject* type = runtimeClass<cToneAdjuster>();
    if (_pToneAdjuster == nullptr && type != nullptr) {
      _pToneAdjuster = static_cast<cToneAdjuster*>(type->_create());
      if (_pToneAdjuster != nullptr) _pToneAdjuster->initialize(pathPoints, true);
    }
    reportUnread(conditionFile(kFILE_TONE), "色調調整設定(%s)の読み込みに失敗しました。",
                 "色調調整設定の読み込みに失敗しました。COURSE_DATA.ini にファイル名の指定がありません。");
  }

  // Unlike the tone set, this one is read without a centre path too; the defaults are then
  // initialised with 0 points.
  if (!deserializeShaderConfigBlender()) {
    const kormelin::ClassObject* type = runtimeClass<cShaderConfigBlender>();
    if (_pShaderConfigBlender == nullptr && type != nullptr) {
      _pShaderConfigBlender = static_cast<cShaderConfigBlender*>(type->_create());
    }
    if (_pShaderConfigBlender != nullptr) {
      _pShaderConfigBlender->initialize(pathPoints);
      _pShaderConfigBlender->createDefaultConfigs();
    }
    reportUnread(conditionFile(kFILE_SHADER_CONFIG), "シェーダ設定(%s)の読み込みに失敗しました。",
                 "シェーダ設定の読み込みに失敗しました。COURSE_DATA.ini にファイル名の指定がありません。");
  }
  // Runs for a set read from file and for the default one alike. The first event of the first path
  // event names the static configuration, and the index is set before update and load so that both
  // already find it.
  if (_pShaderConfigBlender != nullptr && _pShaderConfigBlender->getPathEventNumber() > 0) {
    const SerialPathEvent::cPathEvent* first = _pShaderConfigBlender->getPathEvent(0);
    if (first != nullptr && first->getEventNumber() > 0) {
      _pShaderConfigBlender->setStaticConfigIndex(first->getEvent(0)->ulValue);
    }
    if (_pShaderConfigBlender->getConfigNumber() > 0) {
      _pShaderConfigBlender->update(0u);
      _pShaderConfigBlender->load(true);
    }
  }

  setEnableCulling(true);
}

// Runs build steps until the time budget is spent. The poll that finishes the build still answers
// false, and the next call answers true. The time is tested only after a step, so at least one
// step runs per call, and a poll may overrun by the length of its last step.
bool cCourseModel::createPolling() {
  if (_bCompleted) return true;
  const uint32_t start = _sSystem::getTime();
  // The textures the steps make resident are waited for once, when the poll ends.
  const cRenderer::cUploadBatch uploads;
  for (;;) {
    if (createPollingSub(kStepBudgetMs)) {
      _bCompleted = true;
      // The GPU holds the textures and vertices now: the memory copies go.
      if (_pResourceStorage != nullptr) {
        for (const std::string& name : _pResourceStorage->_vResourceName) {
          if (name.empty()) continue;
          if (_sSerial::_sSceneDatabase* database = _pResourceStorage->getSceneDatabase(name.c_str())) {
            database->deleteTextureFile();
            database->deleteVertexArray();
          }
        }
      }
      return false;
    }
    // Differences of the wrapping millisecond clock stay right across its wrap.
    if (static_cast<uint32_t>(_sSystem::getTime() - start) > kPollBudgetMs) return false;
  }
}

// One step of the build, true once nothing is left to do. The stages run in strict order: load the
// files, create the objects, let each object build itself, then finish. A stage that is not done
// returns false, and the next step finds its place again from the flags and the objects' own
// answers.
bool cCourseModel::createPollingSub(uint32_t budgetMs) {
  if (_bCompleted) return true;
  if (_pResourceStorage != nullptr && !_pResourceStorage->isCompletedLoad()) {
    _pResourceStorage->progressLoading(budgetMs);
    // Reached in the step that completes the loading; later steps skip this whole branch, so the
    // dependencies are not completed a second time.
    if (_pResourceStorage->isCompletedLoad()) _pResourceStorage->completeDependency();
    return false;
  }
  // The flag makes onEndLoad run once per initialize, as destroy clears it. The culling flag and
  // the disabled draw groups held by the model are then passed on to the sets, which did not exist
  // before this point.
  if (!_bCreatedObject) {
    onEndLoad();
    _bCreatedObject = true;
    setEnableCulling(_bEnableCulling);
    for (cCourseObjectEx* set : {_pNormal, _pNormalBM, _pMountain}) {
      if (set != nullptr) set->ulDisabledDrawGroup = _ulDisabledDrawGroup;
    }
    return false;
  }
  // The sets build one after another: a step ends at the first one still busy. Those already
  // finished are asked again in each later step, so they must go on answering true.
  if (_pMountain != nullptr && !_pMountain->createPolling()) return false;
  if (_pNormal != nullptr && !_pNormal->createPolling()) return false;
  if (_pNormalBM != nullptr && !_pNormalBM->createPolling()) return false;
  if (_pPathTreeObject != nullptr && !_pPathTreeObject->createPolling()) return false;
  if (_pPathTreeObjectBM != nullptr && !_pPathTreeObjectBM->createPolling()) return false;
  if (_pLuminanceMesh != nullptr && !_pLuminanceMesh->updateBake()) return false;
  // Initialising a course object's sets turns its culling on: the flag asked of the model
  // while they were built is applied again now that they are.
  setEnableCulling(_bEnableCulling);

  // Done only after every set above has finished. Clearing the list keeps destroy from deleting
  // the paths again.
  for (cPathUtil* path : _vpCullTreePath) delete path;
  _vpCullTreePath.clear();

  // Comes last because it changes the shaders of a set that must already be built, and only when
  // that set has a ulMaxLOD above 1.
  if (_eTime == kCOURSE_TIME_NIGHT && _pNormal != nullptr && _pNormal->ulMaxLOD > 1) {
    _pNormal->replaceShader(1, {{"bgVN", "bgV"}}, true);
  }
  return true;
}

void cCourseModel::tick() {
  if (!_bCompleted) return;
  if (_pPathTreeObject != nullptr) _pPathTreeObject->tick();
  if (_pPathTreeObjectBM != nullptr) _pPathTreeObjectBM->tick();
}

// Until the model is complete, each call spends one poll on building it and updates nothing else,
// so a caller that only ever calls update still gets a finished course. The draw mode is brought
// up to date before the objects are updated.
void cCourseModel::update() {
  if (!_bCompleted) {
    createPolling();
    return;
  }
  if (!_bCreatedObject) return;
  updateDrawMode();
  if (_pscoShadow != nullptr) _pscoShadow->update();
  if (_pSky != nullptr) _pSky->update();
  if (_pSpecular != nullptr) _pSpecular->update();
  if (_pMirroredSky != nullptr) _pMirroredSky->update();
  if (_pMirrored != nullptr) _pMirrored->update();
  if (_pNavimap != nullptr) _pNavimap->update();
  if (_pSpecularSky != nullptr) _pSpecularSky->update();
}

// Loads the diffuse map of the current condition into the renderer again; nothing happens when the
// record names none or there is no renderer.
void cCourseModel::reset() {
  const char* diffuse = conditionFile(kFILE_DIFFUSE_MAP);
  if (diffuse[0] == '\0') return;
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->loadDiffuseMap(coursecondition::resourceName(diffuse).c_str(), 0);
  }
}

void cCourseModel::loadShaderConfig(bool immediate) {
  if (_pShaderConfigBlender != nullptr) _pShaderConfigBlender->load(immediate);
}

// Returns the model to the state initialize expects and may be called repeatedly, also halfway
// through a build. Reference-counted objects are unlinked, the others deleted.
void cCourseModel::destroy() {
  deleteAndNull(_pLuminanceMesh);
  if (_pShaderConfigBlender != nullptr) _pShaderConfigBlender->unlink();
  _pShaderConfigBlender = nullptr;
  if (_pToneAdjuster != nullptr) _pToneAdjuster->unlink();
  _pToneAdjuster = nullptr;
  if (_pNavimap != nullptr) _pNavimap->destroy();
  deleteAndNull(_pNavimap);
  deleteAndNull(_pIndexer);

  // Without a renderer there are no drivers to detach from, and the copies are simply released.
  cRenderer* renderer = cRenderer::getInstance();
  cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  for (auto& [state, copy] : _mNightTreeClone) {
    if (drivers != nullptr) drivers->detachShaderDriver(copy);
    copy->unlink();
  }
  _mNightTreeClone.clear();
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // The debugger must let go of the materials before the loop below unlinks them, or it could be
    // left holding freed ones.
    for (auto& [state, copy] : _mTreeClone) debugger->removeMaterial(copy);
  }
  for (auto& [state, copy] : _mTreeClone) {
    if (drivers != nullptr) drivers->detachShaderDriver(copy);
    copy->unlink();
  }
  _mTreeClone.clear();

  deleteAndNull(_pPathTreeObject);
  deleteAndNull(_pPathTreeObjectBM);
  deleteAndNull(_pPathGalleryObject);
  deleteAndNull(_pNormal);
  deleteAndNull(_pNormalBM);
  deleteAndNull(_pSpecularSky);
  deleteAndNull(_pMirroredSky);
  deleteAndNull(_pMirrored);
  deleteAndNull(_pMountain);
  deleteAndNull(_pSpecular);
  deleteAndNull(_pSky);
  deleteAndNull(_pscoShadow);
  if (renderer != nullptr) renderer->setStretchCombinerFlag(0);

  // The storage goes after the course objects, so that the loaded databases outlive whatever was
  // created once loading had ended.
  if (_pResourceStorage != nullptr) _pResourceStorage->destroy();
  deleteAndNull(_pResourceStorage);

  for (cPathUtil* path : _vpCullTreePath) delete path;
  _vpCullTreePath.clear();
  for (cPathUtil* path : _vpTreePath) delete path;
  _vpTreePath.clear();
  _pCollision = nullptr;
  // With both flags down, a later createPolling starts again from the first stage.
  _bCreatedObject = false;
  _bCompleted = false;
}

_sSerial::_sSceneDatabase* cCourseModel::getSceneDatabase(const char* fileName) const {
  if (fileName == nullptr || fileName[0] == '\0' || _pResourceStorage == nullptr) return nullptr;
  // The name has to pass through resourceName exactly as it did when initialize listed the file,
  // or the storage would not find it.
  return _pResourceStorage->getSceneDatabase(coursecondition::resourceName(fileName).c_str());
}

void cCourseModel::setNaviLength(float length) {
  if (_pNavimap != nullptr) _pNavimap->setLength(length);
}

bool cCourseModel::serializeToneAdjuster() const { return writeObject(_pToneAdjuster, conditionFile(kFILE_TONE)); }

// The file is read before the old set is released, so a failed read leaves the current one in use.
// The path length is then set from the present centre path, 0 without one.
bool cCourseModel::deserializeToneAdjuster() {
  kormelin::Object* root = readObjectOf(conditionFile(kFILE_TONE), runtimeClass<cToneAdjuster>());
  if (root == nullptr) return false;
  if (_pToneAdjuster != nullptr) _pToneAdjuster->unlink();
  _pToneAdjuster = static_cast<cToneAdjuster*>(root);
  _pToneAdjuster->setPathIndexMax(_pPath != nullptr ? static_cast<float>(_pPath->getCount()) : 0.0f);
  return true;
}

bool cCourseModel::serializeShaderConfigBlender() const {
  return writeObject(_pShaderConfigBlender, conditionFile(kFILE_SHADER_CONFIG));
}

// Replaces the current set only after a successful read, and takes over the reader's reference
// without adding another.
bool cCourseModel::deserializeShaderConfigBlender() {
  kormelin::Object* root = readObjectOf(conditionFile(kFILE_SHADER_CONFIG), runtimeClass<cShaderConfigBlender>());
  if (root == nullptr) return false;
  if (_pShaderConfigBlender != nullptr) _pShaderConfigBlender->unlink();
  _pShaderConfigBlender = static_cast<cShaderConfigBlender*>(root);
  return true;
}

// True only when the first file is newer by more than the margin: with a margin of 2, times 100
// and 98 give false, 101 and 98 true. False also covers a file whose time cannot be read, so it
// does not prove that the first is older.
bool cCourseModel::isNewer(const char* first, const char* second, uint32_t marginSeconds) {
  uint32_t a = 0;
  uint32_t b = 0;
  if (!modifiedTime(first, &a) || !modifiedTime(second, &b)) return false;
  return a > b + marginSeconds;
}
