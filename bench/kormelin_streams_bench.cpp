// Expansion speed (bytes of output per second) of StreamAdapterLZW and StreamAdapterLZSS over
// a memory stream, beside zlib's inflate, on the same 16 MiB of mixed data: blocks of
// word text alternating with blocks of little-endian records. The compressed size of each
// method is reported as the counter "packed" (compressed / original). The Versus benchmarks
// run one expansion and one inflate in every iteration, one after the other, and report the
// counter "ratio": inflate's time over ours (above 1, ours is faster).
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapterLZSS.h"
#include "kormelin/StreamAdapterLZW.h"

namespace {

using Bytes = std::vector<unsigned char>;

// 16,777,216 / 65,536 gives 256 blocks, so text and records get 128 blocks each.
constexpr size_t kDataSize = 16u << 20;
constexpr size_t kBlock = 64u << 10;

// A xorshift step that advances the caller's state in place. The state must not be zero, because
// zero maps to itself and every later number would be zero too.
uint32_t nextRandom(uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

Bytes mixedData() {
  static const char* const kWords[] = {"the ",   "car ",    "turns ",      "into ", "a ",    "long ",
                                       "curve ", "and ",    "brakes ",     "hard\n", "lap ", "time ",
                                       "1:23.456 ", "checkpoint ", "extended! ", "course ", "record "};
  constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];
  Bytes b;
  b.reserve(kDataSize);
  uint32_t x = 0x12345678;
  uint32_t record = 0;
  while (b.size() < kDataSize) {
    // The end of the block is fixed before it is filled, and both branches stop exactly there.
    // That keeps b.size() a multiple of kBlock at this point, which the division for text relies
    // on: at 65,536 it gives 1, so the second block holds records.
    const size_t end = b.size() + kBlock < kDataSize ? b.size() + kBlock : kDataSize;
    const bool text = (b.size() / kBlock) % 2 == 0;
    while (b.size() < end) {
      if (text) {
        // The size is checked for each character, so the last word of a block may be cut short
        // rather than run into the records.
        for (const char* w = kWords[nextRandom(x) % kWordCount]; *w != 0 && b.size() < end; ++w) {
          b.push_back(static_cast<unsigned char>(*w));
        }
        continue;
      }
      // A vertex-like record: an index, a slowly moving coordinate, noise in the low bits.
      const uint32_t words[4] = {record, 0x3F800000u + (record << 4), nextRandom(x) & 0x00FF00FFu, 0};
      ++record;
      for (uint32_t w : words) {
        // Shifting the value puts the low byte first whatever the byte order of the host, so the
        // data is the same on each machine.
        for (int k = 0; k < 4 && b.size() < end; ++k) b.push_back(static_cast<unsigned char>(w >> (8 * k)));
      }
    }
  }
  return b;
}

// Built on the first call and kept until the program ends, so the methods pack one and the same
// buffer and the references handed out stay valid.
const Bytes& original() {
  static const Bytes data = mixedData();
  return data;
}

template <class ADAPTER>
Bytes compressWith() {
  const Bytes& in = original();
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(static_cast<unsigned>(in.size() / 2));
  auto* adapter = new ADAPTER;
  adapter->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  adapter->attach(&sink, false);
  adapter->initializeWrite();
  adapter->write(in.data(), static_cast<unsigned>(in.size()));
  // The adapter is deleted before the sink is read, so anything it writes while being destroyed is
  // part of the result. The bytes are then copied out, since the sink ends with this function.
  delete adapter;
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

const Bytes& packedLZW() {
  static const Bytes data = compressWith<kormelin::StreamAdapterLZW>();
  return data;
}

const Bytes& packedLZSS() {
  static const Bytes data = compressWith<kormelin::StreamAdapterLZSS>();
  return data;
}

const Bytes& packedZlib() {
  static const Bytes data = [] {
    const Bytes& in = original();
    // size goes in as the capacity and comes back as the packed length. compressBound covers the
    // worst case, so the buffer cannot be too small, and resize then drops the unused tail.
    uLongf size = compressBound(in.size());
    Bytes out(size);
    if (compress2(out.data(), &size, in.data(), in.size(), Z_DEFAULT_COMPRESSION) != Z_OK) std::abort();
    out.resize(size);
    return out;
  }();
  return data;
}

// Expands packed into out; answers the bytes it gave.
template <class ADAPTER>
size_t expandOnce(const Bytes& packed, Bytes& out) {
  // The source is on the heap and attached with true, while the stack sink in compressWith is
  // attached with false. This function deletes the adapter alone.
  auto* source = new kormelin::MemoryStream;
  source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  auto* adapter = new ADAPTER;
  adapter->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  adapter->initializeRead();
  adapter->attach(source, true);
  size_t total = 0;
  // A read may give less than was asked; total moves on by what came. A read of 0 ends the loop
  // early, and the caller notices because the total is short of the original size.
  while (total < out.size()) {
    const size_t want = out.size() - total < 65536 ? out.size() - total : 65536;
    const unsigned n = adapter->read(out.data() + total, static_cast<unsigned>(want));
    if (n == 0) break;
    total += n;
  }
  delete adapter;
  return total;
}

bool inflateOnce(const Bytes& packed, Bytes& out) {
  // Zeroing the structure selects zlib's default allocator, which inflateInit reads from it. Setup
  // and teardown are part of each call, just as expandOnce builds and deletes its adapter each
  // time.
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) std::abort();
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH in a single call works because out has room for the whole result. The length is
  // checked as well, since a shorter stream would also end with Z_STREAM_END.
  const int result = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return result == Z_STREAM_END && z.total_out == out.size();
}

template <class ADAPTER>
void expandWith(benchmark::State& state, const Bytes& packed) {
  const Bytes& in = original();
  Bytes out(in.size());
  for (auto _ : state) {
    if (expandOnce<ADAPTER>(packed, out) != in.size()) state.SkipWithError("short expansion");
    benchmark::DoNotOptimize(out.data());
  }
  // The contents are compared after the loop to keep the comparison out of the timing, so it is
  // the last iteration's output that is checked; within the loop the length alone is.
  if (out != in) state.SkipWithError("expansion differs from the original");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
  state.counters["packed"] = static_cast<double>(packed.size()) / static_cast<double>(in.size());
}

template <class ADAPTER>
void versusInflate(benchmark::State& state, const Bytes& packed) {
  using Clock = std::chrono::steady_clock;
  const Bytes& in = original();
  Bytes ours(in.size());
  Bytes peer(in.size());
  Clock::duration oursTime{}, peerTime{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    const size_t n = expandOnce<ADAPTER>(packed, ours);
    // One reading both ends our span and starts inflate's, and the checks come after the third
    // reading, so neither side is charged for them.
    const Clock::time_point t1 = Clock::now();
    const bool inflated = inflateOnce(packedZlib(), peer);
    const Clock::time_point t2 = Clock::now();
    if (n != in.size() || !inflated) state.SkipWithError("short expansion");
    benchmark::DoNotOptimize(ours.data());
    benchmark::DoNotOptimize(peer.data());
    oursTime += t1 - t0;
    peerTime += t2 - t1;
  }
  if (ours != in || peer != in) state.SkipWithError("expansion differs from the original");
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(in.size());
  const double oursSeconds = std::chrono::duration<double>(oursTime).count();
  const double peerSeconds = std::chrono::duration<double>(peerTime).count();
  state.counters["ours_bytes_per_s"] = bytes / oursSeconds;
  state.counters["inflate_bytes_per_s"] = bytes / peerSeconds;
  // With 0.06 s for inflate and 0.04 s for ours this gives 1.5.
  state.counters["ratio"] = peerSeconds / oursSeconds;
}

// The packed data is an argument, so it is ready before the timed loop in expandWith begins.
void BM_ExpandLZW(benchmark::State& state) { expandWith<kormelin::StreamAdapterLZW>(state, packedLZW()); }

void BM_ExpandLZSS(benchmark::State& state) { expandWith<kormelin::StreamAdapterLZSS>(state, packedLZSS()); }

void BM_InflateZlib(benchmark::State& state) {
  const Bytes& in = original();
  const Bytes& packed = packedZlib();
  Bytes out(in.size());
  for (auto _ : state) {
    if (!inflateOnce(packed, out)) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != in) state.SkipWithError("inflate differs from the original");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
  state.counters["packed"] = static_cast<double>(packed.size()) / static_cast<double>(in.size());
}

void BM_ExpandLZSSVersusInflate(benchmark::State& state) {
  versusInflate<kormelin::StreamAdapterLZSS>(state, packedLZSS());
}

void BM_ExpandLZWVersusInflate(benchmark::State& state) {
  versusInflate<kormelin::StreamAdapterLZW>(state, packedLZW());
}

}  // namespace

BENCHMARK(BM_ExpandLZW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandLZSS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandLZSSVersusInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandLZWVersusInflate)->Unit(benchmark::kMillisecond);
