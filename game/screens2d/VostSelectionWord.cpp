/*
 * Translates a selection word into picture numbers in two steps: the course index gives a key, and
 * cVostObject turns the key into a number.
 */
#include "game/screens2d/VostSelectionWord.h"

#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostObject.h"

namespace vostword {

const char* courseKey(int32_t courseIndex) {
  const cCourseDB* db = tSingletonSupport<cCourseDB>::_pInstance;
  const cCourseData* c = db != nullptr ? db->getCourse(courseIndex) : nullptr;
  return c != nullptr ? c->szIdentifier : nullptr;
}

int32_t coursePicture(uint32_t word) {
  // Tested before the table lookup, since 254 is a marker and not a course index: kRandomCourse
  // gives 9.
  if (course(word) == kCourseRandom) return kRandomPicture;
  const char* key = courseKey(static_cast<int32_t>(course(word)));
  const int32_t n = key != nullptr ? cVostObject::CourseNameToVelostraID(key) : -1;
  return n < 0 ? 0 : n;
}

int32_t routePicture(uint32_t word) {
  const char* key = courseKey(static_cast<int32_t>(course(word)));
  return key != nullptr ? cVostObject::getCouseDirID(static_cast<int32_t>(route(word)), key) : 0;
}

}  // namespace vostword
