// The reference path: its file reader and the start, end and curvature searches.
#include "game/carsim/OtherCarPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/util/FileUtil.h"
#include "game/util/LittleEndian.h"

namespace {

// Turns the raw bytes of a path file into records and measures the part of the path a car can use.
// Loading fills a temporary buffer and hands it to the decoder, which writes the caller's array.
// The searches then run in order: the end search takes the start as input, and the curve limit
// takes both. No result is kept between calls, so the caller carries start and end from one search
// to the next.
constexpr int32_t kStartFrom = 50;
constexpr int32_t kStartLimit = 10001;
constexpr int32_t kEndLimit = 29001;
constexpr int32_t kCurveLookAhead = 220;
// The cap of 1.57 times 100 rounds to 157, so the slots run from 0 to 157; raising kCurveMax needs
// more slots.
constexpr int32_t kCurveSlots = 158;
constexpr int32_t kCurveLimitMax = 159;
constexpr float kCurveMax = 1.57f;
constexpr float kPi = 3.14159265358979f;

float floatBits(uint32_t bits) {
  float f = 0.0f;
  std::memcpy(&f, &bits, 4);
  return f;
}

using othercarpath::sameGround;

// Both differences are negated, so a step towards negative z has heading 0 and one towards
// negative x has heading pi / 2.
float heading(const OtherCarPath& from, const OtherCarPath& to) { return std::atan2(-(to.x - from.x), -(to.z - from.z)); }

}  // namespace

int32_t readOtherCarPath(const uint8_t* data, size_t size, OtherCarPath* out, int32_t capacity) {
  if (data == nullptr || out == nullptr || capacity <= 0) return 0;
  const size_t limit = std::min(size, size_t(capacity) * OtherCarPath::kRecordSize);
  // Working by words lets a partial last record fill its leading fields: 36 bytes return 1 but
  // also set x and y of out[1].
  for (size_t at = 0; at + 4 <= limit; at += 4) {
    OtherCarPath& r = out[at / OtherCarPath::kRecordSize];
    const uint32_t word = le::get32(data + at);
    switch ((at % OtherCarPath::kRecordSize) / 4) {
      case 0: r.x = floatBits(word); break;
      case 1: r.y = floatBits(word); break;
      case 2: r.z = floatBits(word); break;
      case 3: r.fHeading = floatBits(word); break;
      case 4: r.fSteer = floatBits(word); break;
      case 5: r.fUnused = floatBits(word); break;
      default: r.ulRivalWord = word; break;
    }
  }
  return static_cast<int32_t>(limit / OtherCarPath::kRecordSize);
}

bool loadOtherCarPath(const char* file, OtherCarPath* out, int32_t capacity) {
  FILE* f = file != nullptr ? cFileUtil::fopen(file, "rb") : nullptr;
  if (f == nullptr) return false;
  const size_t bytes = capacity > 0 ? size_t(capacity) * OtherCarPath::kRecordSize : 0;
  // The extra byte keeps the allocation non-empty when capacity is 0 or less.
  auto buffer = std::make_unique<uint8_t[]>(bytes + 1);
  const size_t got = std::fread(buffer.get(), 1, bytes, f);
  std::fclose(f);
  readOtherCarPath(buffer.get(), got, out, capacity);
  return true;
}

int32_t findOtherCarPathStart(const OtherCarPath* path, int32_t count) {
  // The limit stops at count - 1 because the loop reads path[i + 1].
  const int32_t limit = std::min(kStartLimit, count - 1);
  int32_t i = kStartFrom;
  while (i < limit && sameGround(path[i], path[i + 1])) ++i;
  return i;
}

int32_t findOtherCarPathEnd(const OtherCarPath* path, int32_t count, int32_t start, float& length) {
  length = 0.0f;
  const int32_t limit = std::min(kEndLimit, count - 1);
  int32_t i = start + 1;
  while (i < limit && !sameGround(path[i], path[i + 1])) {
    const float dx = path[i + 1].x - path[i].x;
    const float dz = path[i + 1].z - path[i].z;
    length += std::sqrt(dx * dx + dz * dz);
    ++i;
  }
  return i;
}

float calcOtherCarPathCurveLimit(const OtherCarPath* path, int32_t count, int32_t start, int32_t end) {
  int32_t histogram[kCurveSlots] = {};
  // Both headings read a successor, so the farthest record touched is i + 221, which has to lie
  // inside count.
  for (int32_t i = std::max(start, 0); i < end && i + kCurveLookAhead + 1 < count; ++i) {
    float change = heading(path[i + kCurveLookAhead], path[i + kCurveLookAhead + 1]) - heading(path[i], path[i + 1]);
    // The heading change the other way round the circle when it is the shorter one.
    if (change > kPi) change -= 2.0f * kPi;
    // Headings 3.0 and then -3.0 differ by -6.0, which becomes 0.28 here and lands in slot 28.
    if (change < -kPi) change += 2.0f * kPi;
    change = std::fabs(change);
    // A record that is not a number counts as straight.
    if (!(change >= 0.0f)) change = 0.0f;
    change = std::min(change, kCurveMax);
    ++histogram[static_cast<int32_t>(std::lround(change * 100.0f))];
  }
  // The threshold is a share of the end index, not of the records counted: an end of 1000 asks for
  // 400 records.
  const float enough = 0.4f * static_cast<float>(end);
  int32_t running = 0;
  int32_t slot = 0;
  for (; slot < kCurveLimitMax; ++slot) {
    if (slot < kCurveSlots) running += histogram[slot];
    // If the total never gets there, the loop runs out at slot 159 and the result is 1.59.
    if (static_cast<float>(running) >= enough) break;
  }
  return static_cast<float>(slot) / 100.0f;
}

namespace othercarpath {

const OtherCarPath& recordAt(const OtherCarPath* path, int32_t i) {
  static const OtherCarPath kPadding{};
  // The bound is kRecords and not a count from the caller, so path has to point to a full 30000
  // records.
  return i >= 0 && i < OtherCarPath::kRecords ? path[i] : kPadding;
}

// An all-zero record passes, so what recordAt returns outside the path counts as padding too.
bool isPadding(const OtherCarPath& r) { return r.x == r.y && r.z == r.fHeading; }

bool sameGround(const OtherCarPath& a, const OtherCarPath& b) { return a.x == b.x && a.z == b.z; }

float wrapHeading(float a) {
  constexpr float kTwoPi = 2.0f * kPi;
  // For example 13.0 becomes 6.72 and then 0.43.
  for (int32_t k = 0; k < 2; ++k) {
    if (a > kPi) {
      a -= kTwoPi;
    } else if (a < -kPi) {
      a += kTwoPi;
    }
  }
  return a;
}

}  // namespace othercarpath
