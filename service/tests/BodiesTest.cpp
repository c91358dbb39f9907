// Request bodies and headers, reply checks, the authentication reply's fields and billing.
#include "service/ServiceSettings.h"
#include "service/gbMalloc.h"
#include "service/ovAbEx.h"
#include "service/ovAbExCmn.h"
#include "service/ovAbExSys.h"
#include "service/tests/TestCabinet.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

ovAbExSysInfo identity(int32_t encode) {
  ovAbExSysInfo id{};
  id.nEncode = encode;
  std::strcpy(id.szGameId, "KWZP");
  std::strcpy(id.szGameVer, "3.00");
  std::strcpy(id.szSerialId, "A0000000123");
  std::strcpy(id.szIpText, "10.0.0.1");
  id.firmVer[0] = 0x01;
  id.firmVer[1] = 0x30;
  std::strcpy(id.szFormatVer, "2.00");
  id.nHops = -1;
  return id;
}

ovAbExRtcDate g_local{2024, 5, 6, 12, 0, 0};
void fixedRtc(ovAbExRtcDate* d) { *d = g_local; }

class BodiesTest : public ::testing::Test {
protected:
  void SetUp() override {
    gbMallocInit();
    ovAbExSysInitCrcTable();
    heap_.resize(307200);
    ovAbExZlibMallocInit(heap_.data(), 307200);
    setServiceSettings(ServiceSettings());
  }
  void TearDown() override {
    ovAbExSysSetClock(nullptr, nullptr);
    gbMallocFinish();
  }

  // Unpacks a packed request body: Base64, then inflate.
  static std::string unpack(const char* body) {
    char raw[4096];
    const int32_t n = ovAbExSysBase64DecodeEx(raw, body, static_cast<int32_t>(std::strlen(body)), abgBase64);
    char text[4096] = {};
    uLongf len = sizeof(text) - 1;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(text), &len, reinterpret_cast<Bytef*>(raw), static_cast<uLong>(n)),
              Z_OK);
    return std::string(text, len);
  }

  // A packed reply body as the service writes one: deflated, Base64, in lines of 76.
  static std::string packReply(const std::string& text, const std::string& breakText) {
    uLongf len = compressBound(text.size());
    std::vector<Bytef> z(len);
    compress(z.data(), &len, reinterpret_cast<const Bytef*>(text.data()), text.size());
    std::string b64((len + 2) / 3 * 4, '\0');
    ovAbExSysBase64EncodeEx(b64.data(), z.data(), static_cast<int32_t>(len), abgBase64);
    std::string out;
    for (size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + breakText;
    return out;
  }

  std::vector<unsigned char> heap_;
};

TEST_F(BodiesTest, AuthenticationTextsByEncoding) {
  const struct {
    int32_t encode;
    const char* text;
  } cases[] = {
      {0, "game_id=KWZP&ver=3.00&serial=A0000000123&ip=10.0.0.1&firm_ver=0130&boot_ver=0000&format_ver=2.00&hops=-1\r\n"},
      {1, "game_id=KWZP&ver=3.00&serial=A0000000123&ip=10.0.0.1&firm_ver=0130&boot_ver=0000&encode=Shift_JIS&format_ver=2.00&hops=-1\r\n"},
      {2, "game_id=KWZP&ver=3.00&serial=A0000000123&ip=10.0.0.1&firm_ver=0130&boot_ver=0000&encode=UTF-8&format_ver=2.00&hops=-1\r\n"},
  };
  for (const auto& c : cases) {
    const ovAbExSysInfo id = identity(c.encode);
    char buf[4096];
    ASSERT_EQ(ovAbExCmnCreateAuthBody(0, &id, buf), 0);
    EXPECT_STREQ(buf, c.text);
    ASSERT_EQ(ovAbExCmnCreateAuthBody(1, &id, buf), 0);
    EXPECT_EQ(unpack(buf), c.text);
    char ex[1024];
    std::vector<unsigned char> area(307200);
    ASSERT_EQ(ovAbExCmnCreateAuthBodyEx(1, &id, ex, sizeof(ex), area.data(), 307200), 0);
    EXPECT_STREQ(ex, buf);
  }
  const char* const dl[] = {"game_id=KWZP&ver=3.00&serial=A0000000123\r\n",
                            "game_id=KWZP&ver=3.00&serial=A0000000123&encode=Shift_JIS\r\n",
                            "game_id=KWZP&ver=3.00&serial=A0000000123&encode=UTF-8\r\n"};
  for (int e = 0; e < 3; ++e) {
    const ovAbExSysInfo id = identity(e);
    char buf[4096];
    ASSERT_EQ(ovAbExCmnCreateDlInstrBody(0, &id, buf), 0);
    EXPECT_STREQ(buf, dl[e]);
  }
  // A packed body that does not fit the caller's buffer is refused.
  const ovAbExSysInfo id = identity(1);
  char tiny[64];
  EXPECT_EQ(ovAbExCmnCreateAuthBodyEx(1, &id, tiny, sizeof(tiny), heap_.data(), 307200), -11);
  // Without room for the deflate state the body is a compression failure.
  std::vector<unsigned char> small(4096);
  char buf[1024];
  EXPECT_EQ(ovAbExCmnCreateAuthBodyEx(1, &id, buf, sizeof(buf), small.data(), 4096), -20);
}

