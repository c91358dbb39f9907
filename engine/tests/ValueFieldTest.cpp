// The field kinds of the value types and the vertex element formats: registration, names,
// library and parent, casts, sizes, and every kind's dump and restore through both binary
// operators, members of a small probe schema.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/zirn_value_fields.h"
#include "engine/scene/zirn_vertex.h"
#include "engine/tests/ValueStreamSupport.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/Reflection.h"
#include "kormelin/System.h"

using value_stream::Bytes;
using value_stream::Order;

namespace FieldProbe {

// One single and one array member of each value type.
class cValues : public kormelin::Object {
  // KORMELIN_CLASS takes the class and its parent. The tests get the class object from
  // getClassObject, and the member names made below are the keys they look fields up by.
  KORMELIN_CLASS(cValues, kormelin::Object)

public:
// T carries its own leading underscore, so pasting gives names such as one_sColor8 and
// many_sColor8. Tests spell these names out as strings, so a changed prefix here must be changed
// there too.
#define PROBE_MEMBERS_(T, SIZE) \
  _sSerial::T one##T;            \
  kormelin::Vector<_sSerial::T> many##T;
  ZIRN_VALUE_FIELD_TYPES(PROBE_MEMBERS_)
#undef PROBE_MEMBERS_
  unsigned char tag = 0;

// Each expansion ends in a comma, because the table puts nothing between its rows.
#define PROBE_ENTRIES_(T, SIZE) (VALUE, one##T, #T, 0), (ARRAY, many##T, #T, 0),
  // The tag entry follows the table without a comma of its own and closes the list. Without a last
  // plain entry the list would end in a dangling comma.
  KORMELIN_FIELDS(ZIRN_VALUE_FIELD_TYPES(PROBE_ENTRIES_)(VALUE, tag, "u8", 0))
#undef PROBE_ENTRIES_
};

// One array member of each vertex format, as the vertex arrays hold them.
class cVertices : public kormelin::Object {
  KORMELIN_CLASS(cVertices, kormelin::Object)

public:
// The table hands each format's code first and further columns after it. The probe needs just the
// code, so the rest goes into the variadic part.
#define PROBE_VERTEX_MEMBER_(code, ...) kormelin::Vector<_sSerial::_sVertex##code> v##code;
  ZIRN_VERTEX_FORMATS(PROBE_VERTEX_MEMBER_)
#undef PROBE_VERTEX_MEMBER_
  unsigned char count = 0;

// The two string literals join into one type name, "_sVertexPNCT" for the code PNCT.
// EveryVertexKindRegistersWithTheElementSize expects this text back from getArgTypeName.
#define PROBE_VERTEX_ENTRY_(code, ...) (ARRAY, v##code, "_sVertex" #code, 0),
  KORMELIN_FIELDS(ZIRN_VERTEX_FORMATS(PROBE_VERTEX_ENTRY_)(VALUE, count, "u8", 0))
#undef PROBE_VERTEX_ENTRY_
};

}  // namespace FieldProbe

KORMELIN_DEFINE_CLASS(FieldProbe, cValues, _sSerial::Lib_sSerial)
KORMELIN_DEFINE_CLASS(FieldProbe, cVertices, _sSerial::Lib_sSerial)

namespace {

using FieldProbe::cValues;
using FieldProbe::cVertices;

// Asks the running object system's registry, so a match with getClassObject shows that the
// registered object and the one the type holds are the same.
kormelin::ClassObject* byName(const std::string& name) {
  return kormelin::Object::getObjectSystem()->getClassByName(name.c_str());
}

// Walks the class's linked field list and compares names by content, not by pointer. A name that
// is not in the list gives nullptr, which callers must check before use unless the name comes from
// the same table as the members.
const kormelin::FieldObject* field(const kormelin::ClassObject* c, const std::string& name) {
  for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
    if (name == f->_pFieldName) return f;
  }
  return nullptr;
}

// The new object starts with one reference, which belongs to the caller and is given back with
// unlink.
template <class X>
X* create() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// Each test on a freshly started framework.
class ValueFieldTest : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  // Terminates until isRunning says no, so a test that initialized the system more than once
  // cannot leave it up for the next one. NoKindExistsWhileTheFrameworkIsDown depends on that.
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
};

