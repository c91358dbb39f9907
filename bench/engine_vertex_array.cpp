// The vertex arrays: reading a 65,536-vertex PNCT array from the memory image of its object
// stream, beside a hand-written field-by-field little-endian decode of the same bytes into a
// block of its own; and sizing an array of 65,536 PNCT vertices, beside the
// std::vector<_sVertexPNCT>(65536) that value-initialises every element. Each pair runs both
// sides in every iteration, on the same input, and reports each side's MB/s and the ratio
// (ours over the peer's).
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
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

// Ours: the serializer reads the memory image; the array is released again.
void readThroughStream(benchmark::State& state, const Image& im) {
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserializeFromMemory(im.stream.data(), static_cast<unsigned>(im.stream.size()),
                                                        kormelin::Serializer::kBUFFER_TYPE_AUTO);
  auto* v = _sVertexArrayPNCT::dynamicCast(root);
  if (v == nullptr || v->getVertexNumber() != kVertices) state.SkipWithError("the stream did not read");
  if (v != nullptr) benchmark::DoNotOptimize(v->getBuffer());
  if (root != nullptr) root->unlink();
}

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
float lef(const unsigned char* p) { return std::bit_cast<float>(le32(p)); }

// The peer: what a loader written by hand does with the same bytes: the count, a block, each
// member of each element.
void readByHand(const Image& im) {
  const unsigned char* source = im.stream.data() + im.elements;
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

using Clock = std::chrono::steady_clock;

// The counters of a pair run side by side: each side's MB/s and ours over the peer's.
void report(benchmark::State& state, double bytesPerIteration, Clock::duration ours, Clock::duration peer) {
  const double bytes = bytesPerIteration * static_cast<double>(state.iterations());
  const double oursSeconds = std::chrono::duration<double>(ours).count();
  const double peerSeconds = std::chrono::duration<double>(peer).count();
  state.counters["ours_MB_per_s"] = bytes / oursSeconds / 1e6;
  state.counters["peer_MB_per_s"] = bytes / peerSeconds / 1e6;
  state.counters["ratio"] = peerSeconds / oursSeconds;
}

// Both in each iteration, one after the other, on the same image.
void BM_ReadStreamVersusHandDecode(benchmark::State& state) {
  const Image& im = image();
  Clock::duration ours{}, peer{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    readThroughStream(state, im);
    const auto t1 = Clock::now();
    readByHand(im);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    peer += t2 - t1;
  }
  report(state, kBlockBytes, ours, peer);
}
BENCHMARK(BM_ReadStreamVersusHandDecode)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// Sizing

// A sizing costs less than reading the clock: each side sizes kRepeats times between readings.
constexpr int kRepeats = 64;

void BM_SetVertexNumberVersusStdVector(benchmark::State& state) {
  startFramework();
  auto* v = static_cast<_sVertexArrayPNCT*>(_sVertexArrayPNCT::getClassObject()->_create());
  Clock::duration ours{}, peer{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int k = 0; k < kRepeats; ++k) {
      v->setVertexNumber(kVertices);
      benchmark::DoNotOptimize(v->getBuffer());
    }
    const auto t1 = Clock::now();
    for (int k = 0; k < kRepeats; ++k) {
      std::vector<_sVertexPNCT> block(kVertices);
      benchmark::DoNotOptimize(block.data());
      benchmark::ClobberMemory();
    }
    const auto t2 = Clock::now();
    ours += t1 - t0;
    peer += t2 - t1;
  }
  v->unlink();
  report(state, static_cast<double>(kBlockBytes) * kRepeats, ours, peer);
}
BENCHMARK(BM_SetVertexNumberVersusStdVector)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
