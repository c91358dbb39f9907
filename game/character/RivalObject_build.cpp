// The character model built from its resource, step by step: the scene object, the per-model
// clones, blend targets, edge models, materials, self-shadow, hands, eyes, replacement
// textures, tails, lenses and the ground shadow.
#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "animation/SceneObject.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/node/zirn_tree.h"
#include "engine/node/zirn_vb_model_node.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/character/GeometryBlender.h"
#include "game/character/GeometryBytes.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/RivalObject_local.h"
#include "game/character/VertexEdge.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShadowLight.h"
#include "kormelin/ClassObject.h"

using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sShape;
using _sSerial::_sShapeHeader;
using _sSerial::_sState;

namespace {

// Position and normal of a mesh vertex: what the outline refresh reads.
constexpr uint32_t kMeshVertexBytes = 6 * sizeof(float);

template <class T>
T* cloneOf(const T* source, bool deep) {
  return static_cast<T*>(kormelin::ClassObject::clone(source, deep));
}

template <class T>
T* make() {
  return static_cast<T*>(T::getClassObject()->_create());
}

bool isBlendHeader(const _sShapeHeader* header) {
  return header != nullptr && (header->flag & _sShapeHeader::kFLAG_BLEND_GEOMETRY) != 0;
}

bool isModelNode(const _sNode* node) { return (node->ulType & _sNode::kMODEL_NODE) != 0; }
bool isVBModelNode(const _sNode* node) { return (node->ulType & _sNode::kVB_MODEL_NODE) != 0; }

// The node type is tested before the downcast; any other node gives null, which the tree walks use
// to skip it.
_sModel* modelOf(const _sNode* node) {
  return isModelNode(node) ? static_cast<const _sModelNode*>(node)->getModel() : nullptr;
}

// The decimal number that starts at text; false without a digit or past 32 bits.
bool decimalAt(const char* text, uint32_t* value, const char** end) {
  // The cast matters because isdigit is undefined for negative char values, which bytes above 127
  // can be.
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  uint64_t n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    n = n * 10 + static_cast<uint64_t>(*text - '0');
    // Tested after each digit, so n never exceeds ten times UINT32_MAX plus nine and cannot
    // overflow 64 bits. "4294967295" is accepted, "4294967296" is not.
    if (n > UINT32_MAX) return false;
  }
  *value = static_cast<uint32_t>(n);
  // Points at the first character after the digits: for "12R" that is the "R", which
  // getHandModelInfo reads as the side.
  if (end != nullptr) *end = text;
  return true;
}

// The number after the first occurrence of key in name.
bool numberAfter(const char* name, const char* key, uint32_t* value) {
  // Only the first occurrence of key counts; if no digit follows it, a later occurrence is not
  // tried.
  const char* at = name != nullptr ? std::strstr(name, key) : nullptr;
  return at != nullptr && decimalAt(at + std::strlen(key), value, nullptr);
}

}  // namespace

bool cRivalObject::getHandModelInfo(const char* name, HAND_SIDE_ID& side, HAND_SHAPE_ID& shape) {
  const char* at = name != nullptr ? std::strstr(name, "_te_") : nullptr;
  if (at == nullptr) return false;
  uint32_t number = 0;
  const char* after = nullptr;
  // The 4 skips "_te_". With "body_te_03L" the number is 3 and the next character "L" selects the
  // left hand; a name ending right after the digits is also left. Both outputs stay untouched when
  // false is returned.
  if (!decimalAt(at + 4, &number, &after) || number >= HAND_SHAPE_MAX) return false;
  shape = static_cast<HAND_SHAPE_ID>(number);
  side = *after == 'R' ? HAND_SIDE_RIGHT : HAND_SIDE_LEFT;
  return true;
}

