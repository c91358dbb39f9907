// The cut-scene database: the stage lookups, the profile, the letterbox, the shared resources'
// use count and the archive volume.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/tests/SceneDatabaseSupport.h"
#include "files/FileManager.h"
#include "game/character/DemoDatabase.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

// The two overloads fail differently. A stage number outside the known ones, such as 8 or -1,
// gives 0.0, while an unknown course name or a null name gives -1.0. A caller that tests for
// failure has to know which overload it used.
TEST(DemoDatabase, GroundHeightsByStageAndByCourseName) {
  EXPECT_EQ(cDemoDatabase::getGroundHeight(8L), 0.0f);
  EXPECT_EQ(cDemoDatabase::getGroundHeight(-1L), 0.0f);
  EXPECT_FLOAT_EQ(cDemoDatabase::getGroundHeight(1L), 716.5f);
  EXPECT_FLOAT_EQ(cDemoDatabase::getGroundHeight(7L), 902.0f);
  EXPECT_EQ(cDemoDatabase::getGroundHeight("Nowhere"), -1.0f);
  EXPECT_EQ(cDemoDatabase::getGroundHeight(static_cast<const char*>(nullptr)), -1.0f);
  // The stage of a course name in another letter case.
  EXPECT_FLOAT_EQ(cDemoDatabase::getGroundHeight("lindMOOR"), 716.5f);
  EXPECT_FLOAT_EQ(cDemoDatabase::getGroundHeight("COBALT"), 455.753f);
}

// The comparison folds letter case and returns only -1, 0 or 1, but it stops as equal at the end
// of the shorter string. So "abc" equals "ab", and an empty string equals everything. Callers that
// need a full match cannot rely on a result of 0.
TEST(DemoDatabase, TheKeptComparisonEndsEqualWhenEitherStringEnds) {
  EXPECT_EQ(cDemoDatabase::_stricmp("abc", "ABC"), 0);
  EXPECT_EQ(cDemoDatabase::_stricmp("abc", "ab"), 0);  // the early equality
  EXPECT_EQ(cDemoDatabase::_stricmp("", "x"), 0);
  EXPECT_EQ(cDemoDatabase::_stricmp("abd", "ABC"), 1);
  EXPECT_EQ(cDemoDatabase::_stricmp("ABC", "abd"), -1);
}

// The bars lie above and below the picture, so the aspect ratio uses the height less two bars:
// 1200 - 2 * 96 = 1008 for the frame buffer and 768 - 2 * 96 = 576 for the window.
TEST(DemoDatabase, TheLetterboxOfAFrameBufferOrOfTheWindow) {
  cDemoDatabase::computeTrimLine(true, 1600.0f, 1200.0f, 1200.0f);
  EXPECT_FLOAT_EQ(cDemoDatabase::trimLineWidth, 96.0f);
  EXPECT_FLOAT_EQ(cDemoDatabase::screenAspectRatio, 1600.0f / 1008.0f);
  cDemoDatabase::computeTrimLine(false, 1360.0f, 768.0f, 768.0f);
  EXPECT_FLOAT_EQ(cDemoDatabase::trimLineWidth, 96.0f);
  EXPECT_FLOAT_EQ(cDemoDatabase::screenAspectRatio, 1360.0f / 576.0f);
  // For the window a bar is one eighth of the height: 768 / 8 = 96 above and 1200 / 8 = 150 here.
  // The frame buffer of the same 1600 by 1200 size gets 96, so the first argument changes the
  // rule.
  cDemoDatabase::computeTrimLine(false, 1600.0f, 1200.0f, 1200.0f);
  EXPECT_FLOAT_EQ(cDemoDatabase::trimLineWidth, 150.0f);
}

class DemoDatabaseFiles : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(dir_.made());
    // The file manager is handed this pool, so the pool has to be started first and stopped last.
    ASSERT_TRUE(pool_.initialize(1, 0));
    ASSERT_NE(gorlan::FileManager::create(&pool_, 0, nullptr), nullptr);
    quad_ = dir_.file("quad.zfo");
    ASSERT_TRUE(demowriter::writeFile(quad_, mkscenedb::quadFile("zfo", false)));
  }
  // The database is static and outlives each test, so everything is undone here in reverse order.
  // The use count is drained first, because a test that stops at a failed ASSERT leaves its loads
  // open.
  void TearDown() override {
    while (cDemoDatabase::loadCount > 0) cDemoDatabase::unloadCommonResource();
    cDemoDatabase::terminate();
    // The name may still point into profile_, which dies with the fixture, so it goes back to a
    // literal.
    cDemoDatabase::demoProfileName = "./data/DEMO/DEMO_DATA.ini";
    cDemoDatabase::xafPath = cDemoDatabase::kXafPath;
    gorlan::FileManager::destroy();
    pool_.terminate();
    SceneDatabaseFramework::TearDown();
  }
  // A profile naming the quad for every shared resource.
  void profile(const char* balloonActive) {
    // The second section repeats DemoPath with another value, and one key is unknown, so a reader
    // that ignores sections or stops at a strange key is noticed.
    const std::string text = std::string("[ Common ]\nDemoPath = ") + dir_.path() + "\nBalloonActive = " + balloonActive +
                             "\nBalloonTexture = " + quad_ + "\nRainDropPath = " + quad_ + "\nShuchuTexture = " + quad_ +
                             "\nVoicePath = voices\nUnknownKey = x\n\n[ 1B ]\nDemoPath = elsewhere\n";
    profile_ = dir_.file("DEMO_DATA.ini");
    ASSERT_TRUE(demowriter::writeText(profile_, text));
    // Only the pointer is stored, so the text has to live in a member and not in a local string.
    cDemoDatabase::demoProfileName = profile_.c_str();
    cDemoDatabase::xafPath = "";
  }
  vantortest::TempDir dir_{"vantor-demodb-"};
  tavlo::ThreadPool pool_;
  std::string quad_, profile_;
};

