// cPathUtil: loading, the point lookups and the points at fractional indices and distances.
// The searches, frames and distances are in PathUtil_search.cpp.
#include "game/util/PathUtil.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "files/Manifest.h"
#include "game/util/Arith_local.h"
#include "game/util/FileUtil.h"

using _sSerial::_sVector3d;
using namespace arith;

namespace {

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

float readF32(const uint8_t* p) { return std::bit_cast<float>(readU32(p)); }

}  // namespace

cPathUtil::cPathUtil() : slCount(0), fTotalLength(0.0f), bClosed(false), aHeader{} {}

cPathUtil::~cPathUtil() = default;

void cPathUtil::unload() {
  aRecords.clear();
  aRecords.shrink_to_fit();
  for (std::vector<float>* v : {&aPositionX, &aPositionY, &aPositionZ}) {
    v->clear();
    v->shrink_to_fit();
  }
  aBlockBoxes.clear();
  aBlockBoxes.shrink_to_fit();
  aGroupBoxes.clear();
  aGroupBoxes.shrink_to_fit();
  slCount = 0;
  fTotalLength = 0.0f;
  fLoopLength = 0.0f;
  bClosed = false;
  std::memset(aHeader, 0, sizeof(aHeader));
}

bool cPathUtil::load(const char* path, std::string* why) {
  unload();
  FILE* file = cFileUtil::fopen(path, "rb");
  if (file == nullptr) {
    if (why != nullptr) *why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof(block), file)) > 0) bytes.insert(bytes.end(), block, block + got);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    if (why != nullptr) *why = "it cannot be read to its end";
    return false;
  }
  // Bytes the data tree's list does not hold for the file are refused as a damaged file is.
  std::string listed;
  if (!gorlan::Manifest::check(path, bytes.data(), bytes.size(), &listed)) {
    if (why != nullptr) *why = listed;
    return false;
  }
  return loadFromMemory(bytes.data(), bytes.size(), why);
}

bool cPathUtil::loadFromMemory(const uint8_t* data, size_t size, std::string* why) {
  unload();
  const auto refuse = [why](const char* reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (data == nullptr || size < kHeaderSize) return refuse("it is shorter than a path file's header");
  if (std::memcmp(data, "Path", 4) != 0) return refuse("it is not a \"Path\" file");
  const uint8_t type = data[4];
  if (type != kRecordPoint && type != kRecordVertex) return refuse("its record type is neither 'P' nor 'V'");
  const uint32_t recordSize = type == kRecordPoint ? kPointRecordSize : kVertexRecordSize;
  const uint64_t dataLength = readU32(data + 8);
  const uint64_t count = readU32(data + 12);
  // In 64 bits: a count of 0x10000001 records of 16 bytes must not pass as 16 bytes.
  if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return refuse("its record count is too large");
  if (dataLength != count * recordSize) return refuse("its data length is not its record count times the record size");
  // A short file: its records are not all there.
  if (dataLength > size - kHeaderSize) return refuse("its records reach beyond the end of the file");

  const uint32_t floats = recordSize / 4;
  aRecords.resize(static_cast<size_t>(count) * floats);
  const uint8_t* p = data + kHeaderSize;
  for (size_t i = 0; i < aRecords.size(); ++i, p += 4) aRecords[i] = readF32(p);
  std::memcpy(aHeader, data, kHeaderSize);
  slCount = static_cast<int32_t>(count);
  aPositionX.resize(static_cast<size_t>(count));
  aPositionY.resize(static_cast<size_t>(count));
  aPositionZ.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < count; ++i) {
    aPositionX[i] = aRecords[i * floats];
    aPositionY[i] = aRecords[i * floats + 1];
    aPositionZ[i] = aRecords[i * floats + 2];
  }
  buildBlockBoxes();

  if (slCount > 0) {
    bClosed = distanceSq(getPoint(0), getPoint(slCount - 1)) < 100.0f;
    float total = 0.0f;
    for (int32_t i = 0; i + 1 < slCount; ++i) total += distance(getPoint(i), getPoint(i + 1));
    fTotalLength = total;
    float loop = 0.0f;
    for (int32_t i = 0; i < slCount; ++i) {
      const float m = distance(getPoint(i), getPoint(i + 1 < slCount ? i + 1 : 0));
      if (std::isfinite(m)) loop += m;
    }
    fLoopLength = std::isfinite(loop) ? loop : 0.0f;
  }
  return true;
}

