#include "platform/Platform.h"

#include <fcntl.h>
#include <malloc.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <csignal>
#include <new>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/Thread.h"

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

// A diagnosis line is on its way at once, even with the output going to a file (fully
// buffered): a program killed right after it still leaves the line behind.
TEST_F(PlatformTest, ADiagnosisLineSurvivesAKillRightAfterIt) {
  char path[] = "/tmp/platform-diagnosis-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fd, 1);
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
    Platform::diagnosis(zuvo::WARNING, "files: the archive %s is not used\n", "x.xaf");
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  char text[256] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  ::unlink(path);
  ASSERT_GT(n, 0);
  EXPECT_STREQ(text, "Platform : WARNING : files: the archive x.xaf is not used\n");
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
    EXPECT_EQ(texts.back(), "stack overflow.\n");
    EXPECT_EQ(g_messages.back().first, zuvo::ERROR);
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 63);  // count 64 reads entry 63
    EXPECT_EQ(Platform::popDebugRegion(), 63);         // count back to 63
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 63);
    for (unsigned short r = 63; r >= 1; --r) EXPECT_EQ(Platform::popDebugRegion(), r);
    g_messages.clear();
    EXPECT_EQ(Platform::popDebugRegion(), 0);  // only the base entry left
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back().second, "stack underflow.\n");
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

TEST_F(PlatformTest, SleepTimeHoldsLongSleepsWhole) {
  struct Case {
    unsigned ms;
    time_t sec;
    long nsec;
  };
  const Case cases[] = {
      {0, 0, 0},
      {999, 0, 999000000},
      {1000, 1, 0},
      {4294967, 4294, 967000000},
      // From here ms * 1000 microseconds no longer fits 32 bits.
      {4294968, 4294, 968000000},
      {UINT_MAX, 4294967, 295000000},
  };
  for (const Case& c : cases) {
    const timespec t = zuvo::sleepTimeOf(c.ms);
    EXPECT_EQ(t.tv_sec, c.sec) << c.ms;
    EXPECT_EQ(t.tv_nsec, c.nsec) << c.ms;
  }
}

namespace {
void ignoreAlarm(int) {}

// Runs fn while a timer interrupts the thread with SIGALRM after 5 ms; returns the elapsed
// milliseconds. The handler is installed without SA_RESTART, so an interrupted sleep sees EINTR.
long msWithAlarm(void (*fn)()) {
  struct sigaction action {};
  action.sa_handler = ignoreAlarm;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  sigaction(SIGALRM, &action, &previous);
  itimerval timer{};
  timer.it_value.tv_usec = 5000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  const auto start = std::chrono::steady_clock::now();
  fn();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
}  // namespace

TEST_F(PlatformTest, SleepsAreNotCutShortBySignals) {
  EXPECT_GE(msWithAlarm([] { Platform::sleep(40); }), 39);
  EXPECT_GE(msWithAlarm([] { tavlo::sleep(40000); }), 39);
}

TEST_F(PlatformTest, ReallocKeepsTheContentsAndSizeZeroReleases) {
  auto* p = static_cast<unsigned char*>(Platform::raw_malloc(64));
  ASSERT_NE(p, nullptr);
  for (unsigned i = 0; i < 64; ++i) p[i] = static_cast<unsigned char>(i * 3 + 1);
  auto* q = static_cast<unsigned char*>(Platform::raw_realloc(p, 100000));
  ASSERT_NE(q, nullptr);
  for (unsigned i = 0; i < 64; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 3 + 1)) << i;
  q = static_cast<unsigned char*>(Platform::raw_realloc(q, 16));
  ASSERT_NE(q, nullptr);
  for (unsigned i = 0; i < 16; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 3 + 1)) << i;
  // Size 0 releases the block (the leak check of the sanitizer build sees it go).
  EXPECT_EQ(Platform::raw_realloc(q, 0), nullptr);
}

TEST_F(PlatformTest, LargeBlocksComeFromTheHeapAndStayWithItWhenFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators keep their own policy";
#else
  // Blocks of the sizes a data file is read into: no mapping of their own while held, and
  // their memory still in the heap after they are freed (not handed back to be faulted in
  // again by the next load).
  const struct mallinfo2 before = ::mallinfo2();
  std::vector<void*> blocks;
  for (unsigned size : {256u << 10, 1u << 20, 4u << 20, 16u << 20}) {
    void* block = Platform::raw_malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    blocks.push_back(block);
  }
  const struct mallinfo2 held = ::mallinfo2();
  EXPECT_EQ(held.hblkhd, before.hblkhd);
  for (void* block : blocks) Platform::raw_free(block);
  // Measured from while they were held: free room that earlier tests left may have served them.
  EXPECT_GE(::mallinfo2().fordblks, held.fordblks + (21u << 20));
#endif
}