TEST_F(BodiesTest, HeadersInOrder) {
  http2ReqHeader hdr{};
  ASSERT_EQ(ovAbExCmnCreateAuthHeader(1, &hdr, "abcd"), 0);
  EXPECT_STREQ(hdr.szMethod, "POST");
  EXPECT_STREQ(hdr.szPath, "/sys/servlet/PowerOn");
  EXPECT_STREQ(hdr.szVersion, "1.0");
  const char* const expect[][2] = {{"Connection", "Close"},
                                   {"Pragma", "DFI"},
                                   {"User-Agent", "KESTRAVON/ver1.0"},
                                   {"Host", "localhost"},
                                   {"Content-Type", "application/x-www-form-urlencoded"},
                                   {"Content-Length", "4"}};
  ASSERT_EQ(hdr.nCount, 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(hdr.szName[i], expect[i][0]);
    EXPECT_STREQ(hdr.szValue[i], expect[i][1]);
  }
  ASSERT_EQ(ovAbExCmnCreateDlInstrHeader(0, &hdr, "ab"), 0);
  EXPECT_STREQ(hdr.szPath, "/sys/servlet/DownloadOrder");
  EXPECT_EQ(hdr.nCount, 5) << "no Pragma without packing";
  ServiceSettings s;
  s.authHost = "auth.store.example";
  s.billingHost = "bill.store.example";
  setServiceSettings(s);
  ASSERT_EQ(ovAbExCmnCreateBillingHeader(&hdr, "xyz"), 0);
  EXPECT_STREQ(hdr.szPath, "/game.php");
  const char* const bill[][2] = {{"Content-Type", "application/x-torv-stream"},
                                 {"Connection", "close"},
                                 {"Host", "bill.store.example"},
                                 {"Content-Length", "3"},
                                 {"Pragma", "no-cache"}};
  ASSERT_EQ(hdr.nCount, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(hdr.szName[i], bill[i][0]);
    EXPECT_STREQ(hdr.szValue[i], bill[i][1]);
  }
  ASSERT_EQ(ovAbExCmnCreateAuthHeader(1, &hdr, ""), 0);
  EXPECT_STREQ(hdr.szValue[3], "auth.store.example");
  s.authHost = std::string(300, 'h');
  setServiceSettings(s);
  EXPECT_EQ(ovAbExCmnCreateAuthHeader(1, &hdr, ""), -30);
}

struct ReplyCheck {
  const char* name;
  int32_t status;
  const char* reason;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string body;
  int32_t result;
};

