// The developer traces: written only with VANTOR_TRACE=1, each call one whole line on the
// standard error stream, and whole even when many threads trace at once.
#include "platform/Trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/tests/TempDir.h"
#include "platform/tests/TraceSetting.h"

namespace {

// What the standard error stream (the descriptor itself: the traces write to it, not through
// stdio) received while `run` ran.
template <class Fn>
std::string stderrOf(Fn run) {
  vantortest::TempDir dir("trace");
  const std::string path = dir.path() + "/stderr.txt";
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_GE(file, 0);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  run();
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Trace, OnlyTheSettingOneWritesTraces) {
  const struct {
    const char* value;  // null: unset
    bool written;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {"true", false}, {"11", false}, {"1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
    vantortest::TraceSetting off(false);
    if (c.value != nullptr) ::setenv("VANTOR_TRACE", c.value, 1);
    zuvo::traceReread();
    EXPECT_EQ(zuvo::traceOn(), c.written);
    const std::string out = stderrOf([] { zuvo::trace("RPS1=0x%02x", 0xe6); });
    EXPECT_EQ(out, c.written ? "RPS1=0xe6\n" : "");
  }
}

TEST(Trace, EachCallIsOneLineEndedOnceAndALongOneIsWhole) {
  vantortest::TraceSetting on(true);
  const std::string longText(3000, 'x');
  const std::string out = stderrOf([&] {
    zuvo::trace("first");
    zuvo::trace("second\n");
    zuvo::trace("%s|%d", longText.c_str(), 7);
    zuvo::trace("%s", "");
  });
  EXPECT_EQ(out, "first\nsecond\n" + longText + "|7\n\n");
}

// Eight threads trace 500 lines each, every line long enough to need a write of its own
// (a line written in parts, as a byte dump written a byte at a time, lets another thread's
// line in between them): every line comes out whole and exactly once.
TEST(Trace, TheLinesOfManyThreadsComeOutWhole) {
  vantortest::TraceSetting on(true);
  constexpr int kThreads = 8;
  constexpr int kLines = 500;
  const auto lineOf = [](int t, int n) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += " " + std::to_string((t * 31 + n * 7 + i) % 100);
    return "thread " + std::to_string(t) + " line " + std::to_string(n) + ":" + bytes + " end";
  };
  const std::string out = stderrOf([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t, &lineOf] {
        for (int n = 0; n < kLines; ++n) zuvo::trace("%s", lineOf(t, n).c_str());
      });
    }
    for (std::thread& th : threads) th.join();
  });
  std::set<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int n = 0; n < kLines; ++n) expected.insert(lineOf(t, n));
  }
  std::istringstream lines(out);
  std::string line;
  std::set<std::string> seen;
  int count = 0;
  int broken = 0;
  while (std::getline(lines, line)) {
    ++count;
    if (expected.count(line) == 0) {
      if (++broken <= 3) ADD_FAILURE() << "not a whole line: " << line;
      continue;
    }
    EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
  }
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(count, kThreads * kLines);
  EXPECT_EQ(seen.size(), expected.size());
}

}  // namespace
