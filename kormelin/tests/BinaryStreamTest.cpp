// Binary object stream: exact bytes, round trips of every field kind and of object graphs in
// both byte orders, schema evolution, a table of streams built by hand from the format, the
// CRC and its verification, header-only reads, library checks and the writer's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/FileStream.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/StreamAdapterLZW.h"
#include "kormelin/tests/CompressionSupport.h"
#include "kormelin/tests/FileSupport.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"
#include "kormelin/tests/TestSupport.h"

namespace {

using kormelin::ChunkProcessorBinary;
using kormelin::Object;
using kormelin::ObjectDatabase;
using kormelin_test::Bytes;
using kormelin_test::DatabasePtr;
using kormelin_test::DiagnosisLog;
using kormelin_test::make;
using kormelin_test::readDatabase;
using kormelin_test::StreamBuilder;
using kormelin_test::writeDatabase;
using kormelin_test::writeTree;
using StreamTest::cLeaf;
using StreamTest::cNode;
using StreamTest::cOther;
using StreamTest::cValues;
using StreamTest::node;

// Loops over this array write the same data three ways. The header test expects the magic KORX for
// AUTO as for LITTLE, so the tests assume that AUTO means little-endian on the machine that runs
// them.
constexpr uint32_t kOrders[] = {ChunkProcessorBinary::kBYTE_ORDER_AUTO, ChunkProcessorBinary::kBYTE_ORDER_LITTLE,
                                ChunkProcessorBinary::kBYTE_ORDER_BIG};

// Drops every reference among the objects of a database, so that circular graphs are freed
// with it.
void cutReferences(ObjectDatabase& db) {
  // The database holds a reference of its own to each object, so clearing a field here cannot free
  // an object that the loop has yet to visit.
  for (int i = 0; i < db.getNumObjects(); ++i) {
    Object* o = db.getObject(i);
    // Each class object lists the fields it declares itself, so the walk climbs to the parent
    // classes as well; without that, the inherited links of a cLeaf would stay and keep a cycle
    // alive.
    for (const kormelin::ClassObject* c = o->_pRTTI; c != nullptr; c = c->_pSuperClass) {
      for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
        // Setting the field, rather than overwriting the pointer, lets the field kind decide
        // whether a reference has to be given back: strong links count, weak ones do not.
        if (auto* of = kormelin::ObjectFieldAbstract::dynamicCast(f)) of->set(o, nullptr);
        if (auto* af = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) af->setArraySize(o, 0);
      }
    }
  }
}

// Gives the offset of the first match. The pattern is compared as bytes, so a zero inside it
// counts. When nothing matches, the test is marked failed and 0 is returned, and the caller runs
// on with offset 0.
size_t find(const Bytes& s, const std::string& pattern) {
  // Written as a sum because s.size() - pattern.size() would wrap around to a huge value for a
  // pattern longer than the stream.
  for (size_t i = 0; i + pattern.size() <= s.size(); ++i) {
    if (std::memcmp(s.data() + i, pattern.data(), pattern.size()) == 0) return i;
  }
  ADD_FAILURE() << "no " << pattern;
  return 0;
}

class BinaryStream : public kormelin_test::StreamFramework {};

// ---------------------------------------------------------------------------------------------
// Exact bytes and the CRC

TEST_F(BinaryStream, EmptyDatabaseIsThirtyTwoBytesInEitherOrder) {
  ObjectDatabase db;
  const Bytes le = writeDatabase(db);
  // Sixteen bytes of header, then the body. The body starts with 0, which ends the meta entries,
  // then 1 and 0: the length of the database name counted with its final zero, and that zero. The
  // ends of the library, class, export and import lists and a 16-bit object count of 0 follow,
  // nine bytes in all, padded to 16.
  const Bytes expectedLE = {'K', 'O', 'R', 'X', 1, 0, 0, 0, 16, 0, 0, 0, 0x45, 0x3C, 0xDD, 0x77,
                            0,   1,   0,   0,   0, 0, 0, 0, 0,  0, 0, 0, 0,    0,    0,    0};
  EXPECT_EQ(le, expectedLE);
  const Bytes be = writeDatabase(db, ChunkProcessorBinary::kBYTE_ORDER_BIG);
  // The second field is 0, 1 and then two zeros, so it is a 16-bit 1 followed by zeros; a 32-bit 1
  // would be 0, 0, 0, 1 here. The CRC has the same value in both orders, 0x77DD3C45, because this
  // body holds no nonzero value wider than a byte and its bytes are therefore equal.
  const Bytes expectedBE = {'X', 'R', 'O', 'K', 0, 1, 0, 0, 0, 0, 0, 16, 0x77, 0xDD, 0x3C, 0x45,
                            0,   1,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,  0,    0,    0,    0};
  EXPECT_EQ(be, expectedBE);
  for (const Bytes* s : {&le, &be}) {
    DatabasePtr back = readDatabase(*s);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumObjects(), 0);
    EXPECT_EQ(back->getRootObject(), nullptr);
    EXPECT_STREQ(back->getName().getText(), "");
  }
}

TEST(Crc, CheckValueAndBitByBitReference) {
  EXPECT_EQ(kormelin::calc_crc(reinterpret_cast<const unsigned char*>("123456789"), 9), 0xFC891918u);
  // The CRC of nothing is 0 because the state is combined with kCrcInitial once more at the end,
  // and kCrcInitial ^ kCrcInitial is 0. With length 0 the pointer is not read, so null is allowed.
  EXPECT_EQ(kormelin::calc_crc(nullptr, 0), 0u);
  EXPECT_EQ(kormelin::calc_crc(reinterpret_cast<const unsigned char*>("x"), 0), 0u);
  // The fixed seed makes a failing trial come back with the same data, length and offset on the
  // next run.
  std::mt19937 rng(1234);
  // Long enough for the largest case: length 7999 at offset 12 ends at byte 8011.
  std::vector<unsigned char> buffer(9000);
  for (unsigned char& b : buffer) b = static_cast<unsigned char>(rng());
  // Lengths around every step size and block boundary, at odd offsets.
  for (int trial = 0; trial < 600; ++trial) {
    // The first 300 trials take each length from 0 to 299 in turn; the later ones draw lengths up
    // to 7999.
    const unsigned length = trial < 300 ? static_cast<unsigned>(trial) : static_cast<unsigned>(rng() % 8000);
    const unsigned offset = static_cast<unsigned>(rng() % 13);
    const unsigned char* p = buffer.data() + offset;
    ASSERT_EQ(kormelin::calc_crc(p, length), kormelin_test::referenceCrc(p, length)) << length << " at " << offset;
    // The same checksum taken in two pieces.
    const unsigned split = length != 0 ? static_cast<unsigned>(rng() % length) : 0;
    const uint32_t state = kormelin::update_crc(kormelin::kCrcInitial, p, split);
    // update_crc hands its raw state from piece to piece, and the closing XOR is applied once,
    // after the last one; calc_crc does both steps itself.
    EXPECT_EQ(kormelin::update_crc(state, p + split, length - split) ^ kormelin::kCrcInitial,
              kormelin::calc_crc(p, length));
  }
}

TEST_F(BinaryStream, HeaderCarriesBodyLengthCrcAndPadding) {
  cNode* root = node(7, "padding");
  for (uint32_t order : kOrders) {
    const Bytes s = writeTree(root, order);
    ASSERT_GE(s.size(), 32u);
    // The whole stream, header included, is padded to a multiple of 32 bytes.
    EXPECT_EQ(s.size() % 32, 0u);
    // The stored length counts what follows the 16-byte header, padding included: a 64-byte stream
    // stores 48. The CRC covers the same range, so a change in the padding breaks it too.
    EXPECT_EQ(kormelin_test::word32(s, 8), s.size() - 16);
    EXPECT_EQ(kormelin_test::word32(s, 12), kormelin_test::referenceCrc(s.data() + 16, s.size() - 16));
    EXPECT_EQ(std::string(s.begin(), s.begin() + 4), order == ChunkProcessorBinary::kBYTE_ORDER_BIG ? "XROK" : "KORX");
  }
  root->unlink();
}

// ---------------------------------------------------------------------------------------------
// Round trips

cValues* filledValues() {
  // The caller gets the creation reference and has to unlink it or hand it to a strong field. The
  // values are chosen to expose lost signs and swapped or cut bytes: high bits set, negative
  // numbers and the ends of the ranges.
  cValues* v = make<cValues>();
  v->b = true;
  v->f = -1.5e-3f;
  v->u8v = 0xA5;
  v->s8v = -7;
  v->u16v = 0xBEEF;
  v->s16v = -12345;
  v->u32v = 0xDEADBEEFu;
  v->s32v = -123456789;
  // The long values here and in asl stay within 32 bits. The streams built by hand further down
  // store an asl element in four bytes, so a larger value would not survive where long has 64
  // bits.
  v->ul = 0xFEDCBA98ul;
  v->sl = -2000000000l;
  v->str.set("text with\ttab");
  // The zero at the front and the bytes above 0x7F show whether an image is handled as bytes with
  // a length; treated as text it would come back empty.
  const unsigned char blob[] = {0, 1, 2, 0xFF, 0x80};
  v->img.assign(blob, sizeof blob);
  v->ab.setArraySize(3);
  // Element 1 is left as setArraySize made it. The same goes for au32[0], astr[0] and aimg[0], so
  // empty elements are also stored among and before filled ones.
  v->ab[0] = true;
  v->ab[2] = true;
  v->af.setArraySize(3);
  v->af[0] = 1.0f;
  v->af[1] = -2.5f;
  v->af[2] = 3.25e10f;
  v->au8.setArraySize(2);
  v->au8[0] = 0;
  v->au8[1] = 255;
  v->as16.setArraySize(3);
  v->as16[0] = -1;
  v->as16[1] = 32767;
  v->as16[2] = -32768;
  v->au32.setArraySize(2);
  v->au32[1] = 0xFFFFFFFFu;
  v->asl.setArraySize(2);
  v->asl[0] = -1;
  v->asl[1] = 2147483647;
  v->astr.setArraySize(3);
  v->astr[1].set("a");
  v->astr[2].set("a longer element");
  v->aimg.setArraySize(2);
  v->aimg[1].assign(blob, 3);
  return v;
}

