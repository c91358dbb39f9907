#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <unistd.h>

#include <csignal>
#include <new>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using zuvo::Platform;

namespace {

std::vector<std::pair<zuvo::ErrorLevel, std::string>> g_messages;
void recordingHandler(zuvo::ErrorLevel level, const char* text) { g_messages.emplace_back(level, text); }

class PlatformTest : public ::testing::Test {
protected:
  void SetUp() override {
    Platform::initialize(nullptr);
    g_messages.clear();
    previous_ = Platform::setDiagnosisHandler(nullptr);
  }
  void TearDown() override { Platform::setDiagnosisHandler(previous_); }
  zuvo::DiagnosisHandler previous_ = nullptr;
};

std::string captureStdout(void (*fn)()) {
  ::testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(PlatformTest, DiagnosisWithoutHandlerPrintsTheTextAlone) {
  const std::string out = captureStdout([] { Platform::diagnosis(zuvo::WARNING, "x=%d", 5); });
  EXPECT_EQ(out, "x=5");
}

TEST_F(PlatformTest, DefaultHandlerPrefixesTheLevelName) {
  struct Case {
    zuvo::ErrorLevel level;
    const char* expected;
  };
  const Case cases[] = {
      {zuvo::ERROR, "Platform : ERROR : abc"},
      {zuvo::WARNING, "Platform : WARNING : abc"},
      {zuvo::INFO, "Platform : INFO : abc"},
      // The name comes from the level's two low bits.
      {static_cast<zuvo::ErrorLevel>(6), "Platform : WARNING : abc"},
  };
  Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    Platform::diagnosis(c.level, "%s", "abc");
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.expected);
  }
}

TEST_F(PlatformTest, HandlerGetsTheFormattedTextAndIsReplaceable) {
  EXPECT_EQ(Platform::setDiagnosisHandler(recordingHandler), nullptr);
  Platform::diagnosis(zuvo::ERROR, "%s %d\n", "value", 7);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].first, zuvo::ERROR);
  EXPECT_EQ(g_messages[0].second, "value 7\n");
  EXPECT_EQ(Platform::setDiagnosisHandler(nullptr), &recordingHandler);
}

TEST_F(PlatformTest, LongDiagnosisIsCutToTheBuffer) {
  Platform::setDiagnosisHandler(recordingHandler);
  const std::string longText(5000, 'a');
  Platform::diagnosis(zuvo::INFO, "%s", longText.c_str());
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].second, std::string(1023, 'a'));
}

using PlatformDeathTest = PlatformTest;

TEST_F(PlatformDeathTest, FatalHaltsAfterTheMessage) {
  EXPECT_EXIT(
      {
        Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
        Platform::diagnosis(zuvo::FATAL, "gone\n");
      },
      ::testing::KilledBySignal(SIGTRAP), "");
  EXPECT_EXIT(Platform::diagnosis(zuvo::FATAL, "gone\n"), ::testing::KilledBySignal(SIGTRAP), "");
}

TEST_F(PlatformDeathTest, AssertFailHalts) {
  EXPECT_EXIT(Platform::_assert_fail("a == b", "file.cpp", 12), ::testing::KilledBySignal(SIGTRAP), "");
}

TEST_F(PlatformTest, AssertFailMessage) {
  // Run in a child so that the trap does not end the test program.
  EXPECT_EXIT(
      {
        Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        ::dup2(2, 1);
        Platform::_assert_fail("a == b", "file.cpp", 12);
      },
      ::testing::KilledBySignal(SIGTRAP), "Platform : FATAL : assert failed : file.cpp, line 12 : a == b\n");
}

