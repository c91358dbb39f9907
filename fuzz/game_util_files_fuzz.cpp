// Fuzzes the path and corner readers: the first byte chooses the reader (even: path, odd:
// corners), the rest are the file's bytes through loadFromMemory. A path that loads answers
// every query at indices and positions taken from its own points and from the input; corners
// that load are saved, loaded back and looked up. Checked: the counts the readers accept and
// that the corners come back the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/Arith.h"
#include "game/util/CornerSegment.h"
#include "game/util/PathUtil.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

float floatAt(const uint8_t* data, size_t size, size_t at) {
  if (size < 4) return 0.0f;
  uint32_t bits = 0;
  std::memcpy(&bits, data + (at % (size - 3)), 4);
  float f = 0.0f;
  std::memcpy(&f, &bits, 4);
  return f;
}

void fuzzPath(const uint8_t* data, size_t size) {
  cPathUtil path;
  if (!path.loadFromMemory(data, size)) {
    check(path.getCount() == 0);
    return;
  }
  const int32_t count = path.getCount();
  check(count >= 0);
  check(static_cast<uint64_t>(count) * (path.isVertexPath() ? 48u : 16u) + 32u <= size);
  // The queries are linear in the count; a few points are enough to reach every branch.
  if (count > 2000) return;
  _sSerial::_sVector3d out{};
  for (int32_t i = -2; i < 6; ++i) {
    const _sSerial::_sVector3d p = path.getPoint(i);
    (void)path.getU(i);
    (void)path.getV(i);
    (void)path.getVertex(i);
    const float x = floatAt(data, size, static_cast<size_t>(i + 2) * 7);
    path.getPointByLerp(x, true, out);
    path.getPointByLerp(x, false, out);
    path.getPointByLerp(x, floatAt(data, size, static_cast<size_t>(i + 2) * 11), true, out);
    path.getPointByLerp(x, floatAt(data, size, static_cast<size_t>(i + 2) * 13), false, out);
    (void)path.getPointEx(x);
    const int32_t nearest = path.searchPoint(p, 0, i);
    check(nearest >= -1 && nearest < count);
    (void)path.searchPointEx(p, 0);
    (void)path.searchPointByArc(p, true);
    (void)path.searchPointByArc(p, false);
    const _sSerial::_sVector3d q{p.x + x, p.y, p.z - x};
    (void)path.searchPointByArc(q, i & 1);
    (void)path.searchPointByRay(q, _sSerial::_sVector3d{0.0f, -1.0f, 0.0f}, nullptr, 0.0f);
    cArith::cFrustum frustum;
    frustum.set(_sSerial::_sMatrix34::unit, p, 0.5f, 1000.0f, 1.0f, 1.5f);
    (void)path.searchPointByRay(p, _sSerial::_sVector3d{0.0f, 0.0f, -1.0f}, &frustum, 0.5f);
    (void)path.getPathDirection(static_cast<uint32_t>(i), q, i & 1);
    _sSerial::_sMatrix34 frame{};
    path.getPointLocalMatrix(frame, i, 1);
    (void)path.getFragment(q, i);
    (void)path.calcDistance(p, q, i, i + 2);
    (void)path.calcDistance(q, p, i + 1, i);
  }
}

void fuzzCorners(const uint8_t* data, size_t size) {
  static const vantortest::TempDir dir("game-util-files-fuzz-");
  static const std::string file = dir.file("corners.bin");
  cCornerSegment corners;
  if (!corners.loadFromMemory(data, size)) {
    check(corners.getCount() == 0);
    return;
  }
  const int32_t count = corners.getCount();
  check(count >= 0 && count <= cCornerSegment::kMaxCount);
  for (int32_t p : {-40000, -1, 0, 1, 100, 32767, 40000}) {
    const cCornerSegment::CORNER* forward = corners.getNextCorner(p, kCOURSE_DIRECTION_FORWARD);
    check(forward == nullptr || forward->ssEnd >= p);
    const cCornerSegment::CORNER* reverse = corners.getNextCorner(p, kCOURSE_DIRECTION_REVERSE);
    check(reverse == nullptr || reverse->ssStart <= p);
  }
  if (!corners.save(file.c_str())) return;
  cCornerSegment again;
  check(again.load(file.c_str()));
  check(again.getCount() == count);
  for (int32_t i = 0; i < count; ++i) check(std::memcmp(again.getCorner(i), corners.getCorner(i), sizeof(cCornerSegment::CORNER)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A heap copy of exactly the rest, so that a read past it is seen.
  std::vector<uint8_t> rest(data + 1, data + size);
  const uint8_t* bytes = rest.empty() ? nullptr : rest.data();
  if ((data[0] & 1) == 0) {
    fuzzPath(bytes, rest.size());
  } else {
    fuzzCorners(bytes, rest.size());
  }
  return 0;
}
