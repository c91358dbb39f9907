// Empty game hooks for programs that link the engine without a game (tools, tests of other
// engine parts). They are weak: the game's own definitions replace them at link time.
#include "engine/system/System.h"

__attribute__((weak)) void _sSystem::userInitialize() {}
__attribute__((weak)) void _sSystem::userExecute() {}
__attribute__((weak)) void _sSystem::userTerminate() {}