void cRivalObject::initialize(const char* name, cResource* resource, _sShapeHeader* groundShadowHeader) {
  // Makes a repeated initialize() start from an empty object. It also nulls pResource, so the
  // assignment has to come after it.
  destroy();
  pResource = resource;
  strName = name != nullptr ? name : "";
  _sSerial::_sSceneDatabase* db = resource != nullptr ? resource->getSceneDatabase() : nullptr;
  // The model stays empty but keeps its name and resource; the other methods shown here cope with
  // that through their null checks and empty lists.
  if (db == nullptr) return;

  pSceneObject = new pelu::SceneObject(_sSceneManager::get(kSceneManagerMain), db, false,
                                       pelu::SceneObject::kALL_SKELETONS, 32, 1, 32);
  // Comes before the build steps because buildShadowClippers measures its offsets from the head's
  // world matrix.
  pSceneObject->update();
  pTree = pSceneObject->_treeNum > 0 ? pSceneObject->_ppTree[0] : nullptr;

  // The order matters. buildClones puts the model's own headers on the tree's models, and the
  // later steps read those. buildEdgeModels fills aEntityModels, which the material, shadow, hand,
  // tail and lens steps walk.
  buildClones();
  buildBlendTargets();
  buildEdgeModels();
  buildMaterials();
  // The keys are the model's own state clones, not the database's states, so buildClones must have
  // run.
  createCloneStates(aEntityModels, "shadowMapW2", mShadowMapStateClones);
  for (auto& [source, clone] : mShadowMapStateClones) {
    clone->texture.setArraySize(0);
    clone->textureRef.setArraySize(0);
  }
  buildShadowMaps();
  buildShadowClippers();
  buildHands();
  updateEyeModelMap();
  // The map is ordered, so its first key is the smallest eye number. Without an eye 0 no set is
  // chosen and ulCurrentEye stays kNoEye.
  if (!mEyeModels.empty() && mEyeModels.begin()->first == 0) setEye(0);
  buildReplaceTextures();
  buildTails();
  buildLenses();
  buildGroundShadow(groundShadowHeader);
  // Done last, so that the list takes in the ground shadow entry and the visibility left by the
  // eye, hand and tail choices.
  refreshVisibleModelArray();
}

// Clones in order of dependency: geometries, display lists, states, then shape headers, each step
// looking up the maps filled before it. The last loop hands the header clones to the tree's
// models.
void cRivalObject::buildClones() {
  _sSerial::_sSceneDatabase* db = pResource->getSceneDatabase();
  // The blend-shape meshes' geometries, deeply: each model blends into its own vertices.
  for (int32_t h = 0; h < db->shapeHeader._size; ++h) {
    const _sShapeHeader* header = db->shapeHeader[h];
    if (!isBlendHeader(header)) continue;
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sShape* shape = header->getShape(static_cast<unsigned long>(s));
      const _sGeometry* geometry = shape != nullptr && shape->displayList != nullptr ? shape->displayList->geometry : nullptr;
      // A geometry used by several shapes is cloned once, so they all show the same blended
      // vertices.
      if (geometry == nullptr || mGeometryClones.count(geometry) != 0) continue;
      _sGeometry* clone = cloneOf(geometry, true);
      if (clone == nullptr) continue;
      clone->initialize();
      mGeometryClones[geometry] = clone;
    }
  }
  // Their display lists draw from the database's index buffers.
  for (int32_t d = 0; d < db->displayList._size; ++d) {
    const _sDisplayList* list = db->displayList[d];
    if (list == nullptr) continue;
    auto g = mGeometryClones.find(list->geometry);
    // Lists of meshes that do not blend have no entry and stay shared with the database. A null
    // geometry is never a key, so it ends here too.
    if (g == mGeometryClones.end()) continue;
    _sDisplayList* clone = cloneOf(list, false);
    if (clone == nullptr) continue;
    clone->geometry = g->second;
    mDisplayListClones[list] = clone;
  }
  for (int32_t s = 0; s < db->state._size; ++s) {
    const _sState* state = db->state[s];
    if (state == nullptr) continue;
    if (_sState* clone = cloneOf(state, false)) mStateClones[state] = clone;
  }
  for (int32_t h = 0; h < db->shapeHeader._size; ++h) {
    const _sShapeHeader* header = db->shapeHeader[h];
    if (header == nullptr) continue;
    _sShapeHeader* clone = cloneOf(header, true);
    if (clone == nullptr) continue;
    for (int32_t s = 0; s < clone->getShapeNumber(); ++s) {
      _sShape* shape = clone->getShape(static_cast<unsigned long>(s));
      if (shape == nullptr) continue;
      // A state or display list without a clone keeps the database's pointer.
      if (_sState* state = getCloneState(shape->state)) shape->state = state;
      auto list = mDisplayListClones.find(shape->displayList);
      if (list != mDisplayListClones.end()) shape->displayList = list->second;
    }
    // Follows the replacement of states and display lists, so the header is initialized with its
    // final shapes.
    clone->initialize();
    mShapeHeaderClones[header] = clone;
  }
  if (pTree == nullptr) return;
  for (_sNode* node = pTree->pRoot; node != nullptr; node = node->getNext()) {
    _sModel* model = modelOf(node);
    if (model == nullptr) continue;
    // The map is keyed by database headers, so this works while the model still carries its
    // original header. A model whose header has no clone keeps drawing the shared one.
    auto clone = mShapeHeaderClones.find(model->getShapeHeader());
    if (clone != mShapeHeaderClones.end()) model->initialize(clone->second);
  }
}

