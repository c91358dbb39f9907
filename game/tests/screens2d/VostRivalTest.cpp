// The car select's drivers: faces and captions as the cursor moves, the decided animation.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/screens2d/VostCarSelectRival.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

// Car index 1 has one driver, 15 two, 0 none.
constexpr int32_t kOneDriver = 1;
constexpr int32_t kTwoDrivers = 15;
constexpr int32_t kNoDriver = 0;

class VostRivalCarSelectTest : public VostScreenFixture {};

// Each step moves from one driver count to another (1, 2, 0, then 1 again), since the list a face
// gets depends on whether one was standing there before the move.
TEST_F(VostRivalCarSelectTest, FacesAndCaptionsFollowTheCursor) {
  // The later expectations rest on these driver counts, so a change in the face table stops the
  // test here instead of showing up as a wrong list or caption.
  ASSERT_NE(cVostManager::getRivalFace0(kOneDriver), 0);
  ASSERT_EQ(cVostManager::getRivalFace1(kOneDriver), 0);
  ASSERT_NE(cVostManager::getRivalFace1(kTwoDrivers), 0);
  ASSERT_EQ(cVostManager::getRivalFace0(kNoDriver), 0);
  cVostCarSelectRival r;
  r.start(kOneDriver);
  EXPECT_EQ(r.slFaces, 1);
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 1));
  EXPECT_EQ(r.pEffect->getPatternListDraw2(0, 0), cVostManager::getRivalFace0(kOneDriver));
  EXPECT_EQ(textOf(*r.pEffect, 1), u"早瀬搭乗車種 ");
  r.pEffect->swapMomlist(0, 1, 0, 1);  // a marker: no show list may run again
  // From one driver to two: the first face already stood, so its selector must keep the marker
  // list 0, while the second place was empty and has to run show list 1.
  r.calc(kTwoDrivers);
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 0)) << "a face was shown: no show animation again";
  EXPECT_TRUE(listShown(*r.pEffect, 0, 2, 1));
  EXPECT_EQ(r.slFaces, 2);
  EXPECT_EQ(textOf(*r.pEffect, 3), u"宮坂搭乗車種 ");
  r.calc(kNoDriver);
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 0));
  EXPECT_TRUE(listShown(*r.pEffect, 0, 2, 0));
  EXPECT_EQ(textOf(*r.pEffect, 1), u"") << "the caption emptied";
  // List 1 is put back by hand so that decide has something to disturb: with a driver it would
  // switch this selector to list 9, as the end of the test shows.
  r.pEffect->swapMomlist(0, 1, 1, 1);
  r.decide();
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 1)) << "no driver: no list";
  r.calc(-1);
  EXPECT_EQ(r.slCarIndex, kNoDriver) << "a negative index does nothing";
  r.calc(kOneDriver);
  r.decide();
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 9));
}

}  // namespace
}  // namespace vostlayer_test

#include "game/app/GameSession.h"
#include "game/app/RivalBattleStatus.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostRivalChallenge.h"
#include "game/screens2d/VostRivalSelect.h"
#include "game/screens2d/VostRivalTables.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/tests/fakes/StoryFakes.h"
#include "game/util/System.h"
#include "tools/mkgamedata/GameTables.h"

namespace vostlayer_test {
namespace {

// Two rivals in a fake story world, set so that cursor 0 is Rookie and cursor 1 is Drifter. The
// rival pointers are borrowed from world_ and must not be used once TearDown has reset it.
class VostRivalSelectTest : public VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    world_ = std::make_unique<story_fakes::StoryWorld>();
    rookie_ = &world_->rivals.add("Rookie", 0);
    drifter_ = &world_->rivals.add("Drifter", 0);
    rookie_->ulCourseCode = vostword::make(0, 0, 0, 0);
    drifter_->ulCourseCode = vostword::make(0, 0, 0, 0);
    // Only Drifter gets a second word, and it differs from the first in the last three arguments,
    // so a test can tell from the shown weather and time which word was taken.
    drifter_->ulCourseCode2 = vostword::make(0, 1, 1, 1);
    drifter_->ulStars = 3;
    session_ = std::make_unique<cGameSession>();
    session_->pPlayer = new cPlayer();
    // The global points at a member of this fixture, so TearDown has to clear it before the
    // fixture is gone. Each test gets a fresh system_, and its Config changes need no undoing.
    cSystem::_pInstance = &system_;
    data_ = load("K010_rival_m_R8");
    ASSERT_NE(data_, nullptr);
    ASSERT_TRUE(select_.initialize(data_, 1));
    // The selector and setRivals get the rivals in the same order, which keeps a cursor index
    // meaning the same rival in both.
    selector_.addItem(nullptr, rookie_, true);
    selector_.addItem(nullptr, drifter_, true);
    select_.setRivals({rookie_, drifter_});
    select_.setSelector(&selector_);
  }
  void TearDown() override {
    // The screen goes first because it was given the selector, the rivals and the data instance.
    // The base TearDown comes last, as it destroys the data instance from load.
    select_.destroy();
    cSystem::_pInstance = nullptr;
    session_.reset();
    world_.reset();
    VostScreenFixture::TearDown();
  }
  cRivalBattleStatus& status() { return *session_->pPlayer->playerData.getRivalBattleStatus(); }
  std::unique_ptr<story_fakes::StoryWorld> world_;
  cRivalData* rookie_ = nullptr;
  cRivalData* drifter_ = nullptr;
  std::unique_ptr<cGameSession> session_;
  cSystem system_;
  VelkDataInst* data_ = nullptr;
  RivalCharacterSelector selector_;
  cVostRivalSelect select_;
};

