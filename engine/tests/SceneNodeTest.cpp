// Scene nodes: every link operation over one small forest, with the pre-order thread compared
// against a recursive walk of the hierarchy after each; the sphere merge; types and matrices.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/node/zirn_scene_node.h"
#include "platform/Platform.h"

namespace {

// Nodes on the platform heap, as trees make them, deleted through the virtual destructor.
_sSceneNode* makeNode(uint32_t id) {
  // The object is built by placement new in a block from raw_malloc, so the delete that ends its
  // life must hand the block back to the same platform heap.
  void* block = zuvo::Platform::raw_malloc(sizeof(_sSceneNode));
  return ::new (block) _sSceneNode(id, nullptr, 9);
}

// The forest: A(0) with children B(1) and C(2); B with child D(3); C with child E(4). Apart:
// F(5) with child G(6), and H(7) as F's sibling when the case asks for a chain.
class SceneNodeLinks : public ::testing::Test {
public:
  void SetUp() override {
    // Each id equals its array index, which is what lets the helpers print node 0 as A and node 5
    // as F.
    for (uint32_t i = 0; i < 8; ++i) n_[i] = makeNode(i);
    link(A(), {B(), C()});
    link(B(), {D()});
    link(C(), {E()});
    link(F(), {G()});
    // The two trees get separate threads, A B D C E and F G, each ending in null. An operation
    // that joins them has to splice one thread into the other.
    thread(A());
    thread(F());
  }
  void TearDown() override {
    // Nodes are freed by array slot and not by following links, so a node that a case has cut out
    // of the tree is still released exactly once.
    for (_sNode* n : n_) delete n;
  }
  _sNode* A() { return n_[0]; }
  _sNode* B() { return n_[1]; }
  _sNode* C() { return n_[2]; }
  _sNode* D() { return n_[3]; }
  _sNode* E() { return n_[4]; }
  _sNode* F() { return n_[5]; }
  _sNode* G() { return n_[6]; }
  _sNode* H() { return n_[7]; }

  // Writes the link fields directly, so the starting forest does not depend on the operations
  // under test. It leaves pNext alone, which is why thread must run afterwards.
  static void link(_sNode* parent, std::initializer_list<_sNode*> children) {
    _sNode* prev = nullptr;
    for (_sNode* c : children) {
      c->pParent = parent;
      // The first child hangs from the parent and each later one from the child before it, so the
      // list order becomes the sibling order.
      if (prev == nullptr) parent->pChild = c; else prev->pSibling = c;
      prev = c;
    }
  }
  // Sets pNext along the pre-order of the forest that starts at n.
  static void thread(_sNode* n) {
    // The walk reads only pChild and pSibling, so stale pNext values cannot affect the order being
    // written.
    std::vector<_sNode*> order;
    walk(n, order);
    for (size_t i = 0; i < order.size(); ++i) order[i]->pNext = i + 1 < order.size() ? order[i + 1] : nullptr;
  }
  // The recursive pre-order of the forest at n: each node, then its children, then the sibling.
  static void walk(const _sNode* n, std::vector<_sNode*>& out) {
    // Siblings are handled by the loop and only children by recursion. A walk therefore also
    // covers the siblings that follow the starting node, but never its parent.
    for (; n != nullptr; n = n->pSibling) {
      out.push_back(const_cast<_sNode*>(n));
      walk(n->pChild, out);
    }
  }
  static std::string names(const std::vector<_sNode*>& nodes) {
    std::string s;
    for (const _sNode* n : nodes) s += static_cast<char>('A' + n->ulID);
    return s;
  }
  static std::string threadFrom(const _sNode* n) {
    std::string s;
    // The guard stops a thread that has become a cycle. With eight nodes a correct thread has at
    // most eight letters, so a cycle gives 20 letters and fails the comparison instead of hanging.
    for (int guard = 0; n != nullptr && guard < 20; n = n->pNext, ++guard) s += static_cast<char>('A' + n->ulID);
    return s;
  }
  static std::string walkFrom(const _sNode* n) {
    std::vector<_sNode*> order;
    walk(n, order);
    return names(order);
  }

