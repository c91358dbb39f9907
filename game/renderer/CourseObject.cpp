/*
 * Turns the skeletons of a scene database into drawable blocks and hands their models to the scene
 * manager. arrange() builds the blocks, strips and splits their shapes, then gathers their models
 * into a flat list that only borrows them; nothing is drawn before it has run. The draw()
 * overloads choose blocks in different ways but all pass through beginDraw(), which also moves
 * blocks that follow the camera. Draw modes swap shape headers on the same models, using tables
 * that createRemovalTable() fills. destroy() restores the original headers before it releases the
 * replacements.
 */
#include "game/renderer/CourseObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/node/zirn_model_node.h"
#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RenderObject_local.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "kormelin/ClassObject.h"

// These three are compared with the start of a material's name in isVisibleShape(), so a material
// called makersign_01 disappears in the mode without signs.
const char* const cCourseObject::s_szSignMaterialHeader = "makersign_";
const char* const cCourseObject::s_szDownHillHeader = "downhill_";
const char* const cCourseObject::s_szHillClimbHeader = "hillclimb_";

namespace {

using render_object::driverManager;
using render_object::shaderIs;
using render_object::textOf;

// Created through the engine's class object, so such a header is given up with unlink(), not with
// delete.
_sSerial::_sShapeHeader* newHeader() {
  return static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
}

cArith::cSphere sphereOf(const _sSerial::_sVector4d& s) { return cArith::cSphere({s.x, s.y, s.z}, s.w); }

// The shapes of a header, in order.
std::vector<_sSerial::_sShape*> shapesOf(const _sSerial::_sShapeHeader* header) {
  // Null entries are left out, so the result can be shorter than getShapeNumber(). A null header
  // gives an empty list.
  std::vector<_sSerial::_sShape*> out;
  if (header == nullptr) return out;
  for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
    if (_sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i))) out.push_back(shape);
  }
  return out;
}

}  // namespace

// ---- cCourseObject::cBlock ----

void cCourseObject::cBlock::initialize(_sSceneManager* manager, _sSerial::_sSceneDatabase* database,
                                       unsigned long skeletonIndex) {
  destroy();
  // 1.
  pTree = new _sTree;
  // An index past the last skeleton, or no database, leaves the tree without a skeleton.
  _sSerial::_sSkeleton* skeleton =
      database != nullptr && skeletonIndex < static_cast<uint16_t>(database->getSkeletonNumber())
          ? database->getSkeleton(static_cast<int32_t>(skeletonIndex))
          : nullptr;
  if (skeleton != nullptr) pTree->initialize(manager, database, skeleton);
  pTree->update();
  // 2.
  for (_sNode* node = pTree->pRoot; node != nullptr; node = node->getNext()) {
    if ((node->ulType & _sNode::kMODEL_NODE) == 0) continue;
    if (_sModel* model = static_cast<_sModelNode*>(node)->getModel()) models.push_back(model);
  }
  // 3.
  bool first = true;
  // The first header's sphere is taken over as it is and later ones are added to it. Starting from
  // the empty sphere at the origin would stretch the result to include the origin.
  for (const _sModel* model : models) {
    const _sSerial::_sShapeHeader* header = model->getShapeHeader();
    if (header == nullptr) continue;
    if (first) {
      sphere = sphereOf(header->BSphere);
      first = false;
    } else {
      sphere.add({header->BSphere.x, header->BSphere.y, header->BSphere.z}, header->BSphere.w);
    }
  }
}

void cCourseObject::cBlock::getModelArray(std::vector<_sModel*>& out) const {
  out.insert(out.end(), models.begin(), models.end());
}

void cCourseObject::cBlock::draw(_sSceneManager* manager) const {
  if (manager == nullptr) return;
  for (_sModel* model : models) manager->addModel(model);
}

// Returns how many models passed the frustum test. They are counted even with a null manager, so
// the call can also serve as a pure visibility count.
int cCourseObject::cBlock::draw(_sSceneManager* manager, const cArith::cFrustum& frustum) const {
  int drawn = 0;
  for (_sModel* model : models) {
    if (!frustum.isOverlapped(modelSphere(model))) continue;
    if (manager != nullptr) manager->addModel(model);
    ++drawn;
  }
  return drawn;
}

