// The engine on a real X server (the tests' Xvfb): the window, a frame's clear colour read
// back, the close request and a key through the event queue, full screen without video modes,
// X errors trapped or reported, pacing, key events through XLookupString (Shift, Caps
// Lock, the keyboard word, repeat), and the driver drawing in the GL thread.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Interface.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/System.h"
#include "engine/tests/FakeGame.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/FramePacer.h"
#include "engine/window/GlxSync.h"
#include "engine/window/WinProc.h"
#include "engine/window/XErrorTrap.h"
#include "platform/tests/TempDir.h"

namespace {

constexpr int kFrameLimit = 300;  // a loop that does not end by itself fails instead of hanging

class DisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    fake::resetEngine();
    // The engine start makes the default shaders: from a tree of this process's own.
    ASSERT_FALSE(shader_test::useTestShaderTree().empty());
    _sInterface::setJoystickPath("/nonexistent/js0");
    _sSystem::ulWindowSizeX = 320;
    _sSystem::ulWindowSizeY = 240;
    _sSystem::ulIntervalCount = 1;
    std::strcpy(_sSystem::strTitleName, "engine test");
  }
  void TearDown() override {
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) _sSystem::terminate();
    fake::resetEngine();
  }

  // Sends an event to the engine's window from another client, as a window manager or the
  // keyboard's server would.
  static void sendFromOutside(XEvent event, long mask) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    event.xany.window = g_hWin;
    XSendEvent(other, g_hWin, False, mask, &event);
    XFlush(other);
    XCloseDisplay(other);
  }

  // Hands the engine's event handler a key event of the key that produces keysym, with the
  // modifier state given, as the event loop would.
  static void handleKey(Display* display, int type, KeySym keysym, unsigned state) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.state = state;
    sWinProc_HandleEvent(event);
  }
};

}  // namespace

TEST_F(DisplayTest, WindowOpensAtTheConfiguredSizeWithTheTitle) {
  _sSystem::ulFlags |= _sSystem::kFLAG_THREAD_SAFE_X;  // as the game starts it
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_STARTED, 0u);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  ASSERT_NE(g_pDisplay, nullptr);
  ASSERT_NE(g_hWin, 0u);
  ASSERT_NE(g_hGLContext, nullptr);

  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(g_pDisplay, g_hWin, &attributes));
  EXPECT_EQ(attributes.width, 320);
  EXPECT_EQ(attributes.height, 240);
  EXPECT_EQ(attributes.map_state, IsViewable);
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(g_pDisplay, g_hWin, &name));
  EXPECT_STREQ(name, "engine test");
  XFree(name);

  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 320);
  EXPECT_EQ(viewport[3], 240);
  // Xvfb offers no vertical sync: without __GL_SYNC_TO_VBLANK the renderer would wait for the
  // video sync, which the screen does not carry out, so its timer paces.
  EXPECT_TRUE(zirn::g_bUseUserVideoSyncControl);
  EXPECT_FALSE(zirn::g_glh_helper_glx.is_video_sync);
  EXPECT_FALSE(zirn::g_glh_helper_glx.is_swap_control);
}

TEST_F(DisplayTest, FrameClearColourReadsBackBeforeAndAfterTheSwap) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  float colour[3] = {1.0f, 0.5f, 0.0f};
  unsigned char centre[4] = {};
  unsigned char corner[4] = {};
  fake::g_game.execute = [&] {
    glClearColor(colour[0], colour[1], colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The back buffer, before the frame's swap.
    glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    glReadPixels(319, 239, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  };
  _sSystem::execute();
  EXPECT_EQ(centre[0], 255);
  EXPECT_NEAR(centre[1], 128, 1);
  EXPECT_EQ(centre[2], 0);
  EXPECT_EQ(std::memcmp(centre, corner, 3), 0);
  EXPECT_EQ(_sSystem::ulCount, 1u);  // the frame was counted and swapped

  // The next frame's colour, not a stale buffer.
  colour[0] = 0.0f;
  colour[1] = 0.0f;
  colour[2] = 1.0f;
  _sSystem::execute();
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 255);
  EXPECT_EQ(_sSystem::ulCount, 2u);
}

