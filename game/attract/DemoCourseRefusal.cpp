// The demo races' courses that cannot be raced, remembered for the run.
#include "game/attract/DemoCourseRefusal.h"

#include <cstdio>
#include <set>

#include "game/app/Race.h"
#include "game/course/Course.h"
#include "game/playerdata/CourseDB.h"

namespace attract {

namespace {

std::set<uint32_t>& refused() {
  static std::set<uint32_t> courses;
  return courses;
}

uint32_t courseNumber(uint32_t courseKey) { return courseKey & 0xFFu; }

}  // namespace

bool isRefusedDemoCourse(uint32_t courseKey) { return refused().count(courseNumber(courseKey)) != 0; }

bool refuseDemoCourse(const cRace& race, uint32_t courseKey) {
  const auto* course = dynamic_cast<const cCourse*>(race.pCourse);
  if (course == nullptr || course->isRaceable()) return false;
  if (!refused().insert(courseNumber(courseKey)).second) return true;
  const cCourseData* record = course->getData();
  const char* part = course->getUnusablePart() != nullptr ? course->getUnusablePart() : cCourse::kUnusableRecord;
  if (record != nullptr) {
    std::fprintf(stderr, "WARNING: attract loop: the demo races on %s are skipped for this run: its %s cannot be used\n",
                 record->szName[0] != '\0' ? record->szName : record->szIdentifier, part);
  } else {
    std::fprintf(stderr, "WARNING: attract loop: the demo races on course %u are skipped for this run: its %s cannot be used\n",
                 static_cast<unsigned>(courseNumber(courseKey)), part);
  }
  return true;
}

void forgetRefusedDemoCourses() { refused().clear(); }

}  // namespace attract
