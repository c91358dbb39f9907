// The display list without GL: the restart conversion on the sequences that show each of its
// rules, then against an oracle over random joined strips (the oriented non-degenerate
// triangles of the output are those of the source); the primitive lists' end numbers and
// replacement; the blend-geometry trace; the buffer at the end of a reference chain, a chain
// that loops included; copies; and the conversion's refusals that come before any GL call.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/tests/SchemaSupport.h"
#include "platform/tests/TraceSetting.h"

namespace {

using namespace schema_test;
using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sPrimitiveList;
using Indices = std::vector<uint16_t>;

constexpr uint16_t R = 0xFFFF;

Indices convert(const Indices& source) {
  Indices out(source.size() + 8, 0xABCD);
  const size_t n = _sDisplayList::convertRestartIndex(source, out);
  EXPECT_NE(n, _sDisplayList::kRESTART_OVERFLOW);
  EXPECT_LE(n, source.size());
  out.resize(n);
  return out;
}

// Oriented triangles, each turned so that its smallest index comes first (which keeps its
// winding), of a strip that restarts at 0xFFFF; degenerate ones are left out.
using Triangle = std::array<uint16_t, 3>;
std::multiset<Triangle> triangles(const Indices& strip) {
  std::multiset<Triangle> out;
  size_t begin = 0;
  while (begin < strip.size()) {
    size_t end = begin;
    while (end < strip.size() && strip[end] != R) ++end;
    for (size_t k = begin; k + 2 < end; ++k) {
      Triangle t = {strip[k], strip[k + 1], strip[k + 2]};
      if (((k - begin) & 1) != 0) std::swap(t[0], t[1]);
      if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
      std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
      out.insert(t);
    }
    begin = end + 1;
  }
  return out;
}

}  // namespace

TEST(RestartConversion, TheSequencesOfEachRule) {
  const struct {
    const char* what;
    Indices source;
    Indices converted;
  } cases[] = {
      {"parity true, two 3s", {0, 1, 2, 2, 3, 3, 4, 5, 6}, {0, 1, 2, R, 3, 3, 4, 5, 6}},
      {"parity true, three 3s", {0, 1, 2, 2, 3, 3, 3, 4, 5}, {0, 1, 2, R, 3, 4, 5}},
      {"parity false, two 4s", {0, 1, 2, 3, 3, 4, 4, 5, 6}, {0, 1, 2, 3, R, 4, 5, 6}},
      {"parity false, three 4s", {0, 1, 2, 3, 3, 4, 4, 4, 5, 6}, {0, 1, 2, 3, R, 4, 4, 5, 6}},
      {"a lone doubled index", {0, 1, 1, 2, 3}, {0, 1, 1, 2, 3}},
      {"a pair pending at the end", {0, 1, 2, 3, 3}, {0, 1, 2, 3, 3}},
      {"empty", {}, {}},
      {"one index", {7}, {7}},
      {"a pair alone", {7, 7}, {7, 7}},
      {"a pair and one", {7, 7, 8}, {7, 7, 8}},
      {"a join at the start", {5, 5, 6, 6, 7, 8}, {5, R, 6, 6, 7, 8}},
      {"a join at the end", {0, 1, 2, 2, 3, 3}, {0, 1, 2, R, 3, 3}},
      {"two joins", {0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 6, 7, 8}, {0, 1, 2, R, 3, 3, 4, 5, R, 6, 6, 7, 8}},
      // Long runs between the pairs go through the eight-wide scan.
      {"a long run",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 14, 14, 15, 16, 17, 18, 19, 20},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, R, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(convert(c.source), c.converted);
    EXPECT_EQ(triangles(convert(c.source)), triangles(c.source));
  }
}

