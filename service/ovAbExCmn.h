// What the service client puts on the wire and accepts back: the authentication ("PowerOn"),
// download-instruction ("DownloadOrder") and billing ("/game.php") requests with their header
// sets and bodies (deflated and Base64-coded), the checks of each reply, and the billing
// records in the backup SRAM. Results are 0 (or a positive kind) or a negative code below.
#pragma once

#include "service/http2.h"
#include "service/ovAbExTypes.h"

#include <cstdint>

// Internal result codes (the client turns them into status values).
enum : int32_t {
  kCmnBadKind = -10,
  kCmnTooLong = -11,
  kCmnCompress = -20,
  kCmnUncompress = -21,
  kCmnHeader = -30,
  kCmnStatus = -31,
  kCmnReason = -32,
  kCmnReplyHeader = -33,
  kCmnStat1 = -40,
  kCmnStat2 = -41,
  kCmnStat3 = -42,
  kCmnStatOther = -43,
  kCmnBillSerial = -51,
  kCmnBillIp = -52,
  kCmnBillRefused = -53,
};

constexpr const char* kOvAbExUserAgent = "KESTRAVON/ver1.0";
constexpr int32_t kOvAbExAuthPathPowerOn = 0;

// Backup record sizes and offsets (in the client's region of the SRAM).
constexpr int32_t kSysInfoRecordSize = 64;
constexpr int32_t kDebugLogRecordSize = 64;
constexpr int32_t kCountersRecordSize = 288;
constexpr int32_t kBillItems = 64;
constexpr uint32_t kBillTotalWrap = 100000000;

bool ovAbExCmnIsInvalidIPv4Address(uint32_t addr);

int32_t ovAbExCmnCreateAuthBody(int32_t pack, const ovAbExSysInfo* id, char* buf);
int32_t ovAbExCmnCreateAuthBodyEx(int32_t pack, const ovAbExSysInfo* id, char* buf, uint32_t bufSize, void* heapArea,
                                  int32_t heapSize);
int32_t ovAbExCmnCreateDlInstrBody(int32_t pack, const ovAbExSysInfo* id, char* buf);
int32_t ovAbExCmnCreateDlInstrBodyEx(int32_t pack, const ovAbExSysInfo* id, char* buf, uint32_t bufSize,
                                     void* heapArea, int32_t heapSize);
int32_t ovAbExCmnCreateAuthHeader(int32_t pack, http2ReqHeader* hdr, const char* body);
int32_t ovAbExCmnCreateDlInstrHeader(int32_t pack, http2ReqHeader* hdr, const char* body);
int32_t ovAbExCmnCheckAuthRespHeader(const http2RespStatus* status);
int32_t ovAbExCmnCheckAuthResp(char* out, const http2RespStatus* status, const http2RespBody* body);
int32_t ovAbExCmnCheckDlInstrResp(char* out, const http2RespStatus* status, const http2RespBody* body);
int32_t ovAbExCheckAuthRespComMem(char* text, int32_t len);
int32_t ovAbExCheckDlInstrRespComMem(char* text, int32_t len);

int32_t ovAbExCmnCheckSystemInfo(const ovAbExSysInfo* id);
int32_t ovAbExCmnCreateBillingBody(int32_t pack, const ovAbExSysInfo* id, ovAbExBillReq* req, char* buf);
int32_t ovAbExCmnCreateBillingHeader(http2ReqHeader* hdr, const char* body);
int32_t ovAbExCmnCheckBillingResp(const http2RespStatus* status, const http2RespBody* body, const ovAbExSysInfo* id);
int32_t ovAbExCmnWriteBillingDebugLog(int32_t kind, int32_t code);

// The backup records, decoded field by field (little-endian words, CRC last).
struct ovAbExDebugLog {
  uint32_t counter[7];
};
struct ovAbExCounters {
  uint32_t total[kBillItems];
};
// Each returns false for an unreadable record or a bad CRC.
bool ovAbExCmnReadDebugLog(ovAbExDebugLog* log);
bool ovAbExCmnWriteDebugLog(const ovAbExDebugLog& log);
bool ovAbExCmnReadCounters(ovAbExCounters* counters);
bool ovAbExCmnWriteCounters(const ovAbExCounters& counters);
bool ovAbExCmnWriteSystemInfo(const ovAbExSysInfo* id);
// Decoders of the stored bytes (also the fuzz target's way in).
bool ovAbExCmnDecodeDebugLog(const uint8_t bytes[kDebugLogRecordSize], ovAbExDebugLog* log);
bool ovAbExCmnDecodeCounters(const uint8_t bytes[kCountersRecordSize], ovAbExCounters* counters);
