// A cut's audio tracks over the sound kit's own stand-in: a cue sheet of the cut's voices and
// music beside an archive of known lengths, played through the application's ADX and AHX
// players. When voices, music and captions start against the cut's frames, cue names and
// their kinds, the alternating voice players, the staged load; and the caption player's pages
// and line checks (no display: the lines are checked, not drawn).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/character/DemoAudio.h"
#include "game/character/DemoCaption.h"
#include "game/character/DemoCaptionPlayer.h"
#include "game/sound/CueSheet.h"
#include "game/tests/character/DemoSoundSheet.h"
#include "game/sound/Manager.h"
#include "kormelin/System.h"
#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

using demowriter::Bytes;

// A caption's text pointer points into captionBytes_, and the players are handed the addresses of
// the other buffers, so all of them are members and not locals of a test. Members are destroyed in
// reverse order, which takes the players before the buffers, the captions and the application they
// use.
class DemoAudio : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_TRUE(dir_.made());
    ASSERT_TRUE(sheet_.load(dir_, app_));
    // The voice channel is static and would carry over from one test to the next. From 0 the first
    // voice takes pAHX[0], which the alternation test relies on.
    cDemoSoundAdx::iVCh = 0;
  }
  // The reverse of SetUp: the players let go first, then the sheet with the cues they play is
  // unloaded, and the system closes last.
  void TearDown() override {
    voice_.terminate();
    music_.terminate();
    sheet_.unload();
    kormelin::System::terminateSystem();
  }
  // Captions of identifiers 110001 to 110003 (the clips' "1B0001" ...), two lines each.
  void loadCaptions() {
    std::vector<demowriter::CaptionEntry> entries;
    // An identifier is scene times 100000, plus the kind's digit times 10000, plus the number:
    // "1B0001" reads as 100000 + 10000 + 1. A clip finds its caption by this ending of its name,
    // so VCAR011B0002 gets 110002.
    for (int i = 1; i <= 3; ++i) entries.push_back({{u"Line one", u"Line two"}, 0, 110000 + i});
    captionBytes_ = demowriter::captionFile(entries, 3);
    ASSERT_TRUE(captions_.initialize(captionBytes_.data(), captionBytes_.size(), "HAR01"));
  }
  // Give each player its own buffer: a second call with the same one would overwrite the record
  // that the first player was given.
  void play(cDemoAudioPlayer& player, Bytes& bytes, const std::vector<demowriter::Clip>& clips, bool withCaptions) {
    bytes = demowriter::audioRecord(clips);
    player.initialize(bytes.data(), bytes.size(), "", withCaptions ? &captions_ : nullptr);
  }
  // The players decide on their starts first, then the sound library gets its turn, so a start
  // made for frame f is taken up within the same call.
  void frame(long f) {
    voice_.execute(f, false);
    music_.execute(f, false);
    ADXM_ExecMain();
  }

  vantortest::TempDir dir_{"vantor-demoaudio-"};
  cApplication app_;
  demo_test::CutSoundSheet sheet_;
  cDemoCaptionResource captions_;
  Bytes captionBytes_, voiceBytes_, musicBytes_;
  cDemoAudioPlayer voice_, music_;
};

