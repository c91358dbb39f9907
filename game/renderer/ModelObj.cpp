/*
 * Turns the shapes of several headers into one model and takes it down again. The initialize
 * overloads end in the one taking a list of headers, which clears the old build, copies the shapes
 * into a merged header through the clone map, works out the bounds, creates the model and calls
 * the virtual postInitialized to attach shader drivers. Teardown needs the opposite order: drivers
 * come off while the merged header still lists its materials, then the model, the header and
 * finally the clones go. The loading variant feeds its storage's first database into the same
 * path, at once or from a later poll.
 */
#include "game/renderer/ModelObj.h"

#include <algorithm>
#include <set>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RenderObject_local.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/Arith.h"
#include "kormelin/ClassObject.h"

namespace {

using render_object::driverManager;
using render_object::shaderIs;
using render_object::textOf;

}  // namespace

// ---- cClonedResource ----

_sSerial::_sState* cClonedResource::clone(_sSerial::_sState* material) {
  if (material == nullptr) return nullptr;
  // The source material is the key, so shapes that shared a material before the merge share one
  // clone after it.
  const auto found = materials.find(material);
  if (found != materials.end()) return found->second;
  auto* copy = static_cast<_sSerial::_sState*>(kormelin::ClassObject::clone(material, true));
  // A failed clone is not recorded, so the next request for this material tries again.
  if (copy == nullptr) return nullptr;
  materials.emplace(material, copy);
  return copy;
}

void cClonedResource::destroy() {
  // Must come first: the debugger entries are removed through the map's pointers, which are given
  // up just below.
  detachFromDebugger();
  for (const auto& entry : materials) entry.second->unlink();
  materials.clear();
}

// Registers only the clones that exist at this moment; materials cloned later need another call. A
// null group name becomes the empty string.
void cClonedResource::attachToDebugger(const char* groupName) {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  const std::string name = groupName != nullptr ? groupName : "";
  for (const auto& entry : materials) debugger->addMaterial(name, entry.second);
}

void cClonedResource::detachFromDebugger() {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  for (const auto& entry : materials) debugger->removeMaterial(entry.second);
}

// ---- cModelObj ----

cModelObj::~cModelObj() { cModelObj::destroy(); }

// A null database is not an error here: the list stays empty, and the build goes on with a merged
// header of no shapes.
bool cModelObj::initialize(_sSerial::_sSceneDatabase* database, const tShaderOptions* options) {
  std::vector<_sSerial::_sShapeHeader*> headers;
  const int16_t n = database != nullptr ? database->getShapeHeaderNumber() : 0;
  for (int16_t i = 0; i < n; ++i) headers.push_back(database->getShapeHeader(i));
  return initialize(headers, options);
}

bool cModelObj::initialize(_sSerial::_sShapeHeader* header, const tShaderOptions* options) {
  // A null header becomes a list with one null entry, which counts as zero shapes.
  return initialize(std::vector<_sSerial::_sShapeHeader*>{header}, options);
}

