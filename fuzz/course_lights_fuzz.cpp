// Fuzzes the course lights reader: a file that is taken must hold its count's records; its
// list answers the nearest-light search on open and closed courses at positions from its own
// lights and from the input, takes an append and a removal, and comes back the same through
// the writer. A refused file leaves the list it had.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/course/CourseLight.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cCourseLight lights;
  cCourseLight::sLight before{};
  before.ulPathPoint = 17;
  lights.appendLight(before);
  if (!lights.deserializeFromMemory(data, size)) {
    check(lights.getLightNumber() == 1 && lights.getLightByIndex(0)->ulPathPoint == 17);
    return 0;
  }
  const uint32_t n = lights.getLightNumber();
  check(size >= cCourseLight::kHeaderSize && (size - cCourseLight::kHeaderSize) / cCourseLight::kRecordSize >= n);
  uint32_t probe = 0;
  if (size >= 16) std::memcpy(&probe, data + 12, 4);
  for (uint32_t i = 0; i < n && i < 64; ++i) {
    const uint32_t p = lights.getLightByIndex(i)->ulPathPoint;
    for (uint32_t q : {p, p + 1, p - 1, probe}) {
      for (bool closed : {false, true}) {
        const cCourseLight::sLight* l = lights.getNearestLight(q, closed, probe | 1);
        check(l != nullptr);
        check(l >= lights.getLightByIndex(0) && l <= lights.getLightByIndex(n - 1));
      }
    }
    check(lights.getLightByPathPoint(p) != nullptr);
  }
  check(lights.getLightByIndex(n) == nullptr);
  if (n == 0) check(lights.getNearestLight(probe, true, 100) == nullptr);

  static const vantortest::TempDir dir("course-lights-fuzz-");
  const std::string file = dir.file("lights.bin");
  check(lights.serialize(file.c_str()));
  cCourseLight again;
  check(again.deserialize(file.c_str()));
  check(again.getLightNumber() == n);
  for (uint32_t i = 0; i < n; ++i) {
    check(std::memcmp(again.getLightByIndex(i), lights.getLightByIndex(i), cCourseLight::kRecordSize) == 0);
  }
  cCourseLight::sLight extra{};
  extra.ulPathPoint = probe;
  const bool had = lights.isExistPathPoint(probe);
  lights.appendLight(extra);
  check(lights.getLightNumber() == (had ? n : n + 1));
  lights.removeLightByPathPoint(probe);
  lights.removeLightByIndex(0);
  lights.destroy();
  check(lights.getLightNumber() == 0);
  return 0;
}
