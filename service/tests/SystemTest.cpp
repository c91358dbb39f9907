// The system layer: the pool's layout and best fit, zlib on the pools, calendar counts and
// the codings.
#include "service/ServiceSettings.h"
#include "service/gbMalloc.h"
#include "service/ovAbExSys.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A 64-byte-aligned area.
struct alignas(64) Area {
  unsigned char bytes[16384];
};

class PoolTest : public ::testing::Test {
protected:
  void SetUp() override { gbMallocInit(); }
  void TearDown() override { gbMallocFinish(); }
  Area area_{};
  size_t offset(const void* p) const { return static_cast<const unsigned char*>(p) - area_.bytes; }
};

TEST_F(PoolTest, ThousandByteAreaHasItsFirstBlockAt128With832UsableBytes) {
  void* pool = gbMallocCreate(area_.bytes, 1000);
  ASSERT_EQ(pool, area_.bytes);
  int32_t free = 0;
  int32_t largest = 0;
  gbMallocStat(pool, &free, &largest);
  EXPECT_EQ(free, 832 - 64);  // one unit of the single free block is its header
  EXPECT_EQ(largest, 832 - 64);
  // The whole pool as one request: 12 units of memory and the header unit, at offset 128 + 64.
  void* all = gbMalloc(pool, 12 * 64);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(offset(all), 128u + 64u);
  EXPECT_EQ(gbMalloc(pool, 1), nullptr);
}

TEST_F(PoolTest, UnitCountsOfSmallRequests) {
  void* pool = gbMallocCreate(area_.bytes, sizeof(area_.bytes));
  int32_t before = 0;
  gbMallocStat(pool, &before, nullptr);
  const struct {
    uint32_t bytes;
    int32_t units;
  } cases[] = {{1, 2}, {64, 2}, {65, 3}, {0, 1}};
  for (const auto& c : cases) {
    void* p = gbMalloc(pool, c.bytes);
    ASSERT_NE(p, nullptr);
    int32_t after = 0;
    gbMallocStat(pool, &after, nullptr);
    EXPECT_EQ(before - after, c.units * 64) << c.bytes << " bytes";
    gbFree(pool, p);
    gbMallocStat(pool, &after, nullptr);
    EXPECT_EQ(after, before);
  }
}

TEST_F(PoolTest, BestFitShrinksTheSmallestBlockFromItsHighEnd) {
  // Blocks laid out: A(10 units) B(1 unit, held) C(4 units) D(rest, held): free 10 and 4.
  void* pool = gbMallocCreate(area_.bytes, 128 + 64 * 17);
  void* d = gbMalloc(pool, 64);           // 2 units from the top
  void* c = gbMalloc(pool, 3 * 64);       // 4 units
  void* b = gbMalloc(pool, 0);            // 1 unit
  void* a = gbMalloc(pool, 9 * 64);       // 10 units: the rest
  ASSERT_TRUE(a && b && c && d);
  EXPECT_EQ(gbMalloc(pool, 0), nullptr);
  gbFree(pool, a);
  gbFree(pool, c);
  const size_t cBlock = offset(c) - 64;
  void* three = gbMalloc(pool, 2 * 64);  // 3 units: best fit is the 4-unit block, its top 3
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(offset(three) - 64, cBlock + 64);
  int32_t free = 0;
  int32_t largest = 0;
  gbMallocStat(pool, &free, &largest);
  EXPECT_EQ(largest, 9 * 64);
  EXPECT_EQ(free, 9 * 64 + 0);  // the 1-unit remainder holds no memory past its header
}

TEST_F(PoolTest, NeighboursMergeInEitherOrder) {
  for (int order = 0; order < 2; ++order) {
    void* pool = gbMallocCreate(area_.bytes, 128 + 64 * 8);
    void* x = gbMalloc(pool, 64);
    void* y = gbMalloc(pool, 64);
    void* z = gbMalloc(pool, 64);
    ASSERT_TRUE(x && y && z);
    gbFree(pool, order == 0 ? x : y);
    gbFree(pool, order == 0 ? y : x);
    int32_t free = 0;
    int32_t largest = 0;
    gbMallocStat(pool, &free, &largest);
    // x and y form one block of 4 units; the 2 free units below them stay apart.
    EXPECT_EQ(largest, 3 * 64) << "order " << order;
    EXPECT_EQ(free, 4 * 64) << "order " << order;
    gbFree(pool, z);
    gbMallocStat(pool, &free, &largest);
    EXPECT_EQ(largest, 7 * 64) << "everything merged back, order " << order;
    EXPECT_EQ(free, 7 * 64);
  }
}

