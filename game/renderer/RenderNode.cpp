/*
 * Keeps two views of one tree in step: the child lists, which own the nodes, and a chain of next
 * links running through the tree in pre-order. Linking, unlinking and destroying patch both, with
 * the last node of a subtree as the place where the chain is cut or joined. Updates walk that
 * chain to the end of the subtree, so a parent's world matrix is set before its children read it.
 * Named parameters and the search by name leave the links alone.
 */
#include "game/renderer/RenderNode.h"

#include <cstdio>
#include <cstring>

iRenderNode::iRenderNode(TYPE_ID typeId) : type(typeId) {}

iRenderNode::~iRenderNode() { destroy(); }

const char* iRenderNode::getTypeString(TYPE_ID typeId) {
  switch (typeId) {
    case kTYPE_ID_RENDER:
      return "kTYPE_ID_RENDER";
    case kTYPE_ID_RENDER_NULL:
      return "kTYPE_ID_RENDER_NULL";
  }
  return "UNKNOWN";
}

iRenderNode* iRenderNode::getLast(iRenderNode* node) {
  if (node == nullptr) return nullptr;
  while (!node->children.empty()) node = node->children.back();
  return node;
}

// The child must be a root, since the whole chain behind it is spliced in. Adding C with child D
// to a childless A that is followed by X turns A, X into A, C, D, X.
void iRenderNode::addChild(iRenderNode* child) {
  if (child == nullptr || child == this) return;
  iRenderNode* chainEnd = child;
  while (chainEnd->pNext != nullptr) chainEnd = chainEnd->pNext;
  if (children.empty()) {
    chainEnd->pNext = pNext;
    pNext = child;
  } else {
    // Has to be found before the push_back below; afterwards the walk would end inside the new
    // child's subtree.
    iRenderNode* last = getLast(this);
    chainEnd->pNext = last->pNext;
    last->pNext = child;
  }
  child->pParent = this;
  children.push_back(child);
}

iRenderNode* iRenderNode::removeChild(unsigned long index) {
  if (index >= children.size()) return nullptr;
  iRenderNode* child = children[index];
  iRenderNode* last = getLast(child);
  children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
  iRenderNode* after = last->pNext;
  if (index > 0) {
    // The chain now skips the subtree: with children B, C, D, removing C joins the last node under
    // B to D.
    getLast(children[index - 1])->pNext = after;
  } else {
    pNext = children.empty() ? after : children.front();
  }
  child->pParent = nullptr;
  // Ends the detached chain at its own subtree, so a later addChild does not walk on into the old
  // tree.
  last->pNext = nullptr;
  return child;
}

void iRenderNode::destroy() {
  if (children.empty()) return;
  // What followed the subtree before, so the chain never names a deleted node.
  iRenderNode* after = getLast(this)->pNext;
  for (iRenderNode* child : children) {
    // The parent deletes its children; detach first so the child's own teardown does not
    // reach back into this node.
    child->pParent = nullptr;
    delete child;
  }
  children.clear();
  pNext = after;
}

void iRenderNode::updateChildren(_sSerial::_sMatrix34*) {
  // The subtree in pre-order along the next links: every node comes after its parent, whose
  // world matrix is therefore already current. The two node kinds are the only ones
  // (TYPE_ID), so this gives what updating each child in list order gives, without a call per
  // node.
  if (children.empty()) return;
  // The first node behind the subtree, or null at the end of the tree.
  const iRenderNode* end = getLast(this)->pNext;
  for (iRenderNode* node = pNext; node != end && node != nullptr; node = node->pNext) {
    _sSerial::_sMatrix34* parentWorld = node->pParent->pWorldMatrix;
    if (node->type == kTYPE_ID_RENDER_NULL) {
      auto* null = static_cast<cRenderNullNode*>(node);
      // Without a parent matrix the null node keeps its last world matrix, which its descendants
      // then follow.
      if (parentWorld != nullptr) null->worldMatrix.setMul(*parentWorld, null->localMatrix);
    } else {
      node->pWorldMatrix = parentWorld;
    }
  }
}

void iRenderNode::update(_sSerial::_sMatrix34* parentWorld) {
  pWorldMatrix = parentWorld;
  updateChildren(parentWorld);
}

void iRenderNode::dump(bool verbose, unsigned long depth) const {
  for (const iRenderNode* child : children) child->dump(verbose, depth + 1);
}

void iRenderNode::setUserParam(const char* name, unsigned long value) {
  userParams[name != nullptr ? name : ""] = static_cast<uint32_t>(value);
}

const uint32_t* iRenderNode::getUserParam(const char* name) const {
  auto it = userParams.find(name != nullptr ? name : "");
  return it == userParams.end() ? nullptr : &it->second;
}

int iRenderNode::paramToString(std::string& out) const {
  out.clear();
  for (const auto& [name, value] : userParams) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x ", static_cast<unsigned>(value));
    out += name;
    out += '=';
    out += digits;
  }
  // Drops the space after the last parameter: a = 1 and b = 255 give "a=00000001 b=000000ff",
  // length 21.
  if (!out.empty()) out.pop_back();
  return static_cast<int>(out.size());
}

int iRenderNode::enumByName(const char* name, std::list<iRenderNode*>& result) {
  const char* wanted = name != nullptr ? name : "";
  std::vector<iRenderNode*> stack{this};
  while (!stack.empty()) {
    iRenderNode* node = stack.back();
    stack.pop_back();
    if (std::strcmp(node->strName.c_str(), wanted) == 0) result.push_back(node);
    // The child pushed last is popped first, hence the last-to-first order of the result.
    for (iRenderNode* child : node->children) stack.push_back(child);
  }
  return static_cast<int>(result.size());
}

cRenderNode::~cRenderNode() = default;

cRenderNullNode::cRenderNullNode()
    : iRenderNode(kTYPE_ID_RENDER_NULL), localMatrix(_sSerial::_sMatrix34::unit), worldMatrix(_sSerial::_sMatrix34::unit) {
  pWorldMatrix = &worldMatrix;
}

cRenderNullNode::~cRenderNullNode() = default;

void cRenderNullNode::update(_sSerial::_sMatrix34* parentWorld) {
  // Must precede updateChildren, which reads this matrix through pWorldMatrix.
  if (parentWorld != nullptr) worldMatrix.setMul(*parentWorld, localMatrix);
  pWorldMatrix = &worldMatrix;
  updateChildren(&worldMatrix);
}

void cRenderNullNode::dump(bool verbose, unsigned long depth) const { iRenderNode::dump(verbose, depth); }