// The class-qualified destroy matters because cEasyModelObj::onLoadedResource comes through here
// with headers that live in its storage; the virtual call would delete that storage before they
// are read. It also clears the name, so setName belongs after initialize.
bool cModelObj::initialize(const std::vector<_sSerial::_sShapeHeader*>& headers, const tShaderOptions* options) {
  // 1. The base part only: a loading easy object keeps its storage.
  cModelObj::destroy();
  // 2. The parts' sizes. The counts are the header's own; a header's shapes come in that order,
  // and counts beyond its shapes stop at its last shape.
  struct Part {
    // How many shapes one header gives to each fill type, after limiting.
    uint32_t opaque, punch, transparent;
  };
  std::vector<Part> parts;
  uint32_t o = 0, p = 0, t = 0;
  for (const _sSerial::_sShapeHeader* header : headers) {
    Part part{0, 0, 0};
    if (header != nullptr) {
      // What is left shrinks as each type takes its share. With 5 shapes and header counts of 3, 4
      // and 2, the parts become 3, 2 and 0. A negative shape number is treated as 0.
      uint32_t left = static_cast<uint32_t>(std::max<int32_t>(header->getShapeNumber(), 0));
      part.opaque = std::min<uint32_t>(header->opaqueShapeNumber, left);
      left -= part.opaque;
      part.punch = std::min<uint32_t>(header->alphaTestShapeNumber, left);
      left -= part.punch;
      part.transparent = std::min<uint32_t>(header->transparentShapeNumber, left);
    }
    // Null headers get a zero entry too, so that parts[h] stays in step with headers[h].
    parts.push_back(part);
    o += part.opaque;
    p += part.punch;
    t += part.transparent;
  }
  // 3.
  pClonedResource = new cClonedResource;
  pMergedHeader = static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
  pMergedHeader->createShape(o + p + t);
  // 4.
  uint32_t nextOpaque = 0, nextPunch = o, nextTransparent = o + p;
  // Each type has its own write position. Two headers with parts 2, 1, 1 and 1, 0, 2 give o = 3, p
  // = 1, t = 3: opaque shapes fill slots 0 to 2, punch-through slot 3, transparent 4 to 6. Within
  // a type the order of the headers is kept.
  for (size_t h = 0; h < headers.size(); ++h) {
    const _sSerial::_sShapeHeader* header = headers[h];
    if (header == nullptr) continue;
    // One read position runs on through all three loops, since the source shapes lie in the same
    // type order.
    uint32_t s = 0;
    for (uint32_t i = 0; i < parts[h].opaque; ++i) copy(header->getShape(s++), pMergedHeader->getShape(nextOpaque++));
    for (uint32_t i = 0; i < parts[h].punch; ++i) copy(header->getShape(s++), pMergedHeader->getShape(nextPunch++));
    for (uint32_t i = 0; i < parts[h].transparent; ++i) {
      copy(header->getShape(s++), pMergedHeader->getShape(nextTransparent++));
    }
  }
  // 5.
  pMergedHeader->initialize();
  // 6.
  const int32_t shapes = pMergedHeader->getShapeNumber();
  if (shapes > 0) {
    const _sSerial::_sVector4d& first = pMergedHeader->getShape(0)->BSphere;
    // Starting from the first shape's sphere keeps the origin out of the result unless a shape
    // covers it.
    cArith::cSphere sphere({first.x, first.y, first.z}, first.w);
    // The box starts inside out, so the first shape replaces every side.
    _sSerial::_sVector3d min = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    _sSerial::_sVector3d max = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    for (int32_t i = 0; i < shapes; ++i) {
      const _sSerial::_sShape* shape = pMergedHeader->getShape(static_cast<unsigned long>(i));
      if (i > 0) sphere.add({shape->BSphere.x, shape->BSphere.y, shape->BSphere.z}, shape->BSphere.w);
      const _sSerial::_sVector3d& c = shape->BBoxCenter;
      const _sSerial::_sVector3d& z = shape->BBoxSize;
      // BBoxSize is a full extent, hence the half: centre 2 and size 4 span 0 to 4.
      min = {std::min(min.x, c.x - z.x * 0.5f), std::min(min.y, c.y - z.y * 0.5f), std::min(min.z, c.z - z.z * 0.5f)};
      max = {std::max(max.x, c.x + z.x * 0.5f), std::max(max.y, c.y + z.y * 0.5f), std::max(max.z, c.z + z.z * 0.5f)};
    }
    pMergedHeader->BSphere = {sphere.vCentre.x, sphere.vCentre.y, sphere.vCentre.z, sphere.fRadius};
    // Back from corners to centre and size: -1 to 5 gives centre 2 and size 6.
    pMergedHeader->BBoxCenter = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    pMergedHeader->BBoxSize = {max.x - min.x, max.y - min.y, max.z - min.z};
  }
  // 7.
  pModel = new _sStandardModel;
  pModel->initialize(pMergedHeader);
  // 8.
  return postInitialized(options);
}

// The display list is shared by pointer, so the source's lists must outlive this object's build.
// Bounds are copied by value.
void cModelObj::copy(const _sSerial::_sShape* source, _sSerial::_sShape* target) {
  if (source == nullptr || target == nullptr) return;
  target->displayList = source->displayList;
  target->state = pClonedResource != nullptr ? pClonedResource->clone(source->state) : nullptr;
  target->BSphere = source->BSphere;
  target->BBoxCenter = source->BBoxCenter;
  target->BBoxSize = source->BBoxSize;
}

// Lists materials in the order their first shape appears; the set only filters repeats, so that a
// driver is attached and detached once per material.
std::vector<_sSerial::_sState*> cModelObj::mergedMaterials() const {
  std::vector<_sSerial::_sState*> out;
  if (pMergedHeader == nullptr) return out;
  std::set<_sSerial::_sState*> seen;
  for (int32_t i = 0; i < pMergedHeader->getShapeNumber(); ++i) {
    _sSerial::_sState* state = pMergedHeader->getShape(static_cast<unsigned long>(i))->state;
    if (state != nullptr && seen.insert(state).second) out.push_back(state);
  }
  return out;
}

