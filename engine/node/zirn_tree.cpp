// _sTree: building from a skeleton, lookups, the per-frame update and queuing, render
// settings and the debugging report.
#include "engine/node/zirn_tree.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/node/zirn_vb_model_node.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "platform/Platform.h"

void (*_sTree::_fpPostInitialize)(_sTree*) = nullptr;
void (*_sTree::_fpPreDestroy)(_sTree*) = nullptr;

namespace {

bool isSceneNode(const _sNode* n) { return n != nullptr && (n->ulType & _sNode::kSCENE_NODE) != 0; }
bool isModelNode(const _sNode* n) { return n != nullptr && (n->ulType & _sNode::kMODEL_NODE) != 0; }

// Nodes live on the platform heap; the deleting destructor gives the block back to raw_free
// (kormelin::Object's operator delete).
template <class T>
T* newNode(uint32_t id, _sSerial::_sBone* bone) {
  void* block = zuvo::Platform::raw_malloc(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(id, bone, _sNode::kSTATE_TREE_NEW);
}

}  // namespace

_sTree::_sTree()
    : pRoot(nullptr),
      ulNextNodeID(0),
      pSceneManager(nullptr),
      pSceneDatabase(nullptr),
      mtxBase(_sSerial::_sMatrix34::unit),
      ulFlags(0),
      pBlendMatrix(nullptr),
      ulBlendMatrixNumber(0) {}

_sTree::~_sTree() {
  if (_fpPreDestroy != nullptr) _fpPreDestroy(this);
  removeNode();
  releaseBlendMatrix();
}

void _sTree::destroy() {
  if (_fpPreDestroy != nullptr) _fpPreDestroy(this);
  removeNode();
  releaseBlendMatrix();
}

void _sTree::releaseBlendMatrix() {
  delete[] pBlendMatrix;
  pBlendMatrix = nullptr;
  ulBlendMatrixNumber = 0;
}

// ---- Indexes ----

void _sTree::indexNode(_sNode* node) {
  nameTable.insert(node->getName(), node);
  if (isModelNode(node)) modelNodeMap[node->ulID] = static_cast<_sModelNode*>(node);
}

void _sTree::unindexNode(_sNode* node) {
  nameTable.erase(node->getName(), node);
  if (!isModelNode(node)) return;
  auto it = modelNodeMap.find(node->ulID);
  if (it != modelNodeMap.end() && it->second == node) modelNodeMap.erase(it);
}

void _sTree::renumber(const _sNode* detached) {
  // The nodes indexed so far that the thread does not reach (those of later bones without a
  // parent) stay the tree's: they keep their place in the indexes, numbered after the thread
  // in their old order, rather than being lost. What is being moved out is not kept: the
  // detached node's forest (its subtree, and for a root the top-level nodes beside it).
  std::vector<_sNode*> kept;
  std::unordered_set<const _sNode*> leaving;
  if (detached != nullptr) {
    const _sNode* end = detached->getLastNode(detached);
    for (const _sNode* n = detached; n != nullptr; n = n->pNext) {
      leaving.insert(n);
      if (n == end) break;
    }
  }
  std::unordered_set<const _sNode*> reached;
  for (const _sNode* n = pRoot; n != nullptr; n = n->pNext) reached.insert(n);
  for (const auto& item : nameTable.getItems()) {
    if (reached.count(item.second) == 0 && leaving.count(item.second) == 0) kept.push_back(item.second);
  }
  std::sort(kept.begin(), kept.end(), [](const _sNode* a, const _sNode* b) { return a->ulID < b->ulID; });

  nameTable.clear();
  modelNodeMap.clear();
  ulNextNodeID = 0;
  for (_sNode* n = pRoot; n != nullptr; n = n->pNext) {
    n->ulID = ulNextNodeID++;
    indexNode(n);
  }
  for (_sNode* n : kept) {
    n->ulID = ulNextNodeID++;
    indexNode(n);
  }
}

// ---- Building ----

_sSceneNode* _sTree::createSceneNode(_sSerial::_sSceneDatabase* database, _sSerial::_sSkeleton* skeleton,
                                     _sSerial::_sBone* bone, uint32_t id, _sSerial::_sMatrix34* blendMatrix) {
  if (bone == nullptr) return nullptr;
  _sSceneNode* node;
  if (bone->shapeHeader == nullptr) {
    node = newNode<_sSceneNode>(id, bone);
  } else if ((bone->shapeHeader->flag & _sSerial::_sShapeHeader::kFLAG_SKINNED) != 0) {
    _sVBModelNode* vb = newNode<_sVBModelNode>(id, bone);
    if (vb != nullptr) vb->createModel(database, skeleton, bone, blendMatrix);
    node = vb;
  } else {
    _sModelNode* model = newNode<_sModelNode>(id, bone);
    if (model != nullptr) model->createModel(database, skeleton, bone);
    node = model;
  }
  if (node == nullptr) return nullptr;
  node->setLocalMatrix(&bone->mtxLocal);
  node->setDefaultMatrix(&bone->mtxDefault);
  // A file's index that does not fit the node's 32 bits is no index at all.
  node->slBlendIndex = bone->blendIndex >= 0 && bone->blendIndex <= INT32_MAX ? static_cast<int32_t>(bone->blendIndex) : -1;
  node->setName(bone->getName());
  return node;
}

_sSceneNode* _sTree::createSceneNode(uint32_t databaseIndex, uint32_t skeletonIndex, uint32_t boneIndex, uint32_t id,
                                     _sSerial::_sMatrix34* blendMatrix) {
  _sSerial::_sSceneDatabase* database = _sSerial::_sSceneDatabase::get(databaseIndex);
  if (database == nullptr || skeletonIndex >= static_cast<uint32_t>(database->skeleton._size)) return nullptr;
  _sSerial::_sSkeleton* skeleton = database->skeleton[static_cast<int32_t>(skeletonIndex)];
  if (skeleton == nullptr || boneIndex >= static_cast<uint32_t>(skeleton->getBoneNumber())) return nullptr;
  return createSceneNode(database, skeleton, skeleton->getBone(static_cast<int32_t>(boneIndex)), id, blendMatrix);
}

void _sTree::initialize(_sSceneManager* manager, _sSerial::_sSceneDatabase* database, _sSerial::_sSkeleton* skeleton) {
  modelNodeMap.clear();
  pSceneManager = manager;
  pSceneDatabase = database;
  ulNextNodeID = 0;
  removeNode();
  releaseBlendMatrix();
  if (skeleton == nullptr || skeleton->getBoneNumber() <= 0) return;

  ulFlags = 0;
  const uint32_t blendNumber = skeleton->blendBoneNumber;
  if (blendNumber != 0) {
    if (blendNumber > kMaxBlendMatrixNumber) return;
    pBlendMatrix = new (std::nothrow) _sSerial::_sMatrix34[blendNumber];
    if (pBlendMatrix == nullptr) return;
    ulBlendMatrixNumber = blendNumber;
  }

  const int32_t bones = skeleton->getBoneNumber();
  for (int32_t i = 0; i < bones; ++i) {
    _sSerial::_sBone* bone = skeleton->getBone(i);
    // An empty slot keeps its number, so that the others still equal their bone indices.
    _sSceneNode* node = createSceneNode(database, skeleton, bone, ulNextNodeID, pBlendMatrix);
    ++ulNextNodeID;
    if (node == nullptr) continue;
    indexNode(node);
    const bool first = pRoot == nullptr;
    if (first) pRoot = node;
    // Only an earlier bone can be a parent: any other index counts as none.
    _sNode* parent = nullptr;
    if (!first && bone->parentIndex >= 0 && bone->parentIndex < i) parent = getNode(static_cast<uint32_t>(bone->parentIndex));
    if (parent != nullptr) {
      parent->addChild(node);
    } else {
      node->setParent(nullptr);
    }
  }

  mtxBase = _sSerial::_sMatrix34::unit;
  updateWorldMatrix();
  updateVertexBlendMatrix();
  updateBSphere(pRoot);
  if (_fpPostInitialize != nullptr) _fpPostInitialize(this);
}

void _sTree::initialize(_sSceneManager* manager, _sSerial::_sSceneDatabase* database) {
  _sSerial::_sSkeleton* skeleton = nullptr;
  if (database != nullptr && database->skeleton._size > 0) skeleton = database->skeleton[0];
  initialize(manager, database, skeleton);
}

void _sTree::removeNode(_sNode* node) {
  // Siblings one after another, children by recursion: the depth is the tree's, not the
  // length of a sibling chain.
  while (node != nullptr) {
    _sNode* sibling = node->pSibling;
    if (node->pChild != nullptr) removeNode(node->pChild);
    unindexNode(node);
    delete node;
    node = sibling;
  }
}

void _sTree::removeNode() {
  removeNode(pRoot);
  pRoot = nullptr;
  removeUnreachedNodes();
}

void _sTree::removeUnreachedNodes() {
  // Nodes of later bones without a parent, and the like: indexed but not on the thread.
  std::vector<_sNode*> rest;
  rest.reserve(nameTable.size());
  for (const auto& item : nameTable.getItems()) rest.push_back(item.second);
  nameTable.clear();
  modelNodeMap.clear();
  for (_sNode* n : rest) delete n;
}

// ---- Lookup ----

_sNode* _sTree::getNode(uint32_t id) const {
  for (_sNode* n = pRoot; n != nullptr; n = n->pNext) {
    if (n->ulID == id) return n;
  }
  return nullptr;
}

_sSerial::_sMatrix34* _sTree::getNodeWorldMatrix(uint32_t id) const {
  _sNode* n = getNode(id);
  return isSceneNode(n) ? &static_cast<_sSceneNode*>(n)->mtxWorld : nullptr;
}

_sSerial::_sMatrix34* _sTree::getNodeLocalMatrix(uint32_t id) const {
  _sNode* n = getNode(id);
  return isSceneNode(n) ? &static_cast<_sSceneNode*>(n)->mtxLocal : nullptr;
}

uint32_t _sTree::getNodeNumber(_sNode::TYPE_ID type) const {
  uint32_t count = 0;
  for (const _sNode* n = pRoot; n != nullptr; n = n->pNext) {
    if ((n->ulType & type) != 0) ++count;
  }
  return count;
}

_sSceneNode* _sTree::getNodeByName(const char* name) {
  uint32_t last;
  if (!nameTable.getLastIndex(name, &last) || last != 0) return nullptr;
  _sNode* n = nameTable.get(name, 0);
  return isSceneNode(n) ? static_cast<_sSceneNode*>(n) : nullptr;
}

_sSceneNode* _sTree::getNodeByName(const char* name, uint32_t index) {
  _sNode* n = nameTable.get(name, index);
  return isSceneNode(n) ? static_cast<_sSceneNode*>(n) : nullptr;
}

// ---- Per frame ----

void _sTree::updateWorldMatrix() {
  for (_sNode* n = pRoot; n != nullptr; n = n->pNext) {
    if (!isSceneNode(n)) continue;
    _sSceneNode* s = static_cast<_sSceneNode*>(n);
    const _sSerial::_sMatrix34& parent =
        isSceneNode(n->pParent) ? static_cast<const _sSceneNode*>(n->pParent)->mtxWorld : mtxBase;
    s->mtxWorld.setMul(parent, s->mtxLocal);
  }
}

void _sTree::updateVertexBlendMatrix() {
  for (const auto& entry : modelNodeMap) {
    if ((entry.second->ulType & _sNode::kVB_MODEL_NODE) == 0) continue;
    static_cast<_sVBModelNode*>(entry.second)->setVertexBlendMatrix(pRoot);
    return;
  }
}

namespace {

// A model node's own sphere: its shape's, placed by the world matrix (radius doubled for a
// skinned shape); empty without a shape header.
[[gnu::noinline]] _sSerial::_sVector4d shapeSphere(const _sNode* n) {
  const _sModel* model = static_cast<const _sModelNode*>(n)->pModel;
  const _sSerial::_sShapeHeader* header = model != nullptr ? model->getShapeHeader() : nullptr;
  if (header == nullptr) return _sSerial::_sVector4d::zero;
  const _sSerial::_sVector4d& b = header->BSphere;
  const _sSerial::_sVector3d c =
      static_cast<const _sSceneNode*>(n)->mtxWorld.transformPoint(_sSerial::_sVector3d{b.x, b.y, b.z});
  const float radius = (n->ulType & _sNode::kVB_MODEL_NODE) != 0 ? b.w * 2.0f : b.w;
  return _sSerial::_sVector4d{c.x, c.y, c.z, radius};
}

// The sphere of one node from its own shape and its children's spheres, which are current.
// Inlined into the walk: most nodes of a skeleton are bones without a shape, whose sphere is
// their children's, and a call per node costs more than that.
[[gnu::always_inline]] inline void nodeSphere(const _sNode* n) {
  if ((n->ulType & _sNode::kSCENE_NODE) == 0) return;
  // Built in a local and stored once; a bone without a shape starts empty.
  _sSerial::_sVector4d sphere = _sSerial::_sVector4d::zero;
  bool empty = true;
  if ((n->ulType & _sNode::kMODEL_NODE) != 0) {
    sphere = shapeSphere(n);
    empty = _sSceneNode::isEmptySphere(sphere);
  }
  for (const _sNode* c = n->pChild; c != nullptr; c = c->pSibling) {
    if ((c->ulType & _sNode::kSCENE_NODE) == 0 || (c->ulState & _sNode::kSTATE_EXCLUDED) != 0) continue;
    const _sSerial::_sVector4d& b = static_cast<const _sSceneNode*>(c)->vBSphere;
    // The common cases without a call: an empty child adds nothing, an empty sphere takes the
    // child's (what the merge would do).
    if (_sSceneNode::isEmptySphere(b)) continue;
    if (empty) {
      sphere = b;
      empty = false;
      continue;
    }
    _sSceneNode::mergeBSphere(&sphere, &b);
  }
  const_cast<_sSceneNode*>(static_cast<const _sSceneNode*>(n))->vBSphere = sphere;
}

void sphereByRecursion(const _sNode* node);

// Every node of the forest at node, each after all its children (children in sibling order,
// then the node, then its next sibling): the order of the recursion below, with the nodes
// whose children are under way kept on a small stack of its own instead of in calls. A forest
// deeper than the stack goes on by recursion from there.
void sphereInOrder(const _sNode* node) {
  constexpr int kDepth = 64;
  const _sNode* pending[kDepth];
  int depth = 0;
  const _sNode* n = node;
  for (;;) {
    while (n != nullptr) {
      if (n->pChild == nullptr) {
        nodeSphere(n);
        n = n->pSibling;
      } else if (depth < kDepth) {
        pending[depth++] = n;
        n = n->pChild;
      } else {
        sphereByRecursion(n->pChild);
        nodeSphere(n);
        n = n->pSibling;
      }
    }
    if (depth == 0) return;
    const _sNode* parent = pending[--depth];
    nodeSphere(parent);
    n = parent->pSibling;
  }
}

void sphereByRecursion(const _sNode* node) {
  for (const _sNode* n = node; n != nullptr; n = n->pSibling) {
    if (n->pChild != nullptr) sphereInOrder(n->pChild);
    nodeSphere(n);
  }
}

}  // namespace

void _sTree::updateBSphere(const _sNode* node) { sphereInOrder(node); }

void _sTree::update() {
  updateWorldMatrix();
  updateVertexBlendMatrix();
  updateBSphere(pRoot);
  if ((ulFlags & kFLAG_CULLING) == 0 || pSceneManager == nullptr) return;
  if (_sCamera* camera = pSceneManager->getAttachedCamera()) camera->updateViewFrustum();
}

void _sTree::setDefaultData() {
  for (_sNode* n = pRoot; n != nullptr; n = n->pNext) {
    if (!isSceneNode(n)) continue;
    _sSceneNode* s = static_cast<_sSceneNode*>(n);
    const _sSerial::_sMatrix34 m = s->mtxDefault;
    s->setLocalMatrix(&m);
  }
  updateWorldMatrix();
}

void _sTree::addScene(_sSceneManager* manager) const {
  // Culling needs the camera of the tree's own manager; without one nothing is culled.
  const _sCamera* camera = nullptr;
  if ((ulFlags & kFLAG_CULLING) != 0 && pSceneManager != nullptr) camera = pSceneManager->getAttachedCamera();
  _sSceneManager* target = manager != nullptr ? manager : pSceneManager;
  for (const auto& entry : modelNodeMap) {
    const _sModelNode* n = entry.second;
    if ((n->ulState & _sNode::kSTATE_EXCLUDED) != 0) continue;
    if (camera != nullptr && !camera->isVisible(&n->vBSphere)) continue;
    if (target != nullptr && n->bDraw != 0 && n->pModel != nullptr) target->addModel(n->pModel);
  }
}

// ---- Render settings ----

void _sTree::setTransparency(float t) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->setTransparency(t);
  }
}