// Writes the translation column of the tree's base matrix and updates the world matrices from it.
// The block's sphere moves along, because draw() tests that sphere before it looks at the models;
// its radius stays the same.
void cCourseObject::cBlock::setPosition(const _sSerial::_sVector3d& position) {
  if (pTree == nullptr) return;
  pTree->mtxBase.m[0][3] = position.x;
  pTree->mtxBase.m[1][3] = position.y;
  pTree->mtxBase.m[2][3] = position.z;
  pTree->updateWorldMatrix();
  _sSerial::_sVector3d centre = position;
  if (pTree->pRoot != nullptr && (pTree->pRoot->ulType & _sNode::kSCENE_NODE) != 0) {
    const _sSerial::_sVector4d& s = static_cast<const _sSceneNode*>(pTree->pRoot)->vBSphere;
    centre = {s.x + position.x, s.y + position.y, s.z + position.z};
  }
  sphere.vCentre = centre;
}

// Drops the roadShadow shapes. A model with nothing left leaves the list, one that loses some gets
// a smaller header of its own, and one without such shapes keeps its header. The database's header
// is not edited; the new one shares its states and display lists.
void cCourseObject::cBlock::removeShadowShapes() {
  std::vector<_sModel*> survivors;
  for (_sModel* model : models) {
    const std::vector<_sSerial::_sShape*> all = shapesOf(model->getShapeHeader());
    std::vector<_sSerial::_sShape*> kept;
    for (_sSerial::_sShape* shape : all) {
      if (!shaderIs(shape->state, "roadShadow")) kept.push_back(shape);
    }
    if (kept.empty()) continue;
    if (kept.size() < all.size()) {
      _sSerial::_sShapeHeader* header = newHeader();
      header->createShape(kept.size());
      for (size_t i = 0; i < kept.size(); ++i) {
        _sSerial::_sShape* shape = header->getShape(i);
        shape->state = kept[i]->state;
        shape->displayList = kept[i]->displayList;
        shape->BSphere = kept[i]->BSphere;
      }
      header->initialize();
      // The header's sphere must fit the shapes that remain, since culling tests it through
      // modelSphere().
      updateBSphere(header);
      ownedHeaders.push_back(header);
      model->initialize(header);
    }
    survivors.push_back(model);
  }
  models.swap(survivors);
}

// The counterpart of removeShadowShapes(): keeps only shapes that isShadowState() accepts and
// gives each one the replacement state listed for its own. A state without an entry in the map
// leaves the shape with a null state.
void cCourseObject::cBlock::removeNoShadowShapes(std::map<_sSerial::_sState*, _sSerial::_sState*>& variants) {
  std::vector<_sModel*> survivors;
  for (_sModel* model : models) {
    std::vector<_sSerial::_sShape*> kept;
    for (_sSerial::_sShape* shape : shapesOf(model->getShapeHeader())) {
      if (isShadowState(shape->state)) kept.push_back(shape);
    }
    if (kept.empty()) continue;
    auto* clone = static_cast<_sSerial::_sShapeHeader*>(kormelin::ClassObject::clone(model->getShapeHeader(), true));
    if (clone == nullptr) continue;
    clone->initialize();
    clone->createShape(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      _sSerial::_sShape* shape = clone->getShape(i);
      const auto variant = variants.find(kept[i]->state);
      shape->state = variant != variants.end() ? variant->second : nullptr;
      shape->displayList = kept[i]->displayList;
    }
    // The counts, name lists and UV-handler lists still describe the clone's old shapes: the
    // header is prepared again for the ones it has now.
    clone->stateNameList.setArraySize(0);
    clone->textureNameList.setArraySize(0);
    clone->initialize();
    ownedHeaders.push_back(clone);
    model->initialize(clone);
    survivors.push_back(model);
  }
  models.swap(survivors);
}

// A roadShadow material always counts. A road material counts only if one of its textures is of
// the lighting or EX0 type; other shaders never do.
bool cCourseObject::cBlock::isShadowState(const _sSerial::_sState* state) const {
  if (state == nullptr) return false;
  if (shaderIs(state, "roadShadow")) return true;
  if (!shaderIs(state, "road")) return false;
  const int count = state->getTextureNumber();
  for (int t = 0; t < count; ++t) {
    const _sSerial::_sTexture* texture = state->getTexture(t);
    if (texture == nullptr) continue;
    if (texture->textureType == _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING || texture->textureType == _sScene::kTEXTURE_TYPE_EX0) {
      return true;
    }
  }
  return false;
}

