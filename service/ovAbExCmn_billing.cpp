// Billing (mode 1): the request body and header, the reply check, and the three records in the
// backup SRAM (system info, debug log, counters), each ending in the CRC of its other bytes.
#include "service/ServiceSettings.h"
#include "service/ovAbExCmn.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void seal(uint8_t* record, int32_t size) {
  put32(record + size - 4, ovAbExSysCheckCrcValue(record, 0xFFFFFFFFu, static_cast<uint32_t>(size - 4)));
}

bool sealed(const uint8_t* record, int32_t size) {
  return ovAbExSysCheckCrcValue(record, 0xFFFFFFFFu, static_cast<uint32_t>(size)) == 0;
}

void encodeSystemInfo(const ovAbExSysInfo* id, uint8_t* r) {
  std::memset(r, 0, kSysInfoRecordSize);
  std::memcpy(r, id->szGameId, 8);
  std::memcpy(r + 8, id->szGameVer, 8);
  std::memcpy(r + 16, id->szSerialId, 12);
  std::memcpy(r + 28, id->szIpText, 32);
  seal(r, kSysInfoRecordSize);
}

// Bounded text building: false once the text would not fit.
struct Text {
  char* buf;
  size_t size;
  size_t len = 0;
  bool ok = true;
  template <typename... A>
  void add(const char* fmt, A... a) {
    if (!ok) return;
    const int n = std::snprintf(buf + len, size - len, fmt, a...);
    if (n < 0 || static_cast<size_t>(n) >= size - len) {
      ok = false;
      return;
    }
    len += static_cast<size_t>(n);
  }
};

uint32_t addWrapped(uint32_t total, uint32_t count) {
  uint64_t t = static_cast<uint64_t>(total) + count;
  while (t >= kBillTotalWrap) t -= kBillTotalWrap;
  return static_cast<uint32_t>(t);
}

// The system info and counters as kind 1 and 5 need them: rewritten and cleared on a mismatch.
bool loadCounters(const ovAbExSysInfo* id, ovAbExCounters* counters) {
  if (ovAbExCmnCheckSystemInfo(id) == 0 && ovAbExCmnReadCounters(counters)) return true;
  ovAbExCmnWriteSystemInfo(id);
  std::memset(counters, 0, sizeof(*counters));
  ovAbExCmnWriteCounters(*counters);
  return false;
}

// The text after the key up to the next '&' or line end.
const char* after(const char* text, const char* key) {
  const char* p = std::strstr(text, key);
  return p == nullptr ? nullptr : p + std::strlen(key);
}

}  // namespace

bool ovAbExCmnDecodeDebugLog(const uint8_t bytes[kDebugLogRecordSize], ovAbExDebugLog* log) {
  if (!sealed(bytes, kDebugLogRecordSize)) return false;
  for (int i = 0; i < 7; ++i) log->counter[i] = get32(bytes + 4 * i);
  return true;
}

bool ovAbExCmnDecodeCounters(const uint8_t bytes[kCountersRecordSize], ovAbExCounters* counters) {
  if (!sealed(bytes, kCountersRecordSize)) return false;
  for (int i = 0; i < kBillItems; ++i) {
    counters->total[i] = get32(bytes + 4 * i);
    if (counters->total[i] >= kBillTotalWrap) return false;  // never stored so: a damaged record
  }
  return true;
}

bool ovAbExCmnReadDebugLog(ovAbExDebugLog* log) {
  uint8_t r[kDebugLogRecordSize];
  return ovAbExSysReadDebugLog(r) == 0 && ovAbExCmnDecodeDebugLog(r, log);
}

bool ovAbExCmnWriteDebugLog(const ovAbExDebugLog& log) {
  uint8_t r[kDebugLogRecordSize] = {};
  for (int i = 0; i < 7; ++i) put32(r + 4 * i, log.counter[i]);
  seal(r, kDebugLogRecordSize);
  return ovAbExSysWriteDebugLog(r) == 0;
}

bool ovAbExCmnReadCounters(ovAbExCounters* counters) {
  uint8_t r[kCountersRecordSize];
  return ovAbExSysReadSt(r) == 0 && ovAbExCmnDecodeCounters(r, counters);
}

bool ovAbExCmnWriteCounters(const ovAbExCounters& counters) {
  uint8_t r[kCountersRecordSize] = {};
  for (int i = 0; i < kBillItems; ++i) put32(r + 4 * i, counters.total[i]);
  seal(r, kCountersRecordSize);
  return ovAbExSysWriteSt(r) == 0;
}

