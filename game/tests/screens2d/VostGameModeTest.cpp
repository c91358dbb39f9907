// The mode screen's list groups and texts, the appendix split and the mission choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/screens2d/VostGameMode.h"
#include "game/screens2d/VostMissionSelect.h"
#include "game/screens2d/VostModePictures.h"
#include "game/screens2d/VostPath.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

// Sets up the mode screen before each test and reads the setters' effects back in two ways:
// shown() tells which list of a group is in force, and kept() finds the value or text stored for a
// key and index. The mission screen is a second effect that one test loads itself. Both are
// members and outlive TearDown, so they are destroyed there, before the base fixture takes the
// layer down.
class VostGameModeTest : public VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    ASSERT_TRUE(mode_.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
    // Starts group 0 from list 0, which none of the tests expects later, so a setter that did
    // nothing would show.
    mode_.swapMomlist(0, 0, 0, 1);
  }
  void TearDown() override {
    mode_.destroy();
    // In all tests but one mission_ was not initialised, so destroy has to accept that state.
    mission_.destroy();
    VostScreenFixture::TearDown();
  }
  // The mode screen's groups are checked with 0 as the second argument; the mission screen's use
  // 1.
  bool shown(int32_t first, int32_t second) const { return listShown(mode_, 0, first, second); }
  cVostGameMode mode_;
  cVostMissionSelect mission_;
};

