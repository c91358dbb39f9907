// The demo viewer without a display: its mode table, the error requests, the cut name's parts,
// the time bar's thumb, clicks, drag, play and skip buttons and keys, the failed loads, the
// course label and the messages of the common page's "save"; started by the developer menu's
// mode 12.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/system/System.h"
#include "game/character/DemoDatabase.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devviewers/SeqDemoViewer.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/devtools/DebuggerFixture.h"
#include "game/util/ui/SimpleButton.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UITextBox.h"

namespace {

using Viewer = seqDemoViewer;

// Each case gets its own viewer and drives it by direct calls: runMode() stands for one tick of
// the mode table, and stepTimeBar() takes a hand-filled sBarInput in place of the mouse and keys.
// The state a case builds up, such as frame, drag and play button, therefore lasts from one call
// to the next within that case only.
class DemoViewer : public ::testing::Test {
protected:
  void SetUp() override {
    // The window width is a static shared by the whole test program, so it is kept here and put
    // back in TearDown. The bar positions expected below depend on the 1360: the right edge is
    // 1360 - 32 = 1328.
    savedX_ = _sSystem::ulWindowSizeX;
    _sSystem::ulWindowSizeX = 1360;
    viewer_ = std::make_unique<Viewer>();
  }
  void TearDown() override {
    viewer_.reset();
    _sSystem::ulWindowSizeX = savedX_;
  }
  // A bar over `frames` frames at frame `at`.
  void bar(int32_t frames, int32_t at) {
    // The count comes first because setCurrentFrame() holds the frame within 0 to count - 1.
    // bar(10, 7) gives frames 0 to 9 and stands on 7.
    viewer_->setBarFrameCount(frames);
    viewer_->initializeTimeBar();
    viewer_->setCurrentFrame(at);
  }
  uint32_t savedX_ = 0;
  std::unique_ptr<Viewer> viewer_;
};

TEST_F(DemoViewer, TheModeTableRunsOneModeATick) {
  Viewer& v = *viewer_;
  EXPECT_EQ(v.getMode(), Viewer::kMODE_INITIALIZE);
  EXPECT_EQ(v.getLoadFlag(), 2);
  EXPECT_TRUE(v.isCourseVisible());
  // A tick runs the current mode and then takes over the requested one, so mode 0 and its handover
  // to stand-by fit into a single call.
  v.runMode();
  EXPECT_EQ(v.getMode(), Viewer::kMODE_STAND_BY) << "mode 0 hands over to stand-by";
  v.runMode();
  EXPECT_EQ(v.getMode(), Viewer::kMODE_STAND_BY);
  struct Case {
    int32_t mode;
    const char* text;
  };
  const Case cases[] = {{Viewer::kMODE_SCENE_TEST_BROWSE_FOLDER, "フォルダ指定の読み込みには対応しなくなりました"},
                        {Viewer::kMODE_SCENE_TEST_LOAD_RESOURCE, "フォルダ指定の読み込みには対応しなくなりました"}};
  // Two ticks per case: the first takes over the requested mode, the second runs it, and the error
  // it asks for is taken over in that same tick. The second case starts from the error mode the
  // first one left, so a request also leads out of that mode.
  for (const Case& c : cases) {
    v.setNextMode(c.mode);
    v.runMode();
    ASSERT_EQ(v.getMode(), c.mode);
    v.runMode();
    EXPECT_EQ(v.getMode(), Viewer::kMODE_ERROR) << c.mode;
    EXPECT_STREQ(v.getErrorText(), c.text);
  }
  // The second tick is the one that would run an entry for mode 9. The mode number stays as it was
  // set, with no fall back to stand-by or error.
  v.setNextMode(9);
  v.runMode();
  v.runMode();
  EXPECT_EQ(v.getMode(), 9) << "a mode past the table runs nothing";
}

TEST_F(DemoViewer, ErrorRequestsKeepAtMost255Characters) {
  Viewer& v = *viewer_;
  // A null text still requests the error mode and leaves an empty message. No tick runs here, so
  // the request shows in getNextMode() and not yet in getMode().
  v.requestErrorMode(nullptr);
  EXPECT_STREQ(v.getErrorText(), "");
  EXPECT_EQ(v.getNextMode(), Viewer::kMODE_ERROR);
  const std::string longText(400, 'x');
  v.requestErrorMode(longText.c_str());
  EXPECT_EQ(std::strlen(v.getErrorText()), 255u);
}

// The pack is the text before the first "_", the box the text before the third, and the cut the
// number at the end. CIR01_AB_C_D_001 gives CIR01, CIR01_AB_C and 1; the fourth part, D, goes into
// none of the outputs.
TEST(DemoViewerName, TheCutNamesParts) {
  struct Case {
    const char* name;
    bool ok;
    const char* pack;
    const char* box;
    long cut;
  };
  const Case cases[] = {
      {"CIR01_AB_C_D_001", true, "CIR01", "CIR01_AB_C", 1},
      {"TAT00_1T_X_Y_120", true, "TAT00", "TAT00_1T_X", 120},
      {"CIR01_AB_C", false, "", "", 0},  // two "_"
      {"ab", false, "", "", 0},          // shorter than three
      {"", false, "", "", 0},
      {"A_B_C_x1y", false, "", "", 0},   // no number at the end
  };
  for (const Case& c : cases) {
    char pack[64] = {};
    char box[64] = {};
    // Starts at a value that no good row expects, so a cut that was never written shows up.
    long cut = -1;
    EXPECT_EQ(Viewer::parseCutName(c.name, pack, sizeof pack, box, sizeof box, cut), c.ok) << c.name;
    // For a refused name only the return value counts. The empty strings and zeros in those rows
    // are fillers, and nothing is promised about the outputs.
    if (!c.ok) continue;
    EXPECT_STREQ(pack, c.pack) << c.name;
    EXPECT_STREQ(box, c.box) << c.name;
    EXPECT_EQ(cut, c.cut) << c.name;
  }
  char name[32] = "CIR01@AB@C_D_001";
  // Works in place on a writable buffer and turns each "@" here into "_", which gives the form
  // parseCutName() splits.
  Viewer::replaceAtSigns(name, sizeof name);
  EXPECT_STREQ(name, "CIR01_AB_C_D_001");
}

TEST_F(DemoViewer, TheThumbAndAClickBesideIt) {
  bar(100, 0);
  Viewer& v = *viewer_;
  EXPECT_FLOAT_EQ(v.getBarLeft(), 256.0f);
  EXPECT_FLOAT_EQ(v.getBarRight(), 1360.0f - 32.0f);
  EXPECT_FLOAT_EQ(v.getBarWidth(), 1360.0f - 32.0f - 256.0f);
  const float w = v.getBarWidth();
  // The bar is 1072 wide and the thumb 16, which leaves 1056 to travel, or 10.56 for each of the
  // 100 frames. Frame 40 puts the thumb's left edge at 256 + 422.4 = 678.4.
  v.setCurrentFrame(40);
  float left = 0.0f;
  float right = 0.0f;
  v.getTimeBarThumbX(left, right);
  EXPECT_FLOAT_EQ(left, 256.0f + (w - 16.0f) / 100.0f * 40.0f);
  EXPECT_FLOAT_EQ(right, left + 16.0f);
  for (int32_t n : {0, 7, 63, 99}) {
    // The frame set here also differs from the expected one, so a click that is ignored cannot
    // pass.
    v.setCurrentFrame(n == 0 ? 50 : 0);  // the thumb away from the click
    Viewer::sBarInput in;
    in.ulDragFlags = cMouseDrag::kFLAG_PENDING;
    // A click aims at the thumb's middle, hence 264 = 256 + 8. Frame 7 lies at 264 + 73.92 =
    // 337.92, and the extra 0.01 keeps a float error from falling just short of it.
    in.fMouseX = 264.0f + (w - 16.0f) * static_cast<float>(n) / 100.0f + 0.01f;
    in.fMouseY = 24.0f;
    v.stepTimeBar(in);
    EXPECT_EQ(v.getCurrentFrame(), n);
  }
  // Off the bar's height nothing happens.
  Viewer::sBarInput below;
  // The x of 900 would select frame 60 if the height were ignored, so the frame staying at 99
  // shows that y alone rules the click out.
  below.ulDragFlags = cMouseDrag::kFLAG_PENDING;
  below.fMouseX = 900.0f;
  below.fMouseY = 40.0f;
  v.stepTimeBar(below);
  EXPECT_EQ(v.getCurrentFrame(), 99);
}

TEST_F(DemoViewer, ADragOnTheThumbMapsTheWholeBar) {
  bar(101, 0);
  Viewer& v = *viewer_;
  Viewer::sBarInput start;
  // A drag begins only if its start point lies on the thumb. At frame 0 the thumb covers 256 to
  // 272, so 260 takes hold of it.
  start.ulDragFlags = cMouseDrag::kFLAG_START | cMouseDrag::kFLAG_DRAG;
  start.fDragStartX = 260.0f;
  start.fDragStartY = 20.0f;
  start.fDragX = 260.0f;
  v.stepTimeBar(start);
  EXPECT_TRUE(v.isDragging());
  struct Case {
    float x;
    int32_t frame;
  };
  const float w = v.getBarWidth();
  // Unlike a click, a drag is measured over the full bar from 256 to 1328, without the thumb's
  // half width. The middle, 792, gives frame 50 and the right edge frame 100; positions beyond
  // either end are held at the first or last frame.
  const Case cases[] = {{256.0f + w / 2.0f, 50}, {256.0f + w, 100}, {100.0f, 0}, {5000.0f, 100}};
  for (const Case& c : cases) {
    Viewer::sBarInput in;
    in.ulDragFlags = cMouseDrag::kFLAG_DRAG;
    in.fDragX = c.x;
    // Far below the bar on purpose: once a drag has begun, the mouse may leave the bar's height
    // without ending it.
    in.fMouseY = 300.0f;
    v.stepTimeBar(in);
    EXPECT_EQ(v.getCurrentFrame(), c.frame) << c.x;
  }
  // An input without the drag flag is what ends a drag.
  v.stepTimeBar(Viewer::sBarInput{});
  EXPECT_FALSE(v.isDragging()) << "the drag ended";
  // A drag that starts off the thumb moves nothing.
  v.setCurrentFrame(0);
  // Frame 0 puts the thumb back at 256 to 272, which 800 misses. The y is unchanged from the drag
  // that worked, so x alone decides.
  start.fDragStartX = 800.0f;
  v.stepTimeBar(start);
  EXPECT_FALSE(v.isDragging());
}

TEST_F(DemoViewer, PlayStopsAtTheLastFrameAndPlayThereStartsOver) {
  bar(10, 7);
  Viewer& v = *viewer_;
  Viewer::sBarInput click;
  click.bPlayClicked = true;
  // The click starts playing and the same step already advances, from 7 to 8.
  v.stepTimeBar(click);
  EXPECT_EQ(v.getPlayButton().slState, 1);
  EXPECT_EQ(v.getCurrentFrame(), 8);
  v.stepTimeBar({});
  EXPECT_EQ(v.getCurrentFrame(), 9);
  EXPECT_EQ(v.getPlayButton().slState, 1);
  // Reaching the last frame and stopping are two steps: the button still reads 1 when frame 9 is
  // reached, and drops to 0 on the next step, which has no frame left to go to.
  v.stepTimeBar({});
  EXPECT_EQ(v.getCurrentFrame(), 9) << "playing into the last frame stops there";
  EXPECT_EQ(v.getPlayButton().slState, 0);
  // This step only rewinds. The frame is 0 after it, not 1, unlike the click at frame 7, which
  // advanced at once.
  v.stepTimeBar(click);
  EXPECT_EQ(v.getCurrentFrame(), 0) << "play at the last frame starts over";
  EXPECT_EQ(v.getPlayButton().slState, 1);
  v.stepTimeBar({});
  EXPECT_EQ(v.getCurrentFrame(), 1);
  v.stepTimeBar(click);
  EXPECT_EQ(v.getPlayButton().slState, 0) << "a click pauses";
  EXPECT_EQ(v.getCurrentFrame(), 1);
}

TEST_F(DemoViewer, SkipButtonsAndArrowKeys) {
  bar(30, 12);
  Viewer& v = *viewer_;
  struct Case {
    bool skipStart, skipEnd, left, right;
    int32_t from, to;
  };
  // Play is never clicked here, so each change of frame comes from the one input set. With 30
  // frames the last is 29, and the arrow keys stop at 0 and 29 instead of wrapping round.
  const Case cases[] = {{true, false, false, false, 12, 0},  {false, true, false, false, 12, 29},
                        {false, false, true, false, 12, 11}, {false, false, true, false, 0, 0},
                        {false, false, false, true, 29, 29}, {false, false, false, true, 3, 4}};
  for (const Case& c : cases) {
    v.setCurrentFrame(c.from);
    Viewer::sBarInput in;
    in.bSkipStartClicked = c.skipStart;
    in.bSkipEndClicked = c.skipEnd;
    in.bLeftRepeat = c.left;
    in.bRightRepeat = c.right;
    v.stepTimeBar(in);
    EXPECT_EQ(v.getCurrentFrame(), c.to) << c.from;
  }
  // The limit sits in setCurrentFrame() itself, so it holds for callers that do not come through
  // the time bar.
  v.setCurrentFrame(500);
  EXPECT_EQ(v.getCurrentFrame(), 29) << "frames are kept within the cut";
  v.setCurrentFrame(-3);
  EXPECT_EQ(v.getCurrentFrame(), 0);
}

TEST_F(DemoViewer, LoadsThatFailGoToTheErrorMode) {
  Viewer& v = *viewer_;
  struct Case {
    const char* name;
    const char* text;
  };
  // An empty list copies an empty name; a name without its parts; a pack the archive lacks.
  const Case cases[] = {{"", "そのカットは見つかりません"},
                        {"CIR01_AB", "そのカットは見つかりません"},
                        {"ZZZ01_AB_C_D_001", "そのカットは見つかりません"}};
  // Mode 0 hands over to stand-by by itself, so it has to be done with before a load is requested.
  v.runMode();  // the first tick's mode 0
  for (const Case& c : cases) {
    v.setCutName(c.name);
    v.setNextMode(Viewer::kMODE_LOAD_RESOURCE);
    v.runMode();
    ::testing::internal::CaptureStderr();
    // The first tick only took over the load mode; the load runs in this one, so this is the call
    // whose stderr output is caught and dropped.
    v.runMode();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(v.getMode(), Viewer::kMODE_ERROR) << c.name;
    EXPECT_STREQ(v.getErrorText(), c.text) << c.name;
  }
}

TEST(DemoViewerLabel, TheCourseLabelNamesTimeAndWeather) {
  cCourseData record;
  std::strcpy(record.szName, "Ringwood");
  struct Case {
    int32_t time, weather;
    const char* text;
  };
  // Time 0 is 昼 (day) and 1 is 夜 (night); weather 0 is 晴 (clear) and 1 is 雨 (rain). The four rows
  // cover every pairing, so swapped arguments would show in the middle two.
  const Case cases[] = {{0, 0, "Ringwood 昼 晴"}, {1, 0, "Ringwood 夜 晴"}, {0, 1, "Ringwood 昼 雨"}, {1, 1, "Ringwood 夜 雨"}};
  for (const Case& c : cases) {
    char out[64];
    Viewer::courseLabel(&record, c.time, c.weather, out, sizeof out);
    EXPECT_STREQ(out, c.text);
  }
}

// The common page's "save" under a renderer debugger, clicked with the mouse: the course record
// of the demo database's course gives the shader configuration file of the current time and
// weather that the message names. The course model has nothing to write, so each save reports
// its failure.
class DemoViewerSave : public devtools_test::DebuggerFrames {
protected:
  void SetUp() override {
    // The base fixture comes first, since the panel and the message box read by lines() depend on
    // its debugger. TearDown runs the other way round and ends with the base.
    DebuggerFrames::SetUp();
    courses_.slCourseCount = 2;
    courses_.pCourses = std::make_unique<cCourseData[]>(2);
    // Every environment gets file names with its own number, so the name in a message tells which
    // environment was looked up. Only record 1 is filled; record 0 keeps its defaults.
    for (int32_t env = 0; env < cCourseData::kEnvironmentMax; ++env) {
      std::snprintf(courses_.pCourses[1].szEnvironment[env][kShaderSlot], cCourseData::kPathSize, "shader_%d.kbo", env);
      std::snprintf(courses_.pCourses[1].szEnvironment[env][kToneSlot], cCourseData::kPathSize, "tone_%d.peo", env);
    }
    // The database pointer refers to a member of this fixture, so TearDown must clear it before
    // the fixture is destroyed.
    cCourseDB::_pInstance = &courses_;
    viewer_ = std::make_unique<seqDemoViewer>();
    viewer_->initGui();
    viewer_->getEditor()->getTabUI()->minimize(false);
    viewer_->setCourseModel(new cCourseModel);
  }
  void TearDown() override {
    // The viewer was never created as a sequence, so its end does not release what the
    // fixture gave it: the course model and the panel.
    viewer_->setCourseModel(nullptr);
    viewer_->termGui();
    viewer_.reset();
    cCourseDB::_pInstance = nullptr;
    // These are statics that the cases change; without the reset the next test would start on
    // another course, time or weather.
    cDemoDatabase::courseIndex = cDemoDatabase::courseTime = cDemoDatabase::courseWeather = 0;
    DebuggerFrames::TearDown();
  }
  // A click in the middle of a control: pressed in one frame, released in the next, the panel
  // read after each.
  void clickOn(const iUIControl* control) {
    // Positions are relative to the parent, so the middle is half the size plus the position of
    // the control and of every parent. A control of 40 by 20 at (10, 5) in a panel at (100, 50) is
    // clicked at (130, 65).
    _sSerial::_sVector2d p = control->getSize();
    p = {p.x / 2.0f, p.y / 2.0f};
    for (const iUIControl* c = control; c != nullptr; c = c->getParent()) {
      p = {p.x + c->getPosition().x, p.y + c->getPosition().y};
    }
    ui_test::SyntheticInput::move(static_cast<int>(p.x), static_cast<int>(p.y));
    // The loop ends with the button up, so a later clickOn() starts with a fresh press.
    for (const bool down : {true, false}) {
      ui_test::SyntheticInput::button(down);
      frame();
      viewer_->updateGui();
    }
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    const cTextBoxUI* box = debugger->getStdout();
    // Copies the texts, so a list taken before a click can be compared with one taken after it.
    // Without a message box the list is empty.
    for (uint32_t i = 0; box != nullptr && i < box->getLineNumber(); ++i) out.push_back(box->getLine(i)->getText());
    return out;
  }
  static constexpr int32_t kToneSlot = cCourseModel::kFILE_TONE;
  static constexpr int32_t kShaderSlot = cCourseModel::kFILE_SHADER_CONFIG;
  cCourseDB courses_;
  std::unique_ptr<seqDemoViewer> viewer_;
};

TEST_F(DemoViewerSave, TheMessageNamesTheShaderFileOfTheTimeAndWeather) {
  struct Case {
    int32_t time, weather;
    const char* file;
  };
  // The environment index is time * 2 + weather: time 1 with weather 0 reads entry 2,
  // shader_2.kbo.
  const Case cases[] = {{0, 0, "shader_0.kbo"}, {0, 1, "shader_1.kbo"}, {1, 0, "shader_2.kbo"}, {1, 1, "shader_3.kbo"}};
  cDemoDatabase::courseIndex = 1;
  for (const Case& c : cases) {
    cDemoDatabase::courseTime = c.time;
    cDemoDatabase::courseWeather = c.weather;
    // Has to follow the change of time and weather: this call picks the file name and sets whether
    // the save button reacts.
    viewer_->onLoadShaderConfig();
    ASSERT_TRUE(viewer_->getSaveButton()->isEnableReactUser()) << c.file;
    const size_t before = lines().size();
    clickOn(viewer_->getSaveButton());
    const std::vector<std::string> after = lines();
    // Must stop the case on failure, because the two checks below index the new lines, which begin
    // at position before.
    ASSERT_EQ(after.size(), before + 2) << c.file << ": the shader and tone lines";
    EXPECT_EQ(after[before], std::string("シェーダ設定 ") + c.file + " の保存に失敗しました。");
    EXPECT_EQ(after[before + 1], "色調設定の保存はされません。ご注意ください") << "no tone adjuster";
  }
}

TEST_F(DemoViewerSave, ACourseWithoutARecordCannotBeSaved) {
  // The table holds two courses, so 5 finds no record. That must end in disabled buttons and a
  // message, not in a read beyond the array.
  cDemoDatabase::courseIndex = 5;  // past the table
  viewer_->onLoadShaderConfig();
  EXPECT_FALSE(viewer_->getSaveButton()->isEnableReactUser());
  EXPECT_FALSE(viewer_->getLoadButton()->isEnableReactUser());
  // back() on an empty list is undefined, so the case ends here if nothing was written.
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "COURSE_DATA.ini に ShaderConfig の項目がありません。修正してください。");
  const size_t before = lines().size();
  // Clicks the disabled button anyway: the click must not reach the save code, which would add
  // lines.
  clickOn(viewer_->getSaveButton());
  EXPECT_EQ(lines().size(), before) << "no message";
  EXPECT_EQ(viewer_->getCourseText()->getText(), " 昼 晴") << "a label without a name";
}

TEST(DemoViewerTool, TheMenuStartsItForModeTwelve) {
  const sDevTool* tool = devtool::byMode(12);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqDemoViewer");
  // The factory returns a raw pointer that the caller owns. It is held as a cSequence, the type
  // the menu table works with, and the cast below only looks at its real type.
  std::unique_ptr<cSequence> made(tool->pfnCreate());
  EXPECT_NE(dynamic_cast<seqDemoViewer*>(made.get()), nullptr);
  EXPECT_STREQ(seqDemoViewer::voicePathRival, "VC:RIVAL:");
  EXPECT_STREQ(seqDemoViewer::voicePathTimeAttack, "VC:TIMEATTACK:");
}

}  // namespace
