// The golden-frame comparison of the end-to-end plays on the stored frames themselves: llvmpipe's
// rounding (every channel moved by up to the tolerance) passes, while a screen region blanked,
// a text line gone or a whole screen missing fails, and a masked region is left out. The files'
// reader refuses damaged ones.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/TestDisplay.h"
#include "game/tests/flow/GoldenFrame.h"
#include "platform/tests/TempDir.h"

namespace {

using gametest::GoldenImage;
using gametest::Rect;

GoldenImage stored(const std::string& name) {
  const GoldenImage image = gametest::readGolden(std::string(VANTOR_FLOW_GOLDEN_DIR) + "/" + name);
  EXPECT_FALSE(image.empty()) << name << " (tools/refresh-golden.sh writes it)";
  return image;
}

// The golden pixels that average any window pixel of `r`, painted `rgb`.
void paint(GoldenImage& image, Rect r, uint32_t rgb) {
  for (int gy = 0; gy < image.height; ++gy) {
    for (int gx = 0; gx < image.width; ++gx) {
      if (!gametest::masked(image, gx, gy, {r})) continue;
      uint8_t* at =
          &image.rgb[(static_cast<size_t>(gy) * static_cast<size_t>(image.width) + static_cast<size_t>(gx)) * 3u];
      at[0] = static_cast<uint8_t>(rgb >> 16);
      at[1] = static_cast<uint8_t>(rgb >> 8);
      at[2] = static_cast<uint8_t>(rgb);
    }
  }
}

// The darkest pixel of the image (a text crop's background).
uint32_t darkest(const GoldenImage& image) {
  size_t best = 0;
  int bestSum = 1000;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    const int sum = image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2];
    if (sum < bestSum) {
      bestSum = sum;
      best = i;
    }
  }
  return static_cast<uint32_t>(image.rgb[best]) << 16 | static_cast<uint32_t>(image.rgb[best + 1]) << 8 |
         image.rgb[best + 2];
}

// The golden frames a change must not pass: each with the region that goes missing.
struct FaultCase {
  const char* name;
  const char* file;
  const char* what;
  Rect region;  // window coordinates
  bool toDark;  // painted the image's darkest colour (a text on its background gone), else black
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.file << ": " << c.what; }

const FaultCase kFaults[] = {
    {"CreditLineText", "attract-text1.ppm", "the credit line's text gone", {48, 708, 192, 732}, true},
    {"AfterGameScreen", "card-after-game.ppm", "the whole screen black", {0, 0, 1360, 768}, false},
    {"AfterGameNotice", "card-after-game-text1.ppm", "the card notice's first line gone", {420, 246, 940, 286}, true},
    {"AfterGameDialog", "card-after-game.ppm", "the notice's dialog gone", {230, 224, 1130, 544}, false},
    {"ModeSelectTopBar", "mode-select.ppm", "the top bar gone", {0, 0, 1360, 80}, false},
    {"ModeSelectPanel", "mode-select.ppm", "a panel of 160 x 160 blanked", {600, 300, 760, 460}, false},
    {"ModeSelectLabel", "mode-select-text1.ppm", "the story button's label gone", {272, 148, 460, 196}, true},
    {"CarSelectMakerRow", "car-select.ppm", "the maker row gone", {348, 184, 796, 232}, false},
    {"CarSelectMakerNames", "car-select-text1.ppm", "the makers' names gone", {348, 184, 796, 232}, true},
    {"RivalSelectCoursePicture", "rival-select.ppm", "the course's picture gone", {130, 234, 430, 534}, false},
    {"RivalSelectTitleLine", "rival-select-text1.ppm", "the title line's course name gone", {112, 86, 624, 142}, true},
    {"StartMenuName", "start-menu-text1.ppm", "the player's name gone", {680, 112, 1080, 160}, true},
    {"StartMenuPanel", "start-menu.ppm", "the player panel gone", {680, 112, 1080, 400}, false},
    {"NewCardName", "second-session-start-menu-text1.ppm", "the new card's name gone", {680, 112, 1080, 160}, true},
};

class GoldenFrameFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(GoldenFrameFault, IsCaughtUnlessMasked) {
  const FaultCase& c = GetParam();
  const GoldenImage want = stored(c.file);
  if (want.empty()) return;
  GoldenImage got = want;
  paint(got, c.region, c.toDark ? darkest(want) : 0x000000u);
  const gametest::GoldenDiff diff = gametest::compareGolden(got, want, {});
  ASSERT_TRUE(diff.sameShape);
  EXPECT_GT(diff.over, 0) << "the comparison passes with " << c.what << " (at most " << diff.worst << " levels off)";
  EXPECT_GT(diff.worst, gametest::kGoldenTolerance);
  // The same region masked: the rest of the frame still matches.
  EXPECT_EQ(gametest::compareGolden(got, want, {c.region}).over, 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, GoldenFrameFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Every channel of every pixel moved by the tolerance, up and down in turn (clamped): the
// rounding of another run passes; one level more on one pixel fails, at that pixel.
TEST(GoldenFrame, RoundingWithinTheTolerancePassesAndOneLevelMoreFails) {
  const GoldenImage want = stored("mode-select.ppm");
  if (want.empty()) return;
  GoldenImage got = want;
  for (size_t i = 0; i < got.rgb.size(); ++i) {
    const int moved = int{got.rgb[i]} + ((i % 2) == 0 ? gametest::kGoldenTolerance : -gametest::kGoldenTolerance);
    got.rgb[i] = static_cast<uint8_t>(std::clamp(moved, 0, 255));
  }
  EXPECT_EQ(gametest::compareGolden(got, want, {}).over, 0);
  // A pixel in the middle, one level past the tolerance.
  GoldenImage off = want;
  const int gx = want.width / 2, gy = want.height / 2;
  uint8_t& red = off.rgb[(static_cast<size_t>(gy) * static_cast<size_t>(want.width) + static_cast<size_t>(gx)) * 3u];
  red = static_cast<uint8_t>(red > 127 ? red - gametest::kGoldenTolerance - 1 : red + gametest::kGoldenTolerance + 1);
  const gametest::GoldenDiff diff = gametest::compareGolden(off, want, {});
  EXPECT_EQ(diff.over, 1);
  EXPECT_EQ(diff.firstX, gx * want.scale);
  EXPECT_EQ(diff.firstY, gy * want.scale);
}

// Frames of another rectangle or scale never match.
TEST(GoldenFrame, AnotherRectangleOrScaleNeverMatches) {
  const GoldenImage want = stored("card-after-game.ppm");
  if (want.empty()) return;
  GoldenImage moved = want;
  moved.originX += want.scale;
  EXPECT_FALSE(gametest::compareGolden(moved, want, {}).sameShape);
  GoldenImage scaled = want;
  scaled.scale *= 2;
  EXPECT_FALSE(gametest::compareGolden(scaled, want, {}).sameShape);
  EXPECT_FALSE(gametest::compareGolden(GoldenImage{}, GoldenImage{}, {}).sameShape);
}

// The file round-trips; a cut, a wrong header or an absurd size reads as no frame.
TEST(GoldenFrame, TheFileRoundTripsAndDamagedOnesReadAsNone) {
  const vantortest::TempDir temp{"golden-frame-"};
  ASSERT_TRUE(temp.made());
  GoldenImage image;
  image.width = 3;
  image.height = 2;
  image.scale = 4;
  image.originX = 8;
  image.originY = 12;
  image.rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 32};  // 32: a blank's byte
  const std::string path = temp.path() + "/frame.ppm";
  ASSERT_TRUE(gametest::writeGolden(path, image));
  const GoldenImage back = gametest::readGolden(path);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.scale, 4);
  EXPECT_EQ(back.originX, 8);
  EXPECT_EQ(back.originY, 12);
  EXPECT_EQ(back.rgb, image.rgb);

  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto damaged = [&](const std::string& content) {
    const std::string p = temp.path() + "/damaged.ppm";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
    return gametest::readGolden(p).empty();
  };
  EXPECT_TRUE(damaged(bytes.substr(0, bytes.size() - 1)));                   // one byte short
  EXPECT_TRUE(damaged("P5" + bytes.substr(2)));                              // another kind of file
  EXPECT_TRUE(damaged("P6\n3 2\n255\n" + bytes.substr(bytes.size() - 18)));  // no golden line
  EXPECT_TRUE(damaged("P6\n# vantor golden 4 8 12\n100000 2\n255\n"));       // an absurd width
  EXPECT_TRUE(damaged("P6\n# vantor golden 0 8 12\n3 2\n255\n" + bytes.substr(bytes.size() - 18)));  // scale 0
  EXPECT_TRUE(damaged(""));
  EXPECT_TRUE(gametest::readGolden(temp.path() + "/none.ppm").empty());
}

}  // namespace