void cRivalObject::buildBlendTargets() {
  for (const auto& [source, clone] : mShapeHeaderClones) {
    // The flag is read from the database header, while the shapes and geometry below come from the
    // clone, whose vertices the model may change.
    if (!isBlendHeader(source)) continue;
    for (int32_t s = 0; s < clone->getShapeNumber(); ++s) {
      const _sShape* shape = clone->getShape(static_cast<unsigned long>(s));
      const _sDisplayList* list = shape != nullptr ? shape->displayList : nullptr;
      if (list == nullptr || list->geometry == nullptr) continue;
      sBlendTarget target;
      // One range covers all primitive lists, gaps included. Lists over vertices 10 to 40 and 30
      // to 90 give first 10 and count 90 - 10 + 1 = 81.
      if (list->primitiveList._size > 0) {
        uint32_t lo = UINT32_MAX;
        uint32_t hi = 0;
        for (int32_t p = 0; p < list->primitiveList._size; ++p) {
          const _sSerial::_sPrimitiveList* primitives = list->primitiveList[p];
          if (primitives == nullptr) continue;
          lo = std::min<uint32_t>(lo, static_cast<uint32_t>(primitives->startNumber));
          hi = std::max<uint32_t>(hi, static_cast<uint32_t>(primitives->endNumber));
        }
        // lo keeps its starting value when every primitive list is null, and such a shape gives no
        // target.
        if (lo == UINT32_MAX || hi < lo) continue;
        target.first = lo;
        target.count = hi - lo + 1;
      } else {
        // Without primitive lists the target is vertex 0 alone.
        target.first = 0;
        target.count = 1;
      }
      target.geometry = list->geometry;
      // The blenders were made from the database's geometry, not from this clone, so the name is
      // what links the two.
      target.blender = pResource->getBlender(list->geometry->getName());
      // A mesh without its blender, or a range its vertices do not hold, is not blended.
      if (target.blender == nullptr ||
          !character_geometry::holds(target.geometry, target.first, target.count, kMeshVertexBytes)) {
        continue;
      }
      aBlendTargets.push_back(target);
    }
  }
}

void cRivalObject::buildEdgeModels() {
  if (pTree == nullptr) return;
  for (_sNode* node = pTree->pRoot; node != nullptr; node = node->getNext()) {
    _sModel* model = modelOf(node);
    if (model == nullptr) continue;
    sEdgedModel entry{model, nullptr};
    // Only vertex-blend nodes can get an outline. Other models are still entered, with a null
    // edge, since aEntityModels is also the list of what is drawn.
    if (isVBModelNode(node) && pResource->getEdgeResource() != nullptr) entry.edge = buildEdgeModel(model);
    aEntityModels.push_back(entry);
  }
}