// An ASSERT leaves only this function, which must return void for that reason; the calling test
// goes on after a mismatch.
void expectSameValues(const cValues& a, const cValues& b) {
  EXPECT_EQ(a.b, b.b);
  // Exact comparison of floats is right here because the stream is meant to carry the value
  // unchanged, without any rounding on the way.
  EXPECT_EQ(a.f, b.f);
  EXPECT_EQ(a.u8v, b.u8v);
  EXPECT_EQ(a.s8v, b.s8v);
  EXPECT_EQ(a.u16v, b.u16v);
  EXPECT_EQ(a.s16v, b.s16v);
  EXPECT_EQ(a.u32v, b.u32v);
  EXPECT_EQ(a.s32v, b.s32v);
  EXPECT_EQ(a.ul, b.ul);
  EXPECT_EQ(a.sl, b.sl);
  EXPECT_STREQ(a.str.getText(), b.str.getText());
  EXPECT_TRUE(a.img == b.img);
  // The sizes are compared with ASSERT because the loop after each one indexes both arrays by the
  // first one's size. A shorter second array would otherwise be read past its end.
  ASSERT_EQ(a.ab.getSize(), b.ab.getSize());
  for (int i = 0; i < a.ab.getSize(); ++i) EXPECT_EQ(a.ab[i], b.ab[i]);
  ASSERT_EQ(a.af.getSize(), b.af.getSize());
  for (int i = 0; i < a.af.getSize(); ++i) EXPECT_EQ(a.af[i], b.af[i]);
  ASSERT_EQ(a.au8.getSize(), b.au8.getSize());
  for (int i = 0; i < a.au8.getSize(); ++i) EXPECT_EQ(a.au8[i], b.au8[i]);
  ASSERT_EQ(a.as16.getSize(), b.as16.getSize());
  for (int i = 0; i < a.as16.getSize(); ++i) EXPECT_EQ(a.as16[i], b.as16[i]);
  ASSERT_EQ(a.au32.getSize(), b.au32.getSize());
  for (int i = 0; i < a.au32.getSize(); ++i) EXPECT_EQ(a.au32[i], b.au32[i]);
  ASSERT_EQ(a.asl.getSize(), b.asl.getSize());
  for (int i = 0; i < a.asl.getSize(); ++i) EXPECT_EQ(a.asl[i], b.asl[i]);
  ASSERT_EQ(a.astr.getSize(), b.astr.getSize());
  for (int i = 0; i < a.astr.getSize(); ++i) EXPECT_STREQ(a.astr[i].getText(), b.astr[i].getText());
  ASSERT_EQ(a.aimg.getSize(), b.aimg.getSize());
  for (int i = 0; i < a.aimg.getSize(); ++i) EXPECT_TRUE(a.aimg[i] == b.aimg[i]);
}

TEST_F(BinaryStream, EveryValueKindSurvivesInEitherOrder) {
  cValues* original = filledValues();
  for (uint32_t order : kOrders) {
    const Bytes s = writeTree(original, order);
    DatabasePtr back = readDatabase(s);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    // cValues links to no other object, so the tree written from it is a single record.
    ASSERT_EQ(back->getNumObjects(), 1);
    const cValues* copy = cValues::dynamicCast(back->getRootObject());
    ASSERT_NE(copy, nullptr);
    expectSameValues(*original, *copy);
    EXPECT_STREQ(back->getMetaInfo(ObjectDatabase::kMETA_ROOTCLASS).getText(), "");  // only the serializer sets it
  }
  // A default object too: empty strings, images and arrays.
  cValues* empty = make<cValues>();
  DatabasePtr back = readDatabase(writeTree(empty));
  ASSERT_NE(back, nullptr);
  expectSameValues(*empty, *cValues::dynamicCast(back->getRootObject()));
  empty->unlink();
  original->unlink();
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
}

// A graph with shared, forward, backward, self and circular references:
//   root -> pNext b -> pNext c -> pAny values; c -> pNext root (strong cycle)
//   root -> children [a, b, a, null]; a -> pPeer root (weak); b -> pPeer b (weak, itself)
struct Graph {
  // Plain pointers without ownership: the strong links among the objects and one reference to the
  // root keep the graph alive. Use makeGraph and freeGraph as a pair.
  cNode* root;
  cNode* b;
  cNode* c;
  cLeaf* a;
  cValues* values;
};

Graph makeGraph() {
  Graph g{};
  g.root = node(1, "root");
  g.b = node(3, "b");
  g.c = node(4, "c");
  g.a = make<cLeaf>();
  g.a->id = 2;
  g.a->weight = 4.0f;
  g.values = filledValues();
  // Direct assignment to a strong field does not count a reference, so the field takes over the
  // creation reference and b must not be unlinked for it.
  g.root->pNext = g.b;
  g.b->pNext = g.c;
  g.c->pAny = g.values;
  g.c->pNext = g.root;
  // c->pNext holds the root as well, and the assignment above counted nothing. This extra
  // reference belongs to that link; the first one stays with the caller until freeGraph.
  g.root->link();
  g.root->children.setArraySize(4);
  // Unlike the direct assignments, set() takes a reference of its own. a therefore gets two here
  // and its creation reference is dropped below, while b ends with two: one from root->pNext and
  // one from this array. Element 3 stays null.
  g.root->children.set(0, g.a);
  g.root->children.set(1, g.b);
  g.root->children.set(2, g.a);
  g.a->unlink();
  // pPeer is weak, so neither this link nor b's link to itself is counted; an unlink for them
  // would free an object too early.
  g.a->pPeer = g.root;
  g.b->pPeer = g.b;
  return g;
}

void freeGraph(const Graph& g) {
  // The cycle through c goes first; then the root's last reference frees everything.
  g.c->pNext->unlink();
  // The field must be emptied after its reference is given back; otherwise the destruction of c
  // would unlink the root a second time.
  g.c->pNext = nullptr;
  g.root->unlink();
}

