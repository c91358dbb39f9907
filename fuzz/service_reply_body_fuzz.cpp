// Fuzzes the checks of the service's reply bodies: the first byte chooses the reader and its
// header fields, the rest is the body.
//   kind 0: authentication reply (plain or "Pragma: DFI"), then its fields and key look-ups
//   kind 1: download-instruction reply, then its "uri=" look-up
//   kind 2: billing reply (packed, plain or another type)
//   kind 3: the billing debug log and counters records as stored
#include "service/gbMalloc.h"
#include "service/ovAbEx.h"
#include "service/ovAbExCmn.h"
#include "service/ovAbExSys.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void fixedRtc(ovAbExRtcDate* d) { *d = {2024, 5, 6, 12, 0, 0}; }

bool setUp() {
  static std::vector<unsigned char> heap(65536);
  gbMallocInit();
  ovAbExSysInitCrcTable();
  ovAbExZlibMallocInit(heap.data(), 65536);
  ovAbExSysSetClock(nullptr, fixedRtc);
  return true;
}

ovAbExSysInfo identity() {
  ovAbExSysInfo id{};
  std::strcpy(id.szGameId, "KWZP");
  std::strcpy(id.szSerialId, "A0000000123");
  std::strcpy(id.szIpText, "10.0.0.1");
  return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  if (size < 1) return 0;
  const uint8_t kind = data[0] & 3;
  const bool flag = (data[0] & 4) != 0;
  ++data;
  --size;
  static http2RespStatus status;
  static http2RespBody body;
  std::memset(&status, 0, sizeof(status));
  std::memset(&body, 0, sizeof(body));
  status.nStatus = 200;
  std::strcpy(status.szReason, "OK");
  const size_t n = size < sizeof(body.body) ? size : sizeof(body.body);
  std::memcpy(body.body, data, n);
  body.nBodyLength = static_cast<int32_t>(n);
  static char out[4096];
  if (kind == 0 || kind == 1) {
    if (flag) {
      std::strcpy(status.szName[0], "Pragma");
      std::strcpy(status.szValue[0], "DFI");
    }
    const int32_t rc = kind == 0 ? ovAbExCmnCheckAuthResp(out, &status, &body) : ovAbExCmnCheckDlInstrResp(out, &status, &body);
    if (rc == 0) {
      if (out[4095] != '\0') std::abort();
      if (kind == 0) {
        ovAbExCheckAuthRespComMem(out, 4096);
      } else {
        ovAbExCheckDlInstrRespComMem(out, 4096);
      }
    }
  } else if (kind == 2) {
    std::strcpy(status.szName[0], "Content-Type");
    std::strcpy(status.szValue[0], flag ? "application/x-torv-stream" : "application/octet-stream");
    const ovAbExSysInfo id = identity();
    ovAbExCmnCheckBillingResp(&status, &body, &id);
  } else {
    uint8_t log[kDebugLogRecordSize] = {};
    uint8_t counters[kCountersRecordSize] = {};
    std::memcpy(log, data, size < sizeof(log) ? size : sizeof(log));
    std::memcpy(counters, data, size < sizeof(counters) ? size : sizeof(counters));
    ovAbExDebugLog l{};
    ovAbExCounters c{};
    ovAbExCmnDecodeDebugLog(log, &l);
    if (ovAbExCmnDecodeCounters(counters, &c))
      for (uint32_t t : c.total)
        if (t >= kBillTotalWrap) std::abort();
  }
  return 0;
}
