// Tests of the framework's containers: growth and copying of Extensible, the red-black node
// tree, and the value and reference vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kormelin/Extensible.h"
#include "kormelin/ObjectAddressSet.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/String.h"
#include "kormelin/Tree.h"
#include "kormelin/Vector.h"
#include "kormelin/tests/TestSupport.h"

using kormelin::Extensible;
using kormelin::ObjectVector;
using kormelin::String;
using kormelin::Vector;
using kormelin_test::Counted;

namespace {

using Bytes = Extensible<unsigned char, 64>;

// ---------------------------------------------------------------------------------------------
// Extensible: growth

TEST(ExtensibleGrowth, EmptyArrayHasNoBlock) {
  Bytes a;
  EXPECT_EQ(a._pData, nullptr);
  EXPECT_EQ(a._reserve, 0u);
  EXPECT_EQ(a.getSize(), 0u);
  // Index 0 already equals the size here, so both overloads of getPtr answer null. The non-const
  // one does not extend the array as the non-const operator[] does.
  EXPECT_EQ(a.getPtr(0), nullptr);
  const Bytes& c = a;
  EXPECT_EQ(c.getPtr(0), nullptr);

  // Copying or assigning from an empty array allocates nothing: the minimum capacity of 64 applies
  // only once there is an element to hold.
  const Bytes copy(a);
  EXPECT_EQ(copy._pData, nullptr);
  EXPECT_EQ(copy._reserve, 0u);
  Bytes assigned;
  assigned = a;
  EXPECT_EQ(assigned._pData, nullptr);
}

TEST(ExtensibleGrowth, CapacityAfterAppends) {
  // Expected capacities start at the minimum of 64 and double until the size fits. Ten single
  // appends take 64; the block of 200 then needs 210, so 64 goes to 128 and on to 256. An exact
  // fit does not grow: 64 elements stay at 64, and the 65th brings 128.
  struct Case {
    unsigned appendsOfOne;
    unsigned blockAppend;
    uint32_t reserve;
  };
  const Case cases[] = {
      {1, 0, 64}, {64, 0, 64}, {65, 0, 128}, {129, 0, 256}, {0, 200, 256}, {0, 64, 64}, {0, 65, 128}, {10, 200, 256},
  };
  unsigned char block[200];
  // Multiplying by 7 modulo 256 gives 200 different bytes, so an element copied to the wrong place
  // shows up as a wrong value.
  for (unsigned i = 0; i < sizeof block; ++i) block[i] = static_cast<unsigned char>(i * 7);
  for (const Case& c : cases) {
    Bytes a;
    for (unsigned i = 0; i < c.appendsOfOne; ++i) a.append(static_cast<unsigned char>(i));
    // Where blockAppend is 0 this call must change neither size nor capacity, so those rows also
    // cover an append of nothing.
    a.append(block, c.blockAppend);
    EXPECT_EQ(a._reserve, c.reserve) << c.appendsOfOne << " + " << c.blockAppend;
    ASSERT_EQ(a.getSize(), c.appendsOfOne + c.blockAppend);
    for (unsigned i = 0; i < c.appendsOfOne; ++i) EXPECT_EQ(a[i], static_cast<unsigned char>(i));
    for (unsigned i = 0; i < c.blockAppend; ++i) EXPECT_EQ(a[c.appendsOfOne + i], block[i]);
  }
}

TEST(ExtensibleGrowth, DoublingKeepsContents) {
  Extensible<int, 4> a;
  for (int i = 0; i < 1000; ++i) {
    a.append(i);
    // The capacity is worked out afresh from the minimum of 4 for the present size: size 4 gives
    // 4, size 5 gives 8, size 1000 gives 1024. Checking after each append catches a growth that
    // comes one element early or late.
    uint32_t expected = 4;
    while (expected < a.getSize()) expected *= 2;
    ASSERT_EQ(a._reserve, expected) << "size " << a.getSize();
  }
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a[static_cast<uint32_t>(i)], i);
}

TEST(ExtensibleGrowth, SetReserveIsExactThenDoubles) {
  Bytes a;
  // An explicit reserve is taken as given and not rounded to 128. Later growth doubles that value,
  // so the 101st element brings 200 and size 201 brings 400, neither of them a power of two.
  a.setReserve(100);
  EXPECT_EQ(a._reserve, 100u);
  EXPECT_EQ(a.getSize(), 0u);
  EXPECT_NE(a._pData, nullptr);
  a.setSize(100);
  EXPECT_EQ(a._reserve, 100u);
  a.append(1);
  EXPECT_EQ(a._reserve, 200u);
  a.setSize(201);
  EXPECT_EQ(a._reserve, 400u);

  // Never shrinks.
  a.setReserve(10);
  EXPECT_EQ(a._reserve, 400u);
  EXPECT_EQ(a.getSize(), 201u);
}

TEST(ExtensibleGrowth, SmallReserveJumpsToMinimum) {
  Bytes a;
  // A reserve below the minimum is honoured while it suffices. The fourth element then needs
  // growth, and doubling 3 would give 6, but growth never ends below the minimum, so the capacity
  // becomes 64.
  a.setReserve(3);
  EXPECT_EQ(a._reserve, 3u);
  a.setSize(3);
  a.append(9);
  EXPECT_EQ(a._reserve, 64u);
}

