// The fake game's hooks and the recording scene seam.
#include "engine/tests/FakeGame.h"

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/System.h"

namespace fake {

// Defines the three user hooks of _sSystem and a table of scene functions, which append their own
// names to g_log so that a test can check the order of calls. installRecordingSeam hands the table
// to _sSystem, and the hooks then run whatever callbacks the test put into g_game. resetEngine
// clears the engine state first and the fake's own state after it.
Game g_game;
std::vector<std::string> g_log;

namespace {

bool g_failGraph = false;

void initializeGraph() {
  g_log.push_back("initializeGraph");
  if (g_failGraph) {
    // Failure is reported through the flags alone, and kFLAG_GRAPHICS_UP is left unset by this
    // call.
    _sSystem::ulFlags |= _sSystem::kFLAG_ABORT | _sSystem::kFLAG_TERMINATE | _sSystem::kFLAG_GRAPHICS_ERROR;
    return;
  }
  _sSystem::ulFlags |= _sSystem::kFLAG_GRAPHICS_UP;
}
void initialize() { g_log.push_back("initialize"); }
void initializeShader() { g_log.push_back("initializeShader"); }
void beginGraph() { g_log.push_back("beginGraph"); }
void execute() { g_log.push_back("execute"); }
void endGraph() { g_log.push_back("endGraph"); }
void waitFrame() {
  g_log.push_back("waitFrame");
  // Counts one frame per wait without any real time passing.
  ++_sSystem::ulCount;
}
void terminate() { g_log.push_back("terminate"); }
void terminateShader() { g_log.push_back("terminateShader"); }
void terminateGraph() {
  g_log.push_back("terminateGraph");
  _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_GRAPHICS_UP);
}
void checkKill() { g_log.push_back("checkKill"); }

// The entries are positional, so their order must match the members of _sSceneSeam.
const _sSceneSeam kRecordingSeam = {initializeGraph, initialize, initializeShader, beginGraph, execute,
                                    endGraph,        waitFrame,  terminate,        terminateShader, terminateGraph};

}  // namespace

void resetEngine() {
  _sSystem::resetForTest();
  _sInterface::resetForTest();
  _sFix::terminate();
  _sFix::setEncoding(_sFix::kFIX_ENCODING_UTF8);
  _sFix::setPosition(0, 0);
  _sFix::setScale(1);
  _sMatrixStack::reset();
  g_game = Game();
  // Cleared after the engine resets, so entries they may cause are dropped too.
  g_log.clear();
  g_failGraph = false;
}

void installRecordingSeam(bool failGraph) {
  g_failGraph = failGraph;
  _sSystem::setSceneSeam(&kRecordingSeam);
  _sSystem::setSceneDatabaseSweep(checkKill);
}

}  // namespace fake

void _sSystem::userInitialize() {
  fake::g_log.push_back("userInitialize");
  // Calling an empty std::function throws, so an unset hook is only logged.
  if (fake::g_game.initialize) fake::g_game.initialize();
}

void _sSystem::userExecute() {
  fake::g_log.push_back("userExecute");
  if (fake::g_game.execute) fake::g_game.execute();
}

void _sSystem::userTerminate() {
  fake::g_log.push_back("userTerminate");
  if (fake::g_game.terminate) fake::g_game.terminate();
}
