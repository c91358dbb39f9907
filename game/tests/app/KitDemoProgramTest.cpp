// The program with the game flow's stand-ins (`vantor` without the attract folder's makers, so
// its attract loop is the default one) in a run folder of its own on a private Xvfb, with the cabinet's
// settings and the data files its start screen draws from: the 2D kit's demo screen (three
// 128-pixel squares of the four-colour sheet at x -400, 0 and 400 of the 1360 x 768 screen,
// which swing, pulse and rise without leaving the quarters' centres, except the rising one,
// which the test catches near its rest) stands beside the credit line, read back from the
// program's window.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "game/tests/app/PrivateDisplay.h"
#include "game/tests/app/WindowPixels.h"
#include "game/util/SettingFile.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VostScreens.h"

namespace {

// The sheet's quarters in the window (y down): red and green above, blue and white below.
struct Quarter {
  int dx, dy;
  uint32_t rgb;
};
constexpr Quarter kQuarters[] = {{-32, -32, 0xFF0000}, {32, -32, 0x00FF00}, {-32, 32, 0x0000FF}, {32, 32, 0xFFFFFF}};

bool near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

class KitDemoProgramOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    display_ = std::make_unique<gametest::PrivateDisplay>(temp_.path() + "/xvfb");
    ASSERT_TRUE(display_->up()) << "no private X server";
    shaders_ = shader_test::useTestShaderTree();
    ASSERT_FALSE(shaders_.empty());
    cSettingFile settings;
    mkgamedata::fillCabinetSettings(settings);
    ASSERT_TRUE(settings.save(temp_.file("vantor.ini").c_str()));
    ASSERT_TRUE(writeData(temp_.file("data")));
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    display_.reset();
  }

  // The files of the start screen, written through the object system.
  static bool writeData(const std::string& data) {
    for (const char* folder : {"SPRITEBG", "RENDERER", "V5SHADER"}) {
      if (!std::filesystem::create_directories(data + "/" + folder)) return false;
    }
    std::string error;
    bool written = mkgameshaders::writePostEffectPrograms(data + "/V5SHADER", &error) &&
                   mkgameshaders::writeAlphaMaskProgram(data + "/V5SHADER", &error);
    kormelin::System::initializeSystem(0, nullptr);
    for (const mkscenedb::RendererTexture& t : mkscenedb::rendererTextures()) {
      written = written && mkscenedb::writeRendererDatabase(t.name, data + "/RENDERER/" + t.name + ".zfo");
    }
    written = written && mkscenedb::writeCreditSheet(data + "/SPRITEBG/Common_coin_credit_m.zfo", false);
    written = written && mkvelostra::writeKitDemo(data);
    kormelin::System::terminateSystem();
    return written;
  }

  // The program in the run folder, its standard error kept.
  void start() {
    const std::string folder = temp_.path();
    const std::string ini = temp_.file("vantor.ini");
    const std::string err = temp_.file("stderr.txt");
    const pid_t parent = getpid();
    const std::string cardKey = gametest::ownCardUnitKey();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent || chdir(folder.c_str()) != 0) _exit(127);
      setenv("ZUVO_DIR", shaders_.c_str(), 1);
      setenv("VANTOR_CARDUNIT_KEY", cardKey.c_str(), 1);
      // The start-up's car-model warm-up is not what this run looks at.
      setenv("VANTOR_MODEL_CACHE", "0", 0);
      FILE* out = std::freopen(err.c_str(), "w", stderr);
      (void)out;
      char* argv[] = {const_cast<char*>(VANTOR_STANDIN_PROGRAM), const_cast<char*>("-i"), const_cast<char*>(ini.c_str()),
                      nullptr};
      execv(VANTOR_STANDIN_PROGRAM, argv);
      _exit(127);
    }
  }
  std::string errors() const {
    std::ifstream in(temp_.file("stderr.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool running() const {
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }

  const vantortest::TempDir temp_{"game-kit-demo-"};
  std::unique_ptr<gametest::PrivateDisplay> display_;
  std::string shaders_;
  pid_t pid_ = -1;
};

}  // namespace