_sSerial::_sShapeHeader* cCourseObject::cBlock::createHeader(const std::set<_sSerial::_sShape*>& shapes) const {
  _sSerial::_sShapeHeader* header = newHeader();
  header->createShape(shapes.size());
  unsigned long i = 0;
  for (const _sSerial::_sShape* source : shapes) {
    _sSerial::_sShape* shape = header->getShape(i++);
    shape->state = source->state;
    shape->displayList = source->displayList;
    shape->BSphere = source->BSphere;
  }
  header->initialize();
  updateBSphere(header);
  return header;
}

// Grows from the first shape's sphere, so the shapes need their own spheres before this is called.
// A header without shapes keeps the sphere it has.
void cCourseObject::cBlock::updateBSphere(_sSerial::_sShapeHeader* header) const {
  const std::vector<_sSerial::_sShape*> shapes = shapesOf(header);
  if (shapes.empty()) return;
  cArith::cSphere s = sphereOf(shapes.front()->BSphere);
  for (size_t i = 1; i < shapes.size(); ++i) {
    const _sSerial::_sVector4d& b = shapes[i]->BSphere;
    s.add({b.x, b.y, b.z}, b.w);
  }
  header->BSphere = {s.vCentre.x, s.vCentre.y, s.vCentre.z, s.fRadius};
}

// Separates depthOnly shapes from the others so that the two can be sorted apart. A model with
// both kinds keeps the normal shapes, and a new companion model shows the depth shapes under the
// same world matrix.
void cCourseObject::cBlock::splitDepthOnlyShape() {
  std::vector<_sSerial::_sShapeHeader*> made;
  std::vector<_sModel*> companions;
  for (_sModel* model : models) {
    std::set<_sSerial::_sShape*> depthOnly, normal;
    for (_sSerial::_sShape* shape : shapesOf(model->getShapeHeader())) {
      (shaderIs(shape->state, "depthOnly") ? depthOnly : normal).insert(shape);
    }
    const unsigned short g = model->getSortGroup();
    _sSerial::_sShapeHeader* normalHeader = normal.empty() ? nullptr : createHeader(normal);
    _sSerial::_sShapeHeader* depthHeader = depthOnly.empty() ? nullptr : createHeader(depthOnly);
    if (normalHeader != nullptr) made.push_back(normalHeader);
    if (depthHeader != nullptr) made.push_back(depthHeader);
    if (normalHeader == nullptr && depthHeader == nullptr) continue;
    model->initialize(normalHeader != nullptr ? normalHeader : depthHeader);
    // With a starting group of 10, normal shapes go to 12 and their depth companion to 13, while a
    // model with nothing but depth shapes goes to 11.
    model->setSortGroup(static_cast<unsigned short>(g + (normalHeader != nullptr ? 2 : 1)));
    if (normalHeader != nullptr && depthHeader != nullptr) {
      auto* companion = new _sStandardModel;
      companion->initialize(depthHeader);
      // The companion gets the pointer to the model's matrix, so it depends on that model staying
      // alive. destroy() deletes the companions before the tree for this reason.
      companion->entryWorldMatrix(model->getWorldMatrix());
      companion->setSortGroup(static_cast<unsigned short>(g + 3));
      companions.push_back(companion);
    }
  }
  // The models now show the new headers only: the previous ones can go.
  for (_sSerial::_sShapeHeader* header : ownedHeaders) header->unlink();
  ownedHeaders = made;
  // Added after the loop, because appending to the list while it is being walked would invalidate
  // the iteration.
  for (_sModel* companion : companions) {
    ownedModels.push_back(companion);
    models.push_back(companion);
  }
}

// Companions go first, then the tree with its own models, then the headers. The pointers are reset
// as well, so initialize() can start with this call and a second call does no harm.
void cCourseObject::cBlock::destroy() {
  models.clear();
  for (_sModel* model : ownedModels) delete model;
  ownedModels.clear();
  if (pTree != nullptr) {
    pTree->destroy();
    delete pTree;
    pTree = nullptr;
  }
  // After the tree: its models show these headers until they go.
  for (_sSerial::_sShapeHeader* header : ownedHeaders) header->unlink();
  ownedHeaders.clear();
  sphere = cArith::cSphere({0.0f, 0.0f, 0.0f}, 0.0f);
}

