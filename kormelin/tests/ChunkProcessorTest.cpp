// Chunk processor: what a reference value read from a stream does to a field, the local
// object table, forward chains and the symbol lists.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"

namespace {

using kormelin::ChunkProcessorBinary;
using kormelin::ObjectDatabase;
using kormelin_test::DiagnosisLog;
using StreamTest::cNode;
using StreamTest::node;

// A processor in the middle of a parse: two local objects, of which only the first exists,
// and one import.
class Processor : public kormelin_test::StreamFramework {
protected:
  void SetUp() override {
    StreamFramework::SetUp();
    processor._pDatabase = &database;
    processor.allocLocalObjectList(2);
    first = node(1);
    second = node(2);
    owner = node(0);
    ASSERT_TRUE(processor.setLocalObject(0, first));
    processor.appendImportSymbol("stage/mesh", 0);
    next = static_cast<const kormelin::ObjectFieldAbstract*>(cNode::getClassObject()->getFieldByName("pNext"));
    peer = static_cast<const kormelin::ObjectFieldAbstract*>(cNode::getClassObject()->getFieldByName("pPeer"));
    children =
        static_cast<const kormelin::ObjectArrayFieldAbstract*>(cNode::getClassObject()->getFieldByName("children"));
    owner->children.setArraySize(4);
  }
  void TearDown() override {
    processor._pDatabase = nullptr;
    database.clear();  // while the framework runs
    owner->unlink();
    first->unlink();
    second->unlink();
    StreamFramework::TearDown();
  }

  ObjectDatabase database;
  ChunkProcessorBinary processor;
  cNode* first = nullptr;
  cNode* second = nullptr;
  cNode* owner = nullptr;
  const kormelin::ObjectFieldAbstract* next = nullptr;
  const kormelin::ObjectFieldAbstract* peer = nullptr;
  const kormelin::ObjectArrayFieldAbstract* children = nullptr;
};

TEST_F(Processor, ReferenceValues) {
  struct Case {
    int value;
    bool ok;
    int target;  // -1 null, 0 first, 1 second (after the chain is resolved)
    const char* report;
  };
  const Case cases[] = {
      {0, true, -1, nullptr},
      {-1, true, -1, nullptr},  // import 0: null until the database resolves it
      {10001, true, 0, nullptr},
      {10002, true, 1, nullptr},  // forward: filled by the chain
      {10000, false, -1, "ChunkProcessor : get-id(-1) is out of range.\n"},
      {10003, false, -1, "ChunkProcessor : get-id(2) is out of range.\n"},
      {5, false, -1, "ChunkProcessor : get-id(-9996) is out of range.\n"},
      {-2, false, -1, "ChunkProcessor : import-id(1) is out of range.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DiagnosisLog::entries.clear();
    cNode* const before = owner->pNext;
    EXPECT_EQ(processor.resolveObjectField(owner, next, c.value), c.ok);
    EXPECT_EQ(processor.resolveObjectField(owner, children, 1, c.value), c.ok);
    if (c.report != nullptr) {
      EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, c.report)) << DiagnosisLog::all();
    }
    if (c.target == 1) {
      processor.setLocalObject(1, second);
      ASSERT_TRUE(processor.resolveLocalObjectChain());
    }
    // A value that names nothing leaves the field as it was.
    cNode* expected = !c.ok ? before : c.target == 0 ? first : c.target == 1 ? second : nullptr;
    EXPECT_EQ(owner->pNext, expected);
    EXPECT_EQ(owner->children[1], expected);
    if (c.value == -1) {
      ASSERT_EQ(database.getNumUnsolvedSymbols(), 2);
      EXPECT_STREQ(database.getUnsolvedEntry(0)->name.getText(), "stage/mesh");
      EXPECT_EQ(database.getUnsolvedEntry(1)->index, 1);
      EXPECT_FALSE(database.isResolved());
    }
  }
  // The chain's strong links were counted: pNext and children[1] each hold second once.
  EXPECT_EQ(second->getRefCount(), 3);
}

TEST_F(Processor, ForwardLinksTakeTheirReferencesWhenTheChainIsResolved) {
  // Three strong slots and one weak slot wait for the second object.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(processor.resolveObjectField(owner, children, i, 10002));
  ASSERT_TRUE(processor.resolveObjectField(owner, peer, 10002));
  // The slots hold the chain, not objects, until the object exists.
  EXPECT_NE(owner->pPeer, nullptr);
  EXPECT_NE(owner->pPeer, second);
  DiagnosisLog::entries.clear();
  EXPECT_FALSE(processor.resolveLocalObjectChain());
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessor : local object #1 missing.\n"));
  ASSERT_TRUE(processor.setLocalObject(1, second));
  ASSERT_TRUE(processor.resolveLocalObjectChain());
  EXPECT_EQ(owner->pPeer, second);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(owner->children[i], second);
  EXPECT_EQ(owner->children[3], nullptr);
  EXPECT_EQ(second->getRefCount(), 4);
}