// Returns null when the mesh has no outline. Otherwise the caller owns the model through
// aEntityModels, while the header, display lists and geometry copies are kept in their own members
// for destroy().
_sModel* cRivalObject::buildEdgeModel(_sModel* entity) {
  const cEdgeResource* edges = pResource->getEdgeResource();
  const _sShapeHeader* header = entity->getShapeHeader();
  if (header == nullptr || edges->getStateNumber() == 0) return nullptr;
  std::vector<_sDisplayList*> outlines;
  for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
    const _sShape* shape = header->getShape(static_cast<unsigned long>(s));
    if (shape == nullptr || shape->displayList == nullptr) continue;
    // Shapes without an outline are left out, so the edge header may have fewer shapes than the
    // mesh, and its shape i need not match shape i of the mesh.
    if (_sDisplayList* outline = edges->getDisplayListByName(shape->displayList->getName())) outlines.push_back(outline);
  }
  if (outlines.empty()) return nullptr;

  _sShapeHeader* edgeHeader = make<_sShapeHeader>();
  edgeHeader->setName(header->getName());
  edgeHeader->BSphere = header->BSphere;
  edgeHeader->BBoxCenter = header->BBoxCenter;
  edgeHeader->BBoxSize = header->BBoxSize;
  edgeHeader->createShape(outlines.size());
  for (size_t i = 0; i < outlines.size(); ++i) {
    _sDisplayList* outline = outlines[i];
    _sShape* shape = edgeHeader->getShape(i);
    // Every outline shares state 0 of the edge resource, which is why an empty state list was
    // turned away above.
    shape->state = edges->getState(0);
    // The resource's shared outline is the default. Each continue below leaves it in place, and
    // only a complete private copy replaces it.
    shape->displayList = outline;
    // An outline of a blended mesh follows it: the model rewrites its own copy of the quads.
    const cEdgeResource::sVertexIndexTable* table = edges->getVertexIndexTableByName(outline->getName());
    const _sGeometry* geometry = outline->geometry;
    _sGeometry* source = nullptr;
    // An outline is tied to its mesh by name alone, so the clones are searched by name. A mesh
    // that does not blend has no clone here and keeps the static outline.
    for (const auto& [original, clone] : mGeometryClones) {
      if (std::strcmp(clone->getName(), outline->getName()) == 0) {
        source = clone;
        break;
      }
    }
    if (table == nullptr || source == nullptr || geometry == nullptr) continue;
    // The table's indices must lie in the mesh, and four outline vertices per group in the
    // outline geometry; otherwise the static outline stays.
    bool fits = character_geometry::holds(geometry, 0, uint64_t{4} * table->getGroupNumber(),
                                          _sSerial::cVertexEdge::kSize);
    // Adds up the indices that the groups consume. Group sizes 2, 4 and 3 use nine indices and, at
    // four vertices a group, need twelve outline vertices.
    uint64_t used = 0;
    for (const uint32_t k : table->groupSizes) {
      fits = fits && k >= cEdgeResource::kMinGroupSize && k <= cEdgeResource::kMaxGroupSize;
      used += k;
    }
    fits = fits && used <= table->getIndexNumber();
    // Testing fits first keeps the loop from running when the groups use more indices than the
    // table holds, so no index is read past its end.
    for (uint64_t i = 0; fits && i < used; ++i) {
      fits = character_geometry::holds(source, table->indices[i], 1, kMeshVertexBytes);
    }
    if (!fits) continue;
    _sGeometry* copy = cloneOf(geometry, true);
    if (copy == nullptr) continue;
    copy->initialize();
    copy->vertexDeclaration = geometry->vertexDeclaration;
    // Recorded together so that refreshEdge can find the blended mesh, the outline to rewrite and
    // the table between them. The table remains the resource's.
    aBlendEdges.push_back({source, copy, table});
    // Only the geometry pointer has to differ from the shared list, so a shallow clone is enough.
    _sDisplayList* list = cloneOf(outline, false);
    list->geometry = copy;
    apEdgeDisplayLists.push_back(list);
    shape->displayList = list;
  }
  edgeHeader->initialize();
  // destroy() unlinks these headers only after it has deleted the edge models that use them.
  apEdgeShapeHeaders.push_back(edgeHeader);

  auto* edge = new _sVertexBlendModel;
  edge->initialize(edgeHeader);
  // The outline is given the entity's world matrix and, below, its vertex-blend matrices, so both
  // are posed by the same data.
  edge->entryWorldMatrix(entity->getWorldMatrix());
  edge->enableForcedAlpha(true);
  if (entity->isVertexBlendModel()) {
    auto* vb = static_cast<_sVertexBlendModel*>(entity);
    edge->setVertexBlendMtx(vb->getVertexBlendMtxList(), vb->getVertexBlendMtxNumber());
  }
  edge->setSortGroup(kSortGroupEdge);
  return edge;
}