void cPathUtil::buildBlockBoxes() {
  const float inf = std::numeric_limits<float>::infinity();
  aBlockBoxes.clear();
  for (int32_t first = 0; first < slCount; first += kBlockPoints) {
    // Coordinates that are not numbers stay out of the box: such a point is never the nearest.
    sBlockBox box{inf, inf, inf, -inf, -inf, -inf};
    const int32_t end = slCount - first < kBlockPoints ? slCount : first + kBlockPoints;
    for (int32_t i = first; i < end; ++i) {
      const float x = aPositionX[i];
      const float y = aPositionY[i];
      const float z = aPositionZ[i];
      if (x < box.minX) box.minX = x;
      if (x > box.maxX) box.maxX = x;
      if (y < box.minY) box.minY = y;
      if (y > box.maxY) box.maxY = y;
      if (z < box.minZ) box.minZ = z;
      if (z > box.maxZ) box.maxZ = z;
    }
    aBlockBoxes.push_back(box);
  }
  aGroupBoxes.clear();
  for (size_t first = 0; first < aBlockBoxes.size(); first += kGroupBlocks) {
    sBlockBox group{inf, inf, inf, -inf, -inf, -inf};
    const size_t end = aBlockBoxes.size() - first < kGroupBlocks ? aBlockBoxes.size() : first + kGroupBlocks;
    for (size_t k = first; k < end; ++k) {
      const sBlockBox& b = aBlockBoxes[k];
      if (b.minX < group.minX) group.minX = b.minX;
      if (b.maxX > group.maxX) group.maxX = b.maxX;
      if (b.minY < group.minY) group.minY = b.minY;
      if (b.maxY > group.maxY) group.maxY = b.maxY;
      if (b.minZ < group.minZ) group.minZ = b.minZ;
      if (b.maxZ > group.maxZ) group.maxZ = b.maxZ;
    }
    aGroupBoxes.push_back(group);
  }
}

int32_t cPathUtil::wrapIndex(int64_t k) const {
  if (slCount <= 0) return -1;
  int64_t r = k % slCount;
  if (r < 0) r += slCount;
  return static_cast<int32_t>(r);
}

const float* cPathUtil::record(int64_t k) const {
  const int32_t i = wrapIndex(k);
  if (i < 0) return nullptr;
  return aRecords.data() + static_cast<size_t>(i) * recordFloats();
}

float cPathUtil::wrapFraction(float x) const {
  if (slCount <= 0 || !std::isfinite(x)) return 0.0f;
  const float n = static_cast<float>(slCount);
  if (x >= 0.0f && x < n) return x;
  // Within a turn this is adding or subtracting the count once; fmod gives the same there and
  // stays quick for any value.
  float r = std::fmod(x, n);
  if (r < 0.0f) r += n;
  if (r >= n) r = 0.0f;  // a tiny negative raised onto the count itself by rounding
  return r;
}

_sVector3d cPathUtil::getPoint(int32_t index) const {
  const float* r = record(index);
  if (r == nullptr) return _sVector3d{0.0f, 0.0f, 0.0f};
  return _sVector3d{r[0], r[1], r[2]};
}

float cPathUtil::getU(int32_t index) const {
  const float* r = record(index);
  return r == nullptr ? 0.0f : r[3];
}

float cPathUtil::getV(int32_t index) const {
  const float* r = record(index);
  if (r == nullptr || !isVertexPath()) return 0.0f;
  return r[7];
}

PATH_VERTEX cPathUtil::getVertex(int32_t index) const {
  PATH_VERTEX v{};
  const float* r = record(index);
  if (r == nullptr) return v;
  v.x = r[0];
  v.y = r[1];
  v.z = r[2];
  v.u = r[3];
  if (!isVertexPath()) return v;
  v.dx = r[4];
  v.dy = r[5];
  v.dz = r[6];
  v.v = r[7];
  v.rx = r[8];
  v.ry = r[9];
  v.rz = r[10];
  v.scale = r[11];
  return v;
}

void cPathUtil::getPointByLerp(float x, bool wrap, _sVector3d& out) const {
  if (slCount <= 0) {
    out = _sVector3d{0.0f, 0.0f, 0.0f};
    return;
  }
  const float last = static_cast<float>(slCount - 1);
  if (wrap) {
    x = wrapFraction(x);
  } else {
    if (!(x > 0.0f)) x = 0.0f;  // below 0, and a value that is not a number
    if (x > last) x = last;
  }
  const int32_t d = static_cast<int32_t>(std::floor(x));
  int32_t e = d + 1;
  if (wrap) {
    e = wrapIndex(e);
  } else if (e > slCount - 1) {
    e = slCount - 1;
  }
  float f = x - static_cast<float>(d);
  if (f < 0.0f) f = 0.0f;
  if (f > 1.0f) f = 1.0f;
  const _sVector3d a = getPoint(d);
  out = madd(a, sub(getPoint(e), a), f);
}