bool ovAbExCmnWriteSystemInfo(const ovAbExSysInfo* id) {
  uint8_t r[kSysInfoRecordSize];
  encodeSystemInfo(id, r);
  return ovAbExSysWriteSystemInfo(r) == 0;
}

int32_t ovAbExCmnCheckSystemInfo(const ovAbExSysInfo* id) {
  uint8_t r[kSysInfoRecordSize];
  if (id == nullptr || ovAbExSysReadSystemInfo(r) != 0 || !sealed(r, kSysInfoRecordSize)) return kCmnBadKind;
  uint8_t mine[kSysInfoRecordSize];
  encodeSystemInfo(id, mine);
  // The game version is not compared: an update keeps the counters.
  if (std::memcmp(r, mine, 8) != 0 || std::memcmp(r + 16, mine + 16, 12) != 0 || std::memcmp(r + 28, mine + 28, 32) != 0)
    return kCmnBadKind;
  return 0;
}

int32_t ovAbExCmnCreateBillingBody(int32_t packIt, const ovAbExSysInfo* id, ovAbExBillReq* req, char* buf) {
  if (id == nullptr || req == nullptr || buf == nullptr) return kCmnBadKind;
  if (req->nKind != 1 && req->nKind != 5) return kCmnBadKind;
  Text t{buf, 4096};
  t.add("zk=%u&gi=%s&gv=%s&bn=%s&ti=%s&", static_cast<unsigned>(req->nKind), id->szGameId, id->szGameVer,
        id->szSerialId, id->szIpText);
  ovAbExCounters counters{};
  if (req->nKind == 1) {
    req->nSeq = 0;
    t.add("ss=%u", req->nSeq);
    ovAbExDebugLog log{};
    const bool valid = ovAbExCmnReadDebugLog(&log);
    if (!valid) {
      log = ovAbExDebugLog{};
      ovAbExCmnWriteDebugLog(log);
    }
    t.add("&db=%d,%u,%u,%u,%u,%u,%u,%u", valid ? 2 : 0, log.counter[0], log.counter[1], log.counter[2],
          log.counter[3], log.counter[4], log.counter[5], log.counter[6]);
    if (loadCounters(id, &counters)) {
      for (int i = 0; i < kBillItems; ++i)
        if (counters.total[i] != 0) t.add("\nsc=%d&st=%u", i, counters.total[i]);
    }
  } else {
    req->nSeq = req->nSeq >= 9999 ? 0 : req->nSeq + 1;
    loadCounters(id, &counters);
    if (req->nItem >= static_cast<uint32_t>(kBillItems)) return kCmnBadKind;
    counters.total[req->nItem] = addWrapped(counters.total[req->nItem], req->nCount);
    t.add("sc=%u&sn=%u&st=%u&ss=%u%s", req->nItem, req->nCount, counters.total[req->nItem], req->nSeq,
          req->pText != nullptr ? req->pText : "");
    if (const uint8_t* list = req->pParamList; list != nullptr) {
      const uint16_t entries = get16(list);
      const uint16_t bytes = get16(list + 2);
      uint32_t at = 4;
      const uint32_t end = 4u + bytes;
      for (uint16_t e = 0; e < entries && end <= kOvAbExParamListSize && at + 12 <= end; ++e) {
        const uint32_t item = get32(list + at);
        const uint32_t value = get32(list + at + 4);
        const uint16_t textLen = get16(list + at + 8);
        if (at + 12 + textLen > end || item >= static_cast<uint32_t>(kBillItems)) break;
        char text[1024] = {};
        if (textLen > 0) std::memcpy(text, list + at + 12, textLen);
        text[textLen > 0 ? textLen - 1 : 0] = '\0';
        counters.total[item] = addWrapped(counters.total[item], value);
        t.add("\nsc=%u&sn=%u&st=%u%s", item, value, counters.total[item], text);
        at += 12u + textLen;
      }
    }
    ovAbExCmnWriteCounters(counters);
  }
  if (!t.ok) return kCmnTooLong;
  if (packIt != 1) return 0;
  if (t.len >= 4096) return kCmnTooLong;
  char scrambled[4096];
  const int32_t n = ovAbExSysCrypt(scrambled, buf, static_cast<int32_t>(t.len));
  if (n > 2048) return kCmnTooLong;
  const int32_t chars = (n + 2) / 3 * 4;
  if (chars > 4095) return kCmnTooLong;
  ovAbExSysBase64EncodeEx(buf, scrambled, n, abgSbase64);
  buf[chars] = '\0';
  return 0;
}

