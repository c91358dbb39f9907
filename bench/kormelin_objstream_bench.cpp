// Binary object stream throughput: 100,000 small objects (a node with an id, a short name
// and null references, held by one root per stream) written to and read from memory, in five
// streams of 20,000. The reader runs beside a plain decoder written for these very bytes
// (header and tables passed over, the node records decoded field by field, the same node
// trees built): BM_ReadVersusPlainDecoder prints "ratio", the plain decoder's time over
// ours. Then calc_crc beside zlib's crc32 on 16 MiB of random bytes, long
// buffers (folding where the processor multiplies without carries) and 64-byte pieces (the
// sixteen-table path).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/Crc.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/System.h"
#include "kormelin/tests/StreamSchema.h"

namespace {

using kormelin::ChunkProcessorBinary;
using kormelin::ObjectDatabase;
using StreamTest::cNode;

constexpr int kStreams = 5;
// Counts the root as well, so each root has 19,999 children. plainDecode reads the object count
// and the references as signed 16-bit numbers, so this must not exceed 32,767.
constexpr int kPerStream = 20000;

struct Running {
  Running() { kormelin::System::initializeSystem(0, nullptr); }
  ~Running() { kormelin::System::terminateSystem(); }
};

// The local static starts the framework on the first call and ends it at program exit; later calls
// change nothing.
void startFramework() { static Running running; }

// The roots of the five streams, each holding 19,999 small nodes.
std::vector<cNode*>& roots() {
  // Built once, on the first call, and shared by the stream benchmarks, which call roots() before
  // their timed loops so that building the trees is not measured. The list keeps the reference
  // each root got from _create.
  static std::vector<cNode*> list = [] {
    startFramework();
    std::vector<cNode*> r;
    for (int s = 0; s < kStreams; ++s) {
      cNode* root = static_cast<cNode*>(cNode::getClassObject()->_create());
      root->children.setArraySize(kPerStream - 1);
      for (int i = 0; i < kPerStream - 1; ++i) {
        cNode* n = static_cast<cNode*>(cNode::getClassObject()->_create());
        n->id = static_cast<kormelin::u32>(i);
        n->name.set("node");
        root->children.set(i, n);
        // Gives up the reference that came from _create; the children array now keeps the node
        // alive.
        n->unlink();
      }
      r.push_back(root);
    }
    return r;
  }();
  return list;
}

// Gathers everything reachable from the root into a database and writes that to memory. The bytes
// are copied out because the sink that holds them ends with this call.
std::vector<unsigned char> writeStream(cNode* root) {
  ObjectDatabase db;
  db.addObjectRecursive(root);
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  ChunkProcessorBinary writer;
  writer.write(&sink, &db);
  return std::vector<unsigned char>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// The timed part covers gathering the objects, writing them and copying the bytes out. One
// iteration counts 5 * 20,000 = 100,000 items, roots included.
void BM_WriteSmallObjects(benchmark::State& state) {
  std::vector<cNode*>& list = roots();
  int64_t bytes = 0;
  for (auto _ : state) {
    for (cNode* root : list) {
      std::vector<unsigned char> s = writeStream(root);
      bytes += static_cast<int64_t>(s.size());
      benchmark::DoNotOptimize(s.data());
    }
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * kStreams * kPerStream);
}
BENCHMARK(BM_WriteSmallObjects)->Unit(benchmark::kMillisecond);

void BM_ReadSmallObjects(benchmark::State& state) {
  std::vector<std::vector<unsigned char>> streams;
  for (cNode* root : roots()) streams.push_back(writeStream(root));
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::vector<unsigned char>& s : streams) {
      kormelin::MemoryStream source;
      source.initializeReadBuffer(s.data(), static_cast<unsigned>(s.size()));
      ChunkProcessorBinary reader;
      ObjectDatabase* db = reader.parse(&source);
      // The expected count is the root plus its 19,999 children. The null test comes first, so a
      // failed parse is reported without touching the database.
      if (db == nullptr || db->getNumObjects() != kPerStream) state.SkipWithError("stream did not read");
      // Releasing the objects is not part of reading them.
      state.PauseTiming();
      delete db;
      state.ResumeTiming();
      bytes += static_cast<int64_t>(s.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * kStreams * kPerStream);
}
BENCHMARK(BM_ReadSmallObjects)->Unit(benchmark::kMillisecond);

// --- the plain decoder ------------------------------------------------------------------------

// Reads the stream's little-endian fields in order; any overrun marks it bad.
struct Cursor {
  const unsigned char* p;
  const unsigned char* end;
  // Nothing clears this once it is set. A failed read returns 0 and leaves p where it was, so a
  // shorter read after it can still succeed; loops must test bad instead of relying on the values.
  bool bad = false;
  bool has(size_t n) {
    if (static_cast<size_t>(end - p) >= n) return true;
    bad = true;
    return false;
  }
  uint32_t u8() { return has(1) ? *p++ : 0; }
  // The bytes 34 12 give 0x1234. The result is unsigned, and callers that need a signed number
  // cast it to int16_t, which turns 0xFFFF into -1.
  uint32_t u16() {
    if (!has(2)) return 0;
    const uint32_t v = p[0] | p[1] << 8;
    p += 2;
    return v;
  }
  uint32_t u32() {
    if (!has(4)) return 0;
    // The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted
    // by 24 does not fit a signed int. The bytes 78 56 34 12 give 0x12345678.
    const uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    p += 4;
    return v;
  }
  void skip(size_t n) {
    if (has(n)) p += n;
  }
  // The length byte is signed and counts a last byte that is left out of the result: a length of 3
  // followed by 'i', 'd', 0 gives "id" and moves p by 3 more. A zero or negative length, or one
  // that overruns, gives an empty string with only the length byte consumed. The table loops take
  // an empty string as the end of their list.
  std::string shortText() {
    const int n = static_cast<signed char>(u8());
    if (n <= 0 || !has(static_cast<size_t>(n))) return std::string();
    std::string t(reinterpret_cast<const char*>(p), static_cast<size_t>(n) - 1);
    p += n;
    return t;
  }
};

// The first six values must keep the order of kNames in plainDecode, which casts an index in that
// array straight to this type.
enum NodeField { kId, kName, kNext, kPeer, kAny, kChildren, kOtherField };

// Decodes a stream of cNode records into nodes (ids from 1); answers the nodes, or an empty
// list when the bytes are not such a stream.
std::vector<cNode*> plainDecode(const std::vector<unsigned char>& s) {
  Cursor c{s.data(), s.data() + s.size()};
  if (c.u32() != ChunkProcessorBinary::kMagic) return {};
  c.skip(12);
  while (c.u8() != 0 && !c.bad) c.skip(static_cast<int16_t>(c.u16()));  // meta texts
  c.shortText();                                                        // database name
  while (!c.bad && !c.shortText().empty()) c.skip(4);                   // libraries
  // The classes: cNode's stored fields, by name.
  int nodeClass = -1;
  // Runs parallel to sizes, in the order the stream declares the fields. The records are decoded
  // by these two lists, so the field order is not assumed.
  std::vector<NodeField> fields;
  std::vector<uint32_t> sizes;
  // Classes are numbered from 1 in table order, and each object record starts with such a number.
  for (int number = 1; !c.bad; ++number) {
    const std::string name = c.shortText();
    if (name.empty()) break;
    c.skip(3);
    const bool node = name == "StreamTest::cNode";
    if (node) nodeClass = number;
    for (;;) {
      const std::string field = c.shortText();
      if (field.empty()) break;
      c.skip(1);
      const uint32_t size = c.u16();
      // Fields of other classes still have to be read to reach the next class, but only cNode's
      // are kept.
      if (!node) continue;
      static const char* const kNames[] = {"id", "name", "pNext", "pPeer", "pAny", "children"};
      // A name not found in kNames stays kOtherField, and its value is later stepped over by size
      // alone.
      NodeField f = kOtherField;
      for (int k = 0; k < 6; ++k) {
        if (field == kNames[k]) f = static_cast<NodeField>(k);
      }
      fields.push_back(f);
      sizes.push_back(size);
    }
  }
  while (!c.bad && !c.shortText().empty()) c.skip(2);  // exports
  // Testing the condition already consumes one name, so the body has nothing left to do.
  while (!c.bad && !c.shortText().empty()) {
  }  // imports
  const int count = static_cast<int16_t>(c.u16());
  if (c.bad || nodeClass < 0 || count <= 0) return {};

  std::vector<cNode*> nodes(static_cast<size_t>(count), nullptr);
  // References are kept as ids while the records are read and turned into pointers afterwards,
  // since a record may name a node that comes later in the stream.
  struct Links {
    int16_t next = 0, peer = 0, any = 0;
    std::vector<int16_t> children;
  };
  std::vector<Links> links(static_cast<size_t>(count));
  for (int i = 0; i < count && !c.bad; ++i) {
    const int number = static_cast<int16_t>(c.u16());
    const uint32_t length = c.u32();
    if (number != nodeClass || !c.has(length)) return {};
    const unsigned char* const recordEnd = c.p + length;
    cNode* n = static_cast<cNode*>(cNode::getClassObject()->_create());
    nodes[static_cast<size_t>(i)] = n;
    for (size_t k = 0; k < fields.size(); ++k) {
      uint32_t size = sizes[k];
      // A size of 0 in the class table means the size varies, and it then stands as 32 bits in
      // front of each value. Any other size holds for every record.
      if (size == 0) size = c.u32();
      const unsigned char* const valueEnd = c.p + size;
      switch (fields[k]) {
        case kId:
          n->id = c.u32();
          break;
        case kName: {
          // The count includes the terminator, so "node" has 5. The copy does not move the cursor;
          // the assignment of valueEnd below does.
          const uint32_t chars = c.u16();
          if (chars != 0 && c.has(chars)) {
            n->name.setSize(chars);
            std::memcpy(n->name._pData, c.p, chars);
            n->name._pData[chars - 1] = 0;
          }
          break;
        }
        case kNext:
          links[static_cast<size_t>(i)].next = static_cast<int16_t>(c.u16());
          break;
        case kPeer:
          links[static_cast<size_t>(i)].peer = static_cast<int16_t>(c.u16());
          break;
        case kAny:
          links[static_cast<size_t>(i)].any = static_cast<int16_t>(c.u16());
          break;
        case kChildren: {
          const uint32_t elements = c.u32();
          // Checked before the resize, so a wrong count cannot ask for a huge array. The product
          // is taken in 64 bits because 0x80000000 * 2 would wrap to 0 in 32.
          if (!c.has(uint64_t(elements) * 2)) return {};
          std::vector<int16_t>& v = links[static_cast<size_t>(i)].children;
          v.resize(elements);
          for (uint32_t e = 0; e < elements; ++e) v[e] = static_cast<int16_t>(c.u16());
          break;
        }
        case kOtherField:
          break;
      }
      c.p = valueEnd;
    }
    // Goes by the record's stated length, whatever its fields consumed.
    c.p = recordEnd;
  }
  // References: ids from 1; 0 is none.
  auto node = [&nodes](int16_t id) { return id > 0 && id <= static_cast<int>(nodes.size()) ? nodes[id - 1] : nullptr; };
  for (size_t i = 0; i < nodes.size(); ++i) {
    cNode* n = nodes[i];
    const Links& l = links[i];
    // pNext and pAny are given a counted reference by hand before the pointer is stored.
    if (cNode* t = node(l.next)) {
      t->link();
      n->pNext = t;
    }
    // Stored without a link, unlike pNext and pAny, so it does not keep its target alive.
    n->pPeer = node(l.peer);
    if (cNode* t = node(l.any)) {
      t->link();
      n->pAny = t;
    }
    n->children.setArraySize(static_cast<int32_t>(l.children.size()));
    for (size_t k = 0; k < l.children.size(); ++k) n->children.set(static_cast<int32_t>(k), node(l.children[k]));
  }
  return nodes;
}

// Releases what plainDecode made: the decoder's own reference to each node.
void releaseNodes(std::vector<cNode*>& nodes) {
  // A child whose root goes first survives until its own turn here, because the list still holds a
  // reference to it.
  for (cNode* n : nodes) n->unlink();
  nodes.clear();
}

void BM_ReadPlainDecoder(benchmark::State& state) {
  std::vector<std::vector<unsigned char>> streams;
  for (cNode* root : roots()) streams.push_back(writeStream(root));
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::vector<unsigned char>& s : streams) {
      std::vector<cNode*> nodes = plainDecode(s);
      if (nodes.size() != kPerStream) state.SkipWithError("stream did not decode");
      state.PauseTiming();
      releaseNodes(nodes);
      state.ResumeTiming();
      bytes += static_cast<int64_t>(s.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * kStreams * kPerStream);
}
BENCHMARK(BM_ReadPlainDecoder)->Unit(benchmark::kMillisecond);

// Both readers in each iteration, one after the other, timed each on its own; the trees they
// build are compared once.
void BM_ReadVersusPlainDecoder(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::vector<unsigned char>> streams;
  for (cNode* root : roots()) streams.push_back(writeStream(root));
  {
    kormelin::MemoryStream source;
    source.initializeReadBuffer(streams[0].data(), static_cast<unsigned>(streams[0].size()));
    ChunkProcessorBinary reader;
    ObjectDatabase* db = reader.parse(&source);
    std::vector<cNode*> nodes = plainDecode(streams[0]);
    // Compares objects by position, with their ids, names and numbers of children, for the first
    // stream only. The links themselves are not compared.
    bool same = db != nullptr && db->getNumObjects() == static_cast<int32_t>(nodes.size());
    for (size_t i = 0; same && i < nodes.size(); ++i) {
      const cNode* ours = static_cast<const cNode*>(db->getObject(static_cast<int32_t>(i)));
      same = ours->id == nodes[i]->id && ours->name == nodes[i]->name &&
             ours->children.getSize() == nodes[i]->children.getSize();
    }
    if (!same) state.SkipWithError("the readers built different trees");
    delete db;
    releaseNodes(nodes);
  }
  // The library's own time for this benchmark includes both readers and the releases, so only the
  // counters built from these sums tell the readers apart.
  Clock::duration oursTime{}, peerTime{};
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::vector<unsigned char>& s : streams) {
      // Each reader starts from the same heap: the other's objects are gone by then, and
      // releasing them is not part of reading.
      const Clock::time_point t0 = Clock::now();
      kormelin::MemoryStream source;
      source.initializeReadBuffer(s.data(), static_cast<unsigned>(s.size()));
      ChunkProcessorBinary reader;
      ObjectDatabase* db = reader.parse(&source);
      const Clock::time_point t1 = Clock::now();
      // Noted before the delete, which falls between t1 and t2 and so counts for neither reader.
      const bool read = db != nullptr;
      delete db;
      const Clock::time_point t2 = Clock::now();
      std::vector<cNode*> nodes = plainDecode(s);
      const Clock::time_point t3 = Clock::now();
      if (!read || nodes.size() != kPerStream) state.SkipWithError("stream did not read");
      releaseNodes(nodes);
      oursTime += t1 - t0;
      peerTime += t3 - t2;
      bytes += static_cast<int64_t>(s.size());
    }
  }
  const double oursSeconds = std::chrono::duration<double>(oursTime).count();
  const double peerSeconds = std::chrono::duration<double>(peerTime).count();
  state.counters["ours_bytes_per_s"] = static_cast<double>(bytes) / oursSeconds;
  state.counters["plain_bytes_per_s"] = static_cast<double>(bytes) / peerSeconds;
  // Above 1 the framework's reader is the faster: 30 ms for the plain decoder against 20 ms gives
  // 1.5.
  state.counters["ratio"] = peerSeconds / oursSeconds;
}
BENCHMARK(BM_ReadVersusPlainDecoder)->Unit(benchmark::kMillisecond);