void cRivalObject::buildMaterials() {
  std::vector<_sState*> named;
  for (const sEdgedModel& entry : aEntityModels) {
    const _sShapeHeader* header = entry.entity->getShapeHeader();
    // Set before the header test, so models without a header get it too. buildLenses later
    // replaces it for lenses, so this step must come first.
    entry.entity->setSortGroup(kSortGroupEntity);
    if (header == nullptr) continue;
    const bool shadowed = isShadowShapeHeader(header);
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sShape* shape = header->getShape(static_cast<unsigned long>(s));
      _sState* state = shape != nullptr ? shape->state : nullptr;
      if (state == nullptr) continue;
      // A shaderDesc of 12 has bit 8 set and picks a W2 shader; 7 does not and gives "zorletaS". A
      // state shared by several headers ends with the name chosen by the last one visited.
      const char* shader = (state->shaderDesc & 8) == 0 ? "zorletaS" : (shadowed ? "zorletaSW2" : "zorletaW2");
      state->shaderName.set(shader);
      bool seen = false;
      for (const _sState* n : named) seen = seen || n == state;
      if (!seen) named.push_back(state);
    }
  }
  cShaderDriverManager* drivers = rival_object::drivers();
  if (drivers == nullptr) return;
  // Attached after the whole walk, once per state, so each driver is chosen by the final shader
  // name. Without a driver manager the names are set and nothing is attached.
  for (_sState* state : named) drivers->attachShaderDriver(state, nullptr, nullptr);
}

void cRivalObject::createCloneStates(const std::vector<sEdgedModel>& models, const char* shaderName,
                                     std::map<_sState*, _sState*>& states) {
  // Drops the map's entries without releasing any clones, so the caller must hand in a map that
  // owns none. initialize() does, having called destroy() first.
  states.clear();
  cShaderDriverManager* drivers = rival_object::drivers();
  for (const sEdgedModel& entry : models) {
    if (entry.entity == nullptr || !entry.entity->isVertexBlendModel()) continue;
    const _sShapeHeader* header = entry.entity->getShapeHeader();
    if (header == nullptr) continue;
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sShape* shape = header->getShape(static_cast<unsigned long>(s));
      _sState* state = shape != nullptr ? shape->state : nullptr;
      // States shared between shapes or models get one clone, which also leaves destroy() one
      // driver to detach for each.
      if (state == nullptr || states.count(state) != 0) continue;
      _sState* clone = cloneOf(state, true);
      if (clone == nullptr) continue;
      // The shader name has to be set before the driver is attached; otherwise the clone would be
      // attached under its source's shader.
      clone->shaderName.set(shaderName);
      if (drivers != nullptr) drivers->attachShaderDriver(clone, nullptr, nullptr);
      states[state] = clone;
    }
  }
}

void cRivalObject::buildShadowMaps() {
  for (const sEdgedModel& entry : aEntityModels) {
    _sModel* entity = entry.entity;
    const _sShapeHeader* header = entity->getShapeHeader();
    // The vertex-blend test also makes the downcast further down valid.
    if (!entity->isVertexBlendModel() || !isShadowShapeHeader(header) || header->getShapeNumber() <= 0) continue;
    const std::string name = std::string(header->getName()) + "_shadow";
    // "_shadow" has seven characters, so a header name of 120 just fits and one of 121 gets no
    // copy.
    if (name.size() > kMaxShadowHeaderName) continue;
    _sShapeHeader* shadow = make<_sShapeHeader>();
    shadow->setName(name.c_str());
    shadow->createShape(static_cast<unsigned long>(header->getShapeNumber()));
    shadow->BSphere = header->BSphere;
    shadow->BBoxCenter = header->BBoxCenter;
    shadow->BBoxSize = header->BBoxSize;
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sShape* from = header->getShape(static_cast<unsigned long>(s));
      _sShape* to = shadow->getShape(static_cast<unsigned long>(s));
      if (from == nullptr || to == nullptr) continue;
      // The display list is shared with the visible mesh. For a blended face it is the model's own
      // clone, so the shadow takes on the same expression.
      to->displayList = from->displayList;
      auto state = mShadowMapStateClones.find(from->state);
      // The state map was filled from these same vertex-blend models. A shape with no state, or
      // whose state could not be cloned, gets null.
      to->state = state != mShadowMapStateClones.end() ? state->second : nullptr;
    }
    shadow->initialize();
    auto* model = new _sVertexBlendModel;
    model->initialize(shadow);
    model->entryWorldMatrix(entity->getWorldMatrix());
    auto* vb = static_cast<_sVertexBlendModel*>(entity);
    model->setVertexBlendMtx(vb->getVertexBlendMtxList(), vb->getVertexBlendMtxNumber());
    // The list owns the model, and the header is later released through it.
    apShadowMapModels.push_back(model);
  }
}

