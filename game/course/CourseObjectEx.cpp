// The course object set: its records, the build polls, the skeleton loads and the visibility
// set-up.
#include "game/course/CourseObjectEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/seam/RendererDebugger.h"

using _sSerial::_sMatrix34;
using _sSerial::_sShapeHeader;
using _sSerial::_sVector3d;

namespace {

// Compares all twelve floats exactly, with no tolerance. A matrix holding a NaN never equals
// anything, not even itself, while 0.0 and -0.0 count as equal.
bool sameMatrix(const _sMatrix34& a, const _sMatrix34& b) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (a.m[r][c] != b.m[r][c]) return false;
    }
  }
  return true;
}

}  // namespace

// ---- Records ----

cMatrixArray::~cMatrixArray() {
  for (_sMatrix34*& m : vMatrix) {
    delete m;
    m = nullptr;
  }
  vMatrix.clear();
}

// Searches linearly, so the cost grows with the number of distinct matrices. Each matrix is
// allocated on its own, so pointers handed out earlier stay valid when vMatrix grows; models keep
// these pointers and must not outlive the array.
_sMatrix34* cMatrixArray::share(const _sMatrix34& m) {
  for (_sMatrix34* held : vMatrix) {
    if (held != nullptr && sameMatrix(*held, m)) return held;
  }
  vMatrix.push_back(new _sMatrix34(m));
  return vMatrix.back();
}

// The base is default constructed and then set up from the other model's header and matrix
// pointer. The matrix itself is not duplicated: both models refer to the same entry, which for the
// set's models lives in matrixArray.
cCopyableModel::cCopyableModel(const cCopyableModel& other) : _sModel() {
  if (other.getShapeHeader() != nullptr) initialize(other.getShapeHeader());
  entryWorldMatrix(other.getWorldMatrix());
}

cCopyableModel& cCopyableModel::operator=(const cCopyableModel& other) {
  if (this != &other) {
    if (other.getShapeHeader() != nullptr) initialize(other.getShapeHeader());
    entryWorldMatrix(other.getWorldMatrix());
  }
  return *this;
}

// The copy must enter the address of its own mtxOwnWorld. Taking over the other model's pointer
// would leave it dangling once a growing vector such as vWarmUpModel moves its elements and
// destroys the old ones.
cStandardModel::cStandardModel(const cStandardModel& other) : _sStandardModel(), mtxOwnWorld(other.mtxOwnWorld) {
  entryWorldMatrix(&mtxOwnWorld);
  if (other.getShapeHeader() != nullptr) initialize(other.getShapeHeader());
}

cStandardModel& cStandardModel::operator=(const cStandardModel& other) {
  if (this != &other) {
    mtxOwnWorld = other.mtxOwnWorld;
    entryWorldMatrix(&mtxOwnWorld);
    if (other.getShapeHeader() != nullptr) initialize(other.getShapeHeader());
  }
  return *this;
}

namespace cSortStateDB {

// Because of the signed comparison, a count of 2^31 or more turns negative and sorts first. In the
// normal range a 256x256 texture (65536) comes before a 512x512 one (262144), whatever their
// names.
bool sSortState::sTexture::operator<(const sTexture& other) const {
  const int32_t a = static_cast<int32_t>(ulPixels), b = static_cast<int32_t>(other.ulPixels);
  if (a != b) return a < b;
  return strTextureName < other.strTextureName;
}

sSortState::sSortState(const _sSerial::_sState* state) {
  if (state == nullptr) return;
  strShaderName = state->shaderName.getText();
  for (int i = 0; i < 2; ++i) {
    // A missing texture keeps an empty name and 0 pixels, so such a material sorts ahead of those
    // with a texture of positive size in that place.
    if (state->texture._size <= i || state->texture[i] == nullptr) continue;
    const _sSerial::_sTexture* t = state->texture[i];
    texture[i].strTextureName = t->fileName.getText();
    texture[i].ulPixels = static_cast<uint32_t>(t->width) * static_cast<uint32_t>(t->height);
  }
}

bool sSortState::operator<(const sSortState& other) const {
  if (texture[0] < other.texture[0]) return true;
  // The first test has already failed here, so differing names mean the other key comes first.
  // Only keys with the same first texture name go on to the second texture, and then to the shader
  // name.
  if (texture[0].strTextureName != other.texture[0].strTextureName) return false;
  if (texture[1] < other.texture[1]) return true;
  if (texture[1].strTextureName != other.texture[1].strTextureName) return false;
  return strShaderName < other.strShaderName;
}

// Pixel counts are left out on purpose of matching: load() uses this to find a material's rank by
// its names alone.
bool sSortState::sameNames(const sSortState& other) const {
  return texture[0].strTextureName == other.texture[0].strTextureName &&
         texture[1].strTextureName == other.texture[1].strTextureName && strShaderName == other.strShaderName;
}

}  // namespace cSortStateDB