TEST(ExtensibleGrowth, SetReserveKeepsElements) {
  Extensible<int, 4> a;
  for (int i = 0; i < 5; ++i) a.append(i * 3);
  // Five elements sit in a block of 8, so this moves them to a larger one. Size and values must
  // come through unchanged, as a reserve concerns capacity alone.
  a.setReserve(1000);
  EXPECT_EQ(a._reserve, 1000u);
  ASSERT_EQ(a.getSize(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(a[i], static_cast<int>(i * 3));
}

TEST(ExtensibleGrowth, ShrinkingKeepsCapacity) {
  Bytes a;
  a.setSize(300);
  EXPECT_EQ(a._reserve, 512u);
  // The address is kept to show that neither setSize to a smaller size nor trunc frees or replaces
  // the block. A size of 300 took 512, by doubling from 64.
  unsigned char* const block = a._pData;
  a.setSize(10);
  EXPECT_EQ(a.getSize(), 10u);
  EXPECT_EQ(a._reserve, 512u);
  a.trunc();
  EXPECT_EQ(a.getSize(), 0u);
  EXPECT_EQ(a._reserve, 512u);
  EXPECT_EQ(a._pData, block);
  // getPtr checks against the size and not the capacity: the block is still there with room for
  // 512, yet index 0 is past the used part.
  EXPECT_EQ(a.getPtr(0), nullptr);
}

// The byte count here is (2^29 + 1) * 8 = 2^32 + 8, which cut to 32 bits would be only 8. The
// limit has to be checked before such a wrapped size reaches the heap, both for an explicit
// reserve and for growth through an index.
TEST(ExtensibleDeathTest, SizeBeyondTheHeapInterfaceStops) {
  // 2^29 + 1 eight-byte elements need more than 32 bits of bytes.
  EXPECT_FATAL("Extensible : cannot hold", {
        Extensible<uint64_t, 4> a;
        a.setReserve((1u << 29) + 1);
      });
  EXPECT_FATAL("Extensible : cannot hold", {
        Extensible<uint64_t, 4> a;
        a[(1u << 29) + 1] = 1;
      });
}

// ---------------------------------------------------------------------------------------------
// Extensible: copying, indexing, element lifetimes

TEST(ExtensibleCopy, CopyConstructorTakesMinimumDoubled) {
  // A copy sizes its block from the elements in use, not from the source's capacity. With 70 used
  // out of 100 it starts at 64 and doubles to 128; with 300 used out of 1000 it ends at 512.
  struct Case {
    uint32_t reserve;
    uint32_t used;
    uint32_t copyReserve;
  };
  const Case cases[] = {{100, 5, 64}, {100, 64, 64}, {100, 70, 128}, {1000, 300, 512}};
  for (const Case& c : cases) {
    Bytes a;
    a.setReserve(c.reserve);
    for (uint32_t i = 0; i < c.used; ++i) a.append(static_cast<unsigned char>(i + 1));
    const Bytes b(a);
    EXPECT_EQ(b._reserve, c.copyReserve) << c.used;
    ASSERT_EQ(b.getSize(), c.used);
    EXPECT_NE(b._pData, a._pData);
    for (uint32_t i = 0; i < c.used; ++i) EXPECT_EQ(b[i], a[i]);
  }
}

TEST(ExtensibleCopy, AssignmentGrowsAndCopies) {
  Bytes source;
  for (int i = 0; i < 100; ++i) source.append(static_cast<unsigned char>(i));
  Bytes target;
  // The target begins with an element of its own, so an assignment that appended instead of
  // replacing would give 101 elements. Its capacity of 64 has to double once to hold the 100.
  target.append(42);
  target = source;
  EXPECT_EQ(target._reserve, 128u);
  ASSERT_EQ(target.getSize(), 100u);
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(target[i], i);
  // Changing the source after the assignment shows that the two arrays do not share a block.
  source[0] = 200;
  EXPECT_EQ(target[0], 0);

  // A smaller source keeps the target's capacity.
  Bytes small;
  small.append(7);
  target = small;
  EXPECT_EQ(target.getSize(), 1u);
  EXPECT_EQ(target._reserve, 128u);
  EXPECT_EQ(target[0], 7);

  // An empty source empties the target.
  target = Bytes();
  EXPECT_EQ(target.getSize(), 0u);
  EXPECT_EQ(target._reserve, 128u);

  // Through the reference both sides are the same object. An assignment that emptied its target
  // before reading the source would lose all 100 elements.
  Bytes& self = source;
  source = self;
  EXPECT_EQ(source.getSize(), 100u);
  EXPECT_EQ(source[0], 200);
}

TEST(ExtensibleCopy, CopyReplacesFromTheFront) {
  Extensible<int, 4> a;
  for (int i = 0; i < 10; ++i) a.append(i);
  const int values[3] = {70, 80, 90};
  // copy replaces the whole content, so the size drops from 10 to 3, while the capacity of 16
  // reached by the ten appends stays.
  a.copy(values, 3);
  EXPECT_EQ(a.getSize(), 3u);
  EXPECT_EQ(a._reserve, 16u);
  EXPECT_EQ(a[0], 70);
  EXPECT_EQ(a[2], 90);

  Extensible<int, 4> b;
  b.copy(values, 3);
  EXPECT_EQ(b._reserve, 4u);
  // A count of zero empties the array even though the pointer is valid.
  b.copy(values, 0);
  EXPECT_EQ(b.getSize(), 0u);
}

TEST(ExtensibleCopy, SourcesInsideTheArrayStaySafe) {
  // Each case reads from the array's own block while the block may move (ASan checks).
  Extensible<int, 4> a;
  for (int i = 0; i < 4; ++i) a.append(i);  // full: the next growth reallocates
  // The source is the very block that this growth replaces, so the elements must be read before
  // the old block is released.
  a.append(a.getPtr(0), 4);
  ASSERT_EQ(a.getSize(), 8u);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(a[i], static_cast<int>(i % 4));

  a.append(a[7]);  // full again
  ASSERT_EQ(a.getSize(), 9u);
  EXPECT_EQ(a[8], 3);

  // The array holds 0 1 2 3 0 1 2 3 3, and the five from index 2 are 2 3 0 1 2. Source indices 2
  // to 6 overlap targets 0 to 4, so an element must not be overwritten before it has been moved.
  a.copy(a.getPtr(2), 5);  // overlapping move to the front
  ASSERT_EQ(a.getSize(), 5u);
  const int expected[5] = {2, 3, 0, 1, 2};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(a[i], expected[i]);
}

TEST(ExtensibleIndex, WritingPastTheEndExtends) {
  Extensible<int, 4> a;
  a[0] = 5;
  EXPECT_EQ(a.getSize(), 1u);
  EXPECT_EQ(a._reserve, 4u);
  // The non-const operator[] extends the size to index + 1: from 1 to 6 here, which doubles the
  // capacity from 4 to 8. Code that only wants to look must use getPtr, which gives null past the
  // end, or a const array, which stops.
  a[5] = 7;
  EXPECT_EQ(a.getSize(), 6u);
  EXPECT_EQ(a._reserve, 8u);
  EXPECT_EQ(a[0], 5);
  EXPECT_EQ(a[5], 7);
  a[2] = 1;  // inside: no change of size
  EXPECT_EQ(a.getSize(), 6u);
  EXPECT_EQ(*a.getPtr(5), 7);
  EXPECT_EQ(a.getPtr(6), nullptr);
}

TEST(ExtensibleIndex, StringElementsAreConstructed) {
  Extensible<String, 64> a;
  // The index expression alone has the effect; nothing needs to be assigned. It makes elements 0
  // to 10, and all eleven must be constructed Strings, since raw memory would break getText and
  // set.
  a[10];
  ASSERT_EQ(a.getSize(), 11u);
  for (uint32_t i = 0; i < 11; ++i) {
    EXPECT_EQ(a[i].getSize(), 0u);
    EXPECT_STREQ(a[i].getText(), "");
  }
  a[3].set("three");
  EXPECT_STREQ(a[3].getText(), "three");
}

// The const overload cannot extend the array, so an index equal to the size is fatal. The const
// reference in the block is what selects that overload.
TEST(ExtensibleDeathTest, ConstIndexPastTheEndStops) {
  EXPECT_FATAL("i < _used", {
        Extensible<int, 4> a;
        a.append(1);
        const Extensible<int, 4>& c = a;
        (void)c[1];
      });
}

TEST(ExtensibleLifetime, ElementsAreConstructedAndDestroyedInOrder) {
  // The counters are static and shared by the tests that use Counted, so they must be cleared
  // before the first element is made.
  Counted::reset();
  {
    Extensible<Counted, 4> a;
    a.setSize(3);
    EXPECT_EQ(Counted::live(), 3);
    for (uint32_t i = 0; i < 3; ++i) a[i].id = static_cast<int>(i);
    a.setSize(10);  // reallocates: elements move as bytes, none is copied
    // Three elements came from the first setSize and seven from this one. Had the move to the new
    // block copied the three, there would be more constructions, and destructions as well.
    EXPECT_EQ(Counted::constructed, 10);
    EXPECT_EQ(Counted::destroyed, 0);
    for (uint32_t i = 3; i < 10; ++i) a[i].id = static_cast<int>(i);
    a.setSize(6);  // drops 6..9
    EXPECT_EQ(Counted::destroyed, 4);
    EXPECT_EQ(Counted::destroyedIds[0], 6);
    EXPECT_EQ(Counted::destroyedIds[3], 9);
    a.trunc();
    EXPECT_EQ(Counted::live(), 0);
    // The earlier shrink filled records 0 to 3 with ids 6 to 9. trunc then destroys the six that
    // are left, starting at index 0, so the fifth record is id 0.
    EXPECT_EQ(Counted::destroyedIds[4], 0);
    a.setSize(2);
    a[0].id = 100;
    a[1].id = 101;
    // Clearing the counters while two elements are still alive leaves only the destructor's work
    // to be counted after the block, with its records starting at 0.
    Counted::reset();
  }
  // The destructor destroys the elements in index order.
  EXPECT_EQ(Counted::destroyed, 2);
  EXPECT_EQ(Counted::destroyedIds[0], 100);
  EXPECT_EQ(Counted::destroyedIds[1], 101);
}

TEST(ExtensibleLifetime, StringElementsCopyTheirOwnTexts) {
  // Strings own a block each: copies must not share it (ASan reports a double free if they do).
  Extensible<String, 64> a;
  for (int i = 0; i < 100; ++i) {
    String s;
    s.format("text %d", i);
    a.append(s);
  }
  EXPECT_EQ(a._reserve, 128u);
  Extensible<String, 64> b(a);
  Extensible<String, 64> c;
  // The index makes c 151 elements long, longer than a. The assignment must therefore replace the
  // texts of the first 100 and destroy the 51 beyond them, including the one that owns a text.
  c[150].set("far");
  c = a;
  EXPECT_EQ(c.getSize(), 100u);
  a[5].set("changed");
  for (uint32_t i = 0; i < 100; ++i) {
    String expected;
    expected.format("text %u", i);
    EXPECT_EQ(b[i], expected);
    EXPECT_EQ(c[i], expected);
  }
  EXPECT_STREQ(a[5].getText(), "changed");
  a.append(a[5]);  // its own element, with the block full
  // The size is 101 and 40 more make 141, past the capacity of 128, so the block is replaced while
  // its own elements are the source. The copied run starts at 101, which puts "text 39" at index
  // 101 + 39 = 140.
  a.append(a.getPtr(0), 40);
  EXPECT_STREQ(a[100].getText(), "changed");
  EXPECT_STREQ(a[140].getText(), "text 39");
  // The source elements 100 to 109 lie beyond the new size of 10, so they must be copied to the
  // front before the tail is destroyed. Old index 101 held "text 0", which is now at index 1.
  a.copy(a.getPtr(100), 10);
  EXPECT_EQ(a.getSize(), 10u);
  EXPECT_STREQ(a[0].getText(), "changed");
  EXPECT_STREQ(a[1].getText(), "text 0");
}

// ---------------------------------------------------------------------------------------------
// Tree

using IntTree = kormelin::_Tree<int, int>;
using PtrTree = kormelin::_Tree<const void*, int>;

// Makes a pointer key out of a plain number. The trees only compare such keys and never read
// through them, so the address need not exist.
const void* ptr(uintptr_t n) { return reinterpret_cast<const void*>(n); }

// Checks the red-black rules and the links; gives the number of nodes reached from the root.
template <class TREE>
int checkTree(const TREE& t) {
  // Nodes live in one array and are named by their index, with -1 for none. The count must match
  // the array size, whether or not the nodes are linked yet.
  EXPECT_EQ(static_cast<uint32_t>(t._count), t._nodes.getSize());
  if (t._root == -1) {
    EXPECT_EQ(t._count, 0);
    return 0;
  }
  EXPECT_EQ(t.getNode(t._root)->_parent, -1);
  EXPECT_EQ(t.getNode(t._root)->_color, 0);
  // Stays -1 until the walk meets its first missing child. The black nodes counted on that path
  // become the figure that the other paths must match.
  int blackHeight = -1;
  int reached = 0;
  struct Item {
    int32_t node;
    int blacks;
  };
  // Each stack item carries the number of black nodes above its node, so no second walk is needed.
  // For a black root with two red leaves, all four missing children are reached with a count of 1.
  std::vector<Item> stack = {{t._root, 0}};
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    ++reached;
    const auto* n = t.getNode(item.node);
    const int blacks = item.blacks + (n->_color == 0 ? 1 : 0);
    for (const int32_t child : {n->_left, n->_right}) {
      if (child == -1) {
        if (blackHeight == -1) blackHeight = blacks;
        EXPECT_EQ(blacks, blackHeight) << "unequal black heights below node " << item.node;
        continue;
      }
      const auto* c = t.getNode(child);
      EXPECT_EQ(c->_parent, item.node);
      // Colour 1 is red and 0 is black. A red node must not have a red child; together with equal
      // black counts this bounds the depth of the tree.
      if (n->_color == 1) {
        EXPECT_EQ(c->_color, 0) << "red node " << item.node << " has a red child";
      }
      stack.push_back({child, blacks});
    }
  }
  // Callers compare this with the count: a node that was stored but lost from the links makes the
  // result smaller.
  return reached;
}

// The keys in tree order, by an in-order walk over the links.
template <class TREE>
auto inOrderKeys(const TREE& t) {
  // getNode(0) stands inside decltype and is not run, so the function also works on an empty tree,
  // where that call would give null.
  std::vector<std::remove_cv_t<decltype(t.getNode(0)->_key)>> keys;
  std::vector<int32_t> stack;
  int32_t n = t._root;
  // Goes left as far as possible while stacking nodes, then takes the last one, records its key
  // and turns to its right child. It follows child links only, so a wrong parent link does not
  // affect the result and is left to checkTree.
  while (n != -1 || !stack.empty()) {
    while (n != -1) {
      stack.push_back(n);
      n = t.getNode(n)->_left;
    }
    n = stack.back();
    stack.pop_back();
    keys.push_back(t.getNode(n)->_key);
    n = t.getNode(n)->_right;
  }
  return keys;
}

TEST(Tree, EmptyTree) {
  const PtrTree t;
  EXPECT_EQ(t._root, -1);
  EXPECT_EQ(t._count, 0);
  EXPECT_EQ(t.find(ptr(1)), -1);
  EXPECT_EQ(t.getNode(0), nullptr);
  EXPECT_EQ(t._nodes._pData, nullptr);
}

TEST(Tree, ThreeAscendingKeysRotateToNodeOne) {
  PtrTree t;
  EXPECT_EQ(t.insert(ptr(1), 10), 0);
  EXPECT_EQ(t.insert(ptr(2), 20), 1);
  // The third key makes a chain 0, 1, 2 leaning right, with red node 1 above red node 2. A left
  // rotation about node 0 lifts node 1 to the root, where it turns black, and node 0 turns red.
  EXPECT_EQ(t.insert(ptr(3), 30), 2);
  EXPECT_EQ(t._count, 3);
  EXPECT_EQ(t._root, 1);
  const auto* root = t.getNode(1);
  EXPECT_EQ(root->_color, 0);
  EXPECT_EQ(root->_parent, -1);
  EXPECT_EQ(root->_left, 0);
  EXPECT_EQ(root->_right, 2);
  for (const int32_t leaf : {0, 2}) {
    const auto* n = t.getNode(leaf);
    EXPECT_EQ(n->_color, 1);
    EXPECT_EQ(n->_parent, 1);
    EXPECT_EQ(n->_left, -1);
    EXPECT_EQ(n->_right, -1);
  }
  EXPECT_EQ(t.getNode(0)->_key, ptr(1));
  EXPECT_EQ(t.getNode(2)->_value, 30);
  // Balancing changes links, not places in the array: key k stays at node k - 1. Callers may
  // therefore keep a node's number across later inserts.
  for (uintptr_t k = 1; k <= 3; ++k) EXPECT_EQ(t.find(ptr(k)), static_cast<int32_t>(k - 1));
  EXPECT_EQ(t.find(ptr(4)), -1);
  EXPECT_EQ(t.find(ptr(0)), -1);
}

TEST(Tree, KeysAboveTheGreatestGoInWithoutSearchAsTheSearchWouldPut) {
  // The same keys into a tree with the shortcut for keys above the greatest and one without:
  // the same answers and the same nodes, links and colours after every insert. Rising runs
  // (the shortcut's case) of lengths around the points where the tree rotates, falling runs,
  // repeats of the greatest key and of others, and keys from either side afterwards.
  std::vector<std::pair<std::string, std::vector<uintptr_t>>> cases;
  for (uintptr_t n : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u, 100u}) {
    std::vector<uintptr_t> rising;
    for (uintptr_t k = 1; k <= n; ++k) rising.push_back(k * 2);
    cases.push_back({"rising " + std::to_string(n), rising});
  }
  cases.push_back({"falling", {90, 80, 70, 60, 50, 40, 30, 20, 10}});
  cases.push_back({"greatest again", {5, 9, 9, 12, 12, 12, 3, 12, 13}});
  cases.push_back({"others again", {5, 9, 12, 5, 9, 13, 1, 13, 2}});
  std::vector<uintptr_t> mixed;
  uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    // A fixed start value makes the sequence the same on each run. Keys of the rising kind are 500
    // + 3 * i and exceed all earlier ones; the others lie below 500, may repeat, and must go
    // through the search.
    x = x * 1103515245u + 12345u;
    // Mostly rising, now and then below: objects of a heap that reuses freed blocks.
    mixed.push_back(x % 5 == 0 ? (x >> 8) % 500 : 500 + static_cast<uintptr_t>(i) * 3);
  }
  cases.push_back({"mostly rising", mixed});
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    PtrTree fast;
    PtrTree searched;
    // Has to be switched off before the first insert, so that this tree is built by searching
    // alone and can serve as the measure for the other.
    searched._bGreatestShortcut = false;
    for (size_t i = 0; i < keys.size(); ++i) {
      bool createdFast = false;
      bool createdSearched = false;
      // The value is the position in the sequence, so a repeated key arrives with a different
      // value. Both trees must keep the first one, which the comparison of values below confirms.
      const int value = static_cast<int>(i);
      ASSERT_EQ(fast.insert(ptr(keys[i]), value, &createdFast), searched.insert(ptr(keys[i]), value, &createdSearched));
      ASSERT_EQ(createdFast, createdSearched);
      ASSERT_EQ(fast._root, searched._root);
      ASSERT_EQ(fast._count, searched._count);
      for (int32_t n = 0; n < fast._count; ++n) {
        const auto* a = fast.getNode(n);
        const auto* b = searched.getNode(n);
        ASSERT_EQ(a->_left, b->_left) << "node " << n;
        ASSERT_EQ(a->_right, b->_right) << "node " << n;
        ASSERT_EQ(a->_parent, b->_parent) << "node " << n;
        ASSERT_EQ(a->_color, b->_color) << "node " << n;
        ASSERT_EQ(a->_key, b->_key) << "node " << n;
        ASSERT_EQ(a->_value, b->_value) << "node " << n;
      }
    }
    EXPECT_EQ(checkTree(fast), fast._count);
    for (uintptr_t k : keys) EXPECT_EQ(fast.find(ptr(k)), searched.find(ptr(k)));
    // After clear the greatest node is forgotten with the rest.
    fast.clear();
    // If clear kept the old greatest node, its index would name a node that is gone. Key 1 must
    // become the root of an empty tree, and key 2 then goes in above it as the new greatest.
    EXPECT_EQ(fast.insert(ptr(1), 1), 0);
    EXPECT_EQ(fast.insert(ptr(2), 2), 1);
    EXPECT_EQ(fast.find(ptr(2)), 1);
    EXPECT_EQ(checkTree(fast), 2);
  }
}

