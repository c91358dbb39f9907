// The main function's part of the engine system: the executable's directory, the joined
// command line, the defaults, and the loop that alternates X events and engine frames.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "engine/window/EventLoop.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"

namespace {

char g_strCommandLine[_sSystem::kCommandLineSize] = {};
char g_strExecutableDirectory[4096] = {};

volatile sig_atomic_t g_bCloseRequested = 0;

constexpr uint32_t kDefaultWindowSizeX = 640;
constexpr uint32_t kDefaultWindowSizeY = 480;
constexpr uint32_t kDefaultInterval = 1;
constexpr int32_t kDefaultFixPosition = 8;

void recordExecutableDirectory() {
  char path[sizeof g_strExecutableDirectory];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    g_strExecutableDirectory[0] = '\0';
    return;
  }
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == path) {
    slash[1] = '\0';  // the root directory keeps its slash
  } else if (slash != nullptr) {
    *slash = '\0';
  }
  std::memcpy(g_strExecutableDirectory, path, std::strlen(path) + 1);
}

}  // namespace

void _sSystem::joinArguments(int argc, const char* const* argv, char* out, uint32_t capacity) {
  if (out == nullptr || capacity == 0) return;
  uint32_t used = 0;
  out[0] = '\0';
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    const char* arg = argv[i] != nullptr ? argv[i] : "";
    const size_t length = std::strlen(arg);
    // The argument, its blank and the terminator must fit.
    if (length + 2 > capacity - used) break;
    std::memcpy(out + used, arg, length);
    used += static_cast<uint32_t>(length);
    out[used++] = ' ';
    out[used] = '\0';
  }
}

const char* _sSystem::getCommandLine() { return g_strCommandLine; }

const char* _sSystem::getExecutableDirectory() { return g_strExecutableDirectory; }

void _sSystem::startUp(int argc, const char* const* argv) {
  recordExecutableDirectory();
  joinArguments(argc, argv, g_strCommandLine, sizeof g_strCommandLine);
  ulWindowSizeX = kDefaultWindowSizeX;
  ulWindowSizeY = kDefaultWindowSizeY;
  ulIntervalCount = kDefaultInterval;
  _sFix::setPosition(kDefaultFixPosition, kDefaultFixPosition);
  g_bCloseRequested = 0;
}

void _sSystem::requestClose() { g_bCloseRequested = 1; }

bool _sSystem::isCloseRequested() { return g_bCloseRequested != 0 || (ulFlags & kFLAG_ABORT) != 0; }

void _sSystem::runMainLoop() {
  uint32_t eventTime = 0;
  for (;;) {
    // The request is taken once: it becomes the abort bit, which stays until the engine ends.
    if (g_bCloseRequested != 0) {
      g_bCloseRequested = 0;
      ulFlags |= kFLAG_ABORT;
    }
    // The game ended its frame with terminate, or the graphics could not start: terminate
    // (a no-op when it already ran) and leave.
    if ((ulFlags & kFLAG_TERMINATE) != 0) {
      terminate();
      break;
    }
    if (sWinProc_PendingEvents()) {
      const uint32_t mark = getTimeHighPrec();
      sWinProc_ProcessEvent();
      eventTime += getTimeHighPrec() - mark;
      continue;
    }
    // A close request (0x2) lets one more frame run, so that the game sees the bit and can
    // end what it is doing; then the engine terminates.
    const bool lastFrame = (ulFlags & kFLAG_ABORT) != 0;
    ulPhaseTime[kPHASE_EVENTS] = eventTime;
    eventTime = 0;
    execute();
    if (lastFrame) {
      terminate();
      break;
    }
  }
}
