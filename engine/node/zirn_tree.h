// _sTree: the drawable instance of one skeleton of a loaded scene database: one node per bone,
// bound to a scene manager. The owner looks nodes up by number or bone name, writes local
// matrices (or mtxBase), calls update once a frame and queues the models with addScene. A tree
// forwards render settings to all its models, and can be edited after it was built: cloned
// (also on a worker thread), nodes moved between trees, bones appended or swapped
// (zirn_tree_edit.cpp).
//
// The skeleton's indices are outside input: a parent index that names no earlier bone makes
// an unlinked node, a blend index outside the skinning list is skipped, and a skinning list the
// allocator cannot serve leaves the tree empty.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/math/zirn_math.h"
#include "engine/node/zirn_model_node.h"
#include "engine/scene/zirn_scene.h"

class _sSceneManager;
namespace _sSerial {
class _sBone;
class _sSceneDatabase;
class _sSkeleton;
}  // namespace _sSerial

// The engine's index: items by byte-string key (compared as unsigned bytes, a prefix first),
// equal keys kept in insertion order, and per key the last index (items of the key minus one).
template <class T>
class _sItemTable {
public:
  using ItemMap = std::multimap<std::string, T>;

  // The item's index among its key's items.
  uint32_t insert(const char* key, T value) {
    const std::string k = key != nullptr ? key : "";
    auto last = lastIndex.find(k);
    uint32_t index = 0;
    if (last == lastIndex.end()) {
      lastIndex.emplace(k, 0u);
    } else {
      index = ++last->second;
    }
    items.emplace_hint(items.upper_bound(k), k, value);
    return index;
  }
  // Erases the item of that key whose value is value; false when there is none.
  bool erase(const char* key, T value) {
    const std::string k = key != nullptr ? key : "";
    auto range = items.equal_range(k);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second != value) continue;
      items.erase(it);
      auto last = lastIndex.find(k);
      if (last != lastIndex.end()) {
        if (last->second == 0) lastIndex.erase(last); else --last->second;
      }
      return true;
    }
    return false;
  }
  // The last index of the key, or false when it is absent.
  bool getLastIndex(const char* key, uint32_t* index) const {
    auto last = lastIndex.find(key != nullptr ? key : "");
    if (last == lastIndex.end()) return false;
    *index = last->second;
    return true;
  }
  // The item index places after the first of the key; null when there is none.
  T get(const char* key, uint32_t index) const {
    uint32_t last;
    if (!getLastIndex(key, &last) || index > last) return T();
    auto it = items.lower_bound(key != nullptr ? key : "");
    for (uint32_t i = 0; i < index; ++i) ++it;
    return it->second;
  }
  void clear() {
    items.clear();
    lastIndex.clear();
  }
  size_t size() const { return items.size(); }
  const ItemMap& getItems() const { return items; }

private:
  ItemMap items;
  std::map<std::string, uint32_t> lastIndex;
};

class _sTree {
public:
  enum : uint32_t {
    kFLAG_CULLING = 0x1,
  };
  // Beyond this a skeleton's skinning list is not allocated (the tree stays empty).
  static constexpr uint32_t kMaxBlendMatrixNumber = 0x10000;

  _sNode* pRoot;
  uint32_t ulNextNodeID;
  _sSceneManager* pSceneManager;
  _sSerial::_sSceneDatabase* pSceneDatabase;
  _sSerial::_sMatrix34 mtxBase;  // the root's parent transform
  uint32_t ulFlags;
  _sItemTable<_sNode*> nameTable;
  std::map<uint32_t, _sModelNode*> modelNodeMap;
  _sSerial::_sMatrix34* pBlendMatrix;  // owned
  uint32_t ulBlendMatrixNumber;

  // Called with the tree at the end of initialize and with the destination of clone; at the
  // start of destroy and of the destructor.
  static void (*_fpPostInitialize)(_sTree*);
  static void (*_fpPreDestroy)(_sTree*);

  _sTree();
  ~_sTree();
  _sTree(const _sTree&) = delete;
  _sTree& operator=(const _sTree&) = delete;