TEST_F(PlatformTest, ProcessLockIsRecursive) {
  Platform::lock();
  EXPECT_TRUE(Platform::tryLock());
  Platform::lock();
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = Platform::tryLock(); }).join();
  EXPECT_FALSE(otherGotIt);
  Platform::unlock();
  Platform::unlock();
  Platform::unlock();
  std::thread([&] {
    otherGotIt = Platform::tryLock();
    if (otherGotIt) Platform::unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST_F(PlatformTest, DebugRegionsNestPerThread) {
  Platform::pushDebugRegion(10);
  Platform::pushDebugRegion(11);
  EXPECT_EQ(Platform::getCurrentDebugRegion(), 11);
  unsigned short seenByOther = 99;
  std::thread([&] {
    // A new thread starts with its own stack holding only the base entry.
    seenByOther = Platform::getCurrentDebugRegion();
    Platform::pushDebugRegion(500);
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 500);
    EXPECT_EQ(Platform::popDebugRegion(), 500);
  }).join();
  EXPECT_EQ(seenByOther, 0);
  EXPECT_EQ(Platform::getCurrentDebugRegion(), 11);
  EXPECT_EQ(Platform::popDebugRegion(), 11);
  EXPECT_EQ(Platform::popDebugRegion(), 10);
  EXPECT_EQ(Platform::getCurrentDebugRegion(), 0);
}

TEST_F(PlatformTest, DebugRegionOverflowAndUnderflowAreClamped) {
  // Runs on a fresh thread so that its stack starts at the base entry.
  std::thread([] {
    Platform::setDiagnosisHandler(recordingHandler);
    for (unsigned short r = 1; r <= 63; ++r) Platform::pushDebugRegion(r);
    EXPECT_TRUE(g_messages.empty());
    Platform::pushDebugRegion(64);
    std::vector<std::string> texts;
    for (auto& m : g_messages) texts.push_back(m.second);
    // The process-wide stack may hold regions of other tests; the thread's own overflow is
    // reported in every case.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "stack overflow.");
    EXPECT_EQ(g_messages.back().first, zuvo::ERROR);
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 63);  // count 64 reads entry 63
    EXPECT_EQ(Platform::popDebugRegion(), 63);         // count back to 63
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 63);
    for (unsigned short r = 63; r >= 1; --r) EXPECT_EQ(Platform::popDebugRegion(), r);
    g_messages.clear();
    EXPECT_EQ(Platform::popDebugRegion(), 0);  // only the base entry left
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back().second, "stack underflow.");
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 0);  // count -1 reads entry 0
    Platform::pushDebugRegion(7);                    // count 0: overwrites the base entry
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 7);
    Platform::setDiagnosisHandler(nullptr);
  }).join();
  // Bring the process-wide stack back to where it was for the other tests.
  zuvo::g_regStack.count = 0;
  zuvo::g_regStack.entries[0] = 0;
}

TEST_F(PlatformTest, TimeHighPrecWrapsIn32Bits) {
  // 4294.967296 s is 2^32 microseconds: the counter wraps through negative values there.
  const int32_t before = zuvo::timeHighPrecOf(4294, 967000);
  const int32_t after = zuvo::timeHighPrecOf(4294, 967296 + 704);  // 1000 us later, past the wrap
  EXPECT_EQ(before, -296);  // 4294967000 us is past 2^31: negative already
  EXPECT_EQ(after, 704);    // and past 2^32: small again
  EXPECT_LT(static_cast<int32_t>(zuvo::timeHighPrecOf(2147, 483648)), 0);
  EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before)), 1000);
  EXPECT_EQ(zuvo::timeHighPrecOf(1, 5), 1000005);

  timeval tv;
  gettimeofday(&tv, nullptr);
  const int32_t now = Platform::getTimeHighPrec();
  const int32_t expected = zuvo::timeHighPrecOf(tv.tv_sec, tv.tv_usec);
  EXPECT_LT(static_cast<uint32_t>(now) - static_cast<uint32_t>(expected), 1000000u);
}

TEST_F(PlatformTest, SleepWaitsAtLeastTheTime) {
  const int32_t start = Platform::getTimeHighPrec();
  Platform::sleep(20);
  EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(Platform::getTimeHighPrec()) - static_cast<uint32_t>(start)),
            20000);
}

TEST_F(PlatformTest, NewRefusesSizesBeyondThirtyTwoBits) {
  // Cut to 32 bits, this request would give a 16-byte block.
  const std::size_t size = (std::size_t{1} << 32) + 16;
  void* p = ::operator new(size, std::nothrow);
  EXPECT_EQ(p, nullptr);
  ::operator delete(p);
  void* q = ::operator new[](size, std::align_val_t{64}, std::nothrow);
  EXPECT_EQ(q, nullptr);
  ::operator delete[](q, std::align_val_t{64});
}