TEST_F(BodiesTest, ReplyChecksAsOneTable) {
  const std::string ok = "stat=1&uri=http://x/&host=h";
  const std::string packedCrLf = packReply(ok, "\r\n");
  const std::string packedSpace = packReply(ok, "\r\n ");
  const ReplyCheck cases[] = {
      {"plain", 200, "OK", {}, ok, 0},
      {"reason in any case", 200, "ok", {{"pragma", "dfi"}}, packedCrLf, 0},
      {"packed", 200, "OK", {{"Pragma", "DFI"}}, packedCrLf, 0},
      {"packed lines with a space", 200, "OK", {{"Pragma", "DFI"}}, packedSpace, 0},
      {"packed last line without break", 200, "OK", {{"Pragma", "DFI"}},
       packedCrLf.substr(0, 16) + "\r\n" + packedCrLf.substr(16, packedCrLf.size() - 18) + "\n", 0},
      {"status", 404, "OK", {}, ok, -31},
      {"reason", 200, "Fine", {}, ok, -32},
      {"other pragma", 200, "OK", {{"Pragma", "no-cache"}}, ok, -33},
      {"packed without a break", 200, "OK", {{"Pragma", "DFI"}}, "eJwrSS0u", -33},
      {"packed garbage", 200, "OK", {{"Pragma", "DFI"}}, "AAAA\r\n", -21},
      {"stat -1", 200, "OK", {}, "stat=-1", -40},
      {"stat -2", 200, "OK", {}, "uri=a&stat=-2", -41},
      {"stat -3", 200, "OK", {}, "stat=-3&x=1", -42},
      {"stat -12", 200, "OK", {}, "stat=-12", -43},
      {"no stat", 200, "OK", {}, "uri=a", -43},
      {"empty stat", 200, "OK", {}, "stat=&uri=a", -43},
  };
  for (const ReplyCheck& c : cases) {
    SCOPED_TRACE(c.name);
    http2RespStatus status{};
    status.nStatus = c.status;
    std::strcpy(status.szReason, c.reason);
    for (size_t i = 0; i < c.fields.size(); ++i) {
      std::strcpy(status.szName[i], c.fields[i].first.c_str());
      std::strcpy(status.szValue[i], c.fields[i].second.c_str());
    }
    http2RespBody body{};
    std::memcpy(body.body, c.body.data(), c.body.size());
    body.nBodyLength = static_cast<int32_t>(c.body.size());
    std::vector<char> out(4096, 'z');
    EXPECT_EQ(ovAbExCmnCheckAuthResp(out.data(), &status, &body), c.result);
    if (c.result == 0) {
      EXPECT_STREQ(out.data(), ok.c_str());
    }
  }
}

TEST_F(BodiesTest, PackedReplyInflatingBeyondTheAreaIsRefused) {
  http2RespStatus status{};
  status.nStatus = 200;
  std::strcpy(status.szReason, "OK");
  std::strcpy(status.szName[0], "Pragma");
  std::strcpy(status.szValue[0], "DFI");
  const std::string huge = "stat=1&" + std::string(4089, 'a');  // 4096 bytes: no room for the NUL
  const std::string packed = packReply(huge, "\r\n");
  http2RespBody body{};
  ASSERT_LT(packed.size(), 4096u);
  std::memcpy(body.body, packed.data(), packed.size());
  body.nBodyLength = static_cast<int32_t>(packed.size());
  std::vector<char> out(4096);
  EXPECT_EQ(ovAbExCmnCheckAuthResp(out.data(), &status, &body), -21);
}

TEST_F(BodiesTest, AuthenticationFieldsAndServerClock) {
  ovAbExSysSetClock(nullptr, fixedRtc);
  const struct {
    const char* name;
    const char* text;
    int32_t result;
  } cases[] = {
      {"complete", "stat=1&uri=u&host=h&year=2024&month=5&day=6&hour=12&minute=0&second=30", 1},
      {"no second", "stat=1&uri=u&host=h&year=2024&month=5&day=6&hour=12&minute=0", -1},
      {"no uri", "stat=1&host=h&year=2024&month=5&day=6&hour=12&minute=0&second=0", -1},
      {"no host", "stat=1&uri=u&year=2024&month=5&day=6&hour=12&minute=0&second=0", -1},
      {"year 2100", "stat=1&uri=u&host=h&year=2100&month=1&day=1&hour=0&minute=0&second=0", -1},
      {"year 1949", "stat=1&uri=u&host=h&year=1949&month=1&day=1&hour=0&minute=0&second=0", -1},
      {"month 13", "stat=1&uri=u&host=h&year=2024&month=13&day=1&hour=0&minute=0&second=0", -1},
      {"day 0", "stat=1&uri=u&host=h&year=2024&month=1&day=0&hour=0&minute=0&second=0", -1},
      {"hour 24", "stat=1&uri=u&host=h&year=2024&month=1&day=1&hour=24&minute=0&second=0", -1},
      {"huge year", "stat=1&uri=u&host=h&year=99999999999&month=1&day=1&hour=0&minute=0&second=0", -1},
  };
  for (const auto& c : cases) {
    std::vector<char> text(4096, '\0');
    std::strcpy(text.data(), c.text);
    abgInfo.nClockOffset = 77;
    EXPECT_EQ(ovAbExCheckAuthRespComMem(text.data(), 4096), c.result) << c.name;
    if (c.result < 0) {
      EXPECT_EQ(abgInfo.nClockOffset, 77) << c.name << ": nothing half taken";
    }
  }
  std::vector<char> text(4096, '\0');
  std::strcpy(text.data(),
              "stat=1&uri=u&host=h&year=2024&month=5&day=6&hour=11&minute=59&second=0&nickname=%41+B&name=x%2541");
  ASSERT_EQ(ovAbExCheckAuthRespComMem(text.data(), 4096), 1);
  EXPECT_EQ(abgInfo.nClockSign, 0);
  EXPECT_EQ(abgInfo.nClockOffset, 60);
  const std::string all(text.data(), text.size());
  const size_t nickAt = all.find("nickname=");
  ASSERT_NE(nickAt, std::string::npos);
  const char* nick = text.data() + nickAt;
  EXPECT_STREQ(nick + 9, "A B") << "decoded once although \"name=\" finds the nickname first";
}