TEST_F(Processor, LocalTableAndSymbolLists) {
  EXPECT_EQ(processor.getLocalObject(0), first);
  EXPECT_EQ(processor.getLocalObject(1), nullptr);
  EXPECT_EQ(processor.getLocalObject(5), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessor : get-id(5) is out of range.\n"));
  EXPECT_FALSE(processor.setLocalObject(2, second));
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessor : set-id(2) is out of range.\n"));
  EXPECT_FALSE(processor.setLocalObject(0, second));
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessor : duplicate id(0)\n"));
  EXPECT_EQ(processor.getExternalObject(3), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::WARNING, "getExternalObject : not implemented yet.\n"));

  processor.appendImportSymbol("later", 3);
  EXPECT_EQ(processor.getNumImportSymbols(), 4);
  EXPECT_STREQ(processor.getImportSymbol(0), "stage/mesh");
  EXPECT_STREQ(processor.getImportSymbol(2), "");
  EXPECT_STREQ(processor.getImportSymbol(3), "later");
  EXPECT_STREQ(processor.getImportSymbol(9), "");

  database.addObjectOne(first);
  processor.appendExportSymbol("one", 0);
  EXPECT_TRUE(processor.registExportList());
  EXPECT_EQ(database.getExportObject("one"), first);
  processor.appendExportSymbol("none", 7);
  EXPECT_FALSE(processor.registExportList());

  processor.unlinkLocalObjectAll();
  EXPECT_EQ(processor.getNumLocalObjects(), 0);
  EXPECT_EQ(first->getRefCount(), 2);  // the table never held references
}

// ---------------------------------------------------------------------------------------------
// The reader's window lends the bytes of a value when all of them lie in memory

// A stream of unknown size that hands out at most three bytes per read, as an expander may.
class Trickle : public kormelin::Stream {
public:
  explicit Trickle(const std::vector<unsigned char>& data) : _data(data) {
    _mode = kSTREAM_MODE_READ;
    _state = kSTREAM_STATE_OK;
  }
  bool isTerminated() const override { return _at >= _data.size(); }
  unsigned _read(unsigned char* out, unsigned len) override {
    unsigned n = len < 3 ? len : 3;
    if (n > _data.size() - _at) n = static_cast<unsigned>(_data.size() - _at);
    std::memcpy(out, _data.data() + _at, n);
    _at += n;
    return n;
  }
  unsigned _write(const unsigned char*, unsigned) override { return 0; }
  void _flush() override {}

private:
  const std::vector<unsigned char>& _data;
  size_t _at = 0;
};

std::vector<unsigned char> counting(size_t n) {
  std::vector<unsigned char> data(n);
  std::iota(data.begin(), data.end(), static_cast<unsigned char>(0));
  return data;
}

TEST(ReaderWindow, LendsMemoryUpToTheLimitAndConsumesWhatWasReadInPlace) {
  const std::vector<unsigned char> data = counting(100);
  kormelin::MemoryStream memory;
  memory.initializeReadBuffer(data.data(), static_cast<unsigned>(data.size()));
  ChunkProcessorBinary::Window w;
  w.attach(&memory, nullptr);
  unsigned char head[10];
  ASSERT_EQ(w.read(head, 10), 10u);
  w.setLimit(40);
  uint64_t n = 0;
  EXPECT_EQ(w.lend(n), data.data() + 10);
  EXPECT_EQ(n, 30u);
  w.consume(12);
  EXPECT_EQ(w.getPosition(), 22u);
  EXPECT_EQ(memory.getReadPosition(), 22u);
  unsigned char next = 0;
  ASSERT_EQ(w.read(&next, 1), 1u);
  EXPECT_EQ(next, 22);
  // A byte peeked stands before the memory's position: nothing is lent.
  EXPECT_EQ(w.peek(), 23);
  EXPECT_EQ(w.lend(n), nullptr);
  EXPECT_EQ(n, 0u);
  ASSERT_EQ(w.read(&next, 1), 1u);
  EXPECT_EQ(next, 23);
  // At the limit there is nothing to lend.
  ASSERT_TRUE(w.skip(w.getRemaining()));
  EXPECT_EQ(w.lend(n), nullptr);
  w.detach();
}

TEST(ReaderWindow, LendsFromAStreamOfUnknownSizeOnlyWhatWasFetchedAhead) {
  const std::vector<unsigned char> data = counting(100);
  Trickle trickle(data);
  ChunkProcessorBinary::Window w;
  w.attach(&trickle, nullptr);
  EXPECT_FALSE(w.knowsEnd());
  w.setLimit(50);
  uint64_t n = 0;
  EXPECT_EQ(w.lend(n), nullptr);  // nothing in memory yet
  ASSERT_TRUE(w.prefetch(20));
  EXPECT_EQ(w.lend(n), nullptr);  // 20 of the 50 bytes up to the limit
  ASSERT_TRUE(w.prefetch(50));
  const unsigned char* p = w.lend(n);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(n, 50u);
  EXPECT_EQ(std::memcmp(p, data.data(), 50), 0);
  w.consume(20);
  unsigned char next = 0;
  ASSERT_EQ(w.read(&next, 1), 1u);
  EXPECT_EQ(next, 20);
  p = w.lend(n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(n, 29u);
  EXPECT_EQ(*p, 21);
  w.consume(29);
  EXPECT_EQ(w.getPosition(), 50u);
  // Past the bytes fetched ahead, the stream goes on where they ended.
  w.setLimit(ChunkProcessorBinary::Window::kUnlimited);
  ASSERT_EQ(w.read(&next, 1), 1u);
  EXPECT_EQ(next, 50);
  w.detach();
}

}  // namespace
