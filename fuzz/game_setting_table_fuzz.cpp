// Fuzzes the game setting table's reader: any bytes loaded with loadFromMemory and read into a
// record with a course table of three courses, then every course key's entry looked up.
// Checked: the entries found lie in the table, and keys past its courses find none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/app/GameDB.h"
#include "game/app/seam/CourseTable.h"
#include "game/util/SettingFile.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

class ThreeCourses : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 3; }
  const char* getCourseName(int32_t course) const override {
    static const char* const names[] = {"Harrow", "Lindmoor", "Cobalt"};
    return course >= 0 && course < 3 ? names[course] : nullptr;
  }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 3; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cSettingFile file;
  file.loadFromMemory(data, size);
  static const ThreeCourses courses;
  cGameDB_Dynamic db;
  db.prepare(file, &courses);
  check(db.pSetting != nullptr && db.pSetting->pCourseTime != nullptr);
  for (uint32_t course = 0; course < 5; ++course) {
    for (uint32_t variant = 0; variant < 4; ++variant) {
      const uint32_t key = course | ((variant & 1u) << 24) | ((variant >> 1) << 28);
      const cCourseTimeSetting* entry = db.getCourseTimeSetting(key);
      if (course < 3) {
        check(entry == db.pSetting->pCourseTime + course * 4 + ((variant >> 1) * 2 + (variant & 1u)));
      } else {
        check(entry == nullptr);
      }
    }
  }
  return 0;
}