TEST(Tree, EntriesAppendedUnlinkedLinkAsInsertsInTheirOrder) {
  // Distinct keys appended unlinked and linked later (all at once, or by the next insert,
  // after runs of 0, 1, 2, 3, 8 and 9 appends) make the very tree that inserting each at
  // once makes: nodes, links, colours and root; unlinked entries are numbered and counted
  // but not found before they are linked.
  std::vector<uintptr_t> keys;
  uint32_t x = 777;
  for (int i = 0; i < 200; ++i) {
    x = x * 1103515245u + 12345u;
    // Every third key is even, from 100000 upwards, and the rest are odd, so the two kinds never
    // collide although their ranges overlap. Repeats can occur only among the odd ones.
    keys.push_back(i % 3 == 0 ? 100000 + static_cast<uintptr_t>(i) * 4 : (x >> 4) % 90000 * 2 + 1);
  }
  std::sort(keys.begin(), keys.end());
  // appendUnlinked is given distinct keys only, so repeats are removed first. unique drops only
  // neighbouring equals, hence the sort before it; the shuffle afterwards brings back an irregular
  // order with a fixed seed.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::mt19937 shuffle(5);
  std::shuffle(keys.begin(), keys.end(), shuffle);
  for (size_t run : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(8), size_t(9), keys.size()}) {
    for (bool byInsert : {false, true}) {
      SCOPED_TRACE("runs of " + std::to_string(run) + (byInsert ? ", linked by an insert" : ", linked at once"));
      PtrTree inserted;
      PtrTree appended;
      for (size_t i = 0; i < keys.size(); ++i) {
        const int value = static_cast<int>(i);
        inserted.insert(ptr(keys[i]), value);
        // With run 2 this holds at i = 2, 5, 8 and so on: two entries wait and the third brings
        // the linking. With run 0 it always holds. With run equal to the number of keys it never
        // does, and all linking is left to the call after the loop.
        const bool linkNow = run == 0 || (i + 1) % (run + 1) == 0;
        if (linkNow && byInsert) {
          // The insert has to link the waiting entries before its own key, and its number follows
          // theirs, because they took their places in the array when appended.
          ASSERT_EQ(appended.insert(ptr(keys[i]), value), static_cast<int32_t>(i));
          continue;
        }
        ASSERT_EQ(appended.appendUnlinked(ptr(keys[i]), value), static_cast<int32_t>(i));
        EXPECT_EQ(appended.getCount(), static_cast<int32_t>(i + 1));
        EXPECT_EQ(appended.getNode(static_cast<int32_t>(i))->_key, ptr(keys[i]));
        EXPECT_EQ(appended.find(ptr(keys[i])), -1);
        EXPECT_TRUE(appended.hasUnlinked());
        if (linkNow) appended.linkPending();
      }
      // Links what the last incomplete run left over. When that run ended exactly, nothing is
      // waiting and the call must leave the tree as it is.
      appended.linkPending();
      EXPECT_FALSE(appended.hasUnlinked());
      ASSERT_EQ(appended._root, inserted._root);
      ASSERT_EQ(appended._count, inserted._count);
      for (int32_t n = 0; n < inserted._count; ++n) {
        const auto* a = appended.getNode(n);
        const auto* b = inserted.getNode(n);
        ASSERT_EQ(a->_left, b->_left) << "node " << n;
        ASSERT_EQ(a->_right, b->_right) << "node " << n;
        ASSERT_EQ(a->_parent, b->_parent) << "node " << n;
        ASSERT_EQ(a->_color, b->_color) << "node " << n;
        ASSERT_EQ(a->_key, b->_key) << "node " << n;
      }
      EXPECT_EQ(checkTree(appended), appended._count);
      for (uintptr_t k : keys) EXPECT_EQ(appended.find(ptr(k)), inserted.find(ptr(k)));
      // A key already present, once linked, is found by insert and adds nothing.
      bool created = true;
      EXPECT_EQ(appended.insert(ptr(keys[0]), 0, &created), 0);
      EXPECT_FALSE(created);
    }
  }
}