TEST_F(BinaryStream, GraphWithSharedForwardAndCircularReferences) {
  const Graph g = makeGraph();
  for (uint32_t order : kOrders) {
    const Bytes s = writeTree(g.root, order);
    DatabasePtr back = readDatabase(s);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    // Numbered depth first in field order: root, b, c, values, a.
    ASSERT_EQ(back->getNumObjects(), 5);
    cNode* root = cNode::dynamicCast(back->getRootObject());
    ASSERT_NE(root, nullptr);
    cNode* b = root->pNext;
    ASSERT_NE(b, nullptr);
    cNode* c = b->pNext;
    ASSERT_NE(c, nullptr);
    // The fields and the database must lead to the same object; a reader that made one copy per
    // reference would fail here.
    EXPECT_EQ(back->getObject(1), b);
    EXPECT_EQ(back->getObject(2), c);
    EXPECT_STREQ(root->name.getText(), "root");
    EXPECT_EQ(b->id, 3u);
    EXPECT_EQ(c->pNext, root);
    EXPECT_EQ(b->pPeer, b);
    const cValues* values = cValues::dynamicCast(c->pAny);
    ASSERT_NE(values, nullptr);
    expectSameValues(*g.values, *values);
    ASSERT_EQ(root->children.getSize(), 4);
    const cLeaf* a = cLeaf::dynamicCast(root->children[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->weight, 4.0f);
    EXPECT_EQ(a->id, 2u);
    EXPECT_EQ(root->children[2], a);
    EXPECT_EQ(root->children[1], b);
    EXPECT_EQ(root->children[3], nullptr);
    EXPECT_EQ(a->pPeer, root);
    // References as the fields hold them: the database's, plus one per strong link.
    EXPECT_EQ(root->getRefCount(), 2);  // c.pNext
    EXPECT_EQ(b->getRefCount(), 3);     // root.pNext, children[1]
    EXPECT_EQ(a->getRefCount(), 3);     // children[0] and [2], both forward
    EXPECT_EQ(c->getRefCount(), 2);
    // The copies form the same strong cycle, root to b to c to root. Destroying the database takes
    // away only its own references, so the cycle has to be opened first.
    cutReferences(*back);
  }
  freeGraph(g);
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
}

TEST_F(BinaryStream, ReferencesFoundByNumberAreWrittenAsTheSearchFindsThem) {
  // The writer finds a reference's id by number where it can (the object after the last one
  // referenced, the one after the record's own) and by the address index otherwise. A root
  // whose children are leaves, the last one heading a chain, is written with no search at
  // all; that database written once its index is complete, and graphs where the guesses miss
  // (a tree of two levels, shared, backward and circular references), give the same bytes
  // either way.
  auto leaves = [] {
    // Depth first this gives the root number 0, the leaves 1 to 3 and the chain 4 to 6. The root's
    // children are then 1, 2, 3, and each chain link points to the object after its own, so each
    // guess hits. A chain on the first leaf would push the second one to number 5 and force a
    // search.
    cNode* root = node(1);
    root->children.setArraySize(3);
    for (int i = 0; i < 3; ++i) {
      cNode* leaf = node(static_cast<unsigned>(10 + i));
      root->children.set(i, leaf);
      // set() has counted the array's reference, so the creation reference is dropped and the
      // array is the only owner.
      leaf->unlink();
    }
    cNode* tail = root->children[2];
    for (unsigned i = 0; i < 3; ++i) {
      tail->pNext = node(20 + i);  // takes the creation reference
      tail = tail->pNext;
    }
    return root;
  };
  auto levels = [] {
    // The children get the numbers 1, 4 and 7, because the two leaves of each come right after it.
    // While the root's record is written, 4 is neither the number after the last reference, 2, nor
    // the one after the record's own, 1, so the index has to be asked.
    cNode* root = node(1);
    root->children.setArraySize(3);
    for (int i = 0; i < 3; ++i) {
      cNode* child = node(static_cast<unsigned>(10 + i));
      child->children.setArraySize(2);
      for (int k = 0; k < 2; ++k) {
        cNode* leaf = node(static_cast<unsigned>(100 + 10 * i + k));
        child->children.set(k, leaf);
        leaf->unlink();
      }
      root->children.set(i, child);
      child->unlink();
    }
    return root;
  };
  auto shared = [] {
    // The numbers are root 0, a 1 and b 2. The children then refer to 2, 1, null and 2, and the
    // step back from 2 to 1 is one that the guesses do not cover.
    cNode* root = node(1);
    cNode* a = node(2);
    cNode* b = node(3);
    root->pNext = a;  // takes the creation reference
    a->pNext = b;
    root->children.setArraySize(4);
    root->children.set(0, b);
    root->children.set(1, a);
    root->children.set(3, b);
    b->pPeer = root;
    a->pAny = b;
    // Counts the reference that a->pAny holds. a->pNext took b's creation reference, the array
    // counts its two itself, and the weak b->pPeer needs none.
    b->link();
    return root;
  };
  // Local to this test, where it hides the Graph of the namespace. make gives a root whose
  // creation reference belongs to the caller; searchFree says that writing must get by without the
  // address index.
  struct Graph {
    const char* what;
    std::function<cNode*()> make;
    bool searchFree;
  };
  const Graph graphs[] = {{"leaves and a chain", leaves, true},
                          {"a tree of two levels", levels, false},
                          {"shared references", shared, false}};
  for (const Graph& g : graphs) {
    SCOPED_TRACE(g.what);
    cNode* root = g.make();
    ObjectDatabase byNumber;
    byNumber.addObjectRecursive(root);
    ObjectDatabase indexed;
    indexed.addObjectRecursive(root);
    // Asking for each object's id has the effect the test needs besides checking the order: it
    // completes the address index of this database, which the next check confirms.
    for (int32_t i = 0; i < indexed.getNumObjects(); ++i) ASSERT_EQ(indexed.getObjectId(indexed.getObject(i)), i);
    EXPECT_FALSE(indexed._bUnindexed.load());
    const Bytes written = writeDatabase(byNumber);
    // The flag still being set after the write shows that no search took place. A change that
    // makes the writer look up an address even once turns up here although the bytes stay equal.
    EXPECT_EQ(byNumber._bUnindexed.load(), g.searchFree);
    EXPECT_EQ(written, writeDatabase(indexed));
    DatabasePtr back = readDatabase(written);
    ASSERT_NE(back, nullptr);
    // A second check on the numbering: the database made by the reader, with its objects at other
    // addresses, must be written to the same bytes.
    EXPECT_EQ(writeDatabase(*back), written);
    cutReferences(*back);
    // Both databases hold references to the same graph. They let go first, so that the last unlink
    // of the root can free it.
    byNumber.clear();
    indexed.clear();
    root->children.setArraySize(0);
    root->unlink();
  }
}

TEST_F(BinaryStream, ForwardTargetTakesOneReferencePerStrongLink) {
  cNode* root = node(1);
  cNode* target = node(2);
  root->pPeer = target;  // weak, and the first encounter: target is object 1
  root->children.setArraySize(3);
  for (int i = 0; i < 3; ++i) root->children.set(i, target);
  DatabasePtr back = readDatabase(writeTree(root));
  ASSERT_NE(back, nullptr);
  cNode* copy = cNode::dynamicCast(back->getObject(1));
  ASSERT_NE(copy, nullptr);
  // One reference is the database's and three are the children's. The weak pPeer, which met the
  // target first, adds none; counting it would give 5.
  EXPECT_EQ(copy->getRefCount(), 4);
  EXPECT_EQ(static_cast<cNode*>(back->getObject(0))->pPeer, copy);
  // The array of the source holds three references, so the target lives on until the root goes.
  target->unlink();
  root->unlink();
}

// ---------------------------------------------------------------------------------------------
// Schema evolution: streams of an older form of a class read into today's form

TEST_F(BinaryStream, RemovedFieldsAreSkippedAndAddedOnesKeepTheirDefaults) {
  // The old form is written from a class of its own, whose name is then replaced in the bytes.
  // Both names have seven characters, so the stored name length and all offsets stay valid; keep
  // that when renaming.
  StreamTest::cEvoOld* old = make<StreamTest::cEvoOld>();
  old->a = 11;
  old->removed = 99;
  old->title.set("kept");
  old->gone.setArraySize(3);
  old->b = 22;
  for (uint32_t order : kOrders) {
    const Bytes s = kormelin_test::patched(writeTree(old, order), "cEvoOld", "cEvoNew");
    DatabasePtr back = readDatabase(s);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    const auto* now = StreamTest::cEvoNew::dynamicCast(back->getRootObject());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->a, 11);
    EXPECT_STREQ(now->title.getText(), "kept");
    // Fields are matched by name, but each value is found by passing over those before it. If too
    // few or too many bytes were skipped for a field that is gone, the ones stored after it would
    // come out wrong.
    EXPECT_EQ(now->b, 22);
    // No value for this field is in the stream, so 55 is what the new object gave itself when it
    // was made. The reader must leave such fields alone instead of zeroing them.
    EXPECT_EQ(now->added, 55u);
    EXPECT_EQ(now->extra.getSize(), 0);
  }
  old->unlink();
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
}

TEST_F(BinaryStream, ParentThatIsNowAMoreDistantAncestor) {
  // The stream names the direct parent of the old form. Today another class stands between the
  // two, and the reader accepts that as long as the stored parent is still an ancestor; a class
  // not below its stored parent is refused, as a case built by hand shows.
  StreamTest::cLeafOld* old = make<StreamTest::cLeafOld>();
  old->base = 5;
  old->own = 6;
  DatabasePtr back = readDatabase(kormelin_test::patched(writeTree(old), "cLeafOld", "cLeafNew"));
  ASSERT_NE(back, nullptr) << DiagnosisLog::all();
  const auto* now = StreamTest::cLeafNew::dynamicCast(back->getRootObject());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->base, 5);
  EXPECT_EQ(now->own, 6);
  // The class that came in between has no values in the stream, so its field keeps its default.
  EXPECT_EQ(now->mid, 77u);
  old->unlink();
}

TEST_F(BinaryStream, StorageSizeChangeFailsWhileStrict) {
  // The same field has two bytes in cSizeOld and four in cSizeNew. The message gives the program's
  // size first and the stream's second, here 4 != 2.
  StreamTest::cSizeOld* narrow = make<StreamTest::cSizeOld>();
  narrow->v = 0x1234;
  narrow->after = 0x5678;
  const Bytes grown = kormelin_test::patched(writeTree(narrow), "cSizeOld", "cSizeNew");
  EXPECT_EQ(readDatabase(grown), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(
      zuvo::ERROR, "in class [StreamTest::cSizeNew] : storage size not match.\nfield [StreamTest::vField] : 4 != 2.\n"))
      << DiagnosisLog::all();

  // Without the strict check the stream's size rules: a wider value cannot come from two
  // bytes (the read fails rather than taking bytes of the next field) ...
  ChunkProcessorBinary::_strictFieldSize = false;
  DiagnosisLog::entries.clear();
  EXPECT_EQ(readDatabase(grown), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::WARNING, "failed restoring from binary\n")) << DiagnosisLog::all();

  // ... and a narrower one takes what it needs of the stored bytes and passes the rest.
  StreamTest::cSizeNew* wide = make<StreamTest::cSizeNew>();
  // The value needs more than 16 bits on purpose. Its little-endian bytes are 45 23 01 00; the
  // two-byte field takes the first two, which gives 0x2345, and the other two are passed over.
  wide->v = 0x00012345;
  wide->after = 7;
  DiagnosisLog::entries.clear();
  DatabasePtr back = readDatabase(kormelin_test::patched(writeTree(wide), "cSizeNew", "cSizeOld"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(
      zuvo::WARNING,
      "in class [StreamTest::cSizeOld] : storage size not match.\nfield [StreamTest::vField] : 2 != 4.\n"))
      << DiagnosisLog::all();
  const auto* now = StreamTest::cSizeOld::dynamicCast(back->getRootObject());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->v, 0x2345);
  // Shows that the unused half of the wider value was really passed; otherwise this field would
  // start two bytes too early.
  EXPECT_EQ(now->after, 7);
  wide->unlink();
  narrow->unlink();
}

TEST_F(BinaryStream, RequiredFieldOrClassThatIsGoneFailsTheRead) {
  StreamTest::cReqOld* old = make<StreamTest::cReqOld>();
  // The flag that makes a field or class required travels in the stream, so the writing side
  // decides that a reader without it must give up. The same object serves twice: once the class is
  // found but lacks the field, once the class itself is unknown.
  EXPECT_EQ(readDatabase(kormelin_test::patched(writeTree(old), "cReqOld", "cReqNew")), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "in class [StreamTest::cReqNew] : required field [must] missing.\n"))
      << DiagnosisLog::all();
  DiagnosisLog::entries.clear();
  EXPECT_EQ(readDatabase(kormelin_test::patched(writeTree(old), "cReqOld", "cGoneX1")), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "missing required class [StreamTest::cGoneX1].\n"))
      << DiagnosisLog::all();
  old->unlink();
}

// ---------------------------------------------------------------------------------------------
// Streams built by hand from the format description

// A body that begins with no meta entries, the name "db", no libraries and the classes
// kormelin::Object (1), StreamTest::cOther (2, field tag u32) and StreamTest::cNode (3, fields
// id u32, pNext reference, children reference array).
StreamBuilder standardHead(bool big, bool withLibraryEnd = true) {
  StreamBuilder b(big);
  // The 0 ends the meta entries. A null name is stored as a single zero length, and that is how
  // each list in the body ends.
  b.u8(0).name("db");
  if (withLibraryEnd) b.name(nullptr);
  return b;
}

void standardClasses(StreamBuilder& b) {
  // A class entry is its name, a flag that is 1 when the class is required, the number of its
  // parent and then its fields. Classes are numbered from 1 in the order listed, and parent 0
  // means none, so a parent has to come before its children.
  b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
  b.name("StreamTest::cOther").u8(1).s16(1).name("tag").u8(0).s16(4).name(nullptr);
  b.name("StreamTest::cNode").u8(1).s16(1);
  // A field entry is its name, a required flag and its storage size. Size 2 is a reference. Size 0
  // means that each value brings its own 32-bit length, which lets a reader pass over a field it
  // does not know.
  b.name("id").u8(1).s16(4).name("pNext").u8(0).s16(2).name("children").u8(0).s16(0).name(nullptr);
}