TEST_F(PlatformTest, EveryAllocationIsSixteenByteAligned) {
  std::vector<void*> blocks;
  for (unsigned size : {1u, 3u, 8u, 17u, 100u, 4096u, 100000u}) {
    char* a = new char[size];
    auto* b = new char;
    void* c = Platform::raw_malloc(size);
    for (void* p : {static_cast<void*>(a), static_cast<void*>(b), c}) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    }
    delete[] a;
    delete b;
    Platform::raw_free(c);
  }
  void* big = Platform::raw_memalign(4096, 10);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % 4096, 0u);
  void* grown = Platform::raw_realloc(big, 100000);
  ASSERT_NE(grown, nullptr);
  Platform::raw_free(grown);
  Platform::raw_free(nullptr);
}

TEST_F(PlatformTest, FastMemCopyCopiesEveryLengthAndAlignment) {
  std::vector<unsigned char> src(301);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i * 7 + 1);
  alignas(16) unsigned char aligned[340];
  for (unsigned dstOffset : {0u, 1u, 4u, 15u, 16u}) {
    for (unsigned n : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 255u, 300u}) {
      std::memset(aligned, 0xEE, sizeof aligned);
      void* result = Platform::fastMemCopy(aligned + dstOffset, src.data() + 1, n);
      EXPECT_EQ(result, aligned + dstOffset);
      EXPECT_EQ(std::memcmp(aligned + dstOffset, src.data() + 1, n), 0) << dstOffset << " " << n;
      // Nothing is written outside the target.
      for (unsigned i = 0; i < dstOffset; ++i) ASSERT_EQ(aligned[i], 0xEE);
      for (unsigned i = dstOffset + n; i < sizeof aligned; ++i) ASSERT_EQ(aligned[i], 0xEE);
    }
  }
}

TEST_F(PlatformTest, FastMemCopyOfLargeBlocksStreamsPastTheCache) {
  // Large aligned copies take the streaming path; the bytes must arrive all the same.
  for (unsigned n : {256u * 1024u, 512u * 1024u + 7u}) {
    std::vector<unsigned char> src(n);
    for (unsigned i = 0; i < n; ++i) src[i] = static_cast<unsigned char>(i * 131u + (i >> 9));
    auto* dst = static_cast<unsigned char*>(Platform::raw_malloc(n + 16));
    dst[n] = 0x5A;
    EXPECT_EQ(Platform::fastMemCopy(dst, src.data(), n), dst);
    EXPECT_EQ(std::memcmp(dst, src.data(), n), 0);
    EXPECT_EQ(dst[n], 0x5A);
    Platform::raw_free(dst);
  }
}

TEST_F(PlatformTest, OutputFunctionsReturnTheLength) {
  char buf[32];
  EXPECT_EQ(Platform::sprintf(buf, "%s-%d", "ab", 12), 5);
  EXPECT_STREQ(buf, "ab-12");
  EXPECT_EQ(Platform::dprintf(0, "ignored %d", 1), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Platform::printf("%03d", 7), 3);
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "007");
  EXPECT_EQ(Platform::getFileSize("/etc/hostname"), 0);
}

TEST_F(PlatformTest, SetOutputStreamClosesThePrevious) {
  FILE* first = tmpfile();
  FILE* second = tmpfile();
  ASSERT_NE(first, nullptr);
  Platform::setOutputStream(first);
  EXPECT_EQ(zuvo::currentOut, first);
  Platform::setOutputStream(second);  // closes first
  EXPECT_EQ(zuvo::currentOut, second);
  Platform::setOutputStream(nullptr);
  EXPECT_EQ(zuvo::currentOut, nullptr);
}

TEST(PlatformLifeCycle, InitializeAgainAfterTerminateKeepsTheLockWorking) {
  Platform::initialize(nullptr);
  Platform::initialize(nullptr);
  Platform::terminate();
  EXPECT_FALSE(zuvo::tls::myTlsAvailable());
  // Without the key, debug regions fall back to the process-wide stack.
  EXPECT_EQ(zuvo::tls::myTlsGet(), nullptr);
  Platform::initialize(nullptr);
  EXPECT_TRUE(zuvo::tls::myTlsAvailable());
  Platform::lock();
  EXPECT_TRUE(Platform::tryLock());
  Platform::unlock();
  Platform::unlock();
}
