// The replay-camera editor's parts without a window: the region search over scripted ghosts,
// the ghost list's header filter, the status range, the key panel's edits, the region markers'
// crossing search and drags, the timeline controls and the capture tester's file names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <X11/keysym.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/System.h"
#include "game/camera/LibRepCam.h"
#include "game/devtests/BlinkTextUI.h"
#include "game/devtests/LayeredTextureUI.h"
#include "game/devtests/RegMarker.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/RepCapTester.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/devtests/TrackerListUI.h"
#include "game/devtests/TrackerUI.h"
#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/tests/devtests/ReplayEditFixture.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using namespace replayedit_test;
using LibRepCam::cCam;
using LibRepCam::cExecutor;
using LibRepCam::sFrame;
using Selector = seqReplayCameraEdit::cResourceSelector;

// With the fixture's radius of 50 the ring is about 314 long, so neighbouring points lie about
// 3.14 apart. At a quarter point per frame a lap takes 400 frames, or 4000 ms at 10 ms a frame;
// the expected times below follow from this.
constexpr int32_t kPoints = 100;

// ---- the region search

struct RegionCase {
  const char* name;
  bool backward;       // the car drives down the path
  int32_t frames;      // 10 ms apart, a quarter point each
  // For a car driving down the path a is the larger index: the reverse case enters at 20.1 and
  // leaves at 10.1.
  float a, b;          // the range in driving order
  bool found;
  // Race times in milliseconds, taken from the records just before the crossings. In the reverse
  // case the second lap passes 20.1 at frame 719.6 and 10.1 at frame 759.6, so the region starts
  // at 7190 and lasts 400.
  unsigned long start, length;
};

// The cases differ only in numbers, so one body runs them all and the case's name becomes the
// test's name.
class RegionSearch : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionSearch, FindsTheFollowedCarsLastPass) {
  const RegionCase& c = GetParam();
  const auto path = ringPath(kPoints);
  // The position grows past the ring's point count, or falls below zero when backward, without
  // being wrapped here; ringPoint turns it into an angle, so 110 and 10 give the same place.
  const auto position = [&](int32_t, int32_t f) {
    const float p = 0.25f * static_cast<float>(f);
    return c.backward ? static_cast<float>(kPoints) - p : p;
  };
  const auto ghost = loadGhost(ghostFile(0x20200, 0, 0, c.frames, 1, kPoints, position, [](int32_t f) { return 10 * f; }));
  ASSERT_NE(ghost, nullptr);
  // The start values are unlike the expected results, so a search that reports success without
  // writing its outputs fails the checks below.
  unsigned long start = 12345;
  unsigned long length = 678;
  EXPECT_EQ(seqReplayCameraEdit::findRegion(ghost.get(), path.get(), false, c.a, c.b, start, length), c.found);
  EXPECT_EQ(start, c.start);
  EXPECT_EQ(length, c.length);
}