// The object stream's record of an object's own fields: values through dump, arrays as a
// signed 32-bit count and then every element through dumpByIndex.
bool writeFields(const kormelin::Object* obj, kormelin::PrimitiveOperator& op) {
  // List order is the record's order. No names or markers are written between fields, so
  // readFields has to walk the same list to make sense of the bytes.
  for (const kormelin::FieldObject* f = obj->getRTTI()->_pFieldList; f != nullptr; f = f->_pNextField) {
    if (const auto* value = kormelin::PrimitiveFieldAbstract::dynamicCast(f)) {
      if (!value->dump(obj, op)) return false;
      continue;
    }
    const auto* array = kormelin::ArrayFieldAbstract::dynamicCast(f);
    // A field that is neither a single value nor an array fails the whole record. Skipping it
    // would let an untested kind pass unnoticed.
    if (array == nullptr) return false;
    const int count = array->getArraySize(obj);
    // The count is an int and takes 4 bytes, the "+ 4" in the tests' expected sizes. An empty
    // array is just these 4 bytes.
    op << count;
    for (int i = 0; i < count; ++i) {
      if (!array->dumpByIndex(obj, i, op)) return false;
    }
  }
  // Writing a count returns no success flag, so a failure there shows up only in the operator's
  // status, read once at the end.
  return op.getError() == 0;
}

// The mirror of writeFields, stopping at the first field that cannot be read. On false the object
// may be partly filled, so callers should only unlink it.
bool readFields(kormelin::Object* obj, kormelin::PrimitiveOperator& op) {
  for (const kormelin::FieldObject* f = obj->getRTTI()->_pFieldList; f != nullptr; f = f->_pNextField) {
    if (const auto* value = kormelin::PrimitiveFieldAbstract::dynamicCast(f)) {
      if (!value->restore(obj, op)) return false;
      continue;
    }
    const auto* array = kormelin::ArrayFieldAbstract::dynamicCast(f);
    if (array == nullptr) return false;
    int count = 0;
    op >> count;
    // The count comes from the input and is checked before it sizes anything: first the status, as
    // a failed read leaves no usable count, then the range. The tests write at most 3 elements, so
    // 1000 is ample room.
    if (op.getError() != 0 || count < 0 || count > 1000) return false;
    // The array needs its full length before the loop, since restoreByIndex fills slot i in place.
    array->setArraySize(obj, count);
    for (int i = 0; i < count; ++i) {
      if (!array->restoreByIndex(obj, i, op)) return false;
    }
  }
  // No final status check is needed here: every restore and every count read above was tested as
  // it happened.
  return true;
}