// Both clips start on frame 10. The caption comes 3 frames early (7), the music on the frame
// itself (10) and the voice 2 frames late (12).
TEST_F(DemoAudio, CaptionsLeadVoicesLagMusicStartsOnItsFrame) {
  loadCaptions();
  play(voice_, voiceBytes_, {{10, 170, "VCAR011B0001.adx"}}, true);
  play(music_, musicBytes_, {{10, 200, "BGM_SCENE01.adx"}}, false);
  const cDemoSoundAdx* voice = static_cast<cDemoSoundAdx*>(voice_.getSound(0));
  const cDemoSoundAdx* music = static_cast<cDemoSoundAdx*>(music_.getSound(0));
  ASSERT_NE(voice->pCaption, nullptr);
  // -1 means not seen yet, and the tests for it below keep the first frame on which each thing
  // appears. Sixteen frames reach past the latest start, 12, and stay well short of the clips'
  // ends.
  int captionAt = -1, voiceAt = -1, musicAt = -1;
  for (long f = 0; f < 16; ++f) {
    frame(f);
    if (captionAt < 0 && voice_.getCaptionPlayer().getPage(0).framesLeft > 0) captionAt = static_cast<int>(f);
    if (voiceAt < 0 && voice->getAhxPlayer() != nullptr) voiceAt = static_cast<int>(f);
    if (musicAt < 0 && music->getAdxPlayer() != nullptr) musicAt = static_cast<int>(f);
  }
  EXPECT_EQ(captionAt, 7);
  EXPECT_EQ(voiceAt, 12);
  EXPECT_EQ(musicAt, 10);
  EXPECT_EQ(media::adxcsEntry(voice->getAhxPlayer()->adxcs), 0);
  EXPECT_EQ(ADXCS_GetOutVol(voice->getAhxPlayer()->adxcs), caUtil::adxvolumetbl[app_.ucVolumeExtra[cDemoSoundAdx::kVoiceVolumeByte]]);
  // Set to the opposite of the expected answer, so that the check on it fails if adxEntry leaves
  // it alone.
  bool loop = true;
  EXPECT_EQ(media::adxEntry(music->getAdxPlayer()->adxt, &loop), 3);
  EXPECT_FALSE(loop);
  EXPECT_TRUE(voice_.isPlaying());
  EXPECT_EQ(voice_.isPlayingNo(), 0);
  // The caption's last page by the clip's 160 frames.
  EXPECT_EQ(voice_.getCaptionPlayer().getPage(0).framesLeft, 200);
}

// Three frames ahead of frame 1 lies before the cut begins, so the caption has to come up on the
// first execute or it would be lost. A last frame of -1 makes frame 0 count as a new one.
TEST_F(DemoAudio, AClipAtFrameOneCaptionsOnTheFirstExecute) {
  loadCaptions();
  play(voice_, voiceBytes_, {{1, 100, "VCAR011B0002.adx"}}, true);
  EXPECT_EQ(voice_.getLastFrame(), -1);
  voice_.execute(0, false);
  EXPECT_GT(voice_.getCaptionPlayer().getPage(0).framesLeft, 0);
}

TEST_F(DemoAudio, TheSameFrameTwiceStartsNothing) {
  play(music_, musicBytes_, {{4, 100, "BGM_SCENE01.adx"}}, false);
  media::setCallLogEnabled(true);
  media::clearCallLog();
  for (long f : {4L, 4L, 4L}) music_.execute(f, false);
  int starts = 0;
  // rfind with position 0 can match only at the start of the name, so this counts every call whose
  // name begins with ADXT_Start.
  for (const std::string& name : media::callNames()) starts += name.rfind("ADXT_Start", 0) == 0 ? 1 : 0;
  media::setCallLogEnabled(false);
  EXPECT_EQ(starts, 1);
  // Skipping hands the skip back and plays nothing.
  EXPECT_EQ(music_.execute(9, true), 1);
}

TEST_F(DemoAudio, VoicesAlternateAndTheOlderIsCutOffWhenBothAreBusy) {
  // Lower case, upper case and a name without extension all lead to a cue. With the voices' lag of
  // 2 the starts fall on frames 2, 3 and 4, inside the six frames run, while the clips last to
  // 300, so both players are busy when the third voice comes.
  play(voice_, voiceBytes_, {{0, 300, "vcar011b0001.adx"}, {1, 300, "VCAR011B0002.adx"}, {2, 300, "VCAR011B0003"}}, false);
  for (long f = 0; f < 6; ++f) frame(f);
  const auto* a = static_cast<cDemoSoundAdx*>(voice_.getSound(0));
  const auto* b = static_cast<cDemoSoundAdx*>(voice_.getSound(1));
  const auto* c = static_cast<cDemoSoundAdx*>(voice_.getSound(2));
  EXPECT_STREQ(a->getName(), "VCAR011B0001");
  EXPECT_FALSE(a->isMusic());
  EXPECT_EQ(a->getAhxPlayer(), app_.pAHX[0]);
  EXPECT_EQ(b->getAhxPlayer(), app_.pAHX[1]);
  EXPECT_EQ(c->getAhxPlayer(), app_.pAHX[0]) << "both busy: the older voice's player";
  // Player 0 now carries entry 2, the third voice's cue, in place of the first voice's entry 0.
  EXPECT_EQ(media::adxcsEntry(app_.pAHX[0]->adxcs), 2);
  EXPECT_EQ(voice_.isPlayingNo(), 2);
  voice_.stop();
  ADXM_ExecMain();
  EXPECT_FALSE(voice_.isPlaying());
}

