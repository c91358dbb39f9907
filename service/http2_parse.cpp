// Reply parsing: the status line and header fields, then the body by length, by chunks or up
// to the close. Every position is checked against the received length; the received text
// always ends in a NUL one byte past it.
#include "service/http2.h"

#include "service/ovAbExSys.h"

#include <cstring>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// First occurrence of needle in text[from, len), or -1.
int32_t find(const char* text, int32_t from, int32_t len, const char* needle) {
  const auto n = static_cast<int32_t>(std::strlen(needle));
  for (int32_t i = from; i + n <= len; ++i)
    if (std::memcmp(text + i, needle, static_cast<size_t>(n)) == 0) return i;
  return -1;
}

const char* field(const http2RespStatus* status, const char* name) {
  for (int32_t i = 0; i < kHttp2FieldMax; ++i)
    if (status->szName[i][0] != '\0' && ovAbExSysStrCaseCmp(status->szName[i], name) == 0) return status->szValue[i];
  return nullptr;
}

// A plain decimal number that fits; false otherwise.
bool decimal(const char* text, int32_t* value) {
  if (*text == '\0') return false;
  int64_t v = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > 0x7FFFFFFF) return false;
  }
  *value = static_cast<int32_t>(v);
  return true;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void copyBody(http2RespBody* body, const char* from, int32_t n) {
  std::memset(body->body, 0, sizeof(body->body));
  std::memcpy(body->body, from, static_cast<size_t>(n));
  body->nBodyLength = n;
}

int32_t chunked(const char* text, int32_t len, int32_t bodyStart, int32_t lastRecv, http2RespBody* body) {
  const int32_t more = lastRecv != 0 ? 1 : -301;  // after the close nothing more comes
  if (find(text, bodyStart, len, "0\r\n") < 0) return more;
  if (body->bClose != 0 && lastRecv != 0) return 1;
  std::memset(body->body, 0, sizeof(body->body));
  int32_t used = 0;
  int32_t p = bodyStart;
  for (;;) {
    if (p + 3 <= len && std::memcmp(text + p, "0\r\n", 3) == 0) break;
    const int32_t eol = find(text, p, len, "\r\n");
    if (eol < 0) return more;
    if (eol == p) {
      body->nChunkSize = -1;
      return -301;
    }
    int64_t size = 0;
    for (int32_t i = p; i < eol; ++i) {
      const int d = hex(text[i]);
      if (d < 0 || size > kHttp2BodySize) {
        body->nChunkSize = -1;
        return -301;
      }
      size = size * 16 + d;
    }
    if (size > kHttp2BodySize - 1 - used) return -301;
    body->nChunkSize = static_cast<int32_t>(size);
    const int32_t data = eol + 2;
    if (data + size > len) return more;
    std::memcpy(body->body + used, text + data, static_cast<size_t>(size));
    used += static_cast<int32_t>(size);
    p = data + static_cast<int32_t>(size);
    while (p < len && (text[p] == '\r' || text[p] == '\n')) ++p;
  }
  body->nBodyLength = used;
  return 0;
}

}  // namespace

int32_t http2ParseHeader(const char* text, int32_t len, int32_t lastRecv, http2RespStatus* status, int32_t* bodyStart) {
  if (text == nullptr || status == nullptr || bodyStart == nullptr || len < 0) return -300;
  const int32_t end = find(text, 0, len, "\r\n\r\n");
  if (end < 0) return lastRecv == 0 ? -300 : 1;
  std::memset(status, 0, sizeof(*status));
  int32_t p = 0;
  while (p < end && blank(text[p])) ++p;
  if (p + 4 > end || lower(text[p]) != 'h' || lower(text[p + 1]) != 't' || lower(text[p + 2]) != 't' ||
      lower(text[p + 3]) != 'p')
    return -300;
  p += 4;
  int32_t lineEnd = p;
  while (lineEnd < end && text[lineEnd] != '\r') ++lineEnd;
  // The version is judged on the status line itself.
  if (find(text, p, lineEnd, "1.1") >= 0) {
    status->nVersion = 11;
  } else if (find(text, p, lineEnd, "1.0") >= 0) {
    status->nVersion = 10;
  } else {
    return -300;
  }
  while (p < lineEnd && !blank(text[p])) ++p;  // the rest of the version token
  while (p < lineEnd && blank(text[p])) ++p;
  if (p + 3 > lineEnd) return -300;
  int32_t code = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = text[p + i];
    if (c < '0' || c > '9') return -300;
    code = code * 10 + (c - '0');
  }
  p += 3;
  if (p < lineEnd && !blank(text[p])) return -300;
  while (p < lineEnd && blank(text[p])) ++p;
  if (lineEnd - p >= static_cast<int32_t>(sizeof(status->szReason))) return -300;
  std::memcpy(status->szReason, text + p, static_cast<size_t>(lineEnd - p));
  status->nStatus = code;
  p = lineEnd;
  int32_t count = 0;
  for (;;) {
    while (p < end && (text[p] == '\r' || text[p] == '\n' || blank(text[p]))) ++p;
    if (p >= end) break;
    int32_t eol = p;
    while (eol < end && text[eol] != '\r') ++eol;
    int32_t colon = p;
    while (colon < eol && text[colon] != ':') ++colon;
    if (colon >= eol || colon - p >= kHttp2TextMax) return -300;
    if (count >= kHttp2FieldMax) return -300;
    int32_t v = colon + 1;
    while (v < eol && blank(text[v])) ++v;
    if (eol - v >= kHttp2TextMax) return -300;
    std::memcpy(status->szName[count], text + p, static_cast<size_t>(colon - p));
    std::memcpy(status->szValue[count], text + v, static_cast<size_t>(eol - v));
    ++count;
    p = eol;
  }
  *bodyStart = end + 4;
  return 0;
}

int32_t http2ParseBody(const char* text, int32_t len, int32_t bodyStart, int32_t lastRecv,
                       const http2RespStatus* status, http2RespBody* body) {
  if (text == nullptr || status == nullptr || body == nullptr || bodyStart < 0 || bodyStart > len) return -301;
  if (const char* c = field(status, "Connection"); c != nullptr) {
    if (ovAbExSysStrCaseCmp(c, "close") != 0) return -300;
    body->bClose = 1;
  }
  const int32_t have = len - bodyStart;
  if (const char* cl = field(status, "Content-Length"); cl != nullptr) {
    int32_t length = 0;
    if (!decimal(cl, &length)) return -301;
    if (length != 0) {
      if (length > kHttp2BodySize - 1) return -301;
      body->nContentLength = length;
      if (body->bClose != 0 && lastRecv != 0) return 1;
      if (have < length) return lastRecv != 0 ? 1 : -301;  // the server closed before the end
      copyBody(body, text + bodyStart, length);
      return 0;
    }
  }
  if (const char* te = field(status, "Transfer-Encoding"); te != nullptr) {
    if (ovAbExSysStrCaseCmp(te, "chunked") != 0) return -300;
    return chunked(text, len, bodyStart, lastRecv, body);
  }
  if (have > kHttp2BodySize - 1) return -301;
  if (lastRecv != 0) return 1;
  copyBody(body, text + bodyStart, have);
  return 0;
}
