// The program's entry: starts the framework, hands the process to the engine system (start-up
// defaults, the game's initialise hook, the main loop) and, once the engine has terminated,
// waits 5 seconds before the process ends.
//
// Exit status: 0 after a requested close (the window's close button, SIGINT, SIGTERM), 1 when
// the graphics could not start, 2 when the data tree is missing (nothing is started then), and
// kHandOverStatus when the game ended by itself (its sequence
// tree emptied: the test switch, the end of the test mode, the network service's shutdown),
// which tells the platform's boot program to hand the cabinet over. A crash (a fault or an abort)
// writes its signal and backtrace to stderr and ends by the signal, 128 + its number.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/system/System.h"
#include "kormelin/System.h"
#include "platform/FatalSignal.h"
#include "platform/Platform.h"

namespace {

// SIGTERM and Ctrl-C end the program like the window's close button.
void onTerminationSignal(int) { _sSystem::requestClose(); }

void installSignalHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

constexpr unsigned kExitWaitMs = 5000;
constexpr int kHandOverStatus = 3;
constexpr int kGraphicsFailedStatus = 1;
constexpr int kNoDataTreeStatus = 2;

// Every path the program reads is relative to its run folder, whose data tree is "data". Without
// it the game would only fill the error stream with files it cannot load, so the program says
// how to get one and stops before anything starts.
bool hasDataTree() {
  struct stat info;
  if (stat("data", &info) == 0 && S_ISDIR(info.st_mode)) return true;
  char folder[4096];
  const char* where = getcwd(folder, sizeof folder) != nullptr ? folder : ".";
  std::fprintf(stderr,
               "data tree not found at %s/data: write it with tools/mkdata.sh <build dir> <run folder>/data and start "
               "the program in that run folder, or start the game with ./run.sh, which does both\n",
               where);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // First, before any thread: a crash anywhere after this writes its backtrace to stderr.
  zuvo::installFatalSignalReport();
  if (!hasDataTree()) return kNoDataTreeStatus;
  // Framework start: the platform layer, the object system and every queued registration.
  kormelin::System::initializeSystem(0, nullptr);
  installSignalHandlers();

  _sSystem::startUp(argc, argv);
  _sSystem::userInitialize();
  _sSystem::runMainLoop();

  const uint32_t flags = _sSystem::ulFlags;
  int status = kHandOverStatus;
  if ((flags & _sSystem::kFLAG_GRAPHICS_ERROR) != 0) {
    status = kGraphicsFailedStatus;
  } else if ((flags & _sSystem::kFLAG_ABORT) != 0) {
    status = 0;
  }

  zuvo::Platform::sleep(kExitWaitMs);
  // Framework stop: the object system, the serializer and the platform layer.
  kormelin::System::terminateSystem();
  return status;
}
