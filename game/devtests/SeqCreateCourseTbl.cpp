// seqCreateCourseTbl: the queue of course variants and their loads, one at a time.
#include "game/devtests/SeqCreateCourseTbl.h"

#include <string>

#include "engine/system/Fix.h"
#include "game/course/Course.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"

// Queues each course of the table in four time and weather variants and works the queue off from
// the front. onUpdate creates the front entry's course, polls it until its model is loaded,
// deletes it, drops the entry and starts the next in the same call. While pCourse is set it
// belongs to the front entry, so the two must change together. onExit and the destructor both go
// through deleteCourse, which also ends a load that is still running.
seqCreateCourseTbl::~seqCreateCourseTbl() { deleteCourse(); }

// Course 5 of variant 2 at k = 3 (night, wet) gives 0x05 | 0x20000 | 0x100000 | 0x1000000 =
// 0x1120005. The masks keep an oversized index or variant out of the neighbouring fields.
uint32_t seqCreateCourseTbl::courseCode(int32_t course, int32_t variant, int32_t k) {
  return (static_cast<uint32_t>(course) & 0xFFu) | ((static_cast<uint32_t>(variant) & 0xFu) << 16) |
         ((static_cast<uint32_t>(k >> 1) & 1u) << 20) | ((static_cast<uint32_t>(k) & 1u) << 24);
}

void seqCreateCourseTbl::onCreate(void*) {
  vQueue.clear();
  const cCourseDB* courses = cCourseDB::_pInstance;
  // Without a course table the queue stays empty and the screen reads "Finished" at once.
  const int32_t n = courses != nullptr ? courses->getCourseCount() : 0;
  for (int32_t c = 0; c < n; ++c) {
    const cCourseData* record = courses->getCourse(c);
    // A course without a record is still queued, with an empty key in its label.
    const std::string key = record != nullptr ? std::string(record->szIdentifier).substr(0, kKeyChars) : std::string();
    for (int32_t k = 0; k < 4; ++k) {
      std::string label = key + " " + ((k & 2) != 0 ? "NIGHT" : "DAY") + " " + ((k & 1) != 0 ? "WET" : "DRY");
      vQueue.push_back({courseCode(c, courses->getCourseType(c), k), std::move(label)});
    }
  }
}

void seqCreateCourseTbl::onTick(void*) {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui != nullptr && (ui->ulTrg & kKEY_EXIT) != 0) kill();
}

void seqCreateCourseTbl::onUpdate(void*) {
  if (pCourse != nullptr) {
    // Not loaded yet: the entry stays at the front and is polled again on the next update.
    if (!pCourse->waitCreateAsyncModel()) return;
    deleteCourse();
    if (!vQueue.empty()) vQueue.erase(vQueue.begin());
  }
  if (pCourse == nullptr && !vQueue.empty()) {
    pCourse = new cCourse;
    pCourse->create(vQueue.front().ulCode, true);
  }
}

void seqCreateCourseTbl::onDraw(void*) {
  _sFix::put(1, 3, _sFix::kFIX_COLOR_WHITE, "ESC: Exit");
  // An entry leaves the queue only after its load is done, so "Finished" cannot appear while the
  // last course is still loading.
  _sFix::put(10, 5, _sFix::kFIX_COLOR_WHITE, "%s", vQueue.empty() ? "Finished" : "Creating");
}

void seqCreateCourseTbl::deleteCourse() {
  delete pCourse;
  // The null is what lets onUpdate start the next entry.
  pCourse = nullptr;
}

void seqCreateCourseTbl::onExit(void*) { deleteCourse(); }