// The twenty event pictures are in the data tree, and the one the sequence loads takes the
// screen's event slot.
TEST_F(VostGameModeTest, EventPicturesLoadIntoTheEventSlot) {
  // The index counts from 0 and the file number from 1: 0 gives 01 and 19 gives 20.
  EXPECT_EQ(vostmode::eventPictureFile(0), "M010_mode_event_imagebase_01_m_R8.zfo");
  EXPECT_EQ(vostmode::eventPictureFile(19), "M010_mode_event_imagebase_20_m_R8.zfo");
  cResourceList list;
  for (int32_t i = 0; i < vostmode::kEventPictures; ++i) {
    const std::string path = VOST_PATH("Resource", ("M010/" + vostmode::eventPictureFile(i)).c_str());
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // All twenty files are checked for existence, but just one is loaded, to keep the test short.
    if (i == 6) list.addFile(path.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  }
  services_.startJobs(1);
  cResourceStorage* storage = loadedStorage(list);
  ASSERT_TRUE(storage->isCompletedLoad());
  _sSerial::_sSceneDatabase* db = storage->getSceneDatabaseByIndex(0);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(mode_.replaceResource(vostmode::kEventPictureId, db));
  // Compares pointers: the slot must hold the loaded database itself.
  EXPECT_EQ(pictureOf(mode_.pOwnerInst, static_cast<int32_t>(vostmode::kEventPictureId)), db);
}

TEST_F(VostGameModeTest, CursorListsAndTheRecordNote) {
  // Set before the cursor moves, because the note in group 6 follows when the cursor reaches
  // position 1.
  mode_.setTARecordUnupdatable(true);
  mode_.setCursor(1);
  EXPECT_TRUE(shown(0, 2));
  EXPECT_TRUE(shown(6, 1));
  mode_.setCursor(5);
  EXPECT_TRUE(shown(0, 2)) << "position 5 does nothing";
  mode_.setCursor(4);
  // The list is the position plus one: 1 gives list 2 and 4 gives list 5.
  EXPECT_TRUE(shown(0, 5));
  EXPECT_TRUE(shown(6, 1)) << "only position 1 switches the record note";
  mode_.setTARecordUnupdatable(false);
  // Back to position 1, so that the cleared flag shows in the note.
  mode_.setCursor(1);
  EXPECT_TRUE(shown(6, 0));
  mode_.decide();
  EXPECT_TRUE(shown(1, 0));
  EXPECT_TRUE(shown(0, 8));
}

TEST_F(VostGameModeTest, WaitingNotesByKind) {
  mode_.setWaiting(3);
  EXPECT_TRUE(shown(5, 0));
  EXPECT_TRUE(shown(7, 1));
  // Has to come before the next setWaiting, which puts a text in this slot.
  EXPECT_EQ(kept(mode_, 3, 1), nullptr) << "kind 3 sets no text";
  // 0x11 is 16 + 1; the mask drops the 16 and leaves kind 1.
  mode_.setWaiting(0x11);  // kind & 7 = 1
  ASSERT_NE(kept(mode_, 3, 1), nullptr);
  EXPECT_STREQ(kept(mode_, 3, 1)->text(), "対戦相手が見つかりしだい、店内対戦モードに移ります。 ");
  // Kind 4 replaces the text in the slot that kind 1 filled.
  mode_.setWaiting(4);
  EXPECT_STREQ(kept(mode_, 3, 1)->text(), "対戦相手が見つかりしだい、走り屋イベントモードに移ります。 ");
  mode_.setPairVsWaiting();
  EXPECT_TRUE(shown(5, 1));
  mode_.setNotWaiting();
  // A single blank stands for no text.
  EXPECT_STREQ(kept(mode_, 3, 0)->text(), " ");
}

TEST_F(VostGameModeTest, EventBannerGroups) {
  mode_.setEventScale(false, true);
  EXPECT_TRUE(shown(2, 1));
  mode_.setEventOneChanceTA();
  EXPECT_TRUE(shown(3, 2));
  EXPECT_STREQ(kept(mode_, 10, 1)->text(), "イベント自己ベスト ");
  // Three values go to indices 0 to 2, so the 7 is found at index 2.
  mode_.setSticker3(5, 6, 7);
  EXPECT_TRUE(shown(4, 1));
  EXPECT_EQ(kept(mode_, 9, 2)->slValue, 7);
  mode_.setSticker1(9);
  EXPECT_TRUE(shown(4, 0));
  EXPECT_EQ(kept(mode_, 9, 0)->slValue, 9);
  // Still 6 from setSticker3 unless setSticker1 clears it.
  EXPECT_EQ(kept(mode_, 9, 1)->slValue, 0);
  mode_.setEventEntry(false);
  EXPECT_TRUE(shown(1, 2));
  mode_.setEventOutOfTime();
  EXPECT_TRUE(shown(1, 4));
}

TEST_F(VostGameModeTest, AppendixSplitsAtBackslashNOnly) {
  char a[256], b[256];
  // In C++ source this is a backslash followed by the letter n, two characters in the string; both
  // are left out of the halves.
  cVostGameMode::splitAppendix("abc\\ndef", a, b, sizeof a);
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "def");
  cVostGameMode::splitAppendix("abc\ndef", a, b, sizeof a);
  EXPECT_STREQ(a, "abc\ndef") << "a line feed does not split";
  EXPECT_STREQ(b, " ");
  const std::string longText(400, 'x');
  // One size serves both buffers, so they must be equally large. Of the 400 characters 255 fit,
  // with the last byte for the terminator.
  cVostGameMode::splitAppendix(longText.c_str(), a, b, sizeof a);
  EXPECT_EQ(std::strlen(a), 255u);
  mode_.setEventAppendix("abc\\ndef", true);
  EXPECT_STREQ(kept(mode_, 8, 0)->text(), "abc");
  EXPECT_STREQ(kept(mode_, 8, 1)->text(), "def");
  // A null appendix brings the default text instead of an empty line.
  mode_.setEventAppendix(nullptr, false);
  EXPECT_STREQ(kept(mode_, 8, 0)->text(), "参加すると、イベントスタンプが押されます。（一日一個まで） ");
}

TEST_F(VostGameModeTest, MissionSelectTwiceBackToListFour) {
  ASSERT_TRUE(mission_.initialize(load("Cnew040_mission_m_R8"), 0, 1.0f));
  mission_.start();
  EXPECT_TRUE(listShown(mission_, 1, 0, 0));
  // change flips the choice 0, 1, 0 and picks the closing list to match, 3 and then 4. The second
  // change shows list 2, not the starting list 0, and end shows whichever closing list was picked
  // last.
  mission_.change();
  EXPECT_EQ(mission_.ucChoice, 1);
  EXPECT_EQ(mission_.slClosingList, 3);
  EXPECT_TRUE(listShown(mission_, 1, 0, 1));
  mission_.change();
  EXPECT_EQ(mission_.ucChoice, 0);
  EXPECT_EQ(mission_.slClosingList, 4);
  EXPECT_TRUE(listShown(mission_, 1, 0, 2));
  mission_.end();
  EXPECT_TRUE(listShown(mission_, 1, 0, 4));
}

}  // namespace
}  // namespace vostlayer_test