namespace {

// The driver's drawing threads are named "llvmpipe-<n>".
std::vector<std::string> driverDrawingThreads() {
  std::vector<std::string> drawing;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("llvmpipe-", 0) == 0) drawing.push_back(name);
  }
  return drawing;
}

// LP_NUM_THREADS as it was, put back at the end of a case that changes it.
class SavedDriverThreads {
public:
  SavedDriverThreads() {
    const char* v = std::getenv("LP_NUM_THREADS");
    had_ = v != nullptr;
    if (had_) value_ = v;
  }
  ~SavedDriverThreads() {
    if (had_) {
      setenv("LP_NUM_THREADS", value_.c_str(), 1);
    } else {
      unsetenv("LP_NUM_THREADS");
    }
  }

private:
  bool had_ = false;
  std::string value_;
};

}  // namespace

// The tests draw on llvmpipe in the GL thread (LP_NUM_THREADS=0, set for every display case):
// with drawing threads of its own, a flush in the GL thread could free a frame's fence while a
// drawing thread still unlocked the fence's mutex, a write into the freed block that now and
// then broke the heap of an end-to-end play (cmake/Xvfb.cmake). None may run beside a context
// that has drawn and flushed a frame.
TEST_F(DisplayTest, TheDriverDrawsAFlushedFrameWithoutDrawingThreadsOfItsOwn) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  fake::g_game.execute = [] {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
  };
  _sSystem::execute();
  ASSERT_EQ(_sSystem::ulCount, 1u);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::vector<std::string> drawing = driverDrawingThreads();
  const char* threads = std::getenv("LP_NUM_THREADS");
  EXPECT_TRUE(drawing.empty()) << (renderer != nullptr ? renderer : "no renderer") << " runs " << drawing.size()
                               << " drawing threads with LP_NUM_THREADS " << (threads != nullptr ? threads : "unset");
}

// The program as a player starts it, without LP_NUM_THREADS: the window's start chooses the GL
// thread for the driver before the driver is loaded.
TEST_F(DisplayTest, WithoutLpNumThreadsTheWindowsStartStillKeepsTheDriverToTheGlThread) {
  SavedDriverThreads saved;
  unsetenv("LP_NUM_THREADS");
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  int frames = 0;
  fake::g_game.execute = [&] {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    ++frames;
  };
  _sSystem::execute();
  _sSystem::execute();
  ASSERT_EQ(frames, 2);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::vector<std::string> drawing = driverDrawingThreads();
  EXPECT_TRUE(drawing.empty()) << (renderer != nullptr ? renderer : "no renderer") << " runs " << drawing.size()
                               << " drawing threads";
  const char* threads = std::getenv("LP_NUM_THREADS");
  EXPECT_STREQ(threads != nullptr ? threads : "unset", "0");
}

// What the choice leaves in LP_NUM_THREADS: an unset or empty value becomes "0", one the
// operator set stays.
namespace {

struct DriverThreadsCase {
  const char* before;  // null: unset
  const char* after;
  bool setHere;
};

class DriverThreadsChoice : public ::testing::TestWithParam<DriverThreadsCase> {};

}  // namespace

TEST_P(DriverThreadsChoice, UnsetBecomesTheGlThreadAndAnOperatorsValueStays) {
  const DriverThreadsCase& c = GetParam();
  SavedDriverThreads saved;
  if (c.before != nullptr) {
    setenv("LP_NUM_THREADS", c.before, 1);
  } else {
    unsetenv("LP_NUM_THREADS");
  }
  EXPECT_EQ(sWinProc_ChooseDriverThreads(), c.setHere);
  const char* after = std::getenv("LP_NUM_THREADS");
  ASSERT_NE(after, nullptr);
  EXPECT_STREQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Values, DriverThreadsChoice,
                         ::testing::Values(DriverThreadsCase{nullptr, "0", true}, DriverThreadsCase{"", "0", true},
                                           DriverThreadsCase{"0", "0", false}, DriverThreadsCase{"4", "4", false}));

