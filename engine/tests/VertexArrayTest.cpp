// The vertex arrays: every one of the 112 formats checked by one loop (class, field, field
// class, creation, sizing, element access, clones, both stream extensions, casts); the stored
// member against bytes built by hand in both byte orders; sizing at the edges of the 32-bit
// counts; registration, teardown and a second start; and damaged streams, which also make the
// seed corpus of the schema fuzz target.
#include "engine/database/zirn_vertex_array.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/Crc.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"
#include "platform/tests/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace _sSerial;
using kormelin::ArrayFieldAbstract;
using kormelin::ClassObject;
using kormelin::FieldObject;
using kormelin::Object;

namespace {

using Bytes = std::vector<unsigned char>;

// ---------------------------------------------------------------------------------------------
// Helpers

ClassObject* byName(const char* name) { return Object::getObjectSystem()->getClassByName(name); }

const char* nameOf(const ClassObject* c) { return c != nullptr && c->_pName != nullptr ? c->_pName : "(none)"; }

// Whether the block at p was given back to the heap; known only under the address sanitizer,
// which keeps freed blocks poisoned for a while (elsewhere the heap may hand out the same
// address again at once, so nothing can be told).
bool knownFreed(const void* p) {
#if defined(__SANITIZE_ADDRESS__)
  return __asan_address_is_poisoned(p) != 0;
#else
  (void)p;
  return true;
#endif
}

// Distinct bytes for a block: each element different, no byte zero.
void pattern(void* block, size_t bytes, unsigned seed) {
  auto* p = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(1 + (seed * 31 + i * 7) % 251);
}

Bytes blockBytes(_sVertexArray* v, uint32_t elementSize) {
  const auto* p = static_cast<const unsigned char*>(v->getBuffer());
  const size_t n = static_cast<size_t>(v->getVertexNumber()) * elementSize;
  return p == nullptr ? Bytes() : Bytes(p, p + n);
}

// The stored-form builders: numbers in either byte order, and the raw strings of the class
// table (a signed-char length with the terminator, then the text and its terminator).
void put(Bytes& out, uint32_t value, unsigned width, bool big) {
  for (unsigned i = 0; i < width; ++i) {
    const unsigned shift = 8 * (big ? width - 1 - i : i);
    out.push_back(static_cast<unsigned char>(value >> shift));
  }
}
void putFloat(Bytes& out, float value, bool big) { put(out, std::bit_cast<uint32_t>(value), 4, big); }
void putName(Bytes& out, const char* text) {
  const size_t n = std::strlen(text) + 1;
  out.push_back(static_cast<unsigned char>(n));
  out.insert(out.end(), text, text + n);
}

constexpr size_t kNotFound = SIZE_MAX;

size_t find(const Bytes& hay, const Bytes& needle, size_t from = 0) {
  const auto at = std::search(hay.begin() + static_cast<long>(from), hay.end(), needle.begin(), needle.end());
  return at == hay.end() ? kNotFound : static_cast<size_t>(at - hay.begin());
}

// The binary object stream of one vertex array (the database named "vertices").
Bytes writeStream(Object* root, bool big) {
  kormelin::ObjectDatabase db;
  db.setName("vertices");
  db.addObjectRecursive(root);
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::ChunkProcessorBinary writer(big ? kormelin::ChunkProcessorBinary::kBYTE_ORDER_BIG
                                            : kormelin::ChunkProcessorBinary::kBYTE_ORDER_LITTLE);
  EXPECT_TRUE(writer.write(&sink, &db));
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

Object* readStream(const Bytes& bytes) {
  kormelin::Serializer reader;
  return reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                      kormelin::Serializer::kBUFFER_TYPE_AUTO);
}

// The diagnoses of streams meant to fail are counted, not printed.
int g_diagnoses = 0;
void countDiagnosis(zuvo::ErrorLevel, const char*) { ++g_diagnoses; }

class QuietDiagnoses {
public:
  QuietDiagnoses() : _previous(zuvo::Platform::setDiagnosisHandler(countDiagnosis)) { g_diagnoses = 0; }
  ~QuietDiagnoses() { zuvo::Platform::setDiagnosisHandler(_previous); }
  QuietDiagnoses(const QuietDiagnoses&) = delete;
  QuietDiagnoses& operator=(const QuietDiagnoses&) = delete;

private:
  zuvo::DiagnosisHandler _previous;
};

// The framework runs for each case, with the scene database's stream forms, "zfo" (binary)
// and "zfz" (LZW-compressed binary), from the schema library.
class VertexArrayTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    Lib_sSerial::getLibrary();
    ASSERT_NE(kormelin::Serializer::getHandlerByExtension("zfo"), nullptr);
    ASSERT_NE(kormelin::Serializer::getHandlerByExtension("zfz"), nullptr);
  }
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  const vantortest::TempDir temp_{"engine_vertex_array_"};
};

