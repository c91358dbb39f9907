// Authentication and download-instruction bodies, headers and reply checks.
#include "service/ovAbExCmn.h"

#include "service/ServiceSettings.h"
#include "service/gbMalloc.h"
#include "service/ovAbEx.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kPackedLimit = 512;
constexpr uint32_t kDeflateBuffer = 1024;

int32_t authText(const ovAbExSysInfo* id, char* buf, size_t size) {
  const char* encode = id->nEncode == 1 ? "&encode=Shift_JIS" : (id->nEncode == 2 ? "&encode=UTF-8" : "");
  return std::snprintf(buf, size,
                       "game_id=%s&ver=%s&serial=%s&ip=%s&firm_ver=%02X%02X&boot_ver=%02X%02X%s&format_ver=%s&hops=%d\r\n",
                       id->szGameId, id->szGameVer, id->szSerialId, id->szIpText, id->firmVer[0], id->firmVer[1],
                       id->bootVer[0], id->bootVer[1], encode, id->szFormatVer, id->nHops);
}

int32_t dlText(const ovAbExSysInfo* id, char* buf, size_t size) {
  const char* encode = id->nEncode == 1 ? "&encode=Shift_JIS" : (id->nEncode == 2 ? "&encode=UTF-8" : "");
  return std::snprintf(buf, size, "game_id=%s&ver=%s&serial=%s%s\r\n", id->szGameId, id->szGameVer, id->szSerialId,
                       encode);
}

// Deflates buf's text (on the area's fresh heap, or the shared zlib heap without one) and
// replaces it with the Base64 of the compressed bytes.
int32_t pack(char* buf, uint32_t bufSize, void* heapArea, int32_t heapSize) {
  unsigned char deflated[kDeflateBuffer];
  uint32_t n = sizeof(deflated);
  const auto len = static_cast<uint32_t>(std::strlen(buf));
  const int32_t rc = heapArea != nullptr ? ovAbExZlibCompress2(deflated, &n, buf, len, heapArea, heapSize)
                                         : ovAbExZlibCompress(deflated, &n, buf, len);
  if (rc != 0) return kCmnCompress;
  if (n > kPackedLimit) return kCmnTooLong;
  const uint32_t chars = (n + 2) / 3 * 4;
  if (chars > 4096 || chars + 1 > bufSize) return kCmnTooLong;
  ovAbExSysBase64EncodeEx(buf, deflated, static_cast<int32_t>(n), abgBase64);
  buf[chars] = '\0';
  return 0;
}

int32_t makeBody(bool auth, int32_t packIt, const ovAbExSysInfo* id, char* buf, uint32_t bufSize, void* heapArea,
                 int32_t heapSize) {
  if (id == nullptr || buf == nullptr || bufSize == 0) return kCmnTooLong;
  const int32_t n = auth ? authText(id, buf, bufSize) : dlText(id, buf, bufSize);
  if (n < 0 || static_cast<uint32_t>(n) >= bufSize) return kCmnTooLong;
  return packIt == 1 ? pack(buf, bufSize, heapArea, heapSize) : 0;
}

int32_t makeHeader(const char* path, int32_t packIt, http2ReqHeader* hdr, const char* body) {
  if (hdr == nullptr || body == nullptr) return kCmnHeader;
  std::memset(hdr, 0, sizeof(*hdr));
  const std::string& host = serviceSettings().authHost;
  http2URI uri;
  const std::string url = "http://" + host + path;
  if (http2ParseURI(&uri, url.c_str()) != 0) return kCmnHeader;
  if (http2SetReqLine(hdr, 2, &uri, 10) != 0) return kCmnHeader;
  char length[24];
  std::snprintf(length, sizeof(length), "%zu", std::strlen(body));
  if (http2SetReqHeader(hdr, 1, "Close") != 0) return kCmnHeader;
  if (packIt == 1 && http2SetReqHeader(hdr, 4, "DFI") != 0) return kCmnHeader;
  if (http2SetReqHeader(hdr, 25, kOvAbExUserAgent) != 0 || http2SetReqHeader(hdr, 15, host.c_str()) != 0 ||
      http2SetReqHeader(hdr, 45, "application/x-www-form-urlencoded") != 0 ||
      http2SetReqHeader(hdr, 40, length) != 0)
    return kCmnHeader;
  return 0;
}