TEST(RestartConversion, RandomJoinedStripsKeepTheirOrientedTriangles) {
  std::mt19937 random(20061117);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Indices source;
    const int strips = 1 + static_cast<int>(random() % 12);
    for (int s = 0; s < strips; ++s) {
      Indices strip;
      const int length = 3 + static_cast<int>(random() % 30);
      while (static_cast<int>(strip.size()) < length) {
        const auto v = static_cast<uint16_t>(random() % 200);
        if (!strip.empty() && strip.back() == v) continue;
        strip.push_back(v);
      }
      if (!source.empty()) {
        // The join: the last index again, then the next strip's first twice or three times.
        source.push_back(source.back());
        source.push_back(strip.front());
        if (random() % 2 == 0) source.push_back(strip.front());
      }
      source.insert(source.end(), strip.begin(), strip.end());
    }
    const Indices out = convert(source);
    EXPECT_EQ(triangles(out), triangles(source));
    // The bounded path gives the same with an output just long enough, and refuses one less.
    Indices exact(out.size());
    EXPECT_EQ(_sDisplayList::convertRestartIndex(source, exact), out.size());
    EXPECT_EQ(exact, out);
    if (!out.empty()) {
      Indices shorter(out.size() - 1);
      EXPECT_EQ(_sDisplayList::convertRestartIndex(source, shorter), _sDisplayList::kRESTART_OVERFLOW);
    }
  }
}

// ---------------------------------------------------------------------------------------------

namespace {

class DisplayList : public SchemaFramework {
protected:
  static _sPrimitiveList* list(unsigned long type, unsigned long start, unsigned long number, unsigned long end = 0) {
    auto* p = make<_sPrimitiveList>();
    p->primitiveType = type;
    p->indexStart = start;
    p->indexNumber = number;
    p->endNumber = end;
    return p;
  }

  // A display list holding the given primitive lists (it takes their references).
  static _sDisplayList* displayList(const Indices& indices, std::vector<_sPrimitiveList*> lists) {
    auto* d = make<_sDisplayList>();
    d->index.setArraySize(static_cast<int32_t>(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) d->index[static_cast<int32_t>(i)] = indices[i];
    d->primitiveList.setArraySize(static_cast<int32_t>(lists.size()));
    for (size_t i = 0; i < lists.size(); ++i) d->primitiveList._pData[i] = lists[i];
    return d;
  }
};

}  // namespace

TEST_F(DisplayList, InitializePrimitiveListFillsOnlyMissingEndNumbers) {
  _sDisplayList* d = displayList({3, 9, R, 4, 200, R, R, 1},
                                 {list(4, 0, 4), list(4, 5, 2), list(3, 0, 8, 77), list(4, 6, 100), list(4, 50, 3)});
  d->initializePrimitiveList();
  EXPECT_EQ(d->primitiveList[0]->endNumber, 9u);   // 0xFFFF not counted
  EXPECT_EQ(d->primitiveList[1]->endNumber, 0u);   // only markers: 0, computed again next time
  EXPECT_EQ(d->primitiveList[2]->endNumber, 77u);  // already set
  EXPECT_EQ(d->primitiveList[3]->endNumber, 1u);   // a range past the indices is clipped
  EXPECT_EQ(d->primitiveList[4]->endNumber, 0u);   // a range wholly past them reads nothing

  // A list with displayListRef reads the referenced list's indices.
  _sDisplayList* sharer = displayList({}, {list(4, 3, 2)});
  sharer->displayListRef = d;
  sharer->initializePrimitiveList();
  EXPECT_EQ(sharer->primitiveList[0]->endNumber, 200u);
  sharer->unlink();
  d->unlink();
}

TEST_F(DisplayList, CreatePrimitiveListReplacesTheListsWithNewOnes) {
  _sPrimitiveList* kept = list(4, 0, 3);
  kept->link();
  _sDisplayList* d = displayList({0, 1, 2}, {kept});
  d->createPrimitiveList(3);
  ASSERT_EQ(d->primitiveList._size, 3);
  EXPECT_EQ(kept->getRefCount(), 1);  // released by the display list
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(d->primitiveList[i], nullptr);
    EXPECT_EQ(d->primitiveList[i]->getRefCount(), 1);
    EXPECT_EQ(d->primitiveList[i]->indexNumber, 0u);
  }
  d->createPrimitiveList(0);
  EXPECT_EQ(d->primitiveList._size, 0);
  EXPECT_EQ(d->primitiveList._pData, nullptr);
  kept->unlink();
  d->unlink();
}