TEST_F(DisplayTest, CloseRequestEndsTheLoopAfterAFrameThatSeesIt) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.message_type = XInternAtom(g_pDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(g_pDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  sendFromOutside(event, NoEventMask);

  int frames = 0;
  bool lastFrameSawClose = false;
  fake::g_game.execute = [&] {
    lastFrameSawClose = (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
    if (++frames == kFrameLimit) _sSystem::terminate();
  };
  _sSystem::runMainLoop();
  EXPECT_LT(frames, kFrameLimit);
  EXPECT_TRUE(lastFrameSawClose);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_TERMINATE, 0u);
  EXPECT_EQ(fake::g_log.back(), "userTerminate");
  EXPECT_EQ(g_pDisplay, nullptr);  // window and display are gone
}

TEST_F(DisplayTest, EscapeThroughTheEventQueueEndsTheGame) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xkey.type = KeyPress;
  event.xkey.keycode = XKeysymToKeycode(g_pDisplay, XK_Escape);
  event.xkey.root = DefaultRootWindow(g_pDisplay);
  event.xkey.same_screen = True;
  sendFromOutside(event, KeyPressMask);

  int frames = 0;
  fake::g_game.execute = [&] {
    ++frames;
    if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) || frames == kFrameLimit) {
      _sSystem::terminate();
    }
  };
  _sSystem::runMainLoop();
  EXPECT_LT(frames, kFrameLimit);
  EXPECT_TRUE(_sInterface::checkKeyboardSts(XK_Escape));
}


// The renderer's terminateGraph releases the context and the video mode but leaves the window,
// which the engine system closes.
TEST_F(DisplayTest, TerminateClosesTheWindowThatTheSceneLeaves) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  ASSERT_NE(g_hWin, 0u);
  const Window window = g_hWin;
  _sSystem::terminate();
  EXPECT_EQ(g_pDisplay, nullptr);
  EXPECT_EQ(g_hWin, 0u);

  // Seen from another client, the window is gone.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  {
    sXErrorTrap trap(other);
    XWindowAttributes attributes;
    XGetWindowAttributes(other, window, &attributes);
    EXPECT_TRUE(trap.failed());
    EXPECT_EQ(trap.errorCode(), BadWindow);
  }
  XCloseDisplay(other);
}

TEST_F(DisplayTest, FullScreenWithoutVideoModesStaysAWindowOfTheSize) {
  _sSystem::ulFlags |= _sSystem::kFLAG_FULL_SCREEN;
  _sSystem::ulWindowSizeX = 400;
  _sSystem::ulWindowSizeY = 304;
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  EXPECT_FALSE(sWinProc_IsVideoModeSwitched());
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(g_pDisplay, g_hWin, &attributes));
  EXPECT_EQ(attributes.width, 400);
  EXPECT_EQ(attributes.height, 304);
  EXPECT_FALSE(attributes.override_redirect);
  _sSystem::execute();
  EXPECT_EQ(_sSystem::ulCount, 1u);
}

TEST_F(DisplayTest, XErrorsAreTrappedOrReportedButNeverFatal) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  const Window bogus = g_hWin + 0x123456;  // an id of our client that names no window
  {
    sXErrorTrap trap(g_pDisplay);
    XUnmapWindow(g_pDisplay, bogus);
    EXPECT_TRUE(trap.failed());
    EXPECT_EQ(trap.errorCode(), BadWindow);
  }
  {
    sXErrorTrap trap(g_pDisplay);
    XUnmapWindow(g_pDisplay, g_hWin);
    XMapWindow(g_pDisplay, g_hWin);
    EXPECT_FALSE(trap.failed());
  }
  // Outside a trap Xlib's own handler would end the process here; the engine's reports it.
  testing::internal::CaptureStderr();
  XUnmapWindow(g_pDisplay, bogus);
  XSync(g_pDisplay, False);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("X error"), std::string::npos) << report;

  // The client library names swap control that the screen does not offer; asking for it
  // anyway must not end the process either.
  EXPECT_FALSE(sGlx_querySyncSupport(g_pDisplay, DefaultScreen(g_pDisplay)).hasSwapControl());
  sGlxSyncSupport forced;
  forced.swapControlEXT = true;
  sGlx_setSwapInterval(g_pDisplay, g_hWin, 1, forced);
  _sSystem::execute();
  EXPECT_EQ(_sSystem::ulCount, 1u);
}