TEST(Tree, RotationsRelinkParentsAndChildren) {
  PtrTree t;
  for (uintptr_t k = 1; k <= 3; ++k) t.insert(ptr(k), 0);  // root 1 with children 0 and 2
  // Node 2 rises to the root and node 1 becomes its left child, keeping node 0 below it. The calls
  // are made directly, without recolouring, so the colour rules are not checked in this test.
  t._rotateLeft(1);
  EXPECT_EQ(t._root, 2);
  EXPECT_EQ(t.getNode(2)->_parent, -1);
  EXPECT_EQ(t.getNode(2)->_left, 1);
  EXPECT_EQ(t.getNode(1)->_parent, 2);
  EXPECT_EQ(t.getNode(1)->_left, 0);
  EXPECT_EQ(t.getNode(1)->_right, -1);
  t._rotateRight(2);
  EXPECT_EQ(t._root, 1);
  EXPECT_EQ(t.getNode(1)->_parent, -1);
  EXPECT_EQ(t.getNode(1)->_left, 0);
  EXPECT_EQ(t.getNode(1)->_right, 2);
  EXPECT_EQ(t.getNode(2)->_parent, 1);
  EXPECT_EQ(t.getNode(2)->_left, -1);

  // Below the root: the parent's child link follows the rotation.
  t._rotateRight(1);  // root 0, right child 1, whose right child is 2
  EXPECT_EQ(t._root, 0);
  t._rotateLeft(1);  // 2 takes 1's place under 0
  EXPECT_EQ(t.getNode(0)->_right, 2);
  EXPECT_EQ(t.getNode(2)->_parent, 0);
  EXPECT_EQ(t.getNode(2)->_left, 1);
  EXPECT_EQ(t.getNode(1)->_parent, 2);
  // Whatever shape the rotations leave, here 0 with right child 2 and that with left child 1, the
  // order of the keys is the same, so each is still found.
  for (uintptr_t k = 1; k <= 3; ++k) EXPECT_EQ(t.find(ptr(k)), static_cast<int32_t>(k - 1));
}