// The stores are traced before and after, on the standard error stream, only with the
// developer's traces on.
TEST_F(DisplayList, BlendGeometryStoresTraceBeforeAndAfter) {
  _sDisplayList* d = make<_sDisplayList>();
  _sGeometry* g = make<_sGeometry>();
  const auto* field =
      kormelin::ObjectArrayFieldAbstract::dynamicCast(_sDisplayList::getClassObject()->getFieldByName("blendGeometry"));
  ASSERT_NE(field, nullptr);
  field->setArraySize(d, 2);
  {
    vantortest::TraceSetting off(false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    field->setByIndex(d, 0, g);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(d->blendGeometry[0], g);
  }
  vantortest::TraceSetting on(true);
  testing::internal::CaptureStderr();
  field->setByIndex(d, 1, g);
  const std::string out = testing::internal::GetCapturedStderr();
  char address[64];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(d));
  EXPECT_EQ(out, std::string("<< blendGeometryField::setByIndex(") + address + ") index=1\n" +
                     ">> blendGeometryField::setByIndex(" + address + ") index=1\n");
  EXPECT_EQ(d->blendGeometry[1], g);
  EXPECT_EQ(g->getRefCount(), 1);  // not linked
  d->unlink();
  g->unlink();
}

TEST_F(DisplayList, TheBufferAtTheEndOfAReferenceChainAndNoneOnALoop) {
  _sDisplayList* a = make<_sDisplayList>();
  _sDisplayList* b = make<_sDisplayList>();
  _sDisplayList* c = make<_sDisplayList>();
  a->indexBufferObjectID = 11;
  b->indexBufferObjectID = 22;
  c->indexBufferObjectID = 33;
  EXPECT_EQ(a->getIndexBufferObjectID(), 11u);
  a->displayListRef = b;
  b->displayListRef = c;
  EXPECT_EQ(a->getIndexBufferObjectID(), 33u);
  EXPECT_EQ(b->getIndexBufferObjectID(), 33u);
  c->displayListRef = a;  // a loop of three
  EXPECT_EQ(a->getIndexBufferObjectID(), 0u);
  EXPECT_EQ(c->getIndexBufferObjectID(), 0u);
  c->displayListRef = c;  // a list that refers to itself
  EXPECT_EQ(c->getIndexBufferObjectID(), 0u);
  EXPECT_EQ(a->getIndexBufferObjectID(), 0u);
  for (_sDisplayList* d : {a, b, c}) {
    d->displayListRef = nullptr;
    d->indexBufferObjectID = 0;
    d->unlink();
  }
}

TEST_F(DisplayList, ACopyDrawsFromItsSource) {
  _sDisplayList* source = displayList({0, 1, 2, 3}, {list(4, 0, 4)});
  source->indexBufferObjectID = 5;
  source->indexBufferSize = 4;
  for (const bool deep : {true, false}) {
    SCOPED_TRACE(deep);
    auto* copy = _sDisplayList::dynamicCast(kormelin::ClassObject::clone(source, deep));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->displayListRef, source);
    EXPECT_EQ(copy->indexBufferObjectID, 0u);
    EXPECT_EQ(copy->indexBufferSize, 0u);
    EXPECT_EQ(copy->getIndexBufferObjectID(), 5u);
    EXPECT_EQ(copy->index._size, 4);
    ASSERT_EQ(copy->primitiveList._size, 1);
    EXPECT_EQ(copy->primitiveList[0] != source->primitiveList[0], deep);
    EXPECT_EQ(source->getRefCount(), 1);  // a weak reference
    copy->terminate();                    // no buffer of its own: no GL call
    copy->unlink();
  }
  // Anything else as a source leaves no reference.
  _sDisplayList* d = make<_sDisplayList>();
  _sGeometry* g = make<_sGeometry>();
  d->displayListRef = source;
  d->userCopy(g);
  EXPECT_EQ(d->displayListRef, nullptr);
  d->userCopy(nullptr);
  EXPECT_EQ(d->displayListRef, nullptr);
  g->unlink();
  d->unlink();
  source->indexBufferObjectID = 0;
  source->unlink();
}

