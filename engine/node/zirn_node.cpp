// _sNode: hierarchy links and the pre-order thread.
#include "engine/node/zirn_node.h"

#include "kormelin/ClassObject.h"

_sNode::_sNode(uint32_t id, uint32_t state)
    : ulState(state), ulType(kNODE), ulID(id), pParent(nullptr), pChild(nullptr), pSibling(nullptr), pNext(nullptr) {
  // A resource like any other, of the resource class. Only read here: the class is registered
  // before any tree is built, so building nodes on a worker writes no shared state.
  if (kormelin::ClassObject* c = _sSerial::_sResource::__pClassObject) c->setRTTI(this);
}

_sNode::~_sNode() = default;

const char* _sNode::putConsole(char* /*buffer*/, uint32_t /*size*/) const { return getType(); }

_sNode* _sNode::getEndChild() const {
  if (pChild == nullptr) return nullptr;
  _sNode* n = pChild;
  while (n->pSibling != nullptr) n = n->pSibling;
  return n;
}

_sNode* _sNode::getEndSibling() const {
  const _sNode* n = this;
  while (n->pSibling != nullptr) n = n->pSibling;
  return const_cast<_sNode*>(n);
}

// Passes over this node's own sibling because setParent hangs the result after the last node of
// the whole forest, where the following siblings have already been visited. Null means that the
// thread ends there.
_sNode* _sNode::getNextNodeAbove() const {
  for (const _sNode* p = pParent; p != nullptr; p = p->pParent) {
    if (p->pSibling != nullptr) return p->pSibling;
  }
  return nullptr;
}

// Goes to the last sibling, then down to the last child, until there are no children: for A with
// sibling B, whose children are C and D, the result is D.
_sNode* _sNode::getLastNode(const _sNode* n) const {
  if (n == nullptr) return nullptr;
  const _sNode* x = n->getEndSibling();
  while (x->pChild != nullptr) x = x->pChild->getEndSibling();
  return const_cast<_sNode*>(x);
}

bool _sNode::hasChild(const _sNode* c) const {
  for (const _sNode* n = pChild; n != nullptr; n = n->pSibling) {
    if (n == c) return true;
  }
  return false;
}

void _sNode::addChild(_sNode* p) {
  if (p == nullptr) return;  // nothing to append; the thread stays as it is
  _sNode* x;
  if (_sNode* e = getEndChild()) {
    _sNode* l = getLastNode(e);
    // The old successor is saved before the splice overwrites it.
    x = l->pNext;
    l->pNext = p;
    e->pSibling = p;
  } else {
    pChild = p;
    x = pNext;
    pNext = p;
  }
  // p is already in the child chain, so hasChild finds it and setParent does not make it the head
  // in place of the earlier children.
  p->setParent(this);
  // setParent has just ended p's forest with the node above; a saved successor replaces that, a
  // null one leaves it.
  if (x != nullptr) getLastNode(p)->pNext = x;
}

void _sNode::addSibling(_sNode* p) {
  if (p == nullptr) return;
  _sNode* e = getEndSibling();
  _sNode* l = getLastNode(e);
  _sNode* x = l->pNext;
  getLastNode(p)->pNext = x;
  l->pNext = p;
  e->pSibling = p;
  p->setParent(pParent);
}

void _sNode::setParent(_sNode* p) {
  pParent = p;
  getLastNode(this)->pNext = getNextNodeAbove();
  if (p != nullptr && !p->hasChild(this)) {
    p->pChild = this;
    p->pNext = this;
  }
}

void _sNode::setChild(_sNode* p) {
  _sNode* old = pChild;
  if (old != nullptr) {
    // Read from the old chain before pChild changes; it is where the thread resumes after the
    // children.
    _sNode* after = getLastNode(old)->pNext;
    if (p != nullptr) {
      getLastNode(p)->pNext = after;
      pNext = p;
    } else {
      pNext = pSibling != nullptr ? pSibling : after;
    }
  } else if (p != nullptr) {
    getLastNode(p)->pNext = pSibling != nullptr ? pSibling : pNext;
    pNext = p;
  }
  pChild = p;
}

void _sNode::setSibling(_sNode* p) {
  // t ends this node's own subtree, which is where the siblings' part of the thread begins.
  _sNode* t = pChild != nullptr ? getLastNode(pChild) : this;
  if (pSibling != nullptr) {
    _sNode* y = getLastNode(pSibling)->pNext;
    if (p != nullptr) {
      getLastNode(p)->pNext = y;
      t->pNext = p;
    } else {
      t->pNext = y;
    }
  } else if (p != nullptr) {
    getLastNode(p)->pNext = t->pNext;
    t->pNext = p;
  }
  pSibling = p;
}