void cRivalObject::buildShadowClippers() {
  slShadowClipperChannel = kShadowClipperChannel;
  if (pTree == nullptr) return;
  _sSceneNode* head = pTree->getNodeByName("Head");
  // Without a head there are no clippers, and pHeadMatrix stays null.
  if (head == nullptr) return;
  pHeadMatrix = &head->mtxWorld;
  // The head's position is the fourth column of its matrix.
  const _sSerial::_sVector3d h{pHeadMatrix->m[0][3], pHeadMatrix->m[1][3], pHeadMatrix->m[2][3]};
  updateClipperMatrix();
  for (_sNode* node = pTree->pRoot; node != nullptr; node = node->getNext()) {
    const _sModel* model = modelOf(node);
    if (model == nullptr || !isShadowShapeHeader(model->getShapeHeader())) continue;
    const _sShapeHeader* header = model->getShapeHeader();
    auto* clipper = new cShadowClipper;
    // The box centre is stored relative to the head: a centre at height 150 with the head at 140
    // gives 10. The offset is taken once, from the pose at build time.
    const _sSerial::_sVector3d centre{header->BBoxCenter.x - h.x, header->BBoxCenter.y - h.y,
                                      header->BBoxCenter.z - h.z};
    // All clippers share the address of this member, so updating mtxClipper reaches each of them.
    // The model cannot be copied, so the address holds for its life.
    clipper->initialize(centre, header->BBoxSize, &mtxClipper);
    apShadowClippers.push_back(clipper);
  }
}

void cRivalObject::buildHands() {
  HAND_SIDE_ID side;
  HAND_SHAPE_ID shape;
  for (const sEdgedModel& entry : aEntityModels) {
    // Two models with the same side and shape leave the later one in the table. The entries are
    // borrowed pointers.
    if (getHandModelInfo(entry.entity->getName(), side, shape)) aHands[side][shape].entity = entry.entity;
  }
  for (_sVertexBlendModel* model : apShadowMapModels) {
    if (getHandModelInfo(model->getName(), side, shape)) aHands[side][shape].shadowMap = model;
  }
  // Shape 0 is chosen only where it exists; a side without it keeps the visibility its models
  // already have.
  if (aHands[HAND_SIDE_RIGHT][HAND_SHAPE_0].entity != nullptr) setHand(HAND_SIDE_RIGHT, HAND_SHAPE_0);
  if (aHands[HAND_SIDE_LEFT][HAND_SHAPE_0].entity != nullptr) setHand(HAND_SIDE_LEFT, HAND_SHAPE_0);
}

void cRivalObject::updateEyeModelMap() {
  mEyeModels.clear();
  if (pTree == nullptr) return;
  for (_sNode* node = pTree->pRoot; node != nullptr; node = node->getNext()) {
    // The name must match exactly. The walk goes on after a match, so several such nodes all add
    // their sets.
    if (std::strcmp(node->getName(), s_szEyeCtrl) != 0) continue;
    for (_sNode* child = node->getChild(); child != nullptr; child = child->getSibling()) {
      uint32_t eye = 0;
      if (!numberAfter(child->getName(), "_EX", &eye)) continue;
      // The entry is made even if the child holds no models, so isAvailableEye() is then true for
      // an empty set. Children named "_EX1" and "_EX01" both add to eye 1.
      std::vector<_sModel*>& set = mEyeModels[eye];
      for (_sNode* part = child->getChild(); part != nullptr; part = part->getSibling()) {
        if (_sModel* model = modelOf(part)) set.push_back(model);
      }
    }
  }
}