template <class X>
X* create() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// ---------------------------------------------------------------------------------------------
// Every format, one loop

// What the loop needs of a format's types, generated from the one list: small typed doors,
// so that the checks themselves are compiled once.
struct Format {
  const char* code;
  uint32_t elementSize;               // sizeof the element record
  ClassObject** holder;               // X::__pClassObject
  ClassObject* (*fieldClass)();       // X::arrayField::getClassObject
  ClassObject* (*fieldClassIfAny)();  // X::arrayFieldClass::getExisting
  ClassObject* (*kind)();             // kormelin::ArrayField<_sVertex<fmt>>::getClassObject
  // Element i through the format's typed field: writable or read-only form, and setByIndex.
  const void* (*elementAt)(const FieldObject* f, Object* o, int i, bool readOnly);
  void (*setElement)(const FieldObject* f, Object* o, int i, const void* value);
  // X::dynamicCast.
  bool (*isFormat)(const Object* o);
};

template <class X>
const kormelin::ArrayField<typename X::Element>* typedField(const FieldObject* f) {
  return static_cast<const kormelin::ArrayField<typename X::Element>*>(f);
}

template <class X>
const void* elementAt(const FieldObject* f, Object* o, int i, bool readOnly) {
  if (readOnly) return &typedField<X>(f)->getByIndex(static_cast<const Object*>(o), i);
  return &typedField<X>(f)->getByIndex(o, i);
}

template <class X>
void setElement(const FieldObject* f, Object* o, int i, const void* value) {
  typename X::Element e;
  std::memcpy(&e, value, sizeof e);
  typedField<X>(f)->setByIndex(o, i, e);
}

template <class X>
bool isFormat(const Object* o) {
  return X::dynamicCast(o) != nullptr;
}