TEST_F(DisplayTest, FramesArePacedToTheInterval) {
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  _sSystem::execute();
  const int64_t start = sFramePacer::monotonicNow();
  constexpr int kFrames = 12;
  for (int i = 0; i < kFrames; ++i) _sSystem::execute();
  // Unpaced, Xvfb draws hundreds of frames a second; paced, a frame never ends early.
  // Frames that end late (a slow first swap) catch up with the schedule by less than two
  // intervals; beyond that the schedule starts again instead. The clock is read a moment
  // after the first frame has ended, so on a busy machine that moment comes on top of the
  // catch-up: one interval more of allowance keeps the bound true, and an unpaced loop
  // still falls far short of it.
  EXPECT_GE(sFramePacer::monotonicNow() - start, sFramePacer::refreshTime(kFrames - 3));
}

TEST_F(DisplayTest, KeyEventsThroughXLookupStringWithShiftAndCapsLock) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  auto key = [display](int type, KeySym keysym, unsigned state) { handleKey(display, type, keysym, state); };

  key(KeyPress, XK_a, 0);
  EXPECT_TRUE(_sInterface::checkKeyboardSts('a'));
  EXPECT_FALSE(_sInterface::checkKeyboardSts('A'));
  key(KeyRelease, XK_a, 0);
  EXPECT_FALSE(_sInterface::checkKeyboardSts('a'));

  key(KeyPress, XK_a, ShiftMask);
  EXPECT_TRUE(_sInterface::checkKeyboardSts('A'));
  EXPECT_FALSE(_sInterface::checkKeyboardSts('a'));
  key(KeyRelease, XK_a, 0);  // Shift went up first
  EXPECT_FALSE(_sInterface::checkKeyboardSts('A'));
  EXPECT_FALSE(_sInterface::checkKeyboardSts('a'));

  key(KeyPress, XK_a, LockMask);
  EXPECT_TRUE(_sInterface::checkKeyboardSts('A'));
  key(KeyRelease, XK_a, LockMask);
  EXPECT_FALSE(_sInterface::checkKeyboardSts('A'));

  key(KeyPress, XK_1, ShiftMask);
  EXPECT_TRUE(_sInterface::checkKeyboardSts(XK_exclam));
  key(KeyRelease, XK_1, 0);
  EXPECT_FALSE(_sInterface::checkKeyboardSts(XK_exclam));

  // The keypad arrow (Num Lock off) counts as the arrow.
  key(KeyPress, XK_KP_Up, 0);
  _sInterface::execute();
  EXPECT_TRUE(_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_UP));
  key(KeyRelease, XK_KP_Up, 0);
  _sInterface::execute();
  EXPECT_TRUE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_UP));
  XCloseDisplay(display);
}

TEST_F(DisplayTest, KeyboardWordAndRepeatFromSyntheticKeyEvents) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  auto key = [display](int type, KeySym keysym, unsigned state) { handleKey(display, type, keysym, state); };
  struct Held {
    KeySym keysym;
    unsigned state;
  };
  struct Case {
    std::vector<Held> keys;
    uint32_t expected;
  };
  const Case cases[] = {
      {{{XK_Up, 0}, {XK_Down, 0}}, 0x1},  // opposite arrows: one reported
      {{{XK_Left, 0}, {XK_KP_Right, 0}}, 0x4},
      {{{XK_KP_Down, 0}}, 0x2},
      {{{XK_z, 0}, {XK_x, ShiftMask}, {XK_q, LockMask}}, 0x880000 | 0x40000},
      {{{XK_Tab, ShiftMask}}, 0x200},  // arrives as ISO_Left_Tab
      {{{XK_Escape, 0}, {XK_Return, 0}, {XK_space, 0}, {XK_F1, 0}, {XK_F5, 0}}, 0x11000070},
      {{{XK_Control_L, 0}, {XK_Shift_R, 0}, {XK_Alt_L, 0}, {XK_BackSpace, 0}}, 0xD80},
      {{{XK_Prior, 0}, {XK_Next, 0}, {XK_Home, 0}, {XK_End, 0}, {XK_Insert, 0}, {XK_Delete, 0}}, 0x3F000},
  };
  for (const Case& c : cases) {
    for (const Held& h : c.keys) key(KeyPress, h.keysym, h.state);
    _sInterface::execute();
    EXPECT_EQ(_sInterface::getStatus(0), c.expected) << std::hex << c.keys[0].keysym;
    for (const Held& h : c.keys) key(KeyRelease, h.keysym, 0);
    _sInterface::execute();
    EXPECT_EQ(_sInterface::getStatus(0), 0u) << std::hex << c.keys[0].keysym;
  }

  key(KeyPress, XK_Right, 0);
  std::vector<int> repeats;
  for (int f = 1; f <= 38; ++f) {
    if (f > 1) key(KeyPress, XK_Right, 0);  // the server's auto-repeat while held
    _sInterface::execute();
    if (_sInterface::checkRepOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT)) repeats.push_back(f);
    EXPECT_EQ(_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT), f == 1);
  }
  EXPECT_EQ(repeats, (std::vector<int>{1, 30, 34, 38}));
  XCloseDisplay(display);
}