TEST_F(VostRivalSelectTest, DrawsOncePerStart) {
  select_.start(0, nullptr);
  select_.tick(1.0f);
  EXPECT_FALSE(select_.bRefresh);
  EXPECT_TRUE(listShown(select_, 0, 0, 1)) << "cursor 0";
  // List 5 stands in for the drawn list 1. A second draw would bring list 1 back, so finding 5
  // after the next tick proves that tick drew nothing, and only a new start draws again.
  select_.swapMomlist(0, 0, 5, 1);  // a marker
  select_.tick(1.0f);
  EXPECT_TRUE(listShown(select_, 0, 0, 5)) << "no second draw";
  select_.start(0, nullptr);
  select_.tick(1.0f);
  EXPECT_TRUE(listShown(select_, 0, 0, 1));
  EXPECT_EQ(kept(select_, 10, 5)->slValue, 1) << "the cursor's frame in slot 5";
  EXPECT_EQ(kept(select_, 9, 4)->slValue, 2) << "the other rival's portrait in slot 4";
}

TEST_F(VostRivalSelectTest, ABeatenRivalShowsItsSecondWord) {
  // The win is recorded before start, so the screen opens with Drifter already beaten.
  ASSERT_EQ(status().setBattleResult("Drifter", true), cRivalBattleStatus::kRESULT_WON);
  select_.start(0, nullptr);
  select_.changeCursor(1);
  // The kept condition texts end in a space, which is part of the compared value.
  EXPECT_EQ(kept(select_, 7, 1)->text(), std::string("雨 ")) << "the second word's weather";
  EXPECT_EQ(kept(select_, 7, 2)->text(), std::string("夜 "));
  EXPECT_EQ(kept(select_, 6)->slValue, 4) << "the caption of cursor 1";
  // Rookie has no win recorded, so moving back must return to a first word: clear weather in place
  // of rain.
  select_.changeCursor(0);
  EXPECT_EQ(kept(select_, 7, 1)->text(), std::string("晴れ "));
  select_.decide();
  EXPECT_TRUE(listShown(select_, 0, 0, 10));
  EXPECT_TRUE(listShown(*select_.pDefeatMarks, 1, 4, 3)) << "beaten, not under the cursor";
}

// The course picture is the pattern of the course the screen was started with, whichever rival
// is under the cursor; the data holds courses 5 and 6 the other way round.
TEST_F(VostRivalSelectTest, TheCoursePictureIsTheStartedCourses) {
  // Indexed by the started course: course 5 expects pattern 6, course 6 expects pattern 5, and the
  // others expect their own number.
  const int32_t shown[vostrival::kCourseRows] = {0, 1, 2, 3, 4, 6, 5, 7};
  // Counting down makes the first expected pattern 7. Course 0 then has to bring the pattern back
  // to 0, where counting up could pass on a value that was 0 from the beginning.
  for (int32_t course = vostrival::kCourseRows - 1; course >= 0; --course) {
    select_.start(static_cast<uint32_t>(course), nullptr);
    for (int32_t cursor : {0, 1}) {
      select_.changeCursor(cursor);
      EXPECT_EQ(select_.getPatternListDraw2(5, 0), shown[course]) << "course " << course << " cursor " << cursor;
    }
  }
}

TEST_F(VostRivalSelectTest, NotJapaneseLeavesTheConditions) {
  system_.Config.nLanguage = 1;
  select_.start(0, nullptr);
  // The cursor moves as well, so both the draw after start and the one for a cursor change must
  // leave the condition texts unset.
  select_.changeCursor(1);
  EXPECT_EQ(kept(select_, 7, 1), nullptr);
}

