// The edge file and its resource: the quad index lists, the outline state, the byte-for-byte
// write back, a second read, the outline vertices through an object stream, and the files the
// reader refuses (a table of truncated and inconsistent ones, run under the sanitizers too).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "game/character/EdgeResource.h"
#include "game/character/VertexArrayEdge.h"
#include "game/tests/character/CharacterFixture.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "tools/mkcharacter/EdgeFileWriter.h"

namespace {

using character_test::Bytes;
using mkcharacter::EdgeFileDesc;
using mkcharacter::EdgeVertex;

// A vertex whose every number tells where it is.
EdgeVertex numbered(uint32_t n) {
  // Vertex 7 has 7.21 in component 1 of vector 2, and 7 * 16 + 3 = 115 in word 3, so a swapped or
  // shifted field shows in the comparison. Six vectors of three floats and four words make the 88
  // bytes the tests below expect.
  EdgeVertex v;
  for (int i = 0; i < 6; ++i) {
    for (int c = 0; c < 3; ++c) v.vector[i][c] = static_cast<float>(n) + 0.1f * static_cast<float>(i) + 0.01f * static_cast<float>(c);
  }
  for (int w = 0; w < 4; ++w) v.word[w] = n * 16 + static_cast<uint32_t>(w);
  return v;
}

std::vector<EdgeVertex> vertices(uint32_t n) {
  std::vector<EdgeVertex> out;
  for (uint32_t i = 0; i < n; ++i) out.push_back(numbered(i));
  return out;
}

// Two arrays, three records, one table of two groups.
EdgeFileDesc sample() {
  // A record is name, array, first vertex, vertex count. The sizes fit exactly: "hundred" ends at
  // 100 + 8 = 108, the length of its array, and the groups 4 + 3 use up the seven indices. The
  // refusal cases rely on this, since a small change is then enough to pass a limit.
  EdgeFileDesc d;
  d.arrays = {vertices(108), vertices(8)};
  d.records = {{"hundred", 0, 100, 8}, {"empty", 0, 0, 0}, {"", 1, 0, 8}};
  d.tables = {{"hundred", {1, 2, 3, 4, 5, 6, 7}, {4, 3}}};
  return d;
}

// Gives the tests a way to put bytes into the temporary folder, a check that a resource holds
// nothing, and the index list of a display list as a vector that can be compared.
class EdgeResource : public character_test::CharacterFixture {
protected:
  std::string file(const std::string& name, const Bytes& bytes) {
    const std::string path = temp_.file(name);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
    // must return the path.
    EXPECT_TRUE(character_test::writeFile(path, bytes));
    return path;
  }
  static void expectEmpty(const cEdgeResource& r) {
    EXPECT_EQ(r.getGeometryNumber(), 0u);
    EXPECT_EQ(r.getEdgeDisplayListNumber(), 0u);
    EXPECT_EQ(r.getDisplayListNumber(), 0u);
    EXPECT_EQ(r.getVertexArrayNumber(), 0u);
    EXPECT_EQ(r.getVertexIndexTableNumber(), 0u);
    // Stricter than the result of reading a file of nothing, which leaves the one outline state.
    // After a refusal even that must be gone.
    EXPECT_EQ(r.getStateNumber(), 0u);
  }
  // The list's size counts indices, not bytes, so data plus size is the end.
  static std::vector<uint16_t> indices(const _sSerial::_sDisplayList* list) {
    return std::vector<uint16_t>(list->index._pData, list->index._pData + list->index._size);
  }
};

TEST_F(EdgeResource, EveryQuadBecomesTwoTrianglesFromItsFirstVertex) {
  cEdgeResource r;
  ASSERT_TRUE(r.deserialize(file("sample.edg", mkcharacter::edgeFileBytes(sample())).c_str(), nullptr, nullptr));
  // There is one geometry per vertex array but one display list per record, so three records over
  // two arrays give 2 and 3.
  ASSERT_EQ(r.getGeometryNumber(), 2u);
  ASSERT_EQ(r.getDisplayListNumber(), 3u);
  const _sSerial::_sDisplayList* hundred = r.getDisplayList(0);
  // A quad a, b, c, d becomes a b c and c a d. The record's first vertex is already added to the
  // indices, so the second quad starts at 104 and not at 4.
  EXPECT_EQ(indices(hundred), (std::vector<uint16_t>{100, 101, 102, 102, 100, 103, 104, 105, 106, 106, 104, 107}));
  ASSERT_EQ(hundred->primitiveList._size, 1);
  const _sSerial::_sPrimitiveList* p = hundred->primitiveList[0];
  EXPECT_EQ(p->primitiveType, 3u);
  // Eight vertices are two quads, four triangles and twelve indices.
  EXPECT_EQ(p->primitiveNumber, 4u);
  EXPECT_EQ(p->indexStart, 0u);
  EXPECT_EQ(p->indexNumber, 12u);
  EXPECT_EQ(p->vertexNumber, 8u);
  EXPECT_EQ(hundred->geometry, r.getGeometry(0));
  // No quads: no indices, no primitives.
  const _sSerial::_sDisplayList* empty = r.getDisplayList(1);
  EXPECT_EQ(empty->index._size, 0);
  // The primitive list is there even without quads, with counts of 0, so code that reads entry 0
  // needs no special case for an empty record.
  ASSERT_EQ(empty->primitiveList._size, 1);
  EXPECT_EQ(empty->primitiveList[0]->primitiveNumber, 0u);
  EXPECT_EQ(empty->primitiveList[0]->indexNumber, 0u);
  // The geometries: 88-byte vertices of the records' arrays, drawn with the given declaration.
  const _sSerial::_sGeometry* g = r.getGeometry(0);
  EXPECT_EQ(g->vertexNumber, 108u);
  EXPECT_EQ(g->strideSize, 88u);
  EXPECT_EQ(g->vertexSize, 108u * 88u);
  EXPECT_EQ(g->vertexDesc, 1u);
  EXPECT_EQ(g->vertexArray, r.getVertexArray(0));
  // Lookups: exact names; a list without a name is "".
  EXPECT_EQ(r.getDisplayListByName("empty"), r.getDisplayList(1));
  EXPECT_EQ(r.getDisplayListByName(""), r.getDisplayList(2));
  EXPECT_EQ(r.getDisplayListByName("Hundred"), nullptr);
  ASSERT_NE(r.getVertexIndexTableByName("hundred"), nullptr);
  EXPECT_EQ(r.getVertexIndexTableByName("hundred")->groupSizes, (std::vector<uint32_t>{4, 3}));
  EXPECT_EQ(r.getVertexIndexTableByName("HUNDRED"), nullptr);
}

// The index count is the vertex count * 3 / 2, rounded down: 6 gives 9 and 5 gives 7. Whole quads
// fill six each and what is left over repeats the record's first vertex, which makes a triangle
// without area. The triangle count is the index count / 3, so 7 indices give 2 triangles and one
// index that is not drawn.
TEST_F(EdgeResource, CountsThatAreNoMultipleOfFourPointTheRestAtTheFirstVertex) {
  EdgeFileDesc d;
  d.arrays = {vertices(20)};
  d.records = {{"six", 0, 10, 6}, {"five", 0, 3, 5}};
  cEdgeResource r;
  ASSERT_TRUE(r.deserialize(file("odd.edg", mkcharacter::edgeFileBytes(d)).c_str(), nullptr, nullptr));
  EXPECT_EQ(indices(r.getDisplayList(0)), (std::vector<uint16_t>{10, 11, 12, 12, 10, 13, 10, 10, 10}));
  EXPECT_EQ(r.getDisplayList(0)->primitiveList[0]->primitiveNumber, 3u);
  EXPECT_EQ(indices(r.getDisplayList(1)), (std::vector<uint16_t>{3, 4, 5, 5, 3, 6, 3}));
  EXPECT_EQ(r.getDisplayList(1)->primitiveList[0]->primitiveNumber, 2u);
}

// The state does not come from the file: the resource makes it on each successful read, even when
// the file has no arrays, records or tables.
TEST_F(EdgeResource, AFileOfNothingStillHasTheOutlineState) {
  cEdgeResource r;
  ASSERT_TRUE(r.deserialize(file("nothing.edg", mkcharacter::edgeFileBytes({})).c_str(), nullptr, nullptr));
  EXPECT_EQ(r.getGeometryNumber(), 0u);
  EXPECT_EQ(r.getDisplayListNumber(), 0u);
  EXPECT_EQ(r.getVertexIndexTableNumber(), 0u);
  ASSERT_EQ(r.getStateNumber(), 1u);
  const _sSerial::_sState* s = r.getState(0);
  EXPECT_STREQ(s->shaderName.getText(), "edgeW2");
  EXPECT_EQ(s->fillType, 2);
  EXPECT_EQ(s->cullMode, 2);
  EXPECT_EQ(s->blendMode, 0);
  EXPECT_EQ(s->blendSrc, 4);
  EXPECT_EQ(s->blendDst, 5);
  EXPECT_EQ(s->depthBias, 1);
  EXPECT_FLOAT_EQ(s->depthBiasRate, 100.0f);
  EXPECT_FLOAT_EQ(s->depthBiasSlope, 5.0f);
  // Without a manager nothing is attached and none is remembered.
  EXPECT_EQ(s->driverObject, nullptr);
  EXPECT_EQ(r.getShaderDriverManager(), nullptr);
}

TEST_F(EdgeResource, WhatWasReadWritesBackByteForByte) {
  writeCharacters();
  const Bytes tree = character_test::readFile("data/CHARACTER/Rookie/Rookie.edg");
  // Without this a tree that was not written would give empty bytes, and the loop would fail on
  // the read instead of naming the cause.
  ASSERT_FALSE(tree.empty());
  // The tree's file and the sample both go through, so names, the empty record, the unnamed record
  // and the table with its groups must come back in their stored order.
  for (const Bytes& bytes : {tree, mkcharacter::edgeFileBytes(sample())}) {
    cEdgeResource r;
    ASSERT_TRUE(r.deserialize(file("in.edg", bytes).c_str(), nullptr, nullptr));
    const std::string out = temp_.file("out.edg");
    // serialize() answers 0 for success, the opposite sense of deserialize(), which answers true.
    EXPECT_EQ(r.serialize(out.c_str()), 0);
    EXPECT_EQ(character_test::readFile(out), bytes);
  }
  // A file that cannot be made is no success.
  cEdgeResource r;
  EXPECT_NE(r.serialize(temp_.file("no-such-folder/out.edg").c_str()), 0);
}

// Reading again must replace and not append. The second file has fewer of everything and no table,
// so anything left from the first shows in a count or a name lookup, and the outline state must
// still be one, not two.
TEST_F(EdgeResource, ASecondReadLeavesOnlyItsOwnObjects) {
  cEdgeResource r;
  ASSERT_TRUE(r.deserialize(file("first.edg", mkcharacter::edgeFileBytes(sample())).c_str(), nullptr, nullptr));
  EdgeFileDesc second;
  second.arrays = {vertices(4)};
  second.records = {{"second", 0, 0, 4}};
  ASSERT_TRUE(r.deserialize(file("second.edg", mkcharacter::edgeFileBytes(second)).c_str(), nullptr, nullptr));
  EXPECT_EQ(r.getGeometryNumber(), 1u);
  ASSERT_EQ(r.getDisplayListNumber(), 1u);
  EXPECT_STREQ(r.getDisplayList(0)->getName(), "second");
  EXPECT_EQ(r.getEdgeDisplayList(0)->name, "second");
  EXPECT_EQ(r.getDisplayListByName("hundred"), nullptr);
  EXPECT_EQ(r.getVertexIndexTableNumber(), 0u);
  EXPECT_EQ(r.getStateNumber(), 1u);
}

TEST_F(EdgeResource, AnArrayThroughAnObjectStreamKeepsEveryVectorAndWord) {
  const kormelin::ClassObject* c = _sSerial::cVertexArrayEdge::getClassObject();
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->getClassName(), "_sSerial::cVertexArrayEdge");
  EXPECT_TRUE(c->isSubClassOf(_sSerial::_sVertexArray::getClassObject()));
  // The created object is held by a plain pointer and given back with unlink() at the end, like
  // the one the reader returns.
  auto* array = static_cast<_sSerial::cVertexArrayEdge*>(c->_create());
  ASSERT_NE(array, nullptr);
  // A new array has no vertices and a null buffer; setVertexNumber() has to come before anything
  // is written through getBuffer().
  EXPECT_EQ(array->getVertexNumber(), 0u);
  EXPECT_EQ(array->getBuffer(), nullptr);
  const auto* field = kormelin::ArrayFieldAbstract::dynamicCast(c->getFieldByName("array"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getPrimitiveSize(), 88);
  EXPECT_STREQ(field->getArgTypeName(), "cVertexEdge");
  // Entered in the object system as one of the _sSerial library's classes; the field's class
  // below the element's array kind.
  EXPECT_EQ(kormelin::Object::getObjectSystem()->getClassByName("_sSerial::cVertexArrayEdge"), c);
  EXPECT_EQ(c->_pOwnerLibrary, _sSerial::Lib_sSerial::getLibrary());
  const kormelin::ClassObject* kind = kormelin::ArrayField<_sSerial::cVertexEdge>::getClassObject();
  ASSERT_NE(kind, nullptr);
  EXPECT_STREQ(kind->_pName, "kormelin::ArrayField<_sSerial::cVertexEdge>");
  EXPECT_STREQ(field->_pRTTI->_pName, "_sSerial::arrayField");
  EXPECT_EQ(field->_pRTTI->_pSuperClass, kind);
  kormelin::PrimitiveField<_sSerial::cVertexEdge>::registerClass();
  EXPECT_STREQ(kormelin::PrimitiveField<_sSerial::cVertexEdge>::getClassObject()->_pName,
               "kormelin::PrimitiveField<_sSerial::cVertexEdge>");
  // Another format's array is no outline array.
  kormelin::Object* other = _sSerial::_sVertexArrayPNT::getClassObject()->_create();
  // The class object's dynamicCast() answers null for an object of another class, which is what
  // makes the cast of the reader's result further down dependable.
  EXPECT_EQ(c->dynamicCast(other), nullptr);
  other->unlink();
  array->setVertexNumber(5);
  auto* v = static_cast<_sSerial::cVertexEdge*>(array->getBuffer());
  for (uint32_t i = 0; i < 5; ++i) {
    // The numbers start at 3, so vertex 0 holds 3.0 and upward.
    const EdgeVertex n = numbered(i + 3);
    for (int k = 0; k < 6; ++k) v[i].vector[k] = {n.vector[k][0], n.vector[k][1], n.vector[k][2]};
    for (int w = 0; w < 4; ++w) v[i].word[w] = n.word[w];
  }

  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  {
    // The writer lives in a block of its own and is gone before the sink's bytes are read.
    kormelin::Serializer writer;
    ASSERT_TRUE(writer.serialize(array, "edge.kbo", "edge", &sink));
  }
  kormelin::MemoryStream source;
  source.initializeReadBuffer(sink.getWriteData(), sink.getWriteSize());
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserialize("edge.kbo", &source);
  // The root comes back as a plain Object. It is cast through the class object first, so a wrong
  // class ends at the ASSERT_NE and not in a bad read.
  auto* back = static_cast<_sSerial::cVertexArrayEdge*>(c->dynamicCast(root));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getVertexNumber(), 5u);
  // Comparing raw bytes works because the vertex has no padding: 6 * 3 * 4 + 4 * 4 = 88.
  EXPECT_EQ(std::memcmp(back->getBuffer(), array->getBuffer(), 5 * 88), 0);
  back->unlink();
  array->unlink();
}