namespace {

// A refresh keeps a stored frame that still matches, byte for byte, and writes one that does
// not match, or is not there yet.
TEST(GoldenFrame, ARefreshRewritesOnlyTheFramesThatChanged) {
  const vantortest::TempDir temp{"golden-refresh-"};
  ASSERT_TRUE(temp.made());
  const GoldenImage want = stored("mode-select.ppm");
  if (want.empty()) return;
  const std::string path = temp.path() + "/frame.ppm";
  ASSERT_TRUE(gametest::writeGolden(path, want));
  const auto bytes = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string original = bytes();
  bool written = true;
  // Within the tolerance: kept.
  GoldenImage rounded = want;
  for (uint8_t& c : rounded.rgb) c = static_cast<uint8_t>(c > 127 ? c - 1 : c + 1);
  EXPECT_TRUE(gametest::refreshGolden(path, rounded, {}, &written));
  EXPECT_FALSE(written);
  EXPECT_EQ(bytes(), original) << "a frame that still matches was rewritten";
  // A region gone: written.
  GoldenImage changed = want;
  paint(changed, {want.originX, want.originY, want.originX + want.scale * 8, want.originY + want.scale * 8}, 0xFF00FF);
  EXPECT_TRUE(gametest::refreshGolden(path, changed, {}, &written));
  EXPECT_TRUE(written);
  EXPECT_EQ(gametest::readGolden(path).rgb, changed.rgb);
  // Masked, the same change is no change.
  EXPECT_TRUE(gametest::refreshGolden(path, want, {{want.originX, want.originY, want.originX + want.scale * 8,
                                                     want.originY + want.scale * 8}}, &written));
  EXPECT_FALSE(written);
  // Not there yet: written.
  const std::string fresh = temp.path() + "/new.ppm";
  EXPECT_TRUE(gametest::refreshGolden(fresh, want, {}, &written));
  EXPECT_TRUE(written);
  EXPECT_EQ(gametest::readGolden(fresh).rgb, want.rgb);
  // Nothing grabbed: nothing written.
  EXPECT_FALSE(gametest::refreshGolden(fresh, GoldenImage{}, {}, &written));
  EXPECT_FALSE(written);
}

}  // namespace