#define FORMAT_(code, ...)                                                                                \
  {#code,                                                                                                 \
   sizeof(_sVertex##code),                                                                                \
   &_sVertexArray##code::__pClassObject,                                                                  \
   &_sVertexArray##code::arrayField::getClassObject,                                                      \
   &_sVertexArray##code::arrayFieldClass::getExisting,                                                    \
   &kormelin::ArrayField<_sVertex##code>::getClassObject,                                                 \
   &elementAt<_sVertexArray##code>,                                                                       \
   &setElement<_sVertexArray##code>,                                                                      \
   &isFormat<_sVertexArray##code>},
const Format kFormats[] = {ZIRN_VERTEX_FORMATS(FORMAT_)};
#undef FORMAT_

static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == kVERTEX_FORMAT_COUNT);

void checkFormat(const _sVertexFormatInfo& info, const Format& format, const Format& other,
                 const vantortest::TempDir& temp) {
  const std::string code = info.code;
  const uint32_t size = info.size;
  ASSERT_EQ(format.elementSize, size);

  // The class.
  ClassObject* c = *format.holder;
  ASSERT_TRUE(ClassObject::isUsable(c));
  EXPECT_STREQ(c->_pName, ("_sSerial::_sVertexArray" + code).c_str());
  EXPECT_EQ(byName(c->_pName), c);
  ASSERT_NE(c->_pSuperClass, nullptr);
  EXPECT_EQ(c->_pSuperClass, _sVertexArray::__pClassObject);
  EXPECT_STREQ(nameOf(c->_pSuperClass), "_sSerial::_sVertexArray");
  EXPECT_STREQ(nameOf(c->_pSuperClass->_pSuperClass), "kormelin::Object");
  EXPECT_EQ(c->_pSuperClass->_pSuperClass, Object::__pClassObject);
  ASSERT_NE(c->_pOwnerLibrary, nullptr);
  EXPECT_STREQ(c->_pOwnerLibrary->getLibraryName(), "_sSerial");
  EXPECT_EQ(c->_pOwnerLibrary, Lib_sSerial::getLibrary());
  EXPECT_EQ(c->getClassRequirement(), 1);
  EXPECT_TRUE(c->isConcrete());
  EXPECT_EQ(c->_pSubClass, nullptr);

  // Its one field.
  const auto* f = static_cast<const ArrayFieldAbstract*>(c->_pFieldList);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->_pNextField, nullptr);
  EXPECT_STREQ(f->_pFieldName, "array");
  EXPECT_STREQ(f->_pTypeName, "Vector");
  EXPECT_STREQ(f->_pArgTypeName, ("_sVertex" + code).c_str());
  EXPECT_EQ(f->getFieldRequirement(), 0);
  EXPECT_EQ(f->getStorageSize(), 0);
  EXPECT_EQ(f->getPrimitiveSize(), static_cast<int>(size));
  EXPECT_EQ(f->_pOwnerClass, c);
  EXPECT_EQ(f->_nRefCount, 1);

  // The field class: the format's own, below its element kind.
  ClassObject* fc = f->_pRTTI;
  ASSERT_NE(fc, nullptr);
  EXPECT_EQ(fc, format.fieldClass());
  EXPECT_EQ(fc, format.fieldClassIfAny());
  EXPECT_STREQ(fc->_pName, "_sSerial::arrayField");
  EXPECT_EQ(fc->_pOwnerLibrary, Lib_sSerial::getLibrary());
  EXPECT_EQ(fc->_pSuperClass, format.kind());
  EXPECT_STREQ(nameOf(fc->_pSuperClass), ("kormelin::ArrayField<_sSerial::_sVertex" + code + ">").c_str());
  EXPECT_TRUE(fc->isSubClassOf(ArrayFieldAbstract::__pClassObject));
  EXPECT_EQ(fc->_pSubClass, nullptr);
  EXPECT_EQ(fc->_pFieldList, nullptr);
  EXPECT_TRUE(fc->isConcrete());
  EXPECT_EQ(fc->getClassRequirement(), 1);
  EXPECT_NE(fc, other.fieldClass());

  // Field objects made by the field class: named, stamped, owned by nobody; the casts go by
  // class-object identity, so another format's field, the kind and a vertex array are refused.
  Object* made = fc->_create();
  Object* madeToo = fc->_create(nullptr, 0);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(madeToo, nullptr);
  EXPECT_NE(made, madeToo);
  EXPECT_EQ(made->_pRTTI, fc);
  EXPECT_EQ(madeToo->_pRTTI, fc);
  EXPECT_EQ(made->_nRefCount, 1);
  EXPECT_STREQ(static_cast<FieldObject*>(made)->_pFieldName, "array");
  EXPECT_EQ(static_cast<FieldObject*>(made)->_pOwnerClass, nullptr);
  EXPECT_EQ(fc->dynamicCast(made), made);
  EXPECT_EQ(fc->dynamicCast(static_cast<const Object*>(made)), made);
  EXPECT_EQ(other.fieldClass()->dynamicCast(made), nullptr);
  EXPECT_EQ(fc->dynamicCast(static_cast<Object*>(nullptr)), nullptr);
  EXPECT_EQ(fc->dynamicCast(static_cast<const Object*>(nullptr)), nullptr);
  EXPECT_EQ(format.fieldClass(), fc);  // making fields made no second class object
  made->unlink();
  madeToo->unlink();

  // Creation: empty, one reference, stamped with the class object.
  auto* a = static_cast<_sVertexArray*>(c->_create());
  auto* b = static_cast<_sVertexArray*>(c->_create(nullptr, 0));
  for (_sVertexArray* v : {a, b}) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getVertexNumber(), 0u);
    EXPECT_EQ(v->getBuffer(), nullptr);
    EXPECT_EQ(v->_nRefCount, 1);
    EXPECT_EQ(v->_pRTTI, c);
    EXPECT_EQ(f->getArraySize(v), 0);
    EXPECT_TRUE(format.isFormat(v));
    EXPECT_FALSE(other.isFormat(v));
  }
  b->unlink();
  EXPECT_EQ(fc->dynamicCast(a), nullptr);

  // Sizing and element access.
  a->setVertexNumber(3);
  ASSERT_EQ(a->getVertexNumber(), 3u);
  EXPECT_EQ(f->getArraySize(a), 3);
  auto* block = static_cast<unsigned char*>(a->getBuffer());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  EXPECT_GE(malloc_usable_size(block), 3u * size);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(format.elementAt(f, a, i, false), block + i * size);
    EXPECT_EQ(format.elementAt(f, a, i, true), block + i * size);
  }
  pattern(block, 3u * size, size);
  const Bytes filled = blockBytes(a, size);

  // setByIndex writes exactly one element; an index outside changes nothing.
  const Bytes one(size, 0xA5);
  format.setElement(f, a, 1, one.data());
  Bytes expected = filled;
  std::fill(expected.begin() + size, expected.begin() + 2 * size, 0xA5);
  EXPECT_EQ(blockBytes(a, size), expected);
  format.setElement(f, a, 3, one.data());
  format.setElement(f, a, -1, one.data());
  EXPECT_EQ(blockBytes(a, size), expected);
  pattern(block, 3u * size, size);

  // Deep and shallow clones: byte-equal blocks of their own; the source unchanged.
  for (const bool deep : {true, false}) {
    SCOPED_TRACE(deep ? "deep clone" : "shallow clone");
    auto* copy = static_cast<_sVertexArray*>(ClassObject::clone(a, deep));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->_pRTTI, c);
    EXPECT_EQ(copy->getVertexNumber(), 3u);
    EXPECT_NE(copy->getBuffer(), a->getBuffer());
    EXPECT_EQ(blockBytes(copy, size), filled);
    std::memset(copy->getBuffer(), 0, 3u * size);
    EXPECT_EQ(blockBytes(a, size), filled);
    copy->unlink();
    EXPECT_EQ(blockBytes(a, size), filled);
  }

  // Both stream forms of the scene database read back the same bytes.
  for (const char* extension : {"zfo", "zfz"}) {
    SCOPED_TRACE(extension);
    const std::string path = temp.file("v" + code + "." + extension);
    kormelin::Serializer writer;
    ASSERT_TRUE(writer.serialize(a, path.c_str(), nullptr, nullptr));
    kormelin::Serializer reader;
    Object* back = reader.deserialize(path.c_str(), nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(format.isFormat(back));
    EXPECT_EQ(blockBytes(static_cast<_sVertexArray*>(back), size), filled);
    back->unlink();
  }

  // Casts: the base's class object takes every format, another format's refuses this one.
  EXPECT_EQ(_sVertexArray::__pClassObject->dynamicCast(a), a);
  EXPECT_EQ(_sVertexArray::__pClassObject->dynamicCast(static_cast<const Object*>(a)), a);
  EXPECT_EQ(c->dynamicCast(a), a);
  EXPECT_EQ(c->dynamicCast(static_cast<Object*>(nullptr)), nullptr);
  EXPECT_EQ((*other.holder)->dynamicCast(a), nullptr);
  EXPECT_EQ((*other.holder)->dynamicCast(static_cast<const Object*>(a)), nullptr);
  EXPECT_EQ(c->dynamicCast(const_cast<ArrayFieldAbstract*>(f)), nullptr);
  EXPECT_EQ(_sVertexArray::dynamicCast(a), a);
  a->unlink();
}