// Decodes a packed reply body: Base64 lines joined, then inflated into out (size − 1 bytes at
// most, NUL-terminated).
int32_t unpack(const http2RespBody* body, char* out, int32_t size) {
  const char* text = body->body;
  const int32_t len = body->nBodyLength;
  char joined[4096];
  int32_t n = 0;
  int32_t p = 0;
  bool sawBreak = false;
  for (;;) {
    int32_t eol = -1;
    for (int32_t i = p; i + 1 < len; ++i)
      if (text[i] == '\r' && text[i + 1] == '\n') {
        eol = i;
        break;
      }
    if (eol < 0) break;
    sawBreak = true;
    n += ovAbExSysBase64DecodeEx(joined + n, text + p, eol - p, abgBase64);
    p = eol + 2;
    if (p < len && text[p] == ' ') ++p;
  }
  if (!sawBreak) return kCmnReplyHeader;
  int32_t restEnd = p;
  while (restEnd < len && text[restEnd] != '\n') ++restEnd;
  n += ovAbExSysBase64DecodeEx(joined + n, text + p, restEnd - p, abgBase64);
  int32_t outLen = size - 1;
  if (ovAbExZlibUncompress(out, &outLen, joined, n) != 0) return kCmnUncompress;
  out[outLen] = '\0';
  return outLen;
}

int32_t checkReply(char* out, const http2RespStatus* status, const http2RespBody* body) {
  if (out == nullptr || status == nullptr || body == nullptr) return kCmnStatOther;
  const int32_t kind = ovAbExCmnCheckAuthRespHeader(status);
  if (kind < 0) return kind;
  if (body->nBodyLength < 0 || body->nBodyLength > 4095) return kCmnTooLong;
  char text[4096];
  if (kind == 1) {
    const int32_t rc = unpack(body, text, sizeof(text));
    if (rc < 0) return rc;
  } else {
    std::memcpy(text, body->body, static_cast<size_t>(body->nBodyLength));
    text[body->nBodyLength] = '\0';
  }
  const char* stat = std::strstr(text, "stat=");
  if (stat == nullptr) return kCmnStatOther;
  stat += 5;
  if (*stat == '-') {
    const size_t valueLen = std::strcspn(stat, "&\r\n");
    if (valueLen == 2 && stat[1] == '1') return kCmnStat1;
    if (valueLen == 2 && stat[1] == '2') return kCmnStat2;
    if (valueLen == 2 && stat[1] == '3') return kCmnStat3;
    return kCmnStatOther;
  }
  if (*stat == '\0' || *stat == '&') return kCmnStatOther;  // "stat=" without a value
  std::memset(out, 0, 4096);
  std::memcpy(out, text, std::strlen(text));
  return 0;
}

// The decimal value behind key (first occurrence), or false.
bool number(const char* text, const char* key, int32_t* value) {
  const char* p = std::strstr(text, key);
  if (p == nullptr) return false;
  p += std::strlen(key);
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return false;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > 100000) return false;
  }
  *value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

}  // namespace

bool ovAbExCmnIsInvalidIPv4Address(uint32_t addr) {
  const uint32_t a = ntohl(addr);
  const uint32_t first = a >> 24;
  return first == 0 || first == 127 || first >= 240;
}

int32_t ovAbExCmnCreateAuthBody(int32_t packIt, const ovAbExSysInfo* id, char* buf) {
  return makeBody(true, packIt, id, buf, 4096, nullptr, 0);
}

int32_t ovAbExCmnCreateAuthBodyEx(int32_t packIt, const ovAbExSysInfo* id, char* buf, uint32_t bufSize,
                                  void* heapArea, int32_t heapSize) {
  if (heapArea == nullptr && packIt == 1) return kCmnCompress;
  return makeBody(true, packIt, id, buf, bufSize, heapArea, heapSize);
}

int32_t ovAbExCmnCreateDlInstrBody(int32_t packIt, const ovAbExSysInfo* id, char* buf) {
  return makeBody(false, packIt, id, buf, 4096, nullptr, 0);
}