TEST(Tree, DuplicateInsertChangesNothing) {
  IntTree t;
  for (int k : {50, 20, 80, 10}) t.insert(k, k * 2);
  // Takes a copy of the whole node array before the repeated insert, so that any changed link,
  // colour or value can be seen afterwards. Key 20 was the second one in, so the insert must
  // answer 1 and leave its value at 40.
  std::vector<kormelin::_TreeNode<int, int>> before(t._nodes._pData, t._nodes._pData + t._count);
  const int32_t rootBefore = t._root;

  bool created = true;
  EXPECT_EQ(t.insert(20, 999, &created), 1);
  EXPECT_FALSE(created);
  EXPECT_EQ(t._count, 4);
  EXPECT_EQ(t._root, rootBefore);
  for (int32_t i = 0; i < 4; ++i) {
    const auto* n = t.getNode(i);
    EXPECT_EQ(n->_key, before[i]._key);
    EXPECT_EQ(n->_value, before[i]._value);
    EXPECT_EQ(n->_left, before[i]._left);
    EXPECT_EQ(n->_right, before[i]._right);
    EXPECT_EQ(n->_parent, before[i]._parent);
    EXPECT_EQ(n->_color, before[i]._color);
  }
  // Later insertions stay consecutive.
  EXPECT_EQ(t.insert(30, 60, &created), 4);
  EXPECT_TRUE(created);
  EXPECT_EQ(t.find(30), 4);
}