TEST_F(VertexArrayTest, EveryFormatRegistersCreatesSizesCopiesStreamsAndCasts) {
  ASSERT_TRUE(temp_.made());
  const _sVertexFormatInfo* table = getVertexFormatTable();
  std::set<const ClassObject*> fieldClasses;
  for (int i = 0; i < kVERTEX_FORMAT_COUNT; ++i) {
    const _sVertexFormatInfo& info = table[i];
    const Format& format = kFormats[i];
    SCOPED_TRACE(info.code);
    ASSERT_STREQ(format.code, info.code);
    checkFormat(info, format, kFormats[(i + 1) % kVERTEX_FORMAT_COUNT], temp_);
    fieldClasses.insert(format.fieldClass());
  }
  // 112 field class objects of one name: the registry holds one of them, with a number; the
  // others have none.
  EXPECT_EQ(fieldClasses.size(), static_cast<size_t>(kVERTEX_FORMAT_COUNT));
  const ClassObject* entered = byName("_sSerial::arrayField");
  EXPECT_EQ(fieldClasses.count(entered), 1u);
  ASSERT_NE(entered, nullptr);
  EXPECT_NE(entered->_nClassId, 0);
  for (const ClassObject* fc : fieldClasses) {
    if (fc == entered) continue;
    EXPECT_EQ(fc->_nClassId, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The stored form

// Two PNCT elements with distinct values in every member.
void fillPnct(_sVertexArrayPNCT* v) {
  v->setVertexNumber(2);
  auto* e = static_cast<_sVertexPNCT*>(v->getBuffer());
  for (int i = 0; i < 2; ++i) {
    e[i].position = {1.5f + i, -2.0f, 0.25f};
    e[i].normal = {0.0f, 1.0f - i, -0.5f};
    e[i].color = 0x11223344u + static_cast<uint32_t>(i);
    e[i].uv0 = {0.125f * (i + 1), 0.75f};
  }
}

// The record of that array as the stream holds it: its class entry's index, the record's
// length, then the member "array": its length, the count and the elements member by member.
Bytes pnctRecord(int elements, int classEntry, bool big) {
  Bytes member;
  put(member, static_cast<uint32_t>(elements), 4, big);
  for (int i = 0; i < elements; ++i) {
    for (const float x : {1.5f + i, -2.0f, 0.25f, 0.0f, 1.0f - i, -0.5f}) putFloat(member, x, big);
    put(member, 0x11223344u + static_cast<uint32_t>(i), 4, big);
    putFloat(member, 0.125f * (i + 1), big);
    putFloat(member, 0.75f, big);
  }
  Bytes record;
  put(record, static_cast<uint32_t>(classEntry + 1), 2, big);
  put(record, static_cast<uint32_t>(4 + member.size()), 4, big);
  put(record, static_cast<uint32_t>(member.size()), 4, big);
  record.insert(record.end(), member.begin(), member.end());
  return record;
}

TEST_F(VertexArrayTest, StoredMemberMatchesHandBuiltBytesInBothOrders) {
  for (const int elements : {2, 0}) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::to_string(elements) + (big ? " elements, big-endian" : " elements, little-endian"));
      auto* v = create<_sVertexArrayPNCT>();
      if (elements != 0) fillPnct(v);
      const Bytes stream = writeStream(v, big);

      // The class table lists the ancestors first: kormelin::Object, the base, the format.
      // The format's entry names its parent (entry 1, stored as 2) and its one field:
      // "array", flags 0 (not required), storage size 0 (each value framed by its length).
      Bytes entry;
      putName(entry, "_sSerial::_sVertexArrayPNCT");
      entry.push_back(1);
      put(entry, 2, 2, big);
      putName(entry, "array");
      entry.push_back(0);
      put(entry, 0, 2, big);
      entry.push_back(0);
      EXPECT_NE(find(stream, entry), kNotFound);

      // The record, the last thing before the padding.
      const Bytes record = pnctRecord(elements, 2, big);
      EXPECT_EQ(record.size(), elements == 2 ? 2u + 4 + 4 + 76 : 2u + 4 + 4 + 4);
      const size_t at = find(stream, record);
      ASSERT_NE(at, kNotFound);
      EXPECT_EQ(find(stream, record, at + 1), kNotFound);
      for (size_t k = at + record.size(); k < stream.size(); ++k) EXPECT_EQ(stream[k], 0) << k;
      EXPECT_EQ(stream.size() % 32, 0u);
      EXPECT_LT(stream.size() - (at + record.size()), 32u);

      // And it reads back.
      Object* back = readStream(stream);
      ASSERT_NE(back, nullptr);
      auto* w = _sVertexArrayPNCT::dynamicCast(back);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->getVertexNumber(), static_cast<unsigned long>(elements));
      if (elements == 0) {
        EXPECT_EQ(w->getBuffer(), nullptr);
      } else {
        EXPECT_EQ(std::memcmp(w->getBuffer(), v->getBuffer(), 72), 0);
      }
      back->unlink();
      v->unlink();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sizing

TEST_F(VertexArrayTest, SizingGivesABlockOfCountTimesSizeOrNothing) {
  struct Case {
    const char* code;
    unsigned long n;
    uint32_t count;  // after sizing
    bool twice;      // sized twice with the same n
  };
  const Case cases[] = {
      {"PNCT", 0, 0, false},
      {"PNCT", 5, 5, false},
      {"PNCT", 5, 5, true},                  // a new block each time
      {"PT", 4, 4, false},                   // 80 bytes
      {"PBCT2W4", 4, 4, false},              // 272 bytes
      {"S4x1", 1, 1, false},
      {"PNCT", 0x80000000ul, 0, false},      // negative as a signed count
      {"P", 0xFFFFFFFFul, 0, false},         // -1
      {"PBCT2W4", 0x04000000ul, 0, false},   // 68 × 2^26 bytes: beyond 32 bits
      {"P_bCT2W4", 0x7FFFFFFFul, 0, false},  // the largest count, far beyond 32 bits of bytes
      {"PNCT", 0x100000005ul, 5, false},     // taken as 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.n) + (c.twice ? " twice" : ""));
    const _sVertexFormatInfo* info = findVertexFormat(c.code);
    ASSERT_NE(info, nullptr);
    ClassObject* cls = byName(("_sSerial::_sVertexArray" + std::string(c.code)).c_str());
    ASSERT_NE(cls, nullptr);
    const auto* field = static_cast<const ArrayFieldAbstract*>(cls->_pFieldList);
    auto* v = static_cast<_sVertexArray*>(cls->_create());
    ASSERT_NE(v, nullptr);
    // Sized from another state first: the old block goes whatever the new count.
    v->setVertexNumber(2);
    void* before = v->getBuffer();
    ASSERT_NE(before, nullptr);
    v->setVertexNumber(c.n);
    EXPECT_TRUE(knownFreed(before));
    if (c.twice) {
      void* first = v->getBuffer();
      pattern(first, c.count * info->size, 1);
      v->setVertexNumber(c.n);
      EXPECT_TRUE(knownFreed(first));
    }
    EXPECT_EQ(v->getVertexNumber(), c.count);
    EXPECT_EQ(field->getArraySize(v), static_cast<int>(c.count));
    void* block = v->getBuffer();
    EXPECT_EQ(block == nullptr, c.count == 0);
    if (block != nullptr) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      EXPECT_GE(malloc_usable_size(block), static_cast<size_t>(c.count) * info->size);
      pattern(block, static_cast<size_t>(c.count) * info->size, 2);  // the whole block is there
    }
    // The field sizes the same way, for the counts that an int holds.
    if (c.n <= 0xFFFFFFFFul) {
      field->setArraySize(v, 2);
      field->setArraySize(v, static_cast<int>(static_cast<uint32_t>(c.n)));
      EXPECT_EQ(field->getArraySize(v), static_cast<int>(c.count));
      EXPECT_EQ(v->getBuffer() == nullptr, c.count == 0);
    }
    v->setVertexNumber(0);
    EXPECT_EQ(v->getBuffer(), nullptr);
    v->setVertexNumber(0);  // releases nothing more
    EXPECT_EQ(v->getVertexNumber(), 0u);
    v->unlink();
  }
}

TEST_F(VertexArrayTest, CopiesReplaceTheDestinationAndACopyOntoItselfChangesNothing) {
  auto* source = create<_sVertexArrayPBCT2W4>();
  auto* destination = create<_sVertexArrayPBCT2W4>();
  const auto* field = static_cast<const ArrayFieldAbstract*>(_sVertexArrayPBCT2W4::__pClassObject->_pFieldList);
  source->setVertexNumber(3);
  pattern(source->getBuffer(), 3 * 68, 9);
  const Bytes want = blockBytes(source, 68);
  for (const bool deep : {true, false}) {
    SCOPED_TRACE(deep ? "deep" : "shallow");
    destination->setVertexNumber(10);
    void* old = destination->getBuffer();
    deep ? field->deepCopy(destination, source) : field->shallowCopy(destination, source);
    EXPECT_TRUE(knownFreed(old));
    EXPECT_EQ(blockBytes(destination, 68), want);
    EXPECT_NE(destination->getBuffer(), source->getBuffer());
    // Onto itself: the same block, the same bytes.
    void* own = source->getBuffer();
    deep ? field->deepCopy(source, source) : field->shallowCopy(source, source);
    EXPECT_EQ(source->getBuffer(), own);
    EXPECT_EQ(blockBytes(source, 68), want);
  }
  // An empty source empties the destination.
  auto* empty = create<_sVertexArrayPBCT2W4>();
  field->deepCopy(destination, empty);
  EXPECT_EQ(destination->getVertexNumber(), 0u);
  EXPECT_EQ(destination->getBuffer(), nullptr);
  Object* clone = ClassObject::clone(empty, true);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(static_cast<_sVertexArray*>(clone)->getBuffer(), nullptr);
  clone->unlink();
  empty->unlink();
  source->unlink();
  destination->unlink();
}

// ---------------------------------------------------------------------------------------------
// Registration and teardown

TEST_F(VertexArrayTest, TheBaseIsAnAbstractClassWithoutFields) {
  ClassObject* base = _sVertexArray::__pClassObject;
  ASSERT_TRUE(ClassObject::isUsable(base));
  EXPECT_STREQ(base->_pName, "_sSerial::_sVertexArray");
  EXPECT_EQ(byName("_sSerial::_sVertexArray"), base);
  EXPECT_EQ(base->_pSuperClass, Object::__pClassObject);
  EXPECT_EQ(base->_pOwnerLibrary, Lib_sSerial::getLibrary());
  EXPECT_FALSE(base->isConcrete());
  EXPECT_EQ(base->getClassRequirement(), 1);
  EXPECT_EQ(base->_create(), nullptr);
  EXPECT_EQ(base->_create("text", 7), nullptr);
  EXPECT_EQ(base->_pFieldList, nullptr);
  // Its destroy leaves an object alone.
  auto* v = create<_sVertexArrayPN>();
  v->setVertexNumber(2);
  base->destroy(v);
  EXPECT_EQ(v->getVertexNumber(), 2u);
  EXPECT_EQ(v->_nRefCount, 1);
  // Not an array, not an object: refused.
  Object* plain = Object::_create();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(base->dynamicCast(plain), nullptr);
  EXPECT_EQ(_sVertexArrayPN::__pClassObject->dynamicCast(plain), nullptr);
  EXPECT_EQ(base->dynamicCast(static_cast<Object*>(nullptr)), nullptr);
  plain->unlink();
  v->unlink();
}

TEST_F(VertexArrayTest, FormatsRegisterOnceFromS4x4ToP) {
  // The records run newest first: the class numbers rise against the table's order.
  for (int i = kVERTEX_FORMAT_COUNT - 1; i > 0; --i) {
    SCOPED_TRACE(kFormats[i].code);
    EXPECT_LT((*kFormats[i].holder)->_nClassId, (*kFormats[i - 1].holder)->_nClassId);
  }
  EXPECT_LT(_sVertexArray::__pClassObject->_nClassId, _sVertexArrayS4x4::__pClassObject->_nClassId);
  // Registering again changes nothing.
  ClassObject* before = _sVertexArrayPNCT::__pClassObject;
  const int32_t classes = Object::getObjectSystem()->getClassCount();
  _sVertexArrayPNCT::registerClass();
  _sVertexArrayPNCT::registerClass();
  _sVertexArray::registerClass();
  EXPECT_EQ(_sVertexArrayPNCT::__pClassObject, before);
  EXPECT_EQ(Object::getObjectSystem()->getClassCount(), classes);
  EXPECT_EQ(before->_pFieldList->_pNextField, nullptr);
}

TEST_F(VertexArrayTest, ARecordMadeWhileTheFrameworkRunsRegistersAtOnce) {
  // Take PNCT out, with its field and field class.
  kormelin::ObjectSystem* system = Object::getObjectSystem();
  system->unregisterClass(_sVertexArrayPNCT::__pClassObject);
  EXPECT_EQ(_sVertexArrayPNCT::__pClassObject, nullptr);
  EXPECT_EQ(_sVertexArrayPNCT::arrayFieldClass::getExisting(), nullptr);
  EXPECT_EQ(byName("_sSerial::_sVertexArrayPNCT"), nullptr);
  // The field class fetched before the format registers is made on the spot, without a
  // parent; the registration then enters that same object.
  ClassObject* early = _sVertexArrayPNCT::arrayField::getClassObject();
  ASSERT_NE(early, nullptr);
  EXPECT_STREQ(early->_pName, "_sSerial::arrayField");
  EXPECT_EQ(early->_pOwnerLibrary, Lib_sSerial::getLibrary());
  EXPECT_EQ(early->_pSuperClass, nullptr);
  ClassObject* again = nullptr;
  {
    kormelin::SelfRegisterOf<_sVertexArrayPNCT> record;
    EXPECT_FALSE(record.isQueued());
    again = _sVertexArrayPNCT::__pClassObject;
    ASSERT_TRUE(ClassObject::isUsable(again));
    EXPECT_EQ(byName("_sSerial::_sVertexArrayPNCT"), again);
    EXPECT_EQ(again->_pSuperClass, _sVertexArray::__pClassObject);
    ASSERT_NE(again->_pFieldList, nullptr);
    EXPECT_EQ(again->_pFieldList->_pRTTI, early);
    EXPECT_EQ(early->_pSuperClass, kormelin::ArrayField<_sVertexPNCT>::getClassObject());
    EXPECT_EQ(_sVertexArrayPNCT::arrayField::getClassObject(), early);
    auto* v = create<_sVertexArrayPNCT>();
    fillPnct(v);
    EXPECT_EQ(v->getVertexNumber(), 2u);
    v->unlink();
  }
  // A record that goes while the framework runs forgets the class object, which stays
  // registered: the framework still owns it.
  EXPECT_EQ(_sVertexArrayPNCT::__pClassObject, nullptr);
  EXPECT_EQ(byName("_sSerial::_sVertexArrayPNCT"), again);
}

TEST_F(VertexArrayTest, TeardownClearsEveryHolderAndASecondStartWorks) {
  kormelin::System::terminateSystem();
  ASSERT_FALSE(kormelin::System::isRunning());
  EXPECT_EQ(_sVertexArray::__pClassObject, nullptr);
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.code);
    EXPECT_EQ(*format.holder, nullptr);
    EXPECT_EQ(format.fieldClassIfAny(), nullptr);
  }
  // Records made and dropped now change nothing.
  {
    kormelin::SelfRegisterOf<_sVertexArrayPNCT> record;
    EXPECT_TRUE(record.isQueued());
  }
  EXPECT_EQ(_sVertexArrayPNCT::__pClassObject, nullptr);

  kormelin::System::initializeSystem(0, nullptr);
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.code);
    ASSERT_TRUE(ClassObject::isUsable(*format.holder));
    EXPECT_EQ((*format.holder)->_pFieldList->_pRTTI, format.fieldClass());
  }
  auto* v = create<_sVertexArrayS4x3>();
  v->setVertexNumber(7);
  pattern(v->getBuffer(), 7 * 24, 3);
  Object* copy = ClassObject::clone(v, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(blockBytes(static_cast<_sVertexArray*>(copy), 24), blockBytes(v, 24));
  copy->unlink();
  v->unlink();
}

