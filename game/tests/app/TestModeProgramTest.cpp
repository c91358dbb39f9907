// The program started with "-t" on its own Xvfb, as ./run.sh's loop starts it after the test
// switch: the test mode's main menu drawn from column 74, row 3 of the overlay (read back from
// the window), SERVICE (F10) moving the cursor and TEST (F9) opening a page and closing it
// again, and EXIT ending the program with the hand-over marker written.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"
#include "game/app/Application.h"
#include "game/app/Sequence.h"
#include "game/testmode/MenuCustomMain.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclItem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/app/PrivateDisplay.h"
#include "game/util/SettingFile.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include <filesystem>

namespace {

constexpr int kCell = 8;
constexpr int kRow = 16;

class TestModeProgramOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    display_ = std::make_unique<gametest::PrivateDisplay>(temp_.path() + "/xvfb");
    ASSERT_TRUE(display_->up()) << "no private X server";
    ASSERT_FALSE(shader_test::useTestShaderTree().empty());
    cSettingFile settings;
    mkgamedata::fillCabinetSettings(settings);
    ASSERT_TRUE(settings.save(temp_.file("vantor.ini").c_str()));
    const char* saved = std::getenv("VANTOR_TESTMODE_ROOT");
    if (saved != nullptr) savedRoot_ = saved;
    hadRoot_ = saved != nullptr;
    boot_ = temp_.file("boot");
    ::mkdir(boot_.c_str(), 0700);
    setenv("VANTOR_TESTMODE_ROOT", boot_.c_str(), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
  }
  void TearDown() override {
    if (started_) {
      _sSystem::terminate();
      kormelin::System::terminateSystem();
    }
    if (hadRoot_) {
      setenv("VANTOR_TESTMODE_ROOT", savedRoot_.c_str(), 1);
    } else {
      unsetenv("VANTOR_TESTMODE_ROOT");
    }
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    display_.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n && (_sSystem::ulFlags & _sSystem::kFLAG_TERMINATE) == 0; ++i) _sSystem::execute();
  }
  // A key held for a few frames, then let go, as the keyboard sends it.
  void key(KeySym keysym) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = g_pDisplay;
    event.xkey.window = g_hWin;
    event.xkey.keycode = XKeysymToKeycode(g_pDisplay, keysym);
    sWinProc_HandleEvent(event);
    frames(4);
    event.xkey.type = KeyRelease;
    sWinProc_HandleEvent(event);
    frames(4);
  }
  // The near-white pixels of a cell band of the window: columns [c0, c1) of a row. The
  // overlay's glyphs stand in the lower part of their cells, so the band is taken half a row
  // down, where it holds one text line whole and nothing of the next.
  int ink(int row, int c0, int c1) {
    XSync(g_pDisplay, False);
    XImage* image = XGetImage(g_pDisplay, g_hWin, c0 * kCell, row * kRow + kRow / 2,
                              static_cast<unsigned>((c1 - c0) * kCell), kRow, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int n = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        if (((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200) ++n;
      }
    }
    XDestroyImage(image);
    return n;
  }
  std::string cursorLine() {
    const TCL_MENU* top = g_pTclTest != nullptr ? g_pTclTest->GetTopMenu() : nullptr;
    if (top == nullptr || top->GetItem(top->GetCursor()) == nullptr) return "";
    return top->GetItem(top->GetCursor())->TCL_ITEM::GetCaption();
  }

  const vantortest::TempDir temp_{"game-testmode-"};
  std::unique_ptr<gametest::PrivateDisplay> display_;
  std::string cwd_;
  std::string boot_;
  std::string savedRoot_;
  bool hadRoot_ = false;
  bool started_ = false;
};

TEST_F(TestModeProgramOnMesa, DrawsTheMainMenuWalksItAndHandsOverOnExit) {
  // The data tree's files the frame draws through: the post effects' programs and the
  // renderer's textures.
  const std::string data = temp_.file("data");
  for (const char* folder : {"RENDERER", "V5SHADER"}) ASSERT_TRUE(std::filesystem::create_directories(data + "/" + folder));
  std::string error;
  ASSERT_TRUE(mkgameshaders::writePostEffectPrograms(data + "/V5SHADER", &error)) << error;
  ASSERT_TRUE(mkgameshaders::writeAlphaMaskProgram(data + "/V5SHADER", &error)) << error;
  kormelin::System::initializeSystem(0, nullptr);
  for (const mkscenedb::RendererTexture& t : mkscenedb::rendererTextures()) {
    ASSERT_TRUE(mkscenedb::writeRendererDatabase(t.name, data + "/RENDERER/" + t.name + ".zfo"));
  }
  const std::string ini = temp_.file("vantor.ini");
  const char* argv[] = {"vantor", "-t", "-i", ini.c_str()};
  _sSystem::startUp(4, argv);
  _sSystem::userInitialize();
  started_ = true;
  ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no window";
  ASSERT_TRUE(cApplication::pInst->bTestFlag);
  frames(60);
  ASSERT_NE(g_pTclMenu_CustomMain, nullptr) << "the test mode runs";
  EXPECT_EQ(cApplication::pInst->ulCabinetStatus, 0x03FF0000u);

  // "GAME TEST MODE" in row 3 from column 74, nothing left of it; "->EXIT" in row 17.
  EXPECT_GT(ink(3, 74, 88), 40);
  EXPECT_EQ(ink(3, 0, 74), 0);
  EXPECT_EQ(ink(4, 74, 120), 0) << "the blank row under the title";
  EXPECT_GT(ink(17, 74, 80), 20);
  EXPECT_EQ(cursorLine(), "EXIT");

  // SERVICE moves on (past EXIT to INPUT TEST), TEST opens the page, TEST on its EXIT closes it.
  key(XK_F10);
  EXPECT_EQ(cursorLine(), "INPUT TEST");
  key(XK_F10);
  EXPECT_EQ(cursorLine(), "OUTPUT TEST");
  key(XK_F9);
  ASSERT_NE(g_pTclTest->GetTopMenu(), g_pTclMenu_CustomMain);
  EXPECT_GT(ink(3, 74, 86), 20) << "the page's title";
  while (cursorLine() != "EXIT" && g_pTclTest->GetTopMenu() != g_pTclMenu_CustomMain) key(XK_F10);
  key(XK_F9);
  frames(4);
  EXPECT_EQ(g_pTclTest->GetTopMenu(), g_pTclMenu_CustomMain);
  EXPECT_EQ(cursorLine(), "OUTPUT TEST");

  // To EXIT and out: the marker for the boot program, and the program ends.
  for (int i = 0; i < 12 && cursorLine() != "EXIT"; ++i) key(XK_F10);
  ASSERT_EQ(cursorLine(), "EXIT");
  key(XK_F9);
  frames(10);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_TERMINATE, 0u) << "the sequence tree emptied";
  struct stat st{};
  EXPECT_EQ(::stat((boot_ + "/torvboot/test").c_str(), &st), 0);
  EXPECT_EQ(g_pTclTest, nullptr);
}

}  // namespace
