// Fuzzes the visibility table reader: a table that is taken must hold every count it
// announces, comes back the same through the writer, and answers the sample point search with
// an index among its points; a refused table leaves the manager's points and lists as they
// were. The image is read as given (its own version word) and through a file with the step-4
// version.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/course/VisibleManager.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t version = 243;
  if (size >= 4) version = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  std::vector<_sSerial::_sVector3d> points = {{1, 2, 3}};
  cVisibleManager::tSortedIndex lists = {{9, {9}}};
  if (!cVisibleManager::decodeTable(data, size, version, &points, &lists)) {
    check(points.size() == 1 && points[0].y == 2 && lists.size() == 1 && lists.at(9).size() == 1);
  } else {
    size_t need = 12 + 12 * points.size();
    for (const auto& entry : lists) need += 8 + 2 * entry.second.size();
    check(need <= size);
    const std::vector<uint8_t> again = cVisibleManager::encodeTable(version, points, lists);
    std::vector<_sSerial::_sVector3d> points2;
    cVisibleManager::tSortedIndex lists2;
    check(cVisibleManager::decodeTable(again.data(), again.size(), version, &points2, &lists2));
    check(lists2 == lists && points2.size() == points.size());
    if (!points.empty()) check(std::memcmp(points2.data(), points.data(), points.size() * sizeof points[0]) == 0);
    cVisibleManager m;
    m.vPoint = points;
    const uint32_t i = m.searchPointNew({data[size > 8 ? 8 : 0] * 1.0f, 0, 0});
    check(points.empty() ? i == 0 : i < points.size());
  }

  static const vantortest::TempDir dir("course-visibility-fuzz-");
  const std::string file = dir.file("table.tbl");
  FILE* f = std::fopen(file.c_str(), "wb");
  check(f != nullptr);
  if (size != 0) check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
  cVisibleManager m;
  m.vPoint = {{4, 5, 6}};
  m.mapSortedIndex = {{1, {2}}};
  if (!m.loadFile(file.c_str(), cVisibleManager::versionOf(4))) {
    check(m.vPoint.size() == 1 && m.vPoint[0].x == 4 && m.mapSortedIndex.size() == 1);
  } else {
    check(version == cVisibleManager::versionOf(4));
  }
  return 0;
}