void cPathUtil::getPointByLerp(float a, float s, bool wrap, _sVector3d& out) const {
  if (slCount <= 0) {
    out = _sVector3d{0.0f, 0.0f, 0.0f};
    return;
  }
  const int32_t last = slCount - 1;
  // Bring the start near the path so that its integer part fits: wrapped onto it, or kept
  // within one point of its ends (which clamp to the same result).
  if (!std::isfinite(a)) a = 0.0f;
  if (wrap) {
    a = wrapFraction(a);
  } else {
    if (a < -1.0f) a = -1.0f;
    if (a > static_cast<float>(slCount)) a = static_cast<float>(slCount);
  }
  if (!std::isfinite(s)) s = 0.0f;  // no walk: the point at the start

  auto clampOrWrap = [&](int64_t k) -> int64_t {
    if (wrap) return wrapIndex(k);
    if (k < 0) return 0;
    if (k > last) return last;
    return k;
  };
  const int64_t d = a > 0.0f ? static_cast<int64_t>(a) : static_cast<int64_t>(a) - 1;
  const int64_t e = clampOrWrap(d + 1);
  const float w = distance(getPoint(static_cast<int32_t>(d)), getPoint(static_cast<int32_t>(e)));

  const bool forward = s > 0.0f;
  int64_t index = forward ? d : d + 1;
  float remaining = forward ? (a - static_cast<float>(d)) * w + s : (static_cast<float>(d + 1) - a) * w - s;
  if (wrap && remaining > 0.0f) {
    // A walk of many turns around a loop ends where its remainder does; far beyond the loop's
    // length the subtraction of single steps would make no progress at all.
    const float loop = fLoopLength;
    if (loop > 0.0f && remaining > 4.0f * loop) remaining = std::fmod(remaining, loop) + loop;
  }
  float finalIndex = a;
  _sVector3d position = getPoint(static_cast<int32_t>(index));
  // Steps that use up nothing in a row (a length of 0, or one too small to change the rest):
  // a whole loop of them ends the walk where it stands.
  int32_t idleSteps = 0;
  while (remaining > 0.0f) {
    const int64_t next = clampOrWrap(forward ? index + 1 : index - 1);
    if (!wrap && next == index) {
      out = getPoint(static_cast<int32_t>(index));
      return;
    }
    const _sVector3d target = getPoint(static_cast<int32_t>(next));
    const float m = distance(position, target);
    if (m > 0.0f && !(remaining > m)) {
      const float part = remaining / m;
      finalIndex = forward ? static_cast<float>(index) + part : static_cast<float>(index) - part;
      break;
    }
    const float before = remaining;
    if (m > 0.0f) remaining -= m;
    if (remaining != before) {
      idleSteps = 0;
    } else if (++idleSteps > slCount) {
      finalIndex = static_cast<float>(next);
      break;
    }
    position = target;
    index = next;
    finalIndex = static_cast<float>(index);
  }
  getPointByLerp(finalIndex, wrap, out);
}

_sVector3d cPathUtil::getPointEx(float x) const {
  if (slCount <= 0) return _sVector3d{0.0f, 0.0f, 0.0f};
  const float n = static_cast<float>(slCount);
  if (!std::isfinite(x)) {
    x = 0.0f;
  } else if (x < 0.0f) {
    x = std::fmod(x, n) + n;
  } else if (x >= n) {
    x = std::fmod(x, n);
  }
  const int32_t m = static_cast<int32_t>(x);
  const float t = x - static_cast<float>(m);
  if (m >= 1 && m <= slCount - 4) {
    const float w0 = -t * (t - 1.0f) * (t - 2.0f) / 6.0f;
    const float w1 = (t + 1.0f) * (t - 1.0f) * (t - 2.0f) / 2.0f;
    const float w2 = -t * (t + 1.0f) * (t - 2.0f) / 2.0f;
    const float w3 = t * (t + 1.0f) * (t - 1.0f) / 6.0f;
    _sVector3d r = scale(getPoint(m - 1), w0);
    r = madd(r, getPoint(m), w1);
    r = madd(r, getPoint(m + 1), w2);
    return madd(r, getPoint(m + 2), w3);
  }
  const _sVector3d p = getPoint(m);
  return madd(p, sub(getPoint(m + 1), p), t);
}
