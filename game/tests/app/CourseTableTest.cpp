// The course table's lookup by identifier: the first course of that name on the installed
// table, -1 for a name it lacks, a null name, or no table at all.
#include "game/app/seam/CourseTable.h"

#include <gtest/gtest.h>

#include "game/tests/fakes/StoryFakes.h"

namespace {

class CourseTableLookup : public ::testing::Test {
protected:
  void SetUp() override {
    // A name twice: the first one counts.
    courses_.courses = {{"Harrow", 1}, {"Lindmoor", 1}, {"Cobalt", 3}, {"Harrow", 1}};
    previous_ = iCourseTable::get();
    iCourseTable::install(&courses_);
  }
  void TearDown() override { iCourseTable::install(previous_); }

  story_fakes::FakeCourseTable courses_;
  iCourseTable* previous_ = nullptr;
};

TEST_F(CourseTableLookup, FindsTheFirstCourseOfThatNameOnly) {
  struct Case {
    const char* name;
    int32_t index;
  };
  const Case cases[] = {
      {"Harrow", 0},   // the first of two
      {"Cobalt", 2},
      {"Harro", -1},   // a prefix is another name
      {"HARROW", -1},  // so is another case
      {"", -1},
      {"Nowhere", -1},
      {nullptr, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iCourseTable::courseIndex(c.name), c.index) << (c.name != nullptr ? c.name : "(null)");
  }
}

TEST_F(CourseTableLookup, WithoutATableNoCourseIsFound) {
  iCourseTable::install(nullptr);
  EXPECT_EQ(iCourseTable::courseIndex("Harrow"), -1);
}

}  // namespace