void cRivalObject::buildReplaceTextures() {
  if (pResource->getReplaceTextureNumber() == 0) return;
  for (uint32_t member = 0; member < 2; ++member) {
    // Entries 0 and 1 serve as search keys here: they name the textures the materials carry at
    // first, and the places where they are found are recorded for later switching.
    const _sSerial::_sTexture* wanted = pResource->getReplaceTexture(member);
    if (wanted == nullptr) continue;
    for (const auto& [source, clone] : mStateClones) {
      cShaderState* shaderState = cShaderState::getShaderState(clone);
      if (shaderState == nullptr) continue;
      for (const auto& [slot, texture] : shaderState->getTextureArray()) {
        if (texture != nullptr && std::strcmp(texture->getName(), wanted->getName()) == 0) {
          // Every matching slot is recorded, so a texture used in three slots gives three entries.
          // The shader state belongs to a state clone, so a switch affects this model alone.
          aReplaceTextures.push_back({shaderState, slot, member});
        }
      }
    }
  }
}

void cRivalObject::buildTails() {
  for (const sEdgedModel& entry : aEntityModels) {
    uint32_t tail = 0;
    // When a tail number occurs twice the later model takes the entry; the earlier one stays in
    // aEntityModels, out of reach of the map.
    if (numberAfter(entry.entity->getName(), "_osage_", &tail)) mTailModels[tail] = entry.entity;
  }
  // The map is ordered, so the model starts with its lowest tail: with tails 3 and 7 it is 3.
  if (!mTailModels.empty()) setTail(mTailModels.begin()->first);
}

void cRivalObject::buildLenses() {
  for (const auto& [source, clone] : mStateClones) {
    // Both the fill type and the name must fit, so an opaque state with "_lens" in its name keeps
    // its opacity.
    if (clone->fillType == _sScene::kFILL_TRANSPARENT && std::strstr(clone->getName(), "_lens") != nullptr) {
      clone->opacity = s_ucLensOpacityCleared;
      apLensStates.push_back(clone);
    }
  }
  // Reset even when there are no lenses, so a rebuilt model does not carry over the earlier mist
  // setting.
  ucLensOpacity = s_ucLensOpacityCleared;
  bMistLens = false;
  if (apLensStates.empty()) return;
  for (const sEdgedModel& entry : aEntityModels) {
    const _sShapeHeader* header = entry.entity->getShapeHeader();
    if (header == nullptr) continue;
    bool lens = false;
    // One lens shape is enough to move the whole model, since the sort group belongs to the model
    // and not to its shapes.
    for (int32_t s = 0; s < header->getShapeNumber() && !lens; ++s) {
      const _sShape* shape = header->getShape(static_cast<unsigned long>(s));
      for (const _sState* state : apLensStates) lens = lens || (shape != nullptr && shape->state == state);
    }
    if (!lens) continue;
    // Replaces the group from buildMaterials. With an edge in group 8202 the lens gets 8203, one
    // past its own outline; without an edge it gets 8193, below the entity group 8201.
    entry.entity->setSortGroup(entry.edge != nullptr ? static_cast<unsigned short>(entry.edge->getSortGroup() + 1)
                                                     : kSortGroupLens);
  }
}

void cRivalObject::buildGroundShadow(_sShapeHeader* header) {
  if (header == nullptr || pTree == nullptr) return;
  for (_sNode* node = pTree->pRoot; node != nullptr; node = node->getNext()) {
    // The match is case-sensitive: "GroundShadow" fits, "ground_shadow" does not.
    if ((node->ulType & _sNode::kSCENE_NODE) == 0 || std::strstr(node->getName(), "Shadow") == nullptr) continue;
    pGroundShadowModel = new _sStandardModel;
    pGroundShadowModel->initialize(header);
    pGroundShadowModel->entryWorldMatrix(&static_cast<_sSceneNode*>(node)->mtxWorld);
    // The entry makes the entity switch and the hidden test apply to the ground shadow as well. As
    // it is added after the material step, it keeps its own states and sort group. destroy() frees
    // it through pGroundShadowModel and leaves the shared header alone.
    aEntityModels.push_back({pGroundShadowModel, nullptr});
    // Only the first matching node gets a shadow; a second pass would overwrite the one pointer
    // that owns the model.
    return;
  }
}