// A stream of the standard classes, the given symbols and objects.
Bytes standardStream(bool big, const std::function<void(StreamBuilder&)>& symbolsAndObjects,
                     const std::function<void(StreamBuilder&)>& moreClasses = nullptr) {
  StreamBuilder b = standardHead(big);
  standardClasses(b);
  // Classes added here follow the three standard ones and so get the numbers from 4 on; the
  // records of the cases below rely on that.
  if (moreClasses) moreClasses(b);
  b.name(nullptr);
  symbolsAndObjects(b);
  return b.finish();
}

// An object record of class cOther with its tag.
void otherRecord(StreamBuilder& b, uint32_t tag) { b.s16(2).u32(4).u32(tag); }

// An object record of class cNode: id, pNext and the children's reference values.
void nodeRecord(StreamBuilder& b, uint32_t id, int next, const std::vector<int>& children) {
  // The record length counts all that follows it: 4 for the id, 2 for pNext, 4 for the length of
  // the children's value, 4 for the count and 2 per child. With three children that is 20, and the
  // value's own length, count included, is 10.
  b.s16(3).u32(static_cast<uint32_t>(4 + 2 + 4 + 4 + 2 * children.size()));
  b.u32(id).s16(next).u32(static_cast<uint32_t>(4 + 2 * children.size())).s32(static_cast<int>(children.size()));
  // Reference values are 0 for null, 10001 plus the index for an object of the stream, and -1, -2
  // and so on for the first, second and further imports.
  for (int c : children) b.s16(c);
}

// The first null name ends the export list, the second the import list.
void noSymbols(StreamBuilder& b) { b.name(nullptr).name(nullptr); }

// No symbols and no objects.
void noObjects(StreamBuilder& b) {
  noSymbols(b);
  b.s16(0);
}

// A stream of the standard classes (and moreClasses), no symbols, and count object records
// written by records.
Bytes objectStream(bool big, int count, const std::function<void(StreamBuilder&)>& records,
                   const std::function<void(StreamBuilder&)>& moreClasses = nullptr) {
  return standardStream(
      big,
      [&](StreamBuilder& b) {
        noSymbols(b);
        // The count is written as given and is not compared with what records adds, so a case can
        // announce more objects than it writes.
        b.s16(count);
        records(b);
      },
      moreClasses);
}

// One stream and what is to come of it. build is run for both byte orders, so a case must use the
// builder's typed calls and not fixed byte sequences.
struct HandCase {
  const char* what;
  std::function<Bytes(bool big)> build;
  bool accepted;
  zuvo::ErrorLevel level;  // of the expected diagnosis, when text is given
  // May be null. For an accepted case that means the log must stay empty; for a refused one it
  // leaves the diagnosis unchecked.
  const char* text;
  // Run only when a database came back; null when there is nothing more to look at.
  std::function<void(ObjectDatabase&)> check;
};