// Two laps (800 frames): the second lap's pass counts. A range over the path's end is taken
// from a start crossing before its end crossing: the first lap's 95 to the second lap's 5.
// Without any crossing the whole recording is the window.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionSearch,
    ::testing::Values(RegionCase{"forward", false, 800, 10.1f, 20.1f, true, 4400, 400},
                      RegionCase{"reverse", true, 800, 20.1f, 10.1f, true, 7190, 400},
                      RegionCase{"past_the_last_point", false, 800, 95.1f, 105.1f, true, 3800, 400},
                      RegionCase{"no_crossing", false, 161, 60.1f, 70.1f, true, 0, 1600}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(RegionSearchEdges, NoRegionWithoutGhostFramesPointsOrFollowedCar) {
  const auto ring = ringPath(kPoints);
  const auto lap = [](int32_t, int32_t f) { return 0.25f * static_cast<float>(f); };
  const auto time = [](int32_t f) { return 10 * f; };
  const auto ghost = loadGhost(ghostFile(0x20200, 0, 0, 400, 1, kPoints, lap, time));
  ASSERT_NE(ghost, nullptr);
  // Small marker values again: after the call without a ghost they must still be 7 and 8, as that
  // call returns before it writes its outputs.
  unsigned long start = 7;
  unsigned long length = 8;
  EXPECT_FALSE(seqReplayCameraEdit::findRegion(nullptr, ring.get(), false, 10.1f, 20.1f, start, length));
  EXPECT_EQ(start, 7u) << "untouched without a ghost";
  EXPECT_EQ(length, 8u);
  // A path of no points or one point: "add N while p < 0" would never end; it has no region.
  for (int32_t points : {0, 1}) {
    const auto path = ringPath(points);
    EXPECT_FALSE(seqReplayCameraEdit::findRegion(ghost.get(), path.get(), false, 0.0f, 0.5f, start, length)) << points;
  }
  // A ghost of no frames is still a loadable file, with a header and no records, so the search
  // itself has to refuse it.
  const auto empty = loadGhost(ghostFile(0x20200, 0, 0, 0, 1, kPoints, lap, time));
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(seqReplayCameraEdit::findRegion(empty.get(), ring.get(), false, 10.1f, 20.1f, start, length));
  // The own-car index comes from the file: one outside the cars names no record.
  const auto stray = loadGhost(ghostFile(0x20200, 0, 5, 400, 1, kPoints, lap, time));
  // The file loads although it names car 5 as the followed one and holds a single car; the index
  // is checked when records are looked up, not at loading.
  ASSERT_NE(stray, nullptr);
  EXPECT_FALSE(seqReplayCameraEdit::findRegion(stray.get(), ring.get(), false, 10.1f, 20.1f, start, length));
  float min = -1.0f;
  float max = -1.0f;
  // followedRange still returns true here. Its minimum starts at the last index, 99, and its
  // maximum at 0, and both stay there when no record is read, so a minimum above the maximum means
  // that nothing was measured.
  ASSERT_TRUE(seqReplayCameraEdit::followedRange(stray.get(), ring.get(), min, max));
  EXPECT_EQ(min, static_cast<float>(kPoints - 1)) << "no record read";
  EXPECT_EQ(max, 0.0f);
}

// A damaged recording may put the followed car anywhere: far away (a path index far outside the
// path), at infinity or nowhere (not a number). Each gives a region or none, and returns; a
// region found still runs between race times of the followed car's records.
TEST(RegionSearchEdges, PositionsFarAwayInfiniteOrNotANumberGiveARegionOrNone) {
  // The ring, the lap and the times are the ordinary ones; one record per case is then
  // overwritten, so whatever goes wrong comes from that single position.
  const auto ring = ringPath(kPoints);
  const auto lap = [](int32_t, int32_t f) { return 0.25f * static_cast<float>(f); };
  const auto time = [](int32_t f) { return 10 * f; };
  // Two laps, so that the range has crossings on either side of the damaged record; frame 300 is
  // at point 75 of the first lap.
  constexpr int32_t kFrames = 800;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float x, y, z;
    int32_t frame;
  } cases[] = {
      {"far along x, mid-lap", 1e30f, 0.0f, 0.0f, 300},
      {"near the largest float along x, mid-lap", 1.7e38f, 0.0f, 0.0f, 299},
      {"near the largest float along x, the last frame", 1.7e38f, 0.0f, 0.0f, kFrames - 1},
      {"far on every axis, mid-lap", 1e30f, 1e30f, 1e30f, 300},
      {"far the other way, mid-lap", -1e30f, -1e30f, -1e30f, 300},
      {"infinite, mid-lap", inf, inf, inf, 300},
      {"infinite along x, the last frame", inf, 0.0f, 0.0f, kFrames - 1},
      {"minus infinity, the first frame", -inf, -inf, -inf, 0},
      {"not a number, mid-lap", nan, nan, nan, 300},
      {"not a number along z, the last frame", 0.0f, 0.0f, nan, kFrames - 1},
  };
  for (const Case& c : cases) {
    // Both settings of findRegion's third argument are run, since the damaged index has to get
    // through the wrapping in either mode.
    for (const bool arc : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (arc ? ", arc wrap" : ""));
      // The file is built anew for each combination, so damage from one case never reaches the
      // next.
      Bytes bytes = ghostFile(0x20200, 0, 0, kFrames, 1, kPoints, lap, time);
      // Record f of the one car is at 2000 + 44 f; its position at 4, 8, 12.
      const size_t at = 2000 + 44 * static_cast<size_t>(c.frame);
      putFloat(bytes, at + 4, c.x);
      putFloat(bytes, at + 8, c.y);
      putFloat(bytes, at + 12, c.z);
      // Loading has to succeed, since the reader does not refuse a file for its positions; the odd
      // values therefore reach the search.
      const auto ghost = loadGhost(bytes);
      ASSERT_NE(ghost, nullptr);
      // The three ranges are a plain one, one over the path's end and one in falling order, so
      // that the search goes through its different orders of start and end.
      for (const auto& range : {std::pair{10.1f, 20.1f}, std::pair{95.1f, 105.1f}, std::pair{20.1f, 10.1f}}) {
        unsigned long start = 0;
        unsigned long length = 0;
        // Finding no region is a valid answer for a damaged recording, so only a region that was
        // found is checked further. That the call returns at all is part of the test.
        if (!seqReplayCameraEdit::findRegion(ghost.get(), ring.get(), arc, range.first, range.second, start, length)) {
          continue;
        }
        EXPECT_GT(length, 0u);
        // Record times are multiples of 10, so a start that is not one would not be the time of a
        // record. The last record is at 10 * 799 = 7990 ms, the latest end a region may have.
        EXPECT_EQ(start % 10, 0u) << start;
        EXPECT_LE(start + length, 10u * (kFrames - 1)) << start << " + " << length;
      }
    }
  }
}