TEST_F(DemoAudio, CueNamesAndTheirKinds) {
  struct Case {
    const char* prefix;
    const char* clip;
    const char* cue;
    bool music;
  };
  // The last dot and what follows are cut, so "bgm.se.adx" keeps its inner dot, but a dot in first
  // place is no extension and ".adx" stays whole. The names beginning with VC are the voices here
  // and the rest count as music, even the empty name, which is not valid as a sound.
  for (const Case& c : {Case{"", "vcar011b0001.adx", "VCAR011B0001", false}, Case{"", "bgm.se.adx", "BGM.SE", true},
                        Case{"", ".adx", ".ADX", true}, Case{"VC:DEMO:", "x01.adx", "VC:DEMO:X01", false},
                        Case{"", "", "", true}}) {
    SCOPED_TRACE(c.clip);
    char cue[128];
    cDemoAudioPlayer::makeCueName(c.prefix, c.clip, cue, sizeof cue);
    cDemoSoundAdx sound;
    sound.initialize(cue);
    EXPECT_STREQ(sound.getName(), c.cue);
    EXPECT_EQ(sound.isMusic(), c.music);
    EXPECT_EQ(sound.isValid(), c.cue[0] != '\0');
  }
  char upper[8];
  // In ASCII '`' comes just before 'a' and '{' just after 'z', so a range check off by one at
  // either end would change them.
  cDemoSoundAdx::copyUpperCase(upper, "az{`AZ", sizeof upper);
  EXPECT_STREQ(upper, "AZ{`AZ");
  cDemoSoundKestravon quiet;
  EXPECT_TRUE(quiet.isValid());
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_FALSE(quiet.isMusic());
  EXPECT_EQ(quiet.getDuration(), 0);
}

TEST_F(DemoAudio, TheStagedLoadTakesOneClipACall) {
  loadCaptions();
  voiceBytes_ = demowriter::audioRecord({{0, 50, "VCAR011B0001.adx"}, {60, 90, "VCAR011B0003.adx"}});
  voice_.beginBgLoad(voiceBytes_.data(), voiceBytes_.size(), "", &captions_);
  std::vector<int32_t> steps;
  for (int i = 0; i < 5; ++i) steps.push_back(voice_.doBgLoad());
  // 2 is returned while the load is under way and 3 once it is done. Two clips give three 2s, and
  // a further call after the end just returns 3 again.
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 2, 2, 3, 3}));
  voice_.endBgLoad();
  ASSERT_EQ(voice_.getSoundCount(), 2);
  EXPECT_STREQ(static_cast<cDemoSoundAdx*>(voice_.getSound(1))->getName(), "VCAR011B0003");
  ASSERT_NE(voice_.getSound(1)->pCaption, nullptr);
  // The text begins after 12 + 3 * 16 = 60 bytes. Two captions of two 64-byte lines come before
  // the third, so it lies at 60 + 256 = 316. The second clip gets the third caption: the match
  // goes by identifier, not by order.
  EXPECT_EQ(voice_.getSound(1)->pCaption->pText, captionBytes_.data() + (12 + 3 * 16) + 2 * 2 * 64);
}

// ---- Captions -----------------------------------------------------------------------------------

class DemoCaption : public ::testing::Test {
protected:
  // A caption of n lines, line i "Li" (with room for nine).
  cDemoCaption* caption(int32_t n) {
    // A line is 64 bytes, or 32 two-byte units with the low byte first, and the zeros filled in
    // here end each string. All nine lines are written whatever n is, so a player reading past n
    // would find text and fail the nullptr check.
    text_.assign(9 * 64, 0);
    for (int32_t i = 0; i < 9; ++i) {
      text_[static_cast<size_t>(i) * 64] = 'L';
      text_[static_cast<size_t>(i) * 64 + 2] = static_cast<uint8_t>('1' + i);
    }
    c_.initialize(text_.data(), n, 0);
    return &c_;
  }
  std::vector<uint8_t> text_;
  cDemoCaption c_;
  cDemoCaptionPlayer player_;
};

