// Damaged array counts read under a small address-space limit. A count comes from the stream
// and can claim any size; before it sizes an array of references or of values the reader
// must know that the bytes of the value are there: in memory and in files the end is known,
// behind the LZW expander (the compressed databases) it is learnt by fetching the value's
// bytes ahead. Each damaged read runs in a child process whose address space is limited to
// what it already has plus a little, so an array sized from the count alone (2.4 GB here)
// would not be had; the child says whether the read was refused with the right diagnosis.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/StreamAdapterLZW.h"
#include "kormelin/tests/CompressionSupport.h"
#include "kormelin/tests/FileSupport.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"

namespace {

using kormelin::Object;
using kormelin::Serializer;
using kormelin_test::Bytes;
using kormelin_test::DiagnosisLog;
using kormelin_test::StreamBuilder;
using kormelin_test::writeFile;

// With eight bytes per element in memory (a pointer, a long) this count asks for 2.4 GB, an
// amount the 32-bit heap interface can still express, so nothing but the reader stops it.
constexpr int32_t kHugeCount = 0x12000000;
// Elements really present in every stream.
constexpr int32_t kPresent = 3;
// What a child may map beyond what it has when the read starts.
constexpr uint64_t kHeadroom = 256u << 20;

enum class Kind { kReferences, kValues };
// Honest: the record and value lengths match the bytes there, only the count lies.
// Boastful: the lengths agree with the count, so that only the end of the data gives it away.
enum class Framing { kHonest, kBoastful };
// How the stream reaches the reader: a memory image, a file, the LZW expander over memory
// (as the font databases are read) and the LZW expander over a file (the "kbz" handler).
enum class Route { kMemory, kFile, kLZWMemory, kLZWFile };

const char* routeName(Route r) {
  switch (r) {
    case Route::kMemory:
      return "memory";
    case Route::kFile:
      return "file";
    case Route::kLZWMemory:
      return "LZW over memory";
    case Route::kLZWFile:
      return "LZW over a file";
  }
  return "";
}

// One object whose array field carries count; kPresent elements follow, then, when padding
// is given, that many zero bytes (a boastful count through the expander then meets a
// megabyte of real data before the end, as a small compressed file can hold).
Bytes arrayStream(Kind kind, Framing framing, int32_t count, size_t padding = 0) {
  StreamBuilder b;
  b.u8(0).name("db").name(nullptr);
  b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
  const uint32_t element = kind == Kind::kReferences ? 2 : 4;
  const uint32_t claimed = framing == Framing::kHonest ? static_cast<uint32_t>(kPresent) : static_cast<uint32_t>(count);
  const uint32_t valueLength = 4 + element * claimed;
  if (kind == Kind::kReferences) {
    b.name("StreamTest::cNode").u8(1).s16(1);
    b.name("id").u8(1).s16(4).name("pNext").u8(0).s16(2).name("children").u8(0).s16(0).name(nullptr);
    b.name(nullptr).name(nullptr).name(nullptr).s16(1);
    b.s16(2).u32(4 + 2 + 4 + valueLength).u32(7).s16(0).u32(valueLength).s32(count);
    for (int32_t k = 0; k < kPresent; ++k) b.s16(0);
  } else {
    b.name("StreamTest::cValues").u8(1).s16(1).name("asl").u8(0).s16(0).name(nullptr);
    b.name(nullptr).name(nullptr).name(nullptr).s16(1);
    b.s16(2).u32(4 + valueLength).u32(valueLength).s32(count);
    for (int32_t k = 0; k < kPresent; ++k) b.s32(100 + k);
  }
  b.raw(Bytes(padding, 0));
  return b.finish();
}

Bytes packed(const Bytes& plain) { return kormelin_test::compress(kormelin_test::Method::kLZW, plain); }

class StreamCountLimit : public kormelin_test::StreamFramework {
protected:
  void SetUp() override {
    StreamFramework::SetUp();
    ASSERT_TRUE(_temp.made());
    _serializer = std::make_unique<Serializer>();
  }
  void TearDown() override {
    // The serializer's database goes before the framework that its objects belong to.
    _serializer.reset();
    StreamFramework::TearDown();
  }

  // Puts the stream where the route reads it (files are written here, before any child).
  void place(Route route, const Bytes& plain) {
    _plain = plain;
    if (route == Route::kFile) writeFile(_temp.file("array.kbo"), plain);
    if (route == Route::kLZWMemory) _packed = packed(plain);
    if (route == Route::kLZWFile) writeFile(_temp.file("array.kbz"), packed(plain));
  }

  // Reads the placed stream by the route; the root, with a reference for the caller, or null.
  Object* read(Route route) {
    switch (route) {
      case Route::kMemory:
        return _serializer->deserializeFromMemory(_plain.data(), static_cast<unsigned>(_plain.size()),
                                                  Serializer::kBUFFER_TYPE_AUTO);
      case Route::kFile:
        return _serializer->deserialize(_temp.file("array.kbo").c_str(), nullptr);
      case Route::kLZWMemory: {
        // As the font library reads its databases; the name only picks the handler.
        kormelin::StreamAdapterLZW adapter;
        kormelin_test::openLZWReader(adapter, _packed);
        return _serializer->deserialize("font.kbz", &adapter);
      }
      case Route::kLZWFile:
        return _serializer->deserialize(_temp.file("array.kbz").c_str(), nullptr);
    }
    return nullptr;
  }