// Writes source's fields in both orders (expectedBytes in all), reads them back whole into a
// fresh object that compare checks, and has the record refused when cut to each length that
// cuts(full length) gives.
template <class X, class COMPARE, class CUTS>
void expectFieldsRoundTrip(X* source, size_t expectedBytes, const COMPARE& compare, const CUTS& cuts) {
  // An ASSERT that fails in here returns from this function only. The calling test goes on and
  // still unlinks source, which stays the caller's throughout.
  for (const Order order : {Order::kLittle, Order::kBig}) {
    SCOPED_TRACE(value_stream::orderName(order));
    value_stream::Writer writer(order);
    ASSERT_TRUE(writeFields(source, writer.op()));
    const Bytes bytes = writer.bytes();
    EXPECT_EQ(bytes.size(), expectedBytes);

    X* copy = create<X>();
    value_stream::Reader reader(order, bytes);
    ASSERT_TRUE(readFields(copy, reader.op()));
    // Equal values are not enough: the reader must also have used up exactly what the writer
    // produced, or the two sides disagree about some field's width.
    EXPECT_EQ(reader.consumed(), bytes.size());
    compare(*copy);

    // Each cut length gets a new object and a new reader, so neither values nor an error status
    // carry over from an earlier attempt.
    for (const size_t keep : cuts(bytes.size())) {
      X* partial = create<X>();
      value_stream::Reader shortReader(order, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
      EXPECT_FALSE(readFields(partial, shortReader.op())) << keep;
      partial->unlink();
    }
    copy->unlink();
  }
}

// Elements get seeds 11 apart, so a swapped or repeated element shows. With seed 2 and n 3 they
// are 2, 13 and 24; the cast wraps sums above 255.
template <class T>
void fill(kormelin::Vector<T>& v, int n, unsigned char seed) {
  v.setArraySize(n);
  for (int i = 0; i < n; ++i) v._pData[i] = value_stream::patterned<T>(static_cast<unsigned char>(seed + 11 * i));
}

// Compares bit patterns, so a float pattern that is NaN still equals its own copy. Two empty
// vectors are equal without touching _pData, which may be null then and must not reach memcmp.
template <class T>
bool sameVector(const kormelin::Vector<T>& a, const kormelin::Vector<T>& b) {
  return a._size == b._size && (a._size == 0 || std::memcmp(a._pData, b._pData, sizeof(T) * a._size) == 0);
}

// Checks the single and the array kind of one type together. The name is passed as text because
// the expected class names contain the qualified type as it is written in source.
template <class T>
void checkKinds(const char* name, int size) {
  SCOPED_TRACE(name);
  const std::string shortName = std::string("_sSerial::") + name;
  // Registers both kinds twice. The lookups by name below then show that the second round left the
  // registry and getClassObject agreeing on one object.
  for (int round = 0; round < 2; ++round) {
    kormelin::PrimitiveField<T>::registerClass();
    kormelin::ArrayField<T>::registerClass();
  }
  kormelin::ClassObject* single = kormelin::PrimitiveField<T>::getClassObject();
  kormelin::ClassObject* array = kormelin::ArrayField<T>::getClassObject();
  ASSERT_NE(single, nullptr);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(std::string(single->_pName), "kormelin::PrimitiveField<" + shortName + ">");
  EXPECT_EQ(std::string(array->_pName), "kormelin::ArrayField<" + shortName + ">");
  EXPECT_EQ(byName(single->_pName), single);
  EXPECT_EQ(byName(array->_pName), array);
  EXPECT_EQ(single->_pOwnerLibrary, _sSerial::Lib_sSerial::getLibrary());
  EXPECT_EQ(array->_pOwnerLibrary, _sSerial::Lib_sSerial::getLibrary());
  EXPECT_EQ(single->_pSuperClass, kormelin::PrimitiveFieldAbstract::__pClassObject);
  EXPECT_EQ(array->_pSuperClass, kormelin::ArrayFieldAbstract::__pClassObject);
  // A kind's class object describes fields but makes none: it is not concrete, and both forms of
  // _create give nullptr.
  EXPECT_FALSE(single->isConcrete());
  EXPECT_FALSE(array->isConcrete());
  EXPECT_EQ(single->_create(), nullptr);
  EXPECT_EQ(array->_create("x", 1), nullptr);
  // The size in the type table is written by hand, so it is held against both constants of the
  // field type.
  EXPECT_EQ(kormelin::FieldType<T>::kStoredSize, size);
  EXPECT_EQ(kormelin::FieldType<T>::kPrimitiveSize, size);
}

}  // namespace

// A plain TEST, because the fixture would start the framework. Registering a kind while it is down
// leaves getClassObject at nullptr, and so does never registering it.
TEST(ValueFieldKindTest, NoKindExistsWhileTheFrameworkIsDown) {
  ASSERT_FALSE(kormelin::System::isRunning());
  kormelin::PrimitiveField<_sSerial::_sColor8>::registerClass();
  EXPECT_EQ(kormelin::PrimitiveField<_sSerial::_sColor8>::getClassObject(), nullptr);
  EXPECT_EQ(kormelin::ArrayField<_sSerial::_sVertexPNCT>::getClassObject(), nullptr);
}

TEST_F(ValueFieldTest, EveryValueKindRegistersOnceInTheSchemaLibrary) {
  EXPECT_STREQ(_sSerial::Lib_sSerial::getLibrary()->getLibraryName(), "_sSerial");
#define CHECK_KINDS_(T, SIZE) checkKinds<_sSerial::T>(#T, SIZE);
  ZIRN_VALUE_FIELD_TYPES(CHECK_KINDS_)
#undef CHECK_KINDS_
}