  _sNode* n_[8] = {};
};

TEST_F(SceneNodeLinks, EveryLinkOperationKeepsThePreOrderThread) {
  const struct Case {
    const char* what;
    std::function<void(SceneNodeLinks&)> op;
    const char* order;   // the thread from A afterwards
    const char* parent;  // "node:parent" of the moved node, or null
  } cases[] = {
      {"addChild on a node with children", [](SceneNodeLinks& t) { t.A()->addChild(t.F()); }, "ABDCEFG", "F:A"},
      {"addChild on a leaf inside", [](SceneNodeLinks& t) { t.D()->addChild(t.F()); }, "ABDFGCE", "F:D"},
      {"addChild on the last leaf", [](SceneNodeLinks& t) { t.E()->addChild(t.F()); }, "ABDCEFG", "F:E"},
      {"addChild of a chain", [](SceneNodeLinks& t) {
         // Makes F and H a chain before the call. G is the last node below F, so its pNext must
         // lead to H for the incoming thread to read F G H.
         t.F()->pSibling = t.H();
         t.G()->pNext = t.H();
         t.B()->addChild(t.F());
       }, "ABDFGHCE", "F:B"},
      {"addSibling inside", [](SceneNodeLinks& t) { t.D()->addSibling(t.F()); }, "ABDFGCE", "F:B"},
      {"addSibling from the first of a chain", [](SceneNodeLinks& t) { t.B()->addSibling(t.F()); }, "ABDCEFG", "F:A"},
      {"addSibling beside the root", [](SceneNodeLinks& t) { t.A()->addSibling(t.F()); }, "ABDCEFG", "F:-"},
      {"setParent of a child already held", [](SceneNodeLinks& t) { t.C()->setParent(t.A()); }, "ABDCE", "C:A"},
      {"setChild(null) with a sibling", [](SceneNodeLinks& t) { t.B()->setChild(nullptr); }, "ABCE", nullptr},
      {"setChild(null) on the last", [](SceneNodeLinks& t) { t.C()->setChild(nullptr); }, "ABDC", nullptr},
      {"setChild replacing a chain", [](SceneNodeLinks& t) { t.B()->setChild(t.F()); }, "ABFGCE", nullptr},
      {"setChild on a leaf with a sibling", [](SceneNodeLinks& t) { t.D()->setChild(t.F()); }, "ABDFGCE", nullptr},
      {"setChild on the last leaf", [](SceneNodeLinks& t) { t.E()->setChild(t.F()); }, "ABDCEFG", nullptr},
      {"setSibling(null) cuts the chain", [](SceneNodeLinks& t) { t.B()->setSibling(nullptr); }, "ABD", nullptr},
      {"setSibling replacing a chain", [](SceneNodeLinks& t) { t.B()->setSibling(t.F()); }, "ABDFG", nullptr},
      {"setSibling on the last of a chain", [](SceneNodeLinks& t) { t.C()->setSibling(t.F()); }, "ABDCEFG", nullptr},
      {"setSibling on a leaf without one", [](SceneNodeLinks& t) { t.D()->setSibling(t.F()); }, "ABDFGCE", nullptr},
      {"null appends nothing", [](SceneNodeLinks& t) {
         // Covers a null argument on a node with children, on the last leaf and on a node with a
         // sibling; the order must stay as SetUp left it.
         t.A()->addChild(nullptr);
         t.E()->addChild(nullptr);
         t.B()->addSibling(nullptr);
       }, "ABDCE", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so that forest is freed before a new one is built.
    // The forest of the last case is left to the framework's own TearDown.
    TearDown();
    SetUp();
    c.op(*this);
    // The literal fixes the expected order, and the next check ties it to the child and sibling
    // links. An operation that updated only the thread or only the hierarchy would fail one of
    // them.
    EXPECT_EQ(threadFrom(A()), c.order);
    EXPECT_EQ(threadFrom(A()), walkFrom(A())) << "thread against the recursive walk";
    if (c.parent != nullptr) {
      // In "F:D" the character at 0 selects the node, 'F' - 'A' = 5, and the one at 2 is its
      // expected parent, with '-' standing for none.
      _sNode* moved = n_[c.parent[0] - 'A'];
      const _sNode* p = moved->getParent();
      EXPECT_EQ(p == nullptr ? '-' : static_cast<char>('A' + p->ulID), c.parent[2]);
    }
  }
}

TEST_F(SceneNodeLinks, ReadingTheLinks) {
  EXPECT_EQ(D()->getEndSibling(), D());
  EXPECT_EQ(B()->getEndSibling(), C());
  EXPECT_EQ(D()->getEndChild(), nullptr);
  // The end child is the last direct child, C, and not the deepest last descendant, E.
  EXPECT_EQ(A()->getEndChild(), C());
  EXPECT_EQ(A()->getNextNodeAbove(), nullptr) << "a root";
  // D has no sibling, so the search climbs to B and returns B's sibling C.
  EXPECT_EQ(D()->getNextNodeAbove(), C());
  EXPECT_EQ(E()->getNextNodeAbove(), nullptr) << "no ancestor has a sibling";
  EXPECT_EQ(B()->getNextNodeAbove(), nullptr) << "the node's own sibling does not count";
  EXPECT_EQ(A()->getLastNode(nullptr), nullptr);
  // The argument selects the forest, not the node the method is called on: A is asked about D
  // here, and D about B below.
  EXPECT_EQ(A()->getLastNode(D()), D()) << "a leaf without siblings";
  EXPECT_EQ(D()->getLastNode(B()), E()) << "the forest B, C and their descendants";
  EXPECT_EQ(A()->getNext(), B());
  EXPECT_EQ(A()->getChild(), B());
  EXPECT_EQ(B()->getSibling(), C());
}

TEST(SceneNode, TypesStateMatricesAndConsole) {
  _sSceneNode* n = makeNode(7);
  EXPECT_EQ(n->ulType, 0x3u);
  EXPECT_EQ(n->ulID, 7u);
  EXPECT_EQ(n->ulState, 9u);
  EXPECT_STREQ(n->getType(), "_sSceneNode");
  EXPECT_EQ(n->slBlendIndex, -1);
  EXPECT_TRUE(_sSceneNode::isEmptySphere(n->vBSphere));
  // 48 bytes are three rows of four 4-byte elements, compared bit for bit.
  EXPECT_EQ(std::memcmp(&n->mtxWorld, &_sSerial::_sMatrix34::unit, 48), 0);
  // The name has 11 characters and would not fit in these 8 bytes. The call must return it and
  // leave the buffer untouched.
  char buffer[8] = "keepme";
  EXPECT_STREQ(n->putConsole(buffer, sizeof buffer), "_sSceneNode");
  EXPECT_STREQ(buffer, "keepme");
  // The initial state 9 already has bit 0 set, so it is cleared before each setter to show that
  // the setter itself raises the bit.
  n->ulState = 0;
  const _sSerial::_sMatrix34 m = {{{1, 0, 0, 4}, {0, 1, 0, 5}, {0, 0, 1, 6}}};
  n->setLocalMatrix(&m);
  EXPECT_EQ(n->ulState, 1u);
  // Row 1, column 3 holds the 5, a value found nowhere else in the matrix, so a transposed copy
  // would be noticed.
  EXPECT_EQ(n->mtxLocal.m[1][3], 5);
  n->ulState = 0;
  n->setDefaultMatrix(&m);
  EXPECT_EQ(n->ulState, 1u);
  n->ulState = 0;
  n->setWorldMatrix(&m);
  EXPECT_EQ(n->ulState, 1u);
  _sNode plain(1, 0);
  EXPECT_STREQ(plain.getType(), "_sNode");
  EXPECT_EQ(plain.ulType, 0x1u);
  delete static_cast<_sNode*>(n);  // the deleting destructor hands the block back to raw_free
}

TEST(SceneNode, MergeBSphere) {
  using V = _sSerial::_sVector4d;
  // x, y, z are the centre and w the radius. For spheres apart, the merged radius is half of
  // distance plus both radii, and the centre moves from the first towards the second by the growth
  // in radius. With distance 6 and radii 1 and 3 the radius is (6 + 1 + 3) / 2 = 5, and the centre
  // moves 5 - 1 = 4 along y.
  const struct {
    const char* what;
    V a, b, want;
  } cases[] = {
      {"empty first copies the second", {0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"empty second changes nothing", {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 2, 3, 4}},
      {"equal spheres", {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}},
      {"second inside the first", {0, 0, 0, 5}, {1, 0, 0, 1}, {0, 0, 0, 5}},
      {"first inside the second", {1, 0, 0, 1}, {0, 0, 0, 5}, {0, 0, 0, 5}},
      {"touching inside", {0, 0, 0, 3}, {2, 0, 0, 1}, {0, 0, 0, 3}},
      {"apart on x", {0, 0, 0, 1}, {4, 0, 0, 1}, {2, 0, 0, 3}},
      {"apart, unequal", {0, 0, 0, 1}, {0, 6, 0, 3}, {0, 4, 0, 5}},
      {"zero radius at the origin is not empty when centred elsewhere", {0, 0, 0, 1}, {0, 0, 4, 0}, {0, 0, 1.5f, 2.5f}},
  };
  for (const auto& c : cases) {
    // The merge writes its result into the first sphere, so it works on a copy of the constant
    // table entry.
    V a = c.a;
    _sSceneNode::mergeBSphere(&a, &c.b);
    EXPECT_FLOAT_EQ(a.x, c.want.x) << c.what;
    EXPECT_FLOAT_EQ(a.y, c.want.y) << c.what;
    EXPECT_FLOAT_EQ(a.z, c.want.z) << c.what;
    EXPECT_FLOAT_EQ(a.w, c.want.w) << c.what;
  }
}

}  // namespace