  // Run in the child: limits the address space, makes sure the limit bites, reads, and
  // answers 0 when the read was refused with the expected diagnosis.
  int refusedUnderLimit(Route route, const char* expected) {
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) return 10;
    std::fclose(statm);
    const uint64_t mapped = static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{static_cast<rlim_t>(mapped + kHeadroom), static_cast<rlim_t>(mapped + kHeadroom)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 11;
    void* probe =
        mmap(nullptr, size_t(1) << 30, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe != MAP_FAILED) {
      std::fputs("the address-space limit is not in force\n", stderr);
      return 12;
    }
    DiagnosisLog::entries.clear();
    Object* root = read(route);
    if (root != nullptr) {
      std::fputs("the damaged stream was accepted\n", stderr);
      return 2;
    }
    if (_serializer->getDatabase() != nullptr) return 3;
    if (!DiagnosisLog::contains(zuvo::ERROR, expected)) {
      std::fprintf(stderr, "diagnoses: %s\n", DiagnosisLog::all().c_str());
      return 4;
    }
    return 0;
  }

  vantortest::TempDir _temp{"countlimit"};
  Bytes _plain;
  Bytes _packed;
  std::unique_ptr<Serializer> _serializer;
};

constexpr Route kRoutes[] = {Route::kMemory, Route::kFile, Route::kLZWMemory, Route::kLZWFile};

TEST_F(StreamCountLimit, TheStreamsReadWhenTheCountIsTrue) {
  // The streams of the damaged cases are sound but for the count.
  for (Route route : kRoutes) {
    for (Kind kind : {Kind::kReferences, Kind::kValues}) {
      SCOPED_TRACE(std::string(routeName(route)) + (kind == Kind::kReferences ? ", references" : ", values"));
      DiagnosisLog::entries.clear();
      place(route, arrayStream(kind, Framing::kHonest, kPresent));
      Object* root = read(route);
      ASSERT_NE(root, nullptr) << DiagnosisLog::all();
      if (kind == Kind::kReferences) {
        const StreamTest::cNode* n = StreamTest::cNode::dynamicCast(root);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->id, 7u);
        EXPECT_EQ(n->children.getSize(), kPresent);
      } else {
        const StreamTest::cValues* v = StreamTest::cValues::dynamicCast(root);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->asl.getSize(), kPresent);
        EXPECT_EQ(v->asl[2], 102);
      }
      root->unlink();
    }
  }
}

struct DamagedCase {
  Kind kind;
  Framing framing;
  const char* what;
  // The diagnosis where the end of the data is known (memory, files), and where it is
  // learnt (the expander).
  const char* knownEnd;
  const char* unknownEnd;
};

const DamagedCase kDamaged[] = {
    {Kind::kReferences, Framing::kHonest, "reference array, lengths true",
     "in class [StreamTest::cNode] : field [children] : count 301989888 does not fit 6 bytes.\n",
     "in class [StreamTest::cNode] : field [children] : count 301989888 does not fit 6 bytes.\n"},
    {Kind::kValues, Framing::kHonest, "value array, lengths true",
     "in class [StreamTest::cValues] : field [asl] : count 301989888 does not fit 12 bytes.\n",
     "in class [StreamTest::cValues] : field [asl] : count 301989888 does not fit 12 bytes.\n"},
    {Kind::kReferences, Framing::kBoastful, "reference array, lengths as large as the count",
     "ChunkProcessorBinary : stream ends inside the record of object #0.\n",
     "ChunkProcessorBinary : stream ends inside the object record.\n"},
    {Kind::kValues, Framing::kBoastful, "value array, lengths as large as the count",
     "ChunkProcessorBinary : stream ends inside the record of object #0.\n",
     "ChunkProcessorBinary : stream ends inside the object record.\n"},
};

TEST_F(StreamCountLimit, HugeCountsAreRefusedWithoutALargeAllocation) {
  // With KORMELIN_STREAM_CORPUS_DIR set, the damaged streams (without the padding) become
  // regression inputs of the stream fuzz target, whose trickling stream hides the end too.
  if (const char* dir = std::getenv("KORMELIN_STREAM_CORPUS_DIR")) {
    int n = 0;
    for (const DamagedCase& c : kDamaged) {
      writeFile(std::string(dir) + "/kormelin_stream_fuzzer/huge-array-count-" + std::to_string(++n) + ".bin",
                arrayStream(c.kind, c.framing, kHugeCount));
    }
  }
  for (const DamagedCase& c : kDamaged) {
    for (Route route : kRoutes) {
      SCOPED_TRACE(std::string(c.what) + " through " + routeName(route));
      const bool knownEnd = route == Route::kMemory || route == Route::kFile;
      // A megabyte of zeros packs into about two kilobytes: the expander has real data to
      // hand out before the end shows that the claimed bytes are not there.
      place(route, arrayStream(c.kind, c.framing, kHugeCount, c.framing == Framing::kBoastful ? 1u << 20 : 0));
      if (route == Route::kLZWMemory) {
        EXPECT_LT(_packed.size(), 4096u);
      }
      EXPECT_EXIT(std::_Exit(refusedUnderLimit(route, knownEnd ? c.knownEnd : c.unknownEnd)),
                  ::testing::ExitedWithCode(0), "");
    }
  }
}

}  // namespace