void cCourseObject::cBlock::dump() const {}

// ---- cCourseObject ----

cCourseObject::cCourseObject(COURSE_TYPE type) : courseType(type) {}

// The qualified name makes explicit that this class's version runs, as a virtual call in a
// destructor would not reach a derived override anyway.
cCourseObject::~cCourseObject() { cCourseObject::destroy(); }

// Moves the header's sphere by the translation of the world matrix: centre (1, 0, 0) with
// translation (10, 0, 5) becomes (11, 0, 5), and the radius is taken as it is. Without a header
// the sphere has radius 0.
cArith::cSphere cCourseObject::modelSphere(const _sModel* model) {
  const _sSerial::_sShapeHeader* header = model->getShapeHeader();
  const _sSerial::_sVector4d s = header != nullptr ? header->BSphere : _sSerial::_sVector4d{0, 0, 0, 0};
  const _sSerial::_sMatrix34* world = model->getWorldMatrix();
  _sSerial::_sVector3d centre = {s.x, s.y, s.z};
  if (world != nullptr) centre = {centre.x + world->m[0][3], centre.y + world->m[1][3], centre.z + world->m[2][3]};
  return cArith::cSphere(centre, s.w);
}

std::set<_sSerial::_sState*> cCourseObject::modelMaterials() const { return collectMaterials(); }

cCourseObject::cBlock* cCourseObject::blockAt(unsigned long index) const {
  return index < blocks.size() ? blocks[index] : nullptr;
}

// Makes one block per skeleton, in database order, so a block's index equals its skeleton's index.
// The list owns the blocks, but clear() does not delete old ones: destroyBlocks() has to come
// first on a filled list.
void cCourseObject::createBlocks(_sSceneManager* manager, _sSerial::_sSceneDatabase* database,
                                 std::vector<cBlock*>& list) const {
  list.clear();
  const int16_t n = database != nullptr ? database->getSkeletonNumber() : 0;
  for (int16_t i = 0; i < n; ++i) {
    auto* block = new cBlock;
    block->initialize(manager, database, static_cast<unsigned long>(i));
    list.push_back(block);
  }
}

void cCourseObject::destroyBlocks(std::vector<cBlock*>& list) const {
  for (cBlock* block : list) delete block;
  list.clear();
}

// Shadow shapes are removed before the split, because the split builds its headers from what each
// model shows at that moment and then releases the earlier ones. The flat model list is gathered
// after both, as either step can change a block's models.
bool cCourseObject::arrange(const tShaderOptions* options) {
  // 1.
  bool depthOnly = false;
  const int16_t states = pSceneDatabase != nullptr ? pSceneDatabase->getStateNumber() : 0;
  for (int16_t i = 0; i < states && !depthOnly; ++i) depthOnly = shaderIs(pSceneDatabase->getState(i), "depthOnly");
  // 2. to 5.
  createBlocks(_sSceneManager::get(ulSceneManagerID), pSceneDatabase, blocks);
  for (cBlock* block : blocks) block->removeShadowShapes();
  if (depthOnly) {
    for (cBlock* block : blocks) block->splitDepthOnlyShape();
  }
  models.clear();
  for (const cBlock* block : blocks) block->getModelArray(models);
  // 6. A database the object loaded itself gets its drivers here; shaders nobody knows draw
  // as the error shader, without textures.
  if (!bDatabaseFromCaller) {
    if (cShaderDriverManager* drivers = driverManager()) {
      // The renaming comes before attachShaderDriver(), so the unknown materials are attached
      // under courseError. A database supplied by the caller skips this step, and destroy() skips
      // the matching detach under the same condition.
      for (_sSerial::_sState* state : modelMaterials()) {
        if (drivers->isExist(state->shaderName.getText())) continue;
        state->shaderName.set("courseError");
        state->texture.setArraySize(0);
      }
      drivers->attachShaderDriver(models, options);
    }
  }
  // 7.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    char label[256];
    const char* database = pSceneDatabase != nullptr ? textOf(pSceneDatabase->getName()) : "NULL";
    if (!strName.empty()) {
      std::snprintf(label, sizeof label, "%s (%s)", strName.c_str(), database);
    } else {
      std::snprintf(label, sizeof label, "course%8p (%s)", static_cast<const void*>(this), database);
    }
    for (_sSerial::_sState* state : modelMaterials()) debugger->addMaterial(label, state);
  }
  bLoaded = true;
  return true;
}