// ---------------------------------------------------------------------------------------------
// Damaged streams and the seed corpus of fuzz/engine_schema

// The header's body length and checksum after the body has been changed; the body padded
// again to a multiple of 32 bytes, as the writer leaves it.
void reseal(Bytes& stream, size_t end, bool big) {
  stream.resize(end);
  while (stream.size() % 32 != 0) stream.push_back(0);
  const uint32_t length = static_cast<uint32_t>(stream.size() - 16);
  const uint32_t crc = kormelin::calc_crc(stream.data() + 16, length);
  Bytes words;
  put(words, length, 4, big);
  put(words, crc, 4, big);
  std::copy(words.begin(), words.end(), stream.begin() + 8);
}

void patch32(Bytes& stream, size_t at, uint32_t value, bool big) {
  Bytes word;
  put(word, value, 4, big);
  std::copy(word.begin(), word.end(), stream.begin() + static_cast<long>(at));
}

template <class X>
Bytes arrayStream(uint32_t n, bool big) {
  X* v = create<X>();
  v->setVertexNumber(n);
  if (n != 0) pattern(v->getBuffer(), n * X::Element::kSize, n);
  Bytes s = writeStream(v, big);
  v->unlink();
  return s;
}

struct Seed {
  std::string name;
  Bytes bytes;
  bool reads;  // whether the stream is a good one
};