TEST(RegionSearchEdges, StatusRangeCoversTheFollowedCarOnly) {
  const auto ring = ringPath(kPoints);
  // Car 1 is followed and covers 10 to 30; car 0 runs elsewhere.
  const auto pos = [](int32_t c, int32_t f) { return c == 1 ? 10.0f + 0.25f * static_cast<float>(f) : 60.0f; };
  // Car 1 has 81 records, the last at 10 + 0.25 * 80 = 30. Car 0 stands at 60 throughout, so
  // reading even one of its records would raise the maximum to 60.
  const auto ghost = loadGhost(ghostFile(0x20200, 0, 1, 81, 2, kPoints, pos, [](int32_t f) { return 10 * f; }));
  ASSERT_NE(ghost, nullptr);
  float min = 0.0f;
  float max = 0.0f;
  ASSERT_TRUE(seqReplayCameraEdit::followedRange(ghost.get(), ring.get(), min, max));
  // The index is searched from a world position on the circle and not read from the file, hence
  // the tolerance of 0.05 points.
  EXPECT_NEAR(min, 10.0f, 0.05f);
  EXPECT_NEAR(max, 30.0f, 0.05f);
}

// ---- the ghost list

class WorkingDirectory {
public:
  // A constructor cannot return a result, so success goes into ok_ and the test asks for it. If
  // the old directory cannot be read, before_ stays empty and the destructor leaves the directory
  // as it is.
  explicit WorkingDirectory(const std::string& path) {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) before_ = here;
    ok_ = chdir(path.c_str()) == 0;
  }
  // The change back happens when the local object goes out of scope, which is before the fixture's
  // temporary directory is destroyed.
  ~WorkingDirectory() {
    if (!before_.empty()) (void)chdir(before_.c_str());
  }
  bool ok() const { return ok_; }

private:
  std::string before_;
  bool ok_ = false;
};

// Only the fields that fit into size are written, so a size of 8 or 11 gives a header that ends
// before the course word at byte 8 is complete.
Bytes header(uint32_t version, uint32_t at4, uint32_t at8, size_t size = 12) {
  Bytes b(size, 0);
  if (size >= 4) put32(b, 0, version);
  if (size >= 8) put32(b, 4, at4);
  if (size >= 12) put32(b, 8, at8);
  return b;
}

// The offset of the course word depends on the version: byte 8 for 0x20100 and 0x20000, byte 4 for
// 0x10500. In those cases the other field holds a different number, so a read from the wrong place
// shows up as a wrong word.
TEST(GhostList, CourseWordByVersion) {
  struct Case {
    Bytes bytes;
    bool read;
    uint32_t word;
  } cases[] = {
      {header(0x20100, 0xAAAA, 0x10000003), true, 0x10000003},
      {header(0x20000, 0xAAAA, 0x00000003), true, 0x00000003},
      {header(0x10500, 0x00000007, 0xBBBB), true, 0x00000007},
      {header(0x20200, 0, 3), true, Selector::kNoCourseWord},  // the current recorder's form
      {header(0x20100, 0, 3, 11), false, 0},                   // shorter than 12 bytes
  };
  for (const Case& c : cases) {
    uint32_t word = 0;
    EXPECT_EQ(Selector::readCourseWord(c.bytes.data(), c.bytes.size(), word), c.read);
    // When the read is refused the word has no meaning, so it is compared only after a success.
    // The current form counts as read but yields kNoCourseWord.
    if (c.read) {
      EXPECT_EQ(word, c.word);
    }
  }
  // The word's low byte is the course number and the bit 0x10000000 marks the reverse direction;
  // both have to agree with the arguments, so the same number in the other direction is no match.
  EXPECT_TRUE(Selector::matchesCourse(0x10000003, 3, true));
  EXPECT_FALSE(Selector::matchesCourse(0x10000003, 3, false));
  EXPECT_TRUE(Selector::matchesCourse(0x00000003, 3, false));
  EXPECT_FALSE(Selector::matchesCourse(0x00000003, 3, true));
  EXPECT_FALSE(Selector::matchesCourse(Selector::kNoCourseWord, 0xFF, true)) << "an unread word never matches";
}

class GhostListFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    // The name only has to contain .gst, so this one is listed although it ends in .bak, while
    // plain.bin below has a fitting header and is left out for its name.
    dir_.write("data/GHOST/a.gst.bak", header(0x20100, 0, 0x10000003));
    dir_.write("data/GHOST/b.gst", header(0x20100, 0, 0x00000003));
    // This file has the right word at byte 8 and a full header, yet it is left out, because its
    // version gives no course word to compare.
    dir_.write("data/GHOST/current.gst", header(0x20200, 0, 0x10000003, 2000));
    // Eight bytes end before the course word, so the header cannot be read and the file is skipped
    // without an error.
    dir_.write("data/GHOST/short.gst", header(0x20100, 0, 0x10000003, 8));
    dir_.write("data/GHOST/plain.bin", header(0x20100, 0, 0x10000003));
    // The older version keeps its course word at byte 4, so the word is passed as the second
    // argument here and the third stays 0.
    dir_.write("data/GHOST/old.gst", header(0x10500, 0x10000003, 0));
  }
  // The list on the course of record number (the course word's low byte) and direction.
  std::vector<std::string> listed(uint32_t courseWord) {
    // The course record gets the low byte as its number, while the course word keeps the direction
    // bit too; the filter needs both.
    RingCourse ring(kPoints, static_cast<int32_t>(courseWord & 0xFFu), courseWord);
    Selector selector;
    // initialize fills the list, so the working directory must already be the temporary one when
    // this helper is called.
    selector.initialize(&ring.course);
    std::vector<std::string> names;
    cListBoxUI* list = selector.getListBox(Selector::kLIST_GHOST);
    for (uint32_t i = 0; i < list->getItemNumber(); ++i) {
      cListBoxUI::sItem item;
      list->getItem(i, item);
      names.push_back(item.strText);
    }
    // The selector is destroyed when this helper returns, so the button states and the status text
    // are copied into the fixture for the test to read afterwards.
    loadReacts_ = selector.getButton(Selector::kBUTTON_LOAD)->isEnableReactUser();
    unloadReacts_ = selector.getButton(Selector::kBUTTON_UNLOAD)->isEnableReactUser();
    status_ = selector.getStatus()->getText();
    // The directory gives its names in no fixed order; sorting them makes the comparison with a
    // written list possible.
    std::sort(names.begin(), names.end());
    return names;
  }
  vantortest::TempDir dir_{"ghostlist"};
  bool loadReacts_ = false;
  // It starts as true, the opposite of what the test expects, so a value that was never filled in
  // would be noticed.
  bool unloadReacts_ = true;
  std::string status_;
};