int32_t ovAbExCmnCreateDlInstrBodyEx(int32_t packIt, const ovAbExSysInfo* id, char* buf, uint32_t bufSize,
                                     void* heapArea, int32_t heapSize) {
  if (heapArea == nullptr && packIt == 1) return kCmnCompress;
  return makeBody(false, packIt, id, buf, bufSize, heapArea, heapSize);
}

int32_t ovAbExCmnCreateAuthHeader(int32_t packIt, http2ReqHeader* hdr, const char* body) {
  return makeHeader("/sys/servlet/PowerOn", packIt, hdr, body);
}

int32_t ovAbExCmnCreateDlInstrHeader(int32_t packIt, http2ReqHeader* hdr, const char* body) {
  return makeHeader("/sys/servlet/DownloadOrder", packIt, hdr, body);
}

int32_t ovAbExCmnCheckAuthRespHeader(const http2RespStatus* status) {
  if (status == nullptr) return kCmnStatus;
  if (status->nStatus != 200) return kCmnStatus;
  if (ovAbExSysStrCaseCmp(status->szReason, "OK") != 0) return kCmnReason;
  for (int32_t i = 0; i < kHttp2FieldMax; ++i) {
    if (ovAbExSysStrCaseCmp(status->szName[i], "Pragma") != 0) continue;
    return ovAbExSysStrCaseCmp(status->szValue[i], "DFI") == 0 ? 1 : kCmnReplyHeader;
  }
  return 0;
}

int32_t ovAbExCmnCheckAuthResp(char* out, const http2RespStatus* status, const http2RespBody* body) {
  return checkReply(out, status, body);
}

int32_t ovAbExCmnCheckDlInstrResp(char* out, const http2RespStatus* status, const http2RespBody* body) {
  return checkReply(out, status, body);
}

int32_t ovAbExCheckAuthRespComMem(char* text, int32_t len) {
  if (text == nullptr || len <= 0) return -1;
  text[len - 1] = '\0';
  if (std::strstr(text, "uri=") == nullptr || std::strstr(text, "host=") == nullptr) return -1;
  ovAbExRtcDate server{};
  if (!number(text, "year=", &server.year) || !number(text, "month=", &server.month) ||
      !number(text, "day=", &server.day) || !number(text, "hour=", &server.hour) ||
      !number(text, "minute=", &server.minute) || !number(text, "second=", &server.second))
    return -1;
  ovAbExRtcDate local{};
  ovAbExSysGetRtc(&local);
  uint32_t serverCount = 0;
  uint32_t localCount = 0;
  // A server date outside the calendar's range refuses the reply before any table is used.
  if (!ovAbExSysRtcDateToCount(&server, &serverCount) || !ovAbExSysRtcDateToCount(&local, &localCount)) return -1;
  const int64_t diff = static_cast<int64_t>(serverCount) - static_cast<int64_t>(localCount);
  abgInfo.serverDate = server;
  abgInfo.nClockSign = diff > 0 ? 1 : 0;
  abgInfo.nClockOffset = static_cast<int32_t>(diff > 0 ? diff : -diff);
  const char* const keys[6] = {"name=", "nickname=", "region_name0=", "region_name1=", "region_name2=",
                               "region_name3="};
  char* values[6] = {};
  for (int i = 0; i < 6; ++i) {
    char* p = std::strstr(text, keys[i]);
    if (p != nullptr) values[i] = p + std::strlen(keys[i]);
  }
  for (int32_t i = 0; i < len && text[i] != '\0'; ++i)
    if (text[i] == '&') text[i] = '\0';
  for (int i = 0; i < 6; ++i) {
    if (values[i] == nullptr) continue;
    bool seen = false;  // "name=" may have found the nickname's value: decode it once
    for (int k = 0; k < i; ++k) seen = seen || values[k] == values[i];
    if (!seen) ovAbExSysUrlDecode(values[i]);
  }
  return 1;
}

int32_t ovAbExCheckDlInstrRespComMem(char* text, int32_t len) {
  if (text == nullptr || len <= 0) return -1;
  text[len - 1] = '\0';
  if (std::strstr(text, "uri=") == nullptr) return -1;
  for (int32_t i = 0; i < len && text[i] != '\0'; ++i)
    if (text[i] == '&') text[i] = '\0';
  return 1;
}
