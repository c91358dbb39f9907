// _sNode: one node of a scene tree (_sTree): the hierarchy links (parent, first child, next
// sibling) and a thread through the whole tree in depth-first pre-order (pNext), which every
// walk over all nodes follows. Every link operation keeps the thread right for the nodes it
// links. Nodes are framework objects through _sSerial::_sResource but have no stored form: the
// trees build them at run time, one per bone, on the platform heap (raw allocation, released
// by the virtual deleting destructor through kormelin::Object's operator delete).
#pragma once

#include <cstdint>

#include "engine/database/zirn_resource.h"

class _sNode : public _sSerial::_sResource {
public:
  // Class bits of ulType: each constructor ors in its own.
  enum TYPE_ID : uint32_t {
    kNODE = 0x1,
    kSCENE_NODE = 0x2,
    kMODEL_NODE = 0x4,
    kVB_MODEL_NODE = 0x8,
  };
  // Bits of ulState that the scene graph sets or reads.
  enum : uint32_t {
    kSTATE_MATRIX_SET = 0x1,  // set by every matrix setter of _sSceneNode
    kSTATE_EXCLUDED = 0x4,    // not queued, and not merged into the parent's sphere
    kSTATE_TREE_NEW = 0x9,    // what trees create their nodes with
  };

  uint32_t ulState;
  uint32_t ulType;
  uint32_t ulID;
  _sNode* pParent;
  _sNode* pChild;
  _sNode* pSibling;
  _sNode* pNext;

  _sNode(uint32_t id, uint32_t state);
  ~_sNode() override;

  virtual void destroy() {}
  virtual void update() {}
  virtual _sNode* getParent() const { return pParent; }
  virtual _sNode* getChild() const { return pChild; }
  virtual _sNode* getSibling() const { return pSibling; }
  // The last node of the child chain; null without children.
  virtual _sNode* getEndChild() const;
  // The last node of the sibling chain that starts here; this node when it has no sibling.
  virtual _sNode* getEndSibling() const;
  virtual _sNode* getNext() const { return pNext; }
  // Appends p, with the siblings chained after it, as the last child.
  virtual void addChild(_sNode* p);
  // Appends p, with its chain, after the last sibling of this node; p must not be null.
  virtual void addSibling(_sNode* p);
  // The parent link, and the thread after this node's forest; a parent that does not hold this
  // node among its children takes it as the head of its child chain.
  virtual void setParent(_sNode* p);
  virtual const char* getType() const { return "_sNode"; }
  // Writes nothing; returns getType().
  virtual const char* putConsole(char* buffer, uint32_t size) const;

  // The sibling of the nearest ancestor that has one; the node's own sibling does not count.
  _sNode* getNextNodeAbove() const;
  // The last node in pre-order of the forest n, its following siblings and all their
  // descendants; null for null. This node plays no part.
  _sNode* getLastNode(const _sNode* n) const;
  // Replace the whole child chain (or the siblings after this node) by the chain at p; the
  // removed chain leaves the thread but keeps its own links.
  void setChild(_sNode* p);
  void setSibling(_sNode* p);

  // Whether c is in the child chain of this node.
  bool hasChild(const _sNode* c) const;
};