TEST_F(GhostListFiles, ListsOlderFormsOfTheCourseAndDirection) {
  const WorkingDirectory here(dir_.path());
  ASSERT_TRUE(here.ok());
  EXPECT_EQ(listed(0x10000003), (std::vector<std::string>{"a.gst.bak", "old.gst"}));
  EXPECT_TRUE(loadReacts_);
  EXPECT_FALSE(unloadReacts_);
  EXPECT_EQ(status_, "no ghost loaded");
  EXPECT_EQ(listed(0x00000003), (std::vector<std::string>{"b.gst"}));
  // No file carries number 4, so the list comes out empty and load must not react, since there is
  // nothing to select.
  EXPECT_EQ(listed(0x00000004), std::vector<std::string>{});
  EXPECT_FALSE(loadReacts_) << "an empty list leaves load unreactive";
}

// ---- the key panel

class KeyPanel : public ui_test::UiFrames {
protected:
  void SetUp() override {
    UiFrames::SetUp();
    // The object system has to run before the panel is made, because cameras and keys are created
    // through its class objects.
    kormelin::System::initializeSystem(0, nullptr);
    panel_ = std::make_unique<cRepCamUI>();
    panel_->initialize(nullptr);
    cTabUI* tab = panel_->getRoot();
    // The panel is opened so that its controls can be clicked, and moved to y 20, which the click
    // helper adds to a control's own position.
    tab->minimize(false);
    tab->setPosition({0.0f, 20.0f});
  }
  void TearDown() override {
    // The panel goes first, while the object system its cameras belong to is still running.
    panel_.reset();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    UiFrames::TearDown();
  }
  // A click on a control of the container, then the panel's frame step.
  bool press(iUIControl* control, const cCourse* course = nullptr) {
    // Positions are relative to the panel, so the click goes to the control's centre plus the
    // panel's offset of 0 and 20. The draw afterwards lets the panel act on the click and returns
    // whether the selected camera changed.
    const _sSerial::_sVector2d p = control->getPosition();
    const _sSerial::_sVector2d s = control->getSize();
    click(panel_->getRoot(), static_cast<int>(p.x + s.x / 2.0f), static_cast<int>(20.0f + p.y + s.y / 2.0f));
    return panel_->draw(course);
  }
  bool pressButton(cRepCamUI::BUTTON id) { return press(panel_->getButton(id)); }
  cCam* camera() const { return panel_->getCurrentCamera(); }
  void addKeyAt(float t) {
    // The new key takes its time from the time line, so the value must be set before the button is
    // pressed.
    panel_->getTimeLine()->setValue(t);
    pressButton(cRepCamUI::kADD_KEY);
  }
  std::unique_ptr<cRepCamUI> panel_;
};

TEST_F(KeyPanel, CreateWithoutCourseMakesOneKeyCameraAtZero) {
  EXPECT_FALSE(panel_->getButton(cRepCamUI::kDELETE)->isEnableReactUser());
  EXPECT_TRUE(pressButton(cRepCamUI::kCREATE)) << "the selected camera changed";
  ASSERT_NE(camera(), nullptr);
  EXPECT_STREQ(camera()->_name.getText(), "cam   0.000");
  EXPECT_EQ(camera()->_fBegin, 0.0f);
  EXPECT_EQ(camera()->_fLength, 1.0f);
  ASSERT_EQ(camera()->getKeyCount(), 1);
  EXPECT_EQ(camera()->getKey(0)->fTime, 0.0f);
  EXPECT_TRUE(panel_->getCameraGizmo()->isEnableVisible());
  EXPECT_TRUE(panel_->getButton(cRepCamUI::kDELETE)->isEnableReactUser());
  // A camera must keep at least one key, so removing is offered only from the second key on, while
  // deleting the whole camera is possible with one.
  EXPECT_FALSE(panel_->getButton(cRepCamUI::kREMOVE_KEY)->isEnableReactUser()) << "never with a single key";
  pressButton(cRepCamUI::kDELETE);
  EXPECT_EQ(camera(), nullptr);
  EXPECT_FALSE(panel_->getCameraGizmo()->isEnableVisible());
}

