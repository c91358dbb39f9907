// Render nodes: the named hierarchy that carries a car's world matrices. The car builder makes
// the nodes, names them, stores small integer parameters on them and links them; the car model
// updates the tree from the body matrix every frame, and each drawable part follows the world
// matrix of one node. A node knows nothing about drawing.
//
// Besides the child lists, every node of a tree is on one chain of next links in depth-first
// pre-order, so that callers walk a whole tree with getNext alone. A plain node (cRenderNode)
// shares the matrix pointer its parent hands it; a null node (cRenderNullNode) keeps a local
// matrix and computes its own world matrix from the parent's.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"

class iRenderNode {
public:
  enum TYPE_ID : int32_t {
    kTYPE_ID_RENDER = 0,
    kTYPE_ID_RENDER_NULL = 1,
  };

  virtual ~iRenderNode();
  iRenderNode(const iRenderNode&) = delete;
  iRenderNode& operator=(const iRenderNode&) = delete;

  // Places the subtree: a plain node takes the pointer it is given, a null node multiplies it
  // by its local matrix; then every child in list order.
  virtual void update(_sSerial::_sMatrix34* parentWorld);
  // Diagnostic hook: reaches every child with depth + 1 and writes nothing.
  virtual void dump(bool verbose, unsigned long depth) const;

  TYPE_ID getType() const { return type; }
  static const char* getTypeString(TYPE_ID type);

  void setName(const std::string& name) { strName = name; }
  const char* getName() const { return strName.c_str(); }

  iRenderNode* getParent() const { return pParent; }
  iRenderNode* getNext() const { return pNext; }
  int getChildNumber() const { return static_cast<int>(children.size()); }
  // index must be below getChildNumber.
  iRenderNode* getChild(unsigned long index) const { return children[index]; }
  // The last node of node's subtree in pre-order (node itself without children).
  static iRenderNode* getLast(iRenderNode* node);

  // Appends a root node with its subtree as the last child; it becomes owned by this node.
  void addChild(iRenderNode* child);
  // Detaches child index with its subtree and hands it to the caller; null past the children.
  iRenderNode* removeChild(unsigned long index);
  // Deletes every child with its subtree.
  void destroy();

  _sSerial::_sMatrix34* getWorldMatrix() { return pWorldMatrix; }
  const _sSerial::_sMatrix34* getWorldMatrix() const { return pWorldMatrix; }

  // Parameters hold 32-bit words: a wider value keeps its low 32 bits.
  void setUserParam(const char* name, unsigned long value);
  // Null for a missing name; the pointer lives as long as the node.
  const uint32_t* getUserParam(const char* name) const;
  // "name=%08x" per parameter in name order, separated by single spaces; returns the length.
  int paramToString(std::string& out) const;
  // Appends every node of the subtree named name: this node, then the children's subtrees from
  // the last child to the first. Returns the size of result afterwards.
  int enumByName(const char* name, std::list<iRenderNode*>& result);

protected:
  explicit iRenderNode(TYPE_ID type);

  // Places every node below this one from this node's world matrix.
  void updateChildren(_sSerial::_sMatrix34* matrix);

  TYPE_ID type;
  std::string strName;
  std::vector<iRenderNode*> children;
  iRenderNode* pParent = nullptr;
  _sSerial::_sMatrix34* pWorldMatrix = nullptr;
  iRenderNode* pNext = nullptr;
  // std::string's ordering is byte-wise, a prefix before the longer name.
  std::map<std::string, uint32_t> userParams;
};

class cRenderNode : public iRenderNode {
public:
  cRenderNode() : iRenderNode(kTYPE_ID_RENDER) {}
  ~cRenderNode() override;
};

class cRenderNullNode : public iRenderNode {
public:
  cRenderNullNode();
  ~cRenderNullNode() override;

  void update(_sSerial::_sMatrix34* parentWorld) override;
  void dump(bool verbose, unsigned long depth) const override;

  // The world matrix follows at the next update only.
  void setLocalMatrix(const _sSerial::_sMatrix34& matrix) { localMatrix = matrix; }
  const _sSerial::_sMatrix34& getLocalMatrix() const { return localMatrix; }

private:
  friend class iRenderNode;
  _sSerial::_sMatrix34 localMatrix;
  _sSerial::_sMatrix34 worldMatrix;
};
