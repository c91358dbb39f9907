// The course database: one table with the edge cases, the localized twin, the archive path.
#include <string>

#include "files/FileManager.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/System.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

// Keys sort by byte order: "1", "10", "2" give the course indices 0, 1, 2.
const char kCourses[] =
    "[ CourseOrder ]\n"
    "1 = Ridge\n"
    "10 = Valley\n"
    "2 = Hidden\n"
    "3 = Loop\n"
    "4 = Orphan\n"
    "[ Ridge ]\n"
    "Name = RidgeJ\n"
    "NameEng = Ridge Road\n"
    "DirName0 = Up\n"
    "DirNameEng0 = Uphill\n"
    "Checkpoint0 = 1.5\n"
    "Checkpoint1 = 2.5\n"
    "Checkpoint2 = 3.5\n"
    "Checkpoint4 = 9\n"
    "CourseType = 1\n"
    "NumLaps = 2\n"
    "Flag = 0x10\n"
    "TAResult_S_FD = 1:23\n"
    "TAResult_S_FW = 83\n"
    "TAResult_A_BW = 1:2:3\n"
    "GalleryPath0 = g0.path\n"
    "GalleryPath3 = g3.path\n"
    "TreeLODBias1 = 0.5\n"
    "CenterPath = COURSE/Ridge/center.path\n"
    "SimplifyBM = 2\n"
    "[ Ridge_Day_Dry ]\n"
    "ModelData = day.zfo\n"
    "EffectPath = fx.path\n"
    "[ Ridge_Night_Dry ]\n"
    "ModelData = night.zfo\n"
    "[ Valley ]\n"
    "Checkpoint1 = 4\n"
    "NameEng = Valley\n"
    "[ Valley_Day_Rain ]\n"
    "ModelData = rain.zfo\n"
    "[ Hidden ]\n"
    "CourseType = -1\n"
    "[ Loop ]\n"
    "CourseType = 3\n"
    "NumLaps = 2\n"
    "NaviLength = 300\n";

const char kLocal[] =
    "[ CourseOrder ]\n"
    "1 = Ridge\n"
    "2 = Valley\n"
    "[ Ridge ]\n"
    "Name = LocalRidge\n"
    "DirName1 = LocalDown\n"
    "[ DisplayOrder ]\n"
    "0 = Loop\n"
    "1 = Nowhere\n"
    "2 = Ridge\n"
    "9 = Ridge\n";

class CourseDBTest : public DatabaseFixture {};

TEST_F(CourseDBTest, RecordsFollowTheTable) {
  write("data/COURSE/COURSE_DATA.ini", kCourses);
  write("data/COURSE/utf8_jp_COURSE_DATA.ini", kLocal);
  const cCourseDB& db = loadCourses();
  ASSERT_EQ(db.getCourseCount(), 5);
  EXPECT_EQ(db.slCourseCountPositive, 4) << "type -1 counts only in the first count";
  const cCourseData& ridge = *db.getCourse(0);
  EXPECT_STREQ(ridge.szIdentifier, "Ridge");
  EXPECT_EQ(ridge.slNumber, 1);
  EXPECT_EQ(db.getCourse(1)->slNumber, 10);
  EXPECT_STREQ(db.getCourse(2)->szIdentifier, "Hidden");
  EXPECT_EQ(ridge.slCheckpointCount, 3);
  EXPECT_FLOAT_EQ(ridge.fCheckpoint[2], 3.5f);
  EXPECT_EQ(db.getCourse(1)->slCheckpointCount, 0) << "Checkpoint0 missing";
  EXPECT_EQ(ridge.slNumLaps, 0) << "laps only for type 3";
  EXPECT_EQ(db.getCourse(3)->slNumLaps, 2);
  EXPECT_EQ(ridge.ulFlags, 0x10u);
  EXPECT_EQ(ridge.slTAResult[0], 83);
  EXPECT_EQ(ridge.slTAResult[1], 83);
  EXPECT_EQ(ridge.slTAResult[7], 183);
  EXPECT_EQ(ridge.slTAResult[2], 0);
  ASSERT_EQ(ridge.galleryPaths.size(), 2u);
  EXPECT_EQ(ridge.galleryPaths[1], "g3.path");
  EXPECT_FLOAT_EQ(ridge.fTreeLODBias[0], 1.0f);
  EXPECT_FLOAT_EQ(ridge.fTreeLODBias[1], 0.5f);
  EXPECT_FLOAT_EQ(ridge.fNaviLength, 266.0f);
  EXPECT_FLOAT_EQ(db.getCourse(3)->fNaviLength, 300.0f);
  EXPECT_TRUE(ridge.bSimplifyBM);
  EXPECT_STREQ(ridge.szName, "RidgeJ");
  EXPECT_STREQ(ridge.szDirName[0], "Up");
  EXPECT_STREQ(db.getCourse(2)->szName, "Hidden") << "the identifier stands in";
  EXPECT_STREQ(db.getCourse(4)->szName, "") << "no category of its own";
  EXPECT_STREQ(db.getCourse(4)->szIdentifier, "Orphan");
  // Environments: a missing later one copies "Day_Dry"; without "Day_Dry" all stay empty.
  EXPECT_STREQ(ridge.szEnvironment[cCourseData::kDAY_DRY][0], "day.zfo");
  EXPECT_STREQ(ridge.szEnvironment[cCourseData::kDAY_DRY][13], "fx.path");
  EXPECT_STREQ(ridge.szEnvironment[cCourseData::kNIGHT_DRY][0], "night.zfo");
  EXPECT_STREQ(ridge.szEnvironment[cCourseData::kNIGHT_RAIN][0], "day.zfo");
  EXPECT_STREQ(ridge.szEnvironment[cCourseData::kDAY_RAIN][13], "fx.path");
  EXPECT_STREQ(db.getCourse(1)->szEnvironment[cCourseData::kDAY_RAIN][0], "");
  // The localized twin.
  EXPECT_STREQ(ridge.szLocalName, "LocalRidge");
  EXPECT_STREQ(ridge.szLocalDirName[1], "LocalDown");
  EXPECT_STREQ(db.getCourse(1)->szLocalName, "");
  EXPECT_EQ(db.getDisplayOrder(0), 3);
  EXPECT_EQ(db.getDisplayOrder(1), -1) << "unknown display name";
  EXPECT_EQ(db.getDisplayOrder(2), 0);
  EXPECT_EQ(db.getDisplayOrder(3), -1);
  EXPECT_EQ(db.getDisplayOrder(9), -1) << "outside the courses";
  // One accessor answers outside 0..count - 1 (course bytes of 0xFF reach it).
  EXPECT_EQ(db.getCourse(5), nullptr);
  EXPECT_EQ(db.getCourse(0xFF), nullptr);
  EXPECT_EQ(db.getCourse(-1), nullptr);
  EXPECT_EQ(iCourseTable::get(), &db);
  EXPECT_STREQ(iCourseTable::get()->getCourseName(3), "Loop");
  EXPECT_EQ(iCourseTable::get()->getLapCount(3), 2);
  EXPECT_EQ(iCourseTable::get()->getCheckpointCount(0), 3);
  EXPECT_EQ(iCourseTable::get()->getCourseName(5), nullptr);
}