TEST_F(KeyPanel, AKeyAtAnExistingTimeIsRefusedInYellow) {
  pressButton(cRepCamUI::kCREATE);
  // The difference to the key at 0 is 0.00005, half the 0.0001 within which two times count as
  // equal. The text below says that a key already exists at that time, in yellow as a warning and
  // for two seconds.
  addKeyAt(0.00005f);  // within 0.0001 of the key at 0
  EXPECT_EQ(camera()->getKeyCount(), 1);
  EXPECT_EQ(panel_->getMessage()->getText(), "その時刻には既にキーが存在します");
  EXPECT_EQ(panel_->getMessage()->getColor().ulColor, _sSerial::_sColor8::yellow.ulColor);
  EXPECT_EQ(panel_->getMessage()->getDuration(), 2000u);
  addKeyAt(0.5f);
  EXPECT_EQ(camera()->getKeyCount(), 2);
  // The keys are kept in order of time, so 0.5 comes after 0 and gets index 1.
  EXPECT_EQ(panel_->getKeyTimeline()->getSelectedItemIndex(), 1u) << "the new key is selected";
}

TEST_F(KeyPanel, RemovingKeysMovesTheSelectionDownExceptAtZero) {
  pressButton(cRepCamUI::kCREATE);
  // The keys are added out of order on purpose: 0.25 has to be sorted in between the two that
  // exist. The last one added, 0.75, ends up selected at index 3.
  addKeyAt(0.5f);
  addKeyAt(0.25f);
  addKeyAt(0.75f);
  ASSERT_EQ(camera()->getKeyCount(), 4);
  std::vector<float> times;
  for (int32_t i = 0; i < 4; ++i) times.push_back(camera()->getKey(i)->fTime);
  EXPECT_EQ(times, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f})) << "kept sorted";
  EXPECT_EQ(panel_->getKeyTimeline()->getSelectedItemIndex(), 3u);
  pressButton(cRepCamUI::kREMOVE_KEY);  // the key at 0.75
  EXPECT_EQ(camera()->getKeyCount(), 3);
  // Removing index 3 selects the one below it, 2. At index 0 there is none below, so the selection
  // stays at 0 and now means the former second key, at 0.25.
  EXPECT_EQ(panel_->getKeyTimeline()->getSelectedItemIndex(), 2u);
  panel_->getKeyTimeline()->setSelectedItemByIndex(0);
  pressButton(cRepCamUI::kREMOVE_KEY);
  EXPECT_EQ(camera()->getKeyCount(), 2);
  EXPECT_EQ(panel_->getKeyTimeline()->getSelectedItemIndex(), 0u);
  EXPECT_EQ(camera()->getKey(0)->fTime, 0.25f);
  EXPECT_EQ(panel_->getKeyTimeline()->getItemNumber(), 2u);
  // Two keys are left and one is selected, so only the other one has markers.
  EXPECT_EQ(panel_->getKeyMarkers().size(), 3u) << "three markers per key other than the selected";
}

TEST_F(KeyPanel, PathLinesPerKeyCount) {
  pressButton(cRepCamUI::kCREATE);
  struct Case {
    // A negative value means that no key is added, so the first case measures the single key that
    // create has made.
    float addAt;
    uint32_t keys, lines;
  } cases[] = {{-1.0f, 1, 0}, {0.5f, 2, 3}, {0.25f, 3, 36}, {0.75f, 4, 54}, {0.9f, 5, 72}};
  for (const Case& c : cases) {
    if (c.addAt >= 0.0f) addKeyAt(c.addAt);
    ASSERT_EQ(static_cast<uint32_t>(camera()->getKeyCount()), c.keys);
    // The count belongs to the last draw, so the panel is drawn again after a key was added. Two
    // keys need 3 lines; from three keys on it is 18 for each gap between keys: 2 gaps give 36, 3
    // give 54 and 4 give 72.
    panel_->draw(nullptr);
    EXPECT_EQ(panel_->getPathLineCount(), c.lines) << c.keys << " keys";
  }
  panel_->getCheckBox(cRepCamUI::kSHOW_PATH)->setCheck(false);
  panel_->draw(nullptr);
  EXPECT_EQ(panel_->getPathLineCount(), 0u);
}

class KeyPanelFiles : public KeyPanel {
protected:
  vantortest::TempDir dir_{"repcam"};
};