// The accepted range includes both ends: 0x20050222 and the library's own 0x20061117 pass, while
// one below and one above fail. Negative versions are refused as well.
TEST_F(ValueFieldTest, SchemaLibraryVersions) {
  const kormelin::LibraryBase* library = _sSerial::Lib_sSerial::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library, _sSerial::Lib_sSerial::getLibrary());
  EXPECT_EQ(library->getVersion(), 0x20061117);
  EXPECT_TRUE(library->testVersion(0x20050222));
  EXPECT_TRUE(library->testVersion(0x20061117));
  EXPECT_FALSE(library->testVersion(0x20050221));
  EXPECT_FALSE(library->testVersion(0x20061118));
  EXPECT_FALSE(library->testVersion(-1));
  EXPECT_FALSE(library->testVersion(INT32_MIN));
}

TEST_F(ValueFieldTest, CastsFollowTheKindsClassObject) {
  const kormelin::FieldObject* colour = field(cValues::getClassObject(), "one_sColor8");
  const kormelin::FieldObject* colours = field(cValues::getClassObject(), "many_sColor8");
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(colours, nullptr);
  using ColourField = kormelin::PrimitiveField<_sSerial::_sColor8>;
  using ColourArray = kormelin::ArrayField<_sSerial::_sColor8>;
  // A successful cast hands back the same pointer. A single and an array field of the same type do
  // not cast to each other, nor do single fields of different types, and null gives null.
  EXPECT_EQ(ColourField::dynamicCast(colour), colour);
  EXPECT_EQ(ColourArray::dynamicCast(colour), nullptr);
  EXPECT_EQ(ColourArray::dynamicCast(colours), colours);
  EXPECT_EQ(kormelin::PrimitiveField<_sSerial::_sVector2d>::dynamicCast(colour), nullptr);
  EXPECT_EQ(ColourField::dynamicCast(static_cast<const kormelin::Object*>(nullptr)), nullptr);
  EXPECT_EQ(ColourField::getClassObject()->dynamicCast(colour), colour);
  EXPECT_EQ(ColourArray::getClassObject()->dynamicCast(colour), nullptr);
  EXPECT_EQ(ColourField::getClassObject()->dynamicCast(static_cast<kormelin::Object*>(nullptr)), nullptr);
  EXPECT_EQ(colour->getStorageSize(), 4);

  // destroy does nothing to the object it is given.
  kormelin::Object* obj = cValues::getClassObject()->_create();
  // The object is a cValues, not a field. Its count of 1 afterwards shows that the reference from
  // _create is still there to be released by unlink.
  ColourField::getClassObject()->destroy(obj);
  EXPECT_EQ(obj->getRefCount(), 1);
  obj->unlink();

  // Forgetting the class object: the casts fail, the old class object stays registered.
  kormelin::ClassObject* old = ColourField::getClassObject();
  // Only the type's own pointer is cleared. The field object and the registry entry stay, so the
  // lookup by name still finds what the cast no longer can.
  ColourField::unregisterClass();
  EXPECT_EQ(ColourField::getClassObject(), nullptr);
  EXPECT_EQ(ColourField::dynamicCast(colour), nullptr);
  EXPECT_EQ(byName("kormelin::PrimitiveField<_sSerial::_sColor8>"), old);
  // Puts the saved pointer back, so the kind has its class object again before TearDown shuts the
  // system down.
  kormelin::PrimitiveField_<_sSerial::_sColor8>::__pClassObject = old;
}

