// The movie player: creation record, destroy, plays by file, entry and name, frame fetches as
// planes and as BGRA pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sound/CueSheet.h"
#include "game/sound/PlaySFD.h"
#include "game/tests/sound/SoundFixture.h"
#include "tools/mksound/SoundDataMaker.h"

namespace soundtest {
namespace {

// Drives one caPlaySFD through the sound kit and judges it by return codes, its creation record,
// the pixels it hands out and the kit's call log. SetUp loads a cue sheet and gives the player a
// pointer to it, which is how a play by cue name reaches an archive entry. A play or fetch
// succeeds here only after create(), and a fetch also needs a started movie; the refusals return
// -1. Tests that count calls clear the log after create().
class PlaySFDTest : public SoundFixture {
protected:
  void SetUp() override {
    SoundFixture::SetUp();
    sheet_ = std::make_unique<caCueSheetADX>(&manager());
    ASSERT_EQ(sheet_->load(data("SOUND/vynt5.kbo").c_str(), 3, 2), 5);
    movie_ = std::make_unique<caPlaySFD>(sheet_.get());
  }
  void TearDown() override {
    // The player goes first because it was given the sheet's pointer, and the sheet goes before
    // the base class drops the manager it was made with.
    movie_->destroy();
    movie_.reset();
    sheet_.reset();
    SoundFixture::TearDown();
  }
  std::string moviePath() const { return data("ADVERTISE/movie50_c.sfd"); }