TEST_F(KeyPanelFiles, ASetSavedAndLoadedBackAndOtherClassesRefused) {
  ASSERT_TRUE(dir_.made());
  const std::string setFile = dir_.file("ringwood_replay_cam_f.kbo");
  const std::string otherFile = dir_.file("other.kbo");
  const std::string missing = dir_.file("missing.kbo");
  // The order of these calls fixes the indices used with loadCamera below: 0 is the set, 1 the
  // file of another class, 2 a file that does not exist, and 3 lies past the list.
  panel_->addFileName(setFile.c_str());
  panel_->addFileName(otherFile.c_str());
  panel_->addFileName(missing.c_str());
  pressButton(cRepCamUI::kCREATE);
  addKeyAt(0.5f);
  // The begin is changed from its default of 0 directly in the camera, so finding 12.5 after
  // loading proves that it came from the file.
  camera()->_fBegin = 12.5f;
  // Saving writes to the file selected in the list, so the selection comes before the button. The
  // message below says that the set was saved to that file.
  panel_->getFileList()->setSelectedItemByIndex(0);
  pressButton(cRepCamUI::kSAVE);
  EXPECT_EQ(panel_->getMessage()->getText(), setFile + " に保存しました");
  // A file holding a lone track: an object of another class.
  {
    auto* lone = static_cast<cCam*>(cCam::getClassObject()->_create());
    kormelin::Serializer writer;
    // A valid file is written with a single camera as its root object. It can be read, and only
    // the class of the root makes the panel refuse it.
    ASSERT_TRUE(writer.serialize(lone, otherFile.c_str(), nullptr, nullptr));
    lone->unlink();
  }
  // The set is dropped first, so that a camera seen after the loads can only come from a file.
  panel_->unloadCamera();
  EXPECT_EQ(camera(), nullptr);
  EXPECT_FALSE(panel_->loadCamera(1));
  EXPECT_EQ(panel_->getFileStatus()->getText(), "<no file loaded>");
  // The message says that reading from the file failed; red marks an error, unlike the yellow used
  // for a refused key.
  EXPECT_EQ(panel_->getMessage()->getText(), otherFile + "からの読み込みに失敗しました");
  EXPECT_EQ(panel_->getMessage()->getColor().ulColor, _sSerial::_sColor8::red.ulColor);
  ASSERT_TRUE(panel_->loadCamera(0));
  EXPECT_EQ(panel_->getFileStatus()->getText(), "loaded [" + setFile + "]");
  EXPECT_EQ(panel_->getMessage()->getText(), setFile + " から読み込みました");
  ASSERT_NE(camera(), nullptr);
  EXPECT_EQ(camera()->_fBegin, 12.5f);
  EXPECT_EQ(camera()->getKeyCount(), 2);
  // Nothing to read: the set and the status stay, the message is red.
  EXPECT_FALSE(panel_->loadCamera(2));
  EXPECT_EQ(panel_->getFileStatus()->getText(), "loaded [" + setFile + "]");
  // The set loaded from index 0 is still there after the failed read, so a missing file costs the
  // user nothing that was loaded before.
  EXPECT_EQ(panel_->getExecutor()->getCameraCount(), 1u);
  EXPECT_FALSE(panel_->loadCamera(3)) << "past the list";
}

// ---- the region markers

TEST(RegionMarkers, RoundValue) {
  // Values are brought into the range from 0 up to but not including the period: -0.5 becomes 9.5,
  // 10 becomes 0 and 23 becomes 3.
  EXPECT_FLOAT_EQ(cRegMarker::roundValue(-0.5f, 10.0f), 9.5f);
  EXPECT_FLOAT_EQ(cRegMarker::roundValue(10.0f, 10.0f), 0.0f);
  EXPECT_FLOAT_EQ(cRegMarker::roundValue(23.0f, 10.0f), 3.0f);
  // At 1e9 neighbouring floats are 64 apart, so adding 10 again and again would not change the
  // value and such a loop would never end. The line checks that the call returns, and that the
  // result is a number, since NaN is not equal to itself.
  EXPECT_FLOAT_EQ(cRegMarker::roundValue(-1e9f, 10.0f), cRegMarker::roundValue(-1e9f, 10.0f));
  EXPECT_EQ(cRegMarker::roundValue(7.0f, 0.0f), 7.0f) << "period 0 does not loop";
  // Infinity has no remainder, so it has to come back as it is instead of being looped over.
  EXPECT_TRUE(std::isinf(cRegMarker::roundValue(INFINITY, 10.0f)));
}

TEST(RegionMarkers, FewerThanTwoPointsReturnTheInput) {
  for (int32_t points : {0, 1}) {
    const auto path = ringPath(points);
    cRegMarker marker;
    marker.initialize(path.get(), 3.0f, 10.0f);
    _sSerial::_sVector3d p{9, 9, 9};
    // With fewer than two points there is no segment to cross, so the input index is returned
    // unchanged in both directions, even 13 on a path of one point.
    EXPECT_EQ(marker.getIntersection(3.0f, 1.0f, +1, p), 3.0f);
    EXPECT_EQ(marker.getIntersection(13.0f, 1.0f, -1, p), 13.0f);
    _sSerial::_sVector3d at;
    marker.getBeginSphere()->getWorldPosition(at);
    // The begin sphere falls back to the path's own answer for index 3. Comparing with getPointEx
    // avoids assuming what that answer is for so short a path.
    const _sSerial::_sVector3d end = path->getPointEx(3.0f);
    EXPECT_EQ(at.x, end.x);
    EXPECT_EQ(at.z, end.z);
    marker.draw();  // nothing to loop over
  }
}

