// Geometries, display lists, states, shapes, shape headers, skeletons and bones through object
// streams: a whole model written as .zfo and .zfz and read back member by member with its
// references resolved; a reference of the wrong class refused by the reader; and the seeds of
// the fuzz target engine_schema for these classes, written from here with
// VANTOR_WRITE_SCHEMA_CORPUS=1 and otherwise checked against the committed ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/tests/SchemaSupport.h"

namespace {

using namespace schema_test;
using _sSerial::_sBone;
using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sPrimitiveList;
using _sSerial::_sShape;
using _sSerial::_sShapeHeader;
using _sSerial::_sSkeleton;
using _sSerial::_sState;
using _sSerial::_sTexture;

// Adds nothing to its base; it gives these tests a suite name of their own.
class SceneSchemaStream : public SchemaFramework {};

// Builds a position and uv geometry whose counts agree with its array. The seeds then falsify
// single members of it.
_sGeometry* makeGeometry(uint32_t vertices) {
  auto* g = make<_sGeometry>();
  g->setName("geometry");
  auto* v = static_cast<_sSerial::_sVertexArrayPT*>(_sSerial::_sVertexArrayPT::getClassObject()->_create());
  v->setVertexNumber(vertices);
  auto* e = static_cast<_sSerial::_sVertexPT*>(v->getBuffer());
  for (uint32_t i = 0; i < vertices; ++i) {
    // The values depend on the vertex, so lost or reordered vertices show up in the byte
    // comparison: vertex 2 gets (2, 1, -2) and uv (0.5, 0.5).
    e[i].position = {static_cast<float>(i), 1.0f, -static_cast<float>(i)};
    e[i].uv0 = {0.25f * static_cast<float>(i), 0.5f};
  }
  g->vertexArray = v;
  g->vertexDesc = _sGeometry::kDESC_POSITION | _sGeometry::kDESC_UV0;
  g->vertexNumber = vertices;
  // Three position floats and two uv floats make 20 bytes; four vertices make the 80 bytes
  // compared after reading.
  g->strideSize = 20;
  g->vertexSize = vertices * 20;
  // Set although there is no user vertex array, so it has to come back as stored and not be
  // derived from one.
  g->userVertexArrayElementNumber = 7;
  g->flag = 0x10;
  return g;
}

// Takes any range unchecked, because the seeds need ranges that run past the indices.
_sPrimitiveList* makeList(unsigned long type, unsigned long start, unsigned long number) {
  auto* p = make<_sPrimitiveList>();
  p->primitiveType = type;
  p->indexStart = start;
  p->indexNumber = number;
  return p;
}

// Takes over the primitive lists, which callers never unlink. The geometry is only referred to,
// and each caller still unlinks it itself.
_sDisplayList* makeDisplayList(_sGeometry* g, std::vector<uint16_t> indices, std::vector<_sPrimitiveList*> lists) {
  auto* d = make<_sDisplayList>();
  d->setName("list");
  d->geometry = g;
  d->index.setArraySize(static_cast<int32_t>(indices.size()));
  for (size_t i = 0; i < indices.size(); ++i) d->index[static_cast<int32_t>(i)] = indices[i];
  d->primitiveList.setArraySize(static_cast<int32_t>(lists.size()));
  for (size_t i = 0; i < lists.size(); ++i) d->primitiveList._pData[i] = lists[i];
  // The same for every list, whatever its indices; the read-back test expects this 2.
  d->polygonNumber = 2;
  return d;
}

// The read-back test repeats these values as literals, so a change here needs the same change
// there. The seeds contain them too and would have to be written again.
_sState* makeState(_sTexture* texture) {
  auto* s = make<_sState>();
  s->setName("state");
  // The sort key is not set here: after reading it must equal the key computed from this full
  // name.
  s->setFullName("scene/state");
  s->fillType = 1;
  s->alphaRef = 100;
  s->depthTest = 0;
  s->depthBias = -3;
  s->depthBiasRate = 0.5f;
  s->depthBiasSlope = 2.0f;
  s->cullMode = 2;
  s->lightingModel = 3;
  s->maxInfluence = 4;
  s->uvSet = 1;
  s->blendMode = 2;
  s->blendSrc = 1;
  s->blendDst = 7;
  s->shininess = 64.0f;
  s->opacity = 128;
  s->ambient = {0x11223344u};
  s->diffuse = {0x55667788u};
  s->specular = {0x99AABBCCu};
  s->emission = {0xDDEEFF00u};
  s->constant = {0x01020304u};
  s->shaderDesc = 0x80000002u;
  s->extraShaderDesc = 0x1234;
  s->shaderName.set("phong");
  // Slot 1 is left empty on purpose: a null in the middle of a stored array must come back as null
  // and keep the size at 2.
  s->texture.setArraySize(2);
  s->texture.set(0, texture);
  s->textureRef.setArraySize(1);
  s->textureRef.set(0, texture);
  s->shaderParameter0 = {1, 2, 3, 4};
  s->shaderParameter1 = {-1, -2, -3, -4};
  s->userParameter.setArraySize(1);
  s->userParameter[0].setName("gain");
  s->userParameter[0].setValue(_sSerial::_sVariant(1.5f));
  return s;
}

// A shape header of two shapes over one state, display list and geometry; the header holds
// everything the others point at through its shapes.
struct Model {
  // Each pointer stands for one reference, given up by release().
  _sShapeHeader* header;
  _sTexture* texture;
  _sState* state;
  _sGeometry* geometry;
  _sDisplayList* list;
  _sSkeleton* skeleton;
};

Model makeModel() {
  Model m{};
  m.texture = make<_sTexture>();
  m.texture->setName("base");
  m.state = makeState(m.texture);
  m.geometry = makeGeometry(4);
  // Six indices and two runs: the first covers 0 to 3, the second starts at 3 and takes 3, so it
  // ends exactly with the last index.
  m.list = makeDisplayList(m.geometry, {0, 1, 2, 3, 3, 0}, {makeList(4, 0, 4), makeList(3, 3, 3)});
  m.list->blendGeometry.setArraySize(1);
  // The same geometry a second time, so the stream has to resolve two references to one object.
  m.list->blendGeometry.set(0, m.geometry);
  m.header = make<_sShapeHeader>();
  m.header->setName("model");
  m.header->flag = _sShapeHeader::kFLAG_SKINNED | _sShapeHeader::kFLAG_NO_FOG;
  m.header->sortGroup = 5;
  m.header->BSphere = {1, 2, 3, 10};
  m.header->BBoxCenter = {1, 2, 3};
  m.header->BBoxSize = {4, 5, 6};
  m.header->createShape(2);
  for (int i = 0; i < 2; ++i) {
    _sShape* s = m.header->getShape(i);
    // Both shapes share one state and one display list; only the z of the bounding sphere tells
    // the shapes apart after reading.
    s->state = m.state;
    s->displayList = m.list;
    s->BSphere = {0, 0, static_cast<float>(i), 1};
    s->BBoxSize = {2, 2, 2};
  }
  // Called once both shapes are filled in. Reading a stream does not do this step, which is why
  // the test finds the shape counts at 0.
  m.header->initialize();
  m.skeleton = make<_sSkeleton>();
  m.skeleton->createBone(2);
  m.skeleton->blendBoneNumber = 2;
  // This link makes the whole model reachable from the skeleton, through the header's shapes to
  // the list, geometry, state and texture. The scene_model seed writes only the skeleton and
  // depends on it.
  m.skeleton->getBone(0)->shapeHeader = m.header;
  m.skeleton->getBone(1)->parent = m.skeleton->getBone(0);
  return m;
}

// Unlinks users before what they use, from the skeleton down to the texture.
void release(Model& m) {
  for (kormelin::Object* o :
       std::vector<kormelin::Object*>{m.skeleton, m.header, m.list, m.geometry, m.state, m.texture}) {
    o->unlink();
  }
}

}  // namespace

