// The fuzz targets' seeds are the replies of the fake service host. This test rebuilds them and
// checks that the committed seeds still match; with VANTOR_WRITE_SERVICE_CORPUS=1 it writes
// them instead.
#include "service/ovAbExCmn.h"
#include "service/ovAbExSys.h"
#include "service/tests/CorpusSeeds.h"
#include "tools/servers/HttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using servers::httpReply;
using servers::serviceReply;

namespace {

using servicetest::Seeds;

void checkOrWrite(const std::string& dir, const Seeds& seeds) {
  servicetest::checkOrWriteSeeds(dir, seeds, "VANTOR_WRITE_SERVICE_CORPUS");
}

// The body of a full reply (what follows the blank line).
std::string bodyOf(const std::string& reply) { return reply.substr(reply.find("\r\n\r\n") + 4); }

std::string packBilling(const std::string& text) {
  std::string scrambled(text.size(), '\0');
  ovAbExSysCrypt(scrambled.data(), text.data(), static_cast<int32_t>(text.size()));
  std::string out((text.size() + 2) / 3 * 4, '\0');
  ovAbExSysBase64EncodeEx(out.data(), scrambled.data(), static_cast<int32_t>(text.size()), abgSbase64);
  return out;
}

const char kAuth[] =
    "stat=1&uri=http://files.example/&host=dl.example&name=Store%20One&nickname=%41+B&country=JPN&"
    "year=2024&month=5&day=6&hour=13&minute=0&second=0&place_id=1A2B&timezone=9";

}  // namespace

TEST(ServiceCorpusTest, HttpReplySeeds) {
  const Seeds seeds = {
      {"length", std::string(1, '\x07') + httpReply("HTTP/1.0 200 OK", {"Content-Length: 10"}, "0123456789")},
      {"close", std::string(1, '\xff') +
                    httpReply("HTTP/1.1 200 OK", {"Content-Length: 4", "Connection: close"}, "done")},
      {"chunked", std::string(1, '\x03') + httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"},
                                                     "5\r\nabcde\r\n3\r\nfgh\r\n0\r\n\r\n")},
      {"continue", std::string(1, '\x10') + "HTTP/1.1 100 Continue\r\n\r\n" +
                       httpReply("HTTP/1.1 200 OK", {"Content-Length: 2"}, "ok")},
      {"plain", std::string(1, '\x40') + httpReply("HTTP/1.0 200 OK", {"Server: fake"}, "until the close")},
      {"service", std::string(1, '\x20') + serviceReply(kAuth, true)},
  };
  checkOrWrite(SERVICE_CORPUS_DIR "/service_http_reply", seeds);
}

TEST(ServiceCorpusTest, ReplyBodySeeds) {
  ovAbExSysInitCrcTable();
  uint8_t log[kDebugLogRecordSize] = {1, 0, 0, 0, 2};
  const uint32_t crc = ovAbExSysCheckCrcValue(log, 0xFFFFFFFFu, kDebugLogRecordSize - 4);
  for (int i = 0; i < 4; ++i) log[kDebugLogRecordSize - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  const Seeds seeds = {
      {"auth_plain", std::string(1, '\0') + kAuth},
      {"auth_packed", std::string(1, '\x04') + bodyOf(serviceReply(kAuth, true))},
      {"dl_packed", std::string(1, '\x05') + bodyOf(serviceReply("stat=1&uri=http://files.example/pkg", true))},
      {"auth_refused", std::string(1, '\0') + "stat=-2"},
      {"bill_packed", std::string(1, '\x06') + packBilling("st=OK&bn=A0000000123&ti=10.0.0.1")},
      {"bill_plain", std::string(1, '\x02') + "OK"},
      {"records", std::string(1, '\x03') + std::string(reinterpret_cast<const char*>(log), sizeof(log))},
  };
  checkOrWrite(SERVICE_CORPUS_DIR "/service_reply_body", seeds);
}