  std::unique_ptr<caCueSheetADX> sheet_;
  std::unique_ptr<caPlaySFD> movie_;
};

TEST_F(PlaySFDTest, CreateFillsTheRecordAndDestroyRunsOnce) {
  ASSERT_EQ(movie_->create(1360, 768), 0);
  const MwsfdCrePrm& p = movie_->getCreateParameter();
  EXPECT_EQ(p.word0, 1u);
  EXPECT_EQ(p.maxBitRate, 16000000u);
  EXPECT_EQ(p.maxWidth, 1360u);
  EXPECT_EQ(p.maxHeight, 768u);
  EXPECT_EQ(p.word4, 2u);
  EXPECT_EQ(p.word5, 1u);
  EXPECT_NE(p.work, nullptr);
  // A lower bound, not the exact size: more than 1,044,480 bytes, one for each pixel of a frame.
  EXPECT_GT(p.workSize, 1360u * 768u);
  const auto autoTime = calls("mwPlySetUpdateTimeAuto");
  ASSERT_EQ(autoTime.size(), 1u);
  EXPECT_EQ(autoTime[0].i[0], 0);
  movie_->destroy();
  // The second call must find nothing left to destroy; the log below shows one mwPlyDestroy for
  // both.
  movie_->destroy();
  EXPECT_EQ(calls("mwPlyDestroy").size(), 1u);
  EXPECT_EQ(movie_->getCreateParameter().work, nullptr);
  EXPECT_FALSE(movie_->isCreated());
  // A frame the kit cannot make gives no player and keeps no work area.
  EXPECT_EQ(movie_->create(5000, 10), -1);
  EXPECT_EQ(movie_->getCreateParameter().work, nullptr);
}

TEST_F(PlaySFDTest, PlaysOnlyWhatExists) {
  std::string path = moviePath();
  EXPECT_EQ(movie_->playfile(path.data()), -1);  // no player yet
  EXPECT_EQ(movie_->play(0, 1), -1);
  ASSERT_EQ(movie_->create(1360, 768), 0);
  media::clearCallLog();
  char unknown[] = "SONG:NONE";
  EXPECT_EQ(movie_->play(unknown), -1);
  EXPECT_EQ(movie_->play(-1, 0), -1);
  // Narrowed to a signed 32-bit number this entry would read as -1, and it is refused like the
  // negative argument above.
  EXPECT_EQ(movie_->play(0, static_cast<unsigned long>(0xFFFFFFFFu)), -1);
  EXPECT_TRUE(calls("mwPlyStartAfs").empty());
  char missing[] = "/no/such/movie.sfd";
  EXPECT_EQ(movie_->playfile(missing), -1);
  EXPECT_TRUE(calls("mwPlyStartFname").empty());
  char known[] = "SONG:RACE01";
  EXPECT_EQ(movie_->play(known), 0);
  const auto starts = calls("mwPlyStartAfs");
  ASSERT_EQ(starts.size(), 1u);
  // The name has become numbers by the time it reaches the kit: i[0] is the sheet's partition and
  // i[1] the entry, 1 for SONG:RACE01.
  EXPECT_EQ(starts[0].i[0], sheet_->getPartitionID());
  EXPECT_EQ(starts[0].i[1], 1);
  // A movie larger than the player's frames is the kit's error.
  ASSERT_TRUE(mksound::writeBytes(file("big.sfd"), media::makeMovie(2000, 1000, 10, 2997)));
  std::string big = file("big.sfd");
  EXPECT_EQ(movie_->playfile(big.data()), -1);
}

TEST_F(PlaySFDTest, AFetchBeforeAStartReleasesTheFrame) {
  ASSERT_EQ(movie_->create(640, 360), 0);
  media::clearCallLog();
  MwsfdYccPlane planes;
  EXPECT_EQ(movie_->getFrameYUV(planes), -1);
  std::vector<uint8_t> pixels(640 * 360 * 4);
  EXPECT_EQ(movie_->getFrame(pixels.data(), 640, 360), -1);
  // Both fetches failed, yet each still gave the current frame back, hence two releases since the
  // log was cleared.
  EXPECT_EQ(calls("mwPlyRelCurFrm").size(), 2u);
}

TEST_F(PlaySFDTest, FramesComeAsPlanesOfTheMovie) {
  ASSERT_EQ(movie_->create(1360, 768), 0);
  std::string path = moviePath();
  ASSERT_EQ(movie_->playfile(path.data()), 0);
  MwsfdYccPlane planes;
  int32_t lastFrame = -1;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(movie_->getFrameYUV(planes), 0);
    EXPECT_EQ(planes.y.width, 1360);
    EXPECT_EQ(planes.y.height, 768);
    EXPECT_EQ(planes.cb.width, 680);
    // The integer division holds each movie frame for two display frames: i = 0 to 4 gives frames
    // 0, 1, 1, 2, 2.
    lastFrame = (i + 1) * 2997 / 5994;  // display frames at 59.94 Hz, movie at 29.97
    EXPECT_EQ(planes.y.buffer[3 * planes.y.pitch + 7], media::moviePatternY(lastFrame, 7, 3)) << i;
  }
  EXPECT_EQ(mwPlyGetStat(movie_->pPlayer), MWSFD_STAT_PLAYING);
}

TEST_F(PlaySFDTest, PixelsStayWithinWidthTimesHeight) {
  ASSERT_EQ(movie_->create(1360, 768), 0);
  std::string path = moviePath();
  ASSERT_EQ(movie_->playfile(path.data()), 0);
  const int w = 200, h = 50;
  // The picture takes 200 * 50 * 4 = 40000 bytes; the 4096 behind it keep the 0xCD fill unless
  // getFrame writes too far.
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4 + 4096, 0xCD);
  ASSERT_EQ(movie_->getFrame(pixels.data(), w, h), 0);
  for (size_t i = 3; i < static_cast<size_t>(w) * h * 4; i += 4) ASSERT_EQ(pixels[i], 255) << i;
  for (size_t i = static_cast<size_t>(w) * h * 4; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0xCD) << i;
  // A grey pixel of the pattern (Cb = Cr = 128 at x = 64, y = 0 of frame 0) keeps its level.
  const uint8_t y = media::moviePatternY(0, 128, 0);
  // Pixel 128 of the top row starts at byte 512. Chroma is half as wide as luma, so its column is
  // 64. Neutral chroma adds no colour, which leaves blue (byte 0) and red (byte 2) equal to the
  // luma.
  EXPECT_EQ(pixels[4 * 128 + 0], y);
  EXPECT_EQ(pixels[4 * 128 + 2], y);
}

}  // namespace
}  // namespace soundtest