TEST_F(PoolTest, OversizedRequestsAreNull) {
  void* pool = gbMallocCreate(area_.bytes, sizeof(area_.bytes));
  EXPECT_EQ(gbMalloc(pool, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(gbMalloc(pool, 0xFFFFFFC1u), nullptr);
  EXPECT_EQ(gbMalloc(pool, sizeof(area_.bytes)), nullptr);
  EXPECT_EQ(gbMalloc(nullptr, 1), nullptr);
  gbFree(pool, nullptr);
  EXPECT_EQ(gbMallocCreate(area_.bytes, 100), nullptr);
}

TEST_F(PoolTest, UnalignedAreaStartsAtTheFirstBoundary76BytesIn) {
  for (size_t shift : {1u, 12u, 52u, 53u, 63u}) {
    unsigned char* start = area_.bytes + shift;
    void* pool = gbMallocCreate(start, 4096);
    int32_t largest = 0;
    gbMallocStat(pool, nullptr, &largest);
    void* p = gbMalloc(pool, static_cast<uint32_t>(largest));  // the whole free block: the first one
    ASSERT_NE(p, nullptr) << shift;
    const size_t block = offset(p) - 64;
    EXPECT_EQ(block % 64, 0u);
    EXPECT_GE(block - shift, 76u);
    EXPECT_LT(block - shift, 76u + 64u);
  }
}

TEST_F(PoolTest, ZlibRunsOnThePoolsAndFailsWhenTheyAreTooSmall) {
  std::vector<unsigned char> heap(307200 + 64);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "game_id=KWZP&ver=3.00&serial=" + std::to_string(i) + "&";
  unsigned char packed[8192];
  uint32_t packedLen = sizeof(packed);
  ASSERT_EQ(ovAbExZlibCompress2(packed, &packedLen, text.data(), static_cast<uint32_t>(text.size()), heap.data(),
                                307200),
            0);
  std::vector<unsigned char> inflateHeap(65536);
  ovAbExZlibMallocInit(inflateHeap.data(), 65536);
  std::vector<char> out(text.size() + 16);
  int32_t outLen = static_cast<int32_t>(out.size());
  ASSERT_EQ(ovAbExZlibUncompress(out.data(), &outLen, packed, static_cast<int32_t>(packedLen)), 0);
  EXPECT_EQ(std::string(out.data(), static_cast<size_t>(outLen)), text);
  // The same output through the shared heap (a deflate state needs the large heap).
  ovAbExZlibMallocInit(heap.data(), 307200);
  uint32_t againLen = sizeof(packed);
  unsigned char again[8192];
  ASSERT_EQ(ovAbExZlibCompress(again, &againLen, text.data(), static_cast<uint32_t>(text.size())), 0);
  EXPECT_EQ(againLen, packedLen);
  // Too small a heap: zlib reports the memory error.
  ovAbExZlibMallocInit(inflateHeap.data(), 4096);
  uint32_t smallLen = sizeof(packed);
  EXPECT_EQ(ovAbExZlibCompress(again, &smallLen, text.data(), static_cast<uint32_t>(text.size())), Z_MEM_ERROR);
  outLen = static_cast<int32_t>(out.size());
  EXPECT_NE(ovAbExZlibUncompress(out.data(), &outLen, packed, static_cast<int32_t>(packedLen)), 0);
  // Output too small for the stream: a buffer error, never a cut result.
  ovAbExZlibMallocInit(inflateHeap.data(), 65536);
  outLen = 10;
  EXPECT_EQ(ovAbExZlibUncompress(out.data(), &outLen, packed, static_cast<int32_t>(packedLen)), Z_BUF_ERROR);
}

// ---- Calendar ------------------------------------------------------------------------------

uint32_t count(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0) {
  const ovAbExRtcDate date{y, mo, d, h, mi, s};
  uint32_t c = 0xDEADBEEF;
  EXPECT_TRUE(ovAbExSysRtcDateToCount(&date, &c)) << y << "-" << mo << "-" << d;
  return c;
}

TEST(CalendarTest, CountsOfKnownDates) {
  EXPECT_EQ(count(1950, 1, 1), 0u);
  EXPECT_EQ(count(1952, 3, 1), 790u * 86400u);
  EXPECT_EQ(count(2000, 3, 1) - count(2000, 2, 28), 2u * 86400u);
  EXPECT_EQ(count(1950, 1, 1, 23, 59, 59), 86399u);
}

TEST(CalendarTest, OutOfRangeDatesAreRefused) {
  const ovAbExRtcDate bad[] = {{1949, 12, 31, 0, 0, 0}, {2100, 1, 1, 0, 0, 0}, {2001, 13, 1, 0, 0, 0},
                               {2001, 0, 1, 0, 0, 0},   {2001, 2, 29, 0, 0, 0}, {2000, 2, 30, 0, 0, 0},
                               {2001, 4, 31, 0, 0, 0},  {2001, 1, 0, 0, 0, 0},  {2001, 1, 1, 24, 0, 0},
                               {2001, 1, 1, 0, 60, 0},  {2001, 1, 1, 0, 0, -1}};
  for (const ovAbExRtcDate& d : bad) {
    uint32_t c = 7;
    EXPECT_FALSE(ovAbExSysRtcDateToCount(&d, &c)) << d.year << "-" << d.month << "-" << d.day;
    EXPECT_EQ(c, 7u);
  }
}

TEST(CalendarTest, RoundTripsAgreeWithTimegmFrom1950To2085) {
  tm base{};
  base.tm_year = 50;
  base.tm_mon = 0;
  base.tm_mday = 1;
  const int64_t epoch1950 = timegm(&base);
  // Every 13 hours and 7 seconds across the whole range (wrapping stops after 2085).
  for (int64_t s = 0; s < int64_t{136} * 365 * 86400; s += 13 * 3600 + 7) {
    const time_t t = static_cast<time_t>(epoch1950 + s);
    tm g{};
    gmtime_r(&t, &g);
    const ovAbExRtcDate d{g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min, g.tm_sec};
    uint32_t c = 0;
    ASSERT_TRUE(ovAbExSysRtcDateToCount(&d, &c));
    ASSERT_EQ(c, static_cast<uint32_t>(s)) << d.year << "-" << d.month << "-" << d.day;
    ovAbExRtcDate back{};
    ovAbExSysRtcCountToDate(c, &back);
    ASSERT_EQ(std::memcmp(&back, &d, sizeof(d)), 0) << d.year << "-" << d.month << "-" << d.day;
  }
}

TEST(CalendarTest, TimerDifferenceTruncatesMicroseconds) {
  EXPECT_EQ(ovAbExSysTmrDiff(10, 999999, 12, 1), 1001);  // 2000 + (1 - 999999) / 1000
  EXPECT_EQ(ovAbExSysTmrDiff(10, 0, 10, 1999), 1);
}

// ---- Codings -------------------------------------------------------------------------------

std::string encode(const std::string& in, const char* alphabet) {
  char out[64] = {};
  const int32_t n = ovAbExSysBase64EncodeEx(out, in.data(), static_cast<int32_t>(in.size()), alphabet);
  return std::string(out, static_cast<size_t>(n));
}

std::string decode(const std::string& in, const char* alphabet) {
  char out[64] = {};
  const int32_t n = ovAbExSysBase64DecodeEx(out, in.data(), static_cast<int32_t>(in.size()), alphabet);
  EXPECT_EQ(ovAbExSysBase64DecodeEx(nullptr, in.data(), static_cast<int32_t>(in.size()), alphabet), n)
      << "count-only decoding of " << in;
  return std::string(out, static_cast<size_t>(n));
}

TEST(CodingsTest, Base64InBothAlphabets) {
  ovAbExSysInitCrcTable();
  const struct {
    std::string raw;
    std::string standard;
  } cases[] = {{"", ""}, {std::string(1, '\0'), "AA=="}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& c : cases) {
    EXPECT_EQ(encode(c.raw, abgBase64), c.standard);
    EXPECT_EQ(decode(c.standard, abgBase64), c.raw);
    const std::string own = encode(c.raw, abgSbase64);
    EXPECT_EQ(own.size(), c.standard.size());
    EXPECT_EQ(decode(own, abgSbase64), c.raw);
    if (!c.raw.empty()) {
      EXPECT_NE(own, c.standard) << "the own order differs from the standard one";
    }
  }
}

TEST(CodingsTest, DecodingStopsAtTheFirstShortGroup) {
  EXPECT_EQ(decode("Zm9vYg==Zm9v", abgBase64), "foob");
  EXPECT_EQ(decode("Zm9v!m9v", abgBase64), "foo");
  EXPECT_EQ(decode("Zm8", abgBase64), "fo");
  EXPECT_EQ(decode("Z", abgBase64), "");
}

TEST(CodingsTest, UrlDecoding) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"%41+B", "A B"}, {"%4a%4A", "JJ"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz", "%zz"}, {"", ""}};
  for (const auto& c : cases) {
    char text[32];
    std::strcpy(text, c.in);
    ovAbExSysUrlDecode(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

TEST(CodingsTest, RecordsEndingInTheirCrcVerifyToZero) {
  ovAbExSysInitCrcTable();
  unsigned char record[64];
  for (int i = 0; i < 60; ++i) record[i] = static_cast<unsigned char>(i * 37);
  const uint32_t crc = ovAbExSysCheckCrcValue(record, 0xFFFFFFFFu, 60);
  for (int i = 0; i < 4; ++i) record[60 + i] = static_cast<unsigned char>(crc >> (8 * i));
  EXPECT_EQ(ovAbExSysCheckCrcValue(record, 0xFFFFFFFFu, 64), 0u);
  EXPECT_EQ(ovAbExSysCheckCrcValue("123456789", 0xFFFFFFFFu, 9) ^ 0xFFFFFFFFu, 0xCBF43926u);
  EXPECT_EQ(abgCrcTable[1], 0x77073096u);
}

TEST(CodingsTest, ScrambleUndoesItself) {
  ovAbExSysInitCrcTable();
  char in[256];
  char once[256];
  char twice[256];
  for (int i = 0; i < 256; ++i) in[i] = static_cast<char>(i);
  EXPECT_EQ(ovAbExSysCrypt(once, in, 256), 256);
  EXPECT_EQ(ovAbExSysCrypt(twice, once, 256), 256);
  EXPECT_EQ(std::memcmp(in, twice, 256), 0);
  EXPECT_NE(std::memcmp(in, once, 256), 0);
}

TEST(CodingsTest, SettingsThatDoNotQualifyFallBack) {
  ServiceSettings s;
  s.sbase64 = "short";
  s.cryptOrder = "12345670";  // a rotation: not its own inverse
  EXPECT_FALSE(setServiceSettings(s));
  EXPECT_EQ(serviceSettings().sbase64, ServiceSettings().sbase64);
  EXPECT_EQ(serviceSettings().cryptOrder, ServiceSettings().cryptOrder);
  s.sbase64 = abgBase64;
  s.cryptOrder = "76543210";
  EXPECT_TRUE(setServiceSettings(s));
  EXPECT_STREQ(abgSbase64, abgBase64);
  char out = 0;
  const char in = 0x01;
  ovAbExSysCrypt(&out, &in, 1);
  EXPECT_EQ(static_cast<unsigned char>(out), 0x80);
  setServiceSettings(ServiceSettings());
}

TEST(CodingsTest, CaseBlindComparison) {
  EXPECT_EQ(ovAbExSysStrCaseCmp("Content-Length", "content-LENGTH"), 0);
  EXPECT_EQ(ovAbExSysStrCaseCmp("close", "closed"), -1);
  EXPECT_EQ(ovAbExSysStrLen(nullptr), 0);
}

}  // namespace