TEST_F(DemoDatabaseFiles, TheProfileFillsThePathsAndTheBalloonSwitch) {
  // The value is read as a number, not compared as text: zero switches the balloons off in decimal
  // and in hexadecimal, and "010" is not zero in any base.
  struct Case {
    const char* value;
    bool off;
  } const cases[] = {{"0x0", true}, {"1", false}, {"0", true}, {"010", false}};
  for (const Case& c : cases) {
    profile(c.value);
    cDemoDatabase::initialize();
    EXPECT_EQ((cDemoDatabase::flags & cDemoDatabase::kFLAG_BALLOON_OFF) != 0, c.off) << c.value;
    EXPECT_STREQ(cDemoDatabase::demoPath, dir_.path().c_str());  // the scene section's key is not Common's
    EXPECT_STREQ(cDemoDatabase::voicePathName, "voices");
    EXPECT_STREQ(cDemoDatabase::bgmsePathName, "");
    // The volume is registered even without its archive.
    ASSERT_NE(gorlan::FileManager::_pInstance->searchVolume("DEMO"), nullptr);
    // Ends each round with cleared flags and no volume. Without it the off bit of "0x0" could
    // still be set when "1" is checked.
    cDemoDatabase::terminate();
    EXPECT_EQ(cDemoDatabase::flags, 0u);
    EXPECT_EQ(gorlan::FileManager::_pInstance->searchVolume("DEMO"), nullptr);
  }
}

// The count runs 0, 1, 2 with the loads and 1, 0 with the unloads. Only the step from 0 to 1
// loads, and only the step from 1 to 0 releases and clears the pointers.
TEST_F(DemoDatabaseFiles, TwoUsersLoadOnceAndTheSecondUnloadReleases) {
  profile("1");
  cDemoDatabase::initialize();
  cDemoDatabase::loadCommonResource();
  // Kept so that the second load can be shown to leave the same object in place.
  _sSerial::_sSceneDatabase* rain = cDemoDatabase::pSdbRainDrop;
  ASSERT_NE(rain, nullptr);
  ASSERT_NE(cDemoDatabase::pSdbBlnTex, nullptr);
  ASSERT_NE(cDemoDatabase::pTexShuchu, nullptr);
  EXPECT_NE(cDemoDatabase::pFont, nullptr);
  // The balloon textures by name without extension.
  EXPECT_NE(cDemoDatabase::getBalloonTextureByName("quad.dds"), nullptr);
  EXPECT_NE(cDemoDatabase::getBalloonTextureByName("quad"), nullptr);
  // Unlike the course names, texture names are matched with their letter case.
  EXPECT_EQ(cDemoDatabase::getBalloonTextureByName("Quad"), nullptr);
  cDemoDatabase::loadCommonResource();
  EXPECT_EQ(cDemoDatabase::loadCount, 2);
  EXPECT_EQ(cDemoDatabase::pSdbRainDrop, rain);  // loaded once
  cDemoDatabase::unloadCommonResource();
  EXPECT_EQ(cDemoDatabase::pSdbRainDrop, rain);
  EXPECT_NE(cDemoDatabase::pFont, nullptr);
  cDemoDatabase::unloadCommonResource();
  EXPECT_EQ(cDemoDatabase::pSdbRainDrop, nullptr);
  EXPECT_EQ(cDemoDatabase::pSdbBlnTex, nullptr);
  EXPECT_EQ(cDemoDatabase::pFont, nullptr);
  EXPECT_EQ(cDemoDatabase::pTexShuchu, nullptr);
  EXPECT_EQ(cDemoDatabase::getBalloonTextureByName("quad"), nullptr);
  cDemoDatabase::unloadCommonResource();  // never below 0
  EXPECT_EQ(cDemoDatabase::loadCount, 0);
}

TEST_F(DemoDatabaseFiles, ChineseOutputHasNoBalloonObjects) {
  // The profile leaves the balloons on, so their absence below comes from the Chinese flag alone.
  profile("1");
  cDemoDatabase::initialize();
  // Set after initialize and before the load, which is where the flag decides what is created.
  cDemoDatabase::flags |= cDemoDatabase::kFLAG_CHINESE;
  cDemoDatabase::loadCommonResource();
  EXPECT_EQ(cDemoDatabase::pSdbBlnTex, nullptr);
  EXPECT_EQ(cDemoDatabase::pFont, nullptr);
  EXPECT_EQ(cDemoDatabase::pFontMan, nullptr);
  EXPECT_EQ(cDemoDatabase::getBalloonTextureByName("quad"), nullptr);
  EXPECT_NE(cDemoDatabase::pSdbRainDrop, nullptr);
  // The versus names of the Chinese output.
  EXPECT_NE(std::strstr(cDemoDatabase::vsExplanationTexEfoNameChi, "C_K100_buttonhelp_n_R8.zfo"), nullptr);
  cDemoDatabase::unloadCommonResource();
}

}  // namespace