sShapeHeaderArray::~sShapeHeaderArray() {
  for (_sShapeHeader* h : *this) {
    if (h != nullptr) h->unlink();
  }
  clear();
  setSortState.clear();
}

// Starts from an inverted box and widens it by each model's half size. Two models with x centres 0
// and 20 and x sizes 10 and 4 give lo -5 and hi 22, so centre 8.5 and size 27.
void cCourseObjectEx::sObject::createAABBox() {
  const std::vector<sModel>& models = vModel[0];
  if (models.empty()) return;
  const float big = cCullingCamera::kUNLIMITED_FAR;
  _sVector3d lo{big, big, big}, hi{-big, -big, -big};
  for (const sModel& m : models) {
    lo = {std::fmin(lo.x, m.vCenter.x - m.vSize.x * 0.5f), std::fmin(lo.y, m.vCenter.y - m.vSize.y * 0.5f),
          std::fmin(lo.z, m.vCenter.z - m.vSize.z * 0.5f)};
    hi = {std::fmax(hi.x, m.vCenter.x + m.vSize.x * 0.5f), std::fmax(hi.y, m.vCenter.y + m.vSize.y * 0.5f),
          std::fmax(hi.z, m.vCenter.z + m.vSize.z * 0.5f)};
  }
  vCenter = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  vSize = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

// ---- The set ----

cCourseObjectEx::cCourseObjectEx(cRenderer::SCENE_MANAGER_ID id) : sceneManagerID(id) {}

// This body runs before the members are destroyed, so the holders can still list the states that
// attachToDebugger() registered. They have to be taken out of the debugger while those lists
// exist.
cCourseObjectEx::~cCourseObjectEx() {
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    for (cSceneDatabasePtr& holder : pSceneDatabase) {
      for (_sSerial::_sState* state : holder._vpAttachedState) debugger->removeMaterial(state);
    }
  }
}

// A default matrix that only moves by (5, 0, 0) gives a placement that moves by (-5, 0, 0). Bones
// with an exact identity all get the same values, so they share one entry in matrixArray.
_sMatrix34 cCourseObjectEx::placementOf(const _sMatrix34& mtxDefault) {
  if (sameMatrix(mtxDefault, _sMatrix34::unit)) return _sMatrix34::unit;
  return mtxDefault.getInverse();
}

// The order of the stages matters. All pending databases are initialized before the first skeleton
// loads, so a slot's material set is complete when ranks are taken from it; all skeletons load
// before a table request starts, because the tables are built from the loaded models.
bool cCourseObjectEx::createPolling() {
  if (!vPendingArgs.empty()) {
    // The argument is copied out because erasing the front element would invalidate a reference to
    // it. The two queues below are handled the same way.
    const Args args = vPendingArgs.front();
    vPendingArgs.erase(vPendingArgs.begin());
    initialize(args);
    return false;
  }
  if (!queueLoadArg.empty()) {
    const LoadArg arg = queueLoadArg.front();
    queueLoadArg.pop_front();
    load(arg.ulLOD, arg.slIndex);
    return false;
  }
  if (!vPendingVisibleArgs.empty()) {
    const sVisibleArgs args = vPendingVisibleArgs.front();
    vPendingVisibleArgs.erase(vPendingVisibleArgs.begin());
    initializeVisibleManager(args);
    return false;
  }
  for (cVisibleManager& m : visibleManager) {
    // Before completion this returns false and the next poll asks again. Once bCreated is set, a
    // manager that is still working no longer makes the set report itself as unfinished.
    if (!m.updated()) return bCreated;
  }
  if (bCreated) return true;
  // Everything from here on runs once, on the first poll that finds the queues empty and every
  // visibility manager updated.
  bCreated = true;
  for (cSceneDatabasePtr& holder : pSceneDatabase) holder.setShader(pShaderMap, "bgV");
  for (_sShapeHeader* h : shapeHeaderArray[0]) {
    cStandardModel warmUp;
    warmUp.initialize(h);
    warmUp.mtxOwnWorld = _sMatrix34::unit;
    // Moves the model by minus its box centre so that the box sits on the origin: a centre of
    // (100, 5, -40) gives a translation of (-100, -5, 40).
    warmUp.mtxOwnWorld.m[0][3] = -h->BBoxCenter.x;
    warmUp.mtxOwnWorld.m[1][3] = -h->BBoxCenter.y;
    warmUp.mtxOwnWorld.m[2][3] = -h->BBoxCenter.z;
    vWarmUpModel.push_back(warmUp);
  }
  attachToDebugger();
  return true;
}