namespace {

// A window of the test display that a drawer of its own connection paints: first `held` frames
// of one colour, each standing far longer than the quarter second between two grabs (a loaded
// machine's frames), then frames of another colour until told to stop.
class SlowFrames {
public:
  explicit SlowFrames(int held, unsigned long after = 0xE0A020, int width = 64, int height = 64)
      : held_(held), after_(after), width_(width), height_(height) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~SlowFrames() {
    stop();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool made() const { return window_ != 0; }
  Window window() const { return window_; }
  // The drawer starts; back once the first colour's first frame is on the window.
  void start() {
    std::unique_lock<std::mutex> lock(mutex_);
    drawer_ = std::thread([this] { draw(); });
    shown_.wait(lock, [this] { return first_; });
  }
  void stop() {
    stop_ = true;
    if (drawer_.joinable()) drawer_.join();
  }

private:
  void draw() {
    Display* d = XOpenDisplay(DisplayString(display_));
    GC gc = XCreateGC(d, window_, 0, nullptr);
    const auto paint = [&](unsigned long rgb) {
      XSetForeground(d, gc, rgb);
      XFillRectangle(d, window_, gc, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
      XSync(d, False);
    };
    for (int i = 0; i < held_ && !stop_; ++i) {
      paint(0x2040C0);
      if (i == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        first_ = true;
        shown_.notify_all();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    while (!stop_) {
      paint(after_);
      if (held_ == 0 && !first_) {
        std::lock_guard<std::mutex> lock(mutex_);
        first_ = true;
        shown_.notify_all();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XFreeGC(d, gc);
    XCloseDisplay(d);
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  int held_;
  unsigned long after_;
  int width_, height_;
  std::thread drawer_;
  std::mutex mutex_;
  std::condition_variable shown_;
  bool first_ = false;
  std::atomic<bool> stop_{false};
};

// A refresh's "held still" is over frames the program drew, not over a span of the wall clock:
// a screen whose few frames each stand for longer than the quarter second between two grabs
// (the screen before the one a play means, on a loaded machine) is not taken; the screen that
// follows and holds over kSettledFrames of its frames is.
TEST(GameFlowGoldenSettle, AScreenOfFewerFramesThanTheSettledCountIsNotTaken) {
  REQUIRE_TEST_DISPLAY();
  SlowFrames frames(gametest::kSettledFrames / 2);
  ASSERT_TRUE(frames.made());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  frames.start();
  bool settled = false;
  const GoldenImage got = gametest::grabSettled(display, frames.window(), {0, 0, 64, 64}, 16, {}, 120, &settled);
  frames.stop();
  XCloseDisplay(display);
  ASSERT_TRUE(settled);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.rgb[0], 0xE0) << "the screen of the held frames was taken";
  EXPECT_EQ(got.rgb[1], 0xA0);
  EXPECT_EQ(got.rgb[2], 0x20);
}

// A window nobody draws into any more never holds still for a refresh, however long it stands.
TEST(GameFlowGoldenSettle, AWindowThatDrawsNoFramesNeverSettles) {
  REQUIRE_TEST_DISPLAY();
  SlowFrames frames(0);
  ASSERT_TRUE(frames.made());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  bool settled = true;
  const GoldenImage got = gametest::grabSettled(display, frames.window(), {0, 0, 64, 64}, 16, {}, 2, &settled);
  XCloseDisplay(display);
  EXPECT_FALSE(got.empty());
  EXPECT_FALSE(settled);
}

// A refresh stores a screen's frames only while the leg is still at it: when the flow log says
// the leg has left by the time the frames were taken, nothing is written (the screen that held
// still may be the next one's); while it is there, the frames are written.
TEST(GameFlowGoldenSettle, ARefreshStoresNothingOnceTheLegHasLeftTheScreen) {
  REQUIRE_TEST_DISPLAY();
  const vantortest::TempDir temp{"golden-left-"};
  ASSERT_TRUE(temp.made());
  // The program's size: a refresh also keeps the whole window's frame for a look.
  SlowFrames frames(0, 0xF0F0F0, gametest::kWindowRect.x1, gametest::kWindowRect.y1);
  ASSERT_TRUE(frames.made());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  frames.start();
  setenv("VANTOR_REWRITE_GOLDEN", "1", 1);
  const std::string file = temp.path() + "/point-text1.ppm";
  const auto store = [&](bool gone) {
    gametest::expectGoldenFrameIn(
        temp.path(), temp.path() + "/failed", display, frames.window(), "point", {}, {{0, 0, 64, 64}}, false,
        [gone] { return gone; }, 60);
  };
  EXPECT_NONFATAL_FAILURE(store(true), "the leg left the screen");
  EXPECT_FALSE(std::filesystem::exists(file));
  store(false);
  unsetenv("VANTOR_REWRITE_GOLDEN");
  frames.stop();
  XCloseDisplay(display);
  const GoldenImage written = gametest::readGolden(file);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.rgb[0], 0xF0);
}

}  // namespace
