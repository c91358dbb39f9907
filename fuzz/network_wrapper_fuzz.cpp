// Fuzzes the online-service wrapper's readers of outside bytes; the first byte chooses:
//   0: a fetcher's transfer report (decodeTransReport)
//   1: the service's authentication reply values: the text goes through the client's field
//      preparation into its reply area, then checkAuthResponce copies the fields
//   2: openURL's URL split
//   3: openURL's reply parse (head and body)
#include "game/network/OstravWrapper.h"
#include "service/ovAbEx.h"
#include "service/ovAbExCmn.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void fixedRtc(ovAbExRtcDate* d) { *d = {2024, 5, 6, 12, 0, 0}; }

void checkTerminated(const char* field, size_t size) {
  if (strnlen(field, size) >= size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t kind = data[0] & 3;
  ++data;
  --size;
  if (kind == 0) {
    uint8_t out[44] = {};
    const bool ok = decodeTransReport(data, static_cast<long>(size), out);
    if (ok != (size >= 43)) std::abort();
  } else if (kind == 1) {
    static std::vector<char> area(4096);
    static cOstravWrapper* wrapper = [] {
      ovAbExSysSetClock(nullptr, fixedRtc);
      return new cOstravWrapper;
    }();
    std::memset(area.data(), 0, area.size());
    std::memcpy(area.data(), data, size < 4095 ? size : 4095);
    if (ovAbExCheckAuthRespComMem(area.data(), 4096) < 0)
      for (char& c : area)
        if (c == '&') c = '\0';
    abgInfo.pAuthResp = area.data();
    abgInfo.bAuth = 1;
    abgInitFlag = 1;
    wrapper->checkAuthResponce();
    abgInitFlag = 0;
    checkTerminated(wrapper->_szStoreName, sizeof(wrapper->_szStoreName));
    checkTerminated(wrapper->_szStoreNickName, sizeof(wrapper->_szStoreNickName));
    checkTerminated(wrapper->_szRegionName, sizeof(wrapper->_szRegionName));
    checkTerminated(wrapper->_szUri, sizeof(wrapper->_szUri));
    checkTerminated(wrapper->_szHost, sizeof(wrapper->_szHost));
    checkTerminated(wrapper->_szCountry, sizeof(wrapper->_szCountry));
    if (wrapper->_nTimeZone < -24 || wrapper->_nTimeZone > 24) std::abort();
  } else if (kind == 2) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    char host[512];
    char path[512];
    unsigned long port = 0;
    if (cHttpHelper::splitURL(url.c_str(), host, &port, path) && (port == 0 || port > 65535 || host[0] == '\0'))
      std::abort();
  } else {
    std::vector<char> reply(data, data + size);
    reply.push_back('\0');
    char dst[64];
    const long n = cHttpHelper::takeBody(reply.data(), size, dst, sizeof(dst));
    if (n >= 0 && strnlen(dst, sizeof(dst)) >= sizeof(dst)) std::abort();
  }
  return 0;
}