// A page holds two lines. A page with more text after it lasts 75 frames; the last one lasts to
// the next multiple of 50 above the clip's length, here (160 / 50 + 1) * 50 = 200. Each new frame
// drawn takes one off, so the pages run out at frames 75 and 275.
TEST_F(DemoCaption, ThreeLinesMakeTwoPagesByTheClipsLength) {
  player_.setCaption(caption(3), 160);
  EXPECT_EQ(player_.getPage(0).lineBytes[0], text_.data());
  EXPECT_EQ(player_.getPage(0).lineBytes[1], text_.data() + 64);
  EXPECT_EQ(player_.getPage(0).framesLeft, 75);
  EXPECT_TRUE(player_.getPage(0).fresh);
  EXPECT_EQ(player_.getPage(1).lineBytes[0], text_.data() + 128);
  EXPECT_EQ(player_.getPage(1).lineBytes[1], nullptr);
  EXPECT_EQ(player_.getPage(1).framesLeft, 200);
  EXPECT_FALSE(player_.getPage(1).fresh);
  EXPECT_STREQ(player_.getPage(1).speaker, c_.getRivalname());
  for (long f = 1; f <= 75; ++f) player_.draw(f);
  EXPECT_EQ(player_.getCurrentPage(), 1);
  player_.draw(75);  // the same frame: no time passes
  EXPECT_EQ(player_.getPage(1).framesLeft, 200);
  for (long f = 76; f <= 275; ++f) player_.draw(f);
  EXPECT_EQ(player_.getCurrentPage(), 2);
}

// Four pages hold eight lines and the ninth is dropped. The fourth page is then not the end of the
// text, so it keeps 75 frames and does not get the 350 that a last page would have for a clip of
// 300.
TEST_F(DemoCaption, NineLinesFillFourPagesOfSeventyFive) {
  player_.setCaption(caption(9), 300);
  for (int p = 0; p < cDemoCaptionPlayer::kPages; ++p) {
    EXPECT_EQ(player_.getPage(p).framesLeft, 75) << p;
    EXPECT_EQ(player_.getPage(p).lineBytes[1], text_.data() + (2 * p + 1) * 64);
  }
  struct Length {
    int32_t L, last;
  };
  // The lengths lie on both sides of a multiple of 50. An exact multiple still moves up: 150 gives
  // 200, as 199 does.
  for (const Length& l : {Length{149, 150}, Length{150, 200}, Length{199, 200}, Length{200, 250}}) {
    player_.setCaption(caption(2), l.L);
    EXPECT_EQ(player_.getPage(0).framesLeft, l.last) << l.L;
  }
  // The page still holds 250 frames from the caption before, so a caption without lines has to
  // clear it. A null caption must be accepted too.
  player_.setCaption(caption(0), 300);
  EXPECT_EQ(player_.getPage(0).framesLeft, 0);
  player_.setCaption(nullptr, 300);
}

// The 32 units must include the closing zero, so the longest line has 31 characters. Without a
// zero the length is -1 and the line is refused before anything is put on the screen.
TEST_F(DemoCaption, ALineMustEndWithinItsOwnUnits) {
  std::vector<uint8_t> line(64, 'A');
  EXPECT_EQ(cDemoCaptionPlayer::lineLength(line.data()), -1);
  const uint32_t before = player_.ulPutCount;
  EXPECT_FALSE(player_.drawFiTFont(0, 0, "Dale : ", line.data(), false));
  EXPECT_EQ(player_.ulPutCount, before) << "neither the line nor its speaker";
  line[62] = line[63] = 0;
  EXPECT_EQ(cDemoCaptionPlayer::lineLength(line.data()), 31);
  line[0] = line[1] = 0;
  EXPECT_EQ(cDemoCaptionPlayer::lineLength(line.data()), 0);
}

TEST_F(DemoCaption, IdentifiersReadSceneKindAndNumber) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // The kind letters stand for digits: B is 1, W is 2 and N is 4, so "2N0005" is 200000 + 40000 +
  // 5. An empty text gives 0.
  for (const Case& c : {Case{"1B0230", 110230}, Case{"2N0005", 240005}, Case{"3W0001", 320001}, Case{"", 0}}) {
    EXPECT_EQ(cDemoCaptionResource::identifierValue(c.text), c.value) << c.text;
  }
}

}  // namespace