TEST_F(DisplayList, ConversionsRefusedBeforeAnyBufferIsRead) {
  // Without a primitive list there is nothing to convert.
  _sDisplayList* bare = displayList({0, 1, 2}, {});
  bare->indexBufferObjectID = 1;
  EXPECT_EQ(bare->insertRestartIndex(), 0u);
  EXPECT_EQ(bare->restartDisabled, 0);
  bare->rollbackIndexBuffer();  // nothing to put back
  bare->indexBufferObjectID = 0;

  // A sharer whose owner holds no work area turns the owner's conversion off.
  _sDisplayList* owner = displayList({0, 1, 2, 3}, {list(4, 0, 4)});
  _sDisplayList* sharer = displayList({}, {list(4, 1, 3)});
  sharer->displayListRef = owner;
  EXPECT_EQ(sharer->insertRestartIndex(), 0u);
  EXPECT_EQ(owner->restartDisabled, 1);
  EXPECT_EQ(sharer->savedIndexStart, 1u);
  EXPECT_EQ(sharer->savedIndexNumber, 3u);
  EXPECT_EQ(sharer->primitiveList[0]->indexStart, 1u);  // left as it was
  // And with the owner off, a later sharer returns at once.
  owner->restartDisabled = 1;
  EXPECT_EQ(sharer->insertRestartIndex(), 0u);

  // A first primitive list that is not a strip turns it off as well.
  _sDisplayList* owner2 = displayList({0, 1, 2}, {list(3, 0, 3)});
  owner2->restartIndexBuffer = new unsigned short[3];
  _sDisplayList* sharer2 = displayList({}, {list(3, 0, 3)});
  sharer2->displayListRef = owner2;
  EXPECT_EQ(sharer2->insertRestartIndex(), 0u);
  EXPECT_EQ(owner2->restartDisabled, 1);
  // updateIndexBuffer of a disabled owner makes no GL call and frees the work area.
  owner2->updateIndexBuffer();
  EXPECT_EQ(owner2->restartIndexBuffer, nullptr);

  // A further primitive list with indices would address the unconverted layout, which the
  // replaced buffer no longer holds: the buffer keeps its indices.
  _sDisplayList* owner3 = displayList({0, 1, 2, 3, 4, 5}, {list(4, 0, 4), list(4, 4, 2)});
  owner3->indexBufferObjectID = 1;
  owner3->indexBufferSize = 6;
  owner3->restartIndexBuffer = new unsigned short[6];
  EXPECT_EQ(owner3->insertRestartIndex(), 0u);
  EXPECT_EQ(owner3->restartDisabled, 1);
  EXPECT_EQ(owner3->primitiveList[0]->indexStart, 0u);
  EXPECT_EQ(owner3->primitiveList[0]->indexNumber, 4u);
  EXPECT_EQ(owner3->primitiveList[1]->indexStart, 4u);
  owner3->updateIndexBuffer();
  EXPECT_EQ(owner3->restartIndexBuffer, nullptr);

  // The destructor frees a work area still held (the leak check of the sanitizer build).
  _sDisplayList* held = displayList({0, 1, 2}, {});
  held->restartIndexBuffer = new unsigned short[3];
  for (_sDisplayList* d : {bare, sharer, owner, sharer2, owner2, owner3, held}) d->unlink();
}