TEST(Tree, PointerKeysCompareAsUnsignedAddresses) {
  PtrTree t;
  // This is 16 below the wrap of the address range. Read as a signed number it would be -16 and
  // sort before 16, so the order checked below holds only for an unsigned comparison.
  const uintptr_t high = ~uintptr_t(0) - 15;
  t.insert(ptr(high), 1);
  t.insert(ptr(16), 2);
  t.insert(ptr(high - 16), 3);
  const auto keys = inOrderKeys(t);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], ptr(16));
  EXPECT_EQ(keys[1], ptr(high - 16));
  EXPECT_EQ(keys[2], ptr(high));
  EXPECT_EQ(t.find(ptr(high)), 0);
}

TEST(Tree, RandomInsertsMatchAnOrderedMap) {
  std::mt19937 random(1234);
  // Range 8 gives keys from -4 to 3, so nearly all of the 3000 inserts are repeats; 100000 makes
  // most of them new. The middle range mixes the two.
  for (const int range : {8, 200, 100000}) {
    IntTree t;
    std::map<int, int32_t> ids;
    for (int i = 0; i < 3000; ++i) {
      const int key = static_cast<int>(random() % range) - range / 2;
      const auto it = ids.find(key);
      // A new key must get the next free number, which is the count of distinct keys so far; a
      // known key must give back the number it got first.
      const int32_t expected = it == ids.end() ? static_cast<int32_t>(ids.size()) : it->second;
      ASSERT_EQ(t.insert(key, key ^ 0x5a5a), expected) << "key " << key;
      ids.emplace(key, expected);
      ASSERT_EQ(t._count, static_cast<int32_t>(ids.size()));
      if (i % 500 == 0) checkTree(t);
    }
    EXPECT_EQ(checkTree(t), static_cast<int>(ids.size()));
    std::vector<int> sorted;
    for (const auto& [key, id] : ids) {
      sorted.push_back(key);
      ASSERT_EQ(t.find(key), id);
      EXPECT_EQ(t.getNode(id)->_key, key);
      EXPECT_EQ(t.getNode(id)->_value, key ^ 0x5a5a);
    }
    EXPECT_EQ(inOrderKeys(t), sorted);
    // Keys lie from -range / 2 up to just below range / 2, so the probes also run past both ends.
    // The step is 1 for range 8, 5 for 200 and 2001 for 100000, which keeps the number of probes
    // small.
    for (int probe = -range; probe <= range; probe += 1 + range / 50) {
      EXPECT_EQ(t.find(probe) == -1, ids.count(probe) == 0) << probe;
    }
  }
}

TEST(Tree, AscendingAndDescendingRunsStayBalanced) {
  IntTree up;
  IntTree down;
  for (int k = 0; k < 1024; ++k) {
    // Rising keys always go in at the far right and falling ones at the far left, so the two trees
    // exercise the mirrored halves of the balancing.
    up.insert(k, k);
    down.insert(-k, k);
  }
  EXPECT_EQ(checkTree(up), 1024);
  EXPECT_EQ(checkTree(down), 1024);
  // A red-black tree of 1024 nodes is at most 2 log2(1025) deep.
  for (const IntTree* t : {&up, &down}) {
    int deepest = 0;
    for (int32_t i = 0; i < t->_count; ++i) {
      int depth = 0;
      // Counts the nodes from this one up to the root, both included, by the parent links. 2 *
      // log2(1025) is just over 20, hence the limit of 20.
      for (int32_t n = i; n != -1; n = t->getNode(n)->_parent) ++depth;
      deepest = std::max(deepest, depth);
    }
    EXPECT_LE(deepest, 20);
  }
}

TEST(Tree, StringKeysOrderByContent) {
  kormelin::_Tree<String, int> t;
  String name("beta");
  EXPECT_EQ(t.insert(name, 1), 0);
  EXPECT_EQ(t.insert(String("alpha"), 2), 1);
  EXPECT_EQ(t.insert(String(), 3), 2);
  EXPECT_EQ(t.insert(String("alphabet"), 4), 3);
  name.set("changed");  // the tree holds its own copy
  EXPECT_EQ(t.find(String("beta")), 0);
  EXPECT_EQ(t.find(String("")), 2);
  // A key that is only the beginning of stored keys must not match them; the comparison covers the
  // whole text.
  EXPECT_EQ(t.find(String("alph")), -1);
  EXPECT_EQ(t.insert(String("alpha"), 9), 1);
  const auto keys = inOrderKeys(t);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_STREQ(keys[0].getText(), "");
  EXPECT_STREQ(keys[1].getText(), "alpha");
  EXPECT_STREQ(keys[2].getText(), "alphabet");
  EXPECT_STREQ(keys[3].getText(), "beta");
  checkTree(t);

  // Node growth moves String keys as bytes; they must stay intact.
  for (int i = 0; i < 200; ++i) {
    String s;
    s.format("key%03d", i);
    t.insert(s, i);
  }
  EXPECT_EQ(checkTree(t), 204);
  // Four keys were there before the loop, so "key150" is node 4 + 150 = 154.
  EXPECT_EQ(t.find(String("key150")), 154);
  EXPECT_STREQ(t.getNode(154)->_key.getText(), "key150");

  // String-valued trees (import symbols by object).
  kormelin::_Tree<const void*, String> symbols;
  symbols.insert(ptr(8), String("db/obj"));
  EXPECT_STREQ(symbols.getNode(symbols.find(ptr(8)))->_value.getText(), "db/obj");
}