// The program itself: main starts the framework and the engine, the default game opens its
// window, the window's close button ends the loop, the window goes at once, and the process
// ends 5 seconds later with status 0.

namespace {

// The program is put together at the top of the build tree: <build>/vantor.
std::string programPath() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  path.resize(path.rfind('/'));  // .../engine/tests
  path.resize(path.rfind('/'));  // .../engine
  path.resize(path.rfind('/'));  // the build tree
  return path + "/vantor";
}

// A top-level window of the display with that name, or 0. Other tests' windows come and go
// meanwhile: an error about one of them is trapped, not fatal.
Window findWindow(Display* display, const char* name) {
  sXErrorTrap trap(display);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title != nullptr) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

int64_t nowMs() { return sFramePacer::monotonicNow() / 1000000; }

// Starts the program in `folder` (its run folder); it is killed when the test process ends,
// however that happens.
pid_t startProgram(const std::string& program, const std::string& folder) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent || chdir(folder.c_str()) != 0) _exit(127);
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-x"), nullptr};
  execv(program.c_str(), argv);
  _exit(127);
}

// The exit status, or -1 when the process did not end within the time.
int waitForExit(pid_t pid, int64_t timeoutMs) {
  for (const int64_t start = nowMs(); nowMs() - start < timeoutMs;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    usleep(20000);
  }
  return -1;
}

}  // namespace

TEST_F(DisplayTest, TheProgramEndsOnItsCloseButtonAfterTheExitWait) {
  const std::string program = programPath();
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(findWindow(display, "Vantor"), 0u) << "another program's window is in the way";

  // A run folder with a data tree, which the program will not start without (an empty one: the
  // window is what this case looks at).
  const vantortest::TempDir run("display-program-");
  ASSERT_TRUE(run.made());
  ASSERT_EQ(mkdir(run.file("data").c_str(), 0700), 0);
  const pid_t pid = startProgram(program, run.path());
  ASSERT_GT(pid, 0);
  struct Reaper {  // a failed check must not leave the program running
    pid_t pid;
    ~Reaper() {
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{pid};

  Window window = 0;
  for (const int64_t start = nowMs(); window == 0 && nowMs() - start < 20000;) {
    window = findWindow(display, "Vantor");
    if (window == 0) usleep(20000);
  }
  ASSERT_NE(window, 0u) << "the program opened no window";
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
  EXPECT_EQ(attributes.width, 800);  // the game's size without a settings file
  EXPECT_EQ(attributes.height, 600);

  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  const int64_t closed = nowMs();

  // The engine terminates after the frame: the window goes while the process still waits.
  // The request is read only once the game's start-up (shaders, the application's build) has
  // ended, which takes a while on a loaded machine or under the sanitizers.
  bool gone = false;
  while (!gone && nowMs() - closed < 30000) {
    gone = findWindow(display, "Vantor") == 0;
    if (!gone) usleep(20000);
  }
  EXPECT_TRUE(gone) << "the window stayed after the close request";
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the process ended without its exit wait";

  const int status = waitForExit(pid, 30000);
  ASSERT_NE(status, -1) << "the program did not end";
  reaper.pid = 0;
  EXPECT_GE(nowMs() - closed, 5000);
  EXPECT_EQ(status, 0);
  XCloseDisplay(display);
}
