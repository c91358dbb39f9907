// kormelin::_Tree: the framework's insert-only ordered map, a red-black tree whose nodes live
// in one growable array. Nodes are never removed, so a node's number is its entry's place in
// insertion order and serves the users as the entry's id. Links are node numbers, not
// pointers, so the array may move when it grows.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kormelin/Extensible.h"

namespace kormelin {

template <class KEY, class VALUE>
struct _TreeNode {
  int32_t _left;
  int32_t _right;
  int32_t _parent;
  uint8_t _color;  // 1 red, 0 black
  KEY _key;
  VALUE _value;
};

// The default ordering: pointer keys by their unsigned addresses, others (kormelin::String)
// by their operator<.
template <class CKEY>
struct _TreeCompare {
  bool operator()(const CKEY& a, const CKEY& b) const {
    if constexpr (std::is_pointer_v<std::remove_cv_t<CKEY>>) {
      return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    } else {
      return a < b;
    }
  }
};

// Ordering of class names: a null name sorts before every other name, two nulls are equal.
struct _ClassNameCompare {
  bool operator()(const char* a, const char* b) const {
    if (a == nullptr) return b != nullptr;
    if (b == nullptr) return false;
    return std::strcmp(a, b) < 0;
  }
};

template <class KEY, class VALUE, class CKEY = const KEY, class COMPARE = _TreeCompare<CKEY>>
class _Tree : public Core {
public:
  using Node = _TreeNode<KEY, VALUE>;
  static constexpr int32_t kNone = -1;
  static constexpr uint8_t kRed = 1;
  static constexpr uint8_t kBlack = 0;

  int32_t _root = kNone;
  Extensible<Node, 64> _nodes;
  int32_t _count = 0;
  // The entries below this number are linked into the tree (see appendUnlinked).
  int32_t _linked = 0;
  // The node of the greatest key. Keys often come in rising order (objects allocated one after
  // another): such a key goes right below this node, where the search from the root would
  // end too, and needs no search.
  int32_t _greatest = kNone;
  // Off, every key takes the search (the tests compare the two ways; the trees are the same).
  bool _bGreatestShortcut = true;

  int32_t getCount() const { return _count; }

  // The node of an entry by its number; null for a number that is not in use.
  Node* getNode(int32_t n) { return n < 0 ? nullptr : _nodes.getPtr(static_cast<uint32_t>(n)); }
  const Node* getNode(int32_t n) const {
    return n < 0 ? nullptr : _nodes.getPtr(static_cast<uint32_t>(n));
  }

  // The number of the key's node, or -1. Entries appended unlinked are not searched.
  int32_t find(const CKEY& key) const {
    int32_t n = _root;
    while (n != kNone) {
      const Node& node = _at(n);
      if (COMPARE()(key, node._key)) {
        n = node._left;
      } else if (COMPARE()(node._key, key)) {
        n = node._right;
      } else {
        return n;
      }
    }
    return kNone;
  }

  // The number of the new entry; a key already present changes nothing and gives its node.
  // created (when given) tells which of the two happened. Entries appended unlinked are
  // linked first, so that they take part in the search.
  int32_t insert(const CKEY& key, const VALUE& value, bool* created = nullptr) {
    linkPending();
    int32_t parent = kNone;
    bool left = false;
    const int32_t found = _place(key, parent, left);
    if (created != nullptr) *created = found == kNone;
    if (found != kNone) return found;

    const int32_t x = _count;
    _nodes[static_cast<uint32_t>(x)];  // extends the array by the new node
    Node& node = _at(x);
    node._key = key;
    node._value = value;
    ++_count;
    ++_linked;
    _attach(x, parent, left);
    return x;
  }

  // Appends an entry without placing it in the tree: it has its number, and getNode and
  // getCount see it, but find does not until linkPending (insert links it first). The caller
  // knows that the key is in no other entry. Used where a run of new keys is added and
  // searches may never come.
  int32_t appendUnlinked(const CKEY& key, const VALUE& value) {
    const int32_t x = _count;
    _nodes[static_cast<uint32_t>(x)];
    Node& node = _at(x);
    node._left = kNone;
    node._right = kNone;
    node._parent = kNone;
    node._color = kRed;
    node._key = key;
    node._value = value;
    ++_count;
    return x;
  }

  // Whether entries wait to be linked.
  bool hasUnlinked() const { return _linked != _count; }

  // Links the entries appended unlinked, in the order of their numbers: the tree is the one
  // that inserting them one after another would have built.
  void linkPending() {
    while (_linked < _count) {
      const int32_t x = _linked;
      int32_t parent = kNone;
      bool left = false;
      // The keys are distinct: the search ends below the node the entry hangs from.
      _place(_at(x)._key, parent, left);
      ++_linked;
      _attach(x, parent, left);
    }
  }

