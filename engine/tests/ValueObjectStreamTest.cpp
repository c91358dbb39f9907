// Every value type and every vertex element format as members of stored objects, written by
// the serializer as a binary object stream in memory and read back, little- and big-endian:
// one small class per type, holding a single and an array member of it, under one root. The
// stream's reader checks each field's recorded storage size against the kind's and reads each
// fixed-size value inside a window of that size, so a kind whose size and stream form
// disagree fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/zirn_value_fields.h"
#include "engine/scene/zirn_vertex.h"
#include "engine/tests/ValueStreamSupport.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Reflection.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace ObjectStreamProbe {

#define PROBE_VALUE_CLASS_(T, SIZE)                                          \
  class c##T : public kormelin::Object {                                     \
    KORMELIN_CLASS(c##T, kormelin::Object)                                   \
                                                                             \
  public:                                                                    \
    _sSerial::T single##T;                                                   \
    kormelin::Vector<_sSerial::T> array##T;                                  \
    KORMELIN_FIELDS((VALUE, single##T, #T, 0), (ARRAY, array##T, #T, 0))     \
  };
ZIRN_VALUE_FIELD_TYPES(PROBE_VALUE_CLASS_)
#undef PROBE_VALUE_CLASS_

#define PROBE_VERTEX_CLASS_(code, ...)                                                              \
  class cV##code : public kormelin::Object {                                                        \
    KORMELIN_CLASS(cV##code, kormelin::Object)                                                      \
                                                                                                    \
  public:                                                                                           \
    _sSerial::_sVertex##code singleV##code;                                                         \
    kormelin::Vector<_sSerial::_sVertex##code> arrayV##code;                                        \
    KORMELIN_FIELDS((VALUE, singleV##code, "_sVertex" #code, 0), (ARRAY, arrayV##code, "_sVertex" #code, 0)) \
  };
ZIRN_VERTEX_FORMATS(PROBE_VERTEX_CLASS_)
#undef PROBE_VERTEX_CLASS_

// Holds one object of each probe class, in table order.
class cRoot : public kormelin::Object {
  KORMELIN_CLASS(cRoot, kormelin::Object)

public:
  kormelin::ObjectVector<kormelin::Object, true> items;
  KORMELIN_FIELDS((REF_ARRAY, items, 0))
};

}  // namespace ObjectStreamProbe

#define PROBE_DEFINE_VALUE_(T, SIZE) KORMELIN_DEFINE_CLASS(ObjectStreamProbe, c##T, _sSerial::Lib_sSerial)
ZIRN_VALUE_FIELD_TYPES(PROBE_DEFINE_VALUE_)
#undef PROBE_DEFINE_VALUE_
#define PROBE_DEFINE_VERTEX_(code, ...) KORMELIN_DEFINE_CLASS(ObjectStreamProbe, cV##code, _sSerial::Lib_sSerial)
ZIRN_VERTEX_FORMATS(PROBE_DEFINE_VERTEX_)
#undef PROBE_DEFINE_VERTEX_
KORMELIN_DEFINE_CLASS(ObjectStreamProbe, cRoot, _sSerial::Lib_sSerial)

namespace {

using namespace ObjectStreamProbe;
using value_stream::Bytes;
using value_stream::Order;

constexpr int kValueTypes = 0
#define PROBE_COUNT_(T, SIZE) +1
    ZIRN_VALUE_FIELD_TYPES(PROBE_COUNT_)
#undef PROBE_COUNT_
    ;
constexpr int kItems = kValueTypes + _sSerial::kVERTEX_FORMAT_COUNT;

// Distinctive words whose bytes are looked for in the streams.
constexpr uint32_t kColour = 0xA1B2C3D4u;       // a _sColor8: alpha A1, red B2, green C3, blue D4
constexpr uint32_t kVertexColour = 0x5A6B7C8Du;  // the colour word of a PC vertex

template <class X>
X* create() {
  return static_cast<X*>(X::getClassObject()->_create());
}

template <class T>
void fill(kormelin::Vector<T>& v, int n, unsigned char seed) {
  v.setArraySize(n);
  for (int i = 0; i < n; ++i) v._pData[i] = value_stream::patterned<T>(static_cast<unsigned char>(seed + 13 * i));
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool sameVector(const kormelin::Vector<T>& a, const kormelin::Vector<T>& b) {
  return a._size == b._size && (a._size == 0 || std::memcmp(a._pData, b._pData, sizeof(T) * a._size) == 0);
}

bool contains(const Bytes& s, const Bytes& pattern) {
  for (size_t i = 0; i + pattern.size() <= s.size(); ++i) {
    if (std::memcmp(s.data() + i, pattern.data(), pattern.size()) == 0) return true;
  }
  return false;
}

// The diagnoses of a stream that is meant to fail are counted, not printed.
int g_diagnoses = 0;
void countDiagnosis(zuvo::ErrorLevel, const char*) { ++g_diagnoses; }

class ValueObjectStreamTest : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  // A root holding one object of every probe class: each single member patterned, each array
  // of 0 to 3 patterned elements (so some arrays are empty).
  static cRoot* makeRoot() {
    cRoot* root = create<cRoot>();
    root->items.setArraySize(kItems);
    int slot = 0;
    unsigned char seed = 1;
    auto add = [&](kormelin::Object* item) {
      root->items.set(slot++, item);
      item->unlink();  // the root's array holds it now
      seed = static_cast<unsigned char>(seed + 29);
    };
#define PROBE_MAKE_VALUE_(T, SIZE)                                       \
  {                                                                      \
    c##T* item = create<c##T>();                                         \
    item->single##T = value_stream::patterned<_sSerial::T>(seed);        \
    fill(item->array##T, slot % 4, static_cast<unsigned char>(seed + 3)); \
    add(item);                                                           \
  }
    ZIRN_VALUE_FIELD_TYPES(PROBE_MAKE_VALUE_)
#undef PROBE_MAKE_VALUE_
#define PROBE_MAKE_VERTEX_(code, ...)                                                  \
  {                                                                                    \
    cV##code* item = create<cV##code>();                                               \
    item->singleV##code = value_stream::patterned<_sSerial::_sVertex##code>(seed);     \
    fill(item->arrayV##code, slot % 4, static_cast<unsigned char>(seed + 3));          \
    add(item);                                                                         \
  }
    ZIRN_VERTEX_FORMATS(PROBE_MAKE_VERTEX_)
#undef PROBE_MAKE_VERTEX_
    // Distinctive words to look for in the stream.
    for (int i = 0; i < root->items._size; ++i) {
      if (c_sColor8* colour = c_sColor8::dynamicCast(root->items[i])) colour->single_sColor8 = {kColour};
      if (cVPC* pc = cVPC::dynamicCast(root->items[i])) pc->singleVPC.color = kVertexColour;
    }
    return root;
  }

  // The serializer's stream of root in the order of the handler chosen by the extension.
  static Bytes write(cRoot* root, Order order) {
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    const char* path = order == Order::kBig ? "values.kbb" : "values.kbl";
    EXPECT_TRUE(writer.serialize(root, path, nullptr, &sink));
    return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
};

// Compares every item of back with the same item of source; the number of items that differ.
int countDifferences(const cRoot* source, const cRoot* back) {
  if (back->items._size != source->items._size) return -1;
  int differences = 0;
  int slot = 0;
#define PROBE_COMPARE_VALUE_(T, SIZE)                                                            \
  {                                                                                              \
    const c##T* want = c##T::dynamicCast(source->items[slot]);                                   \
    const c##T* got = c##T::dynamicCast(back->items[slot]);                                      \
    ++slot;                                                                                      \
    const bool same = got != nullptr && sameBits(got->single##T, want->single##T) &&             \
                      sameVector(got->array##T, want->array##T);                                 \
    EXPECT_TRUE(same) << #T;                                                                     \
    if (!same) ++differences;                                                                    \
  }
  ZIRN_VALUE_FIELD_TYPES(PROBE_COMPARE_VALUE_)
#undef PROBE_COMPARE_VALUE_
#define PROBE_COMPARE_VERTEX_(code, ...)                                                        \
  {                                                                                             \
    const cV##code* want = cV##code::dynamicCast(source->items[slot]);                          \
    const cV##code* got = cV##code::dynamicCast(back->items[slot]);                             \
    ++slot;                                                                                     \
    const bool same = got != nullptr && sameBits(got->singleV##code, want->singleV##code) &&    \
                      sameVector(got->arrayV##code, want->arrayV##code);                        \
    EXPECT_TRUE(same) << "_sVertex" #code;                                                      \
    if (!same) ++differences;                                                                   \
  }
  ZIRN_VERTEX_FORMATS(PROBE_COMPARE_VERTEX_)
#undef PROBE_COMPARE_VERTEX_
  return differences;
}

}  // namespace


TEST_F(ValueObjectStreamTest, EveryValueTypeAndVertexFormatRoundTripsInBothOrders) {
  cRoot* root = makeRoot();
  size_t littleSize = 0;
  for (const Order order : {Order::kLittle, Order::kBig}) {
    SCOPED_TRACE(value_stream::orderName(order));
    const Bytes bytes = write(root, order);
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), order == Order::kBig ? "XROK" : "KORX");
    // Both orders carry the same values at the same widths.
    if (order == Order::kLittle) littleSize = bytes.size();
    EXPECT_EQ(bytes.size(), littleSize);
    // A _sColor8 is red, green, blue, alpha in either order; a vertex's colour word follows
    // the stream's order.
    EXPECT_TRUE(contains(bytes, Bytes{0xB2, 0xC3, 0xD4, 0xA1}));
    EXPECT_TRUE(contains(bytes, order == Order::kBig ? Bytes{0x5A, 0x6B, 0x7C, 0x8D} : Bytes{0x8D, 0x7C, 0x6B, 0x5A}));

    kormelin::Serializer reader;
    kormelin::Object* back = reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                          kormelin::Serializer::kBUFFER_TYPE_AUTO);
    ASSERT_NE(back, nullptr);
    const cRoot* backRoot = cRoot::dynamicCast(back);
    ASSERT_NE(backRoot, nullptr);
    EXPECT_EQ(countDifferences(root, backRoot), 0);
    back->unlink();
  }
  root->unlink();
}

// Streams cut short or with a byte changed anywhere: the read either fails cleanly or gives
// objects, and never runs outside its input (checked under the sanitizer build).
TEST_F(ValueObjectStreamTest, DamagedStreamsAreRefusedOrReadSafely) {
  cRoot* root = makeRoot();
  const Bytes good = write(root, Order::kBig);
  root->unlink();
  ASSERT_GT(good.size(), 64u);

  g_diagnoses = 0;
  const zuvo::DiagnosisHandler previous = zuvo::Platform::setDiagnosisHandler(countDiagnosis);
  // The body is padded with up to 31 zeros, which a reader that does not check the CRC never
  // needs: cutting 33 bytes takes some of the last record.
  for (const size_t keep : {size_t{0}, size_t{4}, size_t{16}, good.size() / 3, good.size() / 2, good.size() - 33}) {
    SCOPED_TRACE(keep);
    kormelin::Serializer reader;
    EXPECT_EQ(reader.deserializeFromMemory(good.data(), static_cast<unsigned>(keep),
                                           kormelin::Serializer::kBUFFER_TYPE_AUTO),
              nullptr);
  }
  const int truncatedDiagnoses = g_diagnoses;

  std::mt19937 rng(20240613u);
  int refused = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Bytes damaged = good;
    const size_t at = 16 + rng() % (damaged.size() - 16);
    damaged[at] = static_cast<unsigned char>(damaged[at] ^ (1u + rng() % 255u));
    kormelin::Serializer reader;
    kormelin::Object* back = reader.deserializeFromMemory(damaged.data(), static_cast<unsigned>(damaged.size()),
                                                          kormelin::Serializer::kBUFFER_TYPE_AUTO);
    if (back == nullptr) {
      ++refused;
    } else {
      back->unlink();
    }
  }
  zuvo::Platform::setDiagnosisHandler(previous);
  // A stream cut inside its body says why; most damage is caught somewhere.
  EXPECT_GT(truncatedDiagnoses, 0);
  EXPECT_GT(refused, 0);
}
