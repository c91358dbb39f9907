// Render nodes: the pre-order chain kept by addChild and removeChild, the search order of
// enumByName, the parameters and their text, and how the two kinds carry world matrices.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/renderer/RenderNode.h"

namespace {

iRenderNode* named(iRenderNode* node, const char* name) {
  node->setName(name);
  return node;
}

std::vector<std::string> walk(const iRenderNode* from) {
  std::vector<std::string> names;
  for (const iRenderNode* node = from; node != nullptr; node = node->getNext()) {
    names.emplace_back(node->getName());
    if (names.size() > 64) break;  // a broken chain that loops
  }
  return names;
}

// R with children A (child A1) and B; plain and null nodes mixed.
class RenderNodeTree : public ::testing::Test {
protected:
  void SetUp() override {
    root.reset(named(new cRenderNullNode, "R"));
    a = named(new cRenderNode, "A");
    a1 = named(new cRenderNullNode, "A1");
    b = named(new cRenderNode, "B");
    a->addChild(a1);
    root->addChild(a);
    root->addChild(b);
  }
  std::unique_ptr<iRenderNode> root;
  iRenderNode* a = nullptr;
  iRenderNode* a1 = nullptr;
  iRenderNode* b = nullptr;
};

TEST_F(RenderNodeTree, WalksInPreOrderWhateverTheOrderOfLinking) {
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "A1", "B"}));
  EXPECT_EQ(iRenderNode::getLast(root.get()), b);
  EXPECT_EQ(iRenderNode::getLast(a), a1);
  EXPECT_EQ(iRenderNode::getLast(b), b);
  EXPECT_EQ(a1->getParent(), a);
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_EQ(root->getChildNumber(), 2);
  EXPECT_EQ(root->getChild(1), b);

  // Linking a child into a node that already sits inside a tree keeps the chain whole.
  iRenderNode* a2 = named(new cRenderNode, "A2");
  a->addChild(a2);
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "A1", "A2", "B"}));
  iRenderNode* b1 = named(new cRenderNode, "B1");
  b->addChild(b1);
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "A1", "A2", "B", "B1"}));
}

TEST_F(RenderNodeTree, EnumByNameYieldsTheNodeThenChildrenFromTheLast) {
  root->setName("hit");
  a1->setName("hit");
  b->setName("hit");
  std::list<iRenderNode*> found{a};  // entries already there count in the result
  EXPECT_EQ(root->enumByName("hit", found), 4);
  found.pop_front();
  EXPECT_EQ(std::vector<iRenderNode*>(found.begin(), found.end()), (std::vector<iRenderNode*>{root.get(), b, a1}));

  std::list<iRenderNode*> none;
  EXPECT_EQ(root->enumByName("Hit", none), 0);  // case counts
  EXPECT_EQ(root->enumByName("hi", none), 0);   // whole names only
}

TEST_F(RenderNodeTree, SplicesAWholeSubtree) {
  iRenderNode* x = named(new cRenderNode, "X");
  x->addChild(named(new cRenderNullNode, "X1"));
  a->addChild(x);
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "A1", "X", "X1", "B"}));
  std::list<iRenderNode*> found;
  root->enumByName("X1", found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front()->getParent(), x);
}

TEST_F(RenderNodeTree, RemoveChildRepairsBothChains) {
  struct Case {
    const char* parent;
    unsigned long index;
    std::vector<std::string> remainder;
    std::vector<std::string> removed;
  };
  // Each case on a fresh tree R(A(A1, A2), B, C).
  const Case cases[] = {
      {"A", 0, {"R", "A", "A2", "B", "C"}, {"A1"}},  // first of several: next is the new first
      {"A", 1, {"R", "A", "A1", "B", "C"}, {"A2"}},  // last: the sibling's end skips it
      {"R", 0, {"R", "B", "C"}, {"A", "A1", "A2"}},
      {"R", 1, {"R", "A", "A1", "A2", "C"}, {"B"}},
      {"R", 2, {"R", "A", "A1", "A2", "B"}, {"C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " " + std::to_string(c.index));
    std::unique_ptr<iRenderNode> r(named(new cRenderNode, "R"));
    iRenderNode* na = named(new cRenderNode, "A");
    na->addChild(named(new cRenderNode, "A1"));
    na->addChild(named(new cRenderNode, "A2"));
    r->addChild(na);
    r->addChild(named(new cRenderNode, "B"));
    r->addChild(named(new cRenderNode, "C"));
    iRenderNode* parent = std::string(c.parent) == "R" ? r.get() : na;
    std::unique_ptr<iRenderNode> gone(parent->removeChild(c.index));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getParent(), nullptr);
    EXPECT_EQ(walk(r.get()), c.remainder);
    EXPECT_EQ(walk(gone.get()), c.removed);
    EXPECT_EQ(iRenderNode::getLast(gone.get())->getNext(), nullptr);
  }
}

TEST_F(RenderNodeTree, RemovingTheOnlyChildLeavesWhatFollowed) {
  std::unique_ptr<iRenderNode> gone(a->removeChild(0));
  EXPECT_EQ(gone.get(), a1);
  EXPECT_EQ(a->getNext(), b);
  EXPECT_EQ(a->getChildNumber(), 0);
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "B"}));
}

TEST_F(RenderNodeTree, RemoveChildPastTheChildrenChangesNothing) {
  EXPECT_EQ(root->removeChild(2), nullptr);
  EXPECT_EQ(root->removeChild(~0ul), nullptr);
  EXPECT_EQ(b->removeChild(0), nullptr);
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "A1", "B"}));
}

