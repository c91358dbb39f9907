// The schema's small value types: the file blob, the variant and the parameter. Their stream
// forms against bytes built by hand in both byte orders, their copy and read rules, and their
// field kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/zirn_file.h"
#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_variant.h"
#include "engine/system/Storage.h"
#include "engine/tests/ValueStreamSupport.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using _sSerial::_sFile;
using _sSerial::_sParameter;
using _sSerial::_sVariant;
using _sSerial::_sVector4d;
using value_stream::Bytes;
using value_stream::Order;

// Checks _sFile, _sVariant and _sParameter by comparing what the value streams write with bytes
// assembled here, then reading those bytes into objects that already hold other data, so that a
// field the reader skips shows up. put32 is the base of the number helpers, and the stream tests
// run once for each entry of kOrders. blobOf and contents convert between vectors and blobs for
// the ownership and file tests. The last test turns to the field classes and starts the kormelin
// system before it registers them.
constexpr Order kOrders[] = {Order::kLittle, Order::kBig};

// Hand-built numbers in a byte order.
void put32(Bytes& out, uint32_t v, Order order) {
  // Little endian takes the byte at shift 8 * i, big endian the one at 8 * (3 - i), so 10 becomes
  // 0A 00 00 00 or 00 00 00 0A.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * (order == Order::kBig ? 3 - i : i))));
}
void putFloat(Bytes& out, float f, Order order) {
  uint32_t bits = 0;
  // Copies the bit pattern instead of converting the number: 0.5f goes out as 0x3F000000, where a
  // cast to an integer would give 0.
  std::memcpy(&bits, &f, 4);
  put32(out, bits, order);
}

// Seven fields of 4 bytes make up the 28: type, integer, float and four colour components. All of
// them are written whatever the type says, so a variant's unused values also show in the
// comparison.
Bytes variantBytes(uint32_t type, int32_t integer, float f, const _sVector4d& c, Order order) {
  Bytes out;
  put32(out, type, order);
  put32(out, static_cast<uint32_t>(integer), order);
  putFloat(out, f, order);
  for (float v : {c.x, c.y, c.z, c.w}) putFloat(out, v, order);
  return out;
}

// The bytes must not be empty, because data() of an empty vector may be null and
// readFileFromMemory refuses null. Without a name the blob keeps the one it was constructed with.
_sFile blobOf(const std::vector<unsigned char>& bytes, const char* name = nullptr) {
  _sFile file;
  EXPECT_TRUE(file.readFileFromMemory(bytes.data(), bytes.size()));
  if (name != nullptr) file.setFileName(name);
  return file;
}

std::vector<unsigned char> contents(const _sFile& file) {
  const auto* p = static_cast<const unsigned char*>(file.getBuffer());
  // A null buffer gives an empty vector, so an emptied blob can be compared like any other.
  return p != nullptr ? std::vector<unsigned char>(p, p + file.getFileSize()) : std::vector<unsigned char>();
}

}  // namespace

