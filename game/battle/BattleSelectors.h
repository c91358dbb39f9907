// The lists of the battle's condition select: the course list (courses in display order that
// are race courses, enabled when they have a day-dry model, then "Random"), and the two-item
// direction, weather and time lists, enabled by the course's allowed-fields flag. The cursor
// moves skip disabled items and wrap; the course list starts on its first enabled item, the
// others on their first item whether it is enabled or not.
#pragma once

#include "game/playerdata/CourseDB.h"
#include "game/util/Selector.h"

class cCourseDB;

namespace battle {

// The label of the course list's last item.
inline constexpr const char* kRANDOM_ITEM = "Random";

class cBattleCourseSelector : public tSelector<cCourseData> {
public:
  explicit cBattleCourseSelector(const cCourseDB* db);
  // The item under the cursor is "Random" (it has no record).
  bool isRandom() const { return getCurrentData() == nullptr; }
};

class cBattleFieldSelector : public tSelector<char*> {
public:
  // The direction (flag bits 5, 4), weather (3, 2) or time (1, 0) list of the course.
  enum FIELD : int32_t { kDIRECTION = 0, kWEATHER = 1, kTIME = 2 };
  cBattleFieldSelector(const cCourseData& course, FIELD field);
};

}  // namespace battle

class NetCourseSelector : public battle::cBattleCourseSelector {
public:
  using cBattleCourseSelector::cBattleCourseSelector;
};
class VSCourseSelector : public battle::cBattleCourseSelector {
public:
  using cBattleCourseSelector::cBattleCourseSelector;
};
class NetCourseDirSelector : public battle::cBattleFieldSelector {
public:
  explicit NetCourseDirSelector(const cCourseData& c) : cBattleFieldSelector(c, kDIRECTION) {}
};
class VSCourseDirSelector : public battle::cBattleFieldSelector {
public:
  explicit VSCourseDirSelector(const cCourseData& c) : cBattleFieldSelector(c, kDIRECTION) {}
};
class NetWeatherSelector : public battle::cBattleFieldSelector {
public:
  explicit NetWeatherSelector(const cCourseData& c) : cBattleFieldSelector(c, kWEATHER) {}
};
class VSWeatherSelector : public battle::cBattleFieldSelector {
public:
  explicit VSWeatherSelector(const cCourseData& c) : cBattleFieldSelector(c, kWEATHER) {}
};
class NetTimeSelector : public battle::cBattleFieldSelector {
public:
  explicit NetTimeSelector(const cCourseData& c) : cBattleFieldSelector(c, kTIME) {}
};
class VSTimeSelector : public battle::cBattleFieldSelector {
public:
  explicit VSTimeSelector(const cCourseData& c) : cBattleFieldSelector(c, kTIME) {}
};
