// The online-service client's settings and the two billing codings derived from them.
#include "service/ServiceSettings.h"

#include "service/ovAbExSys.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

const char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void take(std::string* value, const char* name) {
  const char* v = std::getenv(name);
  if (v != nullptr && *v != '\0') *value = v;
}

bool isPermutationOfStandard(const std::string& text) {
  if (text.size() != 64) return false;
  bool seen[256] = {};
  for (unsigned char c : text) {
    if (std::strchr(kStandard, c) == nullptr || c == '\0' || seen[c]) return false;
    seen[c] = true;
  }
  return true;
}

// Digit i names the source bit of bit i; the mapping must be a permutation that is its own
// inverse, so one routine both scrambles and unscrambles.
bool isInvolution(const std::string& order, unsigned char* source) {
  if (order.size() != 8) return false;
  bool seen[8] = {};
  for (int i = 0; i < 8; ++i) {
    const char c = order[static_cast<size_t>(i)];
    if (c < '0' || c > '7' || seen[c - '0']) return false;
    seen[c - '0'] = true;
    source[i] = static_cast<unsigned char>(c - '0');
  }
  for (int i = 0; i < 8; ++i)
    if (source[source[i]] != i) return false;
  return true;
}

struct Installed {
  ServiceSettings settings;
  char sbase64[65] = {};
};

Installed& installed() {
  static Installed state;
  return state;
}

std::once_flag g_loaded;

bool install(const ServiceSettings& wanted) {
  Installed& s = installed();
  const ServiceSettings defaults;
  bool ok = true;
  s.settings = wanted;
  if (!isPermutationOfStandard(s.settings.sbase64)) {
    s.settings.sbase64 = defaults.sbase64;
    ok = false;
  }
  unsigned char source[8];
  if (!isInvolution(s.settings.cryptOrder, source)) {
    s.settings.cryptOrder = defaults.cryptOrder;
    isInvolution(s.settings.cryptOrder, source);
    ok = false;
  }
  std::memcpy(s.sbase64, s.settings.sbase64.c_str(), 65);
  abgSbase64 = s.sbase64;
  ovAbExSysSetCryptOrder(source);
  return ok;
}

}  // namespace

ServiceSettings ServiceSettings::fromEnvironment() {
  ServiceSettings s;
  take(&s.authHost, "VANTOR_SERVICE_AUTH_HOST");
  take(&s.billingHost, "VANTOR_SERVICE_BILLING_HOST");
  take(&s.sbase64, "VANTOR_SERVICE_SBASE64");
  take(&s.cryptOrder, "VANTOR_SERVICE_CRYPT");
  return s;
}

const ServiceSettings& serviceSettings() {
  std::call_once(g_loaded, [] { install(ServiceSettings::fromEnvironment()); });
  return installed().settings;
}

bool setServiceSettings(const ServiceSettings& settings) {
  std::call_once(g_loaded, [] {});
  return install(settings);
}
