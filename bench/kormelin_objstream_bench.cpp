// Binary object stream throughput: 100,000 small objects (a node with an id, a short name
// and null references, held by one root per stream) written to and read from memory, in five
// streams of 20,000; and calc_crc beside zlib's crc32 on 16 MiB of random bytes, long
// buffers (folding where the processor multiplies without carries) and 64-byte pieces (the
// sixteen-table path).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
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
constexpr int kPerStream = 20000;

struct Running {
  Running() { kormelin::System::initializeSystem(0, nullptr); }
  ~Running() { kormelin::System::terminateSystem(); }
};

void startFramework() { static Running running; }

// The roots of the five streams, each holding 19,999 small nodes.
std::vector<cNode*>& roots() {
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
        n->unlink();
      }
      r.push_back(root);
    }
    return r;
  }();
  return list;
}

std::vector<unsigned char> writeStream(cNode* root) {
  ObjectDatabase db;
  db.addObjectRecursive(root);
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  ChunkProcessorBinary writer;
  writer.write(&sink, &db);
  return std::vector<unsigned char>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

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

const std::vector<unsigned char>& crcBuffer() {
  static const std::vector<unsigned char> buffer = [] {
    std::vector<unsigned char> b(16u << 20);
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
    for (size_t at = 0; at < b.size(); at += 64) crc = kormelin::update_crc(crc, b.data() + at, 64);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_CalcCrcTables)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<unsigned char>& b = crcBuffer();
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, b.data(), static_cast<uInt>(b.size())));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

}  // namespace