TEST_F(ValueFieldTest, SizesOfTheKinds) {
  const kormelin::ClassObject* c = cValues::getClassObject();
// The static_cast is unchecked and relies on the "many" members being declared as ARRAY entries.
// An array field reports storage size 0, as its length varies, and gives the element size through
// getPrimitiveSize instead.
#define CHECK_SIZE_(T, SIZE)                                                                                 \
  EXPECT_EQ(field(c, "one" #T)->getStorageSize(), SIZE) << #T;                                               \
  EXPECT_EQ(static_cast<const kormelin::ArrayFieldAbstract*>(field(c, "many" #T))->getPrimitiveSize(), SIZE) \
      << #T;                                                                                                 \
  EXPECT_EQ(field(c, "many" #T)->getStorageSize(), 0) << #T;
  ZIRN_VALUE_FIELD_TYPES(CHECK_SIZE_)
#undef CHECK_SIZE_
  EXPECT_EQ(field(c, "one_sShortVectorStruct3d")->getStorageSize(), 8);
}

TEST_F(ValueFieldTest, EveryValueMemberDumpsAndRestoresInBothOrders) {
  cValues* source = create<cValues>();
  ASSERT_NE(source, nullptr);
  unsigned char seed = 1;
  size_t expectedBytes = 1;  // the tag
// Adds one single value, a 4-byte count and three elements per type. For _sColor8, with SIZE 4,
// that is 4 + 4 + 12 = 20 bytes.
#define FILL_(T, SIZE)                                                                   \
  source->one##T = value_stream::patterned<_sSerial::T>(seed++);                         \
  fill(source->many##T, 3, seed++);                                                      \
  expectedBytes += SIZE + 4 + 3 * SIZE;
  ZIRN_VALUE_FIELD_TYPES(FILL_)
#undef FILL_
  source->tag = 0x5A;
  source->many_sMatrix44.setArraySize(0);  // an empty array stores only its count
  // Takes off the three 64-byte matrices that FILL_ counted, 192 bytes, and leaves the 4 bytes of
  // the count in the sum.
  expectedBytes -= 3 * 64;

  const auto compare = [source](const cValues& copy) {
#define COMPARE_(T, SIZE)                                                 \
  EXPECT_EQ(std::memcmp(&copy.one##T, &source->one##T, SIZE), 0) << #T; \
  EXPECT_TRUE(sameVector(copy.many##T, source->many##T)) << #T;
    ZIRN_VALUE_FIELD_TYPES(COMPARE_)
#undef COMPARE_
    EXPECT_EQ(copy.tag, 0x5A);
  };
  // Cut short anywhere inside, the record is refused.
  const auto cuts = [](size_t size) { return std::vector<size_t>{0, 3, size / 2, size - 1}; };
  // The shortest cut leaves no input at all and the longest loses a single byte, so even the last
  // read of the record has to report failure.
  expectFieldsRoundTrip(source, expectedBytes, compare, cuts);
  source->unlink();
}

TEST_F(ValueFieldTest, ColourFieldBytesAndTheStatusWord) {
  cValues* obj = create<cValues>();
  const auto* colour =
      kormelin::PrimitiveField<_sSerial::_sColor8>::dynamicCast(field(cValues::getClassObject(), "one_sColor8"));
  ASSERT_NE(colour, nullptr);
  for (const Order order : {Order::kLittle, Order::kBig}) {
    // Set anew for each order, since the restores at the end of the round overwrite the colour.
    obj->one_sColor8 = _sSerial::_sColor8::fromARGB(0xFF, 0x10, 0x20, 0x30);
    value_stream::Writer fresh(order);
    EXPECT_TRUE(colour->dump(obj, fresh.op()));
    // Red, green, blue, alpha in both orders: the colour goes out one component at a time, not as
    // a 32-bit word that would be swapped.
    EXPECT_EQ(fresh.bytes(), (Bytes{0x10, 0x20, 0x30, 0xFF}));

    // A status already set: every component is still written, and the dump reports failure.
    value_stream::Writer failed(order);
    failed.op()._error = kormelin::PrimitiveOperator::kERROR_TOO_LONG;
    EXPECT_FALSE(colour->dump(obj, failed.op()));
    EXPECT_EQ(failed.bytes(), (Bytes{0x10, 0x20, 0x30, 0xFF}));

    value_stream::Reader reader(order, Bytes{0x40, 0x30, 0x20, 0x10});
    EXPECT_TRUE(colour->restore(obj, reader.op()));
    // The bytes 40 30 20 10 are read as red, green, blue and alpha. Alpha is the top byte of
    // ulColor, which gives 0x10403020.
    EXPECT_EQ(obj->one_sColor8.ulColor, 0x10403020u);
    value_stream::Reader shortReader(order, Bytes{0x40, 0x30});
    EXPECT_FALSE(colour->restore(obj, shortReader.op()));
  }
  obj->unlink();
}

TEST_F(ValueFieldTest, EveryVertexKindRegistersWithTheElementSize) {
  const kormelin::ClassObject* c = cVertices::getClassObject();
// The array kinds are in use by cVertices, but the single kinds are not, so each one is registered
// here before its name is read.
#define CHECK_VERTEX_KIND_(code, ...)                                                                           \
  {                                                                                                             \
    SCOPED_TRACE(#code);                                                                                        \
    using Kind = kormelin::ArrayField<_sSerial::_sVertex##code>;                                                \
    const kormelin::ClassObject* k = Kind::getClassObject();                                                    \
    ASSERT_NE(k, nullptr);                                                                                      \
    EXPECT_STREQ(k->_pName, "kormelin::ArrayField<_sSerial::_sVertex" #code ">");                               \
    EXPECT_EQ(k->_pOwnerLibrary, _sSerial::Lib_sSerial::getLibrary());                                          \
    EXPECT_EQ(k->_pSuperClass, kormelin::ArrayFieldAbstract::__pClassObject);                                   \
    const auto* f = Kind::dynamicCast(field(c, "v" #code));                                                     \
    ASSERT_NE(f, nullptr);                                                                                      \
    EXPECT_EQ(f->getPrimitiveSize(), static_cast<int>(sizeof(_sSerial::_sVertex##code)));                       \
    EXPECT_STREQ(f->getArgTypeName(), "_sVertex" #code);                                                        \
    kormelin::PrimitiveField<_sSerial::_sVertex##code>::registerClass();                                        \
    EXPECT_STREQ(kormelin::PrimitiveField<_sSerial::_sVertex##code>::getClassObject()->_pName,                  \
                 "kormelin::PrimitiveField<_sSerial::_sVertex" #code ">");                                      \
  }
  ZIRN_VERTEX_FORMATS(CHECK_VERTEX_KIND_)
#undef CHECK_VERTEX_KIND_
  EXPECT_NE(kormelin::ArrayField<_sSerial::_sVertexPBCT2W4>::getClassObject(), nullptr);
}

TEST_F(ValueFieldTest, EveryVertexArrayDumpsAndRestoresInBothOrders) {
  cVertices* source = create<cVertices>();
  ASSERT_NE(source, nullptr);
  unsigned char seed = 1;
  size_t expectedBytes = 1;
// Sizes come from sizeof, so a format that is stored wider or narrower than it lies in memory
// breaks the byte count. Seeds move on by 37 per format: 1, 38, 75, wrapping at 256.
#define FILL_VERTICES_(code, ...)                  \
  fill(source->v##code, 3, seed);                  \
  seed = static_cast<unsigned char>(seed + 37);    \
  expectedBytes += 4 + 3 * sizeof(_sSerial::_sVertex##code);
  ZIRN_VERTEX_FORMATS(FILL_VERTICES_)
#undef FILL_VERTICES_
  source->vPNCT.setArraySize(0);
  // The emptied array loses three elements of 36 bytes, 108 in all, while its 4-byte count is
  // still written.
  expectedBytes -= 3 * 36;
  source->count = 7;

  const auto compare = [source](const cVertices& copy) {
#define COMPARE_VERTICES_(code, ...) EXPECT_TRUE(sameVector(copy.v##code, source->v##code)) << #code;
    ZIRN_VERTEX_FORMATS(COMPARE_VERTICES_)
#undef COMPARE_VERTICES_
    EXPECT_EQ(copy.vPNCT._size, 0);
    EXPECT_EQ(copy.count, 7);
  };
  const auto cuts = [](size_t size) { return std::vector<size_t>{size - 2}; };
  expectFieldsRoundTrip(source, expectedBytes, compare, cuts);
  source->unlink();
}