// Refuses when arrange() has not run, or when the scene manager is missing or has no packet list
// open. If the object tracks the camera, all blocks are first moved to its position, so the
// culling that follows sees the new spheres.
bool cCourseObject::beginDraw() {
  if (!bLoaded) return false;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  if (manager == nullptr || !manager->isBeginPacketList()) return false;
  if (bTrackCamera) {
    if (const _sCamera* camera = manager->getAttachedCamera()) {
      for (cBlock* block : blocks) block->setPosition(camera->vPosition);
    }
  }
  return true;
}

void cCourseObject::draw() {
  if (!beginDraw()) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  if (!bCulling) {
    for (_sModel* model : models) manager->addModel(model);
    return;
  }
  const _sCamera* camera = manager->getAttachedCamera();
  if (camera == nullptr) return;
  // Only the first 100 units beyond the near plane, however far the camera sees.
  _sCamera near = *camera;
  near.fFar = near.fNear + 100.0f;
  cArith::cFrustum frustum;
  frustum.set(&near);
  for (const cBlock* block : blocks) {
    // The block's sphere rejects a whole block with one test; only blocks that overlap have their
    // models tested one by one.
    if (frustum.isOverlapped(block->getSphere())) block->draw(manager, frustum);
  }
}

void cCourseObject::draw(unsigned long block, float fraction) {
  if (!beginDraw()) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  const auto count = static_cast<int64_t>(blocks.size());
  if (count == 0) return;
  if (const cBlock* b = blockAt(block)) b->draw(manager);
  // The neighbour is signed: block 0 leaning back has neighbour -1.
  int64_t neighbour = static_cast<int64_t>(static_cast<uint32_t>(block)) + (fraction > 0.5f ? 1 : -1);
  if (courseType == kCOURSE_TYPE_LOOP) neighbour = ((neighbour % count) + count) % count;
  if (neighbour >= 0 && neighbour < count) blocks[static_cast<size_t>(neighbour)]->draw(manager);
}

void cCourseObject::draw(unsigned long first, unsigned long count, long step, bool wrap, const cArith::cFrustum& frustum) {
  if (!beginDraw()) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  const auto total = static_cast<int64_t>(blocks.size());
  // Limited to the number of blocks, so a step of 1 with wrapping visits no block twice. From
  // block 8 of 10, a count of 4 draws 8, 9, 0 and 1.
  const int64_t n = std::min<int64_t>(static_cast<uint32_t>(count), total);
  int64_t index = static_cast<uint32_t>(first);
  for (int64_t i = 0; i < n; ++i) {
    // A first block past the list (the caller's) draws nothing.
    if (index < 0 || index >= total) break;
    blocks[static_cast<size_t>(index)]->draw(manager, frustum);
    index += static_cast<int32_t>(step);
    if (wrap) {
      // The remainder of a negative number is negative in C++, so the total is added before the
      // second remainder: -1 with 10 blocks becomes 9.
      index = ((index % total) + total) % total;
    } else if (index < 0 || index >= total) {
      break;
    }
  }
}

void cCourseObject::draw(const cArith::cFrustum& frustum) {
  if (!beginDraw()) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  for (const cBlock* block : blocks) {
    if (frustum.isOverlapped(block->getSphere())) block->draw(manager, frustum);
  }
}

bool cCourseObject::isVisibleShape(const _sSerial::_sShape* shape, DRAW_MODE mode) const {
  // A shape without a state has an empty name, matches no prefix and so stays visible in every
  // valid mode.
  const char* name = shape != nullptr && shape->state != nullptr ? textOf(shape->state->name.getText()) : "";
  switch (mode) {
    case kDRAW_MODE_ALL:
      return true;
    case kDRAW_MODE_NO_SIGN:
      return !isBeginWith(name, s_szSignMaterialHeader) && !isBeginWith(name, s_szDownHillHeader) &&
             !isBeginWith(name, s_szHillClimbHeader);
    case kDRAW_MODE_NO_DOWNHILL:
      return !isBeginWith(name, s_szDownHillHeader);
    case kDRAW_MODE_NO_HILLCLIMB:
      return !isBeginWith(name, s_szHillClimbHeader);
    default:
      return false;
  }
}