std::vector<HandCase> handCases() {
  using zuvo::ERROR;
  using zuvo::WARNING;
  return {
      {"one object",
       [](bool big) { return objectStream(big, 1, [](StreamBuilder& b) { otherRecord(b, 0x01020304); }); }, true, ERROR,
       nullptr,
       [](ObjectDatabase& db) {
         ASSERT_EQ(db.getNumObjects(), 1);
         EXPECT_STREQ(db.getName().getText(), "db");
         // The four bytes of the tag all differ, so reading them in the wrong order cannot give
         // the same number.
         EXPECT_EQ(cOther::dynamicCast(db.getRootObject())->tag, 0x01020304u);
       }},
      {"meta entries, an unknown key dropped",
       [](bool big) {
         StreamBuilder b(big);
         // A meta entry is a key byte and a text, and key 0 ends them. The reader has to consume
         // the text of the unknown key 9 as well, or it could not find the entry with key 7 behind
         // it. It drops the entry without a message.
         b.u8(5).text("note").u8(9).text("dropped").u8(7).text("StreamTest::cOther").u8(0).name("db").name(nullptr);
         standardClasses(b);
         b.name(nullptr);
         noSymbols(b);
         b.s16(1);
         otherRecord(b, 5);
         return b.finish();
       },
       true, ERROR, nullptr,
       [](ObjectDatabase& db) {
         EXPECT_STREQ(db.getMetaInfo(ObjectDatabase::kMETA_COMMENT).getText(), "note");
         EXPECT_STREQ(db.getMetaInfo(ObjectDatabase::kMETA_ROOTCLASS).getText(), "StreamTest::cOther");
         EXPECT_TRUE(db.getMetaInfo(ObjectDatabase::kMETA_AUTHOR).isEmpty());
       }},
      {"libraries are read and passed over",
       [](bool big) {
         StreamBuilder b(big);
         // A library entry is a name and a 32-bit version. With _verifyClass off, neither a
         // library the program does not have nor a negative version matters, but both must be read
         // to reach the class table.
         b.u8(0).name("db").name("StreamTest").s32(3).name("Elsewhere").s32(-4).name(nullptr);
         standardClasses(b);
         b.name(nullptr);
         noSymbols(b);
         b.s16(0);
         return b.finish();
       },
       true, ERROR, nullptr, [](ObjectDatabase& db) { EXPECT_EQ(db.getNumObjects(), 0); }},
      {"optional class the program lacks, without objects",
       [](bool big) {
         // The flag 0 marks the class as optional, so not finding it is no error while no object
         // uses it. Its field is marked required, and that is not held against the stream either.
         return standardStream(big, noObjects, [](StreamBuilder& b) {
           b.name("Nobody::cGhost").u8(0).s16(1).name("x").u8(1).s16(4).name(nullptr);
         });
       },
       true, ERROR, nullptr, nullptr},
      {"stream fields the class lacks are passed over by size and by length word",
       [](bool big) {
         StreamBuilder b = standardHead(big);
         b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
         b.name("StreamTest::cOther").u8(1).s16(1);
         b.name("old").u8(0).s16(2).name("tag").u8(0).s16(4).name("blob").u8(0).s16(0).name("old2").u8(0).s16(1).name(
             nullptr);
         b.name(nullptr);
         noSymbols(b);
         // The length, 14, covers old with 2 bytes, tag with 4, blob with a length word and its 3
         // bytes, and old2 with 1. The tag comes out as 42 only if the two bytes of 0xFFFF before
         // it are passed over by the size in the field table.
         b.s16(1).s16(2).u32(2 + 4 + 4 + 3 + 1).u16(0xFFFF).u32(42).u32(3).u8(1).u8(2).u8(3).u8(9);
         return b.finish();
       },
       true, ERROR, nullptr, [](ObjectDatabase& db) { EXPECT_EQ(cOther::dynamicCast(db.getRootObject())->tag, 42u); }},
      {"forward, backward and self references",
       [](bool big) {
         return objectStream(big, 2, [](StreamBuilder& b) {
           // The first record refers to the second before that one is read, to itself while it is
           // being read, and to null; the second refers back.
           nodeRecord(b, 1, 10002, {10001, 0, 10002});
           nodeRecord(b, 2, 10001, {});
         });
       },
       true, ERROR, nullptr,
       [](ObjectDatabase& db) {
         auto* first = cNode::dynamicCast(db.getObject(0));
         auto* second = cNode::dynamicCast(db.getObject(1));
         ASSERT_TRUE(first != nullptr && second != nullptr);
         EXPECT_EQ(first->pNext, second);
         EXPECT_EQ(second->pNext, first);
         ASSERT_EQ(first->children.getSize(), 3);
         EXPECT_EQ(first->children[0], first);
         EXPECT_EQ(first->children[1], nullptr);
         EXPECT_EQ(first->children[2], second);
         // One reference is the database's, one is first->pNext's and one is the last child's. The
         // links were made after the fact, when the object existed, and are counted like the
         // others.
         EXPECT_EQ(second->getRefCount(), 3);
       }},
      {"imports are recorded and wait for resolution",
       [](bool big) {
         return standardStream(big, [](StreamBuilder& b) {
           // The first null name is the empty export list; the import list then has one name,
           // which both references of the record use as -1.
           b.name(nullptr).name("stage/mesh").name(nullptr).s16(1);
           nodeRecord(b, 1, -1, {-1});
         });
       },
       true, ERROR, nullptr,
       [](ObjectDatabase& db) {
         EXPECT_FALSE(db.isResolved());
         EXPECT_EQ(db.getRootObject(), nullptr);
         // Unsolved entries are kept per place that waits, not per name: one for pNext and one for
         // the child, both for stage/mesh. Each also records the class that its field accepts.
         ASSERT_EQ(db.getNumUnsolvedSymbols(), 2);
         EXPECT_STREQ(db.getUnsolvedSymbol(0).first.getText(), "stage/mesh");
         EXPECT_EQ(db.getUnsolvedSymbol(1).second, cNode::getClassObject());
       }},
      {"exports are registered by global id",
       [](bool big) {
         return standardStream(big, [](StreamBuilder& b) {
           // An export is a name and a reference value; 10002 stands for the second object, so the
           // lookup must give tag 2.
           b.name("second").s16(10002).name(nullptr).name(nullptr).s16(2);
           otherRecord(b, 1);
           otherRecord(b, 2);
         });
       },
       true, ERROR, nullptr,
       [](ObjectDatabase& db) { EXPECT_EQ(cOther::dynamicCast(db.getExportObject("second"))->tag, 2u); }},
      {"a field listed twice is read once",
       [](bool big) {
         StreamBuilder b = standardHead(big);
         b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
         b.name("StreamTest::cOther").u8(1).s16(1).name("tag").u8(0).s16(4).name("tag").u8(0).s16(4).name(nullptr);
         b.name(nullptr);
         noSymbols(b);
         // The record has both values, eight bytes. The first, 5, is taken; the second must still
         // be passed over, although its value is not used.
         b.s16(1).s16(2).u32(8).u32(5).u32(6);
         return b.finish();
       },
       true, WARNING, "in class [StreamTest::cOther] : field [tag] listed twice.\n",
       [](ObjectDatabase& db) { EXPECT_EQ(cOther::dynamicCast(db.getRootObject())->tag, 5u); }},
      {"forward reference of the wrong class is refused",
       [](bool big) {
         return objectStream(big, 2, [](StreamBuilder& b) {
           // Object 2 is a cOther, while pNext and children take cNodes. That is known only once
           // its record has been read, so the refusal comes after the first record is complete.
           nodeRecord(b, 1, 10002, {10002});
           otherRecord(b, 3);
         });
       },
       true, WARNING, "field [pNext] : object of class [StreamTest::cOther] refused\n",
       [](ObjectDatabase& db) {
         const cNode* n = cNode::dynamicCast(db.getObject(0));
         EXPECT_EQ(n->pNext, nullptr);
         EXPECT_EQ(n->children[0], nullptr);
         // Only the database's reference is left: a refused link must not leave a count behind, or
         // the object would not be freed.
         EXPECT_EQ(db.getObject(1)->getRefCount(), 1);
       }},
      {"forward array elements of the wrong class among right ones are refused one by one",
       [](bool big) {
         return objectStream(big, 4, [](StreamBuilder& b) {
           // Elements 1 and 4 name the cOther, with right ones before, between and after them, so
           // that refusing one element must not shift or clear the others.
           nodeRecord(b, 1, 0, {10002, 10003, 10002, 10004, 10003});
           nodeRecord(b, 2, 0, {});
           otherRecord(b, 3);
           nodeRecord(b, 4, 0, {});
         });
       },
       true, WARNING, "field [children] : object of class [StreamTest::cOther] refused\n",
       [](ObjectDatabase& db) {
         const cNode* n = cNode::dynamicCast(db.getObject(0));
         ASSERT_EQ(n->children.getSize(), 5);
         EXPECT_EQ(n->children[0], db.getObject(1));
         EXPECT_EQ(n->children[1], nullptr);
         EXPECT_EQ(n->children[2], db.getObject(1));
         EXPECT_EQ(n->children[3], db.getObject(3));
         EXPECT_EQ(n->children[4], nullptr);
         EXPECT_EQ(db.getObject(1)->getRefCount(), 3);
         EXPECT_EQ(db.getObject(2)->getRefCount(), 1);
         // One message per refused element is expected, even though both name the same object.
         int refusals = 0;
         for (const auto& entry : DiagnosisLog::entries) refusals += entry.text.find("refused") != std::string::npos;
         EXPECT_EQ(refusals, 2);
       }},
      {"forward references of the wrong class held by several objects are refused in each",
       [](bool big) {
         return objectStream(big, 4, [](StreamBuilder& b) {
           // Object 4 is the cOther. It is refused at first->pNext, at the one child of the second
           // and at both children of the third, which makes the four messages counted below;
           // second->pNext names a cNode and stays.
           nodeRecord(b, 1, 10004, {});
           nodeRecord(b, 2, 10003, {10004});
           nodeRecord(b, 3, 0, {10004, 10004});
           otherRecord(b, 4);
         });
       },
       true, WARNING, "field [pNext] : object of class [StreamTest::cOther] refused\n",
       [](ObjectDatabase& db) {
         const cNode* first = cNode::dynamicCast(db.getObject(0));
         const cNode* second = cNode::dynamicCast(db.getObject(1));
         const cNode* third = cNode::dynamicCast(db.getObject(2));
         ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
         EXPECT_EQ(first->pNext, nullptr);
         EXPECT_EQ(second->pNext, third);
         ASSERT_EQ(second->children.getSize(), 1);
         EXPECT_EQ(second->children[0], nullptr);
         ASSERT_EQ(third->children.getSize(), 2);
         EXPECT_EQ(third->children[0], nullptr);
         EXPECT_EQ(third->children[1], nullptr);
         EXPECT_EQ(db.getObject(3)->getRefCount(), 1);
         int refusals = 0;
         for (const auto& entry : DiagnosisLog::entries) refusals += entry.text.find("refused") != std::string::npos;
         EXPECT_EQ(refusals, 4);
       }},
      {"a null reference replaces the part an object gave itself when it was made",
       [](bool big) {
         // The record is of class 4, the cPrimed added after the standard classes, and has just
         // one reference, 0. A reader that treated null as nothing to do would leave the part from
         // the constructor in place.
         return objectStream(
             big, 1, [](StreamBuilder& b) { b.s16(4).u32(2).s16(0); },
             [](StreamBuilder& b) {
               b.name("StreamTest::cPrimed").u8(1).s16(1).name("pPart").u8(0).s16(2).name(nullptr);
             });
       },
       true, ERROR, nullptr,
       [](ObjectDatabase& db) {
         const auto* primed = StreamTest::cPrimed::dynamicCast(db.getObject(0));
         ASSERT_NE(primed, nullptr);
         EXPECT_EQ(primed->pPart, nullptr);
       }},
      {"backward reference of the wrong class is refused",
       [](bool big) {
         return objectStream(big, 2, [](StreamBuilder& b) {
           // The cOther comes first here, so its class is known when the reference to it is read.
           // The outcome must be the same as for a forward reference.
           otherRecord(b, 3);
           nodeRecord(b, 1, 10001, {});
         });
       },
       true, WARNING, "field [pNext] : object of class [StreamTest::cOther] refused\n",
       [](ObjectDatabase& db) { EXPECT_EQ(cNode::dynamicCast(db.getObject(1))->pNext, nullptr); }},
      {"wrong magic",
       [](bool big) {
         Bytes s = standardStream(big, noObjects);
         // Changes the first byte, which is part of the magic in either byte order.
         s[0] = 'Q';
         return s;
       },
       false, ERROR, nullptr, nullptr},
      {"header cut short",
       [](bool big) {
         Bytes s = standardStream(big, noObjects);
         // Ten of the sixteen header bytes: the magic is complete and valid, so the message is
         // about the length.
         s.resize(10);
         return s;
       },
       false, ERROR, "ChunkProcessorBinary : stream ends inside the header.\n", nullptr},
      {"required class the program lacks",
       [](bool big) {
         // The same class as in the accepted case above, but flagged 1, which alone turns its
         // absence into an error.
         return standardStream(big, noObjects,
                               [](StreamBuilder& b) { b.name("Nobody::cGhost").u8(1).s16(1).name(nullptr); });
       },
       false, ERROR, "missing required class [Nobody::cGhost].\n", nullptr},
      {"parent not before its class",
       [](bool big) {
         StreamBuilder b = standardHead(big);
         b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
         // This is the second class of the table and it names number 2, itself, as its parent,
         // where only number 1 has been listed before it.
         b.name("StreamTest::cOther").u8(1).s16(2).name(nullptr).name(nullptr);
         noSymbols(b);
         b.s16(0);
         return b.finish();
       },
       false, ERROR, "class dependency has a probrem.\n", nullptr},
      {"negative parent",
       [](bool big) {
         StreamBuilder b = standardHead(big);
         b.name("kormelin::Object").u8(1).s16(-1).name(nullptr).name(nullptr);
         noSymbols(b);
         b.s16(0);
         return b.finish();
       },
       false, ERROR, "class dependency has a probrem.\n", nullptr},
      {"class not derived from its stored parent",
       [](bool big) {
         return standardStream(big, noObjects,
                               [](StreamBuilder& b) { b.name("StreamTest::cLeaf").u8(1).s16(2).name(nullptr); });
       },
       false, ERROR, "class hierarchy not match between [StreamTest::cLeaf] and [StreamTest::cOther].\n", nullptr},
      {"class listed as its own parent",
       [](bool big) {
         // Listing cOther again makes it number 4, and its parent, number 2, is the same class.
         // The number is valid this time, so the check of the hierarchy has to catch it: a class
         // does not count as its own ancestor.
         return standardStream(big, noObjects,
                               [](StreamBuilder& b) { b.name("StreamTest::cOther").u8(1).s16(2).name(nullptr); });
       },
       false, ERROR, "class hierarchy not match between [StreamTest::cOther] and [StreamTest::cOther].\n", nullptr},
      {"required field the class lacks",
       [](bool big) {
         return standardStream(big, noObjects, [](StreamBuilder& b) {
           b.name("StreamTest::cLeaf").u8(1).s16(3).name("ghost").u8(1).s16(4).name(nullptr);
         });
       },
       false, ERROR, "in class [StreamTest::cLeaf] : required field [ghost] missing.\n", nullptr},
      {"storage size differs",
       [](bool big) {
         return standardStream(big, noObjects, [](StreamBuilder& b) {
           b.name("StreamTest::cLeaf").u8(1).s16(3).name("weight").u8(0).s16(8).name(nullptr);
         });
       },
       false, ERROR,
       "in class [StreamTest::cLeaf] : storage size not match.\nfield [StreamTest::weightField] : 4 != 8.\n", nullptr},
      {"negative storage size",
       [](bool big) {
         // The size is checked while the table is read, even for an optional class that the
         // program does not have, since skipping by a negative size would be meaningless.
         return standardStream(big, noObjects, [](StreamBuilder& b) {
           b.name("Nobody::cGhost").u8(0).s16(1).name("x").u8(0).s16(-2).name(nullptr);
         });
       },
       false, ERROR, "in class [Nobody::cGhost] : field [x] has storage size -2.\n", nullptr},
      {"negative name length",
       [](bool big) {
         StreamBuilder b(big);
         // Name lengths are signed bytes, so 0x80 is negative. It stands where the first library
         // name would begin, which is the place the message names.
         b.u8(0).name("db").u8(0x80);
         return b.finish();
       },
       false, ERROR, "ChunkProcessorBinary : bad length in the library table.\n", nullptr},
      {"object count beyond the format", [](bool big) { return objectStream(big, 22768, [](StreamBuilder&) {}); },
       false, ERROR, "ChunkProcessorBinary : object count 22768 out of range.\n", nullptr},
      {"negative object count", [](bool big) { return objectStream(big, -3, [](StreamBuilder&) {}); }, false, ERROR,
       "ChunkProcessorBinary : object count -3 out of range.\n", nullptr},
      {"fewer records than the count",
       [](bool big) {
         // Forty objects are announced and one record is written, so the reader runs into the
         // padding and the end of the stream while looking for the second.
         Bytes s = objectStream(big, 40, [](StreamBuilder& b) { otherRecord(b, 1); });
         return s;
       },
       false, ERROR, nullptr, nullptr},
      {"reference value 10000",
       [](bool big) { return objectStream(big, 1, [](StreamBuilder& b) { nodeRecord(b, 1, 10000, {}); }); }, false,
       ERROR, "ChunkProcessor : get-id(-1) is out of range.\n", nullptr},
      {"reference past the objects",
       [](bool big) { return objectStream(big, 1, [](StreamBuilder& b) { nodeRecord(b, 1, 0, {10002}); }); }, false,
       ERROR, "ChunkProcessor : get-id(1) is out of range.\n", nullptr},
      {"import index past the import list",
       [](bool big) {
         return standardStream(big, [](StreamBuilder& b) {
           b.name(nullptr).name("stage/mesh").name(nullptr).s16(1);
           // The value -2 means the import with index 1, and the list has only index 0.
           nodeRecord(b, 1, -2, {});
         });
       },
       false, ERROR, "ChunkProcessor : import-id(1) is out of range.\n", nullptr},
      {"export of an object the stream lacks",
       [](bool big) {
         return standardStream(big, [](StreamBuilder& b) {
           // The value 10005 means the object with index 4, the number in the message, in a stream
           // of one object.
           b.name("x").s16(10005).name(nullptr).name(nullptr).s16(1);
           otherRecord(b, 1);
         });
       },
       false, ERROR, "ChunkProcessor : get-id(4) is out of range.\n", nullptr},
      {"array count past its bytes",
       [](bool big) {
         // The children's value is 4 bytes long, just enough for the count itself. That leaves 0
         // bytes for a million elements, and the count is refused before it is used as a size.
         return objectStream(
             big, 1, [](StreamBuilder& b) { b.s16(3).u32(4 + 2 + 4 + 4).u32(1).s16(0).u32(4 + 0).s32(1000000); });
       },
       false, ERROR, "in class [StreamTest::cNode] : field [children] : count 1000000 does not fit 0 bytes.\n",
       nullptr},
      {"array element cut short by its value's length",
       [](bool big) {
         // Six bytes follow a count of 3. The count is not refused up front; the first four-byte
         // element is whole and the second finds only two bytes, so the failure comes from the
         // element.
         return objectStream(
             big, 1, [](StreamBuilder& b) { b.s16(4).u32(4 + 4 + 6).u32(4 + 6).s32(3).s32(1).s16(2); },
             [](StreamBuilder& b) {
               b.name("StreamTest::cValues").u8(1).s16(1).name("asl").u8(0).s16(0).name(nullptr);
             });
       },
       false, WARNING, "failed restoring from text\n", nullptr},
      {"negative array count",
       [](bool big) {
         return objectStream(big, 1,
                             [](StreamBuilder& b) { b.s16(3).u32(4 + 2 + 4 + 4).u32(1).s16(0).u32(4).s32(-1); });
       },
       false, ERROR, "in class [StreamTest::cNode] : field [children] : count -1 does not fit 0 bytes.\n", nullptr},
      {"value longer than its record",
       [](bool big) {
         // The record ends right after the length word, which claims 50 bytes. The end of the
         // record is the limit, not the end of the stream.
         return objectStream(big, 1, [](StreamBuilder& b) { b.s16(3).u32(4 + 2 + 4).u32(1).s16(0).u32(50); });
       },
       false, ERROR, "in class [StreamTest::cNode] : value of 50 bytes passes the end of its record.\n", nullptr},
      {"record longer than the stream",
       [](bool big) { return objectStream(big, 1, [](StreamBuilder& b) { b.s16(2).u32(400).u32(1); }); }, false, ERROR,
       "ChunkProcessorBinary : stream ends inside the record of object #0.\n", nullptr},
      {"object of an absent class without the body in memory",
       [](bool big) {
         // An optional class may be absent, but here an object of it exists. How this ends with
         // the body held in memory is shown by the test of records of absent classes.
         return objectStream(
             big, 1, [](StreamBuilder& b) { b.s16(4).u32(0); },
             [](StreamBuilder& b) { b.name("Nobody::cGhost").u8(0).s16(1).name(nullptr); });
       },
       false, ERROR, "ChunkProcessorBinary : the record of object #0 is of no class of this program (number 4).\n",
       nullptr},
      {"class number past the class table",
       [](bool big) { return objectStream(big, 1, [](StreamBuilder& b) { b.s16(9).u32(0); }); }, false, ERROR,
       "ChunkProcessorBinary : the record of object #0 is of no class of this program (number 9).\n", nullptr},
      {"record of an abstract class",
       [](bool big) {
         // The class is found in the program, but it is abstract and cannot make the object the
         // record asks for.
         return objectStream(
             big, 1, [](StreamBuilder& b) { b.s16(4).u32(0); },
             [](StreamBuilder& b) { b.name("kormelin::ObjectFieldAbstract").u8(1).s16(0).name(nullptr); });
       },
       false, ERROR, "ChunkProcessorBinary : class [kormelin::ObjectFieldAbstract] makes no objects.\n", nullptr},
  };
}

