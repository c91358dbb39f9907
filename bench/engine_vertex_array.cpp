// The vertex arrays: reading a 65,536-vertex PNCT array from the memory image of its object
// stream, beside a hand-written field-by-field little-endian decode of the same bytes into a
// block of its own; and sizing an array of 65,536 PNCT vertices, beside the
// std::vector<_sVertexPNCT>(65536) that value-initialises every element. Each pair runs on the
// same input in one run; the closing lines print each pair's MB/s and their ratio.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/database/zirn_vertex_array.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace {

using _sSerial::_sVertexArrayPNCT;
using _sSerial::_sVertexPNCT;

constexpr uint32_t kVertices = 65536;
constexpr uint32_t kBlockBytes = kVertices * _sVertexPNCT::kSize;

struct Running {
  Running() { kormelin::System::initializeSystem(0, nullptr); }
  ~Running() { kormelin::System::terminateSystem(); }
};

void startFramework() { static Running running; }

// The stream of one PNCT array of kVertices vertices, little-endian, and where its elements
// begin in it.
struct Image {
  std::vector<unsigned char> stream;
  size_t elements = 0;
};

const Image& image() {
  static const Image built = [] {
    startFramework();
    auto* v = static_cast<_sVertexArrayPNCT*>(_sVertexArrayPNCT::getClassObject()->_create());
    v->setVertexNumber(kVertices);
    auto* e = static_cast<_sVertexPNCT*>(v->getBuffer());
    for (uint32_t i = 0; i < kVertices; ++i) {
      const float t = static_cast<float>(i);
      e[i].position = {t, t * 0.5f, -t};
      e[i].normal = {0.0f, 1.0f, 0.0f};
      e[i].color = 0xFF000000u | i;
      e[i].uv0 = {t / kVertices, 1.0f - t / kVertices};
    }
    kormelin::ObjectDatabase db;
    db.addObjectRecursive(v);
    v->unlink();
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::ChunkProcessorBinary writer(kormelin::ChunkProcessorBinary::kBYTE_ORDER_LITTLE);
    writer.write(&sink, &db);
    Image out;
    out.stream.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
    // The member: its length, the count, then the elements.
    const unsigned char head[8] = {
        static_cast<unsigned char>((4 + kBlockBytes) & 0xFF), static_cast<unsigned char>(((4 + kBlockBytes) >> 8) & 0xFF),
        static_cast<unsigned char>(((4 + kBlockBytes) >> 16) & 0xFF), static_cast<unsigned char>((4 + kBlockBytes) >> 24),
        kVertices & 0xFF, (kVertices >> 8) & 0xFF, (kVertices >> 16) & 0xFF, kVertices >> 24};
    for (size_t at = 0; at + sizeof head <= out.stream.size(); ++at) {
      if (std::memcmp(out.stream.data() + at, head, sizeof head) == 0) {
        out.elements = at + sizeof head;
        break;
      }
    }
    return out;
  }();
  return built;
}

// ---------------------------------------------------------------------------------------------
// Reading

void BM_ReadPnctFromObjectStream(benchmark::State& state) {
  const Image& im = image();
  for (auto _ : state) {
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserializeFromMemory(im.stream.data(), static_cast<unsigned>(im.stream.size()),
                                                          kormelin::Serializer::kBUFFER_TYPE_AUTO);
    auto* v = _sVertexArrayPNCT::dynamicCast(root);
    if (v == nullptr || v->getVertexNumber() != kVertices) {
      state.SkipWithError("the stream did not read");
      break;
    }
    benchmark::DoNotOptimize(v->getBuffer());
    root->unlink();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlockBytes);
}
BENCHMARK(BM_ReadPnctFromObjectStream)->Unit(benchmark::kMicrosecond);

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
float lef(const unsigned char* p) { return std::bit_cast<float>(le32(p)); }

// What a loader written by hand does with the same bytes: the count, a block, each member.
void BM_ReadPnctByHand(benchmark::State& state) {
  const Image& im = image();
  const unsigned char* source = im.stream.data() + im.elements;
  for (auto _ : state) {
    const uint32_t n = le32(source - 4);
    auto* e = static_cast<_sVertexPNCT*>(zuvo::Platform::raw_malloc(n * _sVertexPNCT::kSize));
    const unsigned char* p = source;
    for (uint32_t i = 0; i < n; ++i, p += 36) {
      e[i].position = {lef(p), lef(p + 4), lef(p + 8)};
      e[i].normal = {lef(p + 12), lef(p + 16), lef(p + 20)};
      e[i].color = le32(p + 24);
      e[i].uv0 = {lef(p + 28), lef(p + 32)};
    }
    benchmark::DoNotOptimize(e);
    benchmark::ClobberMemory();
    zuvo::Platform::raw_free(e);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlockBytes);
}
BENCHMARK(BM_ReadPnctByHand)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Sizing

void BM_SetVertexNumberPnct(benchmark::State& state) {
  startFramework();
  auto* v = static_cast<_sVertexArrayPNCT*>(_sVertexArrayPNCT::getClassObject()->_create());
  for (auto _ : state) {
    v->setVertexNumber(kVertices);
    benchmark::DoNotOptimize(v->getBuffer());
  }
  v->unlink();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlockBytes);
}
BENCHMARK(BM_SetVertexNumberPnct)->Unit(benchmark::kMicrosecond);

void BM_StdVectorPnct(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<_sVertexPNCT> v(kVertices);
    benchmark::DoNotOptimize(v.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlockBytes);
}
BENCHMARK(BM_StdVectorPnct)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// The closing comparison: each pair's MB/s and our rate over the peer's.

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      const auto rate = r.counters.find("bytes_per_second");
      if (rate != r.counters.end()) _rates[r.benchmark_name()] = rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatios() const {
    const char* pairs[][3] = {
        {"reading", "BM_ReadPnctFromObjectStream", "BM_ReadPnctByHand"},
        {"sizing", "BM_SetVertexNumberPnct", "BM_StdVectorPnct"},
    };
    for (const auto& p : pairs) {
      const auto ours = _rates.find(p[1]);
      const auto peer = _rates.find(p[2]);
      if (ours == _rates.end() || peer == _rates.end() || peer->second <= 0) continue;
      std::printf("%-8s ours %10.1f MB/s  peer %10.1f MB/s  ratio %.3f\n", p[0], ours->second / 1e6,
                  peer->second / 1e6, ours->second / peer->second);
    }
  }

private:
  std::map<std::string, double> _rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
