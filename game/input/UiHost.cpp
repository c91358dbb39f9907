// The default input-driver host.
#include "game/input/UiHost.h"

#include "engine/system/System.h"

namespace {
cUiHost g_defaultHost;
// Starts at the default, and set puts the default back for null, so get can dereference it
// unchecked. The pointer owns nothing: a host given to set must stay alive until another replaces
// it.
cUiHost* g_host = &g_defaultHost;
}  // namespace

cUiHost::~cUiHost() = default;

bool cUiHost::isTestMode() const { return false; }
int32_t cUiHost::getErrorCode() const { return _errorCode; }
void cUiHost::setErrorCode(int32_t code) { _errorCode = code; }
bool cUiHost::toleratesMissingNodes() const { return false; }
int8_t cUiHost::getSteeringOffset() const { return 0; }
uint32_t cUiHost::getGameTime() const { return _sSystem::getTime(); }

cUiHost& cUiHost::get() { return *g_host; }

void cUiHost::set(cUiHost* host) { g_host = host != nullptr ? host : &g_defaultHost; }
