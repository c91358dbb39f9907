// The debug switch for key material: read from the environment once, then held process-wide.
#include "game/network/NetworkDebug.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace network {

namespace {

// -1 until the environment has been read, then 0 (off) or 1 (on).
std::atomic<int> g_keyPrint{-1};

}  // namespace

bool isKeyPrintAllowed() {
  int state = g_keyPrint.load(std::memory_order_acquire);
  if (state < 0) {
    const char* value = std::getenv("VANTOR_NETWORK_PRINT_KEYS");
    const int fromEnvironment = (value != nullptr && std::strcmp(value, "1") == 0) ? 1 : 0;
    // A setKeyPrintAllowed that raced with this read wins.
    g_keyPrint.compare_exchange_strong(state, fromEnvironment, std::memory_order_acq_rel);
    state = g_keyPrint.load(std::memory_order_acquire);
  }
  return state == 1;
}

void setKeyPrintAllowed(bool allowed) { g_keyPrint.store(allowed ? 1 : 0, std::memory_order_release); }

}  // namespace network