std::vector<Seed> schemaSeeds() {
  std::vector<Seed> seeds;
  for (const uint32_t n : {0u, 2u, 1000u}) {
    seeds.push_back({"vertex_array_pnct_" + std::to_string(n) + ".zfo", arrayStream<_sVertexArrayPNCT>(n, false), true});
    seeds.push_back({"vertex_array_s4x1_" + std::to_string(n) + ".zfo", arrayStream<_sVertexArrayS4x1>(n, false), true});
  }
  seeds.push_back({"vertex_array_pnct_2_big.zfo", arrayStream<_sVertexArrayPNCT>(2, true), true});

  // The damaged forms of a PNCT array of 2, whose record is found by its hand-built bytes.
  auto* v = create<_sVertexArrayPNCT>();
  fillPnct(v);
  const Bytes good = writeStream(v, false);
  v->unlink();
  const Bytes record = pnctRecord(2, 2, false);
  const size_t at = find(good, record);
  if (at == kNotFound) return {};
  const size_t memberLength = at + 6;
  const size_t count = at + 10;
  const size_t end = at + record.size();

  Bytes past = good;  // 1000 elements announced, 72 bytes follow
  patch32(past, count, 1000, false);
  reseal(past, end, false);
  seeds.push_back({"vertex_array_count_past_end.zfo", past, false});

  Bytes negative = good;
  patch32(negative, count, 0xFFFFFFFFu, false);
  reseal(negative, end, false);
  seeds.push_back({"vertex_array_count_negative.zfo", negative, false});

  Bytes cut = good;  // the second element loses its last 20 bytes, the frames agree
  cut.erase(cut.begin() + static_cast<long>(end - 20), cut.begin() + static_cast<long>(end));
  patch32(cut, at + 2, 80 - 20, false);
  patch32(cut, memberLength, 76 - 20, false);
  reseal(cut, end - 20, false);
  seeds.push_back({"vertex_array_element_cut.zfo", cut, false});
  return seeds;
}