TEST(RegionMarkers, CrossingLiesOneRadiusAlongThePath) {
  const auto path = ringPath(kPoints);  // points about 3.14 apart
  cRegMarker marker;
  marker.initialize(path.get(), 10.0f, 10.0f);
  _sSerial::_sVector3d p;
  const float forward = marker.getIntersection(10.0f, 1.0f, +1, p);
  // The radius is 1 and a point step about 3.14, so the crossing lies about 0.32 of an index
  // further on, at 10.32. The point written to p must be at that distance from the marker.
  EXPECT_NEAR(forward, 10.0f + 1.0f / 3.1415f, 0.02f);
  const _sSerial::_sVector3d m = path->getPointEx(10.0f);
  EXPECT_NEAR(std::hypot(p.x - m.x, p.z - m.z), 1.0f, 1e-3f);
  // Going back from 0.1 by 0.32 gives about -0.22, which is wrapped onto the ring as 99.78.
  EXPECT_NEAR(marker.getIntersection(0.1f, 1.0f, -1, p), kPoints + 0.1f - 1.0f / 3.1415f, 0.02f) << "wrapped";
}

TEST(RegionMarkers, DragsKeepTheRegionLongerThanThree) {
  const auto path = ringPath(kPoints);
  cRegMarker marker;
  marker.initialize(path.get(), 10.0f, 10.0f);
  // The end grabbed exactly at its sphere: no offset.
  _sSerial::_sVector3d s;
  marker.getEndSphere()->getWorldPosition(s);
  // The sphere's index is taken before the next call, which writes its own crossing into s.
  const float grab = path->searchPointEx(s, 0);
  // The last argument is true for the grab, which fixes the drag offset, and false for the moves
  // after it. With no offset the positions below are taken as they stand.
  marker.drag(false, marker.getIntersection(grab, 1.0f, +1, s), true);
  EXPECT_NEAR(marker.getDragOffset(), 0.0f, 1e-3f);
  // The begin stays at 10, so an end at 30 gives the length 20. At 12.5 the region would be 2.5
  // long and the move is dropped; at 5 the length is 5 - 10 + 100 = 95.
  marker.drag(false, 30.0f, false);
  EXPECT_NEAR(marker.fLength, 20.0f, 1e-3f);
  marker.drag(false, 12.5f, false);
  EXPECT_NEAR(marker.fLength, 20.0f, 1e-3f) << "a region of 3 or less is ignored";
  marker.drag(false, 5.0f, false);
  EXPECT_NEAR(marker.fLength, 95.0f, 1e-3f) << "before the begin: over the path's end";
  // The drag of the end is over before the begin is moved, so that its state does not act on the
  // other marker. The length goes back to 10, which puts the end at 20 again.
  marker.resetUI();
  marker.fLength = 10.0f;
  marker.drag(true, 18.0f, false);
  EXPECT_EQ(marker.fBegin, 10.0f) << "the begin dragged to 2 before the end is ignored";
  // Dragging the begin keeps the end in place, so the length shrinks by as much as the begin
  // advances: 20 - 15 = 5.
  marker.drag(true, 15.0f, false);
  EXPECT_NEAR(marker.fBegin, 15.0f, 1e-3f);
  EXPECT_NEAR(marker.fLength, 5.0f, 1e-3f);
}

// ---- the timeline controls

class Timeline : public ui_test::UiFrames {};

TEST_F(Timeline, DragsClampToTheMovableRangeAndTruncate) {
  cNullUI root;
  auto* t = new cTrackerUI;
  t->setPosition({100.0f, 100.0f});
  t->setSize({200.0f, 11.0f});
  t->setEnableSnap(true, 0.0001f);
  // The marker may move only between 0.2 and 0.8 although the line shows the full range from 0 to
  // 1, so a drag has to stop before the line's ends.
  t->setMovableRange(0.2f, 0.8f);
  t->setValue(0.5f);
  root.addChild(t, iUIControl::kAPPEND);
  EXPECT_EQ(t->getType(), "TimelineUI");
  // Grab the marker's tip (x 200) and drag left past the movable minimum.
  move(200, 105);
  button(true);
  frame(&root);
  EXPECT_TRUE(t->isDragging());
  // The line is 200 wide and starts at x 100, so x 110 means 0.05, below the movable minimum of
  // 0.2.
  move(110, 105);
  frame(&root);
  EXPECT_FLOAT_EQ(t->getValue(), 0.2f);
  move(201, 105);  // 0.505 exactly, 0.50499... in floats: truncated, never rounded up
  frame(&root);
  EXPECT_LE(t->getValue(), 0.505f);
  EXPECT_GE(t->getValue(), 0.5049f);
  EXPECT_EQ(std::fmod(std::round(t->getValue() * 1e4f), 1.0f), 0.0f);
  button(false);
  frame(&root);
  EXPECT_FALSE(t->isDragging());
  // An empty range puts the marker at the start without dividing.
  t->setRange(0.5f, 0.5f);
  // With start and end both at 0.5 the rate would be 0 divided by 0, so it is set to 0 instead.
  EXPECT_EQ(t->getRate(), 0.0f);
}

