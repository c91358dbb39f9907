// The demo-clip mixer on recording fakes (no lighting, a scripted music status): the script's
// words and lines, the time blocks fired one a tick over a scripted clock, the cars of slots 2,
// 4 and 6 stopped by a later block, the music keeping the clip alive, entities closed by any
// "_END", the lost last word, the speed and side slide from the saved car states; the entities'
// setters and actions; the overlay's origins and texture coordinates and the fade's colours.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/camera/XsiCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/devviewers/AdvCamera.h"
#include "game/devviewers/AdvCar.h"
#include "game/devviewers/AdvCarPlayer.h"
#include "game/devviewers/AdvFade.h"
#include "game/devviewers/AdvMixer.h"
#include "game/devviewers/AdvPoly2d.h"
#include "game/devviewers/AdvTask.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/Manager.h"
#include "game/tests/app/ClockFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/devviewers/DevviewersFixtures.h"
#include "game/util/ActionParam.h"
#include "platform/media/SoundKit.h"
#include "tools/clipwriter/ClipWriter.h"

namespace {

using Vec = _sSerial::_sVector3d;

// The mixer without lighting or effects, its music status scripted and its stops counted.
class FakeMixer : public cAdvMixer {
public:
  // What streamStatus reports. A test sets it before a tick or an isEndAll call to play the part
  // of the music.
  int32_t slStatus = ADXT_STAT_STOP;
  // Mutable because stopStream is const and still has to count.
  mutable int32_t slStops = 0;
  int32_t slEffectInits = 0;

protected:
  int32_t streamStatus(caPlayADX*) const override { return slStatus; }
  void stopStream(caPlayADX*) const override { ++slStops; }
  // An empty scene is still created, since the tests read the mixer's car list from it.
  void createLighting() override { pScene = new iRaceLighter::sScene(); }
  void initEffects() override { ++slEffectInits; }
};

std::vector<std::string> words(const std::string& line) {
  // The tokenizer takes a writable buffer, so the line is copied. The closing zero is appended but
  // left out of the size passed on, which makes a missing final separator visible to the
  // tokenizer.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  char* tokens[cAdvMixer::kMaxTokens + 4];
  const int32_t n = cAdvMixer::tokenize(buffer.data(), line.size(), tokens, sizeof tokens);
  std::vector<std::string> out;
  // Each word is copied into a string of its own, because the buffer ends with this call.
  for (int32_t i = 0; i < n; ++i) out.emplace_back(tokens[i]);
  return out;
}

// Counts the blocks chained behind the anchor, without the anchor itself. Fired blocks stay in the
// chain, so this is the size of the script and not the work left.
int32_t blockCount(const cAdvMixer& m) {
  int32_t n = 0;
  for (const cAdvEntity* b = m.anchor.next; b != nullptr; b = b->next) ++n;
  return n;
}

int32_t taskCount(const cAdvMixer& m) {
  int32_t n = 0;
  for (const cPetitTask* t = m.tasks.getHead(); t != nullptr; t = t->getNext()) ++n;
  return n;
}

struct TokenCase {
  const char* name;
  std::string line;
  std::vector<std::string> want;
};

// Every word is followed by a blank, so none is lost for want of a separator and the word limit
// alone decides what is dropped.
std::string manyWords(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "w" + std::to_string(i) + " ";
  return s + "\n";
}

std::vector<std::string> firstWords(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("w" + std::to_string(i));
  return out;
}

TEST(DevviewersMixScript, TokenizerTable) {
  // A word counts once a separator closes it. In "300#" the hash ends the line while the word is
  // still open, so DURATION comes out without its value.
  const TokenCase cases[] = {
      {"case kept as written", "Time 100\n", {"Time", "100"}},
      {"a hash ends the line", "FADEIN_BEGIN # comment words\n", {"FADEIN_BEGIN"}},
      {"a word right before the hash is lost", "DURATION 300# note\n", {"DURATION"}},
      {"a trailing blank keeps the last word", "A B ", {"A", "B"}},
      {"without a separator the last word is lost", "A B", {"A"}},
      {"tabs and runs of blanks", "\tA \t  B\n", {"A", "B"}},
      {"a blank line", "\n", {}},
      {"only blanks", "   \t \n", {}},
      {"33 words keep the first 32", manyWords(33), firstWords(32)},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(words(c.line), c.want) << c.name;
  EXPECT_TRUE(cAdvMixer::isDelimeter(' ') && cAdvMixer::isDelimeter('\t') && cAdvMixer::isDelimeter('\n'));
  EXPECT_FALSE(cAdvMixer::isDelimeter('#') || cAdvMixer::isDelimeter('\r') || cAdvMixer::isDelimeter('x'));
}

// A line holds 510 characters: what follows them is read as the next line.
TEST(DevviewersMixScript, LinesOf510CharactersAndLonger) {
  // In the third case the first piece is the hash and 509 x, so the next one starts "xTIME", which
  // is no keyword. In the fourth, 509 blanks and the "T" fill the piece: "T" has no separator
  // behind it, "IME" means nothing, and the second TIME line gives the one block.
  const struct {
    const char* name;
    std::string text;
    int32_t blocks;
  } cases[] = {
      {"510 blanks, then a line", std::string(510, ' ') + "TIME 0\n", 1},
      {"a comment of 510 characters continues", "#" + std::string(509, 'x') + "TIME 0\n", 1},
      {"a comment of 511 characters swallows a character", "#" + std::string(510, 'x') + "TIME 0\n", 0},
      {"a word cut at 510 characters loses both halves", std::string(509, ' ') + "TIME 0\nTIME 0\n", 1},
      {"blank lines between", "\n\nTIME 0\n\n\nTIME 5\n", 2},
  };
  for (const auto& c : cases) {
    FakeMixer m;
    m.parseMixText(c.text.data(), c.text.size());
    EXPECT_EQ(blockCount(m), c.blocks) << c.name;
    // Parsing builds the chain and does not choose a block to wait for.
    EXPECT_EQ(m.pCurrent, nullptr) << c.name;
  }
}

TEST(DevviewersMixScript, KeywordsAndEntities) {
  const std::string text =
      "time INITIAL\n"
      "car1_begin\nRESOURCE a.bin\nPOLY2D_END\n"  // any _END closes, the car stays a car
      "SOUND_BEGIN\nFADEIN_BEGIN\nFADEIN_END\n"    // a begin drops the open sound
      "DURATION 40\n"                              // no entity open: ignored
      "TIME soon\n"
      "FADEOUT_BEGIN\nDURATION\nFADEOUT_END\n"     // a key without its value is ignored
      "TIME 250\n"
      "POLY2D_BEGIN\nCOLOR FIX 1 2 3 4\nPOLY2D_END";  // no newline: the closing word is lost
  FakeMixer m;
  m.parseMixText(text.data(), text.size());
  ASSERT_EQ(blockCount(m), 3);
  auto* first = static_cast<cAdvTime*>(m.anchor.next);
  auto* second = static_cast<cAdvTime*>(first->next);
  auto* third = static_cast<cAdvTime*>(second->next);
  EXPECT_EQ(first->slTime, cAdvTime::kInitial);
  // A time that cannot be read still opens a block, and the entities after it belong to that block
  // instead of the one before.
  EXPECT_EQ(second->slTime, cAdvTime::kNever);
  EXPECT_EQ(third->slTime, 250);
  // Children run from the last closed to the first.
  ASSERT_NE(first->child, nullptr);
  EXPECT_EQ(first->child->identify(), cAdvEntity::kENTITYID_FADE);
  ASSERT_NE(first->child->next, nullptr);
  EXPECT_EQ(first->child->next->identify(), cAdvEntity::kENTITYID_CAR1);
  EXPECT_STREQ(static_cast<cAdvCar*>(first->child->next)->szPath, "a.bin");
  // Two children and no more: the sound was dropped when the fade began, before any closing word
  // could attach it.
  EXPECT_EQ(first->child->next->next, nullptr);
  ASSERT_NE(second->child, nullptr);
  // DURATION without a value leaves the default in place, and the fade is still closed and
  // attached.
  EXPECT_EQ(static_cast<cAdvFade*>(second->child)->slDuration, cAdvFade::kDefaultDuration);
  EXPECT_EQ(static_cast<cAdvFade*>(second->child)->slDirection, 1);
  // The polygon was opened, but its closing word was lost at the end of the text, so it never
  // reached the block.
  EXPECT_EQ(third->child, nullptr);
  // Closed entities hang under their time block, never under the anchor.
  EXPECT_EQ(m.anchor.child, nullptr);
}

TEST(DevviewersMixScript, TimeValues) {
  // Leading digits are enough, so "12ms" gives 12, and a number too large for 32 bits is held at
  // 2147483647. A value such as -5 is refused, not stored, since negative values have meanings of
  // their own: -1 stands for INITIAL.
  const struct {
    const char* text;
    int32_t want;
  } cases[] = {{"0", 0}, {"1500", 1500}, {"initial", -1}, {"INITIAL", -1}, {"12ms", 12}, {"-5", cAdvTime::kNever},
               {"later", cAdvTime::kNever}, {"99999999999", 2147483647}};
  for (const auto& c : cases) {
    cAdvTime t;
    t.setTime(c.text);
    EXPECT_EQ(t.slTime, c.want) << c.text;
  }
  cAdvTime none;
  none.setTime(nullptr);
  EXPECT_EQ(none.slTime, cAdvTime::kNever);
}

// ---- The mixer over a scripted clock ----------------------------------------------------------

class DevviewersMixer : public clock_test::ClockFixture {
protected:
  // The clock is set up first and the car data is published before any test hands models to the
  // mixer. TearDown undoes this in the opposite order.
  void SetUp() override {
    ClockFixture::SetUp();
    db_ = carmodel_test::makeReferenceCarDB();
    // The process id as well: ctest runs each case in a process of its own, where the fixture
    // often stands at the same address, and cases running at once must not share the folder.
    dir_ = ::testing::TempDir() + "mixer_" + std::to_string(::getpid()) + "_" +
           std::to_string(reinterpret_cast<uintptr_t>(this)) + "/";
    std::string cmd = "mkdir -p " + dir_;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<Vec> points;
    // Forty points one unit apart along z: a straight drive that any car slot can use.
    for (int i = 0; i < 40; ++i) points.push_back(Vec{0, 0, static_cast<float>(i)});
    write("clip.bin", clipwriter::carClip(clipwriter::alongPoints(points), 0));
  }
  void TearDown() override {
    // The mixer lets go of its players before the car data is withdrawn. A test may already have
    // called terminate, so a second call has to be harmless.
    mixer_.terminate();
    db_->unpublish();
    ClockFixture::TearDown();
  }
  void write(const std::string& name, const clipwriter::Bytes& bytes) {
    FILE* f = std::fopen((dir_ + name).c_str(), "wb");
    // In a helper an ASSERT leaves the helper and not the test, so a test goes on after a failed
    // write, with the failure recorded.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Writes the script, then initializes and starts the mixer. Without models the table holds six
  // null pointers, which is enough for scripts of fades but not for cars that have to play.
  void start(const std::string& script, bool withModels) {
    write("clip.mix", clipwriter::Bytes(script.begin(), script.end()));
    cCarModel* models[6] = {};
    if (withModels) {
      for (int i = 0; i < 6; ++i) models[i] = &model_[i];
    }
    mixer_.initialize((dir_ + "clip.mix").c_str(), nullptr, models, 6, -1);
    mixer_.start();
  }
  // The slot counts from 1 as in the script, while aPlayer counts from 0: car(4) drives
  // aPlayer[3].
  std::string car(int slot) const {
    return "CAR" + std::to_string(slot) + "_BEGIN\nRESOURCE " + dir_ + "clip.bin\nCAR" + std::to_string(slot) +
           "_END\n";
  }
  void tick(uint32_t ms) {
    // The clock moves first, so the mixer sees the new time within the same tick. A step of 0
    // gives a first tick at the starting time.
    frame(ms);
    mixer_.tick();
    mixer_.update();
    mixer_.draw();
  }

  // The order of the members matters. The models take the address of spec_, so it stands before
  // them, and the mixer comes after the models so that it is destroyed before them.
  std::unique_ptr<carmodel_test::TreeCarDB> db_;
  cCarSpec spec_ = carmodel_test::referenceCarSpec();
  cCarModel model_[6] = {cCarModel{&spec_}, cCarModel{&spec_}, cCarModel{&spec_},
                         cCarModel{&spec_}, cCarModel{&spec_}, cCarModel{&spec_}};
  FakeMixer mixer_;
  std::string dir_;
};

TEST_F(DevviewersMixer, AnInitialFadeStartsInsideInitialize) {
  start("TIME INITIAL\nFADEIN_BEGIN\nFADEIN_END\nTIME 100\nFADEOUT_BEGIN\nFADEOUT_END\n", false);
  // The task exists before the first tick: an INITIAL block does not wait for the clock.
  ASSERT_EQ(taskCount(mixer_), 1);
  auto* fader = dynamic_cast<cAdvTaskFader*>(mixer_.tasks.getHead());
  ASSERT_NE(fader, nullptr);
  // A fade in runs from opaque black to a colour of all zeros, which is fully transparent.
  EXPECT_EQ(fader->colFrom, _sSerial::_sColor8::black);
  EXPECT_EQ(fader->colTo.ulColor, 0u);
  ASSERT_NE(mixer_.pCurrent, nullptr);
  // The fired block has been passed, and the mixer now waits for the one at 100.
  EXPECT_EQ(mixer_.pCurrent->slTime, 100);
  EXPECT_EQ(mixer_.slEffectInits, 1);
}

TEST_F(DevviewersMixer, BlocksFireOneATick) {
  start("TIME 0\nFADEIN_BEGIN\nFADEIN_END\nTIME 0\nFADEOUT_BEGIN\nFADEOUT_END\nTIME 200\nFADEIN_BEGIN\nFADEIN_END\n",
        false);
  // TIME 0 is not INITIAL: it waits for the first tick.
  EXPECT_EQ(taskCount(mixer_), 0);
  // The ticks fall at 0, 50, 100, 150, 200 and 250 ms. The second block is due at 0 as well but
  // has to wait for the tick at 50, and the third fires at 200. No fade reaches its default 500
  // ms, so the count does not fall.
  const int want[] = {1, 2, 2, 2, 3, 3};
  for (int t = 0; t < 6; ++t) {
    tick(t == 0 ? 0 : 50);
    EXPECT_EQ(taskCount(mixer_), want[t]) << "tick " << t + 1;
  }
  EXPECT_EQ(mixer_.pCurrent, nullptr);
  // The fades are still running. Without music the clip is over once no block is left, whatever
  // the tasks do.
  EXPECT_TRUE(mixer_.isEndAll());
}

TEST_F(DevviewersMixer, ACarOfSlot4StopsSlot2AndKeepsSlot1) {
  start("TIME 0\n" + car(1) + car(2) + "TIME 100\n" + car(4), true);
  tick(0);
  EXPECT_TRUE(mixer_.aPlayer[0].bPlaying);
  EXPECT_TRUE(mixer_.aPlayer[1].bPlaying);
  // secondSlot gives an index from 0, so 1 means the car of slot 2 and, further down, 3 means that
  // of slot 4.
  EXPECT_EQ(mixer_.secondSlot(), 1);
  tick(100);
  EXPECT_TRUE(mixer_.aPlayer[0].bPlaying);
  EXPECT_FALSE(mixer_.aPlayer[1].bPlaying);
  EXPECT_TRUE(mixer_.aPlayer[3].bPlaying);
  EXPECT_EQ(mixer_.secondSlot(), 3);
  ASSERT_NE(mixer_.pScene, nullptr);
  // Still two cars: slot 4 has taken the place of slot 2 in the scene, next to slot 1.
  ASSERT_EQ(mixer_.pScene->vCar.size(), 2u);
  EXPECT_EQ(mixer_.pScene->vCar[1].pState, &mixer_.aPlayer[3].carState);
}

TEST_F(DevviewersMixer, AThirdCarPlaysOutsideTheScene) {
  start("TIME 0\n" + car(1) + car(2) + car(6), true);
  tick(0);
  // Slots 2 and 6 start in the same block, so neither stops the other and all three cars play.
  EXPECT_TRUE(mixer_.aPlayer[0].bPlaying && mixer_.aPlayer[1].bPlaying && mixer_.aPlayer[5].bPlaying);
  // The scene takes the car of slot 1 and one more. Slot 2 gets that place although slot 6 is
  // playing too.
  ASSERT_EQ(mixer_.pScene->vCar.size(), 2u);
  EXPECT_EQ(mixer_.pScene->vCar[0].pState, &mixer_.aPlayer[0].carState);
  EXPECT_EQ(mixer_.pScene->vCar[1].pState, &mixer_.aPlayer[1].carState);
}

TEST_F(DevviewersMixer, MusicKeepsTheClipAliveUntilItsPlayEnd) {
  start("TIME 0\nFADEIN_BEGIN\nFADEIN_END\nTIME 90000\nFADEOUT_BEGIN\nFADEOUT_END\n", false);
  // The fake ignores the player it is given, so an empty one will do: its address alone tells the
  // mixer that there is music.
  caPlayADX player{};
  mixer_.pBgm = &player;
  mixer_.slStatus = ADXT_STAT_PLAYING;
  tick(0);
  EXPECT_FALSE(mixer_.isEndAll());
  mixer_.slStatus = ADXT_STAT_PLAYEND;  // blocks remain, the music ends
  // The end of the music ends the clip although the block at 90000 has not fired. The call also
  // clears pBgm, so isEndAll is no pure query.
  EXPECT_TRUE(mixer_.isEndAll());
  EXPECT_EQ(mixer_.pBgm, nullptr);
  // Without music the remaining block keeps it going.
  EXPECT_FALSE(mixer_.isEndAll());
}

TEST_F(DevviewersMixer, MusicPlayingAfterTheLastBlock) {
  start("TIME 0\nFADEIN_BEGIN\nFADEIN_END\n", false);
  caPlayADX player{};
  mixer_.pBgm = &player;
  mixer_.slStatus = ADXT_STAT_PLAYING;
  tick(0);
  EXPECT_EQ(mixer_.pCurrent, nullptr);
  // No block is left, but the music is still playing and holds the clip open.
  EXPECT_FALSE(mixer_.isEndAll());
  mixer_.slStatus = ADXT_STAT_STOP;
  EXPECT_TRUE(mixer_.isEndAll());
  // The player is a local of this test, so the mixer must drop it here, before TearDown runs.
  mixer_.terminate();
  EXPECT_EQ(mixer_.slStops, 1);
  EXPECT_EQ(mixer_.pBgm, nullptr);
}

TEST_F(DevviewersMixer, AScriptThatCannotBeOpenedIsOverAtOnce) {
  // No models and no start call either: a missing script must leave an empty chain and not fail.
  // With neither blocks nor music, the clip is over.
  mixer_.initialize((dir_ + "missing.mix").c_str(), nullptr, nullptr, 6, -1);
  EXPECT_EQ(blockCount(mixer_), 0);
  EXPECT_TRUE(mixer_.isEndAll());
  tick(0);
  EXPECT_TRUE(mixer_.isEndAll());
}

TEST_F(DevviewersMixer, SpeedAndSideSlideFromTheSavedStates) {
  start("TIME 0\n", false);
  // Speed is the step along z times 108. The side value is half the step along x without its sign:
  // 0.3 gives 0.15, a rear slide of 0.2 and a front slide of 0.8 times that, 0.16. For -0.5 it is
  // 0.25, which would give 0.6 and is held to 0.5, so the front gets 0.4.
  const struct {
    float dx, dz;
    float speed, rear, front;
  } cases[] = {
      {0.1f, 1.0f, 108.0f, 0.0f, 0.0f},   // side 0.05: below the threshold
      {0.3f, 0.5f, 54.0f, 0.2f, 0.16f},   // (0.15 - 0.1) x 4
      {-0.5f, 0.0f, 0.0f, 0.5f, 0.4f},    // 0.6 held to 0.5
      {0.0f, -2.0f, -216.0f, 0.0f, 0.0f},  // backwards
  };
  for (const auto& c : cases) {
    cAdvCarPlayer& p = mixer_.aPlayer[0];
    p.bPlaying = true;  // the player has no model: it plays nothing of its own
    // The car stands at x 10 and z 20 with no rotation, so the result must come from the
    // difference between the two states and not from the position itself.
    mixer_.aPrevState[0].matrix = _sSerial::_sMatrix34{{{1, 0, 0, 10}, {0, 1, 0, 0}, {0, 0, 1, 20}}};
    p.carState.matrix = _sSerial::_sMatrix34{{{1, 0, 0, 10 + c.dx}, {0, 1, 0, 0}, {0, 0, 1, 20 + c.dz}}};
    mixer_.update();
    EXPECT_NEAR(p.carState.speed, c.speed, 1e-3) << c.dx << " " << c.dz;
    EXPECT_NEAR(p.carState.tireSmoke[2], c.rear, 1e-5);
    EXPECT_NEAR(p.carState.tireSmoke[3], c.rear, 1e-5);
    EXPECT_NEAR(p.carState.tireSmoke[0], c.front, 1e-5);
    EXPECT_NEAR(p.carState.tireSmoke[1], c.front, 1e-5);
    // The state becomes the saved one.
    EXPECT_FLOAT_EQ(mixer_.aPrevState[0].matrix.m[2][3], 20 + c.dz);
  }
}

// A clip of two cars, fades and an overlay played over a scripted clock of 34 ms ticks; every
// tick one line: tick, blocks fired, tasks, the playing slots as bits, car 1's frame, its
// position along z, speed and rear slide, the scene's car count and the first fader's alpha.
// VANTOR_REWRITE_GOLDEN=1 writes the file anew.
TEST_F(DevviewersMixer, GoldenTraceOfAScriptedClip) {
  std::vector<Vec> weave;
  // z grows by 0.8 with every point while x goes 0, 0.4, 0.8 and back to 0, so the side movement
  // changes in size and direction along the way.
  for (int i = 0; i < 30; ++i) weave.push_back(Vec{0.4f * static_cast<float>(i % 3), 0, 0.8f * static_cast<float>(i)});
  write("weave.bin", clipwriter::carClip(clipwriter::alongPoints(weave), 0));
  start("TIME INITIAL\nFADEIN_BEGIN\nDURATION 300\nFADEIN_END\n"
        "TIME 0\nCAR1_BEGIN\nRESOURCE " + dir_ + "weave.bin\nFRAMESTEP 0.5\nCAR1_END\n" + car(2) +
            "TIME 200\nPOLY2D_BEGIN\nCOLOR LINEAR 0 0 0 0 255 255 255 255 10\nPOSITION FIX 10 10\nWIDTH FIX 5\n"
            "HEIGHT FIX 5\nDURATION 100\nPOLY2D_END\n"
            "TIME 400\n" + car(6) + "TIME 900\nFADEOUT_BEGIN\nFADEOUT_END\n",
        true);
  std::vector<devviewers_test::GoldenLine> got;
  // After the first tick 44 steps of 34 ms follow, 1496 ms in all. That covers the last block at
  // 900 and its fade of 500 ms.
  for (int t = 0; t < 45; ++t) {
    tick(t == 0 ? 0 : 34);
    int fired = 0;
    // pCurrent is the next block to fire, so the blocks before it have fired. Once it is null, the
    // loop counts the whole chain.
    for (const cAdvEntity* b = mixer_.anchor.next; b != nullptr && b != mixer_.pCurrent; b = b->next) ++fired;
    uint32_t playing = 0;
    // Bit 0 is slot 1: cars 1 and 2 together give 3, cars 1 and 6 give 33.
    for (int i = 0; i < 6; ++i) playing |= mixer_.aPlayer[i].bPlaying ? 1u << i : 0u;
    const cCarState& s = mixer_.aPlayer[0].carState;
    // The cast gives null when the list is empty or starts with another kind of task. The line
    // then carries -1, which no real alpha from 0 to 255 can be mistaken for.
    const auto* fader = dynamic_cast<const cAdvTaskFader*>(mixer_.tasks.getHead());
    got.push_back({static_cast<double>(t), static_cast<double>(fired), static_cast<double>(taskCount(mixer_)),
                   static_cast<double>(playing), mixer_.aPlayer[0].fFrame, s.matrix.m[2][3], s.speed, s.tireSmoke[2],
                   static_cast<double>(mixer_.pScene->vCar.size()),
                   fader != nullptr ? static_cast<double>(fader->currentColor().getAlpha()) : -1.0});
  }
  if (devviewers_test::rewritingGolden()) {
    ASSERT_TRUE(devviewers_test::writeGolden(
        MIXER_GOLDEN_FILE, "# tick fired tasks playing frame1 z1 speed1 slide1 scene_cars fade_alpha", got));
    // A run that writes the file has compared nothing, so it is reported as skipped and not as
    // passed.
    GTEST_SKIP() << "golden file written";
  }
  devviewers_test::expectGolden(got, MIXER_GOLDEN_FILE, 1e-3);
}

// ---- Entities ---------------------------------------------------------------------------------

TEST_F(DevviewersMixer, HeadlightControlAndStartFrames) {
  // ON and OFF both take control of the lights and differ in the second flag. NONE leaves no flag
  // at all.
  const struct {
    const char* headlight;
    const char* startFrame;
    uint32_t flags;
    bool plays;
  } cases[] = {
      {"ON", "0", cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED | cAdvCarPlayer::kLIGHT_FLAG_ON, true},
      {"off", "3", cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED, true},
      {"NONE", "5", 0u, true},
      {"ON", "later", 0u, false},  // never starts, touches nothing
  };
  for (const auto& c : cases) {
    cAdvCarPlayer player;
    player.initialize(nullptr, &model_[0]);
    // A flag set beforehand shows what exec does to it: a car that starts replaces all the flags,
    // so NONE ends at 0, while a car that does not start leaves this one standing.
    player.ulLightFlags = cAdvCarPlayer::kLIGHT_FLAG_KEEP_POPUP;
    cAdvCar e(0, &player);
    e.setResource((dir_ + "clip.bin").c_str());
    e.setHeadLight(c.headlight);
    e.setStartFrame(c.startFrame);
    e.exec();
    EXPECT_EQ(player.bPlaying, c.plays) << c.headlight << " " << c.startFrame;
    if (c.plays) {
      EXPECT_EQ(player.ulLightFlags, c.flags) << c.headlight;
      // Playback begins at the start frame and not at 0.
      EXPECT_FLOAT_EQ(player.fFrame, static_cast<float>(std::atoi(c.startFrame)));
      EXPECT_TRUE(player.clip.isLoaded());
    } else {
      EXPECT_EQ(player.ulLightFlags, cAdvCarPlayer::kLIGHT_FLAG_KEEP_POPUP);
      EXPECT_FALSE(player.clip.isLoaded());
    }
    player.terminate();
  }
}

TEST(DevviewersEntities, SettersOfNumbers) {
  // The index counts from 0, so 3 is the fourth car. The null player does no harm because exec is
  // not called here.
  cAdvCar car(3, nullptr);
  EXPECT_EQ(car.identify(), cAdvEntity::kENTITYID_CAR4);
  // Text that is no number leaves the step at its default of 1.
  car.setFrameStep("x");
  EXPECT_FLOAT_EQ(car.fFrameStep, 1.0f);
  car.setFrameStep("0.25");
  EXPECT_FLOAT_EQ(car.fFrameStep, 0.25f);
  cAdvFade fade(nullptr, 0);
  fade.setDuration("-1");
  // A negative duration is refused and the default of 500 stays.
  EXPECT_EQ(fade.slDuration, 500);
  fade.setDuration("1200");
  EXPECT_EQ(fade.slDuration, 1200);
  const std::string longPath(300, 'p');
  car.setResource(longPath.c_str());
  // A path of 300 characters is cut to 127, and strlen finds a closing zero after them.
  EXPECT_EQ(std::strlen(car.szPath), 127u);
}

TEST(DevviewersEntities, CameraModesAndACustomCameraWithoutPosition) {
  cCarState states[6];
  cCarState* table[6];
  for (int i = 0; i < 6; ++i) table[i] = &states[i];
  // The table is shared by all entities. It has to be filled before a BACKVIEW word is read,
  // because the setter takes its target from it.
  for (int i = 0; i < 6; ++i) cAdvEntity::_pCarStateTbl[i] = table[i];
  const struct {
    const char* word;
    int32_t mode;
    int32_t target;
  } cases[] = {{"STILL", 0, -1},         {"xsi", 1, -1},   {"BACKVIEW_CAR1", 2, 0}, {"BACKVIEW_CAR2", 2, 1},
               {"BACKVIEW_CAR4", 2, 3}, {"BACKVIEW_CAR6", 2, 5}, {"CUSTOM", 5, -1}, {"ANIMATION", 6, -1}};
  for (const auto& c : cases) {
    cAdvCamera e(nullptr);
    // Starting from CUSTOM shows that the next word really changes the mode: STILL has to bring it
    // back to 0.
    e.setCameraMode("CUSTOM");
    e.setCameraMode(c.word);
    EXPECT_EQ(e.slMode, c.mode) << c.word;
    if (c.target >= 0) {
      EXPECT_EQ(e.pTarget, &states[c.target]) << c.word;
    }
    e.setCameraMode("SIDEWAYS");  // another word leaves the mode
    EXPECT_EQ(e.slMode, c.mode) << c.word;
  }
  cMultiViewCamera camera;
  // The camera starts with a position operator and a roll, so the checks below can tell that exec
  // removed them and did not just find them empty.
  camera.attachPositionOperator(new cActVectorFix(), true);
  camera.fRoll = 0.5f;
  cAdvCamera e(&camera);
  e.setCameraMode("CUSTOM");
  const char* interest[] = {"FIX", "1", "2", "3"};
  e.setInterestOperator(cAdvEntity::createVectorOperator(interest, 4, nullptr));
  e.exec();
  EXPECT_EQ(camera.slMode, cMultiViewCamera::kMODE_CUSTOM);
  EXPECT_TRUE(camera.bModeChanged);
  // The entity has no position of its own, so the camera's old operator goes and is not kept as a
  // fallback.
  EXPECT_EQ(camera.pPositionOperator, nullptr);
  ASSERT_NE(camera.pInterestOperator, nullptr);
  EXPECT_EQ(e.pInterest, nullptr);  // the camera owns it now
  EXPECT_FLOAT_EQ(camera.fRoll, 0.0f);
  // The states are locals of this test. Left in the static table, their addresses would dangle for
  // whatever runs next in this process.
  for (cCarState*& s : cAdvEntity::_pCarStateTbl) s = nullptr;
}

// ---- Tasks ------------------------------------------------------------------------------------

cAdvTaskPoly2d* rectangle(int32_t origin, float x, float y, float w, float h) {
  auto* t = new cAdvTaskPoly2d();
  auto* p = new cActVector2dFix();
  p->vecValue = {x, y};
  auto* fw = new cActFloatFix();
  fw->fValue = w;
  auto* fh = new cActFloatFix();
  fh->fValue = h;
  t->attachPositionOperator(p, true);
  t->attachWidthOperator(fw, true);
  t->attachHeightOperator(fh, true);
  t->slOrigin = origin;
  return t;
}

TEST(DevviewersTasks, TheOriginTable) {
  // The position is 320, 240 and the size 100 by 50. CENTER moves x back by half the width, to
  // 270..370, and RIGHT by all of it, to 220..320. LOWER moves y back by the full height, to
  // 190..240.
  const struct {
    const char* word;
    float x0, x1, y0, y1;
  } cases[] = {
      {"UPPER_LEFT", 320, 420, 240, 290},   {"CENTER_LEFT", 320, 420, 215, 265},   {"LOWER_LEFT", 320, 420, 190, 240},
      {"UPPER_CENTER", 270, 370, 240, 290}, {"CENTER_CENTER", 270, 370, 215, 265}, {"LOWER_CENTER", 270, 370, 190, 240},
      {"UPPER_RIGHT", 220, 320, 240, 290},  {"CENTER_RIGHT", 220, 320, 215, 265},  {"LOWER_RIGHT", 220, 320, 190, 240},
      {"MIDDLE", 320, 420, 240, 290},
  };
  for (const auto& c : cases) {
    cAdvPoly2d e(nullptr);
    // Starting from LOWER_RIGHT shows that each word replaces the last one. The unknown MIDDLE
    // falls back to UPPER_LEFT, whereas an unknown camera mode leaves the old value.
    e.setOrigin("LOWER_RIGHT");
    e.setOrigin(c.word);
    std::unique_ptr<cAdvTaskPoly2d> t(rectangle(e.slOrigin, 320, 240, 100, 50));
    float x0, x1, y0, y1;
    t->calcCoordinate(x0, x1, y0, y1);
    EXPECT_FLOAT_EQ(x0, c.x0) << c.word;
    EXPECT_FLOAT_EQ(x1, c.x1) << c.word;
    EXPECT_FLOAT_EQ(y0, c.y0) << c.word;
    EXPECT_FLOAT_EQ(y1, c.y1) << c.word;
  }
  std::unique_ptr<cAdvTaskPoly2d> none(rectangle(4, 320, 240, 100, 50));
  none->attachWidthOperator(nullptr, true);
  // The outputs start at 1, so the zeros below prove that they are written even when the width is
  // missing.
  float x0 = 1, x1 = 1, y0 = 1, y1 = 1;
  none->calcCoordinate(x0, x1, y0, y1);
  EXPECT_EQ(x0 + x1 + y0 + y1, 0.0f);
}

TEST(DevviewersTasks, APolygonWithoutColourIsNeverComplete) {
  cPetitTaskManager tasks;
  cAdvPoly2d e(&tasks);
  const char* pos[] = {"FIX", "10", "20"};
  e.setPositionOperator(cAdvEntity::createVector2dOperator(pos, 3, nullptr));
  const char* size[] = {"FIX", "30"};
  // Width and height read the same words, but each gets an operator of its own.
  e.setWidthOperator(cAdvPoly2d::createSizeOperator(size, 2));
  e.setHeightOperator(cAdvPoly2d::createSizeOperator(size, 2));
  // A size takes FIX but not LINEAR, for which no operator is made.
  const char* other[] = {"LINEAR", "30"};
  EXPECT_EQ(cAdvPoly2d::createSizeOperator(other, 2), nullptr);
  e.exec();
  auto* t = dynamic_cast<cAdvTaskPoly2d*>(tasks.getHead());
  ASSERT_NE(t, nullptr);
  // Without a texture exec creates the plain task and not the textured one.
  EXPECT_EQ(dynamic_cast<cAdvTaskPoly2dTex*>(t), nullptr);
  // Position, width and height are there, so the missing colour is what keeps the set incomplete.
  EXPECT_FALSE(t->hasAllOperators());
  EXPECT_NE(t->pPosition, nullptr);
  // exec passes the operator on to the task and clears its own pointer, which leaves a single
  // owner.
  EXPECT_EQ(e.pPosition, nullptr);
}

TEST(DevviewersTasks, TextureCoordinatesInTexels) {
  cAdvTaskPoly2dTex t;
  // The corners run left to right, then top to bottom: an odd k is on the right and k from 2 on is
  // at the bottom.
  const float corners[4][2] = {{0, 0}, {64, 0}, {0, 32}, {64, 32}};
  cActVector2d* ops[4];
  for (int k = 0; k < 4; ++k) {
    auto* op = new cActVector2dFix();
    op->vecValue = {corners[k][0], corners[k][1]};
    ops[k] = op;
  }
  t.attachTexCoordOperator(ops[0], ops[1], ops[2], ops[3], true);
  const float want[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    float u, v;
    // Texels are divided by the texture's size: 64 / 64 and 32 / 32 give 1 at the far corner.
    t.texCoord(k, 64, 32, u, v);
    EXPECT_FLOAT_EQ(u, want[k][0]) << k;
    EXPECT_FLOAT_EQ(v, want[k][1]) << k;
    t.texCoord(k, 0, 0, u, v);  // a texture without texels: no division
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
  }
  t.attachTexCoordOperator(nullptr, nullptr, nullptr, nullptr, true);
  float u, v;
  // The texel is 1 in both directions, so a texture of 4 by 2 gives 1 / 4 and 1 / 2.
  t.texCoord(3, 4, 2, u, v);  // a missing operator: one texel
  EXPECT_FLOAT_EQ(u, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

class DevviewersFader : public clock_test::ClockFixture {};

TEST_F(DevviewersFader, AFadeOutOverOneSecond) {
  cAdvTaskFader f;
  // A fade out goes from transparent to black, the reverse of the fade in.
  f.initialize(_sSerial::_sColor8{0u}, _sSerial::_sColor8::black, 1000);
  const struct {
    uint32_t ms;
    int alpha;
    bool finished;
  } steps[] = {{0, 0, false}, {500, 127, false}, {499, 254, false}, {1, 255, false}, {1, 255, true}, {500, 255, true}};
  for (const auto& s : steps) {
    frame(s.ms);
    f.onUpdate();
    EXPECT_EQ(f.currentColor().getAlpha(), s.alpha) << f.slElapsed;
    EXPECT_EQ(f.currentColor().getRed(), 0);
    EXPECT_EQ(f.isFinished(), s.finished) << f.slElapsed;
  }
  EXPECT_EQ(f.fade(0, 255, 500), 127);
  // Past the duration the value stays at its end, falling or rising: 2000 of 1000 ms gives 0 and
  // does not go below it.
  EXPECT_EQ(f.fade(255, 0, 2000), 0);
  EXPECT_EQ(f.fade(0, 255, 3000), 255);
}

}  // namespace