// Each case damages the sample file; the resource refuses it and keeps nothing, also when it
// held a good file before.
TEST_F(EdgeResource, TruncatedAndInconsistentFilesAreRefused) {
  const Bytes good = mkcharacter::edgeFileBytes(sample());
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // Lengths 0 to 64 are tried one by one, which covers the records and reaches into the two counts
  // after them. From there steps of 97 bytes are enough to cut through the vertices and the table.
  // The full length is not among them, since that file is good.
  for (size_t cut = 0; cut < good.size(); cut += cut < 64 ? 1 : 97) cases.push_back({"truncated", Bytes(good.begin(), good.begin() + cut)});
  // The change is made to the description before it is written, so the file's layout stays whole
  // and just the meaning is wrong. The parameter is a plain function pointer, which the lambdas
  // below can become because they capture nothing.
  auto changed = [](void (*change)(EdgeFileDesc&)) {
    EdgeFileDesc d = sample();
    change(d);
    return mkcharacter::edgeFileBytes(d);
  };
  cases.push_back({"geometry index past the arrays", changed([](EdgeFileDesc& d) { d.records[0].geometryIndex = 2; })});
  // 100 + 12 = 112, past the array's 108 vertices.
  cases.push_back({"quads past the array", changed([](EdgeFileDesc& d) { d.records[0].vertexNumber = 12; })});
  // The array is long enough, 65532 + 8 = 65540, so the bounds check passes. What fails is the
  // 16-bit index: the last vertex would be 65539, which would wrap to 3.
  cases.push_back({"quads past 65536", changed([](EdgeFileDesc& d) {
                     d.arrays[0] = vertices(65540);
                     d.records[0] = {"far", 0, 65532, 8};
                   })});
  // 4 + 1 = 5 still fits the seven indices, so it is the group's size that must be refused; the
  // same holds for the single group of five. With 4 + 4 = 8 below, the sizes are fine and the sum
  // is too large.
  cases.push_back({"a group of one", changed([](EdgeFileDesc& d) { d.tables[0].groupSizes = {4, 1}; })});
  cases.push_back({"a group of five", changed([](EdgeFileDesc& d) { d.tables[0].groupSizes = {5}; })});
  cases.push_back({"groups past the indices", changed([](EdgeFileDesc& d) { d.tables[0].groupSizes = {4, 4}; })});
  // The reader must end exactly at the file's end; bytes left over count as damage.
  Bytes trailing = good;
  trailing.push_back(0);
  cases.push_back({"a byte after the last table", trailing});
  // Writes the value low byte first over four bytes of a copy, and the file keeps its length.
  auto patched = [&good](size_t at, uint32_t value) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  cases.push_back({"a record count past the file", patched(0, 0xFFFFFFFFu)});
  cases.push_back({"a name length past the file", patched(4, 0x7FFFFFF0u)});
  // The arrays' count follows the three records: 4 + (4 + 7 + 10) + (4 + 5 + 10) + (4 + 0 + 10).
  cases.push_back({"an array count past the file", patched(58, 0x40000000u)});
  // The first array's vertex count follows at 58 + 4 = 62. Its size in bytes, 0x00FFFFFF * 88,
  // still fits 32 bits, so it has to be compared with the bytes that are left.
  cases.push_back({"a vertex count past the file", patched(62, 0x00FFFFFFu)});

  const std::string goodPath = file("good.edg", good);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.bytes.size());
    cEdgeResource r;
    // The good file is read first, so the refusal has something to clear. A resource that merely
    // returned false would still hold two geometries.
    ASSERT_TRUE(r.deserialize(goodPath.c_str(), nullptr, nullptr));
    EXPECT_FALSE(r.deserialize(file("bad.edg", c.bytes).c_str(), nullptr, nullptr));
    expectEmpty(r);
  }
  // A missing file is reported as a plain failure, also on a resource that has read nothing yet.
  cEdgeResource r;
  EXPECT_FALSE(r.deserialize(temp_.file("missing.edg").c_str(), nullptr, nullptr));
  expectEmpty(r);
}

}  // namespace
