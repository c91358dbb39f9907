// iCourseTable: what the game top and the cabinet services read of the course table (the
// course records of the game databases): how many courses there are and, per course in course
// order, its identifier text, its course type (3 for courses run over laps), its number of
// checkpoints and its lap count (kept for type 3 only, else 0). The course table implements
// it and installs itself; until then get() is null and callers behave as with no courses.
#pragma once

#include <cstdint>
#include <cstring>

class iCourseTable {
public:
  virtual ~iCourseTable() = default;

  virtual int32_t getCourseCount() const = 0;
  // Null for an index outside the table.
  virtual const char* getCourseName(int32_t course) const = 0;
  virtual int32_t getCourseType(int32_t course) const = 0;
  virtual int32_t getCheckpointCount(int32_t course) const = 0;
  virtual int32_t getLapCount(int32_t course) const = 0;

  static iCourseTable* get() { return _pInstalled; }
  // The installed table's index of the course with that identifier text (the first one); -1 for
  // none, without a table, or for a null name.
  static int32_t courseIndex(const char* name) {
    const iCourseTable* table = get();
    if (table == nullptr || name == nullptr) return -1;
    const int32_t count = table->getCourseCount();
    for (int32_t i = 0; i < count; ++i) {
      const char* n = table->getCourseName(i);
      if (n != nullptr && std::strcmp(n, name) == 0) return i;
    }
    return -1;
  }
  static void install(iCourseTable* table) { _pInstalled = table; }

private:
  static inline iCourseTable* _pInstalled = nullptr;
};