TEST(Tree, ClassNamesSortNullFirst) {
  kormelin::_ClassNameCompare less;
  EXPECT_TRUE(less(nullptr, "A"));
  EXPECT_TRUE(less(nullptr, ""));
  EXPECT_FALSE(less("A", nullptr));
  // Null must not be less than itself. The tree takes two keys as equal when neither is less, and
  // otherwise a second null would be added as a new node.
  EXPECT_FALSE(less(nullptr, nullptr));
  EXPECT_TRUE(less("A", "B"));
  EXPECT_FALSE(less("B", "A"));
  EXPECT_FALSE(less("A", "A"));

  kormelin::_Tree<const char*, int, const char*, kormelin::_ClassNameCompare> t;
  EXPECT_EQ(t.insert("Object", 1), 0);
  EXPECT_EQ(t.insert(nullptr, 2), 1);
  EXPECT_EQ(t.insert("A", 3), 2);
  // A second null finds the first; names are compared by text, not address.
  bool created = true;
  EXPECT_EQ(t.insert(nullptr, 4, &created), 1);
  EXPECT_FALSE(created);
  // The array has the same text at another address, so a comparison of pointers would miss it.
  const char copy[] = "Object";
  EXPECT_EQ(t.find(copy), 0);
  EXPECT_EQ(t.find("object"), -1);
  const auto keys = inOrderKeys(t);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], nullptr);
  EXPECT_STREQ(keys[1], "A");
  EXPECT_STREQ(keys[2], "Object");
}

TEST(Tree, ClearRestartsNumbering) {
  kormelin::_Tree<String, int> t;
  for (int i = 0; i < 70; ++i) {
    String s;
    s.format("%d", i);
    t.insert(s, i);
  }
  // clear drops the nodes but keeps their block, so refilling the tree up to the same size needs
  // no new allocation.
  const uint32_t reserve = t._nodes._reserve;
  t.clear();
  EXPECT_EQ(t._count, 0);
  EXPECT_EQ(t._root, -1);
  EXPECT_EQ(t._nodes._reserve, reserve);
  EXPECT_EQ(t.find(String("5")), -1);
  // "5" was node 5 before; numbering starts again at 0, so node numbers kept from before a clear
  // no longer name the same entries.
  EXPECT_EQ(t.insert(String("5"), 1), 0);
  checkTree(t);
}

// ---------------------------------------------------------------------------------------------
// Vector

TEST(VectorTest, StartsEmpty) {
  const Vector<int> v;
  EXPECT_EQ(v._size, 0);
  EXPECT_EQ(v._pData, nullptr);
}

TEST(VectorTest, SetArraySizeMakesFreshElements) {
  Vector<String> v;
  v.setArraySize(2);
  v[0].set("a");
  v[1].set("b");
  // Setting the size is not a resize: the old elements are dropped and three new ones made, so "a"
  // and "b" are gone although the vector got longer. A caller who needs the old content must save
  // it first.
  v.setArraySize(3);
  ASSERT_EQ(v._size, 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(v[i].getSize(), 0u) << i;
  v.setArraySize(0);
  EXPECT_EQ(v._size, 0);
  EXPECT_EQ(v._pData, nullptr);
}

TEST(VectorTest, PlainElementsStartAtZero) {
  Vector<int> v;
  v.setArraySize(5);
  for (int32_t i = 0; i < 5; ++i) v[i] = 100 + i;
  // The same count again still makes a fresh array. Filling it with values from 100 upwards first
  // means that leftovers, or a reused block that was not cleared, would show.
  v.setArraySize(5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(v[i], 0);
}

TEST(VectorTest, BadCountsLeaveItEmpty) {
  Vector<int> v;
  v.setArraySize(4);
  // A negative count also discards the four elements that were there; the vector does not keep its
  // old content when the request is refused.
  v.setArraySize(-3);
  EXPECT_EQ(v._size, 0);
  EXPECT_EQ(v._pData, nullptr);
  // INT32_MAX eight-byte elements do not fit the heap's 32-bit sizes.
  Vector<uint64_t> big;
  // 2147483647 * 8 is 17179869176 bytes, far above the 32-bit limit of 4294967295. Unlike
  // Extensible, the vector does not stop the program but is left empty, so callers have to look at
  // _size.
  big.setArraySize(INT32_MAX);
  EXPECT_EQ(big._size, 0);
  EXPECT_EQ(big._pData, nullptr);
}

TEST(VectorTest, ElementsLiveAsLongAsTheVector) {
  Counted::reset();
  {
    Vector<Counted> v;
    v.setArraySize(2);
    EXPECT_EQ(Counted::live(), 2);
    v.setArraySize(3);
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_EQ(Counted::live(), 3);
  }
  EXPECT_EQ(Counted::live(), 0);
}

TEST(VectorTest, CopiesAreIndependent) {
  Vector<String> a;
  a.setArraySize(2);
  a[0].set("left");
  a[1].set("right");
  Vector<String> b(a);
  Vector<String> c;
  // Gives the target more elements than the source, so the assignment must also bring the count
  // down, from 7 to 2.
  c.setArraySize(7);
  c = a;
  a[0].set("moved");
  for (const Vector<String>* v : {&b, &c}) {
    ASSERT_EQ(v->_size, 2);
    EXPECT_STREQ((*v)[0].getText(), "left");
    EXPECT_STREQ((*v)[1].getText(), "right");
  }
  Vector<String>& self = a;
  a = self;
  ASSERT_EQ(a._size, 2);
  EXPECT_STREQ(a[0].getText(), "moved");
}

TEST(VectorDeathTest, IndexOutsideTheCountStops) {
  EXPECT_FATAL("index>=0 && index<_size", {
        Vector<int> v;
        v.setArraySize(2);
        v[2] = 1;
      });
  // Takes the other end of the range through the const overload, while the block above takes the
  // upper end through the non-const one.
  EXPECT_FATAL("index>=0 && index<_size", {
        Vector<int> v;
        v.setArraySize(2);
        const Vector<int>& c = v;
        (void)c[-1];
      });
}

// ---------------------------------------------------------------------------------------------
// ObjectVector

// A reference-counted stand-in for framework objects: the last unlink deletes it.
struct Ref {
  static inline int alive = 0;
  static inline int unlinks = 0;
  // Starts at 1 for whoever creates the object, who must either unlink it or hand that reference
  // on.
  int refs = 1;

  Ref() { ++alive; }
  ~Ref() { --alive; }
  void link() { ++refs; }
  void unlink() {
    ++unlinks;
    // The object may be gone after this, so no member may be touched below it. It also means that
    // a Ref has to be created with new.
    if (--refs == 0) delete this;
  }
};

class ObjectVectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The counters are static and outlive a single test, so they are cleared before each one.
    Ref::alive = 0;
    Ref::unlinks = 0;
  }
};