TEST_F(BinaryStream, HandBuiltStreamsAreAcceptedOrRejectedAsTheFormatSays) {
  for (const HandCase& c : handCases()) {
    for (bool big : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (big ? " (big-endian)" : " (little-endian)"));
      // Each case is judged by its own messages only, so nothing logged by the one before may
      // remain.
      DiagnosisLog::entries.clear();
      DatabasePtr db = readDatabase(c.build(big));
      EXPECT_EQ(db != nullptr, c.accepted) << DiagnosisLog::all();
      if (c.text != nullptr) {
        EXPECT_TRUE(DiagnosisLog::contains(c.level, c.text)) << DiagnosisLog::all();
      }
      if (db != nullptr && c.check) c.check(*db);
      if (c.accepted && c.text == nullptr) {
        EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
      }
      // After the checks, because these look at the links. Some cases tie objects to themselves or
      // to each other, and the database alone would not free those.
      if (db != nullptr) cutReferences(*db);
    }
  }
}

// A record whose lengths and array count claim far more than the stream holds.
Bytes boastfulStream(bool big) {
  return objectStream(
      big, 1,
      [](StreamBuilder& b) {
        // The record claims 0x10000000 bytes, 256 MiB, and the array 67,108,860 elements. Only 40
        // elements, 160 bytes, are there, enough for a reader to get going before the data ends.
        b.s16(4).u32(0x10000000u).u32(0x0FFFFFF0u).s32(0x03FFFFFC);
        for (int i = 0; i < 40; ++i) b.s32(i);
      },
      [](StreamBuilder& b) { b.name("StreamTest::cValues").u8(1).s16(1).name("asl").u8(0).s16(0).name(nullptr); });
}

TEST_F(BinaryStream, CountsAreTrustedOnlyAsFarAsTheBytesExist) {
  // In memory the end is known: the record is refused before anything is made.
  EXPECT_EQ(readDatabase(boastfulStream(false)), nullptr);
  EXPECT_TRUE(
      DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the record of object #0.\n"))
      << DiagnosisLog::all();

  // Through an expander the end is not known: the value's bytes are fetched as they come,
  // and the count is never used to size the array.
  const Bytes packed = kormelin_test::compress(kormelin_test::Method::kLZW, boastfulStream(true));
  // The adapter expands as it goes and cannot say how much is still to come, so the reader cannot
  // compare the record's length with the end beforehand. Hence the other message below, without an
  // object number.
  kormelin::StreamAdapterLZW reader;
  kormelin_test::openLZWReader(reader, packed);
  DiagnosisLog::entries.clear();
  ChunkProcessorBinary processor;
  // Wrapped at once, so that a database returned against expectation would still be freed.
  EXPECT_EQ(DatabasePtr(processor.parse(&reader)), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the object record.\n"))
      << DiagnosisLog::all();
}

// A stream of the test's own over a byte vector, which tells the bytes it has left or not.
class OwnStream : public kormelin::Stream {
public:
  // Only a reference to the bytes is kept, so they must outlive the stream. There is no open step
  // here, so the constructor sets mode and state itself.
  OwnStream(const Bytes& bytes, bool tells) : _bytes(bytes), _tells(tells) {
    _mode = kSTREAM_MODE_READ;
    _state = kSTREAM_STATE_OK;
  }
  bool isTerminated() const override { return _at >= _bytes.size(); }
  // The subtraction cannot wrap, since _read never moves _at past the end. kUNKNOWN_SIZE is the
  // answer of a stream that cannot tell.
  uint64_t _getBytesLeft() const override { return _tells ? _bytes.size() - _at : kUNKNOWN_SIZE; }
  unsigned _read(unsigned char* data, unsigned len) override {
    // A request past the end gives the bytes that are left, and 0 at the end; the reader has to
    // notice the short count.
    const size_t n = std::min<size_t>(len, _bytes.size() - _at);
    std::memcpy(data, _bytes.data() + _at, n);
    _at += n;
    return static_cast<unsigned>(n);
  }
  unsigned _write(const unsigned char*, unsigned) override { return 0; }
  void _flush() override {}

private:
  const Bytes& _bytes;
  bool _tells;
  size_t _at = 0;
};

// The reader's window learns where the data ends from the stream itself, whatever its class:
// a stream that can tell has the boastful record refused before anything is read, one that
// cannot has its bytes fetched as they come.
TEST_F(BinaryStream, TheWindowTakesTheEndFromTheStreamWhateverItsClass) {
  const Bytes boastful = boastfulStream(false);
  const vantortest::TempDir temp("kormelin_window");
  ASSERT_TRUE(temp.made());
  const std::string path = temp.file("boastful.kbo");
  kormelin_test::writeFile(path, boastful);
  // The two messages tell which way was taken: the first comes when the length is compared with a
  // known end, the second when the bytes ran out during fetching.
  const std::string known = "ChunkProcessorBinary : stream ends inside the record of object #0.\n";
  const std::string fetched = "ChunkProcessorBinary : stream ends inside the object record.\n";
  struct Case {
    const char* what;
    // The stream is made anew for each case, when its turn comes, since a parse uses it up.
    std::function<std::unique_ptr<kormelin::Stream>()> open;
    const std::string* text;
  };
  const Case cases[] = {
      {"memory",
       [&] {
         auto m = std::make_unique<kormelin::MemoryStream>();
         m->initializeReadBuffer(boastful.data(), static_cast<unsigned>(boastful.size()));
         return std::unique_ptr<kormelin::Stream>(std::move(m));
       },
       &known},
      {"file",
       [&] {
         auto f = std::make_unique<kormelin::FileStream>();
         EXPECT_TRUE(f->open(path.c_str(), kormelin::Stream::kSTREAM_MODE_READ));
         return std::unique_ptr<kormelin::Stream>(std::move(f));
       },
       &known},
      {"a stream that tells", [&] { return std::make_unique<OwnStream>(boastful, true); }, &known},
      {"a stream that cannot tell", [&] { return std::make_unique<OwnStream>(boastful, false); }, &fetched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<kormelin::Stream> stream = c.open();
    DiagnosisLog::entries.clear();
    ChunkProcessorBinary processor;
    EXPECT_EQ(DatabasePtr(processor.parse(stream.get())), nullptr);
    EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, *c.text)) << DiagnosisLog::all();
  }
}

TEST_F(BinaryStream, WrongMagicIsReportedWithItsValue) {
  // Eight bytes are fewer than a header needs, yet the message is about the magic: it is judged
  // first, before the rest of the header is asked for.
  const Bytes s = {'K', 'O', 'R', 'Z', 1, 0, 0, 0};
  EXPECT_EQ(readDatabase(s), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "Invalid magic-number 0x5a524f4b.\nThis stream is not acceptable.\n"))
      << DiagnosisLog::all();
  // The two accepted values are the same four letters read in either byte order, and that is how a
  // reader learns the order of a stream. KORZ, read as little-endian, is 0x5A524F4B.
  EXPECT_TRUE(ChunkProcessorBinary::isMagicNumber(0x58524F4Bu));
  EXPECT_TRUE(ChunkProcessorBinary::isMagicNumber(0x4B4F5258u));
  EXPECT_FALSE(ChunkProcessorBinary::isMagicNumber(0x5A524F4Bu));
}