TEST_F(KitDemoProgramOnMesa, ThreeSquaresOfTheSheetStandBesideTheCreditLine) {
  start();
  ASSERT_GT(pid_, 0);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window window = 0;
  bool squares = false;
  bool credit = false;
  // The left square's red quarter (its tint keeps red; its swing keeps the quarter there), the
  // colours of the sheet the middle square's cells show in turn, the right square's quarters.
  uint32_t left = 0;
  std::vector<uint32_t> cells;
  uint32_t right[4] = {};
  auto sheetColour = [](uint32_t rgb) {
    for (const Quarter& q : kQuarters) {
      if (near(rgb, q.rgb)) return true;
    }
    return false;
  };
  // The window comes with the engine; the demo once its data has loaded (a few frames).
  // The start-up chain comes first: the wheel's own start-up, then the operator's answers a
  // fresh cabinet asks for (the steering centre, the cleaning reminders), which the test gives
  // as an operator would, START and VIEW CHANGE in turn.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto nextAnswer = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int answers = 0;
  while (!(squares && credit) && std::chrono::steady_clock::now() < until) {
    if (window != 0 && std::chrono::steady_clock::now() >= nextAnswer) {
      gametest::tapKey(display, window, (answers++ % 2) == 0 ? XK_Return : XK_Shift_L);
      nextAnswer = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    if (!running()) {
      pid_ = -1;
      FAIL() << "the program ended: " << errors();
    }
    if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
    if (window != 0) {
      XSync(display, False);
      left = gametest::pixelAt(display, window, 680 + static_cast<int>(mkvelostra::kQuadX[0]) + kQuarters[0].dx,
                               384 + kQuarters[0].dy);
      const uint32_t middle = gametest::pixelAt(display, window, 680 + static_cast<int>(mkvelostra::kQuadX[1]), 384);
      if (sheetColour(middle) && std::find(cells.begin(), cells.end(), middle) == cells.end()) cells.push_back(middle);
      bool rightShown = true;
      for (int k = 0; k < 4; ++k) {
        right[k] = gametest::pixelAt(display, window, 680 + static_cast<int>(mkvelostra::kQuadX[2]) + kQuarters[k].dx,
                                     384 + kQuarters[k].dy);
        rightShown = rightShown && sheetColour(right[k]);
      }
      squares = near(left, kQuarters[0].rgb) && cells.size() >= 2 && rightShown;
      credit = credit || gametest::inkIn(display, window, 48, 708, 192, 732) >= 40;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(window, 0u) << "no window: " << errors();
  EXPECT_TRUE(near(left, kQuarters[0].rgb)) << "the left square's red quarter: 0x" << std::hex << left;
  EXPECT_GE(cells.size(), 2u) << "the middle square flips its cells";
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(sheetColour(right[k])) << "the right square's quarter " << k << ": 0x" << std::hex << right[k];
  }
  EXPECT_TRUE(credit) << "the credit line never showed";
  // Between the left square and the ring that turns around the middle one the sheet shows
  // nowhere.
  EXPECT_FALSE(near(gametest::pixelAt(display, window, 380, 384), 0xFF0000));
  XCloseDisplay(display);
}

// With the 2D layer's resources in the data tree the network status icon stands in the window's
// right margin below the top bar (its three state cells, each under its name, from x 1318 to
// 1342, y 382 to 502 of the window), right of the menus' frame.
TEST_F(KitDemoProgramOnMesa, TheNetworkStatusIconStandsInTheRightMarginBelowTheTopBar) {
  kormelin::System::initializeSystem(0, nullptr);
  ASSERT_TRUE(mkvelostra::writeVostScreens(temp_.file("data")));
  kormelin::System::terminateSystem();
  start();
  ASSERT_GT(pid_, 0);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window window = 0;
  int icon = 0;
  // The pixels of a rectangle that are not black.
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    gametest::eachPixel(display, window, x0, y0, x1, y1, [&](int, int, uint32_t p) {
      if (((p >> 16) & 0xFF) >= 40 || ((p >> 8) & 0xFF) >= 40 || (p & 0xFF) >= 40) ++n;
    });
    return n;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (icon < 200 && std::chrono::steady_clock::now() < until) {
    if (!running()) {
      pid_ = -1;
      FAIL() << "the program ended: " << errors();
    }
    if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
    if (window != 0) {
      XSync(display, False);
      icon = lit(1316, 380, 1344, 504);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(window, 0u) << "no window: " << errors();
  EXPECT_GE(icon, 200) << "the icon's cells never showed";
  // Between the menus' frame (to x 1280) and the icon the margin stays clear.
  EXPECT_LT(lit(1284, 380, 1308, 504), 10);
  XCloseDisplay(display);
}