TEST_F(SceneSchemaStream, AModelReadsBackMemberByMember) {
  Model m = makeModel();
  auto* holder = make<SchemaProbe::cHolder>();
  for (kormelin::Object* o :
       std::vector<kormelin::Object*>{m.skeleton, m.header, m.list, m.geometry, m.state, m.texture}) {
    // The holder takes one reference and release(m) drops another, so each object needs a second.
    // Without it release would unlink objects already gone with the holder.
    o->link();
    hold(holder, o);
  }
  // Both formats must give the same result, so one set of checks serves for the two.
  for (const char* name : {"model.zfo", "model.zfz"}) {
    SCOPED_TRACE(name);
    writeFile(holder, name);
    kormelin::Object* back = readFile(name);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    const auto* h = SchemaProbe::cHolder::dynamicCast(back);
    // Fatal, because the lines below index the items, in the order in which they were held.
    ASSERT_EQ(h->items._size, 6);
    const auto* skeleton = _sSkeleton::dynamicCast(h->items[0]);
    const auto* header = _sShapeHeader::dynamicCast(h->items[1]);
    const auto* list = _sDisplayList::dynamicCast(h->items[2]);
    const auto* geometry = _sGeometry::dynamicCast(h->items[3]);
    const auto* state = _sState::dynamicCast(h->items[4]);
    const auto* texture = _sTexture::dynamicCast(h->items[5]);
    // A cast to the wrong class gives null, so this also checks the class of every item before it
    // is used.
    ASSERT_TRUE(skeleton && header && list && geometry && state && texture);

    // The geometry and its vertices.
    EXPECT_EQ(geometry->vertexDesc, 0x21u);
    EXPECT_EQ(geometry->vertexNumber, 4u);
    EXPECT_EQ(geometry->vertexSize, 80u);
    EXPECT_EQ(geometry->strideSize, 20u);
    EXPECT_EQ(geometry->userVertexArrayElementNumber, 7u);
    EXPECT_EQ(geometry->flag, 0x10);  // a stored flag survives postCreate
    // Reading creates no GL buffer; a freshly read geometry has no buffer name yet.
    EXPECT_EQ(geometry->vertexBufferObjectID, 0u);
    ASSERT_NE(geometry->vertexArray, nullptr);
    EXPECT_EQ(geometry->vertexArray->getVertexNumber(), 4u);
    EXPECT_EQ(std::memcmp(geometry->vertexArray->getBuffer(), m.geometry->vertexArray->getBuffer(), 80), 0);
    EXPECT_EQ(geometry->userVertexArray, nullptr);

    // The display list.
    EXPECT_EQ(list->geometry, geometry);
    // References are compared by address with the holder's own items: a second, equal copy of the
    // geometry would fail.
    ASSERT_EQ(list->primitiveList._size, 2);
    EXPECT_EQ(list->primitiveList[1]->primitiveType, 3u);
    EXPECT_EQ(list->primitiveList[1]->indexStart, 3u);
    ASSERT_EQ(list->blendGeometry._size, 1);
    EXPECT_EQ(list->blendGeometry[0], geometry);
    ASSERT_EQ(list->index._size, 6);
    EXPECT_EQ(list->index[4], 3);
    EXPECT_EQ(list->displayListRef, nullptr);
    EXPECT_EQ(list->polygonNumber, 2u);
    EXPECT_EQ(list->indexBufferObjectID, 0u);

    // The state, its textures resolved.
    EXPECT_EQ(state->fillType, 1);
    EXPECT_EQ(state->alphaRef, 100);
    EXPECT_EQ(state->depthTest, 0);
    EXPECT_EQ(state->depthBias, -3);
    EXPECT_EQ(state->depthBiasRate, 0.5f);
    EXPECT_EQ(state->depthBiasSlope, 2.0f);
    EXPECT_EQ(state->cullMode, 2);
    EXPECT_EQ(state->lightingModel, 3);
    EXPECT_EQ(state->maxInfluence, 4);
    EXPECT_EQ(state->uvSet, 1);
    EXPECT_EQ(state->blendMode, 2);
    EXPECT_EQ(state->blendSrc, 1);
    EXPECT_EQ(state->blendDst, 7);
    EXPECT_EQ(state->shininess, 64.0f);
    EXPECT_EQ(state->opacity, 128);
    EXPECT_EQ(state->ambient.ulColor, 0x11223344u);
    EXPECT_EQ(state->diffuse.ulColor, 0x55667788u);
    EXPECT_EQ(state->specular.ulColor, 0x99AABBCCu);
    EXPECT_EQ(state->emission.ulColor, 0xDDEEFF00u);
    EXPECT_EQ(state->constant.ulColor, 0x01020304u);  // the current version: kept as stored
    EXPECT_EQ(state->shaderDesc, 0x80000002u);
    EXPECT_EQ(state->extraShaderDesc, 0x1234u);
    EXPECT_STREQ(state->shaderName.getText(), "phong");
    ASSERT_EQ(state->texture._size, 2);
    EXPECT_EQ(state->texture[0], texture);
    EXPECT_EQ(state->texture[1], nullptr);
    ASSERT_EQ(state->textureRef._size, 1);
    EXPECT_EQ(state->textureRef[0], texture);
    EXPECT_EQ(state->shaderParameter1.w, -4.0f);
    ASSERT_EQ(state->userParameter._size, 1);
    EXPECT_STREQ(state->userParameter[0].getName(), "gain");
    EXPECT_EQ(state->sortKey, _sState::computeSortKey("scene/state"));
    // The state names this texture twice, in texture and in textureRef, and neither counts as a
    // reference.
    EXPECT_EQ(texture->getRefCount(), 1);  // the holder's only

    // The header and its shapes.
    EXPECT_EQ(header->flag, 0x101u);
    EXPECT_EQ(header->sortGroup, 5);
    EXPECT_EQ(header->BSphere.w, 10.0f);
    EXPECT_EQ(header->BBoxSize.z, 6.0f);
    ASSERT_EQ(header->getShapeNumber(), 2);
    for (int i = 0; i < 2; ++i) {
      const _sShape* s = header->getShape(i);
      EXPECT_EQ(s->state, state);
      EXPECT_EQ(s->displayList, list);
      EXPECT_EQ(s->BSphere.z, static_cast<float>(i));
      EXPECT_EQ(s->BBoxSize.y, 2.0f);
    }
    // Two shapes share the state, yet its name is listed once.
    ASSERT_EQ(header->stateNameList._size, 1);
    EXPECT_STREQ(header->stateNameList[0].getText(), "state");
    ASSERT_EQ(header->textureNameList._size, 1);
    EXPECT_STREQ(header->textureNameList[0].getText(), "base");
    EXPECT_EQ(header->opaqueShapeNumber + header->alphaTestShapeNumber, 0);  // until initialize

    EXPECT_EQ(skeleton->getBone(0)->shapeHeader, header);
    EXPECT_EQ(skeleton->getBone(1)->parent, skeleton->getBone(0));
    back->unlink();
  }
  holder->unlink();
  release(m);
}