TEST(SchemaValueTypes, VariantsTravelAs28BytesIntegerBeforeFloatInBothOrders) {
  // The expected fields are spelled out beside the value instead of being read from it, so a wrong
  // getter or constructor cannot hide a wrong stream.
  struct Case {
    const char* what;
    _sVariant value;
    uint32_t type;
    int32_t integer;
    float f;
    _sVector4d colour;
  };
  _sVariant colour({0.5f, 0.25f, 1.0f, 2.0f});
  // The internal setters store a value without touching the type, so this variant is still type 2
  // with all three values filled.
  colour.setInternalValueS32(7);  // kept although only the colour is meant
  colour.setInternalValueF32(1.5f);
  _sVariant odd;
  odd.setVariantType(9);  // a type outside 0 to 2 travels as it is
  odd.setInternalValueS32(-2);
  const Case cases[] = {
      {"float", _sVariant(0.75f), 0, 0, 0.75f, {0, 0, 0, 0}},
      {"integer", _sVariant(int32_t{-123456}), 1, -123456, 0.0f, {0, 0, 0, 0}},
      {"colour with the other values kept", colour, 2, 7, 1.5f, {0.5f, 0.25f, 1.0f, 2.0f}},
      {"type 9", odd, 9, -2, 0.0f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (const Order order : kOrders) {
      SCOPED_TRACE(std::string(c.what) + ", " + value_stream::orderName(order));
      const Bytes expected = variantBytes(c.type, c.integer, c.f, c.colour, order);
      ASSERT_EQ(expected.size(), 28u);
      EXPECT_EQ(value_stream::write(order, c.value), expected);
      value_stream::Reader reader(order, expected);
      // Starts as a float variant of 3.0, so the type and the float must really be overwritten:
      // the integer case has to end with type 1 and 0.0.
      _sVariant back(3.0f);
      reader.op() >> back;
      EXPECT_EQ(reader.op().getError(), 0);
      // Checks that reading stops exactly at the end of the variant, since whatever follows in a
      // stream would otherwise be read from the wrong place.
      EXPECT_EQ(reader.consumed(), 28u);
      EXPECT_EQ(back.getVariantType(), c.type);
      EXPECT_EQ(back.getS32(), c.integer);
      EXPECT_EQ(back.getF32(), c.f);
      // Compares the bits of all four components, which is stricter than ==, where -0 equals 0.
      EXPECT_EQ(std::memcmp(&back.getColor(), &c.colour, sizeof c.colour), 0);
    }
  }
}

TEST(SchemaValueTypes, VariantSettersAndClear) {
  const _sVariant plain;
  EXPECT_EQ(plain.getVariantType(), _sVariant::kVARIANT_TYPE_S32);  // an integer 0, not a float
  EXPECT_EQ(plain.getS32(), 0);
  EXPECT_EQ(plain.getF32(), 0.0f);

  _sVariant v;
  // Fills the float and the colour first, so the reset done by setS32 below is visible.
  v.setInternalValueF32(2.0f);
  v.setInternalValueColor({1, 1, 1, 1});
  v.setS32(5);  // the typed setters reset the other two values
  EXPECT_EQ(v.getVariantType(), 1u);
  EXPECT_EQ(v.getF32(), 0.0f);
  EXPECT_EQ(v.getColor().x, 0.0f);
  v.setColor({0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(v.getS32(), 0);
  EXPECT_EQ(v.getVariantType(), 2u);
  v.clear();  // a colour variant stays a colour, now zero
  EXPECT_EQ(v.getVariantType(), 2u);
  EXPECT_EQ(v.getColor().w, 0.0f);
  v.setVariantType(0);  // the type alone
  EXPECT_EQ(v.getColor().w, 0.0f);
  EXPECT_EQ(v.getVariantType(), 0u);
}

// The parameter's stream form is its name followed by the 28 bytes of its variant. The user ID is
// absent from the bytes, yet reading still sets it to 0.
TEST(SchemaValueTypes, ParametersTravelAsNameAndValueAndReadingResetsTheUserID) {
  _sParameter parameter;
  EXPECT_STREQ(parameter.getName(), "");
  EXPECT_EQ(parameter.getUserID(), 0u);
  EXPECT_EQ(parameter.getValue().getVariantType(), 1u);
  parameter.setName("gloss");
  parameter.setValue(_sVariant(0.5f));
  parameter.setUserID(77);  // not streamed
  for (const Order order : kOrders) {
    SCOPED_TRACE(value_stream::orderName(order));
    // The name's bytes come from the stream's own String writer, so this test fixes only the order
    // of name and value, not how a string is encoded.
    Bytes expected = value_stream::write(order, kormelin::String("gloss"));
    const Bytes value = variantBytes(0, 0, 0.5f, {0, 0, 0, 0}, order);
    expected.insert(expected.end(), value.begin(), value.end());
    EXPECT_EQ(value_stream::write(order, parameter), expected);

    value_stream::Reader reader(order, expected);
    // Each field gets a value that differs from the expected one, so a leftover from before the
    // read fails a check below: integer 9 must become 0 and ID 99 must become 0.
    _sParameter back;
    back.setName("old name");
    back.setValue(_sVariant(int32_t{9}));
    back.setUserID(99);
    reader.op() >> back;
    EXPECT_EQ(reader.op().getError(), 0);
    EXPECT_STREQ(back.getName(), "gloss");
    EXPECT_EQ(back.getValue().getVariantType(), 0u);
    EXPECT_EQ(back.getValue().getF32(), 0.5f);
    EXPECT_EQ(back.getValue().getS32(), 0);
    EXPECT_EQ(back.getUserID(), 0u);
  }
}

TEST(SchemaValueTypes, BlobsTravelAsACountAndTheirBytesWithoutTheName) {
  for (const Order order : kOrders) {
    SCOPED_TRACE(value_stream::orderName(order));
    // The name is set only to show that it stays out of the stream: the expected form is 4 bytes
    // of count and 3 of data, 7 in all.
    const _sFile full = blobOf({1, 2, 3}, "name.bin");
    Bytes expected;
    put32(expected, 3, order);
    expected.insert(expected.end(), {1, 2, 3});
    EXPECT_EQ(value_stream::write(order, full), expected);

    // Reading frees the held bytes (the sanitizer build sees a leak otherwise) and keeps the name.
    _sFile back = blobOf({9, 9, 9, 9, 9}, "held.bin");
    value_stream::Reader reader(order, expected);
    reader.op() >> back;
    EXPECT_EQ(reader.op().getError(), 0);
    EXPECT_EQ(contents(back), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_STREQ(back.getFileName(), "held.bin");

    // An empty blob: a count of 0 and no bytes; it reads back as a null buffer.
    const _sFile empty;
    Bytes zero;
    put32(zero, 0, order);
    EXPECT_EQ(value_stream::write(order, empty), zero);
    value_stream::Reader emptyReader(order, zero);
    // back still holds the three bytes from the read above, so a count of 0 has to release them
    // and not merely leave the blob alone.
    emptyReader.op() >> back;
    EXPECT_EQ(back.getFileSize(), 0u);
    EXPECT_EQ(back.getBuffer(), nullptr);

    // A count beyond the bytes: an error, and an empty blob.
    Bytes cut;
    // The count promises 10 bytes but only 2 follow. The blob must end up empty, holding neither
    // its old bytes nor the part that could be read.
    put32(cut, 10, order);
    cut.insert(cut.end(), {1, 2});
    _sFile damaged = blobOf({4, 4});
    value_stream::Reader cutReader(order, cut);
    cutReader.op() >> damaged;
    EXPECT_NE(cutReader.op().getError(), 0);
    EXPECT_EQ(damaged.getBuffer(), nullptr);
    EXPECT_EQ(damaged.getFileSize(), 0u);
  }
}

// The steps build on each other: kept goes through copy, self-assignment and destroy in turn, so
// the contents and name expected at each point depend on the calls before it.
TEST(SchemaValueTypes, BlobCopiesOwnTheirBytesAndEmptySourcesFollowTheirRules) {
  const _sFile source = blobOf({5, 6, 7}, "source.bin");
  const _sFile empty;

  // Assignment and copy construction duplicate the bytes and take the name.
  _sFile assigned = blobOf({1}, "target.bin");
  assigned = source;
  EXPECT_EQ(contents(assigned), contents(source));
  // Equal contents at different addresses prove a real copy. With a shared buffer, freeing it
  // through one blob would leave the other pointing at released memory.
  EXPECT_NE(assigned.getBuffer(), source.getBuffer());
  EXPECT_STREQ(assigned.getFileName(), "source.bin");
  const _sFile constructed(source);
  EXPECT_EQ(contents(constructed), contents(source));
  EXPECT_NE(constructed.getBuffer(), source.getBuffer());
  const _sFile fromEmpty(empty);
  EXPECT_EQ(fromEmpty.getBuffer(), nullptr);

  // operator= from an empty blob empties the target and keeps its name ...
  _sFile emptied = blobOf({1, 2}, "kept.bin");
  emptied = empty;
  EXPECT_EQ(emptied.getBuffer(), nullptr);
  EXPECT_EQ(emptied.getFileSize(), 0u);
  EXPECT_STREQ(emptied.getFileName(), "kept.bin");
  // ... copy from one keeps the target entirely.
  _sFile kept = blobOf({1, 2}, "kept.bin");
  // The same empty source gives opposite results for copy and operator=, so one cannot simply
  // replace the other in calling code.
  kept.copy(empty);
  EXPECT_EQ(contents(kept), (std::vector<unsigned char>{1, 2}));
  // copy over held bytes frees them first.
  kept.copy(source);
  EXPECT_EQ(contents(kept), contents(source));
  EXPECT_STREQ(kept.getFileName(), "source.bin");
  // A blob assigned to itself keeps its bytes.
  _sFile& self = kept;
  // If the target freed its buffer before reading the source, the bytes would be lost here, as
  // both are the same object.
  kept = self;
  EXPECT_EQ(contents(kept), contents(source));

  // destroy frees the bytes and keeps the name; attach takes a block as it is.
  kept.destroy();
  EXPECT_EQ(kept.getBuffer(), nullptr);
  EXPECT_STREQ(kept.getFileName(), "source.bin");
  // The block comes from the platform allocator because attach hands it to the blob, and the test
  // does not free it afterwards.
  auto* block = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(2));
  block[0] = 0xAB;
  block[1] = 0xCD;
  _sFile attached = blobOf({3, 3, 3});
  attached.attach(block, 2);
  // The same address shows that attach adopts the block without copying it, although the blob
  // already held three other bytes.
  EXPECT_EQ(attached.getBuffer(), block);
  EXPECT_EQ(contents(attached), (std::vector<unsigned char>{0xAB, 0xCD}));

  // readFileFromMemory: null bytes change nothing; a second read frees the first.
  _sFile memory;
  EXPECT_FALSE(memory.readFileFromMemory(nullptr, 4));
  EXPECT_EQ(memory.getBuffer(), nullptr);
  const unsigned char first[] = {1, 2, 3, 4};
  const unsigned char second[] = {8};
  EXPECT_TRUE(memory.readFileFromMemory(first, sizeof first));
  EXPECT_TRUE(memory.readFileFromMemory(second, sizeof second));
  EXPECT_EQ(contents(memory), (std::vector<unsigned char>{8}));
  // Null is refused with a size of 0 as well, so this call is no way to empty a blob.
  EXPECT_FALSE(memory.readFileFromMemory(nullptr, 0));
  EXPECT_EQ(contents(memory), (std::vector<unsigned char>{8}));
}

// The rule behind the table is that a successful read replaces the held bytes, even with none,
// while a failed one leaves them as they were. The name stays the same in both cases.
TEST(SchemaValueTypes, ReadFileTestsThePathThenReadsThroughTheStorage) {
  const vantortest::TempDir dir("file-blob-");
  ASSERT_TRUE(dir.made());
  const std::string path = dir.write("image.bin", {0x10, 0x20, 0x30, 0x40, 0x50});
  const std::string emptyPath = dir.write("empty.bin", {});
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(_sStorage::setCurrentDirectory(""));

  struct Case {
    const char* what;
    std::string path;
    const char* storagePrefix;
    bool read;
    std::vector<unsigned char> bytes;  // after the call
  };
  // Every case begins with these two bytes, so the expected result tells a read that failed from
  // one that succeeded with an empty file.
  const std::vector<unsigned char> held = {7, 7};
  const Case cases[] = {
      {"a file", path, "", true, {0x10, 0x20, 0x30, 0x40, 0x50}},
      {"an empty file", emptyPath, "", true, {}},
      {"a missing file", dir.file("missing.bin"), "", false, held},
      {"a file the storage does not find", path, "/nonexistent-prefix/", false, held},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The prefix belongs to the storage and not to the blob. In the last case the file exists at
    // its path, but the storage looks below /nonexistent-prefix/ and finds nothing, so readFile
    // has to return false after its path test has passed.
    ASSERT_TRUE(_sStorage::setCurrentDirectory(c.storagePrefix));
    _sFile file = blobOf(held, "held");
    EXPECT_EQ(file.readFile(c.path.c_str()), c.read);
    EXPECT_EQ(contents(file), c.bytes);
    EXPECT_EQ(file.getFileSize(), c.bytes.size());
    EXPECT_STREQ(file.getFileName(), "held");
  }
  // The storage directory is static state, so it is set back before other tests use it.
  ASSERT_TRUE(_sStorage::setCurrentDirectory(""));
  _sFile none;
  EXPECT_FALSE(none.readFile(nullptr));
}

TEST(SchemaValueTypes, FieldKindsRegisterInTheSchemaLibraryWithThe32BitSizes) {
  kormelin::System::initializeSystem(0, nullptr);
  // Collects what is needed from each template instance, so one loop can check three unrelated
  // value types. The type string serves both as the trace label and as the argument inside the
  // expected class names.
  struct Kind {
    kormelin::ClassObject* (*registerPrimitive)();
    kormelin::ClassObject* (*registerArray)();
    int primitiveSize;
    int storage;
    const char* type;
  };
  const Kind kinds[] = {
      {&kormelin::PrimitiveField<_sFile>::registerClass, &kormelin::ArrayField<_sFile>::registerClass,
       kormelin::FieldType<_sFile>::kPrimitiveSize, kormelin::FieldType<_sFile>::kStoredSize, "_sSerial::_sFile"},
      {&kormelin::PrimitiveField<_sVariant>::registerClass, &kormelin::ArrayField<_sVariant>::registerClass,
       kormelin::FieldType<_sVariant>::kPrimitiveSize, kormelin::FieldType<_sVariant>::kStoredSize,
       "_sSerial::_sVariant"},
      {&kormelin::PrimitiveField<_sParameter>::registerClass, &kormelin::ArrayField<_sParameter>::registerClass,
       kormelin::FieldType<_sParameter>::kPrimitiveSize, kormelin::FieldType<_sParameter>::kStoredSize,
       "_sSerial::_sParameter"},
  };
  // Matched to kinds by index, so the order must stay file, variant, parameter. Both the stored
  // size and the primitive size are held to these numbers.
  const int sizes[] = {24, 28, 48};
  for (int i = 0; i < 3; ++i) {
    const Kind& k = kinds[i];
    SCOPED_TRACE(k.type);
    EXPECT_EQ(k.storage, sizes[i]);
    EXPECT_EQ(k.primitiveSize, sizes[i]);
    const kormelin::ClassObject* primitive = k.registerPrimitive();
    const kormelin::ClassObject* array = k.registerArray();
    // Stops the test here on a null class, because the checks below dereference both pointers.
    ASSERT_TRUE(primitive != nullptr && array != nullptr);
    EXPECT_EQ(std::string(primitive->_pName), std::string("kormelin::PrimitiveField<") + k.type + ">");
    EXPECT_EQ(std::string(array->_pName), std::string("kormelin::ArrayField<") + k.type + ">");
    // The owner is the library of the value type, _sSerial, although the field templates and their
    // base classes belong to the kormelin namespace.
    EXPECT_STREQ(primitive->_pOwnerLibrary->getLibraryName(), "_sSerial");
    EXPECT_STREQ(array->_pOwnerLibrary->getLibraryName(), "_sSerial");
    EXPECT_STREQ(primitive->_pSuperClass->_pName, "kormelin::PrimitiveFieldAbstract");
    EXPECT_STREQ(array->_pSuperClass->_pName, "kormelin::ArrayFieldAbstract");
    EXPECT_FALSE(primitive->isConcrete());
  }
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}
