// Two measurements:
// - the LZW stage of cGIFImage::compress (cGIFImage::compressIndexMap: 9-bit codes in runs of
//   253, packed) on the index map of an 800 x 600 picture, beside giflib's encoder on the same
//   map (EGifOpen with a memory writer, one EGifPutLine a row), each in the same run, with the
//   ratio ours / peer as a counter; the whole compress of the picture is reported beside them.
// - a frame's path searches: 8 cars x 10 positions, each searchPoint and searchPointByArc, on a
//   closed 3,000-point path (the budget is 0.2 ms a frame).
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/util/GIFImage.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

// A screenshot-like picture: smooth gradients, a few flat panels, some noise.
std::vector<uint8_t> picture() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 3];
      const uint32_t noise = (x * 2654435761u ^ y * 40503u) >> 28;
      const bool panel = (x / 160 + y / 120) % 3 == 0;
      p[0] = static_cast<uint8_t>(panel ? 40 : x * 255 / kWidth + noise);
      p[1] = static_cast<uint8_t>(panel ? 200 : y * 255 / kHeight);
      p[2] = static_cast<uint8_t>(panel ? 120 : ((x + y) / 4 + noise) & 0xFF);
    }
  }
  return pixels;
}

// The index map compress makes of the picture: reduced colours, the palette tree, the walk.
const std::vector<uint8_t>& indexMap() {
  static const std::vector<uint8_t> map = [] {
    std::vector<uint8_t> pixels = picture();
    for (uint8_t& b : pixels) b = static_cast<uint8_t>(b <= 31 ? 0 : b & 0xF8);
    cBSPTree root;
    root.initialize(0);
    for (size_t i = 0; i < pixels.size(); i += 3) {
      root.addSample(static_cast<uint32_t>(pixels[i]) | static_cast<uint32_t>(pixels[i + 1]) << 8 |
                     static_cast<uint32_t>(pixels[i + 2]) << 16);
    }
    root.split(cGIFImage::kPaletteLimit);
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight);
    for (uint32_t r = 0; r < kHeight; ++r) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(kHeight - 1 - r) * kWidth + x) * 3];
        const uint32_t c = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
        out[static_cast<size_t>(r) * kWidth + x] = static_cast<uint8_t>(root.getSpace(c)->ulIndex);
      }
    }
    return out;
  }();
  return map;
}

double oursLzw(size_t* bytes) {
  std::vector<uint8_t> packed;
  const auto start = Clock::now();
  cGIFImage::compressIndexMap(indexMap().data(), indexMap().size(), packed);
  const double ms = millisecondsSince(start);
  *bytes = packed.size();
  return ms;
}

int writeToVector(GifFileType* file, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

double peerLzw(size_t* bytes) {
  std::vector<uint8_t> out;
  out.reserve(1 << 20);
  std::vector<GifPixelType> row(kWidth);
  const auto start = Clock::now();
  int error = 0;
  GifFileType* file = EGifOpen(&out, writeToVector, &error);
  ColorMapObject* colours = GifMakeMapObject(256, nullptr);
  EGifPutScreenDesc(file, static_cast<int>(kWidth), static_cast<int>(kHeight), 8, 0, colours);
  EGifPutImageDesc(file, 0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight), false, nullptr);
  for (uint32_t r = 0; r < kHeight; ++r) {
    std::memcpy(row.data(), indexMap().data() + static_cast<size_t>(r) * kWidth, kWidth);
    EGifPutLine(file, row.data(), static_cast<int>(kWidth));
  }
  EGifCloseFile(file, &error);
  const double ms = millisecondsSince(start);
  GifFreeMapObject(colours);
  *bytes = out.size();
  return ms;
}

double oursWhole(uint32_t* bytes) {
  static const std::vector<uint8_t> source = picture();
  cGIFImage gif;
  std::memcpy(gif.initialize(kWidth, kHeight), source.data(), source.size());
  const auto start = Clock::now();
  gif.compress();
  const double ms = millisecondsSince(start);
  *bytes = gif.getOutputBytes();
  return ms;
}

void BM_GifLzw(benchmark::State& state) {
  double ours = 0;
  double peer = 0;
  double whole = 0;
  size_t oursBytes = 0;
  size_t peerBytes = 0;
  uint32_t wholeBytes = 0;
  int64_t runs = 0;
  oursLzw(&oursBytes);
  peerLzw(&peerBytes);
  for (auto _ : state) {
    ours += oursLzw(&oursBytes);
    peer += peerLzw(&peerBytes);
    whole += oursWhole(&wholeBytes);
    ++runs;
  }
  const double n = static_cast<double>(runs);
  state.counters["ours_ms"] = ours / n;
  state.counters["peer_ms"] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  state.counters["compress_ms"] = whole / n;
  state.counters["ours_KiB"] = static_cast<double>(oursBytes) / 1024.0;
  state.counters["peer_KiB"] = static_cast<double>(peerBytes) / 1024.0;
}
BENCHMARK(BM_GifLzw)->Iterations(20)->Unit(benchmark::kMillisecond);

// Path searches ----------------------------------------------------------------------------

constexpr int kPathPoints = 3000;

const cPathUtil& coursePath() {
  static cPathUtil path;
  static const bool loaded = [] {
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i < kPathPoints; ++i) {
      // A winding closed course about 15 km long.
      const float a = static_cast<float>(i) * 2.0f * 3.14159265f / kPathPoints;
      const float r = 2000.0f + 300.0f * std::sin(a * 7.0f);
      points.push_back({r * std::cos(a), 20.0f * std::sin(a * 3.0f), r * std::sin(a), 0.0f});
    }
    const coursewriter::Bytes file = coursewriter::pointPath(points);
    return path.loadFromMemory(file.data(), file.size());
  }();
  (void)loaded;
  return path;
}

void BM_PathSearchFrame(benchmark::State& state) {
  const cPathUtil& path = coursePath();
  // 8 cars spread round the course, each with 10 positions near the road.
  std::vector<_sSerial::_sVector3d> queries;
  for (int car = 0; car < 8; ++car) {
    for (int q = 0; q < 10; ++q) {
      const int i = (car * 373 + q * 3) % kPathPoints;
      const _sSerial::_sVector3d p = path.getPoint(i);
      queries.push_back(_sSerial::_sVector3d{p.x + 1.5f * q, p.y + 0.5f, p.z - 2.0f});
    }
  }
  double total = 0;
  int64_t frames = 0;
  float sink = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const _sSerial::_sVector3d& q : queries) {
      sink += static_cast<float>(path.searchPoint(q, 0, 1));
      sink += path.searchPointByArc(q, true);
    }
    total += millisecondsSince(start);
    ++frames;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["frame_ms"] = total / static_cast<double>(frames);
  state.counters["budget_ms"] = 0.2;
}
BENCHMARK(BM_PathSearchFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