TEST_F(SceneSchemaStream, AReferenceOfTheWrongClassIsRefused) {
  _sBone* b = make<_sBone>();
  _sTexture* t = make<_sTexture>();
  // What a damaged file can say: the shape header of the bone is a texture.
  b->shapeHeader = reinterpret_cast<_sShapeHeader*>(t);
  // The pointer's static type is wrong but the object behind it is real, so the stream records a
  // texture where the field wants a shape header.
  const Bytes bytes = writeMemory(b);
  // Cleared before the unlink, so that the bone is not destroyed while it holds a texture as its
  // shape header.
  b->shapeHeader = nullptr;
  b->unlink();
  t->unlink();
  kormelin::Object* back = readMemory(bytes);
  // Only the field is refused: the bone itself must still be read, with a null in its place and a
  // warning naming the field and the class found.
  ASSERT_NE(back, nullptr) << DiagnosisLog::all();
  EXPECT_EQ(_sBone::dynamicCast(back)->shapeHeader, nullptr);
  EXPECT_TRUE(
      DiagnosisLog::contains(zuvo::WARNING, "field [shapeHeader] : object of class [_sSerial::_sTexture] refused\n"))
      << DiagnosisLog::all();
  back->unlink();
}

// ---------------------------------------------------------------------------------------------
// Seeds of fuzz/engine_schema.