TEST_F(ObjectVectorTest, HoldsOneReferencePerElement) {
  Ref* a = new Ref;
  Ref* b = new Ref;
  {
    ObjectVector<Ref, true> v;
    v.setArraySize(3);
    ASSERT_EQ(v._size, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(v[i], nullptr);
    v.set(0, a);
    v.set(1, b);
    EXPECT_EQ(a->refs, 2);
    EXPECT_EQ(v[1], b);

    v.set(1, a);  // replaces b: b loses the vector's reference
    EXPECT_EQ(b->refs, 1);
    EXPECT_EQ(a->refs, 3);

    // Resizing releases every held reference before the new, all-null array is made.
    v.setArraySize(2);
    // One release came from replacing b in slot 1, and two from the slots that held a. Slot 2 was
    // null and adds nothing.
    EXPECT_EQ(Ref::unlinks, 3);
    EXPECT_EQ(a->refs, 1);
    ASSERT_EQ(v._size, 2);
    EXPECT_EQ(v[0], nullptr);
    EXPECT_EQ(v[1], nullptr);

    v.set(0, b);
    b->unlink();  // the vector now holds b's only reference
    EXPECT_EQ(Ref::alive, 2);
  }
  // The destructor released b, which deleted itself.
  EXPECT_EQ(Ref::alive, 1);
  a->unlink();
  EXPECT_EQ(Ref::alive, 0);
}

TEST_F(ObjectVectorTest, StoringTheSameElementKeepsItAlive) {
  ObjectVector<Ref, true> v;
  v.setArraySize(1);
  Ref* a = new Ref;
  v.set(0, a);
  // Gives up the creator's reference, so the vector now holds the only one and any unlink that
  // came first would delete the object.
  a->unlink();
  ASSERT_EQ(a->refs, 1);
  v.set(0, a);  // link before unlink: never drops to zero (ASan checks)
  EXPECT_EQ(a->refs, 1);
  EXPECT_EQ(Ref::alive, 1);
  v.set(0, nullptr);
  EXPECT_EQ(Ref::alive, 0);
  v.setArraySize(0);
  EXPECT_EQ(v._pData, nullptr);
  v.setArraySize(-1);
  EXPECT_EQ(v._size, 0);
}

TEST_F(ObjectVectorTest, AppendTakesOverTheCallersReference) {
  Ref* a = new Ref;
  Ref* b = new Ref;
  {
    ObjectVector<Ref, true> v;
    // append does not link as set does: the reference from new passes to the vector. The caller
    // must not unlink a or b afterwards, and the vector's destructor deletes both.
    ASSERT_TRUE(v.append(a));  // onto an empty vector
    ASSERT_TRUE(v.append(nullptr));
    ASSERT_TRUE(v.append(b));
    ASSERT_EQ(v._size, 3);
    EXPECT_EQ(v[0], a);
    EXPECT_EQ(v[1], nullptr);
    EXPECT_EQ(v[2], b);
    EXPECT_EQ(a->refs, 1);  // no reference added, none dropped
    EXPECT_EQ(b->refs, 1);
    EXPECT_EQ(Ref::unlinks, 0);
    v._size = -1;  // a damaged count grows nothing
    EXPECT_FALSE(v.append(nullptr));
    // The true count must be back before the vector is destroyed, as the destructor needs it to
    // release a and b.
    v._size = 3;
  }
  EXPECT_EQ(Ref::alive, 0);  // the vector released both
}

TEST_F(ObjectVectorTest, CopiesTakeTheirOwnReferences) {
  Ref* a = new Ref;
  {
    ObjectVector<Ref, true> v;
    v.setArraySize(2);
    v.set(1, a);
    ObjectVector<Ref, true> copy(v);
    ObjectVector<Ref, true> assigned;
    assigned = v;
    // One reference for the creator and one for each of the three vectors. The vectors give theirs
    // back at the end of the block, which leaves 1.
    EXPECT_EQ(a->refs, 4);
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_EQ(copy[1], a);
    EXPECT_EQ(assigned[1], a);
  }
  EXPECT_EQ(a->refs, 1);
  a->unlink();
  EXPECT_EQ(Ref::alive, 0);
}

TEST(ObjectVectorDeathTest, IndexOutsideTheCountStops) {
  EXPECT_FATAL("index>=0 && index<_size", {
        ObjectVector<Ref, true> v;
        v.setArraySize(1);
        (void)v[1];
      });
}

// ---------------------------------------------------------------------------------------------
// The address set of one pass

TEST(ObjectAddressSet, TellsObjectsMetBeforeAcrossEveryGrowth) {
  // Addresses as objects lie (neighbours 16 bytes apart, a run far away, some that share a
  // home slot), added into sets sized for none, for some and for all of them: each is new
  // once and met before afterwards, null never enters, and nothing else is ever found.
  auto object = [](uintptr_t n) { return reinterpret_cast<kormelin::Object*>(n); };
  std::vector<uintptr_t> addresses;
  for (uintptr_t i = 0; i < 3000; ++i) addresses.push_back(0x10000 + i * 16);
  for (uintptr_t i = 0; i < 500; ++i) addresses.push_back(0x7F000000 + i * 48);
  // These 64 addresses are 65536 bytes apart and lie clear of the other two groups. All 3564
  // addresses are thus distinct, and each first add must report a new object.
  for (uintptr_t i = 0; i < 64; ++i) addresses.push_back(0x20000000 + i * 16 * 4096);  // one home slot
  std::mt19937 shuffle(11);
  std::shuffle(addresses.begin(), addresses.end(), shuffle);
  for (const uint32_t expected : {0u, 100u, static_cast<uint32_t>(addresses.size())}) {
    SCOPED_TRACE("sized for " + std::to_string(expected));
    kormelin::ObjectAddressSet set(expected);
    // add answers false for null just as it does for an object met before, so a caller cannot tell
    // the two apart by the result alone.
    EXPECT_FALSE(set.add(nullptr));
    for (size_t i = 0; i < addresses.size(); ++i) {
      ASSERT_FALSE(set.contains(object(addresses[i])));
      ASSERT_TRUE(set.add(object(addresses[i])));
      ASSERT_FALSE(set.add(object(addresses[i])));
      ASSERT_EQ(set.getCount(), i + 1);
      // Every earlier one is still found after the growth this add may have made.
      if ((i & (i + 1)) == 0) {
        // Looks back over all earlier addresses only when i + 1 is a power of two, at i = 0, 1, 3,
        // 7 and on to 2047. That makes 12 full passes instead of one for each add.
        for (size_t k = 0; k <= i; ++k) ASSERT_TRUE(set.contains(object(addresses[k]))) << k;
      }
    }
    for (uintptr_t a : addresses) EXPECT_TRUE(set.contains(object(a)));
    // Lies between two neighbours that were added, 0x10000 and 0x10010, so a set that ignored the
    // low bits when comparing would wrongly find it.
    EXPECT_FALSE(set.contains(object(0x10000 + 8)));
    EXPECT_FALSE(set.contains(object(0x30000000)));
    EXPECT_FALSE(set.contains(nullptr));
  }
}

}  // namespace