TEST_F(VertexArrayTest, DamagedCountsAndCutElementsFailTheReadCleanly) {
  const std::vector<Seed> seeds = schemaSeeds();
  ASSERT_EQ(seeds.size(), 10u);
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    for (const bool checkCrc : {false, true}) {
      kormelin::ChunkProcessorBinary::_verifyCRC = checkCrc;
      QuietDiagnoses quiet;
      Object* back = readStream(seed.bytes);
      EXPECT_EQ(back != nullptr, seed.reads);
      if (!seed.reads) {
        EXPECT_GT(g_diagnoses, 0);
      }
      if (back == nullptr) continue;
      auto* a = static_cast<_sVertexArray*>(_sVertexArray::__pClassObject->dynamicCast(back));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->getBuffer() == nullptr, a->getVertexNumber() == 0);
      back->unlink();
    }
    kormelin::ChunkProcessorBinary::_verifyCRC = false;
  }
}

std::string schemaCorpusDir() { return ENGINE_CORPUS_DIR "/engine_schema"; }

}  // namespace

// The committed seeds are the streams above; with VANTOR_WRITE_SCHEMA_CORPUS=1 the test writes
// them instead.
TEST_F(VertexArrayTest, SchemaCorpusHoldsTheVertexArraySeeds) {
  const std::string dir = schemaCorpusDir();
  const char* write = std::getenv("VANTOR_WRITE_SCHEMA_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  if (writing) mkdir(dir.c_str(), 0755);
  const std::vector<Seed> seeds = schemaSeeds();
  ASSERT_FALSE(seeds.empty());
  for (const Seed& seed : seeds) {
    const std::string path = dir + "/" + seed.name;
    if (writing) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, seed.bytes) << "seed " << path << " is out of date";
  }
}