// ---------------------------------------------------------------------------------------------
// Damaged streams: every cut and many corruptions of a rich stream fail cleanly

Bytes richStream(const Graph& g, uint32_t order = ChunkProcessorBinary::kBYTE_ORDER_AUTO) {
  // A stream that uses most parts of the format: name, meta entry, class table, one export and the
  // five objects of the graph. The database here takes references of its own and gives them back
  // at the end, so the graph still belongs to the caller.
  ObjectDatabase db;
  db.setName("rich");
  db.setMetaInfo("author", "tests");
  db.addObjectRecursive(g.root);
  db.setExportSymbol(g.b, "b");
  return writeDatabase(db, order);
}

TEST_F(BinaryStream, EveryCutOfAStreamFailsWithADiagnosis) {
  const Graph g = makeGraph();
  const Bytes full = richStream(g);
  for (bool crc : {false, true}) {
    ChunkProcessorBinary::_verifyCRC = crc;
    // Without the CRC check the zeros after the last record are never read: cuts inside them
    // still read. Every shorter cut fails, and says why.
    size_t firstGood = full.size();
    // Takes each proper prefix, from empty up to one byte less than the whole.
    for (size_t length = 0; length < full.size(); ++length) {
      DiagnosisLog::entries.clear();
      DatabasePtr db = readDatabase(Bytes(full.begin(), full.begin() + static_cast<long>(length)));
      if (db != nullptr) {
        if (firstGood == full.size()) firstGood = length;
        cutReferences(*db);
        continue;
      }
      // Once a cut reads, all longer ones must read too, since they differ only in the number of
      // zeros at the end.
      EXPECT_EQ(firstGood, full.size()) << "cut at " << length << " fails after a shorter one read";
      EXPECT_FALSE(DiagnosisLog::entries.empty()) << "cut at " << length;
    }
    if (crc) {
      // With the check on, no cut is accepted: the header states the full body length, and a cut
      // stream cannot supply it.
      EXPECT_EQ(firstGood, full.size());
    } else {
      // The padding is less than 32 bytes, so the first cut that reads must lie within the last
      // 31. Written as a sum to keep the unsigned arithmetic from wrapping.
      EXPECT_GT(firstGood + 32, full.size());
    }
  }
  freeGraph(g);
}

// Damage anywhere after the magic, with and without the CRC check: every refusal is a null
// database with a diagnosis, a changed body never passes the check, what is accepted holds
// no more objects than the stream has room for records, and the intact stream read after all
// of it gives the same database again.
TEST_F(BinaryStream, CorruptedStreamsNeverCrashOrLeak) {
  const Graph g = makeGraph();
  // The least an object takes of the stream: its class number and record length.
  constexpr size_t kLeastRecord = 2 + 4;
  for (uint32_t order : {ChunkProcessorBinary::kBYTE_ORDER_LITTLE, ChunkProcessorBinary::kBYTE_ORDER_BIG}) {
    SCOPED_TRACE(order == ChunkProcessorBinary::kBYTE_ORDER_BIG ? "big-endian" : "little-endian");
    const Bytes full = richStream(g, order);
    const Bytes intact = [&] {
      DatabasePtr db = readDatabase(full);
      EXPECT_NE(db, nullptr) << DiagnosisLog::all();
      // An ASSERT cannot be used in a lambda that returns a value, so failure is passed on as an
      // empty vector, and the assertion after the call ends the test.
      if (db == nullptr) return Bytes{};
      EXPECT_EQ(db->getNumObjects(), 5);
      const Bytes again = writeDatabase(*db, order);
      cutReferences(*db);
      return again;
    }();
    ASSERT_FALSE(intact.empty());

    for (bool crc : {false, true}) {
      ChunkProcessorBinary::_verifyCRC = crc;
      for (size_t n = 0; n < ChunkProcessorBinary::kHeaderSize; ++n) {
        DiagnosisLog::entries.clear();
        EXPECT_EQ(readDatabase(Bytes(full.begin(), full.begin() + static_cast<long>(n))), nullptr) << n;
        EXPECT_FALSE(DiagnosisLog::entries.empty()) << "a prefix of " << n << " bytes refused silently";
      }
    }

    // The seed is fixed for each order, so a trial number in a failure message is enough to find
    // the same damage again.
    std::mt19937 rng(order);
    int refused = 0, accepted = 0, caught = 0;
    for (int trial = 0; trial < 1500; ++trial) {
      Bytes s = full;
      const int changes = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < changes; ++k) {
        // Starts at 4 to spare the magic, since damage there would only repeat the wrong-magic
        // case.
        const size_t at = 4 + rng() % (s.size() - 4);
        // One trial in three replaces bytes with random ones; the others flip a single bit, which
        // gives lengths and counts that are only slightly off.
        s[at] = trial % 3 == 0 ? static_cast<unsigned char>(rng())
                               : static_cast<unsigned char>(s[at] ^ (1u << (rng() % 8)));
      }
      // The CRC check depends on the trial modulo 2, the kind of damage modulo 3 and the strict
      // size check modulo 5. These have no common factor, so all combinations come up within 30
      // trials.
      const bool crc = trial % 2 == 0;
      ChunkProcessorBinary::_verifyCRC = crc;
      ChunkProcessorBinary::_strictFieldSize = trial % 5 != 0;
      // Compared with the intact body and not assumed: the damage may lie in the header alone, a
      // random byte may equal the old one, and two flips may cancel out.
      const bool bodyChanged = !std::equal(s.begin() + ChunkProcessorBinary::kHeaderSize, s.end(),
                                           full.begin() + ChunkProcessorBinary::kHeaderSize);
      DiagnosisLog::entries.clear();
      DatabasePtr db = readDatabase(s);
      if (db == nullptr) {
        ++refused;
        if (crc && bodyChanged) ++caught;
        EXPECT_FALSE(DiagnosisLog::entries.empty()) << "trial " << trial << " refused silently";
        continue;
      }
      ++accepted;
      EXPECT_FALSE(crc && bodyChanged) << "trial " << trial << ": a changed body passed the CRC check";
      // With at least six bytes per record, a body of 240 bytes can hold no more than 40 objects.
      // A damaged count above that must have been refused.
      EXPECT_LE(static_cast<size_t>(db->getNumObjects()), (s.size() - ChunkProcessorBinary::kHeaderSize) / kLeastRecord)
          << "trial " << trial;
      // Damaged reference values can tie objects into new cycles, so this is needed for whatever
      // was accepted.
      cutReferences(*db);
    }
    // Both outcomes occur, and the check caught damage that the reader alone would take.
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
    EXPECT_GT(caught, 0);

    // The trials leave the switches in varying positions. Both are turned on before the intact
    // stream is read once more.
    ChunkProcessorBinary::_verifyCRC = true;
    ChunkProcessorBinary::_strictFieldSize = true;
    DiagnosisLog::entries.clear();
    DatabasePtr db = readDatabase(full);
    ASSERT_NE(db, nullptr) << DiagnosisLog::all();
    EXPECT_EQ(writeDatabase(*db, order), intact);
    EXPECT_EQ(intact, full) << "the database reads back as it was written";
    cutReferences(*db);
    EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
  }
  freeGraph(g);
}

// ---------------------------------------------------------------------------------------------
// CRC verification

TEST_F(BinaryStream, CrcVerificationRejectsBrokenBodiesOnlyWhenOn) {
  const Graph g = makeGraph();
  const Bytes good = richStream(g);
  Bytes flipped = good;
  // Flips one bit in the middle, well inside the body, and leaves the header as it was.
  flipped[good.size() / 2] ^= 0x10;
  Bytes wrongCrc = good;
  // Byte 12 is the first of the stored CRC, so here the body is intact and the header is wrong.
  wrongCrc[12] ^= 1;
  Bytes longer = good;
  kormelin_test::setWord32(longer, 8, static_cast<uint32_t>(good.size()));  // 16 past the end
  Bytes shorter = good;
  // The true length is the size less 16, so this claims 32 bytes too few. The CRC is then taken
  // over a shorter body and does not match.
  kormelin_test::setWord32(shorter, 8, static_cast<uint32_t>(good.size() - 48));

  ChunkProcessorBinary::_verifyCRC = true;
  DatabasePtr db = readDatabase(good);
  ASSERT_NE(db, nullptr) << DiagnosisLog::all();
  cutReferences(*db);
  for (const Bytes* s : {&flipped, &wrongCrc, &shorter}) {
    DiagnosisLog::entries.clear();
    EXPECT_EQ(readDatabase(*s), nullptr);
    EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "Broken CRC\n")) << DiagnosisLog::all();
  }
  DiagnosisLog::entries.clear();
  // A length past the end is refused with its own message, since there are no bytes to take the
  // CRC of.
  EXPECT_EQ(readDatabase(longer), nullptr);
  const std::string passes = "ChunkProcessorBinary : body length " + std::to_string(good.size()) +
                             " passes the end of the stream (" + std::to_string(good.size() - 16) + " bytes).\n";
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, passes)) << DiagnosisLog::all();

  // Without the check, length and CRC are not looked at.
  ChunkProcessorBinary::_verifyCRC = false;
  // The stream with the flipped bit is left out here: its body really is different, and without
  // the check nothing certain can be said about reading it.
  for (const Bytes* s : {&wrongCrc, &longer, &shorter}) {
    DatabasePtr again = readDatabase(*s);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getNumObjects(), 5);
    cutReferences(*again);
  }
  freeGraph(g);
}