TEST_F(RenderNodeTree, DestroyKeepsTheChainOffDeletedNodes) {
  a->destroy();
  EXPECT_EQ(a->getChildNumber(), 0);
  EXPECT_EQ(a->getNext(), b);
  EXPECT_EQ(walk(root.get()), (std::vector<std::string>{"R", "A", "B"}));
  root->destroy();
  EXPECT_EQ(root->getNext(), nullptr);
  EXPECT_EQ(root->getChildNumber(), 0);
}

TEST(RenderNodeParams, StoresOverwritesAndPrintsInNameOrder) {
  cRenderNode node;
  std::string text = "stale";
  EXPECT_EQ(node.paramToString(text), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(node.getUserParam("a"), nullptr);

  node.setUserParam("b", 3);
  node.setUserParam("a", 1);
  const uint32_t* b = node.getUserParam("b");
  node.setUserParam("b", 10);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(*b, 10u);  // overwritten in place, the pointer still valid
  EXPECT_EQ(node.paramToString(text), 21);
  EXPECT_EQ(text, "a=00000001 b=0000000a");

  // A prefix sorts first; values keep their 32 low bits.
  node.setUserParam("ab", 0xFFFFFFFFul);
  node.paramToString(text);
  EXPECT_EQ(text, "a=00000001 ab=ffffffff b=0000000a");
}

TEST(RenderNodeTypes, NamesEachTypeAndUnknownValues) {
  struct Case {
    int32_t value;
    const char* text;
  };
  for (const Case& c : {Case{0, "kTYPE_ID_RENDER"}, Case{1, "kTYPE_ID_RENDER_NULL"}, Case{2, "UNKNOWN"},
                        Case{-1, "UNKNOWN"}}) {
    EXPECT_STREQ(iRenderNode::getTypeString(static_cast<iRenderNode::TYPE_ID>(c.value)), c.text);
  }
  EXPECT_EQ(cRenderNode().getType(), iRenderNode::kTYPE_ID_RENDER);
  EXPECT_EQ(cRenderNullNode().getType(), iRenderNode::kTYPE_ID_RENDER_NULL);
  static_assert(sizeof(iRenderNode::TYPE_ID) == 4);
}

_sSerial::_sMatrix34 translation(float x, float y, float z) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

_sSerial::_sMatrix34 scaleX(float s) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][0] = s;
  return m;
}

TEST(RenderNodeMatrices, NullNodesOwnTheirMatrixPlainNodesShareTheParents) {
  cRenderNullNode null;
  cRenderNode plain;
  ASSERT_NE(null.getWorldMatrix(), nullptr);
  EXPECT_EQ(0, std::memcmp(null.getWorldMatrix(), &_sSerial::_sMatrix34::unit, sizeof(_sSerial::_sMatrix34)));
  EXPECT_EQ(0, std::memcmp(&null.getLocalMatrix(), &_sSerial::_sMatrix34::unit, sizeof(_sSerial::_sMatrix34)));
  EXPECT_EQ(plain.getWorldMatrix(), nullptr);

  _sSerial::_sMatrix34 body = translation(1, 2, 3);
  plain.update(&body);
  EXPECT_EQ(plain.getWorldMatrix(), &body);
  body.m[0][3] = 7;  // moves the plain node without another update
  EXPECT_FLOAT_EQ(plain.getWorldMatrix()->m[0][3], 7);
}

TEST(RenderNodeMatrices, UpdateMultipliesParentFirstDownTheTree) {
  // root (null, local scale x2) -> plain -> leaf (null, local +1 on x) -> leaf's plain child.
  std::unique_ptr<cRenderNullNode> root(new cRenderNullNode);
  root->setLocalMatrix(scaleX(2));
  auto* plain = new cRenderNode;
  auto* leaf = new cRenderNullNode;
  auto* tail = new cRenderNode;
  leaf->setLocalMatrix(translation(1, 0, 0));
  leaf->addChild(tail);
  plain->addChild(leaf);
  root->addChild(plain);
  const _sSerial::_sMatrix34* leafWorld = leaf->getWorldMatrix();

  _sSerial::_sMatrix34 body = translation(10, 0, 0);
  root->update(&body);
  EXPECT_EQ(plain->getWorldMatrix(), root->getWorldMatrix());
  EXPECT_EQ(leaf->getWorldMatrix(), leafWorld);  // still its own
  EXPECT_EQ(tail->getWorldMatrix(), leafWorld);
  // body x scale x translate: the point 0 lands at 10 + 2 x 1.
  EXPECT_FLOAT_EQ(leaf->getWorldMatrix()->transformPoint({0, 0, 0}).x, 12);
  EXPECT_FLOAT_EQ(root->getWorldMatrix()->transformPoint({1, 0, 0}).x, 12);

  // A local matrix set later shows only after the next update.
  leaf->setLocalMatrix(translation(5, 0, 0));
  EXPECT_FLOAT_EQ(leaf->getWorldMatrix()->transformPoint({0, 0, 0}).x, 12);
  body.m[0][3] = 0;
  EXPECT_FLOAT_EQ(leaf->getWorldMatrix()->transformPoint({0, 0, 0}).x, 12);
  root->update(&body);
  EXPECT_FLOAT_EQ(leaf->getWorldMatrix()->transformPoint({0, 0, 0}).x, 10);
  root->dump(false, 0);  // reaches every node and writes nothing
}

}  // namespace