void _sTree::setBlendMode(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR source, _sScene::BLEND_FACTOR destination) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) {
      m->setBlendMode(mode);
      m->setBlendFactorSrc(source);
      m->setBlendFactorDst(destination);
    }
  }
}

void _sTree::setEnableForcedBlendMode(bool on) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->enableForcedBlendMode(on);
  }
}

void _sTree::setSortGroup(unsigned short group) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->setSortGroup(group);
  }
}

void _sTree::enableFilterColor(bool on) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->enableFilterColor(on);
  }
}

void _sTree::setFilterColor(_sSerial::_sColor8 colour) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->setFilterColor(colour);
  }
}

void _sTree::setUVOffset(const _sSerial::_sVector2d& offset, unsigned char layer) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->setUVOffset(offset, layer);
  }
}

void _sTree::enableForcedAlpha(bool on) {
  for (const auto& e : modelNodeMap) {
    if (_sModel* m = e.second->getModel()) m->enableForcedAlpha(on);
  }
}

void _sTree::copyModelWorldMatrix(_sTree* source) {
  if (source == nullptr) return;
  auto mine = modelNodeMap.begin();
  for (auto theirs = source->modelNodeMap.begin(); theirs != source->modelNodeMap.end() && mine != modelNodeMap.end();
       ++theirs, ++mine) {
    _sModel* to = mine->second->getModel();
    const _sModel* from = theirs->second->getModel();
    if (to == nullptr || from == nullptr) continue;
    if (to->getWorldMatrix() != nullptr && from->getWorldMatrix() != nullptr) to->setWorldMatrix(*from->getWorldMatrix());
    if ((mine->second->ulType & _sNode::kVB_MODEL_NODE) == 0 || (theirs->second->ulType & _sNode::kVB_MODEL_NODE) == 0)
      continue;
    if (!to->isVertexBlendModel() || !from->isVertexBlendModel()) continue;
    _sVertexBlendModel* vto = static_cast<_sVertexBlendModel*>(to);
    const _sVertexBlendModel* vfrom = static_cast<const _sVertexBlendModel*>(from);
    // Never more than this model's list holds.
    uint32_t count = vfrom->getVertexBlendMtxNumber();
    if (count > vto->getVertexBlendMtxNumber()) count = vto->getVertexBlendMtxNumber();
    if (vto->getVertexBlendMtxList() == nullptr || vfrom->getVertexBlendMtxList() == nullptr) continue;
    if (vto->getVertexBlendMtxList() == vfrom->getVertexBlendMtxList()) continue;
    std::memcpy(static_cast<void*>(vto->getVertexBlendMtxList()), vfrom->getVertexBlendMtxList(),
                sizeof(_sSerial::_sMatrix34) * count);
  }
}

// ---- Debugging ----

void _sTree::report(_sNode* node, uint32_t* depth, uint32_t* count) {
  for (_sNode* n = node; n != nullptr; n = n->pSibling) {
    char indent[256];
    const uint32_t tabs = *depth < 255 ? *depth : 255;
    std::memset(indent, '\t', tabs);
    indent[tabs] = '\0';
    n->putConsole(indent, *count);
    ++*count;
    if (n->pChild != nullptr) {
      ++*depth;
      report(n->pChild, depth, count);
      --*depth;
    }
  }
}

void _sTree::reportRoot() {
  if (pRoot == nullptr) return;
  uint32_t depth = 0;
  uint32_t count = 0;
  report(pRoot, &depth, &count);
}