  // ---- Life cycle ----
  void destroy();
  void initialize(_sSceneManager* manager, _sSerial::_sSceneDatabase* database, _sSerial::_sSkeleton* skeleton);
  // With the database's skeleton 0 (nothing when it has none).
  void initialize(_sSceneManager* manager, _sSerial::_sSceneDatabase* database);
  // node, its descendants and the siblings after it with theirs, out of the indexes and
  // deleted. Links into the chain from outside are left to the caller.
  void removeNode(_sNode* node);
  // Every node; the tree is empty afterwards.
  void removeNode();

  // ---- Node creation (not linked, not indexed; null when the allocation fails) ----
  static _sSceneNode* createSceneNode(_sSerial::_sSceneDatabase* database, _sSerial::_sSkeleton* skeleton,
                                      _sSerial::_sBone* bone, uint32_t id, _sSerial::_sMatrix34* blendMatrix);
  static _sSceneNode* createSceneNode(uint32_t databaseIndex, uint32_t skeletonIndex, uint32_t boneIndex,
                                      uint32_t id, _sSerial::_sMatrix34* blendMatrix);

  // ---- Lookup ----
  _sNode* getNode(uint32_t id) const;
  _sSerial::_sMatrix34* getNodeWorldMatrix(uint32_t id) const;
  _sSerial::_sMatrix34* getNodeLocalMatrix(uint32_t id) const;
  uint32_t getNodeNumber(_sNode::TYPE_ID type) const;
  // The node of that name when exactly one has it.
  _sSceneNode* getNodeByName(const char* name);
  // The index-th node of that name, in indexing order.
  _sSceneNode* getNodeByName(const char* name, uint32_t index);

  // ---- Per frame ----
  void update();
  void updateWorldMatrix();
  void updateVertexBlendMatrix();
  void updateBSphere(const _sNode* node);
  void setDefaultData();
  // Queues the models (on manager, or the tree's own when null), culled against the camera of
  // the tree's own manager when culling is on.
  void addScene(_sSceneManager* manager) const;
  void addScene(const _sNode*) const {}
  void setEnableCulling(bool on) {
    if (on) ulFlags |= kFLAG_CULLING; else ulFlags &= ~kFLAG_CULLING;
  }

  // ---- Render settings of every model ----
  void setTransparency(float t);
  void setBlendMode(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR source, _sScene::BLEND_FACTOR destination);
  void setEnableForcedBlendMode(bool on);
  // The same, under the name the game calls.
  void setEnalbleForcedBlendMode(bool on) { setEnableForcedBlendMode(on); }
  void setSortGroup(unsigned short group);
  void enableFilterColor(bool on);
  void setFilterColor(_sSerial::_sColor8 colour);
  void setUVOffset(const _sSerial::_sVector2d& offset, unsigned char layer);
  void enableForcedAlpha(bool on);
  // World and skinning matrices from the source's models, pair by pair in number order.
  void copyModelWorldMatrix(_sTree* source);

  // ---- Debugging ----
  void report(_sNode* node, uint32_t* depth, uint32_t* count);
  void reportRoot();

  // ---- Editing (zirn_tree_edit.cpp) ----
  void clone(_sTree* destination) const;
  void moveto(_sTree* source, _sNode* node, _sNode* target, bool asChild);
  void movetoSibling(_sTree* source, _sNode* target);
  void movetoSibling(_sTree* source, _sNode* node, _sNode* target);
  void movetoChild(_sTree* source, _sNode* target);
  void movetoChild(_sTree* source, _sNode* node, _sNode* target);
  void appendBone(_sSceneNode* parent, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton);
  void appendBone(uint32_t id, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton);
  _sSceneNode* swapBone(_sSceneNode* node, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton);
  _sSceneNode* swapBone(uint32_t id, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton);
  void setNodeBone(_sNode* node, _sSerial::_sBone* bone);

private:
  // Into nameTable, and modelNodeMap for a model node.
  void indexNode(_sNode* node);
  void unindexNode(_sNode* node);
  // Numbers 0, 1, 2, ... in pre-order and both indexes rebuilt; indexed nodes off the thread
  // (other than the detached subtree being moved out) are kept, numbered after it.
  void renumber(const _sNode* detached = nullptr);
  // appendBone's work; the node built for bone, or null.
  _sSceneNode* appendBoneNodes(_sSceneNode* parent, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton);
  // Deletes the nodes that are indexed but no longer reached from the root.
  void removeUnreachedNodes();
  void releaseBlendMatrix();
};
