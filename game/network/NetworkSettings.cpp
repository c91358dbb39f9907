// The network code's settings.
#include "game/network/NetworkSettings.h"

#include <cstdlib>
#include <mutex>

namespace network {

namespace {

void take(std::string* value, const char* name) {
  const char* v = std::getenv(name);
  if (v != nullptr && *v != '\0') *value = v;
}

template <typename T>
void takeNumber(T* value, const char* name, unsigned long max) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return;
  char* end = nullptr;
  const unsigned long n = std::strtoul(v, &end, 10);
  if (*end == '\0' && n > 0 && n <= max) *value = static_cast<T>(n);
}

NetworkSettings& current() {
  static NetworkSettings s = NetworkSettings::fromEnvironment();
  return s;
}

}  // namespace

NetworkSettings NetworkSettings::fromEnvironment() {
  NetworkSettings s;
  take(&s.interfaceName, "VANTOR_NET_INTERFACE");
  take(&s.routerHost, "VANTOR_NET_ROUTER_HOST");
  take(&s.shutdownHost, "VANTOR_NET_SHUTDOWN_HOST");
  takeNumber(&s.shutdownPort, "VANTOR_NET_SHUTDOWN_PORT", 65535);
  takeNumber(&s.fetcherPort, "VANTOR_NET_FETCHER_PORT", 65535);
  take(&s.storeNetwork, "VANTOR_NET_STORE_NETWORK");
  takeNumber(&s.openUrlLimitMs, "VANTOR_NET_OPENURL_LIMIT", 3600000);
  take(&s.keyTablePath, "VANTOR_NET_KEY_TABLE");
  s.broadbandHost = s.routerHost;
  take(&s.broadbandHost, "VANTOR_NET_BROADBAND_HOST");
  return s;
}

const NetworkSettings& networkSettings() { return current(); }
void setNetworkSettings(const NetworkSettings& settings) { current() = settings; }

}  // namespace network