TEST_F(PlatformTest, ThreadBlockIsMadeOnFirstUseAndHoldsTheRegions) {
  const int32_t processCount = zuvo::g_regStack.count;
  std::thread([] {
    EXPECT_EQ(zuvo::tls::myTlsGet(), nullptr) << "no block before the first debug-region call";
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 0);
    auto* block = static_cast<zuvo::ThreadRegionBlock*>(zuvo::tls::myTlsGet());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 0);
    EXPECT_EQ(block->entries[0].region, 0);
    EXPECT_EQ(block->entries[0].word, 0u);

    block->entries[1].word = 0xDEADBEEF;
    Platform::pushDebugRegion(9);
    EXPECT_EQ(block->count, 1);
    EXPECT_EQ(block->entries[1].region, 9);
    EXPECT_EQ(block->entries[1].word, 0u) << "the word beside each region is written 0";

    zuvo::tls::myTlsFree();
    EXPECT_EQ(zuvo::tls::myTlsGet(), nullptr);
    zuvo::tls::myTlsAlloc();
    auto* fresh = static_cast<zuvo::ThreadRegionBlock*>(zuvo::tls::myTlsGet());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->count, 0);
    EXPECT_EQ(fresh->entries[0].region, 0);
    // The freed block's region is gone; the thread's end frees the new block.
    EXPECT_EQ(Platform::getCurrentDebugRegion(), 0);
  }).join();
  // The process-wide stack got the push too; the calling thread's own stack did not.
  ASSERT_EQ(zuvo::g_regStack.count, processCount + 1);
  EXPECT_EQ(zuvo::g_regStack.entries[processCount + 1], 9);
  zuvo::g_regStack.count = processCount;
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
  ASSERT_NE(second, nullptr);
  const int firstFd = fileno(first);
  Platform::setOutputStream(first);
  EXPECT_EQ(zuvo::currentOut, first);
  Platform::setOutputStream(second);
  EXPECT_EQ(zuvo::currentOut, second);
  EXPECT_EQ(fcntl(firstFd, F_GETFD), -1) << "the previous stream is closed";
  // The stream already recorded stays open.
  Platform::setOutputStream(second);
  EXPECT_EQ(zuvo::currentOut, second);
  ASSERT_GE(std::fputs("still open", second), 0);
  std::rewind(second);
  char back[16] = {};
  ASSERT_NE(std::fgets(back, sizeof back, second), nullptr);
  EXPECT_STREQ(back, "still open");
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

// The lock is still taken after the last terminate (debug regions, diagnosis, the allocation
// operators of static destructors). It must then be a live mutex: a destroyed one works by
// chance in the C library, and ThreadSanitizer reports its use ("use of an invalid mutex").
TEST(PlatformLifeCycle, TheLockStillExcludesOtherThreadsAfterTerminate) {
  Platform::initialize(nullptr);
  Platform::terminate();
  Platform::terminate();  // a second terminate leaves it usable too
  auto otherThreadTakes = [] {
    bool taken = false;
    std::thread([&] {
      taken = Platform::tryLock();
      if (taken) Platform::unlock();
    }).join();
    return taken;
  };
  Platform::lock();
  EXPECT_TRUE(Platform::tryLock()) << "still recursive";
  EXPECT_FALSE(otherThreadTakes());
  Platform::unlock();
  EXPECT_FALSE(otherThreadTakes()) << "held once more";
  Platform::unlock();
  EXPECT_TRUE(otherThreadTakes());
  Platform::initialize(nullptr);
  EXPECT_TRUE(otherThreadTakes());
}

TEST(PlatformLifeCycle, WithoutTheKeyDebugRegionsKeepToTheProcessWideStack) {
  Platform::initialize(nullptr);
  Platform::terminate();
  ASSERT_FALSE(zuvo::tls::myTlsAvailable());
  const int32_t count = zuvo::g_regStack.count;
  Platform::pushDebugRegion(42);
  EXPECT_EQ(zuvo::g_regStack.count, count + 1);
  EXPECT_EQ(zuvo::tls::myTlsGet(), nullptr) << "no block without the key";
  EXPECT_EQ(Platform::getCurrentDebugRegion(), 42);
  unsigned short seenByOther = 0;
  std::thread([&] { seenByOther = Platform::getCurrentDebugRegion(); }).join();
  EXPECT_EQ(seenByOther, 42) << "the process-wide stack is shared by every thread";
  EXPECT_EQ(Platform::popDebugRegion(), 42);
  EXPECT_EQ(zuvo::g_regStack.count, count);
  Platform::initialize(nullptr);
  EXPECT_TRUE(zuvo::tls::myTlsAvailable());
}

TEST(PlatformLifeCycle, TerminateWithoutTheKeyLeavesOtherKeysAlone) {
  Platform::initialize(nullptr);
  Platform::terminate();
  // The system hands out the freed key number again, here to another part of the program.
  pthread_key_t other;
  ASSERT_EQ(pthread_key_create(&other, nullptr), 0);
  int value = 0;
  ASSERT_EQ(pthread_setspecific(other, &value), 0);
  Platform::terminate();
  EXPECT_EQ(pthread_getspecific(other), &value);
  pthread_key_delete(other);
  Platform::initialize(nullptr);
  Platform::lock();
  EXPECT_TRUE(Platform::tryLock());
  Platform::unlock();
  Platform::unlock();
}