// The course row's five pictures stand in the data tree for every course and both editions,
// and `start` puts the loaded ones into slots 10, 11, 1, 4 and 2 of the rival choice.
TEST_F(VostRivalSelectTest, TheCourseRowsPicturesLoadIntoTheirSlots) {
  // A named local keeps the course table published until the test ends; a temporary would be
  // unpublished at the end of its own statement.
  const CourseTable courses;
  for (const bool chinese : {false, true}) {
    system_.Config.bChinese = chinese;
    for (int32_t course = 0; course < vostrival::kCourseRows; ++course) {
      // A fresh list for each course and edition, so the count of 5 belongs to this pass alone.
      cResourceList list;
      select_.enumResourceList(course, &list);
      ASSERT_EQ(list.getResourceNumber(), 5u) << course;
      for (unsigned long i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::filesystem::is_regular_file(list.getResourceName(i))) << list.getResourceName(i);
      }
    }
  }
  system_.Config.bChinese = true;
  cResourceList list;
  select_.enumResourceList(0, &list);
  services_.startJobs(1);
  cResourceStorage* storage = loadedStorage(list);
  // loadedStorage gives up after 30 seconds and returns the storage either way, so completion has
  // to be asserted before anything is read from it.
  ASSERT_TRUE(storage->isCompletedLoad());
  ASSERT_EQ(storage->getSceneDatabaseNumber(), 5u) << "each file a scene database";
  select_.start(0, storage);
  // Same order as the resource list: file 0 goes to slot 10, file 2, the name picture, to slot 1,
  // and file 4 to slot 2.
  const int32_t slots[5] = {10, 11, 1, 4, 2};
  for (unsigned long i = 0; i < 5; ++i) {
    const _sSerial::_sSceneDatabase* db = storage->getSceneDatabase(list.getResourceName(i));
    ASSERT_NE(db, nullptr) << list.getResourceName(i);
    EXPECT_EQ(db->getTextureNumber(), 1);
    // Compares addresses: the slot must show the very database the storage holds, which is why the
    // fixture keeps storages until the data instances are destroyed.
    EXPECT_EQ(pictureOf(data_, slots[i]), db) << "virtual id " << slots[i];
  }
  EXPECT_NE(std::string(list.getResourceName(2)).find("C_K020_harrow_name"), std::string::npos) << "the Chinese name picture";
  EXPECT_NE(pictureOf(data_, 21), nullptr) << "the panel sheet moved out of the pictures' way";
}

// Every challenger's picture is in the data tree; the panel puts its challenger's into slot 0.
TEST_F(VostRivalSelectTest, TheChallengersPictureLoadsIntoThePanel) {
  for (const sVostChallenger& c : vostrival::kChallengerTable) {
    EXPECT_TRUE(std::filesystem::is_regular_file(vostrival::picturePath("R005", c.pszPicture))) << c.pszPicture;
  }
  cResourceList list;
  // The same number and name go to initialize below, so the panel finds in the storage the files
  // that were listed for it.
  cVostRivalChallenge::addResourceList(1, "ROOKIE", &list);
  ASSERT_EQ(list.getResourceNumber(), 2u);
  services_.startJobs(1);
  cResourceStorage* storage = loadedStorage(list);
  ASSERT_TRUE(storage->isCompletedLoad());
  cVostRivalChallenge panel;
  ASSERT_TRUE(panel.initialize(1, "ROOKIE", storage));
  const _sSerial::_sSceneDatabase* db = storage->getSceneDatabase(vostrival::picturePath("R005", "R005_challenger1.zfo"));
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(pictureOf(panel.pOwnerInst, 0), db);
  // Destroyed here, while the storage whose picture it shows still exists; the fixture releases
  // that storage in TearDown.
  panel.destroy();
}

TEST(VostRivalTables, KeysOfTheDataTreeAndTheSpecialRival) {
  const std::vector<std::string> generated = mkgamedata::rivalNames();
  int matched = 0;
  for (const sVostRivalCharacter& c : vostrival::kCharacterTable) {
    // A table row whose key no generated rival has adds 0, so the table may hold more characters
    // than the data tree.
    matched += std::find(generated.begin(), generated.end(), c.pszKey) != generated.end() ? 1 : 0;
  }
  EXPECT_EQ(matched, static_cast<int>(generated.size())) << "every generated rival has a character number";
  EXPECT_NE(std::find(generated.begin(), generated.end(), vostrival::kSpecialRival), generated.end());
  // Unknown keys end differently: a character number becomes -1, while a challenger picture falls
  // back to the first row of its table.
  EXPECT_EQ(vostrival::characterNumber("nobody"), -1);
  EXPECT_STREQ(vostrival::challengerPicture("unlisted"), vostrival::kChallengerTable[0].pszPicture);
  EXPECT_STREQ(cVostRivalChallenge::resourceName(2), "R005_RivalChallenge_C_n_R8");
  EXPECT_EQ(cVostRivalChallenge::resourceName(3), nullptr);
}

}  // namespace
}  // namespace vostlayer_test