const std::vector<unsigned char>& crcBuffer() {
  static const std::vector<unsigned char> buffer = [] {
    std::vector<unsigned char> b(16u << 20);
    // The fixed seed gives the same bytes on every run, and all three CRC benchmarks share them.
    std::mt19937 rng(7);
    for (unsigned char& c : b) c = static_cast<unsigned char>(rng());
    return b;
  }();
  return buffer;
}

void BM_CalcCrc(benchmark::State& state) {
  const std::vector<unsigned char>& b = crcBuffer();
  for (auto _ : state) benchmark::DoNotOptimize(kormelin::calc_crc(b.data(), static_cast<unsigned>(b.size())));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_CalcCrc)->Unit(benchmark::kMillisecond);

void BM_CalcCrcTables(benchmark::State& state) {
  // Below the folding threshold every piece takes the table path.
  const std::vector<unsigned char>& b = crcBuffer();
  for (auto _ : state) {
    uint32_t crc = kormelin::kCrcInitial;
    // The running value is carried from piece to piece. The 16,777,216 bytes make exactly 262,144
    // pieces; a buffer size that is not a multiple of 64 would make the last piece read past the
    // end.
    for (size_t at = 0; at < b.size(); at += 64) crc = kormelin::update_crc(crc, b.data() + at, 64);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_CalcCrcTables)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<unsigned char>& b = crcBuffer();
  // zlib's running checksum starts from 0. Only the speed is measured; the result is not compared
  // with calc_crc's.
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, b.data(), static_cast<uInt>(b.size())));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

}  // namespace
