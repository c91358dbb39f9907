// The game's engine hooks on the tests' Xvfb: frames run through the hooks, paced by the
// timer in full-screen mode (no vertical sync here), with the placeholder root's overlay
// lines; and the program itself, which runs until SIGTERM ends it with status 0, and which a
// missing settings file named with "-i" ends with 255 before any window opens; and what it says,
// and the status it ends with, without a data tree, an X display, a sound device or GL shaders.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/Application.h"
#include "game/sequence/boot/SeqStartup.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/tests/sequence/FlowFixture.h"
#include "game/app/Sequence.h"
#include "game/tests/app/PrivateDisplay.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

extern int32_t g_nFrameInterval;

namespace {

const char kSettings[] =
    "[ Graphics ]\nWidth = 640\nHeight = 480\n"
    "[ DebugSetting ]\nSYNCMODE = 1\n";

std::string lineText(const _sFix::Line& line) {
  std::string text;
  const unsigned short* units = _sFix::getLineText(line);
  for (uint32_t i = 0; i < line.length; ++i) text += static_cast<char>(units[i] < 0x80 ? units[i] : '?');
  return text;
}

using gametest::PrivateDisplay;

class HooksOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    display_ = std::make_unique<PrivateDisplay>(temp_.path() + "/xvfb");
    ASSERT_TRUE(display_->up()) << "no private X server";
    const std::string& tree = shader_test::useTestShaderTree();
    ASSERT_FALSE(tree.empty());
    shaders_ = tree;
    std::ofstream(temp_.path() + "/vantor.ini") << kSettings;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    // The cabinet's state and the data paths are relative to the run folder.
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
  }
  void TearDown() override {
    seqStartup::_pMakeInitialize = nullptr;
    flow_sequences::install(&programMakers_);
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    display_.reset();
  }

  // The program's makers of the attract folder's sequences, put back after a case that runs
  // the flow's stand-ins.
  const flow_sequences::sMakers programMakers_ = flow_sequences::installed();
  const vantortest::TempDir temp_{"game-hooks-"};
  std::unique_ptr<PrivateDisplay> display_;
  std::string shaders_;
  std::string cwd_;
};

TEST_F(HooksOnMesa, FramesThroughTheHooksArePacedByTheTimerInFullScreen) {
  kormelin::System::initializeSystem(0, nullptr);
  const std::string ini = temp_.path() + "/vantor.ini";
  const char* argv[] = {"vantor", "-i", ini.c_str()};
  // The start-up chain (wheel, card unit, network) is not what this test looks at: it ends at
  // once, so the attract loop follows within a few frames. The attract loop is the flow's
  // default one, whose debug-text lines the frames leave.
  seqStartup::_pMakeInitialize = [] { return static_cast<cSequence*>(new flow_test::seqScripted("Initialize", 1)); };
  flow_sequences::install(nullptr);
  _sSystem::startUp(3, argv);
  _sSystem::userInitialize();
  ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no window";
  EXPECT_STREQ(cApplication::pInst->strSettingFile, ini.c_str());
  EXPECT_EQ(_sSystem::ulWindowSizeX, 640u);
  EXPECT_EQ(_sSystem::ulWindowSizeY, 480u);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_FULL_SCREEN, 0u);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_NO_FRAME_WAIT, 0u);
  EXPECT_EQ(g_nFrameInterval, 1);
  EXPECT_EQ(_sSystem::ulIntervalCount, 1u);
  EXPECT_STREQ(_sSystem::strTitleName, "Vantor");
  ASSERT_NE(cSequenceManager::_pInstance, nullptr);
  EXPECT_EQ(cApplication::pInst->slStartupSequence, 0);

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 120; ++i) _sSystem::execute();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 120 frames on the 60 Hz schedule take 2 s; unpaced they take a tenth of that.
  EXPECT_GE(seconds, 1.9);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_TERMINATE, 0u);

  // The root's overlay lines of the last frame.
  ASSERT_GE(_sFix::getLineCount(), 3);
  EXPECT_EQ(lineText(*_sFix::getLine(0)).rfind("game time ", 0), 0u) << lineText(*_sFix::getLine(0));
  EXPECT_EQ(lineText(*_sFix::getLine(1)), "running");
  EXPECT_EQ(lineText(*_sFix::getLine(2)), "error 0");

  _sSystem::terminate();
  EXPECT_EQ(cSequenceManager::_pInstance, nullptr);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  kormelin::System::terminateSystem();
}

// ---- The program ----