int32_t ovAbExCmnCreateBillingHeader(http2ReqHeader* hdr, const char* body) {
  if (hdr == nullptr || body == nullptr) return kCmnHeader;
  std::memset(hdr, 0, sizeof(*hdr));
  const std::string& host = serviceSettings().billingHost;
  const std::string url = "http://" + host + "/game.php";
  http2URI uri;
  if (http2ParseURI(&uri, url.c_str()) != 0 || http2SetReqLine(hdr, 2, &uri, 10) != 0) return kCmnHeader;
  char length[24];
  std::snprintf(length, sizeof(length), "%zu", std::strlen(body));
  if (http2SetReqHeader(hdr, 45, "application/x-torv-stream") != 0 || http2SetReqHeader(hdr, 1, "close") != 0 ||
      http2SetReqHeader(hdr, 15, host.c_str()) != 0 || http2SetReqHeader(hdr, 40, length) != 0 ||
      http2SetReqHeader(hdr, 4, "no-cache") != 0)
    return kCmnHeader;
  return 0;
}

int32_t ovAbExCmnCheckBillingResp(const http2RespStatus* status, const http2RespBody* body, const ovAbExSysInfo* id) {
  if (status == nullptr || body == nullptr || id == nullptr) return kCmnBillRefused;
  if (status->nStatus != 200) return kCmnStatus;
  if (ovAbExSysStrCaseCmp(status->szReason, "OK") != 0) return kCmnReason;
  const char* type = nullptr;
  for (int32_t i = 0; i < kHttp2FieldMax && type == nullptr; ++i)
    if (ovAbExSysStrCaseCmp(status->szName[i], "Content-Type") == 0) type = status->szValue[i];
  if (type == nullptr) return kCmnReplyHeader;
  bool packed;
  if (std::strcmp(type, "application/x-torv-stream") == 0) {
    packed = true;
  } else if (std::strcmp(type, "application/octet-stream") == 0) {
    packed = false;
  } else {
    return kCmnReplyHeader;
  }
  if (body->nBodyLength < 0 || body->nBodyLength > 4095) return kCmnTooLong;
  char text[4096];
  if (!packed) {
    std::memcpy(text, body->body, static_cast<size_t>(body->nBodyLength));
    text[body->nBodyLength] = '\0';
    return std::strstr(text, "OK") != nullptr ? 0 : kCmnBillRefused;
  }
  char decoded[4096];
  const int32_t n = ovAbExSysBase64DecodeEx(decoded, body->body, body->nBodyLength, abgSbase64);
  ovAbExSysCrypt(text, decoded, n);
  text[n] = '\0';
  const char* st = after(text, "st=");
  if (st == nullptr) return kCmnBillRefused;
  if (std::strncmp(st, "NG", 2) == 0) return kCmnBillRefused;
  if (std::strncmp(st, "OK", 2) == 0) {
    const char* bn = after(text, "&bn=");
    const size_t serialLen = strnlen(id->szSerialId, sizeof(id->szSerialId));
    if (bn == nullptr || std::strncmp(bn, id->szSerialId, serialLen) != 0) return kCmnBillSerial;
    const char* ti = after(text, "&ti=");
    const size_t ipLen = strnlen(id->szIpText, sizeof(id->szIpText));
    if (ti == nullptr || std::strncmp(ti, id->szIpText, ipLen) != 0) return kCmnBillIp;
  }
  return 0;
}

int32_t ovAbExCmnWriteBillingDebugLog(int32_t kind, int32_t code) {
  if (kind != 1 && kind != 5) return 0;
  ovAbExDebugLog log{};
  if (!ovAbExCmnReadDebugLog(&log)) log = ovAbExDebugLog{};
  if (code < 0) {
    if (kind == 5) ++log.counter[1];
    int slot = 6;
    if (code >= -53 && code <= -51) {
      slot = 5;
    } else if (code == -39 || code == -38) {
      slot = 3;
    } else if (code >= -37 && code <= -34) {
      slot = 2;
    } else if (code == -32 || code == -31) {
      slot = 4;
    }
    ++log.counter[slot];
  } else if (kind == 1) {
    log = ovAbExDebugLog{};
  } else {
    ++log.counter[0];
  }
  return ovAbExCmnWriteDebugLog(log) ? 0 : -1;
}