TEST_F(BodiesTest, DownloadReplyNeedsUri) {
  char a[] = "stat=1&uri=http://x/f&size=3";
  EXPECT_EQ(ovAbExCheckDlInstrRespComMem(a, sizeof(a)), 1);
  EXPECT_STREQ(a, "stat=1");
  char b[] = "stat=1&url=x";
  EXPECT_EQ(ovAbExCheckDlInstrRespComMem(b, sizeof(b)), -1);
}

TEST_F(BodiesTest, InvalidAddresses) {
  const struct {
    uint32_t hostOrder;
    bool invalid;
  } cases[] = {{0x00000001, true},  {0x7F000001, true},  {0xF0000000, true}, {0xFFFFFFFF, true},
               {0x0A000001, false}, {0xC0A84201, false}, {0xEFFFFFFF, false}};
  for (const auto& c : cases) EXPECT_EQ(ovAbExCmnIsInvalidIPv4Address(htonl(c.hostOrder)), c.invalid) << c.hostOrder;
}

class BillingTest : public BodiesTest {
protected:
  void SetUp() override {
    BodiesTest::SetUp();
    if (!cabinet_.started()) GTEST_SKIP() << "no cabinet platform";
  }
  servicetest::TestCabinet cabinet_;
};

TEST_F(BillingTest, PlayBillingWrapsTheItemTotal) {
  const ovAbExSysInfo id = identity(1);
  ovAbExBillReq req{};
  req.nKind = 1;
  char buf[4096];
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, buf), 0);  // first use: records written
  EXPECT_STREQ(buf, "zk=1&gi=KWZP&gv=3.00&bn=A0000000123&ti=10.0.0.1&ss=0&db=0,0,0,0,0,0,0,0");
  ovAbExCounters counters{};
  ASSERT_TRUE(ovAbExCmnReadCounters(&counters));
  counters.total[3] = 99999999;
  ASSERT_TRUE(ovAbExCmnWriteCounters(counters));
  req.nKind = 5;
  req.nItem = 3;
  req.nCount = 2;
  req.pText = "&tx=a";
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, buf), 0);
  EXPECT_STREQ(buf, "zk=5&gi=KWZP&gv=3.00&bn=A0000000123&ti=10.0.0.1&sc=3&sn=2&st=1&ss=1&tx=a");
  ASSERT_TRUE(ovAbExCmnReadCounters(&counters));
  EXPECT_EQ(counters.total[3], 1u);
  // The report after authentication lists the non-zero totals and the valid log.
  ASSERT_EQ(ovAbExCmnWriteBillingDebugLog(5, 0), 0);
  ASSERT_EQ(ovAbExCmnWriteBillingDebugLog(5, -52), 0);
  ASSERT_EQ(ovAbExCmnWriteBillingDebugLog(5, -38), 0);
  ASSERT_EQ(ovAbExCmnWriteBillingDebugLog(1, -35), 0);
  req.nKind = 1;
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, buf), 0);
  EXPECT_STREQ(buf, "zk=1&gi=KWZP&gv=3.00&bn=A0000000123&ti=10.0.0.1&ss=0&db=2,1,2,1,1,0,1,0\nsc=3&st=1");
  ASSERT_EQ(ovAbExCmnWriteBillingDebugLog(1, 0), 0);
  ovAbExDebugLog log{};
  ASSERT_TRUE(ovAbExCmnReadDebugLog(&log));
  for (uint32_t v : log.counter) EXPECT_EQ(v, 0u);
  // Another identity: the counters start again.
  ovAbExSysInfo moved = identity(1);
  std::strcpy(moved.szIpText, "10.9.9.9");
  req.nKind = 5;
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &moved, &req, buf), 0);
  EXPECT_NE(std::strstr(buf, "&sc=3&sn=2&st=2&"), nullptr) << buf;
  EXPECT_EQ(ovAbExCmnCheckSystemInfo(&moved), 0);
  EXPECT_EQ(ovAbExCmnCheckSystemInfo(&id), -10);
}