bool hasWindowNamed(Display* display, Window window, const char* name) {
  char* title = nullptr;
  if (XFetchName(display, window, &title) != 0 && title != nullptr) {
    const bool same = std::strcmp(title, name) == 0;
    XFree(title);
    if (same) return true;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i) found = hasWindowNamed(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

// Waits (bounded) for the child to end; its wait status, or -1 when it is still running.
int waitForExit(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// An environment variable for the program: set to `value`, or unset when `value` is null.
struct EnvChange {
  const char* name;
  const char* value;
};

class ProgramOnMesa : public HooksOnMesa {
protected:
  // The program's run folder holds a data tree (empty: the program starts without its files).
  void SetUp() override {
    HooksOnMesa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(std::filesystem::create_directory(temp_.path() + "/data"));
  }
  pid_t start(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {}) {
    const std::string err = temp_.path() + "/stderr.txt";
    const pid_t parent = getpid();
    const std::string cardKey = gametest::ownCardUnitKey();
    const pid_t pid = fork();
    if (pid == 0) {
      // Killed with the test process, however that ends.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      setenv("ZUVO_DIR", shaders_.c_str(), 1);
      setenv("VANTOR_CARDUNIT_KEY", cardKey.c_str(), 1);
      // No sound device is wanted: an unknown OpenAL Soft backend opens none, on any machine.
      setenv("ALSOFT_DRIVERS", "none-here", 1);
      // The start-up's car-model warm-up is not what these runs look at.
      setenv("VANTOR_MODEL_CACHE", "0", 0);
      for (const EnvChange& change : env) {
        if (change.value != nullptr) {
          setenv(change.name, change.value, 1);
        } else {
          unsetenv(change.name);
        }
      }
      FILE* out = std::freopen(err.c_str(), "w", stderr);
      (void)out;
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(VANTOR_PROGRAM));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(VANTOR_PROGRAM, argv.data());
      _exit(127);
    }
    return pid;
  }
  // Runs the program to its end; its exit status, or -1 (and a failure) when it did not end.
  int runToEnd(const std::vector<std::string>& args, const std::vector<EnvChange>& env) {
    const pid_t pid = start(args, env);
    EXPECT_GT(pid, 0);
    if (pid <= 0) return -1;
    const int status = waitForExit(pid, 60);
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      ADD_FAILURE() << "still running: " << errors();
      return -1;
    }
    EXPECT_TRUE(WIFEXITED(status)) << status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() const {
    std::ifstream in(temp_.path() + "/stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(ProgramOnMesa, RunsFramesUntilSigtermAndExitsWithZero) {
  const pid_t pid = start({});
  ASSERT_GT(pid, 0);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  bool shown = false;
  for (int i = 0; i < 1200 && !shown; ++i) {
    shown = hasWindowNamed(display, DefaultRootWindow(display), "Vantor");
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status = 0;
    if (!shown && waitpid(pid, &status, WNOHANG) == pid) FAIL() << "ended early: " << errors();
  }
  XCloseDisplay(display);
  EXPECT_TRUE(shown);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const int status = waitForExit(pid, 60);
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    FAIL() << "still running after SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << errors();
}

TEST_F(ProgramOnMesa, AMissingSettingsFileEndsItWith255BeforeTheEngineStarts) {
  const pid_t pid = start({"-i", "missing.ini"});
  ASSERT_GT(pid, 0);
  const int status = waitForExit(pid, 60);
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    FAIL() << "still running";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_NE(errors().find("missing.ini cannot be opened"), std::string::npos) << errors();
}

// What the program says when the machine lacks what it needs: each line names the fix, and the
// program ends with its own status instead of running on or crashing.

TEST_F(ProgramOnMesa, AMissingDataTreeIsNamedWithHowToWriteItAndEndsItWith2) {
  std::filesystem::remove(temp_.path() + "/data");
  EXPECT_EQ(runToEnd({}, {}), 2) << errors();
  const std::string text = errors();
  EXPECT_NE(text.find("data tree not found at " + temp_.path() + "/data"), std::string::npos) << text;
  EXPECT_NE(text.find("tools/mkdata.sh"), std::string::npos) << text;
  EXPECT_NE(text.find("./run.sh"), std::string::npos) << text;
  // Nothing else started: no window was asked for, no sound opened.
  EXPECT_EQ(text.find("[_sSystem]"), std::string::npos) << text;
  EXPECT_EQ(text.find("sound:"), std::string::npos) << text;
}

TEST_F(ProgramOnMesa, WithoutADisplayOrASoundDeviceItSaysWhatToDoAndEndsWith1) {
  EXPECT_EQ(runToEnd({}, {{"DISPLAY", nullptr}}), 1) << errors();
  const std::string text = errors();
  EXPECT_NE(text.find("no X display (DISPLAY is not set): set DISPLAY to a running X server, or start the game "
                      "with ./run.sh, which starts a private Xvfb"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("the game runs silent: connect a sound device or start a sound server"), std::string::npos)
      << text;
}

TEST_F(ProgramOnMesa, ADisplayThatDoesNotRunIsNamed) {
  EXPECT_EQ(runToEnd({}, {{"DISPLAY", ":none"}}), 1) << errors();
  const std::string text = errors();
  EXPECT_NE(text.find("can not open the X display \":none\": start that X server or set DISPLAY"),
            std::string::npos)
      << text;
}

TEST_F(ProgramOnMesa, AnOpenGLWithoutShadersNamesItsVersionAndWhatTheGameNeeds) {
  // Mesa told to be an OpenGL 1.5 without the shader extensions.
  const int status = runToEnd({}, {{"MESA_GL_VERSION_OVERRIDE", "1.5"},
                                   {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_shader -GL_ARB_fragment_shader"}});
  EXPECT_EQ(status, 1) << errors();
  const std::string text = errors();
  EXPECT_NE(text.find("[_sSystem] err: OpenGL 1.5"), std::string::npos) << text;
  EXPECT_NE(text.find("it needs OpenGL 2.0 or those extensions; use a newer driver or Mesa"), std::string::npos)
      << text;
}

}  // namespace