void cCourseObjectEx::attachToDebugger() {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  for (cSceneDatabasePtr& holder : pSceneDatabase) {
    if (holder._pDatabase == nullptr) continue;
    const char* dbName = holder._pDatabase->getName() != nullptr ? holder._pDatabase->getName() : "";
    char label[512];
    if (!strName.empty()) {
      std::snprintf(label, sizeof label, "%s (%s)", strName.c_str(), dbName);
    } else {
      // A set without a name is labelled by its address, which keeps several unnamed sets apart in
      // the debugger. Labels longer than 511 characters are cut.
      std::snprintf(label, sizeof label, "courseEx%8p (%s)", static_cast<void*>(this), dbName);
    }
    for (_sSerial::_sState* state : holder._vpAttachedState) debugger->addMaterial(label, state);
  }
}

void cCourseObjectEx::initialize(const Args& args) {
  // The level wraps around the three slots: 0, 1 and 2 map to themselves and 4 lands in slot 1.
  const uint32_t slot = args.ulLOD % kSLOTS;
  cSceneDatabasePtr& holder = pSceneDatabase[slot];
  // The first database given to a slot stays; a later one does not replace it.
  if (holder._pDatabase == nullptr) {
    holder._pDatabase = args.pDatabase;
    if (args.pDatabase != nullptr) {
      holder.createClones(args.pDatabase);
      if (cRenderer* renderer = cRenderer::getInstance()) {
        const cRenderer::cUploadBatch batch;
        for (int32_t t = 0; t < args.pDatabase->texture._size; ++t) renderer->cacheTexture(args.pDatabase->texture[t]);
      }
    }
  }
  holder._setSkipShaderName.insert("roadShadow");
  for (_sSerial::_sSkeleton* skeleton : holder._vpSkeleton) {
    for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
      _sSerial::_sBone* bone = skeleton->getBone(b);
      if (bone != nullptr && bone->shapeHeader != nullptr) {
        // The base sort group has to be on the bone headers before load() runs, since load() adds
        // the material rank to it. Only the low 16 bits are kept, so -1 becomes 65535.
        bone->shapeHeader->sortGroup = static_cast<unsigned short>(args.slSortGroup & 0xFFFF);
      }
    }
  }
  if (holder._pDatabase != nullptr) {
    for (int32_t s = 0; s < holder._pDatabase->state._size; ++s) {
      // The set orders the materials and drops repeated keys. A material's position in it becomes
      // the rank that load() looks up.
      shapeHeaderArray[slot].setSortState.insert(cSortStateDB::sSortState(holder._pDatabase->state[s]));
    }
  }
  // Skeletons are only queued here; createPolling() loads one per call, which spreads the work
  // over many polls.
  for (size_t i = 0; i < holder._vpSkeleton.size(); ++i) queueLoadArg.push_back({slot, static_cast<int32_t>(i)});
  bDrawLOD[slot] = true;
  bEnableCulling = true;
}

