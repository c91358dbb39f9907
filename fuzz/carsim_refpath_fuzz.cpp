// Fuzzes the reference path reader and the player car's searches over the path: the bytes
// are decoded into the car's 30000-record buffer, then the usable start and end, the path
// length, the curvature statistic and the nearest record to points of the path and from the
// input are found. Checked: the reader takes whole records only up to the buffer's size, and
// every search stays within its limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/carsim/KelmCar.h"
#include "game/carsim/OtherCarPath.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<OtherCarPath> path(OtherCarPath::kRecords);
  std::fill(path.begin(), path.end(), OtherCarPath{});
  const int32_t read = readOtherCarPath(data, size, path.data(), OtherCarPath::kRecords);
  check(read >= 0 && read <= OtherCarPath::kRecords);
  check(static_cast<size_t>(read) * OtherCarPath::kRecordSize <= size);
  const int32_t start = findOtherCarPathStart(path.data(), OtherCarPath::kRecords);
  check(start >= 50 && start <= 10001);
  float length = -1.0f;
  const int32_t end = findOtherCarPathEnd(path.data(), OtherCarPath::kRecords, start, length);
  check(end > start && end <= 29001);
  check(!(length < 0.0f));
  const float limit = calcOtherCarPathCurveLimit(path.data(), OtherCarPath::kRecords, start, end);
  check(limit >= 0.0f && limit <= 1.59f);
  // Nearest records, over the whole buffer and over what was read.
  _sSerial::_sVector3d probe{path[static_cast<size_t>(start)].x, 0.0f, path[static_cast<size_t>(start)].z};
  if (size >= 8) {
    std::memcpy(&probe.x, data, 4);
    std::memcpy(&probe.z, data + 4, 4);
  }
  for (long count : {static_cast<long>(read), 32L, 33L, static_cast<long>(end) + 1}) {
    const long found = cKelmCar::findClosestPathPoint(path.data(), count, probe);
    check(found == 50 || found == -1 || (found >= 0 && found < count));
  }
  return 0;
}