namespace {

// The bytes must come out the same on every run, since CorpusSeeds compares them with stored
// files. Nothing random or dependent on time or address may go into a seed.
std::vector<std::pair<std::string, Bytes>> sceneSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  {
    Model m = makeModel();
    seeds.emplace_back("scene_model.zfo", writeMemory(m.skeleton));
    release(m);
  }
  {
    // Display lists that refer to each other.
    _sGeometry* g = makeGeometry(3);
    _sDisplayList* a = makeDisplayList(g, {0, 1, 2}, {makeList(4, 0, 3)});
    _sDisplayList* b = makeDisplayList(g, {}, {makeList(4, 0, 3)});
    // Two lists that name each other: the writer must finish, and so must a reader that follows
    // displayListRef.
    a->displayListRef = b;
    b->displayListRef = a;
    seeds.emplace_back("display_list_cycle.zfo", writeMemory(a));
    // The cycle is opened before the unlinks, so neither list is destroyed while still pointing at
    // the other.
    a->displayListRef = nullptr;
    b->displayListRef = nullptr;
    a->unlink();
    b->unlink();
    // A range past the indices, and no primitive list.
    _sDisplayList* past = makeDisplayList(g, {0, 1, 2}, {makeList(4, 2, 0xFFFFFFF0u), makeList(4, 0xFFFFFFF0u, 40)});
    // The first range starts inside the three indices and runs past them. In the second, start
    // plus number wraps in 32 bits: 0xFFFFFFF0 + 40 gives 24, much smaller than the start.
    seeds.emplace_back("display_list_range_past_index.zfo", writeMemory(past));
    past->unlink();
    // Seven indices with no run to use them; 3 and 4 also lie past the geometry's three vertices.
    _sDisplayList* bare = makeDisplayList(g, {0, 1, 2, 2, 3, 3, 4}, {});
    seeds.emplace_back("display_list_no_primitive_list.zfo", writeMemory(bare));
    bare->unlink();
    // A geometry that says it holds more bytes than its array.
    g->vertexSize = 1000;
    seeds.emplace_back("geometry_vertex_size_past_array.zfo", writeMemory(g));
    g->unlink();
  }
  {
    // A header with empty slots and a shape without state.
    _sShapeHeader* h = make<_sShapeHeader>();
    h->createShape(3);
    // Three different gaps in one header: no shape in slot 0, a shape without state in slot 1, and
    // in slot 2 a state whose three texture slots are empty.
    h->shape.set(0, nullptr);
    h->getShape(2)->state = make<_sState>();
    _sState* s = h->getShape(2)->state;
    s->texture.setArraySize(3);
    seeds.emplace_back("shape_header_null_shapes_and_states.zfo", writeMemory(h));
    h->unlink();
    // The header does not own the state, so it is unlinked separately, after the header that
    // points at it.
    s->unlink();
  }
  {
    // A state whose stream lacks shaderName.
    _sTexture* t = make<_sTexture>();
    _sState* s = makeState(t);
    const Bytes bytes = writeMemory(s);
    // Renames the stored field so that the reader finds no shaderName. Both patterns are 13 bytes
    // long, which keeps everything after them in place. The length is passed explicitly because a
    // string built from the literal alone would stop at the embedded zero.
    seeds.emplace_back("state_without_shader_name.zfo",
                       kormelin_test::patched(bytes, std::string("\x0bshaderName\0\x01", 13),
                                              std::string("\x0bshaderNamX\0\x00", 13)));
    s->unlink();
    t->unlink();
  }
  {
    _sBone* b = make<_sBone>();
    _sTexture* t = make<_sTexture>();
    b->shapeHeader = reinterpret_cast<_sShapeHeader*>(t);
    seeds.emplace_back("bone_shape_header_not_a_header.zfo", writeMemory(b));
    b->shapeHeader = nullptr;
    b->unlink();
    t->unlink();
  }
  return seeds;
}

}  // namespace

TEST_F(SceneSchemaStream, CorpusSeeds) {
  const std::string dir = ENGINE_CORPUS_DIR "/engine_schema";
  const char* write = std::getenv("VANTOR_WRITE_SCHEMA_CORPUS");
  // Only the exact value 1 writes; unset or anything else, 0 included, checks the stored files.
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  if (writing) mkdir(dir.c_str(), 0755);
  for (const auto& [name, bytes] : sceneSeeds()) {
    SCOPED_TRACE(name);
    // Every seed reads back (the bad ones too: their faults show only when used).
    kormelin::Object* back = readMemory(bytes);
    // Not fatal, so one seed that does not read back does not keep the others from being written
    // or compared.
    EXPECT_NE(back, nullptr) << DiagnosisLog::all();
    if (back != nullptr) back->unlink();
    const std::string path = dir + "/" + name;
    if (writing) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // When writing there is nothing to compare: the file has just been made from these bytes.
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares whole files, so a change in the stream format shows here as well as a change to a
    // seed.
    EXPECT_EQ(stored, bytes) << "seed " << path << " is out of date";
  }
}
