// The course choice: the course menu's rows, the title line, the route pictures, the records
// panel and the selection set's steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "files/FileManager.h"
#include "game/app/RecordData.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostCourseMenu.h"
#include "game/screens2d/VostCourseRecord.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/screens2d/VostCourseTitleString.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/util/Ranker.h"

namespace vostlayer_test {
namespace {

// Tests the parts of the course choice alone and then the whole set, cVostCourseSelectTA. The
// menu, title line and route menu are initialised directly and given their course lists by hand.
// The set must first be loaded and then started, with a selector or with null for the default
// order. Its steps run course, route, weather, time, and slCursor is the single input: update
// passes it to the menu of the current step and to the title.
class VostCourseSelectTest : public VostScreenFixture {
protected:
  void TearDown() override {
    set_.destroy();
    VostScreenFixture::TearDown();
  }
  // Requests the storage, steps the file manager until the reads are in and creates the effects.
  // The closing frame lets the panels make their modules, which the tests read. After destroy the
  // whole load can be run again.
  void loadSet() {
    ASSERT_EQ(set_.requestLoad(), 1);
    for (int i = 0; i < 20000 && !set_.isCompletedLoad(); ++i) {
      gorlan::FileManager::_pInstance->execute();
      set_.updateLoadResource();
      if (!set_.isCompletedLoad()) usleep(50);
    }
    ASSERT_TRUE(set_.isCompletedLoad());
    set_.createEffect();
    frame();
  }
  CourseTable courses_;
  cVostCourseSelectTA set_{false};
};

TEST_F(VostCourseSelectTest, CourseMenuRowsSkipAHiddenEntry) {
  cVostCourseMenu menu;
  menu.initialize(0L);
  frame();
  const int32_t table[] = {0, 1, 2, 3, cVostCourseMenu::kRandomCourse};
  for (int32_t i = 0; i < 5; ++i) {
    menu.aslCourse[i] = table[i];
    // Entry 2 is hidden. It keeps its place in the list but takes no row on the screen.
    menu.abShown[i] = i != 2;
  }
  menu.slCount = 5;
  menu.start();
  // The cursor counts entries and the bar counts rows. Of the entries before 3, two are shown, so
  // the bar stands on row 2.
  menu.setCursor(3);
  EXPECT_EQ(blockOf(menu, 3).s32(4), 2) << "cursor 3 highlights row 2";
  const int32_t pictures[] = {1, 2, 4, 9, 0, 0, 0, 0, 0};  // entries 0, 1, 3, 4, then empty rows
  // Slot 2 holds the picture of each row, and slot 1 is 1 for a row in use and 0 for an empty one.
  for (int32_t r = 0; r < 9; ++r) {
    EXPECT_EQ(kept(menu, 2, r)->slValue, pictures[r]) << r;
    EXPECT_EQ(kept(menu, 1, r)->slValue, r < 4 ? 1 : 0) << r;
  }
  menu.destroy();
}

TEST_F(VostCourseSelectTest, TitleLineFirstCourseZeroChangesNothing) {
  cVostCourseTitleString title;
  title.initialize(4L);
  frame();
  title.aslCourse[0] = 0;
  title.aslCourse[1] = cVostCourseMenu::kRandomCourse;
  // Setting a course would run another list, so list 5 still in force proves that the call did
  // nothing.
  title.swapMomlist(0, 0, 5, 1);  // a marker
  title.setCourse(0);
  EXPECT_TRUE(listInForce(title, 5)) << "the stored position is 0 already";
  title.setCourse(1);
  EXPECT_TRUE(listShown(title, 0, 0, 9)) << "the random course's picture";
  EXPECT_EQ(title.getPatternListDraw2(1, 0), 9);
  // Hiding affects one of the two course pictures: key 2 becomes 0 while key 1 still shows course
  // 0 as picture 1.
  title.bHideCourse = true;
  title.setCourse(0);
  EXPECT_EQ(title.getPatternListDraw2(2, 0), 0) << "hidden";
  EXPECT_EQ(title.getPatternListDraw2(1, 0), 1);
  title.startRoute();
  // The title's course is 0 again, so its route 1 is picture 2, as in the route menu's table for
  // that course.
  title.setRoute(1);
  EXPECT_EQ(title.getPatternListDraw2(5, 0), 2);
  title.setWeather(1);
  title.setTime(1);
  EXPECT_EQ(title.getPatternListDraw2(8, 0), 2);
  EXPECT_EQ(title.getPatternListDraw2(10, 0), 4);
  title.decideAll();
  EXPECT_TRUE(listShown(title, 1, 1, 7));
  title.destroy();
}

TEST_F(VostCourseSelectTest, RoutePicturesByCourse) {
  cVostRouteMenu route;
  route.initialize(1L);
  frame();
  const struct {
    int32_t course;
    int32_t a, b;
  } cases[] = {{0, 1, 2}, {1, 3, 4}, {4, 3, 6}, {5, 7, 8}, {7, 3, 4}};
  for (const auto& c : cases) {
    route.slCourse = c.course;
    route.setCursor(1);
    EXPECT_EQ(kept(route, 2, 0)->slValue, c.a) << c.course;
    EXPECT_EQ(kept(route, 2, 1)->slValue, c.b) << c.course;
  }
  // The random choice has no routes to look up. Slot 0 keeps picture 3 from course 7, the last
  // case of the loop, while the cursor bar still moves to row 0.
  route.slCourse = cVostCourseMenu::kRandomCourse;
  route.setCursor(0);
  EXPECT_EQ(kept(route, 2, 0)->slValue, 3) << "no course: the pictures stay";
  EXPECT_EQ(blockOf(route, 3).s32(4), 0);
  route.destroy();
}

TEST_F(VostCourseSelectTest, RecordsPanelAllEmpty) {
  loadSet();
  cRanker r0{}, r1{};
  cRecordData d0, d1;
  // The panel must be started and given a frame before the records go in, because the lines are
  // written into modules that exist by then.
  set_.startCourseRecord();
  frame();
  set_.setRecord(0, &r0, &r1, &d0, &d1);
  const cVostCourseRecord& p = *set_.pRecord;
  // The four entries come from two rankers and two records, and an empty source gives the
  // placeholder time and car -1.
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_STREQ(p.aEntry[k].szTime, cVostCourseRecord::emptyTime()) << k;
    EXPECT_EQ(p.aEntry[k].slCar, -1);
  }
  EXPECT_EQ(lineOf(p, 1, 0), u"NO DATA");
  EXPECT_EQ(lineOf(p, 1, 1), u"NO DATA");
  EXPECT_EQ(lineOf(p, 4, 0), u"NO DATA");
  EXPECT_EQ(lineOf(p, 4, 1), u"NO DATA");
  EXPECT_EQ(lineOf(p, 0, 0), u"$x[22]--$x'$x[22]--$x\"$x[22]---$x");
  EXPECT_STREQ(kept(p, 2, 0)->text(), "店内記録 ") << "offline: the store heading";
}

TEST_F(VostCourseSelectTest, TheSetsSteps) {
  loadSet();
  // Without a selector the set fills its menus from the course table's own display order.
  set_.start(nullptr);
  EXPECT_EQ(set_.pCourseMenu->slCount, 5) << "the courses of the display order";
  EXPECT_TRUE(set_.pCourseMenu->bVisible);
  // The condition panel is made by startWeather, so before that step a change of weather or time
  // has nothing to act on.
  set_.changeWeatherTime(0, 1);
  EXPECT_EQ(set_.pCondition, nullptr) << "before the weather step nothing";
  // The cursor takes effect through update. startRoute then gives the route menu the course at
  // that position, so the order of these calls matters.
  set_.slCursor = 4;
  set_.update(0);
  EXPECT_EQ(set_.pTitle->slPosition, 4);
  set_.startRoute();
  EXPECT_EQ(set_.slStep, cVostCourseSelectTA::kROUTE);
  EXPECT_FALSE(set_.pCourseMenu->bVisible);
  EXPECT_EQ(set_.pRouteMenu->slCourse, 4);
  set_.startWeather();
  ASSERT_NE(set_.pCondition, nullptr);
  set_.changeWeatherTime(1, 1);
  EXPECT_TRUE(listShown(*set_.pCondition, 1, 0, 5));
  set_.startTime();
  set_.decideAll();
  EXPECT_TRUE(listShown(*set_.pCondition, 1, 0, 6));
  set_.end();
  EXPECT_EQ(set_.slStep, cVostCourseSelectTA::kENDED);
  set_.startBoost(0, cVostBoost::kMODE_ALL);
  cVostBoost* first = set_.pBoost;
  // A second start leaves the running roulette in place, with the player and mode of the first
  // call.
  set_.startBoost(1, cVostBoost::kMODE_ALL);
  EXPECT_EQ(set_.pBoost, first) << "a roulette exists";
  EXPECT_STREQ(cVostCourseSelectTA::conditionResource("Selector"), "CRS000_Md_crs_condition_i_R8_Selector");
}

// The title line names the course of the menu's first row as the choice starts, whichever
// course or the random choice that is, before the cursor has moved.
TEST_F(VostCourseSelectTest, TheTitleLineNamesTheFirstRowsCourseAsTheChoiceStarts) {
  loadSet();
  struct Case {
    cCourseData* first;  // null: the random choice
    int32_t picture;
  };
  // The first case matters most: a title line alone treats position 0 as already set and does
  // nothing, so the start itself must fill in the course.
  const Case cases[] = {{const_cast<cCourseData*>(courses_.getCourse(0)), cVostCourseMenu::picture(0)},
                        {const_cast<cCourseData*>(courses_.getCourse(6)), cVostCourseMenu::picture(6)},
                        {nullptr, cVostCourseMenu::picture(cVostCourseMenu::kRandomCourse)}};
  for (const Case& c : cases) {
    // Picture 0 means nothing is shown, so an expected value of 0 would let an empty title pass.
    ASSERT_GT(c.picture, 0);
    // Each case takes a freshly loaded set. Otherwise the title could still hold the picture of
    // the case before.
    set_.destroy();
    loadSet();
    tSelector<cCourseData> selector;
    selector.addItem("first", c.first, true);
    selector.addItem("c3", const_cast<cCourseData*>(courses_.getCourse(3)), true);
    set_.start(&selector);
    set_.update(0);
    EXPECT_EQ(set_.pTitle->getPatternListDraw2(1, 0), c.picture) << "picture " << c.picture;
    EXPECT_EQ(set_.pTitle->getPatternListDraw2(2, 0), c.picture) << "picture " << c.picture;
    EXPECT_TRUE(listInForce(*set_.pTitle, static_cast<uint32_t>(c.picture))) << "picture " << c.picture;
  }
}

TEST_F(VostCourseSelectTest, ASelectorFillsTheListsWithTheRandomChoice) {
  loadSet();
  tSelector<cCourseData> selector;
  selector.addItem("c3", const_cast<cCourseData*>(courses_.getCourse(3)), true);
  // An item with a null course is the random choice.
  selector.addItem("random", nullptr, true);
  selector.addItem("c1", const_cast<cCourseData*>(courses_.getCourse(1)), false);
  set_.start(&selector);
  const cVostCourseMenu& m = *set_.pCourseMenu;
  // The disabled item still counts and keeps its index, so positions in the menu, the title and
  // the selector agree. It is just marked as not shown.
  EXPECT_EQ(m.slCount, 3);
  EXPECT_EQ(m.aslCourse[0], 3);
  EXPECT_EQ(m.aslCourse[1], cVostCourseMenu::kRandomCourse);
  EXPECT_EQ(m.aslCourse[2], 1);
  EXPECT_TRUE(m.abShown[0] && m.abShown[1]);
  EXPECT_FALSE(m.abShown[2]) << "a disabled item is not shown";
  EXPECT_EQ(set_.pTitle->aslCourse[1], cVostCourseMenu::kRandomCourse);
}

// Each menu names its rows: the course menu the shown courses in order (a disabled one leaves no
// row), with the local name where the table has one and the main name where it has none; the
// route menu the chosen course's routes; the weather and time menus their items. The cursor bar
// stands on the row of the cursor.
TEST_F(VostCourseSelectTest, TheMenusNameTheirRowsAndLightTheCursorsRow) {
  // The course table belongs to this fixture, so its records can be given names here. That has to
  // happen before start, which fills the rows.
  cCourseData& named = const_cast<cCourseData&>(*courses_.getCourse(3));
  std::strcpy(named.szLocalName, "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96\xE3\x83\xAB");  // セーブル
  std::strcpy(named.szLocalDirName[0], "\xE4\xB8\x8A\xE3\x82\x8A");                          // 上り
  std::strcpy(named.szLocalDirName[1], "\xE4\xB8\x8B\xE3\x82\x8A");                          // 下り
  cCourseData& plain = const_cast<cCourseData&>(*courses_.getCourse(2));
  std::strcpy(plain.szName, "Cobalt Ridge");
  loadSet();
  tSelector<cCourseData> selector;
  selector.addItem("c3", &named, true);
  selector.addItem("random", nullptr, true);
  selector.addItem("c1", const_cast<cCourseData*>(courses_.getCourse(1)), false);
  selector.addItem("c2", &plain, true);
  set_.start(&selector);
  frame();
  const cVostCourseMenu& m = *set_.pCourseMenu;
  EXPECT_EQ(lineOf(m, 4, 0), u"セーブル");
  EXPECT_EQ(lineOf(m, 4, 1), u"ランダム");
  EXPECT_EQ(lineOf(m, 4, 2), u"Cobalt Ridge") << "the disabled course leaves no row";
  for (int32_t row = 3; row < cVostCourseMenu::kRows; ++row) {
    // A row counts as empty when it has no text or nothing but spaces.
    EXPECT_EQ(lineOf(m, 4, row).find_first_not_of(u' '), std::u16string::npos) << "row " << row << " is empty";
  }
  set_.slCursor = 3;
  set_.update(0);
  EXPECT_EQ(blockOf(m, 3).s32(4), 2) << "the cursor bar on the row of the fourth item";

  // The cursor goes back to the first item so that the route step opens for c3, the course whose
  // direction names were set above.
  set_.slCursor = 0;
  set_.update(0);
  set_.startRoute();
  frame();
  EXPECT_EQ(lineOf(*set_.pRouteMenu, 4, 0), u"上り");
  EXPECT_EQ(lineOf(*set_.pRouteMenu, 4, 1), u"下り");
  // In this step the same field counts routes and no longer courses, so 1 lights the second route.
  set_.slCursor = 1;
  set_.update(0);
  EXPECT_EQ(blockOf(*set_.pRouteMenu, 3).s32(4), 1);

  set_.startWeather();
  frame();
  EXPECT_EQ(lineOf(*set_.pWeatherMenu, 4, 0), u"晴");
  EXPECT_EQ(lineOf(*set_.pWeatherMenu, 4, 1), u"雨");
  set_.startTime();
  frame();
  EXPECT_EQ(lineOf(*set_.pTimeMenu, 4, 0), u"昼");
  EXPECT_EQ(lineOf(*set_.pTimeMenu, 4, 1), u"夜");
  // In the time step the cursor counts the times, so 1 is the night row.
  set_.slCursor = 1;
  set_.update(0);
  EXPECT_EQ(blockOf(*set_.pTimeMenu, 3).s32(4), 1);
}

}  // namespace
}  // namespace vostlayer_test