void cCourseObjectEx::load(unsigned long ulLOD, long slIndex) {
  const uint32_t slot = static_cast<uint32_t>(ulLOD % kSLOTS);
  cSceneDatabasePtr& holder = pSceneDatabase[slot];
  if (slIndex < 0 || static_cast<size_t>(slIndex) >= holder._vpSkeleton.size()) return;
  _sSerial::_sSkeleton* skeleton = holder._vpSkeleton[static_cast<size_t>(slIndex)];
  // The key is the skeleton index alone, without the slot. Skeleton 5 of each slot therefore ends
  // up in the same object as another level of detail, so the databases must list their skeletons
  // in matching order.
  sObject& object = mapObject[static_cast<unsigned long>(slIndex)];
  sShapeHeaderArray& headers = shapeHeaderArray[slot];
  for (int32_t b = 0; skeleton != nullptr && b < skeleton->getBoneNumber(); ++b) {
    const _sSerial::_sBone* bone = skeleton->getBone(b);
    if (bone == nullptr || bone->shapeHeader == nullptr) continue;
    const _sShapeHeader* h = bone->shapeHeader;
    uint32_t group = 0;
    if (!readDrawGroup(bone, &group)) {
      std::fprintf(stderr,
                   "WARNING: course object set %s: bone %s of object %ld has a bad draw group; it is drawn always\n",
                   strName.c_str(), bone->getName() != nullptr ? bone->getName() : "", slIndex);
    }
    const _sMatrix34 placement = placementOf(bone->mtxDefault);
    // Null shapes are skipped, so the number of headers added can be smaller than the shape
    // number. This index marks where the bone's own headers begin for the second loop.
    const size_t first = headers.size();
    for (int32_t k = 0; k < h->getShapeNumber(); ++k) {
      const _sSerial::_sShape* s = h->getShape(static_cast<unsigned long>(k));
      if (s == nullptr) continue;
      auto* n = static_cast<_sShapeHeader*>(_sShapeHeader::getClassObject()->_create());
      n->createShape(1);
      n->shape[0]->state = s->state;
      n->shape[0]->displayList = s->displayList;
      n->flag = h->flag;
      // The bounds are those of the whole source header, not of the single shape, so all pieces
      // split from one header carry the same box and sphere.
      n->BSphere = h->BSphere;
      n->BBoxCenter = h->BBoxCenter;
      n->BBoxSize = h->BBoxSize;
      const cSortStateDB::sSortState key(s->state);
      // The rank is the number of sorted materials before the matching one; without a match it
      // ends up as the size of the set.
      int32_t rank = 0;
      for (const cSortStateDB::sSortState& sorted : headers.setSortState) {
        if (sorted.sameNames(key)) break;
        ++rank;
      }
      // The rank is capped at kMAX_RANK, so a base group uses at most 48 consecutive values. With
      // base 100, rank 3 gives 103 and rank 60 gives 147; materials from rank 47 on share the last
      // value.
      n->sortGroup = static_cast<unsigned short>((h->sortGroup + std::min(rank, kMAX_RANK)) & 0xFFFF);
      n->initialize();
      headers.push_back(n);
    }
    for (size_t k = first; k < headers.size(); ++k) {
      _sMatrix34* world = matrixArray.share(placement);
      sModel model;
      // This indexes shapeHeaderArray of the same slot and later serves as the geometry id in the
      // visibility tables, so the headers must keep their order.
      model.ulShapeIndex = static_cast<uint32_t>(k);
      model.ulDrawGroup = group;
      model.model.initialize(headers[k]);
      model.model.entryWorldMatrix(world);
      const sCenterSizeBox box = createAABB(headers[k], *world);
      model.vCenter = box.vCenter;
      model.vSize = box.vSize;
      model.bbox = createBBox(headers[k], *world);
      object.vModel[slot].push_back(model);
    }
  }
  // Only slot 0 defines the object's box; models of the coarser slots do not widen it.
  if (slot == 0) object.createAABBox();
  vLODState.reserve(mapObject.size());
  for (uint32_t s = 0; s < kSLOTS; ++s) vVisibleFlag[s].reserve(shapeHeaderArray[s].size());
  // The fourth flag list is sized by slot 0 because the wall tables in visibleManager[3] are built
  // from the slot 0 models. These calls reserve capacity only and leave the sizes alone.
  vVisibleFlag[3].reserve(shapeHeaderArray[0].size());
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    if (_sCamera* camera = main->getAttachedCamera()) cullingCamera.set(*camera, cullingParam);
  }
}