TEST_F(CourseDBTest, EnglishCabinetReadsTheEnglishNames) {
  write("data/COURSE/COURSE_DATA.ini", kCourses);
  cSystem system;
  tSingletonSupport<cSystem>::_pInstance = &system;
  system.Config.nLanguage = 1;
  const cCourseDB& db = loadCourses();
  tSingletonSupport<cSystem>::_pInstance = nullptr;
  EXPECT_STREQ(db.getCourse(0)->szName, "Ridge Road");
  EXPECT_STREQ(db.getCourse(0)->szDirName[0], "Uphill");
  EXPECT_STREQ(db.getCourse(1)->szName, "Valley");
  EXPECT_EQ(db.getDisplayOrder(0), -1) << "no localized file: every position -1";
}

// Each names the table and why in one ERROR line.
TEST_F(CourseDBTest, MissingTableOrListGivesAnEmptyDatabase) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(loadCourses().getCourseCount(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR: course table ./data/COURSE/COURSE_DATA.ini cannot be read: it cannot be opened (No such file or "
            "directory); the game has no course to race\n");
  write("data/COURSE/COURSE_DATA.ini", "[ Other ]\nA = B\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(loadCourses().getCourseCount(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR: course table ./data/COURSE/COURSE_DATA.ini has no [ CourseOrder ] list; the game has no course to "
            "race\n");
  EXPECT_EQ(courses_->getCourse(0), nullptr);
  EXPECT_EQ(courses_->getDisplayOrder(0), -1);
}

TEST_F(CourseDBTest, XafPathWithAndWithoutTheArchive) {
  {
    const cCourseDB& db = loadCourses();
    EXPECT_STREQ(db.getVolumeName(), "");
    EXPECT_EQ(db.xafPath("./data/COURSE/Ridge/a.zfo"), "./data/COURSE/Ridge/a.zfo");
  }
  courses_.reset();
  kormelin::System::initializeSystem(0, nullptr);
  {
    tavlo::ThreadPool pool;
    ASSERT_NE(gorlan::FileManager::create(&pool, 0, nullptr), nullptr);
    xafwriter::XafWriter xaf;
    xaf.file(xaf.directory(-1, "COURSE"), "a.zfo", {'a'});
    ASSERT_TRUE(xaf.writeFile("data/COURSE.xaf"));
    const cCourseDB& db = loadCourses();
    EXPECT_STREQ(db.getVolumeName(), "COURSE");
    EXPECT_EQ(db.xafPath("./data/COURSE/Ridge/a.zfo"), "COURSE:COURSE/Ridge/a.zfo");
    EXPECT_EQ(db.xafPath("./dat"), "COURSE:");
    EXPECT_NE(gorlan::FileManager::_pInstance->searchVolume("COURSE"), nullptr);
    courses_.reset();
    EXPECT_EQ(gorlan::FileManager::_pInstance->searchVolume("COURSE"), nullptr);
    gorlan::FileManager::destroy();
  }
  kormelin::System::terminateSystem();
}

}  // namespace