TEST_F(BinaryStream, RecordsOfAbsentClassesArePassedOverInMemoryButLeaveAHole) {
  const Bytes s = objectStream(
      false, 2,
      [](StreamBuilder& b) {
        otherRecord(b, 1);
        // A record of class 4, the absent cGhost, with three bytes that the reader can only pass
        // over.
        b.s16(4).u32(3).u8(1).u8(2).u8(3);
      },
      [](StreamBuilder& b) { b.name("Nobody::cGhost").u8(0).s16(1).name("x").u8(0).s16(0).name(nullptr); });
  // The switch matters for this test, because with it on the whole body is at hand and the record
  // can be skipped by its length. The read fails all the same, later, since number 1 of the two
  // announced objects was never made.
  ChunkProcessorBinary::_verifyCRC = true;
  EXPECT_EQ(readDatabase(s), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessor : local object #1 missing.\n"))
      << DiagnosisLog::all();
}

// ---------------------------------------------------------------------------------------------
// Header-only reads, library checks, postDeserialize

TEST_F(BinaryStream, HeaderOnlyThenTheRestIntoTheSameDatabase) {
  const Graph g = makeGraph();
  const Bytes s = richStream(g);
  for (bool crc : {false, true}) {
    ChunkProcessorBinary::_verifyCRC = crc;
    kormelin::MemoryStream source;
    source.initializeReadBuffer(s.data(), static_cast<unsigned>(s.size()));
    ChunkProcessorBinary reader;
    // The database returned here is still incomplete, and the reader goes on with it in the next
    // call, so it must not be deleted in between.
    ObjectDatabase* header = reader.parseHeaderOnly(&source);
    ASSERT_NE(header, nullptr);
    EXPECT_STREQ(header->getName().getText(), "rich");
    EXPECT_STREQ(header->getMetaInfo(ObjectDatabase::kMETA_AUTHOR).getText(), "tests");
    EXPECT_EQ(header->getNumObjects(), 0);
    EXPECT_EQ(reader._classTags.getSize(), 0u);  // no further than the name
    // Null means go on with the stream from the header read. The source therefore has to stay
    // alive, and the same reader has to be used.
    ObjectDatabase* whole = reader.parse(nullptr);
    ASSERT_EQ(whole, header);
    EXPECT_EQ(whole->getNumObjects(), 5);
    EXPECT_EQ(cNode::dynamicCast(whole->getExportObject("b"))->id, 3u);
    cutReferences(*whole);
    // Both calls returned the same pointer, so there is one database to delete.
    delete whole;
  }
  freeGraph(g);
}

TEST_F(BinaryStream, LibraryVersionsAreCheckedOnlyWhenAsked) {
  StreamTest::cPicky* picky = make<StreamTest::cPicky>();
  const Bytes s = writeTree(picky);
  // The length is given so that the final zero belongs to the pattern. It keeps class names such
  // as StreamTest::cPicky from matching, since those have a colon at that place.
  const size_t at = find(s, std::string("StreamTest\0", 11)) + 11;  // the library's version word
  EXPECT_EQ(kormelin_test::word32(s, at), 3u);
  auto withVersion = [&](uint32_t v) {
    Bytes t = s;
    kormelin_test::setWord32(t, at, v);
    return t;
  };

  // Unchecked: objects see the running library's version.
  StreamTest::cPicky::seenVersion = -1;
  EXPECT_NE(readDatabase(withVersion(2)), nullptr);
  EXPECT_EQ(StreamTest::cPicky::seenVersion, 3);

  ChunkProcessorBinary::_verifyClass = true;
  DatabasePtr checked = readDatabase(withVersion(2));
  ASSERT_NE(checked, nullptr) << DiagnosisLog::all();
  // With the check on, the version in the stream is kept for the database, and objects see 2
  // although the running library is at 3.
  EXPECT_EQ(StreamTest::cPicky::seenVersion, 2);
  EXPECT_EQ(checked->getLocalLibraryVersion(StreamTest::LibStream::getLibrary()), 2);

  // Whether a version is acceptable is up to the library: it takes the older 2 and rejects 9.
  EXPECT_EQ(readDatabase(withVersion(9)), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "library <StreamTest> rejects version 9 \n")) << DiagnosisLog::all();
  Bytes renamed = s;
  // The version word starts 11 bytes after the name, so at - 5 is offset 6, the second T. Class
  // names keep their spelling, so the failure is the library's alone.
  renamed[at - 5] = 'X';  // "StreamTest" -> "StreamXest", in the library table only
  EXPECT_EQ(readDatabase(renamed), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "library not found <StreamXest> \n")) << DiagnosisLog::all();
  picky->unlink();
}

TEST_F(BinaryStream, PostDeserializeMayRejectTheStream) {
  StreamTest::cPicky* picky = make<StreamTest::cPicky>();
  // Makes the object read back refuse itself. One such object is enough to make the whole read
  // fail.
  picky->accept = false;
  EXPECT_EQ(readDatabase(writeTree(picky)), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "postDeserialize rejected by StreamTest::cPicky.\n"))
      << DiagnosisLog::all();
  picky->unlink();
}

// ---------------------------------------------------------------------------------------------
// The writer's limits

TEST_F(BinaryStream, TextsTooLongForTheirFieldsFailTheWrite) {
  ObjectDatabase db;
  db.setMetaInfo("comment", std::string(40000, 'c').c_str());
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  ChunkProcessorBinary writer;
  EXPECT_FALSE(writer.write(&sink, &db));
  // The failure is found before the first byte is handed over, so the sink does not end up with
  // part of a stream.
  EXPECT_EQ(sink.getWriteSize(), 0u);
  EXPECT_TRUE(
      DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessorBinary : a name or value is too long for the stream.\n"));
  EXPECT_FALSE(writer.write(nullptr, &db));
  EXPECT_FALSE(writer.write(&sink, nullptr));
}

TEST_F(BinaryStream, AStreamThatRefusesTheBytesFailsTheWrite) {
  ObjectDatabase db;
  kormelin::FileStream closed;  // never opened
  ChunkProcessorBinary writer;
  EXPECT_FALSE(writer.write(&closed, &db));
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessorBinary : the stream cannot be written.\n"))
      << DiagnosisLog::all();
  kormelin::FileStream readOnly;  // open, but for reading: takes nothing
  // On Linux this path is the running program itself, so the test has an existing, readable file
  // without making one.
  ASSERT_TRUE(readOnly.open("/proc/self/exe", kormelin::Stream::kSTREAM_MODE_READ));
  EXPECT_FALSE(writer.write(&readOnly, &db));
  // The closed stream above is turned down beforehand; this one is open, and only the number of
  // bytes it took shows the failure. The 32 bytes are the stream of an empty database.
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessorBinary : the stream took 0 of 32 bytes.\n"))
      << DiagnosisLog::all();
}

class StreamLimits : public BinaryStream {
protected:
  // A database of n objects in one chain-free list.
  static void fill(ObjectDatabase& db, std::vector<cNode*>& nodes, int n) {
    for (int i = 0; i < n; ++i) {
      // nodes keeps the creation references and the database takes its own, so the caller has to
      // unlink each node at the end. Node i has id i and, in a database that starts empty, index
      // i.
      nodes.push_back(node(static_cast<unsigned>(i)));
      db.addObjectOne(nodes.back());
    }
  }
};

TEST_F(StreamLimits, TheLastIdOfAStreamIs32767) {
  ObjectDatabase db;
  std::vector<cNode*> nodes;
  // References are signed 16-bit values and objects start at 10001, so 32767 - 10000 = 22767
  // objects are the most a stream can number.
  fill(db, nodes, 22767);
  db.setExportSymbol(nodes.back(), "last");
  const Bytes s = writeDatabase(db);
  DatabasePtr back = readDatabase(s);
  ASSERT_NE(back, nullptr) << DiagnosisLog::all();
  EXPECT_EQ(back->getNumObjects(), 22767);
  EXPECT_EQ(cNode::dynamicCast(back->getExportObject("last"))->id, 22766u);

  kormelin::ChunkProcessorBinary p;
  // getGlobalId needs only the database, so it is lent to the processor directly, without a write.
  // The pointer is taken back further down, before either of them is destroyed.
  p._pDatabase = &db;
  EXPECT_EQ(p.getGlobalId(nullptr), 0);
  EXPECT_EQ(p.getGlobalId(nodes[0]), 10001);
  EXPECT_EQ(p.getGlobalId(nodes.back()), 32767);
  cNode* stranger = node(0);
  // An object that the database does not have counts as index -1, which gives 10000. A reader
  // turns that value down as get-id(-1), so it cannot be taken for a real object.
  EXPECT_EQ(p.getGlobalId(stranger), 10000);
  stranger->unlink();
  p._pDatabase = nullptr;
  for (cNode* n : nodes) n->unlink();
}

TEST_F(StreamLimits, OneObjectMoreEndsTheProcess) {
  ObjectDatabase db;
  std::vector<cNode*> nodes;
  // The last object would get 10001 + 22767 = 32768, one more than a signed 16-bit value can hold.
  fill(db, nodes, 22768);
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  // The statement runs in a child process, and so does the change of the diagnosis handler, which
  // sends the message to stderr where the expected text is looked for. The test's own process
  // keeps its handler and its objects and frees the nodes afterwards.
  EXPECT_EXIT(
      {
        zuvo::Platform::setDiagnosisHandler(kormelin_test::stderrHandler);
        ChunkProcessorBinary writer;
        writer.write(&sink, &db);
      },
      ::testing::ExitedWithCode(1), "localID was overflow.\n");
  for (cNode* n : nodes) n->unlink();
}

}  // namespace