TEST_F(Timeline, AClickOnTheCursorLineFocuses) {
  cNullUI root;
  auto* t = new cTrackerUI;
  t->setPosition({100.0f, 100.0f});
  t->setSize({200.0f, 11.0f});
  t->setValue(0.5f);
  t->setEnableCursorLine(true);
  t->setCursorLineLength(50.0f);
  root.addChild(t, iUIControl::kAPPEND);
  // The marker is at x 100 + 0.5 * 200 = 200 and its control ends at y 111, so a click at y 140
  // can only hit the cursor line.
  click(&root, 200, 140);
  EXPECT_TRUE(t->isEnableFocus()) << "the line 30 pixels below the marker";
  // A click 30 pixels to the side misses the line and takes the focus away, so the last check
  // starts from an unfocused tracker.
  click(&root, 230, 140);
  EXPECT_FALSE(t->isEnableFocus());
  t->setEnableCursorLine(false);
  click(&root, 200, 140);
  EXPECT_FALSE(t->isEnableFocus()) << "without the line only the marker";
}

TEST_F(Timeline, ListSelectsTheFocusedTracker) {
  cNullUI root;
  auto* list = new cTrackerListUI;
  list->setPosition({0.0f, 0.0f});
  list->setSize({100.0f, 10.0f});
  root.addChild(list, iUIControl::kAPPEND);
  EXPECT_EQ(list->getType(), "TimelineListUI");
  list->addItem({0.0f, 0.4f, 0.0f, 0});
  // The fields begin with the movable minimum and maximum, followed by the value. The value 0.5
  // puts this marker at x 50 in the second row, which the click below aims at.
  list->addItem({0.2f, 1.0f, 0.5f, 0});
  frame(&root);
  EXPECT_FALSE(list->isOnChanged());
  // The first item is selected without a click, and the filled marker shows the selection; the
  // change flag stays false because the user did nothing.
  EXPECT_TRUE(list->getTracker(0)->isEnableFill());
  click(&root, 50, 15);  // the second tracker's marker
  EXPECT_EQ(list->getSelectedItemIndex(), 1u);
  EXPECT_TRUE(list->getTracker(1)->isEnableFill());
  EXPECT_FALSE(list->getTracker(0)->isEnableFill());
  cTrackerListUI::sItem item;
  list->getItem(1, item);
  EXPECT_EQ(item.fMovableMin, 0.2f);
  // The selected item is the last one here, so its index 1 no longer exists after the removal and
  // is limited to 0.
  list->removeItem(1);
  EXPECT_EQ(list->getSelectedItemIndex(), 0u) << "limited to the new last index";
  list->removeItem(0);
  EXPECT_EQ(list->getItemNumber(), 0u);
  frame(&root);  // an empty list's update does nothing
  EXPECT_FALSE(list->isOnChanged());
}

TEST_F(Timeline, BlinkingTextShowsEvery256MsFromVisibleUntilItsTimeEnds) {
  cBlinkTextUI text;
  EXPECT_EQ(text.getType(), "BlinkTextUI");
  text.setText("saved", 2000);
  EXPECT_EQ(text.getStartTime(), _sSystem::getFrameTime());
  EXPECT_TRUE(text.isShown());
  // The frame time stays for the test; the start is moved back by the elapsed time instead.
  const uint32_t frame = _sSystem::getFrameTime();
  struct Case {
    uint32_t at;
    bool shown;
  } cases[] = {{0, true}, {255, true}, {256, false}, {511, false}, {512, true}, {1999, false}, {1600, true}, {2000, false}};
  for (const Case& c : cases) {
    text.setStartTime(frame - c.at);
    EXPECT_EQ(text.isShown(), c.shown) << c.at;
  }
  text.setStartTime(frame - 2000);
  // Drawing after the time is over leaves the duration at 0, so the text does not come back later.
  text.onDraw({0.0f, 0.0f});
  EXPECT_EQ(text.getDuration(), 0u) << "hidden for good once its time is over";
}

TEST(CaptureTester, OpenMakesOnlyPlainNames) {
  struct Case {
    const char* still;
    const char* file;
  } cases[] = {{"front", "front.dds"}, {"front.dds", "front.dds"}, {"a.dds.x", "a.dds.x"}, {"../x", ""},
               {"a/b", ""},           {"..", ""},                  {".", ""},               {"", ""}};
  // The ending .dds is added only if the name does not already contain it, so a.dds.x stays as it
  // is. An empty result stands for refusal: names with a slash, the two dot names and the empty
  // name would not be a plain file in the directory.
  for (const Case& c : cases) EXPECT_EQ(cRepCapTester::openFileName(c.still), c.file) << c.still;
  // A caption file that cannot be opened gives null and not an empty texture, so the caller has to
  // check for it.
  EXPECT_EQ(cRepCapTester::createFromFile("/nonexistent/caption.tga"), nullptr);
}

}  // namespace
