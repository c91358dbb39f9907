// The program's entry: starts the framework, hands the process to the engine system (start-up
// defaults, the game's initialise hook, the main loop) and, once the engine has terminated,
// waits 5 seconds before the process ends.
#include <signal.h>

#include <cstring>

#include "engine/system/System.h"
#include "kormelin/System.h"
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

}  // namespace

int main(int argc, char** argv) {
  // Framework start: the platform layer, the object system and every queued registration.
  kormelin::System::initializeSystem(0, nullptr);
  installSignalHandlers();

  _sSystem::startUp(argc, argv);
  _sSystem::userInitialize();
  _sSystem::runMainLoop();

  zuvo::Platform::sleep(kExitWaitMs);
  // Framework stop: the object system, the serializer and the platform layer.
  kormelin::System::terminateSystem();
  return 0;
}