  // Empties the tree; the node array keeps its block.
  void clear() {
    _nodes.setSize(0);
    _root = kNone;
    _count = 0;
    _linked = 0;
    _greatest = kNone;
  }

  void _rotateLeft(int32_t a);
  void _rotateRight(int32_t a);

private:
  // Finds where key goes: its node when present (parent and left then say nothing), else
  // kNone with the node the new one hangs from (kNone for the root) and the side.
  int32_t _place(const CKEY& key, int32_t& parent, bool& left) const {
    parent = kNone;
    left = false;
    if (_bGreatestShortcut && _greatest != kNone && COMPARE()(_at(_greatest)._key, key)) {
      parent = _greatest;
      return kNone;
    }
    // One descent: it ends at the key's node, or below the node the new one hangs from.
    for (int32_t n = _root; n != kNone;) {
      const Node& node = _at(n);
      if (COMPARE()(key, node._key)) {
        left = true;
      } else if (COMPARE()(node._key, key)) {
        left = false;
      } else {
        return n;
      }
      parent = n;
      n = left ? node._left : node._right;
    }
    return kNone;
  }

  // Hangs node x (key and value set) below parent on the given side and rebalances.
  void _attach(int32_t x, int32_t parent, bool left) {
    if (parent == kNone) {
      _root = x;
    } else if (left) {
      _at(parent)._left = x;
    } else {
      _at(parent)._right = x;
    }
    Node& node = _at(x);
    node._left = kNone;
    node._right = kNone;
    node._parent = parent;
    node._color = kRed;
    // Rotations keep the order of the keys, so the greatest node stays the greatest.
    if (parent == kNone || (parent == _greatest && !left)) _greatest = x;
    _rebalance(x);
  }

  Node& _at(int32_t n) { return _nodes._pData[n]; }
  const Node& _at(int32_t n) const { return _nodes._pData[n]; }
  bool _isRed(int32_t n) const { return n != kNone && _at(n)._color == kRed; }

  // b takes a's place below a's parent, or as the root.
  void _takePlace(int32_t a, int32_t b) {
    const int32_t parent = _at(a)._parent;
    _at(b)._parent = parent;
    if (parent == kNone) {
      _root = b;
    } else if (_at(parent)._left == a) {
      _at(parent)._left = b;
    } else {
      _at(parent)._right = b;
    }
  }

  void _rebalance(int32_t x) {
    while (x != _root && _isRed(_at(x)._parent)) {
      int32_t p = _at(x)._parent;
      const int32_t g = _at(p)._parent;  // exists: a red parent is never the root
      if (p == _at(g)._left) {
        const int32_t uncle = _at(g)._right;
        if (_isRed(uncle)) {
          _at(p)._color = kBlack;
          _at(uncle)._color = kBlack;
          _at(g)._color = kRed;
          x = g;
          continue;
        }
        if (x == _at(p)._right) {
          x = p;
          _rotateLeft(x);
          p = _at(x)._parent;
        }
        _at(p)._color = kBlack;
        _at(g)._color = kRed;
        _rotateRight(g);
      } else {
        const int32_t uncle = _at(g)._left;
        if (_isRed(uncle)) {
          _at(p)._color = kBlack;
          _at(uncle)._color = kBlack;
          _at(g)._color = kRed;
          x = g;
          continue;
        }
        if (x == _at(p)._left) {
          x = p;
          _rotateRight(x);
          p = _at(x)._parent;
        }
        _at(p)._color = kBlack;
        _at(g)._color = kRed;
        _rotateLeft(g);
      }
    }
    _at(_root)._color = kBlack;
  }
};

template <class KEY, class VALUE, class CKEY, class COMPARE>
void _Tree<KEY, VALUE, CKEY, COMPARE>::_rotateLeft(int32_t a) {
  const int32_t b = _at(a)._right;
  _at(a)._right = _at(b)._left;
  if (_at(b)._left != kNone) _at(_at(b)._left)._parent = a;
  _takePlace(a, b);
  _at(b)._left = a;
  _at(a)._parent = b;
}

template <class KEY, class VALUE, class CKEY, class COMPARE>
void _Tree<KEY, VALUE, CKEY, COMPARE>::_rotateRight(int32_t a) {
  const int32_t b = _at(a)._left;
  _at(a)._left = _at(b)._right;
  if (_at(b)._right != kNone) _at(_at(b)._right)._parent = a;
  _takePlace(a, b);
  _at(b)._right = a;
  _at(a)._parent = b;
}

}  // namespace kormelin
