// The client's codings: the records' CRC, Base64 with a given alphabet, the billing byte
// scramble and URL decoding.
#include "cabinet/Crc32.h"
#include "service/ServiceSettings.h"
#include "service/ovAbExSys.h"

#include <cstring>

const uint32_t* abgCrcTable = nullptr;
const char abgBase64[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Until the settings are read, the client's own order is the default one.
const char* abgSbase64 = "KLMNOPQRSTUVWXYZABCDEFGHIJklmnopqrstuvwxyzabcdefghij5678901234+/";

namespace {

// g_crypt[b]: byte b with its bits moved by the installed order (the default swaps
// neighbouring bits).
unsigned char g_crypt[256];
bool g_cryptReady = false;

void buildCrypt(const unsigned char source[8]) {
  for (int b = 0; b < 256; ++b) {
    unsigned v = 0;
    for (int i = 0; i < 8; ++i) v |= ((static_cast<unsigned>(b) >> source[i]) & 1u) << i;
    g_crypt[b] = static_cast<unsigned char>(v);
  }
  g_cryptReady = true;
}

// Character values of an alphabet (-1 outside it; '=' and NUL never belong).
struct Values {
  int8_t v[256];
  explicit Values(const char* alphabet) {
    std::memset(v, -1, sizeof(v));
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    v[static_cast<unsigned char>('=')] = -1;
    v[0] = -1;
  }
  int operator()(char c) const { return v[static_cast<unsigned char>(c)]; }
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ovAbExSysSetCryptOrder(const unsigned char source[8]) { buildCrypt(source); }

void ovAbExSysInitCrcTable() {
  abgCrcTable = arcade::crc32Table();
  serviceSettings();  // the own alphabet and scramble come from the settings
}

uint32_t ovAbExSysCheckCrcValue(const void* data, uint32_t crc, uint32_t len) {
  if (data == nullptr) return crc;
  return arcade::crc32Step(crc, data, len);
}

int32_t ovAbExSysBase64EncodeEx(char* out, const void* in, int32_t len, const char* alphabet) {
  if (out == nullptr || in == nullptr || alphabet == nullptr || len <= 0) return 0;
  const auto* p = static_cast<const unsigned char*>(in);
  int32_t n = 0;
  for (int32_t i = 0; i < len; i += 3) {
    const int32_t left = len - i;
    const uint32_t b0 = p[i];
    const uint32_t b1 = left > 1 ? p[i + 1] : 0;
    const uint32_t b2 = left > 2 ? p[i + 2] : 0;
    const uint32_t w = b0 << 16 | b1 << 8 | b2;
    out[n++] = alphabet[w >> 18 & 63];
    out[n++] = alphabet[w >> 12 & 63];
    out[n++] = left > 1 ? alphabet[w >> 6 & 63] : '=';
    out[n++] = left > 2 ? alphabet[w & 63] : '=';
  }
  return n;
}

int32_t ovAbExSysBase64DecodeEx(char* out, const char* in, int32_t len, const char* alphabet) {
  if (in == nullptr || alphabet == nullptr || len <= 0) return 0;
  const Values value(alphabet);
  int32_t n = 0;
  for (int32_t i = 0; i < len; i += 4) {
    int v[4];
    int k = 0;
    while (k < 4 && i + k < len && (v[k] = value(in[i + k])) >= 0) ++k;
    if (k >= 2) {
      const uint32_t w = static_cast<uint32_t>(v[0]) << 18 | static_cast<uint32_t>(v[1]) << 12 |
                         (k > 2 ? static_cast<uint32_t>(v[2]) << 6 : 0) | (k > 3 ? static_cast<uint32_t>(v[3]) : 0);
      if (out != nullptr) {
        out[n] = static_cast<char>(w >> 16);
        if (k > 2) out[n + 1] = static_cast<char>(w >> 8 & 0xFF);
        if (k > 3) out[n + 2] = static_cast<char>(w & 0xFF);
      }
      n += k - 1;
    }
    if (k < 4) break;
  }
  return n;
}

int32_t ovAbExSysCrypt(char* out, const char* in, int32_t len) {
  if (!g_cryptReady) ovAbExSysInitCrcTable();
  if (out == nullptr || in == nullptr || len <= 0) return len < 0 ? 0 : len;
  for (int32_t i = 0; i < len; ++i) out[i] = static_cast<char>(g_crypt[static_cast<unsigned char>(in[i])]);
  return len;
}

void ovAbExSysUrlDecode(char* text) {
  if (text == nullptr) return;
  char* w = text;
  for (const char* r = text; *r != '\0'; ++r) {
    if (*r == '+') {
      *w++ = ' ';
    } else if (*r == '%' && hexDigit(r[1]) >= 0 && hexDigit(r[2]) >= 0) {
      // r[1] is not the terminator here, so r[2] is still inside the text.
      *w++ = static_cast<char>(hexDigit(r[1]) << 4 | hexDigit(r[2]));
      r += 2;
    } else {
      *w++ = *r;  // a lone '%' stays as sent
    }
  }
  *w = '\0';
}