TEST_F(BillingTest, ParameterListEntriesFollowThePlay) {
  const ovAbExSysInfo id = identity(1);
  uint8_t list[1024] = {};
  // Two entries: item 5 value 7 text "&p=1" (field 8), item 6 value 1 without text.
  list[0] = 2;
  list[2] = 12 + 8 + 12;
  uint8_t* e = list + 4;
  e[0] = 5;
  e[4] = 7;
  e[8] = 8;
  std::memcpy(e + 12, "&p=1", 4);
  e += 20;
  e[0] = 6;
  e[4] = 1;
  ovAbExBillReq req{};
  req.nKind = 5;
  req.nItem = 0;
  req.nCount = 1;
  req.pText = "";
  req.pParamList = list;
  char buf[4096];
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, buf), 0);
  EXPECT_NE(std::strstr(buf, "sc=0&sn=1&st=1&ss=1\nsc=5&sn=7&st=7&p=1\nsc=6&sn=1&st=1"), nullptr) << buf;
  req.nKind = 3;
  EXPECT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, buf), -10);
}

TEST_F(BillingTest, PackedBodyAndReplies) {
  const ovAbExSysInfo id = identity(1);
  ovAbExBillReq req{};
  req.nKind = 1;
  char plain[4096];
  char packed[4096];
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, plain), 0);  // writes the records
  ASSERT_EQ(ovAbExCmnCreateBillingBody(0, &id, &req, plain), 0);
  ASSERT_EQ(ovAbExCmnCreateBillingBody(1, &id, &req, packed), 0);
  char raw[4096];
  const int32_t n = ovAbExSysBase64DecodeEx(raw, packed, static_cast<int32_t>(std::strlen(packed)), abgSbase64);
  char text[4096] = {};
  ovAbExSysCrypt(text, raw, n);
  EXPECT_STREQ(text, plain);

  auto packReplyText = [](const std::string& t) {
    std::string scrambled(t.size(), '\0');
    ovAbExSysCrypt(scrambled.data(), t.data(), static_cast<int32_t>(t.size()));
    std::string out((t.size() + 2) / 3 * 4, '\0');
    ovAbExSysBase64EncodeEx(out.data(), scrambled.data(), static_cast<int32_t>(t.size()), abgSbase64);
    return out;
  };
  const struct {
    const char* name;
    const char* type;
    std::string body;
    int32_t result;
  } cases[] = {
      {"packed ok", "application/x-torv-stream", packReplyText("st=OK&bn=A0000000123&ti=10.0.0.1"), 0},
      {"other serial", "application/x-torv-stream", packReplyText("st=OK&bn=A0000000999&ti=10.0.0.1"), -51},
      {"other ip", "application/x-torv-stream", packReplyText("st=OK&bn=A0000000123&ti=10.0.0.2"), -52},
      {"refused", "application/x-torv-stream", packReplyText("st=NG&bn=A0000000123"), -53},
      {"no st", "application/x-torv-stream", packReplyText("bn=A0000000123"), -53},
      {"other value", "application/x-torv-stream", packReplyText("st=WAIT"), 0},
      {"plain ok", "application/octet-stream", "OK", 0},
      {"plain refused", "application/octet-stream", "NG", -53},
      {"other type", "text/plain", "OK", -33},
  };
  for (const auto& c : cases) {
    http2RespStatus status{};
    status.nStatus = 200;
    std::strcpy(status.szReason, "OK");
    std::strcpy(status.szName[0], "Content-Type");
    std::strcpy(status.szValue[0], c.type);
    http2RespBody body{};
    std::memcpy(body.body, c.body.data(), c.body.size());
    body.nBodyLength = static_cast<int32_t>(c.body.size());
    EXPECT_EQ(ovAbExCmnCheckBillingResp(&status, &body, &id), c.result) << c.name;
  }
  http2RespStatus status{};
  status.nStatus = 200;
  std::strcpy(status.szReason, "OK");
  http2RespBody body{};
  EXPECT_EQ(ovAbExCmnCheckBillingResp(&status, &body, &id), -33) << "no Content-Type";
}

}  // namespace
