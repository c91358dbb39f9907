// _sTree editing: clone, moving nodes between trees, appending and swapping bones, rebinding
// a node to another bone. None of them updates matrices, skinning or spheres: the owner calls
// update afterwards.
#include <cstring>
#include <new>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/node/zirn_tree.h"
#include "engine/node/zirn_vb_model_node.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "platform/Platform.h"

namespace {

// Edits node trees that are linked three ways: pChild and pSibling give the shape, pParent points
// up, and pNext threads the nodes in the order they are walked. An edit first closes the thread
// and the sibling chain around the nodes that leave, then lets addChild or addSibling join them at
// their new place. New nodes come either from clone, which copies a tree node by node, or from
// appendBoneNodes, which builds them from a chain of bones and which swapBone reuses. Nodes are
// also held in an index, so they are indexed once their name and bone are set and unindexed before
// these change.
bool isSceneNode(const _sNode* n) { return n != nullptr && (n->ulType & _sNode::kSCENE_NODE) != 0; }
bool isModelNode(const _sNode* n) { return n != nullptr && (n->ulType & _sNode::kMODEL_NODE) != 0; }

template <class T>
T* newNode(uint32_t id, _sSerial::_sBone* bone) {
  // Memory comes from the platform's allocator and the node is constructed in place, so a failed
  // allocation gives null instead of an exception and callers must test for it.
  void* block = zuvo::Platform::raw_malloc(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(id, bone, _sNode::kSTATE_TREE_NEW);
}

// The last node of n's own subtree (its siblings not included).
_sNode* lastOfSubtree(_sNode* n) { return n->pChild != nullptr ? n->getLastNode(n->pChild) : n; }

// The node whose thread leads to n, walking from root; null when none does.
_sNode* threadPredecessor(_sNode* root, const _sNode* n) {
  // A linear walk, since the thread has no backward link. Nothing leads to the root itself, so
  // asking for its predecessor gives null.
  for (_sNode* p = root; p != nullptr; p = p->pNext) {
    if (p->pNext == n) return p;
  }
  return nullptr;
}

// Takes n out of the chain that starts at head: the link that led to it leads to its sibling.
void unlinkFromChain(_sNode*& head, _sNode* n) {
  // head is a reference to the owner's own link (a parent's pChild, for example), so taking out
  // the first node updates the owner directly. n keeps its pSibling; the caller clears it.
  if (head == n) {
    head = n->pSibling;
    return;
  }
  for (_sNode* p = head; p != nullptr; p = p->pSibling) {
    if (p->pSibling == n) {
      p->pSibling = n->pSibling;
      return;
    }
  }
}

// The bone's header wins, even when it is null; the model is asked only for a node without a bone.
// That second path casts to _sModelNode, so q must be a model node.
const _sSerial::_sShapeHeader* shapeOf(const _sNode* q) {
  const _sSceneNode* s = static_cast<const _sSceneNode*>(q);
  if (s->pBone != nullptr) return s->pBone->shapeHeader;
  const _sModel* m = static_cast<const _sModelNode*>(q)->pModel;
  return m != nullptr ? m->getShapeHeader() : nullptr;
}

}  // namespace

// ---- clone ----

void _sTree::clone(_sTree* destination) const {
  if (destination == nullptr || destination == this) return;
  destination->pSceneManager = pSceneManager;
  destination->pSceneDatabase = pSceneDatabase;
  destination->ulNextNodeID = ulNextNodeID;
  // Count and pointer start as an empty list and the count is set only after the allocation
  // succeeds, so a failed allocation leaves a list of length 0.
  destination->ulBlendMatrixNumber = 0;
  destination->pBlendMatrix = nullptr;
  if (ulBlendMatrixNumber != 0) {
    destination->pBlendMatrix = new (std::nothrow) _sSerial::_sMatrix34[ulBlendMatrixNumber];
    if (destination->pBlendMatrix != nullptr) {
      destination->ulBlendMatrixNumber = ulBlendMatrixNumber;
      if (pBlendMatrix != nullptr) {
        std::memcpy(static_cast<void*>(destination->pBlendMatrix), pBlendMatrix,
                    sizeof(_sSerial::_sMatrix34) * ulBlendMatrixNumber);
      }
    }
  }

  // Following the thread meets a parent before its children, so the parent's copy is already in
  // destination when a child looks for it.
  for (const _sNode* q = pRoot; q != nullptr; q = q->pNext) {
    if (!isSceneNode(q)) continue;
    const _sSceneNode* sq = static_cast<const _sSceneNode*>(q);
    _sSceneNode* node;
    // The skinned type is tested before the plain model type because a skinned node can carry both
    // bits, as the nested test further down expects; the other order would build it as a plain
    // _sModelNode.
    if ((q->ulType & _sNode::kVB_MODEL_NODE) != 0) {
      node = newNode<_sVBModelNode>(q->ulID, sq->pBone);
    } else if ((q->ulType & _sNode::kMODEL_NODE) != 0) {
      node = newNode<_sModelNode>(q->ulID, sq->pBone);
    } else {
      node = newNode<_sSceneNode>(q->ulID, sq->pBone);
    }
    if (node == nullptr) continue;

    if (isModelNode(q)) {
      _sModelNode* mn = static_cast<_sModelNode*>(node);
      _sModel* model;
      if ((q->ulType & _sNode::kVB_MODEL_NODE) != 0) {
        _sVertexBlendModel* vb = new _sVertexBlendModel;
        // The copy skins from destination's list, allocated before this loop, and not from the
        // source tree's, so the two trees do not share matrices.
        vb->setVertexBlendMtx(destination->pBlendMatrix, destination->ulBlendMatrixNumber);
        model = vb;
      } else {
        model = new _sModel;
      }
      // The model gets the address of the copy's own matrix; the value is copied into it further
      // down.
      model->entryWorldMatrix(&mn->mtxWorld);
      if (const _sSerial::_sShapeHeader* header = shapeOf(q)) {
        model->initialize(const_cast<_sSerial::_sShapeHeader*>(header));
      }
      mn->pModel = model;
      mn->bDraw = static_cast<const _sModelNode*>(q)->bDraw;
    }
    node->vBSphere = sq->vBSphere;
    node->slBlendIndex = sq->slBlendIndex;
    node->mtxLocal = sq->mtxLocal;
    node->mtxWorld = sq->mtxWorld;
    node->mtxDefault = sq->mtxDefault;
    node->pBone = sq->pBone;
    // Replaces the kSTATE_TREE_NEW given at construction, so the copy has the state of its source.
    node->ulState = q->ulState;
    node->ulType = q->ulType;
    node->ulID = q->ulID;
    node->setName(sq->pBone != nullptr ? sq->pBone->getName() : q->getName());
    // Indexing waits until the ID, bone and name have their final values.
    destination->indexNode(node);

    if (q == pRoot) {
      destination->pRoot = node;
      node->setParent(nullptr);
      continue;
    }
    _sNode* parent = nullptr;
    if (q->pParent != nullptr) {
      // Parents are matched by ID, because pointers of the source tree mean nothing in the copy: a
      // node whose parent has ID 3 goes under the first destination node with ID 3.
      for (_sNode* d = destination->pRoot; d != nullptr; d = d->pNext) {
        if (d->ulID == q->pParent->ulID) {
          parent = d;
          break;
        }
      }
    }
    if (parent != nullptr) {
      parent->addChild(node);
    } else if (q->pParent == nullptr && destination->pRoot != nullptr) {
      destination->pRoot->addSibling(node);  // a second top-level node stays one
    } else {
      node->setParent(nullptr);
    }
  }

  destination->mtxBase = mtxBase;
  destination->ulFlags = ulFlags;
  // Called last, so the callback sees the nodes, base matrix and flags already in place.
  if (_fpPostInitialize != nullptr) _fpPostInitialize(destination);
}

// ---- moving ----

void _sTree::moveto(_sTree* source, _sNode* node, _sNode* target, bool asChild) {
  if (source == nullptr || node == nullptr || target == nullptr || node == target) return;
  // Taken before any link changes: it is the node that must follow in the source's thread once the
  // whole subtree of node has gone. With the thread A, node, c1, c2, B it is B, and A is then
  // linked to B.
  _sNode* after = lastOfSubtree(node)->pNext;
  if (node->pParent != nullptr) {
    if (_sNode* before = threadPredecessor(source->pRoot, node)) before->pNext = after;
    unlinkFromChain(node->pParent->pChild, node);
    // Unlinking leaves node's own sibling link as it was; without this, node would bring its old
    // siblings along to the target.
    node->pSibling = nullptr;
    node->setParent(nullptr);
  } else if (node == source->pRoot) {
    source->pRoot = nullptr;
  } else {
    // A second top-level node (one added beside the root): out of the root's chain.
    if (_sNode* before = threadPredecessor(source->pRoot, node)) before->pNext = after;
    unlinkFromChain(source->pRoot->pSibling, node);
    node->pSibling = nullptr;
    node->setParent(nullptr);
  }
  source->renumber(node);
  if (asChild) {
    target->addChild(node);
  } else {
    target->addSibling(node);
  }
  renumber();
}

void _sTree::movetoSibling(_sTree* source, _sNode* target) {
  // An empty source has a null root, which moveto turns away.
  if (source != nullptr) moveto(source, source->pRoot, target, false);
}
void _sTree::movetoSibling(_sTree* source, _sNode* node, _sNode* target) { moveto(source, node, target, false); }
void _sTree::movetoChild(_sTree* source, _sNode* target) {
  if (source != nullptr) moveto(source, source->pRoot, target, true);
}
void _sTree::movetoChild(_sTree* source, _sNode* node, _sNode* target) { moveto(source, node, target, true); }

// ---- bones ----

_sSceneNode* _sTree::appendBoneNodes(_sSceneNode* parent, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton) {
  if (parent == nullptr || bone == nullptr) return nullptr;
  // Bone links come from the file: never more nodes than the skeleton has bones, so a chain
  // that loops ends.
  int64_t budget = skeleton != nullptr ? skeleton->getBoneNumber() : 0;
  // Without a skeleton, or with a bone count of 0 or less, one node may still be made: the one for
  // bone itself.
  if (budget <= 0) budget = 1;
  auto make = [&](_sSerial::_sBone* b) -> _sSceneNode* {
    // With 3 bones the first three calls pass and the fourth returns null, which ends the build.
    if (budget-- <= 0) return nullptr;
    _sSceneNode* n = createSceneNode(nullptr, skeleton, b, ulNextNodeID, pBlendMatrix);
    if (n == nullptr) return nullptr;
    // The ID is used up only when a node was really made.
    ++ulNextNodeID;
    // Bound to this tree's list, whatever the bone's skeleton says its length is.
    if ((n->ulType & _sNode::kVB_MODEL_NODE) != 0) {
      _sModel* m = static_cast<_sModelNode*>(n)->pModel;
      if (m != nullptr && m->isVertexBlendModel()) {
        _sVertexBlendModel* vb = static_cast<_sVertexBlendModel*>(m);
        // The smaller of the two lengths, so the model never indexes beyond this tree's list: 40
        // in the model and 32 in the tree give 32. Without a list the length is 0.
        const uint32_t count = vb->getVertexBlendMtxNumber() < ulBlendMatrixNumber ? vb->getVertexBlendMtxNumber()
                                                                                   : ulBlendMatrixNumber;
        vb->setVertexBlendMtx(pBlendMatrix, pBlendMatrix != nullptr ? count : 0);
      }
    }
    indexNode(n);
    return n;
  };

  _sSceneNode* root = make(bone);
  if (root == nullptr) return nullptr;
  parent->addChild(root);
  _sSerial::_sBone* b = bone;
  _sSceneNode* p = root;
  // Each round adds one row of siblings under p, then goes down through the first child of the
  // row.
  while (b->child != nullptr) {
    _sSceneNode* firstNode = nullptr;
    for (_sSerial::_sBone* s = b->child; s != nullptr; s = s->sibling) {
      _sSceneNode* n = make(s);
      // Out of budget or out of memory: what has been attached so far stays in the tree and the
      // caller still gets its root.
      if (n == nullptr) return root;
      p->addChild(n);
      if (firstNode == nullptr) firstNode = n;
    }
    b = b->child;
    p = firstNode;
  }
  return root;
}

void _sTree::appendBone(_sSceneNode* parent, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton) {
  appendBoneNodes(parent, bone, skeleton);
}

void _sTree::appendBone(uint32_t id, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton) {
  _sNode* n = getNode(id);
  if (isSceneNode(n)) appendBoneNodes(static_cast<_sSceneNode*>(n), bone, skeleton);
}

_sSceneNode* _sTree::swapBone(_sSceneNode* node, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton) {
  // The root has no place in a parent's chain to give up.
  if (node == nullptr || node->pParent == nullptr || bone == nullptr) return nullptr;
  if (_sNode* children = node->pChild) {
    // The old children are detached and removed first, so that the new nodes become the only child
    // of node.
    node->setChild(nullptr);
    removeNode(children);
  }
  _sSceneNode* r = appendBoneNodes(node, bone, skeleton);
  // On failure node stays in the tree with its old bone, but its former children are already gone.
  if (r == nullptr) return nullptr;

  _sNode* parent = node->pParent;
  // The new subtree was hung below node, so addChild has already joined its far end to the thread;
  // only the front needs to be led past node.
  if (_sNode* before = threadPredecessor(pRoot, node)) before->pNext = r;
  if (parent->pChild == node) {
    parent->pChild = r;
  } else {
    for (_sNode* p = parent->pChild; p != nullptr; p = p->pSibling) {
      if (p->pSibling == node) {
        p->pSibling = r;
        break;
      }
    }
  }
  r->pSibling = node->pSibling;
  r->setParent(parent);

  unindexNode(node);
  // Cleared before the delete, so the dying node no longer points at nodes that stay in the tree.
  node->pChild = node->pSibling = node->pNext = node->pParent = nullptr;
  delete node;
  return r;
}

_sSceneNode* _sTree::swapBone(uint32_t id, _sSerial::_sBone* bone, _sSerial::_sSkeleton* skeleton) {
  _sNode* n = getNode(id);
  return isSceneNode(n) ? swapBone(static_cast<_sSceneNode*>(n), bone, skeleton) : nullptr;
}

void _sTree::setNodeBone(_sNode* node, _sSerial::_sBone* bone) {
  if (!isSceneNode(node) || bone == nullptr) return;
  // The index entry is taken out under the old name and bone, and made again after both have
  // changed.
  unindexNode(node);
  _sSceneNode* s = static_cast<_sSceneNode*>(node);
  s->pBone = bone;
  s->setName(bone->getName());
  indexNode(node);
  // A bone without a shape leaves the model with the shape it had.
  if (isModelNode(node) && bone->shapeHeader != nullptr) {
    if (_sModel* m = static_cast<_sModelNode*>(node)->pModel) m->initialize(bone->shapeHeader);
  }
}