void cCourseObject::createRemovalTable() {
  // Records the header each model shows now as its own one. This has to run while the models still
  // show their original headers, or a reduced header would be taken for the full one.
  for (_sModel* model : models) removalTables[kDRAW_MODE_ALL][model] = model->getShapeHeader();
  for (int32_t m = kDRAW_MODE_NO_SIGN; m < kDRAW_MODE_NUM; ++m) {
    for (_sModel* model : models) {
      // Entries that exist are kept, so a second call neither replaces nor loses a clone made
      // earlier.
      if (removalTables[m].count(model) != 0) continue;
      _sSerial::_sShapeHeader* current = model->getShapeHeader();
      if (current == nullptr) continue;
      std::vector<_sSerial::_sShape*> visible;
      for (_sSerial::_sShape* shape : shapesOf(current)) {
        if (isVisibleShape(shape, static_cast<DRAW_MODE>(m))) visible.push_back(shape);
      }
      auto* clone = static_cast<_sSerial::_sShapeHeader*>(kormelin::ClassObject::clone(current, true));
      if (clone == nullptr) continue;
      clone->createShape(visible.size());
      for (size_t i = 0; i < visible.size(); ++i) {
        clone->getShape(i)->state = visible[i]->state;
        clone->getShape(i)->displayList = visible[i]->displayList;
      }
      // The name lists describe the cloned shapes: rebuilt for the visible ones.
      clone->stateNameList.setArraySize(0);
      clone->textureNameList.setArraySize(0);
      clone->initialize();
      removalTables[m][model] = clone;
    }
  }
}

// Only models whose header differs are initialized again, so setting the same mode twice costs
// little. A model without an entry for the mode keeps its current header.
void cCourseObject::setDrawMode(DRAW_MODE mode) {
  if (mode < kDRAW_MODE_ALL || mode >= kDRAW_MODE_NUM) return;
  for (_sModel* model : models) {
    const auto found = removalTables[mode].find(model);
    if (found != removalTables[mode].end() && found->second != model->getShapeHeader()) model->initialize(found->second);
  }
  const int16_t n = pSceneDatabase != nullptr ? pSceneDatabase->getStateNumber() : 0;
  for (int16_t i = 0; i < n; ++i) {
    const _sSerial::_sState* state = pSceneDatabase->getState(i);
    cShaderState* shaderState = state != nullptr ? cShaderState::getShaderState(state) : nullptr;
    // The sky writes alpha in every mode but the one without signs. This is set on the shared
    // shader state, so it is updated on each call, even when no header changes.
    if (shaderState != nullptr && shaderIs(state, "bgSky")) shaderState->setEnableWriteAlpha(mode != kDRAW_MODE_NO_SIGN);
  }
}

void cCourseObject::destroy() {
  // 1.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // Done while the model list is still filled, because modelMaterials() collects the materials
    // to take out of the debugger from it.
    for (_sSerial::_sState* state : modelMaterials()) debugger->removeMaterial(state);
  }
  // 2. The models go back to their own headers before the mode headers are released.
  for (_sModel* model : models) {
    const auto own = removalTables[kDRAW_MODE_ALL].find(model);
    if (own != removalTables[kDRAW_MODE_ALL].end() && own->second != model->getShapeHeader()) model->initialize(own->second);
  }
  removalTables[kDRAW_MODE_ALL].clear();
  // Starts after the full mode: that table only refers to headers owned elsewhere, while the
  // others hold clones made by createRemovalTable(), which are released here.
  for (int32_t m = kDRAW_MODE_NO_SIGN; m < kDRAW_MODE_NUM; ++m) {
    for (const auto& entry : removalTables[m]) entry.second->unlink();
    removalTables[m].clear();
  }
  // 3. and 4.
  if (!bDatabaseFromCaller && !models.empty()) {
    // Needs the models and their materials alive, so it comes before the list is cleared and the
    // blocks that own the models are destroyed.
    if (cShaderDriverManager* drivers = driverManager()) drivers->detachShaderDriver(models);
  }
  models.clear();
  // 5.
  destroyBlocks(blocks);
  // 6.
  cModelObject::destroy();
}

void cCourseObject::dump() const {
  for (const cBlock* block : blocks) block->dump();
}