// The group is cleared first, so each failing return leaves 0. The first parameter with the right
// name decides, and later ones are not looked at.
bool cCourseObjectEx::readDrawGroup(const _sSerial::_sBone* bone, uint32_t* group) {
  *group = 0;
  if (bone == nullptr) return true;
  for (int32_t i = 0; i < bone->userParameter.getSize(); ++i) {
    const _sSerial::_sParameter& p = bone->userParameter[i];
    if (p.getName() == nullptr || std::strcmp(p.getName(), kDRAW_GROUP_PARAMETER) != 0) continue;
    const _sSerial::_sVariant& v = p.getValue();
    if (v.getVariantType() != _sSerial::_sVariant::kVARIANT_TYPE_S32) return false;
    const int32_t value = v.getS32();
    // 0 to 31 pass; -1 and 32 are refused, which also keeps the later bit shift within 32 bits.
    if (value < 0 || value >= static_cast<int32_t>(kDRAW_GROUPS)) return false;
    *group = static_cast<uint32_t>(value);
    return true;
  }
  return true;
}

// Nothing is built here. The request waits in vPendingVisibleArgs until createPolling() has loaded
// every queued skeleton.
void cCourseObjectEx::initializeVisibleManager(cPathUtil* path, const std::vector<cPathUtil*>* sidePaths,
                                               const char* baseName0, const char* baseName1, const char* baseName2,
                                               const char* checkName, const char* suffix,
                                               _sSerial::_sSceneDatabase* database0,
                                               _sSerial::_sSceneDatabase* database1, uint32_t step, float near,
                                               float far, bool rebuild) {
  sVisibleArgs request;
  if (baseName0 == nullptr) baseName0 = "";
  request.vArgs.emplace_back(baseName0, checkName, suffix, path, nullptr, database0, database1, rebuild);
  for (const char* name : {baseName1, baseName2}) {
    if (name != nullptr) request.vArgs.emplace_back(name, checkName, suffix, path, nullptr, database0, database1, rebuild);
  }
  // Without side paths wallArgs stays at its default, and its empty file name is what later keeps
  // the wall tables from being started.
  if (sidePaths != nullptr) {
    request.wallArgs = cVisibleManager::sArgs(baseName0, checkName, suffix, path, sidePaths, database0, database1, rebuild);
  }
  request.ulStep = step;
  request.fNear = near;
  request.fFar = far;
  request.bRebuild = rebuild;
  vPendingVisibleArgs.push_back(request);
}

// Entry i of vArgs is built from the slot i models of all objects; entries beyond the three slots
// are ignored.
void cCourseObjectEx::initializeVisibleManager(const sVisibleArgs& args) {
  for (size_t i = 0; i < args.vArgs.size() && i < kSLOTS; ++i) {
    std::vector<cOcclusionRender::Geometry> geometries;
    for (const auto& entry : mapObject) {
      for (const sModel& m : entry.second.vModel[i]) {
        cOcclusionRender::Geometry g;
        g.vCenter = m.vCenter;
        g.vSize = m.vSize;
        // The pointer leads into the object's vModel vector. Loading more models into that vector
        // could move its elements, so it must not grow while a manager still uses these
        // geometries.
        g.vpModel.push_back(const_cast<cCopyableModel*>(&m.model));
        g.ulId = m.ulShapeIndex;
        g.fWeight = 0.0f;
        geometries.push_back(g);
      }
    }
    if (i == 0) {
      visibleManager[0].initialize(args.vArgs[0], geometries, ".tbl", args.ulStep, args.fNear, args.fFar, false,
                                   args.bRebuild);
      // The wall tables use the same slot 0 geometries as the normal ones but go to manager 3
      // under their own suffix, so the two files stay apart.
      if (!args.wallArgs.strFileName.empty()) {
        visibleManager[3].initialize(args.wallArgs, geometries, ".wall.tbl", args.ulStep, args.fNear, args.fFar, true,
                                     args.bRebuild);
      }
    } else {
      visibleManager[i].initialize(args.vArgs[i], geometries, ".tbl", args.ulStep, args.fNear, args.fFar, true,
                                   args.bRebuild);
    }
  }
}