bool cModelObj::postInitialized(const tShaderOptions* options) {
  if (cShaderDriverManager* drivers = driverManager()) {
    for (_sSerial::_sState* state : mergedMaterials()) drivers->attachShaderDriver(state, options, nullptr);
  }
  return true;
}

// Relies on the merged header still being whole. Without one it returns at once, which lets
// destroy run repeatedly or before any build.
void cModelObj::preDestroy() {
  if (pMergedHeader == nullptr) return;
  if (cShaderDriverManager* drivers = driverManager()) {
    for (_sSerial::_sState* state : mergedMaterials()) drivers->detachShaderDriver(state);
  }
}

void cModelObj::destroy() {
  preDestroy();
  delete pModel;
  pModel = nullptr;
  if (pMergedHeader != nullptr) {
    // The shapes point at the clones and display lists without holding them.
    for (int32_t i = 0; i < pMergedHeader->getShapeNumber(); ++i) {
      _sSerial::_sShape* shape = pMergedHeader->getShape(static_cast<unsigned long>(i));
      shape->state = nullptr;
      shape->displayList = nullptr;
    }
    pMergedHeader->unlink();
    pMergedHeader = nullptr;
  }
  if (pClonedResource != nullptr) {
    // The clones go last, once no driver, model or shape refers to them.
    pClonedResource->destroy();
    delete pClonedResource;
    pClonedResource = nullptr;
  }
  strName.clear();
}

void cModelObj::draw(_sSceneManager* manager) {
  if (pModel != nullptr && manager != nullptr) manager->addModel(pModel);
}

// The matrix is not remembered here, so a call before the model exists has no effect on a later
// build.
void cModelObj::entryWorldMatrix(_sSerial::_sMatrix34* matrix) {
  if (pModel != nullptr) pModel->entryWorldMatrix(matrix);
}

_sSerial::_sMatrix34* cModelObj::getWorldMatrix() const { return pModel != nullptr ? pModel->getWorldMatrix() : nullptr; }

// ---- cStandaloneModelObj ----

cStandaloneModelObj::cStandaloneModelObj() : ownWorldMatrix(_sSerial::_sMatrix34::unit) {}

cStandaloneModelObj::~cStandaloneModelObj() = default;

// Runs on every build, because each one creates a new model that must be pointed at the matrix
// again. The matrix values themselves survive a rebuild.
bool cStandaloneModelObj::postInitialized(const tShaderOptions* options) {
  const bool result = cModelObj::postInitialized(options);
  if (pModel != nullptr) pModel->entryWorldMatrix(&ownWorldMatrix);
  return result;
}

// ---- cEasyModelObj ----

cEasyModelObj::~cEasyModelObj() { cEasyModelObj::destroy(); }

// The base part goes first, as the merged shapes point at display lists from the storage's
// database.
void cEasyModelObj::destroy() {
  cModelObj::destroy();
  delete pSavedOptions;
  pSavedOptions = nullptr;
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

// A deferred build happens in a later pollLoading, when the caller's options may be gone, so it
// keeps its own copy; an immediate build uses them directly.
bool cEasyModelObj::initialize(const char* path, bool immediate, const tShaderOptions* options) {
  // 1.
  destroy();
  // 2.
  pStorage = new cResourceStorage;
  cResourceList list;
  list.addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
  pStorage->initialize(&list);
  pStorage->load(immediate);
  // 3.
  if (immediate) return onLoadedResource(options);
  // 4.
  pSavedOptions = options != nullptr ? new tShaderOptions(*options) : nullptr;
  // Means only that loading was started; pollLoading tells whether the build worked.
  return true;
}

bool cEasyModelObj::onLoadedResource(const tShaderOptions* options) {
  if (pStorage == nullptr || !pStorage->completeDependency()) return false;
  _sSerial::_sSceneDatabase* database = pStorage->getSceneDatabaseByIndex(0);
  if (database == nullptr) return false;
  return cModelObj::initialize(database, options);
}

bool cEasyModelObj::pollLoading() {
  if (pStorage == nullptr) return false;
  if (pModel != nullptr) return true;
  pStorage->updateLoadingState(1);
  if (!pStorage->isCompletedLoad()) return true;
  // The saved options stay valid during the build because cModelObj::initialize destroys only the
  // base part. They are freed afterwards whatever the result.
  const bool result = onLoadedResource(pSavedOptions);
  delete pSavedOptions;
  pSavedOptions = nullptr;
  return result;
}

void cEasyModelObj::dump() const {
  if (pStorage != nullptr) pStorage->dump();
}
